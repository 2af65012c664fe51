// OSPF version 2 (IP protocol 89), with its LSAs, link-local signalling and
// the traffic-engineering and grace opaque bodies that OSPFv3 shares.
#include <string.h>

#include "routing/ospf.h"

static const char tstr[] = " [|ospf2]";

static const struct tok type2str[] = {
    { 0, "UMD" },
    { 1, "Hello" },
    { 2, "Database Description" },
    { 3, "LS-Request" },
    { 4, "LS-Update" },
    { 5, "LS-Ack" },
    { 0, nullptr }
};

static const struct tok ospf_authtype_values[] = {
    { 0, "none" },
    { 1, "simple" },
    { 2, "MD5" },
    { 0, nullptr }
};

static const struct tok ospf_option_values[] = {
    { 0x01, "MultiTopology" },
    { 0x02, "External" },
    { 0x04, "Multicast" },
    { 0x08, "NSSA" },
    { 0x10, "LLS" },
    { 0x20, "Demand Circuit" },
    { 0x40, "Opaque" },
    { 0x80, "Up/Down" },
    { 0, nullptr }
};

static const struct tok ospf_dd_flag_values[] = {
    { 0x04, "Init" },
    { 0x02, "More" },
    { 0x01, "Master" },
    { 0x08, "OOBResync" },
    { 0, nullptr }
};

static const struct tok ospf_rla_flag_values[] = {
    { 0x01, "ABR" },
    { 0x02, "ASBR" },
    { 0x04, "Virtual" },
    { 0x08, "W2" },
    { 0, nullptr }
};

static const struct tok lsa_values[] = {
    { 1, "Router" },
    { 2, "Network" },
    { 3, "Summary" },
    { 4, "ASBR Summary" },
    { 5, "External" },
    { 6, "Multicast Group" },
    { 7, "NSSA" },
    { 9, "Link Local Opaque" },
    { 10, "Area Local Opaque" },
    { 11, "Domain Wide Opaque" },
    { 0, nullptr }
};

static const struct tok lsa_opaque_values[] = {
    { 1, "Traffic Engineering" },
    { 3, "Graceful restart" },
    { 4, "Router Information" },
    { 0, nullptr }
};

static const struct tok lsa_opaque_ri_tlv_values[] = {
    { 1, "Router Capabilities" },
    { 0, nullptr }
};

static const struct tok lsa_opaque_ri_tlv_cap_values[] = {
    { 0x01, "Reserved" },
    { 0x02, "Reserved" },
    { 0x04, "Reserved" },
    { 0x08, "Reserved" },
    { 0x10, "graceful restart capable" },
    { 0x20, "graceful restart helper" },
    { 0x40, "Stub router support" },
    { 0x80, "Traffic engineering" },
    { 0x100, "p2p over LAN" },
    { 0x200, "path computation server" },
    { 0, nullptr }
};

static const struct tok ospf_topology_values[] = {
    { 0, "default " },
    { 1, "multicast " },
    { 2, "management " },
    { 0, nullptr }
};

static const struct tok ospf_lls_tlv_values[] = {
    { 1, "Extended Options" },
    { 2, "MD5 Authentication" },
    { 0, nullptr }
};

static const struct tok ospf_lls_eo_options[] = {
    { 0x01, "LSDB resync" },
    { 0x02, "Restart" },
    { 0, nullptr }
};

// Traffic-engineering and grace TLVs.
static const struct tok lsa_opaque_te_tlv_values[] = {
    { 1, "Router Address" },
    { 2, "Link" },
    { 0, nullptr }
};

static const struct tok lsa_opaque_te_link_tlv_subtlv_values[] = {
    { 1, "Link Type" },
    { 2, "Link ID" },
    { 3, "Local Interface IP address" },
    { 4, "Remote Interface IP address" },
    { 5, "Traffic Engineering Metric" },
    { 6, "Maximum Bandwidth" },
    { 7, "Maximum Reservable Bandwidth" },
    { 8, "Unreserved Bandwidth" },
    { 9, "Administrative Group" },
    { 11, "Link Local/Remote Identifier" },
    { 14, "Link Protection Type" },
    { 15, "Interface Switching Capability" },
    { 16, "Shared Risk Link Group" },
    { 17, "Bandwidth Constraints" },
    { 0, nullptr }
};

