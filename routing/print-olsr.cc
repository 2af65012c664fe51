// OLSR (UDP port 698) over IPv4 and IPv6.
#include "interface.h"

static const struct tok olsr_msg_values[] = {
    { 1, "Hello" },
    { 2, "TC" },
    { 3, "MID" },
    { 4, "HNA" },
    { 128, "Powerinfo" },
    { 130, "Nameservice" },
    { 201, "Hello-LQ" },
    { 202, "TC-LQ" },
    { 0, nullptr }
};

static const struct tok olsr_link_type_values[] = {
    { 0, "Unspecified" },
    { 1, "Asymmetric" },
    { 2, "Symmetric" },
    { 3, "Lost" },
    { 0, nullptr }
};

static const struct tok olsr_neighbor_type_values[] = {
    { 0, "Not-Neighbor" },
    { 1, "Symmetric" },
    { 2, "Symmetric-MPR" },
    { 0, nullptr }
};

// Mantissa in the high nibble, exponent in the low one.
static double me_to_seconds(u_int me)
{
    u_int mantissa = me >> 4, exponent = me & 0xf;
    return (1.0 + mantissa * 0.0625) * 0.0625 * (double)(1u << exponent);
}

static const char *olsr_addr(const u_char *p, int is_ipv6)
{
    return is_ipv6 ? ip6addr_string(p) : ipaddr_string(p);
}

// Each function below reads only whole, captured entries within `len`
// bytes; false when the captured data ran out.
static bool olsr_print_neighbor(const u_char *p, u_int len, int is_ipv6)
{
    u_int asize = is_ipv6 ? 16 : 4;
    PRINT("\n\t      neighbor\n\t\t");
    for (; len >= asize; p += asize, len -= asize) {
        if (!CAPTURED(p, asize))
            return false;
        PRINT("%s%s", olsr_addr(p, is_ipv6), " ");
    }
    return true;
}

static bool olsr_print_lq_neighbor(const u_char *p, u_int len, int is_ipv6)
{
    u_int asize = is_ipv6 ? 16 : 4, esize = asize + 4;
    for (; len >= esize; p += esize, len -= esize) {
        if (!CAPTURED(p, esize))
            return false;
        PRINT("\n\t      neighbor %s, link-quality %.2lf%%, neighbor-link-quality %.2lf%%", olsr_addr(p, is_ipv6),
              U8(p + asize) / 2.55, U8(p + asize + 1) / 2.55);
    }
    return true;
}

