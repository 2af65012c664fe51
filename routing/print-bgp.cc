// BGP-4: messages, capabilities, path attributes and the NLRI decoders of
// every address family. The NLRI decoders only fill a text buffer and report
// how many bytes the item took; the LDP and LSP ping printers share some.
#include "interface.h"

#include <stdarg.h>
#include <string.h>

#define BGP_MARKER_LEN 16
#define BGP_HDR_LEN 19
#define BGP_OPEN_LEN 29
#define BGP_NOTIFICATION_LEN 21
#define BGP_ROUTE_REFRESH_LEN 23

#define BGP_OPEN 1
#define BGP_UPDATE 2
#define BGP_NOTIFICATION 3
#define BGP_KEEPALIVE 4
#define BGP_ROUTE_REFRESH 5

#define BGP_OPT_CAP 2

#define BGP_CAPCODE_MP 1
#define BGP_CAPCODE_RR 2
#define BGP_CAPCODE_RESTART 64
#define BGP_CAPCODE_AS_NEW 65
#define BGP_CAPCODE_ADD_PATH 69
#define BGP_CAPCODE_RR_CISCO 128

#define BGPTYPE_ORIGIN 1
#define BGPTYPE_AS_PATH 2
#define BGPTYPE_NEXT_HOP 3
#define BGPTYPE_MULTI_EXIT_DISC 4
#define BGPTYPE_LOCAL_PREF 5
#define BGPTYPE_ATOMIC_AGGREGATE 6
#define BGPTYPE_AGGREGATOR 7
#define BGPTYPE_COMMUNITIES 8
#define BGPTYPE_ORIGINATOR_ID 9
#define BGPTYPE_CLUSTER_LIST 10
#define BGPTYPE_MP_REACH_NLRI 14
#define BGPTYPE_MP_UNREACH_NLRI 15
#define BGPTYPE_EXTD_COMMUNITIES 16
#define BGPTYPE_AS4_PATH 17
#define BGPTYPE_AGGREGATOR4 18
#define BGPTYPE_PMSI_TUNNEL 22
#define BGPTYPE_LARGE_COMMUNITY 32
#define BGPTYPE_ATTR_SET 128

#define BGP_NLRI_BUF 356
// Attribute sets inside attribute sets are decoded this many levels deep.
#define BGP_ATTR_SET_MAX_DEPTH 8

static const struct tok bgp_msg_values[] = {
    {BGP_OPEN, "Open"},
    {BGP_UPDATE, "Update"},
    {BGP_NOTIFICATION, "Notification"},
    {BGP_KEEPALIVE, "Keepalive"},
    {BGP_ROUTE_REFRESH, "Route Refresh"},
    {0, nullptr},
};

static const struct tok bgp_opt_values[] = {
    {1, "Authentication Information"},
    {2, "Capabilities Advertisement"},
    {0, nullptr},
};

static const struct tok bgp_capcode_values[] = {
    {1, "Multiprotocol Extensions"},
    {2, "Route Refresh"},
    {3, "Cooperative Route Filtering"},
    {64, "Graceful Restart"},
    {65, "32-Bit AS Number"},
    {67, "Dynamic Capability"},
    {69, "Multiple Paths"},
    {128, "Route Refresh (Cisco)"},
    {0, nullptr},
};

static const struct tok bgp_safi_values[] = {
    {0, "Reserved"},
    {1, "Unicast"},
    {2, "Multicast"},
    {3, "Unicast+Multicast"},
    {4, "labeled Unicast"},
    {5, "Multicast VPN"},
    {64, "Tunnel"},
    {65, "VPLS"},
    {66, "MDT"},
    {128, "labeled VPN Unicast"},
    {129, "labeled VPN Multicast"},
    {130, "labeled VPN Unicast+Multicast"},
    {132, "Route Target Routing Information"},
    {0, nullptr},
};

static const struct tok bgp_add_path_values[] = {
    {1, "Receive"},
    {2, "Send"},
    {3, "Both"},
    {0, nullptr},
};

static const struct tok bgp_notify_major_values[] = {
    {1, "Message Header Error"},
    {2, "OPEN Message Error"},
    {3, "UPDATE Message Error"},
    {4, "Hold Timer Expired"},
    {5, "Finite State Machine Error"},
    {6, "Cease"},
    {7, "Capability Message Error"},
    {0, nullptr},
};

static const struct tok bgp_notify_minor_msg_values[] = {
    {1, "Connection Not Synchronized"},
    {2, "Bad Message Length"},
    {3, "Bad Message Type"},
    {0, nullptr},
};

static const struct tok bgp_notify_minor_open_values[] = {
    {1, "Unsupported Version Number"},
    {2, "Bad Peer AS"},
    {3, "Bad BGP Identifier"},
    {4, "Unsupported Optional Parameter"},
    {5, "Authentication Failure"},
    {6, "Unacceptable Hold Time"},
    {7, "Capability Message Error"},
    {0, nullptr},
};

static const struct tok bgp_notify_minor_update_values[] = {
    {1, "Malformed Attribute List"},
    {2, "Unrecognized Well-known Attribute"},
    {3, "Missing Well-known Attribute"},
    {4, "Attribute Flags Error"},
    {5, "Attribute Length Error"},
    {6, "Invalid ORIGIN Attribute"},
    {7, "AS Routing Loop"},
    {8, "Invalid NEXT_HOP Attribute"},
    {9, "Optional Attribute Error"},
    {10, "Invalid Network Field"},
    {11, "Malformed AS_PATH"},
    {0, nullptr},
};

static const struct tok bgp_notify_minor_cease_values[] = {
    {1, "Maximum Number of Prefixes Reached"},
    {2, "Administratively Shutdown"},
    {3, "Peer Unconfigured"},
    {4, "Administratively Reset"},
    {5, "Connection Rejected"},
    {6, "Other Configuration Change"},
    {7, "Connection Collision Resolution"},
    {0, nullptr},
};

static const struct tok bgp_notify_minor_cap_values[] = {
    {1, "Invalid Action Value"},
    {2, "Invalid Capability Length"},
    {3, "Malformed Capability Value"},
    {4, "Unsupported Capability Code"},
    {0, nullptr},
};

static const struct tok bgp_attr_values[] = {
    {BGPTYPE_ORIGIN, "Origin"},
    {BGPTYPE_AS_PATH, "AS Path"},
    {BGPTYPE_AS4_PATH, "AS4 Path"},
    {BGPTYPE_NEXT_HOP, "Next Hop"},
    {BGPTYPE_MULTI_EXIT_DISC, "Multi Exit Discriminator"},
    {BGPTYPE_LOCAL_PREF, "Local Preference"},
    {BGPTYPE_ATOMIC_AGGREGATE, "Atomic Aggregate"},
    {BGPTYPE_AGGREGATOR, "Aggregator"},
    {BGPTYPE_AGGREGATOR4, "Aggregator4"},
    {BGPTYPE_COMMUNITIES, "Community"},
    {BGPTYPE_ORIGINATOR_ID, "Originator ID"},
    {BGPTYPE_CLUSTER_LIST, "Cluster List"},
    {11, "DPA"},
    {12, "Advertisers"},
    {13, "RCID Path / Cluster ID"},
    {BGPTYPE_MP_REACH_NLRI, "Multi-Protocol Reach NLRI"},
    {BGPTYPE_MP_UNREACH_NLRI, "Multi-Protocol Unreach NLRI"},
    {BGPTYPE_EXTD_COMMUNITIES, "Extended Community"},
    {BGPTYPE_PMSI_TUNNEL, "PMSI Tunnel"},
    {BGPTYPE_LARGE_COMMUNITY, "Large Community"},
    {BGPTYPE_ATTR_SET, "Attribute Set"},
    {255, "Reserved for development"},
    {0, nullptr},
};

static const struct tok bgp_origin_values[] = {
    {0, "IGP"},
    {1, "EGP"},
    {2, "Incomplete"},
    {0, nullptr},
};

