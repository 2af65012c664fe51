// The hex, hex-and-ASCII and ASCII dumps against plain snprintf-built
// references, over many lengths, offsets, prefixes and byte values, with
// standard output's buffer roomy, tiny, line-buffered and unbuffered (the
// dumps write into the buffer in place when it has room and build the line
// aside when it has not).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "capture.h"
#include "dissect.h"

namespace {

// "%s0x%04x: " and the pairs " %02x%02x", an odd last byte " %02x".
std::string ref_hex(const std::string &ident, const u_char *cp, u_int length, u_int oset)
{
    std::string out;
    char buf[32];
    for (u_int i = 0; i < length; i += 16) {
        out += ident;
        snprintf(buf, sizeof(buf), "0x%04x: ", oset);
        out += buf;
        u_int n = length - i < 16 ? length - i : 16;
        for (u_int k = 0; k < n; k += 2) {
            if (k + 1 < n)
                snprintf(buf, sizeof(buf), " %02x%02x", cp[i + k], cp[i + k + 1]);
            else
                snprintf(buf, sizeof(buf), " %02x", cp[i + k]);
            out += buf;
        }
        oset += 16;
    }
    return out;
}

// "%s0x%04x: %-*s  %s" of the prefix, the offset, the hex column in 40
// columns and the ASCII column.
std::string ref_hex_ascii(const std::string &ident, const u_char *cp, u_int length, u_int oset)
{
    std::string out;
    for (u_int i = 0; i < length; i += 16) {
        u_int n = length - i < 16 ? length - i : 16;
        std::string hex, text;
        char buf[16];
        for (u_int k = 0; k < n; k += 2) {
            if (k + 1 < n)
                snprintf(buf, sizeof(buf), " %02x%02x", cp[i + k], cp[i + k + 1]);
            else
                snprintf(buf, sizeof(buf), " %02x", cp[i + k]);
            hex += buf;
        }
        for (u_int k = 0; k < n; k++) {
            u_char c = cp[i + k];
            text += (c > ' ' && c < 0x7f) ? (char)c : '.';
        }
        std::vector<char> line(ident.size() + 128);
        int w = snprintf(line.data(), line.size(), "%s0x%04x: %-*s  %s", ident.c_str(), oset, 40,
                         hex.c_str(), text.c_str());
        out.append(line.data(), (size_t)w);
        oset += 16;
    }
    return out;
}

std::string ref_ascii(const u_char *cp, u_int length)
{
    std::string out = "\n";
    for (u_int i = 0; i < length; i++) {
        u_char c = cp[i];
        bool keep = (c > ' ' && c < 0x7f) || c == '\t' || c == '\n' || c == '\r' || c == ' ';
        out += keep ? (char)c : '.';
    }
    return out;
}

// The bytes in an allocation of exactly their size, so that the sanitizer
// sees any read past the end.
std::unique_ptr<u_char[]> exact_copy(const std::vector<u_char> &v)
{
    std::unique_ptr<u_char[]> b(new u_char[v.empty() ? 1 : v.size()]);
    if (!v.empty())
        memcpy(b.get(), v.data(), v.size());
    return b;
}

std::vector<u_char> bytes_of(size_t n, std::mt19937 &rng)
{
    std::vector<u_char> v(n);
    for (auto &c : v)
        c = (u_char)rng();
    return v;
}

// Standard output's buffering while a dump runs.
enum class Buffering { Roomy, Tiny, Line, None };

char tiny_buf[97];
char roomy_buf[1 << 16];

void set_buffering(Buffering b)
{
    fflush(stdout);
    switch (b) {
    case Buffering::Roomy:
        setvbuf(stdout, roomy_buf, _IOFBF, sizeof(roomy_buf));
        break;
    case Buffering::Tiny:
        setvbuf(stdout, tiny_buf, _IOFBF, sizeof(tiny_buf));
        break;
    case Buffering::Line:
        setvbuf(stdout, roomy_buf, _IOLBF, sizeof(roomy_buf));
        break;
    case Buffering::None:
        setvbuf(stdout, nullptr, _IONBF, 0);
        break;
    }
}

// Whatever the stream had before: a buffer of the library's own.
void restore_buffering(bool tty)
{
    fflush(stdout);
    setvbuf(stdout, nullptr, tty ? _IOLBF : _IOFBF, BUFSIZ);
}

struct Case {
    std::string ident;
    std::vector<u_char> data;
    u_int oset;
};

std::vector<Case> cases()
{
    std::mt19937 rng(54);
    std::vector<std::string> idents = {"\n\t", "", "\n", "\n\t    ", "\n\t\t\t\t",
                                       std::string(190, '>'), std::string(300, '-'),
                                       "\n" + std::string(5000, 'i')};
    std::vector<u_int> osets = {0, 1, 0x10, 0xfff0, 0xffff, 0x10000, 0xabcde, 0xfffff0,
                                0x7ffffff8, 0xfffffff0};
    std::vector<Case> v;
    // Every length up to five lines and a few long ones, each with a
    // prefix and an offset from the lists in turn.
    std::vector<u_int> lengths;
    for (u_int n = 0; n <= 80; n++)
        lengths.push_back(n);
    for (u_int n : {127u, 128u, 129u, 255u, 1000u, 1514u, 4099u})
        lengths.push_back(n);
    size_t k = 0;
    for (u_int n : lengths) {
        for (int r = 0; r < 3; r++, k++)
            v.push_back({idents[k % idents.size()], bytes_of(n, rng), osets[k % osets.size()]});
    }
    // Every byte value, in order, under each prefix.
    std::vector<u_char> all(256);
    for (int c = 0; c < 256; c++)
        all[c] = (u_char)c;
    for (const auto &id : idents)
        v.push_back({id, all, 0});
    // Text and bytes on the edges of the ASCII column's range.
    std::vector<u_char> edges = {0x00, 0x09, 0x0a, 0x0d, 0x1f, 0x20, 0x21, 0x41, 0x7e,
                                 0x7f, 0x80, 0xa0, 0xa1, 0xfe, 0xff, 0x2e, 0x20, 0x21};
    v.push_back({"\n\t", edges, 0});
    v.push_back({"\n\t", edges, 0xfff8});
    return v;
}

class Dumps : public ::testing::TestWithParam<Buffering> {};

// Standard output of f under the buffering being tested. A marker written
// and flushed first leaves the stream writing into its new buffer (after
// setvbuf it takes every piece on the slow path until the first flush), so
// that a roomy buffer takes even a first dump in place; it is taken off
// again.
template <class F>
std::string dumped(Buffering b, F f)
{
    std::string got = capture_stdout([&] {
        set_buffering(b);
        putchar('|');
        fflush(stdout);
        f();
        fflush(stdout);
    });
    return got.empty() || got[0] != '|' ? "<no marker>" + got : got.substr(1);
}

TEST_P(Dumps, SameAsReference)
{
    bool tty = isatty(1) != 0;
    Buffering b = GetParam();
    for (const Case &c : cases()) {
        auto data = exact_copy(c.data);
        u_int n = (u_int)c.data.size();
        const char *id = c.ident.c_str();
        std::string hex = dumped(b, [&] { hex_print(id, data.get(), n); });
        std::string hexoff = dumped(b, [&] { hex_print_with_offset(id, data.get(), n, c.oset); });
        std::string hexascii = dumped(b, [&] { hex_and_ascii_print(id, data.get(), n); });
        std::string hexasciioff =
            dumped(b, [&] { hex_and_ascii_print_with_offset(id, data.get(), n, c.oset); });
        std::string ascii = dumped(b, [&] { ascii_print(data.get(), n); });
        restore_buffering(tty);
        SCOPED_TRACE("length " + std::to_string(n) + ", offset " + std::to_string(c.oset) +
                     ", prefix of " + std::to_string(c.ident.size()));
        ASSERT_EQ(hex, ref_hex(c.ident, data.get(), n, 0));
        ASSERT_EQ(hexoff, ref_hex(c.ident, data.get(), n, c.oset));
        ASSERT_EQ(hexascii, ref_hex_ascii(c.ident, data.get(), n, 0));
        ASSERT_EQ(hexasciioff, ref_hex_ascii(c.ident, data.get(), n, c.oset));
        ASSERT_EQ(ascii, ref_ascii(data.get(), n));
    }
}

// Many dumps in a row into one buffer, so that lines also fall on the
// buffer's end between packets.
TEST_P(Dumps, ManyInARow)
{
    bool tty = isatty(1) != 0;
    auto all = cases();
    std::string want;
    for (const Case &c : all) {
        want += ref_hex_ascii(c.ident, c.data.data(), (u_int)c.data.size(), c.oset);
        want += ref_hex(c.ident, c.data.data(), (u_int)c.data.size(), c.oset);
        want += ref_ascii(c.data.data(), (u_int)c.data.size());
    }
    std::string got = capture_stdout([&] {
        set_buffering(GetParam());
        for (const Case &c : all) {
            hex_and_ascii_print_with_offset(c.ident.c_str(), c.data.data(), (u_int)c.data.size(), c.oset);
            hex_print_with_offset(c.ident.c_str(), c.data.data(), (u_int)c.data.size(), c.oset);
            ascii_print(c.data.data(), (u_int)c.data.size());
        }
        fflush(stdout);
    });
    restore_buffering(tty);
    ASSERT_EQ(got.size(), want.size());
    ASSERT_TRUE(got == want);
}

INSTANTIATE_TEST_SUITE_P(Buffering, Dumps,
                         ::testing::Values(Buffering::Roomy, Buffering::Tiny, Buffering::Line,
                                           Buffering::None),
                         [](const ::testing::TestParamInfo<Buffering> &i) {
                             switch (i.param) {
                             case Buffering::Roomy: return std::string("Roomy");
                             case Buffering::Tiny: return std::string("Tiny");
                             case Buffering::Line: return std::string("Line");
                             default: return std::string("None");
                             }
                         });

// The forms given as examples for these dumps.
TEST(DumpExamples, ThreeBytesAndHello)
{
    const u_char three[] = {0x01, 0x02, 0x03};
    EXPECT_EQ(capture_stdout([&] { hex_print("\n\t", three, 3); }), "\n\t0x0000:  0102 03");
    const u_char hello[] = {'H', 'e', 'l', 'l', 'o'};
    std::string want = "\n\t0x0000: " + std::string(" 4865 6c6c 6f") + std::string(40 - 13, ' ') + "  Hello";
    EXPECT_EQ(capture_stdout([&] { hex_and_ascii_print("\n\t", hello, 5); }), want);
    EXPECT_EQ(capture_stdout([&] { hex_print("\n\t", three, 0); }), "");
    EXPECT_EQ(capture_stdout([&] { ascii_print(three, 0); }), "\n");
}

}  // namespace
