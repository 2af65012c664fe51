// The lightweight resolver protocol: header, opcode and the request and
// response bodies of its three look-ups.
#include "interface.h"

enum {
    LWRES_LEN = 0, LWRES_VERSION = 4, LWRES_FLAGS = 6, LWRES_SERIAL = 8, LWRES_OPCODE = 12,
    LWRES_RESULT = 16, LWRES_RECVLEN = 20, LWRES_AUTHTYPE = 24, LWRES_AUTHLEN = 26,
    LWRES_HDRLEN = 28,
};
enum {
    LWRES_OP_NOOP = 0, LWRES_OP_GABN = 0x10001, LWRES_OP_GNBA = 0x10002, LWRES_OP_GRBN = 0x10003,
};

static const struct tok opcode[] = {
    {LWRES_OP_NOOP, "noop"},
    {LWRES_OP_GABN, "getaddrsbyname"},
    {LWRES_OP_GNBA, "getnamebyaddr"},
    {LWRES_OP_GRBN, "getrdatabyname"},
    {0, nullptr},
};

// Each returns the bytes consumed, or -1 when they are not captured.
static int lwres_printname(size_t l, const u_char *p0)
{
    if (!CAPTURED(p0, l + 1))
        return -1;
    PRINT(" ");
    for (size_t i = 0; i < l; i++)
        safeputchar(U8(p0 + i));
    return (int)l + 1;
}

static int lwres_printnamelen(const u_char *p)
{
    if (!CAPTURED(p, 2))
        return -1;
    int advance = lwres_printname(BE_U16(p), p + 2);
    return advance < 0 ? -1 : 2 + advance;
}

static int lwres_printbinlen(const u_char *p)
{
    if (!CAPTURED(p, 2))
        return -1;
    u_int l = BE_U16(p);
    if (!CAPTURED(p + 2, l))
        return -1;
    for (u_int i = 0; i < l; i++)
        PRINT("%02x", U8(p + 2 + i));
    return 2 + (int)l;
}

static int lwres_printaddr(const u_char *ap)
{
    if (!CAPTURED(ap, 6))
        return -1;
    uint32_t family = BE_U32(ap);
    u_int l = BE_U16(ap + 4);
    const u_char *p = ap + 6;
    if (!CAPTURED(p, l))
        return -1;
    switch (family) {
    case 1:
        if (l < 4)
            return -1;
        PRINT(" %s", ipaddr_string(p));
        break;
    case 2:
        if (l < 16)
            return -1;
        PRINT(" %s", ip6addr_string(p));
        break;
    default:
        PRINT(" %u/", family);
        for (u_int i = 0; i < l; i++)
            PRINT("%02x", U8(p + i));
        break;
    }
    // The whole stated length, so that what follows is read where it is.
    return 6 + (int)l;
}

