// Cisco Discovery Protocol: the header and the TLVs, with address lists and
// prefixes.
#include "interface.h"

#include <string.h>

#define CDP_HEADER_LEN 4
#define CDP_TLV_HEADER_LEN 4

static const struct tok cdp_tlv_values[] = {
    {0x01, "Device-ID"},
    {0x02, "Address"},
    {0x03, "Port-ID"},
    {0x04, "Capability"},
    {0x05, "Version String"},
    {0x06, "Platform"},
    {0x07, "Prefixes"},
    {0x08, "Protocol-Hello option"},
    {0x09, "VTP Management Domain"},
    {0x0a, "Native VLAN ID"},
    {0x0b, "Duplex"},
    {0x0e, "ATA-186 VoIP VLAN request"},
    {0x0f, "ATA-186 VoIP VLAN assignment"},
    {0x10, "power consumption"},
    {0x11, "MTU"},
    {0x12, "AVVID trust bitmap"},
    {0x13, "AVVID untrusted ports CoS"},
    {0x14, "System Name"},
    {0x15, "System Object ID (not decoded)"},
    {0x16, "Management Addresses"},
    {0x17, "Physical Location"},
    {0, nullptr},
};

static const struct tok cdp_capability_values[] = {
    {0x01, "Router"},
    {0x02, "Transparent Bridge"},
    {0x04, "Source Route Bridge"},
    {0x08, "L2 Switch"},
    {0x10, "L3 capable"},
    {0x20, "IGMP snooping"},
    {0x40, "L1 capable"},
    {0, nullptr},
};

#define CDP_PT_NLPID 1
#define CDP_PT_IEEE_802_2 2

static const u_char prot_ipv6[] = {0xaa, 0xaa, 0x03, 0x00, 0x00, 0x00, 0x86, 0xdd};

// The bytes as one big-endian number.
static uint64_t cdp_get_number(const u_char *p, u_int l)
{
    uint64_t res = 0;
    while (l > 0) {
        res = (res << 8) + U8(p);
        p++;
        l--;
    }
    return res;
}

// An address list: a 32-bit count, then entries of protocol type, protocol
// length and bytes, address length and address. Returns -1 when a piece is
// not captured or runs past the value.
static int cdp_print_addr(const u_char *p, u_int l)
{
    const u_char *endp = p + l;

    if (l < 4 || !CAPTURED(p, 4))
        return -1;
    int num = (int)BE_U32(p);
    p += 4;

    while (p < endp && num >= 0) {
        u_int left = (u_int)(endp - p);
        if (left < 2 || !CAPTURED(p, 2))
            return -1;
        u_int pt = U8(p);
        u_int pl = U8(p + 1);
        p += 2;
        left -= 2;
        if (left < pl + 2 || !CAPTURED(p, pl + 2))
            return -1;
        const u_char *pb = p;
        u_int al = BE_U16(p + pl);
        p += pl + 2;
        left -= pl + 2;
        if (left < al || !CAPTURED(p, al))
            return -1;

        if (pt == CDP_PT_NLPID && pl == 1 && U8(pb) == 0xcc && al == 4) {
            PRINT("IPv4 (%u) %s", (u_int)num, getname(p));
        } else if (pt == CDP_PT_IEEE_802_2 && pl == 8 && memcmp(pb, prot_ipv6, 8) == 0 && al == 16) {
            PRINT("IPv6 (%u) %s", (u_int)num, getname6(p));
        } else {
            PRINT("pt=0x%02x, pl=%d, pb=", pt, (int)pl);
            for (u_int i = 0; i < pl; i++)
                PRINT(" %02x", U8(pb + i));
            PRINT(", al=%d, a=", (int)al);
            for (u_int i = 0; i < al; i++)
                PRINT(" %02x", U8(p + i));
        }
        p += al;
        if (num != 1)
            PRINT(" ");
        num--;
    }
    return 0;
}

static int cdp_print_prefixes(const u_char *p, u_int l)
{
    if (l % 5)
        return -1;
    PRINT(" IPv4 Prefixes (%d):", (int)(l / 5));
    for (; l > 0; l -= 5, p += 5)
        PRINT(" %u.%u.%u.%u/%u", U8(p), U8(p + 1), U8(p + 2), U8(p + 3), U8(p + 4));
    return 0;
}

// The version string: line breaks are kept, each followed by the
// indentation; every other byte goes out escaped.
static void cdp_print_version(const u_char *p, u_int l)
{
    PRINT("\n\t  ");
    for (u_int i = 0; i < l; i++) {
        u_int c = U8(p + i);
        if (c == '\n') {
            PRINT("\n\t  ");
            continue;
        }
        safeputchar((int)c);
    }
}

