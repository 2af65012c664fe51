// IP Authentication Header.
#include "interface.h"

// Returns the header length, which the IP walks skip to the next header; the
// caller reads the next protocol from the first byte.
int ah_print(const u_char *bp)
{
    if (!ND_TTEST_LEN(bp, 12)) {
        ND_PRINT("[|AH]");
        return -1;
    }
    u_int sumlen = (u_int)EXTRACT_U_1(bp + 1) << 2;
    ND_PRINT("AH(spi=0x%08x", EXTRACT_BE_U_4(bp + 4));
    if (gndo->ndo_vflag)
        ND_PRINT(",sumlen=%d", (int)sumlen);
    ND_PRINT(",seq=0x%x", EXTRACT_BE_U_4(bp + 8));
    if (!ND_TTEST_LEN(bp, sumlen + 8))
        ND_PRINT("[truncated]");
    ND_PRINT("): ");
    return (int)(sumlen + 8);
}
