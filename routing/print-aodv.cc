// AODV (UDP port 654, or -T aodv) over IPv4 and IPv6, with the draft-01
// IPv6 layouts.
#include "interface.h"

static void aodv_extension(const u_char *ep, u_int length)
{
    u_int type = U8(ep);
    if (type == 1) {
        if (length < 8 || !CAPTURED(ep, 8)) {
            PRINT(" [|hello]");
            return;
        }
        PRINT("\n\text HELLO %ld ms", (long)BE_U32(ep + 4));
        return;
    }
    PRINT("\n\text %u %u", type, U8(ep + 1));
}

static u_int msg_bytes(const u_char *dat, u_int length)
{
    return CAPTURED_LEN(dat, length);
}

// RREQ: v6 selects the IPv6 layout, draft the draft-01 one.
static void aodv_rreq_print(const u_char *dat, u_int length, bool v6, bool draft)
{
    u_int need = v6 ? 48 : 24;
    u_int i = msg_bytes(dat, length);
    if (i < need) {
        PRINT("%s", v6 ? " [|rreq6]" : " [|rreq]");
        return;
    }
    u_int flags = U8(dat + 1);
    const char *fmt_da, *fmt_oa;
    unsigned long ds, os;
    if (!v6) {
        fmt_da = ipaddr_string(dat + 8);
        ds = BE_U32(dat + 12);
        fmt_oa = ipaddr_string(dat + 16);
        os = BE_U32(dat + 20);
    } else if (!draft) {
        fmt_da = ip6addr_string(dat + 8);
        ds = BE_U32(dat + 24);
        fmt_oa = ip6addr_string(dat + 28);
        os = BE_U32(dat + 44);
    } else {
        ds = BE_U32(dat + 8);
        os = BE_U32(dat + 12);
        fmt_da = ip6addr_string(dat + 16);
        fmt_oa = ip6addr_string(dat + 32);
    }
    if (v6 && !draft)
        PRINT(" v6 rreq %u %s%s%s%s%shops %u id 0x%08lx\n\tdst %s seq %lu src %s seq %lu", length,
              (flags & 0x80) ? "[J]" : "", (flags & 0x40) ? "[R]" : "", (flags & 0x20) ? "[G]" : "",
              (flags & 0x10) ? "[D]" : "", (flags & 0x08) ? "[U] " : " ", U8(dat + 3), (unsigned long)BE_U32(dat + 4),
              fmt_da, ds, fmt_oa, os);
    else
        PRINT(" rreq %u %s%s%s%s%shops %u id 0x%08lx\n\tdst %s seq %lu src %s seq %lu", length,
              (flags & 0x80) ? "[J]" : "", (flags & 0x40) ? "[R]" : "", (flags & 0x20) ? "[G]" : "",
              (flags & 0x10) ? "[D]" : "", (flags & 0x08) ? "[U] " : " ", U8(dat + 3), (unsigned long)BE_U32(dat + 4),
              fmt_da, ds, fmt_oa, os);
    if (i - need >= 2)
        aodv_extension(dat + need, i - need);
}

static void aodv_rrep_print(const u_char *dat, u_int length, bool v6, bool draft)
{
    u_int need = v6 ? 44 : 20;
    u_int i = msg_bytes(dat, length);
    if (i < need) {
        PRINT("%s", v6 ? " [|rrep6]" : " [|rrep]");
        return;
    }
    u_int flags = U8(dat + 1);
    const char *da, *oa;
    unsigned long ds, life;
    if (!v6) {
        da = ipaddr_string(dat + 4);
        ds = BE_U32(dat + 8);
        oa = ipaddr_string(dat + 12);
        life = BE_U32(dat + 16);
    } else if (!draft) {
        da = ip6addr_string(dat + 4);
        ds = BE_U32(dat + 20);
        oa = ip6addr_string(dat + 24);
        life = BE_U32(dat + 40);
    } else {
        ds = BE_U32(dat + 4);
        da = ip6addr_string(dat + 8);
        oa = ip6addr_string(dat + 24);
        life = BE_U32(dat + 40);
    }
    PRINT(" rrep %u %s%sprefix %u hops %u\n\tdst %s dseq %lu src %s %lu ms", length, (flags & 0x80) ? "[R]" : "",
          (flags & 0x40) ? "[A] " : " ", U8(dat + 2) & 0x1f, U8(dat + 3), da, ds, oa, life);
    if (i - need >= 2)
        aodv_extension(dat + need, i - need);
}

static void aodv_rerr_print(const u_char *dat, u_int length, bool v6)
{
    u_int i = msg_bytes(dat, length);
    if (i < 4) {
        PRINT(" [|rerr]");
        return;
    }
    u_int dc = U8(dat + 3);
    PRINT(" rerr %s [items %u] [%u]:", (U8(dat + 1) & 0x80) ? "[D]" : "", dc, length);
    const u_char *p = dat + 4;
    if (!v6) {
        u_int n = 0;
        for (u_int left = i - 4; left >= 8; left -= 8, p += 8, n++)
            PRINT(" {%s}(%ld)", ipaddr_string(p), (long)BE_U32(p + 4));
        if (n != dc)
            PRINT("[|rerr]");
        return;
    }
    u_int left = length - 4;
    for (u_int n = 0; n < dc && left >= 20 && CAPTURED(p, 20); n++, p += 20, left -= 20)
        PRINT(" {%s}(%ld)", ip6addr_string(p), (long)BE_U32(p + 16));
    if ((length - 4) / 20 != dc)
        PRINT("[|rerr]");
}

void aodv_print(const u_char *dat, u_int length, int is_ip6)
{
    if (!CAPTURED(dat, 0) || msg_bytes(dat, length) < 2) {
        PRINT(" [|aodv]");
        return;
    }
    PRINT(" aodv");
    switch (U8(dat)) {
    case 1:
        aodv_rreq_print(dat, length, is_ip6 != 0, false);
        break;
    case 2:
        aodv_rrep_print(dat, length, is_ip6 != 0, false);
        break;
    case 3:
        aodv_rerr_print(dat, length, is_ip6 != 0);
        break;
    case 4:
    case 19:
        PRINT(" rrep-ack %u", length);
        break;
    case 16:
        aodv_rreq_print(dat, length, true, true);
        break;
    case 17:
        aodv_rrep_print(dat, length, true, true);
        break;
    case 18:
        aodv_rerr_print(dat, length, true);
        break;
    default:
        PRINT(" %u %u", U8(dat), length);
        break;
    }
}
