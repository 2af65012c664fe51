// ISAKMP with the IPsec DOI: IKEv1 and IKEv2 over UDP 500 (and 4500 with
// UDP encapsulation). The header, the IKEv1 cookie cache that tells the
// initiator from the responder, the payload chain and every payload printer;
// IKEv2 encrypted payloads are decrypted through the ESP associations.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

#include "interface.h"
#include "ip6.h"

#define ISAKMP_HDR_LEN 28
#define GEN_LEN 4

#define ISAKMP_FLAG_E 0x01
#define ISAKMP_FLAG_C 0x02
#define ISAKMP_FLAG_EXTRA 0x04
#define ISAKMP_FLAG_I 0x08
#define ISAKMP_FLAG_V 0x10
#define ISAKMP_FLAG_R 0x20

#define ISAKMP_NPTYPE_SA 1
#define ISAKMP_NPTYPE_P 2
#define ISAKMP_NPTYPE_T 3
#define ISAKMP_NPTYPE_v2E 46

#define IPSEC_DOI 1

// Chains nest inside SA, proposal and notification payloads; deeper than
// this is not decoded.
#define IKE_MAX_DEPTH 16

struct isakmp_hdr {
    u_char i_ck[8];
    u_char r_ck[8];
    u_char np;
    u_char vers;
    u_char etype;
    u_char flags;
    u_char msgid[4];
    uint32_t len;
};

typedef const u_char *(*ike_payload_fn)(dissect_options *ndo, u_char tpay, const u_char *ext,
                                        u_int item_len, const u_char *ep, uint32_t phase,
                                        uint32_t doi, uint32_t proto, int depth);

static const u_char *ikev1_sub_print(dissect_options *ndo, u_char np, const u_char *ext,
                                     const u_char *ep, uint32_t phase, uint32_t doi, uint32_t proto,
                                     int depth);
static const u_char *ikev2_sub_print(dissect_options *ndo, const struct isakmp_hdr *base, u_char np,
                                     const u_char *ext, const u_char *ep, uint32_t phase,
                                     uint32_t doi, uint32_t proto, int depth);
static void isakmp_print_depth(dissect_options *ndo, const u_char *bp, u_int length,
                               const u_char *bp2, int depth);

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------
static const char *numstr(int x)
{
    static char buf[20];
    snprintf(buf, sizeof(buf), "#%d", x);
    return buf;
}

// A name from a table indexed by value; "#%d" outside it or for an empty row.
#define STR_OR_ID(x, tab) \
    (((x) < sizeof(tab) / sizeof(tab[0]) && tab[(x)]) ? tab[(x)] : numstr((int)(x)))

static const char *const npstr[] = {
    "none", "sa", "p", "t", "ke", "id", "cert", "cr", "hash", "sig", "nonce", "n", "d", "vid",
    "pay14", "pay15", "pay16", "pay17", "pay18", "pay19", "pay20", "pay21", "pay22", "pay23",
    "pay24", "pay25", "pay26", "pay27", "pay28", "pay29", "pay30", "pay31", "pay32",
    "v2sa", "v2ke", "v2IDi", "v2IDr", "v2cert", "v2cr", "v2auth", "v2nonce", "v2n", "v2d",
    "v2vid", "v2TSi", "v2TSr", "v2e", "v2cp", "v2eap",
};
#define NPSTR(x) STR_OR_ID((u_int)(x), npstr)

static const char *const etypestr[] = {
    "none", "base", "ident", "auth", "agg", "inf", nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, "oakley-quick", "oakley-newgroup", "ikev2_init", "ikev2_auth", "child_sa", "inf2",
};

static const char *const protoidstr[] = {nullptr, "isakmp", "ipsec-ah", "ipsec-esp", "ipcomp"};
#define PROTOIDSTR(x) STR_OR_ID((u_int)(x), protoidstr)

// The IP protocols an identification may name; the host's protocol
// database does not change the decoding.
static const struct tok id_protocols[] = {
    {1, "icmp"}, {2, "igmp"}, {4, "ipencap"}, {6, "tcp"}, {17, "udp"}, {41, "ipv6"},
    {47, "gre"}, {50, "esp"}, {51, "ah"}, {58, "ipv6-icmp"}, {89, "ospf"}, {103, "pim"},
    {108, "ipcomp"}, {112, "vrrp"}, {132, "sctp"},
    {0, nullptr},
};

// ---------------------------------------------------------------------------
// Raw data
// ---------------------------------------------------------------------------
static void hexprint(dissect_options *ndo, const u_char *loc, size_t len)
{
    for (size_t i = 0; i < len; i++)
        PRINT("%02x", U8(loc + i));
}

static int rawprint(dissect_options *ndo, const u_char *loc, size_t len)
{
    if (!CAPTURED(loc, len))
        return 0;
    hexprint(ndo, loc, len);
    return 1;
}

// The first 10 bytes, "...", and the last 20 before ep.
static int ike_show_somedata(dissect_options *ndo, const u_char *cp, const u_char *ep)
{
    PRINT(" data=(");
    if (cp >= ep) {
        PRINT("...)");
        return 1;
    }
    size_t head = (size_t)(ep - cp) < 10 ? (size_t)(ep - cp) : 10;
    if (!rawprint(ndo, cp, head))
        return 0;
    PRINT("...");
    const u_char *mid = cp + head;
    const u_char *tail = (size_t)(ep - mid) > 20 ? ep - 20 : mid;
    if (!rawprint(ndo, tail, (size_t)(ep - tail)))
        return 0;
    PRINT(")");
    return 1;
}

