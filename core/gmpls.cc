// GMPLS, DiffServ-TE and LMP tables shared by the OSPF, IS-IS, RSVP and LMP
// printers.
#include "dissect.h"

// Link protection bits, named with bittok2str.
const struct tok gmpls_link_prot_values[] = {
    { 0x01, "Extra Traffic" },
    { 0x02, "Unprotected" },
    { 0x04, "Shared" },
    { 0x08, "Dedicated 1:1" },
    { 0x10, "Dedicated 1+1" },
    { 0x20, "Enhanced" },
    { 0x40, "Reserved" },
    { 0x80, "Reserved" },
    { 0, nullptr }
};

const struct tok gmpls_switch_cap_values[] = {
    { 0x01, "Packet-Switch Capable-1" },
    { 0x02, "Packet-Switch Capable-2" },
    { 0x03, "Packet-Switch Capable-3" },
    { 0x04, "Packet-Switch Capable-4" },
    { 0x33, "Layer-2 Switch Capable" },
    { 0x64, "Time-Division-Multiplex" },
    { 0x96, "Lambda-Switch Capable" },
    { 0xc8, "Fiber-Switch Capable" },
    { 0, nullptr }
};

const struct tok gmpls_switch_cap_tsc_indication_values[] = {
    { 0x00, "Standard SONET/SDH" },
    { 0x01, "Arbitrary SONET/SDH" },
    { 0, nullptr }
};

// LSP encoding types.
const struct tok gmpls_encoding_values[] = {
    { 0x01, "Packet" },
    { 0x02, "Ethernet V2/DIX" },
    { 0x03, "ANSI/ETSI PDH" },
    { 0x04, "Reserved" },
    { 0x05, "SDH ITU-T G.707/SONET ANSI T1.105" },
    { 0x06, "Reserved" },
    { 0x07, "Digital Wrapper" },
    { 0x08, "Lambda (photonic)" },
    { 0x09, "Fiber" },
    { 0x0a, "Reserved" },
    { 0x0b, "FiberChannel" },
    { 0, nullptr }
};

// Bandwidth constraint models.
const struct tok diffserv_te_bc_values[] = {
    { 0x00, "Russian dolls" },
    { 0x01, "Maximum allocation" },
    { 0xfe, "Maximum allocation with E-LSP support" },
    { 0, nullptr }
};

const struct tok lmp_sd_service_config_cpsa_link_type_values[] = {
    { 0x05, "SDH ITU-T G.707" },
    { 0x06, "SONET ANSI T1.105" },
    { 0, nullptr }
};

const struct tok lmp_sd_service_config_cpsa_signal_type_sdh_values[] = {
    { 0x05, "VC-3" },
    { 0x06, "VC-4" },
    { 0x07, "STM-0" },
    { 0x08, "STM-1" },
    { 0x09, "STM-4" },
    { 0x0a, "STM-16" },
    { 0x0b, "STM-64" },
    { 0x0c, "STM-256" },
    { 0, nullptr }
};

const struct tok lmp_sd_service_config_cpsa_signal_type_sonet_values[] = {
    { 0x05, "STS-1 SPE" },
    { 0x06, "STS-3c SPE" },
    { 0x07, "STS-1" },
    { 0x08, "STM-3" },
    { 0x09, "STM-12" },
    { 0x0a, "STM-48" },
    { 0x0b, "STM-192" },
    { 0x0c, "STM-768" },
    { 0, nullptr }
};
