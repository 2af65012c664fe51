// IPv6: the fixed header, the walk along the next-header chain and the
// pseudo-header checksum.
#include "interface.h"
#include "ip6.h"

// Nesting bound, as for IPv4 (IPv6 in IPv6, IPv4 in IPv6, tunnels).
static const int IP6_MAX_NESTING = 32;
static int ip6_nesting;

// The home address of a Mobile IPv6 Home Address option (type 201, length
// exactly 16) in the destination options area `bp`/`len`, or null.
static const u_char *ip6_opt_homeaddr(const u_char *bp, u_int len)
{
    u_int optlen;

    for (u_int i = 0; i < len; i += optlen) {
        u_int type = U8(bp + i);
        if (type == 0) {  // Pad1
            optlen = 1;
            continue;
        }
        if (len - i < 2)
            return nullptr;
        optlen = U8(bp + i + 1) + 2;
        if (optlen > len - i)
            return nullptr;
        if (type == 0xc9 && optlen == 18)
            return bp + i + 2;
    }
    return nullptr;
}

// The addresses the upper layer's checksum covers, found along the
// hop-by-hop, destination options and routing headers: the source is the
// home address of a Home Address option when one is present (the receiver
// puts it in place of the care-of source before the upper layer sees the
// packet), and the destination, with a type 0 or type 2 routing header that
// still has segments left, its last address (the packet's final
// destination); otherwise the header's own.
static void ip6_pseudo_addrs(const struct ip6_hdr *ip6, const u_char **src, const u_char **dst)
{
    const u_char *cp = (const u_char *)ip6 + sizeof(struct ip6_hdr);
    u_int nh = U8(&ip6->ip6_nxt);
    const u_char *home = nullptr, *final = nullptr;
    bool routed = false;  // only the first routing header names the destination

    for (;;) {
        if (nh != 0 && nh != 60 && nh != 43)
            break;
        if (!CAPTURED(cp, 4))
            break;
        u_int hlen = (U8(cp + 1) + 1) * 8;
        if (nh == 43) {
            u_int type = U8(cp + 2);
            u_int units = U8(cp + 1);
            if (!routed && (type == 0 || type == 2) && U8(cp + 3) != 0 && units >= 2 && !(units & 1)) {
                const u_char *last = cp + 8 + (units / 2 - 1) * 16;
                if (CAPTURED(last, 16))
                    final = last;
            }
            routed = true;
        }
        if (!CAPTURED(cp, hlen))
            break;
        if (nh == 60 && !home)
            home = ip6_opt_homeaddr(cp + 2, hlen - 2);
        nh = U8(cp);
        cp += hlen;
    }
    *src = home ? home : ip6->ip6_src;
    *dst = final ? final : ip6->ip6_dst;
}

uint16_t nextproto6_cksum(const struct ip6_hdr *ip6, const u_char *data, u_int len, u_int next_proto)
{
    u_char ph[40];
    const u_char *src, *dst;

    ip6_pseudo_addrs(ip6, &src, &dst);
    __builtin_memcpy(ph, src, 16);
    __builtin_memcpy(ph + 16, dst, 16);
    ph[32] = (u_char)(len >> 24);
    ph[33] = (u_char)(len >> 16);
    ph[34] = (u_char)(len >> 8);
    ph[35] = (u_char)len;
    ph[36] = ph[37] = ph[38] = 0;
    ph[39] = (u_char)next_proto;

    struct cksum_vec vec[2] = { { ph, (int)sizeof(ph) }, { data, (int)len } };
    return in_cksum(vec, 2);
}

