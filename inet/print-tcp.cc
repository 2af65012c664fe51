// TCP: the address line with ports, flags, sequence numbers made relative to
// the start of each conversation (unless -S), the checksum, every option
// (MD5 signatures verified with the -M secret), and the payload by packet
// type or by port.
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <openssl/evp.h>

#include "interface.h"
#include "ip.h"
#include "ip6.h"
#include "rpc_msg.h"
#include "inet/tcp.h"

static const struct tok tcp_flag_values[] = {
    {TH_FIN, "F"}, {TH_SYN, "S"}, {TH_RST, "R"}, {TH_PUSH, "P"},
    {TH_ACK, "."}, {TH_URG, "U"}, {TH_ECNECHO, "E"}, {TH_CWR, "W"},
    {0, nullptr},
};

static const struct tok tcp_option_values[] = {
    {TCPOPT_EOL, "eol"},
    {TCPOPT_NOP, "nop"},
    {TCPOPT_MAXSEG, "mss"},
    {TCPOPT_WSCALE, "wscale"},
    {TCPOPT_SACKOK, "sackOK"},
    {TCPOPT_SACK, "sack"},
    {TCPOPT_ECHO, "echo"},
    {TCPOPT_ECHOREPLY, "echoreply"},
    {TCPOPT_TIMESTAMP, "TS"},
    {TCPOPT_CC, "cc"},
    {TCPOPT_CCNEW, "ccnew"},
    {TCPOPT_CCECHO, ""},
    {TCPOPT_SIGNATURE, "md5"},
    {TCPOPT_AUTH, "enhanced auth"},
    {TCPOPT_UTO, "uto"},
    {TCPOPT_MPTCP, "mptcp"},
    {TCPOPT_EXPERIMENT2, "exp"},
    {0, nullptr},
};

// ---------------------------------------------------------------------------
// Conversation tables for relative sequence numbers, one for IPv4 and one
// for IPv6. The key puts the two ends in a canonical order so that both
// directions of a connection find the same entry.
//
// Each table holds at most tcp_seq_limit conversations, so that a long
// capture of a busy link does not grow without end: the entries lie in one
// array in the order they were made, and once it is full the oldest one is
// dropped to make room (its later segments then print absolute numbers, as
// those of any conversation without an entry do). Buckets are chosen by a
// hash of the whole key and chain through the entries; the bucket array
// doubles when the table holds more entries than buckets, so chains stay
// short.
// ---------------------------------------------------------------------------
struct tha {
    u_char src[4];
    u_char dst[4];
    u_int port;
};

struct tha6 {
    u_char src[16];
    u_char dst[16];
    u_int port;
};

struct tcp_seq_hash {
    struct tcp_seq_hash *nxt;
    struct tha addr;
    tcp_seq seq;
    tcp_seq ack;
};

struct tcp_seq_hash6 {
    struct tcp_seq_hash6 *nxt;
    struct tha6 addr;
    tcp_seq seq;
    tcp_seq ack;
};

#define TSEQ_HASHSIZE 1024             // initial number of buckets, a power of two
#define TSEQ_MAX_CONVERSATIONS 262144  // per table

static size_t tcp_seq_limit = TSEQ_MAX_CONVERSATIONS;

template <class E>
struct tcp_seq_table {
    E **buckets;
    size_t nbuckets;
    E *entries;     // tcp_seq_limit of them, used in order
    size_t count;   // entries in use
    size_t oldest;  // once full: the entry to reuse next
};

static tcp_seq_table<tcp_seq_hash> tcp_seq_hash4;
static tcp_seq_table<tcp_seq_hash6> tcp_seq_hash6;

static void *tcp_calloc(size_t n, size_t size)
{
    void *p = calloc(n, size);
    if (p == nullptr)
        error("tcp_print: calloc");
    return p;
}

template <class E>
static void tcp_seq_free(tcp_seq_table<E> *t)
{
    free(t->buckets);
    free(t->entries);
    *t = tcp_seq_table<E>{};
}

