// OpenBSD IPsec enc interface (link type 109): a 12-byte header in front of
// the packet. The family and the flags are in the capturing host's byte
// order; the SPI is big-endian.
#include <string.h>
#include <sys/socket.h>
#include "interface.h"

#define ENC_HDRLEN 12
#define M_AUTH 0x0800
#define M_CONF 0x0400

u_int enc_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    u_int length = h->len;
    u_int caplen = ND_CAPLEN_BOUND(p, h->caplen);

    if (caplen < ENC_HDRLEN || length < ENC_HDRLEN) {
        ND_PRINT("[|enc]");
        return ENC_HDRLEN;
    }
    uint32_t af = EXTRACT_HOST_U_4(p);
    uint32_t spi = EXTRACT_BE_U_4(p + 4);
    uint32_t flags = EXTRACT_HOST_U_4(p + 8);

    if (flags == 0) {
        ND_PRINT("(unprotected): ");
    } else {
        ND_PRINT("(");
        if (flags & M_AUTH) {
            ND_PRINT("authentic");
            ND_PRINT("%s", flags == M_AUTH ? "): " : ",");
            flags &= ~(uint32_t)M_AUTH;
        }
        if (flags & M_CONF) {
            ND_PRINT("confidential");
            ND_PRINT("%s", flags == M_CONF ? "): " : ",");
        }
    }
    ND_PRINT("SPI 0x%08x: ", spi);

    if (af == AF_INET)
        ip_print(ndo, p + ENC_HDRLEN, length - ENC_HDRLEN);
    else if (af == AF_INET6)
        ip6_print(ndo, p + ENC_HDRLEN, length - ENC_HDRLEN);
    return ENC_HDRLEN;
}
