// Value-to-name look-ups, safe printing of packet text, dumps of undecoded
// data, durations and netmask conversions.
//
// The texts returned here live in static buffers; their lifetimes are part of
// each function's contract (see dissect.h and the comments below).
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include "dissect.h"

// ---------------------------------------------------------------------------
// Value-to-name tables
// ---------------------------------------------------------------------------

const char *tok2strbuf(const struct tok *lp, const char *fmt, int v, char *buf, size_t bufsize)
{
    if (lp != nullptr) {
        for (; lp->s != nullptr; lp++) {
            if (lp->v == v)
                return lp->s;
        }
    }
    if (buf == nullptr || bufsize == 0)
        return "";
    if (fmt == nullptr)
        fmt = "#%d";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf(buf, bufsize, fmt, v);
#pragma GCC diagnostic pop
    return buf;
}

// Four buffers in rotation, so that up to four fallback texts can appear in
// one print statement (a name found in the table takes none).
const char *tok2str(const struct tok *lp, const char *fmt, int v)
{
    // Names found lately, by table and value: the tables are constant and
    // the same few values come with every packet.
    struct found {
        const struct tok *lp;
        int v;
        const char *s;
    };
    static found recent[64];
    found *f = &recent[((uintptr_t)lp / 16 ^ (uint32_t)v * 0x9e3779b1u >> 26) % 64];
    if (f->lp == lp && f->v == v && lp != nullptr)
        return f->s;
    if (lp != nullptr) {
        for (const struct tok *t = lp; t->s != nullptr; t++) {
            if (t->v == v) {
                *f = {lp, v, t->s};
                return t->s;
            }
        }
    }
    // Not in the table: the fallback text, in the next of the buffers.
    static char buf[4][128];
    static int idx = 0;
    char *ret = buf[idx];
    idx = (idx + 1) & 3;
    return tok2strbuf(nullptr, fmt, v, ret, sizeof(buf[0]));
}

// One buffer shared by bittok2str and bittok2str_nosep.
static char bittok2str_buf[256];

// The texts of recent calls, by table, value and separator: the same flags
// come again and again from packet to packet, and a text found here is
// copied into the buffer instead of being built again.
struct bittok_entry {
    const struct tok *lp;
    const char *fmt, *sep;
    int v;
    size_t len;
    char text[sizeof(bittok2str_buf)];
};
static bittok_entry bittok_cache[16];

// Appends `s` at `*len` in bittok2str_buf, cutting it at the buffer's end.
static inline void bitbuf_append(size_t *len, const char *s)
{
    size_t n = *len;
    while (*s != '\0' && n < sizeof(bittok2str_buf) - 1)
        bittok2str_buf[n++] = *s++;
    bittok2str_buf[n] = '\0';
    *len = n;
}

static const char *bittok2str_internal(const struct tok *lp, const char *fmt, int v, const char *sep)
{
    uintptr_t h = (uintptr_t)lp ^ ((uintptr_t)lp >> 7) ^ (uintptr_t)(uint32_t)v * 0x9e3779b1u ^ (uintptr_t)sep;
    bittok_entry *e = &bittok_cache[(h ^ (h >> 11)) % 16];
    if (e->lp == lp && e->v == v && e->fmt == fmt && e->sep == sep && lp != nullptr) {
        memcpy(bittok2str_buf, e->text, e->len + 1);
        return bittok2str_buf;
    }

    size_t len = 0;
    bool matched = false;
    uint32_t val = (uint32_t)v;

    bittok2str_buf[0] = '\0';
    for (const struct tok *t = lp; t != nullptr && t->s != nullptr; t++) {
        uint32_t tokval = (uint32_t)t->v;
        // A row matches when its value equals v masked by one of the 32
        // single-bit masks: a single bit that is set in v, or 0 when some
        // bit of v is clear.
        bool hit = tokval != 0 ? (tokval & (tokval - 1)) == 0 && (val & tokval) != 0
                               : val != UINT32_MAX;
        if (hit) {
            if (matched)
                bitbuf_append(&len, sep);
            bitbuf_append(&len, t->s);
            matched = true;
        }
    }
    if (!matched) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        int n = snprintf(bittok2str_buf, sizeof(bittok2str_buf), fmt != nullptr ? fmt : "#%d", v);
#pragma GCC diagnostic pop
        len = n < 0 ? 0 : (size_t)n < sizeof(bittok2str_buf) ? (size_t)n : sizeof(bittok2str_buf) - 1;
        bittok2str_buf[len] = '\0';
    }
    e->lp = lp;
    e->v = v;
    e->fmt = fmt;
    e->sep = sep;
    e->len = len;
    memcpy(e->text, bittok2str_buf, len + 1);
    return bittok2str_buf;
}

