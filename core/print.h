// Per-packet printing: the link-type tables, the handler libpcap calls for
// every packet, and the counters it shares with the driver's signal handling.
#ifndef WIRELENS_PRINT_H
#define WIRELENS_PRINT_H

#include <signal.h>
#include <pcap/pcap.h>
#include "interface.h"

struct print_info {
    dissect_options *ndo;
    union {
        if_printer printer;
        if_ndo_printer ndo_printer;
    } p;
    int ndo_type;
};

extern const struct printer printers[];
extern const struct ndo_printer ndo_printers[];

struct print_info get_print_info(int type);
void print_packet(u_char *user, const struct pcap_pkthdr *h, const u_char *sp);
// Runs one packet through a chosen entry (the body of print_packet).
void pretty_print_packet(struct print_info *pi, const struct pcap_pkthdr *h, const u_char *sp);

// Shared with the signal handlers and the capture-file writer.
extern u_int packets_captured;
extern volatile sig_atomic_t infodelay;
extern volatile sig_atomic_t infoprint;
// Set by the stop signals (SIGINT, SIGTERM, SIGPIPE, SIGHUP).
extern volatile sig_atomic_t stop_requested;
// Prints the short counter line (info(0)); set by the driver for live
// captures, called between packets when a request arrived during one.
extern void (*info_hook)(int verbose);

// Resets the -ttt/-ttttt bases and the time-stamp caches (tests, fuzzing).
void ts_reset(void);
// Restores the record's defaults (start-up step 1).
void dissect_options_defaults(dissect_options *ndo);

#endif
