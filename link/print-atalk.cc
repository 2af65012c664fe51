// AppleTalk: LocalTalk link headers, DDP (short and long), AppleTalk ARP,
// ATP and NBP, with the AppleTalk name table read from /etc/atalk.names.
#include "interface.h"

#include <stdlib.h>
#include <string.h>

#define LAP_HDRLEN 3
#define SHORT_DDP_HDRLEN 5
#define DDP_HDRLEN 13
#define ATP_HDRLEN 8
#define NBP_HDRLEN 2
#define NBP_TUPLE_LEN 5
#define AARP_LEN 28

#define LAP_TYPE_SHORT_DDP 1
#define LAP_TYPE_DDP 2

#define DDP_TYPE_NBP 2
#define DDP_TYPE_ATP 3
#define DDP_TYPE_EIGRP 88

#define ATP_TREQ 0x40
#define ATP_TRESP 0x80
#define ATP_TREL 0xc0
#define ATP_XO 0x20
#define ATP_EOM 0x10
#define ATP_STS 0x08
#define ATP_FUNCTION_MASK 0xc0

#define NBP_BRRQ 0x10
#define NBP_LKUP 0x20
#define NBP_LKUP_REPLY 0x30

#define NBP_STRING_MAX 32

static const char tstr[] = "[|atalk]";

static const struct tok type2str[] = {
    {1, "rtmp"},
    {5, "rtmpReq"},
    {4, "echo"},
    {22, "IP"},
    {23, "ARP"},
    {75, "KLAP"},
    {0, nullptr},
};

static const struct tok skt2str[] = {
    {1, "rtmp"},
    {2, "nis"},
    {4, "echo"},
    {6, "zip"},
    {0, nullptr},
};

// ---------------------------------------------------------------------------
// Names: one cell per address asked for, kept for the run. A network's own
// name is stored under node 255.
// ---------------------------------------------------------------------------
#define ATALK_HASHNAMESIZE 4096
#define ATALK_NAME_MAX 256

struct atalk_name {
    u_int key;
    char *name;
    struct atalk_name *nxt;
};

static struct atalk_name *hnametable[ATALK_HASHNAMESIZE];
static bool first = true;

static void atalk_name_add(u_int key, const char *name)
{
    struct atalk_name *np = (struct atalk_name *)malloc(sizeof(*np));
    char *copy = strdup(name);
    if (np == nullptr || copy == nullptr)
        error("ataddr_string: malloc");
    np->key = key;
    np->name = copy;
    // Appended, so that an earlier entry for the same key is the one found.
    np->nxt = nullptr;
    struct atalk_name **pp = &hnametable[key & (ATALK_HASHNAMESIZE - 1)];
    while (*pp != nullptr)
        pp = &(*pp)->nxt;
    *pp = np;
}

static const char *atalk_name_find(u_int key)
{
    for (struct atalk_name *np = hnametable[key & (ATALK_HASHNAMESIZE - 1)]; np != nullptr; np = np->nxt)
        if (np->key == key)
            return np->name;
    return nullptr;
}

static void atalk_names_read(void)
{
    FILE *fp = fopen("/etc/atalk.names", "r");
    if (fp == nullptr)
        return;
    char line[256];
    char nambuf[ATALK_NAME_MAX + 1];
    int i1, i2;
    while (fgets(line, sizeof(line), fp) != nullptr) {
        if (line[0] == '\n' || line[0] == '\0' || line[0] == '#')
            continue;
        u_int key;
        if (sscanf(line, "%d.%d %256s", &i1, &i2, nambuf) == 3)
            key = ((u_int)i1 << 8) | ((u_int)i2 & 0xff);
        else if (sscanf(line, "%d %256s", &i1, nambuf) == 2)
            key = ((u_int)i1 << 8) | 255;
        else
            continue;
        atalk_name_add(key, nambuf);
    }
    fclose(fp);
}

static const char *ataddr_string(u_int atnet, u_int athost)
{
    if (first) {
        first = false;
        if (!gndo->ndo_nflag)
            atalk_names_read();
    }
    u_int key = (atnet << 8) | athost;
    const char *name = atalk_name_find(key);
    if (name != nullptr)
        return name;

    char nambuf[ATALK_NAME_MAX + 16];
    const char *netname = atalk_name_find((atnet << 8) | 255);
    if (netname != nullptr)
        snprintf(nambuf, sizeof(nambuf), "%s.%d", netname, athost);
    else if (athost == 255)
        snprintf(nambuf, sizeof(nambuf), "%d", atnet);
    else
        snprintf(nambuf, sizeof(nambuf), "%d.%d", atnet, athost);
    atalk_name_add(key, nambuf);
    return atalk_name_find(key);
}