static void cdp_quoted(const u_char *p, u_int l)
{
    PRINT("'");
    fn_printn(p, l, gndo->ndo_snapend);
    PRINT("'");
}

void cdp_print(const u_char *pptr, u_int length, u_int caplen)
{
    const u_char *tptr = pptr;

    caplen = CAPTURED_LEN(pptr, caplen);
    if (caplen < CDP_HEADER_LEN)
        goto trunc;
    PRINT("CDPv%u, ttl: %us", U8(tptr), U8(tptr + 1));
    if (gndo->ndo_vflag)
        PRINT(", checksum: %u (unverified), length %u", BE_U16(tptr + 2), length);
    tptr += CDP_HEADER_LEN;

    while (tptr < pptr + length) {
        NEED(tptr, CDP_TLV_HEADER_LEN);
        u_int type = BE_U16(tptr);
        u_int len = BE_U16(tptr + 2);
        u_int left = length - (u_int)(tptr - pptr);
        // The length counts the header: a smaller one, or a TLV running
        // past the frame, cannot be walked.
        if (len < CDP_TLV_HEADER_LEN || len > left)
            goto trunc;
        u_int vlen = len - CDP_TLV_HEADER_LEN;
        const u_char *v = tptr + CDP_TLV_HEADER_LEN;
        NEED(v, vlen);

        if (!gndo->ndo_vflag) {
            if (type == 0x01) {
                PRINT(", Device-ID ");
                cdp_quoted(v, vlen);
            }
        } else {
            PRINT("\n\t%s (0x%02x), length: %u byte%s: ", tok2str(cdp_tlv_values, "unknown field type", (int)type),
                  type, vlen, vlen == 1 ? "" : "s");
            // Fixed-width values are decoded only when the TLV holds them;
            // a shorter one is shown as hex.
            bool dump = false;
            switch (type) {
            case 0x01:  // Device-ID
            case 0x03:  // Port-ID
            case 0x06:  // Platform
            case 0x09:  // VTP Management Domain
            case 0x14:  // System Name
                cdp_quoted(v, vlen);
                break;
            case 0x02:  // Address
            case 0x16:  // Management Addresses
                if (cdp_print_addr(v, vlen) < 0)
                    goto trunc;
                break;
            case 0x04:  // Capability
                if (vlen < 4) {
                    dump = true;
                    break;
                }
                PRINT("(0x%08x): %s", BE_U32(v), bittok2str(cdp_capability_values, "none", (int)BE_U32(v)));
                break;
            case 0x05:  // Version String
                cdp_print_version(v, vlen);
                break;
            case 0x07:  // Prefixes
                if (cdp_print_prefixes(v, vlen) < 0)
                    goto trunc;
                break;
            case 0x08:  // Protocol-Hello option: not decoded
                break;
            case 0x0a:  // Native VLAN ID
                if (vlen < 2) {
                    dump = true;
                    break;
                }
                PRINT("%d", BE_U16(v));
                break;
            case 0x0b:  // Duplex
                if (vlen < 1) {
                    dump = true;
                    break;
                }
                PRINT("%s", U8(v) ? "full" : "half");
                break;
            case 0x0e:  // ATA-186 VoIP VLAN request
                if (vlen < 3) {
                    dump = true;
                    break;
                }
                PRINT("app %d, vlan %d", U8(v), BE_U16(v + 1));
                break;
            case 0x10:  // power consumption
                PRINT("%1.2fW", (double)cdp_get_number(v, vlen) / 1000.0);
                break;
            case 0x11:  // MTU
                if (vlen < 4) {
                    dump = true;
                    break;
                }
                PRINT("%u bytes", BE_U32(v));
                break;
            case 0x12:  // AVVID trust bitmap
            case 0x13:  // AVVID untrusted ports CoS
                if (vlen < 1) {
                    dump = true;
                    break;
                }
                PRINT("0x%02x", U8(v));
                break;
            case 0x17:  // Physical Location
                if (vlen < 1) {
                    dump = true;
                    break;
                }
                PRINT("0x%02x", U8(v));
                if (vlen > 1) {
                    PRINT("/");
                    fn_printn(v + 1, vlen - 1, gndo->ndo_snapend);
                }
                break;
            default:
                dump = true;
                break;
            }
            if (dump)
                print_unknown_data(v, "\n\t  ", (int)vlen);
        }
        if (vlen == 0)
            break;
        tptr += len;
    }
    if (!gndo->ndo_vflag)
        PRINT(", length %u", caplen);
    return;
trunc:
    PRINT("[|cdp]");
}
