// The ATM printers shared by the ATM link types.
#ifndef WIRELENS_ATM_H
#define WIRELENS_ATM_H

#include "../core/dissect.h"

// Traffic types of a virtual circuit.
enum { ATM_UNKNOWN = 0, ATM_LANE = 1, ATM_LLC = 2 };

void atm_print(u_int vpi, u_int vci, u_int traftype, const u_char *p, u_int length,
               u_int caplen);
void lane_print(const u_char *p, u_int length, u_int caplen);
u_int lane_if_print(const struct pcap_pkthdr *h, const u_char *p);

#endif
