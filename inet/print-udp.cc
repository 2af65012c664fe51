// UDP: the header, the address line with the two ports, the checksum, and the
// hand-off of the payload by forced packet type or by port. Also the sonor,
// RTP and RTCP headers, which are reached only from here.
#include <netinet/in.h>
#include <stdio.h>

#include "interface.h"
#include "ip.h"
#include "ip6.h"
#include "rpc_msg.h"
#include "inet/udp.h"

// ---------------------------------------------------------------------------
// sonor packet-audio header
// ---------------------------------------------------------------------------
void sonor_print(const void *hdr, const struct udphdr *up)
{
    const u_char *p = (const u_char *)hdr;

    if (!CAPTURED_SIZE(up) || !CAPTURED(p, 2))
        goto trunc;
    {
        u_int ulen = BE_U16(up->uh_ulen);
        u_int w = BE_U16(p);

        if (w & 0xf060) {  // control form
            PRINT("udp/sonr %u %d / %d", ulen - 8, (int)(w & 0x3ff), (int)(w >> 10));
            return;
        }
        if (!CAPTURED(p, 8))
            goto trunc;
        uint32_t i0 = BE_U32(p);
        uint32_t i1 = BE_U32(p + 4);
        PRINT("udp/sonor %u c%d %u%s", ulen - 16, (int)(i0 & 0xffff), i1,
                 (i0 & 0x800000) ? "*" : "");
        if (i0 & 0x1f0000)
            PRINT(" f%d", (int)((i0 >> 16) & 0x1f));
        if (i0 & 0x3f000000)
            PRINT(" s%d", (int)((i0 >> 24) & 0x3f));
        return;
    }
trunc:
    PRINT("[|sonor]");
}

// ---------------------------------------------------------------------------
// RTP, versions 1 and 2
// ---------------------------------------------------------------------------
void rtp_print(const void *hdr, u_int len, const struct udphdr *up)
{
    const u_char *p = (const u_char *)hdr;
    u_int off;  // byte offset of the next word to read
    // Words left after the fixed header. Kept signed: a payload shorter than
    // the header makes it negative, and then every option or extension is
    // too long instead of the count wrapping around.
    int budget = (int)(len / 4) - 2;
    int dlen;
    const char *ptype;
    int hasopt = 0, hasext = 0, hasmarker;
    u_int contype;

    if (!CAPTURED_SIZE(up) || !CAPTURED(p, 8))
        goto trunc;
    {
        uint32_t i0 = BE_U32(p);
        uint32_t i1 = BE_U32(p + 4);

        dlen = (int)BE_U16(up->uh_ulen) - 16;
        if ((i0 >> 30) == 1) {
            ptype = "rtpv1";
            hasopt = (i0 & 0x800000) != 0;
            hasmarker = (i0 & 0x400000) != 0;
            contype = (i0 >> 16) & 0x3f;
            off = 8;
        } else {
            ptype = "rtp";
            hasext = (i0 & 0x10000000) != 0;
            hasmarker = (i0 & 0x800000) != 0;
            contype = (i0 >> 16) & 0x7f;
            dlen -= 4;
            budget -= 1;
            off = 12;
        }
        PRINT("udp/%s %d c%d %s%s %d %u", ptype, dlen, (int)contype,
                 (hasopt || hasext) ? "+" : "", hasmarker ? "*" : "", (int)(i0 & 0xffff), i1);
        if (!gndo->ndo_vflag)
            return;
        NEED(p, 12);
        PRINT(" %u", BE_U32(p + 8));
        if (hasopt) {
            uint32_t i2;
            do {
                NEED(p, off + 4);
                i2 = BE_U32(p + off);
                int optlen = (int)((i2 >> 16) & 0xff);
                if (optlen == 0 || optlen > budget) {
                    PRINT(" !opt");
                    return;
                }
                off += (u_int)optlen * 4;
                budget -= optlen;
            } while (!(i2 & 0x80000000));
        }
        if (hasext) {
            NEED(p, off + 4);
            int extlen = (int)(BE_U32(p + off) & 0xffff) + 1;
            if (extlen > budget) {
                PRINT(" !ext");
                return;
            }
            off += (u_int)extlen * 4;
        }
        if (contype == 31) {  // H.261
            NEED(p, off + 4);
            PRINT(" 0x%04x", BE_U32(p + off) >> 16);
        }
        return;
    }
trunc:
    PRINT("[|rtp]");
}

