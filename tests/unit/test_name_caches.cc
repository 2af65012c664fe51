// The bounds of the name caches: with the caches made small, the oldest
// entry gives way to a new one, a key that comes back gets its text again,
// and no text handed out during the current packet changes before the next.
//
// Host names are looked up with -n only, so that no resolver is asked.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "addrtoname.h"
#include "capture.h"
#include "interface.h"
#include "print.h"

namespace {

typedef std::vector<u_char> bytes;

// One of the caches: the key of number i as bytes, the name function, and
// the text it should give.
struct Kind {
    const char *name;
    std::function<bytes(unsigned)> key;
    std::function<const char *(const bytes &)> lookup;
    std::function<std::string(unsigned)> text;
};

void PrintTo(const Kind &k, std::ostream *os)
{
    *os << k.name;
}

std::string hexjoin(const bytes &b, const char *sep = ":")
{
    std::string s;
    char h[3];
    for (size_t i = 0; i < b.size(); i++) {
        snprintf(h, sizeof(h), "%02x", b[i]);
        if (i != 0)
            s += sep;
        s += h;
    }
    return s;
}

// Keys that differ only in bytes that chains used to be chosen without (the
// low 12 bits of an IPv4 address, the last two bytes of an IPv6 one, the xor
// of bytes 2-5 of a MAC and of byte strings, ...): they all shared one chain.
const Kind kinds[] = {
    {"IPv4",
     [](unsigned i) { return bytes{10, (u_char)(i >> 4), (u_char)(i << 4 | 0x1), 0x23}; },
     [](const bytes &k) { return getname(k.data()); },
     [](unsigned i) { return "10." + std::to_string((i >> 4) & 0xff) + "." + std::to_string((i << 4 | 1) & 0xff) + ".35"; }},
    {"IPv6",
     [](unsigned i) {
         bytes b(16, 0);
         b[0] = 0x20, b[1] = 0x01, b[2] = 0x0d, b[3] = 0xb8;
         b[11] = 1, b[12] = (u_char)(i >> 8), b[13] = (u_char)i, b[14] = 0x01, b[15] = 0x23;
         return b;
     },
     [](const bytes &k) { return getname6(k.data()); },
     [](unsigned i) {
         char s[64];
         snprintf(s, sizeof(s), "2001:db8::1:%x:123", i & 0xffff);
         return std::string(s);
     }},
    {"MAC",
     [](unsigned i) { return bytes{0x02, (u_char)(i >> 8), (u_char)i, 0x00, (u_char)i, 0x00}; },
     [](const bytes &k) { return etheraddr_string(k.data()); },
     [](unsigned i) { return hexjoin(bytes{0x02, (u_char)(i >> 8), (u_char)i, 0x00, (u_char)i, 0x00}); }},
    {"LinkAddress",
     [](unsigned i) { return bytes{0xaa, (u_char)(i >> 8), (u_char)i, 0x0b, (u_char)i, 0x0b, 0x0e}; },
     [](const bytes &k) { return linkaddr_string(k.data(), LINKADDR_ATM, (u_int)k.size()); },
     [](unsigned i) { return hexjoin(bytes{0xaa, (u_char)(i >> 8), (u_char)i, 0x0b, (u_char)i, 0x0b, 0x0e}); }},
    {"EUI64",
     [](unsigned i) { return bytes{1, 2, 3, 4, 5, 6, (u_char)i, (u_char)(i >> 8)}; },
     [](const bytes &k) { return le64addr_string(k.data()); },
     [](unsigned i) { return hexjoin(bytes{(u_char)(i >> 8), (u_char)i, 6, 5, 4, 3, 2, 1}); }},
    {"FrameRelay",
     // DLCI i: the high 6 bits in the first byte, the low 4 in the second.
     [](unsigned i) { return bytes{(u_char)((i >> 4) << 2), (u_char)((i & 0xf) << 4 | 1)}; },
     [](const bytes &k) { return linkaddr_string(k.data(), LINKADDR_FRELAY, (u_int)k.size()); },
     [](unsigned i) { return "DLCI " + std::to_string(i & 0x3ff); }},
    {"NSAP",
     [](unsigned i) { return bytes{0x49, (u_char)(i >> 8), (u_char)i, 0x00, 0x01, 0x02, 0x03}; },
     [](const bytes &k) { return isonsap_string(k.data(), (int)k.size()); },
     [](unsigned i) {
         char s[32];
         snprintf(s, sizeof(s), "49.%02x%02x.0001.0203", (i >> 8) & 0xff, i & 0xff);
         return std::string(s);
     }},
    {"SnapId",
     [](unsigned i) { return bytes{(u_char)(i >> 4), (u_char)(i << 4 | 0xa), 0xbc, 0x00, 0x10}; },
     [](const bytes &k) { return protoid_string(k.data()); },
     [](unsigned i) {
         char s[32];
         snprintf(s, sizeof(s), "%x:%x:bc:0:10", (i >> 4) & 0xff, (i << 4 | 0xa) & 0xff);
         return std::string(s);
     }},
};

// The options as at start, with -n or not, and every cache emptied and
// bounded to `limit` entries.
void fresh_caches(int nflag, size_t limit)
{
    dissect_options_defaults(gndo);
    gndo->ndo_nflag = nflag;
    if (gndo->ndo_printf == nullptr)
        gndo->ndo_printf = wirelens_printf;
    addrtoname_set_limit(limit);
}

class NameCaches : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override { fresh_caches(1, 2); }
    void TearDown() override { addrtoname_set_limit(0); }

