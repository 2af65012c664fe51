// Linux cooked capture (link type 113): the 16-byte header libpcap writes
// for the "any" device and for links without a usable link header.
#include "interface.h"

#define SLL_HDR_LEN 16
#define VLAN_TAG_LEN 4
#define ETHERTYPE_8021Q 0x8100
#define LINUX_SLL_P_802_3 1  // Novell 802.3 frames without an 802.2 header
#define LINUX_SLL_P_802_2 4  // 802.2 frames

// Offsets in the header (all fields big-endian).
#define SLL_PKTTYPE 0
#define SLL_HATYPE 2
#define SLL_HALEN 4
#define SLL_ADDR 6
#define SLL_PROTOCOL 14

static const struct tok sll_pkttype_values[] = {
    {0, "In"}, {1, "B"}, {2, "M"}, {3, "P"}, {4, "Out"}, {0, nullptr},
};

static void sll_print(const u_char *sllp, u_int length)
{
    PRINT("%3s ", tok2str(sll_pkttype_values, "?", BE_U16(sllp + SLL_PKTTYPE)));
    if (BE_U16(sllp + SLL_HALEN) == 6)
        PRINT("%s ", etheraddr_string(sllp + SLL_ADDR));
    if (!gndo->ndo_qflag) {
        u_int proto = BE_U16(sllp + SLL_PROTOCOL);
        if (proto > 1500)
            PRINT("ethertype %s (0x%04x)", tok2str(ethertype_values, "Unknown", (int)proto), proto);
        else if (proto == LINUX_SLL_P_802_3)
            PRINT("802.3");
        else if (proto == LINUX_SLL_P_802_2)
            PRINT("802.2");
        else
            PRINT("ethertype Unknown (0x%04x)", proto);
    }
    PRINT(", length %u: ", length);
}

u_int sll_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    u_int length = h->len;
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < SLL_HDR_LEN || length < SLL_HDR_LEN) {
        PRINT("[|sll]");
        return caplen;
    }
    const u_char *sllp = p;
    if (ndo->ndo_eflag)
        sll_print(sllp, length);

    p += SLL_HDR_LEN;
    length -= SLL_HDR_LEN;
    caplen -= SLL_HDR_LEN;
    u_int ether_type = BE_U16(sllp + SLL_PROTOCOL);

    // Each tag consumes captured bytes, so the walk ends with the capture.
    for (;;) {
        if (ether_type == ETHERTYPE_8021Q) {
            if (caplen < VLAN_TAG_LEN || length < VLAN_TAG_LEN) {
                PRINT("[|vlan]");
                return SLL_HDR_LEN;
            }
            u_int tci = BE_U16(p);
            if (ndo->ndo_eflag)
                PRINT("vlan %u, p %u%s, ", tci & 0xfff, tci >> 13, (tci & 0x1000) ? ", CFI" : "");
            ether_type = BE_U16(p + 2);
            if (ether_type <= 1500)
                ether_type = LINUX_SLL_P_802_2;
            if (!ndo->ndo_qflag)
                PRINT("ethertype %s, ", tok2str(ethertype_values, "Unknown", (int)ether_type));
            p += VLAN_TAG_LEN;
            length -= VLAN_TAG_LEN;
            caplen -= VLAN_TAG_LEN;
            continue;
        }
        if (ether_type > 1500) {
            if (ethertype_print(ndo, (u_short)ether_type, p, length, caplen) == 0) {
                if (!ndo->ndo_eflag)
                    sll_print(sllp, length + SLL_HDR_LEN);
                if (!ndo->ndo_suppress_default_print)
                    default_print(p, caplen);
            }
            return SLL_HDR_LEN;
        }
        if (ether_type == LINUX_SLL_P_802_3) {
            ipx_print(p, length);
            return SLL_HDR_LEN;
        }
        if (ether_type == LINUX_SLL_P_802_2) {
            u_short extracted_ethertype = 0;
            if (llc_print(p, length, caplen, nullptr, nullptr, &extracted_ethertype) != 0)
                return SLL_HDR_LEN;
        }
        if (!ndo->ndo_eflag)
            sll_print(sllp, length + SLL_HDR_LEN);
        if (!ndo->ndo_suppress_default_print)
            default_print(p, caplen);
        return SLL_HDR_LEN;
    }
}
