// PRINT's formatter. The literal format is parsed while compiling: each call
// becomes a short sequence of appends to standard output's buffer (texts of
// known length, numbers by small routines), with no format parsing and no
// strlen of literals at run time. A format using anything the fast path does
// not do (floating point, %p, wide characters, odd flag combinations, ...)
// goes whole to the output hook, as does every call while a hook other than
// wirelens_printf is installed. Included by dissect.h only.
#ifndef WIRELENS_PRINTFMT_H
#define WIRELENS_PRINTFMT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <type_traits>
#include <utility>

namespace printfmt {

// The format as a template argument.
template <size_t N>
struct lit {
    char s[N];
    consteval lit(const char (&a)[N])
    {
        for (size_t i = 0; i < N; i++)
            s[i] = a[i];
    }
};

enum : uint8_t { OP_TEXT, OP_INT, OP_STR, OP_CHR, OP_FLOAT, OP_PTR, OP_OTHER };
enum : uint8_t { F_LEFT = 1, F_ZERO = 2, F_PLUS = 4, F_SPACE = 8, F_ALT = 16 };
enum : uint8_t { L_INT, L_CHAR, L_SHORT, L_WIDE };  // L_WIDE: 64 bits (l, ll, z, j, t)
enum { NONE = -1, FROM_ARG = -2 };                  // width and precision

struct op {
    uint8_t kind = OP_TEXT, conv = 0, flags = 0, len = L_INT;
    int width = NONE, prec = NONE;
    unsigned off = 0, n = 0;  // text: its place in parsed::text
    unsigned arg = 0;         // first argument taken ('*' width, '*' precision, value)
};

template <size_t N>
struct parsed {
    op ops[N] = {};
    char text[N] = {};  // the literal texts, "%%" made "%"
    unsigned nops = 0, nargs = 0;
    bool fast = true;
};

consteval bool is_digit(char c) { return c >= '0' && c <= '9'; }

template <size_t N>
consteval parsed<N> parse(const lit<N> &F)
{
    parsed<N> P;
    const char *s = F.s;
    size_t i = 0;
    unsigned tn = 0;
    auto text = [&](char c) {
        if (P.nops == 0 || P.ops[P.nops - 1].kind != OP_TEXT) {
            P.ops[P.nops] = op{};
            P.ops[P.nops].off = tn;
            P.nops++;
        }
        P.text[tn++] = c;
        P.ops[P.nops - 1].n++;
    };
    while (i < N && s[i] != '\0') {
        char c = s[i++];
        if (c != '%') {
            text(c);
            continue;
        }
        if (s[i] == '%') {
            text('%');
            i++;
            continue;
        }
        op o;
        for (;; i++) {
            char d = s[i];
            if (d == '-')
                o.flags |= F_LEFT;
            else if (d == '0')
                o.flags |= F_ZERO;
            else if (d == '+')
                o.flags |= F_PLUS;
            else if (d == ' ')
                o.flags |= F_SPACE;
            else if (d == '#')
                o.flags |= F_ALT;
            else if (d == '\'' || d == 'I')
                P.fast = false;  // grouping, locale digits
            else
                break;
        }
        o.arg = P.nargs;
        if (s[i] == '*') {
            o.width = FROM_ARG;
            P.nargs++;
            i++;
        } else if (is_digit(s[i])) {
            int w = 0;
            while (is_digit(s[i]))
                w = w * 10 + (s[i++] - '0');
            o.width = w;
        }
        if (s[i] == '.') {
            i++;
            if (s[i] == '*') {
                o.prec = FROM_ARG;
                P.nargs++;
                i++;
            } else {
                int p = 0;
                while (is_digit(s[i]))
                    p = p * 10 + (s[i++] - '0');
                o.prec = p;
            }
        }
        if (s[i] == '$')
            P.fast = false;  // positional arguments
        if (s[i] == 'h') {
            o.len = L_SHORT;
            if (s[++i] == 'h') {
                o.len = L_CHAR;
                i++;
            }
        } else if (s[i] == 'l') {
            o.len = L_WIDE;
            if (s[++i] == 'l')
                i++;
        } else if (s[i] == 'z' || s[i] == 'j' || s[i] == 't') {
            o.len = L_WIDE;
            i++;
        } else if (s[i] == 'L' || s[i] == 'q') {
            P.fast = false;
            i++;
        }
        char conv = i < N ? s[i] : '\0';
        if (conv != '\0')
            i++;
        o.conv = (uint8_t)conv;
        P.nargs++;
        switch (conv) {
        case 'd':
        case 'i':
            o.kind = OP_INT;
            if (o.flags & F_ALT)
                P.fast = false;
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            o.kind = OP_INT;
            if (o.flags & (F_PLUS | F_SPACE) || (conv == 'u' && (o.flags & F_ALT)))
                P.fast = false;
            break;
        case 'c':
            o.kind = OP_CHR;
            if (o.len != L_INT || o.prec != NONE || (o.flags & ~F_LEFT))
                P.fast = false;
            break;
        case 's':
            o.kind = OP_STR;
            if (o.len != L_INT || (o.flags & ~F_LEFT))
                P.fast = false;
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            o.kind = OP_FLOAT;
            P.fast = false;
            break;
        case 'p':
            o.kind = OP_PTR;
            P.fast = false;
            break;
        case '%':  // "%" with flags or a width
        case 'm':  // glibc's strerror(errno)
            // take no argument
            o.kind = OP_OTHER;
            P.nargs--;
            P.fast = false;
            break;
        default:  // %n, wide forms, a bare '%'
            o.kind = OP_OTHER;
            P.fast = false;
            break;
        }
        P.ops[P.nops++] = o;
    }
    return P;
}

template <lit F>
inline constexpr parsed<sizeof(F.s)> parsed_v = parse(F);

// The literal texts alone: the only part of the parse that reaches the
// object file.
template <size_t N>
struct texts {
    char s[N];
};
template <lit F>
consteval auto texts_of()
{
    constexpr const auto &P = parsed_v<F>;
    constexpr size_t n = [] {
        size_t k = 0;
        for (unsigned i = 0; i < P.nops; i++)
            if (P.ops[i].kind == OP_TEXT && P.ops[i].off + P.ops[i].n > k)
                k = P.ops[i].off + P.ops[i].n;
        return k + 1;
    }();
    texts<n> t{};
    for (size_t i = 0; i + 1 < n; i++)
        t.s[i] = P.text[i];
    return t;
}
template <lit F>
inline constexpr auto texts_v = texts_of<F>();

// What kind of value an argument is, for matching it to its conversion.
enum : uint8_t { C_INT = 1, C_CHARPTR, C_PTR, C_FLOAT, C_OTHER };

template <class T>
consteval uint8_t category()
{
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return C_INT;
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_same_v<P, char> || std::is_same_v<P, signed char> ||
                      std::is_same_v<P, unsigned char>)
            return C_CHARPTR;
        else
            return C_PTR;
    } else if constexpr (std::is_null_pointer_v<T>) {
        return C_PTR;
    } else if constexpr (std::is_floating_point_v<T>) {
        return C_FLOAT;
    } else {
        return C_OTHER;
    }
}

