// IPv6 hop-by-hop and destination options headers, with the Mobile IPv6
// options and sub-options they may carry.
#include "interface.h"
#include "ip6.h"

enum {
    IP6OPT_PAD1 = 0x00,
    IP6OPT_PADN = 0x01,
    IP6OPT_ROUTER_ALERT = 0x05,
    IP6OPT_BINDING_ACK = 0x07,
    IP6OPT_BINDING_REQ = 0x08,
    IP6OPT_JUMBO = 0xc2,
    IP6OPT_BINDING_UPDATE = 0xc6,
    IP6OPT_HOME_ADDRESS = 0xc9,
};

enum {
    IP6SOPT_PAD1 = 0, IP6SOPT_PADN = 1, IP6SOPT_UI = 2, IP6SOPT_ALTCOA = 3, IP6SOPT_AUTH = 4
};

// The option areas lie inside a header the caller has checked as captured;
// every read below stays inside the area.
static void ip6_sopt_print(const u_char *bp, int len)
{
    int optlen;

    for (int i = 0; i < len; i += optlen) {
        u_int type = U8(bp + i);
        if (type == IP6SOPT_PAD1) {
            optlen = 1;
        } else {
            if (i + 1 >= len)
                goto trunc;
            optlen = U8(bp + i + 1) + 2;
        }
        if (i + optlen > len)
            goto trunc;

        switch (type) {
        case IP6SOPT_PAD1:
            PRINT(", pad1");
            break;
        case IP6SOPT_PADN:
            if (len - i < 2) {
                PRINT(", padn: trunc");
                goto trunc;
            }
            PRINT(", padn");
            break;
        case IP6SOPT_UI:
            if (len - i < 4) {
                PRINT(", ui: trunc");
                goto trunc;
            }
            PRINT(", ui: 0x%04x ", BE_U16(bp + i + 2));
            break;
        case IP6SOPT_ALTCOA:
            if (len - i < 18) {
                PRINT(", altcoa: trunc");
                goto trunc;
            }
            PRINT(", alt-CoA: %s", ip6addr_string(bp + i + 2));
            break;
        case IP6SOPT_AUTH:
            if (len - i < 6) {
                PRINT(", auth: trunc");
                goto trunc;
            }
            PRINT(", auth spi: 0x%08x", BE_U32(bp + i + 2));
            break;
        default:
            if (len - i < 2) {
                PRINT(", sopt_type %d: trunc)", (int)type);
                goto trunc;
            }
            PRINT(", sopt_type 0x%02x: len=%d", type, U8(bp + i + 1));
            break;
        }
    }
    return;
trunc:
    PRINT("[trunc] ");
}