static const struct tok bgp_as_path_segment_open_values[] = {
    {1, "{ "},
    {2, ""},
    {3, "( "},
    {4, "({ "},
    {0, nullptr},
};

static const struct tok bgp_as_path_segment_close_values[] = {
    {1, "}"},
    {2, ""},
    {3, ")"},
    {4, "})"},
    {0, nullptr},
};

static const struct tok bgp_extd_comm_flag_values[] = {
    {0x8000, "vendor-specific"},
    {0x4000, "non-transitive"},
    {0, nullptr},
};

static const struct tok bgp_extd_comm_subtype_values[] = {
    {0x0002, "target"},
    {0x0102, "target"},
    {0x0202, "target"},
    {0x0003, "origin"},
    {0x0103, "origin"},
    {0x0203, "origin"},
    {0x4004, "link-BW"},
    {0x0005, "ospf-domain"},
    {0x0105, "ospf-domain"},
    {0x0205, "ospf-domain"},
    {0x8005, "ospf-domain"},
    {0x0306, "ospf-route-type"},
    {0x8000, "ospf-route-type"},
    {0x0107, "ospf-router-id"},
    {0x8001, "ospf-router-id"},
    {0x800a, "layer2-info"},
    {0x8800, "eigrp-general-route (flag, tag)"},
    {0x8801, "eigrp-route-metric (AS, delay)"},
    {0x8802, "eigrp-route-metric (reliability, nexthop, bandwidth)"},
    {0x8803, "eigrp-route-metric (load, MTU)"},
    {0x8804, "eigrp-external-route (remote-AS, remote-ID)"},
    {0x8805, "eigrp-external-route (remote-proto, remote-metric)"},
    {0x0009, "source-AS"},
    {0x010b, "vrf-route-import"},
    {0x000a, "l2vpn-id"},
    {0xf10a, "l2vpn-id"},
    {0, nullptr},
};

static const struct tok bgp_extd_comm_ospf_rtype_values[] = {
    {1, "Router"},
    {2, "Network"},
    {3, "Summary"},
    {5, "External"},
    {7, "NSSA External"},
    {129, "MPLS-VPN Sham"},
    {0, nullptr},
};

static const struct tok bgp_pmsi_tunnel_values[] = {
    {1, "RSVP-TE P2MP LSP"},
    {2, "LDP P2MP LSP"},
    {3, "PIM-SSM Tree"},
    {4, "PIM-SM Tree"},
    {5, "PIM-Bidir Tree"},
    {6, "Ingress Replication"},
    {7, "LDP MP2MP LSP"},
    {0, nullptr},
};

static const struct tok bgp_pmsi_flag_values[] = {
    {0x01, "Leaf Information required"},
    {0, nullptr},
};

static const struct tok bgp_multicast_vpn_route_type_values[] = {
    {1, "Intra-AS I-PMSI"},
    {2, "Inter-AS I-PMSI"},
    {3, "S-PMSI"},
    {4, "Intra-AS Segment-Leaf"},
    {5, "Source-Active"},
    {6, "Shared Tree Join"},
    {7, "Source Tree Join"},
    {0, nullptr},
};

// ---------------------------------------------------------------------------
// AS numbers, route distinguishers and VPN addresses
// ---------------------------------------------------------------------------

static char astostr[20];

char *as_printf(char *str, int size, u_int asnum)
{
    if (!gndo->ndo_bflag || asnum <= 0xFFFF)
        snprintf(str, (size_t)size, "%u", asnum);
    else
        snprintf(str, (size_t)size, "%u.%u", asnum >> 16, asnum & 0xFFFF);
    return str;
}

// The caller has made sure the 8 bytes are captured. Room for the longest
// text, "65535.65535:65535 (255.255.255.255:65535)".
char *bgp_vpn_rd_print(const u_char *pptr)
{
    static char rd[64];
    char asbuf[20];

    switch (BE_U16(pptr)) {
    case 0:
        snprintf(rd, sizeof(rd), "%u:%u (= %u.%u.%u.%u)", BE_U16(pptr + 2), BE_U32(pptr + 4),
                 pptr[4], pptr[5], pptr[6], pptr[7]);
        break;
    case 1:
        snprintf(rd, sizeof(rd), "%u.%u.%u.%u:%u", pptr[2], pptr[3], pptr[4], pptr[5],
                 BE_U16(pptr + 6));
        break;
    case 2:
        snprintf(rd, sizeof(rd), "%s:%u (%u.%u.%u.%u:%u)",
                 as_printf(asbuf, sizeof(asbuf), BE_U32(pptr + 2)), BE_U16(pptr + 6), pptr[2],
                 pptr[3], pptr[4], pptr[5], BE_U16(pptr + 6));
        break;
    default:
        snprintf(rd, sizeof(rd), "unknown RD format");
        break;
    }
    return rd;
}

// An address of 32 or 128 bits; names from the resolver are cut to fit.
static const char *bgp_vpn_ip_print(const u_char *pptr, u_int addr_length)
{
    static char addr[256];

    addr[0] = '\0';
    switch (addr_length) {
    case 32:
        if (CAPTURED(pptr, 4))
            snprintf(addr, sizeof(addr), "%s", ipaddr_string(pptr));
        break;
    case 128:
        if (CAPTURED(pptr, 16))
            snprintf(addr, sizeof(addr), "%s", ip6addr_string(pptr));
        break;
    default:
        snprintf(addr, sizeof(addr), "bogus address length %u", addr_length);
        break;
    }
    return addr;
}

// Appends to the text in buf, cutting it at the buffer's end.
static void buf_append(char *buf, u_int buflen, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));
static void buf_append(char *buf, u_int buflen, const char *fmt, ...)
{
    size_t used = strnlen(buf, buflen);
    if (used + 1 >= buflen)
        return;
    va_list ap;
    va_start(ap, fmt);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    vsnprintf(buf + used, buflen - used, fmt, ap);
#pragma GCC diagnostic pop
    va_end(ap);
}

// A source/group pair: each a length in bits and the address. Appends to buf
// and returns the bytes read.
static int bgp_vpn_sg_print(const u_char *pptr, char *buf, u_int buflen)
{
    u_int addr_length;
    u_int total_length = 0;

    if (!CAPTURED(pptr, 1))
        return 0;
    addr_length = U8(pptr);
    pptr++;
    if (!CAPTURED(pptr, addr_length / 8))
        return 0;
    total_length += addr_length / 8 + 1;
    if (addr_length) {
        buf_append(buf, buflen, ", Source %s", bgp_vpn_ip_print(pptr, addr_length));
        pptr += addr_length / 8;
    }

    if (!CAPTURED(pptr, 1))
        return (int)total_length;
    addr_length = U8(pptr);
    pptr++;
    if (!CAPTURED(pptr, addr_length / 8))
        return (int)total_length;
    total_length += addr_length / 8 + 1;
    if (addr_length)
        buf_append(buf, buflen, ", Group %s", bgp_vpn_ip_print(pptr, addr_length));
    return (int)total_length;
}

// ---------------------------------------------------------------------------
// NLRI decoders. Results: bytes taken; -1 illegal prefix length; -2 not
// captured; -3 longer than the item length given.
// ---------------------------------------------------------------------------

// Clears the bits past the prefix length in the last copied byte.
static inline void mask_last_byte(u_char *addr, u_int plen)
{
    if (plen % 8)
        addr[(plen + 7) / 8 - 1] &= (u_char)((0xff00 >> (plen % 8)) & 0xff);
}

static const char *bottom_text(const u_char *label)
{
    return (U8(label + 2) & 1) ? "(bottom)" : "(BOGUS: Bottom of Stack NOT set!)";
}

int decode_prefix4(const u_char *pptr, u_int itemlen, char *buf, u_int buflen)
{
    u_char addr[4];
    u_int plen, plenbytes;

    if (!CAPTURED(pptr, 1))
        return -2;
    if (itemlen < 1)
        return -3;
    plen = U8(pptr);
    if (plen > 32)
        return -1;
    itemlen -= 1;
    plenbytes = (plen + 7) / 8;
    if (!CAPTURED(pptr + 1, plenbytes))
        return -2;
    if (itemlen < plenbytes)
        return -3;
    memset(addr, 0, sizeof(addr));
    memcpy(addr, pptr + 1, plenbytes);
    mask_last_byte(addr, plen);
    snprintf(buf, buflen, "%s/%d", ipaddr_string(addr), (int)plen);
    return (int)(1 + plenbytes);
}

