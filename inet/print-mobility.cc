// Mobile IPv6 mobility header.
#include "interface.h"
#include "ip6.h"

struct ip6_mobility {
    u_char ip6m_pproto;  // payload protocol
    u_char ip6m_len;     // in 8-byte units, not counting the first 8
    u_char ip6m_type;
    u_char reserved;
    u_char ip6m_cksum[2];
    // message data from byte 6
};

enum {
    IP6M_BINDING_REQUEST = 0, IP6M_HOME_TEST_INIT, IP6M_CAREOF_TEST_INIT, IP6M_HOME_TEST,
    IP6M_CAREOF_TEST, IP6M_BINDING_UPDATE, IP6M_BINDING_ACK, IP6M_BINDING_ERROR
};

enum {
    IP6MOPT_PAD1 = 0, IP6MOPT_PADN, IP6MOPT_REFRESH, IP6MOPT_ALTCOA, IP6MOPT_NONCEID,
    IP6MOPT_AUTH
};

// The option area runs to the end of the header as its length claims; what
// was not captured ends the options with the truncation marker.
static void mobility_opt_print(const u_char *bp, int len)
{
    int optlen;

    for (int i = 0; i < len; i += optlen) {
        NEED(bp + i, 1);
        u_int type = U8(bp + i);
        if (type == IP6MOPT_PAD1) {
            optlen = 1;
        } else {
            if (i + 1 >= len)
                goto overrun;
            NEED(bp + i + 1, 1);
            optlen = U8(bp + i + 1) + 2;
        }
        if (i + optlen > len)
            goto overrun;

        switch (type) {
        case IP6MOPT_PAD1:
            PRINT("(pad1)");
            break;
        case IP6MOPT_PADN:
            if (len - i < 2) {
                PRINT("(padn: trunc)");
                goto overrun;
            }
            PRINT("(padn)");
            break;
        case IP6MOPT_REFRESH:
            if (len - i < 4) {
                PRINT("(refresh: trunc)");
                goto overrun;
            }
            NEED(bp + i + 2, 2);
            PRINT("(refresh: %d)", BE_U16(bp + i + 2) << 2);
            break;
        case IP6MOPT_ALTCOA:
            if (len - i < 18) {
                PRINT("(altcoa: trunc)");
                goto overrun;
            }
            NEED(bp + i + 2, 16);
            PRINT("(alt-CoA: %s)", ip6addr_string(bp + i + 2));
            break;
        case IP6MOPT_NONCEID:
            if (len - i < 6) {
                PRINT("(ni: trunc)");
                goto overrun;
            }
            NEED(bp + i + 2, 4);
            PRINT("(ni: ho=0x%04x co=0x%04x)", BE_U16(bp + i + 2),
                     BE_U16(bp + i + 4));
            break;
        case IP6MOPT_AUTH:
            if (len - i < 12) {
                PRINT("(auth: trunc)");
                goto overrun;
            }
            PRINT("(auth)");
            break;
        default:
            if (len - i < 2) {
                PRINT("(sopt_type %d: trunc)", (int)type);
                goto overrun;
            }
            PRINT("(type-0x%02x: len=%d)", type, U8(bp + i + 1));
            break;
        }
    }
    return;
overrun:
    PRINT("[trunc] ");
    return;
trunc:
    PRINT("[|MOBILITY]");
}

int mobility_print(const u_char *bp, const u_char *)
{
    const struct ip6_mobility *mh = (const struct ip6_mobility *)bp;
    u_int mhlen, hlen, type;

    NEED(&mh->ip6m_len, 1);
    NEED(&mh->ip6m_type, 1);
    mhlen = (U8(&mh->ip6m_len) + 1) << 3;
    type = U8(&mh->ip6m_type);

    switch (type) {
    case IP6M_BINDING_REQUEST:
        PRINT("mobility: BRR");
        hlen = 8;
        break;
    case IP6M_HOME_TEST_INIT:
    case IP6M_CAREOF_TEST_INIT:
        PRINT("mobility: %soTI", type == IP6M_HOME_TEST_INIT ? "H" : "C");
        if (gndo->ndo_vflag) {
            NEED(bp + 8, 8);
            PRINT(" %s Init Cookie=%08x:%08x", type == IP6M_HOME_TEST_INIT ? "Home" : "Care-of",
                     BE_U32(bp + 8), BE_U32(bp + 12));
        }
        hlen = 16;
        break;
    case IP6M_HOME_TEST:
    case IP6M_CAREOF_TEST:
        PRINT("mobility: %soT", type == IP6M_HOME_TEST ? "H" : "C");
        NEED(bp + 6, 2);
        PRINT(" nonce id=0x%x", BE_U16(bp + 6));
        if (gndo->ndo_vflag) {
            const char *who = type == IP6M_HOME_TEST ? "Home" : "Care-of";
            NEED(bp + 8, 8);
            PRINT(" %s Init Cookie=%08x:%08x", who, BE_U32(bp + 8), BE_U32(bp + 12));
            NEED(bp + 16, 8);
            PRINT(" %s Keygen Token=%08x:%08x", who, BE_U32(bp + 16),
                     BE_U32(bp + 20));
        }
        hlen = 24;
        break;
    case IP6M_BINDING_UPDATE: {
        PRINT("mobility: BU");
        NEED(bp + 6, 2);
        PRINT(" seq#=%d", BE_U16(bp + 6));
        NEED(bp + 8, 1);
        u_int flags = U8(bp + 8);
        if (flags & 0xf0)
            PRINT(" ");
        if (flags & 0x80)
            PRINT("A");
        if (flags & 0x40)
            PRINT("H");
        if (flags & 0x20)
            PRINT("L");
        if (flags & 0x10)
            PRINT("K");
        NEED(bp + 10, 2);
        PRINT(" lifetime=%d", BE_U16(bp + 10) << 2);
        hlen = 12;
        break;
    }
    case IP6M_BINDING_ACK:
        PRINT("mobility: BA");
        NEED(bp + 6, 1);
        PRINT(" status=%d", U8(bp + 6));
        NEED(bp + 7, 1);
        if (U8(bp + 7) & 0x80)
            PRINT(" K");
        NEED(bp + 8, 2);
        PRINT(" seq#=%d", BE_U16(bp + 8));
        NEED(bp + 10, 2);
        PRINT(" lifetime=%d", BE_U16(bp + 10) << 2);
        hlen = 12;
        break;
    case IP6M_BINDING_ERROR:
        PRINT("mobility: BE");
        NEED(bp + 6, 1);
        PRINT(" status=%d", U8(bp + 6));
        NEED(bp + 8, 16);
        PRINT(" homeaddr %s", ip6addr_string(bp + 8));
        hlen = 24;
        break;
    default:
        PRINT("mobility: type-#%d len=%d", (int)type, U8(&mh->ip6m_len));
        return (int)mhlen;
    }
    // A header shorter than its message's fixed part has no options.
    if (gndo->ndo_vflag && mhlen > hlen)
        mobility_opt_print(bp + hlen, (int)(mhlen - hlen));
    return (int)mhlen;

trunc:
    PRINT("[|MOBILITY]");
    return -1;
}
