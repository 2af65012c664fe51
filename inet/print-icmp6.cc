// ICMPv6: error messages with the quoted datagram, echo, multicast listener
// discovery (v1 and v2), Neighbour Discovery with its options, home-agent
// and mobile-prefix messages, RPL control messages; node information and
// router renumbering are in the second half of the file.
#include <arpa/inet.h>
#include <stdio.h>
#include <string.h>

#include "interface.h"
#include "ip6.h"

#define ICMP6_DST_UNREACH 1
#define ICMP6_PACKET_TOO_BIG 2
#define ICMP6_TIME_EXCEEDED 3
#define ICMP6_PARAM_PROB 4
#define ICMP6_ECHO_REQUEST 128
#define ICMP6_ECHO_REPLY 129
#define ICMP6_MEMBERSHIP_QUERY 130
#define ICMP6_MEMBERSHIP_REPORT 131
#define ICMP6_MEMBERSHIP_REDUCTION 132
#define ND_ROUTER_SOLICIT 133
#define ND_ROUTER_ADVERT 134
#define ND_NEIGHBOR_SOLICIT 135
#define ND_NEIGHBOR_ADVERT 136
#define ND_REDIRECT 137
#define ICMP6_ROUTER_RENUMBERING 138
#define ICMP6_NI_QUERY 139
#define ICMP6_NI_REPLY 140
#define IND_SOLICIT 141
#define IND_ADVERT 142
#define ICMP6_V2_MEMBERSHIP_REPORT 143
#define ICMP6_HADISCOV_REQUEST 144
#define ICMP6_HADISCOV_REPLY 145
#define ICMP6_MOBILEPREFIX_SOLICIT 146
#define ICMP6_MOBILEPREFIX_ADVERT 147
#define ND_RPL_MESSAGE 155

#define ND_OPT_SOURCE_LINKADDR 1
#define ND_OPT_TARGET_LINKADDR 2
#define ND_OPT_PREFIX_INFORMATION 3
#define ND_OPT_REDIRECTED_HEADER 4
#define ND_OPT_MTU 5
#define ND_OPT_ADVINTERVAL 7
#define ND_OPT_HOMEAGENT_INFO 8
#define ND_OPT_ROUTE_INFO 24  // RFC 4191
#define ND_OPT_RDNSS 25
#define ND_OPT_DNSSL 31

// Message offsets.
#define ICMP6_HDR_LEN 8
#define ICMP6_QUOTED_SRC 16   // source of the quoted IPv6 header
#define ICMP6_QUOTED_DST 32   // its destination

static const struct tok icmp6_type_values[] = {
    {ICMP6_DST_UNREACH, "destination unreachable"},
    {ICMP6_PACKET_TOO_BIG, "packet too big"},
    {ICMP6_TIME_EXCEEDED, "time exceeded in-transit"},
    {ICMP6_PARAM_PROB, "parameter problem"},
    {ICMP6_ECHO_REQUEST, "echo request"},
    {ICMP6_ECHO_REPLY, "echo reply"},
    {ICMP6_MEMBERSHIP_QUERY, "multicast listener query"},
    {ICMP6_MEMBERSHIP_REPORT, "multicast listener report"},
    {ICMP6_MEMBERSHIP_REDUCTION, "multicast listener done"},
    {ND_ROUTER_SOLICIT, "router solicitation"},
    {ND_ROUTER_ADVERT, "router advertisement"},
    {ND_NEIGHBOR_SOLICIT, "neighbor solicitation"},
    {ND_NEIGHBOR_ADVERT, "neighbor advertisement"},
    {ND_REDIRECT, "redirect"},
    {ICMP6_ROUTER_RENUMBERING, "router renumbering"},
    {IND_SOLICIT, "inverse neighbor solicitation"},
    {IND_ADVERT, "inverse neighbor advertisement"},
    {ICMP6_V2_MEMBERSHIP_REPORT, "multicast listener report v2"},
    {ICMP6_HADISCOV_REQUEST, "ha discovery request"},
    {ICMP6_HADISCOV_REPLY, "ha discovery reply"},
    {ICMP6_MOBILEPREFIX_SOLICIT, "mobile router solicitation"},
    {ICMP6_MOBILEPREFIX_ADVERT, "mobile router advertisement"},
    {ICMP6_NI_QUERY, "who-are-you request"},
    {ICMP6_NI_REPLY, "who-are-you reply"},
    {ICMP6_NI_QUERY, "node information query"},   // shadowed by the row above
    {ICMP6_NI_REPLY, "node information reply"},   // shadowed by the row above
    {201, "mtrace message"},
    {200, "mtrace response"},
    {ND_RPL_MESSAGE, "RPL"},
    {0, nullptr},
};

static const struct tok icmp6_dst_unreach_code_values[] = {
    {0, "unreachable route"},
    {1, " unreachable prohibited"},
    {2, "beyond scope"},
    {3, "unreachable address"},
    {4, "unreachable port"},
    {0, nullptr},
};