void lwres_print(const u_char *bp, u_int length)
{
    const u_char *s;  // decoding position
    bool unsupported = false;
    int advance;

    NEED(bp, LWRES_HDRLEN);
    {
        uint32_t hlen = BE_U32(bp + LWRES_LEN);
        u_int version = BE_U16(bp + LWRES_VERSION);
        u_int flags = BE_U16(bp + LWRES_FLAGS);
        uint32_t op = BE_U32(bp + LWRES_OPCODE);
        bool response = (flags & 0x0001) != 0;

        PRINT(" lwres");
        if (gndo->ndo_vflag || version != 0)
            PRINT(" v%u", version);
        if (version != 0) {
            // Nothing else is known of other versions.
            if (hlen != length)
                PRINT(" [len: %u != %u]", hlen, length);
            return;
        }
        PRINT(" %s%s", tok2str(opcode, "#0x%x", (int)op), response ? "" : "?");
        if (flags & ~0x0001u)
            PRINT("[0x%x]", flags);
        if (gndo->ndo_vflag > 1) {
            PRINT(" (");
            PRINT("serial:0x%x", BE_U32(bp + LWRES_SERIAL));
            PRINT(" result:0x%x", BE_U32(bp + LWRES_RESULT));
            PRINT(" recvlen:%u", BE_U32(bp + LWRES_RECVLEN));
            if (gndo->ndo_vflag > 2) {
                PRINT(" authtype:0x%x", BE_U16(bp + LWRES_AUTHTYPE));
                PRINT(" authlen:%u", BE_U16(bp + LWRES_AUTHLEN));
            }
            PRINT(")");
        }

        const u_char *p = bp + LWRES_HDRLEN;
        s = p;
        if (op == LWRES_OP_NOOP) {
            // nothing to decode
        } else if (!response) {
            switch (op) {
            case LWRES_OP_GABN: {
                NEED(p, 10);
                if (gndo->ndo_vflag > 2)
                    PRINT(" flags:0x%x", BE_U32(p));
                uint32_t types = BE_U32(p + 4);
                switch (types & 0x3) {
                case 1: PRINT(" IPv4"); break;
                case 2: PRINT(" IPv6"); break;
                case 3: PRINT(" IPv4/6"); break;
                }
                if (types & ~0x3u)
                    PRINT("[0x%x]", types);
                advance = lwres_printname(BE_U16(p + 8), p + 10);
                if (advance < 0)
                    goto trunc;
                s = p + 10 + advance;
                break;
            }
            case LWRES_OP_GNBA:
                NEED(p, 4);
                if (gndo->ndo_vflag > 2)
                    PRINT(" flags:0x%x", BE_U32(p));
                advance = lwres_printaddr(p + 4);
                if (advance < 0)
                    goto trunc;
                s = p + 4 + advance;
                break;
            case LWRES_OP_GRBN: {
                NEED(p, 10);
                if (gndo->ndo_vflag > 2)
                    PRINT(" flags:0x%x", BE_U32(p));
                PRINT(" %s", tok2str(ns_type2str, "Type%d", BE_U16(p + 6)));
                if (BE_U16(p + 4) != 1)
                    PRINT(" %s", tok2str(ns_class2str, "Class%d", BE_U16(p + 4)));
                advance = lwres_printname(BE_U16(p + 8), p + 10);
                if (advance < 0)
                    goto trunc;
                s = p + 10 + advance;
                break;
            }
            default:
                unsupported = true;
                break;
            }
        } else {
            switch (op) {
            case LWRES_OP_GABN: {
                NEED(p, 10);
                if (gndo->ndo_vflag > 2)
                    PRINT(" flags:0x%x", BE_U32(p));
                u_int naliases = BE_U16(p + 4), naddrs = BE_U16(p + 6);
                PRINT(" %u/%u", naliases, naddrs);
                advance = lwres_printname(BE_U16(p + 8), p + 10);
                if (advance < 0)
                    goto trunc;
                s = p + 10 + advance;
                for (u_int i = 0; i < naliases; i++) {
                    if ((advance = lwres_printnamelen(s)) < 0)
                        goto trunc;
                    s += advance;
                }
                for (u_int i = 0; i < naddrs; i++) {
                    if ((advance = lwres_printaddr(s)) < 0)
                        goto trunc;
                    s += advance;
                }
                break;
            }
            case LWRES_OP_GNBA: {
                NEED(p, 8);
                if (gndo->ndo_vflag > 2)
                    PRINT(" flags:0x%x", BE_U32(p));
                u_int naliases = BE_U16(p + 4);
                PRINT(" %u", naliases);
                advance = lwres_printname(BE_U16(p + 6), p + 8);
                if (advance < 0)
                    goto trunc;
                s = p + 8 + advance;
                for (u_int i = 0; i < naliases; i++) {
                    if ((advance = lwres_printnamelen(s)) < 0)
                        goto trunc;
                    s += advance;
                }
                break;
            }
            case LWRES_OP_GRBN: {
                NEED(p, 16);
                if (gndo->ndo_vflag > 2)
                    PRINT(" flags:0x%x", BE_U32(p));
                PRINT(" %s", tok2str(ns_type2str, "Type%d", BE_U16(p + 6)));
                if (BE_U16(p + 4) != 1)
                    PRINT(" %s", tok2str(ns_class2str, "Class%d", BE_U16(p + 4)));
                PRINT(" TTL ");
                relts_print((int)BE_U32(p + 8));
                u_int nrdatas = BE_U16(p + 12), nsigs = BE_U16(p + 14);
                PRINT(" %u/%u", nrdatas, nsigs);
                s = p + 16;
                if ((advance = lwres_printnamelen(s)) < 0)
                    goto trunc;
                s += advance;
                for (u_int i = 0; i < nrdatas; i++) {
                    if ((advance = lwres_printbinlen(s)) < 0)
                        goto trunc;
                    s += advance;
                }
                for (u_int i = 0; i < nsigs; i++) {
                    if ((advance = lwres_printbinlen(s)) < 0)
                        goto trunc;
                    s += advance;
                }
                break;
            }
            default:
                unsupported = true;
                break;
            }
        }

        if (hlen != length)
            PRINT(" [len: %u != %u]", hlen, length);
        if (!unsupported && (size_t)(s - bp) < hlen)
            PRINT("[extra]");
    }
    return;
trunc:
    PRINT("[|lwres]");
}
