// OSPF version 3 (IPv6 next header 89), its LSAs and its authentication
// trailer.
#include <string.h>

#include "routing/ospf.h"

static const char tstr[] = " [|ospf3]";

static const struct tok ospf6_type_values[] = {
    { 1, "Hello" },
    { 2, "Database Description" },
    { 3, "LS-Request" },
    { 4, "LS-Update" },
    { 5, "LS-Ack" },
    { 0, nullptr }
};

static const struct tok ospf6_option_values[] = {
    { 0x01, "V6" },
    { 0x02, "External" },
    { 0x04, "Multicast" },
    { 0x08, "NSSA" },
    { 0x10, "Router" },
    { 0x20, "Demand Circuit" },
    { 0, nullptr }
};

static const struct tok ospf6_rla_flag_values[] = {
    { 0x01, "ABR" },
    { 0x02, "External" },
    { 0x04, "Virtual-Link Endpoint" },
    { 0x08, "Wildcard Receiver" },
    { 0x10, "NSSA Translator" },
    { 0, nullptr }
};

static const struct tok ospf6_asla_flag_values[] = {
    { (int)0x80000000u, "External Type 2" },
    { 0x02000000, "Fforwarding" },
    { 0x01000000, "Tag" },
    { 0, nullptr }
};

static const struct tok ospf6_lsa_values[] = {
    { 1, "Router" },
    { 2, "Network" },
    { 3, "Inter-Area Prefix" },
    { 4, "Inter-Area Router" },
    { 5, "External" },
    { 6, "Multicast Group" },
    { 7, "NSSA" },
    { 8, "Link" },
    { 9, "Intra-Area Prefix" },
    { 10, "Intra-Area TE" },
    { 11, "Grace" },
    { 0, nullptr }
};

static const struct tok ospf6_ls_scope_values[] = {
    { 0x0000, "Link Local" },
    { 0x2000, "Area Local" },
    { 0x4000, "Domain Wide" },
    { 0, nullptr }
};

static const struct tok ospf6_dd_flag_values[] = {
    { 0x04, "Init" },
    { 0x02, "More" },
    { 0x01, "Master" },
    { 0, nullptr }
};

static const struct tok ospf6_lsa_prefix_option_values[] = {
    { 0x01, "No Unicast" },
    { 0x02, "Local address" },
    { 0x04, "Multicast" },
    { 0x08, "Propagate" },
    { 0x10, "Down" },
    { 0, nullptr }
};

// Authentication trailer types (RFC 7166).
static const struct tok ospf6_auth_type_values[] = {
    { 1, "HMAC" },
    { 0, nullptr }
};

static void ospf6_print_ls_type(u_int ls_type, const u_char *lsid)
{
    PRINT("\n\t    %s LSA (%d), %s Scope%s, LSA-ID %s", tok2str(ospf6_lsa_values, "Unknown", (int)(ls_type & 0x1fff)),
          (int)(ls_type & 0x1fff), tok2str(ospf6_ls_scope_values, "Unknown", (int)(ls_type & 0x6000)),
          (ls_type & 0x8000) ? ", transitive" : "", ipaddr_string(lsid));
}

// 0 printed, 1 not captured (or shorter than its own header).
static int ospf6_print_lshdr(const u_char *p)
{
    if (!CAPTURED(p, 20))
        return 1;
    u_int ls_length = BE_U16(p + 18);
    if (ls_length < 20)
        return 1;
    PRINT("\n\t  Advertising Router %s, seq 0x%08x, age %us, length %u", ipaddr_string(p + 8), BE_U32(p + 12),
          BE_U16(p), ls_length - 20);
    ospf6_print_ls_type(BE_U16(p + 2), p + 4);
    return 0;
}

// One prefix of at most `avail` bytes: its size, or -1.
static int ospf6_print_lsaprefix(const u_char *p, u_int avail)
{
    if (avail < 4 || !CAPTURED(p, 4))
        return -1;
    u_int plen = U8(p);
    if (plen > 128) {
        PRINT(" bogus prefixlen /%d", (int)plen);
        return -1;
    }
    u_int w = ((plen + 31) / 32) * 4;
    if (avail - 4 < w || !CAPTURED(p + 4, w))
        return -1;
    u_char prefix[16];
    memset(prefix, 0, sizeof prefix);
    memcpy(prefix, p + 4, w);
    PRINT("\n\t\t%s/%d", ip6addr_string(prefix), (int)plen);
    if (U8(p + 1) != 0)
        PRINT(", Options [%s]", bittok2str(ospf6_lsa_prefix_option_values, "none", U8(p + 1)));
    PRINT(", metric %u", BE_U16(p + 2));
    return (int)(4 + w);
}

