// libFuzzer harness over every link type the printers know.
//
// Input: byte 0 picks the link type (index into both link-type tables),
// byte 1 the option levels, byte 2 a forced packet type (-T), the rest is the
// packet. The packet is copied into an allocation of exactly its length, so
// any read past the captured bytes is caught by AddressSanitizer.
//
// The -E and -M secrets of the test fixtures are loaded once, as the program
// does at start-up, so that ESP and IKEv2 decryption and the keyed digests
// are reached by every input that carries them.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "print.h"

static int ntypes;
static int types[128];

// The keys of the ESP, ESP-padding and ISAKMP fixtures, and a default entry
// that every other ESP packet is decrypted with.
static const char esp_secrets[] =
    "0x1234@192.0.2.2 aes128-cbc-hmac96:0x30313233343536373839616263646566,"
    "0x5678@192.0.2.2 3des-cbc-hmac96:0x0102030405060708090a0b0c0d0e0f101112131415161718,"
    "aes128-cbc-hmac96:0123456789abcdef,"
    "0x66@2001:db8::2 aes256-cbc:0x202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f,"
    "0x99@192.0.2.2 blowfish-cbc-hmac96:0x404142434445464748494a4b4c4d4e4f,"
    "0x98@192.0.2.2 cast-cbc-hmac96:0x505152535455565758595a5b5c5d5e5f,"
    "0x97@192.0.2.2 des-cbc-hmac96:0x6061626364656667,"
    "0x2001@192.0.2.2 aes128-cbc-hmac96:0x404142434445464748494a4b4c4d4e4f,"
    "0x2002@192.0.2.2 aes128-cbc:0x505152535455565758595a5b5c5d5e5f,"
    "0x4500@192.0.2.2 aes128-cbc:0x101112131415161718191a1b1c1d1e1f,"
    "ikev2 I 0x1111111111111111 0x2222222222222222 sha1:0x00 aes128:0x303132333435363738393a3b3c3d3e3f";
// The -M secret of the TCP-MD5 fixture.
static char sig_secret[] = "wirelens-md5-key";
// The parsed associations, put back after each input resets the options.
static struct sa_list *sa_head;
static struct sa_list *sa_default;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (const struct ndo_printer *p = ndo_printers; p->f != nullptr; ++p)
        types[ntypes++] = p->type;
    for (const struct printer *p = printers; p->f != nullptr; ++p)
        types[ntypes++] = p->type;
    if (!freopen("/dev/null", "w", stdout))
        abort();
    dissect_options_defaults(gndo);
    gndo->ndo_espsecret = strdup(esp_secrets);
    if (gndo->ndo_espsecret == nullptr)
        abort();
    esp_load_secrets(gndo);
    sa_head = gndo->ndo_sa_list_head;
    sa_default = gndo->ndo_sa_default;
    if (sa_head == nullptr || sa_default == nullptr)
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
    gndo->ndo_sa_list_head = sa_head;
    gndo->ndo_sa_default = sa_default;
    gndo->ndo_sigsecret = sig_secret;
    gndo->ndo_nflag = 1;  // no resolver: fast and independent of the machine
    gndo->ndo_vflag = f & 3;
    gndo->ndo_eflag = (f >> 2) & 1;
    gndo->ndo_xflag = ((f >> 3) & 3) == 1;
    gndo->ndo_Xflag = ((f >> 3) & 3) == 2 ? 2 : 0;
    // The fourth dump choice is -A, or -AA when bit 6 of byte 2 is set.
    gndo->ndo_Aflag = ((f >> 3) & 3) == 3 ? 1 + ((data[2] >> 6) & 1) : 0;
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
