// TFTP: requests with their options, data, acknowledgements and errors.
#include <string.h>

#include "interface.h"

static const char tstr[] = " [|tftp]";

static const struct tok op2str[] = {
    {1, "RRQ"}, {2, "WRQ"}, {3, "DATA"}, {4, "ACK"}, {5, "ERROR"}, {6, "OACK"},
    {0, nullptr},
};

static const struct tok err2str[] = {
    {0, "EUNDEF"},  {1, "ENOTFOUND"}, {2, "EACCESS"}, {3, "ENOSPACE"},
    {4, "EBADOP"},  {5, "EBADID"},    {6, "EEXISTS"}, {7, "ENOUSER"},
    {0, nullptr},
};

void tftp_print(const u_char *bp, u_int length)
{
    PRINT(" %d", (int)length);
    NEED(bp, 2);
    {
        u_int opcode = BE_U16(bp);
        const char *name = tok2str(op2str, "tftp-#%d", (int)opcode);
        PRINT(" %s", name);
        if (*name == 't')
            return;
        const u_char *p = bp + 2;
        switch (opcode) {
        case 1:
        case 2:
        case 6: {
            PRINT(" ");
            if (opcode != 6)
                PRINT("\"");
            int cut = fn_print(p, gndo->ndo_snapend);
            if (opcode != 6)
                PRINT("\"");
            // The strings that follow, each after the NUL of the one before,
            // as long as they lie within the datagram.
            const u_char *s = p;
            for (;;) {
                u_int left = BYTES_LEFT(s);
                const u_char *nul = left ? (const u_char *)memchr(s, '\0', left) : nullptr;
                if (nul == nullptr || (u_int)(nul - p) >= length)
                    break;
                s = nul + 1;
                if (!CAPTURED(s, 1))
                    break;
                if (U8(s) != 0) {
                    PRINT(" ");
                    fn_print(s, gndo->ndo_snapend);
                }
            }
            if (cut)
                goto trunc;
            break;
        }
        case 3:
        case 4:
            NEED(p, 2);
            PRINT(" block %d", (int)BE_U16(p));
            break;
        case 5:
            NEED(p, 2);
            PRINT(" %s \"", tok2str(err2str, "tftp-err-#%d \"", (int)BE_U16(p)));
            if (fn_print(p + 2, gndo->ndo_snapend)) {
                PRINT("\"");
                goto trunc;
            }
            PRINT("\"");
            break;
        }
    }
    return;
trunc:
    PRINT("%s", tstr);
}
