// The driver: command line, capture set-up, the capture loop over one live
// device or a list of capture files, and the exit status.
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <poll.h>
#include <pwd.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <pcap/pcap.h>

#include "machdep.h"
#include "print.h"
#include "savefile.h"
#include "setsignal.h"

#ifndef WIRELENS_VERSION
#define WIRELENS_VERSION "0"
#endif

static pcap_t *volatile pd;  // the open capture; null between files
static bool reading_files;   // pd is a capture file, not a device
// Packets read from capture files before the filter: a file's count of
// packets received by the filter, as the kernel keeps it for a device.
static u_int packets_read;
// Packets still to be handled in this file's loop under -c (-1: no limit).
static int remaining = -1;
// Set by the signal handlers, acted on by the main flow between packets.
static volatile sig_atomic_t stats_due;       // the one-second alarm of -w -v
static int supports_monitor_mode;
static int Pflag = -1;
static int Jflag, Lflag, dflag;
static char *zflag;
static char stdout_buf[1 << 20];
// Until the run proper begins, a stop signal ends the program at once: the
// start-up can wait for ever (a FIFO named by -r, -V or -E without a writer).
static volatile sig_atomic_t starting = 1;
// The error of the first write to standard output that failed: what later
// calls leave in errno says nothing about it.
static int stdout_errno;

static void usage(void) __attribute__((noreturn));
static void cleanup(int);
static void child_cleanup(int);
static void requestinfo(int);
static void verbose_stats_dump(int);
static void info(int verbose);

static void usage(void)
{
    fflush(stdout);
    fprintf(stderr, "%s version %s\n", program_name, WIRELENS_VERSION);
    fprintf(stderr, "%s\n", pcap_lib_version());
    fprintf(stderr, "Usage: %s [-aAbdDefhHIJKlLnNOpqRStuUvxX] [ -B size ] [ -c count ]\n", program_name);
    fprintf(stderr, "\t\t[ -C file_size ] [ -E algo:secret ] [ -F file ] [ -G seconds ]\n");
    fprintf(stderr, "\t\t[ -i interface ] [ -j tstamptype ] [ -M secret ]\n");
    fprintf(stderr, "\t\t[ -P in|out|inout ]\n");
    fprintf(stderr, "\t\t[ -r file ] [ -s snaplen ] [ -T type ] [ -V file ] [ -w file ]\n");
    fprintf(stderr, "\t\t[ -W filecount ] [ -y datalinktype ] [ -z command ]\n");
    fprintf(stderr, "\t\t[ -Z user ] [ expression ]\n");
    exit(1);
}

// The filter from the remaining words, joined by blanks.
static char *copy_argv(char **argv)
{
    if (*argv == nullptr)
        return nullptr;
    size_t len = 0;
    for (char **p = argv; *p; p++)
        len += strlen(*p) + 1;
    char *buf = (char *)malloc(len);
    if (buf == nullptr)
        error("copy_argv: malloc");
    char *dst = buf;
    for (char **p = argv; *p; p++) {
        size_t n = strlen(*p);
        memcpy(dst, *p, n);
        dst += n;
        *dst++ = ' ';
    }
    dst[-1] = '\0';
    return buf;
}

// The filter file; "#" comments become blanks up to the end of their line.
// It is read to its end: a pipe or a terminal has no size to go by.
static char *read_infile(const char *fname)
{
    int fd = open(fname, O_RDONLY);
    if (fd < 0)
        error("can't open %s: %s", fname, strerror(errno));
    struct stat st;
    if (fstat(fd, &st) < 0)
        error("can't stat %s: %s", fname, strerror(errno));
    size_t size = S_ISREG(st.st_mode) ? (size_t)st.st_size + 1 : 4096;
    char *cp = (char *)malloc(size);
    if (cp == nullptr)
        error("malloc(%d) for %s: %s", (int)size, fname, strerror(errno));
    ssize_t cc = 0;
    for (;;) {
        if ((size_t)cc + 1 == size) {  // full: room to see whether there is more
            char *bigger = size > SIZE_MAX / 2 ? nullptr : (char *)realloc(cp, size * 2);
            if (bigger == nullptr)
                error("malloc(%d) for %s: %s", (int)(size * 2), fname, strerror(errno));
            cp = bigger;
            size *= 2;
        }
        ssize_t n = read(fd, cp + cc, size - 1 - (size_t)cc);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error("read %s: %s", fname, strerror(errno));
        if (n == 0)
            break;
        cc += n;
    }
    if (S_ISREG(st.st_mode) && cc < st.st_size)
        error("short read %s (%d != %d)", fname, (int)cc, (int)st.st_size);
    close(fd);
    for (ssize_t i = 0; i < cc; i++) {
        if (cp[i] == '#')
            for (; i < cc && cp[i] != '\n'; i++)
                cp[i] = ' ';
    }
    cp[cc] = '\0';
    return cp;
}

// A name as diagnostics show it: control bytes and bytes that are not part
// of a UTF-8 character are escaped as the packet text printers do it ("^A",
// "M-x"), so a list that is not text never reaches the terminal raw.
static std::string shown_text(const std::string &name)
{
    std::string out;
    const auto *s = (const unsigned char *)name.data();
    size_t n = name.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        // A whole UTF-8 character of 2 to 4 bytes (no C1 controls) goes as it is.
        size_t len = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
        bool whole = len != 0 && i + len <= n && !(c == 0xc2 && s[i + 1] < 0xa0);
        for (size_t k = 1; whole && k < len; k++)
            whole = (s[i + k] & 0xc0) == 0x80;
        if (whole) {
            out.append(name, i, len);
            i += len;
            continue;
        }
        if (c & 0x80) {
            out += "M-";
            c &= 0x7f;
        }
        if (c < 0x20 || c == 0x7f) {
            out += '^';
            c ^= 0x40;
        }
        out += (char)c;
        i++;
    }
    return out;
}

// The -V list, read whole at start-up (it is only names), so that every
// output file can be checked against all of its files before it is opened.
// Each line is a name without its line end (a newline, or a carriage return
// and a newline); blank lines are skipped.
struct list_entry {
    std::string name;
    std::string shown;  // for diagnostics
};
static std::vector<list_entry> list_files;
static size_t list_next;  // the entry to open next

