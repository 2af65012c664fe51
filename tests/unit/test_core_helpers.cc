// Unit tests of the shared helpers: value-to-name look-ups, safe text output,
// dumps, durations, netmasks, checksums, the aligned field reader and the
// shared value tables.
//
// Expected checksum values were computed independently (plain polynomial
// division for CRC-10, textbook modulo-255 arithmetic for ISO 8473, a plain
// 16-bit word sum for the Internet checksum).
#include <gtest/gtest.h>

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dissect.h"
#include "capture.h"

extern const uint16_t crc10_table[256];

namespace {


const u_char *U(const char *s) { return reinterpret_cast<const u_char *>(s); }

// Copies bytes into an allocation of exactly that size, so that the
// sanitizer sees any read past the end.
std::unique_ptr<u_char[]> exact_copy(const void *p, size_t n)
{
    std::unique_ptr<u_char[]> b(new u_char[n ? n : 1]);
    if (n)
        memcpy(b.get(), p, n);
    return b;
}

size_t tok_rows(const struct tok *t)
{
    size_t n = 0;
    while (t[n].s != nullptr)
        n++;
    return n;
}

const struct tok sa_tok[] = {{0x02, "S"}, {0x10, "A"}, {0, nullptr}};
const struct tok tcp_flags_tok[] = {{0x01, "F"}, {0x02, "S"}, {0x04, "R"}, {0x08, "P"},
                                    {0x10, "."}, {0x20, "U"}, {0x40, "E"}, {0x80, "W"},
                                    {0, nullptr}};

}  // namespace

// ---------------------------------------------------------------------------
// Value-to-name look-ups
// ---------------------------------------------------------------------------

TEST(Tok2str, FoundNameIsTheTablesOwnText)
{
    EXPECT_EQ(tok2str(sa_tok, "unknown (%u)", 0x10), sa_tok[1].s);
    EXPECT_STREQ(tok2str(sa_tok, nullptr, 0x02), "S");
}

TEST(Tok2str, Fallbacks)
{
    EXPECT_STREQ(tok2str(nullptr, nullptr, 7), "#7");
    EXPECT_STREQ(tok2str(nullptr, "unknown (%u)", 9), "unknown (9)");
    EXPECT_STREQ(tok2str(sa_tok, nullptr, -3), "#-3");
    EXPECT_STREQ(tok2str(sa_tok, "0x%02x", 0x0a), "0x0a");
    EXPECT_STREQ(tok2str(sa_tok, "Unknown", 0x0a), "Unknown");
}

TEST(Tok2str, FourBuffersInRotation)
{
    const char *a = tok2str(nullptr, "%d", 1);
    const char *b = tok2str(nullptr, "%d", 2);
    const char *c = tok2str(nullptr, "%d", 3);
    const char *d = tok2str(nullptr, "%d", 4);
    // Four texts in one statement stay valid together.
    EXPECT_STREQ(a, "1");
    EXPECT_STREQ(b, "2");
    EXPECT_STREQ(c, "3");
    EXPECT_STREQ(d, "4");
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    EXPECT_NE(b, c);
    EXPECT_NE(b, d);
    EXPECT_NE(c, d);
    // The fifth reuses the first buffer.
    const char *e = tok2str(nullptr, "%d", 5);
    EXPECT_EQ(e, a);
    EXPECT_STREQ(a, "5");
    EXPECT_STREQ(b, "2");
}

TEST(Tok2str, LongFallbackIsCutAt128Bytes)
{
    std::string fmt(300, 'x');
    fmt += "%d";
    const char *s = tok2str(nullptr, fmt.c_str(), 1);
    EXPECT_EQ(strlen(s), 127u);
    EXPECT_EQ(std::string(s), std::string(127, 'x'));
}

TEST(Tok2strbuf, CallerBuffer)
{
    char buf[8];
    EXPECT_STREQ(tok2strbuf(nullptr, "value %d", 123456, buf, sizeof(buf)), "value 1");
    EXPECT_EQ(tok2strbuf(sa_tok, nullptr, 0x10, buf, sizeof(buf)), sa_tok[1].s);
    EXPECT_STREQ(tok2strbuf(sa_tok, nullptr, 1, buf, sizeof(buf)), "#1");
}