// ---------------------------------------------------------------------------
// RTCP: one packet of a compound datagram
// ---------------------------------------------------------------------------
#define RTCP_PT_SR 200
#define RTCP_PT_RR 201
#define RTCP_PT_SDES 202
#define RTCP_PT_BYE 203

const u_char *rtcp_print(const u_char *hdr, const u_char *ep)
{
    if ((uintptr_t)ep <= (uintptr_t)hdr) {
        PRINT(" [|rtcp]");
        return ep;
    }
    // Bytes this packet may use: up to `ep`, and never past the capture.
    u_int avail = (u_int)((uintptr_t)ep - (uintptr_t)hdr);
    if (avail > BYTES_LEFT(hdr))
        avail = BYTES_LEFT(hdr);
    if (avail < 8) {
        PRINT(" [|rtcp]");
        return ep;
    }

    u_int flags = BE_U16(hdr);
    // The length field counts 32-bit words less one; "len" is in bytes.
    u_int len = ((u_int)BE_U16(hdr + 2) + 1) * 4;
    uint32_t ssrc = BE_U32(hdr + 4);
    int cnt = (int)((flags >> 8) & 0x1f);
    u_int blocks = 0;  // offset of the first report block; 0: none
    u_int type = flags & 0xff;

    switch (type) {
    case RTCP_PT_SR:
        PRINT(" sr");
        if (len != (u_int)cnt * 24 + 28)
            PRINT(" [%d]", (int)len);
        if (gndo->ndo_vflag)
            PRINT(" %u", ssrc);
        if (avail < 28) {
            PRINT(" [|rtcp]");
            return ep;
        }
        {
            double ts = (double)BE_U32(hdr + 8) +
                        (double)BE_U32(hdr + 12) / 4294967296.0;
            PRINT(" @%.2f %u %up %ub", ts, BE_U32(hdr + 16), BE_U32(hdr + 20),
                     BE_U32(hdr + 24));
        }
        blocks = 28;
        break;
    case RTCP_PT_RR:
        PRINT(" rr");
        if (len != (u_int)cnt * 24 + 8)
            PRINT(" [%d]", (int)len);
        if (gndo->ndo_vflag)
            PRINT(" %u", ssrc);
        blocks = 8;
        break;
    case RTCP_PT_SDES:
        PRINT(" sdes %d", (int)len);
        if (gndo->ndo_vflag)
            PRINT(" %u", ssrc);
        break;
    case RTCP_PT_BYE:
        PRINT(" bye %d", (int)len);
        if (gndo->ndo_vflag)
            PRINT(" %u", ssrc);
        break;
    default:
        PRINT(" type-0x%x %d", type, (int)len);
        break;
    }
    if (cnt > 1)
        PRINT(" c%d", cnt);
    if (blocks != 0) {
        for (int i = 0; i < cnt; i++) {
            u_int b = blocks + (u_int)i * 24;
            if (avail < b + 24) {
                PRINT(" [|rtcp]");
                return ep;
            }
            const u_char *rr = hdr + b;
            if (gndo->ndo_vflag)
                PRINT(" %u", BE_U32(rr));
            PRINT(" %ul %us %uj @%.2f+%.2f", BE_U32(rr + 4) & 0xffffff,
                     BE_U32(rr + 8), BE_U32(rr + 12),
                     (double)BE_U32(rr + 16) / 65536.0,
                     (double)BE_U32(rr + 20) / 65536.0);
        }
    }
    // The next packet; a length that runs past the end ends the datagram.
    if (len >= (u_int)((uintptr_t)ep - (uintptr_t)hdr))
        return ep;
    return hdr + len;
}

