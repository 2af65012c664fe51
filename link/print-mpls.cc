// MPLS label stacks, with a guess at the payload under the stack.
#include "interface.h"

#define MPLS_ENTRY_LEN 4
#define MPLS_LABEL(x) (((x) >> 12) & 0xfffff)
#define MPLS_EXP(x) (((x) >> 9) & 0x7)
#define MPLS_STACK(x) (((x) >> 8) & 0x1)
#define MPLS_TTL(x) ((x) & 0xff)

#define MPLS_LABEL_IPV4NULL 0
#define MPLS_LABEL_IPV6NULL 2
#define MPLS_LABEL_IMPLNULL 3

static const char *const mpls_labelname[] = {
    "IPv4 explicit NULL", "router alert", "IPv6 explicit NULL", "implicit NULL",
    "rsvd", "rsvd", "rsvd", "rsvd", "rsvd", "rsvd", "rsvd", "rsvd",
    "rsvd", "rsvd", "rsvd", "rsvd",
};

enum mpls_payload { PT_UNKNOWN, PT_IPV4, PT_IPV6, PT_OSI };

void mpls_print(const u_char *bp, u_int length)
{
    dissect_options *ndo = gndo;
    const u_char *p = bp;
    uint32_t entry;

    PRINT("MPLS");
    // Each entry is 4 captured bytes, so the stack ends with the capture.
    do {
        NEED(p, MPLS_ENTRY_LEN);
        entry = BE_U32(p);
        PRINT("%s(label %u", (ndo->ndo_vflag && p != bp) ? "\n\t" : " ", MPLS_LABEL(entry));
        if (ndo->ndo_vflag && MPLS_LABEL(entry) < sizeof(mpls_labelname) / sizeof(mpls_labelname[0]))
            PRINT(" (%s)", mpls_labelname[MPLS_LABEL(entry)]);
        PRINT(", exp %u", MPLS_EXP(entry));
        if (MPLS_STACK(entry))
            PRINT(", [S]");
        PRINT(", ttl %u)", MPLS_TTL(entry));
        p += MPLS_ENTRY_LEN;
    } while (!MPLS_STACK(entry));

    {
        u_int stacklen = (u_int)(p - bp);
        u_int len = length > stacklen ? length - stacklen : 0;
        enum mpls_payload pt = PT_UNKNOWN;

        switch (MPLS_LABEL(entry)) {
        case MPLS_LABEL_IPV4NULL:
        case MPLS_LABEL_IMPLNULL:
            pt = PT_IPV4;
            break;
        case MPLS_LABEL_IPV6NULL:
            pt = PT_IPV6;
            break;
        default:
            // Guess by the first byte of the payload.
            if (len == 0)
                return;  // nothing under the stack
            if (!CAPTURED(p, 1)) {
                PRINT(" [|MPLS]");
                return;
            }
            {
                u_int first = U8(p);
                if (first >= 0x45 && first <= 0x4f)
                    pt = PT_IPV4;
                else if (first >= 0x60 && first <= 0x6f)
                    pt = PT_IPV6;
                else if (first >= 0x81 && first <= 0x83)
                    pt = PT_OSI;
            }
            break;
        }
        if (pt == PT_UNKNOWN) {
            if (!ndo->ndo_suppress_default_print)
                default_print(p, CAPTURED_LEN(p, len));
            return;
        }
        PRINT("%s", ndo->ndo_vflag ? "\n\t" : " ");
        switch (pt) {
        case PT_IPV4:
            ip_print(ndo, p, len);
            break;
        case PT_IPV6:
            ip6_print(ndo, p, len);
            break;
        default:
            isoclns_print(p, len, CAPTURED_LEN(p, len));
            break;
        }
    }
    return;

trunc:
    PRINT("[|MPLS]");
}