static void read_list(FILE *VFile)
{
    char *line = nullptr;
    size_t size = 0;
    ssize_t n;
    while ((n = getline(&line, &size, VFile)) > 0) {
        if (line[n - 1] == '\n')
            n--;
        if (n > 0 && line[n - 1] == '\r')
            n--;
        std::string name(line, (size_t)n);
        if (name.find_first_not_of(" \t") == std::string::npos)
            continue;
        list_files.push_back({name, shown_text(name)});
    }
    free(line);
}

// Every file the run will read, as the writer checks its outputs against it;
// names that cannot be looked at now fail when their turn comes.
static std::vector<input_file> input_ids;

static void note_input(const char *name, const char *shown)
{
    struct stat st;
    if (strcmp(name, "-") == 0 ? fstat(STDIN_FILENO, &st) != 0 : stat(name, &st) != 0)
        return;
    if (S_ISREG(st.st_mode))
        input_ids.push_back({st.st_dev, st.st_ino, shown});
}

// The strftime conversions of a -w name by the shortest time after which
// each can change; the last row stands for every other one (seconds, and
// what we do not know).
struct name_period {
    const char *conversions;
    long seconds;
    const char *text;
};
static const name_period name_periods[] = {
    {"MR", 60, "minute"},
    {"HIkl", 3600, "hour"},
    {"pP", 12 * 3600, "12 hours"},
    {"aAdejuwDFx", 86400, "day"},
    {"UVW", 7 * 86400, "week"},
    {"bBhm", 31 * 86400, "month"},  // the longest month
    {"CgGyY", 366 * 86400, "year"},
    {nullptr, 1, "second"},
};

// The finest time conversion of a -w name: null when nothing in the name
// depends on the time ("%%" is a plain "%").
static const name_period *finest_period(const char *name)
{
    const name_period *finest = nullptr;
    for (const char *p = name; *p != '\0'; p++) {
        if (*p != '%')
            continue;
        p++;
        while (*p != '\0' && strchr("_-0^#", *p) != nullptr)
            p++;
        while (*p >= '0' && *p <= '9')
            p++;
        if (*p == 'E' || *p == 'O')
            p++;
        if (*p == '\0')
            break;
        if (strchr("%ntzZ", *p) != nullptr)
            continue;
        const name_period *row = name_periods;
        while (row->conversions != nullptr && strchr(row->conversions, *p) == nullptr)
            row++;
        if (finest == nullptr || row->seconds < finest->seconds)
            finest = row;
    }
    return finest;
}

static int getWflagChars(int x)
{
    if (x < 2)
        return 0;
    int c = 0;
    for (x -= 1; x > 0; x /= 10)
        c++;
    return c;
}

// Plain decimal as atoi reads it (trailing text ignored, no digits read as 0),
// but without wrapping: values beyond the int range report failure.
static bool atoi_checked(const char *s, long long *out)
{
    errno = 0;
    char *end;
    long long v = strtoll(s, &end, 10);
    if (end == s) {
        *out = 0;
        return true;
    }
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN)
        return false;
    *out = v;
    return true;
}

static void droproot(const char *username, const char *chroot_dir)
{
    (void)chroot_dir;
    struct passwd *pw = getpwnam(username);
    if (pw == nullptr) {
        fprintf(stderr, "wirelens: Couldn't find user '%.32s'\n", username);
        exit(1);
    }
    if (initgroups(pw->pw_name, pw->pw_gid) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) {
        fprintf(stderr, "wirelens: Couldn't change to '%.32s' uid=%lu gid=%lu: %s\n", username,
                (unsigned long)pw->pw_uid, (unsigned long)pw->pw_gid, strerror(errno));
        exit(1);
    }
}

// Set-user-ID and set-group-ID rights are given up before any user-named file
// is opened. Running on with rights that were meant to go is not an option:
// real, effective and saved ids all become the real ones, and that is checked.
static void give_up_privileges(void)
{
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)
        error("setgid/setuid failed: %s", strerror(errno));
    uid_t ru, eu, su;
    gid_t rg, eg, sg;
    if (getresuid(&ru, &eu, &su) != 0 || getresgid(&rg, &eg, &sg) != 0 || ru != uid || eu != uid ||
        su != uid || rg != gid || eg != gid || sg != gid)
        error("setgid/setuid failed: the ids did not change");
    if (uid != 0 && setuid(0) == 0)
        error("setgid/setuid failed: root rights could be regained");
}

static void show_tstamp_types_and_exit(const char *device, pcap_t *p)
{
    int *types;
    int n = pcap_list_tstamp_types(p, &types);
    if (n < 0)
        error("%s", pcap_geterr(p));
    if (n == 0) {
        fprintf(stderr, "Time stamp type cannot be set for %s\n", device);
        pcap_close(p);
        exit(0);
    }
    fprintf(stderr, "Time stamp types for %s (use option -j to set):\n", device);
    for (int i = 0; i < n; i++) {
        const char *name = pcap_tstamp_type_val_to_name(types[i]);
        if (name != nullptr)
            fprintf(stderr, "  %s (%s)\n", name, pcap_tstamp_type_val_to_description(types[i]));
        else
            fprintf(stderr, "  %d\n", types[i]);
    }
    pcap_free_tstamp_types(types);
    pcap_close(p);
    exit(0);
}

static void show_dlts_and_exit(const char *device, pcap_t *p)
{
    int *dlts;
    int n = pcap_list_datalinks(p, &dlts);
    if (n < 0)
        error("%s", pcap_geterr(p));
    if (n == 0)
        error("No data link types.");
    if (supports_monitor_mode)
        fprintf(stderr, "Data link types for %s %s (use option -y to set):\n", device,
                gndo->ndo_Iflag ? "when in monitor mode" : "when not in monitor mode");
    else
        fprintf(stderr, "Data link types for %s (use option -y to set):\n", device);
    while (--n >= 0) {
        const char *name = pcap_datalink_val_to_name(dlts[n]);
        if (name != nullptr) {
            fprintf(stderr, "  %s (%s)", name, pcap_datalink_val_to_description(dlts[n]));
            if (lookup_printer(dlts[n]) == nullptr && lookup_ndo_printer(dlts[n]) == nullptr)
                fprintf(stderr, " (printing not supported)");
            fprintf(stderr, "\n");
        } else {
            fprintf(stderr, "  DLT %d (printing not supported)\n", dlts[n]);
        }
    }
    pcap_free_datalinks(dlts);
    pcap_close(p);
    exit(0);
}

// Flushes standard output; false, once reported, when it could not be
// written (the error is that of the write that failed).
static bool stdout_written(void)
{
    if (fflush(stdout) == 0 && !ferror(stdout))
        return true;
    fprintf(stderr, "%s: error writing standard output: %s\n", program_name,
            strerror(stdout_errno != 0 ? stdout_errno : errno));
    return false;
}