TEST(Bittok2str, NamesJoinedWithCommaBlank)
{
    EXPECT_STREQ(bittok2str(sa_tok, nullptr, 0x12), "S, A");
    EXPECT_STREQ(bittok2str(sa_tok, nullptr, 0x10), "A");
    EXPECT_STREQ(bittok2str(sa_tok, "none", 0x01), "none");
    EXPECT_STREQ(bittok2str(sa_tok, nullptr, 0x01), "#1");
    EXPECT_STREQ(bittok2str(nullptr, "[%x]", 0x13), "[13]");
}

TEST(Bittok2str, NoSeparator)
{
    EXPECT_STREQ(bittok2str_nosep(tcp_flags_tok, "none", 0x12), "S.");
    EXPECT_STREQ(bittok2str_nosep(tcp_flags_tok, "none", 0), "none");
    EXPECT_STREQ(bittok2str_nosep(tcp_flags_tok, nullptr, 0), "#0");
    EXPECT_STREQ(bittok2str_nosep(tcp_flags_tok, "none", 0xff), "FSRP.UEW");
}

TEST(Bittok2str, SharedBuffer)
{
    const char *a = bittok2str(sa_tok, nullptr, 0x02);
    const char *b = bittok2str_nosep(tcp_flags_tok, nullptr, 0x01);
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a, "F");
}

TEST(Bittok2str, RowRules)
{
    // A multi-bit row never matches; a zero row matches when some bit is
    // clear; bit 31 is tried like any other.
    const struct tok t[] = {{0x03, "both"}, {0, "zero"}, {0x01, "one"},
                            {(int)0x80000000u, "top"}, {0, nullptr}};
    EXPECT_STREQ(bittok2str(t, nullptr, 0x01), "zero, one");
    EXPECT_STREQ(bittok2str(t, nullptr, (int)0x80000001u), "zero, one, top");
    EXPECT_STREQ(bittok2str(t, nullptr, -1), "one, top");
}

TEST(Bittok2str, LongNamesAreCutAt256Bytes)
{
    static std::string names[32];
    static struct tok t[33];
    for (int i = 0; i < 32; i++) {
        names[i] = std::string(40, (char)('a' + i % 26));
        t[i] = {(int)(1u << i), names[i].c_str()};
    }
    t[32] = {0, nullptr};
    const char *s = bittok2str(t, nullptr, -1);
    EXPECT_EQ(strlen(s), 255u);
    EXPECT_EQ(std::string(s, 42), names[0] + ", ");
    s = bittok2str_nosep(t, nullptr, -1);
    EXPECT_EQ(strlen(s), 255u);

    // A single name longer than the buffer.
    static std::string huge(1000, 'z');
    static const struct tok one[] = {{1, huge.c_str()}, {0, nullptr}};
    EXPECT_EQ(strlen(bittok2str(one, nullptr, 1)), 255u);
    // A long fallback.
    std::string fmt(600, 'q');
    EXPECT_EQ(strlen(bittok2str(one, fmt.c_str(), 2)), 255u);
}

TEST(Tok2strary, IndexedArray)
{
    static const char *names[] = {"zero", nullptr, "two"};
    EXPECT_STREQ(tok2strary(names, nullptr, 0), "zero");
    EXPECT_STREQ(tok2strary(names, nullptr, 2), "two");
    EXPECT_STREQ(tok2strary(names, nullptr, 1), "#1");
    EXPECT_STREQ(tok2strary(names, "unknown (%d)", 3), "unknown (3)");
    EXPECT_STREQ(tok2strary(names, nullptr, -1), "#-1");
    EXPECT_STREQ(tok2strary_internal(names, 3, nullptr, INT_MIN), "#-2147483648");
}

// ---------------------------------------------------------------------------
// Shared value tables
// ---------------------------------------------------------------------------

TEST(ValueTables, RowCounts)
{
    struct {
        const struct tok *t;
        size_t rows;
        const char *name;
    } tables[] = {
        {af_values, 18, "af_values"},
        {bsd_af_values, 8, "bsd_af_values"},
        {oui_values, 14, "oui_values"},
        {smi_values, 38, "smi_values"},
        {ipproto_values, 28, "ipproto_values"},
        {nlpid_values, 15, "nlpid_values"},
        {l2vpn_encaps_values, 26, "l2vpn_encaps_values"},
        {gmpls_link_prot_values, 8, "gmpls_link_prot_values"},
        {gmpls_switch_cap_values, 8, "gmpls_switch_cap_values"},
        {gmpls_switch_cap_tsc_indication_values, 2, "gmpls_switch_cap_tsc_indication_values"},
        {gmpls_encoding_values, 11, "gmpls_encoding_values"},
        {diffserv_te_bc_values, 3, "diffserv_te_bc_values"},
        {lmp_sd_service_config_cpsa_link_type_values, 2, "lmp link type"},
        {lmp_sd_service_config_cpsa_signal_type_sdh_values, 8, "lmp sdh"},
        {lmp_sd_service_config_cpsa_signal_type_sonet_values, 8, "lmp sonet"},
    };
    for (const auto &t : tables)
        EXPECT_EQ(tok_rows(t.t), t.rows) << t.name;
}

