// The options record, output hooks, diagnostics, the link-type tables and the
// per-packet printer with its time stamps.
#include "print.h"

#include <stdarg.h>
#include <string.h>
#include <time.h>
#include <stdlib.h>

dissect_options Gndo;
dissect_options *const gndo = &Gndo;
const char *program_name = "wirelens";
int32_t thiszone;

u_int packets_captured;
volatile sig_atomic_t infodelay;
volatile sig_atomic_t infoprint;
volatile sig_atomic_t stop_requested;
void (*info_hook)(int verbose);

// ---- output hooks and diagnostics -----------------------------------------

// Most packet-line formats are short texts with plain %s, %u, %d, %x or %c
// conversions (a zero-padded width at most): those are built here in one
// pass and written at once, which costs a fraction of the C library's
// general formatter. Anything else, or anything longer than the buffer,
// goes to vprintf untouched, nothing having been written yet.
int wirelens_printf(dissect_options *, const char *fmt, ...)
{
    va_list ap, aq;
    va_start(ap, fmt);
    va_copy(aq, ap);
    char buf[512];
    size_t n = 0;
    for (const char *p = fmt;;) {
        char c = *p++;
        if (c == '\0')
            break;
        if (n + 24 > sizeof(buf))
            goto slow;
        if (c != '%') {
            buf[n++] = c;
            continue;
        }
        bool zero = false;
        int width = 0;
        if (*p == '0') {
            zero = true;
            p++;
        }
        if (*p >= '1' && *p <= '9')
            width = *p++ - '0';
        if (*p >= '0' && *p <= '9')
            goto slow;  // wider than one digit
        char conv = *p++;
        if ((zero || width) && conv != 'u' && conv != 'd' && conv != 'x')
            goto slow;
        switch (conv) {
        case 's': {
            const char *s = va_arg(aq, const char *);
            if (s == nullptr)
                goto slow;
            size_t l = strlen(s);
            if (l > sizeof(buf) - 24 - n)
                goto slow;
            memcpy(buf + n, s, l);
            n += l;
            break;
        }
        case 'c':
            buf[n++] = (char)va_arg(aq, int);
            break;
        case '%':
            buf[n++] = '%';
            break;
        case 'u':
        case 'd':
        case 'x': {
            char digits[12];
            int nd = 0;
            unsigned v;
            bool neg = false;
            if (conv == 'd') {
                int sv = va_arg(aq, int);
                neg = sv < 0;
                v = neg ? 0u - (unsigned)sv : (unsigned)sv;
            } else {
                v = va_arg(aq, unsigned);
            }
            if (conv == 'x') {
                do {
                    digits[nd++] = "0123456789abcdef"[v & 0xf];
                    v >>= 4;
                } while (v != 0);
            } else {
                do {
                    digits[nd++] = (char)('0' + v % 10);
                    v /= 10;
                } while (v != 0);
            }
            int pad = width - nd - (neg ? 1 : 0);
            if (!zero)
                for (; pad > 0; pad--)
                    buf[n++] = ' ';
            if (neg)
                buf[n++] = '-';
            for (; pad > 0; pad--)
                buf[n++] = '0';
            while (nd > 0)
                buf[n++] = digits[--nd];
            break;
        }
        default:
            goto slow;
        }
    }
    va_end(aq);
    va_end(ap);
    fwrite_unlocked(buf, 1, n, stdout);
    return (int)n;
slow:
    va_end(aq);
    int r = vprintf(fmt, ap);
    va_end(ap);
    return r;
}

// ---- PRINT's number and text routines (printfmt.h) ----------------------------

