// MSDP (TCP port 639): a run of TLVs on one line.
#include "interface.h"

#define MSDP_MAX_MSG_LEN 9192

void msdp_print(const unsigned char *sp, u_int length)
{
    // The first TLV must look like MSDP: no message is longer than 9192
    // bytes, and a Source-Active that carries a data packet is often longer
    // than an Ethernet payload.
    if (!CAPTURED(sp, 3) || U8(sp) < 1 || U8(sp) > 7 || BE_U16(sp + 1) < 3 ||
        BE_U16(sp + 1) > MSDP_MAX_MSG_LEN) {
        PRINT(" [|msdp]");
        return;
    }
    PRINT(" msdp:");
    while (length > 0) {
        NEED(sp, 3);
        {
            u_int type = U8(sp), len = BE_U16(sp + 1);
            if (len > 1400 || gndo->ndo_vflag)
                PRINT(" [len %u]", len);
            // A TLV that runs past the payload is cut: the rest is in a
            // later segment.
            if (len < 3 || len > length)
                goto trunc;
            switch (type) {
            case 1:
            case 3: {
                PRINT("%s", type == 1 ? " SA" : " SA-Response");
                if (!CAPTURED(sp + 3, 1)) {
                    PRINT("[|msdp]");
                    return;
                }
                u_int count = U8(sp + 3);
                PRINT(" %u entries", count);
                if (12 * count + 8 < len) {
                    PRINT(" [w/data]");
                    if (gndo->ndo_vflag > 1) {
                        PRINT(" ");
                        ip_print(gndo, sp + 8 + 12 * count, len - (12 * count + 8));
                    }
                }
                break;
            }
            case 2:
                PRINT(" SA-Request");
                if (CAPTURED(sp + 3, 5))
                    PRINT(" for %s", ipaddr_string(sp + 4));
                break;
            case 4:
                PRINT(" Keepalive");
                if (len != 3)
                    PRINT("[len=%d] ", (int)len);
                break;
            case 5:
                PRINT(" Notification");
                break;
            default:
                PRINT(" [type=%d len=%d]", (int)type, (int)len);
                break;
            }
            sp += len;
            length -= len;
        }
    }
    return;
trunc:
    PRINT(" [|msdp]");
}
