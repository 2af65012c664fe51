// IP Payload Compression header. Payloads are not decompressed, so this
// always ends the IP walks.
#include "interface.h"

int ipcomp_print(const u_char *bp, int *)
{
    if (BYTES_LEFT(bp) <= 8)
        PRINT("[|IPCOMP]");
    else
        PRINT("IPComp(cpi=0x%04x)", BE_U16(bp + 2));
    return -1;
}
