// IS-IS (ISO 10589) PDUs and their TLVs.
#include <string.h>

#include <openssl/crypto.h>

#include "routing/osi.h"

static const struct tok isis_pdu_values[] = {
    { 15, "L1 Lan IIH" },
    { 16, "L2 Lan IIH" },
    { 17, "p2p IIH" },
    { 18, "L1 LSP" },
    { 20, "L2 LSP" },
    { 24, "L1 CSNP" },
    { 25, "L2 CSNP" },
    { 26, "L1 PSNP" },
    { 27, "L2 PSNP" },
    { 0, nullptr }
};

static const struct tok isis_iih_circuit_type_values[] = {
    { 1, "Level 1 only" },
    { 2, "Level 2 only" },
    { 3, "Level 1, Level 2" },
    { 0, nullptr }
};

static const struct tok isis_lsp_istype_values[] = {
    { 0, "Unused 0x0 (invalid)" },
    { 1, "L1 IS" },
    { 2, "Unused 0x2 (invalid)" },
    { 3, "L2 IS" },
    { 0, nullptr }
};

static const struct tok isis_tlv_values[] = {
    { 1, "Area address(es)" },
    { 2, "IS Reachability" },
    { 3, "ES Neighbor(s)" },
    { 4, "Partition DIS" },
    { 5, "Prefix Neighbors" },
    { 6, "IS Neighbor(s)" },
    { 7, "IS Neighbor(s) (variable length)" },
    { 8, "Padding" },
    { 9, "LSP entries" },
    { 10, "Authentication" },
    { 12, "Checksum" },
    { 14, "LSP Buffersize" },
    { 22, "Extended IS Reachability" },
    { 24, "IS Alias ID" },
    { 42, "DECnet Phase IV" },
    { 66, "Lucent Proprietary" },
    { 128, "IPv4 Internal Reachability" },
    { 129, "Protocols supported" },
    { 130, "IPv4 External Reachability" },
    { 131, "Inter-Domain Information Type" },
    { 132, "IPv4 Interface address(es)" },
    { 133, "IPv4 authentication (deprecated)" },
    { 134, "Traffic Engineering Router ID" },
    { 135, "Extended IPv4 Reachability" },
    { 137, "Hostname" },
    { 138, "Shared Risk Link Group" },
    { 143, "Multi-Topology-Aware Port Capability" },
    { 144, "Multi-Topology Capability" },
    { 176, "Nortel Proprietary" },
    { 177, "Nortel Proprietary" },
    { 211, "Restart Signaling" },
    { 222, "Multi Topology IS Reachability" },
    { 229, "Multi Topology" },
    { 232, "IPv6 Interface address(es)" },
    { 235, "Multi-Topology IPv4 Reachability" },
    { 236, "IPv6 reachability" },
    { 237, "Multi-Topology IP6 Reachability" },
    { 240, "Point-to-point Adjacency State" },
    { 241, "Hello PDU Sequence Number" },
    { 250, "Vendor Private" },
    { 0, nullptr }
};

static const struct tok isis_ext_is_reach_subtlv_values[] = {
    { 3, "Administrative groups" },
    { 4, "Link Local/Remote Identifier" },
    { 5, "Link Remote Identifier" },
    { 6, "IPv4 interface address" },
    { 8, "IPv4 neighbor address" },
    { 9, "Maximum link bandwidth" },
    { 10, "Reservable link bandwidth" },
    { 11, "Unreserved bandwidth" },
    { 12, "Bandwidth Constraints (old)" },
    { 18, "Traffic Engineering Metric" },
    { 19, "Link Attribute" },
    { 20, "Link Protection Type" },
    { 21, "Interface Switching Capability" },
    { 22, "Bandwidth Constraints" },
    { 29, "SPB Metric" },
    { 250, "Reserved for cisco specific extensions" },
    { 251, "Reserved for cisco specific extensions" },
    { 252, "Reserved for cisco specific extensions" },
    { 253, "Reserved for cisco specific extensions" },
    { 254, "Reserved for cisco specific extensions" },
    { 255, "Reserved for future expansion" },
    { 0, nullptr }
};

static const struct tok isis_ext_ip_reach_subtlv_values[] = {
    { 1, "32-Bit Administrative tag" },
    { 2, "64-Bit Administrative tag" },
    { 117, "Management Prefix Color" },
    { 0, nullptr }
};

static const struct tok isis_subtlv_link_attribute_values[] = {
    { 0x1, "Local Protection Available" },
    { 0x2, "Link excluded from local protection path" },
    { 0x4, "Local maintenance required" },
    { 0, nullptr }
};

static const struct tok isis_subtlv_auth_values[] = {
    { 1, "simple text password" },
    { 3, "Generic Crypto key-id" },
    { 54, "HMAC-MD5 password" },
    { 255, "Routing Domain private password" },
    { 0, nullptr }
};

static const struct tok isis_subtlv_idrp_values[] = {
    { 0, "Reserved" },
    { 1, "Routing-Domain Specific" },
    { 2, "AS Number Tag" },
    { 0, nullptr }
};

static const struct tok isis_mt_values[] = {
    { 0, "IPv4 unicast" },
    { 1, "In-Band Management" },
    { 2, "IPv6 unicast" },
    { 3, "Multicast" },
    { 4095, "Development, Experimental or Proprietary" },
    { 0, nullptr }
};

static const struct tok isis_mt_flag_values[] = {
    { 0x4000, "ATT bit set" },
    { 0x8000, "Overload bit set" },
    { 0, nullptr }
};

static const struct tok isis_is_reach_virtual_values[] = {
    { 0, "IsNotVirtual" },
    { 1, "IsVirtual" },
    { 0, nullptr }
};

static const struct tok isis_ptp_adjancey_values[] = {
    { 0, "Up" },
    { 1, "Initializing" },
    { 2, "Down" },
    { 0, nullptr }
};

static const struct tok isis_restart_flag_values[] = {
    { 0x1, "Restart Request" },
    { 0x2, "Restart Acknowledgement" },
    { 0x4, "Suppress adjacency advertisement" },
    { 0, nullptr }
};

static const struct tok isis_mt_port_cap_subtlv_values[] = {
    { 4, "SPB MCID" },
    { 5, "SPB Digest" },
    { 6, "SPB BVID" },
    { 0, nullptr }
};