// ---------------------------------------------------------------------------
// UDP
// ---------------------------------------------------------------------------
static inline int is_ip6(const u_char *bp2)
{
    return ip_hdr_is_ip6(bp2);
}

// The address line. With the enclosing header's protocol UDP: addresses and
// ports (both ports -1: addresses only); behind extension headers, AH or ESP
// only the two port names.
static void udpipaddr_print(const struct ip *ip, int sport, int dport)
{
    if (ip_hdr_is_ip6(ip)) {
        const struct ip6_hdr *ip6 = (const struct ip6_hdr *)ip;
        if (U8(&ip6->ip6_nxt) == IPPROTO_UDP) {
            if (sport == -1)
                PRINT("%s > %s: ", ip6addr_string(ip6->ip6_src), ip6addr_string(ip6->ip6_dst));
            else
                PRINT("%s.%s > %s.%s: ", ip6addr_string(ip6->ip6_src), udpport_string((u_short)sport),
                         ip6addr_string(ip6->ip6_dst), udpport_string((u_short)dport));
        } else if (sport != -1) {
            PRINT("%s > %s: ", udpport_string((u_short)sport), udpport_string((u_short)dport));
        }
    } else {
        if (U8(&ip->ip_p) == IPPROTO_UDP) {
            if (sport == -1)
                PRINT("%s > %s: ", ipaddr_string(ip->ip_src), ipaddr_string(ip->ip_dst));
            else
                PRINT("%s.%s > %s.%s: ", ipaddr_string(ip->ip_src), udpport_string((u_short)sport),
                         ipaddr_string(ip->ip_dst), udpport_string((u_short)dport));
        } else if (sport != -1) {
            PRINT("%s > %s: ", udpport_string((u_short)sport), udpport_string((u_short)dport));
        }
    }
}

static uint16_t udp_cksum(const struct ip *ip, const struct udphdr *up, u_int len)
{
    return nextproto4_cksum(ip, (const u_char *)up, len, IPPROTO_UDP);
}

static uint16_t udp6_cksum(const struct ip6_hdr *ip6, const struct udphdr *up, u_int len)
{
    return nextproto6_cksum(ip6, (const u_char *)up, len, IPPROTO_UDP);
}

// What a payload printer gets to see.
struct udp_ctx {
    const u_char *bp;       // the UDP header
    const struct udphdr *up;
    const u_char *cp;       // the payload
    u_int length;           // payload length (IP-layer length less 8)
    const u_char *bp2;      // enclosing IPv4 or IPv6 header
    u_int sport, dport;
};

typedef void (*udp_payload_fn)(const udp_ctx *);

// Forced packet types (-T): the type alone decides.
struct udp_ptype_row {
    int type;
    int addrline;  // print the address line before the call
    udp_payload_fn fn;
};

static void udp_rpc(const udp_ctx *c)
{
    const struct sunrpc_msg *rp = (const struct sunrpc_msg *)c->cp;
    if (!CAPTURED(c->cp, 8)) {
        udpipaddr_print((const struct ip *)c->bp2, (int)c->sport, (int)c->dport);
        PRINT("[|udp]");
        return;
    }
    if (BE_U32(rp->rm_direction) == SUNRPC_CALL)
        sunrpcrequest_print(c->cp, c->length, c->bp2);
    else
        nfsreply_print(c->cp, c->length, c->bp2);
}

static void udp_rtcp(const udp_ctx *c)
{
    // Compound packets up to the end of the datagram or of the capture.
    const u_char *ep = c->bp + CAPTURED_LEN(c->bp, c->length + 8);
    const u_char *p = c->cp;
    while ((uintptr_t)p < (uintptr_t)ep)
        p = rtcp_print(p, ep);
}