namespace printfmt {

static const char digit_pairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of v ending at `end`; returns where they start.
static inline char *dec_digits(char *end, uint64_t v)
{
    char *p = end;
    while (v >= 100) {
        unsigned r = (unsigned)(v % 100);
        v /= 100;
        p -= 2;
        memcpy(p, digit_pairs + 2 * r, 2);
    }
    if (v >= 10) {
        p -= 2;
        memcpy(p, digit_pairs + 2 * v, 2);
    } else {
        *--p = (char)('0' + v);
    }
    return p;
}

static inline char *dec_digits32(char *end, uint32_t v)
{
    char *p = end;
    while (v >= 100) {
        uint32_t r = v % 100;
        v /= 100;
        p -= 2;
        memcpy(p, digit_pairs + 2 * r, 2);
    }
    if (v >= 10) {
        p -= 2;
        memcpy(p, digit_pairs + 2 * v, 2);
    } else {
        *--p = (char)('0' + v);
    }
    return p;
}

static inline char *hex_digits(char *end, uint64_t v, bool upper)
{
    const char *d = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char *p = end;
    do {
        *--p = d[v & 0xf];
        v >>= 4;
    } while (v != 0);
    return p;
}

static inline unsigned dec_count32(uint32_t v)
{
    unsigned n = 1;
    for (;;) {
        if (v < 10)
            return n;
        if (v < 100)
            return n + 1;
        if (v < 1000)
            return n + 2;
        if (v < 10000)
            return n + 3;
        v /= 10000;
        n += 4;
    }
}

// Digits written in place in the stream's buffer when it has room.
void out_u32(uint32_t v)
{
    unsigned n = dec_count32(v);
#ifdef __GLIBC__
    FILE *f = stdout;
    if (f->_IO_write_end - f->_IO_write_ptr >= (ptrdiff_t)n) {
        dec_digits32(f->_IO_write_ptr + n, v);
        f->_IO_write_ptr += n;
        return;
    }
#endif
    char buf[12];
    char *p = dec_digits32(buf + sizeof(buf), v);
    out(p, (size_t)(buf + sizeof(buf) - p));
}

void out_text(const char *s, size_t n)
{
    out(s, n);
}

void out_u64(uint64_t v)
{
    char buf[24];
    char *p = dec_digits(buf + sizeof(buf), v);
    out(p, (size_t)(buf + sizeof(buf) - p));
}

void out_hex(uint64_t v, bool upper)
{
    char buf[20];
    char *p = hex_digits(buf + sizeof(buf), v, upper);
    out(p, (size_t)(buf + sizeof(buf) - p));
}

static void out_fill(char c, size_t n)
{
    static const char spaces[] = "                                                                ";
    static const char zeros[] = "0000000000000000000000000000000000000000000000000000000000000000";
    const char *src = c == ' ' ? spaces : zeros;
    while (n > 0) {
        size_t k = n < sizeof(spaces) - 1 ? n : sizeof(spaces) - 1;
        out(src, k);
        n -= k;
    }
}

// An integer conversion as printf does it: the precision is the least
// number of digits (a zero flag is then ignored), '#' prefixes 0x/0X to a
// non-zero hex value and makes an octal one start with 0.
void out_int(uint64_t mag, bool neg, char conv, unsigned flags, int width, int prec)
{
    char buf[32];
    char *end = buf + sizeof(buf);
    char *p = end;
    if (!(prec == 0 && mag == 0)) {
        if (conv == 'x' || conv == 'X')
            p = hex_digits(end, mag, conv == 'X');
        else if (conv == 'o') {
            do {
                *--p = (char)('0' + (mag & 7));
                mag >>= 3;
            } while (mag != 0);
        } else {
            p = dec_digits(end, mag);
        }
    }
    size_t nd = (size_t)(end - p);
    if (conv == 'o' && (flags & F_ALT) && (nd == 0 || *p != '0') && (prec < 0 || (size_t)prec <= nd)) {
        *--p = '0';
        nd++;
    }
    const char *prefix = "";
    size_t np = 0;
    if (conv == 'd' || conv == 'i') {
        if (neg)
            prefix = "-", np = 1;
        else if (flags & F_PLUS)
            prefix = "+", np = 1;
        else if (flags & F_SPACE)
            prefix = " ", np = 1;
    } else if ((conv == 'x' || conv == 'X') && (flags & F_ALT) && mag != 0) {
        prefix = conv == 'x' ? "0x" : "0X";
        np = 2;
    }
    size_t zeros = prec > 0 && (size_t)prec > nd ? (size_t)prec - nd : 0;
    size_t total = np + zeros + nd;
    size_t pad = width > 0 && (size_t)width > total ? (size_t)width - total : 0;
    if (pad > 0 && !(flags & F_LEFT) && (flags & F_ZERO) && prec < 0) {
        zeros += pad;
        pad = 0;
    }
    if (pad > 0 && !(flags & F_LEFT))
        out_fill(' ', pad);
    if (np > 0)
        out(prefix, np);
    if (zeros > 0)
        out_fill('0', zeros);
    out(p, nd);
    if (pad > 0 && (flags & F_LEFT))
        out_fill(' ', pad);
}

void out_str(const char *s, unsigned flags, int width, int prec)
{
    if (s == nullptr)  // as the C library prints it
        s = prec < 0 || prec >= 6 ? "(null)" : "";
    size_t n = prec >= 0 ? strnlen(s, (size_t)prec) : strlen(s);
    size_t pad = width > 0 && (size_t)width > n ? (size_t)width - n : 0;
    if (pad > 0 && !(flags & F_LEFT))
        out_fill(' ', pad);
    out(s, n);
    if (pad > 0 && (flags & F_LEFT))
        out_fill(' ', pad);
}

void out_chr(char c, unsigned flags, int width)
{
    size_t pad = width > 1 ? (size_t)width - 1 : 0;
    if (pad > 0 && !(flags & F_LEFT))
        out_fill(' ', pad);
    out_char(c);
    if (pad > 0 && (flags & F_LEFT))
        out_fill(' ', pad);
}

}  // namespace printfmt

