// Writing the kept packets to capture files (-w), rotated by size (-C) and
// by time (-G), with a command run on each closed file (-z).
#ifndef WIRELENS_SAVEFILE_H
#define WIRELENS_SAVEFILE_H

#include <stddef.h>
#include <sys/types.h>
#include <pcap/pcap.h>

struct dump_info {
    char *WFileName;        // the -w text: the name pattern
    char *CurrentFileName;  // the file being written (1025 bytes)
    pcap_t *pd;             // the capture now open: new files take its link type
    pcap_dumper_t *p;       // the file being written
};

// The name of an output file into buffer (1025 bytes); a name that does not
// fit is fatal.
void MakeFilename(char *buffer, const char *orig_name, int cnt, int max_chars);

// The files the run reads (every file of a -V list, known at start-up):
// no output file may be one of them. shown names the input in the refusal.
struct input_file {
    dev_t dev;
    ino_t ino;
    const char *shown;
};
// Sets the inputs every output name is checked against, at every open
// (the first file and each rotation). The array must outlive the run.
void savefile_set_inputs(const struct input_file *inputs, size_t n);

// Per-packet functions; user is the dump_info.
void dump_packet(u_char *user, const struct pcap_pkthdr *h, const u_char *sp);
void dump_packet_and_trunc(u_char *user, const struct pcap_pkthdr *h, const u_char *sp);

// Starts the -z command on a closed file.
void compress_savefile(const char *filename);
// Tells the writer that a child has ended: the -z commands are reaped, and
// those that failed reported, between packets and at the end of the run.
// Async-signal-safe, for the SIGCHLD handler.
void savefile_children_ended(void);

// Opens the first output file on the capture pd and returns the per-packet
// function for the options given; zcommand is the -z command or null.
pcap_handler savefile_open(struct dump_info *info, pcap_t *pd, char *WFileName, const char *zcommand);
// Flushes and closes the current file at the end of the run; a failure is
// fatal. Reports the -z commands that have failed by now.
void savefile_close(struct dump_info *info);

#endif