static const struct tok isis_mt_capability_subtlv_values[] = {
    { 1, "SPB Instance" },
    { 3, "SPBM Service Identifier and Unicast Address" },
    { 0, nullptr }
};

// The PDU being walked: the range the authentication and checksum TLVs
// cover, and whether it is an LSP (whose lifetime and checksum count as
// zero for them).
struct isis_pdu {
    const u_char *start;
    u_int length;
    bool lsp;
};

// Results of a TLV value printer.
enum { TLV_OK = 1, TLV_TRUNC = 0, TLV_DUMP_FAILED = -1, TLV_END = 2 };

static const char *isis_print_id(const u_char *cp, int id_len)
{
    static char id[21];
    int n = snprintf(id, sizeof id, "%02x%02x.%02x%02x.%02x%02x", cp[0], cp[1], cp[2], cp[3], cp[4], cp[5]);
    if (id_len >= 7)
        n += snprintf(id + n, sizeof id - (size_t)n, ".%02x", cp[6]);
    if (id_len == 8)
        snprintf(id + n, sizeof id - (size_t)n, "-%02x", cp[7]);
    return id;
}

static double bw_mbps(const u_char *p)
{
    uint32_t w = BE_U32(p);
    float f;
    memcpy(&f, &w, sizeof f);
    return (double)(f * 8.0f / 1000000.0f);
}

static void isis_print_metric_block(const u_char *mb)
{
    PRINT(", Default Metric: %d, %s", U8(mb) & 0x3f, (U8(mb) & 0x40) ? "External" : "Internal");
    if (!(U8(mb + 1) & 0x80))
        PRINT("\n\t\t  Delay Metric: %d, %s", U8(mb + 1) & 0x3f, (U8(mb + 1) & 0x40) ? "External" : "Internal");
    if (!(U8(mb + 2) & 0x80))
        PRINT("\n\t\t  Expense Metric: %d, %s", U8(mb + 2) & 0x3f, (U8(mb + 2) & 0x40) ? "External" : "Internal");
    if (!(U8(mb + 3) & 0x80))
        PRINT("\n\t\t  Error Metric: %d, %s", U8(mb + 3) & 0x3f, (U8(mb + 3) & 0x40) ? "External" : "Internal");
}

// 2, or 0 when not captured.
static int isis_print_mtid(const u_char *tptr, const char *ident)
{
    if (!CAPTURED(tptr, 2))
        return 0;
    u_int v = BE_U16(tptr);
    PRINT("%s%s", ident, tok2str(isis_mt_values, "Reserved for IETF Consensus", (int)(v & 0xfff)));
    PRINT(" Topology (0x%03x), Flags: [%s]", v & 0xfff, bittok2str(isis_mt_flag_values, "none", (int)(v & 0xf000)));
    return 2;
}

static int isis_print_is_reach_subtlv(const u_char *tptr, u_int subt, u_int subl, const char *ident)
{
    PRINT("%s%s subTLV #%u, length: %u", ident, tok2str(isis_ext_is_reach_subtlv_values, "unknown", (int)subt), subt,
          subl);
    if (!CAPTURED(tptr, subl)) {
        PRINT("%spacket exceeded snapshot", ident);
        return 0;
    }
    switch (subt) {
    case 3:
    case 4:
    case 5:
        if (subl >= 4) {
            PRINT(", 0x%08x", BE_U32(tptr));
            if (subl == 8)
                PRINT(", 0x%08x", BE_U32(tptr + 4));
        }
        break;
    case 6:
    case 8:
        if (subl >= 4)
            PRINT(", %s", ipaddr_string(tptr));
        break;
    case 9:
    case 10:
        if (subl >= 4)
            PRINT(", %.3f Mbps", bw_mbps(tptr));
        break;
    case 11:
        if (subl >= 32)
            for (u_int te_class = 0; te_class < 8; te_class++)
                PRINT("%s  TE-Class %u: %.3f Mbps", ident, te_class, bw_mbps(tptr + te_class * 4));
        break;
    case 12:
    case 22:
        // The model byte comes first; an empty value has none.
        if (subl >= 1) {
            PRINT("%sBandwidth Constraints Model ID: %s (%u)", ident,
                  tok2str(diffserv_te_bc_values, "unknown", U8(tptr)), U8(tptr));
            for (u_int i = 0; i < (subl - 1) / 4; i++)
                PRINT("%s  Bandwidth constraint CT%u: %.3f Mbps", ident, i, bw_mbps(tptr + 1 + 4 * i));
        }
        break;
    case 18:
        if (subl >= 3)
            PRINT(", %u", BE_U24(tptr));
        break;
    case 19:
        if (subl == 2)
            PRINT(", [ %s ] (0x%04x)", bittok2str(isis_subtlv_link_attribute_values, "Unknown", BE_U16(tptr)),
                  BE_U16(tptr));
        break;
    case 20:
        if (subl >= 2)
            PRINT(", %s, Priority %u", bittok2str(gmpls_link_prot_values, "none", U8(tptr)), U8(tptr + 1));
        break;
    case 21: {
        if (subl < 36)
            break;
        u_int cap = U8(tptr);
        PRINT("%s  Interface Switching Capability:%s", ident, tok2str(gmpls_switch_cap_values, "Unknown", (int)cap));
        PRINT(", LSP Encoding: %s", tok2str(gmpls_encoding_values, "Unknown", U8(tptr + 1)));
        PRINT("%s  Max LSP Bandwidth:", ident);
        for (int level = 0; level < 8; level++)
            PRINT("%s    priority level %d: %.3f Mbps", ident, level, bw_mbps(tptr + 4 + 4 * level));
        // The capability-specific part is read only within the value.
        if (cap >= 1 && cap <= 4) {
            if (subl >= 42) {
                PRINT("%s  Min LSP Bandwidth: %.3f Mbps", ident, bw_mbps(tptr + 36));
                PRINT("%s  Interface MTU: %u", ident, BE_U16(tptr + 40));
            }
        } else if (cap == 100) {
            if (subl >= 41) {
                PRINT("%s  Min LSP Bandwidth: %.3f Mbps", ident, bw_mbps(tptr + 36));
                PRINT("%s  Indication %s", ident,
                      tok2str(gmpls_switch_cap_tsc_indication_values, "Unknown (%u)", U8(tptr + 40)));
            }
        } else if (subl > 36) {
            if (!print_unknown_data(tptr + 36, "\n\t\t    ", (int)(subl - 36)))
                return 0;
        }
        break;
    }
    case 29:
        if (subl >= 6) {
            PRINT(", LM: %u", BE_U24(tptr));
            PRINT(", P: %u", U8(tptr + 3));
            PRINT(", P-ID: %u", BE_U16(tptr + 4));
        }
        break;
    default:
        return print_unknown_data(tptr, "\n\t\t    ", (int)subl);
    }
    return 1;
}