static int iszero(const u_char *p, size_t l)
{
    while (l-- > 0)
        if (*p++ != 0)
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// The IKEv1 cookie cache
// ---------------------------------------------------------------------------
struct cookie_entry {
    u_char initiator[8];
    struct sockaddr_storage iaddr;
    struct sockaddr_storage raddr;
};

#define MAXINITIATORS 20
static struct cookie_entry cookiecache[MAXINITIATORS];
static int ninitiator;

static int cookie_find(const u_char *in)
{
    for (int i = 0; i < MAXINITIATORS; i++)
        if (memcmp(in, cookiecache[i].initiator, 8) == 0)
            return i;
    return -1;
}

// The source (or destination) address of the enclosing header as a socket
// address; false for a header that is neither IPv4 nor IPv6.
static bool header_sockaddr(const u_char *bp2, bool source, struct sockaddr_storage *ss)
{
    memset(ss, 0, sizeof(*ss));
    switch (ip_hdr_version(bp2)) {
    case 4: {
        struct sockaddr_in *sin = (struct sockaddr_in *)ss;
        sin->sin_family = AF_INET;
        memcpy(&sin->sin_addr, bp2 + (source ? 12 : 16), 4);
        return true;
    }
    case 6: {
        struct sockaddr_in6 *sin6 = (struct sockaddr_in6 *)ss;
        sin6->sin6_family = AF_INET6;
        memcpy(&sin6->sin6_addr, bp2 + (source ? 8 : 24), 16);
        return true;
    }
    default:
        return false;
    }
}

static void cookie_record(const u_char *in, const u_char *bp2)
{
    int i = cookie_find(in);
    if (i >= 0) {
        ninitiator = (i + 1) % MAXINITIATORS;
        return;
    }
    struct cookie_entry *e = &cookiecache[ninitiator];
    if (!header_sockaddr(bp2, true, &e->iaddr))
        return;
    header_sockaddr(bp2, false, &e->raddr);
    memcpy(e->initiator, in, 8);
    ninitiator = (ninitiator + 1) % MAXINITIATORS;
}

static int cookie_sidecheck(int i, const u_char *bp2, int initiator)
{
    struct sockaddr_storage ss;
    if (!header_sockaddr(bp2, true, &ss))
        return 0;
    const struct sockaddr_storage *rec = initiator ? &cookiecache[i].iaddr : &cookiecache[i].raddr;
    size_t salen = ss.ss_family == AF_INET ? sizeof(struct sockaddr_in) : sizeof(struct sockaddr_in6);
    return rec->ss_family == ss.ss_family && memcmp(&ss, rec, salen) == 0;
}

// ---------------------------------------------------------------------------
// Attribute maps
// ---------------------------------------------------------------------------
struct attrmap {
    const char *type;
    u_int nvalue;
    const char *value[30];
};

#define GROUP_NAMES                                                                                \
    nullptr, "modp768", "modp1024", "EC2N 2^155", "EC2N 2^185", "modp1536", "iana-grp06",          \
        "iana-grp07", "iana-grp08", "iana-grp09", "iana-grp10", "iana-grp11", "iana-grp12",        \
        "iana-grp13", "modp2048", "modp3072", "modp4096", "modp6144", "modp8192"

// "group desc" names its values 1 to 18, so its rows count 19 values.
static const struct attrmap oakley_t_map[] = {
    {nullptr, 0, {nullptr}},
    {"enc", 8, {nullptr, "1des", "idea", "blowfish", "rc5", "3des", "cast", "aes"}},
    {"hash", 7, {nullptr, "md5", "sha1", "tiger", "sha2-256", "sha2-384", "sha2-512"}},
    {"auth", 6, {nullptr, "preshared", "dss", "rsa sig", "rsa enc", "rsa enc revised"}},
    {"group desc", 19, {GROUP_NAMES}},
    {"group type", 4, {nullptr, "MODP", "ECP", "EC2N"}},
    {"group prime", 0, {nullptr}},
    {"group gen1", 0, {nullptr}},
    {"group gen2", 0, {nullptr}},
    {"group curve A", 0, {nullptr}},
    {"group curve B", 0, {nullptr}},
    {"lifetype", 3, {nullptr, "sec", "kb"}},
    {"lifeduration", 0, {nullptr}},
    {"prf", 0, {nullptr}},
    {"keylen", 0, {nullptr}},
    {"field", 0, {nullptr}},
    {"order", 0, {nullptr}},
};

static const struct attrmap ipsec_t_map[] = {
    {nullptr, 0, {nullptr}},
    {"lifetype", 3, {nullptr, "sec", "kb"}},
    {"life", 0, {nullptr}},
    {"group desc", 19, {GROUP_NAMES}},
    {"enc mode", 3, {nullptr, "tunnel", "transport"}},
    {"auth", 5, {nullptr, "hmac-md5", "hmac-sha1", "1des-mac", "keyed"}},
    {"keylen", 0, {nullptr}},
    {"rounds", 0, {nullptr}},
    {"dictsize", 0, {nullptr}},
    {"privalg", 0, {nullptr}},
};

static const struct attrmap encr_t_map[] = {
    {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}},
    {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}},
    {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}},
    {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}},
    {nullptr, 0, {nullptr}}, {nullptr, 0, {nullptr}}, {"keylen", 0, {nullptr}},
};

static const char *const ikev1_p_map[] = {nullptr, "ike"};
static const char *const ah_p_map[] = {nullptr, "(reserved)", "md5", "sha", "1des",
                                       "sha2-256", "sha2-384", "sha2-512"};
static const char *const esp_p_map[] = {nullptr, "1des-iv64", "1des", "3des", "rc5", "idea",
                                        "cast", "blowfish", "3idea", "1des-iv32", "rc4", "null",
                                        "aes"};
static const char *const ipcomp_p_map[] = {nullptr, "oui", "deflate", "lzs"};

// One attribute at p ending by ep; ep + 1 after "[|attr]" ends the loop.
static const u_char *ikev1_attrmap_print(dissect_options *ndo, const u_char *p, const u_char *ep,
                                         const struct attrmap *map, size_t nmap)
{
    u_int totlen;
    uint32_t t, v;

    if (p + 4 > ep || !CAPTURED(p, 4)) {
        PRINT("[|attr]");
        return ep + 1;
    }
    t = BE_U16(p);
    totlen = (t & 0x8000) ? 4 : 4 + BE_U16(p + 2);
    if ((size_t)(ep - p) < totlen || !CAPTURED(p, totlen)) {
        PRINT("[|attr]");
        return ep + 1;
    }
    PRINT("(");
    t &= 0x7fff;
    if (map && t < nmap && map[t].type)
        PRINT("type=%s ", map[t].type);
    else
        PRINT("type=#%d ", t);
    if (BE_U16(p) & 0x8000) {
        PRINT("value=");
        v = BE_U16(p + 2);
        if (map && t < nmap && v < map[t].nvalue && v < 30 && map[t].value[v])
            PRINT("%s", map[t].value[v]);
        else
            rawprint(ndo, p + 2, 2);
    } else {
        PRINT("len=%d value=", BE_U16(p + 2));
        rawprint(ndo, p + 4, BE_U16(p + 2));
    }
    PRINT(")");
    return p + totlen;
}

static const u_char *ikev1_attr_print(dissect_options *ndo, const u_char *p, const u_char *ep)
{
    return ikev1_attrmap_print(ndo, p, ep, nullptr, 0);
}

// The attributes of a transform, from cp to the nearer of the payload's
// end and ep.
static const u_char *transform_attrs(dissect_options *ndo, const u_char *cp, const u_char *ext,
                                     u_int item_len, const u_char *ep, const struct attrmap *map,
                                     size_t nmap)
{
    const u_char *pend = ext + item_len;
    const u_char *ep2 = pend < ep ? pend : ep;
    while (cp < ep && cp < pend) {
        cp = map ? ikev1_attrmap_print(ndo, cp, ep2, map, nmap) : ikev1_attr_print(ndo, cp, ep2);
    }
    if (ep < pend)
        PRINT("...");
    return cp;
}

// ---------------------------------------------------------------------------
// IKEv1 payloads
// ---------------------------------------------------------------------------
#define IKE_TRUNC(name)                                                                            \
    do {                                                                                           \
        PRINT(" [|%s]", (name));                                                                   \
        return nullptr;                                                                            \
    } while (0)