    // The text of key i, in a packet of its own.
    const char *alone(unsigned i)
    {
        addrtoname_next_packet();
        return in_packet(i);
    }
    const char *in_packet(unsigned i)
    {
        const Kind &k = GetParam();
        // The capture ends with the key, so that the sanitizer sees any
        // read past it.
        bytes key = k.key(i);
        gndo->ndo_snapend = key.data() + key.size();
        const char *s = k.lookup(key);
        EXPECT_EQ(std::string(s), k.text(i)) << k.name << " key " << i;
        return s;
    }
};

TEST_P(NameCaches, OldestGivesWayWhenFull)
{
    // 1 and 2 fill the cache and keep their texts.
    const char *one = alone(1);
    const char *two = alone(2);
    EXPECT_EQ(alone(1), one);
    EXPECT_EQ(alone(2), two);
    // 3 takes the place of the oldest, 1 (though 1 was asked for more
    // lately than 2, it was made first): 1's entry now holds 3.
    const char *three = alone(3);
    EXPECT_EQ(three, one);
    EXPECT_EQ(alone(2), two);
    // 1 is made again, in the place of 2, and has its text again.
    const char *again = alone(1);
    EXPECT_EQ(again, two);
    EXPECT_EQ(alone(3), three);
    EXPECT_EQ(alone(1), again);
}

TEST_P(NameCaches, TextsOfThePacketStayUntilTheNext)
{
    alone(1);
    const char *two = alone(2);
    // A packet that has the oldest, 1, and then a new key: the new one takes
    // the place of 2, not of the 1 this packet holds.
    addrtoname_next_packet();
    const char *one = in_packet(1);
    const char *three = in_packet(3);
    EXPECT_EQ(three, two);
    EXPECT_EQ(std::string(one), GetParam().text(1));

    // A packet of more new keys than the bound: every text stays as it was
    // handed out until the packet ends.
    addrtoname_next_packet();
    std::vector<const char *> held;
    for (unsigned i = 10; i < 20; i++)
        held.push_back(in_packet(i));
    for (unsigned i = 10; i < 20; i++) {
        EXPECT_EQ(std::string(held[i - 10]), GetParam().text(i));
        EXPECT_EQ(in_packet(i), held[i - 10]);
    }
    // Later packets reuse the entries again, the oldest first.
    EXPECT_EQ(alone(30), held[0]);
}

