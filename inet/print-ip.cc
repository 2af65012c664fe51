// IPv4: the header with its options, the header checksum, the protocol
// demultiplexer (with the AH, ESP and IPComp walk), the pseudo-header
// checksum and the raw-IP entry that chooses between IPv4 and IPv6.
#include <netdb.h>

#include <array>

#include "interface.h"
#include "ip.h"

static const struct tok ip_option_values[] = {
    { 0, "EOL" },       { 1, "NOP" },  { 68, "timestamp" }, { 130, "security" },
    { 7, "RR" },        { 137, "SSRR" }, { 131, "LSRR" },   { 148, "RA" },
    { 82, "traceroute" }, { 0, nullptr }
};

static const struct tok ip_frag_values[] = {
    { IP_MF, "+" }, { IP_DF, "DF" }, { IP_RES, "rsvd" }, { 0, nullptr }
};

enum {
    IPOPT_EOL = 0, IPOPT_NOP = 1, IPOPT_RR = 7, IPOPT_TS = 68, IPOPT_LSRR = 131,
    IPOPT_SSRR = 137, IPOPT_RA = 148
};

// IP in IP, IPv6 in IPv4, GRE and ICMP quoting all come back here; this
// bounds how deep one packet can make us recurse.
static const int IP_MAX_NESTING = 32;
static int ip_nesting;

// The final destination of a source-routed datagram: the last address of
// the first LSRR or SSRR option, else ip_dst.
static const u_char *ip_finddst(const struct ip *ip)
{
    u_int length = IP_HL(ip) * 4;
    const u_char *cp = (const u_char *)ip + sizeof(struct ip);

    for (length = length > sizeof(struct ip) ? length - sizeof(struct ip) : 0; length > 0;) {
        if (!CAPTURED(cp, 1))
            break;
        u_int code = U8(cp);
        if (code == IPOPT_EOL)
            break;
        u_int len;
        if (code == IPOPT_NOP) {
            len = 1;
        } else {
            if (length < 2 || !CAPTURED(cp + 1, 1))
                break;
            len = U8(cp + 1);
            if (len < 2)
                break;
        }
        if (len > length || !CAPTURED(cp, len))
            break;
        if ((code == IPOPT_LSRR || code == IPOPT_SSRR) && len >= 7)
            return cp + len - 4;
        cp += len;
        length -= len;
    }
    return ip->ip_dst;
}

uint16_t nextproto4_cksum(const struct ip *ip, const u_char *data, u_int len, u_int next_proto)
{
    u_char ph[12];

    __builtin_memcpy(ph, ip->ip_src, 4);
    __builtin_memcpy(ph + 4, IP_HL(ip) == 5 ? ip->ip_dst : ip_finddst(ip), 4);
    ph[8] = 0;
    ph[9] = (u_char)next_proto;
    ph[10] = (u_char)(len >> 8);
    ph[11] = (u_char)len;

    struct cksum_vec vec[2] = { { ph, (int)sizeof(ph) }, { data, (int)len } };
    return in_cksum(vec, 2);
}

// Route options (RR, LSRR, SSRR). Only addresses lying wholly inside the
// option are printed, so a bad length never reads past it.
static void ip_printroute(const u_char *cp, u_int length)
{
    if (length < 3) {
        PRINT(" [bad length %u]", length);
        return;
    }
    if ((length + 1) & 3)
        PRINT(" [bad length %u]", length);
    u_int pointer = U8(cp + 2);
    u_int ptr = pointer - 1;
    if (ptr < 3 || (pointer & 3) || ptr > length + 1)
        PRINT(" [bad ptr %u]", pointer);

    for (u_int len = 3; len + 4 <= length; len += 4) {
        PRINT(" %s", ipaddr_string(cp + len));
        if (ptr > len)
            PRINT(",");
    }
}