// The bytes an extended IS reachability (or alias, type 24) entry takes, or
// 0; `avail` is what is left of the TLV, at least the entry's fixed part.
// The sub-TLV list ends where the entry says or, when that claims more, at
// the end of the TLV. A sub-TLV that does not fit in what is left of the
// list is reported, its value unread, and ends the list.
static u_int isis_print_ext_is_reach(const u_char *tptr, const char *ident, int tlv_type, u_int avail)
{
    char ident_buffer[20];
    const u_char *p = tptr;

    if (!CAPTURED(p, 7))
        return 0;
    PRINT("%sIS Neighbor: %s", ident, isis_print_id(p, 7));
    p += 7;
    if (tlv_type != 24) {
        if (!CAPTURED(p, 3))
            return 0;
        PRINT(", Metric: %d", (int)BE_U24(p));
        p += 3;
    }
    if (!CAPTURED(p, 1))
        return 0;
    u_int s = U8(p++);
    PRINT(", %ssub-TLVs present", s ? "" : "no ");
    if (s == 0)
        return (u_int)(p - tptr);
    PRINT(" (%u)", s);
    snprintf(ident_buffer, sizeof ident_buffer, "%s  ", ident);
    u_int fixed = (u_int)(p - tptr);
    u_int room = avail > fixed ? avail - fixed : 0;
    u_int left = s <= room ? s : room;
    bool overrun = s > room;
    while (left > 0) {
        if (left < 2) {
            overrun = true;
            break;
        }
        if (!CAPTURED(p, 2))
            return 0;
        u_int subt = U8(p), subl = U8(p + 1);
        if (2 + subl > left) {
            PRINT("%s%s subTLV #%u, length: %u", ident_buffer,
                  tok2str(isis_ext_is_reach_subtlv_values, "unknown", (int)subt), subt, subl);
            overrun = true;
            break;
        }
        if (!isis_print_is_reach_subtlv(p + 2, subt, subl, ident_buffer))
            return 0;
        p += 2 + subl;
        left -= 2 + subl;
    }
    if (overrun)
        PRINT(", (malformed subTLV) ");
    return fixed + s;
}

static int isis_print_ip_reach_subtlv(const u_char *tptr, u_int subt, u_int subl, const char *ident)
{
    PRINT("%s%s subTLV #%u, length: %u", ident, tok2str(isis_ext_ip_reach_subtlv_values, "unknown", (int)subt), subt,
          subl);
    if (!CAPTURED(tptr, subl)) {
        PRINT("%spacket exceeded snapshot", ident);
        return 0;
    }
    switch (subt) {
    case 1:
    case 117:
        for (u_int i = 0; i + 4 <= subl; i += 4)
            PRINT(", 0x%08x (=%u)", BE_U32(tptr + i), BE_U32(tptr + i));
        break;
    case 2:
        for (u_int i = 0; i + 8 <= subl; i += 8)
            PRINT(", 0x%08x%08x", BE_U32(tptr + i), BE_U32(tptr + i + 4));
        break;
    default:
        return print_unknown_data(tptr, "\n\t\t    ", (int)subl);
    }
    return 1;
}

// The bytes an extended IPv4 or IPv6 reachability entry takes, or 0; `avail`
// is what is left of the TLV. An entry whose fixed part does not fit in the
// TLV is not read and takes all of `avail`.
static u_int isis_print_extd_ip_reach(const u_char *tptr, const char *ident, bool ipv6, u_int avail)
{
    char ident_buffer[20];
    u_char prefix[16];
    const u_char *p = tptr;
    u_int ctrl, plen;

    if (avail < (ipv6 ? 6u : 5u))
        return avail;
    if (!CAPTURED(p, 4))
        return 0;
    uint32_t metric = BE_U32(p);
    p += 4;
    if (!ipv6) {
        if (!CAPTURED(p, 1))
            return 0;
        ctrl = U8(p++);
        plen = ctrl & 0x3f;
        if (plen > 32) {
            PRINT("%sIPv4 prefix: bad bit length %u", ident, plen);
            return 0;
        }
    } else {
        if (!CAPTURED(p, 2))
            return 0;
        ctrl = U8(p);
        plen = U8(p + 1);
        p += 2;
        if (plen > 128) {
            PRINT("%sIPv6 prefix: bad bit length %u", ident, plen);
            return 0;
        }
    }
    u_int nbytes = (plen + 7) / 8;
    if (nbytes > avail - (u_int)(p - tptr))
        return avail;
    if (!CAPTURED(p, nbytes))
        return 0;
    memset(prefix, 0, sizeof prefix);
    memcpy(prefix, p, nbytes);
    p += nbytes;
    if (!ipv6)
        PRINT("%sIPv4 prefix: %15s/%u", ident, ipaddr_string(prefix), plen);
    else
        PRINT("%sIPv6 prefix: %s/%u", ident, ip6addr_string(prefix), plen);
    PRINT(", Distribution: %s, Metric: %u", (ctrl & 0x80) ? "down" : "up", metric);
    bool sub;
    if (!ipv6) {
        sub = (ctrl & 0x40) != 0;
        if (sub)
            PRINT(", sub-TLVs present");
    } else {
        sub = (ctrl & 0x20) != 0;
        PRINT(", %s%s", (ctrl & 0x40) ? "External" : "Internal", sub ? ", sub-TLVs present" : "");
    }
    u_int used = (u_int)(p - tptr);
    if (sub) {
        if (used == avail) {
            // the sub-TLV length byte lies past the TLV
            PRINT(", (malformed subTLV) ");
            return avail;
        }
        if (!CAPTURED(p, 1))
            return 0;
        u_int s = U8(p++);
        PRINT(" (%u)", s);
        used += 1;
        u_int room = avail - used;
        u_int left = s <= room ? s : room;
        bool overrun = s > room;
        used += s;
        snprintf(ident_buffer, sizeof ident_buffer, "%s  ", ident);
        while (left > 0) {
            if (left < 2) {
                overrun = true;
                break;
            }
            if (!CAPTURED(p, 2))
                return 0;
            u_int subt = U8(p), subl = U8(p + 1);
            if (2 + subl > left) {
                PRINT("%s%s subTLV #%u, length: %u", ident_buffer,
                      tok2str(isis_ext_ip_reach_subtlv_values, "unknown", (int)subt), subt, subl);
                overrun = true;
                break;
            }
            if (!isis_print_ip_reach_subtlv(p + 2, subt, subl, ident_buffer))
                return 0;
            p += 2 + subl;
            left -= 2 + subl;
        }
        if (overrun)
            PRINT(", (malformed subTLV) ");
    }
    return used;
}

