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
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < ENC_HDRLEN || length < ENC_HDRLEN) {
        PRINT("[|enc]");
        return ENC_HDRLEN;
    }
    uint32_t af = HOST_U32(p);
    uint32_t spi = BE_U32(p + 4);
    uint32_t flags = HOST_U32(p + 8);

    if (flags == 0) {
        PRINT("(unprotected): ");
    } else {
        PRINT("(");
        if (flags & M_AUTH) {
            PRINT("authentic");
            PRINT("%s", flags == M_AUTH ? "): " : ",");
            flags &= ~(uint32_t)M_AUTH;
        }
        if (flags & M_CONF) {
            PRINT("confidential");
            PRINT("%s", flags == M_CONF ? "): " : ",");
        }
    }
    PRINT("SPI 0x%08x: ", spi);

    if (af == AF_INET)
        ip_print(ndo, p + ENC_HDRLEN, length - ENC_HDRLEN);
    else if (af == AF_INET6)
        ip6_print(ndo, p + ENC_HDRLEN, length - ENC_HDRLEN);
    return ENC_HDRLEN;
}