static const struct tok lsa_opaque_te_tlv_link_type_sub_tlv_values[] = {
    { 1, "Point-to-point" },
    { 2, "Multi-Access" },
    { 0, nullptr }
};

static const struct tok lsa_opaque_grace_tlv_values[] = {
    { 1, "Grace Period" },
    { 2, "Graceful restart Reason" },
    { 3, "IPv4 interface address" },
    { 0, nullptr }
};

static const struct tok lsa_opaque_grace_tlv_reason_values[] = {
    { 0, "Unknown" },
    { 1, "Software Restart" },
    { 2, "Software Reload/Upgrade" },
    { 3, "Control Processor Switch" },
    { 0, nullptr }
};

static inline u_int pad4(u_int n) { return (n + 3) & ~3u; }

// An IEEE single-precision bandwidth in bytes per second, as megabits.
static double bw_mbps(const u_char *p)
{
    uint32_t w = BE_U32(p);
    float f;
    memcpy(&f, &w, sizeof f);
    return (double)(f * 8.0f / 1000000.0f);
}

// ---------------------------------------------------------------------------
// Traffic-engineering and grace bodies
// ---------------------------------------------------------------------------

// The bytes a Link sub-TLV's decoder reads; a shorter value is shown in hex.
static u_int te_subtlv_need(u_int type)
{
    switch (type) {
    case 1: return 1;
    case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 11: return 4;
    case 8: return 32;
    case 14: return 2;
    case 15: return 36;
    case 17: return 4;
    default: return 0;
    }
}

// One Link sub-TLV value of `len` bytes, all captured. 0, or -1 on a failed dump.
static int te_link_subtlv_print(const u_char *v, u_int type, u_int len)
{
    if (len < te_subtlv_need(type)) {
        print_unknown_data(v, "\n\t\t", (int)len);
        return 0;
    }
    switch (type) {
    case 1:
        PRINT(", %s (%u)", tok2str(lsa_opaque_te_tlv_link_type_sub_tlv_values, "unknown", U8(v)), U8(v));
        break;
    case 2:
    case 11:
        PRINT(", %s (0x%08x)", ipaddr_string(v), BE_U32(v));
        if (len == 8)
            PRINT(", %s (0x%08x)", ipaddr_string(v + 4), BE_U32(v + 4));
        break;
    case 3:
    case 4:
        PRINT(", %s", ipaddr_string(v));
        break;
    case 5:
        PRINT(", Metric %u", BE_U32(v));
        break;
    case 6:
    case 7:
        PRINT(", %.3f Mbps", bw_mbps(v));
        break;
    case 8:
        for (u_int te_class = 0; te_class < 8; te_class++)
            PRINT("\n\t\tTE-Class %u: %.3f Mbps", te_class, bw_mbps(v + te_class * 4));
        break;
    case 9:
        PRINT(", 0x%08x", BE_U32(v));
        break;
    case 14:
        PRINT(", %s, Priority %u", bittok2str(gmpls_link_prot_values, "none", U8(v)), U8(v + 1));
        break;
    case 15:
        PRINT("\n\t\tInterface Switching Capability: %s",
              tok2str(gmpls_switch_cap_values, "Unknown", U8(v)));
        PRINT("\n\t\tLSP Encoding: %s\n\t\tMax LSP Bandwidth:",
              tok2str(gmpls_encoding_values, "Unknown", U8(v + 1)));
        for (int level = 0; level < 8; level++)
            PRINT("\n\t\t  priority level %d: %.3f Mbps", level, bw_mbps(v + 4 + level * 4));
        break;
    case 16: {
        u_int n = len / 4;
        if (n != 0) {
            PRINT("\n\t\t  Shared risk group: ");
            for (u_int i = 0; i < n; i++)
                PRINT("%s%d", i ? ", " : "", BE_S32(v + 4 * i));
        }
        break;
    }
    case 17:
        PRINT("\n\t\tBandwidth Constraints Model ID: %s (%u)",
              tok2str(diffserv_te_bc_values, "unknown", U8(v)), U8(v));
        for (u_int i = 0; i < (len - 4) / 4; i++)
            PRINT("\n\t\t  Bandwidth constraint CT%u: %.3f Mbps", i, bw_mbps(v + 4 + 4 * i));
        break;
    default:
        if (gndo->ndo_vflag == 1 && !print_unknown_data(v, "\n\t\t", (int)len))
            return -1;
        break;
    }
    return 0;
}

