// PGM (RFC 3208): the header and, at -v, the global source id, the body of
// each packet type and the options. Reached over IP and, with -T pgm or
// pgm_zmtp1, over UDP; with pgm_zmtp1 the data goes to the ZMTP printer.
#include <arpa/inet.h>

#include "interface.h"
#include "ip.h"
#include "ip6.h"

#define PGM_HDR_LEN 16

enum { PGM_SPM = 0, PGM_POLL = 1, PGM_POLR = 2, PGM_ODATA = 4, PGM_RDATA = 5, PGM_NAK = 8,
       PGM_NULLNAK = 9, PGM_NCF = 10, PGM_ACK = 11, PGM_SPMR = 12 };

#define PGM_OPT_BIT_PRESENT 0x01
#define PGM_OPT_END 0x80
#define PGM_OPT_MASK 0x7f

// The address at `p` of family `afi` as text in `buf`; its size in *alen.
// False for a family that is neither IPv4 (1) nor IPv6 (2).
static bool pgm_addr_size(u_int afi, u_int *alen)
{
    switch (afi) {
    case 1:
        *alen = 4;
        return true;
    case 2:
        *alen = 16;
        return true;
    }
    return false;
}

static void pgm_addr(u_int afi, const u_char *p, char *buf, size_t n)
{
    if (inet_ntop(afi == 1 ? AF_INET : AF_INET6, p, buf, (socklen_t)n) == nullptr)
        buf[0] = '\0';
}

