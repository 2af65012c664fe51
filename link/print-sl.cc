// SLIP captures: a 16-byte pseudo-header with the direction and the first
// bytes of the link-level header as sent (for compressed TCP/IP, RFC 1144,
// the compressed header before decompression), then the IP packet.
#include "interface.h"

enum {
    SLIP_HDRLEN = 16,
    SLX_DIR = 0,
    SLX_CHDR = 1,
    SLX_CHDR_LEN = 15,  // bytes 1 to 15 of the pseudo-header
    SLIPDIR_IN = 0,
    SLIPDIR_OUT = 1,

    TYPE_IP = 0x40,
    TYPE_UNCOMPRESSED_TCP = 0x70,
    TYPE_COMPRESSED_TCP = 0x80,
    TYPE_ERROR = 0x00,

    NEW_C = 0x40,  // the connection number follows
    NEW_I = 0x20,  // IP id change
    NEW_S = 0x08,  // sequence change
    NEW_A = 0x04,  // acknowledgement change
    NEW_W = 0x02,  // window change
    NEW_U = 0x01,  // urgent pointer
    SPECIAL_I = NEW_S | NEW_W | NEW_U,          // echoed interactive traffic
    SPECIAL_D = NEW_S | NEW_A | NEW_W | NEW_U,  // unidirectional data
    SPECIALS_MASK = NEW_S | NEW_A | NEW_W | NEW_U,
};

// Kept for the whole run: the last connection number seen and the payload
// length of the last packet of each connection, by direction.
static u_int lastconn = 255;
static int lastlen[2][256];

// The header length of the decompressed TCP/IP packet at ip (IP header
// length field and TCP data offset), or -1 when those fields were not
// captured.
static int tcpip_hdrlen(const u_char *ip)
{
    if (!CAPTURED(ip, 1))
        return -1;
    u_int ihl = U8(ip) & 0x0f;
    const u_char *off = ip + ihl * 4 + 12;
    if (!CAPTURED(off, 1))
        return -1;
    return (int)(4 * (ihl + (U8(off) >> 4)));
}

// One change field at cp, inside the saved header ending at end: a byte, or
// a zero byte and 16 bits. Returns the position after it, or null when the
// field runs past the saved bytes.
static const u_char *print_sl_change(const char *str, const u_char *cp, const u_char *end)
{
    u_int i;

    if (cp >= end)
        return nullptr;
    if ((i = U8(cp)) == 0) {
        if (end - cp < 3)
            return nullptr;
        i = BE_U16(cp + 1);
        cp += 3;
    } else {
        cp++;
    }
    PRINT(" %s%d", str, i);
    return cp;
}

static const u_char *print_sl_winchange(const u_char *cp, const u_char *end)
{
    int i;

    if (cp >= end)
        return nullptr;
    if ((i = U8(cp)) == 0) {
        if (end - cp < 3)
            return nullptr;
        i = BE_S16(cp + 1);
        cp += 3;
    } else {
        cp++;
    }
    if (i >= 0)
        PRINT(" W+%d", i);
    else
        PRINT(" W%d", i);
    return cp;
}

static void compressed_sl_print(const u_char *chdr, const u_char *ip, u_int length, int dir)
{
    // The compressed header is read only within the 15 bytes the
    // pseudo-header saved of it.
    const u_char *end = chdr + SLX_CHDR_LEN;
    const u_char *cp = chdr;
    u_int flags;
    int hlen;

    flags = U8(cp++);
    if (flags & NEW_C) {
        lastconn = U8(cp++);
        PRINT("ctcp %u", lastconn);
    } else {
        PRINT("ctcp *");
    }
    cp += 2;  // TCP checksum

    switch (flags & SPECIALS_MASK) {
    case SPECIAL_I:
        PRINT(" *SA+%d", lastlen[dir][lastconn]);
        break;
    case SPECIAL_D:
        PRINT(" *S+%d", lastlen[dir][lastconn]);
        break;
    default:
        if ((flags & NEW_U) && (cp = print_sl_change("U=", cp, end)) == nullptr)
            goto trunc;
        if ((flags & NEW_W) && (cp = print_sl_winchange(cp, end)) == nullptr)
            goto trunc;
        if ((flags & NEW_A) && (cp = print_sl_change("A+", cp, end)) == nullptr)
            goto trunc;
        if ((flags & NEW_S) && (cp = print_sl_change("S+", cp, end)) == nullptr)
            goto trunc;
        break;
    }
    if ((flags & NEW_I) && (cp = print_sl_change("I+", cp, end)) == nullptr)
        goto trunc;

    hlen = tcpip_hdrlen(ip);
    if (hlen < 0)
        goto trunc;
    lastlen[dir][lastconn] = (int)length - hlen;
    PRINT(" %d (%ld)", (int)length - hlen, (long)(cp - chdr));
    return;

trunc:
    PRINT(" [|slip]");
}

