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

    if (len < VXLAN_HDR_LEN || !CAPTURED(bp, VXLAN_HDR_LEN)) {
        PRINT("[|VXLAN]");
        return;
    }
    u_int flags = U8(bp);
    u_int vni = BE_U24(bp + 4);
    PRINT("VXLAN, ");
    PRINT("flags [%s] ", (flags & VXLAN_FLAG_I) ? "I" : ".");
    PRINT("(0x%02x), ", flags);
    PRINT("vni %u\n", vni);

    const u_char *frame = bp + VXLAN_HDR_LEN;
    len -= VXLAN_HDR_LEN;
    u_int caplen = CAPTURED_LEN(frame, len);
    if (vxlan_nesting >= VXLAN_MAX_NESTING) {
        if (!ndo->ndo_suppress_default_print)
            default_print(frame, caplen);
        return;
    }
    vxlan_nesting++;
    ether_print(ndo, frame, len, caplen, nullptr, nullptr);
    vxlan_nesting--;
}
