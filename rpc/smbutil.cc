// The SMB field-descriptor interpreter: a descriptor is text copied to the
// output, with bracketed groups of field letters replaced by the decoded
// fields (little-endian unless a group says otherwise). Also the NetBIOS name
// decoding, the DOS and NT time conversions, the hex dump and the error
// tables of SMB.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "interface.h"
#include "rpc/smb.h"

const u_char *startbuf = nullptr;

// Length remembered by lb, ld and lD for the letters c and C.
static uint32_t stringlen;

void smb_reset_stringlen(void) { stringlen = 0; }

#define MAX_UNISTR_SIZE 1000
// A decoded NetBIOS name holds at most 30 characters and its NUL.
#define NBNAME_SIZE 32

static const char attrib_fmt[] = "READONLY|HIDDEN|SYSTEM|VOLUME|DIR|ARCHIVE|";

// Position of a pointer relative to another, for the capture checks.
static inline size_t ptr_off(const u_char *p, const u_char *base) { return (size_t)((uintptr_t)p - (uintptr_t)base); }
static inline bool before(const u_char *p, const u_char *end) { return (uintptr_t)p < (uintptr_t)end; }

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

// Printable ASCII, whatever the locale says.
static inline bool ascii_printable(u_char c) { return c >= 0x20 && c < 0x7f; }

// Printable text of a string at s: NUL-terminated when *len is 0 (*len then
// becomes its size with the terminator), else *len bytes. With Unicode, a
// string at an odd offset from startbuf starts one byte later; *skip tells
// the caller, *len does not count that byte. Null when not captured.
static const char *unistr(const u_char *s, uint32_t *len, int use_unicode, uint32_t *skip)
{
    static char buf[MAX_UNISTR_SIZE + 1];
    size_t l = 0;
    uint32_t strsize;

    *skip = 0;
    if (use_unicode && (ptr_off(s, startbuf) % 2) != 0) {
        if (!CAPTURED(s, 1))
            return nullptr;
        s++;
        *skip = 1;
    }
    if (*len == 0) {
        const u_char *sp = s;
        if (!use_unicode) {
            for (;;) {
                if (!CAPTURED(sp, 1))
                    return nullptr;
                *len += 1;
                if (sp[0] == 0)
                    break;
                sp++;
            }
            strsize = *len - 1;
        } else {
            for (;;) {
                if (!CAPTURED(sp, 2))
                    return nullptr;
                *len += 2;
                if (sp[0] == 0 && sp[1] == 0)
                    break;
                sp += 2;
            }
            strsize = *len - 2;
        }
    } else
        strsize = *len;

    if (!use_unicode) {
        while (strsize != 0) {
            if (!CAPTURED(s, 1))
                return nullptr;
            if (l >= MAX_UNISTR_SIZE)
                break;
            if (ascii_printable(s[0]))
                buf[l] = (char)s[0];
            else {
                if (s[0] == 0)
                    break;
                buf[l] = '.';
            }
            l++;
            s++;
            strsize--;
        }
    } else {
        while (strsize != 0) {
            if (!CAPTURED(s, 2))
                return nullptr;
            if (l >= MAX_UNISTR_SIZE)
                break;
            if (s[1] == 0 && ascii_printable(s[0]))
                buf[l] = (char)s[0];
            else {
                if (s[0] == 0 && s[1] == 0)
                    break;
                buf[l] = '.';
            }
            l++;
            s += 2;
            if (strsize == 1)
                break;
            strsize -= 2;
        }
    }
    buf[l] = 0;
    return buf;
}

// "%-*.*s" of packet bytes: at most n characters, up to a NUL, each through
// the safe character printer, padded with blanks to n.
static void print_padded(const u_char *s, uint32_t n)
{
    uint32_t i = 0;
    while (i < n && s[i] != 0)
        safeputchar(s[i++]);
    for (; i < n; i++)
        PRINT(" ");
}

static void write_bits(uint32_t val, const char *fmt, size_t fmtlen)
{
    const char *end = fmt + fmtlen;
    int i = 0;
    while (fmt < end) {
        const char *p = (const char *)memchr(fmt, '|', (size_t)(end - fmt));
        if (p == nullptr)
            break;
        int l = (int)(p - fmt);
        if (l && i < 32 && (val & (1u << i)))
            PRINT("%.*s ", l, fmt);
        fmt = p + 1;
        i++;
    }
}

