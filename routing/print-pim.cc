// PIM version 2 (IP protocol 103), PIM version 1 (carried in IGMP) and
// Cisco Auto-RP (UDP port 496).
#include "interface.h"

static const struct tok pimv2_type_values[] = {
    { 0, "Hello" },
    { 1, "Register" },
    { 2, "Register Stop" },
    { 3, "Join / Prune" },
    { 4, "Bootstrap" },
    { 5, "Assert" },
    { 6, "Graft" },
    { 7, "Graft Acknowledgement" },
    { 8, "Candidate RP Advertisement" },
    { 9, "Prune Refresh" },
    { 0, nullptr }
};

static const struct tok pimv2_hello_option_values[] = {
    { 1, "Hold Time" },
    { 2, "LAN Prune Delay" },
    { 18, "DR Priority (Old)" },
    { 19, "DR Priority" },
    { 20, "Generation ID" },
    { 21, "State Refresh Capability" },
    { 22, "Bi-Directional Capability" },
    { 24, "Address List" },
    { 65001, "Address List (Old)" },
    { 0, nullptr }
};

static const struct tok pimv2_register_flag_values[] = {
    { (int)0x80000000u, "Border" },
    { 0x40000000, "Null" },
    { 0, nullptr }
};

enum pimv2_addrtype { pimv2_unicast = 0, pimv2_group = 1, pimv2_source = 2 };

// The reserved byte of the message being decoded: 0 for encoded addresses,
// 4 or 16 for bare ones (the older encoding).
static int pimv2_addr_len;

// One address: the bytes it takes, or -1 when not captured or undecodable.
static int pimv2_addr_print(const u_char *bp, enum pimv2_addrtype at, int silent)
{
    u_int alen, hdrlen;
    int af;

    if (pimv2_addr_len == 0) {
        if (!CAPTURED(bp, 2))
            return -1;
        switch (U8(bp)) {
        case 1:
            af = 4;
            alen = 4;
            break;
        case 2:
            af = 6;
            alen = 16;
            break;
        default:
            return -1;
        }
        if (U8(bp + 1) != 0)
            return -1;
        hdrlen = 2;
    } else {
        switch (pimv2_addr_len) {
        case 4:
            af = 4;
            break;
        case 16:
            af = 6;
            break;
        default:
            return -1;
        }
        alen = (u_int)pimv2_addr_len;
        hdrlen = 0;
    }
    bp += hdrlen;

    switch (at) {
    case pimv2_unicast:
        if (!CAPTURED(bp, alen))
            return -1;
        if (!silent)
            PRINT("%s", af == 4 ? ipaddr_string(bp) : ip6addr_string(bp));
        return (int)(hdrlen + alen);
    case pimv2_group:
    case pimv2_source: {
        if (!CAPTURED(bp, 2 + alen))
            return -1;
        u_int flags = U8(bp), masklen = U8(bp + 1);
        if (!silent) {
            const u_char *a = bp + 2;
            PRINT("%s", af == 4 ? ipaddr_string(a) : ip6addr_string(a));
            if (masklen != alen * 8)
                PRINT("/%u", masklen);
            if (flags != 0) {
                if (at == pimv2_group) {
                    PRINT("(0x%02x)", flags);
                } else {
                    PRINT("(%s%s%s", (flags & 0x04) ? "S" : "", (flags & 0x02) ? "W" : "",
                          (flags & 0x01) ? "R" : "");
                    if (flags & 0xf8)
                        PRINT("+0x%02x", flags & 0xf8);
                    PRINT(")");
                }
            }
        }
        return (int)(hdrlen + 2 + alen);
    }
    default:
        return -1;
    }
}

