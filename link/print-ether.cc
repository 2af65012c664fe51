// Ethernet frames, IEEE 802.1Q/802.1ad tag stacks, the netANALYZER link types
// and the ethertype dispatch that the link layers carrying an ethertype share.
#include <pcap/pcap.h>

#include "interface.h"

enum {
    ETHER_ADDR_LEN = 6,
    ETHER_HDRLEN = 14,     // destination, source, type or length
    ETHER_VLAN_HDRLEN = 4, // tag control, inner type or length
    ETHERMTU = 1500,       // type fields up to this are 802.3 lengths
    ETHERTYPE_JUMBO = 0x8870,
};

const struct tok ethertype_values[] = {
    {0x0800, "IPv4"},
    {0x8847, "MPLS unicast"},
    {0x8848, "MPLS multicast"},
    {0x86dd, "IPv6"},
    {0x8100, "802.1Q"},
    {0x9100, "802.1Q-9100"},
    {0x88a8, "802.1Q-QinQ"},
    {0x9200, "802.1Q-9200"},
    {0x9100, "VMAN"},  // shadowed by the row above
    {0x0200, "PUP"},
    {0x0806, "ARP"},
    {0x8035, "Reverse ARP"},
    {0x0600, "NS"},
    {0x0500, "Sprite"},
    {0x1000, "Trail"},
    {0x6001, "MOP DL"},
    {0x6002, "MOP RC"},
    {0x6003, "DN"},
    {0x6004, "LAT"},
    {0x6007, "SCA"},
    {0x6558, "TEB"},
    {0x8038, "Lanbridge"},
    {0x803c, "DEC DNS"},
    {0x803e, "DEC DTS"},
    {0x805b, "VEXP"},
    {0x805c, "VPROD"},
    {0x809b, "Appletalk"},
    {0x80f3, "Appletalk ARP"},
    {0x8137, "IPX"},
    {0x880b, "PPP"},
    {0x8808, "MPCP"},
    {0x8809, "Slow Protocols"},
    {0x8863, "PPPoE D"},
    {0x8864, "PPPoE S"},
    {0x888e, "EAPOL"},
    {0x8899, "RRCP"},
    {0x886f, "MS NLB heartbeat"},
    {0x8870, "Jumbo"},
    {0x9000, "Loopback"},
    {0xfefe, "OSI"},
    {0x00fe, "GRE-OSI"},
    {0xabcd, "CFM (old)"},
    {0x8902, "CFM"},
    {0x88cc, "LLDP"},
    {0x88ca, "TIPC"},
    {0x0707, "GeoNet (old)"},
    {0x8947, "GeoNet"},
    {0x1111, "CALM FAST"},
    {0, nullptr},
};

// ---- ethertype dispatch ---------------------------------------------------

// One ethertype's printer, for the payload `p` of `length` bytes on the wire
// and `caplen` captured (already bounded by the capture). `ehdr` is the
// Ethernet header of the frame when the payload came out of ether_print, null
// when another link layer handed the ethertype over. Returns 1 when handled,
// 0 to leave the payload to the caller.
typedef int (*ethertype_handler)(dissect_options *ndo, const u_char *p, u_int length,
                                 u_int caplen, const u_char *ehdr);

static int et_ip(dissect_options *ndo, const u_char *p, u_int length, u_int, const u_char *)
{
    ip_print(ndo, p, length);
    return 1;
}

static int et_ip6(dissect_options *ndo, const u_char *p, u_int length, u_int, const u_char *)
{
    ip6_print(ndo, p, length);
    return 1;
}

static int et_arp(dissect_options *ndo, const u_char *p, u_int length, u_int caplen, const u_char *)
{
    arp_print(ndo, p, length, caplen);
    return 1;
}

static int et_decnet(dissect_options *, const u_char *p, u_int length, u_int caplen, const u_char *)
{
    decnet_print(p, length, caplen);
    return 1;
}

static int et_atalk(dissect_options *ndo, const u_char *p, u_int length, u_int, const u_char *)
{
    if (ndo->ndo_vflag)
        PRINT("et1 ");
    atalk_print(p, length);
    return 1;
}

static int et_aarp(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    aarp_print(p, length);
    return 1;
}

static int et_ipx(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    PRINT("(NOV-ETHII) ");
    ipx_print(p, length);
    return 1;
}

static int et_pppoe(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    pppoe_print(p, length);
    return 1;
}

static int et_ppp(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    if (length != 0) {
        PRINT(": ");
        ppp_print(p, length);
    }
    return 1;
}