// 1, or 0 on a short or uncaptured entry.
static int isis_print_tlv_ip_reach(const u_char *cp, const char *ident, int length)
{
    while (length > 0) {
        if (length < 12) {
            PRINT("short IPv4 Reachability (%d vs %lu)", length, (unsigned long)12);
            return 0;
        }
        if (!CAPTURED(cp, 12))
            return 0;
        int plen = mask2plen(BE_U32(cp + 8));
        if (plen == -1)
            PRINT("%sIPv4 prefix: %s mask %s", ident, ipaddr_string(cp + 4), ipaddr_string(cp + 8));
        else
            PRINT("%sIPv4 prefix: %15s/%u", ident, ipaddr_string(cp + 4), (u_int)plen);
        PRINT(", Distribution: %s, Metric: %u, %s", (U8(cp) & 0x80) ? "down" : "up", U8(cp) & 0x3f,
              (U8(cp) & 0x40) ? "External" : "Internal");
        if (!(U8(cp + 1) & 0x80))
            PRINT("%s  Delay Metric: %u, %s", ident, U8(cp + 1) & 0x3f, (U8(cp + 1) & 0x40) ? "External" : "Internal");
        if (!(U8(cp + 2) & 0x80))
            PRINT("%s  Expense Metric: %u, %s", ident, U8(cp + 2) & 0x3f,
                  (U8(cp + 2) & 0x40) ? "External" : "Internal");
        if (!(U8(cp + 3) & 0x80))
            PRINT("%s  Error Metric: %u, %s", ident, U8(cp + 3) & 0x3f, (U8(cp + 3) & 0x40) ? "External" : "Internal");
        length -= 12;
        cp += 12;
    }
    return 1;
}

static void isis_print_mcid(const u_char *m)
{
    PRINT("ID: %d, Name: ", U8(m));
    fn_printzp(m + 1, 32, nullptr);
    PRINT("\n\t              Lvl: %d", BE_U16(m + 33));
    PRINT(", Digest: ");
    for (int i = 0; i < 16; i++)
        PRINT("%.2x ", U8(m + 35 + i));
}

// 0 at the end, 1 after a truncation message. Each sub-TLV is stepped over
// by its own length, within what is left.
static int isis_print_mt_port_cap_subtlv(const u_char *tptr, u_int len)
{
    while (len >= 2) {
        if (!CAPTURED(tptr, 2))
            goto trunc;
        {
            u_int stlv_type = U8(tptr), stlv_len = U8(tptr + 1);
            PRINT("\n\t       %s subTLV #%u, length: %u",
                  tok2str(isis_mt_port_cap_subtlv_values, "unknown", (int)stlv_type), stlv_type, stlv_len);
            tptr += 2;
            len -= 2;
            if (stlv_len > len)
                stlv_len = len;
            switch (stlv_type) {
            case 4:
                if (stlv_len < 102)
                    break;
                if (!CAPTURED(tptr, 102))
                    goto trunc;
                PRINT("\n\t         MCID: ");
                isis_print_mcid(tptr);
                PRINT("\n\t         AUX-MCID: ");
                isis_print_mcid(tptr + 51);
                break;
            case 5:
                if (stlv_len < 33)
                    break;
                if (!CAPTURED(tptr, 33))
                    goto trunc;
                PRINT("\n\t        RES: %d V: %d A: %d D: %d", U8(tptr) >> 5, (U8(tptr) >> 4) & 0x1,
                      (U8(tptr) >> 2) & 0x3, U8(tptr) & 0x3);
                PRINT("\n\t         Digest: ");
                for (int i = 0; i < 8; i++) {
                    PRINT("%08x ", BE_U32(tptr + 1 + 4 * i));
                    if (i == 3)
                        PRINT("\n\t                 ");
                }
                break;
            case 6:
                if (!CAPTURED(tptr, stlv_len))
                    goto trunc;
                for (u_int i = 0; i + 6 <= stlv_len; i += 6)
                    PRINT("\n\t           ECT: %08x BVID: %d, U:%01x M:%01x ", BE_U32(tptr + i),
                          BE_U16(tptr + i + 4) >> 4, (BE_U16(tptr + i + 4) >> 3) & 0x1,
                          (BE_U16(tptr + i + 4) >> 2) & 0x1);
                break;
            default:
                break;
            }
            tptr += stlv_len;
            len -= stlv_len;
        }
    }
    return 0;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
    return 1;
}