static void pimv2_hello_print(const u_char *bp, const u_char *ep)
{
    while (bp < ep) {
        if (!CAPTURED(bp, 4))
            goto trunc;
        {
            u_int otype = BE_U16(bp), olen = BE_U16(bp + 2);
            const u_char *v = bp + 4;
            if (!CAPTURED(v, olen))
                goto trunc;
            PRINT("\n\t  %s Option (%u), length %u, Value: ",
                  tok2str(pimv2_hello_option_values, "Unknown", (int)otype), otype, olen);
            // Each value is read only within its option.
            switch (otype) {
            case 1:
                if (olen >= 2)
                    relts_print(BE_U16(v));
                break;
            case 2:
                if (olen != 4) {
                    PRINT("ERROR: Option Length != 4 Bytes (%u)", olen);
                } else {
                    u_int lan_delay = BE_U16(v);
                    PRINT("\n\t    T-bit=%d, LAN delay %dms, Override interval %dms", (lan_delay & 0x8000) ? 1 : 0,
                          (int)(lan_delay & 0x7fff), BE_U16(v + 2));
                }
                break;
            case 18:
            case 19:
                if (olen == 0)
                    PRINT("Bi-Directional Capability (Old)");
                else if (olen == 4)
                    PRINT("%u", BE_U32(v));
                else
                    PRINT("ERROR: Option Length != 4 Bytes (%u)", olen);
                break;
            case 20:
                if (olen >= 4)
                    PRINT("0x%08x", BE_U32(v));
                break;
            case 21:
                if (olen >= 1)
                    PRINT("v%d", U8(v));
                if (olen >= 2 && U8(v + 1) != 0) {
                    PRINT(", interval ");
                    relts_print(U8(v + 1));
                }
                if (olen >= 4 && BE_U16(v + 2) != 0)
                    PRINT(" ?0x%04x?", BE_U16(v + 2));
                break;
            case 22:
                break;
            case 24:
            case 65001:
                if (gndo->ndo_vflag > 1) {
                    const u_char *p = v, *end = v + olen;
                    while (p < end) {
                        PRINT("\n\t    ");
                        int advance = pimv2_addr_print(p, pimv2_unicast, 0);
                        if (advance < 0) {
                            PRINT("...");
                            break;
                        }
                        p += advance;
                    }
                }
                break;
            default:
                if (gndo->ndo_vflag == 1)
                    print_unknown_data(v, "\n\t    ", (int)olen);
                break;
            }
            if (gndo->ndo_vflag > 1)
                print_unknown_data(v, "\n\t    ", (int)olen);
            bp = v + olen;
        }
    }
    return;
trunc:
    PRINT("[|pim]");
}

