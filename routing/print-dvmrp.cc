// DVMRP, carried in IGMP messages of type 0x13.
#include "interface.h"

// The sender's version level from the last Neighbors2 header.
static uint32_t target_level;

static const char *dotted(const u_char b[4])
{
    return intoa(IPV4_NETORDER(b));
}

static int print_probe(const u_char *bp, u_int len)
{
    if (!CAPTURED(bp, 4))
        return -1;
    if (len < 4) {
        PRINT(" [|}");
        return 0;
    }
    PRINT("%s", gndo->ndo_vflag > 1 ? "\n\t" : " ");
    PRINT("genid %u", BE_U32(bp));
    if (gndo->ndo_vflag < 2)
        return 0;
    bp += 4;
    len -= 4;
    // Neighbours are read only while whole ones remain.
    while (len >= 4) {
        if (!CAPTURED(bp, 4))
            return -1;
        PRINT("\n\tneighbor %s", ipaddr_string(bp));
        bp += 4;
        len -= 4;
    }
    return 0;
}

static int print_report(const u_char *bp, u_int len)
{
    while (len > 0) {
        if (len < 3) {
            PRINT(" [|]");
            return 0;
        }
        if (!CAPTURED(bp, 3))
            return -1;
        u_char mask[4] = {255, U8(bp), U8(bp + 1), U8(bp + 2)};
        u_int width = 1;
        if (mask[1] != 0)
            width = 2;
        if (mask[2] != 0)
            width = 3;
        if (mask[3] != 0)
            width = 4;
        PRINT("\n\tMask %s", dotted(mask));
        bp += 3;
        len -= 3;
        u_int metric;
        do {
            if (!CAPTURED(bp, width + 1)) {
                PRINT(" [|]");
                return 0;
            }
            if (len < width + 1) {
                PRINT("\n\t  [Truncated Report]");
                return 0;
            }
            u_char origin[4] = {0, 0, 0, 0};
            for (u_int i = 0; i < width; i++)
                origin[i] = U8(bp + i);
            metric = U8(bp + width);
            PRINT("\n\t  %s metric %d", dotted(origin), (int)(metric & 0x7f));
            bp += width + 1;
            len -= width + 1;
        } while (!(metric & 0x80));
    }
    return 0;
}

static int print_neighbors(const u_char *bp, u_int len)
{
    while (len > 0 && CAPTURED(bp, 1)) {
        if (!CAPTURED(bp, 7))
            return -1;
        if (len < 7) {
            PRINT(" [|]");
            return 0;
        }
        const u_char *laddr = bp;
        u_int metric = U8(bp + 4), thresh = U8(bp + 5), ncount = U8(bp + 6);
        bp += 7;
        len -= 7;
        while (ncount-- > 0) {
            if (!CAPTURED(bp, 4))
                return -1;
            if (len < 4) {
                PRINT(" [|]");
                return 0;
            }
            PRINT(" [%s ->", ipaddr_string(laddr));
            PRINT(" %s, (%d/%d)]", ipaddr_string(bp), (int)metric, (int)thresh);
            bp += 4;
            len -= 4;
        }
    }
    return 0;
}

static int print_neighbors2(const u_char *bp, u_int len)
{
    PRINT(" (v %d.%d):", (int)(target_level & 0xff), (int)((target_level >> 8) & 0xff));
    while (len > 0 && CAPTURED(bp, 1)) {
        if (!CAPTURED(bp, 8))
            return -1;
        if (len < 8) {
            PRINT(" [|]");
            return 0;
        }
        const u_char *laddr = bp;
        u_int metric = U8(bp + 4), thresh = U8(bp + 5), flags = U8(bp + 6), ncount = U8(bp + 7);
        bp += 8;
        len -= 8;
        while (ncount > 0 && len >= 4 && CAPTURED(bp, 4)) {
            PRINT(" [%s -> ", ipaddr_string(laddr));
            PRINT("%s (%d/%d", ipaddr_string(bp), (int)metric, (int)thresh);
            if (flags & 0x01)
                PRINT("/tunnel");
            if (flags & 0x02)
                PRINT("/srcrt");
            if (flags & 0x40)
                PRINT("/querier");
            if (flags & 0x20)
                PRINT("/disabled");
            if (flags & 0x10)
                PRINT("/down");
            PRINT(")]");
            bp += 4;
            len -= 4;
            ncount--;
        }
        if (ncount > 0) {
            PRINT(" [|]");
            return 0;
        }
    }
    return 0;
}

static int print_prune(const u_char *bp)
{
    if (!CAPTURED(bp, 12))
        return -1;
    PRINT(" src %s grp %s", ipaddr_string(bp), ipaddr_string(bp + 4));
    PRINT(" timer ");
    relts_print((int)BE_U32(bp + 8));
    return 0;
}

static int print_graft(const u_char *bp)
{
    if (!CAPTURED(bp, 8))
        return -1;
    PRINT(" src %s grp %s", ipaddr_string(bp), ipaddr_string(bp + 4));
    return 0;
}

void dvmrp_print(const u_char *bp, u_int len)
{
    if (!CAPTURED(bp, 1))
        return;
    if (!CAPTURED(bp, 2)) {
        PRINT("[|dvmrp]");
        return;
    }
    const u_char *body = bp + 8;
    u_int blen = len > 8 ? len - 8 : 0;
    int rc = 0;

    switch (U8(bp + 1)) {
    case 1:
        PRINT(" Probe");
        if (gndo->ndo_vflag)
            rc = print_probe(body, blen);
        break;
    case 2:
        PRINT(" Report");
        if (gndo->ndo_vflag > 1)
            rc = print_report(body, blen);
        break;
    case 3:
        PRINT(" Ask-neighbors(old)");
        break;
    case 4:
        PRINT(" Neighbors(old)");
        rc = print_neighbors(body, blen);
        break;
    case 5:
        PRINT(" Ask-neighbors2");
        break;
    case 6:
        PRINT(" Neighbors2");
        if (!CAPTURED(bp + 4, 4)) {
            rc = -1;
            break;
        }
        target_level = BE_U32(bp + 4);
        rc = print_neighbors2(body, blen);
        break;
    case 7:
        PRINT(" Prune");
        rc = print_prune(body);
        break;
    case 8:
        PRINT(" Graft");
        rc = print_graft(body);
        break;
    case 9:
        PRINT(" Graft-ACK");
        rc = print_graft(body);
        break;
    default:
        PRINT(" [type %d]", U8(bp + 1));
        break;
    }
    if (rc < 0)
        PRINT("[|dvmrp]");
}
