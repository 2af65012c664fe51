// Per-Packet Information header (link type 192): an 8-byte header and its
// fields in front of a packet of another link type.
#include <pcap/pcap.h>
#include "interface.h"

#define PPI_HDRLEN 8
// A PPI header wrapping another PPI header has no use; a few levels are
// decoded, deeper ones are dumped, so a crafted chain cannot recurse
// without end.
#define PPI_MAX_NESTING 4

static int ppi_nesting;

static void ppi_header_print(dissect_options *ndo, const u_char *bp, u_int length)
{
    u_int version = U8(bp);
    u_int len = LE_U16(bp + 2);
    int dlt = (int)LE_U32(bp + 4);
    const char *name = pcap_datalink_val_to_name(dlt);
    if (name == nullptr)
        name = "Unknown";
    if (ndo->ndo_qflag)
        PRINT(", %s", name);
    else
        PRINT(", V.%d DLT %s (%d) len %d", (int)version, name, dlt, (int)len);
    PRINT(", length %u: ", length);
}

static void ppi_print(dissect_options *ndo, const struct pcap_pkthdr *h, const u_char *p)
{
    u_int length = h->len;
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < PPI_HDRLEN || length < PPI_HDRLEN) {
        PRINT("[|ppi]");
        return;
    }
    u_int len = LE_U16(p + 2);
    int dlt = (int)LE_U32(p + 4);

    if (ndo->ndo_eflag)
        ppi_header_print(ndo, p, length);

    // The header length must cover the fixed header and lie within the
    // packet, or the wrapped packet would start outside it.
    if (len < PPI_HDRLEN || len > caplen || len > length) {
        PRINT("[|ppi]");
        return;
    }

    if_printer printer = nullptr;
    if_ndo_printer ndo_printer = nullptr;
    if (ppi_nesting < PPI_MAX_NESTING) {
        printer = lookup_printer(dlt);
        if (printer == nullptr)
            ndo_printer = lookup_ndo_printer(dlt);
    }
    if (printer != nullptr || ndo_printer != nullptr) {
        struct pcap_pkthdr nhdr = *h;
        nhdr.len = length - len;
        nhdr.caplen = caplen - len;
        ppi_nesting++;
        if (printer != nullptr)
            printer(&nhdr, p + len);
        else
            ndo_printer(ndo, &nhdr, p + len);
        ppi_nesting--;
        return;
    }
    if (!ndo->ndo_eflag)
        ppi_header_print(ndo, p, length);
    if (!ndo->ndo_suppress_default_print)
        (*ndo->ndo_default_print)(ndo, p + PPI_HDRLEN, caplen - PPI_HDRLEN);
}

u_int ppi_if_print(dissect_options *ndo, const struct pcap_pkthdr *h, const u_char *p)
{
    ppi_print(ndo, h, p);
    return PPI_HDRLEN;
}
