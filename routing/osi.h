// Functions shared by the OSI network-layer printers.
#ifndef WIRELENS_ROUTING_OSI_H
#define WIRELENS_ROUTING_OSI_H

#include "interface.h"

// The verdict on an ISO 8473 checksum over `length` bytes from `pptr`, the
// checksum's two bytes at `checksum_offset` counting as zero.
void osi_print_cksum(const u_char *pptr, uint16_t checksum, u_int checksum_offset, u_int length);
// An IS-IS PDU from its NLPID; 0 when the caller is to dump the PDU.
int isis_print(const u_char *p, u_int length);

#endif