int decode_prefix6(const u_char *pptr, u_int itemlen, char *buf, u_int buflen)
{
    u_char addr[16];
    u_int plen, plenbytes;

    if (!CAPTURED(pptr, 1))
        return -2;
    if (itemlen < 1)
        return -3;
    plen = U8(pptr);
    if (plen > 128)
        return -1;
    itemlen -= 1;
    plenbytes = (plen + 7) / 8;
    if (!CAPTURED(pptr + 1, plenbytes))
        return -2;
    if (itemlen < plenbytes)
        return -3;
    memset(addr, 0, sizeof(addr));
    memcpy(addr, pptr + 1, plenbytes);
    mask_last_byte(addr, plen);
    snprintf(buf, buflen, "%s/%d", ip6addr_string(addr), (int)plen);
    return (int)(1 + plenbytes);
}

static int decode_labeled_prefix4(const u_char *pptr, u_int itemlen, char *buf, u_int buflen)
{
    u_char addr[4];
    u_int plen, plenbytes;

    if (!CAPTURED(pptr, 4))
        return -2;
    if (itemlen < 4)
        return -3;
    plen = U8(pptr);
    if (plen < 24)
        return -1;
    plen -= 24;
    if (plen > 32)
        return -1;
    itemlen -= 4;
    plenbytes = (plen + 7) / 8;
    if (!CAPTURED(pptr + 4, plenbytes))
        return -2;
    if (itemlen < plenbytes)
        return -3;
    memset(addr, 0, sizeof(addr));
    memcpy(addr, pptr + 4, plenbytes);
    mask_last_byte(addr, plen);
    snprintf(buf, buflen, "%s/%d, label:%u %s", ipaddr_string(addr), (int)plen,
             BE_U24(pptr + 1) >> 4, bottom_text(pptr + 1));
    return (int)(4 + plenbytes);
}

// Held against the item length like the IPv4 form, so the prefix cannot run
// past the attribute.
static int decode_labeled_prefix6(const u_char *pptr, u_int itemlen, char *buf, u_int buflen)
{
    u_char addr[16];
    u_int plen, plenbytes;

    if (!CAPTURED(pptr, 4))
        return -2;
    if (itemlen < 4)
        return -3;
    plen = U8(pptr);
    if (plen < 24)
        return -1;
    plen -= 24;
    if (plen > 128)
        return -1;
    itemlen -= 4;
    plenbytes = (plen + 7) / 8;
    if (!CAPTURED(pptr + 4, plenbytes))
        return -2;
    if (itemlen < plenbytes)
        return -3;
    memset(addr, 0, sizeof(addr));
    memcpy(addr, pptr + 4, plenbytes);
    mask_last_byte(addr, plen);
    snprintf(buf, buflen, "%s/%d, label:%u %s", ip6addr_string(addr), (int)plen,
             BE_U24(pptr + 1) >> 4, bottom_text(pptr + 1));
    return (int)(4 + plenbytes);
}

// The label and route distinguisher (bytes 1-11) are checked before they are
// read, also when the prefix itself is empty.
static int decode_labeled_vpn_prefix4(const u_char *pptr, char *buf, u_int buflen)
{
    u_char addr[4];
    u_int plen, plenbytes;

    if (!CAPTURED(pptr, 1))
        return -2;
    plen = U8(pptr);
    if (plen < 88)
        return -1;
    plen -= 88;
    if (plen > 32)
        return -1;
    if (!CAPTURED(pptr, 12))
        return -2;
    plenbytes = (plen + 7) / 8;
    if (!CAPTURED(pptr + 12, plenbytes))
        return -2;
    memset(addr, 0, sizeof(addr));
    memcpy(addr, pptr + 12, plenbytes);
    mask_last_byte(addr, plen);
    snprintf(buf, buflen, "RD: %s, %s/%d, label:%u %s", bgp_vpn_rd_print(pptr + 4),
             ipaddr_string(addr), (int)plen, BE_U24(pptr + 1) >> 4, bottom_text(pptr + 1));
    return (int)(12 + plenbytes);
}

static int decode_labeled_vpn_prefix6(const u_char *pptr, char *buf, u_int buflen)
{
    u_char addr[16];
    u_int plen, plenbytes;

    if (!CAPTURED(pptr, 1))
        return -2;
    plen = U8(pptr);
    if (plen < 88)
        return -1;
    plen -= 88;
    if (plen > 128)
        return -1;
    if (!CAPTURED(pptr, 12))
        return -2;
    plenbytes = (plen + 7) / 8;
    if (!CAPTURED(pptr + 12, plenbytes))
        return -2;
    memset(addr, 0, sizeof(addr));
    memcpy(addr, pptr + 12, plenbytes);
    mask_last_byte(addr, plen);
    snprintf(buf, buflen, "RD: %s, %s/%d, label:%u %s", bgp_vpn_rd_print(pptr + 4),
             ip6addr_string(addr), (int)plen, BE_U24(pptr + 1) >> 4, bottom_text(pptr + 1));
    return (int)(12 + plenbytes);
}

static int decode_rt_routing_info(const u_char *pptr, char *buf, u_int buflen)
{
    u_char route_target[8];
    u_int plen, n;
    char asbuf[20];

    if (!CAPTURED(pptr, 1))
        return -2;
    plen = U8(pptr);
    if (plen == 0) {
        snprintf(buf, buflen, "default route target");
        return 1;
    }
    if (plen < 32 || plen > 96)
        return -1;
    n = (plen - 32 + 7) / 8;
    if (!CAPTURED(pptr + 1, 4 + n))
        return -2;
    memset(route_target, 0, sizeof(route_target));
    memcpy(route_target, pptr + 5, n);
    mask_last_byte(route_target, plen - 32);
    snprintf(buf, buflen, "origin AS: %s, route target %s",
             as_printf(asbuf, sizeof(asbuf), BE_U32(pptr + 1)), bgp_vpn_rd_print(route_target));
    return (int)(5 + n);
}

static int decode_mdt_vpn_nlri(const u_char *pptr, char *buf, u_int buflen)
{
    if (!CAPTURED(pptr, 1))
        return -2;
    if (U8(pptr) != 128)
        return -1;
    if (!CAPTURED(pptr + 1, 16))
        return -2;
    const char *rd = bgp_vpn_rd_print(pptr + 1);
    snprintf(buf, buflen, "RD: %s, VPN IP Address: %s, MC Group Address: %s", rd,
             ipaddr_string(pptr + 9), ipaddr_string(pptr + 13));
    return 17;
}