// Bounded by the captured bytes, whatever length the caller passes.
void ndo_default_print(dissect_options *ndo, const u_char *bp, u_int length)
{
    u_int avail = bytes_left(ndo, bp);
    hex_and_ascii_print("\n\t", bp, length < avail ? length : avail);
}

// Packet output is flushed first so that a diagnostic never lands in the
// middle of a packet line that was printed before it; the line goes out in
// one write, so that a -z command writing to the same standard error cannot
// land inside it.
static void vdiag(const char *prefix, const char *fmt, va_list ap)
{
    fflush(stdout);
    size_t n = strlen(fmt);
    bool nl = n > 0 && fmt[n - 1] != '\n';
    char line[2048];
    int head = snprintf(line, sizeof(line), "%s: %s", program_name, prefix);
    int body = -1;
    if (head >= 0 && (size_t)head < sizeof(line)) {
        va_list copy;
        va_copy(copy, ap);
        body = vsnprintf(line + head, sizeof(line) - (size_t)head, fmt, copy);
        va_end(copy);
    }
    if (body >= 0 && (size_t)head + (size_t)body + 1 < sizeof(line)) {
        size_t used = (size_t)head + (size_t)body;
        if (nl)
            line[used++] = '\n';
        fwrite(line, 1, used, stderr);
    } else {
        // Longer than the buffer: in pieces.
        fprintf(stderr, "%s: %s", program_name, prefix);
        vfprintf(stderr, fmt, ap);
        if (nl)
            fputc('\n', stderr);
    }
    fflush(stderr);
}

void error(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vdiag("", fmt, ap);
    va_end(ap);
    exit(1);
}

void warning(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vdiag("WARNING: ", fmt, ap);
    va_end(ap);
}

void ndo_error(dissect_options *, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vdiag("", fmt, ap);
    va_end(ap);
    exit(1);
}

void ndo_warning(dissect_options *, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vdiag("WARNING: ", fmt, ap);
    va_end(ap);
}

void dissect_options_defaults(dissect_options *ndo)
{
    memset(ndo, 0, sizeof(*ndo));
    ndo->ndo_jflag = -1;
    ndo->ndo_Oflag = 1;
    ndo->ndo_Rflag = 1;
    ndo->ndo_dlt = -1;
    ndo->ndo_default_print = ndo_default_print;
    ndo->ndo_printf = wirelens_printf;
    ndo->ndo_error = ndo_error;
    ndo->ndo_warning = ndo_warning;
    ndo->ndo_snaplen = 65535;
}

// ---- link-type tables ---------------------------------------------------------

const struct ndo_printer ndo_printers[] = {
    {ether_if_print, 1},
    {ipnet_if_print, 226},
    {ieee802_15_4_if_print, 195},
    {ieee802_15_4_if_print, 230},
    {ppi_if_print, 192},
    {netanalyzer_if_print, 240},
    {netanalyzer_transparent_if_print, 241},
    {nflog_if_print, 239},
    {nullptr, 0},
};

