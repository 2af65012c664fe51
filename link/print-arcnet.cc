// ARCNET: the BSD header (link type 7, with the new-style fragmentation
// header and its exception form) and the Linux header (link type 129), then
// the network layer by ARCNET protocol number.
#include "interface.h"

enum {
    ARC_HDRLEN = 3,
    ARC_HDRNEWLEN = 6,
    ARC_HDRNEWLEN_EXC = 10,
    ARC_LINUX_HDRLEN = 5,
    ARC_LINUX_HDRNEWLEN = 8,
};

enum {
    ARCTYPE_IP_OLD = 240,
    ARCTYPE_ARP_OLD = 241,
    ARCTYPE_IP = 212,
    ARCTYPE_ARP = 213,
    ARCTYPE_REVARP = 214,
    ARCTYPE_ATALK = 221,
    ARCTYPE_BANIAN = 247,
    ARCTYPE_IPX = 250,
    ARCTYPE_INET6 = 196,
    ARCTYPE_DIAGNOSE = 128,
};

static const struct tok arctypemap[] = {
    {ARCTYPE_IP_OLD, "oldip"},
    {ARCTYPE_ARP_OLD, "oldarp"},
    {ARCTYPE_IP, "ip"},
    {ARCTYPE_ARP, "arp"},
    {ARCTYPE_REVARP, "rarp"},
    {ARCTYPE_ATALK, "atalk"},
    {ARCTYPE_BANIAN, "banyan"},
    {ARCTYPE_IPX, "ipx"},
    {ARCTYPE_INET6, "ipv6"},
    {ARCTYPE_DIAGNOSE, "diag"},
    {0, nullptr},
};

static bool arc_old_type(u_int t)
{
    return t == ARCTYPE_IP_OLD || t == ARCTYPE_ARP_OLD || t == ARCTYPE_DIAGNOSE;
}

// The header line; bp covers at least the 3-byte header.
static void arcnet_print(const u_char *bp, u_int length, int phds, u_int flag, u_int seqid)
{
    u_int shost = U8(bp), dhost = U8(bp + 1);
    if (gndo->ndo_qflag) {
        PRINT("%02x %02x %d: ", shost, dhost, length);
        return;
    }
    const char *arctypename = tok2str(arctypemap, "%02x", U8(bp + 2));
    if (!phds) {
        PRINT("%02x %02x %s %d: ", shost, dhost, arctypename, length);
        return;
    }
    if (flag == 0) {
        PRINT("%02x %02x %s seqid %04x %d: ", shost, dhost, arctypename, seqid, length);
        return;
    }
    if (flag & 1)
        PRINT("%02x %02x %s seqid %04x (first of %d fragments) %d: ", shost, dhost, arctypename,
              seqid, (flag + 3) / 2, length);
    else
        PRINT("%02x %02x %s seqid %04x (fragment %d) %d: ", shost, dhost, arctypename, seqid,
              flag / 2 + 1, length);
}

static int arcnet_encap_print(u_int arctype, const u_char *p, u_int length, u_int caplen)
{
    switch (arctype) {
    case ARCTYPE_IP_OLD:
    case ARCTYPE_IP:
        ip_print(gndo, p, length);
        return 1;
    case ARCTYPE_INET6:
        ip6_print(gndo, p, length);
        return 1;
    case ARCTYPE_ARP_OLD:
    case ARCTYPE_ARP:
    case ARCTYPE_REVARP:
        arp_print(gndo, p, length, caplen);
        return 1;
    case ARCTYPE_ATALK:
        if (gndo->ndo_vflag)
            PRINT("et1 ");
        atalk_print(p, length);
        return 1;
    case ARCTYPE_IPX:
        ipx_print(p, length);
        return 1;
    default:
        return 0;
    }
}

u_int arcnet_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    u_int length = h->len;
    if (caplen < ARC_HDRLEN) {
        PRINT("[|arcnet]");
        return caplen;
    }
    u_int arc_type = U8(p + 2);
    int phds = !arc_old_type(arc_type);
    u_int flag = 0, seqid = 0, archdrlen = ARC_HDRLEN;
    if (phds) {
        if (caplen < ARC_HDRNEWLEN) {
            arcnet_print(p, length, 0, 0, 0);
            PRINT("[|phds]");
            return caplen;
        }
        if (U8(p + 3) == 0xff) {
            // Exception form: a second type, flag and sequence id.
            if (caplen < ARC_HDRNEWLEN_EXC) {
                arcnet_print(p, length, 0, 0, 0);
                PRINT("[|phds extended]");
                return caplen;
            }
            flag = U8(p + 7);
            seqid = BE_U16(p + 8);
            archdrlen = ARC_HDRNEWLEN_EXC;
        } else {
            flag = U8(p + 3);
            seqid = BE_U16(p + 4);
            archdrlen = ARC_HDRNEWLEN;
        }
    }
    if (gndo->ndo_eflag)
        arcnet_print(p, length, phds, flag, seqid);

    // A middle fragment carries no header of the protocol inside.
    if (phds && flag && (flag & 1) == 0)
        return archdrlen;

    const u_char *payload = p + archdrlen;
    u_int plen = length > archdrlen ? length - archdrlen : 0;
    if (!arcnet_encap_print(arc_type, payload, plen, caplen - archdrlen)) {
        if (!gndo->ndo_suppress_default_print)
            default_print(payload, caplen - archdrlen);
    }
    return archdrlen;
}

u_int arcnet_linux_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    u_int length = h->len;
    if (caplen < ARC_LINUX_HDRLEN) {
        PRINT("[|arcnet]");
        return caplen;
    }
    u_int arc_type = U8(p + 4);
    u_int archdrlen = ARC_LINUX_HDRLEN;
    if (!arc_old_type(arc_type)) {
        if (caplen < ARC_LINUX_HDRNEWLEN) {
            PRINT("[|arcnet]");
            return caplen;
        }
        archdrlen = ARC_LINUX_HDRNEWLEN;
    }
    if (gndo->ndo_eflag) {
        if (gndo->ndo_qflag)
            PRINT("%02x %02x %d: ", U8(p), U8(p + 1), length);
        else
            PRINT("%02x %02x %s %d: ", U8(p), U8(p + 1), tok2str(arctypemap, "%02x", arc_type),
                  length);
    }
    const u_char *payload = p + archdrlen;
    u_int plen = length > archdrlen ? length - archdrlen : 0;
    if (!arcnet_encap_print(arc_type, payload, plen, caplen - archdrlen)) {
        if (!gndo->ndo_suppress_default_print)
            default_print(payload, caplen - archdrlen);
    }
    return archdrlen;
}
