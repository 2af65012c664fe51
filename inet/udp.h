// The UDP header as it lies in the packet (byte arrays: no padding, no
// alignment); read its fields with the extractors. Also read by the ICMP
// printers for the ports of a quoted datagram.
#ifndef WIRELENS_UDP_H
#define WIRELENS_UDP_H

#include "dissect.h"

struct udphdr {
    u_char uh_sport[2];  // source port
    u_char uh_dport[2];  // destination port
    u_char uh_ulen[2];   // UDP length, header included
    u_char uh_sum[2];    // checksum; 0 over IPv4 means none was computed
};
static_assert(sizeof(struct udphdr) == 8);

#endif
