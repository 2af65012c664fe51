// The IPv6 fixed header as it lies in the packet (byte arrays, no padding).
#ifndef WIRELENS_IP6_H
#define WIRELENS_IP6_H

#include "dissect.h"

struct ip6_hdr {
    union {
        struct {
            u_char ip6_un1_flow[4];  // version 4 bits, traffic class 8, flow label 20
            u_char ip6_un1_plen[2];  // payload length, extension headers included
            u_char ip6_un1_nxt;      // next header
            u_char ip6_un1_hlim;     // hop limit
        } ip6_un1;
        u_char ip6_un2_vfc;          // version << 4 | high bits of the class
    } ip6_ctlun;
    u_char ip6_src[16];
    u_char ip6_dst[16];
};
static_assert(sizeof(struct ip6_hdr) == 40);

#define ip6_vfc ip6_ctlun.ip6_un2_vfc
#define ip6_flow ip6_ctlun.ip6_un1.ip6_un1_flow
#define ip6_plen ip6_ctlun.ip6_un1.ip6_un1_plen
#define ip6_nxt ip6_ctlun.ip6_un1.ip6_un1_nxt
#define ip6_hlim ip6_ctlun.ip6_un1.ip6_un1_hlim

// Extension headers.
struct ip6_hbh {  // hop-by-hop options
    u_char ip6h_nxt;
    u_char ip6h_len;  // in 8-byte units, not counting the first 8
};
struct ip6_dest {  // destination options
    u_char ip6d_nxt;
    u_char ip6d_len;
};
struct ip6_rthdr {  // routing header
    u_char ip6r_nxt;
    u_char ip6r_len;  // in 8-byte units, not counting the first 8
    u_char ip6r_type;
    u_char ip6r_segleft;
};
struct ip6_rthdr0 {  // routing types 0 and 2: a list of addresses
    u_char ip6r0_nxt;
    u_char ip6r0_len;
    u_char ip6r0_type;
    u_char ip6r0_segleft;
    u_char ip6r0_reserved;
    u_char ip6r0_slmap[3];
    u_char ip6r0_addr[1][16];  // ip6r0_len / 2 of them
};
struct ip6_frag {
    u_char ip6f_nxt;
    u_char ip6f_reserved;
    u_char ip6f_offlg[2];  // offset in the top 13 bits, more-fragments bit
    u_char ip6f_ident[4];
};
static_assert(sizeof(struct ip6_frag) == 8);

#define IP6F_OFF_MASK 0xfff8
#define IP6F_MORE_FRAG 0x0001

// Whether the enclosing header handed to a transport printer is an IPv6 one.
// The version nibble alone is not enough: an IPv4 header whose version field
// reads 6 reaches the transports too, and has only its 20 bytes captured.
static inline bool ip_hdr_is_ip6(const void *bp2)
{
    return (U8(bp2) >> 4) == 6 && CAPTURED(bp2, sizeof(struct ip6_hdr));
}

// The IP version of an enclosing header as its addresses are to be read: 6
// for a captured IPv6 header, 4 for an IPv4 one (a short header whose version
// field reads 6 came through the IPv4 printer), 0 for anything else.
static inline int ip_hdr_version(const void *bp2)
{
    u_int v = U8(bp2) >> 4;
    if (v == 6 && ip_hdr_is_ip6(bp2))
        return 6;
    return v == 4 || v == 6 ? 4 : 0;
}

// Pseudo-header checksum (0 means correct); the source is the home address of
// a Home Address destination option, the destination the final one of a type
// 0 or type 2 routing header. The 40-byte header and the `len` bytes at
// `data` must have been captured.
uint16_t nextproto6_cksum(const struct ip6_hdr *ip6, const u_char *data, u_int len, u_int next_proto);

#endif
