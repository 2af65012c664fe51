// Every printer entry point. Older printers take the packet pointer and
// lengths and read the options through gndo; newer ones take the options
// record first.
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
int oam_print(const u_char *p, u_int length, u_int hec);  // ATM OAM cell
void vxlan_print(const u_char *bp, u_int len);
void otv_print(const u_char *bp, u_int len);

// ---- inet: IP layer -----------------------------------------------------------
void ip_print(dissect_options *ndo, const u_char *bp, u_int length);
void ip6_print(dissect_options *ndo, const u_char *bp, u_int length);
void ipN_print(const u_char *bp, u_int length);
void icmp_print(const u_char *bp, u_int plen, const u_char *bp2, int fragmented);
struct ip_print_demux_state;
void ip_print_demux(dissect_options *ndo, struct ip_print_demux_state *ipds);
void ip_print_inner(dissect_options *ndo, const u_char *bp, u_int length, u_int nh, const u_char *bp2);
int hbhopt_print(const u_char *bp);
int dstopt_print(const u_char *bp);
int rt6_print(const u_char *bp, const u_char *bp2);
int frag6_print(const u_char *bp, const u_char *bp2);
int mobility_print(const u_char *bp, const u_char *bp2);
int ah_print(const u_char *bp);
int ipcomp_print(const u_char *bp, int *nhdr);
void mobile_print(const u_char *bp, u_int length);
void icmp6_print(dissect_options *ndo, const u_char *bp, u_int length, const u_char *bp2, int fragmented);
void igmp_print(const u_char *bp, u_int len);
void tcp_print(const u_char *bp, u_int length, const u_char *bp2, int fragmented);
void udp_print(const u_char *bp, u_int length, const u_char *bp2, int fragmented);
void dccp_print(const u_char *bp, const u_char *data2, u_int len);
void sctp_print(const u_char *bp, const u_char *bp2, u_int sctpPacketLength);
void gre_print(const u_char *bp, u_int length);
int esp_print(dissect_options *ndo, const u_char *bp, const int length, const u_char *bp2, int *nhdr, int *padlen);
// ESP decrypts into a private copy of the datagram (from its enclosing header
// to the end of the capture). After esp_print returned a positive advance the
// caller goes on in that copy: esp_rebase gives the position there of a
// pointer into the datagram (other pointers come back unchanged), and
// ndo_snapend already marks the end of the plaintext. *padlen covers the
// padding, the two trailer bytes and the authenticator.
const u_char *esp_rebase(const u_char *p);
// Parses the -E secrets into the association list, once: at start-up (a
// no-op without -E; an unreadable secrets file ends the run with status 3),
// and otherwise at the first ESP or ISAKMP packet.
void esp_load_secrets(dissect_options *ndo);
void esp_print_decodesecret(dissect_options *ndo);
// Decrypts an IKEv2 encrypted payload [buf, end) (IV first, authenticator
// last) with the "ikev2" association of the initiator flag and both SPIs,
// into a private buffer; on success sets ndo_packetp and ndo_snapend to the
// plaintext and returns 1, else returns 0 and changes nothing.
int esp_print_decrypt_buffer_by_ikev2(dissect_options *ndo, int initiator, const u_char spii[8],
                                      const u_char spir[8], const u_char *buf, const u_char *end);
void pgm_print(const u_char *bp, u_int length, const u_char *bp2);
struct udphdr;
void sonor_print(const void *hdr, const struct udphdr *up);
void rtp_print(const void *hdr, u_int len, const struct udphdr *up);
const u_char *rtcp_print(const u_char *hdr, const u_char *ep);
int mptcp_print(const u_char *cp, u_int len, u_char flags);

// ---- routing: protocols reached from the IP demultiplexers -----------------------
void egp_print(const unsigned char *bp, u_int length);
void igrp_print(const u_char *bp, u_int length, const u_char *bp2);
void eigrp_print(const u_char *pptr, u_int len);
void ospf_print(const u_char *bp, u_int length, const u_char *bp2);
void ospf6_print(const u_char *bp, u_int length);
void rsvp_print(const u_char *pptr, u_int len);
void pim_print(const u_char *bp, u_int len, u_int cksum);
void pimv1_print(const u_char *bp, u_int len);  // from IGMP, bp at the IGMP header
void dvmrp_print(const u_char *bp, u_int len);  // from IGMP, bp at the IGMP header
void vrrp_print(const u_char *bp, u_int len, int ttl);
void carp_print(const u_char *bp, u_int len, int ttl);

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