void pgm_print(const u_char *bp, u_int length, const u_char *bp2)
{
    bool v6 = ip_hdr_is_ip6(bp2);
    const struct ip *ip = (const struct ip *)bp2;
    const struct ip6_hdr *ip6 = (const struct ip6_hdr *)bp2;
    char nla[INET6_ADDRSTRLEN], grp[INET6_ADDRSTRLEN];
    u_int afi, alen;

    if (!CAPTURED(bp, 4)) {
        if (v6)
            PRINT("%s > %s: [|pgm]", ip6addr_string(ip6->ip6_src), ip6addr_string(ip6->ip6_dst));
        else
            PRINT("%s > %s: [|pgm]", ipaddr_string(ip->ip_src), ipaddr_string(ip->ip_dst));
        return;
    }
    {
        u_short sport = BE_U16(bp), dport = BE_U16(bp + 2);
        u_int proto = v6 ? U8(&ip6->ip6_nxt) : (CAPTURED_SIZE(ip) ? U8(&ip->ip_p) : 0);
        if (proto == 113) {
            if (v6) {
                PRINT("%s.%s > ", ip6addr_string(ip6->ip6_src), tcpport_string(sport));
                PRINT("%s.%s: ", ip6addr_string(ip6->ip6_dst), tcpport_string(dport));
            } else {
                PRINT("%s.%s > ", ipaddr_string(ip->ip_src), tcpport_string(sport));
                PRINT("%s.%s: ", ipaddr_string(ip->ip_dst), tcpport_string(dport));
            }
        } else {
            PRINT("%s > ", tcpport_string(sport));
            PRINT("%s: ", tcpport_string(dport));
        }

        NEED(bp, PGM_HDR_LEN);
        u_int type = U8(bp + 4);
        u_int options = U8(bp + 5);
        u_int pgm_length = BE_U16(bp + 14);
        PRINT("PGM, length %u", pgm_length);
        if (!gndo->ndo_vflag)
            return;

        PRINT(" 0x%02x%02x%02x%02x%02x%02x ", U8(bp + 8), U8(bp + 9), U8(bp + 10), U8(bp + 11), U8(bp + 12),
              U8(bp + 13));

        const u_char *cp = bp + PGM_HDR_LEN;  // the body, then the options
        switch (type) {
        case PGM_SPM:
            NEED(cp, 16);
            afi = BE_U16(cp + 12);
            if (!pgm_addr_size(afi, &alen))
                goto trunc;
            NEED(cp + 16, alen);
            pgm_addr(afi, cp + 16, nla, sizeof(nla));
            PRINT("SPM seq %u trail %u lead %u nla %s", BE_U32(cp), BE_U32(cp + 4), BE_U32(cp + 8), nla);
            cp += 16 + alen;
            break;
        case PGM_POLL:
            NEED(cp, 8);
            PRINT("POLL seq %u round %u", BE_U32(cp), BE_U16(cp + 4));
            cp += 8;
            break;
        case PGM_POLR: {
            NEED(cp, 12);
            afi = BE_U16(cp + 8);
            if (!pgm_addr_size(afi, &alen))
                goto trunc;
            NEED(cp + 12, alen + 12);
            pgm_addr(afi, cp + 12, nla, sizeof(nla));
            const u_char *t = cp + 12 + alen;
            PRINT("POLR seq %u round %u nla %s ivl %u rnd 0x%08x mask 0x%08x", BE_U32(cp), BE_U16(cp + 4), nla,
                  BE_U32(t), BE_U32(t + 4), BE_U32(t + 8));
            cp = t + 12;
            break;
        }
        case PGM_ODATA:
        case PGM_RDATA:
            NEED(cp, 8);
            PRINT("%s trail %u seq %u", type == PGM_ODATA ? "ODATA" : "RDATA", BE_U32(cp + 4), BE_U32(cp));
            cp += 8;
            break;
        case PGM_NAK:
        case PGM_NULLNAK:
        case PGM_NCF: {
            NEED(cp, 8);
            afi = BE_U16(cp + 4);
            if (!pgm_addr_size(afi, &alen))
                goto trunc;
            NEED(cp + 8, alen);
            pgm_addr(afi, cp + 8, nla, sizeof(nla));
            const u_char *g = cp + 8 + alen;
            NEED(g, 4);
            u_int gafi = BE_U16(g);
            u_int glen;
            if (!pgm_addr_size(gafi, &glen))
                goto trunc;
            NEED(g + 4, glen);
            pgm_addr(gafi, g + 4, grp, sizeof(grp));
            PRINT("%s", type == PGM_NAK ? "NAK " : type == PGM_NULLNAK ? "NNAK " : "NCF ");
            PRINT("(%s -> %s), seq %u", nla, grp, BE_U32(cp));
            cp = g + 4 + glen;
            break;
        }
        case PGM_ACK:
            NEED(cp, 8);
            PRINT("ACK seq %u", BE_U32(cp));
            cp += 8;
            break;
        case PGM_SPMR:
            PRINT("SPMR");
            break;
        default:
            PRINT("UNKNOWN type 0x%02x", type);
            break;
        }

        if (options & PGM_OPT_BIT_PRESENT) {
            if (!CAPTURED(cp, 4)) {
                PRINT("[|OPT]");
                return;
            }
            if ((U8(cp) & PGM_OPT_MASK) != 0) {
                PRINT("[First option bad, should be PGM_OPT_LENGTH, is %u]", U8(cp) & PGM_OPT_MASK);
                return;
            }
            if (U8(cp + 1) != 4) {
                PRINT("[Bad OPT_LENGTH option, length %u != 4]", U8(cp + 1));
                return;
            }
            u_int total = BE_U16(cp + 2);
            if (total < 4) {
                PRINT("[Bad total option length %u < 4]", total);
                return;
            }
            PRINT(" OPTS LEN %d", (int)total);
            total -= 4;
            cp += 4;

            // Each option takes at least 4 bytes off the total.
            while (total != 0) {
                if (total < 4) {
                    PRINT("[Total option length leaves no room for final option]");
                    return;
                }
                if (!CAPTURED(cp, 2)) {
                    PRINT(" [|OPT]");
                    return;
                }
                u_int otype = U8(cp);
                u_int olen = U8(cp + 1);
                if (olen < 4) {
                    PRINT("[Bad option, length %u < %u]", olen, 4u);
                    break;
                }
                if (olen > total) {
                    PRINT("[Total option length leaves no room for final option]");
                    return;
                }
                if (!CAPTURED(cp, olen)) {
                    PRINT(" [|OPT]");
                    return;
                }
                const u_char *o = cp;
                switch (otype & PGM_OPT_MASK) {
                case 0:
                    if (olen != 4) {
                        PRINT("[Bad OPT_LENGTH option, length %u != 4]", olen);
                        return;
                    }
                    PRINT(" OPTS LEN (extra?) %d", BE_U16(o + 2));
                    break;
                case 1:
                    if (olen != 16) {
                        PRINT("[Bad OPT_FRAGMENT option, length %u != 16]", olen);
                        return;
                    }
                    PRINT(" FRAG seq %u off %u len %u", BE_U32(o + 4), BE_U32(o + 8), BE_U32(o + 12));
                    break;
                case 2:
                    PRINT(" NAK LIST");
                    for (u_int i = 4; i < olen; i += 4) {
                        if (olen - i < 4) {
                            PRINT("[Option length not a multiple of 4]");
                            return;
                        }
                        PRINT(" %u", BE_U32(o + i));
                    }
                    break;
                case 3:
                    if (olen != 8) {
                        PRINT("[Bad OPT_JOIN option, length %u != 8]", olen);
                        return;
                    }
                    PRINT(" JOIN %u", BE_U32(o + 4));
                    break;
                case 4:
                    if (olen != 12) {
                        PRINT("[Bad OPT_NAK_BO_IVL option, length %u != 12]", olen);
                        return;
                    }
                    PRINT(" BACKOFF ivl %u ivlseq %u", BE_U32(o + 4), BE_U32(o + 8));
                    break;
                case 5:
                    if (olen != 12) {
                        PRINT("[Bad OPT_NAK_BO_RNG option, length %u != 12]", olen);
                        return;
                    }
                    PRINT(" BACKOFF max %u min %u", BE_U32(o + 4), BE_U32(o + 8));
                    break;
                case 7:
                    // Type, length, 2 reserved bytes, family, 2 reserved
                    // bytes: the address starts 8 bytes in.
                    if (olen < 8)
                        goto bad_redirect;
                    afi = BE_U16(o + 4);
                    if (!pgm_addr_size(afi, &alen))
                        goto trunc;
                    if (olen != 8 + alen) {
                    bad_redirect:
                        PRINT("[Bad OPT_REDIRECT option, length %u != 8 + address size]", olen);
                        return;
                    }
                    pgm_addr(afi, o + 8, nla, sizeof(nla));
                    PRINT(" REDIRECT %s", nla);
                    break;
                case 8:
                    if (olen != 8) {
                        PRINT("[Bad OPT_PARITY_PRM option, length %u != 8]", olen);
                        return;
                    }
                    PRINT(" PARITY MAXTGS %u", BE_U32(o + 4));
                    break;
                case 9:
                    if (olen != 8) {
                        PRINT("[Bad OPT_PARITY_GRP option, length %u != 8]", olen);
                        return;
                    }
                    PRINT(" PARITY GROUP %u", BE_U32(o + 4));
                    break;
                case 10:
                    if (olen != 8) {
                        PRINT("[Bad OPT_CURR_TGSIZE option, length %u != 8]", olen);
                        return;
                    }
                    PRINT(" PARITY ATGS %u", BE_U32(o + 4));
                    break;
                case 11:
                    if (olen != 4) {
                        PRINT("[Bad OPT_NBR_UNREACH option, length %u != 4]", olen);
                        return;
                    }
                    PRINT(" NBR_UNREACH");
                    break;
                case 12:
                    PRINT(" PATH_NLA [%d]", (int)olen);
                    break;
                case 13:
                    if (olen != 4) {
                        PRINT("[Bad OPT_SYN option, length %u != 4]", olen);
                        return;
                    }
                    PRINT(" SYN");
                    break;
                case 14:
                    if (olen != 4) {
                        PRINT("[Bad OPT_FIN option, length %u != 4]", olen);
                        return;
                    }
                    PRINT(" FIN");
                    break;
                case 15:
                    if (olen != 4) {
                        PRINT("[Bad OPT_RST option, length %u != 4]", olen);
                        return;
                    }
                    PRINT(" RST");
                    break;
                case 16:
                    PRINT(" CR");
                    break;
                case 17:
                    if (olen != 4) {
                        PRINT("[Bad OPT_CRQST option, length %u != 4]", olen);
                        return;
                    }
                    PRINT(" CRQST");
                    break;
                case 18:
                case 19:
                    if (olen < 12) {
                        if ((otype & PGM_OPT_MASK) == 18)
                            PRINT("[Bad OPT_PGMCC_DATA option, length %u != 12 + address size]", olen);
                        else
                            PRINT("[Bad OPT_PGMCC_FEEDBACK option, length %u != 12 + address size]", olen);
                        return;
                    }
                    afi = BE_U16(o + 8);
                    if (!pgm_addr_size(afi, &alen))
                        goto trunc;
                    if (olen != 12 + alen) {
                        if ((otype & PGM_OPT_MASK) == 18)
                            PRINT("[Bad OPT_PGMCC_DATA option, length %u != 12 + address size]", olen);
                        else
                            PRINT("[Bad OPT_PGMCC_FEEDBACK option, length %u != 12 + address size]", olen);
                        return;
                    }
                    pgm_addr(afi, o + 12, nla, sizeof(nla));
                    if ((otype & PGM_OPT_MASK) == 18)
                        PRINT(" PGMCC DATA %u %s", BE_U32(o + 4), nla);
                    else
                        PRINT(" PGMCC FEEDBACK %u %s", BE_U32(o + 4), nla);
                    break;
                default:
                    PRINT(" OPT_%02X [%d] ", otype, (int)olen);
                    break;
                }
                cp += olen;
                total -= olen;
                if (otype & PGM_OPT_END)
                    break;
            }
        }

        PRINT(" [%u]", length);

        if (gndo->ndo_packettype == PT_PGM_ZMTP1 && (type == PGM_ODATA || type == PGM_RDATA))
            zmtp1_print_datagram(cp, pgm_length);
    }
    return;
trunc:
    PRINT("[|pgm]");
}