const struct printer printers[] = {
    {arcnet_if_print, 7},
    {arcnet_linux_if_print, 129},
    {token_if_print, 6},
    {cip_if_print, 19},
    {sl_if_print, 8},
    {sl_bsdos_if_print, 15},
    {ppp_if_print, 9},
    {ppp_bsdos_if_print, 16},
    {fddi_if_print, 10},
    {null_if_print, 0},
    {null_if_print, 108},
    {raw_if_print, 12},
    {atm_if_print, 11},
    {chdlc_if_print, 104},
    {ppp_hdlc_if_print, 50},
    {pppoe_if_print, 51},
    {sll_if_print, 113},
    {ieee802_11_if_print, 105},
    {ltalk_if_print, 114},
    {fr_if_print, 107},
    {sunatm_if_print, 123},
    {ipfc_if_print, 122},
    {prism_if_print, 119},
    {ieee802_11_radio_if_print, 127},
    {enc_if_print, 109},
    {symantec_if_print, 99},
    {ap1394_if_print, 138},
    {ieee802_11_radio_avs_if_print, 163},
    {juniper_atm1_print, 137},
    {juniper_atm2_print, 135},
    {juniper_mfr_print, 134},
    {juniper_mlfr_print, 131},
    {juniper_mlppp_print, 130},
    {juniper_pppoe_print, 167},
    {juniper_pppoe_atm_print, 168},
    {juniper_ggsn_print, 133},
    {juniper_es_print, 132},
    {juniper_monitor_print, 164},
    {juniper_services_print, 136},
    {juniper_ether_print, 178},
    {juniper_ppp_print, 179},
    {juniper_frelay_print, 180},
    {juniper_chdlc_print, 181},
    {mfr_if_print, 182},
    {raw_if_print, 228},
    {raw_if_print, 229},
    {nullptr, 0},
};

if_printer lookup_printer(int type)
{
    for (const struct printer *p = printers; p->f != nullptr; ++p)
        if (p->type == type)
            return p->f;
    return nullptr;
}

if_ndo_printer lookup_ndo_printer(int type)
{
    for (const struct ndo_printer *p = ndo_printers; p->f != nullptr; ++p)
        if (p->type == type)
            return p->f;
    return nullptr;
}

struct print_info get_print_info(int type)
{
    struct print_info pi;
    pi.ndo = gndo;
    pi.p.ndo_printer = lookup_ndo_printer(type);
    if (pi.p.ndo_printer != nullptr) {
        pi.ndo_type = 1;
        return pi;
    }
    pi.p.printer = lookup_printer(type);
    pi.ndo_type = 0;
    if (pi.p.printer == nullptr) {
        gndo->ndo_dltname = pcap_datalink_val_to_name(type);
        if (gndo->ndo_dltname != nullptr)
            error("packet printing is not supported for link type %s: use -w", gndo->ndo_dltname);
        else
            error("packet printing is not supported for link type %d: use -w", type);
    }
    return pi;
}

// ---- time stamps --------------------------------------------------------------

// ts_format's buffer holds any delta without cutting digits: a delta of
// 100 hours or more prints in full rather than losing its last digit.
char *ts_format(int sec, int usec)
{
    static char buf[32];
    snprintf(buf, sizeof(buf), "%02d:%02d:%02d.%06u", sec / 3600, (sec % 3600) / 60, sec % 60,
             (unsigned)usec);
    return buf;
}

static uint32_t b_sec, b_usec;  // base of the delta forms
static bool b_set;               // set by the first time stamp, whatever its second

// Time-of-day and date texts are cached by second: only the microseconds
// change from one packet to the next within a second.
static int64_t tod_cached_sec = INT64_MIN;
static char tod_cached[48];
static size_t tod_cached_len;
static int tod_cached_form = -1;  // the -t form the cache holds

void ts_reset(void)
{
    b_sec = b_usec = 0;
    b_set = false;
    tod_cached_sec = INT64_MIN;
    tod_cached_form = -1;
}