static void pimv2_print(const u_char *bp, u_int len, u_int cksum)
{
    const u_char *ep;
    int advance;

    if (!CAPTURED(bp, 1))
        return;
    if (!CAPTURED(bp, 4)) {
        PRINT("[|pim]");
        return;
    }
    pimv2_addr_len = U8(bp + 1);
    if (pimv2_addr_len != 0)
        PRINT(", RFC2117-encoding");
    PRINT(", cksum 0x%04x ", BE_U16(bp + 2));
    // A sum is judged only over a wholly captured message.
    if (BE_U16(bp + 2) == 0 || !CAPTURED(bp, len))
        PRINT("(unverified)");
    else
        PRINT("(%scorrect)", cksum ? "in" : "");

    u_int type = U8(bp) & 0xf;
    if (type > 9) {
        PRINT(" [type %d]", (int)type);
        return;
    }
    ep = CAPTURED(bp, len) ? bp + len : gndo->ndo_snapend;

    switch (type) {
    case 0:
        pimv2_hello_print(bp + 4, ep);
        break;
    case 1: {
        if (!CAPTURED(bp + 4, 4))
            goto trunc;
        PRINT(", Flags [ %s ]\n\t", tok2str(pimv2_register_flag_values, "none", (int)BE_U32(bp + 4)));
        const u_char *inner = bp + 8;
        u_int inner_len = len > 8 ? len - 8 : 0;
        // The inner packet is decoded only when its version byte was captured.
        if (!CAPTURED(inner, 1))
            goto trunc;
        switch (U8(inner) >> 4) {
        case 4:
            ip_print(gndo, inner, inner_len);
            break;
        case 6:
            ip6_print(gndo, inner, inner_len);
            break;
        case 0:
            if (!CAPTURED(inner + 12, 8))
                goto trunc;
            PRINT("IP-Null-header %s > %s", ipaddr_string(inner + 12), ipaddr_string(inner + 16));
            break;
        default:
            PRINT("IP ver %d", U8(inner) >> 4);
            break;
        }
        break;
    }
    case 2:
        bp += 4;
        PRINT(" group=");
        if ((advance = pimv2_addr_print(bp, pimv2_group, 0)) < 0) {
            PRINT("...");
            break;
        }
        bp += advance;
        if (bp < ep) {
            PRINT(" source=");
            if ((advance = pimv2_addr_print(bp, pimv2_unicast, 0)) < 0)
                PRINT("...");
        }
        break;
    case 3:
    case 6:
    case 7: {
        bp += 4;
        if (type != 7) {
            PRINT(", upstream-neighbor: ");
            if ((advance = pimv2_addr_print(bp, pimv2_unicast, 0)) < 0) {
                PRINT("...");
                break;
            }
            bp += advance;
        }
        if (bp > ep || (size_t)(ep - bp) < 4)
            break;
        u_int ngroup = U8(bp + 1), holdtime = BE_U16(bp + 2);
        PRINT("\n\t  %u group(s)", ngroup);
        if (type != 7) {
            PRINT(", holdtime: ");
            if (holdtime == 0xffff)
                PRINT("infinite");
            else
                relts_print((int)holdtime);
        }
        bp += 4;
        for (u_int i = 0; i < ngroup && bp < ep; i++) {
            PRINT("\n\t    group #%u: ", i + 1);
            if ((advance = pimv2_addr_print(bp, pimv2_group, 0)) < 0)
                goto jp_done;
            bp += advance;
            if (bp > ep || (size_t)(ep - bp) < 4)
                goto jp_done;
            u_int njoin = BE_U16(bp), nprune = BE_U16(bp + 2);
            PRINT(", joined sources: %u, pruned sources: %u", njoin, nprune);
            bp += 4;
            for (u_int j = 0; j < njoin; j++) {
                PRINT("\n\t      joined source #%u: ", j + 1);
                if ((advance = pimv2_addr_print(bp, pimv2_source, 0)) < 0)
                    goto jp_done;
                bp += advance;
            }
            for (u_int j = 0; j < nprune; j++) {
                PRINT("\n\t      pruned source #%u: ", j + 1);
                if ((advance = pimv2_addr_print(bp, pimv2_source, 0)) < 0)
                    goto jp_done;
                bp += advance;
            }
        }
        break;
    jp_done:
        PRINT("...)");
        break;
    }
    case 4:
        bp += 4;
        if (bp > ep || (size_t)(ep - bp) <= 2)
            break;
        PRINT(" tag=%x", BE_U16(bp));
        bp += 2;
        if (bp >= ep)
            break;
        PRINT(" hashmlen=%d", U8(bp));
        if ((size_t)(ep - bp) <= 1)
            break;
        PRINT(" BSRprio=%d", U8(bp + 1));
        bp += 2;
        PRINT(" BSR=");
        if ((advance = pimv2_addr_print(bp, pimv2_unicast, 0)) < 0) {
            PRINT("...");
            break;
        }
        bp += advance;
        for (int i = 0; bp < ep; i++) {
            PRINT(" (group%d: ", i);
            if ((advance = pimv2_addr_print(bp, pimv2_group, 0)) < 0)
                goto bs_done;
            bp += advance;
            if (bp >= ep)
                goto bs_done;
            PRINT(" RPcnt=%d", U8(bp));
            if ((size_t)(ep - bp) <= 1)
                goto bs_done;
            u_int frpcnt = U8(bp + 1);
            PRINT(" FRPcnt=%d", (int)frpcnt);
            if ((size_t)(ep - bp) < 4)
                goto bs_done;
            bp += 4;
            for (u_int j = 0; j < frpcnt && bp < ep; j++) {
                PRINT(" RP%d=", (int)j);
                if ((advance = pimv2_addr_print(bp, pimv2_unicast, 0)) < 0)
                    goto bs_done;
                bp += advance;
                if (bp > ep || (size_t)(ep - bp) < 2)
                    goto bs_done;
                PRINT(",holdtime=");
                relts_print(BE_U16(bp));
                if ((size_t)(ep - bp) < 3)
                    goto bs_done;
                PRINT(",prio=%d", U8(bp + 2));
                if ((size_t)(ep - bp) < 4)
                    goto bs_done;
                bp += 4;
            }
            PRINT(")");
        }
        break;
    bs_done:
        PRINT("...)");
        break;
    case 5:
        bp += 4;
        PRINT(" group=");
        if ((advance = pimv2_addr_print(bp, pimv2_group, 0)) < 0) {
            PRINT("...");
            break;
        }
        bp += advance;
        PRINT(" src=");
        if ((advance = pimv2_addr_print(bp, pimv2_unicast, 0)) < 0) {
            PRINT("...");
            break;
        }
        bp += advance;
        if (bp > ep || (size_t)(ep - bp) < 8)
            break;
        if (BE_U32(bp) & 0x80000000u)
            PRINT(" RPT");
        PRINT(" pref=%u", BE_U32(bp) & 0x7fffffff);
        PRINT(" metric=%u", BE_U32(bp + 4));
        break;
    case 8: {
        bp += 4;
        if (bp >= ep)
            break;
        u_int pfxcnt = U8(bp);
        PRINT(" prefix-cnt=%d", (int)pfxcnt);
        if ((size_t)(ep - bp) <= 1)
            break;
        PRINT(" prio=%d", U8(bp + 1));
        if ((size_t)(ep - bp) < 4)
            break;
        PRINT(" holdtime=");
        relts_print(BE_U16(bp + 2));
        bp += 4;
        if (bp >= ep)
            break;
        PRINT(" RP=");
        if ((advance = pimv2_addr_print(bp, pimv2_unicast, 0)) < 0) {
            PRINT("...");
            break;
        }
        bp += advance;
        for (u_int i = 0; i < pfxcnt && bp < ep; i++) {
            PRINT(" Group%d=", (int)i);
            if ((advance = pimv2_addr_print(bp, pimv2_group, 0)) < 0) {
                PRINT("...");
                break;
            }
            bp += advance;
        }
        break;
    }
    case 9:
        bp += 4;
        PRINT(" src=");
        if ((advance = pimv2_addr_print(bp, pimv2_unicast, 0)) < 0) {
            PRINT("...");
            break;
        }
        bp += advance;
        PRINT(" grp=");
        if ((advance = pimv2_addr_print(bp, pimv2_group, 0)) < 0) {
            PRINT("...");
            break;
        }
        bp += advance;
        PRINT(" forwarder=");
        if ((advance = pimv2_addr_print(bp, pimv2_unicast, 0)) < 0) {
            PRINT("...");
            break;
        }
        bp += advance;
        if (!CAPTURED(bp, 2))
            goto trunc;
        PRINT(" TUNR ");
        relts_print(BE_U16(bp));
        break;
    default:
        break;
    }
    return;
trunc:
    PRINT("[|pim]");
}