// ---------------------------------------------------------------------------
// NetBIOS names
// ---------------------------------------------------------------------------

// The name at p, following a compression pointer (offsets from base).
static const u_char *name_ptr(const u_char *base, const u_char *p, const u_char *maxbuf)
{
    if (!before(p, maxbuf) || !CAPTURED(p, 1))
        return nullptr;
    if ((p[0] & 0xC0) == 0xC0) {
        if (!CAPTURED(p, 2) || !before(p + 1, maxbuf))
            return nullptr;
        uint16_t l = BE_U16(p) & 0x3FFF;
        if (l == 0)
            return nullptr;
        if (ptr_off(maxbuf, base) <= l)
            return nullptr;
        p = base + l;
        if (!CAPTURED(p, 1))
            return nullptr;
    }
    return p;
}

// Decodes a first-level encoded name into out (NBNAME_SIZE bytes); the
// result is the name type (0-255), 0 for a malformed name, -1 when the data
// ran out.
static int name_interpret(const u_char *in, const u_char *maxbuf, char *out)
{
    out[0] = 0;
    if (!before(in, maxbuf) || !CAPTURED(in, 1))
        return -1;
    int len = in[0] / 2;
    in++;
    if (len > 30 || len < 1)
        return 0;
    char *o = out;
    while (len--) {
        if (!CAPTURED(in, 2) || !before(in + 1, maxbuf)) {
            *o = 0;
            return -1;
        }
        if (in[0] < 'A' || in[0] > 'P' || in[1] < 'A' || in[1] > 'P') {
            *o = 0;
            return 0;
        }
        *o++ = (char)(((in[0] - 'A') << 4) + (in[1] - 'A'));
        in += 2;
    }
    *o = 0;
    return (u_char)o[-1];
}

static int name_extract(const u_char *base, const u_char *p, const u_char *maxbuf, char *name)
{
    name[0] = 0;
    const u_char *q = name_ptr(base, p, maxbuf);
    if (q == nullptr)
        return -1;
    return name_interpret(q, maxbuf, name);
}

// Bytes the name at s occupies, -1 when the data ran out.
static int name_len(const u_char *s, const u_char *maxbuf)
{
    const u_char *s0 = s;
    if (!before(s, maxbuf) || !CAPTURED(s, 1))
        return -1;
    if ((s[0] & 0xC0) == 0xC0)
        return 2;
    for (;;) {
        if (!before(s, maxbuf) || !CAPTURED(s, 1))
            return -1;
        if (s[0] == 0)
            break;
        s += s[0] + 1;
    }
    return (int)ptr_off(s, s0) + 1;
}

static const char *name_type_str(int name_type)
{
    switch (name_type) {
    case 0x00: return "Workstation";
    case 0x03: return "Client?";
    case 0x1B: return "Domain Controller";
    case 0x1D: return "Master Browser";
    case 0x1E: return "Browser Server";
    case 0x20: return "Server";
    default: return "Unknown";
    }
}

// ---------------------------------------------------------------------------
// Dumps
// ---------------------------------------------------------------------------

static void print_asc(const u_char *buf, int len)
{
    for (int i = 0; i < len; i++)
        safeputchar(buf[i]);
}

void print_data(const u_char *buf, int len)
{
    int i = 0;
    if (len <= 0)
        return;
    PRINT("[%03X] ", i);
    for (i = 0; i < len;) {
        if (!CAPTURED(buf + i, 1)) {
            PRINT("\nWARNING: Short packet. Try increasing the snap length\n");
            return;
        }
        PRINT("%02X ", buf[i]);
        i++;
        if (i % 8 == 0)
            PRINT(" ");
        if (i % 16 == 0) {
            print_asc(&buf[i - 16], 8);
            PRINT(" ");
            print_asc(&buf[i - 8], 8);
            PRINT("\n");
            if (i < len)
                PRINT("[%03X] ", i);
        }
    }
    if (i % 16) {
        int n = 16 - (i % 16);
        PRINT(" ");
        if (n > 8)
            PRINT(" ");
        while (n--)
            PRINT("   ");
        n = i % 16 < 8 ? i % 16 : 8;
        print_asc(&buf[i - (i % 16)], n);
        PRINT(" ");
        n = (i % 16) - n;
        if (n > 0)
            print_asc(&buf[i - n], n);
        PRINT("\n");
    }
}

