// ONC RPC calls forced with -T rpc: the address line with the transaction
// id as the source "port", the procedure, and the program and version of
// the portmapper procedures that name one.
#include <rpc/netdb.h>
#include <stdio.h>
#include <string.h>

#include "interface.h"
#include "ip6.h"

#define SUNRPC_PORT 111

static const struct tok proc2str[] = {
    {0, "null"}, {1, "set"}, {2, "unset"}, {3, "getport"}, {4, "dump"}, {5, "call"},
    {0, nullptr},
};

// One remembered program name: replies and calls of one program come in runs.
static const char *progstr(uint32_t prog)
{
    static char buf[32];
    static uint32_t lastprog = 0;

    if (lastprog != 0 && prog == lastprog)
        return buf;
    struct rpcent *rp = getrpcbynumber((int)prog);
    if (rp != nullptr)
        snprintf(buf, sizeof(buf), "%s", rp->r_name);
    else
        snprintf(buf, sizeof(buf), "#%u", prog);
    lastprog = prog;
    return buf;
}

void sunrpcrequest_print(const u_char *bp, u_int length, const u_char *bp2)
{
    char srcid[20], dstid[20];
    const char *src = "?", *dst = "?";

    if (!CAPTURED(bp, 4)) {
        PRINT(" [|rpc]");
        return;
    }
    snprintf(srcid, sizeof(srcid), "0x%x", BE_U32(bp));
    if (gndo->ndo_nflag)
        snprintf(dstid, sizeof(dstid), "0x%x", SUNRPC_PORT);
    else
        snprintf(dstid, sizeof(dstid), "sunrpc");

    switch (ip_hdr_version(bp2)) {
    case 4:
        src = ipaddr_string(bp2 + 12);
        dst = ipaddr_string(bp2 + 16);
        break;
    case 6:
        src = ip6addr_string(bp2 + 8);
        dst = ip6addr_string(bp2 + 24);
        break;
    }
    PRINT("%s.%s > %s.%s: %d", src, srcid, dst, dstid, (int)length);

    if (!CAPTURED(bp, 24)) {
        PRINT(" [|rpc]");
        return;
    }
    uint32_t proc = BE_U32(bp + 20);
    PRINT(" %s", tok2str(proc2str, " proc #%u", (int)proc));
    uint32_t rpcvers = BE_U32(bp + 8);
    if (rpcvers != 2)
        PRINT(" [rpcver %u]", rpcvers);
    switch (proc) {
    case 1: case 2: case 3: case 5: {
        uint32_t prog = BE_U32(bp + 12);
        if (gndo->ndo_nflag)
            PRINT(" %u", prog);
        else
            PRINT(" %s", progstr(prog));
        PRINT(".%u", BE_U32(bp + 16));
        break;
    }
    default:
        break;
    }
}