// 0 printed, 1 truncated or malformed.
static int ospf6_print_lsa(const u_char *lsa)
{
    if (ospf6_print_lshdr(lsa))
        return 1;
    u_int ls_length = BE_U16(lsa + 18);
    u_int ls_type = BE_U16(lsa + 2);
    u_int b = ls_length - 20;
    const u_char *p = lsa + 20;
    int n;

    switch (ls_type) {
    case 0x2001:
        if (b < 4 || !CAPTURED(p, 4))
            return 1;
        PRINT("\n\t      Options [%s]", bittok2str(ospf6_option_values, "none", (int)BE_U32(p)));
        PRINT(", RLA-Flags [%s]", bittok2str(ospf6_rla_flag_values, "none", U8(p)));
        b -= 4;
        p += 4;
        while (b != 0) {
            if (b < 16 || !CAPTURED(p, 16))
                return 1;
            switch (U8(p)) {
            case 1:
                PRINT("\n\t      Neighbor Router-ID %s", ipaddr_string(p + 12));
                break;
            case 2:
                PRINT("\n\t      Neighbor Network-ID %s", ipaddr_string(p + 12));
                break;
            case 4:
                PRINT("\n\t      Virtual Link: Neighbor Router-ID %s", ipaddr_string(p + 12));
                break;
            default:
                PRINT("\n\t      Unknown Router Links Type 0x%02x", U8(p));
                return 0;
            }
            PRINT("\n\t      Neighbor Interface-ID %s", ipaddr_string(p + 8));
            PRINT(", Interface %s", ipaddr_string(p + 4));
            PRINT(", metric %d", BE_U16(p + 2));
            b -= 16;
            p += 16;
        }
        break;
    case 0x2002:
        if (b < 4 || !CAPTURED(p, 4))
            return 1;
        PRINT("\n\t      Options [%s]", bittok2str(ospf6_option_values, "none", (int)BE_U32(p)));
        PRINT("\n\t      Connected Routers:");
        b -= 4;
        p += 4;
        while (b != 0) {
            if (b < 4 || !CAPTURED(p, 4))
                return 1;
            PRINT("\n\t\t%s", ipaddr_string(p));
            b -= 4;
            p += 4;
        }
        break;
    case 0x2003:
        if (b < 4 || !CAPTURED(p, 4))
            return 1;
        PRINT(", metric %u", BE_U32(p) & 0xffffff);
        b -= 4;
        p += 4;
        while (b != 0) {
            n = ospf6_print_lsaprefix(p, b);
            if (n < 0)
                return 1;
            b -= (u_int)n;
            p += n;
        }
        break;
    case 0x4005: {
        if (b < 4 || !CAPTURED(p, 4))
            return 1;
        uint32_t flags = BE_U32(p);
        PRINT("\n\t     Flags [%s]", bittok2str(ospf6_asla_flag_values, "none", (int)flags));
        PRINT(" metric %u", flags & 0xffffff);
        b -= 4;
        p += 4;
        const u_char *prefix = p;
        n = ospf6_print_lsaprefix(p, b);
        if (n < 0)
            return 1;
        b -= (u_int)n;
        p += n;
        if (flags & 0x02000000) {
            if (b < 16 || !CAPTURED(p, 16))
                return 1;
            PRINT(" forward %s", ip6addr_string(p));
            b -= 16;
            p += 16;
        }
        if (flags & 0x01000000) {
            if (b < 4 || !CAPTURED(p, 4))
                return 1;
            PRINT(" tag %s", ipaddr_string(p));
            b -= 4;
            p += 4;
        }
        if (BE_U16(prefix + 2) != 0) {
            if (b < 4 || !CAPTURED(p, 4))
                return 1;
            PRINT(" RefLSID: %s", ipaddr_string(p));
        }
        break;
    }
    case 0x0008: {
        if (b < 4 || !CAPTURED(p, 4))
            return 1;
        PRINT("\n\t      Options [%s]", bittok2str(ospf6_option_values, "none", (int)BE_U32(p)));
        b -= 4;
        if (b < 20 || !CAPTURED(p + 4, 20))
            return 1;
        b -= 20;
        u_int count = BE_U32(p + 20);
        PRINT("\n\t      Priority %d, Link-local address %s, Prefixes %d:", U8(p), ip6addr_string(p + 4),
              (int)count);
        p += 24;
        while (count-- > 0) {
            n = ospf6_print_lsaprefix(p, b);
            if (n < 0)
                return 1;
            b -= (u_int)n;
            p += n;
        }
        break;
    }
    case 0x2009: {
        // Prefix count, referenced LS type, ID and advertising router.
        if (b < 12 || !CAPTURED(p, 12))
            return 1;
        ospf6_print_ls_type(BE_U16(p + 2), p + 4);
        b -= 12;
        u_int count = BE_U16(p);
        PRINT("\n\t      Prefixes %d:", (int)count);
        p += 12;
        while (count-- > 0) {
            n = ospf6_print_lsaprefix(p, b);
            if (n < 0)
                return 1;
            b -= (u_int)n;
            p += n;
        }
        break;
    }
    case 0x000b:
        if (ospf_print_grace_lsa(p, b) < 0)
            return 1;
        break;
    case 0x000a:
        if (ospf_print_te_lsa(p, b) < 0)
            return 1;
        break;
    default:
        if (!print_unknown_data(p, "\n\t      ", (int)b))
            return 1;
        break;
    }
    return 0;
}

