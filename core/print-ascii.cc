// Hex, hex-and-ASCII and ASCII dumps. Each line is built in a local buffer
// and written once: dumps run for every packet with -x or -X.
#include <string.h>
#include "dissect.h"

static const char hexdigits[] = "0123456789abcdef";

static inline char *put_hex2(char *p, u_char c)
{
    p[0] = hexdigits[c >> 4];
    p[1] = hexdigits[c & 0xf];
    return p + 2;
}

// "%s0x%04x: " of the prefix and the offset.
static char *put_line_start(char *p, const char *ident, size_t identlen, u_int oset)
{
    memcpy(p, ident, identlen);
    p += identlen;
    int n = snprintf(p, 16, "0x%04x: ", oset);
    return p + n;
}

// The hex column of up to 16 bytes: " %02x%02x" per pair, " %02x" for an odd last byte.
static char *put_hex_column(char *p, const u_char *cp, u_int n)
{
    u_int i = 0;
    for (; i + 1 < n; i += 2) {
        *p++ = ' ';
        p = put_hex2(p, cp[i]);
        p = put_hex2(p, cp[i + 1]);
    }
    if (i < n) {
        *p++ = ' ';
        p = put_hex2(p, cp[i]);
    }
    return p;
}

void hex_print_with_offset(const char *ident, const u_char *cp, u_int length, u_int oset)
{
    size_t identlen = strlen(ident);
    char line[256 + 64];
    if (identlen > 256)
        identlen = 256;
    while (length > 0) {
        u_int n = length < 16 ? length : 16;
        char *p = put_line_start(line, ident, identlen, oset);
        p = put_hex_column(p, cp, n);
        printfmt::out(line, (size_t)(p - line));
        cp += n;
        length -= n;
        oset += 16;
    }
}

void hex_print(const char *ident, const u_char *cp, u_int length)
{
    hex_print_with_offset(ident, cp, length, 0);
}

void hex_and_ascii_print_with_offset(const char *ident, const u_char *cp, u_int length, u_int oset)
{
    size_t identlen = strlen(ident);
    char line[256 + 96];
    if (identlen > 256)
        identlen = 256;
    while (length > 0) {
        u_int n = length < 16 ? length : 16;
        char *p = put_line_start(line, ident, identlen, oset);
        char *hex = p;
        p = put_hex_column(p, cp, n);
        while (p - hex < 40)  // "%-*s" with 40 columns
            *p++ = ' ';
        *p++ = ' ';
        *p++ = ' ';
        for (u_int i = 0; i < n; i++) {
            u_char c = cp[i];
            *p++ = (c > 0x20 && c < 0x7f) ? (char)c : '.';
        }
        printfmt::out(line, (size_t)(p - line));
        cp += n;
        length -= n;
        oset += 16;
    }
}

void hex_and_ascii_print(const char *ident, const u_char *cp, u_int length)
{
    hex_and_ascii_print_with_offset(ident, cp, length, 0);
}

void ascii_print(const u_char *cp, u_int length)
{
    char buf[512];
    size_t k = 0;
    buf[k++] = '\n';
    for (u_int i = 0; i < length; i++) {
        u_char c = cp[i];
        if ((c > 0x20 && c < 0x7f) || c == '\t' || c == '\n' || c == '\r' || c == ' ')
            buf[k++] = (char)c;
        else
            buf[k++] = '.';
        if (k == sizeof(buf)) {
            printfmt::out(buf, k);
            k = 0;
        }
    }
    printfmt::out(buf, k);
}

void default_print(const u_char *bp, u_int length)
{
    DEFAULT_PRINT(bp, length);
}