void tcp_seq_set_limit(size_t n)
{
    tcp_seq_free(&tcp_seq_hash4);
    tcp_seq_free(&tcp_seq_hash6);
    tcp_seq_limit = n != 0 ? n : TSEQ_MAX_CONVERSATIONS;
}

template <class K>
static size_t tha_hash(const K &key)
{
    // Multiplicative mixing of the key's 32-bit words (keys are whole words).
    static_assert(sizeof(key) % 4 == 0);
    const u_char *p = (const u_char *)&key;
    uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (size_t i = 0; i < sizeof(key); i += 4) {
        uint32_t w;
        memcpy(&w, p + i, 4);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
    }
    return (size_t)(h ^ (h >> 29) ^ (h >> 47));
}

template <class E>
static E **tcp_seq_bucket(tcp_seq_table<E> *t, const decltype(E::addr) &key)
{
    return &t->buckets[tha_hash(key) & (t->nbuckets - 1)];
}

// The entry holding `key`, or null.
template <class E, class K>
static E *tcp_seq_find(tcp_seq_table<E> *t, const K &key)
{
    E *th = *tcp_seq_bucket(t, key);
    while (th != nullptr && memcmp(&th->addr, &key, sizeof(key)) != 0)
        th = th->nxt;
    return th;
}

// Room for one more entry: the array on first use; more buckets as the
// table fills.
template <class E>
static void tcp_seq_grow(tcp_seq_table<E> *t)
{
    if (t->entries == nullptr) {
        // Pages of the array are touched only as entries are used.
        t->entries = (E *)tcp_calloc(tcp_seq_limit, sizeof(E));
        t->nbuckets = TSEQ_HASHSIZE;
        t->buckets = (E **)tcp_calloc(t->nbuckets, sizeof(E *));
        return;
    }
    if (t->count < t->nbuckets || t->count >= tcp_seq_limit)
        return;
    free(t->buckets);
    t->nbuckets *= 2;
    t->buckets = (E **)tcp_calloc(t->nbuckets, sizeof(E *));
    for (size_t i = 0; i < t->count; i++) {
        E **b = tcp_seq_bucket(t, t->entries[i].addr);
        t->entries[i].nxt = *b;
        *b = &t->entries[i];
    }
}

// A new conversation: the next unused entry, or the oldest one once all
// are in use, taken out of its chain first.
template <class E, class K>
static E *tcp_seq_add(tcp_seq_table<E> *t, const K &key)
{
    E *th;
    if (t->count < tcp_seq_limit) {
        th = &t->entries[t->count++];
    } else {
        th = &t->entries[t->oldest];
        t->oldest = (t->oldest + 1) % tcp_seq_limit;
        E **pp = tcp_seq_bucket(t, th->addr);
        while (*pp != th)
            pp = &(*pp)->nxt;
        *pp = th->nxt;
    }
    th->addr = key;
    E **b = tcp_seq_bucket(t, key);
    th->nxt = *b;
    *b = th;
    return th;
}

// The key of a connection, the same for both directions: the lower port (or
// address, when the ports are equal) first. Returns whether this segment
// runs the other way.
template <class K>
static int tcp_seq_key(K *k, const u_char *src, const u_char *dst, u_int sport, u_int dport)
{
    int cmp = memcmp(src, dst, sizeof(k->src));
    int rev = sport > dport || (sport == dport && cmp > 0);
    memset(k, 0, sizeof(*k));
    memcpy(k->src, rev ? dst : src, sizeof(k->src));
    memcpy(k->dst, rev ? src : dst, sizeof(k->dst));
    k->port = rev ? (dport << 16 | sport) : (sport << 16 | dport);
    return rev;
}

// Sequence numbers relative to the first segment of the connection; a SYN
// starts it afresh.
template <class E, class K>
static void tcp_seq_relative(tcp_seq_table<E> *t, const K &key, int rev, u_int flags, tcp_seq *seq,
                             tcp_seq *ack, tcp_seq *thseq, tcp_seq *thack)
{
    tcp_seq_grow(t);
    E *th = tcp_seq_find(t, key);
    if (th == nullptr || (flags & TH_SYN)) {
        if (th == nullptr)
            th = tcp_seq_add(t, key);
        if (rev) {
            th->ack = *seq;
            th->seq = *ack - 1;
        } else {
            th->seq = *seq;
            th->ack = *ack - 1;
        }
    } else if (rev) {
        *seq -= th->ack;
        *ack -= th->seq;
    } else {
        *seq -= th->seq;
        *ack -= th->ack;
    }
    *thseq = th->seq;
    *thack = th->ack;
}