// Standard output of a listing is checked as that of packets is.
[[noreturn]] static void exit_after_output(void)
{
    exit(stdout_written() ? 0 : 1);
}

[[noreturn]] static void list_devices_and_exit(void)
{
    pcap_if_t *devs;
    char ebuf[PCAP_ERRBUF_SIZE];
    if (pcap_findalldevs(&devs, ebuf) < 0)
        error("%s", ebuf);
    int i = 0;
    for (pcap_if_t *d = devs; d != nullptr; d = d->next) {
        printf("%d.%s", ++i, d->name);
        if (d->description != nullptr)
            printf(" (%s)", d->description);
        printf("\n");
    }
    pcap_freealldevs(devs);
    exit_after_output();
}

// -i with a number: that position (from 1) in the device list.
static char *device_by_index(const char *text)
{
    char *end;
    long n = strtol(text, &end, 10);
    if (n <= 0)
        error("Invalid adapter index");
    pcap_if_t *devs;
    char ebuf[PCAP_ERRBUF_SIZE];
    if (pcap_findalldevs(&devs, ebuf) < 0)
        error("%s", ebuf);
    pcap_if_t *d = devs;
    for (long i = 1; d != nullptr && i < n; i++)
        d = d->next;
    if (d == nullptr)
        error("Invalid adapter index");
    char *name = strdup(d->name);
    pcap_freealldevs(devs);
    if (name == nullptr)
        error("malloc");
    return name;
}

static bool all_decimal(const char *s)
{
    if (*s == '-')
        s++;
    if (*s == '\0')
        return false;
    for (; *s; s++)
        if (!isdigit((unsigned char)*s))
            return false;
    return true;
}

static const struct {
    const char *name;
    int type;
} packet_types[] = {
    {"sonor", PT_SONOR}, {"plume", PT_PLUME}, {"rpc", PT_RPC},       {"rtp", PT_RTP},
    {"rtcp", PT_RTCP},   {"snmp", PT_SNMP},   {"cnfp", PT_CNFP},     {"tftp", PT_TFTP},
    {"aodv", PT_AODV},   {"carp", PT_CARP},   {"radius", PT_RADIUS}, {"zmtp1", PT_ZMTP1},
    {"vxlan", PT_VXLAN}, {"pgm", PT_PGM},     {"pgm_zmtp1", PT_PGM_ZMTP1}, {"lmp", PT_LMP},
};

// A secret given on the command line is copied and its text in argv blanked,
// so it does not show in the process list.
static char *take_secret(char *arg)
{
    char *copy = strdup(arg);
    if (copy == nullptr)
        error("malloc");
    memset(arg, 0, strlen(arg));
    return copy;
}

static void print_reading_line(const char *file, pcap_t *p)
{
    int dlt = pcap_datalink(p);
    const char *name = pcap_datalink_val_to_name(dlt);
    if (name != nullptr)
        fprintf(stderr, "reading from file %s, link-type %s (%s)\n", file, name,
                pcap_datalink_val_to_description(dlt));
    else
        fprintf(stderr, "reading from file %s, link-type %u\n", file, dlt);
}

// Capture files are read through a stream with a large buffer of our own
// (glibc takes a size only together with a buffer): the default block-sized
// one costs a system call every few packets. One buffer serves the files of
// a -V list in turn (each is closed before the next opens); standard input
// keeps one of its own.
#define READ_BUFFER_SIZE (1 << 20)

static struct stat input_stat;  // of the capture file being read

static const char *shown_input(const char *file)
{
    return strcmp(file, "-") == 0 ? "standard input" : file;
}

// A pipe, FIFO or terminal is read through a stream of our own that waits
// for data in ppoll, with the signals of the driver let through only there:
// a statistics request is answered while the input is idle, and a stop
// ends the wait (the read then fails with EINTR, which the loop takes as
// the stop it is). A plain read would either restart and wait on, or fail
// in the middle of a record.
struct waiting_input {
    FILE *f;  // the stream opened on the file (stdin is never closed)
    int fd;
};

static ssize_t waiting_read(void *cookie, char *buf, size_t size)
{
    auto *w = (waiting_input *)cookie;
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGUSR1, SIGALRM})
        sigaddset(&block, sig);
    for (;;) {
        sigprocmask(SIG_BLOCK, &block, &old);
        if (stop_requested) {
            sigprocmask(SIG_SETMASK, &old, nullptr);
            errno = EINTR;
            return -1;
        }
        if (infoprint) {
            sigprocmask(SIG_SETMASK, &old, nullptr);
            info(0);
            continue;
        }
        struct pollfd pfd = {w->fd, POLLIN, 0};
        int r = ppoll(&pfd, 1, nullptr, &old);
        int err = errno;
        sigprocmask(SIG_SETMASK, &old, nullptr);
        if (r < 0) {
            if (err == EINTR)
                continue;
            errno = err;
            return -1;
        }
        ssize_t n = read(w->fd, buf, size);
        if (n >= 0 || (errno != EINTR && errno != EAGAIN))
            return n;
    }
}

static int waiting_close(void *cookie)
{
    auto *w = (waiting_input *)cookie;
    return w->f == stdin ? 0 : fclose(w->f);
}

// One capture file is open at a time.
static FILE *waiting_stream(FILE *f)
{
    static waiting_input input;
    waiting_input *w = &input;
    w->f = f;
    w->fd = fileno(f);
    cookie_io_functions_t io = {waiting_read, nullptr, nullptr, waiting_close};
    FILE *s = fopencookie(w, "rb", io);
    if (s == nullptr)
        error("fopencookie: %s", strerror(errno));
    return s;
}

// Writing over the capture being read would truncate it under the reader:
// refused when the output (out, named outname) is the same regular file.
static void refuse_writing_input(const char *outname, const struct stat *out, const char *shown)
{
    if (S_ISREG(out->st_mode) && S_ISREG(input_stat.st_mode) && out->st_dev == input_stat.st_dev &&
        out->st_ino == input_stat.st_ino)
        error("output file %s is the file being read (%s)", strcmp(outname, "-") == 0 ? "standard output" : outname,
              shown);
}

// The output already open while the files of a -V list are read: each is
// checked against it before it is read.
static const struct dump_info *output_open;

