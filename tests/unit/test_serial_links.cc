// Unit tests of the serial-link helpers that no link type reaches on its
// own: the RFC 1144 header classifier and the length bound of the Q.922
// address formatter.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "interface.h"
#include "capture.h"

namespace {

// Bytes in an allocation of exactly their size, captured to their end.
struct Bytes {
    std::unique_ptr<u_char[]> buf;
    size_t len;
    Bytes(std::initializer_list<int> bytes) : buf(new u_char[bytes.size() ? bytes.size() : 1]), len(bytes.size())
    {
        size_t i = 0;
        for (int b : bytes)
            buf[i++] = (u_char)b;
        gndo->ndo_snapend = buf.get() + len;
    }
    const u_char *p() const { return buf.get(); }
};

struct VjcCase {
    std::vector<int> bytes;
    int eflag;
    std::string out;
    int proto;
};

TEST(SerialLinks, VjcKinds)
{
    if (gndo->ndo_printf == nullptr)
        gndo->ndo_printf = wirelens_printf;
    const VjcCase cases[] = {
        {{0x45}, 1, "(vjc type=IP) ", 0x21},
        {{0x45}, 0, "", 0x21},
        {{0x7f}, 1, "(vjc type=raw TCP) ", 0x21},
        // compressed: C, I, S, A, W, U letters from bit 6 down, then the
        // connection and the checksum
        {{0x80, 0x7f, 0x05, 0x12, 0x34}, 1, "(vjc type=compressed TCP) CI?SAWU C=0x05 sum=0x1234 ", -1},
        {{0x80, 0x48, 0x05, 0x12, 0x34}, 0, "CS C=0x05 sum=0x1234 ", -1},
        {{0x80, 0x00, 0x07, 0xab, 0xcd}, 0, "C=0x07 sum=0xabcd ", -1},
        {{0x80, 0x40, 0x05}, 0, "[|vjc]", -1},  // cut before the checksum
        {{0x00}, 1, "(vjc type=error) ", -1},
        {{0x23}, 1, "(vjc type=0x20) ", -1},
        {{0x23}, 0, "", -1},
    };
    for (const VjcCase &c : cases) {
        std::unique_ptr<u_char[]> b(new u_char[c.bytes.size()]);
        for (size_t i = 0; i < c.bytes.size(); i++)
            b[i] = (u_char)c.bytes[i];
        gndo->ndo_snapend = b.get() + c.bytes.size();
        gndo->ndo_eflag = c.eflag;
        int proto = 0;
        EXPECT_EQ(capture_stdout([&] { proto = vjc_print(b.get()); }), c.out);
        EXPECT_EQ(proto, c.proto);
    }
    gndo->ndo_eflag = 0;
}

TEST(SerialLinks, Q922StopsAtItsLength)
{
    // A 3-byte address in a 2-byte field: the third byte is not read.
    Bytes three{0x18, 0x40, 0x0d};
    EXPECT_EQ(std::string(q922_string(three.p(), 2)), "");
    EXPECT_EQ(std::string(q922_string(three.p(), 3)), "DLCI 6403");
    Bytes two{0x18, 0x41};
    EXPECT_EQ(std::string(q922_string(two.p(), 1)), "");
    EXPECT_EQ(std::string(q922_string(two.p(), 0)), "");
    EXPECT_EQ(std::string(q922_string(two.p(), 2)), "DLCI 100");
}

}  // namespace

namespace {

// A Juniper ATM2 frame whose cookie announces a control word: the known
// control words lengthen the header by 4. Only the header line is
// compared; the OAM cell after it belongs to the ATM printer.
TEST(SerialLinks, JuniperAtm2ControlWord)
{
    if (gndo->ndo_printf == nullptr)
        gndo->ndo_printf = wirelens_printf;
    const std::vector<u_char> frame = {0x4d, 0x47, 0x43, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x70, 0x08, 0x38, 0, 0,
                                       0,    0,    0,    0x3a};
    const uint32_t words[] = {0x08380000, 0x08000000, 0, 0x12345678};
    const u_int hlens[] = {16, 16, 16, 12};
    for (size_t i = 0; i < 4; i++) {
        std::unique_ptr<u_char[]> b(new u_char[frame.size()]);
        memcpy(b.get(), frame.data(), frame.size());
        b[12] = (u_char)(words[i] >> 24);
        b[13] = (u_char)(words[i] >> 16);
        b[14] = (u_char)(words[i] >> 8);
        b[15] = (u_char)words[i];
        gndo->ndo_snapend = b.get() + frame.size();
        struct pcap_pkthdr h = {};
        h.caplen = h.len = (bpf_u_int32)frame.size();
        gndo->ndo_eflag = 2;
        u_int hlen = 0;
        std::string out = capture_stdout([&] { hlen = juniper_atm2_print(&h, b.get()); });
        char want[160];
        snprintf(want, sizeof(want),
                 " In ATM2-PIC, cookie-len 8, cookie 0x0000000000000070: control-word 0x%08x hlen %u, proto 0x%04x, ",
                 words[i], hlens[i], words[i] >> 16);
        EXPECT_EQ(out.substr(0, strlen(want)), std::string(want));
        EXPECT_EQ(hlen, hlens[i]);
    }
    gndo->ndo_eflag = 0;
}

}  // namespace
