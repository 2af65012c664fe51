// IP protocol numbers, as the IPv4 and IPv6 printers name the next protocol.
#include "dissect.h"

// 112 stands twice; "VRRP" is the name shown and the CARP row is never
// reached.
const struct tok ipproto_values[] = {
    { 0x00, "Options" },
    { 0x01, "ICMP" },
    { 0x02, "IGMP" },
    { 0x04, "IPIP" },
    { 0x06, "TCP" },
    { 0x08, "EGP" },
    { 0x09, "IGRP" },
    { 0x11, "UDP" },
    { 0x21, "DCCP" },
    { 0x29, "IPv6" },
    { 0x2b, "Routing" },
    { 0x2c, "Fragment" },
    { 0x2e, "RSVP" },
    { 0x2f, "GRE" },
    { 0x32, "ESP" },
    { 0x33, "AH" },
    { 0x37, "Mobile IP" },
    { 0x3a, "ICMPv6" },
    { 0x3e, "Mobile IP (old)" },
    { 0x58, "EIGRP" },
    { 0x59, "OSPF" },
    { 0x67, "PIM" },
    { 0x6c, "Compressed IP" },
    { 0x70, "VRRP" },
    { 0x71, "PGM" },
    { 0x84, "SCTP" },
    { 0x87, "Mobility" },
    { 0x70, "CARP" },
    { 0, nullptr }
};