TEST(ValueTables, FirstRowWinsAndSampleNames)
{
    EXPECT_STREQ(tok2str(ipproto_values, nullptr, 112), "VRRP");
    EXPECT_STREQ(tok2str(oui_values, nullptr, 0x0080c2), "Ethernet bridged");
    EXPECT_STREQ(bittok2str(gmpls_link_prot_values, nullptr, 0x11), "Extra Traffic, Dedicated 1+1");
    EXPECT_STREQ(tok2str(af_values, nullptr, 0x19), "VPLS");
    EXPECT_STREQ(tok2str(af_values, nullptr, 0x0f), "E.164 with NSAP subaddress");
    EXPECT_STREQ(tok2str(bsd_af_values, nullptr, 0x1e), "IPv6");
    EXPECT_STREQ(tok2str(smi_values, nullptr, 0x372a), "Wi-Fi Alliance");
    EXPECT_STREQ(tok2str(smi_values, nullptr, 0x159f), "3rd Generation Partnership Project 2 (3GPP2)");
    EXPECT_STREQ(tok2str(nlpid_values, nullptr, 0x8e), "IPv6");
    EXPECT_STREQ(tok2str(l2vpn_encaps_values, nullptr, 0x40), "IP-interworking");
    EXPECT_STREQ(tok2str(gmpls_encoding_values, nullptr, 0x0b), "FiberChannel");
    EXPECT_STREQ(tok2str(diffserv_te_bc_values, nullptr, 0xfe), "Maximum allocation with E-LSP support");
    EXPECT_STREQ(tok2str(lmp_sd_service_config_cpsa_signal_type_sonet_values, nullptr, 0x06), "STS-3c SPE");
    EXPECT_STREQ(tok2str(ipproto_values, "unknown (%u)", 200), "unknown (200)");
}

// ---------------------------------------------------------------------------
// Safe text output
// ---------------------------------------------------------------------------

TEST(FnPrint, CharacterRule)
{
    static const u_char s[] = {'A', 0x01, 0x7f, 0x9b, ' ', 0xe9, 0xff, 0x80, 0};
    int ret = 0;
    EXPECT_EQ(capture_stdout([&] { ret = fn_print(s, nullptr); }), "A^A^?M-^[ M-iM-^?M-^@");
    EXPECT_EQ(ret, 0);
}

TEST(FnPrint, StopsAtNulOrEnd)
{
    static const u_char s[] = {'a', 'b', 0, 'c'};
    int ret = -1;
    EXPECT_EQ(capture_stdout([&] { ret = fn_print(s, s + sizeof(s)); }), "ab");
    EXPECT_EQ(ret, 0);
    // Cut-off text: no NUL before the end.
    auto b = exact_copy("abc", 3);
    EXPECT_EQ(capture_stdout([&] { ret = fn_print(b.get(), b.get() + 3); }), "abc");
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(capture_stdout([&] { ret = fn_print(b.get(), b.get()); }), "");
    EXPECT_EQ(ret, 1);
}

TEST(FnPrintn, ExactCountIncludingNul)
{
    auto b = exact_copy("\x41\x00", 2);
    int ret = -1;
    EXPECT_EQ(capture_stdout([&] { ret = fn_printn(b.get(), 2, nullptr); }), "A^@");
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(capture_stdout([&] { ret = fn_printn(b.get(), 2, b.get() + 1); }), "A");
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(capture_stdout([&] { ret = fn_printn(b.get(), 2, b.get() + 2); }), "A^@");
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(capture_stdout([&] { ret = fn_printn(b.get(), 0, b.get()); }), "");
    EXPECT_EQ(ret, 0);
}

