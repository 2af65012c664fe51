// The capture-file writer: names, rotation by size and time, the -z command.
//
// A capture written here loses nothing it kept: every write, flush and close
// is checked, and a failure ends the run with status 1 rather than leaving a
// short file behind a successful exit; the file is cut back to its last whole
// record, so what reached it stays readable.
#include "savefile.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "print.h"

#define MAX_NAME_CHARS 1024  // the name buffers hold this many characters and a NUL

static const char *zcommand;

// -z commands still running, with the file each was given: a file is not
// reopened (and truncated) while its command may still be reading it. The
// commands are reaped here, not in the SIGCHLD handler, so that each one's
// status reaches its report.
struct command_run {
    pid_t pid;
    std::string name;
};
static std::vector<command_run> commands;
static volatile sig_atomic_t children_ended;  // set by the SIGCHLD handler

// Where the file being written can be cut back to when a write fails, so that
// it ends with its last whole record and stays readable. The stream's buffer
// is written out only at the end of a record (write_packet), so after each
// flush that succeeds the file ends with a whole record; the ends of the
// records handed to the stream since then are kept, to find the last one
// that reached the file when a flush fails part way.
#define MAX_ENDS 16384  // records between two flushes at most
static struct {
    int fd;                   // -1: not cut (standard output, a pipe, a device)
    off_t flushed;            // the file's size after the last flush that succeeded
    uint32_t ends[MAX_ENDS];  // record ends since then, from flushed on
    int n_ends;
} cut = {-1, 0, {}, 0};

[[noreturn]] static void name_too_long(void)
{
    error("too many output files or filename is too long (> %d)", MAX_NAME_CHARS);
}

void MakeFilename(char *buffer, const char *orig_name, int cnt, int max_chars)
{
    char *filename = (char *)malloc(MAX_NAME_CHARS + 1);
    if (filename == nullptr)
        error("Makefilename: malloc");

    if (gndo->ndo_Gflag != 0) {
        struct tm *t = localtime(&gndo->ndo_Gflag_time);
        if (t == nullptr)
            error("MakeTimedFilename: localtime");
        // strftime gives 0 when the expansion does not fit; its buffer is then
        // undefined, so a cut name is never used.
        if (strftime(filename, MAX_NAME_CHARS + 1, orig_name, t) == 0 && orig_name[0] != '\0')
            name_too_long();
    } else {
        if (strlen(orig_name) > MAX_NAME_CHARS)
            name_too_long();
        strcpy(filename, orig_name);
    }

    if (cnt == 0 && max_chars == 0) {
        strcpy(buffer, filename);
    } else {
        int n = snprintf(buffer, MAX_NAME_CHARS + 1, "%s%0*d", filename, max_chars, cnt);
        if (n < 0 || n > MAX_NAME_CHARS)
            name_too_long();
    }
    free(filename);
}

static const char *shown_name(const char *name)
{
    return strcmp(name, "-") == 0 ? "standard output" : name;
}

[[noreturn]] static void write_failed(const char *name, int err)
{
    error("error writing %s: %s", shown_name(name), strerror(err != 0 ? err : EIO));
}

static const struct input_file *inputs;
static size_t n_inputs;

void savefile_set_inputs(const struct input_file *in, size_t n)
{
    inputs = in;
    n_inputs = n;
}

// Opening an output truncates it: a name that is one of the files being read
// (by any path or link) is refused before it is opened, the input untouched.
static void refuse_input(const char *name)
{
    struct stat st;
    if (n_inputs == 0)
        return;
    if (strcmp(name, "-") == 0 ? fstat(STDOUT_FILENO, &st) != 0 : stat(name, &st) != 0)
        return;  // a file that does not exist yet is no input
    if (!S_ISREG(st.st_mode))
        return;
    for (size_t i = 0; i < n_inputs; i++)
        if (inputs[i].dev == st.st_dev && inputs[i].ino == st.st_ino)
            error("output file %s is the file being read (%s)", shown_name(name), inputs[i].shown);
}