// The sub-TLVs of a Link TLV value of `len` bytes.
static int te_link_print(const u_char *p, u_int len)
{
    while (len >= 8) {
        if (!CAPTURED(p, 4))
            return -1;
        u_int type = BE_U16(p), sublen = BE_U16(p + 2);
        PRINT("\n\t      %s subTLV (%u), length: %u",
              tok2str(lsa_opaque_te_link_tlv_subtlv_values, "unknown", (int)type), type, sublen);
        if (sublen > len - 4) {
            PRINT("\n\t\tBogus length %u > %u", sublen, len - 4);
            return 0;
        }
        if (!CAPTURED(p + 4, sublen))
            return -1;
        if (te_link_subtlv_print(p + 4, type, sublen) < 0)
            return -1;
        u_int step = 4 + pad4(sublen);
        if (step >= len)
            break;
        p += step;
        len -= step;
    }
    return 0;
}

int ospf_print_te_lsa(const u_char *tptr, u_int ls_length)
{
    while (ls_length != 0) {
        if (!CAPTURED(tptr, 4))
            return -1;
        if (ls_length < 4) {
            PRINT("\n\t    Remaining LS length %u < 4", ls_length);
            return -1;
        }
        u_int type = BE_U16(tptr), len = BE_U16(tptr + 2);
        PRINT("\n\t    %s TLV (%u), length: %u", tok2str(lsa_opaque_te_tlv_values, "unknown", (int)type),
              type, len);
        if (len > ls_length - 4) {
            PRINT("\n\t    Bogus length %u > %u", len, ls_length - 4);
            return -1;
        }
        if (type == 0 || len == 0)
            return -1;
        const u_char *v = tptr + 4;
        switch (type) {
        case 1:
            if (len < 4) {
                PRINT("\n\t    TLV length %u < 4", len);
                return -1;
            }
            if (!CAPTURED(v, 4))
                return -1;
            PRINT(", %s", ipaddr_string(v));
            break;
        case 2:
            if (te_link_print(v, len) < 0)
                return -1;
            break;
        default:
            if (gndo->ndo_vflag == 1 && !print_unknown_data(v, "\n\t      ", (int)len))
                return -1;
            break;
        }
        // An unpadded last TLV ends the body.
        u_int step = 4 + pad4(len);
        if (step >= ls_length)
            break;
        tptr += step;
        ls_length -= step;
    }
    return 0;
}