static const struct tok icmp6_opt_values[] = {
    {ND_OPT_SOURCE_LINKADDR, "source link-address"},
    {ND_OPT_TARGET_LINKADDR, "destination link-address"},
    {ND_OPT_PREFIX_INFORMATION, "prefix info"},
    {ND_OPT_REDIRECTED_HEADER, "redirected header"},
    {ND_OPT_MTU, "mtu"},
    {ND_OPT_RDNSS, "rdnss"},
    {ND_OPT_DNSSL, "dnssl"},
    {ND_OPT_ADVINTERVAL, "advertisement interval"},
    {ND_OPT_HOMEAGENT_INFO, "homeagent information"},
    {ND_OPT_ROUTE_INFO, "route info"},
    {0, nullptr},
};

static const struct tok icmp6_opt_pi_flag_values[] = {
    {0x80, "onlink"},
    {0x40, "auto"},
    {0x20, "router"},
    {0, nullptr},
};

static const struct tok icmp6_opt_ra_flag_values[] = {
    {0x80, "managed"},
    {0x40, "other stateful"},
    {0x20, "home agent"},
    {0, nullptr},
};

// The flags of the 32-bit word at bytes 4-7 all lie in its first byte.
static const struct tok icmp6_nd_na_flag_values[] = {
    {0x80, "router"},     // 0x80000000
    {0x40, "solicited"},  // 0x40000000
    {0x20, "override"},   // 0x20000000
    {0, nullptr},
};

static const struct tok mldv2report2str[] = {
    {1, "is_in"},
    {2, "is_ex"},
    {3, "to_in"},
    {4, "to_ex"},
    {5, "allow"},
    {6, "block"},
    {0, nullptr},
};

static const char *const rtpref_str[] = {"medium", "high", "rsv", "low"};

static const char *get_rtpref(u_int v)
{
    return rtpref_str[(v & 0x18) >> 3];
}

static const char *get_lifetime(uint32_t v)
{
    static char buf[20];

    if (v == 0xffffffffU)
        return "infinity";
    snprintf(buf, sizeof(buf), "%us", v);
    return buf;
}

static void print_lladdr(const u_char *p, size_t l)
{
    for (size_t i = 0; i < l; i++) {
        if (i != 0)
            PRINT(":");
        PRINT("%02x", U8(p + i));
    }
}

static uint16_t icmp6_cksum(const struct ip6_hdr *ip6, const u_char *icp, u_int len)
{
    return nextproto6_cksum(ip6, icp, len, 58);
}

// The upper-layer header of a quoted IPv6 datagram (TCP or UDP, with its
// destination port captured), found along its extension headers; null when
// there is none or it cannot be reached. *prot gets the last protocol seen.
static const u_char *get_upperlayer(const u_char *bp, u_int *prot)
{
    const struct ip6_hdr *ip6 = (const struct ip6_hdr *)bp;

    if (!CAPTURED(&ip6->ip6_nxt, 1))
        return nullptr;
    u_int nh = U8(&ip6->ip6_nxt);
    u_int hlen = sizeof(struct ip6_hdr);
    const u_char *cp = bp;

    // Every step moves on by at least 8 bytes and stops at the captured end.
    while (BYTES_LEFT(cp) > hlen) {
        cp += hlen;
        switch (nh) {
        case 6:
        case 17:
            if (!CAPTURED(cp + 2, 2))
                return nullptr;
            *prot = nh;
            return cp;
        case 0:
        case 60:
        case 43:
            if (!CAPTURED(cp + 1, 1))
                return nullptr;
            nh = U8(cp);
            hlen = (U8(cp + 1) + 1) * 8;
            break;
        case 44:
            if (!CAPTURED(cp + 2, 2))
                return nullptr;
            if ((BE_U16(cp + 2) & 0xfff8) != 0)
                return nullptr;  // a later fragment: no upper-layer header
            nh = U8(cp);
            hlen = 8;
            break;
        case 51:
            if (!CAPTURED(cp + 1, 1))
                return nullptr;
            nh = U8(cp);
            hlen = (U8(cp + 1) + 2) * 4;
            break;
        default:
            *prot = nh;
            return nullptr;
        }
    }
    return nullptr;
}

