// Every printer entry point. Older printers take the packet pointer and
// lengths and read the options through gndo; newer ones take the options
// record first. A printer not built yet has a fallback in core/stubs.cc.
#ifndef WIRELENS_INTERFACE_H
#define WIRELENS_INTERFACE_H

#include "dissect.h"

#include <pcap/pcap.h>  // struct pcap_pkthdr for the link-type entries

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

// ---- link: ARP family, MPLS, VXLAN, OTV ----------------------------------
void arp_print(dissect_options *ndo, const u_char *bp, u_int length, u_int caplen);
void atmarp_print(dissect_options *ndo, const u_char *bp, u_int length, u_int caplen);
void mpls_print(const u_char *bp, u_int length);
void vxlan_print(const u_char *bp, u_int len);
void otv_print(const u_char *bp, u_int len);

// ---- inet: IP layer -----------------------------------------------------------
void ip_print(dissect_options *ndo, const u_char *bp, u_int length);
void ip6_print(dissect_options *ndo, const u_char *bp, u_int length);
void ipN_print(const u_char *bp, u_int length);
void icmp_print(const u_char *bp, u_int plen, const u_char *bp2, int fragmented);

// ---- non-IP network layers: OSI, IPX, AppleTalk ------------------------------
void isoclns_print(const u_char *p, u_int length, u_int caplen);
void ipx_print(const u_char *p, u_int length);
void atalk_print(const u_char *bp, u_int length);
void aarp_print(const u_char *bp, u_int length);

// ---- non-IP network layers: DECnet, TIPC --------------------------------------
void decnet_print(const u_char *ap, u_int length, u_int caplen);
void tipc_print(dissect_options *ndo, const u_char *bp, u_int length, u_int caplen);

// ---- link: PPP, PPPoE -----------------------------------------------------------
u_int ppp_print(const u_char *p, u_int length);
u_int pppoe_print(const u_char *bp, u_int length);

// ---- link: Token Ring, FDDI ---------------------------------------------------
u_int token_print(const u_char *p, u_int length, u_int caplen);
void fddi_print(const u_char *p, u_int length, u_int caplen);

// ---- link: spanning tree, LLDP, CFM, slow protocols, MPCP -------------------------
void stp_print(const u_char *p, u_int length);
void lldp_print(const u_char *pptr, u_int len);
void cfm_print(const u_char *pptr, u_int length);
void slow_print(const u_char *pptr, u_int len);
void mpcp_print(const u_char *pptr, u_int length);

// ---- link: Cisco LAN protocols ------------------------------------------------
void cdp_print(const u_char *pptr, u_int length, u_int caplen);
void dtp_print(const u_char *pptr, u_int length);
void vtp_print(const u_char *pptr, u_int length);
void udld_print(const u_char *pptr, u_int length);

// ---- link: EAPOL, RRCP, MS NLB, GeoNetworking, CALM FAST ----------------------------
void eap_print(dissect_options *ndo, const u_char *cp, u_int length);
void rrcp_print(dissect_options *ndo, const u_char *cp, u_int length);
void msnlb_print(dissect_options *ndo, const u_char *bp);
void geonet_print(dissect_options *ndo, const u_char *eth_hdr, const u_char *bp, u_int length);
void calm_fast_print(dissect_options *ndo, const u_char *eth, const u_char *bp, u_int length);

// ---- rpc: NetBEUI --------------------------------------------------------------
void netbeui_print(u_short control, const u_char *data, int length);

// ---- apps: DNS ----------------------------------------------------------------
void ns_print(const u_char *bp, u_int length, int is_mdns);
const u_char *ns_nprint(const u_char *cp, const u_char *bp);
extern const struct tok ns_type2str[];
extern const struct tok ns_class2str[];

#endif