// The fixed fields of each route type must fit its route length; a route too
// short for them is an illegal length.
static int decode_multicast_vpn(const u_char *pptr, char *buf, u_int buflen)
{
    u_int route_type, route_length;
    char asbuf[20];
    int sg;

    if (!CAPTURED(pptr, 2))
        return -2;
    route_type = U8(pptr);
    route_length = U8(pptr + 1);
    snprintf(buf, buflen, "Route-Type: %s (%u), length: %u",
             tok2str(bgp_multicast_vpn_route_type_values, "Unknown", (int)route_type), route_type,
             route_length);
    pptr += 2;

    switch (route_type) {
    case 1:  // Intra-AS I-PMSI
        if (route_length < 8)
            return -1;
        if (!CAPTURED(pptr, route_length))
            return -2;
        buf_append(buf, buflen, ", RD: %s, Originator %s", bgp_vpn_rd_print(pptr),
                   bgp_vpn_ip_print(pptr + 8, (route_length - 8) * 8));
        break;
    case 2:  // Inter-AS I-PMSI
        if (route_length < 12)
            return -1;
        if (!CAPTURED(pptr, 12))
            return -2;
        buf_append(buf, buflen, ", RD: %s, Source-AS %s", bgp_vpn_rd_print(pptr),
                   as_printf(asbuf, sizeof(asbuf), BE_U32(pptr + 8)));
        break;
    case 3:  // S-PMSI
        if (route_length < 8)
            return -1;
        if (!CAPTURED(pptr, 8))
            return -2;
        buf_append(buf, buflen, ", RD: %s", bgp_vpn_rd_print(pptr));
        pptr += 8;
        sg = bgp_vpn_sg_print(pptr, buf, buflen);
        if ((u_int)sg > route_length - 8)
            return -1;
        pptr += sg;
        if (!CAPTURED(pptr, route_length - 8 - (u_int)sg))
            return -2;
        buf_append(buf, buflen, ", Originator %s",
                   bgp_vpn_ip_print(pptr, (route_length - 8 - (u_int)sg) * 8));
        break;
    case 5:  // Source-Active
        if (route_length < 8)
            return -1;
        if (!CAPTURED(pptr, 8))
            return -2;
        buf_append(buf, buflen, ", RD: %s", bgp_vpn_rd_print(pptr));
        pptr += 8;
        bgp_vpn_sg_print(pptr, buf, buflen);
        break;
    case 6:  // Shared Tree Join
    case 7:  // Source Tree Join
        if (route_length < 12)
            return -1;
        if (!CAPTURED(pptr, 12))
            return -2;
        buf_append(buf, buflen, ", RD: %s, Source-AS %s", bgp_vpn_rd_print(pptr),
                   as_printf(asbuf, sizeof(asbuf), BE_U32(pptr + 8)));
        pptr += 12;
        bgp_vpn_sg_print(pptr, buf, buflen);
        break;
    default:  // 4 and unknown types
        break;
    }
    return (int)(route_length + 2);
}

// Layer-2 VPN: 12 bytes of auto-discovery, or a route with label block and
// TLVs whose length counts bits.
static int decode_labeled_vpn_l2(const u_char *pptr, char *buf, u_int buflen)
{
    u_int plen, tlv_type, tlv_len, tlv_bytes, left;

    if (!CAPTURED(pptr, 2))
        return -2;
    plen = BE_U16(pptr);
    pptr += 2;
    if (plen == 12) {
        if (!CAPTURED(pptr, 12))
            return -2;
        const char *rd = bgp_vpn_rd_print(pptr);
        snprintf(buf, buflen, "RD: %s, BGPNH: %s", rd, ipaddr_string(pptr + 8));
        return 14;
    }
    if (plen <= 17)
        return -2;
    if (!CAPTURED(pptr, 15))
        return -2;
    snprintf(buf, buflen, "RD: %s, CE-ID: %u, Label-Block Offset: %u, Label Base %u",
             bgp_vpn_rd_print(pptr), BE_U16(pptr + 8), BE_U16(pptr + 10), BE_U24(pptr + 12) >> 4);
    pptr += 15;
    left = plen - 15;
    while (left > 0) {
        if (left < 3)
            return -1;
        if (!CAPTURED(pptr, 3))
            return -2;
        tlv_type = U8(pptr);
        tlv_len = BE_U16(pptr + 1);
        tlv_bytes = (tlv_len + 7) / 8;
        pptr += 3;
        left -= 3;
        if (tlv_bytes > left)
            return -1;
        if (tlv_type == 1) {
            buf_append(buf, buflen, "\n\t\tcircuit status vector (%u) length: %u: 0x", tlv_type,
                       tlv_len);
            for (u_int i = 0; i < tlv_bytes; i++) {
                if (!CAPTURED(pptr + i, 1))
                    return -2;
                buf_append(buf, buflen, "%02x", U8(pptr + i));
            }
        } else {
            buf_append(buf, buflen, "\n\t\tunknown TLV #%u, length: %u", tlv_type, tlv_len);
        }
        pptr += tlv_bytes;
        left -= tlv_bytes;
    }
    return (int)(plen + 2);
}

static int decode_clnp_prefix(const u_char *pptr, char *buf, u_int buflen)
{
    u_char addr[19];
    u_int plen, plenbytes;

    if (!CAPTURED(pptr, 1))
        return -2;
    plen = U8(pptr);
    if (plen > 152)
        return -1;
    plenbytes = (plen + 7) / 8;
    if (!CAPTURED(pptr + 1, plenbytes))
        return -2;
    memset(addr, 0, sizeof(addr));
    memcpy(addr, pptr + 1, plenbytes);
    mask_last_byte(addr, plen);
    snprintf(buf, buflen, "%s/%d", isonsap_string(addr, (int)plenbytes), (int)plen);
    return (int)(1 + plenbytes);
}

static int decode_labeled_vpn_clnp_prefix(const u_char *pptr, char *buf, u_int buflen)
{
    u_char addr[19];
    u_int plen, plenbytes;

    if (!CAPTURED(pptr, 1))
        return -2;
    plen = U8(pptr);
    if (plen < 88)
        return -1;
    plen -= 88;
    if (plen > 152)
        return -1;
    if (!CAPTURED(pptr, 12))
        return -2;
    plenbytes = (plen + 7) / 8;
    if (!CAPTURED(pptr + 12, plenbytes))
        return -2;
    memset(addr, 0, sizeof(addr));
    memcpy(addr, pptr + 12, plenbytes);
    mask_last_byte(addr, plen);
    snprintf(buf, buflen, "RD: %s, %s/%d, label:%u %s", bgp_vpn_rd_print(pptr + 4),
             isonsap_string(addr, (int)plenbytes), (int)plen, BE_U24(pptr + 1) >> 4,
             bottom_text(pptr + 1));
    return (int)(12 + plenbytes);
}

// ---------------------------------------------------------------------------
// Path attributes
// ---------------------------------------------------------------------------

// The AS number size of an AS path: 2 when the value walks exactly as
// segments of 2-byte numbers, else 4.
static int bgp_attr_get_as_size(u_int8_t bgpa_type, const u_char *pptr, int len)
{
    if (bgpa_type == BGPTYPE_AS4_PATH)
        return 4;
    int off = 0;
    while (off < len) {
        if (!CAPTURED(pptr + off, 2))
            return 4;
        u_int type = U8(pptr + off);
        if (type < 1 || type > 4)
            return 4;
        off += 2 + 2 * U8(pptr + off + 1);
    }
    return off == len ? 2 : 4;
}

static void bgp_attr_flags_print(u_int flags)
{
    if (flags) {
        PRINT(", Flags [%s%s%s%s", (flags & 0x80) ? "O" : "", (flags & 0x40) ? "T" : "",
              (flags & 0x20) ? "P" : "", (flags & 0x10) ? "E" : "");
        if (flags & 0xf)
            PRINT("+%x", flags & 0xf);
        PRINT("]: ");
    }
}

static bool nlri_key_has_reach_decoder(u_int key)
{
    switch (key) {
    case 0x0101: case 0x0102: case 0x0103: case 0x0104: case 0x0105:
    case 0x0142:
    case 0x0180: case 0x0181: case 0x0182: case 0x0184:
    case 0x0201: case 0x0202: case 0x0203: case 0x0204:
    case 0x0280: case 0x0281: case 0x0282:
    case 0x0301: case 0x0302: case 0x0303:
    case 0x0380: case 0x0381: case 0x0382:
    case 0x1941:
    case 0xc480: case 0xc481: case 0xc482:
        return true;
    default:
        return false;
    }
}