static const u_char *ikev1_sa_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                    u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi0,
                                    uint32_t proto0, int depth)
{
    PRINT("%s:", NPSTR(ISAKMP_NPTYPE_SA));
    if (!CAPTURED(ext, 12))
        IKE_TRUNC(NPSTR(ISAKMP_NPTYPE_SA));
    uint32_t doi = BE_U32(ext + 4), sit = BE_U32(ext + 8);
    if (doi != IPSEC_DOI) {
        PRINT(" doi=%d", (int)doi);
        PRINT(" situation=%u", sit);
        return ext + 12;
    }
    PRINT(" doi=ipsec");
    PRINT(" situation=");
    bool t = false;
    if (sit & 0x01) {
        PRINT("identity");
        t = true;
    }
    if (sit & 0x02) {
        PRINT("%ssecrecy", t ? "+" : "");
        t = true;
    }
    if (sit & 0x04)
        PRINT("%sintegrity", t ? "+" : "");
    const u_char *cp = ext + 12;
    if (sit != 0x01) {
        if (!CAPTURED(cp, 4))
            IKE_TRUNC(NPSTR(ISAKMP_NPTYPE_SA));
        PRINT(" ident=%u", BE_U32(cp));
        cp += 4;
    }
    if (!CAPTURED(cp, GEN_LEN))
        IKE_TRUNC(NPSTR(ISAKMP_NPTYPE_SA));
    return ikev1_sub_print(ndo, ISAKMP_NPTYPE_P, cp, ep, phase, doi, proto0, depth);
}

static const u_char *ikev1_p_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                   u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                   uint32_t proto0, int depth)
{
    PRINT("%s:", NPSTR(ISAKMP_NPTYPE_P));
    if (!CAPTURED(ext, 8))
        IKE_TRUNC(NPSTR(ISAKMP_NPTYPE_P));
    u_int spi_size = U8(ext + 6);
    PRINT(" #%d protoid=%s transform=%d", U8(ext + 4), PROTOIDSTR(U8(ext + 5)), U8(ext + 7));
    const u_char *cp = ext + 8;
    if (spi_size) {
        PRINT(" spi=");
        if (!rawprint(ndo, cp, spi_size))
            IKE_TRUNC(NPSTR(ISAKMP_NPTYPE_P));
    }
    cp += spi_size;
    if (!CAPTURED(cp, GEN_LEN))
        IKE_TRUNC(NPSTR(ISAKMP_NPTYPE_P));
    return ikev1_sub_print(ndo, ISAKMP_NPTYPE_T, cp, ep, phase, doi, U8(ext + 5), depth);
}

static const u_char *ikev1_t_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                   u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                   uint32_t proto, int depth)
{
    const char *idstr;
    const struct attrmap *map;
    size_t nmap;

    PRINT("%s:", NPSTR(ISAKMP_NPTYPE_T));
    if (!CAPTURED(ext, 8))
        IKE_TRUNC(NPSTR(ISAKMP_NPTYPE_T));
    u_int t_id = U8(ext + 5);
    switch (proto) {
    case 1:
        idstr = STR_OR_ID(t_id, ikev1_p_map);
        map = oakley_t_map;
        nmap = sizeof(oakley_t_map) / sizeof(oakley_t_map[0]);
        break;
    case 2:
        idstr = STR_OR_ID(t_id, ah_p_map);
        map = ipsec_t_map;
        nmap = sizeof(ipsec_t_map) / sizeof(ipsec_t_map[0]);
        break;
    case 3:
        idstr = STR_OR_ID(t_id, esp_p_map);
        map = ipsec_t_map;
        nmap = sizeof(ipsec_t_map) / sizeof(ipsec_t_map[0]);
        break;
    case 4:
        idstr = STR_OR_ID(t_id, ipcomp_p_map);
        map = ipsec_t_map;
        nmap = sizeof(ipsec_t_map) / sizeof(ipsec_t_map[0]);
        break;
    default:
        idstr = nullptr;
        map = nullptr;
        nmap = 0;
        break;
    }
    if (idstr)
        PRINT(" #%d id=%s ", U8(ext + 4), idstr);
    else
        PRINT(" #%d id=%d ", U8(ext + 4), t_id);
    return transform_attrs(ndo, ext + 8, ext, item_len, ep, map, nmap);
}

// " len=%d" and, at -vvv, the data in hex.
static const u_char *ike_len_data(dissect_options *ndo, const char *name, const u_char *ext,
                                  u_int item_len)
{
    PRINT(" len=%d", (int)item_len - GEN_LEN);
    if (ndo->ndo_vflag > 2 && item_len > GEN_LEN) {
        PRINT(" ");
        if (!rawprint(ndo, ext + GEN_LEN, item_len - GEN_LEN))
            IKE_TRUNC(name);
    }
    return ext + item_len;
}

static const u_char *ikev1_ke_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                    u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                    uint32_t proto, int depth)
{
    PRINT("%s:", NPSTR(4));
    PRINT(" key");
    return ike_len_data(ndo, NPSTR(4), ext, item_len);
}

static const char *const ipsecidtypestr[] = {nullptr, "IPv4", "FQDN", "user FQDN", "IPv4net",
                                             "IPv6", "IPv6net", "IPv4range", "IPv6range",
                                             "ASN1 DN", "ASN1 GN", "keyid"};
static const char *const idtypestr[] = {"IPv4", "IPv4net", "IPv6", "IPv6net"};

