// Feeds every packet of the given capture files, cut at every length from 0
// to its captured length, to the per-packet printer at several option levels.
// Each cut lives in a heap allocation of exactly its size, so under
// AddressSanitizer any read past the captured bytes is caught. Output goes to
// /dev/null.
#include <pcap/pcap.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "print.h"

struct level {
    int v, e, x, X, A, q;
};
static const level levels[] = {
    {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0},
    {1, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {2, 0, 0, 2, 0, 0}, {0, 0, 0, 0, 1, 1},
};

int main(int argc, char **argv)
{
    if (!freopen("/dev/null", "w", stdout)) {
        perror("/dev/null");
        return 2;
    }
    unsigned long runs = 0;
    for (int i = 1; i < argc; i++) {
        char ebuf[PCAP_ERRBUF_SIZE];
        pcap_t *pd = pcap_open_offline(argv[i], ebuf);
        if (!pd) {
            fprintf(stderr, "replay: %s\n", ebuf);
            return 2;
        }
        int dlt = pcap_datalink(pd);
        if (!lookup_ndo_printer(dlt) && !lookup_printer(dlt)) {
            pcap_close(pd);
            continue;
        }
        struct pcap_pkthdr *h;
        const u_char *data;
        int r;
        while ((r = pcap_next_ex(pd, &h, &data)) == 1) {
            for (const level &lv : levels) {
                for (u_int cut = 0; cut <= h->caplen; cut++) {
                    dissect_options_defaults(gndo);
                    gndo->ndo_nflag = 1;
                    gndo->ndo_vflag = lv.v;
                    gndo->ndo_eflag = lv.e;
                    gndo->ndo_xflag = lv.x;
                    gndo->ndo_Xflag = lv.X;
                    gndo->ndo_Aflag = lv.A;
                    gndo->ndo_qflag = lv.q;
                    gndo->ndo_suppress_default_print = lv.x + lv.X + lv.q;
                    struct print_info pi = get_print_info(dlt);
                    u_char *copy = (u_char *)malloc(cut);
                    memcpy(copy, data, cut);
                    struct pcap_pkthdr hh = *h;
                    hh.caplen = cut;
                    pretty_print_packet(&pi, &hh, copy);
                    free(copy);
                    runs++;
                }
            }
        }
        pcap_close(pd);
    }
    fflush(stdout);
    fprintf(stderr, "replay: %lu runs\n", runs);
    return 0;
}