// The body of one message; false when the captured data ran out.
static bool olsr_print_body(u_int type, const u_char *p, u_int len, int is_ipv6)
{
    u_int asize = is_ipv6 ? 16 : 4;

    switch (type) {
    case 1:
    case 201:
        if (len < 4)
            return true;
        if (!CAPTURED(p, 4))
            return false;
        PRINT("\n\t  hello-time %.3lfs, MPR willingness %u", me_to_seconds(U8(p + 2)), U8(p + 3));
        p += 4;
        len -= 4;
        while (len >= 4) {
            if (!CAPTURED(p, 4))
                return false;
            u_int code = U8(p), blen = BE_U16(p + 2);
            bool bad = blen < 4 || blen > len;
            PRINT("\n\t    link-type %s, neighbor-type %s, len %u%s",
                  tok2str(olsr_link_type_values, "Unknown", (int)(code & 0x3)),
                  tok2str(olsr_neighbor_type_values, "Unknown", (int)((code >> 2) & 0x3)), blen,
                  bad ? " (invalid)" : "");
            if (bad)
                return true;
            bool ok = type == 1 ? olsr_print_neighbor(p + 4, blen - 4, is_ipv6)
                                : olsr_print_lq_neighbor(p + 4, blen - 4, is_ipv6);
            if (!ok)
                return false;
            p += blen;
            len -= blen;
        }
        return true;
    case 2:
    case 202:
        if (len < 4)
            return true;
        if (!CAPTURED(p, 4))
            return false;
        PRINT("\n\t    advertised neighbor seq 0x%04x", BE_U16(p));
        if (type == 2)
            return olsr_print_neighbor(p + 4, len - 4, is_ipv6);
        return olsr_print_lq_neighbor(p + 4, len - 4, is_ipv6);
    case 3:
        for (; len >= asize; p += asize, len -= asize) {
            if (!CAPTURED(p, asize))
                return false;
            PRINT("\n\t  interface address %s", olsr_addr(p, is_ipv6));
        }
        return true;
    case 4: {
        u_int esize = 2 * asize;
        PRINT("\n\t  Advertised networks (total %u)", len / esize);
        for (u_int i = 0; len >= esize; p += esize, len -= esize, i++) {
            if (!CAPTURED(p, esize))
                return false;
            if (is_ipv6)
                PRINT("\n\t    #%i: %s/%u", (int)i, ip6addr_string(p), (u_int)mask62plen(p + 16));
            else
                PRINT("%s%s/%u", i % 4 == 0 ? "\n\t    " : ", ", ipaddr_string(p), (u_int)mask2plen(BE_U32(p + 4)));
        }
        return true;
    }
    case 130: {
        if (len < 4)
            return true;
        if (!CAPTURED(p, 4))
            return false;
        u_int count = BE_U16(p + 2);
        bool valid = count != 0 && (uint64_t)count * (asize + 4) <= len;
        PRINT("\n\t  Version %u, Entries %u%s", BE_U16(p), count, valid ? "" : " (invalid)");
        if (!valid)
            return true;
        p += 4;
        len -= 4;
        for (u_int i = 0; i < count; i++) {
            if (len < 4)
                return true;
            if (!CAPTURED(p, 4))
                return false;
            u_int etype = BE_U16(p), elen = BE_U16(p + 2);
            bool evalid = elen > 0 && elen + asize <= len - 4;
            PRINT("\n\t    #%u: type %#06x, length %u%s", i, etype, elen, evalid ? "" : " (invalid)");
            if (!evalid)
                return true;
            u_int total = 4 + asize + ((elen + 3) & ~3u);
            if (total > len || !CAPTURED(p, total))
                return false;
            PRINT(", address %s, name \"", olsr_addr(p + 4, is_ipv6));
            fn_printn(p + 4 + asize, elen, nullptr);
            PRINT("\"");
            p += total;
            len -= total;
        }
        return true;
    }
    default:
        print_unknown_data(p, "\n\t    ", (int)len);
        return true;
    }
}

void olsr_print(const u_char *pptr, u_int length, int is_ipv6)
{
    if (length < 4 || !CAPTURED(pptr, 4))
        goto trunc;
    {
        u_int plen = BE_U16(pptr);
        if (plen > length)
            plen = length;
        PRINT("OLSRv%i, seq 0x%04x, length %u", is_ipv6 ? 6 : 4, BE_U16(pptr + 2), plen);
        if (!gndo->ndo_vflag)
            return;

        u_int hdr = is_ipv6 ? 24 : 12;
        const u_char *msg = pptr + 4, *end = pptr + plen;
        while (msg < end) {
            NEED(msg, hdr);
            u_int type = U8(msg), msg_len = BE_U16(msg + 2);
            if (type == 0 || msg_len == 0)
                return;
            // A message must hold its header and fit in what is left.
            bool valid = msg_len >= hdr && msg_len <= (size_t)(end - msg);
            u_int tail = is_ipv6 ? 20 : 8;
            PRINT("\n\t%s Message (%#04x), originator %s, ttl %u, hop %u\n\t  vtime %.3lfs, msg-seq 0x%04x, length %u%s",
                  tok2str(olsr_msg_values, "Unknown", (int)type), type, olsr_addr(msg + 4, is_ipv6), U8(msg + tail),
                  U8(msg + tail + 1), me_to_seconds(U8(msg + 1)), BE_U16(msg + tail + 2), msg_len,
                  valid ? "" : " (invalid)");
            if (valid && !olsr_print_body(type, msg + hdr, msg_len - hdr, is_ipv6))
                goto trunc;
            if ((size_t)(end - msg) <= msg_len)
                break;
            msg += msg_len;
        }
    }
    return;
trunc:
    PRINT("[|olsr]");
}
