// IP Authentication Header.
#include "interface.h"

// Returns the header length, which the IP walks skip to the next header; the
// caller reads the next protocol from the first byte.
int ah_print(const u_char *bp)
{
    if (!CAPTURED(bp, 12)) {
        PRINT("[|AH]");
        return -1;
    }
    u_int sumlen = (u_int)U8(bp + 1) << 2;
    PRINT("AH(spi=0x%08x", BE_U32(bp + 4));
    if (gndo->ndo_vflag)
        PRINT(",sumlen=%d", (int)sumlen);
    PRINT(",seq=0x%x", BE_U32(bp + 8));
    if (!CAPTURED(bp, sumlen + 8))
        PRINT("[truncated]");
    PRINT("): ");
    return (int)(sumlen + 8);
}