template <lit F, class... A>
consteval bool arguments_match()
{
    constexpr uint8_t cats[] = {category<A>()..., 0};
    const auto &P = parsed_v<F>;
    for (unsigned k = 0; k < P.nops; k++) {
        const op &o = P.ops[k];
        if (o.kind == OP_TEXT)
            continue;
        unsigned a = o.arg;
        if (o.width == FROM_ARG && cats[a++] != C_INT)
            return false;
        if (o.prec == FROM_ARG && cats[a++] != C_INT)
            return false;
        if (o.kind == OP_OTHER)
            continue;
        if (a >= sizeof...(A))
            return false;
        if (o.kind == OP_FLOAT) {
            if (cats[a] != C_FLOAT)
                return false;
        } else if (o.kind == OP_PTR) {
            if (cats[a] != C_PTR && cats[a] != C_CHARPTR)
                return false;
        } else if (o.kind == OP_STR) {
            if (cats[a] != (o.len == L_INT ? C_CHARPTR : C_PTR))
                return false;
        } else if (cats[a] != C_INT) {
            return false;
        }
    }
    return true;
}

// One argument as a 64-bit number (integers sign- or zero-extended from
// their own type, as printf would read them back) or a text pointer.
union arg {
    uint64_t u;
    const char *s;
};

