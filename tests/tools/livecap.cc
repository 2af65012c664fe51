// Captures a few packets from a live device into a capture file, for making
// fixtures from real traffic. Stops after COUNT packets or SECONDS seconds,
// whichever comes first.
//   livecap DEVICE COUNT SECONDS OUT.pcap
#include <pcap/pcap.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: livecap DEVICE COUNT SECONDS OUT.pcap\n");
        return 2;
    }
    int count = atoi(argv[2]);
    int seconds = atoi(argv[3]);
    if (count <= 0 || count > 1000 || seconds <= 0 || seconds > 60) {
        fprintf(stderr, "livecap: COUNT must be 1..1000 and SECONDS 1..60\n");
        return 2;
    }
    char ebuf[PCAP_ERRBUF_SIZE];
    pcap_t *pd = pcap_open_live(argv[1], 65535, 0, 100, ebuf);
    if (pd == nullptr) {
        fprintf(stderr, "livecap: %s\n", ebuf);
        return 1;
    }
    pcap_dumper_t *d = pcap_dump_open(pd, argv[4]);
    if (d == nullptr) {
        fprintf(stderr, "livecap: %s\n", pcap_geterr(pd));
        pcap_close(pd);
        return 1;
    }
    // Tell whoever starts the traffic that the capture is running.
    fprintf(stderr, "livecap: listening on %s, link type %d\n", argv[1], pcap_datalink(pd));
    // Non-blocking reads with a poll of 100 ms, so that the time limit holds
    // even when no packet arrives.
    if (pcap_setnonblock(pd, 1, ebuf) < 0) {
        fprintf(stderr, "livecap: %s\n", ebuf);
        return 1;
    }
    struct pollfd pfd = {pcap_get_selectable_fd(pd), POLLIN, 0};
    time_t end = time(nullptr) + seconds;
    int got = 0;
    while (got < count && time(nullptr) < end) {
        if (poll(&pfd, 1, 100) < 0)
            break;
        int r = pcap_dispatch(pd, count - got, pcap_dump, (u_char *)d);
        if (r < 0) {
            fprintf(stderr, "livecap: %s\n", pcap_geterr(pd));
            break;
        }
        got += r;
    }
    pcap_dump_close(d);
    pcap_close(pd);
    fprintf(stderr, "livecap: %d packets\n", got);
    return 0;
}