// ---------------------------------------------------------------------------
// Times
// ---------------------------------------------------------------------------

static void interpret_dos_date(uint32_t date, struct tm *tp)
{
    uint32_t p0 = date & 0xFF, p1 = (date >> 8) & 0xFF, p2 = (date >> 16) & 0xFF, p3 = (date >> 24) & 0xFF;
    tp->tm_sec = (int)(2 * (p0 & 0x1F));
    tp->tm_min = (int)((p0 >> 5) + ((p1 & 0x7) << 3));
    tp->tm_hour = (int)(p1 >> 3);
    tp->tm_mday = (int)(p2 & 0x1F);
    tp->tm_mon = (int)((p2 >> 5) + ((p3 & 0x1) << 3)) - 1;
    tp->tm_year = (int)(p3 >> 1) + 80;
}

static time_t int_unix_date(uint32_t dos_date)
{
    struct tm t;
    if (dos_date == 0)
        return 0;
    memset(&t, 0, sizeof(t));
    interpret_dos_date(dos_date, &t);
    t.tm_wday = 1;
    t.tm_yday = 1;
    t.tm_isdst = 0;
    return mktime(&t);
}

static time_t make_unix_date(const u_char *date_ptr) { return int_unix_date(LE_U32(date_ptr)); }

static time_t make_unix_date2(const u_char *date_ptr)
{
    uint32_t x = LE_U32(date_ptr);
    return int_unix_date(((x & 0xFFFF) << 16) | (x >> 16));
}

// Seconds since 1970 of an NT time (100 ns units since 1601), 0 for none.
static time_t interpret_long_date(const u_char *p)
{
    double d = (LE_U32(p + 4) * 256.0 + p[3]) * (1.0e-7 * (1 << 24));
    d -= 369.0 * 365.25 * 24 * 60 * 60;
    d += (3 * 24 * 60 * 60 + 6 * 60 * 60 + 2);
    if (d < 0)
        return 0;
    return (time_t)d;
}

// The date in the 26-character form ending in a newline. A year beyond what
// that form holds prints as the raw value (raw != NULL: the NT time's bytes).
static void print_time(time_t t, const u_char *raw)
{
    if (t == 0) {
        PRINT("NULL\n");
        return;
    }
    struct tm tm;
    if (localtime_r(&t, &tm) == nullptr) {
        PRINT("(Can't convert time)\n");
        return;
    }
    char text[64];
    if (tm.tm_year + 1900 > 9999 || tm.tm_year + 1900 < 0 ||
        strftime(text, sizeof(text), "%a %b %e %H:%M:%S %Y\n", &tm) == 0) {
        if (raw != nullptr)
            PRINT("%llu\n", (unsigned long long)LE_U64(raw));
        else
            PRINT("(Can't convert time)\n");
        return;
    }
    PRINT("%s", text);
}

// ---------------------------------------------------------------------------
// The interpreter
// ---------------------------------------------------------------------------

static inline const char *skip_digits(const char *f, const char *end)
{
    while (f < end && isdigit((u_char)*f))
        f++;
    return f;
}

static int group_number(const char *f, const char *end)
{
    int v = 0;
    while (f < end && isdigit((u_char)*f) && v < 100000)
        v = v * 10 + (*f++ - '0');
    return v;
}