static int isis_print_mt_capability_subtlv(const u_char *tptr, u_int len)
{
    while (len >= 2) {
        if (!CAPTURED(tptr, 2))
            goto trunc;
        {
            u_int stlv_type = U8(tptr), stlv_len = U8(tptr + 1);
            PRINT("\n\t      %s subTLV #%u, length: %u",
                  tok2str(isis_mt_capability_subtlv_values, "unknown", (int)stlv_type), stlv_type, stlv_len);
            tptr += 2;
            len -= 2;
            if (stlv_len > len)
                stlv_len = len;
            const u_char *v = tptr;
            switch (stlv_type) {
            case 1: {
                if (stlv_len < 19)
                    break;
                if (!CAPTURED(v, 19))
                    goto trunc;
                PRINT("\n\t        CIST Root-ID: %08x", BE_U32(v));
                PRINT(" %08x", BE_U32(v + 4));
                PRINT(", Path Cost: %08x", BE_U32(v + 8));
                PRINT(", Prio: %d", BE_U16(v + 12));
                PRINT("\n\t        RES: %d", BE_U16(v + 14) >> 5);
                PRINT(", V: %d", (U8(v + 15) >> 4) & 0x1);
                PRINT(", SPSource-ID: %d", (int)(BE_U32(v + 14) & 0x000fffff));
                PRINT(", No of Trees: %x", U8(v + 18));
                u_int trees = U8(v + 18);
                u_int left = stlv_len - 19;
                const u_char *t = v + 19;
                // Trees are read only while whole ones remain.
                while (trees-- > 0 && left >= 8) {
                    if (!CAPTURED(t, 8))
                        goto trunc;
                    PRINT("\n\t         U:%d, M:%d, A:%d, RES:%d", U8(t) >> 7, (U8(t) >> 6) & 0x1, (U8(t) >> 5) & 0x1,
                          U8(t) & 0x1f);
                    PRINT(", ECT: %08x", BE_U32(t + 1));
                    PRINT(", BVID: %d, SPVID: %d", (int)(BE_U24(t + 5) >> 12), (int)(BE_U24(t + 5) & 0xfff));
                    t += 8;
                    left -= 8;
                }
                break;
            }
            case 3: {
                if (stlv_len < 8)
                    break;
                if (!CAPTURED(v, 8))
                    goto trunc;
                PRINT("\n\t        BMAC: %08x", BE_U32(v));
                PRINT("%04x", BE_U16(v + 4));
                PRINT(", RES: %d, VID: %d", BE_U16(v + 6) >> 12, BE_U16(v + 6) & 0xfff);
                for (u_int i = 8; i + 4 <= stlv_len; i += 4) {
                    if (!CAPTURED(v + i, 4))
                        goto trunc;
                    uint32_t w = BE_U32(v + i);
                    PRINT("\n\t        T: %d, R: %d, RES: %d, ISID: %d", (int)(w >> 31), (int)((w >> 30) & 0x1),
                          (int)((w >> 24) & 0x3f), (int)(w & 0xffffff));
                }
                break;
            }
            default:
                break;
            }
            tptr += stlv_len;
            len -= stlv_len;
        }
    }
    return 0;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
    return 1;
}

// A private copy of the PDU with the fields its digest and checksum TLVs
// count as zero (an LSP's remaining lifetime and checksum) zeroed; the
// captured packet itself is never written.
static u_char isis_copy[65536];

static const u_char *isis_zeroed_copy(const isis_pdu *pdu)
{
    memcpy(isis_copy, pdu->start, pdu->length);
    if (pdu->lsp && pdu->length >= 26) {
        memset(isis_copy + 10, 0, 2);
        memset(isis_copy + 24, 0, 2);
    }
    return isis_copy;
}

// HMAC-MD5 of the PDU with the 16-byte digest at `digest` counted as zero.
static int isis_check_hmac_md5(const isis_pdu *pdu, const u_char *digest)
{
    if (gndo->ndo_sigsecret == nullptr || !CAPTURED(pdu->start, pdu->length) || pdu->length > sizeof isis_copy)
        return CANT_CHECK_SIGNATURE;
    size_t off = (size_t)(digest - pdu->start);
    if (digest < pdu->start || off + 16 > pdu->length)
        return CANT_CHECK_SIGNATURE;
    u_char *copy = (u_char *)isis_zeroed_copy(pdu);
    memset(copy + off, 0, 16);
    u_char computed[16];
    signature_compute_hmac_md5(copy, (int)pdu->length, (unsigned char *)gndo->ndo_sigsecret,
                               (unsigned int)strlen(gndo->ndo_sigsecret), computed);
    return CRYPTO_memcmp(computed, digest, 16) == 0 ? SIGNATURE_VALID : SIGNATURE_INVALID;
}

static int isis_print_auth(const u_char *tptr, u_int len, const isis_pdu *pdu)
{
    NEED(tptr, 1);
    {
        u_int auth_type = U8(tptr);
        PRINT("\n\t      %s: ", tok2str(isis_subtlv_auth_values, "unknown Authentication type 0x%02x", (int)auth_type));
        const u_char *v = tptr + 1;
        u_int vlen = len - 1;
        switch (auth_type) {
        case 1:
            NEED(v, vlen);
            fn_printn(v, vlen, nullptr);
            break;
        case 54: {
            NEED(v, vlen);
            for (u_int i = 0; i < vlen; i++)
                PRINT("%02x", U8(v + i));
            if (len != 17)
                PRINT(", (malformed subTLV) ");
            // Only a digest of its own size is checked.
            int verdict = len == 17 ? isis_check_hmac_md5(pdu, v) : CANT_CHECK_SIGNATURE;
            PRINT(" (%s)", tok2str(signature_check_values, "Unknown", verdict));
            break;
        }
        case 3:
            if (vlen < 2)
                break;
            NEED(v, vlen);
            PRINT("%u, password: ", BE_U16(v));
            for (u_int i = 2; i < vlen; i++)
                PRINT("%02x", U8(v + i));
            break;
        default:
            if (!print_unknown_data(v, "\n\t\t  ", (int)vlen))
                return TLV_DUMP_FAILED;
            break;
        }
    }
    return TLV_OK;
trunc:
    return TLV_TRUNC;
}

