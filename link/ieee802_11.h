// The IEEE 802.11 frame printer, shared with the radio-header printers that
// sit in front of it.
#ifndef WIRELENS_IEEE802_11_H
#define WIRELENS_IEEE802_11_H

#include "../core/dissect.h"

// Prints one 802.11 frame. pad: the MAC header is padded to a multiple of
// 4 bytes; fcslen: frame-check-sequence bytes ending the frame. Returns the
// MAC header length (padding and mesh control included), or the captured
// length when not even the frame control was captured.
u_int ieee802_11_print(const u_char *p, u_int length, u_int caplen, int pad, u_int fcslen);

#endif