static int et_mpcp(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    mpcp_print(p, length);
    return 1;
}

static int et_slow(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    slow_print(p, length);
    return 1;
}

static int et_mpls(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    mpls_print(p, length);
    return 1;
}

static int et_msnlb(dissect_options *ndo, const u_char *p, u_int, u_int, const u_char *)
{
    msnlb_print(ndo, p);
    return 1;
}

static int et_eap(dissect_options *ndo, const u_char *p, u_int length, u_int, const u_char *)
{
    eap_print(ndo, p, length);
    return 1;
}

// RRCP reads its data 14 bytes after the Ethernet header it is given, so it
// can only be handed a header that directly precedes the payload: an untagged
// Ethernet frame. Elsewhere those 14 bytes are tags, another link header or
// not in the packet at all.
static int et_rrcp(dissect_options *ndo, const u_char *p, u_int length, u_int, const u_char *ehdr)
{
    if (ehdr == nullptr || p != ehdr + ETHER_HDRLEN)
        return 0;
    rrcp_print(ndo, ehdr, length + ETHER_HDRLEN);
    return 1;
}

// GeoNetworking and CALM FAST take the header apart from the payload, so
// behind tags they still get the frame's own addresses.
static int et_geonet(dissect_options *ndo, const u_char *p, u_int length, u_int, const u_char *ehdr)
{
    if (ehdr == nullptr)
        return 0;
    geonet_print(ndo, ehdr, p, length);
    return 1;
}

static int et_calm_fast(dissect_options *ndo, const u_char *p, u_int length, u_int, const u_char *ehdr)
{
    if (ehdr == nullptr)
        return 0;
    calm_fast_print(ndo, ehdr, p, length);
    return 1;
}

static int et_tipc(dissect_options *ndo, const u_char *p, u_int length, u_int caplen, const u_char *)
{
    tipc_print(ndo, p, length, caplen);
    return 1;
}

static int et_lldp(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    lldp_print(p, length);
    return 1;
}

static int et_cfm(dissect_options *, const u_char *p, u_int length, u_int, const u_char *)
{
    cfm_print(p, length);
    return 1;
}

// The OSI PDU starts after one byte that is skipped; with no byte left there
// is no PDU, and the marker is the one the OSI printer uses for a short PDU.
static int et_osi(dissect_options *, const u_char *p, u_int length, u_int caplen, const u_char *)
{
    if (length < 1 || caplen < 1) {
        PRINT("|OSI");
        return 1;
    }
    isoclns_print(p + 1, length - 1, caplen - 1);
    return 1;
}

static int et_loopback(dissect_options *, const u_char *, u_int, u_int, const u_char *)
{
    return 1;
}

static const struct {
    u_short type;
    ethertype_handler f;
} ethertype_printers[] = {
    {0x0800, et_ip},
    {0x86dd, et_ip6},
    {0x0806, et_arp},
    {0x8035, et_arp},
    {0x6003, et_decnet},
    {0x809b, et_atalk},
    {0x80f3, et_aarp},
    {0x8137, et_ipx},
    {0x3c12, et_pppoe},
    {0x3c13, et_pppoe},
    {0x8863, et_pppoe},
    {0x8864, et_pppoe},
    {0x880b, et_ppp},
    {0x8808, et_mpcp},
    {0x8809, et_slow},
    {0x8847, et_mpls},
    {0x8848, et_mpls},
    {0x886f, et_msnlb},
    {0x888e, et_eap},
    {0x8899, et_rrcp},
    {0x0707, et_geonet},
    {0x8947, et_geonet},
    {0x1111, et_calm_fast},
    {0x88ca, et_tipc},
    {0x88cc, et_lldp},
    {0x8902, et_cfm},
    {0xabcd, et_cfm},
    {0xfefe, et_osi},
    {0x9000, et_loopback},
};

static int ethertype_dispatch(dissect_options *ndo, u_short ether_type, const u_char *p,
                              u_int length, u_int caplen, const u_char *ehdr)
{
    caplen = CAPTURED_LEN(p, caplen);
    for (const auto &e : ethertype_printers)
        if (e.type == ether_type)
            return e.f(ndo, p, length, caplen, ehdr);
    return 0;
}

int ethertype_print(dissect_options *ndo, u_short ether_type, const u_char *p, u_int length,
                    u_int caplen)
{
    return ethertype_dispatch(ndo, ether_type, p, length, caplen, nullptr);
}

// ---- Ethernet ---------------------------------------------------------------