// ---------------------------------------------------------------------------
// MD5 signature (RFC 2385)
// ---------------------------------------------------------------------------
static int tcp_verify_signature(const struct ip *ip, const struct tcphdr *tp, const u_char *data,
                                int length, const u_char *rcvsig)
{
    static EVP_MD_CTX *ctx;
    u_char pseudo[40];
    size_t plen;
    // The segment length and protocol come from TCP itself, not from the IP
    // header: AH or IPv6 extension headers may lie between the two.
    uint32_t tcplen = (uint32_t)TH_OFF(tp) * 4 + (uint32_t)length;

    if (length < 0 || !CAPTURED(data, length)) {
        PRINT("snaplen too short, ");
        return CANT_CHECK_SIGNATURE;
    }
    if (gndo->ndo_sigsecret == nullptr) {
        PRINT("shared secret not supplied with -M, ");
        return CANT_CHECK_SIGNATURE;
    }
    if (IP_V(ip) == 4) {
        memcpy(pseudo, ip->ip_src, 4);
        memcpy(pseudo + 4, ip->ip_dst, 4);
        pseudo[8] = 0;
        pseudo[9] = IPPROTO_TCP;
        pseudo[10] = (u_char)(tcplen >> 8);
        pseudo[11] = (u_char)tcplen;
        plen = 12;
    } else if (ip_hdr_is_ip6(ip)) {
        const struct ip6_hdr *ip6 = (const struct ip6_hdr *)ip;
        memcpy(pseudo, ip6->ip6_src, 16);
        memcpy(pseudo + 16, ip6->ip6_dst, 16);
        pseudo[32] = (u_char)(tcplen >> 24);
        pseudo[33] = (u_char)(tcplen >> 16);
        pseudo[34] = (u_char)(tcplen >> 8);
        pseudo[35] = (u_char)tcplen;
        pseudo[36] = pseudo[37] = pseudo[38] = 0;
        pseudo[39] = IPPROTO_TCP;
        plen = 40;
    } else {
        PRINT("IP version not 4 or 6, ");
        return CANT_CHECK_SIGNATURE;
    }

    // The fixed header with a zero checksum; the packet itself is left alone.
    struct tcphdr tp1;
    memcpy(&tp1, tp, sizeof(tp1));
    tp1.th_sum[0] = tp1.th_sum[1] = 0;

    u_char sig[EVP_MAX_MD_SIZE];
    unsigned int siglen = 0;
    if (ctx == nullptr && (ctx = EVP_MD_CTX_new()) == nullptr)
        return CANT_CHECK_SIGNATURE;
    if (!EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) || !EVP_DigestUpdate(ctx, pseudo, plen) ||
        !EVP_DigestUpdate(ctx, &tp1, sizeof(tp1)) || !EVP_DigestUpdate(ctx, data, (size_t)length) ||
        !EVP_DigestUpdate(ctx, gndo->ndo_sigsecret, strlen(gndo->ndo_sigsecret)) ||
        !EVP_DigestFinal_ex(ctx, sig, &siglen) || siglen != TCP_SIGLEN)
        return CANT_CHECK_SIGNATURE;
    return memcmp(sig, rcvsig, TCP_SIGLEN) == 0 ? SIGNATURE_VALID : SIGNATURE_INVALID;
}

// ---------------------------------------------------------------------------
// Text carried by a reset segment
// ---------------------------------------------------------------------------
#define MAX_RST_DATA_LEN 30

