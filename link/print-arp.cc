// ARP, RARP and Inverse ARP, and ATMARP (hardware type 19) with its typed
// and sized ATM addresses.
#include "interface.h"

#define ARP_FIXED_LEN 8
#define ATMARP_FIXED_LEN 12

#define ARPHRD_FRELAY 15
#define ARPHRD_ATM2225 19

#define ARPOP_REQUEST 1
#define ARPOP_REPLY 2
#define ARPOP_REVREQUEST 3
#define ARPOP_REVREPLY 4
#define ARPOP_INVREQUEST 8
#define ARPOP_INVREPLY 9
#define ARPOP_NAK 10

#define ETHERTYPE_IP 0x0800
#define ETHERTYPE_TRAIL 0x1000

// The low 6 bits of an ATMARP type-and-length byte are the length.
#define ATMARP_LEN_MASK 0x3f

static const struct tok arpop_values[] = {
    {ARPOP_REQUEST, "Request"},
    {ARPOP_REPLY, "Reply"},
    {ARPOP_REVREQUEST, "Reverse Request"},
    {ARPOP_REVREPLY, "Reverse Reply"},
    {ARPOP_INVREQUEST, "Inverse Request"},
    {ARPOP_INVREPLY, "Inverse Reply"},
    {ARPOP_NAK, "NACK Reply"},
    {0, nullptr},
};

static const struct tok arphrd_values[] = {
    {1, "Ethernet"},
    {6, "TokenRing"},
    {7, "ArcNet"},
    {ARPHRD_FRELAY, "FrameRelay"},
    {23, "Strip"},
    {24, "IEEE 1394"},
    {ARPHRD_ATM2225, "ATM"},
    {0, nullptr},
};

// A protocol address of 4 bytes is an IPv4 address. A shorter one cannot be
// one and is shown as hex, so that no byte beyond the field is read.
static const char *arp_protoaddr_string(const u_char *pa, u_int len)
{
    if (len >= 4)
        return getname(pa);
    return linkaddr_string(pa, LINKADDR_ATM, len);
}

static const char *arp_hwaddr_string(const u_char *ha, u_int hrd, u_int len)
{
    return linkaddr_string(ha, hrd == ARPHRD_FRELAY ? LINKADDR_FRELAY : LINKADDR_ETHER, len);
}

static bool all_zeros(const u_char *p, u_int len)
{
    for (u_int i = 0; i < len; i++)
        if (U8(p + i) != 0)
            return false;
    return true;
}

// The dump of a packet that cannot be decoded, bounded by the capture.
static void arp_dump(dissect_options *ndo, const u_char *bp, u_int caplen)
{
    if (!ndo->ndo_suppress_default_print)
        (*ndo->ndo_default_print)(ndo, bp, caplen);
}

static void atmarp_addr_print(dissect_options *ndo, const u_char *ha, u_int ha_len, const u_char *srca,
                              u_int srca_len)
{
    if (ha_len == 0) {
        PRINT("<No address>");
        return;
    }
    PRINT("%s", linkaddr_string(ha, LINKADDR_ATM, ha_len));
    if (srca_len != 0)
        PRINT(",%s", linkaddr_string(srca, LINKADDR_ATM, srca_len));
}

void atmarp_print(dissect_options *ndo, const u_char *bp, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(bp, caplen);
    if (caplen < ATMARP_FIXED_LEN) {
        PRINT("[|ARP]");
        return;
    }
    u_int hrd = BE_U16(bp);
    u_int pro = BE_U16(bp + 2);
    u_int shln = U8(bp + 4) & ATMARP_LEN_MASK;
    u_int sstl = U8(bp + 5) & ATMARP_LEN_MASK;
    u_int op = BE_U16(bp + 6);
    u_int spln = U8(bp + 8);
    u_int thln = U8(bp + 9) & ATMARP_LEN_MASK;
    u_int tstl = U8(bp + 10) & ATMARP_LEN_MASK;
    u_int tpln = U8(bp + 11);

    // Sender hardware address, subaddress and protocol address, then the
    // same for the target.
    u_int total = ATMARP_FIXED_LEN + shln + sstl + spln + thln + tstl + tpln;
    if (caplen < total) {
        PRINT("[|ARP]");
        arp_dump(ndo, bp, caplen);
        return;
    }
    const u_char *sha = bp + ATMARP_FIXED_LEN;
    const u_char *ssa = sha + shln;
    const u_char *spa = ssa + sstl;
    const u_char *tha = spa + spln;
    const u_char *tsa = tha + thln;
    const u_char *tpa = tsa + tstl;

    if (!ndo->ndo_eflag)
        PRINT("ARP, ");

    const char *sep = "";
    if ((pro != ETHERTYPE_IP && pro != ETHERTYPE_TRAIL) || spln != 4 || tpln != 4 ||
        ndo->ndo_vflag) {
        PRINT("%s, %s (len %u/%u)", tok2str(arphrd_values, "Unknown Hardware (%u)", (int)hrd),
                 tok2str(ethertype_values, "Unknown Protocol (0x%04x)", (int)pro), spln, tpln);
        if (!ndo->ndo_vflag) {
            PRINT(", length %u", length);
            return;
        }
        sep = ", ";
    }
    PRINT("%s%s ", sep, tok2str(arpop_values, "Unknown (%u)", (int)op));

    switch (op) {
    case ARPOP_REQUEST:
        PRINT("who-has %s", arp_protoaddr_string(tpa, tpln));
        if (thln != 0) {
            PRINT(" (");
            atmarp_addr_print(ndo, tha, thln, tsa, tstl);
            PRINT(")");
        }
        PRINT(" tell %s", arp_protoaddr_string(spa, spln));
        break;
    case ARPOP_REPLY:
        PRINT("%s is-at ", arp_protoaddr_string(spa, spln));
        atmarp_addr_print(ndo, sha, shln, ssa, sstl);
        break;
    case ARPOP_INVREQUEST:
        PRINT("who-is ");
        atmarp_addr_print(ndo, tha, thln, tsa, tstl);
        PRINT(" tell ");
        atmarp_addr_print(ndo, sha, shln, ssa, sstl);
        break;
    case ARPOP_INVREPLY:
        atmarp_addr_print(ndo, sha, shln, ssa, sstl);
        PRINT(" at %s", arp_protoaddr_string(spa, spln));
        break;
    case ARPOP_NAK:
        PRINT("for %s", arp_protoaddr_string(spa, spln));
        break;
    default:
        arp_dump(ndo, bp, caplen);
        return;
    }
    PRINT(", length %u", length);
}

