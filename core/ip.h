// The IPv4 header as it lies in the packet: byte arrays only, so the struct
// has no padding and no alignment; read its fields with the extractors.
#ifndef WIRELENS_IP_H
#define WIRELENS_IP_H

#include "dissect.h"

struct ip {
    u_char ip_vhl;     // version << 4 | header length in 32-bit words
    u_char ip_tos;
    u_char ip_len[2];
    u_char ip_id[2];
    u_char ip_off[2];
    u_char ip_ttl;
    u_char ip_p;
    u_char ip_sum[2];
    u_char ip_src[4];
    u_char ip_dst[4];
};
static_assert(sizeof(struct ip) == 20);

#define IP_V(ip) (U8(&(ip)->ip_vhl) >> 4)
#define IP_HL(ip) (U8(&(ip)->ip_vhl) & 0x0f)

#define IP_RES 0x8000
#define IP_DF 0x4000
#define IP_MF 0x2000
#define IP_OFFMASK 0x1fff

// Pseudo-header checksum (0 means correct); the destination is the final one
// of a source route. The `len` bytes at `data` must have been captured.
uint16_t nextproto4_cksum(const struct ip *ip, const u_char *data, u_int len, u_int next_proto);

// What the protocol demultiplexer works on for one datagram (on the stack of
// its caller).
struct ip_print_demux_state {
    const struct ip *ip;  // enclosing header, handed to the payload printers
    const u_char *cp;     // current payload position
    uint32_t len;         // payload bytes left, from the total length
    uint32_t off;         // the ip_off word
    uint8_t nh;           // protocol to dispatch next
    int32_t advance;      // bytes taken by the last AH, ESP or IPComp header
};

#endif