static const u_char *ikev1_id_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                    u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                    uint32_t proto, int depth)
{
    const char *name = NPSTR(5);

    PRINT("%s:", name);
    if (!CAPTURED(ext, 8))
        IKE_TRUNC(name);
    const u_char *data = ext + 8;
    int len = item_len > 8 ? (int)item_len - 8 : 0;

    if (phase == 1 || phase == 2) {
        u_int type = U8(ext + 4), proto_id = U8(ext + 5);
        PRINT(" idtype=%s", STR_OR_ID(type, ipsecidtypestr));
        if (proto_id == 0) {
            PRINT(" protoid=%s", "0");
        } else {
            for (const struct tok *t = id_protocols; t->s != nullptr; t++)
                if (t->v == (int)proto_id)
                    PRINT(" protoid=%s", t->s);
        }
        PRINT(" port=%d", BE_U16(ext + 6));
        if (len == 0)
            return ext + item_len;
        if (!CAPTURED(data, (u_int)len))
            IKE_TRUNC(name);
        switch (type) {
        case 1:
            if (len < 4)
                PRINT(" len=%d [bad: < 4]", len);
            else
                PRINT(" len=%d %s", len, ipaddr_string(data));
            return ext + item_len;
        case 2:
        case 3:
            PRINT(" len=%d ", len);
            for (int i = 0; i < len; i++)
                safeputchar(U8(data + i));
            return ext + item_len;
        case 4:
            if (len < 8)
                PRINT(" len=%d [bad: < 8]", len);
            else
                PRINT(" len=%d %s/%u.%u.%u.%u", len, ipaddr_string(data), U8(data + 4),
                      U8(data + 5), U8(data + 6), U8(data + 7));
            return ext + item_len;
        case 5:
            if (len < 16)
                PRINT(" len=%d [bad: < 16]", len);
            else
                PRINT(" len=%d %s", len, ip6addr_string(data));
            return ext + item_len;
        case 6:
            // The address and its mask are 16 bytes each.
            if (len < 32)
                PRINT(" len=%d [bad: < 32]", len);
            else
                PRINT(" len=%d %s/0x%08x%08x%08x%08x", len, ip6addr_string(data),
                      BE_U32(data + 16), BE_U32(data + 20), BE_U32(data + 24), BE_U32(data + 28));
            return ext + item_len;
        case 7:
            if (len < 8) {
                PRINT(" len=%d [bad: < 8]", len);
            } else {
                PRINT(" len=%d %s", len, ipaddr_string(data));
                PRINT("-%s", ipaddr_string(data + 4));
            }
            return ext + item_len;
        case 8:
            if (len < 32) {
                PRINT(" len=%d [bad: < 32]", len);
            } else {
                PRINT(" len=%d %s", len, ip6addr_string(data));
                PRINT("-%s", ip6addr_string(data + 16));
            }
            return ext + item_len;
        default:
            break;
        }
    } else {
        PRINT(" idtype=%s", STR_OR_ID((u_int)U8(ext + 4), idtypestr));
        PRINT(" doi_data=%u", BE_U32(ext + 4) & 0xffffff);
    }
    PRINT(" len=%d", len);
    if (ndo->ndo_vflag > 2 && len > 0) {
        PRINT(" ");
        if (!rawprint(ndo, data, (u_int)len))
            IKE_TRUNC(name);
    }
    return ext + item_len;
}

static const char *const certstr[] = {"none", "pkcs7", "pgp", "dns", "x509sign", "x509ke",
                                      "kerberos", "crl", "arl", "spki", "x509attr"};

static const u_char *ikev1_cert_common(dissect_options *ndo, u_char tpay, const u_char *ext,
                                       u_int item_len)
{
    const char *name = NPSTR(tpay);
    PRINT("%s:", name);
    if (!CAPTURED(ext, 6))
        IKE_TRUNC(name);
    PRINT(" len=%d", (int)item_len - 4);
    PRINT(" type=%s", STR_OR_ID((u_int)U8(ext + 4), certstr));
    if (ndo->ndo_vflag > 2 && item_len > 4) {
        PRINT(" ");
        if (!rawprint(ndo, ext + 4, item_len - 4))
            IKE_TRUNC(name);
    }
    return ext + item_len;
}

static const u_char *ikev1_cert_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                      u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                      uint32_t proto, int depth)
{
    return ikev1_cert_common(ndo, 6, ext, item_len);
}

static const u_char *ikev1_cr_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                    u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                    uint32_t proto, int depth)
{
    return ikev1_cert_common(ndo, 7, ext, item_len);
}

// hash (8), sig (9) and vid (13): the length and, at -vvv, the data.
static const u_char *ikev1_data_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                      u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                      uint32_t proto, int depth)
{
    PRINT("%s:", NPSTR(tpay));
    return ike_len_data(ndo, NPSTR(tpay), ext, item_len);
}

static const u_char *ikev1_nonce_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                       u_int item_len, const u_char *ep, uint32_t phase,
                                       uint32_t doi, uint32_t proto, int depth)
{
    const char *name = NPSTR(10);
    PRINT("%s:", name);
    PRINT(" n len=%d", (int)item_len - 4);
    if (item_len > 4) {
        if (ndo->ndo_vflag > 2) {
            PRINT(" ");
            if (!rawprint(ndo, ext + 4, item_len - 4))
                IKE_TRUNC(name);
        } else if (ndo->ndo_vflag == 2) {
            if (!ike_show_somedata(ndo, ext + 4, ep))
                IKE_TRUNC(name);
        }
    }
    return ext + item_len;
}

static const char *const notify_error_str[] = {
    nullptr, "INVALID-PAYLOAD-TYPE", "DOI-NOT-SUPPORTED", "SITUATION-NOT-SUPPORTED",
    "INVALID-COOKIE", "INVALID-MAJOR-VERSION", "INVALID-MINOR-VERSION", "INVALID-EXCHANGE-TYPE",
    "INVALID-FLAGS", "INVALID-MESSAGE-ID", "INVALID-PROTOCOL-ID", "INVALID-SPI",
    "INVALID-TRANSFORM-ID", "ATTRIBUTES-NOT-SUPPORTED", "NO-PROPOSAL-CHOSEN",
    "BAD-PROPOSAL-SYNTAX", "PAYLOAD-MALFORMED", "INVALID-KEY-INFORMATION",
    "INVALID-ID-INFORMATION", "INVALID-CERT-ENCODING", "INVALID-CERTIFICATE",
    "CERT-TYPE-UNSUPPORTED", "INVALID-CERT-AUTHORITY", "INVALID-HASH-INFORMATION",
    "AUTHENTICATION-FAILED", "INVALID-SIGNATURE", "ADDRESS-NOTIFICATION", "NOTIFY-SA-LIFETIME",
    "CERTIFICATE-UNAVAILABLE", "UNSUPPORTED-EXCHANGE-TYPE", "UNEQUAL-PAYLOAD-LENGTHS",
};
static const char *const ipsec_notify_error_str[] = {"RESERVED"};
static const char *const notify_status_str[] = {"CONNECTED"};
static const char *const ipsec_notify_status_str[] = {"RESPONDER-LIFETIME", "REPLAY-STATUS",
                                                      "INITIAL-CONTACT"};

