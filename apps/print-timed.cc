// Messages of the time synchronisation daemon protocol (TSP).
#include <string.h>

#include "interface.h"

enum { TSP_TYPE = 0, TSP_VERS = 1, TSP_SEQ = 2, TSP_U = 4, TSP_NAME = 12 };

static const char *const tsptype[] = {
    "ANY",      "ADJTIME",  "ACK",     "MASTERREQ", "MASTERACK", "SETTIME",  "MASTERUP",
    "SLAVEUP",  "ELECTION", "ACCEPT",  "REFUSE",    "CONFLICT",  "RESOLVE",  "QUIT",
    "DATE",     "DATEREQ",  "DATEACK", "TRACEON",   "TRACEOFF",  "MSITE",    "MSITEREQ",
    "TEST",     "SETDATE",  "SETDATEREQ", "LOOP",
};

void timed_print(const u_char *bp)
{
    if (!CAPTURED(bp + TSP_TYPE, 1)) {
        PRINT("[|timed]");
        return;
    }
    {
        u_int type = U8(bp + TSP_TYPE);
        if (type < sizeof(tsptype) / sizeof(tsptype[0]))
            PRINT("TSP_%s", tsptype[type]);
        else
            PRINT("(tsp_type %#x)", type);

        NEED(bp + TSP_VERS, 1);
        PRINT(" vers %d", (int)U8(bp + TSP_VERS));
        NEED(bp + TSP_SEQ, 2);
        PRINT(" seq %d", (int)BE_U16(bp + TSP_SEQ));

        if (type == 24) {
            NEED(bp + TSP_U, 1);
            PRINT(" hopcnt %d", (int)S8(bp + TSP_U));
        }
        if (type == 1 || type == 5 || type == 22 || type == 23) {
            NEED(bp + TSP_U, 8);
            PRINT(" time %ld.%06ld", (long)BE_U32(bp + TSP_U), (long)BE_U32(bp + TSP_U + 4));
        }

        const u_char *name = bp + TSP_NAME;
        u_int left = BYTES_LEFT(name);
        if (left == 0 || memchr(name, '\0', left) == nullptr)
            goto trunc;
        PRINT(" name ");
        fn_print(name, gndo->ndo_snapend);
    }
    return;
trunc:
    PRINT(" [|timed]");
}
