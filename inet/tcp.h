// The TCP header as it lies in the packet (byte arrays: no padding, no
// alignment); read its fields with the extractors. Also read by the ICMP
// printers for the ports of a quoted segment.
#ifndef WIRELENS_TCP_H
#define WIRELENS_TCP_H

#include "dissect.h"

typedef uint32_t tcp_seq;

struct tcphdr {
    u_char th_sport[2];  // source port
    u_char th_dport[2];  // destination port
    u_char th_seq[4];    // sequence number
    u_char th_ack[4];    // acknowledgement number
    u_char th_offx2;     // data offset in 32-bit words (high nibble)
    u_char th_flags;
    u_char th_win[2];    // window
    u_char th_sum[2];    // checksum
    u_char th_urp[2];    // urgent pointer
};
static_assert(sizeof(struct tcphdr) == 20);

#define TH_OFF(th) (U8(&(th)->th_offx2) >> 4)

#define TH_FIN 0x01
#define TH_SYN 0x02
#define TH_RST 0x04
#define TH_PUSH 0x08
#define TH_ACK 0x10
#define TH_URG 0x20
#define TH_ECNECHO 0x40
#define TH_CWR 0x80

#define TCPOPT_EOL 0
#define TCPOPT_NOP 1
#define TCPOPT_MAXSEG 2
#define TCPOPT_WSCALE 3
#define TCPOPT_SACKOK 4
#define TCPOPT_SACK 5
#define TCPOPT_ECHO 6
#define TCPOPT_ECHOREPLY 7
#define TCPOPT_TIMESTAMP 8
#define TCPOPT_CC 11
#define TCPOPT_CCNEW 12
#define TCPOPT_CCECHO 13
#define TCPOPT_SIGNATURE 19   // MD5 signature (RFC 2385)
#define TCPOPT_AUTH 20        // enhanced authentication
#define TCPOPT_UTO 28         // user time-out (RFC 5482)
#define TCPOPT_MPTCP 30       // Multipath TCP (RFC 6824)
#define TCPOPT_EXPERIMENT2 254

#define TCP_SIGLEN 16         // length of the MD5 signature
#define TCPOPT_TFO_MAGIC 0xf989  // fast open, in the experimental option

// Bounds each conversation table (IPv4, IPv6) at n conversations, 0 for the
// default, and empties both; for tests.
void tcp_seq_set_limit(size_t n);

#endif