// Neighbour Discovery options from `bp`, `resid` bytes of them.
static void icmp6_opt_print(dissect_options *ndo, const u_char *bp, int resid)
{
    const u_char *cp = bp;

    while (BYTES_LEFT(cp) > 0) {
        if (!CAPTURED(cp + 1, 1))
            return;
        if (resid <= 0)
            return;
        u_int type = U8(cp);
        u_int units = U8(cp + 1);
        u_int olen = units * 8;
        if (units == 0 || !CAPTURED(cp, olen))
            goto trunc;

        PRINT("\n\t  %s option (%u), length %u (%u): ", tok2str(icmp6_opt_values, "unknown", (int)type),
              type, olen, units);

        switch (type) {
        case ND_OPT_SOURCE_LINKADDR:
        case ND_OPT_TARGET_LINKADDR:
            print_lladdr(cp + 2, olen - 2);
            break;
        case ND_OPT_PREFIX_INFORMATION:
            NEED(cp + 16, 16);
            PRINT("%s/%u%s, Flags [%s], valid time %s", ip6addr_string(cp + 16), U8(cp + 2),
                  units != 4 ? "badlen" : "", bittok2str(icmp6_opt_pi_flag_values, "none", U8(cp + 3)),
                  get_lifetime(BE_U32(cp + 4)));
            PRINT(", pref. time %s", get_lifetime(BE_U32(cp + 8)));
            break;
        case ND_OPT_REDIRECTED_HEADER:
            print_unknown_data(cp, "\n\t    ", (int)olen);
            break;
        case ND_OPT_MTU:
            PRINT(" %u%s", BE_U32(cp + 4), units != 1 ? "bad option length" : "");
            break;
        case ND_OPT_RDNSS: {
            PRINT(" lifetime %us,", BE_U32(cp + 4));
            u_int n = (units - 1) / 2;
            for (u_int i = 0; i < n; i++) {
                NEED(cp + 8 + 16 * i, 16);
                PRINT(" addr: %s", ip6addr_string(cp + 8 + 16 * i));
            }
            break;
        }
        case ND_OPT_DNSSL: {
            PRINT(" lifetime %us, domain(s):", BE_U32(cp + 4));
            const u_char *dp = cp + 8;
            // ns_nprint returns a pointer past the name, so the walk advances.
            while (dp < cp + olen && U8(dp) != 0) {
                PRINT(" ");
                dp = ns_nprint(dp, bp);
                if (dp == nullptr)
                    goto trunc;
            }
            break;
        }
        case ND_OPT_ADVINTERVAL:
            PRINT(" %ums", BE_U32(cp + 4));
            break;
        case ND_OPT_HOMEAGENT_INFO:
            PRINT(" preference %u, lifetime %u", BE_U16(cp + 4), BE_U16(cp + 6));
            break;
        case ND_OPT_ROUTE_INFO: {
            u_char prefix[16];
            memset(prefix, 0, sizeof(prefix));
            switch (units) {
            case 1:
                break;
            case 2:
                memcpy(prefix, cp + 8, 8);
                break;
            case 3:
                memcpy(prefix, cp + 8, 16);
                break;
            default:
                goto trunc;
            }
            PRINT(" %s/%u", ip6addr_string(prefix), U8(cp + 2));
            PRINT(", pref=%s", get_rtpref(U8(cp + 3)));
            PRINT(", lifetime=%s", get_lifetime(BE_U32(cp + 4)));
            break;
        }
        default:
            if (ndo->ndo_vflag <= 1) {
                print_unknown_data(cp + 2, "\n\t  ", (int)olen - 2);
                return;
            }
            break;
        }
        if (ndo->ndo_vflag > 1)
            print_unknown_data(cp + 2, "\n\t    ", (int)olen - 2);

        cp += olen;
        resid -= (int)olen;
    }
    return;
trunc:
    PRINT("[ndp opt]");
}

static void mld6_print(const u_char *bp)
{
    if (!CAPTURED(bp, 24))
        return;
    PRINT("max resp delay: %d ", BE_U16(bp + 4));
    PRINT("addr: %s", ip6addr_string(bp + 8));
}

static void mldv2_report_print(dissect_options *ndo, const u_char *bp, u_int len)
{
    if (len < 8) {
        PRINT(" [invalid len %d]", (int)len);
        return;
    }
    NEED(bp + 6, 2);
    {
        u_int ngroups = BE_U16(bp + 6);
        PRINT(", %d group record(s)", (int)ngroups);
        if (!ndo->ndo_vflag)
            return;

        u_int group = 8;
        for (u_int i = 0; i < ngroups; i++) {
            if (len < group || len - group < 20) {
                PRINT(" [invalid number of groups]");
                return;
            }
            const u_char *rec = bp + group;
            NEED(rec, 20);
            PRINT(" [gaddr %s", ip6addr_string(rec + 4));
            PRINT(" %s", tok2str(mldv2report2str, " [v2-report-#%d]", U8(rec)));
            u_int nsrcs = BE_U16(rec + 2);
            if (len - group - 20 < 16 * nsrcs) {
                PRINT(" [invalid number of sources %d]", (int)nsrcs);
                return;
            }
            if (ndo->ndo_vflag == 1) {
                PRINT(", %d source(s)", (int)nsrcs);
            } else {
                PRINT(" {");
                for (u_int j = 0; j < nsrcs; j++) {
                    NEED(rec + 20 + 16 * j, 16);
                    PRINT(" %s", ip6addr_string(rec + 20 + 16 * j));
                }
                PRINT(" }");
            }
            PRINT("]");
            // The auxiliary data (in 32-bit words) lies between the records.
            group += 20 + 16 * nsrcs + 4 * U8(rec + 1);
        }
    }
    return;
trunc:
    PRINT("[|icmp6]");
}

