// IPv6 routing header.
#include "interface.h"
#include "ip6.h"

int rt6_print(const u_char *bp, const u_char *)
{
    const struct ip6_rthdr *dp = (const struct ip6_rthdr *)bp;

    ND_TCHECK_SIZE(dp);
    {
        u_int len = EXTRACT_U_1(&dp->ip6r_len);
        u_int type = EXTRACT_U_1(&dp->ip6r_type);
        ND_PRINT("srcrt (len=%d", (int)len);
        ND_PRINT(", type=%d", (int)type);
        ND_PRINT(", segleft=%d", EXTRACT_U_1(&dp->ip6r_segleft));

        switch (type) {
        case 0:
        case 2: {  // a list of addresses
            const struct ip6_rthdr0 *dp0 = (const struct ip6_rthdr0 *)bp;
            ND_TCHECK_LEN(&dp0->ip6r0_reserved, 4);
            if (EXTRACT_U_1(&dp0->ip6r0_reserved) || gndo->ndo_vflag)
                ND_PRINT(", rsv=0x%0x", EXTRACT_BE_U_4(&dp0->ip6r0_reserved));
            if (len % 2 == 1)
                goto trunc;
            const u_char *addr = bp + 8;
            for (u_int i = 0; i < len / 2; i++, addr += 16) {
                ND_TCHECK_LEN(addr, 16);
                ND_PRINT(", [%d]%s", (int)i, ip6addr_string(addr));
            }
            ND_PRINT(") ");
            return (int)((len + 1) << 3);
        }
        default:
            goto trunc;
        }
    }
trunc:
    ND_PRINT("[|srcrt]");
    return -1;
}