// ---- link: Cisco HDLC, SLIP, Frame Relay ----------------------------------------
u_int chdlc_print(const u_char *p, u_int length);
int vjc_print(const u_char *bp);
u_int fr_print(const u_char *p, u_int length);
u_int mfr_print(const u_char *p, u_int length);
void q933_print(const u_char *p, u_int length);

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

// ---- targets of the UDP and TCP port dispatch, by family ---------------------
// link
u_int llap_print(const u_char *bp, u_int length);
void vqp_print(const u_char *pptr, u_int length);
void lwapp_control_print(const u_char *tptr, u_int len, int has_ap_ident);
void lwapp_data_print(const u_char *tptr, u_int len);
// routing
void rip_print(const u_char *dat, u_int length);
void ripng_print(const u_char *dat, unsigned length);
void aodv_print(const u_char *dat, u_int length, int is_ip6);
void olsr_print(const u_char *pptr, u_int length, int is_ipv6);
void babel_print(const u_char *cp, u_int length);
void cisco_autorp_print(const u_char *bp, u_int len);
void hsrp_print(const unsigned char *bp, u_int len);
void ldp_print(const u_char *pptr, u_int len);
void lspping_print(const u_char *pptr, u_int len);
void bfd_print(const u_char *pptr, u_int len, u_int port);
void lmp_print(const u_char *pptr, u_int len);
void msdp_print(const unsigned char *sp, u_int length);
void rpki_rtr_print(const u_char *pptr, u_int len);
void bgp_print(const u_char *dat, int length);
// BGP's NLRI and number formatters, shared with LDP and LSP ping.
int decode_prefix4(const u_char *pptr, u_int itemlen, char *buf, u_int buflen);
int decode_prefix6(const u_char *pptr, u_int itemlen, char *buf, u_int buflen);
char *bgp_vpn_rd_print(const u_char *pptr);
char *as_printf(char *str, int size, u_int asnum);
// apps
void timed_print(const u_char *bp);
void tftp_print(const u_char *bp, u_int length);
void bootp_print(const u_char *cp, u_int length);
void isakmp_print(dissect_options *ndo, const u_char *bp, u_int length, const u_char *bp2);
void isakmp_rfc3948_print(dissect_options *ndo, const u_char *bp, u_int length, const u_char *bp2);
void snmp_print(const u_char *np, u_int length);
void ntp_print(const u_char *cp, u_int length);
void krb_print(const u_char *dat);
void l2tp_print(const u_char *dat, u_int length);
void zephyr_print(const u_char *cp, int length);
void dhcp6_print(const u_char *cp, u_int length);
void plume_print(const void *hdr, u_int len);
void radius_print(const u_char *dat, u_int length);
void lwres_print(const u_char *bp, u_int length);
void sflow_print(const u_char *pptr, u_int len);
void sip_print(const u_char *pptr, u_int len);
void syslog_print(const u_char *pptr, u_int len);
void cnfp_print(const u_char *cp, const u_char *bp);
void telnet_print(const u_char *sp, u_int length);
void beep_print(const u_char *bp, u_int length);
void pptp_print(const u_char *dat);
void openflow_print(const u_char *cp, const u_int len);
void zmtp1_print(const u_char *cp, u_int len);
void zmtp1_print_datagram(const u_char *cp, const u_int len);  // from PGM with -T pgm_zmtp1
void forces_print(const u_char *pptr, u_int len);              // from SCTP on the ForCES ports
// rpc
void sunrpcrequest_print(const u_char *bp, u_int length, const u_char *bp2);
void nfsreq_print(const u_char *bp, u_int length, const u_char *bp2);
void nfsreq_print_noaddr(const u_char *bp, u_int length, const u_char *bp2);
void nfsreply_print(const u_char *bp, u_int length, const u_char *bp2);
void nfsreply_print_noaddr(const u_char *bp, u_int length, const u_char *bp2);
void rx_print(const u_char *bp, int length, int sport, int dport, const u_char *bp2);
void nbt_tcp_print(const u_char *data, int length);
void smb_tcp_print(const u_char *data, int length);
void nbt_udp137_print(const u_char *data, int length);
void nbt_udp138_print(const u_char *data, int length);
void ipx_netbios_print(const u_char *data, u_int length);

#endif
