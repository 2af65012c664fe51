// The TCP conversation tables' bound: with the tables made small, the oldest
// conversation is dropped for a new one and its later segments print
// absolute sequence numbers; the others keep their relative ones.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "capture.h"
#include "interface.h"
#include "print.h"
#include "inet/tcp.h"

namespace {

typedef std::vector<u_char> bytes;

void put16(bytes &b, unsigned v)
{
    b.push_back((u_char)(v >> 8));
    b.push_back((u_char)v);
}
void put32(bytes &b, unsigned v)
{
    put16(b, v >> 16);
    put16(b, v & 0xffff);
}

// An ACK segment with 10 bytes of data from port `sport` of host 10.0.0.h
// (2001:db8::h for IPv6) to port 80 of 10.0.0.100.
bytes segment(bool v6, unsigned h, unsigned sport, unsigned seq, unsigned ack)
{
    bytes b;
    const unsigned tcplen = 20 + 10;
    if (v6) {
        put32(b, 0x60000000);
        put16(b, tcplen);
        b.push_back(6);
        b.push_back(64);
        u_char a[16] = {0x20, 0x01, 0x0d, 0xb8};
        a[15] = (u_char)h;
        b.insert(b.end(), a, a + 16);
        a[15] = 100;
        b.insert(b.end(), a, a + 16);
    } else {
        b.push_back(0x45);
        b.push_back(0);
        put16(b, 20 + tcplen);
        put32(b, 0);
        b.push_back(64);
        b.push_back(6);
        put16(b, 0);
        put32(b, 0x0a000000 | h);
        put32(b, 0x0a000064);
    }
    put16(b, sport);
    put16(b, 80);
    put32(b, seq);
    put32(b, ack);
    b.push_back(5 << 4);
    b.push_back(0x10);  // ACK
    put16(b, 1000);
    put32(b, 0);
    for (int i = 0; i < 10; i++)
        b.push_back(0);
    return b;
}

// The "seq ..." part of what one segment prints.
std::string seq_text(bool v6, unsigned h, unsigned seq, unsigned ack)
{
    bytes pkt = segment(v6, h, 40000 + h, seq, ack);
    std::string out = capture_stdout([&] {
        gndo->ndo_snapend = pkt.data() + pkt.size();
        if (v6)
            ip6_print(gndo, pkt.data(), (u_int)pkt.size());
        else
            ip_print(gndo, pkt.data(), (u_int)pkt.size());
    });
    size_t at = out.find("seq ");
    size_t end = out.find(", win");
    return at == std::string::npos || end == std::string::npos ? out : out.substr(at, end - at);
}

class TcpTable : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override
    {
        dissect_options_defaults(gndo);
        gndo->ndo_nflag = 1;
    }
    void TearDown() override { tcp_seq_set_limit(0); }
};

TEST_P(TcpTable, OldestConversationDroppedWhenFull)
{
    bool v6 = GetParam();
    tcp_seq_set_limit(2);
    // Conversations 1 and 2 fill the table; their first segments print
    // absolute numbers, their next ones relative numbers.
    EXPECT_EQ(seq_text(v6, 1, 1000, 5000), "seq 1000:1010, ack 5000");
    EXPECT_EQ(seq_text(v6, 2, 7000, 9000), "seq 7000:7010, ack 9000");
    EXPECT_EQ(seq_text(v6, 1, 1010, 5000), "seq 10:20, ack 1");
    EXPECT_EQ(seq_text(v6, 2, 7010, 9000), "seq 10:20, ack 1");
    // Conversation 3 takes the place of the oldest, 1 (though 1 was seen
    // more lately than 2 it began first).
    EXPECT_EQ(seq_text(v6, 3, 3000, 4000), "seq 3000:3010, ack 4000");
    EXPECT_EQ(seq_text(v6, 2, 7020, 9000), "seq 20:30, ack 1");
    EXPECT_EQ(seq_text(v6, 3, 3010, 4000), "seq 10:20, ack 1");
    // 1 is new again and starts afresh, dropping 2 in its turn.
    EXPECT_EQ(seq_text(v6, 1, 1020, 5000), "seq 1020:1030, ack 5000");
    EXPECT_EQ(seq_text(v6, 1, 1030, 5000), "seq 10:20, ack 1");
    EXPECT_EQ(seq_text(v6, 2, 7030, 9000), "seq 7030:7040, ack 9000");
    EXPECT_EQ(seq_text(v6, 3, 3020, 4000), "seq 3020:3030, ack 4000");
}

TEST_P(TcpTable, NothingDroppedBelowTheBound)
{
    bool v6 = GetParam();
    tcp_seq_set_limit(0);
    // More conversations than the first bucket array holds: all keep their
    // entries through the table's growth.
    const unsigned n = 3000;
    for (unsigned i = 0; i < n; i++) {
        bytes pkt = segment(v6, i % 250 + 1, 1024 + i, 100000 + i, 200000 + i);
        capture_stdout([&] {
            gndo->ndo_snapend = pkt.data() + pkt.size();
            if (v6)
                ip6_print(gndo, pkt.data(), (u_int)pkt.size());
            else
                ip_print(gndo, pkt.data(), (u_int)pkt.size());
        });
    }
    for (unsigned i = 0; i < n; i += 97) {
        bytes pkt = segment(v6, i % 250 + 1, 1024 + i, 100000 + i + 10, 200000 + i);
        std::string out = capture_stdout([&] {
            gndo->ndo_snapend = pkt.data() + pkt.size();
            if (v6)
                ip6_print(gndo, pkt.data(), (u_int)pkt.size());
            else
                ip_print(gndo, pkt.data(), (u_int)pkt.size());
        });
        EXPECT_NE(out.find("seq 10:20, ack 1,"), std::string::npos) << i << ": " << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, TcpTable, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "IPv6" : "IPv4"; });

}  // namespace