TEST(FnPrintzp, Cases)
{
    struct {
        const char *bytes;
        size_t size;   // bytes captured
        u_int n;       // field length
        const char *out;
        int ret;
    } cases[] = {
        {"ab\0", 3, 5, "ab", 0},         // NUL inside the field
        {"abcd", 4, 2, "ab", 0},         // field ends first
        {"ab", 2, 5, "ab", 1},           // cut off by the capture
        {"ab", 2, 2, "ab", 0},           // field and capture end together
        {"ab", 2, 0, "", 0},             // empty field
        {"\x01\x90z", 3, 3, "^AM-^Pz", 0},
    };
    for (const auto &c : cases) {
        auto b = exact_copy(c.bytes, c.size);
        int ret = -1;
        EXPECT_EQ(capture_stdout([&] { ret = fn_printzp(b.get(), c.n, b.get() + c.size); }), c.out)
            << c.bytes;
        EXPECT_EQ(ret, c.ret) << c.bytes;
    }
    int ret = -1;
    EXPECT_EQ(capture_stdout([&] { ret = fn_printzp(U("xy"), 10, nullptr); }), "xy");
    EXPECT_EQ(ret, 0);
}

TEST(Safeputchar, PrintableOrHex)
{
    EXPECT_EQ(capture_stdout([] { safeputchar(0xe9); }), "\\0xe9");
    EXPECT_EQ(capture_stdout([] { safeputchar('a'); }), "a");
    EXPECT_EQ(capture_stdout([] { safeputchar(' '); }), " ");
    EXPECT_EQ(capture_stdout([] { safeputchar('~'); }), "~");
    EXPECT_EQ(capture_stdout([] { safeputchar(0x7f); }), "\\0x7f");
    EXPECT_EQ(capture_stdout([] { safeputchar('\n'); }), "\\0x0a");
    EXPECT_EQ(capture_stdout([] { safeputchar(0); }), "\\0x00");
    EXPECT_EQ(capture_stdout([] { safeputchar(0x80); }), "\\0x80");
}

TEST(Safeputs, StopsAtNulOrMaxlen)
{
    EXPECT_EQ(capture_stdout([] { safeputs("ab\tc\xff", 100); }), "ab\\0x09c\\0xff");
    EXPECT_EQ(capture_stdout([] { safeputs("abcdef", 3); }), "abc");
    EXPECT_EQ(capture_stdout([] { safeputs("ab\0cd", 5); }), "ab");
    EXPECT_EQ(capture_stdout([] { safeputs("abc", 0); }), "");
    // maxlen bounds the read: no NUL needed within it.
    auto b = exact_copy("xyz", 3);
    EXPECT_EQ(capture_stdout([&] { safeputs(reinterpret_cast<const char *>(b.get()), 3); }), "xyz");
}

// ---------------------------------------------------------------------------
// Dumps of undecoded data
// ---------------------------------------------------------------------------

class UnknownData : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Gndo.ndo_snapend; }
    void TearDown() override { Gndo.ndo_snapend = saved_; }
    const u_char *saved_ = nullptr;
};