static const u_char *ikev1_n_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                   u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi0,
                                   uint32_t proto0, int depth)
{
    const char *name = NPSTR(11);

    PRINT("%s:", name);
    if (!CAPTURED(ext, 12))
        IKE_TRUNC(name);
    uint32_t doi = BE_U32(ext + 4);
    u_int prot_id = U8(ext + 8), spi_size = U8(ext + 9), type = BE_U16(ext + 10);
    if (doi == IPSEC_DOI) {
        PRINT(" doi=ipsec");
        PRINT(" proto=%s", PROTOIDSTR(prot_id));
        if (type < 8192)
            PRINT(" type=%s", STR_OR_ID(type, notify_error_str));
        else if (type < 16384)
            PRINT(" type=%s", STR_OR_ID(type - 8192, ipsec_notify_error_str));
        else if (type < 24576)
            PRINT(" type=%s", STR_OR_ID(type - 16384, notify_status_str));
        else if (type < 32768)
            PRINT(" type=%s", STR_OR_ID(type - 24576, ipsec_notify_status_str));
        else
            PRINT(" type=%s", numstr((int)type));
    } else {
        PRINT(" doi=%d", (int)doi);
        PRINT(" proto=%d", prot_id);
        if (type < 8192)
            PRINT(" type=%s", STR_OR_ID(type, notify_error_str));
        else if (type < 16384)
            PRINT(" type=%s", numstr((int)type));
        else if (type < 24576)
            PRINT(" type=%s", STR_OR_ID(type - 16384, notify_status_str));
        else
            PRINT(" type=%s", numstr((int)type));
    }
    const u_char *cp = ext + 12;
    if (spi_size) {
        PRINT(" spi=");
        if (!rawprint(ndo, cp, spi_size))
            IKE_TRUNC(name);
    }
    if (doi != IPSEC_DOI)
        return ext + item_len;
    cp += spi_size;
    const u_char *pend = ext + item_len;
    // Notification data lies after the fixed part and the SPI, within the payload.
    if (12 + spi_size >= item_len || !CAPTURED(cp, 1))
        return pend;
    PRINT(" orig=(");
    switch (type) {
    case 24576: { // responder lifetime
        const u_char *ep2 = pend < ep ? pend : ep;
        while (cp < ep2)
            cp = ikev1_attrmap_print(ndo, cp, ep2, oakley_t_map,
                                     sizeof(oakley_t_map) / sizeof(oakley_t_map[0]));
        break;
    }
    case 24577: // replay status
        if (!CAPTURED(cp, 4))
            IKE_TRUNC(name);
        PRINT("replay detection %sabled", BE_U32(cp) ? "en" : "dis");
        break;
    case 14: // no proposal chosen
        if (ikev1_sub_print(ndo, ISAKMP_NPTYPE_SA, cp, ep, phase, doi, prot_id, depth) == nullptr)
            return nullptr;
        break;
    default:
        isakmp_print_depth(ndo, cp, item_len - 12 - spi_size, nullptr, depth + 1);
        break;
    }
    PRINT(")");
    return pend;
}

static const u_char *ikev1_d_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                   u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi0,
                                   uint32_t proto0, int depth)
{
    const char *name = NPSTR(12);

    PRINT("%s:", name);
    if (!CAPTURED(ext, 12))
        IKE_TRUNC(name);
    uint32_t doi = BE_U32(ext + 4);
    u_int prot_id = U8(ext + 8), spi_size = U8(ext + 9), num_spi = BE_U16(ext + 10);
    if (doi == IPSEC_DOI) {
        PRINT(" doi=ipsec");
        PRINT(" proto=%s", PROTOIDSTR(prot_id));
    } else {
        PRINT(" doi=%u", doi);
        PRINT(" proto=%u", prot_id);
    }
    PRINT(" spilen=%u", spi_size);
    PRINT(" nspi=%u", num_spi);
    PRINT(" spi=");
    const u_char *cp = ext + 12;
    for (u_int i = 0; i < num_spi; i++) {
        if (i != 0)
            PRINT(",");
        if (!rawprint(ndo, cp, spi_size))
            IKE_TRUNC(name);
        cp += spi_size;
    }
    // The chain goes on after the payload, whatever its SPI count claims.
    return ext + item_len;
}

// ---------------------------------------------------------------------------
// IKEv2 payloads
// ---------------------------------------------------------------------------
static void ikev2_pay_print(dissect_options *ndo, const char *payname, int critical)
{
    PRINT("%s%s:", payname, (critical & 0x80) ? "[C]" : "");
}

static const u_char *ikev2_gen_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                     u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                     uint32_t proto, int depth)
{
    ikev2_pay_print(ndo, NPSTR(tpay), U8(ext + 1));
    return ike_len_data(ndo, NPSTR(tpay), ext, item_len);
}

// Every IKEv2 payload with a fixed part needs a length field that covers it;
// the check follows the payload's name (the generic header is captured).
#define V2_FIXED(name, n)                                                                          \
    do {                                                                                           \
        if (item_len < (n) || !CAPTURED(ext, (n)))                                                 \
            IKE_TRUNC(name);                                                                       \
    } while (0)

static const u_char *ikev2_sa_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                    u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                    uint32_t proto, int depth)
{
    ikev2_pay_print(ndo, NPSTR(1), U8(ext + 1));
    PRINT(" len=%d", (int)item_len - 4);
    ikev2_sub_print(ndo, nullptr, ISAKMP_NPTYPE_P, ext + 4, ep, 0, 0, 0, depth);
    return ext + item_len;
}

static const u_char *ikev2_p_print(dissect_options *ndo, u_char tpay, int pcount,
                                   const u_char *ext, u_int item_len, const u_char *ep,
                                   uint32_t phase, uint32_t doi, uint32_t proto, int depth)
{
    const char *name = NPSTR(ISAKMP_NPTYPE_P);
    ikev2_pay_print(ndo, name, U8(ext + 1));
    V2_FIXED(name, 8);
    u_int spi_size = U8(ext + 6);
    PRINT(" #%u protoid=%s transform=%d len=%u", U8(ext + 4), PROTOIDSTR(U8(ext + 5)),
          U8(ext + 7), item_len);
    const u_char *cp = ext + 8;
    if (spi_size) {
        PRINT(" spi=");
        if (!rawprint(ndo, cp, spi_size))
            IKE_TRUNC(name);
    }
    cp += spi_size;
    if (!CAPTURED(cp, GEN_LEN))
        IKE_TRUNC(name);
    return ikev2_sub_print(ndo, nullptr, ISAKMP_NPTYPE_T, cp, ep, phase, doi, U8(ext + 5), depth);
}

static const char *const ikev2_t_type_map[] = {nullptr, "encr", "prf", "integ", "dh", "esn"};
static const char *const prf_p_map[] = {nullptr, "hmac-md5", "hmac-sha", "hmac-tiger",
                                        "aes128_xcbc"};
static const char *const integ_p_map[] = {nullptr, "hmac-md5", "hmac-sha", "dec-mac",
                                          "kpdk-md5", "aes-xcbc"};
static const char *const esn_p_map[] = {"no-esn", "esn"};
static const char *const dh_p_map[] = {GROUP_NAMES};

static const u_char *ikev2_t_print(dissect_options *ndo, u_char tpay, int pcount,
                                   const u_char *ext, u_int item_len, const u_char *ep,
                                   uint32_t phase, uint32_t doi, uint32_t proto, int depth)
{
    const char *name = NPSTR(ISAKMP_NPTYPE_T);
    const char *idstr = nullptr;
    const struct attrmap *map = nullptr;
    size_t nmap = 0;

    ikev2_pay_print(ndo, name, U8(ext + 1));
    V2_FIXED(name, 8);
    u_int t_type = U8(ext + 4), t_id = BE_U16(ext + 6);
    switch (t_type) {
    case 1:
        idstr = STR_OR_ID(t_id, esp_p_map);
        map = encr_t_map;
        nmap = sizeof(encr_t_map) / sizeof(encr_t_map[0]);
        break;
    case 2:
        idstr = STR_OR_ID(t_id, prf_p_map);
        break;
    case 3:
        idstr = STR_OR_ID(t_id, integ_p_map);
        break;
    case 4:
        idstr = STR_OR_ID(t_id, dh_p_map);
        break;
    case 5:
        idstr = STR_OR_ID(t_id, esn_p_map);
        break;
    default:
        break;
    }
    if (idstr)
        PRINT(" #%u type=%s id=%s ", pcount, STR_OR_ID(t_type, ikev2_t_type_map), idstr);
    else
        PRINT(" #%u type=%s id=%u ", pcount, STR_OR_ID(t_type, ikev2_t_type_map), t_id);
    return transform_attrs(ndo, ext + 8, ext, item_len, ep, map, nmap);
}