// The six digits of the microseconds and the blank after them.
static inline void put_usec_and_blank(char *p, uint32_t usec)
{
    static const char pairs[201] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    if (usec > 999999)
        usec %= 1000000;
    uint32_t a = usec / 10000, b = usec / 100 % 100, c = usec % 100;
    memcpy(p, pairs + 2 * a, 2);
    memcpy(p + 2, pairs + 2 * b, 2);
    memcpy(p + 4, pairs + 2 * c, 2);
    p[6] = ' ';
}

static void print_delta(const struct timeval *tvp)
{
    int32_t d_sec = (int32_t)((uint32_t)tvp->tv_sec - b_sec);
    int32_t d_usec = (int32_t)((uint32_t)tvp->tv_usec - b_usec);
    while (d_usec < 0) {
        d_usec += 1000000;
        d_sec--;
    }
    // A packet older than the base (a capture file whose clock went back)
    // shows a negative delta as a sign and the magnitude.
    if (d_sec < 0) {
        int64_t neg = -((int64_t)d_sec * 1000000 + d_usec);
        PRINT("-%s ", ts_format((int)(neg / 1000000), (int)(neg % 1000000)));
        return;
    }
    PRINT("%s ", ts_format(d_sec, d_usec));
}

// The cached text of the second and the packet's microseconds.
static inline void print_cached(uint32_t usec)
{
    char out[64];
    memcpy(out, tod_cached, sizeof(tod_cached));
    put_usec_and_blank(out + tod_cached_len, usec);
    printfmt::out(out, tod_cached_len + 7);
}

// Prints as ts_print does, then puts the delta base back: only capture
// times move it.
void ts_print_carried(const struct timeval *tvp)
{
    uint32_t s = b_sec, u = b_usec;
    bool set = b_set;
    ts_print(tvp);
    b_sec = s;
    b_usec = u;
    b_set = set;
}

// The local broken-down time of a time stamp, from the C library's zone
// rules for that very instant (so summer time and zone changes of the past
// are right); null when it can't be converted.
static struct tm *local_tm(time_t t, struct tm *tmbuf)
{
    static bool tz_set;
    if (!tz_set) {
        tzset();
        tz_set = true;
    }
    return localtime_r(&t, tmbuf);
}

void ts_print(const struct timeval *tvp)
{
    switch (gndo->ndo_tflag) {
    case 0: {  // local time of day
        int64_t t = (int64_t)tvp->tv_sec;
        if (t != tod_cached_sec || tod_cached_len == 0 || tod_cached_form != gndo->ndo_tflag) {
            struct tm tmbuf;
            struct tm *tm = local_tm((time_t)t, &tmbuf);
            int h, m, sec;
            if (tm != nullptr) {
                h = tm->tm_hour;
                m = tm->tm_min;
                sec = tm->tm_sec;
            } else {
                // Out of the library's range: the offset taken at start-up,
                // added to the second of the day so that nothing overflows.
                int64_t s = (t % 86400 + thiszone % 86400) % 86400;
                if (s < 0)
                    s += 86400;
                h = (int)(s / 3600);
                m = (int)(s % 3600 / 60);
                sec = (int)(s % 60);
            }
            tod_cached_len = (size_t)snprintf(tod_cached, sizeof(tod_cached), "%02d:%02d:%02d.", h, m, sec);
            tod_cached_sec = t;
            tod_cached_form = gndo->ndo_tflag;
        }
        print_cached((uint32_t)tvp->tv_usec);
        break;
    }
    case 1:  // -t: no time stamp
        break;
    case 2: {  // -tt: seconds since the epoch
        // A second past 32 bits (a carried or a 64-bit one) prints in full.
        int64_t t = (int64_t)tvp->tv_sec;
        if (t < 0)
            t = (uint32_t)t;
        if (t != tod_cached_sec || tod_cached_len == 0 || tod_cached_form != gndo->ndo_tflag) {
            tod_cached_len = (size_t)snprintf(tod_cached, sizeof(tod_cached), "%lld.", (long long)t);
            tod_cached_sec = t;
            tod_cached_form = gndo->ndo_tflag;
        }
        print_cached((uint32_t)tvp->tv_usec);
        break;
    }
    case 3:  // -ttt: since the previous time stamp
        if (!b_set) {
            b_sec = (uint32_t)tvp->tv_sec;
            b_usec = (uint32_t)tvp->tv_usec;
            b_set = true;
        }
        print_delta(tvp);
        b_sec = (uint32_t)tvp->tv_sec;
        b_usec = (uint32_t)tvp->tv_usec;
        break;
    case 4: {  // -tttt: local date and time
        int64_t t = (int64_t)tvp->tv_sec;
        if (t != tod_cached_sec || tod_cached_len == 0 || tod_cached_form != gndo->ndo_tflag) {
            struct tm tmbuf;
            struct tm *tm = local_tm((time_t)t, &tmbuf);
            if (tm == nullptr) {
                tod_cached_len = 0;
                PRINT("Date fail  ");
                break;
            }
            tod_cached_len = (size_t)snprintf(tod_cached, sizeof(tod_cached), "%04lld-%02d-%02d %02d:%02d:%02d.",
                                              (long long)tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday,
                                              tm->tm_hour, tm->tm_min, tm->tm_sec);
            tod_cached_sec = t;
            tod_cached_form = gndo->ndo_tflag;
        }
        print_cached((uint32_t)tvp->tv_usec);
        break;
    }
    case 5:  // -ttttt: since the first time stamp
        if (!b_set) {
            b_sec = (uint32_t)tvp->tv_sec;
            b_usec = (uint32_t)tvp->tv_usec;
            b_set = true;
        }
        print_delta(tvp);
        break;
    }
}