// The time-stamp option; entries as for the route options.
static void ip_printts(const u_char *cp, u_int length)
{
    if (length < 4) {
        PRINT("[bad length %u]", length);
        return;
    }
    PRINT(" TS{");
    u_int flags = U8(cp + 3);
    u_int hoplen = (flags & 0x0f) ? 8 : 4;
    if ((length - 4) & (hoplen - 1))
        PRINT("[bad length %u]", length);
    u_int pointer = U8(cp + 2);
    u_int ptr = pointer - 1;
    u_int len = 0;
    if (ptr < 4 || ((ptr - 4) & (hoplen - 1)) || ptr > length + 1)
        PRINT("[bad ptr %u]", pointer);
    switch (flags & 0x0f) {
    case 0: PRINT("TSONLY"); break;
    case 1: PRINT("TS+ADDR"); break;
    case 2: PRINT("PRESPEC2.0"); break;
    case 3: PRINT("PRESPEC"); break;
    default:
        PRINT("[bad ts type %d]", flags & 0x0f);
        goto done;
    }
    for (len = 4; len + hoplen <= length; len += hoplen) {
        PRINT("%s%d@%s", ptr == len ? " ^ " : " ", BE_S32(cp + len + hoplen - 4),
                 hoplen == 8 ? ipaddr_string(cp + len) : "");
    }
done:
    PRINT("%s", ptr == len ? " ^ " : "");
    if (flags >> 4)
        PRINT(" [%d hops not recorded]} ", flags >> 4);
    else
        PRINT("}");
}

static void ip_optprint(const u_char *cp, u_int length)
{
    for (const char *sep = ""; length > 0; sep = ",") {
        PRINT("%s", sep);
        NEED(cp, 1);
        {
            u_int code = U8(cp);
            PRINT("%s", tok2str(ip_option_values, "unknown %u", (int)code));
            u_int len;
            if (code == IPOPT_EOL || code == IPOPT_NOP) {
                len = 1;
            } else {
                NEED(cp + 1, 1);
                len = U8(cp + 1);
                if (len < 2 || len > length) {
                    PRINT(" [bad length %u]", len);
                    return;
                }
            }
            NEED(cp, len);

            switch (code) {
            case IPOPT_EOL:
                return;
            case IPOPT_TS:
                ip_printts(cp, len);
                break;
            case IPOPT_RR:
            case IPOPT_SSRR:
            case IPOPT_LSRR:
                ip_printroute(cp, len);
                break;
            case IPOPT_RA:
                if (len < 4) {
                    PRINT(" [bad length %u]", len);
                    break;
                }
                if (BE_U16(cp + 2) != 0)
                    PRINT(" value %u", BE_U16(cp + 2));
                break;
            default:
                break;
            }
            cp += len;
            length -= len;
        }
    }
    return;
trunc:
    PRINT("[|ip]");
}

// ---- the protocol demultiplexer --------------------------------------------
// One handler a protocol number; a handler returns true when the walk goes
// on with the (updated) next protocol.
typedef bool (*ip_demux_fn)(dissect_options *, struct ip_print_demux_state *);

static int ip_fragment_word(const struct ip_print_demux_state *ipds)
{
    return (int)(ipds->off & (IP_MF | IP_OFFMASK));
}

static bool demux_icmp(dissect_options *, struct ip_print_demux_state *ipds)
{
    icmp_print(ipds->cp, ipds->len, (const u_char *)ipds->ip, ip_fragment_word(ipds));
    return false;
}

static bool demux_igmp(dissect_options *, struct ip_print_demux_state *ipds)
{
    igmp_print(ipds->cp, ipds->len);
    return false;
}

static bool demux_ipip(dissect_options *ndo, struct ip_print_demux_state *ipds)
{
    ip_print(ndo, ipds->cp, ipds->len);
    if (!ndo->ndo_vflag)
        PRINT(" (ipip-proto-4)");
    return false;
}

static bool demux_tcp(dissect_options *, struct ip_print_demux_state *ipds)
{
    tcp_print(ipds->cp, ipds->len, (const u_char *)ipds->ip, ip_fragment_word(ipds));
    return false;
}

static bool demux_egp(dissect_options *, struct ip_print_demux_state *ipds)
{
    egp_print(ipds->cp, ipds->len);
    return false;
}

static bool demux_igrp(dissect_options *, struct ip_print_demux_state *ipds)
{
    igrp_print(ipds->cp, ipds->len, (const u_char *)ipds->ip);
    return false;
}

