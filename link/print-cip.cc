// Classical IP over ATM (RFC 2225, link type 19): an optional LLC/SNAP
// header, else an IPv4 datagram.
#include <string.h>
#include "interface.h"

#define RFC1483LLC_LEN 8

static const unsigned char rfcllc[] = {0xaa, 0xaa, 0x03, 0x00, 0x00, 0x00};

static void cip_print(u_int length)
{
    PRINT("%d: ", length);
}

u_int cip_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    u_int length = h->len;

    // Only the captured bytes are compared.
    size_t cmplen = sizeof(rfcllc);
    if (caplen < cmplen)
        cmplen = caplen;
    bool is_llc = memcmp(rfcllc, p, cmplen) == 0;
    if (is_llc && caplen < RFC1483LLC_LEN) {
        PRINT("[|cip]");
        return 0;
    }

    if (gndo->ndo_eflag)
        cip_print(length);

    if (is_llc) {
        u_short extracted_ethertype = 0;
        if (llc_print(p, length, caplen, nullptr, nullptr, &extracted_ethertype) == 0) {
            if (!gndo->ndo_eflag)
                cip_print(length);
            if (extracted_ethertype)
                PRINT("(LLC %s) ", etherproto_string(extracted_ethertype));
            if (!gndo->ndo_suppress_default_print)
                default_print(p, caplen);
        }
    } else {
        ip_print(gndo, p, length);
    }
    return 0;
}
