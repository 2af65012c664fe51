// RIP versions 1 and 2 (UDP port 520) with the RIPv2 authentication
// entries, and RIPng (UDP port 521).
#include <string.h>

#include "interface.h"

static const struct tok rip_cmd_values[] = {
    { 1, "Request" },
    { 2, "Response" },
    { 3, "Trace on" },
    { 4, "Trace off" },
    { 5, "Poll" },
    { 6, "Poll Entry" },
    { 0, nullptr }
};

enum { RIP_ENTRY = 20, RIP_AUTH_FAMILY = 0xffff };

static void rip_entry_print_v1(const u_char *ni)
{
    u_int family = BE_U16(ni);
    if (family != 2 && family != 0) {
        PRINT("\n\t AFI %s, ", tok2str(bsd_af_values, "Unknown (%u)", (int)family));
        print_unknown_data(ni, "\n\t  ", RIP_ENTRY);
        return;
    }
    // Tag, mask and next hop must be zero in version 1: such an entry is
    // shown as it is.
    if (BE_U16(ni + 2) != 0 || BE_U32(ni + 8) != 0 || BE_U32(ni + 12) != 0) {
        print_unknown_data(ni, "\n\t  ", RIP_ENTRY);
        return;
    }
    if (family == 2)
        PRINT("\n\t  %s, metric: %u", ipaddr_string(ni + 4), BE_U32(ni + 16));
    else
        PRINT("\n\t  AFI 0, %s, metric: %u", ipaddr_string(ni + 4), BE_U32(ni + 16));
}

// One version-2 entry, 20 captured bytes at `ni`; `remaining` counts the
// message bytes from `ni` on. Returns the bytes it takes.
static u_int rip_entry_print_v2(const u_char *ni, u_int remaining)
{
    u_int family = BE_U16(ni);
    if (family == RIP_AUTH_FAMILY) {
        u_int auth_type = BE_U16(ni + 2);
        switch (auth_type) {
        case 2:
            PRINT("\n\t  Simple Text Authentication data: ");
            for (int i = 4; i < RIP_ENTRY; i++) {
                u_char c = U8(ni + i);
                PRINT("%c", (c >= 0x20 && c < 0x7f) ? c : '.');
            }
            return RIP_ENTRY;
        case 3:
            PRINT("\n\t  Auth header:");
            PRINT(" Packet Len %u,", BE_U16(ni + 4));
            PRINT(" Key-ID %u,", U8(ni + 6));
            PRINT(" Auth Data Len %u,", U8(ni + 7));
            PRINT(" SeqNo %u,", BE_U32(ni + 8));
            PRINT(" MBZ %u,", BE_U32(ni + 12));
            PRINT(" MBZ %u", BE_U32(ni + 16));
            return RIP_ENTRY;
        case 1:
            // The trailer runs to the end of the message.
            PRINT("\n\t  Auth trailer:");
            print_unknown_data(ni + 4, "\n\t  ", (int)(remaining - 4));
            return remaining;
        default:
            PRINT("\n\t  Unknown (%u) Authentication data:", auth_type);
            print_unknown_data(ni + 4, "\n\t  ", (int)(remaining - 4));
            return RIP_ENTRY;
        }
    }
    if (family == 2 || family == 0) {
        PRINT("\n\t  AFI %s, %15s/%-2d, tag 0x%04x, metric: %u, next-hop: ",
              tok2str(bsd_af_values, "%u", (int)family), ipaddr_string(ni + 4), mask2plen(BE_U32(ni + 8)),
              BE_U16(ni + 2), BE_U32(ni + 16));
        if (BE_U32(ni + 12) != 0)
            PRINT("%s", ipaddr_string(ni + 12));
        else
            PRINT("self");
        return RIP_ENTRY;
    }
    PRINT("\n\t  AFI %s", tok2str(bsd_af_values, "Unknown (%u)", (int)family));
    print_unknown_data(ni + 2, "\n\t  ", RIP_ENTRY - 2);
    return RIP_ENTRY;
}

