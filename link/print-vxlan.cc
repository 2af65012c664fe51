// VXLAN: an 8-byte header in front of an Ethernet frame.
#include "interface.h"

#define VXLAN_HDR_LEN 8
#define VXLAN_FLAG_I 0x08
// Overlays wrapping overlays are decoded this many levels deep; a deeper
// frame is dumped, so a crafted chain cannot recurse without end.
#define VXLAN_MAX_NESTING 8

static int vxlan_nesting;

void vxlan_print(const u_char *bp, u_int len)
{
    dissect_options *ndo = gndo;

    if (len < VXLAN_HDR_LEN || !ND_TTEST_LEN(bp, VXLAN_HDR_LEN)) {
        ND_PRINT("[|VXLAN]");
        return;
    }
    u_int flags = EXTRACT_U_1(bp);
    u_int vni = EXTRACT_BE_U_3(bp + 4);
    ND_PRINT("VXLAN, ");
    ND_PRINT("flags [%s] ", (flags & VXLAN_FLAG_I) ? "I" : ".");
    ND_PRINT("(0x%02x), ", flags);
    ND_PRINT("vni %u\n", vni);

    const u_char *frame = bp + VXLAN_HDR_LEN;
    len -= VXLAN_HDR_LEN;
    u_int caplen = ND_CAPLEN_BOUND(frame, len);
    if (vxlan_nesting >= VXLAN_MAX_NESTING) {
        if (!ndo->ndo_suppress_default_print)
            default_print(frame, caplen);
        return;
    }
    vxlan_nesting++;
    ether_print(ndo, frame, len, caplen, nullptr, nullptr);
    vxlan_nesting--;
}
