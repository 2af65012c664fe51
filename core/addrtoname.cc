// Address and number-to-name caches.
//
// Texts of addresses, and of the other values a packet can carry in great
// number (SNAP protocol ids, NSAPs), are kept in bounded caches: see
// "Bounded caches" below. Texts of 16-bit numbers (ports, ethertypes, IPX SAP
// types, DECnet addresses) are kept for the whole run in hash tables of 4096
// chains, which can hold no more than the 65,536 values and no more than 16
// of them in one chain. Each such chain ends in an empty node (nxt null): a
// miss fills that node in place and hangs a fresh empty node behind it.
#include "addrtoname.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/ether.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

// libpcap exports its ethertype list without declaring it in a header.
extern "C" {
struct eproto {
    const char *s;
    u_short p;
};
extern struct eproto eproto_db[];
}

#define HASHNAMESIZE 4096

// Longest name taken from the system's databases that we keep; longer ones
// are cut.
#define MAXNAMETEXT 255

struct hnamemem {
    u_int addr;
    const char *name;
    struct hnamemem *nxt;
};

static struct hnamemem tporttable[HASHNAMESIZE];
static struct hnamemem uporttable[HASHNAMESIZE];
static struct hnamemem eprototable[HASHNAMESIZE];
static struct hnamemem dnaddrtable[HASHNAMESIZE];
static struct hnamemem ipxsaptable[HASHNAMESIZE];

static uint32_t f_localnet;
static uint32_t f_netmask;

// Whether the built-in lists were loaded at start (not with -n).
static bool lists_loaded;

static const char hex[] = "0123456789abcdef";

// ---------------------------------------------------------------------------
// Node allocation
// ---------------------------------------------------------------------------

// One zeroed node of the number tables, handed out of blocks of 64.
static struct hnamemem *newhnamemem(void)
{
    static struct hnamemem *ptr = nullptr;
    static u_int num = 0;

    if (num == 0) {
        num = 64;
        ptr = (struct hnamemem *)calloc(num, sizeof(*ptr));
        if (ptr == nullptr)
            error("newhnamemem: calloc");
    }
    --num;
    return ptr++;
}

// A name from the system's databases (hosts, ethers, services) made safe to
// print: outside text, so it is bounded to MAXNAMETEXT characters and its
// control and high-bit bytes are made visible as the fn_print functions
// show them. With cut_at_dot the name ends before its first ".".
static void cleanname(const char *s, bool cut_at_dot, char buf[MAXNAMETEXT + 1])
{
    size_t o = 0;

    for (const u_char *p = (const u_char *)s; *p != '\0'; p++) {
        u_char c = *p;
        char seq[4];
        size_t n = 0;

        if (cut_at_dot && c == '.')
            break;
        if (c & 0x80) {
            seq[n++] = 'M';
            seq[n++] = '-';
            c &= 0x7f;
        }
        if (c < 0x20 || c == 0x7f) {
            seq[n++] = '^';
            seq[n++] = (char)(c ^ 0x40);
        } else {
            seq[n++] = (char)c;
        }
        if (o + n > MAXNAMETEXT)
            break;
        memcpy(buf + o, seq, n);
        o += n;
    }
    buf[o] = '\0';
}

static char *savetext(const char *s, const char *what)
{
    char *r = strdup(s);
    if (r == nullptr)
        error("%s: malloc", what);
    return r;
}

static char *savename(const char *s, bool cut_at_dot, const char *what)
{
    char buf[MAXNAMETEXT + 1];
    cleanname(s, cut_at_dot, buf);
    return savetext(buf, what);
}

// ---------------------------------------------------------------------------
// Bounded caches
//
// Each cache holds at most a fixed number of entries, so that a long capture,
// or a flood of spoofed addresses, cannot grow it without end: the entries
// are kept in the order they were made, and once the cache is full the
// oldest gives way to a new one. Every text is a function of its key and of
// the system's databases, so an entry that gave way is made again, the same,
// when its key comes back (for a host name, with a new resolver query).
//
// A text handed out stays valid at least until the end of the packet that
// asked for it, so that a printer may hold several at once: an entry whose
// text was handed out during the current packet never gives way (it goes to
// the young end instead), and when every entry was, the cache takes one
// more (so it passes its bound by no more than the texts one packet asks
// for). Entries are allocated in blocks and never move.
//
// Buckets are chosen by a keyed hash of all the key's bytes, under keys drawn
// at random once per run, so that no set of addresses can be picked to share
// a chain; the bucket array doubles when the cache holds more than two
// entries a bucket.
// ---------------------------------------------------------------------------

#define NAME_CACHE_MAX 65536  // entries of each cache of hosts, MACs or SNAP ids
#define BYTES_CACHE_MAX 4096  // of each cache of byte strings (any length, 3 characters of text a byte)
#define CACHE_BLOCK 64        // entries allocated at a time

static size_t cache_limit;  // when not 0, the bound of every cache instead

// The packet being printed, counted from 1.
static uint32_t cache_packet = 1;

void addrtoname_next_packet(void)
{
    if (++cache_packet == 0)
        cache_packet = 1;
}

// The run's random keys: SipHash's and the multipliers of short_hash.
static uint64_t hash_key[2 + 5];

