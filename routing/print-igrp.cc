// IGRP (IP protocol 9).
#include "interface.h"

static const struct tok op2str[] = {
    { 1, "update" },
    { 2, "request" },
    { 0, nullptr }
};

enum { IGRP_HDR = 12, IGRP_ENTRY = 14 };

// One 14-byte route entry: network (3), delay (3), inverse bandwidth (3),
// MTU (2), reliability, load, hop count.
static void igrp_entry_print(const u_char *igr, int is_interior, int is_exterior)
{
    if (is_interior)
        PRINT(" *.%d.%d.%d", U8(igr), U8(igr + 1), U8(igr + 2));
    else if (is_exterior)
        PRINT(" X%d.%d.%d.0", U8(igr), U8(igr + 1), U8(igr + 2));
    else
        PRINT(" %d.%d.%d.0", U8(igr), U8(igr + 1), U8(igr + 2));

    u_int delay = BE_U24(igr + 3), bandwidth = BE_U24(igr + 6);
    u_int metric = delay + bandwidth;
    if (metric > 0xffffff)
        metric = 0xffffff;
    PRINT(" d=%d b=%d r=%d l=%d M=%d mtu=%d in %d hops", (int)(delay * 10),
          bandwidth == 0 ? 0 : (int)(10000000 / bandwidth), U8(igr + 11), U8(igr + 12), (int)metric,
          BE_U16(igr + 9), U8(igr + 13));
}

void igrp_print(const u_char *bp, u_int length, const u_char *)
{
    PRINT("igrp:");
    if (!CAPTURED(bp, IGRP_HDR)) {
        PRINT(" [|igrp]");
        return;
    }
    u_int vop = U8(bp);
    u_int ni = BE_U16(bp + 4), ns = BE_U16(bp + 6), nx = BE_U16(bp + 8);
    PRINT(" %s V%d edit=%d AS=%d (%d/%d/%d)", tok2str(op2str, "op-#%d", (int)(vop & 0xf)), (int)(vop >> 4),
          U8(bp + 1), BE_U16(bp + 2), (int)ni, (int)ns, (int)nx);

    const u_char *cp = bp + IGRP_HDR;
    u_int left = length > IGRP_HDR ? length - IGRP_HDR : 0;
    while (left >= IGRP_ENTRY) {
        if (!CAPTURED(cp, IGRP_ENTRY)) {
            PRINT(" [|igrp]");
            return;
        }
        if (ni > 0) {
            igrp_entry_print(cp, 1, 0);
            --ni;
        } else if (ns > 0) {
            igrp_entry_print(cp, 0, 0);
            --ns;
        } else if (nx > 0) {
            igrp_entry_print(cp, 0, 1);
            --nx;
        } else {
            PRINT(" [extra bytes %d]", (int)left);
            break;
        }
        cp += IGRP_ENTRY;
        left -= IGRP_ENTRY;
    }
    if (ni + ns + nx > 0)
        PRINT(" [|igrp]");
}
