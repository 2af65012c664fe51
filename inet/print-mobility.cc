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
        ND_TCHECK_LEN(bp + i, 1);
        u_int type = EXTRACT_U_1(bp + i);
        if (type == IP6MOPT_PAD1) {
            optlen = 1;
        } else {
            if (i + 1 >= len)
                goto overrun;
            ND_TCHECK_LEN(bp + i + 1, 1);
            optlen = EXTRACT_U_1(bp + i + 1) + 2;
        }
        if (i + optlen > len)
            goto overrun;

        switch (type) {
        case IP6MOPT_PAD1:
            ND_PRINT("(pad1)");
            break;
        case IP6MOPT_PADN:
            if (len - i < 2) {
                ND_PRINT("(padn: trunc)");
                goto overrun;
            }
            ND_PRINT("(padn)");
            break;
        case IP6MOPT_REFRESH:
            if (len - i < 4) {
                ND_PRINT("(refresh: trunc)");
                goto overrun;
            }
            ND_TCHECK_LEN(bp + i + 2, 2);
            ND_PRINT("(refresh: %d)", EXTRACT_BE_U_2(bp + i + 2) << 2);
            break;
        case IP6MOPT_ALTCOA:
            if (len - i < 18) {
                ND_PRINT("(altcoa: trunc)");
                goto overrun;
            }
            ND_TCHECK_LEN(bp + i + 2, 16);
            ND_PRINT("(alt-CoA: %s)", ip6addr_string(bp + i + 2));
            break;
        case IP6MOPT_NONCEID:
            if (len - i < 6) {
                ND_PRINT("(ni: trunc)");
                goto overrun;
            }
            ND_TCHECK_LEN(bp + i + 2, 4);
            ND_PRINT("(ni: ho=0x%04x co=0x%04x)", EXTRACT_BE_U_2(bp + i + 2),
                     EXTRACT_BE_U_2(bp + i + 4));
            break;
        case IP6MOPT_AUTH:
            if (len - i < 12) {
                ND_PRINT("(auth: trunc)");
                goto overrun;
            }
            ND_PRINT("(auth)");
            break;
        default:
            if (len - i < 2) {
                ND_PRINT("(sopt_type %d: trunc)", (int)type);
                goto overrun;
            }
            ND_PRINT("(type-0x%02x: len=%d)", type, EXTRACT_U_1(bp + i + 1));
            break;
        }
    }
    return;
overrun:
    ND_PRINT("[trunc] ");
    return;
trunc:
    ND_PRINT("[|MOBILITY]");
}

int mobility_print(const u_char *bp, const u_char *)
{
    const struct ip6_mobility *mh = (const struct ip6_mobility *)bp;
    u_int mhlen, hlen, type;

    ND_TCHECK_LEN(&mh->ip6m_len, 1);
    ND_TCHECK_LEN(&mh->ip6m_type, 1);
    mhlen = (EXTRACT_U_1(&mh->ip6m_len) + 1) << 3;
    type = EXTRACT_U_1(&mh->ip6m_type);

    switch (type) {
    case IP6M_BINDING_REQUEST:
        ND_PRINT("mobility: BRR");
        hlen = 8;
        break;
    case IP6M_HOME_TEST_INIT:
    case IP6M_CAREOF_TEST_INIT:
        ND_PRINT("mobility: %soTI", type == IP6M_HOME_TEST_INIT ? "H" : "C");
        if (gndo->ndo_vflag) {
            ND_TCHECK_LEN(bp + 8, 8);
            ND_PRINT(" %s Init Cookie=%08x:%08x", type == IP6M_HOME_TEST_INIT ? "Home" : "Care-of",
                     EXTRACT_BE_U_4(bp + 8), EXTRACT_BE_U_4(bp + 12));
        }
        hlen = 16;
        break;
    case IP6M_HOME_TEST:
    case IP6M_CAREOF_TEST:
        ND_PRINT("mobility: %soT", type == IP6M_HOME_TEST ? "H" : "C");
        ND_TCHECK_LEN(bp + 6, 2);
        ND_PRINT(" nonce id=0x%x", EXTRACT_BE_U_2(bp + 6));
        if (gndo->ndo_vflag) {
            const char *who = type == IP6M_HOME_TEST ? "Home" : "Care-of";
            ND_TCHECK_LEN(bp + 8, 8);
            ND_PRINT(" %s Init Cookie=%08x:%08x", who, EXTRACT_BE_U_4(bp + 8), EXTRACT_BE_U_4(bp + 12));
            ND_TCHECK_LEN(bp + 16, 8);
            ND_PRINT(" %s Keygen Token=%08x:%08x", who, EXTRACT_BE_U_4(bp + 16),
                     EXTRACT_BE_U_4(bp + 20));
        }
        hlen = 24;
        break;
    case IP6M_BINDING_UPDATE: {
        ND_PRINT("mobility: BU");
        ND_TCHECK_LEN(bp + 6, 2);
        ND_PRINT(" seq#=%d", EXTRACT_BE_U_2(bp + 6));
        ND_TCHECK_LEN(bp + 8, 1);
        u_int flags = EXTRACT_U_1(bp + 8);
        if (flags & 0xf0)
            ND_PRINT(" ");
        if (flags & 0x80)
            ND_PRINT("A");
        if (flags & 0x40)
            ND_PRINT("H");
        if (flags & 0x20)
            ND_PRINT("L");
        if (flags & 0x10)
            ND_PRINT("K");
        ND_TCHECK_LEN(bp + 10, 2);
        ND_PRINT(" lifetime=%d", EXTRACT_BE_U_2(bp + 10) << 2);
        hlen = 12;
        break;
    }
    case IP6M_BINDING_ACK:
        ND_PRINT("mobility: BA");
        ND_TCHECK_LEN(bp + 6, 1);
        ND_PRINT(" status=%d", EXTRACT_U_1(bp + 6));
        ND_TCHECK_LEN(bp + 7, 1);
        if (EXTRACT_U_1(bp + 7) & 0x80)
            ND_PRINT(" K");
        ND_TCHECK_LEN(bp + 8, 2);
        ND_PRINT(" seq#=%d", EXTRACT_BE_U_2(bp + 8));
        ND_TCHECK_LEN(bp + 10, 2);
        ND_PRINT(" lifetime=%d", EXTRACT_BE_U_2(bp + 10) << 2);
        hlen = 12;
        break;
    case IP6M_BINDING_ERROR:
        ND_PRINT("mobility: BE");
        ND_TCHECK_LEN(bp + 6, 1);
        ND_PRINT(" status=%d", EXTRACT_U_1(bp + 6));
        ND_TCHECK_LEN(bp + 8, 16);
        ND_PRINT(" homeaddr %s", ip6addr_string(bp + 8));
        hlen = 24;
        break;
    default:
        ND_PRINT("mobility: type-#%d len=%d", (int)type, EXTRACT_U_1(&mh->ip6m_len));
        return (int)mhlen;
    }
    // A header shorter than its message's fixed part has no options.
    if (gndo->ndo_vflag && mhlen > hlen)
        mobility_opt_print(bp + hlen, (int)(mhlen - hlen));
    return (int)mhlen;

trunc:
    ND_PRINT("[|MOBILITY]");
    return -1;
}