static void print_tcp_rst_data(const u_char *sp, u_int length)
{
    PRINT("%s", CAPTURED(sp, length) ? " [RST" : " [!RST");
    if (length > MAX_RST_DATA_LEN) {
        length = MAX_RST_DATA_LEN;
        PRINT("+");
    }
    PRINT(" ");
    u_int n = BYTES_LEFT(sp);
    for (u_int i = 0; i < length && i < n; i++)
        safeputchar(U8(sp + i));
    PRINT("]");
}

// ---------------------------------------------------------------------------
// Port dispatch
// ---------------------------------------------------------------------------
struct tcp_ctx {
    const u_char *payload;
    u_int length;  // payload length
    const u_char *bp2;
    u_int sport, dport;
};

typedef void (*tcp_payload_fn)(const tcp_ctx *);

struct tcp_port_row {
    int nports;
    uint16_t ports[2];  // either the source or the destination port
    u_int min_length;   // the payload must be longer than this
    tcp_payload_fn fn;
};

#define NFS_PORT 2049

// ONC RPC over TCP: a record mark, then the message.
static void tcp_nfs(const tcp_ctx *c)
{
    if (c->length < 4 || !CAPTURED(c->payload, 4))
        return;
    u_int fraglen = BE_U32(c->payload) & 0x7fffffff;
    if (fraglen > c->length - 4)
        fraglen = c->length - 4;
    if (!CAPTURED(c->payload, 4 + 12))
        return;
    const u_char *msg = c->payload + 4;
    const struct sunrpc_msg *rp = (const struct sunrpc_msg *)msg;
    uint32_t xid = BE_U32(rp->rm_xid);
    uint32_t direction = BE_U32(rp->rm_direction);
    if (c->dport == NFS_PORT && direction == SUNRPC_CALL) {
        PRINT(": NFS request xid %u ", xid);
        nfsreq_print_noaddr(msg, fraglen, c->bp2);
    } else if (c->sport == NFS_PORT && direction == SUNRPC_REPLY) {
        PRINT(": NFS reply xid %u ", xid);
        nfsreply_print_noaddr(msg, fraglen, c->bp2);
    }
}

static void tcp_dns(const tcp_ctx *c)
{
    // The two-byte length prefix is skipped; the payload is longer than 2.
    const u_char *p = CAPTURED(c->payload, 2) ? c->payload + 2 : gndo->ndo_snapend;
    // DNS messages start with their identifier: keep it apart from the length.
    PRINT(": ");
    ns_print(p, c->length - 2, 0);
}

static const tcp_port_row tcp_ports[] = {
    {1, {23}, 0, [](const tcp_ctx *c) { if (gndo->ndo_vflag) telnet_print(c->payload, c->length); }},
    {1, {179}, 0, [](const tcp_ctx *c) { bgp_print(c->payload, (int)c->length); }},
    {1, {1723}, 0, [](const tcp_ctx *c) { pptp_print(c->payload); }},
    {1, {139}, 0, [](const tcp_ctx *c) { nbt_tcp_print(c->payload, (int)c->length); }},
    {1, {445}, 0, [](const tcp_ctx *c) { PRINT(": "); smb_tcp_print(c->payload, (int)c->length); }},
    {1, {10288}, 0, [](const tcp_ctx *c) { beep_print(c->payload, c->length); }},
    {2, {6633, 6653}, 0, [](const tcp_ctx *c) { openflow_print(c->payload, c->length); }},
    {2, {53, 5353}, 2, tcp_dns},
    {1, {639}, 0, [](const tcp_ctx *c) { msdp_print(c->payload, c->length); }},
    {1, {323}, 0, [](const tcp_ctx *c) { rpki_rtr_print(c->payload, c->length); }},
    {1, {646}, 0, [](const tcp_ctx *c) { PRINT(": "); ldp_print(c->payload, c->length); }},
    {1, {NFS_PORT}, 0, tcp_nfs},
};

// Whether any row of tcp_ports names the port: most segments are of ports
// no row names and skip the walk through the table.
static bool tcp_port_listed(u_int port)
{
    static uint64_t listed[65536 / 64];
    static bool built;
    if (!built) {
        for (const tcp_port_row &r : tcp_ports)
            for (int i = 0; i < r.nports; i++)
                listed[r.ports[i] / 64] |= UINT64_C(1) << (r.ports[i] % 64);
        built = true;
    }
    return port < 65536 && (listed[port / 64] >> (port % 64) & 1) != 0;
}