TEST_P(NameCaches, ManyKeysSharingTheirLowBits)
{
    // Keys that all shared one chain when chains were chosen by their low
    // bits, through a cache of eight: each new key makes an old one give way
    // out of chains that now hold several keys, and every text stays right.
    addrtoname_set_limit(8);
    for (unsigned i = 0; i < 2000; i++) {
        addrtoname_next_packet();
        in_packet(i);
        if (i >= 5)
            in_packet(i - 5);  // still cached
        if (i >= 50)
            in_packet(i - 50);  // long gone: made again
        in_packet(i);
    }
}

INSTANTIATE_TEST_SUITE_P(Caches, NameCaches, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind> &i) { return std::string(i.param.name); });

class NameCacheBuiltins : public ::testing::Test {
  protected:
    void TearDown() override { addrtoname_set_limit(0); }
};

// The names loaded at start come back after giving way.
TEST_F(NameCacheBuiltins, BuiltInNamesAfterGivingWay)
{
    fresh_caches(0, 1);
    init_addrtoname(0, 0);
    const u_char bcast[6] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    const u_char cisco[6] = {0x00, 0x00, 0x0c, 0x12, 0x34, 0x56};
    const u_char cdp[5] = {0x00, 0x00, 0x0c, 0x20, 0x00};
    const u_char snap_ip[5] = {0x00, 0x00, 0x00, 0x08, 0x00};
    const u_char other[5] = {0x00, 0x00, 0x0c, 0x20, 0x04};
    std::string ip = etherproto_string(0x0800);
    // Without an ethers database the built-in names and the OUI stand.
    const bool no_ethers = access("/etc/ethers", F_OK) != 0;
    for (int round = 0; round < 3; round++) {
        addrtoname_next_packet();
        if (no_ethers) {
            EXPECT_EQ(std::string(etheraddr_string(bcast)), "Broadcast");
        }
        addrtoname_next_packet();
        if (no_ethers) {
            EXPECT_EQ(std::string(etheraddr_string(cisco)), "00:00:0c:12:34:56 (oui Cisco)");
        }
        addrtoname_next_packet();
        EXPECT_EQ(std::string(protoid_string(cdp)), "CiscoCDP");
        addrtoname_next_packet();
        EXPECT_EQ(std::string(protoid_string(snap_ip)), ip);
        addrtoname_next_packet();
        EXPECT_EQ(std::string(protoid_string(other)), "0:0:c:20:4");
    }
}

// A line of two addresses, both new, in a cache bounded to one entry: each
// prints as itself.
TEST_F(NameCacheBuiltins, TwoNewAddressesInOneLine)
{
    fresh_caches(1, 1);
    auto udp = [](unsigned src, unsigned dst) {
        u_char p[28] = {0x45, 0, 0, 28, 0, 0, 0x40, 0, 64, 17, 0, 0};
        for (int i = 0; i < 4; i++) {
            p[12 + i] = (u_char)(src >> (24 - 8 * i));
            p[16 + i] = (u_char)(dst >> (24 - 8 * i));
        }
        p[20] = 0x13, p[21] = 0x88, p[22] = 0, p[23] = 9, p[24] = 0, p[25] = 8;
        addrtoname_next_packet();
        return capture_stdout([&] {
            gndo->ndo_snapend = p + sizeof(p);
            ip_print(gndo, p, sizeof(p));
        });
    };
    EXPECT_EQ(udp(0x0a000001, 0x0a000002).substr(0, 28), "IP 10.0.0.1.5000 > 10.0.0.2.");
    EXPECT_EQ(udp(0x0a000003, 0x0a000004).substr(0, 28), "IP 10.0.0.3.5000 > 10.0.0.4.");
    EXPECT_EQ(udp(0x0a000004, 0x0a000001).substr(0, 28), "IP 10.0.0.4.5000 > 10.0.0.1.");
    EXPECT_EQ(udp(0x0a000002, 0x0a000002).substr(0, 28), "IP 10.0.0.2.5000 > 10.0.0.2.");
}

}  // namespace