TEST_F(UnknownData, DumpCutAtEndOfCapture)
{
    static const u_char data[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    auto b = exact_copy(data, 3);  // only three bytes captured
    Gndo.ndo_snapend = b.get() + 3;
    int ret = -1;
    EXPECT_EQ(capture_stdout([&] { ret = print_unknown_data(b.get(), "\n\t", 5); }), "\n\t0x0000:  0102 03");
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(capture_stdout([&] { ret = print_unknown_data(b.get(), "\n\t", INT_MAX); }), "\n\t0x0000:  0102 03");
    EXPECT_EQ(capture_stdout([&] { ret = print_unknown_data(b.get() + 1, "|", 1); }), "|0x0000:  02");
    EXPECT_EQ(ret, 1);
    // At the end: nothing to dump, not an error.
    EXPECT_EQ(capture_stdout([&] { ret = print_unknown_data(b.get() + 3, "|", 4); }), "");
    EXPECT_EQ(ret, 1);
}

TEST_F(UnknownData, TwoLines)
{
    std::vector<u_char> v(18);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = (u_char)(0xa0 + i);
    auto b = exact_copy(v.data(), v.size());
    Gndo.ndo_snapend = b.get() + v.size();
    EXPECT_EQ(capture_stdout([&] { print_unknown_data(b.get(), "\n\t  ", 18); }),
              "\n\t  0x0000:  a0a1 a2a3 a4a5 a6a7 a8a9 aaab acad aeaf"
              "\n\t  0x0010:  b0b1");
}

TEST_F(UnknownData, Errors)
{
    auto b = exact_copy("abcd", 4);
    Gndo.ndo_snapend = b.get() + 2;
    int ret = -1;
    EXPECT_EQ(capture_stdout([&] { ret = print_unknown_data(b.get(), "\n\t", -1); }),
              "\n\tDissector error: print_unknown_data called with negative length");
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(capture_stdout([&] { ret = print_unknown_data(b.get() + 3, "\n\t", 1); }),
              "\n\tDissector error: print_unknown_data called with pointer past end of packet");
    EXPECT_EQ(ret, 0);
}

// ---------------------------------------------------------------------------
// Durations and netmasks
// ---------------------------------------------------------------------------

TEST(ReltsPrint, Durations)
{
    struct {
        int secs;
        const char *out;
    } cases[] = {
        {0, "0s"},
        {1, "1s"},
        {90, "1m30s"},
        {3600, "1h"},
        {86400 + 300, "1d5m"},
        {-61, "-1m1s"},
        {31536000 + 2 * 604800 + 3 * 86400 + 4 * 3600 + 5 * 60 + 6, "1y2w3d4h5m6s"},
        {INT_MAX, "68y5w3h14m7s"},
        {INT_MIN, "-68y5w3h14m8s"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(capture_stdout([&] { relts_print(c.secs); }), c.out) << c.secs;
}

TEST(Mask2plen, ValidAndInvalid)
{
    struct {
        uint32_t mask;
        int plen;
    } cases[] = {
        {0xffffff00, 24}, {0xff00ff00, -1}, {0x00000000, 0},  {0xffffffff, 32},
        {0x80000000, 1},  {0xfffffffe, 31}, {0x7fffffff, -1}, {0x000000ff, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mask2plen(c.mask), c.plen) << std::hex << c.mask;
}

TEST(Mask62plen, Cases)
{
    struct {
        std::vector<u_char> head;  // the rest is zero
        int plen;
    } cases[] = {
        {{}, 0},
        {{0xff, 0xff, 0xff, 0x00}, 24},
        {{0xff, 0x0f}, 8},
        {{0xff, 0xfe}, 15},
        {{0x80}, 1},
        {{0xff, 0x80, 0xff, 0xff}, 9},  // stops after the first byte that is not 0xff
        {std::vector<u_char>(16, 0xff), 128},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc0}, 122},
    };
    for (const auto &c : cases) {
        u_char m[16] = {};
        if (!c.head.empty())
            memcpy(m, c.head.data(), c.head.size());
        auto b = exact_copy(m, 16);
        EXPECT_EQ(mask62plen(b.get()), c.plen);
    }
}

// ---------------------------------------------------------------------------
// Internet checksum
// ---------------------------------------------------------------------------

namespace {

const u_char ipv4_hdr[20] = {0x45, 0x00, 0x00, 0x73, 0x00, 0x00, 0x40, 0x00, 0x40, 0x11,
                             0xb8, 0x61, 0xc0, 0xa8, 0x00, 0x01, 0xc0, 0xa8, 0x00, 0xc7};

// Plain reference: big-endian 16-bit words of the concatenated bytes.
uint16_t ref_cksum(const std::vector<u_char> &b)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < b.size(); i += 2)
        sum += (uint32_t)(b[i] << 8) | (i + 1 < b.size() ? b[i + 1] : 0);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return (uint16_t)~sum;
}

uint16_t cksum1(const u_char *p, int len)
{
    struct cksum_vec v = {p, len};
    return in_cksum(&v, 1);
}

}  // namespace

TEST(InCksum, Ipv4Header)
{
    auto b = exact_copy(ipv4_hdr, 20);
    EXPECT_EQ(cksum1(b.get(), 20), 0);
    b[10] = b[11] = 0;
    EXPECT_EQ(cksum1(b.get(), 20), 0xb861);
}

TEST(InCksum, SplitPieces)
{
    auto p1 = exact_copy(ipv4_hdr, 3);
    auto p2 = exact_copy(ipv4_hdr + 3, 10);
    auto p3 = exact_copy(ipv4_hdr + 13, 7);
    struct cksum_vec v[3] = {{p1.get(), 3}, {p2.get(), 10}, {p3.get(), 7}};
    EXPECT_EQ(in_cksum(v, 3), 0);
    p2[7] = p2[8] = 0;  // bytes 10 and 11 of the header
    EXPECT_EQ(in_cksum(v, 3), 0xb861);
}