// ---- per packet -----------------------------------------------------------------

// The instant of a capture-file record. libpcap sign-extends the record's
// unsigned 32-bit seconds and microseconds; a negative second within 32 bits
// can only be such a field (a 64-bit one from pcapng is left as it is).
// Microseconds of a second or more are carried into the seconds here, once,
// so that every form shows the same instant; the record itself is unchanged
// for the writer.
static inline struct timeval record_time(const struct timeval &ts)
{
    int64_t sec = (int64_t)ts.tv_sec;
    if (sec < 0 && sec >= INT32_MIN)
        sec += INT64_C(0x100000000);
    uint32_t usec = (uint32_t)ts.tv_usec;
    if (usec > 999999) {
        sec += usec / 1000000;
        usec %= 1000000;
    }
    struct timeval tv;
    tv.tv_sec = (time_t)sec;
    tv.tv_usec = (suseconds_t)usec;
    return tv;
}

void pretty_print_packet(struct print_info *pi, const struct pcap_pkthdr *h, const u_char *sp)
{
    dissect_options *ndo = pi->ndo;
    addrtoname_next_packet();
    struct timeval tv = record_time(h->ts);
    ts_print(&tv);
    ndo->ndo_snapend = sp + h->caplen;
    u_int hdrlen = pi->ndo_type ? (*pi->p.ndo_printer)(ndo, h, sp) : (*pi->p.printer)(h, sp);

    // The dump covers captured bytes only, however much the entry claimed.
    u_int caplen = h->caplen;
    int level = ndo->ndo_Xflag ? ndo->ndo_Xflag : ndo->ndo_xflag ? ndo->ndo_xflag : ndo->ndo_Aflag;
    if (level > 0) {
        const u_char *from = sp;
        u_int len = caplen;
        if (level == 1) {
            if (caplen > hdrlen) {
                from = sp + hdrlen;
                len = caplen - hdrlen;
            } else {
                len = 0;
            }
        }
        if (len > 0 || level > 1) {
            if (ndo->ndo_Xflag)
                hex_and_ascii_print("\n\t", from, len);
            else if (ndo->ndo_xflag)
                hex_print("\n\t", from, len);
            else
                ascii_print(from, len);
        }
    }
    printfmt::out_char('\n');
}

void print_packet(u_char *user, const struct pcap_pkthdr *h, const u_char *sp)
{
    ++packets_captured;
    infodelay = infodelay + 1;
    pretty_print_packet((struct print_info *)user, h, sp);
    infodelay = infodelay - 1;
    if (infoprint && info_hook != nullptr)
        info_hook(0);
}
