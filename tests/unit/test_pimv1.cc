// Unit tests of the PIM version 1 printer, called directly with the IGMP
// message (IGMP hands it type 0x14).
#include <gtest/gtest.h>

#include <string.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "capture.h"

#include "interface.h"
#include "print.h"

namespace {

typedef std::vector<u_char> bytes;

// An IGMP header of type 0x14 with the PIM type and version, then `body`
// from byte 8.
bytes msg(int type, int version, std::initializer_list<int> body)
{
    bytes b = {0x14, (u_char)type, 0, 0, (u_char)(version << 4), 0, 0, 0};
    for (int x : body)
        b.push_back((u_char)x);
    return b;
}

std::string pimv1(const bytes &b, int vflag, size_t cut = (size_t)-1)
{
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
    return capture_stdout([&] { pimv1_print(p, (u_int)b.size()); });
}

// Join/Prune body: upstream 10.0.0.1, hold time, one group 224.1.1.1 with
// the given mask, the joined and pruned counts and the sources.
bytes join_prune(int hold, int mask3, int njoin, int nprune, std::initializer_list<int> sources)
{
    bytes b = msg(3, 1, {10, 0, 0, 1, 0, 0, hold >> 8, hold & 0xff, 0, 0, 0, 1, 224, 1, 1, 1, 255, 255, 255, mask3,
                         0, njoin, 0, nprune});
    for (int x : sources)
        b.push_back((u_char)x);
    return b;
}

}  // namespace

TEST(Pimv1, QueryModeHoldAndVersion)
{
    bytes q = msg(0, 1, {0x10, 0, 0, 105});
    EXPECT_EQ(pimv1(q, 0), " Query Sparse-mode");
    EXPECT_EQ(pimv1(q, 1), " Query Sparse-mode (Hold-time 1m45s)");
    EXPECT_EQ(pimv1(msg(0, 2, {0x30, 0, 0, 0}), 0), " Query mode-3 [v2]");
    // The hold time is cut: no version text after the marker.
    EXPECT_EQ(pimv1(msg(0, 2, {0x20, 0, 0, 60}), 1, 11), " Query Sparse-Dense-mode[|pim]");
}

TEST(Pimv1, RegisterAndRegisterStop)
{
    bytes r = msg(1, 1, {0x45, 0, 0, 20, 0, 0, 0, 0, 64, 17, 0, 0, 10, 1, 1, 1, 224, 1, 1, 1});
    EXPECT_EQ(pimv1(r, 0), " Register for 10.1.1.1 > 224.1.1.1");
    EXPECT_EQ(pimv1(r, 0, r.size() - 1), " Register[|pim]");
    EXPECT_EQ(pimv1(msg(2, 1, {224, 1, 1, 1, 10, 1, 1, 1}), 0), " Register-Stop for 224.1.1.1 > 10.1.1.1");
}

TEST(Pimv1, JoinPruneShortForm)
{
    bytes j = join_prune(180, 255, 1, 0, {0x01, 0x60, 10, 1, 1, 1});
    EXPECT_EQ(pimv1(j, 0), " Join/Prune");
    EXPECT_EQ(pimv1(j, 1), " Join/Prune RPF 10.0.0.1 Join (10.1.1.1/32, 224.1.1.1) Sparse RP");
    bytes p = join_prune(210, 0, 0, 1, {0x00, 0xa0, 10, 1, 1, 1});
    EXPECT_EQ(pimv1(p, 1), " Join/Prune RPF 10.0.0.1 Hold 3m30sPrune (10.1.1.1/32, 224.1.1.1/255.255.255.0) Dense WC SPT");
}

TEST(Pimv1, JoinPruneLongForm)
{
    bytes j = join_prune(180, 0, 1, 1, {0x01, 0x20, 10, 1, 1, 1, 0x00, 0xd8, 10, 1, 1, 2});
    EXPECT_EQ(pimv1(j, 1), " Join/Prune Upstream Nbr: 10.0.0.1 Hold time: 3m");
    EXPECT_EQ(pimv1(j, 2),
              " Join/Prune\n Upstream Nbr: 10.0.0.1\n Hold time: 3m"
              "\n\tGroup: 224.1.1.1/255.255.255.0 joined: 1 pruned: 1"
              "\n\tJoin  Sparse SPT 10.1.1.1/32"
              "\n\tPrune Dense WC RP 10.1.1.2/24");
    EXPECT_EQ(pimv1(j, 2, j.size() - 1),
              " Join/Prune\n Upstream Nbr: 10.0.0.1\n Hold time: 3m"
              "\n\tGroup: 224.1.1.1/255.255.255.0 joined: 1 pruned: 1"
              "\n\tJoin  Sparse SPT 10.1.1.1/32[|pim]");
}

TEST(Pimv1, RpReachableAssertModeAndOthers)
{
    bytes rp = msg(4, 1, {224, 1, 1, 1, 255, 255, 255, 255, 10, 0, 0, 7, 0, 0, 0, 60});
    EXPECT_EQ(pimv1(rp, 0), " RP-reachable");
    EXPECT_EQ(pimv1(rp, 1), " RP-reachable group 224.1.1.1 RP 10.0.0.7 hold 1m");
    bytes as = msg(5, 1, {224, 1, 1, 1, 255, 255, 255, 0, 10, 1, 1, 1, 0x80, 0, 0, 5, 0, 0, 0, 10});
    EXPECT_EQ(pimv1(as, 0), " Assert for 10.1.1.1 > 224.1.1.1/255.255.255.0 RP-tree pref 5 metric 10");
    EXPECT_EQ(pimv1(msg(6, 1, {}), 0), " Graft");
    EXPECT_EQ(pimv1(msg(7, 1, {}), 0), " Graft-ACK");
    EXPECT_EQ(pimv1(msg(8, 1, {}), 0), " Mode");
    EXPECT_EQ(pimv1(msg(9, 1, {}), 0), " [type 9]");
    EXPECT_EQ(pimv1(msg(8, 1, {}), 0, 1), "[|pim]");
    EXPECT_EQ(pimv1(msg(8, 1, {}), 0, 0), "");
}

TEST(Pimv1, EveryCutOfEveryMessageStaysInside)
{
    const bytes all[] = {
        msg(0, 1, {0x10, 0, 0, 105}),
        msg(1, 1, {0x45, 0, 0, 20, 0, 0, 0, 0, 64, 17, 0, 0, 10, 1, 1, 1, 224, 1, 1, 1}),
        join_prune(180, 255, 1, 0, {0x01, 0x60, 10, 1, 1, 1}),
        join_prune(180, 0, 2, 1, {0x01, 0x20, 10, 1, 1, 1, 0x01, 0x20, 10, 1, 1, 3, 0x00, 0xd8, 10, 1, 1, 2}),
        msg(4, 1, {224, 1, 1, 1, 255, 255, 255, 255, 10, 0, 0, 7, 0, 0, 0, 60}),
        msg(5, 1, {224, 1, 1, 1, 255, 255, 255, 0, 10, 1, 1, 1, 0x80, 0, 0, 5, 0, 0, 0, 10}),
    };
    for (const bytes &b : all)
        for (size_t cut = 0; cut <= b.size(); cut++)
            for (int v = 0; v <= 2; v++)
                pimv1(b, v, cut);
}