// One field group: the text between brackets, fmt to fmt + flen.
static const u_char *smb_fdata1(const u_char *buf, const char *fmt, size_t flen, const u_char *maxbuf,
                                int unicodestr)
{
    const char *fend = fmt + flen;
    bool reverse = false;

    while (fmt < fend && before(buf, maxbuf)) {
        switch (*fmt) {
        case 'a':
            NEED(buf, 1);
            write_bits(buf[0], attrib_fmt, sizeof(attrib_fmt) - 1);
            buf++;
            fmt++;
            break;
        case 'A':
            NEED(buf, 2);
            write_bits(LE_U16(buf), attrib_fmt, sizeof(attrib_fmt) - 1);
            buf += 2;
            fmt++;
            break;
        case '{': {
            const char *p = (const char *)memchr(fmt + 1, '}', (size_t)(fend - fmt - 1));
            const char *names = fmt + 1;
            size_t l = p ? (size_t)(p - names) : (size_t)(fend - names);
            if (l > 127)
                l = 127;
            fmt = p ? p + 1 : fend;
            NEED(buf, 1);
            write_bits(buf[0], names, l);
            buf++;
            break;
        }
        case 'P': {
            int l = group_number(fmt + 1, fend);
            NEED(buf, l);
            buf += l;
            fmt = skip_digits(fmt + 1, fend);
            break;
        }
        case 'r':
            reverse = !reverse;
            fmt++;
            break;
        case 'b':
            NEED(buf, 1);
            PRINT("%u (0x%x)", buf[0], buf[0]);
            buf++;
            fmt++;
            break;
        case 'd': {
            NEED(buf, 2);
            unsigned x = reverse ? BE_U16(buf) : LE_U16(buf);
            PRINT("%d (0x%x)", (int)x, x);
            buf += 2;
            fmt++;
            break;
        }
        case 'D': {
            NEED(buf, 4);
            unsigned x = reverse ? BE_U32(buf) : LE_U32(buf);
            PRINT("%d (0x%x)", (int)x, x);
            buf += 4;
            fmt++;
            break;
        }
        case 'L': {
            NEED(buf, 8);
            uint64_t x = reverse ? BE_U64(buf) : LE_U64(buf);
            PRINT("%lu (0x%lx)", (unsigned long)x, (unsigned long)x);
            buf += 8;
            fmt++;
            break;
        }
        case 'M': {
            // 64-bit lock offsets: the high half comes first.
            NEED(buf, 8);
            uint32_t x1 = reverse ? BE_U32(buf) : LE_U32(buf);
            uint32_t x2 = reverse ? BE_U32(buf + 4) : LE_U32(buf + 4);
            uint64_t x = ((uint64_t)x1 << 32) | x2;
            PRINT("%lu (0x%lx)", (unsigned long)x, (unsigned long)x);
            buf += 8;
            fmt++;
            break;
        }
        case 'B':
            NEED(buf, 1);
            PRINT("0x%X", buf[0]);
            buf++;
            fmt++;
            break;
        case 'w':
            NEED(buf, 2);
            PRINT("0x%X", (unsigned)(reverse ? BE_U16(buf) : LE_U16(buf)));
            buf += 2;
            fmt++;
            break;
        case 'W':
            NEED(buf, 4);
            PRINT("0x%X", reverse ? BE_U32(buf) : LE_U32(buf));
            buf += 4;
            fmt++;
            break;
        case 'l':
            fmt++;
            if (fmt < fend) {
                switch (*fmt) {
                case 'b':
                    NEED(buf, 1);
                    stringlen = buf[0];
                    PRINT("%u", stringlen);
                    buf++;
                    break;
                case 'd':
                    NEED(buf, 2);
                    stringlen = reverse ? BE_U16(buf) : LE_U16(buf);
                    PRINT("%u", stringlen);
                    buf += 2;
                    break;
                case 'D':
                    NEED(buf, 4);
                    stringlen = reverse ? BE_U32(buf) : LE_U32(buf);
                    PRINT("%u", stringlen);
                    buf += 4;
                    break;
                }
                fmt++;
            }
            break;
        case 'S':
        case 'R': {  // R: always single-byte
            uint32_t len = 0, skip;
            const char *s = unistr(buf, &len, *fmt == 'R' ? 0 : unicodestr, &skip);
            if (s == nullptr)
                goto trunc;
            PRINT("%s", s);
            buf += skip + len;
            fmt++;
            break;
        }
        case 'Z':
        case 'Y': {  // Y: always single-byte
            NEED(buf, 1);
            if (buf[0] != 4 && buf[0] != 2) {
                PRINT("Error! ASCIIZ buffer of type %u", buf[0]);
                return maxbuf;
            }
            uint32_t len = 0, skip;
            const char *s = unistr(buf + 1, &len, *fmt == 'Y' ? 0 : unicodestr, &skip);
            if (s == nullptr)
                goto trunc;
            PRINT("%s", s);
            buf += 1 + skip + len;
            fmt++;
            break;
        }
        case 's': {
            int l = group_number(fmt + 1, fend);
            NEED(buf, l);
            print_padded(buf, (uint32_t)l);
            buf += l;
            fmt = skip_digits(fmt + 1, fend);
            break;
        }
        case 'c':
            NEED(buf, stringlen);
            print_padded(buf, stringlen);
            buf += stringlen;
            fmt = skip_digits(fmt + 1, fend);
            break;
        case 'C': {
            uint32_t skip;
            const char *s = unistr(buf, &stringlen, unicodestr, &skip);
            if (s == nullptr)
                goto trunc;
            PRINT("%s", s);
            // a counted string not captured in full ends the decode
            if (stringlen > BYTES_LEFT(buf) || skip + stringlen > BYTES_LEFT(buf))
                goto trunc;
            buf += skip + stringlen;
            fmt++;
            break;
        }
        case 'h': {
            int l = group_number(fmt + 1, fend);
            NEED(buf, l);
            while (l--)
                PRINT("%02x", *buf++);
            fmt = skip_digits(fmt + 1, fend);
            break;
        }
        case 'n': {
            int t = group_number(fmt + 1, fend);
            if (t == 1) {
                char nbuf[NBNAME_SIZE];
                int name_type = name_extract(startbuf, buf, maxbuf, nbuf);
                if (name_type < 0)
                    goto trunc;
                int len = name_len(buf, maxbuf);
                if (len < 0)
                    goto trunc;
                buf += len;
                print_padded((const u_char *)nbuf, 15);
                PRINT(" NameType=0x%02X (%s)", name_type, name_type_str(name_type));
            } else if (t == 2) {
                NEED(buf, 16);
                int name_type = buf[15];
                print_padded(buf, 15);
                PRINT(" NameType=0x%02X (%s)", name_type, name_type_str(name_type));
                buf += 16;
            }
            fmt = skip_digits(fmt + 1, fend);
            break;
        }
        case 'T': {
            time_t t = 0;
            const u_char *raw = nullptr;
            switch (group_number(fmt + 1, fend)) {
            case 1:
            case 2: {
                NEED(buf, 4);
                uint32_t x = LE_U32(buf);
                if (x != 0 && x != 0xFFFFFFFF)
                    t = fmt[1] == '1' ? make_unix_date(buf) : make_unix_date2(buf);
                buf += 4;
                break;
            }
            case 3:
                NEED(buf, 8);
                t = interpret_long_date(buf);
                raw = buf;
                buf += 8;
                break;
            }
            print_time(t, raw);
            fmt = skip_digits(fmt + 1, fend);
            break;
        }
        default: {
            // a run of separators
            const char *p = fmt;
            while (p < fend && strchr("aA{PrbdDLMBwWlSRZYschnT", *p) == nullptr)
                p++;
            if (p == fmt)
                p++;
            PRINT("%.*s", (int)(p - fmt), fmt);
            fmt = p;
            break;
        }
        }
    }
    if (!before(buf, maxbuf) && fmt < fend)
        PRINT("END OF BUFFER\n");
    return buf;

trunc:
    PRINT("\nWARNING: Short packet. Try increasing the snap length\n");
    return nullptr;
}