static void check_open_output(const struct dump_info *di, const char *shown)
{
    struct stat st;
    if (di->p != nullptr && fstat(fileno(pcap_dump_file(di->p)), &st) == 0)
        refuse_writing_input(di->CurrentFileName, &st, shown);
}

// Opens a capture file ("-": standard input); list_on_stdin tells that the
// -V list is read from standard input, whose stream then keeps its buffer.
// shown is the name for diagnostics. Null when a stop signal came while the
// file (a FIFO without a writer yet) was being opened.
static pcap_t *open_file(const char *file, const char *shown, bool list_on_stdin)
{
    static char file_buf[READ_BUFFER_SIZE];
    static char stdin_buf[READ_BUFFER_SIZE];
    static bool stdin_set;
    char ebuf[PCAP_ERRBUF_SIZE];
    FILE *f;
    if (strcmp(file, "-") == 0) {
        f = stdin;
    } else {
        f = fopen(file, "rbe");
        if (f == nullptr && errno == EINTR && stop_requested)
            return nullptr;
        if (f == nullptr)
            error("%s: %s", shown_input(shown), strerror(errno));
    }
    if (fstat(fileno(f), &input_stat) != 0)
        error("%s: %s", shown_input(shown), strerror(errno));
    if (output_open != nullptr)
        check_open_output(output_open, shown_input(shown));
    if (!S_ISREG(input_stat.st_mode) && !(f == stdin && list_on_stdin))
        f = waiting_stream(f);
    if (f == stdin) {
        if (!stdin_set && !list_on_stdin) {
            setvbuf(f, stdin_buf, _IOFBF, sizeof(stdin_buf));
            stdin_set = true;
        }
    } else {
        setvbuf(f, strcmp(file, "-") == 0 ? stdin_buf : file_buf, _IOFBF, READ_BUFFER_SIZE);
    }
    __fsetlocking(f, FSETLOCKING_BYCALLER);
    pcap_t *p = pcap_fopen_offline(f, ebuf);
    if (p == nullptr && stop_requested)
        return nullptr;  // the stop ended the wait for the file's header
    if (p == nullptr)
        error("%s: %s", shown_input(shown), ebuf);
    reading_files = true;
    return p;
}

// Capture files are filtered here rather than by the library, so that the
// packets read are counted whether they pass or not.
struct file_filter {
    pcap_handler callback;
    u_char *user;
    const struct bpf_program *fcode;
    u_int base;  // packets_captured when the loop started
};

static void filter_file_packet(u_char *user, const struct pcap_pkthdr *h, const u_char *sp)
{
    auto *ff = (file_filter *)user;
    ++packets_read;
    if (pcap_offline_filter(ff->fcode, h, sp) == 0)
        return;
    ff->callback(ff->user, h, sp);
    if (remaining > 0 && packets_captured - ff->base >= (u_int)remaining)
        pcap_breakloop(pd);
}

// Answers, between packets, the requests that arrived while no packet was
// being handled (a request during a packet is answered right after it).
static void answer_requests(void)
{
    if (infoprint)
        info(0);
    if (stats_due) {
        stats_due = 0;
        struct pcap_stat stats;
        if (pd != nullptr && pcap_stats(pd, &stats) == 0) {
            fprintf(stderr, "Got %u\r", packets_captured);
            fflush(stderr);
        }
    }
}

// The capture loop over the open capture for the `remaining` packets (-1:
// no limit); a file is filtered by fcode on the way. The statistics signals
// break the loop when no packet is being handled; they are answered here and
// the loop goes on with the packets left. PCAP_ERROR_BREAK is returned only
// when a signal stopped the capture; a read that the stop interrupted is
// part of the stop, not an error.
static int run_loop(pcap_handler callback, u_char *user, const struct bpf_program *fcode)
{
    for (;;) {
        if (stop_requested)
            return PCAP_ERROR_BREAK;
        if (remaining == 0)
            return 0;
        u_int before = packets_captured;
        int status;
        if (reading_files) {
            file_filter ff = {callback, user, fcode, before};
            status = pcap_loop(pd, -1, filter_file_packet, (u_char *)&ff);
        } else {
            status = pcap_loop(pd, remaining, callback, user);
        }
        if (remaining > 0)
            remaining -= (int)(packets_captured - before);
        if (stop_requested && (status == PCAP_ERROR_BREAK || status == PCAP_ERROR))
            return PCAP_ERROR_BREAK;
        if (status != PCAP_ERROR_BREAK)
            return status;
        answer_requests();
    }
}

// A stop leaves in the kernel's buffer packets it has already counted as
// received by the filter. They are collected before the capture is closed,
// without waiting for new ones: the wait is only for those counted and not
// yet handed over, which the kernel passes on within the read time-out.
static void drain_live(pcap_handler callback, u_char *user)
{
    char ebuf[PCAP_ERRBUF_SIZE];
    if (pcap_setnonblock(pd, 1, ebuf) < 0)
        return;
    int fd = pcap_get_selectable_fd(pd);
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (remaining != 0) {
        u_int before = packets_captured;
        int n = pcap_dispatch(pd, remaining, callback, user);
        if (remaining > 0)
            remaining -= (int)(packets_captured - before);
        if (n < 0)
            break;  // an error, or a second stop
        if (n > 0)
            continue;
        struct pcap_stat st;
        if (pcap_stats(pd, &st) < 0 || st.ps_recv - st.ps_drop <= packets_captured)
            break;
        clock_gettime(CLOCK_MONOTONIC, &now);
        long waited_ms = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (fd < 0 || waited_ms > 1500)
            break;
        struct pollfd pfd = {fd, POLLIN, 0};
        poll(&pfd, 1, 50);
    }
}