void pim_print(const u_char *bp, u_int len, u_int cksum)
{
    if (!CAPTURED(bp, 1))
        return;
    u_int version = U8(bp) >> 4, type = U8(bp) & 0xf;
    if (version == 2) {
        if (!gndo->ndo_vflag) {
            PRINT("PIMv%u, %s, length %u", version, tok2str(pimv2_type_values, "Unknown Type", (int)type), len);
            return;
        }
        PRINT("PIMv%u, length %u\n\t%s", version, len, tok2str(pimv2_type_values, "Unknown Type", (int)type));
        pimv2_print(bp, len, cksum);
        return;
    }
    PRINT("PIMv%u, length %u", version, len);
}

// ---------------------------------------------------------------------------
// PIM version 1
// ---------------------------------------------------------------------------

static bool all_ones(const u_char *p)
{
    return BE_U32(p) == 0xffffffffu;
}

// The body of a Join/Prune, Graft or Graft-ACK from byte 8 of the message.
// False when the captured data ran out.
static bool pimv1_join_prune_print(const u_char *bp, u_int len)
{
    (void)len;
    if (CAPTURED(bp, 30) && U8(bp + 11) == 1 && BE_U16(bp + 20) + BE_U16(bp + 22) == 1) {
        PRINT(" RPF %s ", ipaddr_string(bp));
        u_int hold = BE_U16(bp + 6);
        if (hold != 180) {
            PRINT("Hold ");
            relts_print((int)hold);
        }
        PRINT("%s (%s/%d, %s", BE_U16(bp + 20) ? "Join" : "Prune", ipaddr_string(bp + 26), U8(bp + 25) & 0x3f,
              ipaddr_string(bp + 12));
        if (!all_ones(bp + 16))
            PRINT("/%s", ipaddr_string(bp + 16));
        PRINT(") %s%s %s", (U8(bp + 24) & 0x01) ? "Sparse" : "Dense", (U8(bp + 25) & 0x80) ? " WC" : "",
              (U8(bp + 25) & 0x40) ? "RP" : "SPT");
        return true;
    }

    NEED(bp, 8);
    {
        const char *nl = gndo->ndo_vflag > 1 ? "\n" : "";
        PRINT("%s Upstream Nbr: %s", nl, ipaddr_string(bp));
        PRINT("%s Hold time: ", nl);
        relts_print(BE_U16(bp + 6));
        if (gndo->ndo_vflag < 2)
            return true;
        NEED(bp + 11, 1);
        u_int ngroups = U8(bp + 11);
        const u_char *p = bp + 12;
        while (ngroups-- > 0) {
            NEED(p, 12);
            PRINT("\n\tGroup: %s", ipaddr_string(p));
            if (!all_ones(p + 4))
                PRINT("/%s", ipaddr_string(p + 4));
            u_int njoin = BE_U16(p + 8), nprune = BE_U16(p + 10);
            PRINT(" joined: %d pruned: %d", (int)njoin, (int)nprune);
            p += 12;
            for (u_int n = 0; n < njoin + nprune; n++) {
                NEED(p, 6);
                PRINT("\n\t%s %s%s%s%s/%d", n < njoin ? "Join " : "Prune", (U8(p) & 0x01) ? "Sparse " : "Dense ",
                      (U8(p + 1) & 0x80) ? "WC " : "", (U8(p + 1) & 0x40) ? "RP " : "SPT ", ipaddr_string(p + 2),
                      U8(p + 1) & 0x3f);
                p += 6;
            }
        }
    }
    return true;
trunc:
    PRINT("[|pim]");
    return false;
}

