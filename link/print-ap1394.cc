// IP over IEEE 1394 (FireWire, link type 138): two EUI-64 addresses and an
// ethertype, then the network layer.
#include "interface.h"

enum { FIREWIRE_EUI64_LEN = 8, FIREWIRE_HDRLEN = 18 };

static void ap1394_hdr_print(const u_char *bp, u_int length)
{
    u_int type = BE_U16(bp + 16);
    PRINT("%s > %s", linkaddr_string(bp + 8, LINKADDR_IEEE1394, FIREWIRE_EUI64_LEN),
          linkaddr_string(bp, LINKADDR_IEEE1394, FIREWIRE_EUI64_LEN));
    if (!gndo->ndo_qflag)
        PRINT(", ethertype %s (0x%04x)", tok2str(ethertype_values, "Unknown", (int)type), type);
    else
        PRINT(", %s", tok2str(ethertype_values, "Unknown Ethertype (0x%04x)", (int)type));
    PRINT(", length %u: ", length);
}

u_int ap1394_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int length = h->len;
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    if (caplen < FIREWIRE_HDRLEN) {
        PRINT("[|ap1394]");
        return FIREWIRE_HDRLEN;
    }
    if (gndo->ndo_eflag)
        ap1394_hdr_print(p, length);

    u_short ether_type = BE_U16(p + 16);
    u_int plen = length > FIREWIRE_HDRLEN ? length - FIREWIRE_HDRLEN : 0;
    if (ethertype_print(gndo, ether_type, p + FIREWIRE_HDRLEN, plen,
                        caplen - FIREWIRE_HDRLEN) == 0) {
        if (!gndo->ndo_eflag)
            ap1394_hdr_print(p, length);
        if (!gndo->ndo_suppress_default_print)
            default_print(p + FIREWIRE_HDRLEN, caplen - FIREWIRE_HDRLEN);
    }
    return FIREWIRE_HDRLEN;
}
