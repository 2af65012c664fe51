// Prints the records of capture files, one line a packet, so that tests can
// compare what was written with what went in, byte for byte:
//   pcaprecs FILE...      "SEC.USEC CAPLEN LEN HEX" for every packet, in order
//   pcaprecs -H FILE...   "linktype N snaplen M" for every file
// A file that cannot be read to its end (a truncated record, a bad header)
// is an error: exit status 1.
#include <pcap/pcap.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    bool headers = argc > 1 && strcmp(argv[1], "-H") == 0;
    int first = headers ? 2 : 1;
    if (first >= argc) {
        fprintf(stderr, "usage: pcaprecs [-H] FILE...\n");
        return 2;
    }
    static const char hex[] = "0123456789abcdef";
    static char line[2 * 262144 + 1];
    for (int i = first; i < argc; i++) {
        char ebuf[PCAP_ERRBUF_SIZE];
        pcap_t *p = pcap_open_offline(argv[i], ebuf);
        if (p == nullptr) {
            fprintf(stderr, "pcaprecs: %s\n", ebuf);
            return 1;
        }
        if (headers) {
            printf("linktype %d snaplen %d\n", pcap_datalink(p), pcap_snapshot(p));
            pcap_close(p);
            continue;
        }
        struct pcap_pkthdr *h;
        const u_char *data;
        int r;
        while ((r = pcap_next_ex(p, &h, &data)) == 1) {
            bpf_u_int32 n = h->caplen < sizeof(line) / 2 ? h->caplen : sizeof(line) / 2;
            for (bpf_u_int32 k = 0; k < n; k++) {
                line[2 * k] = hex[data[k] >> 4];
                line[2 * k + 1] = hex[data[k] & 15];
            }
            line[2 * n] = '\0';
            printf("%ld.%06ld %u %u %s\n", (long)h->ts.tv_sec, (long)h->ts.tv_usec, h->caplen, h->len, line);
        }
        if (r != PCAP_ERROR_BREAK) {  // the end of the file
            fprintf(stderr, "pcaprecs: %s: %s\n", argv[i], pcap_geterr(p));
            return 1;
        }
        pcap_close(p);
    }
    return fflush(stdout) == 0 ? 0 : 1;
}