static void hash_seed(void)
{
    u_char k[sizeof(hash_key)];
    ssize_t n = getrandom(k, sizeof(k), GRND_NONBLOCK);
    if (n != (ssize_t)sizeof(k)) {
        int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        n = fd >= 0 ? read(fd, k, sizeof(k)) : -1;
        if (fd >= 0)
            close(fd);
    }
    if (n != (ssize_t)sizeof(k)) {
        // No source of random bytes: the time and the process still make
        // the keys differ from run to run.
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        uint64_t x = (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec + ((uint64_t)getpid() << 40);
        for (size_t i = 0; i < sizeof(k); i += sizeof(x)) {
            // splitmix64
            uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            z ^= z >> 31;
            memcpy(k + i, &z, sizeof(z));
        }
    }
    memcpy(hash_key, k, sizeof(hash_key));
    hash_key[2] |= 1;  // a multiplier of its own for keys of one word
}

// Drawn as the program starts, before any look-up: not every user of the
// caches calls init_addrtoname first (the unit tests and the fuzzer don't).
[[maybe_unused]] static const bool hash_seeded = (hash_seed(), true);

// Keys of up to 16 bytes, of one length per cache: pair-multiply-shift over
// their 32-bit words, a universal hash (whatever two keys, they share the
// bucket of the top bits with a probability of at most 2 in the number of
// buckets), under the run's random multipliers.
static inline uint32_t short_hash(const void *p, size_t len)
{
    uint32_t x[4] = {0, 0, 0, 0};
    memcpy(x, p, len);
    const uint64_t *a = hash_key + 2;
    uint64_t h = a[4] + (a[0] + x[1]) * (a[1] + x[0]);
    if (len > 8)
        h += (a[2] + x[3]) * (a[3] + x[2]);
    return (uint32_t)(h >> 32);
}

static inline uint64_t rotl64(uint64_t x, int b)
{
    return (x << b) | (x >> (64 - b));
}

#define SIPROUND                                                                                   \
    do {                                                                                           \
        v0 += v1; v1 = rotl64(v1, 13); v1 ^= v0; v0 = rotl64(v0, 32);                             \
        v2 += v3; v3 = rotl64(v3, 16); v3 ^= v2;                                                   \
        v0 += v3; v3 = rotl64(v3, 21); v3 ^= v0;                                                   \
        v2 += v1; v1 = rotl64(v1, 17); v1 ^= v2; v2 = rotl64(v2, 32);                              \
    } while (0)

// Byte strings of any length: SipHash-1-3 under the run's key, folded to 32
// bits.
static uint32_t bytes_hash(const void *p, size_t len)
{
    const u_char *b = (const u_char *)p;
    uint64_t v0 = hash_key[0] ^ 0x736f6d6570736575ULL;
    uint64_t v1 = hash_key[1] ^ 0x646f72616e646f6dULL;
    uint64_t v2 = hash_key[0] ^ 0x6c7967656e657261ULL;
    uint64_t v3 = hash_key[1] ^ 0x7465646279746573ULL;
    size_t i = 0;
    for (; i + 8 <= len; i += 8) {
        uint64_t m;
        memcpy(&m, b + i, sizeof(m));  // host order: the same throughout a run
        v3 ^= m;
        SIPROUND;
        v0 ^= m;
    }
    uint64_t m = (uint64_t)len << 56;
    for (size_t j = 0; i + j < len; j++)
        m |= (uint64_t)b[i + j] << (8 * j);
    v3 ^= m;
    SIPROUND;
    v0 ^= m;
    v2 ^= 0xff;
    SIPROUND;
    SIPROUND;
    SIPROUND;
    uint64_t h = v0 ^ v1 ^ v2 ^ v3;
    return (uint32_t)(h ^ (h >> 32));
}

// What every cache entry begins with.
template <class E>
struct cache_link {
    E *nxt;          // next in the bucket's chain
    E *younger;      // the entry made after this one
    uint32_t hash;   // of the key
    uint32_t used;   // the packet that last had this entry's text
};

template <class E>
struct cache_block {
    cache_block *next;
    E entries[CACHE_BLOCK];
};

template <class E>
struct name_cache {
    size_t max;        // the usual bound
    const char *what;  // the message when memory runs out
    E **buckets;       // 2 to the (32 - shift): a bucket is the top bits of a hash
    u_int shift;
    E *oldest;         // the entries in the order they were made
    E *newest;
    size_t count;      // entries made
    uint32_t packet;   // the packet `busy` counts for
    size_t busy;       // entries whose text that packet had
    cache_block<E> *blocks;
    u_int block_left;  // entries not yet used in the newest block
};

static void *cache_calloc(size_t n, size_t size, const char *what)
{
    void *p = calloc(n, size);
    if (p == nullptr)
        error("%s", what);
    return p;
}

// The bucket of hash h: its top bits.
template <class E>
static inline E **cache_bucket(name_cache<E> *c, uint32_t h)
{
    return &c->buckets[(uint64_t)h >> c->shift];
}

// Brings the count of busy entries to the current packet.
template <class E>
static void cache_sync(name_cache<E> *c)
{
    if (c->packet != cache_packet) {
        c->packet = cache_packet;
        c->busy = 0;
    }
}

// Stamps an entry as handed out in the current packet.
template <class E>
static void cache_touch(name_cache<E> *c, E *e)
{
    cache_sync(c);
    if (e->used != cache_packet) {
        e->used = cache_packet;
        c->busy++;
    }
}

// The entry of hash h for which same(entry) holds, or null.
template <class E, class Same>
static E *cache_find(name_cache<E> *c, uint32_t h, Same same)
{
    if (c->buckets == nullptr)
        return nullptr;
    for (E *e = *cache_bucket(c, h); e != nullptr; e = e->nxt) {
        if (e->hash == h && same(e)) {
            cache_touch(c, e);
            return e;
        }
    }
    return nullptr;
}

template <class E>
static E *cache_pop_oldest(name_cache<E> *c)
{
    E *e = c->oldest;
    c->oldest = e->younger;
    if (c->oldest == nullptr)
        c->newest = nullptr;
    e->younger = nullptr;
    return e;
}

template <class E>
static void cache_push_newest(name_cache<E> *c, E *e)
{
    e->younger = nullptr;
    if (c->newest != nullptr)
        c->newest->younger = e;
    else
        c->oldest = e;
    c->newest = e;
}

template <class E>
static void cache_rehash(name_cache<E> *c, u_int shift)
{
    free(c->buckets);
    c->shift = shift;
    c->buckets = (E **)cache_calloc((size_t)1 << (32 - shift), sizeof(E *), c->what);
    for (E *e = c->oldest; e != nullptr; e = e->younger) {
        E **head = cache_bucket(c, e->hash);
        e->nxt = *head;
        *head = e;
    }
}

// The oldest entry whose text the current packet has not had, taken out of
// its chain and emptied (older ones that it had go to the young end); null
// while the cache is below its bound, or when the packet had every entry.
template <class E>
static E *cache_reclaim(name_cache<E> *c)
{
    size_t bound = cache_limit != 0 ? cache_limit : c->max;
    if (c->count < bound || c->busy >= c->count)
        return nullptr;
    for (size_t n = c->count; n > 0; n--) {
        E *e = cache_pop_oldest(c);
        if (e->used != cache_packet) {
            E **pp = cache_bucket(c, e->hash);
            while (*pp != e)
                pp = &(*pp)->nxt;
            *pp = e->nxt;
            entry_reuse(e);
            return e;
        }
        cache_push_newest(c, e);
    }
    return nullptr;
}

// An entry for a new key of hash h, linked in and stamped, its key and text
// still to be filled in (its name null): a reclaimed one, else a fresh one.
template <class E>
static E *cache_new(name_cache<E> *c, uint32_t h)
{
    if (c->buckets == nullptr)
        cache_rehash(c, 32);
    cache_sync(c);
    E *e = cache_reclaim(c);
    if (e == nullptr) {
        if (c->block_left == 0) {
            cache_block<E> *b = (cache_block<E> *)cache_calloc(1, sizeof(*b), c->what);
            b->next = c->blocks;
            c->blocks = b;
            c->block_left = CACHE_BLOCK;
        }
        e = &c->blocks->entries[CACHE_BLOCK - c->block_left--];
        c->count++;
    }
    e->hash = h;
    cache_touch(c, e);
    cache_push_newest(c, e);
    if (c->count > 2 * ((size_t)1 << (32 - c->shift)) && c->shift > 1) {
        cache_rehash(c, c->shift - 1);
    } else {
        E **head = cache_bucket(c, h);
        e->nxt = *head;
        *head = e;
    }
    return e;
}

template <class E>
static void cache_free(name_cache<E> *c)
{
    for (E *e = c->oldest; e != nullptr; e = e->younger)
        entry_free(e);
    while (c->blocks != nullptr) {
        cache_block<E> *b = c->blocks;
        c->blocks = b->next;
        free(b);
    }
    free(c->buckets);
    *c = name_cache<E>{c->max, c->what};
}

// Entries of fixed-size keys: the text in the entry when it fits.
struct h4namemem : cache_link<h4namemem> {
    uint32_t addr;  // network byte order
    const char *name;
    char text[sizeof("255.255.255.255")];
};

struct h6namemem : cache_link<h6namemem> {
    u_char addr[16];
    const char *name;
    char text[INET6_ADDRSTRLEN];
};

struct enamemem : cache_link<enamemem> {
    u_char addr[6];
    const char *name;
    char text[sizeof("00:00:00:00:00:00 (oui )") + 24];
};

struct protoidmem : cache_link<protoidmem> {
    u_char addr[5];
    const char *name;
    char text[sizeof("00:00:00:00:00")];
};

// Gives entry e the text s: in its own room when it fits, else in a copy of
// its own.
template <class E>
static const char *entry_name(E *e, const char *s, const char *what)
{
    size_t n = strlen(s);
    if (n < sizeof(e->text)) {
        memcpy(e->text, s, n + 1);
        e->name = e->text;
    } else {
        e->name = savetext(s, what);
    }
    return e->name;
}

template <class E>
static void entry_reuse(E *e)
{
    if (e->name != e->text)
        free((void *)e->name);
    e->name = nullptr;
}

template <class E>
static void entry_free(E *e)
{
    entry_reuse(e);
}

// Byte strings of any length: the key's bytes and then the text in one
// allocation, kept when the entry is reused for a key that fits in it.
struct bsnamemem : cache_link<bsnamemem> {
    u_char *mem;
    size_t room;  // bytes at mem
    u_int len;    // of the key
    const char *name;
};

template <>
void entry_reuse(bsnamemem *e)
{
    e->name = nullptr;
}

template <>
void entry_free(bsnamemem *e)
{
    free(e->mem);
}

static name_cache<h4namemem> host4_cache = {NAME_CACHE_MAX, "newhnamemem: calloc"};
static name_cache<h6namemem> host6_cache = {NAME_CACHE_MAX, "newh6namemem: calloc"};
static name_cache<enamemem> ether_cache = {NAME_CACHE_MAX, "lookup_emem: calloc"};
static name_cache<protoidmem> protoid_cache = {NAME_CACHE_MAX, "lookup_protoid: calloc"};
static name_cache<bsnamemem> bytestring_cache = {BYTES_CACHE_MAX, "lookup_bytestring: calloc"};
static name_cache<bsnamemem> nsap_cache = {BYTES_CACHE_MAX, "lookup_nsap: calloc"};
// EUI-64 and Frame Relay texts depend on how the bytes are read, so they keep
// caches of their own: the same bytes as a plain link address print
// differently.
static name_cache<bsnamemem> le64_cache = {BYTES_CACHE_MAX, "lookup_bytestring: calloc"};
static name_cache<bsnamemem> fr_cache = {BYTES_CACHE_MAX, "lookup_bytestring: calloc"};

void addrtoname_set_limit(size_t n)
{
    cache_free(&host4_cache);
    cache_free(&host6_cache);
    cache_free(&ether_cache);
    cache_free(&protoid_cache);
    cache_free(&bytestring_cache);
    cache_free(&nsap_cache);
    cache_free(&le64_cache);
    cache_free(&fr_cache);
    cache_limit = n;
}

// The entry of the fixed-size key at k (as many bytes as an entry's addr);
// on a miss a new one, its key filled in and its name still null.
template <class E>
static E *lookup_fixed(name_cache<E> *c, const void *k)
{
    uint32_t h = short_hash(k, sizeof(E::addr));
    E *e = cache_find(c, h, [&](const E *x) { return memcmp(&x->addr, k, sizeof(x->addr)) == 0; });
    if (e == nullptr) {
        e = cache_new(c, h);
        memcpy(&e->addr, k, sizeof(e->addr));
    }
    return e;
}

// The entry of the `len` bytes at bs in c, or null.
static bsnamemem *lookup_bytestring(name_cache<bsnamemem> *c, const u_char *bs, u_int len, uint32_t h)
{
    return cache_find(c, h, [&](const bsnamemem *e) { return e->len == len && memcmp(e->mem, bs, len) == 0; });
}

// A new entry for the `len` bytes at bs in c, with room for a text of
// `textlen` characters; returns where the text goes.
static char *new_bytestring(name_cache<bsnamemem> *c, const u_char *bs, u_int len, uint32_t h, size_t textlen,
                            const char *what)
{
    bsnamemem *e = cache_new(c, h);
    size_t need = ((size_t)len + textlen + 1 + 15) & ~(size_t)15;  // fits more keys when reused
    if (e->room < need) {
        free(e->mem);
        e->mem = (u_char *)malloc(need);
        if (e->mem == nullptr)
            error("%s", what);
        e->room = need;
    }
    memcpy(e->mem, bs, len);
    e->len = len;
    char *text = (char *)e->mem + len;
    text[0] = '\0';
    e->name = text;
    return text;
}

// ---------------------------------------------------------------------------
// IPv4 and IPv6 hosts
// ---------------------------------------------------------------------------

const char *intoa(uint32_t addr)
{
    static char buf[sizeof(".xxx.xxx.xxx.xxx")];
    const u_char *b = (const u_char *)&addr;

    snprintf(buf, sizeof(buf), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return buf;
}

// Names host entry p after the resolver's answer for its address; false
// when there is none.
template <class E>
static bool resolved_name(E *p, int af, const char *what)
{
    struct hostent *hp = gethostbyaddr(&p->addr, sizeof(p->addr), af);
    if (hp == nullptr || hp->h_name == nullptr)
        return false;
    char buf[MAXNAMETEXT + 1];
    cleanname(hp->h_name, gndo->ndo_Nflag != 0, buf);
    entry_name(p, buf, what);
    return true;
}

const char *getname(const u_char *ap)
{
    uint32_t addr = IPV4_NETORDER(ap);
    h4namemem *p = lookup_fixed(&host4_cache, &addr);
    if (p->name != nullptr)
        return p->name;
    if (!gndo->ndo_nflag && (addr & f_netmask) == f_localnet && resolved_name(p, AF_INET, "getname"))
        return p->name;
    return entry_name(p, intoa(addr), "getname");
}

const char *getname6(const u_char *ap)
{
    h6namemem *p = lookup_fixed(&host6_cache, ap);
    if (p->name != nullptr)
        return p->name;
    if (!gndo->ndo_nflag && resolved_name(p, AF_INET6, "getname6"))
        return p->name;
    char ntop[INET6_ADDRSTRLEN];
    if (inet_ntop(AF_INET6, p->addr, ntop, sizeof(ntop)) == nullptr)
        ntop[0] = '\0';
    return entry_name(p, ntop, "getname6");
}

// ---------------------------------------------------------------------------
// MAC addresses, byte strings and NSAPs
// ---------------------------------------------------------------------------

struct etherlist_row {
    u_char addr[6];
    const char *name;
};

static const struct etherlist_row etherlist[] = {
    {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "Broadcast"},
};

// The ethers database's name for a MAC address, made safe to print, in
// `name`; false when it has none.
static bool ethers_name(const u_char *ep, char name[MAXNAMETEXT + 1])
{
    // ether_ntohost copies the name without a size; the C library takes it
    // from a line it reads into a buffer of 1024 bytes, so this one is ample.
    char buf[4096];
    struct ether_addr ea;

    memcpy(ea.ether_addr_octet, ep, sizeof(ea.ether_addr_octet));
    buf[0] = '\0';
    if (ether_ntohost(buf, &ea) != 0)
        return false;
    buf[sizeof(buf) - 1] = '\0';
    cleanname(buf, false, name);
    return true;
}

const char *etheraddr_string(const u_char *ep)
{
    enamemem *tp = lookup_fixed(&ether_cache, ep);
    if (tp->name != nullptr)
        return tp->name;

    char buf[sizeof("00:00:00:00:00:00 (oui )") + MAXNAMETEXT];
    if (!gndo->ndo_nflag && ethers_name(ep, buf))
        return entry_name(tp, buf, "etheraddr_string");
    // The built-in names stand where the database has none.
    if (lists_loaded) {
        for (const auto &row : etherlist) {
            if (memcmp(row.addr, ep, 6) == 0)
                return entry_name(tp, row.name, "etheraddr_string");
        }
    }

    snprintf(buf, sizeof(buf), "%02x:%02x:%02x:%02x:%02x:%02x", ep[0], ep[1], ep[2], ep[3], ep[4], ep[5]);
    if (!gndo->ndo_nflag) {
        size_t o = strlen(buf);
        int oui = (ep[0] << 16) | (ep[1] << 8) | ep[2];
        snprintf(buf + o, sizeof(buf) - o, " (oui %s)", tok2str(oui_values, "Unknown", oui));
    }
    return entry_name(tp, buf, "etheraddr_string");
}

// Hex bytes joined by ":", in order or (reverse) from the last byte to the
// first, written at o (3 * len characters with the null).
static void hexbytes(char *o, const u_char *bp, u_int len, bool reverse)
{
    for (u_int i = 0; i < len; i++) {
        u_char c = reverse ? bp[len - 1 - i] : bp[i];
        if (i != 0)
            *o++ = ':';
        *o++ = hex[c >> 4];
        *o++ = hex[c & 0xf];
    }
    *o = '\0';
}

const char *le64addr_string(const u_char *ep)
{
    uint32_t h = bytes_hash(ep, 8);
    bsnamemem *tp = lookup_bytestring(&le64_cache, ep, 8, h);
    if (tp != nullptr)
        return tp->name;

    char *text = new_bytestring(&le64_cache, ep, 8, h, 3 * 8, "le64addr_string: malloc");
    hexbytes(text, ep, 8, true);
    return text;
}

const char *linkaddr_string(const u_char *ep, u_int type, u_int len)
{
    if (len == 0)
        return "<empty>";
    if (type == LINKADDR_ETHER && len == 6)
        return etheraddr_string(ep);

    uint32_t h = bytes_hash(ep, len);
    if (type == LINKADDR_FRELAY) {
        // Kept like every other text, so two addresses in one line each
        // print as themselves; an address running past its field is invalid.
        bsnamemem *tp = lookup_bytestring(&fr_cache, ep, len, h);
        if (tp != nullptr)
            return tp->name;
        const char *s = q922_string(ep, len);
        char *text = new_bytestring(&fr_cache, ep, len, h, strlen(s), "linkaddr_string: malloc");
        strcpy(text, s);
        return text;
    }

    bsnamemem *tp = lookup_bytestring(&bytestring_cache, ep, len, h);
    if (tp != nullptr)
        return tp->name;
    char *text = new_bytestring(&bytestring_cache, ep, len, h, 3 * (size_t)len, "linkaddr_string: malloc");
    hexbytes(text, ep, len, false);
    return text;
}

const char *isonsap_string(const u_char *nsap, int nsap_length)
{
    if (nsap_length < 1 || nsap_length > 20)
        return "isonsap_string: illegal length";

    u_int len = (u_int)nsap_length;
    uint32_t h = bytes_hash(nsap, len);
    bsnamemem *tp = lookup_bytestring(&nsap_cache, nsap, len, h);
    if (tp != nullptr)
        return tp->name;

    char *text = new_bytestring(&nsap_cache, nsap, len, h, sizeof("xx.xxxx.xxxx.xxxx.xxxx.xxxx.xxxx.xxxx.xxxx.xxxx.xx"),
                                "isonsap_string: malloc");
    char *cp = text;
    for (int i = 0; i < nsap_length; i++) {
        *cp++ = hex[nsap[i] >> 4];
        *cp++ = hex[nsap[i] & 0xf];
        // a "." after the first byte and after each following pair
        if ((i & 1) == 0 && i + 1 < nsap_length)
            *cp++ = '.';
    }
    *cp = '\0';
    return text;
}

// ---------------------------------------------------------------------------
// SNAP protocol ids
// ---------------------------------------------------------------------------

struct protoidlist_row {
    u_char protoid[5];
    const char *name;
};

static const struct protoidlist_row protoidlist[] = {
    {{0x00, 0x00, 0x0c, 0x01, 0x07}, "CiscoMLS"},
    {{0x00, 0x00, 0x0c, 0x20, 0x00}, "CiscoCDP"},
    {{0x00, 0x00, 0x0c, 0x20, 0x01}, "CiscoCGMP"},
    {{0x00, 0x00, 0x0c, 0x20, 0x03}, "CiscoVTP"},
    {{0x00, 0xe0, 0x2b, 0x00, 0xbb}, "ExtremeEDP"},
};

// The built-in name of a SNAP id, or null: the zero OUI with an ethertype
// takes the ethertype's name (the first row of libpcap's list that has it),
// then the ids of protoidlist theirs.
static const char *protoid_builtin(const u_char *pi)
{
    if (pi[0] == 0 && pi[1] == 0 && pi[2] == 0) {
        u_short proto = (u_short)((pi[3] << 8) | pi[4]);
        for (int i = 0; eproto_db[i].s != nullptr; i++)
            if (eproto_db[i].p == proto)
                return eproto_db[i].s;
    }
    for (const auto &row : protoidlist)
        if (memcmp(row.protoid, pi, 5) == 0)
            return row.name;
    return nullptr;
}

const char *protoid_string(const u_char *pi)
{
    protoidmem *tp = lookup_fixed(&protoid_cache, pi);
    if (tp->name != nullptr)
        return tp->name;

    const char *name = lists_loaded ? protoid_builtin(pi) : nullptr;
    char buf[sizeof("00:00:00:00:00")];
    if (name == nullptr) {
        snprintf(buf, sizeof(buf), "%x:%x:%x:%x:%x", pi[0], pi[1], pi[2], pi[3], pi[4]);
        name = buf;
    }
    return entry_name(tp, name, "protoid_string");
}

// ---------------------------------------------------------------------------
// Numbers: ethertypes, ports, IPX SAP types, DECnet addresses
// ---------------------------------------------------------------------------

// The node of `key` in a number table; on a miss the chain's empty end node,
// taken for `key`, with its name still null.
static struct hnamemem *lookup_num(struct hnamemem *table, u_int key)
{
    struct hnamemem *tp = &table[key & (HASHNAMESIZE - 1)];

    for (; tp->nxt != nullptr; tp = tp->nxt) {
        if (tp->addr == key)
            return tp;
    }
    tp->addr = key;
    tp->nxt = newhnamemem();
    return tp;
}

static const char *num_string(struct hnamemem *table, u_int key, const char *fmt, const char *what)
{
    struct hnamemem *tp = lookup_num(table, key);

    if (tp->name == nullptr) {
        char buf[sizeof("4294967295")];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        snprintf(buf, sizeof(buf), fmt, key);
#pragma GCC diagnostic pop
        tp->name = savetext(buf, what);
    }
    return tp->name;
}

const char *etherproto_string(u_short port)
{
    return num_string(eprototable, port, "%04x", "etherproto_string");
}

const char *tcpport_string(u_short port)
{
    return num_string(tporttable, port, "%u", "tcpport_string");
}

const char *udpport_string(u_short port)
{
    return num_string(uporttable, port, "%u", "udpport_string");
}

const char *ipxsap_string(u_short port)
{
    return num_string(ipxsaptable, port, "%04x", "ipxsap_string");
}

const char *dnaddr_string(u_short dnaddr)
{
    struct hnamemem *tp = lookup_num(dnaddrtable, dnaddr);

    if (tp->name == nullptr)
        tp->name = gndo->ndo_nflag ? dnnum_string(dnaddr) : dnname_string(dnaddr);
    return tp->name;
}

// Appends a name for `key` at the end of its chain, behind any that is
// already there (a later duplicate is never found).
static void append_num(struct hnamemem *table, u_int key, const char *name)
{
    struct hnamemem *tp = &table[key & (HASHNAMESIZE - 1)];

    while (tp->name != nullptr)
        tp = tp->nxt;
    tp->addr = key;
    tp->name = name;
    tp->nxt = newhnamemem();
}

// ---------------------------------------------------------------------------
// Built-in lists and start-up
// ---------------------------------------------------------------------------


static const struct tok ipxsap_db[] = {
    {0x0000, "Unknown"},
    {0x0001, "User"},
    {0x0002, "User Group"},
    {0x0003, "PrintQueue"},
    {0x0004, "FileServer"},
    {0x0005, "JobServer"},
    {0x0006, "Gateway"},
    {0x0007, "PrintServer"},
    {0x0008, "ArchiveQueue"},
    {0x0009, "ArchiveServer"},
    {0x000a, "JobQueue"},
    {0x000b, "Administration"},
    {0x000f, "Novell TI-RPC"},
    {0x0017, "Diagnostics"},
    {0x0020, "NetBIOS"},
    {0x0021, "NAS SNA Gateway"},
    {0x0023, "NACS AsyncGateway"},
    {0x0024, "RemoteBridge/RoutingService"},
    {0x0026, "BridgeServer"},
    {0x0027, "TCP/IP Gateway"},
    {0x0028, "Point-to-point X.25 BridgeServer"},
    {0x0029, "3270 Gateway"},
    {0x002a, "CHI Corp"},
    {0x002c, "PC Chalkboard"},
    {0x002d, "TimeSynchServer"},
    {0x002e, "ARCserve5.0/PalindromeBackup"},
    {0x0045, "DI3270 Gateway"},
    {0x0047, "AdvertisingPrintServer"},
    {0x004a, "NetBlazerModems"},
    {0x004b, "BtrieveVAP"},
    {0x004c, "NetwareSQL"},
    {0x004d, "XtreeNetwork"},
    {0x0050, "BtrieveVAP4.11"},
    {0x0052, "QuickLink"},
    {0x0053, "PrintQueueUser"},
    {0x0058, "Multipoint X.25 Router"},
    {0x0060, "STLB/NLM"},
    {0x0064, "ARCserve"},
    {0x0066, "ARCserve3.0"},
    {0x0072, "WAN CopyUtility"},
    {0x007a, "TES-NetwareVMS"},
    {0x0092, "WATCOM Debugger/EmeraldTapeBackupServer"},
    {0x0095, "DDA OBGYN"},
    {0x0098, "NetwareAccessServer"},
    {0x009a, "Netware for VMS II/NamedPipeServer"},
    {0x009b, "NetwareAccessServer"},
    {0x009e, "PortableNetwareServer/SunLinkNVT"},
    {0x00a1, "PowerchuteAPC UPS"},
    {0x00aa, "LAWserve"},
    {0x00ac, "CompaqIDA StatusMonitor"},
    {0x0100, "PIPE STAIL"},
    {0x0102, "LAN ProtectBindery"},
    {0x0103, "OracleDataBaseServer"},
    {0x0107, "Netware386/RSPX RemoteConsole"},
    {0x010f, "NovellSNA Gateway"},
    {0x0111, "TestServer"},
    {0x0112, "HP PrintServer"},
    {0x0114, "CSA MUX"},
    {0x0115, "CSA LCA"},
    {0x0116, "CSA CM"},
    {0x0117, "CSA SMA"},
    {0x0118, "CSA DBA"},
    {0x0119, "CSA NMA"},
    {0x011a, "CSA SSA"},
    {0x011b, "CSA STATUS"},
    {0x011e, "CSA APPC"},
    {0x0126, "SNA TEST SSA Profile"},
    {0x012a, "CSA TRACE"},
    {0x012b, "NetwareSAA"},
    {0x012e, "IKARUS VirusScan"},
    {0x0130, "CommunicationsExecutive"},
    {0x0133, "NNS DomainServer/NetwareNamingServicesDomain"},
    {0x0135, "NetwareNamingServicesProfile"},
    {0x0137, "Netware386 PrintQueue/NNS PrintQueue"},
    {0x0141, "LAN SpoolServer"},
    {0x0152, "IRMALAN Gateway"},
    {0x0154, "NamedPipeServer"},
    {0x0166, "NetWareManagement"},
    {0x0168, "Intel PICKIT CommServer/Intel CAS TalkServer"},
    {0x0173, "Compaq"},
    {0x0174, "Compaq SNMP Agent"},
    {0x0175, "Compaq"},
    {0x0180, "XTreeServer/XTreeTools"},
    {0x018a, "NASI ServicesBroadcastServer"},
    {0x01b0, "GARP Gateway"},
    {0x01b1, "Binfview"},
    {0x01bf, "IntelLanDeskManager"},
    {0x01ca, "AXTEC"},
    {0x01cb, "ShivaNetModem/E"},
    {0x01cc, "ShivaLanRover/E"},
    {0x01cd, "ShivaLanRover/T"},
    {0x01ce, "ShivaUniversal"},
    {0x01d8, "CastelleFAXPressServer"},
    {0x01da, "CastelleLANPressPrintServer"},
    {0x01dc, "CastelleFAX/Xerox7033 FaxServer/ExcelLanFax"},
    {0x01f0, "LEGATO"},
    {0x01f5, "LEGATO"},
    {0x0233, "NMS Agent/NetwareManagementAgent"},
    {0x0237, "NMS IPX Discovery/LANternReadWriteChannel"},
    {0x0238, "NMS IP Discovery/LANternTrapAlarmChannel"},
    {0x023a, "LANtern"},
    {0x023c, "MAVERICK"},
    {0x023f, "NovellSMDR"},
    {0x024e, "NetwareConnect"},
    {0x024f, "NASI ServerBroadcast Cisco"},
    {0x026a, "NMS ServiceConsole"},
    {0x026b, "TimeSynchronizationServer Netware 4.x"},
    {0x0278, "DirectoryServer Netware 4.x"},
    {0x027b, "NetwareManagementAgent"},
    {0x0280, "Novell File and Printer Sharing Service for PC"},
    {0x0304, "NovellSAA Gateway"},
    {0x0308, "COM/VERMED"},
    {0x030a, "GalacticommWorldgroupServer"},
    {0x030c, "IntelNetport2/HP JetDirect/HP Quicksilver"},
    {0x0320, "AttachmateGateway"},
    {0x0327, "MicrosoftDiagnostiocs"},
    {0x0328, "WATCOM SQL Server"},
    {0x0335, "MultiTechSystems MultisynchCommServer"},
    {0x0343, "Xylogics RemoteAccessServer/LANModem"},
    {0x0355, "ArcadaBackupExec"},
    {0x0358, "MSLCD1"},
    {0x0361, "NETINELO"},
    {0x037e, "Powerchute UPS Monitoring"},
    {0x037f, "ViruSafeNotify"},
    {0x0386, "HP Bridge"},
    {0x0387, "HP Hub"},
    {0x0394, "NetWare SAA Gateway"},
    {0x039b, "LotusNotes"},
    {0x03b7, "CertusAntiVirus"},
    {0x03c4, "ARCserve4.0"},
    {0x03c7, "LANspool3.5"},
    {0x03d7, "LexmarkPrinterServer"},
    {0x03d8, "LexmarkXLE PrinterServer"},
    {0x03dd, "BanyanENS NetwareClient"},
    {0x03de, "GuptaSequelBaseServer/NetWareSQL"},
    {0x03e1, "UnivelUnixware"},
    {0x03e4, "UnivelUnixware"},
    {0x03fc, "IntelNetport"},
    {0x03fd, "PrintServerQueue"},
    {0x040a, "ipnServer"},
    {0x040d, "LVERRMAN"},
    {0x040e, "LVLIC"},
    {0x0414, "NET Silicon (DPI)/Kyocera"},
    {0x0429, "SiteLockVirus"},
    {0x0432, "UFHELPR???"},
    {0x0433, "Synoptics281xAdvancedSNMPAgent"},
    {0x0444, "MicrosoftNT SNA Server"},
    {0x0448, "Oracle"},
    {0x044c, "ARCserve5.01"},
    {0x0457, "CanonGP55"},
    {0x045a, "QMS Printers"},
    {0x045b, "DellSCSI Array"},
    {0x0491, "NetBlazerModems"},
    {0x04ac, "OnTimeScheduler"},
    {0x04b0, "CD-Net"},
    {0x0513, "EmulexNQA"},
    {0x0520, "SiteLockChecks"},
    {0x0529, "SiteLockChecks"},
    {0x052d, "CitrixOS2 AppServer"},
    {0x0535, "Tektronix"},
    {0x0536, "Milan"},
    {0x055d, "Attachmate SNA gateway"},
    {0x056b, "IBM8235 ModemServer"},
    {0x056c, "ShivaLanRover/E PLUS"},
    {0x056d, "ShivaLanRover/T PLUS"},
    {0x0580, "McAfeeNetShield"},
    {0x05b8, "NLM to workstation communication (Revelation Software)"},
    {0x05ba, "CompatibleSystemsRouters"},
    {0x05be, "CheyenneHierarchicalStorageManager"},
    {0x0606, "JCWatermarkImaging"},
    {0x060c, "AXISNetworkPrinter"},
    {0x0610, "AdaptecSCSIManagement"},
    {0x0621, "IBM AntiVirus"},
    {0x0640, "Windows95 RemoteRegistryService"},
    {0x064e, "MicrosoftIIS"},
    {0x067b, "Microsoft Win95/98 File and Print Sharing for NetWare"},
    {0x067c, "Microsoft Win95/98 File and Print Sharing for NetWare"},
    {0x076c, "Xerox"},
    {0x079b, "ShivaLanRover/E 115"},
    {0x079c, "ShivaLanRover/T 115"},
    {0x07b4, "CubixWorldDesk"},
    {0x07c2, "Quarterdeck IWare Connect V2.x NLM"},
    {0x07c1, "Quarterdeck IWare Connect V3.x NLM"},
    {0x0810, "ELAN License Server Demo"},
    {0x0824, "ShivaLanRoverAccessSwitch/E"},
    {0x086a, "ISSC Collector"},
    {0x087f, "ISSC DAS AgentAIX"},
    {0x0880, "Intel Netport PRO"},
    {0x0881, "Intel Netport PRO"},
    {0x0b29, "SiteLock"},
    {0x0c29, "SiteLockApplications"},
    {0x0c2c, "LicensingServer"},
    {0x2101, "PerformanceTechnologyInstantInternet"},
    {0x2380, "LAI SiteLock"},
    {0x238c, "MeetingMaker"},
    {0x4808, "SiteLockServer/SiteLockMetering"},
    {0x5555, "SiteLockUser"},
    {0x6312, "Tapeware"},
    {0x6f00, "RabbitGateway"},
    {0x7703, "MODEM"},
    {0x8002, "NetPortPrinters"},
    {0x8008, "WordPerfectNetworkVersion"},
    {0x85be, "Cisco EIGRP"},
    {0x8888, "WordPerfectNetworkVersion/QuickNetworkManagement"},
    {0x9000, "McAfeeNetShield"},
    {0x9604, "CSA-NT_MON"},
    {0xb6a8, "OceanIsleReachoutRemoteControl"},
    {0xf11f, "SiteLockMetering"},
    {0xf1ff, "SiteLock"},
    {0xf503, "Microsoft SQL Server"},
    {0xf905, "IBM TimeAndPlace"},
    {0xfbfb, "TopCallIII FaxServer"},
    {0xffff, "AnyService/Wildcard"},
    {0, nullptr},
};


static void init_etherarray(void)
{
    // Named at start, as the database has them then.
    for (const auto &row : etherlist)
        etheraddr_string(row.addr);
}

static void init_servarray(void)
{
    struct servent *sv;

    setservent(0);
    while ((sv = getservent()) != nullptr) {
        struct hnamemem *table;
        if (sv->s_proto == nullptr || sv->s_name == nullptr)
            continue;
        if (strcmp(sv->s_proto, "tcp") == 0)
            table = tporttable;
        else if (strcmp(sv->s_proto, "udp") == 0)
            table = uporttable;
        else
            continue;
        append_num(table, ntohs((uint16_t)sv->s_port), savename(sv->s_name, false, "init_servarray"));
    }
    endservent();
}

static void init_eprotoarray(void)
{
    for (int i = 0; eproto_db[i].s != nullptr; i++)
        append_num(eprototable, eproto_db[i].p, eproto_db[i].s);
}

static void init_ipxsaparray(void)
{
    for (int i = 0; ipxsap_db[i].s != nullptr; i++)
        append_num(ipxsaptable, (u_int)ipxsap_db[i].v, ipxsap_db[i].s);
}

void init_addrtoname(uint32_t localnet, uint32_t mask)
{
    if (gndo->ndo_fflag) {
        f_localnet = localnet;
        f_netmask = mask;
    }
    lists_loaded = !gndo->ndo_nflag;
    if (gndo->ndo_nflag)
        return;  // numbers only: nothing to load

    // The names of SNAP ids are found in the lists when first asked for.
    init_etherarray();
    init_servarray();
    init_eprotoarray();
    init_ipxsaparray();
}