static const u_char *ikev2_ke_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                    u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                    uint32_t proto, int depth)
{
    const char *name = NPSTR(tpay);
    ikev2_pay_print(ndo, name, U8(ext + 1));
    V2_FIXED(name, 8);
    PRINT(" len=%u group=%s", item_len - 8, STR_OR_ID((u_int)BE_U16(ext + 4), dh_p_map));
    if (ndo->ndo_vflag > 2 && item_len > 8) {
        PRINT(" ");
        if (!rawprint(ndo, ext + 8, item_len - 8))
            IKE_TRUNC(name);
    }
    return ext + item_len;
}

static const u_char *ikev2_ID_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                    u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                    uint32_t proto, int depth)
{
    const char *name = NPSTR(tpay);
    ikev2_pay_print(ndo, name, U8(ext + 1));
    V2_FIXED(name, 8);
    PRINT(" len=%d", (int)item_len - 4);
    if (ndo->ndo_vflag > 2 && item_len > 4) {
        PRINT(" ");
        if (!rawprint(ndo, ext + 4, item_len - 4))
            IKE_TRUNC(name);
    }
    const u_char *data = ext + 8;
    u_int len = item_len - 8;
    const char *label = nullptr;
    bool text = false;
    switch (U8(ext + 4)) {
    case 1: label = " ipv4:"; break;
    case 5: label = " ipv6:"; break;
    case 9: label = " dn:"; break;
    case 10: label = " gn:"; break;
    case 11: label = " keyid:"; break;
    case 2: label = " fqdn:"; text = true; break;
    case 3: label = " rfc822:"; text = true; break;
    default: break;
    }
    if (label == nullptr)
        return ext + item_len;
    PRINT("%s", label);
    if (!CAPTURED(data, len))
        IKE_TRUNC(name);
    if (text) {
        for (u_int i = 0; i < len; i++) {
            u_char c = U8(data + i);
            if (c >= 0x20 && c < 0x7f)
                PRINT("%c", c);
            else
                PRINT(".");
        }
    } else {
        hexprint(ndo, data, len);
    }
    return ext + item_len;
}

static const u_char *ikev2_auth_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                      u_int item_len, const u_char *ep, uint32_t phase,
                                      uint32_t doi, uint32_t proto, int depth)
{
    static const char *const v2_auth[] = {"invalid", "rsasig", "shared-secret", "dsssig"};
    const char *name = NPSTR(tpay);
    ikev2_pay_print(ndo, name, U8(ext + 1));
    V2_FIXED(name, 8);
    PRINT(" len=%d method=%s", (int)item_len - 4, STR_OR_ID((u_int)U8(ext + 4), v2_auth));
    if (item_len > 4) {
        if (ndo->ndo_vflag > 1) {
            PRINT(" authdata=(");
            if (!rawprint(ndo, ext + 8, item_len - 8))
                IKE_TRUNC(name);
            PRINT(") ");
        } else if (ndo->ndo_vflag) {
            if (!ike_show_somedata(ndo, ext + 8, ep))
                IKE_TRUNC(name);
        }
    }
    return ext + item_len;
}

static const u_char *ikev2_nonce_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                       u_int item_len, const u_char *ep, uint32_t phase,
                                       uint32_t doi, uint32_t proto, int depth)
{
    const char *name = NPSTR(tpay);
    ikev2_pay_print(ndo, "nonce", U8(ext + 1));
    PRINT(" len=%d", (int)item_len - 4);
    if (item_len > 4) {
        if (ndo->ndo_vflag > 1) {
            PRINT(" nonce=(");
            if (!rawprint(ndo, ext + 4, item_len - 4))
                IKE_TRUNC(name);
            PRINT(") ");
        } else if (ndo->ndo_vflag) {
            if (!ike_show_somedata(ndo, ext + 4, ep))
                IKE_TRUNC(name);
        }
    }
    return ext + item_len;
}

struct v2_notify {
    uint16_t type;
    const char *name;
    bool spi;
    bool data;
};

static const struct v2_notify v2_notifies[] = {
    {1, "unsupported_critical_payload", false, false},
    {4, "invalid_ike_spi", true, false},
    {5, "invalid_major_version", false, false},
    {7, "invalid_syntax", true, false},
    {9, "invalid_message_id", true, false},
    {11, "invalid_spi", true, false},
    {14, "no_protocol_chosen", true, false},
    {17, "invalid_ke_payload", true, false},
    {24, "authentication_failed", true, false},
    {34, "single_pair_required", true, false},
    {35, "no_additional_sas", false, false},
    {36, "internal_address_failure", false, false},
    {37, "failed:cp_required", false, false},
    {39, "invalid_selectors", false, false},
    {16384, "initial_contact", false, false},
    {16385, "set_window_size", false, false},
    {16386, "additional_ts_possible", false, false},
    {16387, "ipcomp_supported", false, false},
    {16388, "nat_detection_source_ip", true, false},
    {16389, "nat_detection_destination_ip", true, false},
    {16390, "cookie", true, true},
    {16391, "use_transport_mode", false, false},
    {16392, "http_cert_lookup_supported", false, false},
    {16393, "rekey_sa", true, false},
    {16394, "tfc_padding_not_supported", false, false},
    {16395, "non_first_fragment_also", false, false},
};

static const u_char *ikev2_n_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                   u_int item_len, const u_char *ep, uint32_t phase, uint32_t doi,
                                   uint32_t proto, int depth)
{
    const char *name = NPSTR(11);
    ikev2_pay_print(ndo, name, U8(ext + 1));
    V2_FIXED(name, 8);
    PRINT(" prot_id=%s", PROTOIDSTR(U8(ext + 4)));
    u_int spi_size = U8(ext + 5), type = BE_U16(ext + 6);

    const char *tname;
    bool showspi = true, showsomedata = false;
    const struct v2_notify *n = nullptr;
    for (const auto &row : v2_notifies)
        if (row.type == type)
            n = &row;
    if (n) {
        tname = n->name;
        showspi = n->spi;
        showsomedata = n->data;
    } else {
        tname = type < 8192 ? "error" : type < 16384 ? "private-error"
                : type < 40960 ? "status" : "private-status";
    }
    PRINT(" type=%u(%s)", type, tname);
    const u_char *cp = ext + 8;
    if (showspi && spi_size) {
        PRINT(" spi=");
        if (!rawprint(ndo, cp, spi_size))
            IKE_TRUNC(name);
    }
    cp += spi_size;
    if (ndo->ndo_vflag > 3 || (showsomedata && cp < ep && ep - cp < 30)) {
        if (cp < ep) {
            PRINT(" data=(");
            if (!rawprint(ndo, cp, (size_t)(ep - cp)))
                IKE_TRUNC(name);
            PRINT(")");
        }
    } else if (showsomedata && cp < ep) {
        if (!ike_show_somedata(ndo, cp, ep))
            IKE_TRUNC(name);
    }
    return ext + item_len;
}