void rip_print(const u_char *dat, u_int length)
{
    if (!CAPTURED(dat, 0)) {
        PRINT(" [|rip]");
        return;
    }
    u_int i = CAPTURED_LEN(dat, length);
    if (i < 4) {
        PRINT(" [|rip]");
        return;
    }
    u_int vers = U8(dat + 1), cmd = U8(dat);
    PRINT("%sRIPv%u", gndo->ndo_vflag ? "\n\t" : "", vers);
    if (vers == 0) {
        print_unknown_data(dat, "\n\t", (int)length);
        return;
    }
    PRINT(", %s, length: %u", tok2str(rip_cmd_values, "unknown command (%u)", (int)cmd), length);
    if (!gndo->ndo_vflag)
        return;

    switch (cmd) {
    case 1:
    case 2: {
        PRINT(", routes: %u%s", length / RIP_ENTRY, vers == 2 ? " or less" : "");
        i -= 4;
        const u_char *ni = dat + 4;
        while (i >= RIP_ENTRY) {
            if (vers == 1) {
                rip_entry_print_v1(ni);
                i -= RIP_ENTRY;
            } else if (vers == 2) {
                u_int n = rip_entry_print_v2(ni, i);
                if (n > i)
                    n = i;
                i -= n;
            } else {
                break;
            }
            ni += RIP_ENTRY;
        }
        if (i != 0)
            PRINT("[|rip]");
        break;
    }
    case 4:
    case 5:
    case 6:
        break;
    default:
        if (gndo->ndo_vflag == 1 && !print_unknown_data(dat, "\n\t", (int)length))
            return;
        break;
    }
    if (gndo->ndo_vflag > 1)
        print_unknown_data(dat, "\n\t", (int)length);
}

// ---------------------------------------------------------------------------
// RIPng
// ---------------------------------------------------------------------------

static int rip6_entry_print(const u_char *ni, int metric)
{
    PRINT("%s/%d", ip6addr_string(ni), U8(ni + 18));
    if (BE_U16(ni + 16) != 0)
        PRINT(" [%d]", BE_U16(ni + 16));
    if (metric)
        PRINT(" (%d)", U8(ni + 19));
    return 0;
}

void ripng_print(const u_char *dat, unsigned length)
{
    if (!CAPTURED(dat, 0))
        return;
    u_int i = CAPTURED_LEN(dat, length);
    if (i < 4)
        return;
    u_int cmd = U8(dat), vers = U8(dat + 1);
    u_int j = length / RIP_ENTRY;
    const u_char *ni = dat + 4;

    switch (cmd) {
    case 2: {
        if (j * RIP_ENTRY == length - 4)
            PRINT(" ripng-resp %d:", (int)j);
        else
            PRINT(" ripng-resp %d[%u]:", (int)j, length);
        i -= 4;
        bool trunc = i % RIP_ENTRY != 0;
        for (; i >= RIP_ENTRY; i -= RIP_ENTRY, ni += RIP_ENTRY) {
            PRINT("%s", gndo->ndo_vflag > 1 ? "\n\t" : " ");
            rip6_entry_print(ni, U8(ni + 19));
        }
        if (trunc)
            PRINT("[|ripng]");
        break;
    }
    case 1:
        if (j == 1 && CAPTURED(ni, RIP_ENTRY) && U8(ni + 19) == 16) {
            static const u_char zero[16] = {0};
            if (memcmp(ni, zero, 16) == 0) {
                PRINT(" ripng-req dump");
                break;
            }
        }
        if (j * RIP_ENTRY == length - 4)
            PRINT(" ripng-req %d:", (int)j);
        else
            PRINT(" ripng-req %d[%u]:", (int)j, length);
        for (i -= 4; i >= RIP_ENTRY; i -= RIP_ENTRY, ni += RIP_ENTRY) {
            PRINT("%s", gndo->ndo_vflag > 1 ? "\n\t" : " ");
            rip6_entry_print(ni, 0);
        }
        break;
    default:
        PRINT(" ripng-%d ?? %u", (int)cmd, length);
        break;
    }
    if (vers != 1)
        PRINT(" [vers %d]", (int)vers);
}