static bool demux_udp(dissect_options *, struct ip_print_demux_state *ipds)
{
    udp_print(ipds->cp, ipds->len, (const u_char *)ipds->ip, ip_fragment_word(ipds));
    return false;
}

static bool demux_dccp(dissect_options *, struct ip_print_demux_state *ipds)
{
    dccp_print(ipds->cp, (const u_char *)ipds->ip, ipds->len);
    return false;
}

static bool demux_ip6(dissect_options *ndo, struct ip_print_demux_state *ipds)
{
    ip6_print(ndo, ipds->cp, ipds->len);
    return false;
}

static bool demux_rsvp(dissect_options *, struct ip_print_demux_state *ipds)
{
    rsvp_print(ipds->cp, ipds->len);
    return false;
}

static bool demux_gre(dissect_options *, struct ip_print_demux_state *ipds)
{
    gre_print(ipds->cp, ipds->len);
    return false;
}

// ESP, AH and IPComp move on to the header they protect. A header claiming
// more than is left ends the walk, so the remaining length never wraps.
static bool demux_esp(dissect_options *ndo, struct ip_print_demux_state *ipds)
{
    int nh = 0, padlen = 0;
    int advance = esp_print(ndo, ipds->cp, (int)ipds->len, (const u_char *)ipds->ip, &nh, &padlen);
    ipds->advance = advance;
    if (advance <= 0 || (uint32_t)advance > ipds->len || padlen < 0 ||
        (uint32_t)padlen > ipds->len - (uint32_t)advance)
        return false;
    // The plaintext lies in ESP's private copy of the datagram.
    ipds->ip = (const struct ip *)esp_rebase((const u_char *)ipds->ip);
    ipds->cp = esp_rebase(ipds->cp) + advance;
    ipds->len -= (uint32_t)advance + (uint32_t)padlen;
    ipds->nh = (uint8_t)(nh & 0xff);
    return true;
}

static bool demux_ah(dissect_options *, struct ip_print_demux_state *ipds)
{
    // ah_print succeeds only when the fixed part, next-header byte included,
    // was captured.
    int advance = ah_print(ipds->cp);
    ipds->advance = advance;
    if (advance <= 0 || (uint32_t)advance > ipds->len)
        return false;
    ipds->nh = U8(ipds->cp);
    ipds->cp += advance;
    ipds->len -= (uint32_t)advance;
    return true;
}

static bool demux_mobile(dissect_options *, struct ip_print_demux_state *ipds)
{
    mobile_print(ipds->cp, ipds->len);
    return false;
}

static bool demux_nd(dissect_options *, struct ip_print_demux_state *ipds)
{
    PRINT(" nd %d", (int)ipds->len);
    return false;
}

static bool demux_eigrp(dissect_options *, struct ip_print_demux_state *ipds)
{
    eigrp_print(ipds->cp, ipds->len);
    return false;
}

static bool demux_ospf(dissect_options *, struct ip_print_demux_state *ipds)
{
    ospf_print(ipds->cp, ipds->len, (const u_char *)ipds->ip);
    return false;
}

// The PIM printer gives a verdict only on a wholly captured message, so
// the sum is computed only then.
static bool demux_pim(dissect_options *, struct ip_print_demux_state *ipds)
{
    u_int sum = 0;
    if (CAPTURED(ipds->cp, ipds->len)) {
        struct cksum_vec vec[1] = { { ipds->cp, (int)ipds->len } };
        sum = in_cksum(vec, 1);
    }
    pim_print(ipds->cp, ipds->len, sum);
    return false;
}

static bool demux_ipcomp(dissect_options *, struct ip_print_demux_state *ipds)
{
    int nh = 0;
    int advance = ipcomp_print(ipds->cp, &nh);
    ipds->advance = advance;
    if (advance <= 0 || (uint32_t)advance > ipds->len)
        return false;
    ipds->cp += advance;
    ipds->len -= (uint32_t)advance;
    ipds->nh = (uint8_t)(nh & 0xff);
    return true;
}