static void ip6_print_1(dissect_options *ndo, const u_char *bp, u_int length)
{
    const struct ip6_hdr *ip6 = (const struct ip6_hdr *)bp;

    if (!CAPTURED_SIZE(ip6)) {
        PRINT("[|ip6]");
        return;
    }
    if (length < sizeof(struct ip6_hdr)) {
        PRINT("truncated-ip6 %u", length);
        return;
    }
    if (!ndo->ndo_eflag)
        PRINT("IP6 ");

    u_int payload_len = BE_U16(ip6->ip6_plen);
    u_int len = payload_len + sizeof(struct ip6_hdr);
    if (length < len)
        PRINT("truncated-ip6 - %u bytes missing!", len - length);

    u_int nh = U8(&ip6->ip6_nxt);
    if (ndo->ndo_vflag) {
        uint32_t flow = BE_U32(ip6->ip6_flow);
        PRINT("(");
        if ((flow & 0x0ff00000) != 0)
            PRINT("class 0x%02x, ", (flow & 0x0ff00000) >> 20);
        if ((flow & 0x000fffff) != 0)
            PRINT("flowlabel 0x%05x, ", flow & 0x000fffff);
        PRINT("hlim %u, next-header %s (%u) payload length: %u) ", U8(&ip6->ip6_hlim),
                 tok2str(ipproto_values, "unknown", (int)nh), nh, payload_len);
    }

    // Link padding after the packet is never decoded.
    if (BYTES_LEFT(bp) > len)
        ndo->ndo_snapend = bp + len;

    const u_char *cp = bp;
    int advance = sizeof(struct ip6_hdr);
    int fragmented = 0;
    bool first = true;

    while (BYTES_LEFT(cp) > 0 && advance > 0) {
        // A header claiming more than the payload holds ends the walk: the
        // remaining length never wraps.
        if ((u_int)advance > len)
            return;
        cp += advance;
        len -= (u_int)advance;

        if (first) {
            first = false;
            if (nh != 6 && nh != 17 && nh != 33 && nh != 132)
                PRINT("%s > %s: ", ip6addr_string(ip6->ip6_src), ip6addr_string(ip6->ip6_dst));
        }

        switch (nh) {
        case 0:  // hop-by-hop options
            advance = hbhopt_print(cp);
            if (advance > 0)
                nh = U8(cp);
            break;
        case 60:  // destination options
            advance = dstopt_print(cp);
            if (advance > 0)
                nh = U8(cp);
            break;
        case 44:  // fragment
            advance = frag6_print(cp, bp);
            if (BYTES_LEFT(cp) <= sizeof(struct ip6_frag))
                return;
            nh = U8(cp);
            fragmented = 1;
            break;
        case 62:
        case 135:  // mobility
            mobility_print(cp, bp);
            return;
        case 43:  // routing
            advance = rt6_print(cp, bp);
            if (advance > 0)
                nh = U8(cp);
            break;
        case 132:
            sctp_print(cp, bp, len);
            return;
        case 33:
            dccp_print(cp, bp, len);
            return;
        case 6:
            tcp_print(cp, len, bp, fragmented);
            return;
        case 17:
            udp_print(cp, len, bp, fragmented);
            return;
        case 58:
            icmp6_print(ndo, cp, len, bp, fragmented);
            return;
        case 51:  // AH: succeeds only with its fixed part captured
            advance = ah_print(cp);
            if (advance > 0)
                nh = U8(cp);
            break;
        case 50: {  // ESP
            int enh = 0, padlen = 0;
            advance = esp_print(ndo, cp, (int)len, bp, &enh, &padlen);
            if (advance <= 0)
                return;
            if ((u_int)advance > len || padlen < 0 || (u_int)padlen > len - (u_int)advance)
                return;
            nh = (u_int)(enh & 0xff);
            len -= (u_int)padlen;
            // The plaintext lies in ESP's private copy of the datagram.
            bp = esp_rebase(bp);
            ip6 = (const struct ip6_hdr *)bp;
            cp = esp_rebase(cp);
            break;
        }
        case 108: {  // IPComp: payloads are not decompressed, the walk ends
            int enh = 0;
            advance = ipcomp_print(cp, &enh);
            nh = (u_int)(enh & 0xff);
            break;
        }
        case 103: {
            // PIM gives a verdict only on a wholly captured message.
            u_int sum = 0;
            if (CAPTURED(cp, len))
                sum = nextproto6_cksum(ip6, cp, len, 103);
            pim_print(cp, len, sum);
            return;
        }
        case 89:
            ospf6_print(cp, len);
            return;
        case 41:
            ip6_print(ndo, cp, len);
            return;
        case 4:
            ip_print(ndo, cp, len);
            return;
        case 113:
            pgm_print(cp, len, bp);
            return;
        case 47:
            gre_print(cp, len);
            return;
        case 46:
            rsvp_print(cp, len);
            return;
        case 59:
            PRINT("no next header");
            return;
        default:
            PRINT("ip-proto-%d %d", (int)nh, (int)len);
            return;
        }
    }
}

void ip6_print(dissect_options *ndo, const u_char *bp, u_int length)
{
    if (ip6_nesting >= IP6_MAX_NESTING) {
        PRINT("[|ip6]");
        return;
    }
    ip6_nesting++;
    ip6_print_1(ndo, bp, length);
    ip6_nesting--;
}