// One TLV value of `len` bytes (at least 1).
static int isis_print_tlv(u_int type, const u_char *tptr, u_int len, const isis_pdu *pdu)
{
    static const char ident[] = "\n\t      ";
    u_int r = len;
    u_int n;

    switch (type) {
    case 1: {
        NEED(tptr, 1);
        u_int a = U8(tptr);
        while (r != 0 && a < r) {
            NEED(tptr + 1, a);
            PRINT("\n\t      Area address (length: %u): %s", a, isonsap_string(tptr + 1, (int)a));
            r -= a + 1;
            tptr += a + 1;
            if (r == 0)
                break;
            NEED(tptr, 1);
            a = U8(tptr);
        }
        break;
    }
    case 2:
        NEED(tptr, 1);
        PRINT("\n\t      %s", tok2str(isis_is_reach_virtual_values, "bogus virtual flag 0x%02x", U8(tptr)));
        // Entries follow the flag byte.
        for (tptr++, r--; r >= 11; tptr += 11, r -= 11) {
            NEED(tptr, 11);
            PRINT("\n\t      IS Neighbor: %s", isis_print_id(tptr + 4, 7));
            isis_print_metric_block(tptr);
        }
        break;
    case 3:
        for (; r >= 10; tptr += 10, r -= 10) {
            NEED(tptr, 10);
            PRINT("\n\t      ES Neighbor: %s", isis_print_id(tptr + 4, 6));
            isis_print_metric_block(tptr);
        }
        break;
    case 4:
        for (; r >= 6; tptr += 6, r -= 6) {
            NEED(tptr, 6);
            PRINT("\n\t      %s", isis_print_id(tptr, 6));
        }
        break;
    case 5:
        if (r >= 4) {
            NEED(tptr, 4);
            PRINT("\n\t      Metric Block");
            isis_print_metric_block(tptr);
            tptr += 4;
            r -= 4;
        }
        // Each prefix takes its length byte and the bytes it prints.
        while (r > 0) {
            NEED(tptr, 1);
            u_int p = U8(tptr);
            if (p < 2) {
                PRINT("\n\t\tAddress: prefix length %u < 2", p);
                break;
            }
            r -= 1;
            tptr += 1;
            if (r < p / 2)
                break;
            NEED(tptr, p / 2);
            PRINT("\n\t\tAddress: %s/%u", isonsap_string(tptr, (int)(p / 2)), p * 4);
            tptr += p / 2;
            r -= p / 2;
        }
        break;
    case 6:
        for (; r >= 6; tptr += 6, r -= 6) {
            NEED(tptr, 6);
            PRINT("\n\t      SNPA: %s", isis_print_id(tptr, 6));
        }
        break;
    case 7: {
        NEED(tptr, 1);
        if (len < 3)
            goto trunc;
        u_int alen = U8(tptr);
        if (alen == 0) {
            PRINT("\n\t      LAN address length 0 bytes (invalid)");
            break;
        }
        // LAN addresses are MAC addresses.
        if (alen != 6) {
            PRINT("\n\t      LAN address length %u bytes (invalid)", alen);
            break;
        }
        PRINT("\n\t      LAN address length %u bytes ", alen);
        for (tptr++, r--; r >= alen; tptr += alen, r -= alen) {
            NEED(tptr, alen);
            PRINT("\n\t\tIS Neighbor: %s", isis_print_id(tptr, 6));
        }
        break;
    }
    case 8:
        break;
    case 9:
        for (; r >= 16; tptr += 16, r -= 16) {
            NEED(tptr, 16);
            PRINT("\n\t      lsp-id: %s", isis_print_id(tptr + 2, 8));
            PRINT(", seq: 0x%08x", BE_U32(tptr + 10));
            PRINT(", lifetime: %5ds", BE_U16(tptr));
            PRINT(", chksum: 0x%04x", BE_U16(tptr + 14));
        }
        break;
    case 10:
        return isis_print_auth(tptr, len, pdu);
    case 12:
        if (r >= 2) {
            NEED(tptr, 2);
            uint16_t cksum = BE_U16(tptr);
            PRINT("\n\t      checksum: 0x%04x ", cksum);
            u_int off = (u_int)(tptr - pdu->start);
            if (cksum == 0 || !CAPTURED(pdu->start, pdu->length) || pdu->length > sizeof isis_copy) {
                PRINT("(unverified)");
            } else {
                uint16_t calc = create_osi_cksum(isis_zeroed_copy(pdu), (int)off, (int)pdu->length);
                if (calc == cksum)
                    PRINT(" (correct)");
                else
                    PRINT(" (incorrect should be 0x%04x)", calc);
            }
        }
        break;
    case 14:
        if (r >= 2) {
            NEED(tptr, 2);
            PRINT("\n\t      LSP Buffersize: %u", BE_U16(tptr));
        }
        break;
    case 22:
    case 24:
        while (r >= (type == 22 ? 11u : 8u)) {
            n = isis_print_ext_is_reach(tptr, ident, (int)type, r);
            if (n == 0)
                goto trunc;
            if (n >= r)
                break;
            tptr += n;
            r -= n;
        }
        break;
    case 222:
        if (r < 2 || !isis_print_mtid(tptr, ident))
            goto trunc;
        tptr += 2;
        r -= 2;
        // An entry without sub-TLVs takes 11 bytes after the topology.
        while (r >= 11) {
            n = isis_print_ext_is_reach(tptr, ident, (int)type, r);
            if (n == 0)
                goto trunc;
            if (n >= r)
                break;
            tptr += n;
            r -= n;
        }
        break;
    case 128:
    case 130:
        if (!isis_print_tlv_ip_reach(tptr, ident, (int)len))
            return TLV_END;
        break;
    case 135:
    case 235:
    case 236:
    case 237: {
        if (type == 235 || type == 237) {
            if (r < 2 || !isis_print_mtid(tptr, ident))
                goto trunc;
            tptr += 2;
            r -= 2;
        }
        bool v6 = type == 236 || type == 237;
        while (r > 0) {
            n = isis_print_extd_ip_reach(tptr, ident, v6, r);
            if (n == 0)
                goto trunc;
            if (n >= r)
                break;
            tptr += n;
            r -= n;
        }
        break;
    }
    case 129:
        PRINT("\n\t      NLPID(s): ");
        for (u_int i = 0; i < len; i++) {
            NEED(tptr + i, 1);
            PRINT("%s%s (0x%02x)", i ? ", " : "", tok2str(nlpid_values, "unknown", U8(tptr + i)), U8(tptr + i));
        }
        break;
    case 131:
        NEED(tptr, 1);
        PRINT("\n\t      Inter-Domain Information Type: %s",
              tok2str(isis_subtlv_idrp_values, "Unknown (0x%02x)", U8(tptr)));
        if (U8(tptr) == 2) {
            if (len >= 3) {
                NEED(tptr + 1, 2);
                PRINT("AS Number: %u", BE_U16(tptr + 1));
            }
        } else if (!print_unknown_data(tptr + 1, "\n\t      ", (int)(len - 1))) {
            return TLV_DUMP_FAILED;
        }
        break;
    case 132:
        for (; r >= 4; tptr += 4, r -= 4) {
            NEED(tptr, 4);
            PRINT("\n\t      IPv4 interface address: %s", ipaddr_string(tptr));
        }
        break;
    case 134:
        if (r >= 4) {
            NEED(tptr, 4);
            PRINT("\n\t      Traffic Engineering Router ID: %s", ipaddr_string(tptr));
        }
        break;
    case 137:
        PRINT("\n\t      Hostname: ");
        NEED(tptr, len);
        fn_printn(tptr, len, nullptr);
        break;
    case 138:
        if (r < 7)
            break;
        NEED(tptr, 7);
        PRINT("\n\t      IS Neighbor: %s", isis_print_id(tptr, 7));
        tptr += 7;
        r -= 7;
        if (r < 1)
            break;
        NEED(tptr, 1);
        PRINT(", Flags: [%s]", (U8(tptr) & 0x01) ? "numbered" : "unnumbered");
        tptr++;
        r--;
        if (r < 4)
            break;
        NEED(tptr, 4);
        PRINT("\n\t      IPv4 interface address: %s", ipaddr_string(tptr));
        tptr += 4;
        r -= 4;
        if (r < 4)
            break;
        NEED(tptr, 4);
        PRINT("\n\t      IPv4 neighbor address: %s", ipaddr_string(tptr));
        tptr += 4;
        r -= 4;
        for (; r >= 4; tptr += 4, r -= 4) {
            NEED(tptr, 4);
            PRINT("\n\t      Link-ID: 0x%08x", BE_U32(tptr));
        }
        break;
    case 143:
        if (r < 2)
            break;
        NEED(tptr, 2);
        PRINT("\n\t       RES: %d, MTID(s): %d", BE_U16(tptr) >> 12, BE_U16(tptr) & 0x0fff);
        if (r > 2 && isis_print_mt_port_cap_subtlv(tptr + 2, r - 2))
            return TLV_END;
        break;
    case 144:
        if (r < 2)
            break;
        NEED(tptr, 2);
        PRINT("\n\t      O: %d, RES: %d, MTID(s): %d", BE_U16(tptr) >> 15, (BE_U16(tptr) >> 12) & 0x7,
              BE_U16(tptr) & 0x0fff);
        if (r > 2 && isis_print_mt_capability_subtlv(tptr + 2, r - 2))
            return TLV_END;
        break;
    case 211:
        NEED(tptr, 1);
        PRINT("\n\t      Flags [%s]", bittok2str(isis_restart_flag_values, "none", U8(tptr)));
        if (r >= 3) {
            NEED(tptr + 1, 2);
            PRINT(", Remaining holding time %us", BE_U16(tptr + 1));
            if (r - 3 == 6) {
                NEED(tptr + 3, 6);
                PRINT(", for %s", isis_print_id(tptr + 3, 6));
            }
        }
        break;
    case 229:
        if (len < 2)
            break;
        for (; r > 1; tptr += 2, r -= 2)
            if (!isis_print_mtid(tptr, ident))
                goto trunc;
        break;
    case 232:
        for (; r >= 16; tptr += 16, r -= 16) {
            NEED(tptr, 16);
            PRINT("\n\t      IPv6 interface address: %s", ip6addr_string(tptr));
        }
        break;
    case 240:
        NEED(tptr, 1);
        PRINT("\n\t      Adjacency State: %s (%u)", tok2str(isis_ptp_adjancey_values, "unknown", U8(tptr)), U8(tptr));
        r -= 1;
        if (r >= 4) {
            NEED(tptr + 1, 4);
            PRINT("\n\t      Extended Local circuit-ID: 0x%08x", BE_U32(tptr + 1));
            r -= 4;
            if (r >= 6) {
                NEED(tptr + 5, 6);
                PRINT("\n\t      Neighbor System-ID: %s", isis_print_id(tptr + 5, 6));
                r -= 6;
                if (r >= 4) {
                    NEED(tptr + 11, 4);
                    PRINT("\n\t      Neighbor Extended Local circuit-ID: 0x%08x", BE_U32(tptr + 11));
                }
            }
        }
        break;
    case 241:
        if (r >= 4) {
            NEED(tptr, 4);
            PRINT("\n\t      Sequence number: %u", BE_U32(tptr));
        }
        break;
    case 250:
        if (r >= 3) {
            NEED(tptr, 3);
            PRINT("\n\t      Vendor: %s (%u)", tok2str(oui_values, "Unknown", (int)BE_U24(tptr)), BE_U24(tptr));
            if (!print_unknown_data(tptr + 3, "\n\t\t", (int)(r - 3)))
                return TLV_DUMP_FAILED;
        }
        break;
    default:
        if (gndo->ndo_vflag == 1 && !print_unknown_data(tptr, "\n\t\t", (int)len))
            return TLV_DUMP_FAILED;
        break;
    }
    return TLV_OK;
trunc:
    return TLV_TRUNC;
}