static bool demux_vrrp(dissect_options *ndo, struct ip_print_demux_state *ipds)
{
    if (!CAPTURED_SIZE(ipds->ip)) {
        PRINT("[|ip]");
        return false;
    }
    int ttl = U8(&ipds->ip->ip_ttl);
    bool carp = ndo->ndo_packettype == PT_CARP;
    if (ndo->ndo_vflag)
        PRINT("%s %s > %s: ", carp ? "carp" : "vrrp", ipaddr_string(ipds->ip->ip_src),
                 ipaddr_string(ipds->ip->ip_dst));
    if (carp)
        carp_print(ipds->cp, ipds->len, ttl);
    else
        vrrp_print(ipds->cp, ipds->len, ttl);
    return false;
}

static bool demux_pgm(dissect_options *, struct ip_print_demux_state *ipds)
{
    pgm_print(ipds->cp, ipds->len, (const u_char *)ipds->ip);
    return false;
}

static bool demux_sctp(dissect_options *, struct ip_print_demux_state *ipds)
{
    sctp_print(ipds->cp, (const u_char *)ipds->ip, ipds->len);
    return false;
}

static void print_protocol_name(dissect_options *ndo, u_int proto)
{
    const struct protoent *proto_ent;
    if (!ndo->ndo_nflag && (proto_ent = getprotobynumber((int)proto)) != nullptr)
        PRINT(" %s", proto_ent->p_name);
    else
        PRINT(" ip-proto-%d", (int)proto);
}

static bool demux_other(dissect_options *ndo, struct ip_print_demux_state *ipds)
{
    print_protocol_name(ndo, ipds->nh);
    PRINT(" %d", (int)ipds->len);
    return false;
}

struct ip_demux_row {
    uint8_t proto;
    ip_demux_fn fn;
};

static constexpr ip_demux_row ip_demux_rows[] = {
    { 1, demux_icmp },   { 2, demux_igmp },    { 4, demux_ipip },    { 6, demux_tcp },
    { 8, demux_egp },    { 9, demux_igrp },    { 17, demux_udp },    { 33, demux_dccp },
    { 41, demux_ip6 },   { 46, demux_rsvp },   { 47, demux_gre },    { 50, demux_esp },
    { 51, demux_ah },    { 55, demux_mobile }, { 77, demux_nd },     { 88, demux_eigrp },
    { 89, demux_ospf },  { 103, demux_pim },   { 108, demux_ipcomp }, { 112, demux_vrrp },
    { 113, demux_pgm },  { 132, demux_sctp },
};

static constexpr std::array<ip_demux_fn, 256> make_ip_demux_table()
{
    std::array<ip_demux_fn, 256> t{};
    for (auto &f : t)
        f = demux_other;
    for (const auto &row : ip_demux_rows)
        t[row.proto] = row.fn;
    return t;
}

static constexpr std::array<ip_demux_fn, 256> ip_demux_table = make_ip_demux_table();

// The walk ends at a terminal protocol or when an AH, ESP or IPComp header
// stops it; each of those takes at least one byte off `len`, so it ends.
void ip_print_demux(dissect_options *ndo, struct ip_print_demux_state *ipds)
{
    while (ip_demux_table[ipds->nh](ndo, ipds))
        ;
}

void ip_print_inner(dissect_options *ndo, const u_char *bp, u_int length, u_int nh, const u_char *bp2)
{
    struct ip_print_demux_state ipd = {};
    ipd.ip = (const struct ip *)bp2;
    ipd.cp = bp;
    ipd.len = length;
    ipd.nh = (uint8_t)nh;
    ip_print_demux(ndo, &ipd);
}

