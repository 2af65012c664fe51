// IPv6 routing header.
#include "interface.h"
#include "ip6.h"

int rt6_print(const u_char *bp, const u_char *)
{
    const struct ip6_rthdr *dp = (const struct ip6_rthdr *)bp;

    NEED_SIZE(dp);
    {
        u_int len = U8(&dp->ip6r_len);
        u_int type = U8(&dp->ip6r_type);
        PRINT("srcrt (len=%d", (int)len);
        PRINT(", type=%d", (int)type);
        PRINT(", segleft=%d", U8(&dp->ip6r_segleft));

        switch (type) {
        case 0:
        case 2: {  // a list of addresses
            const struct ip6_rthdr0 *dp0 = (const struct ip6_rthdr0 *)bp;
            NEED(&dp0->ip6r0_reserved, 4);
            if (U8(&dp0->ip6r0_reserved) || gndo->ndo_vflag)
                PRINT(", rsv=0x%0x", BE_U32(&dp0->ip6r0_reserved));
            if (len % 2 == 1)
                goto trunc;
            const u_char *addr = bp + 8;
            for (u_int i = 0; i < len / 2; i++, addr += 16) {
                NEED(addr, 16);
                PRINT(", [%d]%s", (int)i, ip6addr_string(addr));
            }
            PRINT(") ");
            return (int)((len + 1) << 3);
        }
        default:
            // Every routing type shares the length field, so a type we don't
            // decode (segment routing, RPL) is stepped over whole.
            NEED(bp, (len + 1) << 3);
            PRINT(") ");
            return (int)((len + 1) << 3);
        }
    }
trunc:
    PRINT("[|srcrt]");
    return -1;
}
