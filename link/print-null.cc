// BSD loopback (link types 0 and 108): a 4-byte address family in front of
// the packet.
#include <string.h>
#include "interface.h"

#define NULL_HDRLEN 4

static void null_hdr_print(u_int family, u_int length)
{
    if (gndo->ndo_qflag)
        PRINT("%s", tok2str(bsd_af_values, "Unknown AF %u", (int)family));
    else
        PRINT("AF %s (%u)", tok2str(bsd_af_values, "Unknown", (int)family), family);
    PRINT(", length %u: ", length);
}

u_int null_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    u_int length = h->len;
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < NULL_HDRLEN || length < NULL_HDRLEN) {
        PRINT("[|null]");
        return NULL_HDRLEN;
    }
    // The family is written in the capturing machine's byte order: a value
    // that does not fit in 16 bits came from a machine of the other order.
    uint32_t family = HOST_U32(p);
    if (family > 0xffff)
        family = __builtin_bswap32(family);

    if (ndo->ndo_eflag)
        null_hdr_print(family, length);

    const u_char *bp = p + NULL_HDRLEN;
    length -= NULL_HDRLEN;
    caplen -= NULL_HDRLEN;

    switch (family) {
    case 2:
        ip_print(ndo, bp, length);
        break;
    case 7:
        isoclns_print(bp, length, caplen);
        break;
    case 16:
        atalk_print(bp, length);
        break;
    case 23:
        ipx_print(bp, length);
        break;
    case 24:
    case 28:
    case 30:
        ip6_print(ndo, bp, length);
        break;
    default:
        if (!ndo->ndo_eflag)
            null_hdr_print(family, h->len);
        if (!ndo->ndo_suppress_default_print)
            default_print(bp, caplen);
        break;
    }
    return NULL_HDRLEN;
}