static pcap_t *open_live(const char *device)
{
    char ebuf[PCAP_ERRBUF_SIZE];
    pcap_t *p = pcap_create(device, ebuf);
    if (p == nullptr)
        error("%s", ebuf);
    if (Jflag)
        show_tstamp_types_and_exit(device, p);
    if (pcap_can_set_rfmon(p) == 1)
        supports_monitor_mode = 1;
    int status = pcap_set_snaplen(p, gndo->ndo_snaplen);
    if (status != 0)
        error("%s: Can't set snapshot length: %s", device, pcap_statustostr(status));
    status = pcap_set_promisc(p, !gndo->ndo_pflag);
    if (status != 0)
        error("%s: Can't set promiscuous mode: %s", device, pcap_statustostr(status));
    if (gndo->ndo_Iflag) {
        status = pcap_set_rfmon(p, 1);
        if (status != 0)
            error("%s: Can't set monitor mode: %s", device, pcap_statustostr(status));
    }
    status = pcap_set_timeout(p, 1000);
    if (status != 0)
        error("%s: pcap_set_timeout failed: %s", device, pcap_statustostr(status));
    if (gndo->ndo_Bflag != 0) {
        status = pcap_set_buffer_size(p, gndo->ndo_Bflag);
        if (status != 0)
            error("%s: Can't set buffer size: %s", device, pcap_statustostr(status));
    }
    if (gndo->ndo_jflag != -1) {
        status = pcap_set_tstamp_type(p, gndo->ndo_jflag);
        // An unsupported type is a warning from libpcap, not a failure.
        if (status < 0)
            error("%s: Can't set time stamp type: %s", device, pcap_statustostr(status));
        else if (status > 0)
            warning("%s: %s", device, pcap_statustostr(status));
    }
    status = pcap_activate(p);
    if (status < 0) {
        const char *cp = pcap_geterr(p);
        if (status == PCAP_ERROR)
            error("%s", cp);
        else if ((status == PCAP_ERROR_NO_SUCH_DEVICE || status == PCAP_ERROR_PERM_DENIED) && *cp != '\0')
            error("%s: %s\n(%s)", device, pcap_statustostr(status), cp);
        else
            error("%s: %s", device, pcap_statustostr(status));
    } else if (status > 0) {
        const char *cp = pcap_geterr(p);
        if (status == PCAP_WARNING)
            warning("%s", cp);
        else if (status == PCAP_WARNING_PROMISC_NOTSUP && *cp != '\0')
            warning("%s: %s\n(%s)", device, pcap_statustostr(status), cp);
        else
            warning("%s: %s", device, pcap_statustostr(status));
    }
    if (Pflag != -1 && pcap_setdirection(p, (pcap_direction_t)Pflag) != 0)
        error("%s: pcap_setdirection() failed: %s", device, pcap_geterr(p));
    return p;
}

// ---- the command line ----------------------------------------------------------

// What the command line gives beyond the options record.
struct options {
    char *device = nullptr;     // -i, else the default device
    char *RFileName = nullptr;  // -r
    char *VFileName = nullptr;  // -V
    char *WFileName = nullptr;  // -w
    char *infile = nullptr;     // -F
    char *username = nullptr;   // -Z
    int cnt = -1;               // -c, per input file (-1: no limit)
    char **filter_words;        // the words after the options
};

// The values of options; an invalid one is fatal at once, before the options
// after it are looked at. -B, -c, -C, -G and -W are read as atoi reads them.
static int buffer_size_arg(const char *arg)
{
    long long v;
    if (!atoi_checked(arg, &v) || v * 1024 > INT_MAX || v * 1024 <= 0)
        error("invalid packet buffer size %s", arg);
    return (int)(v * 1024);
}

static int count_arg(const char *arg)
{
    long long v;
    if (!atoi_checked(arg, &v) || v <= 0)
        error("invalid packet count %s", arg);
    return (int)v;
}

static int file_size_arg(const char *arg)
{
    long long v;
    if (!atoi_checked(arg, &v) || v * 1000000 > INT_MAX || v < 0)
        error("invalid file size %s", arg);
    return (int)(v * 1000000);
}

static void set_rotation_interval(const char *arg)
{
    long long v;
    if (!atoi_checked(arg, &v) || v < 0)
        error("invalid number of seconds %s", arg);
    gndo->ndo_Gflag = (int)v;
    gndo->ndo_Gflag_count = 0;
    struct timeval now;
    if (gettimeofday(&now, nullptr) != 0)
        error("main: can't get current time: %s", strerror(errno));
    gndo->ndo_Gflag_time = now.tv_sec;
}

static void set_file_count(const char *arg)
{
    long long v;
    if (!atoi_checked(arg, &v) || v < 0)
        error("invalid number of output files %s", arg);
    gndo->ndo_Wflag = (int)v;
    gndo->ndo_WflagChars = getWflagChars(gndo->ndo_Wflag);
}

static char *device_arg(char *arg)
{
    if (strcmp(arg, "0") == 0)
        error("Invalid adapter index");
    return all_decimal(arg) ? device_by_index(arg) : arg;
}

static int tstamp_type_arg(const char *arg)
{
    int type = pcap_tstamp_type_name_to_val(arg);
    if (type < 0)
        error("invalid time stamp type %s", arg);
    return type;
}

static int direction_arg(const char *arg)
{
    if (strcasecmp(arg, "in") == 0)
        return PCAP_D_IN;
    if (strcasecmp(arg, "out") == 0)
        return PCAP_D_OUT;
    if (strcasecmp(arg, "inout") == 0)
        return PCAP_D_INOUT;
    error("unknown capture direction `%s'", arg);
}

static int snaplen_arg(const char *arg)
{
    char *end;
    errno = 0;
    long n = strtol(arg, &end, 0);
    if (arg == end || *end != '\0' || errno != 0 || n < 0 || n > 65535)
        error("invalid snaplen %s", arg);
    return n == 0 ? 65535 : (int)n;
}

static int packet_type_arg(const char *arg)
{
    int t = 0;
    for (const auto &pt : packet_types)
        if (strcasecmp(arg, pt.name) == 0)
            t = pt.type;
    if (t == 0)
        error("unknown packet type `%s'", arg);
    return t;
}

static void set_dlt(char *arg)
{
    gndo->ndo_dltname = arg;
    gndo->ndo_dlt = pcap_datalink_name_to_val(arg);
    if (gndo->ndo_dlt < 0)
        error("invalid data link type %s", gndo->ndo_dltname);
}

static char *copy_arg(const char *arg)
{
    char *copy = strdup(arg);
    if (copy == nullptr)
        error("malloc");
    return copy;
}

