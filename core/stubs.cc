// Fallbacks for printers not built yet: each prints nothing and consumes
// nothing, so dumps still cover the whole packet. Building a printer deletes
// its entry here.
#include "interface.h"

// clang-format off
u_int ipnet_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ieee802_15_4_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ppi_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int nflog_if_print(dissect_options *, const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int arcnet_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int arcnet_linux_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int token_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int cip_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int sl_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int sl_bsdos_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ppp_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ppp_bsdos_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int fddi_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int null_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int raw_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int atm_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int chdlc_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ppp_hdlc_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int pppoe_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int sll_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ieee802_11_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ltalk_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int fr_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int sunatm_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ipfc_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int prism_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ieee802_11_radio_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int enc_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int symantec_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ap1394_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ieee802_11_radio_avs_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_atm1_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_atm2_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_mfr_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_mlfr_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_mlppp_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_pppoe_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_pppoe_atm_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_ggsn_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_es_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_monitor_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_services_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_ether_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_ppp_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_frelay_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int juniper_chdlc_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int mfr_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
void ip_print(dissect_options *ndo, const u_char *bp, u_int length) {}
void ip6_print(dissect_options *ndo, const u_char *bp, u_int length) {}
void ipN_print(const u_char *bp, u_int length) {}
void isoclns_print(const u_char *p, u_int length, u_int caplen) {}
void ipx_print(const u_char *p, u_int length) {}
void atalk_print(const u_char *bp, u_int length) {}
void aarp_print(const u_char *, u_int) {}
void decnet_print(const u_char *, u_int, u_int) {}
void tipc_print(dissect_options *, const u_char *, u_int, u_int) {}
u_int ppp_print(const u_char *, u_int) { return 0; }
u_int pppoe_print(const u_char *, u_int) { return 0; }
u_int token_print(const u_char *, u_int, u_int) { return 0; }
void fddi_print(const u_char *, u_int, u_int) {}
void stp_print(const u_char *, u_int) {}
void lldp_print(const u_char *, u_int) {}
void cfm_print(const u_char *, u_int) {}
void slow_print(const u_char *, u_int) {}
void mpcp_print(const u_char *, u_int) {}
void cdp_print(const u_char *, u_int, u_int) {}
void dtp_print(const u_char *, u_int) {}
void vtp_print(const u_char *, u_int) {}
void udld_print(const u_char *, u_int) {}
void eap_print(dissect_options *, const u_char *, u_int) {}
void rrcp_print(dissect_options *, const u_char *, u_int) {}
void msnlb_print(dissect_options *, const u_char *) {}
void geonet_print(dissect_options *, const u_char *, const u_char *, u_int) {}
void calm_fast_print(dissect_options *, const u_char *, const u_char *, u_int) {}
void netbeui_print(u_short, const u_char *, int) {}
void arp_print(dissect_options *, const u_char *, u_int, u_int) {}
void mpls_print(const u_char *, u_int) {}
