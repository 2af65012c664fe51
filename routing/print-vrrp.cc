// Virtual Router Redundancy Protocol advertisements (IP protocol 112):
// version 2 with its addresses and authentication, version 3 with its
// addresses.
#include "interface.h"

static const struct tok type2str[] = {
    {1, "Advertisement"},
    {0, nullptr},
};

static const struct tok auth2str[] = {
    {0, "none"},
    {1, "simple"},
    {2, "ah"},
    {0, nullptr},
};

#define VRRP_AUTH_SIMPLE 1
#define VRRP_AUTH_LEN 8

static bool vrrp_addrs_print(const u_char *bp, u_int naddrs)
{
    PRINT(", addrs");
    if (naddrs > 1)
        PRINT("(%d)", naddrs);
    PRINT(":");
    for (u_int i = 0; i < naddrs; i++) {
        if (!CAPTURED(bp + 4 * i, 4))
            return false;
        PRINT("%c%s", i == 0 ? ' ' : ',', ipaddr_string(bp + 4 * i));
    }
    return true;
}

void vrrp_print(const u_char *bp, u_int len, int ttl)
{
    u_int version, type;

    NEED(bp, 1);
    version = U8(bp) >> 4;
    type = U8(bp) & 0x0f;
    PRINT("VRRPv%u, %s", version, tok2str(type2str, "unknown type (%u)", (int)type));
    if (ttl != 255)
        PRINT(", (ttl %u)", ttl);
    if (type != 1)
        return;

    if (version == 3) {
        // No authentication; a 12-bit interval in centiseconds. The checksum
        // covers a pseudo-header this printer is not given.
        NEED(bp, 6);
        PRINT(", vrid %u, prio %u, intvl %ucs, length %u", U8(bp + 1), U8(bp + 2),
              BE_U16(bp + 4) & 0x0fff, len);
        if (!gndo->ndo_vflag)
            return;
        NEED(bp, 4);
        if (!vrrp_addrs_print(bp + 8, U8(bp + 3)))
            goto trunc;
        return;
    }
    if (version != 2)
        return;

    NEED(bp, 3);
    PRINT(", vrid %u, prio %u", U8(bp + 1), U8(bp + 2));
    NEED(bp, 6);
    {
        u_int auth_type = U8(bp + 4);
        PRINT(", authtype %s", tok2str(auth2str, nullptr, (int)auth_type));
        PRINT(", intvl %us, length %u", U8(bp + 5), len);
        if (!gndo->ndo_vflag)
            return;
        if (CAPTURED(bp, len)) {
            struct cksum_vec vec[1];
            vec[0].ptr = bp;
            vec[0].len = (int)len;
            if (in_cksum(vec, 1)) {
                NEED(bp, 8);
                PRINT(", (bad vrrp cksum %x)", BE_U16(bp + 6));
            }
        }
        u_int naddrs = U8(bp + 3);
        if (!vrrp_addrs_print(bp + 8, naddrs))
            goto trunc;
        if (auth_type == VRRP_AUTH_SIMPLE) {
            const u_char *auth = bp + 8 + 4 * naddrs;
            NEED(auth, VRRP_AUTH_LEN);
            PRINT(" auth \"");
            if (fn_printn(auth, VRRP_AUTH_LEN, gndo->ndo_snapend)) {
                PRINT("\"");
                goto trunc;
            }
            PRINT("\"");
        }
    }
    return;
trunc:
    PRINT("[|vrrp]");
}
