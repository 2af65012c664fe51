// Fallbacks for printers not built yet: each prints nothing and consumes
// nothing, so dumps still cover the whole packet. Building a printer deletes
// its entry here.
#include "interface.h"

// clang-format off
u_int sl_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int sl_bsdos_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int chdlc_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int ltalk_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
u_int fr_if_print(const struct pcap_pkthdr *, const u_char *) { return 0; }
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
void isoclns_print(const u_char *p, u_int length, u_int caplen) {}
void ipx_print(const u_char *p, u_int length) {}
void atalk_print(const u_char *bp, u_int length) {}
void aarp_print(const u_char *, u_int) {}
void decnet_print(const u_char *, u_int, u_int) {}
void tipc_print(dissect_options *, const u_char *, u_int, u_int) {}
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
void igmp_print(const u_char *, u_int) {}
void dccp_print(const u_char *, const u_char *, u_int) {}
void sctp_print(const u_char *, const u_char *, u_int) {}
void gre_print(const u_char *, u_int) {}
int esp_print(dissect_options *, const u_char *, const int, const u_char *, int *, int *) { return 0; }
void pgm_print(const u_char *, u_int, const u_char *) {}
void egp_print(const unsigned char *, u_int) {}
void igrp_print(const u_char *, u_int, const u_char *) {}
void eigrp_print(const u_char *, u_int) {}
void rsvp_print(const u_char *, u_int) {}
void pim_print(const u_char *, u_int, u_int) {}
void vrrp_print(const u_char *, u_int, int) {}
void carp_print(const u_char *, u_int, int) {}
u_int llap_print(const u_char *, u_int) { return 0; }
void vqp_print(const u_char *, u_int) {}
void lwapp_control_print(const u_char *, u_int, int) {}
void lwapp_data_print(const u_char *, u_int) {}
void rip_print(const u_char *, u_int) {}
void ripng_print(const u_char *, unsigned) {}
void aodv_print(const u_char *, u_int, int) {}
void olsr_print(const u_char *, u_int, int) {}
void babel_print(const u_char *, u_int) {}
void cisco_autorp_print(const u_char *, u_int) {}
void hsrp_print(const unsigned char *, u_int) {}
void lmp_print(const u_char *, u_int) {}
void msdp_print(const unsigned char *, u_int) {}
void rpki_rtr_print(const u_char *, u_int) {}
void tftp_print(const u_char *, u_int) {}
void isakmp_print(dissect_options *, const u_char *, u_int, const u_char *) {}
void isakmp_rfc3948_print(dissect_options *, const u_char *, u_int, const u_char *) {}
void snmp_print(const u_char *, u_int) {}
void krb_print(const u_char *) {}
void l2tp_print(const u_char *, u_int) {}
void zephyr_print(const u_char *, int) {}
void plume_print(const void *, u_int) {}
void sflow_print(const u_char *, u_int) {}
void sip_print(const u_char *, u_int) {}
void syslog_print(const u_char *, u_int) {}
void cnfp_print(const u_char *, const u_char *) {}
void telnet_print(const u_char *, u_int) {}
void beep_print(const u_char *, u_int) {}
void pptp_print(const u_char *) {}
void zmtp1_print(const u_char *, u_int) {}
void sunrpcrequest_print(const u_char *, u_int, const u_char *) {}
void nfsreq_print(const u_char *, u_int, const u_char *) {}
void nfsreq_print_noaddr(const u_char *, u_int, const u_char *) {}
void nfsreply_print(const u_char *, u_int, const u_char *) {}
void nfsreply_print_noaddr(const u_char *, u_int, const u_char *) {}