static void mldv2_query_print(dissect_options *ndo, const u_char *bp, u_int len)
{
    if (len < 28) {
        PRINT(" [invalid len %d]", (int)len);
        return;
    }
    NEED(bp + 4, 2);
    {
        u_int mrc = BE_U16(bp + 4);
        u_int mrd;
        if (mrc < 32768)
            mrd = mrc;
        else
            mrd = ((mrc & 0x0fff) | 0x1000) << (((mrc & 0x7000) >> 12) + 3);
        if (ndo->ndo_vflag)
            PRINT(" [max resp delay=%d]", (int)mrd);
        NEED(bp + 8, 16);
        PRINT(" [gaddr %s", ip6addr_string(bp + 8));
        if (ndo->ndo_vflag) {
            NEED(bp + 24, 2);
            u_int b = U8(bp + 24);
            if (b & 0x08)
                PRINT(" sflag");
            if (b & 0x07)
                PRINT(" robustness=%d", (int)(b & 0x07));
            u_int q = U8(bp + 25);
            u_int qqi = q < 128 ? q : ((q & 0x0f) | 0x10) << (((q & 0x70) >> 4) + 3);
            PRINT(" qqi=%d", (int)qqi);
        }
        NEED(bp + 26, 2);
        u_int nsrcs = BE_U16(bp + 26);
        if (nsrcs != 0) {
            if (len < 28 + 16 * nsrcs) {
                PRINT(" [invalid number of sources]");
                return;
            }
            if (ndo->ndo_vflag > 1) {
                PRINT(" {");
                for (u_int i = 0; i < nsrcs; i++) {
                    NEED(bp + 28 + 16 * i, 16);
                    PRINT(" %s", ip6addr_string(bp + 28 + 16 * i));
                }
                PRINT(" }");
            } else if (ndo->ndo_vflag) {
                PRINT(", %d source(s)", (int)nsrcs);
            }
        }
        PRINT("]");
    }
    return;
trunc:
    PRINT("[|icmp6]");
}

// `bp` is the body from message byte 4.
static void rpl_print(dissect_options *ndo, const u_char *hdr, const u_char *bp, u_int)
{
    if (!CAPTURED(bp, 20)) {
        PRINT(" [|truncated]");
        return;
    }
    u_int code = U8(hdr + 1);
    PRINT("%s", (code & 0x80) ? ", (SEC)" : ", (CLR)");
    switch (code & 0x7f) {
    case 0:
        PRINT("DODAG Information Solicitation");
        break;
    case 1:
        PRINT("DODAG Information Object");
        if (ndo->ndo_vflag) {
            char dagid[16 * 4 + 1];
            size_t n = 0;
            for (int i = 0; i < 16; i++) {
                u_int c = U8(bp + 4 + i);
                if (c >= 0x20 && c < 0x7f)
                    dagid[n++] = (char)c;
                else
                    n += (size_t)snprintf(dagid + n, sizeof(dagid) - n, "0x%02x", c);
            }
            dagid[n] = '\0';
            PRINT(" [seq:%u,instance:%u,rank:%u,dagid:%s]", U8(bp + 1), U8(bp + 2), U8(bp + 3), dagid);
        }
        break;
    case 2:
        PRINT("Destination Advertisement Object");
        break;
    case 3:
        PRINT("Destination Advertisement Object Ack");
        break;
    default:
        PRINT("RPL message, unknown code %u", code);
        break;
    }
}

static void icmp6_nodeinfo_print(dissect_options *ndo, u_int icmp6len, const u_char *bp, const u_char *ep);
static void icmp6_rrenum_print(dissect_options *ndo, const u_char *bp, const u_char *ep);