static const u_char *fdata(const u_char *buf, const char *fmt, const u_char *maxbuf, int unicodestr, int depth)
{
    while (*fmt) {
        switch (*fmt) {
        case '[': {
            fmt++;
            if (!before(buf, maxbuf))
                return buf;
            const char *p = strchr(fmt, ']');
            if (p == nullptr || p - fmt + 1 > 128)
                return buf;
            buf = smb_fdata1(buf, fmt, (size_t)(p - fmt), maxbuf, unicodestr);
            if (buf == nullptr)
                return nullptr;
            fmt = p + 1;
            break;
        }
        case '*':
            fmt++;
            while (before(buf, maxbuf)) {
                const u_char *buf2 = fdata(buf, fmt, maxbuf, unicodestr, depth + 1);
                if (buf2 == nullptr)
                    return nullptr;
                if (buf2 == buf)
                    return buf;
                buf = buf2;
            }
            return buf;
        case '|':
            fmt++;
            if (!before(buf, maxbuf))
                return buf;
            break;
        case '%':
            fmt++;
            buf = maxbuf;
            break;
        case '#':
            return buf;
        default: {
            const char *p = fmt;
            while (*p && strchr("[*|%#", *p) == nullptr)
                p++;
            PRINT("%.*s", (int)(p - fmt), fmt);
            fmt = p;
            break;
        }
        }
    }
    if (depth == 0 && before(buf, maxbuf)) {
        size_t left = ptr_off(maxbuf, buf);
        PRINT("Data: (%lu bytes)\n", (unsigned long)left);
        print_data(buf, left > 0x7fffffff ? 0x7fffffff : (int)left);
        return maxbuf;
    }
    return buf;
}