// ---------------------------------------------------------------------------
// TCP
// ---------------------------------------------------------------------------
void tcp_print(const u_char *bp, u_int length, const u_char *bp2, int fragmented)
{
    const struct tcphdr *tp = (const struct tcphdr *)bp;
    const struct ip *ip = (const struct ip *)bp2;
    const struct ip6_hdr *ip6 = ip_hdr_is_ip6(bp2) ? (const struct ip6_hdr *)bp2 : nullptr;
    u_char ch = 0;  // ',' once an option has been printed
    u_int hlen, sport, dport, flags, win, urp;
    tcp_seq seq, ack, thseq = 0, thack = 0;
    int rev = 0;
    const u_char *payload;

    if (!CAPTURED(bp, 4)) {
        if (ip6)
            PRINT("%s > %s: [|tcp]", ip6addr_string(ip6->ip6_src), ip6addr_string(ip6->ip6_dst));
        else
            PRINT("%s > %s: [|tcp]", ipaddr_string(ip->ip_src), ipaddr_string(ip->ip_dst));
        return;
    }
    sport = BE_U16(tp->th_sport);
    dport = BE_U16(tp->th_dport);

    if (ip6) {
        if (U8(&ip6->ip6_nxt) == IPPROTO_TCP)
            PRINT("%s.%s > %s.%s: ", ip6addr_string(ip6->ip6_src), tcpport_string((u_short)sport),
                     ip6addr_string(ip6->ip6_dst), tcpport_string((u_short)dport));
        else
            PRINT("%s > %s: ", tcpport_string((u_short)sport), tcpport_string((u_short)dport));
    } else {
        if (U8(&ip->ip_p) == IPPROTO_TCP)
            PRINT("%s.%s > %s.%s: ", ipaddr_string(ip->ip_src), tcpport_string((u_short)sport),
                     ipaddr_string(ip->ip_dst), tcpport_string((u_short)dport));
        else
            PRINT("%s > %s: ", tcpport_string((u_short)sport), tcpport_string((u_short)dport));
    }

    NEED(bp, 13);  // through the data offset
    hlen = TH_OFF(tp) * 4;
    if (hlen < sizeof(*tp)) {
        PRINT(" tcp %d [bad hdr length %u - too short, < %lu]", (int)(length - hlen), hlen,
                 (unsigned long)sizeof(*tp));
        return;
    }
    NEED_SIZE(tp);

    seq = BE_U32(tp->th_seq);
    ack = BE_U32(tp->th_ack);
    win = BE_U16(tp->th_win);
    urp = BE_U16(tp->th_urp);
    flags = U8(&tp->th_flags);

    if (gndo->ndo_qflag) {
        PRINT("tcp %d", (int)(length - hlen));
        if (hlen > length)
            PRINT(" [bad hdr length %u - too long, > %u]", hlen, length);
        return;
    }

    PRINT("Flags [%s]", bittok2str_nosep(tcp_flag_values, "none", (int)flags));

    if (!gndo->ndo_Sflag && (flags & TH_ACK)) {
        if (ip6) {
            struct tha6 tha;
            rev = tcp_seq_key(&tha, ip6->ip6_src, ip6->ip6_dst, sport, dport);
            tcp_seq_relative(&tcp_seq_hash6, tha, rev, flags, &seq, &ack, &thseq, &thack);
        } else {
            struct tha tha;
            rev = tcp_seq_key(&tha, ip->ip_src, ip->ip_dst, sport, dport);
            tcp_seq_relative(&tcp_seq_hash4, tha, rev, flags, &seq, &ack, &thseq, &thack);
        }
    }

    if (hlen > length) {
        PRINT(" [bad hdr length %u - too long, > %u]", hlen, length);
        return;
    }

    if (gndo->ndo_vflag && !gndo->ndo_Kflag && !fragmented && CAPTURED(bp, length)) {
        uint16_t sum = 0, tcp_sum = BE_U16(tp->th_sum);
        int have_sum = 0;
        if (!ip6) {
            sum = nextproto4_cksum(ip, bp, length, IPPROTO_TCP);
            have_sum = 1;
        } else if (BE_U16(ip6->ip6_plen) != 0) {
            sum = nextproto6_cksum(ip6, bp, length, IPPROTO_TCP);
            have_sum = 1;
        }
        if (have_sum) {
            PRINT(", cksum 0x%04x", tcp_sum);
            if (sum != 0)
                PRINT(" (incorrect -> 0x%04x)", in_cksum_shouldbe(tcp_sum, sum));
            else
                PRINT(" (correct)");
        }
    }

    length -= hlen;
    // The payload; when the options run past the capture it is not captured
    // at all, and the end of the capture stands for it.
    payload = CAPTURED(bp, hlen) ? bp + hlen : gndo->ndo_snapend;

    if (gndo->ndo_vflag > 1 || length > 0 || (flags & (TH_SYN | TH_FIN | TH_RST))) {
        PRINT(", seq %u", seq);
        if (length > 0)
            PRINT(":%u", seq + length);
    }
    if (flags & TH_ACK)
        PRINT(", ack %u", ack);
    PRINT(", win %d", (int)win);
    if (flags & TH_URG)
        PRINT(", urg %d", (int)urp);

    if (hlen > sizeof(*tp)) {
        u_int off = sizeof(*tp);          // offset of the next option byte
        u_int left = hlen - sizeof(*tp);  // option bytes not yet walked

        PRINT(", options [");
        while (left > 0) {
            u_int opt, len, datalen;
            const u_char *cp;

            if (ch != 0)
                PRINT("%c", ch);
            if (!CAPTURED(bp, off + 1))
                goto trunc;
            opt = U8(bp + off);
            off++;
            if (opt == TCPOPT_EOL || opt == TCPOPT_NOP) {
                len = 1;
            } else {
                if (!CAPTURED(bp, off + 1))
                    goto trunc;
                len = U8(bp + off);
                off++;
                if (len < 2 || len > left)
                    goto bad;
                --left;  // the length byte
            }
            --left;  // the kind byte
            cp = bp + off;  // at most one past the last captured byte

            PRINT("%s", tok2str(tcp_option_values, "unknown-%u", (int)opt));

// A data field must lie within the header's remaining option bytes and
// have been captured.
#define LENCHECK(l)            \
    do {                       \
        if ((l) > left)        \
            goto bad;          \
        NEED(cp, l);  \
    } while (0)

            datalen = 0;
            switch (opt) {
            case TCPOPT_EOL:
            case TCPOPT_NOP:
            case TCPOPT_SACKOK:
                break;

            case TCPOPT_MAXSEG:
                datalen = 2;
                LENCHECK(datalen);
                PRINT(" %u", BE_U16(cp));
                break;

            case TCPOPT_WSCALE:
                datalen = 1;
                LENCHECK(datalen);
                PRINT(" %u", U8(cp));
                break;

            case TCPOPT_SACK:
                datalen = len - 2;
                if (datalen % 8 != 0) {
                    PRINT("malformed sack");
                } else {
                    LENCHECK(datalen);
                    PRINT(" %d ", (int)(datalen / 8));
                    for (u_int i = 0; i < datalen; i += 8) {
                        tcp_seq s = BE_U32(cp + i);
                        tcp_seq e = BE_U32(cp + i + 4);
                        if (rev) {
                            s -= thseq;
                            e -= thseq;
                        } else {
                            s -= thack;
                            e -= thack;
                        }
                        PRINT("{%u:%u}", s, e);
                    }
                }
                break;

            case TCPOPT_ECHO:
            case TCPOPT_ECHOREPLY:
            case TCPOPT_CC:
            case TCPOPT_CCNEW:
            case TCPOPT_CCECHO:
                datalen = 4;
                LENCHECK(datalen);
                PRINT(" %u", BE_U32(cp));
                break;

            case TCPOPT_TIMESTAMP:
                datalen = 8;
                LENCHECK(datalen);
                PRINT(" val %u ecr %u", BE_U32(cp), BE_U32(cp + 4));
                break;

            case TCPOPT_SIGNATURE:
                datalen = TCP_SIGLEN;
                LENCHECK(datalen);
                switch (tcp_verify_signature(ip, tp, payload, (int)length, cp)) {
                case SIGNATURE_VALID:
                    PRINT("valid");
                    break;
                case SIGNATURE_INVALID:
                    PRINT("invalid");
                    break;
                default:
                    PRINT("can't check - ");
                    for (u_int i = 0; i < TCP_SIGLEN; i++)
                        PRINT("%02x", U8(cp + i));
                    break;
                }
                break;

            case TCPOPT_AUTH:
                // The key id, then the digest; the key id counts as data.
                datalen = len > 3 ? len - 2 : 1;
                LENCHECK(datalen);
                PRINT("keyid %d", (int)U8(cp));
                for (u_int i = 1; i < datalen; i++)
                    PRINT("%02x", U8(cp + i));
                break;

            case TCPOPT_UTO:
                datalen = 2;
                LENCHECK(datalen);
                {
                    // The high bit gives the unit (minutes when set), the
                    // low 15 bits the count; printed in seconds.
                    u_int utoval = BE_U16(cp);
                    PRINT("0x%x", utoval);
                    u_int secs = utoval & 0x7fff;
                    if (utoval & 0x8000)
                        secs *= 60;
                    PRINT(" %u", secs);
                }
                break;

            case TCPOPT_MPTCP:
                datalen = len - 2;
                LENCHECK(datalen);
                if (!mptcp_print(cp - 2, len, (u_char)flags))
                    goto bad;
                break;

            case TCPOPT_EXPERIMENT2:
                datalen = len - 2;
                LENCHECK(datalen);
                if (datalen < 2)
                    goto bad;
                PRINT("-");
                {
                    u_int magic = BE_U16(cp);
                    if (magic == TCPOPT_TFO_MAGIC) {
                        if (datalen == 2) {
                            PRINT("tfo cookiereq");
                        } else if ((datalen & 1) || datalen < 6 || datalen > 18) {
                            PRINT("tfo malformed");
                        } else {
                            PRINT("tfo cookie ");
                            for (u_int i = 2; i < datalen; i++)
                                PRINT("%02x", U8(cp + i));
                        }
                    } else {
                        PRINT("%04x", magic);
                    }
                }
                break;

            default:
                datalen = len - 2;
                LENCHECK(datalen);
                if (datalen)
                    PRINT(" 0x");
                for (u_int i = 0; i < datalen; i++)
                    PRINT("%02x", U8(cp + i));
                break;
            }
#undef LENCHECK

            // Account for data printed; the kind byte, and the length byte
            // for kinds above 1.
            off += datalen;
            left -= datalen;
            ++datalen;
            if (opt != TCPOPT_EOL && opt != TCPOPT_NOP)
                ++datalen;
            if (datalen != len)
                PRINT("[len %d]", (int)len);
            ch = ',';
            if (opt == TCPOPT_EOL)
                break;
        }
        PRINT("]");
    }

    PRINT(", length %u", length);
    if (length == 0)
        return;

    if ((flags & TH_RST) && gndo->ndo_vflag) {
        print_tcp_rst_data(payload, length);
        return;
    }

    if (gndo->ndo_packettype) {
        if (gndo->ndo_packettype == PT_ZMTP1)
            zmtp1_print(payload, length);
        return;
    }

    if (tcp_port_listed(sport) || tcp_port_listed(dport)) {
        tcp_ctx c = {payload, length, bp2, sport, dport};
        for (const tcp_port_row &r : tcp_ports) {
            bool match = false;
            for (int i = 0; i < r.nports; i++)
                if (sport == r.ports[i] || dport == r.ports[i])
                    match = true;
            if (match && length > r.min_length) {
                r.fn(&c);
                return;
            }
        }
    }
    return;

bad:
    PRINT("[bad opt]");
    if (ch != 0)
        PRINT(">");
    return;
trunc:
    PRINT("[|tcp]");
    if (ch != 0)
        PRINT(">");
}
