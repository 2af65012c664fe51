// Linux netfilter NFLOG (link type 239): a 4-byte header, then TLVs whose
// length and type are in the capturing host's byte order; the TLV of type 9
// carries the packet.
#include <string.h>
#include <sys/socket.h>
#include "interface.h"

#define NFLOG_HDRLEN 4
#define NFLOG_TLV_HDRLEN 4
#define NFULA_PAYLOAD 9

// Offsets in the header.
#define NFLOG_FAMILY 0
#define NFLOG_VERSION 1
#define NFLOG_RID 2

static const struct tok nflog_values[] = {
    {AF_INET, "IPv4"},
    {AF_INET6, "IPv6"},
    {0, nullptr},
};

static void nflog_hdr_print(dissect_options *ndo, const u_char *bp, u_int length)
{
    u_int family = U8(bp + NFLOG_FAMILY);
    PRINT("version %d, resource ID %d", U8(bp + NFLOG_VERSION),
             BE_U16(bp + NFLOG_RID));
    if (ndo->ndo_qflag)
        PRINT(", %s", tok2str(nflog_values, "Unknown NFLOG (0x%02x)", (int)family));
    else
        PRINT(", family %s (%d)", tok2str(nflog_values, "Unknown", (int)family), (int)family);
    PRINT(", length %u: ", length);
}

u_int nflog_if_print(dissect_options *ndo, const struct pcap_pkthdr *h, const u_char *p)
{
    u_int length = h->len;
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < NFLOG_HDRLEN || length < NFLOG_HDRLEN) {
        PRINT("[|nflog]");
        return NFLOG_HDRLEN;
    }
    u_int version = U8(p + NFLOG_VERSION);
    if (version != 0) {
        PRINT("version %u (unknown)", version);
        return NFLOG_HDRLEN;
    }
    if (ndo->ndo_eflag)
        nflog_hdr_print(ndo, p, h->len);

    // The walk consumes at least 4 captured bytes per TLV, so it ends with
    // the capture.
    uint16_t hdrlen = NFLOG_HDRLEN;
    const u_char *tlv = p + NFLOG_HDRLEN;
    length -= NFLOG_HDRLEN;
    caplen -= NFLOG_HDRLEN;
    for (;;) {
        // Fewer than 4 bytes left on the wire: no TLV can follow, whatever
        // its header would say.
        if (length < NFLOG_TLV_HDRLEN)
            return hdrlen;
        if (caplen < NFLOG_TLV_HDRLEN) {
            PRINT("[|nflog]");
            return hdrlen;
        }
        u_int tlv_length = HOST_U16(tlv);
        u_int tlv_type = HOST_U16(tlv + 2);
        u_int size = (tlv_length + 3u) & ~3u;
        hdrlen = (uint16_t)(hdrlen + size);
        if (length < size || size == 0)
            return hdrlen;
        if (tlv_type == NFULA_PAYLOAD)
            break;
        length -= size;
        if (length < NFLOG_TLV_HDRLEN)
            return hdrlen;
        if (caplen < size + NFLOG_TLV_HDRLEN) {  // the next TLV's header is not captured
            PRINT("[|nflog]");
            return hdrlen;
        }
        tlv += size;
        caplen -= size;
    }

    // At the payload TLV: length and caplen are at least 4 here.
    u_int family = U8(p + NFLOG_FAMILY);
    const u_char *value = tlv + NFLOG_TLV_HDRLEN;
    if (family == AF_INET) {
        ip_print(ndo, value, length - NFLOG_TLV_HDRLEN);
    } else if (family == AF_INET6) {
        ip6_print(ndo, value, length - NFLOG_TLV_HDRLEN);
    } else {
        if (!ndo->ndo_eflag)
            nflog_hdr_print(ndo, p, h->len);
        if (!ndo->ndo_suppress_default_print)
            (*ndo->ndo_default_print)(ndo, value, caplen - NFLOG_TLV_HDRLEN);
    }
    return (uint16_t)(hdrlen - length + NFLOG_TLV_HDRLEN);
}