// One NLRI item by AFI/SAFI key; `left` is what remains of the attribute.
// Returns the decoder's result, or 0 when the key has no decoder.
static int nlri_decode(u_int key, bool reach, const u_char *tptr, u_int left, char *buf, u_int buflen)
{
    switch (key) {
    case 0x0101: case 0x0102: case 0x0103:
        return decode_prefix4(tptr, left, buf, buflen);
    case 0x0104:
        return decode_labeled_prefix4(tptr, left, buf, buflen);
    case 0x0180: case 0x0181: case 0x0182:
        return decode_labeled_vpn_prefix4(tptr, buf, buflen);
    case 0x0184:
        return reach ? decode_rt_routing_info(tptr, buf, buflen) : 0;
    case 0x0105: case 0x0205:
        return decode_multicast_vpn(tptr, buf, buflen);
    case 0x0142:
        return decode_mdt_vpn_nlri(tptr, buf, buflen);
    case 0x0201: case 0x0202: case 0x0203:
        return decode_prefix6(tptr, left, buf, buflen);
    case 0x0204:
        return decode_labeled_prefix6(tptr, left, buf, buflen);
    case 0x0280: case 0x0281: case 0x0282:
        return decode_labeled_vpn_prefix6(tptr, buf, buflen);
    case 0x1941: case 0xc480: case 0xc481: case 0xc482:
        return decode_labeled_vpn_l2(tptr, buf, buflen);
    case 0x0301: case 0x0302: case 0x0303:
        return decode_clnp_prefix(tptr, buf, buflen);
    case 0x0380: case 0x0381: case 0x0382:
        return decode_labeled_vpn_clnp_prefix(tptr, buf, buflen);
    default:
        return 0;
    }
}

static bool nlri_key_is_l2vpn(u_int key)
{
    return key == 0x1941 || (key >= 0xc480 && key <= 0xc482);
}

// The NLRI of a multiprotocol attribute. Returns 0 when truncated, 1 when the
// walk ended, 2 when the key has no decoder.
static int bgp_mp_nlri_walk(u_int key, bool reach, const u_char *tptr, u_int left)
{
    char buf[BGP_NLRI_BUF];

    while (left > 0) {
        buf[0] = '\0';
        int advance = nlri_decode(key, reach, tptr, left, buf, sizeof(buf));
        if (advance == 0)
            return 2;
        if (advance == -1) {
            if (nlri_key_is_l2vpn(key))
                PRINT("\n\t    (illegal length)");
            else
                PRINT("\n\t    (illegal prefix length)");
            break;
        }
        if (advance == -2)
            return 0;
        if (advance == -3)
            break;
        // An item that claims more than the attribute holds ends the walk.
        if ((u_int)advance > left)
            break;
        PRINT("\n\t      %s", buf);
        tptr += advance;
        left -= (u_int)advance;
    }
    return 1;
}

static void bgp_afi_safi_print(u_int af, u_int safi)
{
    PRINT("\n\t    AFI: %s (%u), %sSAFI: %s (%u)", tok2str(af_values, "Unknown AFI", (int)af), af,
          safi > 128 ? "vendor specific " : "", tok2str(bgp_safi_values, "Unknown SAFI", (int)safi),
          safi);
}

// The next hops of a multiprotocol reachable attribute.
static void bgp_mp_nexthop_print(u_int key, const u_char *tptr, u_int tlen)
{
    bool first = true;

    while (tlen > 0) {
        if (!first)
            PRINT(", ");
        first = false;
        switch (key) {
        case 0x0101: case 0x0102: case 0x0103: case 0x0104: case 0x0105:
        case 0x0142: case 0x0184: case 0x1941:
        case 0xc480: case 0xc481: case 0xc482:
            if (tlen < 4)
                goto invalid;
            PRINT("%s", ipaddr_string(tptr));
            tptr += 4;
            tlen -= 4;
            break;
        case 0x0180: case 0x0181: case 0x0182:
            if (tlen < 12)
                goto invalid;
            PRINT("RD: %s, %s", bgp_vpn_rd_print(tptr), ipaddr_string(tptr + 8));
            tptr += 12;
            tlen -= 12;
            break;
        case 0x0201: case 0x0202: case 0x0203: case 0x0204:
            if (tlen < 16)
                goto invalid;
            PRINT("%s", ip6addr_string(tptr));
            tptr += 16;
            tlen -= 16;
            break;
        case 0x0280: case 0x0281: case 0x0282:
            if (tlen < 24)
                goto invalid;
            PRINT("RD: %s, %s", bgp_vpn_rd_print(tptr), ip6addr_string(tptr + 8));
            tptr += 24;
            tlen -= 24;
            break;
        case 0x0301: case 0x0302: case 0x0303:
            PRINT("%s", isonsap_string(tptr, (int)tlen));
            tlen = 0;
            break;
        case 0x0380: case 0x0381: case 0x0382: {
            if (tlen < 9)
                goto invalid;
            const u_char *nsap = tptr + 8;
            u_int nsap_len = tlen - 8;
            PRINT("RD: %s, %s", bgp_vpn_rd_print(tptr), isonsap_string(nsap, (int)nsap_len));
            // An IPv4 or IPv6 address mapped into the NSAP, when the NSAP
            // holds the whole address.
            if (nsap_len >= 8 && BE_U32(nsap) == 0x47000601)
                PRINT(" = %s", ipaddr_string(nsap + 4));
            else if (nsap_len >= 19 && BE_U24(nsap) == 0x350000)
                PRINT(" = %s", ip6addr_string(nsap + 3));
            tlen = 0;
            break;
        }
        default:
            return;
        }
    }
    return;
invalid:
    PRINT("invalid len");
}

static int bgp_attr_print_depth(u_int atype, const u_char *pptr, u_int len, int depth);

static int bgp_attr_set_print(const u_char *pptr, u_int len, int depth)
{
    const u_char *tptr = pptr;
    char asbuf[20];

    if (len < 4 || !CAPTURED(tptr, 4))
        return 0;
    PRINT("\n\t    Origin AS: %s", as_printf(asbuf, sizeof(asbuf), BE_U32(tptr)));
    tptr += 4;
    len -= 4;

    while (len > 0) {
        if (len < 2 || !CAPTURED(tptr, 2))
            return 0;
        u_int aflags = U8(tptr);
        u_int atype = U8(tptr + 1);
        u_int hlen = (aflags & 0x10) ? 4 : 3;
        if (len < hlen || !CAPTURED(tptr, hlen))
            return 0;
        u_int alen = (aflags & 0x10) ? BE_U16(tptr + 2) : U8(tptr + 2);
        len -= hlen;
        tptr += hlen;
        PRINT("\n\t      %s (%u), length: %u",
              tok2str(bgp_attr_values, "Unknown Attribute", (int)atype), atype, alen);
        bgp_attr_flags_print(aflags);
        // A nested value longer than what is left of the set ends it.
        if (alen > len) {
            PRINT("invalid len");
            return 1;
        }
        if (depth + 1 >= BGP_ATTR_SET_MAX_DEPTH && atype == BGPTYPE_ATTR_SET)
            return 0;
        if (!bgp_attr_print_depth(atype, tptr, alen, depth + 1))
            return 0;
        tptr += alen;
        len -= alen;
    }
    return 1;
}

