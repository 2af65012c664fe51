// Cisco NetFlow export datagrams, versions 1, 5 and 6.
#include <netdb.h>

#include "interface.h"

// Name of an IP protocol from the system's database, looked up once per
// number for the whole run.
static const char *proto_name(u_int proto)
{
    static char names[256][24];
    static bool looked[256];
    if (!looked[proto]) {
        looked[proto] = true;
        const struct protoent *pe = getprotobynumber((int)proto);
        if (pe != nullptr && pe->p_name != nullptr)
            snprintf(names[proto], sizeof(names[proto]), "%s", pe->p_name);
    }
    return names[proto][0] ? names[proto] : nullptr;
}

void cnfp_print(const u_char *cp, const u_char *)
{
    const u_char *nh = cp;
    if (!CAPTURED(nh, 24))
        return;
    uint32_t ver_cnt = BE_U32(nh);
    u_int nrecs = ver_cnt & 0xffff;
    u_int ver = ver_cnt >> 16;
    uint32_t uptime = BE_U32(nh + 4);
    PRINT("NetFlow v%x, %u.%03u uptime, %u.%09u, ", ver, uptime / 1000, uptime % 1000,
          BE_U32(nh + 8), BE_U32(nh + 12));
    const u_char *nr;
    bool v56 = ver == 5 || ver == 6;
    if (v56) {
        PRINT("#%u, ", BE_U32(nh + 16));
        nr = nh + 24;
    } else {
        nr = nh + 16;
    }
    PRINT("%2u recs", nrecs);

    // Version 6 records carry the encapsulation sizes and the peer next hop
    // at their end; versions 1 and 5 records stop before the peer next hop.
    u_int recsize = ver == 6 ? 52 : 48;
    for (; nrecs > 0 && CAPTURED(nr, recsize); nrecs--, nr += recsize) {
        uint32_t start = BE_U32(nr + 24), last = BE_U32(nr + 28);
        uint32_t ports = BE_U32(nr + 32), proto_tos = BE_U32(nr + 36);
        uint32_t asses = BE_U32(nr + 40), masks = BE_U32(nr + 44);

        PRINT("\n  started %u.%03u, last %u.%03u", start / 1000, start % 1000, last / 1000,
              last % 1000);

        PRINT("\n    %s", intoa(IPV4_NETORDER(nr)));
        if (v56)
            PRINT("/%u:%u", (masks >> 24) & 0xff, (asses >> 16) & 0xffff);
        PRINT(":%u ", ports >> 16);

        PRINT("> %s", intoa(IPV4_NETORDER(nr + 4)));
        if (v56)
            PRINT("/%d:%u", (int)((masks >> 16) & 0xff), asses & 0xffff);
        PRINT(":%u ", ports & 0xffff);

        PRINT(">> %s\n    ", intoa(IPV4_NETORDER(nr + 8)));

        u_int proto = (proto_tos >> 8) & 0xff;
        const char *pname = gndo->ndo_nflag ? nullptr : proto_name(proto);
        if (pname != nullptr)
            PRINT("%s ", pname);
        else
            PRINT("%u ", proto);

        // By number: the flags don't depend on what the host's database holds.
        if (proto == 6) {
            u_int flags = ver == 1 ? (asses >> 24) & 0xff : (proto_tos >> 16) & 0xff;
            PRINT("%s%s%s%s%s%s%s", flags & 0x01 ? "F" : "", flags & 0x02 ? "S" : "",
                  flags & 0x04 ? "R" : "", flags & 0x08 ? "P" : "", flags & 0x10 ? "A" : "",
                  flags & 0x20 ? "U" : "", (flags & 0x3f) ? " " : "");
        }

        PRINT("tos %u, %u (%u octets)", proto_tos & 0xff, BE_U32(nr + 16), BE_U32(nr + 20));
        if (ver == 6)
            PRINT(" (%u<>%u encaps)", (masks >> 8) & 0xff, masks & 0xff);
        else
            PRINT(" ");
    }
}