// One static buffer: print each result before asking for the next.
static const char *ddpskt_string(u_int skt)
{
    static char buf[8];

    if (gndo->ndo_nflag) {
        snprintf(buf, sizeof(buf), "%d", skt);
        return buf;
    }
    return tok2strbuf(skt2str, "%d", (int)skt, buf, sizeof(buf));
}

// ---------------------------------------------------------------------------
// ATP
// ---------------------------------------------------------------------------
static void atp_bitmap_print(u_int bm)
{
    if ((bm + 1) & bm) {
        char c = '<';
        for (int i = 0; bm; ++i) {
            if (bm & 1) {
                PRINT("%c%d", c, i);
                c = ',';
            }
            bm >>= 1;
        }
        PRINT(">");
    } else {
        int i = 0;
        for (; bm; ++i)
            bm >>= 1;
        if (i > 1)
            PRINT("<0-%d>", i - 1);
        else
            PRINT("<0>");
    }
}

static void atp_print(const u_char *ap, u_int length)
{
    if (!CAPTURED(ap, ATP_HDRLEN)) {
        PRINT("%s", tstr);
        return;
    }
    if (length < ATP_HDRLEN) {
        PRINT(" [|atp %u]", length);
        return;
    }
    length -= ATP_HDRLEN;
    u_int control = U8(ap);
    u_int bitmap = U8(ap + 1);
    u_int tid = BE_U16(ap + 2);
    uint32_t data = BE_U32(ap + 4);

    switch (control & ATP_FUNCTION_MASK) {
    case ATP_TREQ:
        PRINT(" atp-req%s %d", control & ATP_XO ? " " : "*", tid);
        atp_bitmap_print(bitmap);
        if (length != 0)
            PRINT(" [len=%u]", length);
        switch (control & (ATP_EOM | ATP_STS)) {
        case ATP_EOM:
            PRINT(" [EOM]");
            break;
        case ATP_STS:
            PRINT(" [STS]");
            break;
        case ATP_EOM | ATP_STS:
            PRINT(" [EOM,STS]");
            break;
        }
        break;
    case ATP_TRESP:
        PRINT(" atp-resp%s%d:%d (%u)", control & ATP_EOM ? "*" : " ", tid, bitmap, length);
        switch (control & (ATP_XO | ATP_STS)) {
        case ATP_XO:
            PRINT(" [XO]");
            break;
        case ATP_STS:
            PRINT(" [STS]");
            break;
        case ATP_XO | ATP_STS:
            PRINT(" [XO,STS]");
            break;
        }
        break;
    case ATP_TREL:
        PRINT(" atp-rel  %d", tid);
        atp_bitmap_print(bitmap);
        if (length != 0)
            PRINT(" [len=%u]", length);
        if (control & (ATP_XO | ATP_EOM | ATP_STS)) {
            char c = '[';
            if (control & ATP_XO) {
                PRINT("%cXO", c);
                c = ',';
            }
            if (control & ATP_EOM) {
                PRINT("%cEOM", c);
                c = ',';
            }
            if (control & ATP_STS)
                PRINT("%cSTS", c);
            PRINT("]");
        }
        break;
    default:
        PRINT(" atp-0x%x  %d (%u)", control, tid, length);
        break;
    }
    if (data != 0)
        PRINT(" 0x%x", data);
}

// ---------------------------------------------------------------------------
// NBP
// ---------------------------------------------------------------------------

// A counted string; null when it fails. Its bytes go out escaped.
static const u_char *print_cstring(const u_char *cp)
{
    if (!CAPTURED(cp, 1)) {
        PRINT("%s", tstr);
        return nullptr;
    }
    u_int length = U8(cp);
    cp++;
    if (length > NBP_STRING_MAX) {
        PRINT("[len=%u]", length);
        return nullptr;
    }
    while (length > 0) {
        if (!CAPTURED(cp, 1)) {
            PRINT("%s", tstr);
            return nullptr;
        }
        safeputchar(U8(cp));
        cp++;
        length--;
    }
    return cp;
}