const u_char *smb_fdata(const u_char *buf, const char *fmt, const u_char *maxbuf, int unicodestr)
{
    return fdata(buf, fmt, maxbuf, unicodestr, 0);
}

// ---------------------------------------------------------------------------
// Error texts
// ---------------------------------------------------------------------------

struct err_code_struct {
    const char *name;
    int code;
    const char *message;
};

static const err_code_struct dos_msgs[] = {
    {"ERRbadfunc", 1, "Invalid function."},
    {"ERRbadfile", 2, "File not found."},
    {"ERRbadpath", 3, "Directory invalid."},
    {"ERRnofids", 4, "No file descriptors available"},
    {"ERRnoaccess", 5, "Access denied."},
    {"ERRbadfid", 6, "Invalid file handle."},
    {"ERRbadmcb", 7, "Memory control blocks destroyed."},
    {"ERRnomem", 8, "Insufficient server memory to perform the requested function."},
    {"ERRbadmem", 9, "Invalid memory block address."},
    {"ERRbadenv", 10, "Invalid environment."},
    {"ERRbadformat", 11, "Invalid format."},
    {"ERRbadaccess", 12, "Invalid open mode."},
    {"ERRbaddata", 13, "Invalid data."},
    {"ERR", 14, "reserved."},
    {"ERRbaddrive", 15, "Invalid drive specified."},
    {"ERRremcd", 16, "A Delete Directory request attempted to remove the server's current directory."},
    {"ERRdiffdevice", 17, "Not same device."},
    {"ERRnofiles", 18, "A File Search command can find no more files matching the specified criteria."},
    {"ERRbadshare", 32, "The sharing mode specified for an Open conflicts with existing FIDs on the file."},
    {"ERRlock", 33, "A Lock request conflicted with an existing lock or specified an invalid mode, or an Unlock requested attempted to remove a lock held by another process."},
    {"ERRfilexists", 80, "The file named in a Create Directory, Make New File or Link request already exists."},
    {"ERRbadpipe", 230, "Pipe invalid."},
    {"ERRpipebusy", 231, "All instances of the requested pipe are busy."},
    {"ERRpipeclosing", 232, "Pipe close in progress."},
    {"ERRnotconnected", 233, "No process on other end of pipe."},
    {"ERRmoredata", 234, "There is more data to be returned."},
    {nullptr, 0, nullptr},
};

static const err_code_struct server_msgs[] = {
    {"ERRerror", 1, "Non-specific error code."},
    {"ERRbadpw", 2, "Bad password - name/password pair in a Tree Connect or Session Setup are invalid."},
    {"ERRbadtype", 3, "reserved."},
    {"ERRaccess", 4, "The requester does not have the necessary access rights within the specified context for the requested function. The context is defined by the TID or the UID."},
    {"ERRinvnid", 5, "The tree ID (TID) specified in a command was invalid."},
    {"ERRinvnetname", 6, "Invalid network name in tree connect."},
    {"ERRinvdevice", 7, "Invalid device - printer request made to non-printer connection or non-printer request made to printer connection."},
    {"ERRqfull", 49, "Print queue full (files) -- returned by open print file."},
    {"ERRqtoobig", 50, "Print queue full -- no space."},
    {"ERRqeof", 51, "EOF on print queue dump."},
    {"ERRinvpfid", 52, "Invalid print file FID."},
    {"ERRsmbcmd", 64, "The server did not recognize the command received."},
    {"ERRsrverror", 65, "The server encountered an internal error, e.g., system file unavailable."},
    {"ERRfilespecs", 67, "The file handle (FID) and pathname parameters contained an invalid combination of values."},
    {"ERRreserved", 68, "reserved."},
    {"ERRbadpermits", 69, "The access permissions specified for a file or directory are not a valid combination.  The server cannot set the requested attribute."},
    {"ERRreserved", 70, "reserved."},
    {"ERRsetattrmode", 71, "The attribute mode in the Set File Attribute request is invalid."},
    {"ERRpaused", 81, "Server is paused."},
    {"ERRmsgoff", 82, "Not receiving messages."},
    {"ERRnoroom", 83, "No room to buffer message."},
    {"ERRrmuns", 87, "Too many remote user names."},
    {"ERRtimeout", 88, "Operation timed out."},
    {"ERRnoresource", 89, "No resources currently available for request."},
    {"ERRtoomanyuids", 90, "Too many UIDs active on this session."},
    {"ERRbaduid", 91, "The UID is not known as a valid ID on this session."},
    {"ERRusempx", 250, "Temp unable to support Raw, use MPX mode."},
    {"ERRusestd", 251, "Temp unable to support Raw, use standard read/write."},
    {"ERRcontmpx", 252, "Continue in MPX mode."},
    {"ERRreserved", 253, "reserved."},
    {"ERRreserved", 254, "reserved."},
    {"ERRnosupport", 0xFFFF, "Function not supported."},
    {nullptr, 0, nullptr},
};

