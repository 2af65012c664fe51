// Organizationally unique identifiers and SMI private enterprise codes.
#include "dissect.h"

// 0x0080c2 stands twice; the first row ("Ethernet bridged") is the one shown.
const struct tok oui_values[] = {
    { 0x000000, "Ethernet" },
    { 0x00000c, "Cisco" },
    { 0x000081, "Nortel Networks SONMP" },
    { 0x0000f8, "Cisco bridged" },
    { 0x0080c2, "Ethernet bridged" },
    { 0x00a03e, "ATM Forum" },
    { 0x00e02f, "DOCSIS Spanning Tree" },
    { 0x080007, "Appletalk" },
    { 0x009069, "Juniper" },
    { 0x080009, "Hewlett-Packard" },
    { 0x0080c2, "IEEE 802.1 Private" },
    { 0x00120f, "IEEE 802.3 Private" },
    { 0x0012bb, "ANSI/TIA" },
    { 0x001b21, "DCBX" },
    { 0, nullptr }
};

// SMI network management private enterprise codes (RADIUS vendor
// attributes, LSP ping).
const struct tok smi_values[] = {
    { 0x0000, "IETF (reserved)" },
    { 0x0005, "ACC" },
    { 0x0009, "Cisco" },
    { 0x000b, "Hewlett Packard" },
    { 0x002a, "Sun Microsystems" },
    { 0x003d, "Merit" },
    { 0x00a6, "Shiva" },
    { 0x00c1, "Ericsson AB" },
    { 0x00ff, "Cisco VPN 5000" },
    { 0x0133, "Livingston" },
    { 0x0137, "Microsoft" },
    { 0x01ad, "3Com" },
    { 0x0211, "Ascend" },
    { 0x0630, "Bay Networks" },
    { 0x07c7, "Foundry" },
    { 0x0884, "Versanet" },
    { 0x0930, "Redback" },
    { 0x0a4c, "Juniper Networks" },
    { 0x0a4d, "Aptis" },
    { 0x0c04, "Cisco VPN 3000" },
    { 0x0c0d, "CoSine Communications" },
    { 0x0c98, "Netscreen" },
    { 0x0c7f, "Shasta" },
    { 0x0ced, "Nomadix" },
    { 0x10e9, "Siemens" },
    { 0x118b, "CableLabs" },
    { 0x130a, "Unisphere Networks" },
    { 0x148f, "Cisco BBSM" },
    { 0x159f, "3rd Generation Partnership Project 2 (3GPP2)" },
    { 0x1725, "ipUnplugged" },
    { 0x173c, "Issanni Communications" },
    { 0x19da, "Quintum" },
    { 0x1a48, "Interlink" },
    { 0x2228, "Colubris" },
    { 0x2e56, "Columbia University" },
    { 0x28af, "3GPP" },
    { 0x2921, "Gemtek-Systems" },
    { 0x372a, "Wi-Fi Alliance" },
    { 0, nullptr }
};