void pimv1_print(const u_char *bp, u_int len)
{
    if (!CAPTURED(bp, 1))
        return;
    NEED(bp, 2);
    switch (U8(bp + 1)) {
    case 0:
        PRINT(" Query");
        if (CAPTURED(bp + 8, 1)) {
            switch (U8(bp + 8) >> 4) {
            case 0:
                PRINT(" Dense-mode");
                break;
            case 1:
                PRINT(" Sparse-mode");
                break;
            case 2:
                PRINT(" Sparse-Dense-mode");
                break;
            default:
                PRINT(" mode-%d", U8(bp + 8) >> 4);
                break;
            }
        }
        if (gndo->ndo_vflag) {
            NEED(bp + 10, 2);
            PRINT(" (Hold-time ");
            relts_print(BE_U16(bp + 10));
            PRINT(")");
        }
        break;
    case 1:
        PRINT(" Register");
        NEED(bp + 20, 8);
        PRINT(" for %s > %s", ipaddr_string(bp + 20), ipaddr_string(bp + 24));
        break;
    case 2:
        PRINT(" Register-Stop");
        NEED(bp + 8, 8);
        PRINT(" for %s > %s", ipaddr_string(bp + 8), ipaddr_string(bp + 12));
        break;
    case 3:
    case 6:
    case 7:
        PRINT("%s", U8(bp + 1) == 3 ? " Join/Prune" : U8(bp + 1) == 6 ? " Graft" : " Graft-ACK");
        if (gndo->ndo_vflag && !pimv1_join_prune_print(bp + 8, len > 8 ? len - 8 : 0))
            return;
        break;
    case 4:
        PRINT(" RP-reachable");
        if (gndo->ndo_vflag) {
            NEED(bp + 8, 4);
            PRINT(" group %s", ipaddr_string(bp + 8));
            NEED(bp + 12, 4);
            if (!all_ones(bp + 12))
                PRINT("/%s", ipaddr_string(bp + 12));
            NEED(bp + 16, 4);
            PRINT(" RP %s hold ", ipaddr_string(bp + 16));
            NEED(bp + 22, 2);
            relts_print(BE_U16(bp + 22));
        }
        break;
    case 5:
        PRINT(" Assert");
        NEED(bp + 8, 12);
        PRINT(" for %s > %s", ipaddr_string(bp + 16), ipaddr_string(bp + 8));
        if (!all_ones(bp + 12))
            PRINT("/%s", ipaddr_string(bp + 12));
        NEED(bp + 20, 8);
        PRINT(" %s pref %d metric %d", (BE_U32(bp + 20) & 0x80000000u) ? "RP-tree" : "SPT",
              (int)(BE_U32(bp + 20) & 0x7fffffff), (int)BE_U32(bp + 24));
        break;
    case 8:
        PRINT(" Mode");
        break;
    default:
        PRINT(" [type %d]", U8(bp + 1));
        break;
    }
    if (CAPTURED(bp + 4, 1) && (U8(bp + 4) >> 4) != 1)
        PRINT(" [v%d]", U8(bp + 4) >> 4);
    return;
trunc:
    PRINT("[|pim]");
}