// A new file: its header, in the stream's buffer, is the first whole piece.
static void track_file(FILE *f)
{
    struct stat st;
    cut.fd = f != stdout && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) ? fileno(f) : -1;
    cut.flushed = 0;
    cut.ends[0] = (uint32_t)sizeof(struct pcap_file_header);
    cut.n_ends = 1;
}

static void flushed_whole(void)
{
    if (cut.n_ends > 0)
        cut.flushed += cut.ends[cut.n_ends - 1];
    cut.n_ends = 0;
}

// After a failed write: the file is cut back to the end of the last whole
// record that reached it; with not even its header whole, to nothing. The
// bytes still in the stream are dropped, or the flush at exit would write
// them past the cut.
static void cut_back(FILE *f)
{
    if (cut.fd < 0)
        return;
    __fpurge(f);
    struct stat st;
    if (fstat(cut.fd, &st) != 0 || st.st_size < cut.flushed)
        return;  // not as written: left alone
    off_t end = cut.flushed;
    for (int i = cut.n_ends - 1; i >= 0; i--) {
        if (cut.flushed + cut.ends[i] <= st.st_size) {
            end = cut.flushed + cut.ends[i];
            break;
        }
    }
    // The run fails whatever the result.
    if (end < st.st_size && ftruncate(cut.fd, end) != 0)
        return;
}

// A write to the file being written failed: the file keeps its whole records
// and the run ends.
[[noreturn]] static void dump_failed(FILE *f, const char *name)
{
    int err = errno;
    cut_back(f);
    write_failed(name, err);
}

static pcap_dumper_t *open_dump(pcap_t *pd, const char *name)
{
    FILE *f;
    refuse_input(name);
    if (strcmp(name, "-") == 0) {
        f = stdout;
    } else {
        // Close-on-exec: the -z commands get no descriptor of ours.
        f = fopen(name, "wbe");
        if (f == nullptr)
            error("%s: %s", name, strerror(errno));
        // Large writes through a buffer of our own (glibc takes a size only
        // together with a buffer): the default block-sized one costs a system
        // call every few packets. One file is open at a time.
        static char dump_buf[1 << 20];
        setvbuf(f, dump_buf, _IOFBF, sizeof(dump_buf));
    }
    // One thread: the stream needs no lock around every write.
    __fsetlocking(f, FSETLOCKING_BYCALLER);
    pcap_dumper_t *d = pcap_dump_fopen(pd, f);
    if (d == nullptr)
        error("%s", pcap_geterr(pd));
    track_file(f);
    return d;
}

// libpcap's dumper is the stream itself: closing the stream here, instead of
// pcap_dump_close, is what lets the result of the close be checked.
static void close_dump(const char *name, pcap_dumper_t *d)
{
    FILE *f = pcap_dump_file(d);
    errno = 0;
    if (fflush(f) != 0 || ferror(f))
        dump_failed(f, name);
    if (f == stdout)
        return;  // standard output is checked once more at exit
    cut.fd = -1;
    if (fclose(f) != 0)
        write_failed(name, errno);
}

// Bytes the stream's buffer can still take.
static inline size_t stream_room(FILE *f)
{
#ifdef __GLIBC__
    return (size_t)(f->_IO_write_end - f->_IO_write_ptr);
#else
    return __fbufsize(f) - __fpending(f);
#endif
}

// Appends to the stream's buffer while it has room (glibc keeps its write
// pointers public for the putc macro), through the library otherwise.
static inline void put_bytes(FILE *f, const void *p, size_t n)
{
#ifdef __GLIBC__
    if (stream_room(f) >= n) {
        memcpy(f->_IO_write_ptr, p, n);
        f->_IO_write_ptr += n;
        return;
    }
#endif
    fwrite_unlocked(p, 1, n, f);
}

