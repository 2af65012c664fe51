// Overlay Transport Virtualization: an 8-byte header in front of an
// Ethernet frame.
#include "interface.h"

#define OTV_HDR_LEN 8
#define OTV_FLAG_I 0x08
// Overlays wrapping overlays are decoded this many levels deep; a deeper
// frame is dumped, so a crafted chain cannot recurse without end.
#define OTV_MAX_NESTING 8

static int otv_nesting;

void otv_print(const u_char *bp, u_int len)
{
    dissect_options *ndo = gndo;

    if (len < OTV_HDR_LEN || !CAPTURED(bp, OTV_HDR_LEN)) {
        PRINT("[|OTV]");
        return;
    }
    u_int flags = U8(bp);
    PRINT("OTV, ");
    PRINT("flags [%s] ", (flags & OTV_FLAG_I) ? "I" : ".");
    PRINT("(0x%02x), ", flags);
    PRINT("overlay %u, ", BE_U24(bp + 1));
    PRINT("instance %u\n", BE_U24(bp + 4));

    const u_char *frame = bp + OTV_HDR_LEN;
    len -= OTV_HDR_LEN;
    u_int caplen = CAPTURED_LEN(frame, len);
    if (otv_nesting >= OTV_MAX_NESTING) {
        if (!ndo->ndo_suppress_default_print)
            default_print(frame, caplen);
        return;
    }
    otv_nesting++;
    ether_print(ndo, frame, len, caplen, nullptr, nullptr);
    otv_nesting--;
}