template <class T>
inline arg make_arg(T v)
{
    arg a;
    if constexpr (std::is_enum_v<T>)
        a.u = (uint64_t)(std::underlying_type_t<T>)v;
    else if constexpr (std::is_integral_v<T>)
        a.u = (uint64_t)v;
    else if constexpr (category<T>() == C_CHARPTR)
        a.s = (const char *)v;
    else
        a.u = 0;
    return a;
}

// ---- appending to standard output -------------------------------------------

// Straight into the stream's buffer while it has room (glibc keeps the
// write pointers public for its putc macro; a line-buffered or unbuffered
// stream shows no room, so every piece then takes the library's path).
// Short pieces, the common case, are copied with two overlapping moves
// inside the source instead of a call.
static inline void copy_short(char *d, const char *s, size_t n)
{
    if (n >= 8) {
        uint64_t a, b;
        memcpy(&a, s, 8);
        memcpy(&b, s + n - 8, 8);
        memcpy(d, &a, 8);
        memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        memcpy(&a, s, 4);
        memcpy(&b, s + n - 4, 4);
        memcpy(d, &a, 4);
        memcpy(d + n - 4, &b, 4);
    } else {
        for (size_t i = 0; i < n; i++)
            d[i] = s[i];
    }
}

static inline void out(const char *s, size_t n)
{
    FILE *f = stdout;
#ifdef __GLIBC__
    if (f->_IO_write_end - f->_IO_write_ptr >= (ptrdiff_t)n) {
        if (__builtin_constant_p(n) || n > 16)
            memcpy(f->_IO_write_ptr, s, n);
        else
            copy_short(f->_IO_write_ptr, s, n);
        f->_IO_write_ptr += n;
        return;
    }
#endif
    fwrite_unlocked(s, 1, n, f);
}

static inline void out_char(char c)
{
    putc_unlocked(c, stdout);
}

// For a writer that builds a piece of at most n bytes in place: the write
// pointer of standard output's buffer when at least n bytes are free there,
// else null (the writer then builds the piece itself and passes it to out).
// out_advance(end) hands over what was written up to end.
static inline char *out_room(size_t n)
{
#ifdef __GLIBC__
    FILE *f = stdout;
    ptrdiff_t room = f->_IO_write_end - f->_IO_write_ptr;
    if (room >= 0 && (size_t)room >= n)
        return f->_IO_write_ptr;
#else
    (void)n;
#endif
    return nullptr;
}

static inline void out_advance(char *end)
{
#ifdef __GLIBC__
    stdout->_IO_write_ptr = end;
#else
    (void)end;
#endif
}

void out_text(const char *s, size_t n);
void out_u32(uint32_t v);
void out_u64(uint64_t v);
void out_hex(uint64_t v, bool upper);
void out_int(uint64_t mag, bool neg, char conv, unsigned flags, int width, int prec);
void out_str(const char *s, unsigned flags, int width, int prec);
void out_chr(char c, unsigned flags, int width);