static const err_code_struct hard_msgs[] = {
    {"ERRnowrite", 19, "Attempt to write on write-protected diskette."},
    {"ERRbadunit", 20, "Unknown unit."},
    {"ERRnotready", 21, "Drive not ready."},
    {"ERRbadcmd", 22, "Unknown command."},
    {"ERRdata", 23, "Data error (CRC)."},
    {"ERRbadreq", 24, "Bad request structure length."},
    {"ERRseek", 25, "Seek error."},
    {"ERRbadmedia", 26, "Unknown media type."},
    {"ERRbadsector", 27, "Sector not found."},
    {"ERRnopaper", 28, "Printer out of paper."},
    {"ERRwrite", 29, "Write fault."},
    {"ERRread", 30, "Read fault."},
    {"ERRgeneral", 31, "General failure."},
    {"ERRbadshare", 32, "A open conflicts with an existing open."},
    {"ERRlock", 33, "A Lock request conflicted with an existing lock or specified an invalid mode, or an Unlock requested attempted to remove a lock held by another process."},
    {"ERRwrongdisk", 34, "The wrong disk was found in a drive."},
    {"ERRFCBUnavail", 35, "No FCBs are available to process request."},
    {"ERRsharebufexc", 36, "A sharing buffer has been exceeded."},
    {nullptr, 0, nullptr},
};

static const struct {
    int code;
    const char *cls;
    const err_code_struct *err_msgs;
} err_classes[] = {
    {0, "SUCCESS", nullptr},
    {0x01, "ERRDOS", dos_msgs},
    {0x02, "ERRSRV", server_msgs},
    {0x03, "ERRHRD", hard_msgs},
    {0x04, "ERRXOS", nullptr},
    {0xE1, "ERRRMX1", nullptr},
    {0xE2, "ERRRMX2", nullptr},
    {0xE3, "ERRRMX3", nullptr},
    {0xFF, "ERRCMD", nullptr},
    {-1, nullptr, nullptr},
};

const char *smb_errstr(int cls, int num)
{
    static char ret[128];
    for (int i = 0; err_classes[i].cls; i++) {
        if (err_classes[i].code != cls)
            continue;
        const err_code_struct *err = err_classes[i].err_msgs;
        if (err) {
            for (int j = 0; err[j].name; j++)
                if (num == err[j].code) {
                    snprintf(ret, sizeof(ret), "%s - %s (%s)", err_classes[i].cls, err[j].name, err[j].message);
                    return ret;
                }
        }
        snprintf(ret, sizeof(ret), "%s - %d", err_classes[i].cls, num);
        return ret;
    }
    snprintf(ret, sizeof(ret), "ERROR: Unknown error (%d,%d)", cls, num);
    return ret;
}

static const struct {
    uint32_t code;
    const char *name;
} nt_errors[] = {
#include "smb-ntstatus.inc"
    {0, nullptr},
};

const char *nt_errstr(uint32_t err)
{
    static char ret[128];
    for (int i = 0; nt_errors[i].name; i++)
        if (err == nt_errors[i].code)
            return nt_errors[i].name;
    snprintf(ret, sizeof(ret), "0x%08x", err);
    return ret;
}