void ether_hdr_print(dissect_options *ndo, const u_char *bp, u_int length)
{
    if (!CAPTURED(bp, ETHER_HDRLEN)) {
        PRINT("[|ether]");
        return;
    }
    u_int type = BE_U16(bp + 2 * ETHER_ADDR_LEN);
    PRINT("%s > %s", etheraddr_string(bp + ETHER_ADDR_LEN), etheraddr_string(bp));
    if (type <= ETHERMTU)
        PRINT(", 802.3");
    else if (ndo->ndo_qflag)
        PRINT(", %s", tok2str(ethertype_values, "Unknown Ethertype (0x%04x)", type));
    else
        PRINT(", ethertype %s (0x%04x)", tok2str(ethertype_values, "Unknown", type), type);
    PRINT(", length %u: ", length);
}

static bool is_vlan_tpid(u_int type)
{
    return type == 0x8100 || type == 0x88a8 || type == 0x9100 || type == 0x9200;
}

void ether_print(dissect_options *ndo, const u_char *p, u_int length, u_int caplen,
                 void (*print_encap_header)(dissect_options *, const u_char *),
                 const u_char *encap_header_arg)
{
    const u_char *frame = p;
    const u_int frame_length = length;

    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < ETHER_HDRLEN || length < ETHER_HDRLEN) {
        PRINT("[|ether]");
        return;
    }
    if (ndo->ndo_eflag) {
        if (print_encap_header != nullptr)
            print_encap_header(ndo, encap_header_arg);
        ether_hdr_print(ndo, frame, frame_length);
    }
    u_int type = BE_U16(p + 2 * ETHER_ADDR_LEN);
    p += ETHER_HDRLEN;
    length -= ETHER_HDRLEN;
    caplen -= ETHER_HDRLEN;

    int decoded;
    for (;;) {
        if (type <= ETHERMTU || type == ETHERTYPE_JUMBO) {
            u_short extracted_ethertype;
            decoded = llc_print(p, length, caplen, frame + ETHER_ADDR_LEN, frame,
                                &extracted_ethertype);
            break;
        }
        if (!is_vlan_tpid(type)) {
            decoded = ethertype_dispatch(ndo, (u_short)type, p, length, caplen, frame);
            break;
        }
        if (caplen < ETHER_VLAN_HDRLEN || length < ETHER_VLAN_HDRLEN) {
            PRINT("[|vlan]");
            return;
        }
        u_int tci = BE_U16(p);
        type = BE_U16(p + 2);
        if (ndo->ndo_eflag) {
            PRINT("vlan %u, p %u%s, ", tci & 0xfff, tci >> 13, (tci & 0x1000) ? ", CFI" : "");
            if (type > ETHERMTU)
                PRINT("ethertype %s, ", tok2str(ethertype_values, "0x%04x", type));
        }
        p += ETHER_VLAN_HDRLEN;
        length -= ETHER_VLAN_HDRLEN;
        caplen -= ETHER_VLAN_HDRLEN;
    }
    if (decoded)
        return;

    if (!ndo->ndo_eflag) {
        if (print_encap_header != nullptr)
            print_encap_header(ndo, encap_header_arg);
        ether_hdr_print(ndo, frame, frame_length);
    }
    if (!ndo->ndo_suppress_default_print)
        DEFAULT_PRINT(p, caplen);
}

// ---- link-type entries ----------------------------------------------------

u_int ether_if_print(dissect_options *ndo, const struct pcap_pkthdr *h, const u_char *p)
{
    ether_print(ndo, p, h->len, h->caplen, nullptr, nullptr);
    return ETHER_HDRLEN;
}

// The netANALYZER pseudo-headers in front of the frame are not printed.
static u_int netanalyzer_common(dissect_options *ndo, const struct pcap_pkthdr *h,
                                const u_char *p, u_int hdrlen, const char *marker)
{
    if (h->len < hdrlen || h->caplen < hdrlen) {
        PRINT("%s", marker);
        return h->caplen;
    }
    ether_print(ndo, p + hdrlen, h->len - hdrlen, h->caplen - hdrlen, nullptr, nullptr);
    return hdrlen + ETHER_HDRLEN;
}

u_int netanalyzer_if_print(dissect_options *ndo, const struct pcap_pkthdr *h, const u_char *p)
{
    return netanalyzer_common(ndo, h, p, 4, "[|netanalyzer]");
}

u_int netanalyzer_transparent_if_print(dissect_options *ndo, const struct pcap_pkthdr *h,
                                       const u_char *p)
{
    return netanalyzer_common(ndo, h, p, 12, "[|netanalyzer-transparent]");
}
