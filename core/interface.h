// Every printer entry point. Older printers take the packet pointer and
// lengths and read the options through gndo; newer ones take the options
// record first. A printer not built yet has a fallback in core/stubs.cc.
#ifndef WIRELENS_INTERFACE_H
#define WIRELENS_INTERFACE_H

#include "dissect.h"

struct pcap_pkthdr;

typedef u_int (*if_printer)(const struct pcap_pkthdr *, const u_char *);
typedef u_int (*if_ndo_printer)(dissect_options *, const struct pcap_pkthdr *, const u_char *);

struct printer {
    if_printer f;
    int type;
};
struct ndo_printer {
    if_ndo_printer f;
    int type;
};

if_printer lookup_printer(int type);
if_ndo_printer lookup_ndo_printer(int type);

// ---- link-type entries -------------------------------------------------
u_int ether_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *);
u_int netanalyzer_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *);
u_int netanalyzer_transparent_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *);
u_int ipnet_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *);
u_int ieee802_15_4_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *);
u_int ppi_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *);
u_int nflog_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *);

u_int arcnet_if_print(const struct pcap_pkthdr *, const u_char *);
u_int arcnet_linux_if_print(const struct pcap_pkthdr *, const u_char *);
u_int token_if_print(const struct pcap_pkthdr *, const u_char *);
u_int cip_if_print(const struct pcap_pkthdr *, const u_char *);
u_int sl_if_print(const struct pcap_pkthdr *, const u_char *);
u_int sl_bsdos_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ppp_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ppp_bsdos_if_print(const struct pcap_pkthdr *, const u_char *);
u_int fddi_if_print(const struct pcap_pkthdr *, const u_char *);
u_int null_if_print(const struct pcap_pkthdr *, const u_char *);
u_int raw_if_print(const struct pcap_pkthdr *, const u_char *);
u_int atm_if_print(const struct pcap_pkthdr *, const u_char *);
u_int chdlc_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ppp_hdlc_if_print(const struct pcap_pkthdr *, const u_char *);
u_int pppoe_if_print(const struct pcap_pkthdr *, const u_char *);
u_int sll_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ieee802_11_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ltalk_if_print(const struct pcap_pkthdr *, const u_char *);
u_int fr_if_print(const struct pcap_pkthdr *, const u_char *);
u_int sunatm_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ipfc_if_print(const struct pcap_pkthdr *, const u_char *);
u_int prism_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ieee802_11_radio_if_print(const struct pcap_pkthdr *, const u_char *);
u_int enc_if_print(const struct pcap_pkthdr *, const u_char *);
u_int symantec_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ap1394_if_print(const struct pcap_pkthdr *, const u_char *);
u_int ieee802_11_radio_avs_if_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_atm1_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_atm2_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_mfr_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_mlfr_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_mlppp_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_pppoe_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_pppoe_atm_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_ggsn_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_es_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_monitor_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_services_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_ether_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_ppp_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_frelay_print(const struct pcap_pkthdr *, const u_char *);
u_int juniper_chdlc_print(const struct pcap_pkthdr *, const u_char *);
u_int mfr_if_print(const struct pcap_pkthdr *, const u_char *);

// ---- link: Ethernet, LLC, SNAP --------------------------------------------
void ether_print(dissect_options *ndo, const u_char *p, u_int length, u_int caplen,
                 void (*print_encap_header)(dissect_options *, const u_char *),
                 const u_char *encap_header_arg);
void ether_hdr_print(dissect_options *ndo, const u_char *bp, u_int length);
int ethertype_print(dissect_options *ndo, u_short ether_type, const u_char *p, u_int length,
                    u_int caplen);
int llc_print(const u_char *p, u_int length, u_int caplen, const u_char *esrc,
              const u_char *edst, u_short *extracted_ethertype);
int snap_print(const u_char *p, u_int length, u_int caplen, u_int bridge_pad);

// ---- inet: IP layer -----------------------------------------------------------
void ip_print(dissect_options *ndo, const u_char *bp, u_int length);
void ip6_print(dissect_options *ndo, const u_char *bp, u_int length);
void ipN_print(const u_char *bp, u_int length);

#endif
