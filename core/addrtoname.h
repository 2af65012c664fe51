// Declarations shared between the name caches and the formatters they call
// in the link-layer printers.
#ifndef WIRELENS_ADDRTONAME_H
#define WIRELENS_ADDRTONAME_H

#include "dissect.h"

// Q.922 address in the `length` bytes at p (2 to 4 bytes, reads bounded by
// `length` and the captured data): 0 with the DLCI, the address length and
// the four flag bytes filled in, -1 for an invalid address or one that runs
// past `length` or the captured data.
int parse_q922_addr(const u_char *p, u_int length, u_int *dlci, u_int *addr_len, uint8_t *flags);

// Empties the caches of addresses, SNAP ids and NSAPs and bounds each to n
// entries from now on (0: their usual bounds). For tests.
void addrtoname_set_limit(size_t n);

#endif