int isis_print(const u_char *p, u_int length)
{
    const char *sep = gndo->ndo_eflag ? "" : ", ";

    if (!CAPTURED(p, 8)) {
        PRINT("[|isis]");
        return 1;
    }
    u_int fixed_len = U8(p + 1), version = U8(p + 2), id_length = U8(p + 3), pdu_type = U8(p + 4);
    u_int pdu_version = U8(p + 5), max_area = U8(p + 7);

    if (!gndo->ndo_eflag)
        PRINT("IS-IS");
    if (version != 1) {
        PRINT("version %d packet not supported", (int)version);
        return 0;
    }
    if (id_length != 0 && id_length != 6) {
        PRINT("system ID length of %d is not supported", (int)id_length);
        return 0;
    }
    if (pdu_version != 1) {
        PRINT("version %d packet not supported", (int)pdu_version);
        return 0;
    }
    if (max_area == 255) {
        PRINT("bad packet -- 255 areas");
        return 0;
    }
    u_int area = max_area ? max_area : 3;
    const u_char *h = p + 8;

    if (gndo->ndo_vflag < 1) {
        PRINT("%s%s", sep, tok2str(isis_pdu_values, "unknown PDU-Type %u", (int)pdu_type));
        switch (pdu_type) {
        case 15:
        case 16:
            if (!CAPTURED(h, 19))
                goto trunc;
            PRINT(", src-id %s", isis_print_id(h + 1, 6));
            PRINT(", lan-id %s, prio %u", isis_print_id(h + 12, 7), U8(h + 11));
            break;
        case 17:
            if (!CAPTURED(h, 12))
                goto trunc;
            PRINT(", src-id %s", isis_print_id(h + 1, 6));
            break;
        case 18:
        case 20:
            if (!CAPTURED(h, 19))
                goto trunc;
            PRINT(", lsp-id %s, seq 0x%08x, lifetime %5us", isis_print_id(h + 4, 8), BE_U32(h + 12), BE_U16(h + 2));
            break;
        case 24:
        case 25:
        case 26:
        case 27:
            if (!CAPTURED(h, 9))
                goto trunc;
            PRINT(", src-id %s", isis_print_id(h + 2, 7));
            break;
        default:
            break;
        }
        PRINT(", length %u", length);
        return 1;
    }

    PRINT("%slength %u", sep, length);
    PRINT("\n\t%s, hlen: %u, v: %u, pdu-v: %u, sys-id-len: %u (%u), max-area: %u (%u)",
          tok2str(isis_pdu_values, "unknown, type %u", (int)pdu_type), fixed_len, version, pdu_version, 6u, id_length,
          area, max_area);
    if (gndo->ndo_vflag > 1 && !print_unknown_data(p, "\n\t", 8))
        return 0;

    {
        u_int size;
        switch (pdu_type) {
        case 15: case 16: size = 19; break;
        case 17: size = 12; break;
        case 18: case 20: size = 19; break;
        case 24: case 25: size = 25; break;
        case 26: case 27: size = 9; break;
        default:
            print_unknown_data(h, "\n\t  ", (int)(length > 8 ? length - 8 : 0));
            return 0;
        }
        if (fixed_len != 8 + size) {
            if (pdu_type == 26 || pdu_type == 27)
                PRINT("- bogus fixed header length %u should be %lu", fixed_len, (unsigned long)size);
            else
                PRINT(", bogus fixed header length %u should be %lu", fixed_len, (unsigned long)size);
            return 0;
        }
        if (!CAPTURED(h, size))
            goto trunc;
        u_int pdu_len = (pdu_type == 15 || pdu_type == 16 || pdu_type == 17) ? BE_U16(h + 9) : BE_U16(h);
        // A PDU must hold its own fixed header.
        if (pdu_len < fixed_len) {
            PRINT(", bogus PDU length %u < fixed header length %u", pdu_len, fixed_len);
            return 0;
        }
        if (pdu_len < length)
            length = pdu_len;

        switch (pdu_type) {
        case 15:
        case 16:
            PRINT("\n\t  source-id: %s,  holding time: %us, Flags: [%s]", isis_print_id(h + 1, 6), BE_U16(h + 7),
                  tok2str(isis_iih_circuit_type_values, "unknown circuit type 0x%02x", U8(h)));
            PRINT("\n\t  lan-id:    %s, Priority: %u, PDU length: %u", isis_print_id(h + 12, 7), U8(h + 11) & 0x7f,
                  pdu_len);
            break;
        case 17:
            PRINT("\n\t  source-id: %s, holding time: %us, Flags: [%s]", isis_print_id(h + 1, 6), BE_U16(h + 7),
                  tok2str(isis_iih_circuit_type_values, "unknown circuit type 0x%02x", U8(h)));
            PRINT("\n\t  circuit-id: 0x%02x, PDU length: %u", U8(h + 11), pdu_len);
            break;
        case 18:
        case 20: {
            PRINT("\n\t  lsp-id: %s, seq: 0x%08x, lifetime: %5us\n\t  chksum: 0x%04x", isis_print_id(h + 4, 8),
                  BE_U32(h + 12), BE_U16(h + 2), BE_U16(h + 16));
            osi_print_cksum(h + 4, BE_U16(h + 16), 12, length - 12);
            u_int tb = U8(h + 18);
            PRINT(", PDU length: %u, Flags: [ %s", pdu_len, (tb & 0x04) ? "Overload bit set, " : "");
            if (tb & 0x78) {
                PRINT("%s%s%s%s", (tb & 0x08) ? "default " : "", (tb & 0x10) ? "delay " : "",
                      (tb & 0x20) ? "expense " : "", (tb & 0x40) ? "error " : "");
                PRINT("ATT bit set, ");
            }
            PRINT("%s", (tb & 0x80) ? "P bit set, " : "");
            PRINT("%s ]", tok2str(isis_lsp_istype_values, "Unknown(0x%x)", (int)(tb & 0x03)));
            break;
        }
        case 24:
        case 25:
            PRINT("\n\t  source-id:    %s, PDU length: %u", isis_print_id(h + 2, 7), pdu_len);
            PRINT("\n\t  start lsp-id: %s", isis_print_id(h + 9, 8));
            PRINT("\n\t  end lsp-id:   %s", isis_print_id(h + 17, 8));
            break;
        default:
            PRINT("\n\t  source-id:    %s, PDU length: %u", isis_print_id(h + 2, 7), pdu_len);
            break;
        }
        if (gndo->ndo_vflag > 1 && !print_unknown_data(h, "\n\t  ", (int)size))
            return 0;

        isis_pdu pdu = { p, length, pdu_type == 18 || pdu_type == 20 };
        const u_char *pptr = p + fixed_len;
        u_int n = length - fixed_len;
        while (n >= 2) {
            if (pptr == gndo->ndo_snapend)
                return 1;
            if (!CAPTURED(pptr, 2)) {
                PRINT("\n\t\t packet exceeded snapshot (%ld) bytes", (long)((uintptr_t)pptr - (uintptr_t)gndo->ndo_snapend));
                return 1;
            }
            u_int tlv_type = U8(pptr), tlv_len = U8(pptr + 1);
            n -= 2;
            if (tlv_len > n)
                break;
            PRINT("\n\t    %s TLV #%u, length: %u", tok2str(isis_tlv_values, "unknown", (int)tlv_type), tlv_type,
                  tlv_len);
            const u_char *value = pptr + 2;
            if (tlv_len != 0) {
                switch (isis_print_tlv(tlv_type, value, tlv_len, &pdu)) {
                case TLV_TRUNC:
                    PRINT("\n\t\t packet exceeded snapshot");
                    return 1;
                case TLV_DUMP_FAILED:
                    return 0;
                case TLV_END:
                    return 1;
                default:
                    break;
                }
                if (gndo->ndo_vflag > 1 && !print_unknown_data(value, "\n\t      ", (int)tlv_len))
                    return 0;
            }
            pptr = value + tlv_len;
            n -= tlv_len;
        }
        if (n != 0)
            PRINT("\n\t      %u straggler bytes", n);
    }
    return 1;
trunc:
    PRINT("[|isis]");
    return 1;
}