// A record as the library's dumper writes it: the 16-byte header in this
// host's byte order, then the captured bytes.
static void write_packet(struct dump_info *di, const struct pcap_pkthdr *h, const u_char *sp)
{
    FILE *f = pcap_dump_file(di->p);
    uint32_t hdr[4] = {(uint32_t)h->ts.tv_sec, (uint32_t)h->ts.tv_usec, h->caplen, h->len};
    size_t n = sizeof(hdr) + h->caplen;
    errno = 0;
    if (cut.fd >= 0) {
        // A record that does not fit in what is left of the buffer: the
        // buffer is written out first, so it ends at a record end.
        if (stream_room(f) < n || cut.n_ends == MAX_ENDS) {
            if (fflush_unlocked(f) != 0)
                dump_failed(f, di->CurrentFileName);
            flushed_whole();
        }
    }
    put_bytes(f, hdr, sizeof(hdr));
    put_bytes(f, sp, h->caplen);
    if (ferror_unlocked(f))
        dump_failed(f, di->CurrentFileName);
    if (cut.fd >= 0) {
        uint32_t last = cut.n_ends > 0 ? cut.ends[cut.n_ends - 1] : 0;
        cut.ends[cut.n_ends++] = last + (uint32_t)n;
    }
    if (gndo->ndo_Uflag) {
        if (pcap_dump_flush(di->p) != 0)
            dump_failed(f, di->CurrentFileName);
        flushed_whole();
    }
}

void savefile_children_ended(void)
{
    children_ended = 1;
}

