// IPv6 fragment header.
#include "interface.h"
#include "ip6.h"

int frag6_print(const u_char *bp, const u_char *bp2)
{
    const struct ip6_frag *dp = (const struct ip6_frag *)bp;
    const struct ip6_hdr *ip6 = (const struct ip6_hdr *)bp2;

    if (gndo->ndo_vflag)
        NEED_SIZE(dp);
    else
        NEED(dp, 4);
    {
        u_int offset = BE_U16(dp->ip6f_offlg) & IP6F_OFF_MASK;
        // Bytes of fragment data after this header (from the payload length,
        // so it can be negative for a lying header).
        long dlen = (long)BE_U16(ip6->ip6_plen) + (long)sizeof(struct ip6_hdr) -
                    (long)(bp - bp2) - (long)sizeof(struct ip6_frag);
        if (gndo->ndo_vflag)
            PRINT("frag (0x%08x:%d|%ld)", BE_U32(dp->ip6f_ident), (int)offset, dlen);
        else
            PRINT("frag (%d|%ld)", (int)offset, dlen);
        if (offset != 0)
            return -1;  // a later fragment is not decoded further
        PRINT(" ");
        return (int)sizeof(struct ip6_frag);
    }
trunc:
    PRINT("[|frag]");
    return -1;
}