static const udp_ptype_row udp_ptypes[] = {
    {PT_SONOR, 1, [](const udp_ctx *c) { sonor_print(c->cp, c->up); }},
    {PT_PLUME, 1, [](const udp_ctx *c) { plume_print(c->cp, c->length); }},
    {PT_RPC, 0, udp_rpc},
    {PT_RTP, 1, [](const udp_ctx *c) { rtp_print(c->cp, c->length, c->up); }},
    {PT_RTCP, 1, udp_rtcp},
    {PT_SNMP, 1, [](const udp_ctx *c) { snmp_print(c->cp, c->length); }},
    {PT_CNFP, 1, [](const udp_ctx *c) { cnfp_print(c->cp, c->bp2); }},
    {PT_TFTP, 1, [](const udp_ctx *c) { tftp_print(c->cp, c->length); }},
    {PT_AODV, 1, [](const udp_ctx *c) { aodv_print(c->cp, c->length, is_ip6(c->bp2)); }},
    {PT_RADIUS, 1, [](const udp_ctx *c) { radius_print(c->cp, c->length); }},
    {PT_VXLAN, 1, [](const udp_ctx *c) { vxlan_print(c->cp, c->length); }},
    {PT_PGM, 1, [](const udp_ctx *c) { pgm_print(c->cp, c->length, c->bp2); }},
    {PT_PGM_ZMTP1, 1, [](const udp_ctx *c) { pgm_print(c->cp, c->length, c->bp2); }},
    {PT_LMP, 1, [](const udp_ctx *c) { lmp_print(c->cp, c->length); }},
    // "carp" and "zmtp1" have no row: nothing is printed for the datagram.
};

// The port list, tested in order; the first matching row wins.
enum port_match { EITHER, DST, SRC, EITHER_RANGE };

struct udp_port_row {
    port_match how;
    int nports;
    uint16_t ports[4];  // EITHER_RANGE: lowest and highest
    udp_payload_fn fn;
};

static bool port_row_matches(const udp_port_row &r, u_int sport, u_int dport)
{
    if (r.how == EITHER_RANGE)
        return (sport >= r.ports[0] && sport <= r.ports[1]) ||
               (dport >= r.ports[0] && dport <= r.ports[1]);
    for (int i = 0; i < r.nports; i++) {
        if ((r.how != DST && sport == r.ports[i]) || (r.how != SRC && dport == r.ports[i]))
            return true;
    }
    return false;
}

static void udp_isakmp(const udp_ctx *c)
{
    isakmp_print(gndo, c->cp, c->length, c->bp2);
}

