// IP Payload Compression header. Payloads are not decompressed, so this
// always ends the IP walks.
#include "interface.h"

int ipcomp_print(const u_char *bp, int *)
{
    if (ND_BYTES_AVAILABLE_AFTER(bp) <= 8)
        ND_PRINT("[|IPCOMP]");
    else
        ND_PRINT("IPComp(cpi=0x%04x)", EXTRACT_BE_U_2(bp + 2));
    return -1;
}