// ---------------------------------------------------------------------------
// Auto-RP
// ---------------------------------------------------------------------------

void cisco_autorp_print(const u_char *bp, u_int len)
{
    (void)len;
    NEED(bp, 1);
    PRINT(" auto-rp ");
    switch (U8(bp)) {
    case 0x11:
        PRINT("candidate-advert");
        break;
    case 0x12:
        PRINT("mapping");
        break;
    default:
        PRINT("type-0x%02x", U8(bp));
        break;
    }
    NEED(bp + 1, 3);
    {
        u_int numrps = U8(bp + 1), hold = BE_U16(bp + 2);
        PRINT(" Hold ");
        if (hold)
            relts_print((int)hold);
        else
            PRINT("FOREVER");
        if (numrps == 0)
            return;
        const u_char *p = bp + 8;
        while (numrps-- > 0) {
            NEED(p, 6);
            PRINT(" RP %s", ipaddr_string(p));
            static const char *const pimver[] = { " PIMv?", " PIMv1", " PIMv2", " PIMv1+2" };
            PRINT("%s", pimver[U8(p + 4) & 0x3]);
            if (U8(p + 4) & 0xfc)
                PRINT(" [rsvd=0x%02x]", U8(p + 4) & 0xfc);
            u_int ngroups = U8(p + 5);
            p += 6;
            for (u_int g = 0; g < ngroups; g++) {
                NEED(p, 6);
                PRINT("%c%s%s/%d", g == 0 ? ' ' : ',', (U8(p) & 0x01) ? "!" : "", ipaddr_string(p + 2), U8(p + 1));
                if (U8(p) & 0x02)
                    PRINT(" bidir");
                if (U8(p) & 0xfc)
                    PRINT("[rsvd=0x%02x]", U8(p) & 0xfc);
                p += 6;
            }
        }
    }
    return;
trunc:
    PRINT("[|autorp]");
}
