// Minimal IP encapsulation (IP protocol 55), the mobile-IP tunnel header.
#include "interface.h"

#define OSRC_PRES 0x0080  // the inner source address is present

void mobile_print(const u_char *bp, u_int length)
{
    if (length < 8 || !ND_TTEST_LEN(bp, 12)) {
        ND_PRINT("[|mobile]");
        return;
    }
    ND_PRINT("mobile: ");

    u_int proto = EXTRACT_BE_U_2(bp);
    bool osp = (proto & OSRC_PRES) != 0;
    if (osp) {
        ND_PRINT("[S] ");
        if (gndo->ndo_vflag)
            ND_PRINT("%s ", ipaddr_string(bp + 8));
    } else {
        ND_PRINT("[] ");
    }
    if (gndo->ndo_vflag) {
        ND_PRINT("> %s ", ipaddr_string(bp + 4));
        ND_PRINT("(oproto=%d)", (int)(proto >> 8));
    }
    // This small header's checksum is checked at every verbosity.
    struct cksum_vec vec[1] = { { bp, osp ? 12 : 8 } };
    if (in_cksum(vec, 1) != 0)
        ND_PRINT(" (bad checksum %d)", EXTRACT_BE_U_2(bp + 2));
}