TEST(InCksum, Rfc1071ExampleAndOddLengths)
{
    // RFC 1071 section 3: the sum of these bytes is ddf2.
    static const u_char rfc[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7, 0xab};
    auto b = exact_copy(rfc, sizeof(rfc));
    EXPECT_EQ(cksum1(b.get(), 8), 0x220d);
    EXPECT_EQ(cksum1(b.get(), 9), 0x770c);  // odd byte paired with a zero low byte
    auto one = exact_copy("\xab", 1);
    EXPECT_EQ(cksum1(one.get(), 1), 0x54ff);
    auto three = exact_copy("\x01\x02\x03", 3);
    EXPECT_EQ(cksum1(three.get(), 3), 0xfbfd);
}

TEST(InCksum, EmptyAndDegeneratePieces)
{
    EXPECT_EQ(in_cksum(nullptr, 0), 0xffff);
    struct cksum_vec e[2] = {{nullptr, 0}, {nullptr, -5}};
    EXPECT_EQ(in_cksum(e, 2), 0xffff);
    auto zeros = exact_copy("\0\0\0", 3);
    EXPECT_EQ(cksum1(zeros.get(), 3), 0xffff);
    auto ff = exact_copy("\xff\xff", 2);
    EXPECT_EQ(cksum1(ff.get(), 2), 0x0000);
}

TEST(InCksum, MatchesReferenceForAnySplitAndAlignment)
{
    std::mt19937 rng(12345);
    for (int iter = 0; iter < 3000; iter++) {
        size_t total = rng() % 300;
        if (iter == 0)
            total = 70000;  // long enough to exercise the blocks and the folding
        std::vector<u_char> all(total);
        for (auto &c : all)
            c = (u_char)(iter % 3 == 0 ? 0xff : rng());
        // Cut into up to 5 pieces, each in its own allocation at a random
        // offset so that no alignment holds.
        std::vector<std::unique_ptr<u_char[]>> store;
        std::vector<struct cksum_vec> vec;
        size_t pos = 0;
        int pieces = 1 + (int)(rng() % 5);
        for (int k = 0; k < pieces; k++) {
            size_t n = k == pieces - 1 ? total - pos : (total - pos == 0 ? 0 : rng() % (total - pos + 1));
            size_t skew = rng() % 8;
            std::unique_ptr<u_char[]> buf(new u_char[n + skew]);  // ends with the piece
            if (n)
                memcpy(buf.get() + skew, all.data() + pos, n);
            vec.push_back({buf.get() + skew, (int)n});
            store.push_back(std::move(buf));
            pos += n;
        }
        ASSERT_EQ(in_cksum(vec.data(), (int)vec.size()), ref_cksum(all)) << "iteration " << iter;
    }
}

TEST(InCksumShouldbe, Values)
{
    EXPECT_EQ(in_cksum_shouldbe(0x1234, 0), 0x1234);
    // A header with a wrong checksum field: what it should have held.
    auto b = exact_copy(ipv4_hdr, 20);
    b[10] = 0x12;
    b[11] = 0x34;
    EXPECT_EQ(in_cksum_shouldbe(0x1234, cksum1(b.get(), 20)), 0xb861);
    b[10] = 0xff;
    b[11] = 0xff;
    EXPECT_EQ(in_cksum_shouldbe(0xffff, cksum1(b.get(), 20)), 0xb861);
    EXPECT_EQ(in_cksum_shouldbe(0xffff, 0xffff), 0xffff);
}

// ---------------------------------------------------------------------------
// CRC-10
// ---------------------------------------------------------------------------

TEST(Crc10, TableAndStartupCheck)
{
    init_checksum();  // returns when the table is right
    EXPECT_EQ(crc10_table[0], 0x0000);
    EXPECT_EQ(crc10_table[1], 0x0233);  // x^10 mod G
    EXPECT_EQ(crc10_table[255], 0x00e1);
}