static void sliplink_print(const u_char *p, const u_char *ip, u_int length)
{
    dissect_options *ndo = gndo;
    int dir = U8(p + SLX_DIR) == SLIPDIR_IN ? SLIPDIR_IN : SLIPDIR_OUT;

    PRINT("%s ", dir == SLIPDIR_IN ? "I" : "O");
    if (ndo->ndo_nflag) {
        for (int i = SLX_CHDR; i < SLX_CHDR + SLX_CHDR_LEN - 1; ++i)
            PRINT("%02x.", U8(p + i));
        PRINT("%02x: ", U8(p + SLX_CHDR + SLX_CHDR_LEN - 1));
        return;
    }
    switch (U8(p + SLX_CHDR) & 0xf0) {
    case TYPE_IP:
        PRINT("ip %d: ", (int)(length + SLIP_HDRLEN));
        break;
    case TYPE_UNCOMPRESSED_TCP: {
        // The connection number stands in the saved IP protocol byte.
        lastconn = U8(p + SLX_CHDR + 9);
        int hlen = tcpip_hdrlen(ip);
        if (hlen >= 0)
            lastlen[dir][lastconn] = (int)length - hlen;
        PRINT("utcp %u: ", lastconn);
        break;
    }
    default:
        if (U8(p + SLX_CHDR) & TYPE_COMPRESSED_TCP) {
            compressed_sl_print(p + SLX_CHDR, ip, length, dir);
            PRINT(": ");
        } else {
            PRINT("slip-%d!: ", U8(p + SLX_CHDR));
        }
        break;
    }
}

// The kind of an RFC 1144 header, as a PPP protocol number (-1 for none).
int vjc_print(const u_char *bp)
{
    dissect_options *ndo = gndo;
    int proto = -1;

    NEED(bp, 1);
    switch (U8(bp) & 0xf0) {
    case TYPE_IP:
        if (ndo->ndo_eflag)
            PRINT("(vjc type=IP) ");
        proto = 0x21;
        break;
    case TYPE_UNCOMPRESSED_TCP:
        if (ndo->ndo_eflag)
            PRINT("(vjc type=raw TCP) ");
        proto = 0x21;
        break;
    case TYPE_COMPRESSED_TCP:
        if (ndo->ndo_eflag)
            PRINT("(vjc type=compressed TCP) ");
        NEED(bp + 1, 4);
        for (int i = 0; i < 8; i++) {
            if (U8(bp + 1) & (0x80 >> i))
                PRINT("%c", "?CI?SAWU"[i]);
        }
        if (U8(bp + 1))
            PRINT(" ");
        PRINT("C=0x%02x ", U8(bp + 2));
        PRINT("sum=0x%04x ", BE_U16(bp + 3));
        break;
    case TYPE_ERROR:
        if (ndo->ndo_eflag)
            PRINT("(vjc type=error) ");
        break;
    default:
        if (ndo->ndo_eflag)
            PRINT("(vjc type=0x%02x) ", U8(bp) & 0xf0);
        break;
    }
    return proto;

trunc:
    PRINT("[|vjc]");
    return -1;
}

u_int sl_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    u_int length = h->len;

    if (caplen < SLIP_HDRLEN || length < SLIP_HDRLEN) {
        PRINT("[|slip]");
        return caplen;
    }
    length -= SLIP_HDRLEN;
    const u_char *ip = p + SLIP_HDRLEN;
    if (ndo->ndo_eflag)
        sliplink_print(p, ip, length);

    NEED(ip, 1);
    switch (U8(ip) >> 4) {
    case 4:
        ip_print(ndo, ip, length);
        break;
    case 6:
        ip6_print(ndo, ip, length);
        break;
    default:
        PRINT("ip v%d", U8(ip) >> 4);
        break;
    }
    return SLIP_HDRLEN;

trunc:
    PRINT("[|slip]");
    return SLIP_HDRLEN;
}

u_int sl_bsdos_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < SLIP_HDRLEN || h->len < SLIP_HDRLEN) {
        PRINT("[|slip]");
        return caplen;
    }
    ip_print(gndo, p + SLIP_HDRLEN, h->len - SLIP_HDRLEN);
    return SLIP_HDRLEN;
}