// One option, in command-line order; -D, -h and unknown letters end the run.
static void parse_option(int op, char *arg, options &opt)
{
    dissect_options *ndo = gndo;
    switch (op) {
    case 'a': break;
    case 'A': ++ndo->ndo_Aflag; break;
    case 'b': ++ndo->ndo_bflag; break;
    case 'B': ndo->ndo_Bflag = buffer_size_arg(arg); break;
    case 'c': opt.cnt = count_arg(arg); break;
    case 'C': ndo->ndo_Cflag = file_size_arg(arg); break;
    case 'd': ++dflag; break;
    case 'D': list_devices_and_exit();
    case 'e': ++ndo->ndo_eflag; break;
    case 'E': ndo->ndo_espsecret = take_secret(arg); break;
    case 'f': ++ndo->ndo_fflag; break;
    case 'F': opt.infile = arg; break;
    case 'G': set_rotation_interval(arg); break;
    case 'h': usage();
    case 'H': ++ndo->ndo_Hflag; break;
    case 'i': opt.device = device_arg(arg); break;
    case 'I': ++ndo->ndo_Iflag; break;
    case 'j': ndo->ndo_jflag = tstamp_type_arg(arg); break;
    case 'J': ++Jflag; break;
    case 'K': ++ndo->ndo_Kflag; break;
    case 'l': setvbuf(stdout, stdout_buf, _IOLBF, sizeof(stdout_buf)); break;
    case 'L': ++Lflag; break;
    case 'm':
        fprintf(stderr, "%s: ignoring option `-m %s' ", program_name, arg);
        fprintf(stderr, "(no libsmi support)\n");
        break;
    case 'M': ndo->ndo_sigsecret = take_secret(arg); break;
    case 'n': ++ndo->ndo_nflag; break;
    case 'N': ++ndo->ndo_Nflag; break;
    case 'O': ndo->ndo_Oflag = 0; break;
    case 'p': ++ndo->ndo_pflag; break;
    case 'P': Pflag = direction_arg(arg); break;
    case 'q':
        ++ndo->ndo_qflag;
        ++ndo->ndo_suppress_default_print;
        break;
    case 'r': opt.RFileName = arg; break;
    case 'R': ndo->ndo_Rflag = 0; break;
    case 's': ndo->ndo_snaplen = snaplen_arg(arg); break;
    case 'S': ++ndo->ndo_Sflag; break;
    case 't': ++ndo->ndo_tflag; break;
    case 'T': ndo->ndo_packettype = packet_type_arg(arg); break;
    case 'u': ++ndo->ndo_uflag; break;
    case 'U': ++ndo->ndo_Uflag; break;
    case 'v': ++ndo->ndo_vflag; break;
    case 'V': opt.VFileName = arg; break;
    case 'w': opt.WFileName = arg; break;
    case 'W': set_file_count(arg); break;
    case 'x':
        ++ndo->ndo_xflag;
        ++ndo->ndo_suppress_default_print;
        break;
    case 'X':
        ++ndo->ndo_Xflag;
        ++ndo->ndo_suppress_default_print;
        break;
    case 'y': set_dlt(arg); break;
    case 'z': zflag = copy_arg(arg); break;
    case 'Z': opt.username = copy_arg(arg); break;
    default: usage();
    }
}

static options parse_options(int argc, char **argv)
{
    options opt;
    int op;
    opterr = 0;
    while ((op = getopt(argc, argv, "aAbB:c:C:dDeE:fF:G:hHi:Ij:JKlLm:M:nNOpP:qr:Rs:StT:uUvV:w:W:xXy:Yz:Z:")) != -1)
        parse_option(op, optarg, opt);
    opt.filter_words = &argv[optind];
    return opt;
}

// The checks between options, once all are read.
static void check_options(const options &opt)
{
    if (gndo->ndo_tflag > 5)
        error("only -t, -tt, -ttt, -tttt and -ttttt are supported");
    if (gndo->ndo_tflag == 0 || gndo->ndo_tflag == 4)
        thiszone = gmt2local(0);
    if (gndo->ndo_fflag != 0 && (opt.VFileName != nullptr || opt.RFileName != nullptr))
        error("-f can not be used with -V or -r");
    if (opt.VFileName != nullptr && opt.RFileName != nullptr)
        error("-V and -r are mutually exclusive.");
    if (opt.WFileName != nullptr && gndo->ndo_Gflag != 0) {
        const name_period *period = finest_period(opt.WFileName);
        if (period == nullptr)
            warning("%s has no time conversion: each -G interval overwrites it", opt.WFileName);
        else if (period->seconds > gndo->ndo_Gflag)
            warning("%s changes only every %s: each -G interval within that overwrites it", opt.WFileName,
                    period->text);
    }
}

// ---- the capture source, the filter and the output -----------------------------

// The capture being run and what its loop needs.
struct capture {
    bool live;
    bool list_on_stdin = false;      // the list was read from standard input
    const char *file = nullptr;      // the capture file being read
    const char *shown = nullptr;     // its name for diagnostics
    std::string r_shown;             // the -r name as diagnostics show it
    bpf_u_int32 localnet = 0, netmask = 0;
    int first_dlt;                   // of the first input: every -V file must have it with -w
    char *cmdbuf = nullptr;          // the filter text
    struct bpf_program fcode;
    bool printing;                   // else writing (-w)
    pcap_handler callback;
    u_char *user;
    struct print_info printinfo;
    struct dump_info dumpinfo;
};

// A live capture: the device (libpcap's first when -i is not given), then
// the handle, set up and activated.
static void open_device(options &opt)
{
    if (opt.device == nullptr) {
        pcap_if_t *devs;
        char ebuf[PCAP_ERRBUF_SIZE];
        if (pcap_findalldevs(&devs, ebuf) < 0)
            error("%s", ebuf);
        if (devs == nullptr)
            error("no suitable device found");
        opt.device = copy_arg(devs->name);
        pcap_freealldevs(devs);
    }
    pd = open_live(opt.device);
}

// The steps of a live capture that follow the privileges: -L, -y, the
// snapshot length libpcap settled on, and the network for the filter.
static void set_up_device(const options &opt, capture &cap)
{
    if (Lflag)
        show_dlts_and_exit(opt.device, pd);
    if (gndo->ndo_dlt >= 0) {
        if (pcap_set_datalink(pd, gndo->ndo_dlt) < 0)
            error("%s", pcap_geterr(pd));
        fprintf(stderr, "%s: data link type %s\n", program_name, gndo->ndo_dltname);
        fflush(stderr);
    }
    int i = pcap_snapshot(pd);
    if (gndo->ndo_snaplen < i) {
        warning("snaplen raised from %d to %d", gndo->ndo_snaplen, i);
        gndo->ndo_snaplen = i;
    }
    char ebuf[PCAP_ERRBUF_SIZE];
    if (pcap_lookupnet(opt.device, &cap.localnet, &cap.netmask, ebuf) < 0) {
        cap.localnet = 0;
        cap.netmask = 0;
        warning("%s", ebuf);
    }
}

