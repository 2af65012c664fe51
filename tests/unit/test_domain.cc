// Unit tests of the DNS printer, the shared domain-name printer and the ICMP
// printer, called directly on byte buffers.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "capture.h"

#include "interface.h"
#include "print.h"

namespace {

typedef std::vector<u_char> bytes;

std::string capture(const std::function<void()> &f)
{
    return capture_stdout(f);
}

void add(bytes &b, std::initializer_list<int> v)
{
    for (int x : v)
        b.push_back((u_char)x);
}
void add_u16(bytes &b, unsigned v) { add(b, {(int)(v >> 8) & 0xff, (int)v & 0xff}); }
void add_u32(bytes &b, unsigned v)
{
    add_u16(b, v >> 16);
    add_u16(b, v & 0xffff);
}
void add_str(bytes &b, const char *s)
{
    while (*s)
        b.push_back((u_char)*s++);
}
// A name in label form: "www.example.com" -> 3www7example3com0.
void add_name(bytes &b, const char *dotted)
{
    const char *p = dotted;
    while (*p) {
        const char *e = strchr(p, '.');
        size_t n = e ? (size_t)(e - p) : strlen(p);
        b.push_back((u_char)n);
        b.insert(b.end(), p, p + n);
        p += n;
        if (*p == '.')
            p++;
    }
    b.push_back(0);
}
void add_header(bytes &b, unsigned id, unsigned flags, unsigned qd, unsigned an, unsigned ns,
                unsigned ar)
{
    add_u16(b, id);
    add_u16(b, flags);
    add_u16(b, qd);
    add_u16(b, an);
    add_u16(b, ns);
    add_u16(b, ar);
}

// Plain 16-bit one's complement sum, independent of the library's.
unsigned cksum(const bytes &b, size_t from, size_t len)
{
    unsigned long sum = 0;
    for (size_t i = 0; i < len; i += 2) {
        unsigned w = b[from + i] << 8;
        if (i + 1 < len)
            w |= b[from + i + 1];
        sum += w;
    }
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return (~sum) & 0xffff;
}

// Runs f on a copy of the first `cut` bytes of b, in an allocation of
// exactly that size, with ndo_snapend at its end.
std::string run(const bytes &b, size_t cut, int vflag, const std::function<void(const u_char *)> &f)
{
    std::unique_ptr<u_char[]> copy(new u_char[cut ? cut : 1]);
    if (cut)
        memcpy(copy.get(), b.data(), cut);
    dissect_options_defaults(gndo);
    gndo->ndo_nflag = 1;
    gndo->ndo_vflag = vflag;
    gndo->ndo_snapend = copy.get() + cut;
    const u_char *p = copy.get();
    return capture([&] { f(p); });
}

std::string dns(const bytes &b, int vflag = 0, int mdns = 0, size_t cut = (size_t)-1)
{
    if (cut == (size_t)-1)
        cut = b.size();
    return run(b, cut, vflag, [&](const u_char *p) { ns_print(p, (u_int)b.size(), mdns); });
}

std::string icmp(const bytes &b, int vflag = 0, size_t cut = (size_t)-1, int fragmented = 0)
{
    if (cut == (size_t)-1)
        cut = b.size();
    return run(b, cut, vflag,
               [&](const u_char *p) { icmp_print(p, (u_int)b.size(), nullptr, fragmented); });
}

bytes query_example_a()
{
    bytes b;
    add_header(b, 0x1234, 0x0100, 1, 0, 0, 0);
    add_name(b, "example.com");
    add_u16(b, 1);
    add_u16(b, 1);
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------
// DNS messages
// ---------------------------------------------------------------------------

TEST(DomainPrint, QueryWithRecursionDesired)
{
    EXPECT_EQ(dns(query_example_a()), "4660+ A? example.com. (29)");
}

TEST(DomainPrint, HeaderCut)
{
    bytes b = query_example_a();
    EXPECT_EQ(dns(b, 0, 0, 11), "[|domain]");
}

TEST(DomainPrint, QueryCutAtEveryByteIsNeverComplete)
{
    bytes b = query_example_a();
    for (size_t cut = 0; cut < b.size(); cut++) {
        std::string out = dns(b, 0, 0, cut);
        ASSERT_GE(out.size(), 9u) << cut;
        EXPECT_EQ(out.substr(out.size() - 9), "[|domain]") << "cut " << cut << ": " << out;
    }
}

TEST(DomainPrint, RootNameAndOpcodeText)
{
    bytes b;
    add_header(b, 7, 0x4800 | 0x0010, 1, 0, 0, 0);  // opcode 9, CD set
    add(b, {0});
    add_u16(b, 2);
    add_u16(b, 1);
    EXPECT_EQ(dns(b), "7 updataA% NS? . (17)");
}

TEST(DomainPrint, RequestFlagsWord)
{
    bytes b;
    // RD, plus the rarely set TC bit, which is in the 0x6cf mask.
    add_header(b, 1, 0x0300, 1, 0, 0, 0);
    add(b, {0});
    add_u16(b, 1);
    add_u16(b, 1);
    EXPECT_EQ(dns(b), "1+ [b2&3=0x300] A? . (17)");
}

TEST(DomainPrint, PointerToItselfLoops)
{
    bytes b;
    add_header(b, 0x1234, 0x0100, 1, 0, 0, 0);
    add(b, {0xc0, 0x0c});
    add_u16(b, 1);
    add_u16(b, 1);
    EXPECT_EQ(dns(b), "4660+ A? <LOOP>[|domain]");
}

TEST(DomainPrint, PointerPastCapturedDataIsTruncation)
{
    bytes b;
    add_header(b, 1, 0x0000, 1, 0, 0, 0);
    add(b, {0xc3, 0xff});  // offset 1023
    add_u16(b, 1);
    add_u16(b, 1);
    EXPECT_EQ(dns(b), "1 A? [|domain]");
}

TEST(DomainPrint, ResponseWithCompressionAndSections)
{
    bytes b;
    add_header(b, 0xabcd, 0x8180, 1, 2, 0, 0);
    add_name(b, "www.example.com");  // offset 12
    add_u16(b, 1);
    add_u16(b, 1);
    // CNAME www.example.com -> host.example.com (pointer to "example.com")
    add(b, {0xc0, 0x0c});
    add_u16(b, 5);
    add_u16(b, 1);
    add_u32(b, 300);
    add_u16(b, 7);
    add(b, {4});
    add_str(b, "host");
    add(b, {0xc0, 0x10});
    // A for host.example.com (pointer to the CNAME data)
    size_t host_off = 12 + 17 + 4 + 12;
    add(b, {0xc0, (int)host_off});
    add_u16(b, 1);
    add_u16(b, 1);
    add_u32(b, 90061);
    add_u16(b, 4);
    add(b, {192, 0, 2, 7});
    EXPECT_EQ(dns(b), "43981 2/0/0 CNAME host.example.com., A 192.0.2.7 (" +
                          std::to_string(b.size()) + ")");
    EXPECT_EQ(dns(b, 1), "43981 2/0/0 www.example.com. CNAME host.example.com., "
                         "host.example.com. A 192.0.2.7 (" + std::to_string(b.size()) + ")");
    EXPECT_EQ(dns(b, 2), "43981 q: A? www.example.com. 2/0/0 www.example.com. CNAME "
                         "host.example.com., host.example.com. A 192.0.2.7 (" +
                             std::to_string(b.size()) + ")");
    EXPECT_EQ(dns(b, 3), "43981 q: A? www.example.com. 2/0/0 www.example.com. [5m] CNAME "
                         "host.example.com., host.example.com. [1d1h1m1s] A 192.0.2.7 (" +
                             std::to_string(b.size()) + ")");
    // Cut inside the last record's data: the type name, then the marker.
    EXPECT_EQ(dns(b, 0, 0, b.size() - 1), "43981 2/0/0 CNAME host.example.com., A[|domain]");
    // Cut right after the first answer: records announced but missing.
    EXPECT_EQ(dns(b, 0, 0, host_off), "43981 2/0/0 CNAME[|domain]");
    EXPECT_EQ(dns(b, 0, 0, host_off + 7), "43981 2/0/0 CNAME host.example.com.[|domain]");
}

TEST(DomainPrint, TwoQuestionsBelowVeryVerbose)
{
    bytes b;
    add_header(b, 2, 0x8400, 2, 0, 0, 0);  // AA, RA clear
    add(b, {0});
    add_u16(b, 1);
    add_u16(b, 1);
    add(b, {0});
    add_u16(b, 28);
    add_u16(b, 1);
    EXPECT_EQ(dns(b), "2*- [2q], 0/0/0 (22)");
    EXPECT_EQ(dns(b, 2), "2*- [2q] q: A? ., q: AAAA? . 0/0/0 (22)");
}

TEST(DomainPrint, NxdomainWithSoaAuthority)
{
    bytes b;
    add_header(b, 0x1234, 0x8583, 1, 0, 1, 0);  // AA RD RA, NXDomain
    add_name(b, "nx.example");
    add_u16(b, 1);
    add_u16(b, 1);
    add(b, {0xc0, 15});  // "example"
    add_u16(b, 6);
    add_u16(b, 1);
    add_u32(b, 3600);
    size_t rdlen_at = b.size();
    add_u16(b, 0);
    size_t rd = b.size();
    add_name(b, "ns.example");
    add_name(b, "admin.example");
    add_u32(b, 2024010101);
    add_u32(b, 7200);
    add_u32(b, 3600);
    add_u32(b, 1209600);
    add_u32(b, 300);
    b[rdlen_at] = (u_char)((b.size() - rd) >> 8);
    b[rdlen_at + 1] = (u_char)(b.size() - rd);
    std::string len = std::to_string(b.size());
    EXPECT_EQ(dns(b), "4660 NXDomain* 0/1/0 (" + len + ")");
    EXPECT_EQ(dns(b, 2), "4660 NXDomain* q: A? nx.example. 0/1/0 ns: example. SOA ns.example. "
                         "admin.example. 2024010101 7200 3600 1209600 300 (" + len + ")");
}

TEST(DomainPrint, TxtMxSrvAaaa)
{
    bytes b;
    add_header(b, 5, 0x8180, 0, 4, 0, 0);
    // TXT with two strings, one with a control byte
    add(b, {0});
    add_u16(b, 16);
    add_u16(b, 1);
    add_u32(b, 0);
    add_u16(b, 9);
    add(b, {3});
    add_str(b, "a b");
    add(b, {4});
    add_str(b, "x\ny");
    add(b, {'z'});
    // MX 10 mx.
    add(b, {0});
    add_u16(b, 15);
    add_u16(b, 1);
    add_u32(b, 0);
    add_u16(b, 6);
    add_u16(b, 10);
    add(b, {2, 'm', 'x', 0});
    // SRV priority 1 weight 2 port 5060
    add(b, {0});
    add_u16(b, 33);
    add_u16(b, 1);
    add_u32(b, 0);
    add_u16(b, 9);
    add_u16(b, 1);
    add_u16(b, 2);
    add_u16(b, 5060);
    add(b, {1, 's', 0});
    // AAAA 2001:db8::1
    add(b, {0});
    add_u16(b, 28);
    add_u16(b, 1);
    add_u32(b, 0);
    add_u16(b, 16);
    add(b, {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(dns(b), "5 [0q] 4/0/0 TXT \"a b\" \"x^Jyz\", MX mx. 10, SRV s.:5060 1 2, "
                      "AAAA 2001:db8::1 (" + std::to_string(b.size()) + ")");
}

TEST(DomainPrint, MdnsClassBits)
{
    bytes b;
    add_header(b, 0, 0x8400, 0, 1, 0, 0);
    add_name(b, "printer.local");
    add_u16(b, 1);
    add_u16(b, 0x8001);
    add_u32(b, 120);
    add_u16(b, 4);
    add(b, {10, 0, 0, 5});
    EXPECT_EQ(dns(b, 0, 1), "0*- [0q] 1/0/0 (Cache flush) A 10.0.0.5 (" +
                                std::to_string(b.size()) + ")");

    bytes q;
    add_header(q, 0, 0, 2, 0, 0, 0);
    add_name(q, "printer.local");
    add_u16(q, 1);
    add_u16(q, 0x8001);
    add(q, {0xc0, 12});
    add_u16(q, 28);
    add_u16(q, 0x0001);
    EXPECT_EQ(dns(q, 0, 1), "0 [2q] A (QU)? printer.local. AAAA (QM)? printer.local. (" +
                                std::to_string(q.size()) + ")");
}

TEST(DomainPrint, OptRecordInRequest)
{
    bytes b = query_example_a();
    b[11] = 1;  // arcount
    add(b, {0});
    add_u16(b, 41);
    add_u16(b, 4096);
    add_u32(b, 0x00008000);  // DO
    add_u16(b, 0);
    EXPECT_EQ(dns(b), "4660+ [1au] A? example.com. (40)");
    EXPECT_EQ(dns(b, 2), "4660+ [1au] A? example.com. ar: . OPT UDPsize=4096 OK (40)");
}

TEST(DomainPrint, A6Records)
{
    bytes b;
    add_header(b, 9, 0x8180, 0, 3, 0, 0);
    // plen 64: 8 address bytes, then the prefix name
    add(b, {0});
    add_u16(b, 38);
    add_u16(b, 1);
    add_u32(b, 0);
    add_u16(b, 1 + 8 + 3);
    add(b, {64, 0, 0, 0, 0, 0, 0, 0, 1, 1, 'p', 0});
    // plen 129: bad, the walk goes on
    add(b, {0});
    add_u16(b, 38);
    add_u16(b, 1);
    add_u32(b, 0);
    add_u16(b, 1);
    add(b, {129});
    // plen 128: no address, only the prefix name
    add(b, {0});
    add_u16(b, 38);
    add_u16(b, 1);
    add_u32(b, 0);
    add_u16(b, 4);
    add(b, {128, 1, 'q', 0});
    EXPECT_EQ(dns(b), "9 [0q] 3/0/0 A6 64 ::1 p., A6 129(bad plen), A6 q. (" +
                          std::to_string(b.size()) + ")");
}

TEST(DomainPrint, RecordDataPastCapture)
{
    bytes b;
    add_header(b, 3, 0x8180, 0, 1, 0, 0);
    add(b, {0});
    add_u16(b, 1);
    add_u16(b, 1);
    add_u32(b, 0);
    add_u16(b, 400);  // much more than there is
    add(b, {1, 2, 3, 4});
    EXPECT_EQ(dns(b), "3 [0q] 1/0/0 A[|domain]");
}

// ---------------------------------------------------------------------------
// The shared name printer
// ---------------------------------------------------------------------------

std::string nprint(const bytes &b, size_t cut, size_t at, const u_char **ret, size_t *retoff)
{
    return run(b, cut, 0, [&](const u_char *p) {
        *ret = ns_nprint(p + at, p);
        *retoff = *ret ? (size_t)(*ret - p) : 0;
    });
}

TEST(DomainNprint, ReturnsPositionAfterNameOrPointer)
{
    bytes b;
    add_name(b, "a.bc");  // 0..5
    add(b, {1, 'x', 0xc0, 0x00, 0xee});
    const u_char *r;
    size_t off;
    EXPECT_EQ(nprint(b, b.size(), 0, &r, &off), "a.bc.");
    EXPECT_EQ(off, 6u);
    EXPECT_EQ(nprint(b, b.size(), 6, &r, &off), "x.a.bc.");
    EXPECT_EQ(off, 10u);
}

TEST(DomainNprint, PointerToTheRootPrintsTheRoot)
{
    // The root at 0, a pointer to it at 1, a pointer to that pointer at 3.
    bytes b = {0, 0xc0, 0x00, 0xc0, 0x01, 0xee};
    const u_char *r;
    size_t off;
    EXPECT_EQ(nprint(b, b.size(), 0, &r, &off), ".");
    EXPECT_EQ(off, 1u);
    EXPECT_EQ(nprint(b, b.size(), 1, &r, &off), ".");
    EXPECT_EQ(off, 3u);
    EXPECT_EQ(nprint(b, b.size(), 3, &r, &off), ".");
    EXPECT_EQ(off, 5u);
}

TEST(DomainNprint, CutNameIsNeverComplete)
{
    bytes b;
    add(b, {1, 'x', 0xc0, 0x04, 2, 'y', 'z', 0});
    for (size_t cut = 0; cut < b.size(); cut++) {
        const u_char *r;
        size_t off;
        nprint(b, cut, 0, &r, &off);
        EXPECT_EQ(r, nullptr) << "cut " << cut;
    }
    const u_char *r;
    size_t off;
    EXPECT_EQ(nprint(b, b.size(), 0, &r, &off), "x.yz.");
    EXPECT_EQ(off, 4u);
}

TEST(DomainNprint, PointerChainLoopEnds)
{
    // Two pointers pointing at each other.
    bytes b = {0xc0, 0x02, 0xc0, 0x00};
    const u_char *r;
    size_t off;
    EXPECT_EQ(nprint(b, b.size(), 0, &r, &off), "<LOOP>");
    EXPECT_EQ(r, nullptr);
}

TEST(DomainNprint, LabelsWalkedBeforeLoopArePrinted)
{
    bytes b = {1, 'a', 0xc0, 0x00};
    const u_char *r;
    size_t off;
    EXPECT_EQ(nprint(b, b.size(), 0, &r, &off), "a.<LOOP>");
    EXPECT_EQ(r, nullptr);
}

TEST(DomainNprint, LongOrdinaryLabel)
{
    bytes b = {0x80};
    for (int i = 0; i < 0x80; i++)
        b.push_back('k');
    b.push_back(0);
    const u_char *r;
    size_t off;
    EXPECT_EQ(nprint(b, b.size(), 0, &r, &off), std::string(128, 'k') + ".");
    EXPECT_EQ(off, b.size());
}

TEST(DomainNprint, BitStringLabels)
{
    bytes b = {0x41, 12, 0xab, 0xcd, 0};
    const u_char *r;
    size_t off;
    EXPECT_EQ(nprint(b, b.size(), 0, &r, &off), "\\[xabc/12].");
    EXPECT_EQ(off, 5u);

    bytes c = {0x41, 7, 0xff, 0};
    EXPECT_EQ(nprint(c, c.size(), 0, &r, &off), "\\[xfe/7].");

    bytes full = {0x41, 0};
    for (int i = 0; i < 32; i++)
        full.push_back((u_char)i);
    full.push_back(0);
    std::string hex;
    for (int i = 0; i < 32; i++) {
        char h[3];
        snprintf(h, sizeof h, "%02x", i);
        hex += h;
    }
    EXPECT_EQ(nprint(full, full.size(), 0, &r, &off), "\\[x" + hex + "/256].");
    EXPECT_EQ(off, full.size());
    // Cut inside the bits.
    EXPECT_EQ(nprint(full, 10, 0, &r, &off), "\\[x0001020304050607.../256]");
    EXPECT_EQ(r, nullptr);
}

TEST(DomainNprint, UnknownExtendedLabel)
{
    bytes b = {1, 'a', 0x42, 0};
    const u_char *r;
    size_t off;
    EXPECT_EQ(nprint(b, b.size(), 0, &r, &off), "a.<ELT 2>");
    EXPECT_EQ(r, nullptr);
}

TEST(DomainNprint, TablesAreExported)
{
    EXPECT_STREQ(tok2str(ns_type2str, "Type%d", 33), "SRV");
    EXPECT_STREQ(tok2str(ns_type2str, "Type%d", 65), "Type65");
    EXPECT_STREQ(tok2str(ns_class2str, "(Class %d)", 3), "CHAOS");
    EXPECT_STREQ(tok2str(ns_class2str, "(Class %d)", 2), "(Class 2)");
}

// ---------------------------------------------------------------------------
// ICMP
// ---------------------------------------------------------------------------

namespace {

void set_cksum(bytes &b, size_t at, size_t from, size_t len)
{
    b[at] = b[at + 1] = 0;
    unsigned s = cksum(b, from, len);
    b[at] = (u_char)(s >> 8);
    b[at + 1] = (u_char)s;
}

// An IPv4 header (20 bytes) of a datagram of length `len`.
void add_ip(bytes &b, unsigned len, int proto, std::initializer_list<int> src,
            std::initializer_list<int> dst)
{
    size_t at = b.size();
    add(b, {0x45, 0});
    add_u16(b, len);
    add_u16(b, 1);
    add_u16(b, 0);
    add(b, {64, proto, 0, 0});
    add(b, src);
    add(b, dst);
    set_cksum(b, at + 10, at, 20);
}

}  // namespace

TEST(IcmpPrint, Echo)
{
    bytes b = {8, 0, 0, 0, 0x12, 0x34, 0, 1};
    set_cksum(b, 2, 0, 8);
    EXPECT_EQ(icmp(b), "ICMP echo request, id 4660, seq 1, length 8");
    EXPECT_EQ(icmp(b, 1), "ICMP echo request, id 4660, seq 1, length 8");
    b[0] = 0;
    EXPECT_EQ(icmp(b, 0), "ICMP echo reply, id 4660, seq 1, length 8");
    // Now the checksum is wrong by 0x0800.
    EXPECT_EQ(icmp(b, 1), "ICMP echo reply, id 4660, seq 1, length 8 (wrong icmp cksum e5ca (->edca)!)");
    // Never on a fragment.
    EXPECT_EQ(icmp(b, 1, b.size(), 1), "ICMP echo reply, id 4660, seq 1, length 8");
}

TEST(IcmpPrint, Truncation)
{
    bytes b = {8, 0, 0, 0, 0x12, 0x34, 0, 1};
    EXPECT_EQ(icmp(b, 0, 1), "[|icmp]");
    EXPECT_EQ(icmp(b, 0, 7), "[|icmp]");
}

TEST(IcmpPrint, Unreachables)
{
    bytes b = {3, 3, 0, 0, 0, 0, 0, 0};
    add_ip(b, 40, 17, {10, 0, 0, 2}, {10, 0, 0, 1});
    add_u16(b, 40000);
    add_u16(b, 53);
    add_u16(b, 20);
    add_u16(b, 0);
    EXPECT_EQ(icmp(b), "ICMP 10.0.0.1 udp port 53 unreachable, length 36");
    // The quoted port itself must be captured.
    EXPECT_EQ(icmp(b, 0, 31), "[|icmp]");
    EXPECT_EQ(icmp(b, 0, 32), "ICMP 10.0.0.1 udp port 53 unreachable, length 36");
    b[8 + 9] = 6;
    EXPECT_EQ(icmp(b), "ICMP 10.0.0.1 tcp port 53 unreachable, length 36");
    b[8 + 9] = 132;
    EXPECT_EQ(icmp(b), "ICMP 10.0.0.1 protocol 132 port 53 unreachable, length 36");
    b[1] = 2;
    EXPECT_EQ(icmp(b), "ICMP 10.0.0.1 protocol 132 unreachable, length 36");
    b[1] = 4;
    EXPECT_EQ(icmp(b), "ICMP 10.0.0.1 unreachable - need to frag, length 36");
    b[6] = 0x05;
    b[7] = 0x78;
    EXPECT_EQ(icmp(b), "ICMP 10.0.0.1 unreachable - need to frag (mtu 1400), length 36");
    b[1] = 13;
    EXPECT_EQ(icmp(b), "ICMP host 10.0.0.1 unreachable - admin prohibited filter, length 36");
    b[1] = 99;
    EXPECT_EQ(icmp(b), "ICMP #99 10.0.0.1 unreachable, length 36");
    EXPECT_EQ(icmp(b, 0, 27), "[|icmp]");
}

TEST(IcmpPrint, RedirectAndTimeExceeded)
{
    bytes b = {5, 1, 0, 0, 10, 0, 0, 254};
    add_ip(b, 40, 17, {10, 0, 0, 2}, {192, 0, 2, 9});
    add(b, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(icmp(b), "ICMP redirect 192.0.2.9 to host 10.0.0.254, length 36");
    b[1] = 9;
    EXPECT_EQ(icmp(b), "ICMP redirect-#9 192.0.2.9 to net 10.0.0.254, length 36");
    b[0] = 11;
    b[1] = 0;
    EXPECT_EQ(icmp(b), "ICMP time exceeded in-transit, length 36");
    b[1] = 1;
    EXPECT_EQ(icmp(b), "ICMP ip reassembly time exceeded, length 36");
    b[1] = 5;
    EXPECT_EQ(icmp(b), "ICMP time exceeded-#5, length 36");
}

TEST(IcmpPrint, RouterAdvertisement)
{
    bytes b = {9, 0, 0, 0, 2, 2};
    add_u16(b, 1800);
    add(b, {10, 0, 0, 1});
    add_u32(b, 0);
    add(b, {10, 0, 0, 2});
    add_u32(b, 5);
    EXPECT_EQ(icmp(b), "ICMP router advertisement lifetime 30:00 2: {10.0.0.1 0} {10.0.0.2 5}, length 24");
    b[6] = 0;
    b[7] = 59;
    b[5] = 3;
    EXPECT_EQ(icmp(b), "ICMP router advertisement lifetime 59 2: [size 3], length 24");
    b[6] = 0x1c;
    b[7] = 0x20;  // 7200
    b[5] = 2;
    EXPECT_EQ(icmp(b), "ICMP router advertisement lifetime 2:00:00 2: {10.0.0.1 0} {10.0.0.2 5}, length 24");
    EXPECT_EQ(icmp(b, 0, 23), "[|icmp]");
}

TEST(IcmpPrint, ManyRouterEntriesAreCut)
{
    bytes b = {9, 0, 0, 0, 255, 2};
    add_u16(b, 1800);
    for (int i = 0; i < 255; i++) {
        add(b, {10, 200, 200, i});
        add_u32(b, 0xffffffffu);
    }
    std::string out = icmp(b);
    std::string prefix = "ICMP router advertisement lifetime 30:00 255: {10.200.200.0 4294967295}";
    EXPECT_EQ(out.substr(0, prefix.size()), prefix);
    std::string tail = ", length " + std::to_string(b.size());
    ASSERT_GT(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    // "ICMP " + at most 355 characters of description + the tail.
    EXPECT_EQ(out.size(), 5 + 355 + tail.size());
}

TEST(IcmpPrint, TimeStampsAndMasks)
{
    bytes b = {14, 0, 0, 0, 0, 7, 0, 9};
    add_u32(b, ((25 * 60 + 1) * 60 + 1) * 1000 + 1);
    add_u32(b, 0);
    add_u32(b, 86399999);
    EXPECT_EQ(icmp(b), "ICMP time stamp reply id 7 seq 9: org 25:01:01.001, recv 00:00:00.000, "
                       "xmit 23:59:59.999, length 20");
    EXPECT_EQ(icmp(b, 0, 19), "[|icmp]");
    b[0] = 13;
    EXPECT_EQ(icmp(b), "ICMP time stamp query id 7 seq 9, length 20");
    bytes m = {18, 0, 0, 0, 0, 1, 0, 1, 255, 255, 255, 0};
    EXPECT_EQ(icmp(m), "ICMP address mask is 0xffffff00, length 12");
    m[0] = 17;
    EXPECT_EQ(icmp(m), "ICMP address mask request, length 12");
    m[0] = 42;
    EXPECT_EQ(icmp(m), "ICMP type-#42, length 12");
    bytes p = {12, 0, 0, 0, 21};
    EXPECT_EQ(icmp(p), "ICMP parameter problem - octet 21, length 5");
    p[1] = 2;
    EXPECT_EQ(icmp(p), "ICMP parameter problem - code 2, length 5");
}

namespace {

// A time exceeded message of 168 bytes: 128 bytes of quoted datagram, then
// a version-2 extension with one MPLS label stack object.
bytes time_exceeded_with_mpls(bool good_ext_sum)
{
    bytes b = {11, 0, 0, 0, 0, 32, 0, 0};  // length 32 words
    add_ip(b, 128, 17, {10, 0, 0, 2}, {10, 9, 9, 9});
    add_u16(b, 40000);
    add_u16(b, 33434);
    add_u16(b, 108);
    add_u16(b, 0);
    while (b.size() < 136)
        b.push_back(0);
    add(b, {0x20, 0, 0, 0});  // version 2, checksum below
    add_u16(b, 8);
    add(b, {1, 1});
    // label 16005, exp 3, bottom of stack, ttl 1
    add_u32(b, (16005u << 12) | (3u << 9) | 0x100 | 1);
    // a second object of an unknown class
    add_u16(b, 8);
    add(b, {7, 1});
    add(b, {0xde, 0xad, 0xbe, 0xef});
    while (b.size() < 168)
        b.push_back(0);
    set_cksum(b, 138, 136, 32);
    if (!good_ext_sum)
        b[139] ^= 1;
    set_cksum(b, 2, 0, b.size());
    return b;
}

bool contains(const std::string &s, const std::string &part)
{
    return s.find(part) != std::string::npos;
}

}  // namespace

TEST(IcmpPrint, MplsExtension)
{
    bytes b = time_exceeded_with_mpls(true);
    std::string out = icmp(b, 1);
    unsigned sum = (b[138] << 8) | b[139];
    char line[128];
    snprintf(line, sizeof line, "\n\tMPLS extension v2, checksum 0x%04x (correct), length 32", sum);
    EXPECT_EQ(out.substr(0, 41), "ICMP time exceeded in-transit, length 168");
    EXPECT_TRUE(contains(out, line)) << out;
    EXPECT_TRUE(contains(out, "\n\t  MPLS Stack Entry Object (1), Class-Type: 1, length 8"
                              "\n\t    label 16005, exp 3, [S], ttl 1"
                              "\n\t  unknown Object (7), Class-Type: 1, length 8")) << out;
    // Without -v nothing of it.
    EXPECT_EQ(icmp(b), "ICMP time exceeded in-transit, length 168");
    // The extension must be wholly captured to be verified.
    EXPECT_TRUE(contains(icmp(b, 1, 150), "[|icmp]"));
}

TEST(IcmpPrint, MplsExtensionBadChecksum)
{
    bytes b = time_exceeded_with_mpls(false);
    std::string out = icmp(b, 1);
    EXPECT_TRUE(contains(out, "(incorrect), length 32")) << out;
    // Without the RFC 4884 length a bad sum means no extension at all.
    b[5] = 0;
    set_cksum(b, 2, 0, b.size());
    out = icmp(b, 1);
    EXPECT_FALSE(contains(out, "MPLS")) << out;
}

// ---------------------------------------------------------------------------
// Random messages: every cut of every one, at every verbosity, must stay
// within the captured bytes (the sanitizer build checks this) and end.
// ---------------------------------------------------------------------------

namespace {

// Bytes biased towards what makes names and records interesting: small
// label lengths, pointer bytes, extended-label bytes and zeros.
bytes random_message(std::mt19937 &rng, size_t n)
{
    static const u_char pick[] = {0x00, 0x01, 0x02, 0x03, 0x0c, 0x3f, 0x40, 0x41, 0x42,
                                  0x80, 0xc0, 0xc0, 0xc0, 0xff, 'a',  0x29, 0x06, 0x10};
    bytes b(n);
    for (auto &c : b)
        c = (rng() % 3) ? pick[rng() % sizeof(pick)] : (u_char)rng();
    return b;
}

}  // namespace

TEST(DomainPrint, RandomMessagesEnd)
{
    std::mt19937 rng(20240101);
    for (int iter = 0; iter < 150; iter++) {
        bytes b = random_message(rng, 12 + rng() % 80);
        // Small counts so the sections are walked.
        for (int i = 4; i < 12; i += 2) {
            b[i] = 0;
            b[i + 1] = (u_char)(rng() % 4);
        }
        for (int v = 0; v <= 3; v++)
            for (size_t cut = 0; cut <= b.size(); cut += 1 + rng() % 3) {
                dns(b, v, (int)(rng() % 2), cut);
                const u_char *r;
                size_t off;
                nprint(b, cut, 12 % (cut + 1), &r, &off);
                if (r != nullptr) {
                    EXPECT_LE(off, cut);
                }
            }
    }
}

TEST(IcmpPrint, RandomMessagesEnd)
{
    std::mt19937 rng(7);
    static const u_char types[] = {0, 3, 4, 5, 8, 9, 11, 12, 13, 14, 17, 18, 42};
    for (int iter = 0; iter < 120; iter++) {
        bytes b(rng() % 2 ? 8 + rng() % 40 : 136 + rng() % 60);
        for (auto &c : b)
            c = (u_char)rng();
        b[0] = types[rng() % sizeof(types)];
        b[1] = (u_char)(rng() % 5);
        if (b.size() > 9)
            b[8] = 0x45;  // a plausible quoted header
        if (b.size() > 140 && rng() % 2) {
            b[136] = 0x20;
            set_cksum(b, 138, 136, b.size() - 136);
        }
        for (int v = 0; v <= 1; v++)
            for (size_t cut = 0; cut <= b.size(); cut += 1 + rng() % 4)
                icmp(b, v, cut);
    }
}