TEST(Crc10, Vectors)
{
    EXPECT_EQ(verify_crc10_cksum(0x155, U(""), 0), 0x155);
    EXPECT_EQ(verify_crc10_cksum(0x155, nullptr, -1), 0x155);
    EXPECT_EQ(verify_crc10_cksum(0, U("\x01\x00"), 2), 0x100);
    EXPECT_EQ(verify_crc10_cksum(0, U("\x04\x00"), 2), 0x233);
    u_char seq[48];
    for (int i = 0; i < 48; i++)
        seq[i] = (u_char)(i + 1);
    auto b = exact_copy(seq, 48);
    EXPECT_EQ(verify_crc10_cksum(0, b.get(), 48), 0x077);
    // Running the register over pieces is the same as over the whole.
    EXPECT_EQ(verify_crc10_cksum(verify_crc10_cksum(0, b.get(), 20), b.get() + 20, 28), 0x077);
}

TEST(Crc10, OamCellVerifies)
{
    // An OAM cell payload: 46 bytes, then 6 reserved bits and the CRC-10.
    u_char cell[48];
    cell[0] = 0x18;
    memset(cell + 1, 0x6a, 45);
    cell[46] = cell[47] = 0;
    EXPECT_EQ(verify_crc10_cksum(0, cell, 48), 0x3c5);
    cell[46] = 0x03;
    cell[47] = 0xc5;
    auto b = exact_copy(cell, 48);
    EXPECT_EQ(verify_crc10_cksum(0, b.get(), 48), 0);
    b[5] ^= 0x10;
    EXPECT_NE(verify_crc10_cksum(0, b.get(), 48), 0);
}

// ---------------------------------------------------------------------------
// ISO 8473 checksum
// ---------------------------------------------------------------------------

namespace {

// The receiver's test: both running sums are 0 modulo 255.
bool osi_verifies(const std::vector<u_char> &b)
{
    uint32_t c0 = 0, c1 = 0;
    for (u_char x : b) {
        c0 = (c0 + x) % 255;
        c1 = (c1 + c0) % 255;
    }
    return c0 == 0 && c1 == 0;
}

}  // namespace

TEST(OsiCksum, SmallPdu)
{
    std::vector<u_char> pdu = {0x81, 0x33, 0x01, 0x0f, 0x1c, 0x0f, 0x00, 0x00, 0x00, 0x00};
    const char *text = "hello osi world";
    pdu.insert(pdu.end(), text, text + strlen(text));
    ASSERT_EQ(pdu.size(), 25u);
    auto b = exact_copy(pdu.data(), pdu.size());
    EXPECT_EQ(create_osi_cksum(b.get(), 7, 25), 0x1c27);
    // Whatever the checksum bytes hold, the result is the same.
    b[7] = 0xde;
    b[8] = 0xad;
    EXPECT_EQ(create_osi_cksum(b.get(), 7, 25), 0x1c27);
    pdu[7] = 0x1c;
    pdu[8] = 0x27;
    EXPECT_TRUE(osi_verifies(pdu));
}

TEST(OsiCksum, LargePdus)
{
    std::vector<u_char> big(65535);
    for (size_t i = 0; i < big.size(); i++)
        big[i] = (u_char)(i * 7 + 3);
    auto b = exact_copy(big.data(), big.size());
    EXPECT_EQ(create_osi_cksum(b.get(), 7, 65535), 0xa1ca);
    EXPECT_EQ(create_osi_cksum(b.get(), 65533, 65535), 0x776a);
    big[7] = 0xa1;
    big[8] = 0xca;
    EXPECT_TRUE(osi_verifies(big));

    std::vector<u_char> ff(65535, 0xff);
    auto f = exact_copy(ff.data(), ff.size());
    EXPECT_EQ(create_osi_cksum(f.get(), 7, 65535), 0xffff);

    // Every length and offset of a random PDU produces a checksum that verifies.
    std::mt19937 rng(7);
    for (int iter = 0; iter < 200; iter++) {
        size_t len = 2 + rng() % (iter < 20 ? 65534 : 600);
        std::vector<u_char> pdu(len);
        for (auto &c : pdu)
            c = (u_char)rng();
        int off = (int)(rng() % (len - 1));
        uint16_t ck = create_osi_cksum(pdu.data(), off, (int)len);
        pdu[off] = (u_char)(ck >> 8);
        pdu[off + 1] = (u_char)ck;
        ASSERT_TRUE(osi_verifies(pdu)) << "len " << len << " offset " << off;
        ASSERT_EQ(create_osi_cksum(pdu.data(), off, (int)len), ck);
    }
}