// One piece of a format. Templates on the piece itself, not on the format,
// so that the many formats sharing a conversion share its code.
template <op o>
__attribute__((always_inline)) inline void emit(const arg *av, const char *text)
{
    if constexpr (o.kind == OP_TEXT) {
        // Short texts, the most frequent, are copied inline; longer ones
        // by a call, which keeps the code of each call site small.
        if constexpr (o.n == 1)
            out_char(text[o.off]);
        else if constexpr (o.n <= 16)
            out(text + o.off, o.n);
        else
            out_text(text + o.off, o.n);
    } else {
        unsigned a = o.arg;
        unsigned flags = o.flags;
        int width = o.width, prec = o.prec;
        if constexpr (o.width == FROM_ARG) {
            width = (int)av[a++].u;
            if (width < 0) {
                flags |= F_LEFT;
                width = width == INT32_MIN ? INT32_MAX : -width;
            }
        }
        if constexpr (o.prec == FROM_ARG) {
            prec = (int)av[a++].u;
            if (prec < 0)
                prec = NONE;
        }
        constexpr bool plain = o.flags == 0 && o.width == NONE && o.prec == NONE;
        if constexpr (o.kind == OP_STR) {
            const char *s = av[a].s;
            if (plain && s != nullptr)
                out(s, strlen(s));
            else
                out_str(s, flags, width, prec);
        } else if constexpr (o.kind == OP_CHR) {
            if constexpr (plain)
                out_char((char)(unsigned char)av[a].u);
            else
                out_chr((char)(unsigned char)av[a].u, flags, width);
        } else {
            uint64_t v = av[a].u;
            constexpr bool sgn = o.conv == 'd' || o.conv == 'i';
            uint64_t mag;
            bool neg = false;
            if constexpr (sgn) {
                int64_t sv = o.len == L_WIDE    ? (int64_t)v
                             : o.len == L_SHORT ? (int64_t)(int16_t)v
                             : o.len == L_CHAR  ? (int64_t)(int8_t)v
                                                : (int64_t)(int32_t)v;
                neg = sv < 0;
                mag = neg ? 0 - (uint64_t)sv : (uint64_t)sv;
            } else {
                mag = o.len == L_WIDE    ? v
                      : o.len == L_SHORT ? (uint64_t)(uint16_t)v
                      : o.len == L_CHAR  ? (uint64_t)(uint8_t)v
                                         : (uint64_t)(uint32_t)v;
            }
            if constexpr (plain && (o.conv == 'u' || (sgn && o.len != L_WIDE))) {
                if (neg)
                    out_char('-');
                if constexpr (o.len == L_WIDE)
                    out_u64(mag);
                else
                    out_u32((uint32_t)mag);
            } else if constexpr (plain && (o.conv == 'x' || o.conv == 'X')) {
                out_hex(mag, o.conv == 'X');
            } else {
                out_int(mag, neg, (char)o.conv, flags, width, prec);
            }
        }
    }
}

template <lit F, size_t... I>
__attribute__((always_inline)) inline void emit_all(const arg *av, std::index_sequence<I...>)
{
    (emit<parsed_v<F>.ops[I]>(av, texts_v<F>.s), ...);
}

// Through the output hook, by the arguments' types only (shared by all the
// formats with the same types).
template <class... A>
__attribute__((noinline)) void via_hook(const char *fmt, A... a)
{
    (*gndo->ndo_printf)(gndo, fmt, a...);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
template <lit F, class... A>
inline void print(A... a)
{
    constexpr const parsed<sizeof(F.s)> &P = parsed_v<F>;
    static_assert(sizeof...(A) >= P.nargs, "PRINT: fewer arguments than the format takes");
    static_assert(arguments_match<F, A...>(), "PRINT: an argument does not fit its conversion");
    if constexpr (!P.fast) {
        via_hook(F.s, a...);
    } else {
        if (gndo->ndo_printf != wirelens_printf) {
            via_hook(F.s, a...);
            return;
        }
        if constexpr (sizeof...(A) == 0) {
            emit_all<F>(nullptr, std::make_index_sequence<P.nops>{});
        } else {
            const arg av[] = {make_arg(a)...};
            emit_all<F>(av, std::make_index_sequence<P.nops>{});
        }
    }
}
#pragma GCC diagnostic pop

// Never called: its only use is the compiler's printf check of a PRINT's
// arguments against its format.
static inline void check(const char *, ...) __attribute__((format(printf, 1, 2)));
static inline void check(const char *, ...) {}

}  // namespace printfmt

#endif