void arp_print(dissect_options *ndo, const u_char *bp, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(bp, caplen);
    if (caplen < ARP_FIXED_LEN) {
        PRINT("[|ARP]");
        return;
    }
    u_int hrd = BE_U16(bp);
    if (hrd == ARPHRD_ATM2225) {
        atmarp_print(ndo, bp, length, caplen);
        return;
    }
    u_int pro = BE_U16(bp + 2);
    u_int hln = U8(bp + 4);
    u_int pln = U8(bp + 5);
    u_int op = BE_U16(bp + 6);

    if (caplen < ARP_FIXED_LEN + 2 * hln + 2 * pln) {
        PRINT("[|ARP]");
        arp_dump(ndo, bp, caplen);
        return;
    }
    const u_char *sha = bp + ARP_FIXED_LEN;
    const u_char *spa = sha + hln;
    const u_char *tha = spa + pln;
    const u_char *tpa = tha + hln;

    if (!ndo->ndo_eflag)
        PRINT("ARP, ");

    const char *sep = "";
    if ((pro != ETHERTYPE_IP && pro != ETHERTYPE_TRAIL) || pln != 4 || hln == 0 ||
        ndo->ndo_vflag) {
        PRINT("%s (len %u), %s (len %u)",
                 tok2str(arphrd_values, "Unknown Hardware (%u)", (int)hrd), hln,
                 tok2str(ethertype_values, "Unknown Protocol (0x%04x)", (int)pro), pln);
        if (!ndo->ndo_vflag) {
            PRINT(", length %u", length);
            return;
        }
        sep = ", ";
    }
    PRINT("%s%s ", sep, tok2str(arpop_values, "Unknown (%u)", (int)op));

    // A Frame Relay address text lives in one static buffer: two hardware
    // addresses are printed one at a time.
    switch (op) {
    case ARPOP_REQUEST:
        PRINT("who-has %s", arp_protoaddr_string(tpa, pln));
        if (!all_zeros(tha, hln))
            PRINT(" (%s)", arp_hwaddr_string(tha, hrd, hln));
        PRINT(" tell %s", arp_protoaddr_string(spa, pln));
        break;
    case ARPOP_REPLY:
        PRINT("%s", arp_protoaddr_string(spa, pln));
        PRINT(" is-at %s", arp_hwaddr_string(sha, hrd, hln));
        break;
    case ARPOP_REVREQUEST:
    case ARPOP_INVREQUEST:
        PRINT("who-is %s", arp_hwaddr_string(tha, hrd, hln));
        PRINT(" tell %s", arp_hwaddr_string(sha, hrd, hln));
        break;
    case ARPOP_REVREPLY:
        // The answer to a reverse request is the target's address.
        PRINT("%s", arp_hwaddr_string(tha, hrd, hln));
        PRINT(" at %s", arp_protoaddr_string(tpa, pln));
        break;
    case ARPOP_INVREPLY:
        // An inverse reply answers with the responder's own addresses, the
        // sender fields; the target fields are the requester's.
        PRINT("%s", arp_hwaddr_string(sha, hrd, hln));
        PRINT(" at %s", arp_protoaddr_string(spa, pln));
        break;
    default:
        arp_dump(ndo, bp, caplen);
        return;
    }
    PRINT(", length %u", length);
}