const char *bittok2str(const struct tok *lp, const char *fmt, int v)
{
    return bittok2str_internal(lp, fmt, v, ", ");
}

const char *bittok2str_nosep(const struct tok *lp, const char *fmt, int v)
{
    return bittok2str_internal(lp, fmt, v, "");
}

const char *tok2strary_internal(const char **lp, int n, const char *fmt, int v)
{
    static char buf[128];

    if (lp != nullptr && v >= 0 && v < n && lp[v] != nullptr)
        return lp[v];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf(buf, sizeof(buf), fmt != nullptr ? fmt : "#%d", v);
#pragma GCC diagnostic pop
    return buf;
}

// ---------------------------------------------------------------------------
// Text from the packet
// ---------------------------------------------------------------------------

// One byte, visibly: "M-" for bit 7, "^" and bit 6 flipped for a control
// character.
static inline void fn_putchar(u_char c)
{
    if (c & 0x80) {
        printfmt::out_char('M');
        printfmt::out_char('-');
        c &= 0x7f;
    }
    if (c < 0x20 || c == 0x7f) {
        printfmt::out_char('^');
        c ^= 0x40;
    }
    printfmt::out_char(c);
}

int fn_print(const u_char *s, const u_char *ep)
{
    while (ep == nullptr || s < ep) {
        u_char c = *s++;
        if (c == '\0')
            return 0;
        fn_putchar(c);
    }
    return 1;
}

int fn_printn(const u_char *s, u_int n, const u_char *ep)
{
    while (n > 0 && (ep == nullptr || s < ep)) {
        n--;
        fn_putchar(*s++);
    }
    return n == 0 ? 0 : 1;
}

int fn_printzp(const u_char *s, u_int n, const u_char *ep)
{
    int ret = 1;  // stopped at ep unless the loop says otherwise
    while (n > 0 && (ep == nullptr || s < ep)) {
        n--;
        u_char c = *s++;
        if (c == '\0') {
            ret = 0;
            break;
        }
        fn_putchar(c);
    }
    return n == 0 ? 0 : ret;
}

void safeputchar(int c)
{
    u_char ch = (u_char)c;
    if (ch >= 0x20 && ch < 0x7f)
        printfmt::out_char(ch);
    else
        printf("\\0x%02x", ch);
}

void safeputs(const char *s, int maxlen)
{
    for (int i = 0; i < maxlen && s[i] != '\0'; i++)
        safeputchar((u_char)s[i]);
}

// ---------------------------------------------------------------------------
// Dumps
// ---------------------------------------------------------------------------

int print_unknown_data(const u_char *cp, const char *ident, int len)
{
    if (ident == nullptr)
        ident = "";
    if (len < 0) {
        printf("%sDissector error: print_unknown_data called with negative length", ident);
        return 0;
    }
    if (!CAPTURED(cp, 0)) {
        printf("%sDissector error: print_unknown_data called with pointer past end of packet", ident);
        return 0;
    }
    hex_print(ident, cp, CAPTURED_LEN(cp, len));
    return 1;
}

// ---------------------------------------------------------------------------
// Durations and netmasks
// ---------------------------------------------------------------------------

void relts_print(int secs)
{
    static const char *const units[] = {"y", "w", "d", "h", "m", "s"};
    static const uint32_t seconds[] = {31536000, 604800, 86400, 3600, 60, 1};

    if (secs == 0) {
        fputs("0s", stdout);
        return;
    }
    // The magnitude as unsigned, so that the most negative int has one too.
    uint32_t left = (uint32_t)secs;
    if (secs < 0) {
        putchar('-');
        left = 0u - left;
    }
    for (size_t i = 0; i < sizeof(seconds) / sizeof(seconds[0]); i++) {
        if (left >= seconds[i]) {
            printf("%u%s", (unsigned)(left / seconds[i]), units[i]);
            left %= seconds[i];
        }
    }
}

int mask2plen(uint32_t mask)
{
    for (int plen = 32; plen >= 0; plen--) {
        uint32_t m = plen == 0 ? 0 : UINT32_C(0xffffffff) << (32 - plen);
        if (mask == m)
            return plen;
    }
    return -1;
}

int mask62plen(const u_char *mask)
{
    static const u_char bitmasks[9] = {0x00, 0x80, 0xc0, 0xe0, 0xf0, 0xf8, 0xfc, 0xfe, 0xff};
    int plen = 0;

    for (int byte = 0; byte < 16; byte++) {
        for (int bits = 0; bits < 9; bits++) {
            if (mask[byte] == bitmasks[bits]) {
                plen += bits;
                break;
            }
        }
        if (mask[byte] != 0xff)
            break;
    }
    return plen;
}
