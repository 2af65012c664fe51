// Symantec Enterprise Firewall (link type 99): a 44-byte header carrying an
// ethertype.
#include "interface.h"

#define SYMANTEC_HDRLEN 44
#define SYMANTEC_ETHER_TYPE 6  // offset of the ethertype, after 6 opaque bytes

static void symantec_hdr_print(dissect_options *ndo, const u_char *bp, u_int length)
{
    u_int etype = BE_U16(bp + SYMANTEC_ETHER_TYPE);
    if (etype > 1500) {
        if (ndo->ndo_qflag)
            PRINT("%s", tok2str(ethertype_values, "Unknown Ethertype (0x%04x)", (int)etype));
        else
            PRINT("ethertype %s (0x%04x)", tok2str(ethertype_values, "Unknown", (int)etype), etype);
    } else {
        PRINT("invalid ethertype %u", etype);
    }
    PRINT(", length %u: ", length);
}

u_int symantec_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    u_int length = h->len;
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < SYMANTEC_HDRLEN || length < SYMANTEC_HDRLEN) {
        PRINT("[|symantec]");
        return caplen;
    }
    if (ndo->ndo_eflag)
        symantec_hdr_print(ndo, p, length);

    u_int etype = BE_U16(p + SYMANTEC_ETHER_TYPE);
    const u_char *bp = p + SYMANTEC_HDRLEN;
    length -= SYMANTEC_HDRLEN;
    caplen -= SYMANTEC_HDRLEN;
    if (etype <= 1500) {
        if (!ndo->ndo_eflag)
            symantec_hdr_print(ndo, p, h->len);
        if (!ndo->ndo_suppress_default_print)
            default_print(bp, caplen);
        return SYMANTEC_HDRLEN;
    }
    if (ethertype_print(ndo, (u_short)etype, bp, length, caplen) == 0) {
        if (!ndo->ndo_eflag)
            symantec_hdr_print(ndo, p, h->len);
        if (!ndo->ndo_suppress_default_print)
            default_print(bp, caplen);
    }
    return SYMANTEC_HDRLEN;
}