static void report_command(const command_run &c, int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        warning("-z command %s on %s exited with status %d", zcommand, c.name.c_str(), WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        warning("-z command %s on %s was killed by signal %d", zcommand, c.name.c_str(), WTERMSIG(status));
}

// Reaps the commands that have ended, reporting those that failed.
static void collect_commands(void)
{
    children_ended = 0;
    for (size_t i = 0; i < commands.size();) {
        int status;
        pid_t r = waitpid(commands[i].pid, &status, WNOHANG);
        if (r == 0) {
            i++;
            continue;
        }
        if (r == commands[i].pid)
            report_command(commands[i], status);
        commands.erase(commands.begin() + (long)i);
    }
}

// A ring of files wraps onto names already used: before such a file is
// truncated, the command still working on it is waited for. A stop signal
// ends the wait (the command is left running, as at any other stop) and
// false is returned: the file must not be reopened. The wait polls, so a
// signal that lands just before a blocking wait cannot be missed.
static bool wait_for_commands_on(const char *name)
{
    for (;;) {
        collect_commands();
        bool busy = false;
        for (const command_run &c : commands)
            busy = busy || c.name == name;
        if (!busy)
            return true;
        if (stop_requested)
            return false;
        struct timespec ts = {0, 20 * 1000 * 1000};
        nanosleep(&ts, nullptr);
    }
}

void compress_savefile(const char *filename)
{
    collect_commands();
    // A relative name that begins with "-" would reach the command as an option.
    std::string arg = filename[0] == '-' ? std::string("./") + filename : std::string(filename);
    pid_t child = fork();
    if (child == -1) {
        warning("compress_savefile: fork failed: %s", strerror(errno));
        return;
    }
    if (child != 0) {
        commands.push_back({child, filename});
        return;
    }
    // The child. It leaves through _exit, so no stdio buffer copied from the
    // parent is written a second time; the command gets the standard
    // descriptors only, not the capture's.
    setpriority(PRIO_PROCESS, 0, 19);
    if (close_range(3, ~0U, 0) != 0) {
        long max = sysconf(_SC_OPEN_MAX);
        for (long fd = 3; fd < (max > 0 ? max : 1024); fd++)
            close((int)fd);
    }
    execlp(zcommand, zcommand, arg.c_str(), (char *)nullptr);
    fprintf(stderr, "compress_savefile:execlp(%s, %s): %s\n", zcommand, arg.c_str(), strerror(errno));
    _exit(1);
}

// Closes the current file, hands it to -z, and names the next one.
static void close_and_hand_over(struct dump_info *di)
{
    close_dump(di->CurrentFileName, di->p);
    di->p = nullptr;
    if (zcommand != nullptr)
        compress_savefile(di->CurrentFileName);
}

static void open_next(struct dump_info *di, int cnt, int max_chars)
{
    free(di->CurrentFileName);
    di->CurrentFileName = (char *)malloc(MAX_NAME_CHARS + 1);
    if (di->CurrentFileName == nullptr)
        error("dump_packet_and_trunc: malloc");
    MakeFilename(di->CurrentFileName, di->WFileName, cnt, max_chars);
    if (!wait_for_commands_on(di->CurrentFileName))
        return;  // stopping: di->p stays null and nothing more is written
    di->p = open_dump(di->pd, di->CurrentFileName);
}

// Moves to the next file when the interval (-G) or the size (-C) says so.
// A stop during the wait for a -z command leaves no file open (di->p null).
static void rotate_if_due(struct dump_info *di)
{
    dissect_options *ndo = gndo;

    if (ndo->ndo_Gflag != 0) {
        time_t now = time(nullptr);
        if (now == (time_t)-1)
            error("dump_and_trunc_packet: can't get current_time: %s", strerror(errno));
        if (now - ndo->ndo_Gflag_time >= ndo->ndo_Gflag) {
            ndo->ndo_Gflag_time = now;
            ++ndo->ndo_Gflag_count;
            close_and_hand_over(di);
            if (ndo->ndo_Cflag == 0 && ndo->ndo_Wflag > 0 && ndo->ndo_Gflag_count >= ndo->ndo_Wflag) {
                collect_commands();
                fprintf(stderr, "Maximum file limit reached: %d\n", ndo->ndo_Wflag);
                exit(0);
            }
            // With -C the number in the name starts again at 0; the count goes on.
            open_next(di, 0, ndo->ndo_Cflag != 0 ? ndo->ndo_WflagChars : 0);
            if (di->p == nullptr)
                return;
        }
    }

    // The size is tested before the write: every file holds at least one
    // packet and ends past the limit by the packet that crossed it.
    if (ndo->ndo_Cflag != 0 && pcap_dump_ftell(di->p) > ndo->ndo_Cflag) {
        close_and_hand_over(di);
        ++ndo->ndo_Cflag_count;
        if (ndo->ndo_Wflag > 0 && ndo->ndo_Cflag_count >= ndo->ndo_Wflag)
            ndo->ndo_Cflag_count = 0;
        open_next(di, ndo->ndo_Cflag_count, ndo->ndo_WflagChars);
    }
}

void dump_packet_and_trunc(u_char *user, const struct pcap_pkthdr *h, const u_char *sp)
{
    struct dump_info *di = (struct dump_info *)user;

    // After a stop during the wait for a -z command nothing more is written.
    if (di->p == nullptr)
        return;
    if (children_ended)
        collect_commands();
    ++packets_captured;
    infodelay = infodelay + 1;
    rotate_if_due(di);
    if (di->p != nullptr)
        write_packet(di, h, sp);
    else
        --packets_captured;  // stopping: the packet in hand is not written
    infodelay = infodelay - 1;
    if (infoprint && info_hook != nullptr)
        info_hook(0);
}

void dump_packet(u_char *user, const struct pcap_pkthdr *h, const u_char *sp)
{
    struct dump_info *di = (struct dump_info *)user;

    ++packets_captured;
    infodelay = infodelay + 1;
    write_packet(di, h, sp);
    infodelay = infodelay - 1;
    if (infoprint && info_hook != nullptr)
        info_hook(0);
}

pcap_handler savefile_open(struct dump_info *di, pcap_t *pd, char *WFileName, const char *zcmd)
{
    dissect_options *ndo = gndo;

    zcommand = zcmd;
    di->WFileName = WFileName;
    di->pd = pd;
    di->CurrentFileName = (char *)malloc(MAX_NAME_CHARS + 1);
    if (di->CurrentFileName == nullptr)
        error("malloc of dumpinfo.CurrentFileName");
    MakeFilename(di->CurrentFileName, WFileName, 0, ndo->ndo_Cflag != 0 ? ndo->ndo_WflagChars : 0);
    di->p = open_dump(pd, di->CurrentFileName);
    if (ndo->ndo_Uflag && pcap_dump_flush(di->p) != 0)
        dump_failed(pcap_dump_file(di->p), di->CurrentFileName);
    return ndo->ndo_Cflag != 0 || ndo->ndo_Gflag != 0 ? dump_packet_and_trunc : dump_packet;
}

void savefile_close(struct dump_info *di)
{
    if (di->p != nullptr) {
        close_dump(di->CurrentFileName, di->p);
        di->p = nullptr;
    }
    // Commands still running are left to run, unreported.
    collect_commands();
}