static void ip6_opt_print(const u_char *bp, int len)
{
    int optlen = 0;

    if (len == 0)
        return;
    for (int i = 0; i < len; i += optlen) {
        u_int type = U8(bp + i);
        if (type == IP6OPT_PAD1) {
            optlen = 1;
        } else {
            if (i + 1 >= len)
                goto trunc;
            optlen = U8(bp + i + 1) + 2;
        }
        if (i + optlen > len)
            goto trunc;

        u_int olen = optlen > 1 ? U8(bp + i + 1) : 0;
        switch (type) {
        case IP6OPT_PAD1:
            PRINT("(pad1)");
            break;
        case IP6OPT_PADN:
            if (len - i < 2) {
                PRINT("(padn: trunc)");
                goto trunc;
            }
            PRINT("(padn)");
            break;
        case IP6OPT_ROUTER_ALERT:
            if (len - i < 4) {
                PRINT("(rtalert: trunc)");
                goto trunc;
            }
            if (olen != 2) {
                PRINT("(rtalert: invalid len %d)", (int)olen);
                goto trunc;
            }
            PRINT("(rtalert: 0x%04x) ", BE_U16(bp + i + 2));
            break;
        case IP6OPT_JUMBO:
            if (len - i < 6) {
                PRINT("(jumbo: trunc)");
                goto trunc;
            }
            if (olen != 4) {
                PRINT("(jumbo: invalid len %d)", (int)olen);
                goto trunc;
            }
            PRINT("(jumbo: %u) ", BE_U32(bp + i + 2));
            break;
        case IP6OPT_HOME_ADDRESS:
            if (len - i < 18) {
                PRINT("(homeaddr: trunc)");
                goto trunc;
            }
            if (olen < 16) {
                PRINT("(homeaddr: invalid len %d)", (int)olen);
                goto trunc;
            }
            PRINT("(homeaddr: %s", ip6addr_string(bp + i + 2));
            if (olen > 16)
                ip6_sopt_print(bp + i + 18, (int)olen - 16);
            PRINT(")");
            break;
        case IP6OPT_BINDING_UPDATE: {
            if (len - i < 10) {
                PRINT("(bu: trunc)");
                goto trunc;
            }
            if (olen < 8) {
                PRINT("(bu: invalid len %d)", (int)olen);
                goto trunc;
            }
            u_int flags = U8(bp + i + 2);
            PRINT("(bu: ");
            if (flags & 0x80)
                PRINT("A");
            if (flags & 0x40)
                PRINT("H");
            if (flags & 0x20)
                PRINT("S");
            if (flags & 0x10)
                PRINT("D");
            if ((flags & 0x0f) || U8(bp + i + 3) || U8(bp + i + 4))
                PRINT("res");
            PRINT(", sequence: %u", U8(bp + i + 5));
            PRINT(", lifetime: %u", BE_U32(bp + i + 6));
            if (olen > 8)
                ip6_sopt_print(bp + i + 10, (int)olen - 8);
            PRINT(")");
            break;
        }
        case IP6OPT_BINDING_ACK:
            if (len - i < 13) {
                PRINT("(ba: trunc)");
                goto trunc;
            }
            if (olen < 11) {
                PRINT("(ba: invalid len %d)", (int)olen);
                goto trunc;
            }
            PRINT("(ba: ");
            PRINT("status: %u", U8(bp + i + 2));
            if (U8(bp + i + 3))
                PRINT("res");
            PRINT(", sequence: %u", U8(bp + i + 4));
            PRINT(", lifetime: %u", BE_U32(bp + i + 5));
            PRINT(", refresh: %u", BE_U32(bp + i + 9));
            if (olen > 11)
                ip6_sopt_print(bp + i + 13, (int)olen - 11);
            PRINT(")");
            break;
        case IP6OPT_BINDING_REQ:
            if (len - i < 2) {
                PRINT("(br: trunc)");
                goto trunc;
            }
            PRINT("(br");
            if (olen != 0)
                ip6_sopt_print(bp + i + 2, (int)olen);
            PRINT(")");
            break;
        default:
            if (len - i < 2) {
                PRINT("(type %d: trunc)", (int)type);
                goto trunc;
            }
            PRINT("(opt_type 0x%02x: len=%d)", type, (int)olen);
            break;
        }
    }
    PRINT(" ");
    return;
trunc:
    PRINT("[trunc] ");
}

// Hop-by-hop and destination options share one layout.
static int ip6_options_header_print(const u_char *bp, const char *name, const char *marker)
{
    if (!CAPTURED(bp, 2))
        goto trunc;
    {
        u_int hlen = (U8(bp + 1) + 1) << 3;
        if (!CAPTURED(bp, hlen))
            goto trunc;
        PRINT("%s ", name);
        if (gndo->ndo_vflag)
            ip6_opt_print(bp + 2, (int)hlen - 2);
        return (int)hlen;
    }
trunc:
    PRINT("%s", marker);
    return -1;
}

int hbhopt_print(const u_char *bp)
{
    return ip6_options_header_print(bp, "HBH", "[|HBH]");
}

int dstopt_print(const u_char *bp)
{
    return ip6_options_header_print(bp, "DSTOPT", "[|DSTOPT]");
}