static const u_char *ikev2_vid_print(dissect_options *ndo, u_char tpay, const u_char *ext,
                                     u_int item_len, const u_char *ep, uint32_t phase,
                                     uint32_t doi, uint32_t proto, int depth)
{
    const char *name = NPSTR(tpay);
    ikev2_pay_print(ndo, name, U8(ext + 1));
    PRINT(" len=%d vid=", (int)item_len - 4);
    u_int len = item_len - 4;
    if (!CAPTURED(ext + 4, len))
        IKE_TRUNC(name);
    for (u_int i = 0; i < len; i++) {
        u_char c = U8(ext + 4 + i);
        if (c >= 0x20 && c < 0x7f)
            PRINT("%c", c);
        else
            PRINT(".");
    }
    if (ndo->ndo_vflag > 2 && len > 4) {
        PRINT(" ");
        rawprint(ndo, ext + 4, len);
    }
    return ext + item_len;
}

static const u_char *ikev2_e_print(dissect_options *ndo, const struct isakmp_hdr *base, u_char tpay,
                                   const u_char *ext, u_int item_len, const u_char *ep,
                                   uint32_t phase, uint32_t doi, uint32_t proto, int depth)
{
    const char *name = NPSTR(ISAKMP_NPTYPE_v2E);

    // Inside an SA's chains there is no message header for the SPIs and
    // the initiator flag: the payload is shown in the generic form only.
    if (base == nullptr)
        return ikev2_gen_print(ndo, ISAKMP_NPTYPE_v2E, ext, item_len, ep, phase, doi, proto, depth);

    ikev2_pay_print(ndo, name, U8(ext + 1));
    u_int dlen = item_len - 4;
    PRINT(" len=%d", (int)dlen);
    if (ndo->ndo_vflag > 2 && dlen > 4) {
        PRINT(" ");
        if (!rawprint(ndo, ext + 4, dlen))
            IKE_TRUNC(name);
    }
    if (!CAPTURED(ext + 4, dlen))
        IKE_TRUNC(name);
    if (esp_print_decrypt_buffer_by_ikev2(ndo, base->flags & ISAKMP_FLAG_I, base->i_ck, base->r_ck,
                                          ext + 4, ext + 4 + dlen)) {
        ikev2_sub_print(ndo, base, U8(ext), ndo->ndo_packetp, ndo->ndo_snapend, phase, doi, proto,
                        depth + 1);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Dispatch and chains
// ---------------------------------------------------------------------------
static const ike_payload_fn npfunc[49] = {
    nullptr,
    ikev1_sa_print, ikev1_p_print, ikev1_t_print, ikev1_ke_print, ikev1_id_print,
    ikev1_cert_print, ikev1_cr_print, ikev1_data_print, ikev1_data_print, ikev1_nonce_print,
    ikev1_n_print, ikev1_d_print, ikev1_data_print,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    ikev2_sa_print, ikev2_ke_print, ikev2_ID_print, ikev2_ID_print, ikev2_gen_print,
    ikev2_gen_print, ikev2_auth_print, ikev2_nonce_print, ikev2_n_print, ikev2_gen_print,
    ikev2_vid_print, ikev2_gen_print, ikev2_gen_print, nullptr, ikev2_gen_print,
    ikev2_gen_print,
};

static const u_char *ike_sub0_print(dissect_options *ndo, u_char np, const u_char *ext,
                                    const u_char *ep, uint32_t phase, uint32_t doi, uint32_t proto,
                                    int depth)
{
    if (!CAPTURED(ext, GEN_LEN)) {
        PRINT(" [|isakmp]");
        return nullptr;
    }
    u_int item_len = BE_U16(ext + 2);
    if (item_len <= 4)
        return nullptr;
    if (np < 49 && npfunc[np])
        return npfunc[np](ndo, np, ext, item_len, ep, phase, doi, proto, depth);
    PRINT("%s", NPSTR(np));
    return ext + item_len;
}

static const u_char *ikev2_sub0_print(dissect_options *ndo, const struct isakmp_hdr *base,
                                      u_char np, int pcount, const u_char *ext, const u_char *ep,
                                      uint32_t phase, uint32_t doi, uint32_t proto, int depth)
{
    if (!CAPTURED(ext, GEN_LEN)) {
        PRINT(" [|isakmp]");
        return nullptr;
    }
    u_int item_len = BE_U16(ext + 2);
    if (item_len <= 4)
        return nullptr;
    if (np == ISAKMP_NPTYPE_P)
        return ikev2_p_print(ndo, np, pcount, ext, item_len, ep, phase, doi, proto, depth);
    if (np == ISAKMP_NPTYPE_T)
        return ikev2_t_print(ndo, np, pcount, ext, item_len, ep, phase, doi, proto, depth);
    if (np == ISAKMP_NPTYPE_v2E)
        return ikev2_e_print(ndo, base, np, ext, item_len, ep, phase, doi, proto, depth);
    if (np < 49 && npfunc[np])
        return npfunc[np](ndo, np, ext, item_len, ep, phase, doi, proto, depth);
    PRINT("%s", NPSTR(np));
    return ext + item_len;
}

// One walk of a chain; v2 selects the IKEv2 dispatch.
static const u_char *ike_walk(dissect_options *ndo, bool v2, const struct isakmp_hdr *base,
                              u_char np, const u_char *ext, const u_char *ep, uint32_t phase,
                              uint32_t doi, uint32_t proto, int depth)
{
    int pcount = 0;

    if (depth >= IKE_MAX_DEPTH) {
        PRINT(" [|isakmp]");
        return nullptr;
    }
    while (np) {
        if (!CAPTURED(ext, GEN_LEN) || !CAPTURED(ext, BE_U16(ext + 2))) {
            PRINT(" [|%s]", NPSTR(np));
            return nullptr;
        }
        u_char next = U8(ext);
        PRINT("\n");
        for (int i = 0; i < depth + 1; i++)
            PRINT("    ");
        PRINT("(");
        const u_char *cp = v2 ? ikev2_sub0_print(ndo, base, np, ++pcount, ext, ep, phase, doi,
                                                 proto, depth + 1)
                              : ike_sub0_print(ndo, np, ext, ep, phase, doi, proto, depth + 1);
        PRINT(")");
        if (cp == nullptr)
            return nullptr;
        np = next;
        ext = cp;
    }
    return ext;
}

static const u_char *ikev1_sub_print(dissect_options *ndo, u_char np, const u_char *ext,
                                     const u_char *ep, uint32_t phase, uint32_t doi, uint32_t proto,
                                     int depth)
{
    return ike_walk(ndo, false, nullptr, np, ext, ep, phase, doi, proto, depth);
}

static const u_char *ikev2_sub_print(dissect_options *ndo, const struct isakmp_hdr *base, u_char np,
                                     const u_char *ext, const u_char *ep, uint32_t phase,
                                     uint32_t doi, uint32_t proto, int depth)
{
    return ike_walk(ndo, true, base, np, ext, ep, phase, doi, proto, depth);
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------
// Steps shared by both versions after the exchange type: the chain at -v,
// and the length check.
static void ike_body(dissect_options *ndo, const u_char *bp, u_int length,
                     const struct isakmp_hdr *base, uint32_t phase, int depth, bool v2)
{
    if (!ndo->ndo_vflag)
        return;
    PRINT(":");
    const u_char *p = bp + ISAKMP_HDR_LEN;
    if (base->flags & ISAKMP_FLAG_E) {
        PRINT(" [encrypted %s]", NPSTR(base->np));
    } else if (!CAPTURED(p, 0)) {
        PRINT(" [|%s]", NPSTR(base->np));
    } else if (v2) {
        ikev2_sub_print(ndo, base, base->np, p, ndo->ndo_snapend, phase, 0, 0, depth);
    } else {
        ikev1_sub_print(ndo, base->np, p, ndo->ndo_snapend, phase, 0, 0, depth);
    }
    if (base->len != length)
        PRINT(" (len mismatch: isakmp %u/ip %u)", base->len, length);
}

static void ikev1_print(dissect_options *ndo, const u_char *bp, u_int length, const u_char *bp2,
                        const struct isakmp_hdr *base, int depth)
{
    uint32_t phase = iszero(base->msgid, 4) ? 1 : 2;
    if (phase == 1)
        PRINT(" phase %d", phase);
    else
        PRINT(" phase %d/others", phase);

    int i = cookie_find(base->i_ck);
    if (i < 0) {
        if (iszero(base->r_ck, 8)) {
            PRINT(" I");
            if (bp2)
                cookie_record(base->i_ck, bp2);
        } else {
            PRINT(" ?");
        }
    } else {
        if (bp2 && cookie_sidecheck(i, bp2, 1))
            PRINT(" I");
        else if (bp2 && cookie_sidecheck(i, bp2, 0))
            PRINT(" R");
        else
            PRINT(" ?");
    }
    PRINT(" %s", STR_OR_ID((u_int)base->etype, etypestr));
    if (base->flags)
        PRINT("[%s%s]", (base->flags & ISAKMP_FLAG_E) ? "E" : "",
              (base->flags & ISAKMP_FLAG_C) ? "C" : "");
    ike_body(ndo, bp, length, base, phase, depth, false);
}

static void ikev2_print(dissect_options *ndo, const u_char *bp, u_int length,
                        const struct isakmp_hdr *base, int depth)
{
    uint32_t phase = iszero(base->msgid, 4) ? 1 : 2;
    PRINT("%s", phase == 1 ? " parent_sa" : " child_sa ");
    PRINT(" %s", STR_OR_ID((u_int)base->etype, etypestr));
    if (base->flags)
        PRINT("[%s%s%s]", (base->flags & ISAKMP_FLAG_I) ? "I" : "",
              (base->flags & ISAKMP_FLAG_V) ? "V" : "", (base->flags & ISAKMP_FLAG_R) ? "R" : "");
    ike_body(ndo, bp, length, base, phase, depth, true);
}

static void isakmp_print_depth(dissect_options *ndo, const u_char *bp, u_int length,
                               const u_char *bp2, int depth)
{
    struct isakmp_hdr base;

    if (ndo->ndo_sa_list_head == nullptr && ndo->ndo_espsecret != nullptr)
        esp_print_decodesecret(ndo);
    if (depth >= IKE_MAX_DEPTH || !CAPTURED(bp, ISAKMP_HDR_LEN)) {
        PRINT("[|isakmp]");
        return;
    }
    memcpy(base.i_ck, bp, 8);
    memcpy(base.r_ck, bp + 8, 8);
    base.np = U8(bp + 16);
    base.vers = U8(bp + 17);
    base.etype = U8(bp + 18);
    base.flags = U8(bp + 19);
    memcpy(base.msgid, bp + 20, 4);
    base.len = BE_U32(bp + 24);

    PRINT("isakmp");
    u_int major = base.vers >> 4, minor = base.vers & 0x0f;
    if (ndo->ndo_vflag) {
        PRINT(" %d.%d", major, minor);
        PRINT(" msgid ");
        hexprint(ndo, base.msgid, 4);
        if (ndo->ndo_vflag > 1) {
            PRINT(" cookie ");
            hexprint(ndo, base.i_ck, 8);
            PRINT("->");
            hexprint(ndo, base.r_ck, 8);
        }
    }
    PRINT(":");
    if (major == 1)
        ikev1_print(ndo, bp, length, bp2, &base, depth);
    else if (major == 2)
        ikev2_print(ndo, bp, length, &base, depth);
}

void isakmp_print(dissect_options *ndo, const u_char *bp, u_int length, const u_char *bp2)
{
    isakmp_print_depth(ndo, bp, length, bp2, 0);
}

void isakmp_rfc3948_print(dissect_options *ndo, const u_char *bp, u_int length, const u_char *bp2)
{
    if (length == 1 && CAPTURED(bp, 1) && U8(bp) == 0xff) {
        PRINT("isakmp-nat-keep-alive");
        return;
    }
    if (length < 4 || !CAPTURED(bp, 4)) {
        PRINT("[|isakmp]");
        return;
    }
    if (U8(bp) == 0 && U8(bp + 1) == 0 && U8(bp + 2) == 0 && U8(bp + 3) == 0) {
        PRINT("NONESP-encap: ");
        isakmp_print(ndo, bp + 4, length - 4, bp2);
        return;
    }
    PRINT("UDP-encap: ");
    int nh = 0, padlen = 0;
    int advance = esp_print(ndo, bp, (int)length, bp2, &nh, &padlen);
    // The inner packet lies in ESP's private copy of the datagram, between
    // the decrypted start and the padding (which counts the authenticator).
    if (advance <= 0 || padlen < 0 || (u_int)advance > length ||
        (u_int)padlen > length - (u_int)advance)
        return;
    length -= (u_int)advance + (u_int)padlen;
    ip_print_inner(ndo, esp_rebase(bp) + advance, length, (u_int)nh, esp_rebase(bp2));
}