// -r, or the first file of the -V list, which is read whole here.
static void open_first_file(const options &opt, capture &cap)
{
    cap.file = opt.RFileName;
    if (opt.VFileName != nullptr) {
        cap.list_on_stdin = strcmp(opt.VFileName, "-") == 0;
        FILE *VFile = cap.list_on_stdin ? stdin : fopen(opt.VFileName, "re");
        if (VFile == nullptr)
            error("Unable to open file: %s\n", strerror(errno));
        read_list(VFile);
        if (VFile != stdin)
            fclose(VFile);
        if (list_files.empty())
            error("Nothing in %s\n", opt.VFileName);
        cap.file = list_files[0].name.c_str();
        cap.shown = list_files[0].shown.c_str();
        list_next = 1;
    } else {
        cap.r_shown = shown_text(cap.file);
        cap.shown = cap.r_shown.c_str();
    }
    pd = open_file(cap.file, cap.shown, cap.list_on_stdin);
    if (pd == nullptr)
        _exit(0);  // a stop during start-up
    print_reading_line(cap.shown, pd);
}

// The filter text, compiled for the capture; -d prints the program and exits.
static void compile_filter(const options &opt, capture &cap)
{
    cap.cmdbuf = opt.infile != nullptr ? read_infile(opt.infile) : copy_argv(opt.filter_words);
    if (pcap_compile(pd, &cap.fcode, cap.cmdbuf, gndo->ndo_Oflag, cap.netmask) < 0)
        error("%s", pcap_geterr(pd));
    if (dflag) {
        bpf_dump(&cap.fcode, dflag);
        pcap_close(pd);
        exit_after_output();
    }
}

static void install_signals(void)
{
    setsignal(SIGPIPE, cleanup);
    setsignal(SIGTERM, cleanup);
    setsignal(SIGINT, cleanup);
    setsignal(SIGCHLD, child_cleanup);
    sighandler_fn oldhandler = setsignal(SIGHUP, cleanup);
    if (oldhandler != SIG_DFL && oldhandler != SIG_ERR)
        setsignal(SIGHUP, oldhandler);
}

// -Z: a run started by root goes on as that user.
static void drop_privileges(options &opt)
{
    if ((getuid() == 0 || geteuid() == 0) && opt.username != nullptr)
        droproot(opt.username, nullptr);
    free(opt.username);
    opt.username = nullptr;
}

// A device filters in the kernel; a capture file is filtered in the loop
// (run_loop).
static void set_filter(capture &cap)
{
    if (cap.live && pcap_setfilter(pd, &cap.fcode) < 0)
        error("%s", pcap_geterr(pd));
}

// Every input of the run, for the writer to hold its outputs against: the
// -r file, or every file of the -V list.
static void note_inputs(const capture &cap)
{
    if (list_files.empty())
        note_input(cap.file, shown_input(cap.shown));
    for (const list_entry &e : list_files)
        note_input(e.name.c_str(), shown_input(e.shown.c_str()));
    savefile_set_inputs(input_ids.data(), input_ids.size());
}

// The writer with -w, else the printer for the capture's link type; and the
// statistics signals.
static void open_output(const options &opt, capture &cap)
{
    cap.printing = opt.WFileName == nullptr;
    if (!cap.printing) {
        if (!cap.live)
            output_open = &cap.dumpinfo;
        cap.callback = savefile_open(&cap.dumpinfo, pd, opt.WFileName, zflag);
        cap.user = (u_char *)&cap.dumpinfo;
        if (gndo->ndo_vflag > 0) {
            setsignal(SIGALRM, verbose_stats_dump);
            alarm(1);
        }
    } else {
        cap.printinfo = get_print_info(pcap_datalink(pd));
        cap.callback = print_packet;
        cap.user = (u_char *)&cap.printinfo;
    }
    info_hook = info;
    setsignal(SIGUSR1, requestinfo);
}

static void print_listening(const options &opt, const capture &cap)
{
    if (cap.printing && gndo->ndo_vflag == 0)
        fprintf(stderr, "%s: verbose output suppressed, use -v or -vv for full protocol decode\n", program_name);
    else
        fprintf(stderr, "%s: ", program_name);
    int dlt = pcap_datalink(pd);
    const char *name = pcap_datalink_val_to_name(dlt);
    if (name != nullptr)
        fprintf(stderr, "listening on %s, link-type %s (%s), capture size %u bytes\n", opt.device, name,
                pcap_datalink_val_to_description(dlt), (unsigned)gndo->ndo_snaplen);
    else
        fprintf(stderr, "listening on %s, link-type %u, capture size %u bytes\n", opt.device, dlt,
                (unsigned)gndo->ndo_snaplen);
    fflush(stderr);
}

// ---- the run ---------------------------------------------------------------------

static void close_capture(void)
{
    pcap_t *p = pd;
    pd = nullptr;
    pcap_close(p);
}

// Broken by a signal: the run ends here, with what the kernel already holds.
// No capture is open when the stop came while the next file was opened.
static void end_on_stop(capture &cap)
{
    if (cap.live)
        drain_live(cap.callback, cap.user);
    if (cap.printing) {
        putchar('\n');
        fflush(stdout);
    }
    info(1);
    if (pd != nullptr)
        close_capture();
}

// The end of one loop that was not stopped; status is the loop's.
static void end_of_loop(const capture &cap, int status)
{
    if (cap.printing)
        fflush(stdout);
    if (status == -1)
        fprintf(stderr, "%s: pcap_loop: %s\n", program_name, pcap_geterr(pd));
    if (cap.live)
        info(1);
    close_capture();
}

// The next file of a -V list, opened, filtered and ready for its loop;
// false at the end of the list, or when a stop came while it was opened.
static bool open_next_file(capture &cap)
{
    if (list_next >= list_files.size())
        return false;
    cap.file = list_files[list_next].name.c_str();
    cap.shown = list_files[list_next].shown.c_str();
    list_next++;
    pd = open_file(cap.file, cap.shown, cap.list_on_stdin);
    if (pd == nullptr)
        return false;
    if (cap.printing) {
        cap.printinfo = get_print_info(pcap_datalink(pd));
    } else {
        if (pcap_datalink(pd) != cap.first_dlt)
            error("%s: new dlt does not match original", cap.shown);
        // Rotated files are opened on the capture now open.
        cap.dumpinfo.pd = pd;
    }
    print_reading_line(cap.shown, pd);
    pcap_freecode(&cap.fcode);
    if (pcap_compile(pd, &cap.fcode, cap.cmdbuf, gndo->ndo_Oflag, cap.netmask) < 0)
        error("%s", pcap_geterr(pd));
    return true;
}