static const udp_port_row udp_ports[] = {
    {EITHER, 1, {53}, [](const udp_ctx *c) { ns_print(c->cp, c->length, 0); }},
    {EITHER, 1, {5353}, [](const udp_ctx *c) { ns_print(c->cp, c->length, 1); }},
    {EITHER, 1, {525}, [](const udp_ctx *c) { timed_print(c->cp); }},
    {EITHER, 1, {69}, [](const udp_ctx *c) { tftp_print(c->cp, c->length); }},
    {EITHER, 2, {68, 67}, [](const udp_ctx *c) { bootp_print(c->cp, c->length); }},
    {EITHER, 1, {520}, [](const udp_ctx *c) { rip_print(c->cp, c->length); }},
    {EITHER, 1, {654}, [](const udp_ctx *c) { aodv_print(c->cp, c->length, is_ip6(c->bp2)); }},
    {EITHER, 1, {500}, udp_isakmp},
    {EITHER, 1, {4500}, [](const udp_ctx *c) { isakmp_rfc3948_print(gndo, c->cp, c->length, c->bp2); }},
    {EITHER, 2, {7500, 8500}, udp_isakmp},
    {EITHER, 2, {161, 162}, [](const udp_ctx *c) { snmp_print(c->cp, c->length); }},
    {EITHER, 1, {123}, [](const udp_ctx *c) { ntp_print(c->cp, c->length); }},
    {EITHER, 2, {88, 750}, [](const udp_ctx *c) { krb_print(c->cp); }},
    {EITHER, 1, {1701}, [](const udp_ctx *c) { l2tp_print(c->cp, c->length); }},
    {EITHER, 1, {137}, [](const udp_ctx *c) { nbt_udp137_print(c->cp, (int)c->length); }},
    {EITHER, 1, {138}, [](const udp_ctx *c) { nbt_udp138_print(c->cp, (int)c->length); }},
    {DST, 1, {3456}, [](const udp_ctx *c) { sonor_print(c->cp, c->up); }},
    {EITHER, 2, {2103, 2104}, [](const udp_ctx *c) { zephyr_print(c->cp, (int)c->length); }},
    {EITHER_RANGE, 2, {7000, 7009},
     [](const udp_ctx *c) { rx_print(c->cp, (int)c->length, (int)c->sport, (int)c->dport, c->bp2); }},
    {EITHER, 1, {521}, [](const udp_ctx *c) { ripng_print(c->cp, c->length); }},
    {EITHER, 2, {546, 547}, [](const udp_ctx *c) { dhcp6_print(c->cp, c->length); }},
    {EITHER, 2, {6696, 6697}, [](const udp_ctx *c) { babel_print(c->cp, c->length); }},
    {DST, 1, {4567}, [](const udp_ctx *c) { plume_print(c->cp, c->length); }},
    {EITHER, 1, {496}, [](const udp_ctx *c) { cisco_autorp_print(c->cp, c->length); }},
    {EITHER, 4, {1645, 1812, 1646, 1813}, [](const udp_ctx *c) { radius_print(c->cp, c->length); }},
    {DST, 1, {1985}, [](const udp_ctx *c) { hsrp_print(c->cp, c->length); }},
    {EITHER, 1, {921}, [](const udp_ctx *c) { lwres_print(c->cp, c->length); }},
    {EITHER, 1, {646}, [](const udp_ctx *c) { ldp_print(c->cp, c->length); }},
    {EITHER, 1, {698}, [](const udp_ctx *c) { olsr_print(c->cp, c->length, is_ip6(c->bp2)); }},
    {EITHER, 1, {3503}, [](const udp_ctx *c) { lspping_print(c->cp, c->length); }},
    {DST, 2, {3784, 3785}, [](const udp_ctx *c) { bfd_print(c->cp, c->length, c->dport); }},
    {EITHER, 1, {701}, [](const udp_ctx *c) { lmp_print(c->cp, c->length); }},
    {EITHER, 1, {1589}, [](const udp_ctx *c) { vqp_print(c->cp, c->length); }},
    {EITHER, 1, {6343}, [](const udp_ctx *c) { sflow_print(c->cp, c->length); }},
    {DST, 1, {12223}, [](const udp_ctx *c) { lwapp_control_print(c->cp, c->length, 1); }},
    {SRC, 1, {12223}, [](const udp_ctx *c) { lwapp_control_print(c->cp, c->length, 0); }},
    {EITHER, 1, {12222}, [](const udp_ctx *c) { lwapp_data_print(c->cp, c->length); }},
    {EITHER, 1, {5060}, [](const udp_ctx *c) { sip_print(c->cp, c->length); }},
    {EITHER, 1, {514}, [](const udp_ctx *c) { syslog_print(c->cp, c->length); }},
    {EITHER, 1, {8472}, [](const udp_ctx *c) { otv_print(c->cp, c->length); }},
    {EITHER, 1, {4789}, [](const udp_ctx *c) { vxlan_print(c->cp, c->length); }},
};

// AppleTalk in UDP (KIP) uses these port ranges.
static bool is_atalk_port(u_int port)
{
    return (port >= 200 && port <= 327) || (port >= 768 && port <= 895) ||
           (port >= 16512 && port <= 16639);
}

