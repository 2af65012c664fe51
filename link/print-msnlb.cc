// Microsoft Network Load Balancing heartbeat.
#include "interface.h"

#define MSNLB_LEN 20

void msnlb_print(dissect_options *, const u_char *bp)
{
    if (!CAPTURED(bp, MSNLB_LEN)) {
        PRINT("[|MS NLB]");
        return;
    }
    // Two words that are not shown, then the host priority (little-endian)
    // and the cluster's and the host's addresses.
    PRINT("MS NLB heartbeat, host priority: %u,", LE_U32(bp + 8));
    PRINT(" cluster IP: %s,", getname(bp + 12));
    PRINT(" host IP: %s", getname(bp + 16));
}
