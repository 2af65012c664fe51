// Writes a capture of mixed traffic for the throughput benchmark: Ethernet
// with IPv4 and IPv6, TCP with options over many connections, UDP, DNS,
// ICMP and ARP. Deterministic for a given seed.
// With "synack" after the seed, every packet is instead the SYN-ACK of a
// IPv4 conversation of its own, for the peak memory of the conversation
// tables. The other modes are for the name caches, one new address per
// packet: "hosts4" UDP from distinct IPv4 sources; "collide4" and "spread4"
// the same with sources that share their low 12 bits, or not; "collide6"
// and "spread6" IPv6 sources that share their last two bytes, or not;
// "collidemac" and "spreadmac" Ethernet sources whose bytes 2-5 xor to the
// same value, or not; "arp" ARP replies with 200-byte hardware addresses.
//   usage: gen-capture OUT.pcap COUNT [SEED [MODE]]
#include <pcap/pcap.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t rng_state;
static uint32_t rnd()
{
    rng_state = rng_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (uint32_t)(rng_state >> 33);
}

struct buf {
    uint8_t b[1600];
    size_t n = 0;
    void u8(uint32_t v) { b[n++] = (uint8_t)v; }
    void u16(uint32_t v) { u8(v >> 8); u8(v); }
    void u32(uint32_t v) { u16(v >> 16); u16(v); }
    void bytes(const void *p, size_t l) { memcpy(b + n, p, l); n += l; }
};

static uint16_t csum(const uint8_t *p, size_t len, uint32_t sum = 0)
{
    for (size_t i = 0; i + 1 < len; i += 2)
        sum += (uint32_t)(p[i] << 8 | p[i + 1]);
    if (len & 1)
        sum += (uint32_t)p[len - 1] << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return (uint16_t)~sum;
}

static void ether(buf &f, uint32_t host, uint16_t type)
{
    uint8_t dst[6] = {0x02, 0, 0, 0, (uint8_t)(host >> 8), (uint8_t)host};
    uint8_t src[6] = {0x02, 0, 0, 1, (uint8_t)(host >> 16), (uint8_t)(host >> 24)};
    f.bytes(dst, 6);
    f.bytes(src, 6);
    f.u16(type);
}

// Transport checksum over the pseudo-header and the segment at f.b[off..].
static void l4_sum(buf &f, size_t l4, size_t sumoff, bool v6, const uint8_t *src, const uint8_t *dst,
                   uint8_t proto)
{
    uint32_t s = 0;
    size_t alen = v6 ? 16 : 4;
    for (size_t i = 0; i < alen; i += 2)
        s += (uint32_t)(src[i] << 8 | src[i + 1]) + (uint32_t)(dst[i] << 8 | dst[i + 1]);
    size_t len = f.n - l4;
    s += proto + (uint32_t)len;
    uint16_t c = csum(f.b + l4, len, s);
    f.b[l4 + sumoff] = (uint8_t)(c >> 8);
    f.b[l4 + sumoff + 1] = (uint8_t)c;
}

static size_t ip4(buf &f, uint32_t src, uint32_t dst, uint8_t proto, uint8_t *sa, uint8_t *da)
{
    size_t at = f.n;
    f.u8(0x45); f.u8(0); f.u16(0); f.u16(rnd() & 0xffff); f.u16(0x4000);
    f.u8(64); f.u8(proto); f.u16(0); f.u32(src); f.u32(dst);
    memcpy(sa, f.b + at + 12, 4);
    memcpy(da, f.b + at + 16, 4);
    return at;
}

static void ip4_finish(buf &f, size_t at)
{
    size_t len = f.n - at;
    f.b[at + 2] = (uint8_t)(len >> 8);
    f.b[at + 3] = (uint8_t)len;
    uint16_t c = csum(f.b + at, 20);
    f.b[at + 10] = (uint8_t)(c >> 8);
    f.b[at + 11] = (uint8_t)c;
}

// One UDP datagram of 18 bytes from src to dst.
static void udp_payload(buf &f, bool v6, const uint8_t *sa, const uint8_t *da)
{
    size_t l4 = f.n;
    f.u16(5000); f.u16(9); f.u16(8 + 18); f.u16(0);
    for (int k = 0; k < 18; k++) f.u8(k);
    l4_sum(f, l4, 6, v6, sa, da, 17);
}

static size_t ip6(buf &f, uint32_t src, uint32_t dst, uint8_t proto, uint8_t *sa, uint8_t *da)
{
    size_t at = f.n;
    f.u32(0x60000000); f.u16(0); f.u8(proto); f.u8(64);
    uint8_t a[16] = {0x20, 0x01, 0x0d, 0xb8};
    a[12] = (uint8_t)(src >> 24); a[13] = (uint8_t)(src >> 16); a[14] = (uint8_t)(src >> 8); a[15] = (uint8_t)src;
    f.bytes(a, 16);
    memcpy(sa, a, 16);
    a[12] = (uint8_t)(dst >> 24); a[13] = (uint8_t)(dst >> 16); a[14] = (uint8_t)(dst >> 8); a[15] = (uint8_t)dst;
    f.bytes(a, 16);
    memcpy(da, a, 16);
    return at;
}