void icmp6_print(dissect_options *ndo, const u_char *bp, u_int length, const u_char *bp2, int fragmented)
{
    const u_char *dp = bp;

    NEED(dp, 4);
    {
        u_int type = U8(dp);
        u_int code = U8(dp + 1);

        if (ndo->ndo_vflag && !fragmented && ip_hdr_is_ip6(bp2) && CAPTURED(dp, length)) {
            uint16_t sum = icmp6_cksum((const struct ip6_hdr *)bp2, dp, length);
            uint16_t stored = BE_U16(dp + 2);
            if (sum != 0)
                PRINT("[bad icmp6 cksum 0x%04x -> 0x%04x!] ", stored, in_cksum_shouldbe(stored, sum));
            else
                PRINT("[icmp6 sum ok] ");
        }

        PRINT("ICMP6, %s", tok2str(icmp6_type_values, "unknown icmp6 type (%u)", (int)type));

        if (ndo->ndo_vflag &&
            (type == ND_ROUTER_SOLICIT || type == ND_ROUTER_ADVERT || type == ND_NEIGHBOR_SOLICIT ||
             type == ND_NEIGHBOR_ADVERT || type == ND_REDIRECT || type == ICMP6_HADISCOV_REPLY ||
             type == ICMP6_MOBILEPREFIX_ADVERT))
            PRINT(", length %u", length);

        const u_char *qdst = dp + ICMP6_QUOTED_DST;
        switch (type) {
        case ICMP6_DST_UNREACH:
            NEED(qdst, 16);
            PRINT(", %s", tok2str(icmp6_dst_unreach_code_values, "unknown unreach code (%u)", (int)code));
            switch (code) {
            case 0:
            case 1:
            case 3:
                PRINT(" %s", ip6addr_string(qdst));
                break;
            case 2:
                PRINT(" %s, source address %s", ip6addr_string(qdst),
                      ip6addr_string(dp + ICMP6_QUOTED_SRC));
                break;
            case 4: {
                u_int prot = 0;
                const u_char *up = get_upperlayer(dp + ICMP6_HDR_LEN, &prot);
                if (up == nullptr)
                    goto trunc;
                u_int dport = BE_U16(up + 2);
                if (prot == 6)
                    PRINT(", %s tcp port %s", ip6addr_string(qdst), tcpport_string((u_short)dport));
                else
                    PRINT(", %s udp port %s", ip6addr_string(qdst), udpport_string((u_short)dport));
                break;
            }
            default:
                if (ndo->ndo_vflag <= 1) {
                    print_unknown_data(dp, "\n\t", (int)length);
                    return;
                }
                break;
            }
            break;
        case ICMP6_PACKET_TOO_BIG:
            NEED(dp + 4, 4);
            PRINT(", mtu %u", BE_U32(dp + 4));
            break;
        case ICMP6_TIME_EXCEEDED:
            NEED(qdst, 16);
            switch (code) {
            case 0:
                PRINT(" for %s", ip6addr_string(qdst));
                break;
            case 1:
                PRINT(" (reassembly)");
                break;
            default:
                PRINT(", unknown code (%u)", code);
                break;
            }
            break;
        case ICMP6_PARAM_PROB:
            NEED(qdst, 16);
            switch (code) {
            case 0:
                PRINT(", erroneous - octet %u", BE_U32(dp + 4));
                break;
            case 1:
                PRINT(", next header - octet %u", BE_U32(dp + 4));
                break;
            case 2:
                PRINT(", option - octet %u", BE_U32(dp + 4));
                break;
            default:
                PRINT(", code-#%d", (int)code);
                break;
            }
            break;
        case ICMP6_ECHO_REQUEST:
        case ICMP6_ECHO_REPLY:
            NEED(dp + 6, 2);
            PRINT(", seq %u", BE_U16(dp + 6));
            break;
        case ICMP6_MEMBERSHIP_QUERY:
            if (length == 24) {
                mld6_print(dp);
            } else if (length >= 28) {
                PRINT(" v2");
                mldv2_query_print(ndo, dp, length);
            } else {
                PRINT(" unknown-version (len %u) ", length);
            }
            break;
        case ICMP6_MEMBERSHIP_REPORT:
        case ICMP6_MEMBERSHIP_REDUCTION:
            mld6_print(dp);
            break;
        case ND_ROUTER_SOLICIT:
            if (ndo->ndo_vflag)
                icmp6_opt_print(ndo, dp + 8, (int)length - 8);
            break;
        case ND_ROUTER_ADVERT:
            if (ndo->ndo_vflag) {
                NEED(dp, 16);
                u_int flags = U8(dp + 5);
                PRINT("\n\thop limit %u, Flags [%s], pref %s, router lifetime %us, reachable time %us, "
                      "retrans time %us",
                      U8(dp + 4), bittok2str(icmp6_opt_ra_flag_values, "none", (int)flags), get_rtpref(flags),
                      BE_U16(dp + 6), BE_U32(dp + 8), BE_U32(dp + 12));
                icmp6_opt_print(ndo, dp + 16, (int)length - 16);
            }
            break;
        case ND_NEIGHBOR_SOLICIT:
            NEED(dp + 8, 16);
            PRINT(", who has %s", ip6addr_string(dp + 8));
            if (ndo->ndo_vflag)
                icmp6_opt_print(ndo, dp + 24, (int)length - 24);
            break;
        case ND_NEIGHBOR_ADVERT:
            NEED(dp + 8, 16);
            PRINT(", tgt is %s", ip6addr_string(dp + 8));
            if (ndo->ndo_vflag) {
                PRINT(", Flags [%s]", bittok2str(icmp6_nd_na_flag_values, "none", U8(dp + 4)));
                icmp6_opt_print(ndo, dp + 24, (int)length - 24);
            }
            break;
        case ND_REDIRECT:
            NEED(dp, 40);
            PRINT(", %s", ip6addr_string(dp + 8));
            PRINT(" to %s", ip6addr_string(dp + 24));
            if (ndo->ndo_vflag)
                icmp6_opt_print(ndo, dp + 40, (int)length - 40);
            break;
        case ICMP6_ROUTER_RENUMBERING:
            icmp6_rrenum_print(ndo, dp, ndo->ndo_snapend);
            break;
        case ICMP6_NI_QUERY:
        case ICMP6_NI_REPLY:
            icmp6_nodeinfo_print(ndo, length, dp, ndo->ndo_snapend);
            break;
        case IND_SOLICIT:
        case IND_ADVERT:
            break;
        case ICMP6_V2_MEMBERSHIP_REPORT:
            mldv2_report_print(ndo, dp, length);
            break;
        case ICMP6_HADISCOV_REQUEST:
        case ICMP6_MOBILEPREFIX_SOLICIT:
            NEED(dp + 4, 2);
            PRINT(", id 0x%04x", BE_U16(dp + 4));
            break;
        case ICMP6_HADISCOV_REPLY:
            if (ndo->ndo_vflag) {
                NEED(dp + 4, 2);
                PRINT(", id 0x%04x", BE_U16(dp + 4));
                for (u_int off = 8; off < length; off += 16) {
                    NEED(dp + off, 16);
                    PRINT(", %s", ip6addr_string(dp + off));
                }
            }
            break;
        case ICMP6_MOBILEPREFIX_ADVERT:
            if (ndo->ndo_vflag) {
                NEED(dp + 4, 4);
                PRINT(", id 0x%04x", BE_U16(dp + 4));
                u_int f = U8(dp + 7);
                if (f & 0xc0)
                    PRINT(" ");
                if (f & 0x80)
                    PRINT("M");
                if (f & 0x40)
                    PRINT("O");
                icmp6_opt_print(ndo, dp + 8, (int)length - 8);
            }
            break;
        case ND_RPL_MESSAGE:
            rpl_print(ndo, dp, dp + 4, length);
            break;
        default:
            PRINT(", length %u", length);
            if (ndo->ndo_vflag <= 1)
                print_unknown_data(dp, "\n\t", (int)length);
            return;
        }
        if (!ndo->ndo_vflag)
            PRINT(", length %u", length);
    }
    return;
trunc:
    PRINT("[|icmp6]");
}