int ospf_print_grace_lsa(const u_char *tptr, u_int ls_length)
{
    while (ls_length != 0) {
        if (!CAPTURED(tptr, 4))
            return -1;
        if (ls_length < 4) {
            PRINT("\n\t    Remaining LS length %u < 4", ls_length);
            return -1;
        }
        u_int type = BE_U16(tptr), len = BE_U16(tptr + 2);
        PRINT("\n\t    %s TLV (%u), length %u, value: ",
              tok2str(lsa_opaque_grace_tlv_values, "unknown", (int)type), type, len);
        if (len > ls_length - 4) {
            PRINT("\n\t    Bogus length %u > %u", len, ls_length - 4);
            return -1;
        }
        if (type == 0 || len == 0)
            return -1;
        const u_char *v = tptr + 4;
        if (!CAPTURED(v, len))
            return -1;
        switch (type) {
        case 1:
            if (len != 4) {
                PRINT("\n\t    Bogus length %u != 4", len);
                return -1;
            }
            PRINT("%us", BE_U32(v));
            break;
        case 2:
            if (len != 1) {
                PRINT("\n\t    Bogus length %u != 1", len);
                return -1;
            }
            PRINT("%s (%u)", tok2str(lsa_opaque_grace_tlv_reason_values, "Unknown", U8(v)), U8(v));
            break;
        case 3:
            if (len != 4) {
                PRINT("\n\t    Bogus length %u != 4", len);
                return -1;
            }
            PRINT("%s", ipaddr_string(v));
            break;
        default:
            if (gndo->ndo_vflag == 1 && !print_unknown_data(v, "\n\t      ", (int)len))
                return -1;
            break;
        }
        u_int step = 4 + pad4(len);
        if (step >= ls_length)
            break;
        tptr += step;
        ls_length -= step;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// LSAs
// ---------------------------------------------------------------------------

// The LSA header at `p`: its length, or -1 when it cannot be printed.
static int ospf_print_lshdr(const u_char *p)
{
    if (!CAPTURED(p, 20))
        return -1;
    u_int ls_length = BE_U16(p + 18);
    if (ls_length < 20) {
        PRINT("\n\t    Bogus length %u < header (%lu)", ls_length, (unsigned long)20);
        return -1;
    }
    PRINT("\n\t  Advertising Router %s, seq 0x%08x, age %us, length %u", ipaddr_string(p + 8),
          BE_U32(p + 12), BE_U16(p), ls_length - 20);
    u_int ls_type = U8(p + 3);
    if (ls_type >= 9 && ls_type <= 11)
        PRINT("\n\t    %s LSA (%d), Opaque-Type %s LSA (%u), Opaque-ID %u",
              tok2str(lsa_values, "unknown", (int)ls_type), (int)ls_type,
              tok2str(lsa_opaque_values, "unknown", U8(p + 4)), U8(p + 4), BE_U24(p + 5));
    else
        PRINT("\n\t    %s LSA (%d), LSA-ID: %s", tok2str(lsa_values, "unknown", (int)ls_type),
              (int)ls_type, ipaddr_string(p + 4));
    PRINT("\n\t    Options: [%s]", bittok2str(ospf_option_values, "none", U8(p + 2)));
    return (int)ls_length;
}

// The metric entries of a router link: the link's own and its TOS entries.
// 0, 1 when truncated, 2 when they do not fit in the LSA.
static int ospf_print_tos_metrics(const u_char *p, const u_char *ls_end)
{
    u_int count = U8(p + 1) + 1;  // link_tos_count + 1
    for (u_int i = 0; i < count; i++, p += 4) {
        if (p > ls_end || (size_t)(ls_end - p) < 4)
            return 2;
        if (!CAPTURED(p, 4))
            return 1;
        u_int topology = i == 0 ? 0 : U8(p);
        PRINT("\n\t\ttopology %s(%u), metric %u", tok2str(ospf_topology_values, "", (int)topology),
              topology, BE_U16(p + 2));
    }
    return 0;
}

// Router Information TLVs, padded to 4 bytes each. -1 ends the LSA.
static int ospf_print_ri(const u_char *tptr, u_int ls_length)
{
    while (ls_length != 0) {
        if (ls_length < 4) {
            PRINT("\n\t    Remaining LS length %u < 4", ls_length);
            return -1;
        }
        if (!CAPTURED(tptr, 4))
            return -1;
        u_int type = BE_U16(tptr), len = BE_U16(tptr + 2);
        PRINT("\n\t    %s TLV (%u), length: %u, value: ",
              tok2str(lsa_opaque_ri_tlv_values, "unknown", (int)type), type, len);
        if (len > ls_length - 4) {
            PRINT("\n\t    Bogus length %u > %u", len, ls_length - 4);
            return -1;
        }
        const u_char *v = tptr + 4;
        if (type == 1) {
            if (len != 4) {
                PRINT("\n\t    Bogus length %u != 4", len);
                return -1;
            }
            if (!CAPTURED(v, 4))
                return -1;
            PRINT("Capabilities: %s", bittok2str(lsa_opaque_ri_tlv_cap_values, "Unknown", (int)BE_U32(v)));
        } else if (gndo->ndo_vflag == 1) {
            if (!print_unknown_data(v, "\n\t      ", (int)len))
                return -1;
        }
        u_int step = 4 + pad4(len);
        if (step >= ls_length)
            break;
        tptr += step;
        ls_length -= step;
    }
    return 0;
}

// 0 when the body printed (or was ended by a fault it reported), 1 when the
// captured data ran out.
static int ospf_print_lsa_body(const u_char *lsa, const u_char *ls_end, u_int ls_length)
{
    const u_char *body = lsa + 20;
    u_int body_len = ls_length - 20;
    u_int ls_type = U8(lsa + 3);
    const u_char *p;

    switch (ls_type) {
    case 1: {
        if (!CAPTURED(body, 4))
            return 1;
        PRINT("\n\t    Router LSA Options: [%s]", bittok2str(ospf_rla_flag_values, "none", U8(body)));
        u_int count = BE_U16(body + 2);
        p = body + 4;
        // Links are read only while they lie within the LSA.
        while (count-- > 0) {
            if (p > ls_end || (size_t)(ls_end - p) < 12)
                goto body_done;
            if (!CAPTURED(p, 12))
                return 1;
            const char *id = ipaddr_string(p);
            switch (U8(p + 8)) {
            case 1:
                PRINT("\n\t      Neighbor Router-ID: %s, Interface Address: %s", id, ipaddr_string(p + 4));
                break;
            case 2:
                PRINT("\n\t      Neighbor Network-ID: %s, Interface Address: %s", id, ipaddr_string(p + 4));
                break;
            case 3:
                PRINT("\n\t      Stub Network: %s, Mask: %s", id, ipaddr_string(p + 4));
                break;
            case 4:
                PRINT("\n\t      Virtual Link: Neighbor Router-ID: %s, Interface Address: %s", id,
                      ipaddr_string(p + 4));
                break;
            default:
                PRINT("\n\t      Unknown Router Link Type (%u)", U8(p + 8));
                return 2;
            }
            int r = ospf_print_tos_metrics(p + 8, ls_end);
            if (r == 1)
                return 1;
            if (r == 2)
                goto body_done;
            p += 12 + 4 * U8(p + 9);
        }
        break;
    }
    case 2:
        if (!CAPTURED(body, 4))
            return 1;
        PRINT("\n\t    Mask %s\n\t    Connected Routers:", ipaddr_string(body));
        for (p = body + 4; p < ls_end && (size_t)(ls_end - p) >= 4; p += 4) {
            if (!CAPTURED(p, 4))
                return 1;
            PRINT("\n\t      %s", ipaddr_string(p));
        }
        break;
    case 3:
    case 4:
        p = body;
        if (ls_type == 3) {
            if (!CAPTURED(body, 4))
                return 1;
            PRINT("\n\t    Mask %s", ipaddr_string(body));
            p += 4;
        }
        for (; p < ls_end && (size_t)(ls_end - p) >= 4; p += 4) {
            if (!CAPTURED(p, 4))
                return 1;
            uint32_t w = BE_U32(p);
            u_int topology = (w >> 24) & 0x7f;
            PRINT("\n\t\ttopology %s(%u) metric %d", tok2str(ospf_topology_values, "", (int)topology),
                  topology, (int)(w & 0xffffff));
        }
        break;
    case 5:
    case 7:
        if (!CAPTURED(body, 4))
            return 1;
        PRINT("\n\t    Mask %s", ipaddr_string(body));
        for (p = body + 4; p < ls_end && (size_t)(ls_end - p) >= 12; p += 12) {
            if (!CAPTURED(p, 12))
                return 1;
            uint32_t w = BE_U32(p);
            u_int topology = (w >> 24) & 0x7f;
            PRINT("\n\t\ttopology %s(%u), type %d, metric", tok2str(ospf_topology_values, "", (int)topology),
                  topology, (w & 0x80000000u) ? 2 : 1);
            if ((w & 0xffffff) == 0xffffff)
                PRINT(" infinite");
            else
                PRINT(" %d", (int)(w & 0xffffff));
            if (BE_U32(p + 4) != 0)
                PRINT(", forward %s", ipaddr_string(p + 4));
            if (BE_U32(p + 8) != 0)
                PRINT(", tag %s", ipaddr_string(p + 8));
        }
        break;
    case 6:
        for (p = body; p < ls_end && (size_t)(ls_end - p) >= 8; p += 8) {
            if (!CAPTURED(p, 8))
                return 1;
            switch (BE_U32(p)) {
            case 1:
                PRINT("\n\t    Router Router-ID %s", ipaddr_string(p + 4));
                break;
            case 2:
                PRINT("\n\t    Network Designated Router %s", ipaddr_string(p + 4));
                break;
            default:
                PRINT("\n\t    unknown VertexType (%u)", BE_U32(p));
                break;
            }
        }
        break;
    case 9:
    case 10:
    case 11:
        switch (U8(lsa + 4)) {
        case 1:
            if (ospf_print_te_lsa(body, body_len) < 0)
                return 2;
            break;
        case 3:
            if (ospf_print_grace_lsa(body, body_len) < 0)
                return 2;
            break;
        case 4:
            if (ospf_print_ri(body, body_len) < 0)
                return 2;
            break;
        default:
            if (gndo->ndo_vflag == 1 && !print_unknown_data(body, "\n\t    ", (int)body_len))
                return 2;
            break;
        }
        break;
    default:
        break;
    }
body_done:
    if (gndo->ndo_vflag > 1)
        print_unknown_data(body, "\n\t    ", (int)body_len);
    return 0;
}

// One LSA: the pointer one past it, or null when the captured data ran out.
static const u_char *ospf_print_lsa(const u_char *lsa)
{
    int ls_length = ospf_print_lshdr(lsa);
    if (ls_length < 0)
        return nullptr;
    const u_char *ls_end = lsa + ls_length;
    if (ospf_print_lsa_body(lsa, ls_end, (u_int)ls_length) == 1)
        return nullptr;
    return ls_end;
}

// ---------------------------------------------------------------------------
// Packets
// ---------------------------------------------------------------------------

// 0 done, 1 truncated.
static int ospf_decode_v2(const u_char *bp, const u_char *dataend)
{
    const u_char *p = bp + 24;

    switch (U8(bp + 1)) {
    case 1:
        NEED(p, 20);
        PRINT("\n\tOptions [%s]", bittok2str(ospf_option_values, "none", U8(p + 6)));
        PRINT("\n\t  Hello Timer %us, Dead Timer %us, Mask %s, Priority %u", BE_U16(p + 4),
              BE_U32(p + 8), ipaddr_string(p), U8(p + 7));
        if (BE_U32(p + 12) != 0)
            PRINT("\n\t  Designated Router %s", ipaddr_string(p + 12));
        if (BE_U32(p + 16) != 0)
            PRINT(", Backup Designated Router %s", ipaddr_string(p + 16));
        p += 20;
        if (p < dataend && (size_t)(dataend - p) >= 4) {
            PRINT("\n\t  Neighbor List:");
            for (; p < dataend && (size_t)(dataend - p) >= 4; p += 4) {
                NEED(p, 4);
                PRINT("\n\t    %s", ipaddr_string(p));
            }
        }
        break;
    case 2:
        NEED(p, 8);
        PRINT("\n\tOptions [%s]", bittok2str(ospf_option_values, "none", U8(p + 2)));
        PRINT(", DD Flags [%s]", bittok2str(ospf_dd_flag_values, "none", U8(p + 3)));
        if (BE_U16(p) != 0)
            PRINT(", MTU: %u", BE_U16(p));
        PRINT(", Sequence: 0x%08x", BE_U32(p + 4));
        for (p += 8; p < dataend && (size_t)(dataend - p) >= 20; p += 20)
            if (ospf_print_lshdr(p) < 0)
                break;
        break;
    case 3:
        for (; p < dataend && (size_t)(dataend - p) >= 12; p += 12) {
            NEED(p, 12);
            u_int ls_type = BE_U32(p);
            PRINT("\n\t  Advertising Router: %s, %s LSA (%u)", ipaddr_string(p + 8),
                  tok2str(lsa_values, "unknown", (int)ls_type), ls_type);
            if (ls_type >= 9 && ls_type <= 11)
                PRINT(", Opaque-Type: %s LSA (%u), Opaque-ID: %u",
                      tok2str(lsa_opaque_values, "unknown", U8(p + 4)), U8(p + 4), BE_U24(p + 5));
            else
                PRINT(", LSA-ID: %s", ipaddr_string(p + 4));
        }
        break;
    case 4: {
        NEED(p, 4);
        uint32_t count = BE_U32(p);
        PRINT(", %d LSA%s", (int)count, count == 1 ? "" : "s");
        p += 4;
        for (uint32_t i = 1; i <= count && i != 0; i++) {
            PRINT("\n\t  LSA #%u", i);
            // An LSA must start inside the packet: the bytes after it are an
            // authentication trailer or link-local signalling.
            if (p >= dataend || (size_t)(dataend - p) < 20)
                goto trunc;
            p = ospf_print_lsa(p);
            if (p == nullptr)
                goto trunc;
        }
        break;
    }
    case 5:
        for (; p < dataend && (size_t)(dataend - p) >= 20; p += 20)
            if (ospf_print_lshdr(p) < 0)
                break;
        break;
    default:
        break;
    }
    return 0;
trunc:
    return 1;
}

// The link-local signalling block after the packet (and after its MD5
// authentication data). `length` is the whole IP payload. 0 done, 1 truncated.
static int ospf_decode_lls(const u_char *bp, u_int length)
{
    u_int type = U8(bp + 1);
    if (type == 1) {
        NEED(bp + 30, 1);
        if ((U8(bp + 30) & 0x10) == 0)
            return 0;
    } else if (type == 2) {
        NEED(bp + 26, 1);
        if ((U8(bp + 26) & 0x10) == 0)
            return 0;
    } else {
        return 0;
    }
    {
        u_int offset = BE_U16(bp + 2);
        if (BE_U16(bp + 14) == 2) {
            NEED(bp + 19, 1);
            offset += U8(bp + 19);
        }
        if (offset >= length) {
            PRINT("\n\t[LLS truncated]");
            return 1;
        }
        const u_char *p = bp + offset;
        const u_char *end = bp + length;
        NEED(p, 4);
        PRINT("\n\t  LLS: checksum: 0x%04x", BE_U16(p));
        PRINT(", length: %u", BE_U16(p + 2));
        p += 4;
        while (p < end) {
            NEED(p, 4);
            u_int tlv_type = BE_U16(p), tlv_len = BE_U16(p + 2);
            PRINT("\n\t    %s (%u)", tok2str(ospf_lls_tlv_values, "Unknown TLV", (int)tlv_type), tlv_type);
            PRINT(", length: %u", tlv_len);
            p += 4;
            if (tlv_type == 1) {
                if (tlv_len != 4) {
                    PRINT(" [should be 4]");
                    tlv_len = 4;
                }
                NEED(p, 4);
                PRINT("\n\t      Options: 0x%08x [%s]", BE_U32(p),
                      bittok2str(ospf_lls_eo_options, "?", (int)BE_U32(p)));
            } else if (tlv_type == 2) {
                if (tlv_len != 20) {
                    PRINT(" [should be 20]");
                    tlv_len = 20;
                }
                NEED(p, 4);
                PRINT("\n\t      Sequence number: 0x%08x", BE_U32(p));
            }
            if ((size_t)(end - p) <= tlv_len)
                break;
            p += tlv_len;
        }
    }
    return 0;
trunc:
    return 1;
}

void ospf_print(const u_char *bp, u_int length, const u_char *)
{
    const u_char *dataend;
    u_int authtype, ospf_len, trailer = 0;
    const u_int wire_len = length;

    NEED(bp + 14, 2);
    authtype = BE_U16(bp + 14);
    // The MD5 authentication data follows the packet; the length printed is
    // that of the packet and what follows the trailer.
    if (authtype == 2 && length >= 16)
        length -= 16;
    NEED(bp, 2);
    PRINT("OSPFv%u, %s, length %u", U8(bp), tok2str(type2str, "unknown LS-type", U8(bp + 1)), length);
    if (U8(bp + 1) > 5)
        return;
    if (!gndo->ndo_vflag)
        return;

    NEED(bp + 2, 2);
    ospf_len = BE_U16(bp + 2);
    if (ospf_len != length)
        PRINT(" [len %d]", (int)ospf_len);
    dataend = bp + (ospf_len < length ? ospf_len : length);

    NEED(bp + 4, 8);
    PRINT("\n\tRouter-ID %s", ipaddr_string(bp + 4));
    if (BE_U32(bp + 8) != 0)
        PRINT(", Area %s", ipaddr_string(bp + 8));
    else
        PRINT(", Backbone Area");

    NEED(bp + 16, 8);
    PRINT(", Authentication Type: %s (%u)", tok2str(ospf_authtype_values, "unknown", (int)authtype), authtype);
    switch (authtype) {
    case 0:
        break;
    case 1:
        PRINT("\n\tSimple text password: ");
        safeputs((const char *)bp + 16, 8);
        break;
    case 2:
        PRINT("\n\tKey-ID: %u, Auth-Length: %u, Crypto Sequence Number: 0x%08x", U8(bp + 18), U8(bp + 19),
              BE_U32(bp + 20));
        trailer = U8(bp + 19);
        break;
    default:
        return;
    }

    if (U8(bp) != 2) {
        PRINT(" ospf [version %d]", U8(bp));
        return;
    }
    if (ospf_decode_v2(bp, dataend))
        goto trunc;
    // Whatever follows the packet and its trailer is link-local signalling;
    // the IP payload length (before the trailer was taken off) bounds it.
    if (wire_len > ospf_len + trailer && ospf_decode_lls(bp, wire_len))
        goto trunc;
    return;
trunc:
    PRINT("%s", tstr);
}
