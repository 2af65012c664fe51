// Solaris ipnet (link type 226): a 24-byte header whose numbers are in the
// capturing host's byte order.
#include <string.h>
#include <sys/socket.h>
#include "interface.h"

#define IPNET_HDRLEN 24

// Offsets in the header.
#define IPH_VERSION 0
#define IPH_FAMILY 1
#define IPH_HTYPE 2
#define IPH_PKTLEN 4
#define IPH_IFINDEX 8
#define IPH_GRIFINDEX 12
#define IPH_ZSRC 16
#define IPH_ZDST 20

// The family is the capturing host's socket-family number, compared with
// this host's own.
static const struct tok ipnet_values[] = {
    {AF_INET, "IPv4"},
    {AF_INET6, "IPv6"},
    {0, nullptr},
};

static void ipnet_hdr_print(dissect_options *ndo, const u_char *bp, u_int length)
{
    u_int family = U8(bp + IPH_FAMILY);
    PRINT("%d > %d", (int32_t)HOST_U32(bp + IPH_ZSRC), (int32_t)HOST_U32(bp + IPH_ZDST));
    if (ndo->ndo_qflag)
        PRINT(", %s", tok2str(ipnet_values, "Unknown Ethertype (0x%04x)", (int)family));
    else
        PRINT(", family %s (%d)", tok2str(ipnet_values, "Unknown", (int)family), (int)family);
    PRINT(", length %u: ", length);
}

static void ipnet_print(dissect_options *ndo, const u_char *p, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < IPNET_HDRLEN || length < IPNET_HDRLEN) {
        PRINT("[|ipnet]");
        return;
    }
    if (ndo->ndo_eflag)
        ipnet_hdr_print(ndo, p, length);

    u_int family = U8(p + IPH_FAMILY);
    if (family == AF_INET) {
        ip_print(ndo, p + IPNET_HDRLEN, length - IPNET_HDRLEN);
    } else if (family == AF_INET6) {
        ip6_print(ndo, p + IPNET_HDRLEN, length - IPNET_HDRLEN);
    } else {
        if (!ndo->ndo_eflag)
            ipnet_hdr_print(ndo, p, length);
        if (!ndo->ndo_suppress_default_print)
            (*ndo->ndo_default_print)(ndo, p + IPNET_HDRLEN, caplen - IPNET_HDRLEN);
    }
}

u_int ipnet_if_print(dissect_options *ndo, const struct pcap_pkthdr *h, const u_char *p)
{
    ipnet_print(ndo, p, h->len, h->caplen);
    return IPNET_HDRLEN;
}