// ---------------------------------------------------------------------------
// Aligned little-endian field reader
// ---------------------------------------------------------------------------

TEST(Cpack, AlignmentFromTheAreaStart)
{
    u_char bytes[12];
    for (int i = 0; i < 12; i++)
        bytes[i] = (u_char)(0x10 + i);
    auto b = exact_copy(bytes, 12);
    struct cpack_state cs;
    ASSERT_EQ(cpack_init(&cs, b.get(), 12), 0);
    u_int8_t u8 = 0;
    ASSERT_EQ(cpack_uint8(&cs, &u8), 0);
    EXPECT_EQ(u8, 0x10);
    u_int32_t u32 = 0;
    ASSERT_EQ(cpack_uint32(&cs, &u32), 0);
    EXPECT_EQ(u32, 0x17161514u);  // bytes 4 to 7, least significant first
    EXPECT_EQ(cs.c_next - cs.c_buf, 8);
    u_int64_t u64 = 1;
    EXPECT_EQ(cpack_uint64(&cs, &u64), -1);  // 8 + 8 > 12
    EXPECT_EQ(u64, 1u);
    EXPECT_EQ(cs.c_next - cs.c_buf, 8);
    u_int16_t u16 = 0;
    ASSERT_EQ(cpack_uint16(&cs, &u16), 0);
    EXPECT_EQ(u16, 0x1918);
    ASSERT_EQ(cpack_uint16(&cs, &u16), 0);
    EXPECT_EQ(u16, 0x1b1a);
    EXPECT_EQ(cs.c_next - cs.c_buf, 12);
    EXPECT_EQ(cpack_uint8(&cs, &u8), -1);  // at c_len
    EXPECT_EQ(cpack_uint16(&cs, &u16), -1);
    EXPECT_EQ(cs.c_next - cs.c_buf, 12);
}

TEST(Cpack, OddHostAddress)
{
    // The area starts at an odd address; alignment still follows the offset.
    std::unique_ptr<u_char[]> mem(new u_char[17]);
    u_char *area = mem.get() + 1;
    static const u_char v[16] = {0x34, 0x12, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    memcpy(area, v, 16);
    struct cpack_state cs;
    cpack_init(&cs, area, 16);
    u_int16_t u16 = 0;
    ASSERT_EQ(cpack_uint16(&cs, &u16), 0);
    EXPECT_EQ(u16, 0x1234);
    u_int64_t u64 = 0;
    ASSERT_EQ(cpack_uint64(&cs, &u64), 0);
    EXPECT_EQ(u64, 0x0807060504030201ull);
    EXPECT_EQ(cs.c_next, area + 16);
}

TEST(Cpack, AdvanceAndReserve)
{
    auto b = exact_copy("0123456789", 10);
    struct cpack_state cs;
    cpack_init(&cs, b.get(), 10);
    EXPECT_EQ(cpack_advance(&cs, 11), -1);
    EXPECT_EQ(cpack_advance(&cs, SIZE_MAX), -1);
    EXPECT_EQ(cs.c_next, b.get());
    EXPECT_EQ(cpack_advance(&cs, 3), 0);
    EXPECT_EQ(cpack_next_boundary(cs.c_buf, cs.c_next, 4), b.get() + 4);
    EXPECT_EQ(cpack_next_boundary(cs.c_buf, cs.c_next, 1), b.get() + 3);
    EXPECT_EQ(cpack_next_boundary(cs.c_buf, b.get() + 8, 8), b.get() + 8);
    EXPECT_EQ(cpack_align_and_reserve(&cs, 4), b.get() + 4);
    EXPECT_EQ(cpack_align_and_reserve(&cs, 8), nullptr);  // 8 + 8 > 10
    EXPECT_EQ(cpack_advance(&cs, 7), 0);
    EXPECT_EQ(cpack_advance(&cs, 1), -1);
    EXPECT_EQ(cpack_advance(&cs, 0), 0);
    EXPECT_EQ(cs.c_next, b.get() + 10);

    // An empty area refuses everything.
    cpack_init(&cs, b.get(), 0);
    u_int8_t u8;
    u_int32_t u32;
    EXPECT_EQ(cpack_uint8(&cs, &u8), -1);
    EXPECT_EQ(cpack_uint32(&cs, &u32), -1);
    EXPECT_EQ(cpack_advance(&cs, 1), -1);
}