static const u_char *nbp_name_print(const u_char *cp)
{
    PRINT(" \"");
    if ((cp = print_cstring(cp)) != nullptr) {
        PRINT(":");
        if ((cp = print_cstring(cp)) != nullptr) {
            PRINT("@");
            if ((cp = print_cstring(cp)) != nullptr)
                PRINT("\"");
        }
    }
    return cp;
}

// A tuple, the 5 bytes of address and enumerator and the entity name.
// Returns where the next one starts, or null.
static const u_char *nbp_tuple_print(const u_char *tp, u_int snet, u_int snode, u_int skt)
{
    if (!CAPTURED(tp, NBP_TUPLE_LEN + 1)) {
        PRINT("%s", tstr);
        return nullptr;
    }
    u_int net = BE_U16(tp), node = U8(tp + 2), tskt = U8(tp + 3), enumerator = U8(tp + 4);
    const u_char *ep = nbp_name_print(tp + NBP_TUPLE_LEN);
    if (ep == nullptr)
        return nullptr;
    if (enumerator != 1)
        PRINT("(%d)", enumerator);
    if (tskt != skt)
        PRINT(" %d", tskt);
    if (net != snet || node != snode)
        PRINT(" [addr=%s]", ataddr_string(net, node));
    return ep;
}

static void nbp_print(const u_char *np, u_int length, u_int snet, u_int snode, u_int skt)
{
    if (length < NBP_HDRLEN + NBP_TUPLE_LEN + 3) {
        PRINT(" truncated-nbp %u", length);
        return;
    }
    if (!CAPTURED(np, NBP_HDRLEN)) {
        PRINT("%s", tstr);
        return;
    }
    u_int control = U8(np);
    u_int id = U8(np + 1);
    u_int count = control & 0x0f;
    const u_char *tp = np + NBP_HDRLEN;

    switch (control & 0xf0) {
    case NBP_LKUP:
    case NBP_BRRQ: {
        if ((control & 0xf0) == NBP_LKUP)
            PRINT(" nbp-lkup %d:", id);
        else
            PRINT(" nbp-brRq %d:", id);
        if (!CAPTURED(tp, NBP_TUPLE_LEN + 1)) {
            PRINT("%s", tstr);
            return;
        }
        u_int net = BE_U16(tp), node = U8(tp + 2), tskt = U8(tp + 3), enumerator = U8(tp + 4);
        // A name that cannot be printed ends the message.
        if (nbp_name_print(tp + NBP_TUPLE_LEN) == nullptr)
            return;
        // Look-ups and broadcasts carry one tuple, enumerator 0 and the
        // sender's own address: say so when they do not.
        if (count != 1)
            PRINT(" [ntup=%d]", count);
        if (enumerator != 0)
            PRINT(" [enum=%d]", enumerator);
        if (net != snet || node != snode || tskt != skt)
            PRINT(" [addr=%s.%d]", ataddr_string(net, node), tskt);
        break;
    }
    case NBP_LKUP_REPLY:
        PRINT(" nbp-reply %d:", id);
        for (u_int i = 0; i < count && tp != nullptr; i++)
            tp = nbp_tuple_print(tp, snet, snode, skt);
        break;
    default:
        PRINT(" nbp-0x%x  %d (%u)", control, id, length - NBP_HDRLEN);
        break;
    }
}

// ---------------------------------------------------------------------------
// DDP and the link headers
// ---------------------------------------------------------------------------
static void ddp_print(const u_char *bp, u_int length, u_int t, u_int snet, u_int snode, u_int skt)
{
    switch (t) {
    case DDP_TYPE_NBP:
        nbp_print(bp, length, snet, snode, skt);
        break;
    case DDP_TYPE_ATP:
        atp_print(bp, length);
        break;
    case DDP_TYPE_EIGRP:
        eigrp_print(bp, length);
        break;
    default:
        PRINT(" at-%s %d", tok2str(type2str, "#%d", (int)t), (int)length);
        break;
    }
}

u_int ltalk_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    return llap_print(p, h->caplen);
}