// 0 done, 1 truncated.
static int ospf6_decode_v3(const u_char *bp, const u_char *dataend)
{
    const u_char *p = bp + 16;

    switch (U8(bp + 1)) {
    case 1:
        NEED(p, 20);
        PRINT("\n\tOptions [%s]", bittok2str(ospf6_option_values, "none", (int)BE_U32(p + 4)));
        PRINT("\n\t  Hello Timer %us, Dead Timer %us, Interface-ID %s, Priority %u", BE_U16(p + 8), BE_U16(p + 10),
              ipaddr_string(p), U8(p + 4));
        if (BE_U32(p + 12) != 0)
            PRINT("\n\t  Designated Router %s", ipaddr_string(p + 12));
        if (BE_U32(p + 16) != 0)
            PRINT(", Backup Designated Router %s", ipaddr_string(p + 16));
        PRINT("\n\t  Neighbor List:");
        for (p += 20; p < dataend && (size_t)(dataend - p) >= 4; p += 4) {
            NEED(p, 4);
            PRINT("\n\t    %s", ipaddr_string(p));
        }
        break;
    case 2:
        NEED(p, 12);
        PRINT("\n\tOptions [%s]", bittok2str(ospf6_option_values, "none", (int)BE_U32(p)));
        PRINT(", DD Flags [%s]", bittok2str(ospf6_dd_flag_values, "none", U8(p + 7)));
        PRINT(", MTU %u, DD-Sequence 0x%08x", BE_U16(p + 4), BE_U32(p + 8));
        for (p += 12; p < dataend && (size_t)(dataend - p) >= 20; p += 20)
            if (ospf6_print_lshdr(p))
                break;
        break;
    case 3:
        for (; p < dataend && (size_t)(dataend - p) >= 12; p += 12) {
            NEED(p, 12);
            PRINT("\n\t  Advertising Router %s", ipaddr_string(p + 8));
            ospf6_print_ls_type(BE_U16(p + 2), p + 4);
        }
        break;
    case 4: {
        NEED(p, 4);
        uint32_t count = BE_U32(p);
        p += 4;
        for (uint32_t i = 0; i < count; i++) {
            // An LSA starts inside the packet: an authentication trailer may follow it.
            if (p >= dataend || (size_t)(dataend - p) < 20)
                goto trunc;
            if (ospf6_print_lsa(p))
                goto trunc;
            p += BE_U16(p + 18);
        }
        break;
    }
    case 5:
        for (; p < dataend && (size_t)(dataend - p) >= 20; p += 20)
            if (ospf6_print_lshdr(p))
                break;
        break;
    default:
        break;
    }
    return 0;
trunc:
    return 1;
}

// The authentication trailer after the packet: type, its whole length,
// a reserved word, the security association and a 64-bit sequence number.
static void ospf6_print_auth_trailer(const u_char *p, u_int len)
{
    if (len < 16 || !CAPTURED(p, 16)) {
        PRINT("%s", tstr);
        return;
    }
    PRINT("\n\tAuthentication Trailer: %s (%u), length %u, SA-ID %u, Crypto Sequence Number 0x%08x%08x",
          tok2str(ospf6_auth_type_values, "unknown", BE_U16(p)), BE_U16(p), BE_U16(p + 2), BE_U16(p + 6),
          BE_U32(p + 8), BE_U32(p + 12));
}

void ospf6_print(const u_char *bp, u_int length)
{
    NEED(bp, 2);
    PRINT("OSPFv%u, %s, length %d", U8(bp), tok2str(ospf6_type_values, "unknown LS-type", U8(bp + 1)),
          (int)length);
    if (U8(bp + 1) < 1 || U8(bp + 1) > 5)
        return;
    if (!gndo->ndo_vflag)
        return;
    {
        NEED(bp + 2, 2);
        u_int ospf6_len = BE_U16(bp + 2);
        // A shorter packet is followed by its authentication trailer.
        if (ospf6_len != length) {
            PRINT(" [len %d]", (int)ospf6_len);
            if (ospf6_len > length || ospf6_len < 16)
                return;
        }
        NEED(bp + 4, 12);
        PRINT("\n\tRouter-ID %s", ipaddr_string(bp + 4));
        if (BE_U32(bp + 8) != 0)
            PRINT(", Area %s", ipaddr_string(bp + 8));
        else
            PRINT(", Backbone Area");
        if (U8(bp + 14) != 0)
            PRINT(", Instance %u", U8(bp + 14));
        if (U8(bp) != 3) {
            PRINT(" ospf [version %d]", U8(bp));
            return;
        }
        if (ospf6_decode_v3(bp, bp + ospf6_len))
            goto trunc;
        if (ospf6_len < length)
            ospf6_print_auth_trailer(bp + ospf6_len, length - ospf6_len);
    }
    return;
trunc:
    PRINT("%s", tstr);
}