// ---- the header --------------------------------------------------------------
static void ip_print_1(dissect_options *ndo, const u_char *bp, u_int length)
{
    const struct ip *ip = (const struct ip *)bp;

    // Only the marker can follow when not even the version was captured.
    if (!CAPTURED(bp, 1)) {
        PRINT("[|ip]");
        return;
    }
    u_int version = IP_V(ip);
    if (version != 4) {
        PRINT("IP%u ", version);
        if (version == 6)
            PRINT(", wrong link-layer encapsulation");
    } else if (!ndo->ndo_eflag) {
        PRINT("IP ");
    }

    if (!CAPTURED_SIZE(ip)) {
        PRINT("[|ip]");
        return;
    }
    if (length < sizeof(struct ip)) {
        PRINT("truncated-ip %u", length);
        return;
    }
    u_int hlen = IP_HL(ip) * 4;
    if (hlen < sizeof(struct ip)) {
        PRINT("bad-hlen %u", hlen);
        return;
    }

    u_int len = BE_U16(ip->ip_len);
    if (length < len)
        PRINT("truncated-ip - %u bytes missing! ", len - length);
    if (len < hlen) {
        PRINT("bad-len %u", len);
        return;
    }

    // Link padding after the datagram is never decoded.
    if (BYTES_LEFT(bp) > len)
        ndo->ndo_snapend = bp + len;
    len -= hlen;

    u_int off = BE_U16(ip->ip_off);
    u_int proto = U8(&ip->ip_p);

    if (ndo->ndo_vflag) {
        u_int tos = U8(&ip->ip_tos);
        PRINT("(tos 0x%x", tos);
        switch (tos & 0x03) {
        case 1: PRINT(",ECT(1)"); break;
        case 2: PRINT(",ECT(0)"); break;
        case 3: PRINT(",CE"); break;
        default: break;
        }
        u_int ttl = U8(&ip->ip_ttl);
        if (ttl != 0)
            PRINT(", ttl %u", ttl);
        // The flag names are one-letter-like marks, shown side by side.
        PRINT(", id %u, offset %u, flags [%s], proto %s (%u)", BE_U16(ip->ip_id),
                 (off & IP_OFFMASK) * 8, bittok2str_nosep(ip_frag_values, "none", (int)(off & 0xe000)),
                 tok2str(ipproto_values, "unknown", (int)proto), proto);
        PRINT(", length %u", BE_U16(ip->ip_len));

        if (hlen > sizeof(struct ip)) {
            PRINT(", options (");
            ip_optprint(bp + sizeof(struct ip), hlen - sizeof(struct ip));
            PRINT(")");
        }

        if (!ndo->ndo_Kflag && CAPTURED(bp, hlen)) {
            struct cksum_vec vec[1] = { { bp, (int)hlen } };
            uint16_t sum = in_cksum(vec, 1);
            if (sum != 0) {
                uint16_t ip_sum = BE_U16(ip->ip_sum);
                PRINT(", bad cksum %x (->%x)!", ip_sum, in_cksum_shouldbe(ip_sum, sum));
            }
        }
        PRINT(")\n    ");
    }

    if ((off & IP_OFFMASK) == 0) {
        // Fragment zero, the first fragment included, is decoded whole.
        struct ip_print_demux_state ipd = {};
        ipd.ip = ip;
        ipd.cp = bp + hlen;
        ipd.len = len;
        ipd.off = off;
        ipd.nh = (uint8_t)proto;
        if (proto != 6 && proto != 17 && proto != 132 && proto != 33)
            PRINT("%s > %s: ", ipaddr_string(ip->ip_src), ipaddr_string(ip->ip_dst));
        ip_print_demux(ndo, &ipd);
    } else {
        if (ndo->ndo_qflag > 1)
            return;
        PRINT("%s > %s:", ipaddr_string(ip->ip_src), ipaddr_string(ip->ip_dst));
        print_protocol_name(ndo, proto);
    }
}

void ip_print(dissect_options *ndo, const u_char *bp, u_int length)
{
    if (ip_nesting >= IP_MAX_NESTING) {
        PRINT("[|ip]");
        return;
    }
    ip_nesting++;
    ip_print_1(ndo, bp, length);
    ip_nesting--;
}

// The raw-IP entry: the version nibble chooses.
void ipN_print(const u_char *bp, u_int length)
{
    if (length < 4) {
        PRINT("truncated-ip %d", (int)length);
        return;
    }
    if (!CAPTURED(bp, 1)) {
        PRINT("[|ip]");
        return;
    }
    u_int version = U8(bp) >> 4;
    switch (version) {
    case 4:
        ip_print(gndo, bp, length);
        break;
    case 6:
        ip6_print(gndo, bp, length);
        break;
    default:
        PRINT("unknown ip %d", (int)version);
        break;
    }
}