u_int llap_print(const u_char *bp, u_int length)
{
    if (length < LAP_HDRLEN || !CAPTURED(bp, LAP_HDRLEN)) {
        PRINT(" [|llap %u]", length);
        return length;
    }
    u_int dst = U8(bp), src = U8(bp + 1), type = U8(bp + 2);
    length -= LAP_HDRLEN;
    bp += LAP_HDRLEN;

    switch (type) {
    case LAP_TYPE_SHORT_DDP: {
        if (length < SHORT_DDP_HDRLEN || !CAPTURED(bp, SHORT_DDP_HDRLEN)) {
            PRINT(" [|sddp %u]", length);
            return length;
        }
        u_int dskt = U8(bp + 2), sskt = U8(bp + 3), dtype = U8(bp + 4);
        PRINT("%s.", ataddr_string(0, src));
        PRINT("%s", ddpskt_string(sskt));
        PRINT(" > %s.", ataddr_string(0, dst));
        PRINT("%s:", ddpskt_string(dskt));
        ddp_print(bp + SHORT_DDP_HDRLEN, length - SHORT_DDP_HDRLEN, dtype, 0, src, sskt);
        return LAP_HDRLEN + SHORT_DDP_HDRLEN;
    }
    case LAP_TYPE_DDP: {
        if (length < DDP_HDRLEN || !CAPTURED(bp, DDP_HDRLEN)) {
            PRINT(" [|ddp %u]", length);
            return length;
        }
        u_int dnet = BE_U16(bp + 4), snet = BE_U16(bp + 6);
        u_int dnode = U8(bp + 8), snode = U8(bp + 9), dskt = U8(bp + 10), sskt = U8(bp + 11), dtype = U8(bp + 12);
        PRINT("%s.", ataddr_string(snet, snode));
        PRINT("%s", ddpskt_string(sskt));
        PRINT(" > %s.", ataddr_string(dnet, dnode));
        PRINT("%s:", ddpskt_string(dskt));
        ddp_print(bp + DDP_HDRLEN, length - DDP_HDRLEN, dtype, snet, snode, sskt);
        return LAP_HDRLEN + DDP_HDRLEN;
    }
    default:
        PRINT("%d > %d at-lap#%d %u", src, dst, type, length);
        return LAP_HDRLEN;
    }
}

void atalk_print(const u_char *bp, u_int length)
{
    if (!gndo->ndo_eflag)
        PRINT("AT ");
    if (length < DDP_HDRLEN || !CAPTURED(bp, DDP_HDRLEN)) {
        PRINT(" [|ddp %u]", length);
        return;
    }
    u_int dnet = BE_U16(bp + 4), snet = BE_U16(bp + 6);
    u_int dnode = U8(bp + 8), snode = U8(bp + 9), dskt = U8(bp + 10), sskt = U8(bp + 11), dtype = U8(bp + 12);
    PRINT("%s.", ataddr_string(snet, snode));
    PRINT("%s", ddpskt_string(sskt));
    PRINT(" > %s.", ataddr_string(dnet, dnode));
    PRINT("%s: ", ddpskt_string(dskt));
    ddp_print(bp + DDP_HDRLEN, length - DDP_HDRLEN, dtype, snet, snode, sskt);
}

// ---------------------------------------------------------------------------
// AppleTalk ARP
// ---------------------------------------------------------------------------
#define AARP_HTYPE_ETHER 1
#define AARP_PTYPE_ATALK 0x809b

// A protocol address: a zero byte, the network and the node.
static const char *aarp_pa(const u_char *pa)
{
    return ataddr_string(BE_U16(pa + 1), U8(pa + 3));
}

void aarp_print(const u_char *bp, u_int length)
{
    PRINT("aarp ");
    if (!CAPTURED(bp, AARP_LEN)) {
        PRINT("[|aarp %u]", length);
        return;
    }
    u_int htype = BE_U16(bp), ptype = BE_U16(bp + 2), halen = U8(bp + 4), palen = U8(bp + 5);
    u_int op = BE_U16(bp + 6);
    const u_char *hsaddr = bp + 8, *psaddr = bp + 14, *pdaddr = bp + 24;

    if (htype == AARP_HTYPE_ETHER && ptype == AARP_PTYPE_ATALK && halen == 6 && palen == 4) {
        switch (op) {
        case 1:
            PRINT("who-has %s tell %s", aarp_pa(pdaddr), aarp_pa(psaddr));
            return;
        case 2:
            PRINT("reply %s is-at %s", aarp_pa(psaddr), etheraddr_string(hsaddr));
            return;
        case 3:
            PRINT("probe %s tell %s", aarp_pa(pdaddr), aarp_pa(psaddr));
            return;
        }
    }
    PRINT("len %u op %u htype %u ptype %#x halen %u palen %u", length, op, htype, ptype, halen, palen);
}