// ---- node information (RFC 4620) --------------------------------------------

#define NI_QTYPE_NOOP 0
#define NI_QTYPE_SUPTYPES 1
#define NI_QTYPE_FQDN 2
#define NI_QTYPE_NODEADDR 3

#define NI_SUPTYPE_FLAG_COMPRESS 0x0001
#define NI_FQDN_FLAG_VALIDTTL 0x0001
#define NI_NODEADDR_FLAG_TRUNCATE 0x0001
#define NI_NODEADDR_FLAG_ALL 0x0002
#define NI_NODEADDR_FLAG_COMPAT 0x0004
#define NI_NODEADDR_FLAG_LINKLOCAL 0x0008
#define NI_NODEADDR_FLAG_SITELOCAL 0x0010
#define NI_NODEADDR_FLAG_GLOBAL 0x0020
#define NI_NODEADDR_FLAG_ANYCAST 0x0040

#define ICMP6_NI_HDR_LEN 16

// An uncompressed DNS name up to `ep`.
static void dnsname_print(const u_char *cp, const u_char *ep)
{
    PRINT(", \"");
    while (cp < ep) {
        u_int i = U8(cp);
        cp++;
        if (i != 0) {
            if (i > (u_int)(ep - cp)) {
                PRINT("???");
                break;
            }
            while (i-- > 0 && cp < ep) {
                safeputchar(U8(cp));
                cp++;
            }
            if (ep - cp > 1 && U8(cp) != 0)
                PRINT(".");
        } else {
            if (cp == ep)
                PRINT(".");                    // a fully qualified name
            else if (ep - cp == 1 && U8(cp) == 0)
                ;                              // cut short
            else
                PRINT("???");
            break;
        }
    }
    PRINT("\"");
}

// A counted string from `cp` (its length byte) to `ep`.
static void pascal_name_print(dissect_options *ndo, const u_char *cp, const u_char *ep)
{
    if (ndo->ndo_vflag)
        PRINT(", 03 draft");
    cp++;
    PRINT(", \"");
    while (cp < ep) {
        safeputchar(U8(cp));
        cp++;
    }
    PRINT("\"");
}

