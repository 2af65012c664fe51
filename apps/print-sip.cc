// SIP: the message text, one header a line from -v.
#include "interface.h"

void sip_print(const u_char *pptr, u_int len)
{
    PRINT("SIP, length: %u%s", len, gndo->ndo_vflag ? "\n\t" : "");
    if (!gndo->ndo_vflag)
        return;
    for (u_int idx = 0; idx < len; idx++) {
        // The last byte of a whole message has no second byte after it.
        if (idx + 1 < len) {
            NEED(pptr + idx, 2);
            if (U8(pptr + idx) == '\r' && U8(pptr + idx + 1) == '\n') {
                PRINT("\n\t");
                idx++;
                continue;
            }
        } else {
            NEED(pptr + idx, 1);
        }
        safeputchar(U8(pptr + idx));
    }
    if (gndo->ndo_vflag > 1)
        print_unknown_data(pptr, "\n\t", (int)len);
    return;
trunc:
    PRINT("[|sip]");
}
