// IEEE 802.15.4 low-rate wireless frames (link types 195 and 230): frame
// type, sequence number and addressing fields; the payload is dumped.
// Fields are little-endian.
#include "interface.h"

static const char *const ftypes[] = {
    "Beacon", "Data", "ACK", "Command", "Reserved", "Reserved", "Reserved", "Reserved",
};

#define FC_FRAME_TYPE(fc) ((fc) & 0x7)
#define FC_PAN_ID_COMPRESSION 0x0040
#define FC_DEST_ADDRESSING_MODE(fc) (((fc) >> 10) & 0x3)
#define FC_SRC_ADDRESSING_MODE(fc) (((fc) >> 14) & 0x3)

enum { FC_ADDRESSING_MODE_NONE = 0, FC_ADDRESSING_MODE_RESERVED = 1,
       FC_ADDRESSING_MODE_SHORT = 2, FC_ADDRESSING_MODE_LONG = 3 };

// Length of the addressing fields, or -1 for a combination that has no
// layout. PAN-ID compression drops the source PAN id, so it needs both
// addresses: without the source one it is malformed too.
static int extract_header_length(u_int fc)
{
    int len = 0;
    bool compress = (fc & FC_PAN_ID_COMPRESSION) != 0;

    switch (FC_DEST_ADDRESSING_MODE(fc)) {
    case FC_ADDRESSING_MODE_NONE:
        if (compress)
            return -1;
        break;
    case FC_ADDRESSING_MODE_RESERVED:
        return -1;
    case FC_ADDRESSING_MODE_SHORT:
        len += 2 + 2;
        break;
    case FC_ADDRESSING_MODE_LONG:
        len += 2 + 8;
        break;
    }
    switch (FC_SRC_ADDRESSING_MODE(fc)) {
    case FC_ADDRESSING_MODE_NONE:
        if (compress)
            return -1;
        break;
    case FC_ADDRESSING_MODE_RESERVED:
        return -1;
    case FC_ADDRESSING_MODE_SHORT:
        len += 2 + 2;
        break;
    case FC_ADDRESSING_MODE_LONG:
        len += 2 + 8;
        break;
    }
    if (compress) {
        if (len < 2)
            return -1;
        len -= 2;
    }
    return len;
}

u_int ieee802_15_4_if_print(dissect_options *ndo, const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    if (caplen < 3) {
        PRINT("[|802.15.4] %x", caplen);
        return caplen;
    }

    u_int fc = LE_U16(p);
    u_int seq = U8(p + 2);
    int hdrlen = extract_header_length(fc);

    PRINT("IEEE 802.15.4 %s packet ", ftypes[FC_FRAME_TYPE(fc)]);
    if (ndo->ndo_vflag)
        PRINT("seq %02x ", seq);
    if (hdrlen == -1) {
        PRINT("malformed! ");
        return caplen - 3;
    }

    p += 3;
    caplen -= 3;
    // Every addressing field must be captured before it is read, and the
    // payload dump starts only after all of them.
    if (caplen < (u_int)hdrlen) {
        PRINT("[|802.15.4]");
        return 0;
    }

    if (ndo->ndo_vflag) {
        const u_char *q = p;
        u_int panid = 0;
        switch (FC_DEST_ADDRESSING_MODE(fc)) {
        case FC_ADDRESSING_MODE_NONE:
            PRINT("none ");
            break;
        case FC_ADDRESSING_MODE_RESERVED:
            PRINT("reserved destination addressing mode");
            return 0;
        case FC_ADDRESSING_MODE_SHORT:
            panid = LE_U16(q);
            PRINT("%04x:%04x ", panid, LE_U16(q + 2));
            q += 4;
            break;
        case FC_ADDRESSING_MODE_LONG:
            panid = LE_U16(q);
            PRINT("%04x:%s ", panid, le64addr_string(q + 2));
            q += 10;
            break;
        }
        PRINT("< ");
        switch (FC_SRC_ADDRESSING_MODE(fc)) {
        case FC_ADDRESSING_MODE_NONE:
            PRINT("none ");
            break;
        case FC_ADDRESSING_MODE_RESERVED:
            PRINT("reserved source addressing mode");
            return 0;
        case FC_ADDRESSING_MODE_SHORT:
            if (!(fc & FC_PAN_ID_COMPRESSION)) {
                panid = LE_U16(q);
                q += 2;
            }
            PRINT("%04x:%04x ", panid, LE_U16(q));
            break;
        case FC_ADDRESSING_MODE_LONG:
            if (!(fc & FC_PAN_ID_COMPRESSION)) {
                panid = LE_U16(q);
                q += 2;
            }
            PRINT("%04x:%s ", panid, le64addr_string(q));
            break;
        }
    }

    if (!ndo->ndo_suppress_default_print)
        (*ndo->ndo_default_print)(ndo, p + hdrlen, caplen - (u_int)hdrlen);
    return 0;
}