static void icmp6_nodeinfo_print(dissect_options *ndo, u_int icmp6len, const u_char *bp, const u_char *ep)
{
    if (ep < bp)
        return;
    {
        size_t siz = (size_t)(ep - bp);
        bool needcomma = false;
        const u_char *cp;
        u_int flags, qtype;

        switch (U8(bp)) {
        case ICMP6_NI_QUERY:
            if (siz == 12) {
                PRINT(" who-are-you request");
                break;
            }
            PRINT(" node information query");
            NEED(bp, ICMP6_NI_HDR_LEN);
            PRINT(" (");
            qtype = BE_U16(bp + 4);
            flags = BE_U16(bp + 6);
            switch (qtype) {
            case NI_QTYPE_NOOP:
                PRINT("noop");
                break;
            case NI_QTYPE_SUPTYPES:
                PRINT("supported qtypes");
                if (flags)
                    PRINT(" [%s]", (flags & NI_SUPTYPE_FLAG_COMPRESS) ? "C" : "");
                break;
            case NI_QTYPE_FQDN:
                PRINT("DNS name");
                break;
            case NI_QTYPE_NODEADDR:
                PRINT("node addresses");
                if (flags)
                    PRINT(" [%s%s%s%s%s%s]", (flags & NI_NODEADDR_FLAG_ANYCAST) ? "a" : "",
                          (flags & NI_NODEADDR_FLAG_GLOBAL) ? "G" : "",
                          (flags & NI_NODEADDR_FLAG_SITELOCAL) ? "S" : "",
                          (flags & NI_NODEADDR_FLAG_LINKLOCAL) ? "L" : "",
                          (flags & NI_NODEADDR_FLAG_COMPAT) ? "C" : "",
                          (flags & NI_NODEADDR_FLAG_ALL) ? "A" : "");
                break;
            default:
                PRINT("unknown");
                break;
            }

            if (qtype == NI_QTYPE_NOOP || qtype == NI_QTYPE_SUPTYPES) {
                if (siz != ICMP6_NI_HDR_LEN && ndo->ndo_vflag)
                    PRINT(", invalid len");
                PRINT(")");
                break;
            }
            if (siz == ICMP6_NI_HDR_LEN) {
                PRINT(", 03 draft");
                PRINT(")");
                break;
            }

            cp = bp + ICMP6_NI_HDR_LEN;
            switch (U8(bp + 1)) {
            case 0:  // an IPv6 subject
                if (!CAPTURED(bp, ICMP6_NI_HDR_LEN + 16))
                    break;
                if (siz != ICMP6_NI_HDR_LEN + 16) {
                    if (ndo->ndo_vflag)
                        PRINT(", invalid subject len");
                    break;
                }
                PRINT(", subject=%s", ip6addr_string(cp));
                break;
            case 1:  // a DNS name
                PRINT(", subject=DNS name");
                if (U8(cp) == siz - ICMP6_NI_HDR_LEN - 1)
                    pascal_name_print(ndo, cp, ep);
                else
                    dnsname_print(cp, ep);
                break;
            case 2:  // an IPv4 subject
                if (!CAPTURED(bp, ICMP6_NI_HDR_LEN + 4))
                    break;
                if (siz != ICMP6_NI_HDR_LEN + 4) {
                    if (ndo->ndo_vflag)
                        PRINT(", invalid subject len");
                    break;
                }
                PRINT(", subject=%s", ipaddr_string(cp));
                break;
            default:
                PRINT(", unknown subject");
                break;
            }
            PRINT(")");
            break;

        case ICMP6_NI_REPLY:
            if (icmp6len > siz) {
                PRINT("[|icmp6: node information reply]");
                break;
            }
            PRINT(" node information reply");
            // The query type and flags lie in the 16-byte header.
            NEED(bp, ICMP6_NI_HDR_LEN);
            PRINT(" (");
            switch (U8(bp + 1)) {
            case 0:
                if (ndo->ndo_vflag) {
                    PRINT("success");
                    needcomma = true;
                }
                break;
            case 1:
                PRINT("refused");
                needcomma = true;
                if (siz != ICMP6_NI_HDR_LEN && ndo->ndo_vflag)
                    PRINT(", invalid length");
                break;
            case 2:
                PRINT("unknown");
                needcomma = true;
                if (siz != ICMP6_NI_HDR_LEN && ndo->ndo_vflag)
                    PRINT(", invalid length");
                break;
            }
            if (U8(bp + 1) != 0) {
                PRINT(")");
                break;
            }

            qtype = BE_U16(bp + 4);
            flags = BE_U16(bp + 6);
            if (needcomma)
                PRINT(", ");
            switch (qtype) {
            case NI_QTYPE_NOOP:
                PRINT("noop");
                if (siz != ICMP6_NI_HDR_LEN && ndo->ndo_vflag)
                    PRINT(", invalid length");
                break;
            case NI_QTYPE_SUPTYPES:
                PRINT("supported qtypes");
                if (flags)
                    PRINT(" [%s]", (flags & NI_SUPTYPE_FLAG_COMPRESS) ? "C" : "");
                break;
            case NI_QTYPE_FQDN:
                PRINT("DNS name");
                // The TTL and at least the name's first byte.
                NEED(bp + ICMP6_NI_HDR_LEN, 5);
                cp = bp + ICMP6_NI_HDR_LEN + 4;
                if (U8(cp) == siz - ICMP6_NI_HDR_LEN - 5)
                    pascal_name_print(ndo, cp, ep);
                else
                    dnsname_print(cp, ep);
                if (flags & NI_FQDN_FLAG_VALIDTTL)
                    PRINT(" [TTL=%u]", BE_U32(bp + ICMP6_NI_HDR_LEN));
                break;
            case NI_QTYPE_NODEADDR:
                PRINT("node addresses");
                for (size_t i = ICMP6_NI_HDR_LEN; i + 20 <= siz; i += 20) {
                    PRINT(" %s", ip6addr_string(bp + i));
                    PRINT("(%d)", (int)BE_S32(bp + i + 16));
                }
                if (flags)
                    PRINT(" [%s%s%s%s%s%s%s]", (flags & NI_NODEADDR_FLAG_ANYCAST) ? "a" : "",
                          (flags & NI_NODEADDR_FLAG_GLOBAL) ? "G" : "",
                          (flags & NI_NODEADDR_FLAG_SITELOCAL) ? "S" : "",
                          (flags & NI_NODEADDR_FLAG_LINKLOCAL) ? "L" : "",
                          (flags & NI_NODEADDR_FLAG_COMPAT) ? "C" : "",
                          (flags & NI_NODEADDR_FLAG_ALL) ? "A" : "",
                          (flags & NI_NODEADDR_FLAG_TRUNCATE) ? "T" : "");
                break;
            default:
                PRINT("unknown");
                break;
            }
            PRINT(")");
            break;
        }
    }
    return;
trunc:
    PRINT("[|icmp6]");
}

