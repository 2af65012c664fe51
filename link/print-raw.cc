// Raw IP (link types 12, 228 and 229): no link header; the IP version
// nibble tells IPv4 from IPv6.
#include "interface.h"

u_int raw_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    if (gndo->ndo_eflag)
        PRINT("ip: ");
    ipN_print(p, h->len);
    return 0;
}
