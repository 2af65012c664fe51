// Address-family tables: the IANA numbers (BGP, LDP, CFM, LLDP) and the BSD
// socket families of loopback headers and RIP.
#include "dissect.h"

const struct tok af_values[] = {
    { 0x00, "Reserved" },
    { 0x01, "IPv4" },
    { 0x02, "IPv6" },
    { 0x03, "NSAP" },
    { 0x04, "HDLC" },
    { 0x05, "BBN 1822" },
    { 0x06, "802" },
    { 0x07, "E.163" },
    { 0x08, "E.164" },
    { 0x09, "F.69" },
    { 0x0a, "X.121" },
    { 0x0b, "Novell IPX" },
    { 0x0c, "Appletalk" },
    { 0x0d, "Decnet IV" },
    { 0x0e, "Banyan Vines" },
    { 0x0f, "E.164 with NSAP subaddress" },
    { 0xc4, "Layer-2 VPN" },
    { 0x19, "VPLS" },
    { 0, nullptr }
};

// The three IPv6 values are those of different BSD systems.
const struct tok bsd_af_values[] = {
    { 0x02, "IPv4" },
    { 0x06, "NS" },
    { 0x07, "ISO" },
    { 0x10, "Appletalk" },
    { 0x17, "IPX" },
    { 0x18, "IPv6" },
    { 0x1c, "IPv6" },
    { 0x1e, "IPv6" },
    { 0, nullptr }
};