static void ip6_finish(buf &f, size_t at)
{
    size_t len = f.n - at - 40;
    f.b[at + 4] = (uint8_t)(len >> 8);
    f.b[at + 5] = (uint8_t)len;
}

// Pads the frame to the Ethernet minimum and writes it, usec after the
// last one.
static void emit(pcap_dumper_t *dp, struct timeval &ts, long usec, buf &f)
{
    while (f.n < 60) f.u8(0);
    ts.tv_usec += usec;
    if (ts.tv_usec >= 1000000) { ts.tv_usec -= 1000000; ts.tv_sec++; }
    struct pcap_pkthdr h;
    h.ts = ts;
    h.caplen = h.len = (bpf_u_int32)f.n;
    pcap_dump((u_char *)dp, &h, f.b);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: gen-capture OUT.pcap COUNT [SEED [MODE]]\n");
        return 2;
    }
    long count = atol(argv[2]);
    rng_state = argc > 3 ? strtoull(argv[3], nullptr, 0) : 12345;
    pcap_t *pd = pcap_open_dead(DLT_EN10MB, 65535);
    pcap_dumper_t *dp = pcap_dump_open(pd, argv[1]);
    if (!dp) {
        fprintf(stderr, "%s\n", pcap_geterr(pd));
        return 1;
    }
    const uint32_t net4 = 0xc6120000;  // 198.18.0.0/15, benchmarking addresses
    uint32_t seqs[4096];
    for (auto &s : seqs)
        s = rnd();
    struct timeval ts = {1700000000, 0};
    const char *mode = argc > 4 ? argv[4] : "";
    if (*mode != '\0' && strcmp(mode, "synack") != 0) {
        for (long i = 0; i < count; i++) {
            buf f;
            uint8_t sa[16], da[16];
            uint32_t n = (uint32_t)i;
            if (strcmp(mode, "arp") == 0) {
                // A reply from 10.0.0.1 at a hardware address of its own.
                ether(f, 1, 0x0806);
                f.u16(1); f.u16(0x0800); f.u8(200); f.u8(4); f.u16(2);
                uint8_t ha[200];
                memset(ha, 0xaa, sizeof(ha));
                ha[2] = (uint8_t)(n >> 24); ha[3] = (uint8_t)(n >> 16); ha[4] = (uint8_t)(n >> 8); ha[5] = (uint8_t)n;
                f.bytes(ha, sizeof(ha)); f.u32(0x0a000001);
                memset(ha, 0, sizeof(ha));
                f.bytes(ha, sizeof(ha)); f.u32(0x0a000002);
            } else if (strcmp(mode, "collide6") == 0 || strcmp(mode, "spread6") == 0) {
                ether(f, 1, 0x86dd);
                size_t at = ip6(f, mode[0] == 'c' ? 0x0123 : n, 0xffffffff, 17, sa, da);
                if (mode[0] == 'c') {  // n in bytes 10-13, the last two fixed
                    uint8_t *s6 = f.b + at + 8;
                    s6[10] = (uint8_t)(n >> 24); s6[11] = (uint8_t)(n >> 16); s6[12] = (uint8_t)(n >> 8); s6[13] = (uint8_t)n;
                    memcpy(sa, s6, 16);
                }
                udp_payload(f, true, sa, da);
                ip6_finish(f, at);
            } else {
                uint32_t src = 0x0a000000;
                if (strcmp(mode, "collide4") == 0)
                    src += n << 12 | 0x123;
                else if (strcmp(mode, "hosts4") == 0 || strcmp(mode, "spread4") == 0)
                    src += n;
                if (strcmp(mode, "collidemac") == 0 || strcmp(mode, "spreadmac") == 0) {
                    uint8_t dst[6] = {0x02, 0, 0, 0, 0, 1};
                    uint8_t mac[6] = {0x02, 0, 0, (uint8_t)(n >> 16), (uint8_t)(n >> 8), (uint8_t)n};
                    if (mode[0] == 'c') {  // bytes 2 and 4, 3 and 5 equal
                        mac[1] = (uint8_t)(n >> 16); mac[2] = mac[4] = (uint8_t)(n >> 8);
                        mac[3] = mac[5] = (uint8_t)n;
                    }
                    f.bytes(dst, 6); f.bytes(mac, 6); f.u16(0x0800);
                } else {
                    ether(f, 1, 0x0800);
                }
                size_t at = ip4(f, src, 0x0a000001, 17, sa, da);
                udp_payload(f, false, sa, da);
                ip4_finish(f, at);
            }
            emit(dp, ts, 10, f);
        }
        count = 0;
    }
    if (strcmp(mode, "synack") == 0) {
        for (long i = 0; i < count; i++) {
            buf f;
            uint8_t sa[16], da[16];
            bool v6 = false;
            long c = i;  // a distinct address and port pair
            uint32_t a = net4 | (uint32_t)(c & 0xffff), b = net4 | 0x10000 | (uint32_t)((c >> 16) & 0xff);
            uint16_t port = (uint16_t)(1024 + (c >> 24));
            ether(f, (uint32_t)c, v6 ? 0x86dd : 0x0800);
            size_t at = v6 ? ip6(f, a, b, 6, sa, da) : ip4(f, a, b, 6, sa, da);
            size_t l4 = f.n;
            f.u16(80); f.u16(port); f.u32(rnd()); f.u32(rnd());
            f.u8(5 << 4); f.u8(0x12); f.u16(65535); f.u16(0); f.u16(0);
            l4_sum(f, l4, 16, v6, sa, da, 6);
            if (v6) ip6_finish(f, at); else ip4_finish(f, at);
            emit(dp, ts, 10, f);
        }
        count = 0;
    }
    for (long i = 0; i < count; i++) {
        buf f;
        uint8_t sa[16], da[16];
        uint32_t kind = rnd() % 100;
        uint32_t conn = rnd() % 4096;
        uint32_t a = net4 | (conn & 0xff), b = net4 | 0x100 | (conn >> 8);
        bool v6 = kind >= 80 && kind < 95;
        if (kind < 90 || v6) {
            uint32_t sub = rnd() % 10;
            ether(f, conn, v6 ? 0x86dd : 0x0800);
            uint8_t proto = sub < 6 ? 6 : sub < 9 ? 17 : (v6 ? 58 : 1);
            size_t at = v6 ? ip6(f, a, b, proto, sa, da) : ip4(f, a, b, proto, sa, da);
            size_t l4 = f.n;
            if (proto == 6) {  // TCP with timestamps, sometimes SACK
                bool sack = rnd() % 4 == 0;
                f.u16(40000 + (conn & 0x3ff)); f.u16(conn % 3 ? 443 : 80);
                f.u32(seqs[conn] += 1448); f.u32(rnd());
                f.u8((sack ? 11 : 8) << 4); f.u8(0x18); f.u16(502); f.u16(0); f.u16(0);
                f.u8(1); f.u8(1); f.u8(8); f.u8(10); f.u32(i); f.u32(i - 3);
                if (sack) { f.u8(1); f.u8(1); f.u8(5); f.u8(10); f.u32(rnd()); f.u32(rnd()); }
                size_t payload = rnd() % 3 == 0 ? 0 : rnd() % 1200;
                for (size_t k = 0; k < payload; k++) f.u8(k);
                l4_sum(f, l4, 16, v6, sa, da, 6);
            } else if (proto == 17) {
                bool dns = rnd() % 2 == 0;
                f.u16(dns ? 33000 + (conn & 0xff) : 50000 + (rnd() % 1000));
                f.u16(dns ? 53 : 9000 + (rnd() % 100)); f.u16(0); f.u16(0);
                if (dns) {  // a query for a name with a few labels
                    f.u16(rnd() & 0xffff); f.u16(0x0100); f.u16(1); f.u16(0); f.u16(0); f.u16(0);
                    static const char *labels[] = {"www", "example", "com", "mail", "test", "net"};
                    int nl = 2 + rnd() % 2;
                    for (int k = 0; k < nl; k++) {
                        const char *l = labels[rnd() % 6];
                        f.u8((uint32_t)strlen(l)); f.bytes(l, strlen(l));
                    }
                    f.u8(0); f.u16(rnd() % 2 ? 1 : 28); f.u16(1);
                } else {
                    size_t payload = 20 + rnd() % 500;
                    for (size_t k = 0; k < payload; k++) f.u8(k * 7);
                }
                size_t len = f.n - l4;
                f.b[l4 + 4] = (uint8_t)(len >> 8); f.b[l4 + 5] = (uint8_t)len;
                l4_sum(f, l4, 6, v6, sa, da, 17);
            } else {  // echo request
                f.u8(v6 ? 128 : 8); f.u8(0); f.u16(0); f.u16(conn); f.u16(i & 0xffff);
                for (int k = 0; k < 56; k++) f.u8(k);
                if (v6) {
                    l4_sum(f, l4, 2, true, sa, da, 58);
                } else {
                    uint16_t c = csum(f.b + l4, f.n - l4);
                    f.b[l4 + 2] = (uint8_t)(c >> 8); f.b[l4 + 3] = (uint8_t)c;
                }
            }
            if (v6) ip6_finish(f, at); else ip4_finish(f, at);
        } else {  // ARP request
            ether(f, 0xffff, 0x0806);
            memset(f.b, 0xff, 6);
            f.u16(1); f.u16(0x0800); f.u8(6); f.u8(4); f.u16(1);
            f.bytes(f.b + 6, 6); f.u32(a); f.u32(0); f.u16(0); f.u32(b);
        }
        emit(dp, ts, 50 + rnd() % 200, f);
    }
    if (pcap_dump_flush(dp) != 0) {
        fprintf(stderr, "write failed\n");
        return 1;
    }
    pcap_dump_close(dp);
    return 0;
}
