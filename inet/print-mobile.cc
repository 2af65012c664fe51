// Minimal IP encapsulation (IP protocol 55), the mobile-IP tunnel header.
#include "interface.h"

#define OSRC_PRES 0x0080  // the inner source address is present

void mobile_print(const u_char *bp, u_int length)
{
    if (length < 8 || !CAPTURED(bp, 12)) {
        PRINT("[|mobile]");
        return;
    }
    PRINT("mobile: ");

    u_int proto = BE_U16(bp);
    bool osp = (proto & OSRC_PRES) != 0;
    if (osp) {
        PRINT("[S] ");
        if (gndo->ndo_vflag)
            PRINT("%s ", ipaddr_string(bp + 8));
    } else {
        PRINT("[] ");
    }
    if (gndo->ndo_vflag) {
        PRINT("> %s ", ipaddr_string(bp + 4));
        PRINT("(oproto=%d)", (int)(proto >> 8));
    }
    // This small header's checksum is checked at every verbosity.
    struct cksum_vec vec[1] = { { bp, osp ? 12 : 8 } };
    if (in_cksum(vec, 1) != 0)
        PRINT(" (bad checksum %d)", BE_U16(bp + 2));
}
