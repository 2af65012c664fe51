// Unit tests of the DVMRP printer, called directly with the IGMP message
// (IGMP hands it types 0x13).
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "capture.h"

#include "interface.h"
#include "print.h"

namespace {

typedef std::vector<u_char> bytes;

bytes msg(int code, std::initializer_list<int> hdr4, std::initializer_list<int> body)
{
    bytes b = {0x13, (u_char)code, 0, 0};
    for (int x : hdr4)
        b.push_back((u_char)x);
    for (int x : body)
        b.push_back((u_char)x);
    return b;
}

// The printer over the first `cut` bytes, in an allocation of exactly that size.
std::string dvmrp(const bytes &b, int vflag, size_t cut = (size_t)-1, u_int len = 0)
{
    if (len == 0)
        len = (u_int)b.size();
    if (cut == (size_t)-1)
        cut = b.size();
    std::unique_ptr<u_char[]> copy(new u_char[cut ? cut : 1]);
    if (cut)
        memcpy(copy.get(), b.data(), cut);
    dissect_options_defaults(gndo);
    gndo->ndo_nflag = 1;
    gndo->ndo_vflag = vflag;
    gndo->ndo_snapend = copy.get() + cut;
    const u_char *p = copy.get();
    return capture_stdout([&] { dvmrp_print(p, len); });
}

const bytes probe = msg(1, {0, 0, 0, 0}, {1, 2, 3, 4, 10, 0, 0, 1, 10, 0, 0, 2});

}  // namespace

TEST(Dvmrp, ProbeByVerbosity)
{
    EXPECT_EQ(dvmrp(probe, 0), " Probe");
    EXPECT_EQ(dvmrp(probe, 1), " Probe genid 16909060");
    EXPECT_EQ(dvmrp(probe, 2), " Probe\n\tgenid 16909060\n\tneighbor 10.0.0.1\n\tneighbor 10.0.0.2");
}

TEST(Dvmrp, ProbeNeighboursOnlyWhileWholeOnesRemain)
{
    // Two bytes after the generation ID are no neighbour.
    EXPECT_EQ(dvmrp(msg(1, {0, 0, 0, 0}, {0, 0, 0, 9, 10, 0}), 2), " Probe\n\tgenid 9");
    // A neighbour cut by the capture ends the message as truncated.
    EXPECT_EQ(dvmrp(probe, 2, probe.size() - 2), " Probe\n\tgenid 16909060\n\tneighbor 10.0.0.1[|dvmrp]");
    // A body shorter than the generation ID.
    EXPECT_EQ(dvmrp(msg(1, {0, 0, 0, 0}, {0, 0, 0}), 1, 11), " Probe[|dvmrp]");
}

TEST(Dvmrp, ReportOnlyAtVeryVerbose)
{
    bytes r = msg(2, {0, 0, 0, 0}, {255, 255, 0, 10, 1, 2, 0x81, 0, 0, 0, 10, 0x85});
    EXPECT_EQ(dvmrp(r, 1), " Report");
    EXPECT_EQ(dvmrp(r, 2), " Report\n\tMask 255.255.255.0\n\t  10.1.2.0 metric 1\n\tMask 255.0.0.0\n\t  10.0.0.0 metric 5");
    // The stated length ends inside a route whose bytes were captured.
    bytes t = msg(2, {0, 0, 0, 0}, {255, 0, 0, 10, 1, 0x81});
    EXPECT_EQ(dvmrp(t, 2, t.size(), (u_int)t.size() - 1), " Report\n\tMask 255.255.0.0\n\t  [Truncated Report]");
    // The capture ends inside a route.
    EXPECT_EQ(dvmrp(t, 2, t.size() - 1), " Report\n\tMask 255.255.0.0 [|]");
}

TEST(Dvmrp, Neighbors2VersionAndFlags)
{
    bytes n = msg(6, {0, 0, 10, 3}, {10, 0, 0, 1, 1, 2, 0x13, 1, 10, 0, 0, 2});
    EXPECT_EQ(dvmrp(n, 0), " Neighbors2 (v 3.10): [10.0.0.1 -> 10.0.0.2 (1/2/tunnel/srcrt/down)]");
    bytes m = msg(6, {0, 0, 0, 1}, {10, 0, 0, 1, 1, 2, 0x60, 2, 10, 0, 0, 2});
    EXPECT_EQ(dvmrp(m, 0), " Neighbors2 (v 1.0): [10.0.0.1 -> 10.0.0.2 (1/2/querier/disabled)] [|]");
}

TEST(Dvmrp, OldNeighborsPruneGraft)
{
    EXPECT_EQ(dvmrp(msg(4, {0, 0, 0, 0}, {10, 0, 0, 1, 1, 2, 1, 10, 0, 0, 2}), 0),
              " Neighbors(old) [10.0.0.1 -> 10.0.0.2, (1/2)]");
    bytes prune = msg(7, {0, 0, 0, 0}, {10, 0, 0, 1, 224, 1, 1, 1, 0, 0, 0x1c, 0x20});
    EXPECT_EQ(dvmrp(prune, 0), " Prune src 10.0.0.1 grp 224.1.1.1 timer 2h");
    bytes graft = msg(8, {0, 0, 0, 0}, {10, 0, 0, 1, 224, 1, 1, 1});
    EXPECT_EQ(dvmrp(graft, 0), " Graft src 10.0.0.1 grp 224.1.1.1");
    EXPECT_EQ(dvmrp(graft, 0, graft.size() - 1), " Graft[|dvmrp]");
    EXPECT_EQ(dvmrp(msg(9, {0, 0, 0, 0}, {10, 0, 0, 1, 224, 1, 1, 1}), 0), " Graft-ACK src 10.0.0.1 grp 224.1.1.1");
    EXPECT_EQ(dvmrp(msg(12, {0, 0, 0, 0}, {}), 0), " [type 12]");
    EXPECT_EQ(dvmrp(msg(3, {0, 0, 0, 0}, {}), 0), " Ask-neighbors(old)");
    EXPECT_EQ(dvmrp(msg(5, {0, 0, 0, 0}, {}), 0), " Ask-neighbors2");
}

TEST(Dvmrp, CutHeader)
{
    EXPECT_EQ(dvmrp(probe, 1, 0), "");
    EXPECT_EQ(dvmrp(probe, 1, 1), "[|dvmrp]");
    EXPECT_EQ(dvmrp(msg(6, {0, 0, 10, 3}, {}), 0, 6), " Neighbors2[|dvmrp]");
}

TEST(Dvmrp, EveryCutOfEveryMessageStaysInside)
{
    const bytes all[] = {
        probe,
        msg(2, {0, 0, 0, 0}, {255, 255, 255, 10, 1, 2, 3, 0x01, 10, 1, 2, 4, 0x81}),
        msg(4, {0, 0, 0, 0}, {10, 0, 0, 1, 1, 2, 3, 10, 0, 0, 2, 10, 0, 0, 3}),
        msg(6, {0, 0, 10, 3}, {10, 0, 0, 1, 1, 2, 0x13, 3, 10, 0, 0, 2, 10, 0, 0, 3}),
        msg(7, {0, 0, 0, 0}, {10, 0, 0, 1, 224, 1, 1, 1, 0, 0, 0, 60}),
    };
    for (const bytes &b : all)
        for (size_t cut = 0; cut <= b.size(); cut++)
            for (int v = 0; v <= 2; v++)
                dvmrp(b, v, cut);
}
