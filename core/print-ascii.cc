// Hex, hex-and-ASCII and ASCII dumps. They run for every packet with -x, -X
// or -A and make most of the output then, so the lines are written from
// digit tables straight into standard output's buffer: the whole dump at
// once when the buffer has room for it, else one append a line, a line
// being built aside only when the buffer is short even of that.
#include <stdint.h>
#include <string.h>
#include <bit>
#include "dissect.h"

namespace {

struct tables {
    uint16_t hex2[256];  // "%02x" of every byte value, as its two bytes in memory
    char shown[256];     // a byte in the hex-and-ASCII column
    char text[256];      // a byte in ascii_print
};

constexpr tables make_tables()
{
    tables t{};
    const char *d = "0123456789abcdef";
    for (int c = 0; c < 256; c++) {
        unsigned char two[2] = {(unsigned char)d[c >> 4], (unsigned char)d[c & 0xf]};
        t.hex2[c] = std::bit_cast<uint16_t>(two);
        bool graph = c > 0x20 && c < 0x7f;
        t.shown[c] = graph ? (char)c : '.';
        t.text[c] = graph || c == '\t' || c == '\n' || c == '\r' || c == ' ' ? (char)c : '.';
    }
    return t;
}

constexpr tables tab = make_tables();

// What a line holds after the prefix, at most: "0x" and 8 offset digits,
// ": ", the hex column of 40, two blanks and 16 ASCII characters.
constexpr size_t LINE_REST = 2 + 8 + 2 + 40 + 2 + 16;

// Prefixes longer than this are written on their own when a line has to be
// built aside.
constexpr size_t SHORT_IDENT = 192;

inline char *put_hex2(char *p, u_char c)
{
    memcpy(p, &tab.hex2[c], 2);
    return p + 2;
}

inline char *put_ident(char *p, const char *ident, size_t identlen)
{
    if (identlen == 2) {  // "\n\t", the usual prefix
        memcpy(p, ident, 2);
        return p + 2;
    }
    memcpy(p, ident, identlen);
    return p + identlen;
}

// "0x%04x: " of the offset.
inline char *put_offset(char *p, u_int oset)
{
    p[0] = '0';
    p[1] = 'x';
    if (oset <= 0xffff) {
        put_hex2(p + 2, (u_char)(oset >> 8));
        put_hex2(p + 4, (u_char)oset);
        p += 6;
    } else {
        unsigned nd = (unsigned)(35 - __builtin_clz(oset)) / 4;  // 5 to 8 digits
        for (unsigned i = nd; i > 0; i--) {
            p[1 + i] = "0123456789abcdef"[oset & 0xf];
            oset >>= 4;
        }
        p += 2 + nd;
    }
    p[0] = ':';
    p[1] = ' ';
    return p + 2;
}

// The hex column of up to 16 bytes: " %02x%02x" per pair, " %02x" for an odd
// last byte.
inline char *put_hex_column(char *p, const u_char *cp, u_int n)
{
    if (n == 16) {  // every line but a last one: a fixed count, unrolled
        for (u_int k = 0; k < 8; k++) {
            p[5 * k] = ' ';
            put_hex2(p + 5 * k + 1, cp[2 * k]);
            put_hex2(p + 5 * k + 3, cp[2 * k + 1]);
        }
        return p + 40;
    }
    u_int i = 0;
    for (; i + 1 < n; i += 2) {
        p[0] = ' ';
        put_hex2(p + 1, cp[i]);
        put_hex2(p + 3, cp[i + 1]);
        p += 5;
    }
    if (i < n) {
        p[0] = ' ';
        put_hex2(p + 1, cp[i]);
        p += 3;
    }
    return p;
}

// The ASCII column for 8 bytes at once, lane by lane (so in either byte
// order): a byte above the blank and below 0x7f stays, any other becomes
// '.'. Per lane, with y its low seven bits: 254 - y has bit 7 set when
// y < 0x7f, y + 95 when y > 0x20, and ~x when the byte is below 0x80;
// no lane borrows from or carries into another.
inline uint64_t shown8(uint64_t x)
{
    constexpr uint64_t ones = 0x0101010101010101ull;
    uint64_t y = x & ones * 0x7f;
    uint64_t in = (ones * (0x7f + 0x7f) - y) & (y + ones * (0x7f - 0x20)) & ~x & ones * 0x80;
    uint64_t keep = (in >> 7) * 0xff;
    return (x & keep) | (ones * '.' & ~keep);
}

// One line after its prefix: "0x%04x: " and the hex column, and with
// ASCII the column padded to 40 ("%-*s"), two blanks and the ASCII column.
template <bool ASCII>
inline char *put_line_rest(char *p, const u_char *cp, u_int n, u_int oset)
{
    p = put_offset(p, oset);
    if (!ASCII)
        return put_hex_column(p, cp, n);
    char *hex = p;
    p = put_hex_column(p, cp, n);
    if (p - hex < 40) {  // a short last line
        memset(p, ' ', (size_t)(hex + 40 - p));
        p = hex + 40;
    }
    p[0] = ' ';
    p[1] = ' ';
    p += 2;
    if (n == 16) {
        uint64_t a, b;
        memcpy(&a, cp, 8);
        memcpy(&b, cp + 8, 8);
        a = shown8(a);
        b = shown8(b);
        memcpy(p, &a, 8);
        memcpy(p + 8, &b, 8);
        return p + 16;
    }
    for (u_int i = 0; i < n; i++)
        p[i] = tab.shown[cp[i]];
    return p + n;
}

template <bool ASCII>
void dump_lines(const char *ident, const u_char *cp, u_int length, u_int oset)
{
    size_t identlen = strlen(ident);
    size_t most = identlen + LINE_REST;
    // The whole dump in place when the buffer has room for it (the usual
    // case), else line by line.
    size_t whole;
    char *p = nullptr;
    if (!__builtin_mul_overflow(((size_t)length + 15) / 16, most, &whole))
        p = printfmt::out_room(whole);
    if (p != nullptr) {
        for (; length >= 16; length -= 16, cp += 16, oset += 16) {
            p = put_ident(p, ident, identlen);
            p = put_line_rest<ASCII>(p, cp, 16, oset);
        }
        if (length > 0) {
            p = put_ident(p, ident, identlen);
            p = put_line_rest<ASCII>(p, cp, length, oset);
        }
        printfmt::out_advance(p);
        return;
    }
    while (length > 0) {
        u_int n = length < 16 ? length : 16;
        p = printfmt::out_room(most);
        if (p != nullptr) {
            p = put_ident(p, ident, identlen);
            printfmt::out_advance(put_line_rest<ASCII>(p, cp, n, oset));
        } else {
            char line[SHORT_IDENT + LINE_REST];
            char *q = line;
            if (identlen <= SHORT_IDENT)
                q = put_ident(q, ident, identlen);
            else
                printfmt::out(ident, identlen);
            q = put_line_rest<ASCII>(q, cp, n, oset);
            printfmt::out(line, (size_t)(q - line));
        }
        cp += n;
        length -= n;
        oset += 16;
    }
}

}  // namespace

void hex_print_with_offset(const char *ident, const u_char *cp, u_int length, u_int oset)
{
    dump_lines<false>(ident, cp, length, oset);
}

void hex_print(const char *ident, const u_char *cp, u_int length)
{
    dump_lines<false>(ident, cp, length, 0);
}

void hex_and_ascii_print_with_offset(const char *ident, const u_char *cp, u_int length, u_int oset)
{
    dump_lines<true>(ident, cp, length, oset);
}

void hex_and_ascii_print(const char *ident, const u_char *cp, u_int length)
{
    dump_lines<true>(ident, cp, length, 0);
}

void ascii_print(const u_char *cp, u_int length)
{
    printfmt::out_char('\n');
    while (length > 0) {
        char buf[1024];
        u_int n = length < sizeof(buf) ? length : (u_int)sizeof(buf);
        char *p = printfmt::out_room(n);
        char *d = p != nullptr ? p : buf;
        for (u_int i = 0; i < n; i++)
            d[i] = tab.text[cp[i]];
        if (p != nullptr)
            printfmt::out_advance(p + n);
        else
            printfmt::out(buf, n);
        cp += n;
        length -= n;
    }
}

void default_print(const u_char *bp, u_int length)
{
    DEFAULT_PRINT(bp, length);
}