static int bgp_attr_print_depth(u_int atype, const u_char *pptr, u_int len, int depth)
{
    const u_char *tptr = pptr;
    u_int tlen, i, as_size;

    switch (atype) {
    case BGPTYPE_ORIGIN:
        if (len != 1) {
            PRINT("invalid len");
            break;
        }
        NEED(tptr, 1);
        PRINT("%s", tok2str(bgp_origin_values, "Unknown Origin Typecode", U8(tptr)));
        break;

    case BGPTYPE_AS_PATH:
    case BGPTYPE_AS4_PATH:
        if (len % 2) {
            PRINT("invalid len");
            break;
        }
        if (!len) {
            PRINT("empty");
            break;
        }
        as_size = (u_int)bgp_attr_get_as_size((u_int8_t)atype, pptr, (int)len);
        tlen = len;
        while (tlen > 0) {
            if (tlen < 2)
                goto invalid;
            NEED(tptr, 2);
            u_int seg_type = U8(tptr);
            u_int count = U8(tptr + 1);
            if (count * as_size > tlen - 2)
                goto invalid;
            PRINT("%s", tok2str(bgp_as_path_segment_open_values, "?", (int)seg_type));
            for (i = 0; i < count; i++) {
                const u_char *asp = tptr + 2 + i * as_size;
                NEED(asp, as_size);
                PRINT("%s ", as_printf(astostr, sizeof(astostr),
                                       as_size == 2 ? BE_U16(asp) : BE_U32(asp)));
            }
            PRINT("%s", tok2str(bgp_as_path_segment_close_values, "?", (int)seg_type));
            tptr += 2 + count * as_size;
            tlen -= 2 + count * as_size;
        }
        break;

    case BGPTYPE_NEXT_HOP:
    case BGPTYPE_ORIGINATOR_ID:
        if (len != 4) {
            PRINT("invalid len");
            break;
        }
        NEED(tptr, 4);
        PRINT("%s", ipaddr_string(tptr));
        break;

    case BGPTYPE_MULTI_EXIT_DISC:
    case BGPTYPE_LOCAL_PREF:
        if (len != 4) {
            PRINT("invalid len");
            break;
        }
        NEED(tptr, 4);
        PRINT("%u", BE_U32(tptr));
        break;

    case BGPTYPE_ATOMIC_AGGREGATE:
        if (len != 0)
            PRINT("invalid len");
        break;

    case BGPTYPE_AGGREGATOR:
        if (len != 6 && len != 8) {
            PRINT("invalid len");
            break;
        }
        NEED(tptr, len);
        if (len == 6)
            PRINT(" AS #%s, origin %s", as_printf(astostr, sizeof(astostr), BE_U16(tptr)),
                  ipaddr_string(tptr + 2));
        else
            PRINT(" AS #%s, origin %s", as_printf(astostr, sizeof(astostr), BE_U32(tptr)),
                  ipaddr_string(tptr + 4));
        break;

    case BGPTYPE_AGGREGATOR4:
        if (len != 8) {
            PRINT("invalid len");
            break;
        }
        NEED(tptr, 8);
        PRINT(" AS #%s, origin %s", as_printf(astostr, sizeof(astostr), BE_U32(tptr)),
              ipaddr_string(tptr + 4));
        break;

    case BGPTYPE_COMMUNITIES:
        if (len % 4) {
            PRINT("invalid len");
            break;
        }
        tlen = len;
        while (tlen > 0) {
            NEED(tptr, 4);
            uint32_t comm = BE_U32(tptr);
            switch (comm) {
            case 0xffffff01:
                PRINT(" NO_EXPORT");
                break;
            case 0xffffff02:
                PRINT(" NO_ADVERTISE");
                break;
            case 0xffffff03:
                PRINT(" NO_EXPORT_SUBCONFED");
                break;
            default:
                PRINT("%u:%u%s", comm >> 16, comm & 0xffff, tlen > 4 ? ", " : "");
                break;
            }
            tlen -= 4;
            tptr += 4;
        }
        break;

    case BGPTYPE_LARGE_COMMUNITY:
        // Global administrator, two local parts: 12 bytes each.
        if (len % 12) {
            PRINT("invalid len");
            break;
        }
        tlen = len;
        while (tlen > 0) {
            NEED(tptr, 12);
            PRINT("%u:%u:%u%s", BE_U32(tptr), BE_U32(tptr + 4), BE_U32(tptr + 8),
                  tlen > 12 ? ", " : "");
            tlen -= 12;
            tptr += 12;
        }
        break;

    case BGPTYPE_CLUSTER_LIST:
        if (len % 4) {
            PRINT("invalid len");
            break;
        }
        tlen = len;
        while (tlen > 0) {
            NEED(tptr, 4);
            PRINT("%s%s", ipaddr_string(tptr), tlen > 4 ? ", " : "");
            tlen -= 4;
            tptr += 4;
        }
        break;

    case BGPTYPE_MP_REACH_NLRI: {
        NEED(tptr, 3);
        u_int af = BE_U16(tptr);
        u_int safi = U8(tptr + 2);
        u_int key = (af << 8) | safi;
        bgp_afi_safi_print(af, safi);
        if (!nlri_key_has_reach_decoder(key)) {
            PRINT("\n\t    no AFI %u / SAFI %u decoder", af, safi);
            if (gndo->ndo_vflag <= 1)
                print_unknown_data(pptr, "\n\t    ", (int)len);
            break;
        }
        // AFI, SAFI, the next-hop length, the next hops and the SNPA count
        // must all lie within the attribute.
        if (len < 5) {
            PRINT("invalid len");
            break;
        }
        tptr += 3;
        NEED(tptr, 1);
        tlen = U8(tptr);
        tptr++;
        if (tlen > len - 5) {
            PRINT("invalid len");
            break;
        }
        NEED(tptr, tlen);
        if (tlen) {
            PRINT("\n\t    nexthop: ");
            bgp_mp_nexthop_print(key, tptr, tlen);
        }
        PRINT(", nh-length: %u", tlen);
        tptr += tlen;
        tlen = len - 4 - tlen;  // from the SNPA count on

        NEED(tptr, 1);
        u_int snpa = U8(tptr);
        tptr++;
        tlen--;
        if (snpa) {
            PRINT("\n\t    %u SNPA", snpa);
            for (; snpa > 0; snpa--) {
                if (tlen < 1) {
                    PRINT("invalid len");
                    goto done;
                }
                NEED(tptr, 1);
                u_int slen = U8(tptr);
                PRINT("\n\t      %d bytes", slen);
                if (slen > tlen - 1) {
                    PRINT("invalid len");
                    goto done;
                }
                tptr += 1 + slen;
                tlen -= 1 + slen;
            }
        } else {
            PRINT(", no SNPA");
        }
        if (!bgp_mp_nlri_walk(key, true, tptr, tlen))
            goto trunc;
        break;
    }

    case BGPTYPE_MP_UNREACH_NLRI: {
        if (len < 3) {
            PRINT("invalid len");
            break;
        }
        NEED(tptr, 3);
        u_int af = BE_U16(tptr);
        u_int safi = U8(tptr + 2);
        u_int key = (af << 8) | safi;
        bgp_afi_safi_print(af, safi);
        if (len == 3)
            PRINT("\n\t      End-of-Rib Marker (empty NLRI)");
        tptr += 3;
        int r = bgp_mp_nlri_walk(key, false, tptr, len - 3);
        if (r == 0)
            goto trunc;
        if (r == 2) {
            PRINT("no AFI %u / SAFI %u decoder", af, safi);
            if (gndo->ndo_vflag <= 1)
                print_unknown_data(pptr, "\n\t    ", (int)len);
        }
        break;
    }

    case BGPTYPE_EXTD_COMMUNITIES:
        if (len % 8) {
            PRINT("invalid len");
            break;
        }
        tlen = len;
        while (tlen > 0) {
            NEED(tptr, 2);
            u_int extd = BE_U16(tptr);
            PRINT("\n\t    %s (0x%04x), Flags [%s]",
                  tok2str(bgp_extd_comm_subtype_values, "unknown extd community typecode", (int)extd),
                  extd, bittok2str(bgp_extd_comm_flag_values, "none", (int)extd));
            NEED(tptr, 8);
            switch (extd) {
            case 0x0002: case 0x0003: case 0x000a:
                PRINT(": %u:%u (= %s)", BE_U16(tptr + 2), BE_U32(tptr + 4),
                      ipaddr_string(tptr + 4));
                break;
            case 0x0102: case 0x0103: case 0x010b: case 0xf10a:
                PRINT(": %s:%u", ipaddr_string(tptr + 2), BE_U16(tptr + 6));
                break;
            case 0x0202: case 0x0203:
                PRINT(": %s:%u", as_printf(astostr, sizeof(astostr), BE_U32(tptr + 2)),
                      BE_U16(tptr + 6));
                break;
            case 0x4004: {
                uint32_t raw = BE_U32(tptr + 2);
                float bw;
                memcpy(&bw, &raw, sizeof(bw));
                PRINT(": bandwidth: %.3f Mbps", bw * 8.0 / 1000000.0);
                break;
            }
            case 0x0005: case 0x0105: case 0x0205: case 0x8005: case 0x0107: case 0x8001:
                PRINT("%s", ipaddr_string(tptr + 2));
                break;
            case 0x0306: case 0x8000:
                PRINT(": area:%s, router-type:%s, metric-type:%s%s", ipaddr_string(tptr + 2),
                      tok2str(bgp_extd_comm_ospf_rtype_values, "unknown (0x%02x)", U8(tptr + 6)),
                      (U8(tptr + 7) & 0x01) ? "E2" : "",
                      (U8(tptr + 6) == 5 || U8(tptr + 6) == 7) ? "E1" : "");
                break;
            case 0x800a:
                PRINT(": %s Control Flags [0x%02x]:MTU %u",
                      tok2str(l2vpn_encaps_values, "unknown encaps", U8(tptr + 2)), U8(tptr + 3),
                      BE_U16(tptr + 4));
                break;
            case 0x0009:
                PRINT(": AS %u", BE_U16(tptr + 2));
                break;
            default:
                print_unknown_data(tptr, "\n\t      ", 8);
                break;
            }
            tlen -= 8;
            tptr += 8;
        }
        break;

    case BGPTYPE_PMSI_TUNNEL: {
        if (len < 5) {
            PRINT("invalid len");
            break;
        }
        NEED(tptr, 5);
        u_int tunnel_type = U8(tptr + 1);
        PRINT("\n\t    Tunnel-type %s (%u), Flags [%s], MPLS Label %u",
              tok2str(bgp_pmsi_tunnel_values, "Unknown", (int)tunnel_type), tunnel_type,
              bittok2str(bgp_pmsi_flag_values, "none", U8(tptr)), BE_U24(tptr + 2) >> 4);
        tptr += 5;
        tlen = len - 5;
        switch (tunnel_type) {
        case 4: case 5:
            if (tlen < 8)
                goto invalid;
            NEED(tptr, 8);
            PRINT("\n\t      Sender %s, P-Group %s", ipaddr_string(tptr), ipaddr_string(tptr + 4));
            break;
        case 3:
            if (tlen < 8)
                goto invalid;
            NEED(tptr, 8);
            PRINT("\n\t      Root-Node %s, P-Group %s", ipaddr_string(tptr),
                  ipaddr_string(tptr + 4));
            break;
        case 6:
            if (tlen < 4)
                goto invalid;
            NEED(tptr, 4);
            PRINT("\n\t      Tunnel-Endpoint %s", ipaddr_string(tptr));
            break;
        case 2: case 7:
            if (tlen < 8)
                goto invalid;
            NEED(tptr, 8);
            PRINT("\n\t      Root-Node %s, LSP-ID 0x%08x", ipaddr_string(tptr), BE_U32(tptr + 4));
            break;
        case 1:
            if (tlen < 8)
                goto invalid;
            NEED(tptr, 8);
            PRINT("\n\t      Extended-Tunnel-ID %s, P2MP-ID 0x%08x", ipaddr_string(tptr),
                  BE_U32(tptr + 4));
            break;
        default:
            if (gndo->ndo_vflag <= 1)
                print_unknown_data(tptr, "\n\t      ", (int)tlen);
            break;
        }
        break;
    }

    case BGPTYPE_ATTR_SET:
        return bgp_attr_set_print(pptr, len, depth);

    default:
        NEED(pptr, len);
        PRINT("\n\t    no Attribute %u decoder", atype);
        if (gndo->ndo_vflag <= 1)
            print_unknown_data(pptr, "\n\t    ", (int)len);
        break;
    }
done:
    if (gndo->ndo_vflag > 1 && len) {
        NEED(pptr, len);
        print_unknown_data(pptr, "\n\t    ", (int)len);
    }
    return 1;

invalid:
    PRINT("invalid len");
    goto done;
trunc:
    return 0;
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

static void bgp_capabilities_print(const u_char *opt, int caps_len)
{
    int i = 0;
    char asbuf[20];

    while (i < caps_len) {
        const u_char *cap = opt + i;
        NEED(cap, 2);
        u_int cap_type = U8(cap);
        u_int cap_len = U8(cap + 1);
        const u_char *val = cap + 2;
        NEED(val, cap_len);
        PRINT("\n\t      %s (%u), length: %u",
              tok2str(bgp_capcode_values, "Unknown", (int)cap_type), cap_type, cap_len);
        switch (cap_type) {
        case BGP_CAPCODE_MP:
            // Too short for its AFI and SAFI: reported, not read from the
            // next capability.
            if (cap_len < 4) {
                PRINT("\n\t\tinvalid len");
                break;
            }
            PRINT("\n\t\tAFI %s (%u), SAFI %s (%u)", tok2str(af_values, "Unknown", BE_U16(val)),
                  BE_U16(val), tok2str(bgp_safi_values, "Unknown", U8(val + 3)), U8(val + 3));
            break;
        case BGP_CAPCODE_RESTART: {
            if (cap_len < 2) {
                PRINT("\n\t\tinvalid len");
                break;
            }
            PRINT("\n\t\tRestart Flags: [%s], Restart Time %us", (U8(val) & 0x80) ? "R" : "none",
                  BE_U16(val) & 0xfff);
            u_int off = 2;
            while (cap_len - off >= 4) {
                const u_char *e = val + off;
                PRINT("\n\t\t  AFI %s (%u), SAFI %s (%u), Forwarding state preserved: %s",
                      tok2str(af_values, "Unknown", BE_U16(e)), BE_U16(e),
                      tok2str(bgp_safi_values, "Unknown", U8(e + 2)), U8(e + 2),
                      (U8(e + 3) & 0x80) ? "yes" : "no");
                off += 4;
            }
            break;
        }
        case BGP_CAPCODE_ADD_PATH:
            // Entries of AFI, SAFI and whether paths are sent or received;
            // a length that is no multiple of 4 is reported.
            if (cap_len % 4) {
                PRINT("\n\t\tinvalid len");
                break;
            }
            for (u_int off = 0; off < cap_len; off += 4) {
                const u_char *e = val + off;
                PRINT("\n\t\tAFI %s (%u), SAFI %s (%u), Send/Receive: %s",
                      tok2str(af_values, "Unknown", BE_U16(e)), BE_U16(e),
                      tok2str(bgp_safi_values, "Unknown", U8(e + 2)), U8(e + 2),
                      tok2str(bgp_add_path_values, "Bogus (0x%02x)", U8(e + 3)));
            }
            break;
        case BGP_CAPCODE_RR:
        case BGP_CAPCODE_RR_CISCO:
            break;
        case BGP_CAPCODE_AS_NEW:
            if (cap_len == 4)
                PRINT("\n\t\t 4 Byte AS %s", as_printf(asbuf, sizeof(asbuf), BE_U32(val)));
            break;
        default:
            PRINT("\n\t\tno decoder for Capability %u", cap_type);
            if (gndo->ndo_vflag == 1)
                print_unknown_data(val, "\n\t\t", (int)cap_len);
            break;
        }
        if (gndo->ndo_vflag > 1 && cap_len > 0)
            print_unknown_data(val, "\n\t\t", (int)cap_len);
        i += 2 + (int)cap_len;
    }
    return;
trunc:
    PRINT("[|BGP]");
}

static void bgp_open_print(const u_char *dat, int length)
{
    char asbuf[20];

    NEED(dat, BGP_OPEN_LEN);
    {
        u_int optlen = U8(dat + 28);
        PRINT("\n\t  Version %d, ", U8(dat + 19));
        PRINT("my AS %s, ", as_printf(asbuf, sizeof(asbuf), BE_U16(dat + 20)));
        PRINT("Holdtime %us, ", BE_U16(dat + 22));
        PRINT("ID %s", ipaddr_string(dat + 24));
        PRINT("\n\t  Optional parameters, length: %u", optlen);

        if (length < BGP_OPEN_LEN + (int)optlen)
            return;

        u_int i = 0;
        const u_char *opt = dat + BGP_OPEN_LEN;
        while (i < optlen) {
            const u_char *op = opt + i;
            NEED(op, 2);
            u_int type = U8(op);
            u_int len = U8(op + 1);
            if (i + 2 + len > optlen) {
                PRINT("\n\t     Option %d, length: %u", type, len);
                break;
            }
            PRINT("\n\t    Option %s (%u), length: %u", tok2str(bgp_opt_values, "Unknown", (int)type),
                  type, len);
            if (type == BGP_OPT_CAP)
                bgp_capabilities_print(op + 2, (int)len);
            else
                PRINT("\n\t      no decoder for option %u", type);
            i += 2 + len;
        }
    }
    return;
trunc:
    PRINT("[|BGP]");
}

static void bgp_update_print(const u_char *dat, int length)
{
    const u_char *p;
    u_int left, withdrawn_len, attr_len;
    char buf[BGP_NLRI_BUF];

    NEED(dat, BGP_HDR_LEN);
    if (length < BGP_HDR_LEN)
        goto trunc;
    p = dat + BGP_HDR_LEN;
    left = (u_int)length - BGP_HDR_LEN;

    if (left < 2)
        goto trunc;
    NEED(p, 2);
    withdrawn_len = BE_U16(p);
    p += 2;
    left -= 2;
    if (withdrawn_len) {
        if (withdrawn_len > left)
            goto trunc;
        NEED(p, withdrawn_len);
        PRINT("\n\t  Withdrawn routes: %d bytes", withdrawn_len);
        p += withdrawn_len;
        left -= withdrawn_len;
    }

    if (left < 2)
        goto trunc;
    NEED(p, 2);
    attr_len = BE_U16(p);
    p += 2;
    left -= 2;

    if (withdrawn_len == 0 && attr_len == 0 && left == 0) {
        PRINT("\n\t  End-of-Rib Marker (empty NLRI)");
        return;
    }

    while (attr_len > 0) {
        if (attr_len < 2 || left < 2)
            goto trunc;
        NEED(p, 2);
        u_int aflags = U8(p);
        u_int atype = U8(p + 1);
        p += 2;
        attr_len -= 2;
        left -= 2;
        u_int lenlen = (aflags & 0x10) ? 2 : 1;
        if (attr_len < lenlen || left < lenlen)
            goto trunc;
        NEED(p, lenlen);
        u_int alen = lenlen == 2 ? BE_U16(p) : U8(p);
        p += lenlen;
        attr_len -= lenlen;
        left -= lenlen;

        PRINT("\n\t  %s (%u), length: %u", tok2str(bgp_attr_values, "Unknown Attribute", (int)atype),
              atype, alen);
        bgp_attr_flags_print(aflags);
        if (alen > attr_len || alen > left)
            goto trunc;
        if (!bgp_attr_print_depth(atype, p, alen, 0))
            goto trunc;
        p += alen;
        attr_len -= alen;
        left -= alen;
    }

    if (left) {
        PRINT("\n\t  Updated routes:");
        while (left) {
            int wpfx = decode_prefix4(p, left, buf, sizeof(buf));
            if (wpfx == -1) {
                PRINT("\n\t    (illegal prefix length)");
                break;
            }
            if (wpfx < 0)
                goto trunc;
            PRINT("\n\t    %s", buf);
            p += wpfx;
            left -= (u_int)wpfx;
        }
    }
    return;
trunc:
    PRINT("[|BGP]");
}

static void bgp_notification_print(const u_char *dat, int length)
{
    if (length < BGP_NOTIFICATION_LEN)
        return;
    NEED(dat, BGP_NOTIFICATION_LEN);
    {
        u_int major = U8(dat + 19);
        u_int minor = U8(dat + 20);
        PRINT(", %s (%u)", tok2str(bgp_notify_major_values, "Unknown Error", (int)major), major);
        switch (major) {
        case 1:
            PRINT(", subcode %s (%u)", tok2str(bgp_notify_minor_msg_values, "Unknown", (int)minor),
                  minor);
            break;
        case 2:
            PRINT(", subcode %s (%u)", tok2str(bgp_notify_minor_open_values, "Unknown", (int)minor),
                  minor);
            break;
        case 3:
            PRINT(", subcode %s (%u)",
                  tok2str(bgp_notify_minor_update_values, "Unknown", (int)minor), minor);
            break;
        case 6:
            PRINT(", subcode %s (%u)", tok2str(bgp_notify_minor_cease_values, "Unknown", (int)minor),
                  minor);
            if (minor == 1 && length >= BGP_NOTIFICATION_LEN + 7) {
                const u_char *tptr = dat + BGP_NOTIFICATION_LEN;
                NEED(tptr, 7);
                PRINT(", AFI %s (%u), SAFI %s (%u), Max Prefixes: %u",
                      tok2str(af_values, "Unknown", BE_U16(tptr)), BE_U16(tptr),
                      tok2str(bgp_safi_values, "Unknown", U8(tptr + 2)), U8(tptr + 2),
                      BE_U32(tptr + 3));
            }
            break;
        case 7:
            PRINT(" subcode %s (%u)", tok2str(bgp_notify_minor_cap_values, "Unknown", (int)minor),
                  minor);
            break;
        default:
            break;
        }
    }
    return;
trunc:
    PRINT("[|BGP]");
}

static void bgp_route_refresh_print(const u_char *dat, int length)
{
    if (length < BGP_ROUTE_REFRESH_LEN)
        return;
    NEED(dat, BGP_ROUTE_REFRESH_LEN);
    PRINT("\n\t  AFI %s (%u), SAFI %s (%u)", tok2str(af_values, "Unknown", BE_U16(dat + 19)),
          BE_U16(dat + 19), tok2str(bgp_safi_values, "Unknown", U8(dat + 22)), U8(dat + 22));
    if (gndo->ndo_vflag > 1) {
        NEED(dat, length);
        print_unknown_data(dat, "\n\t  ", length);
    }
    return;
trunc:
    PRINT("[|BGP]");
}

static int bgp_header_print(const u_char *dat, int length)
{
    u_int type = U8(dat + 18);

    PRINT("\n\t%s Message (%u), length: %u", tok2str(bgp_msg_values, "Unknown", (int)type), type,
          (u_int)length);
    switch (type) {
    case BGP_OPEN:
        bgp_open_print(dat, length);
        break;
    case BGP_UPDATE:
        bgp_update_print(dat, length);
        break;
    case BGP_NOTIFICATION:
        bgp_notification_print(dat, length);
        break;
    case BGP_KEEPALIVE:
        break;
    case BGP_ROUTE_REFRESH:
        bgp_route_refresh_print(dat, length);
        break;
    default:
        if (!CAPTURED(dat, length)) {
            PRINT("[|BGP]");
            return 0;
        }
        PRINT("\n\t  no Message %u decoder", type);
        print_unknown_data(dat, "\n\t  ", length);
        break;
    }
    return 1;
}

void bgp_print(const u_char *dat, int length)
{
    static const u_char marker[BGP_MARKER_LEN] = {
        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    };
    u_int scan = length > 0 ? (u_int)length : 0;
    if (scan > BYTES_LEFT(dat))
        scan = BYTES_LEFT(dat);

    PRINT(": BGP, length: %u", (u_int)length);
    if (!gndo->ndo_vflag)
        return;

    u_int off = 0, start = 0;
    while (off < scan) {
        const u_char *p = dat + off;
        if (U8(p) != 0xff) {
            off++;
            continue;
        }
        if (scan - off < BGP_MARKER_LEN)
            break;
        if (memcmp(p, marker, BGP_MARKER_LEN) != 0) {
            off++;
            continue;
        }
        if (off != start)
            PRINT(" [|BGP]");
        if (scan - off < BGP_HDR_LEN) {
            PRINT(" [|BGP]");
            break;
        }
        u_int hlen = BE_U16(p + 16);
        if (hlen < BGP_HDR_LEN) {
            PRINT("\n[|BGP Bogus header length %u < %u]", hlen, BGP_HDR_LEN);
            break;
        }
        if (hlen <= scan - off) {
            if (!bgp_header_print(p, (int)hlen))
                break;
            off += hlen;
            start = off;
        } else {
            PRINT("\n[|BGP %s]", tok2str(bgp_msg_values, "Unknown Message Type", U8(p + 18)));
            break;
        }
    }
}
