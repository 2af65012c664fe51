// Cisco Hot Standby Router Protocol (version 0) over UDP port 1985.
#include "interface.h"

static const char *op_code_str[] = {
    "hello",
    "coup",
    "resign",
};

static const struct tok states[] = {
    {0, "initial"},
    {1, "learn"},
    {2, "listen"},
    {4, "speak"},
    {8, "standby"},
    {16, "active"},
    {0, nullptr},
};

#define HSRP_AUTH_SIZE 8

void hsrp_print(const unsigned char *bp, u_int len)
{
    NEED(bp, 1);
    {
        u_int version = U8(bp);
        PRINT("HSRPv%d", version);
        if (version != 0)
            return;
    }
    NEED(bp, 2);
    {
        u_int op = U8(bp + 1);
        PRINT("-");
        PRINT("%s ", tok2strary(op_code_str, "unknown (%d)", (int)op));
        PRINT("%d: ", len);
        // Only hello, coup and resign have the 20-byte layout below; other
        // op codes (Advertise, 3, is 16 bytes) are not read as one.
        if (op >= sizeof(op_code_str) / sizeof(op_code_str[0]))
            return;
    }
    NEED(bp, 3);
    PRINT("state=%s ", tok2str(states, "Unknown (%d)", U8(bp + 2)));
    NEED(bp, 7);
    PRINT("group=%d ", U8(bp + 6));
    NEED(bp, 8);
    if (U8(bp + 7))
        PRINT("[reserved=%d!] ", U8(bp + 7));
    NEED(bp + 16, 4);
    PRINT("addr=%s", ipaddr_string(bp + 16));
    if (!gndo->ndo_vflag)
        return;
    PRINT(" hellotime=");
    relts_print(U8(bp + 3));
    PRINT(" holdtime=");
    relts_print(U8(bp + 4));
    PRINT(" priority=%d", U8(bp + 5));
    PRINT(" auth=\"");
    if (fn_printn(bp + 8, HSRP_AUTH_SIZE, gndo->ndo_snapend)) {
        PRINT("\"");
        goto trunc;
    }
    PRINT("\"");
    return;
trunc:
    PRINT("[|hsrp]");
}
