// The baseline of the benchmark: libpcap reading the capture with a callback
// that only touches each packet.
#include <pcap/pcap.h>
#include <stdio.h>

static unsigned long total;

static void cb(u_char *, const struct pcap_pkthdr *h, const u_char *p)
{
    total += h->caplen + (h->caplen ? p[0] : 0);
}

int main(int argc, char **argv)
{
    char ebuf[PCAP_ERRBUF_SIZE];
    if (argc != 2) {
        fprintf(stderr, "usage: pcap-read FILE\n");
        return 2;
    }
    pcap_t *pd = pcap_open_offline(argv[1], ebuf);
    if (!pd) {
        fprintf(stderr, "%s\n", ebuf);
        return 1;
    }
    if (pcap_loop(pd, -1, cb, nullptr) < 0) {
        fprintf(stderr, "%s\n", pcap_geterr(pd));
        return 1;
    }
    printf("%lu\n", total);
    return 0;
}
