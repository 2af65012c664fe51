// libFuzzer harness over every link type the printers know.
//
// Input: byte 0 picks the link type (index into both link-type tables),
// byte 1 the option levels, byte 2 a forced packet type (-T), the rest is the
// packet. The packet is copied into an allocation of exactly its length, so
// any read past the captured bytes is caught by AddressSanitizer.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "print.h"

static int ntypes;
static int types[128];

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (const struct ndo_printer *p = ndo_printers; p->f != nullptr; ++p)
        types[ntypes++] = p->type;
    for (const struct printer *p = printers; p->f != nullptr; ++p)
        types[ntypes++] = p->type;
    if (!freopen("/dev/null", "w", stdout))
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    int dlt = types[data[0] % ntypes];
    uint8_t f = data[1];
    dissect_options_defaults(gndo);
    gndo->ndo_nflag = 1;  // no resolver: fast and independent of the machine
    gndo->ndo_vflag = f & 3;
    gndo->ndo_eflag = (f >> 2) & 1;
    gndo->ndo_xflag = ((f >> 3) & 3) == 1;
    gndo->ndo_Xflag = ((f >> 3) & 3) == 2 ? 2 : 0;
    gndo->ndo_qflag = (f >> 5) & 1;
    gndo->ndo_Sflag = (f >> 6) & 1;
    gndo->ndo_suppress_default_print = gndo->ndo_xflag + gndo->ndo_Xflag + gndo->ndo_qflag;
    gndo->ndo_packettype = (f >> 7) ? data[2] % 17 : 0;
    gndo->ndo_snaplen = 65535;
    struct print_info pi = get_print_info(dlt);

    size_t len = size - 3;
    u_char *copy = (u_char *)malloc(len);
    if (len)
        memcpy(copy, data + 3, len);
    struct pcap_pkthdr h;
    h.ts.tv_sec = 1700000000;
    h.ts.tv_usec = 0;
    h.caplen = (bpf_u_int32)len;
    // Half the inputs claim a longer packet on the wire than was captured.
    h.len = (data[2] & 0x80) ? (bpf_u_int32)len + data[2] : (bpf_u_int32)len;
    pretty_print_packet(&pi, &h, copy);
    free(copy);
    return 0;
}