// The capture loop, once per input file. Returns whether the loop of any
// file failed.
static bool run(const options &opt, capture &cap)
{
    bool failed = false;
    for (;;) {
        remaining = opt.cnt;
        int status = run_loop(cap.callback, cap.user, &cap.fcode);
        if (status == PCAP_ERROR_BREAK) {
            end_on_stop(cap);
            return failed;
        }
        end_of_loop(cap, status);
        if (status == -1)
            failed = true;
        if (!open_next_file(cap)) {
            if (stop_requested)
                end_on_stop(cap);
            return failed;
        }
    }
}

[[noreturn]] static void finish(capture &cap, bool failed)
{
    free(cap.cmdbuf);
    if (!cap.printing)
        savefile_close(&cap.dumpinfo);
    exit(stdout_written() && !failed ? 0 : 1);
}

// A standard descriptor that is closed would be taken by the next file
// opened (a capture being written would then receive the diagnostics).
// It is pointed at /dev/null, open for the other direction only, so that
// using it still fails as using a closed descriptor does.
static void fill_standard_descriptors(void)
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is the one being filled.
        if (open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) != fd)
            _exit(1);
    }
}

// Standard output goes through a stream of our own over descriptor 1, whose
// writes keep the error of the one that failed.
static ssize_t stdout_write(void *, const char *buf, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(STDOUT_FILENO, buf + done, size - done);
        if (n < 0 && errno == EINTR && !stop_requested)
            continue;
        if (n <= 0) {
            if (stdout_errno == 0)
                stdout_errno = n < 0 ? errno : EIO;
            return (ssize_t)done;
        }
        done += (size_t)n;
    }
    return (ssize_t)done;
}

// For ftell: the size test of -C on "-w -".
static int stdout_seek(void *, off64_t *pos, int whence)
{
    off64_t r = lseek64(STDOUT_FILENO, *pos, whence);
    if (r < 0)
        return -1;
    *pos = r;
    return 0;
}

static void own_stdout(void)
{
    cookie_io_functions_t io = {nullptr, stdout_write, stdout_seek, nullptr};
    FILE *f = fopencookie(nullptr, "w", io);
    if (f == nullptr)
        error("fopencookie: %s", strerror(errno));
    stdout = f;
}

static void start_up(const char *argv0)
{
    fill_standard_descriptors();
    dissect_options_defaults(gndo);
    const char *cp = strrchr(argv0, '/');
    program_name = cp != nullptr ? cp + 1 : argv0;

    // Packet output is fully buffered in a large buffer of our own; -l
    // switches to line buffering.
    own_stdout();
    setvbuf(stdout, stdout_buf, _IOFBF, sizeof(stdout_buf));
    // One thread: no stream lock around each of the many small writes.
    __fsetlocking(stdout, FSETLOCKING_BYCALLER);

    char ebuf[PCAP_ERRBUF_SIZE];
    if (abort_on_misalignment(ebuf, sizeof(ebuf)) < 0)
        error("%s", ebuf);
}

int main(int argc, char **argv)
{
    start_up(argv[0]);
    install_signals();
    options opt = parse_options(argc, argv);
    check_options(opt);

    capture cap;
    cap.live = opt.RFileName == nullptr && opt.VFileName == nullptr;
    if (cap.live) {
        open_device(opt);
        give_up_privileges();
        set_up_device(opt, cap);
    } else {
        give_up_privileges();
        open_first_file(opt, cap);
    }
    cap.first_dlt = pcap_datalink(pd);

    compile_filter(opt, cap);
    init_addrtoname(cap.localnet, cap.netmask);
    init_checksum();
    // The -E secrets: read before -Z gives up root and before any packet.
    esp_load_secrets(gndo);
    drop_privileges(opt);
    set_filter(cap);
    if (!cap.live)
        note_inputs(cap);
    starting = 0;
    open_output(opt, cap);
    if (cap.live)
        print_listening(opt, cap);

    bool failed = run(opt, cap);
    finish(cap, failed);
}

// ---- signals and statistics --------------------------------------------------

// The handlers only set flags and break the loop: the main flow prints.
static void cleanup(int sig)
{
    // Nothing is open that a stop would have to finish yet.
    if (starting && sig != SIGPIPE)
        _exit(0);
    int saved = errno;
    alarm(0);
    stop_requested = 1;
    pcap_t *p = pd;
    if (p != nullptr)
        pcap_breakloop(p);
    errno = saved;
}

static void child_cleanup(int)
{
    savefile_children_ended();
}

static void requestinfo(int)
{
    int saved = errno;
    infoprint = 1;
    pcap_t *p = pd;
    if (!infodelay && p != nullptr)
        pcap_breakloop(p);
    errno = saved;
}

static void verbose_stats_dump(int)
{
    int saved = errno;
    pcap_t *p = pd;
    if (!infodelay && p != nullptr) {
        stats_due = 1;
        pcap_breakloop(p);
    }
    alarm(1);
    errno = saved;
}

static const char *plural(u_int n)
{
    return n == 1 ? "" : "s";
}

static void info(int verbose)
{
    struct pcap_stat stats;
    infoprint = 0;
    // Packet lines printed so far come first, so counters never land inside one.
    fflush(stdout);
    stats.ps_ifdrop = 0;
    if (reading_files) {
        // Nothing is dropped reading a file; the filter saw every packet read.
        stats.ps_recv = packets_read;
        stats.ps_drop = 0;
    } else if (pd == nullptr || pcap_stats(pd, &stats) < 0) {
        fprintf(stderr, "pcap_stats: %s\n", pd != nullptr ? pcap_geterr(pd) : "no capture");
        return;
    }
    if (!verbose)
        fprintf(stderr, "%s: ", program_name);
    fprintf(stderr, "%u packet%s captured", packets_captured, plural(packets_captured));
    fputs(verbose ? "\n" : ", ", stderr);
    fprintf(stderr, "%u packet%s received by filter", stats.ps_recv, plural(stats.ps_recv));
    fputs(verbose ? "\n" : ", ", stderr);
    fprintf(stderr, "%u packet%s dropped by kernel", stats.ps_drop, plural(stats.ps_drop));
    if (stats.ps_ifdrop != 0) {
        if (!verbose)
            fputs(", ", stderr);
        else
            putc('\n', stderr);
        fprintf(stderr, "%u packet%s dropped by interface\n", stats.ps_ifdrop, plural(stats.ps_ifdrop));
    } else {
        putc('\n', stderr);
    }
    fflush(stderr);
}
