// IP over Fibre Channel (RFC 2625): two 8-byte network addresses, each a
// 2-byte address authority field and a MAC address, then LLC.
#include "interface.h"

enum { IPFC_HDRLEN = 16 };

static void ipfc_hdr_print(u_int length, const u_char *ipfcsrc, const u_char *ipfcdst)
{
    PRINT("%s %s %d: ", etheraddr_string(ipfcsrc), etheraddr_string(ipfcdst), length);
}

static void ipfc_print(const u_char *p, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < IPFC_HDRLEN) {
        PRINT("[|ipfc]");
        return;
    }
    const u_char *ipfcdst = p + 2, *ipfcsrc = p + 10;
    if (gndo->ndo_eflag)
        ipfc_hdr_print(length, ipfcsrc, ipfcdst);

    const u_char *payload = p + IPFC_HDRLEN;
    u_int plen = length > IPFC_HDRLEN ? length - IPFC_HDRLEN : 0;
    u_int pcap = caplen - IPFC_HDRLEN;
    u_short extracted_ethertype = 0;
    if (llc_print(payload, plen, pcap, ipfcsrc, ipfcdst, &extracted_ethertype) == 0) {
        if (!gndo->ndo_eflag)
            ipfc_hdr_print(length, ipfcsrc, ipfcdst);
        if (extracted_ethertype)
            PRINT("(LLC %s) ", etherproto_string(extracted_ethertype));
        if (!gndo->ndo_suppress_default_print)
            default_print(payload, pcap);
    }
}

u_int ipfc_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    ipfc_print(p, h->len, h->caplen);
    return IPFC_HDRLEN;
}
