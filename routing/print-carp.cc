// Common Address Redundancy Protocol advertisements (IP protocol 112 when
// the carp packet type is forced).
#include "interface.h"

#include <inttypes.h>

void carp_print(const u_char *bp, u_int len, int ttl)
{
    u_int version, type;

    NEED(bp, 1);
    version = U8(bp) >> 4;
    type = U8(bp) & 0x0f;
    PRINT("CARPv%d-%s %d: ", version, type == 1 ? "advertise" : "unknown", len);
    if (ttl != 255)
        PRINT("[ttl=%d!] ", ttl);
    if (version != 2 || type != 1)
        return;
    NEED(bp, 6);
    PRINT("vhid=%d advbase=%d advskew=%d authlen=%d ", U8(bp + 1), U8(bp + 5), U8(bp + 2),
          U8(bp + 3));
    if (gndo->ndo_vflag && CAPTURED(bp, len)) {
        struct cksum_vec vec[1];
        vec[0].ptr = bp;
        vec[0].len = (int)len;
        if (in_cksum(vec, 1)) {
            NEED(bp, 8);
            PRINT(" (bad carp cksum %x!)", BE_U16(bp + 6));
        }
    }
    NEED(bp + 8, 8);
    PRINT("counter=%" PRIu64, BE_U64(bp + 8));
    return;
trunc:
    PRINT("[|carp]");
}