// ---- router renumbering (RFC 2894) --------------------------------------------

#define ICMP6_RR_FLAGS_TEST 0x80
#define ICMP6_RR_FLAGS_REQRESULT 0x40
#define ICMP6_RR_FLAGS_FORCEAPPLY 0x20
#define ICMP6_RR_FLAGS_SPECSITE 0x10
#define ICMP6_RR_FLAGS_PREVDONE 0x08

#define ICMP6_RR_PCOUSE_RAFLAGS_ONLINK 0x20
#define ICMP6_RR_PCOUSE_FLAGS_DECRVLTIME 0x80000000U
#define ICMP6_RR_PCOUSE_FLAGS_DECRPLTIME 0x40000000U

#define RR_HDR_LEN 16
#define RR_MATCH_LEN 24  // through its prefix
#define RR_USE_LEN 32

static void icmp6_rrenum_print(dissect_options *ndo, const u_char *bp, const u_char *ep)
{
    if (ep < bp)
        return;
    NEED(bp, RR_HDR_LEN);
    {
        u_int code = U8(bp + 1);
        switch (code) {
        case 0:
            PRINT("router renum: command");
            break;
        case 1:
            PRINT("router renum: result");
            break;
        case 255:
            PRINT("router renum: sequence number reset");
            break;
        default:
            PRINT("router renum: code-#%d", (int)code);
            break;
        }
        PRINT(", seq=%u", BE_U32(bp + 4));

        if (ndo->ndo_vflag) {
            u_int f = U8(bp + 9);
            PRINT("[");
            if (f)
                PRINT("%s%s%s%s%s,", (f & ICMP6_RR_FLAGS_TEST) ? "T" : "",
                      (f & ICMP6_RR_FLAGS_REQRESULT) ? "R" : "", (f & ICMP6_RR_FLAGS_FORCEAPPLY) ? "A" : "",
                      (f & ICMP6_RR_FLAGS_SPECSITE) ? "S" : "", (f & ICMP6_RR_FLAGS_PREVDONE) ? "P" : "");
            PRINT("seg=%u,", U8(bp + 8));
            PRINT("maxdelay=%u", BE_U16(bp + 10));
            if (BE_U32(bp + 12))
                PRINT("rsvd=0x%x", BE_U32(bp + 12));
            PRINT("]");
        }

        if (code != 0)
            return;

        const u_char *match = bp + RR_HDR_LEN;
        NEED(match, RR_MATCH_LEN);
        char pbuf[INET6_ADDRSTRLEN];
        PRINT("%s", ndo->ndo_vflag > 1 ? "\n\t" : " ");
        PRINT("match(");
        switch (U8(match)) {
        case 1:
            PRINT("add");
            break;
        case 2:
            PRINT("change");
            break;
        case 3:
            PRINT("setglobal");
            break;
        default:
            PRINT("#%u", U8(match));
            break;
        }
        if (ndo->ndo_vflag) {
            PRINT(",ord=%u", U8(match + 2));
            PRINT(",min=%u", U8(match + 4));
            PRINT(",max=%u", U8(match + 5));
        }
        if (inet_ntop(AF_INET6, match + 8, pbuf, sizeof(pbuf)) != nullptr)
            PRINT(",%s/%u", pbuf, U8(match + 3));
        else
            PRINT(",?/%u", U8(match + 3));
        PRINT(")");

        // The length counts 8-byte units: 3 for the match part, 4 a use part.
        u_int rpm_len = U8(match + 1);
        if (rpm_len < 3 || (rpm_len - 3) % 4 != 0)
            goto trunc;
        u_int n = (rpm_len - 3) / 4;
        for (u_int i = 0; i < n; i++) {
            const u_char *use = match + RR_MATCH_LEN + RR_USE_LEN * i;
            NEED(use, RR_USE_LEN);
            PRINT("%s", ndo->ndo_vflag > 1 ? "\n\t" : " ");
            PRINT("use(");
            uint32_t uflags = BE_U32(use + 12);
            if (uflags)
                PRINT("%s%s,", (uflags & ICMP6_RR_PCOUSE_FLAGS_DECRVLTIME) ? "V" : "",
                      (uflags & ICMP6_RR_PCOUSE_FLAGS_DECRPLTIME) ? "P" : "");
            if (ndo->ndo_vflag) {
                PRINT("mask=0x%x,", U8(use + 2));
                PRINT("raflags=0x%x,", U8(use + 3));
                if (BE_U32(use + 4) == 0xffffffffU)
                    PRINT("vltime=infty,");
                else
                    PRINT("vltime=%u,", BE_U32(use + 4));
                if (BE_U32(use + 8) == 0xffffffffU)
                    PRINT("pltime=infty,");
                else
                    PRINT("pltime=%u,", BE_U32(use + 8));
            }
            if (inet_ntop(AF_INET6, use + 16, pbuf, sizeof(pbuf)) != nullptr)
                PRINT("%s/%u/%u", pbuf, U8(use), U8(use + 1));
            else
                PRINT("?/%u/%u", U8(use), U8(use + 1));
            PRINT(")");
        }
    }
    return;
trunc:
    PRINT("[|icmp6]");
}