void udp_print(const u_char *bp, u_int length, const u_char *bp2, int fragmented)
{
    const struct udphdr *up = (const struct udphdr *)bp;
    const struct ip *ip = (const struct ip *)bp2;

    if (!CAPTURED(bp, 4)) {
        udpipaddr_print(ip, -1, -1);
        PRINT("[|udp]");
        return;
    }
    u_int sport = BE_U16(up->uh_sport);
    u_int dport = BE_U16(up->uh_dport);

    if (length < sizeof(struct udphdr)) {
        udpipaddr_print(ip, (int)sport, (int)dport);
        PRINT("truncated-udp %d", (int)length);
        return;
    }
    length -= sizeof(struct udphdr);
    if (!CAPTURED_SIZE(up)) {
        udpipaddr_print(ip, (int)sport, (int)dport);
        PRINT("[|udp]");
        return;
    }
    u_int ulen = BE_U16(up->uh_ulen);
    if (ulen < sizeof(struct udphdr)) {
        udpipaddr_print(ip, (int)sport, (int)dport);
        PRINT("truncated-udplength %d", (int)ulen);
        return;
    }

    udp_ctx c = {bp, up, bp + sizeof(struct udphdr), length, bp2, sport, dport};

    if (gndo->ndo_packettype) {
        for (const udp_ptype_row &r : udp_ptypes) {
            if (r.type == gndo->ndo_packettype) {
                if (r.addrline)
                    udpipaddr_print(ip, (int)sport, (int)dport);
                r.fn(&c);
                break;
            }
        }
        return;
    }

    if (!gndo->ndo_qflag) {
        // NFS prints its own address line.
        if (CAPTURED(c.cp, 8)) {
            uint32_t direction = BE_U32(((const struct sunrpc_msg *)c.cp)->rm_direction);
            if (dport == 2049 && direction == SUNRPC_CALL) {
                nfsreq_print(c.cp, length, bp2);
                return;
            }
            if (sport == 2049 && direction == SUNRPC_REPLY) {
                nfsreply_print(c.cp, length, bp2);
                return;
            }
        }
        // AppleTalk in UDP: a long DDP header behind the LAP header.
        if (CAPTURED(c.cp, 3) && U8(c.cp + 2) == 2 &&
            (is_atalk_port(sport) || is_atalk_port(dport))) {
            if (gndo->ndo_vflag)
                PRINT("kip ");
            llap_print(c.cp, length);
            return;
        }
    }

    udpipaddr_print(ip, (int)sport, (int)dport);

    if (gndo->ndo_vflag && !gndo->ndo_Kflag && !fragmented) {
        uint16_t udp_sum = BE_U16(up->uh_sum);
        int have_sum = 0;
        uint16_t sum = 0;
        if (!is_ip6(bp2)) {
            // Over IPv4 the checksum is optional; verified only from -vv.
            if (gndo->ndo_vflag > 1) {
                if (udp_sum == 0) {
                    PRINT("[no cksum] ");
                } else if (CAPTURED(c.cp, length)) {
                    sum = udp_cksum(ip, up, length + sizeof(struct udphdr));
                    have_sum = 1;
                }
            }
        } else {
            const struct ip6_hdr *ip6 = (const struct ip6_hdr *)bp2;
            // A zero payload length is a jumbogram; a zero sum is simply wrong.
            if (BE_U16(ip6->ip6_plen) != 0 && CAPTURED(c.cp, length)) {
                sum = udp6_cksum(ip6, up, length + sizeof(struct udphdr));
                have_sum = 1;
            }
        }
        if (have_sum) {
            if (sum != 0)
                PRINT("[bad udp cksum 0x%04x -> 0x%04x!] ", udp_sum, in_cksum_shouldbe(udp_sum, sum));
            else
                PRINT("[udp sum ok] ");
        }
    }

    if (gndo->ndo_qflag) {
        PRINT("UDP, length %u", ulen - (u_int)sizeof(struct udphdr));
        return;
    }

    for (const udp_port_row &r : udp_ports) {
        if (port_row_matches(r, sport, dport)) {
            r.fn(&c);
            return;
        }
    }
    PRINT("UDP, length %u", ulen - (u_int)sizeof(struct udphdr));
}
