// Cisco HDLC framing and the serial line address resolution protocol SLARP.
#include "interface.h"

enum {
    CHDLC_HDRLEN = 4,
    CHDLC_UNICAST = 0x0f,
    CHDLC_BCAST = 0x8f,
    ETHERTYPE_IP = 0x0800,
    ETHERTYPE_IPV6 = 0x86dd,
    ETHERTYPE_SLARP = 0x8035,
    ETHERTYPE_MPLS = 0x8847,
    ETHERTYPE_MPLS_MULTI = 0x8848,
    ETHERTYPE_ISO = 0xfefe,
};

static const struct tok chdlc_cast_values[] = {
    {CHDLC_UNICAST, "unicast"},
    {CHDLC_BCAST, "bcast"},
    {0, nullptr},
};

enum {
    SLARP_REQUEST = 0,
    SLARP_REPLY = 1,
    SLARP_KEEPALIVE = 2,
    SLARP_MIN_LEN = 14,
    SLARP_MAX_LEN = 18,
};

static void chdlc_slarp_print(const u_char *cp, u_int length)
{
    dissect_options *ndo = gndo;

    PRINT("SLARP (length: %u), ", length);
    if (length < SLARP_MIN_LEN)
        goto trunc;
    NEED(cp, SLARP_MIN_LEN);

    switch (BE_U32(cp)) {
    case SLARP_REQUEST:
        PRINT("request");
        break;
    case SLARP_REPLY:
        PRINT("reply %s/", getname(cp + 4));
        PRINT("%s", getname(cp + 8));
        break;
    case SLARP_KEEPALIVE:
        PRINT("keepalive: mineseen=0x%08x, yourseen=0x%08x, reliability=0x%04x", BE_U32(cp + 4),
              BE_U32(cp + 8), BE_U16(cp + 12));
        if (length >= SLARP_MAX_LEN) {
            NEED(cp + 14, 4);
            uint32_t ms = BE_U32(cp + 14);
            PRINT(", link uptime=%ud%uh%um%us", ms / 86400000, (ms / 3600000) % 24, (ms / 60000) % 60,
                  (ms / 1000) % 60);
        }
        break;
    default:
        PRINT("0x%02x unknown", BE_U32(cp));
        if (ndo->ndo_vflag <= 1)
            print_unknown_data(cp + 4, "\n\t", (int)length - 4);
        break;
    }
    if (ndo->ndo_vflag && length > SLARP_MAX_LEN)
        PRINT(", (trailing junk: %d bytes)", (int)(length - SLARP_MAX_LEN));
    if (ndo->ndo_vflag > 1)
        print_unknown_data(cp + 4, "\n\t", (int)length - 4);
    return;

trunc:
    PRINT("[|slarp]");
}

u_int chdlc_print(const u_char *p, u_int length)
{
    dissect_options *ndo = gndo;

    NEED(p, CHDLC_HDRLEN);
    {
        u_int proto = BE_U16(p + 2);
        if (ndo->ndo_eflag)
            PRINT("%s, ethertype %s (0x%04x), length %u: ", tok2str(chdlc_cast_values, "0x%02x", U8(p)),
                  tok2str(ethertype_values, "Unknown", (int)proto), proto, length);
        // A length shorter than the header leaves an empty payload.
        length = length > CHDLC_HDRLEN ? length - CHDLC_HDRLEN : 0;
        p += CHDLC_HDRLEN;

        switch (proto) {
        case ETHERTYPE_IP:
            ip_print(ndo, p, length);
            break;
        case ETHERTYPE_IPV6:
            ip6_print(ndo, p, length);
            break;
        case ETHERTYPE_SLARP:
            chdlc_slarp_print(p, length);
            break;
        case ETHERTYPE_MPLS:
        case ETHERTYPE_MPLS_MULTI:
            mpls_print(p, length);
            break;
        case ETHERTYPE_ISO:
            // A fill byte may stand before the NLPID; it is looked for only
            // when the byte after it was captured.
            if (length >= 2 && CAPTURED(p, 2) && U8(p + 1) >= 0x81 && U8(p + 1) <= 0x83) {
                p++;
                length--;
            }
            isoclns_print(p, length, CAPTURED_LEN(p, length));
            break;
        default:
            if (!ndo->ndo_eflag)
                PRINT("unknown CHDLC protocol (0x%04x)", proto);
            break;
        }
    }
    return CHDLC_HDRLEN;

trunc:
    PRINT("[|chdlc]");
    return 0;
}

u_int chdlc_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < CHDLC_HDRLEN) {
        PRINT("[|chdlc]");
        return caplen;
    }
    return chdlc_print(p, h->len);
}
