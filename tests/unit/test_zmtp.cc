// Unit tests of ZMTP/1.0 carried in PGM datagrams, called directly on byte
// buffers (the PGM printer that hands them over is not part of this test).
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>
#include "capture.h"

#include "interface.h"
#include "print.h"

namespace {

typedef std::vector<u_char> bytes;

// The datagram in an allocation of exactly the captured size.
std::string datagram(const bytes &b, u_int len, int vflag = 0, size_t cut = (size_t)-1)
{
    if (cut > b.size())
        cut = b.size();
    std::unique_ptr<u_char[]> copy(new u_char[cut ? cut : 1]);
    memcpy(copy.get(), b.data(), cut);
    dissect_options_defaults(gndo);
    gndo->ndo_nflag = 1;
    gndo->ndo_vflag = vflag;
    gndo->ndo_snapend = copy.get() + cut;
    return capture_stdout([&] { zmtp1_print_datagram(copy.get(), len); });
}

TEST(Zmtp1Datagram, OffsetZeroThenFrames)
{
    bytes b = {0x00, 0x00, 0x03, 0x01, 'h', 'i'};
    EXPECT_EQ(datagram(b, 6), "\n\t frame offset 0x0000\n\t frame flags+body  (8-bit) length 3, flags 0x01");
}

TEST(Zmtp1Datagram, IntermediatePartBeforeFrame)
{
    bytes b = {0x00, 0x02, 'a', 'b', 0x02, 0x00, 'c'};
    EXPECT_EQ(datagram(b, 7),
              "\n\t frame offset 0x0002\n\t frame intermediate part, 2 bytes"
              "\n\t frame flags+body  (8-bit) length 2, flags 0x00");
}

TEST(Zmtp1Datagram, OffsetFFFFIsAllIntermediate)
{
    bytes b = {0xff, 0xff, 1, 2, 3, 4, 5};
    EXPECT_EQ(datagram(b, 7), "\n\t frame offset 0xffff\n\t frame intermediate part, 5 bytes");
}

TEST(Zmtp1Datagram, OneByteIntermediatePartHasNoDump)
{
    bytes b = {0xff, 0xff, 'x'};
    EXPECT_EQ(datagram(b, 3, 1), "\n\t frame offset 0xffff\n\t frame intermediate part, 1 bytes");
}

TEST(Zmtp1Datagram, OffsetBeyondLength)
{
    bytes b = {0x00, 0x09, 1, 2};
    EXPECT_EQ(datagram(b, 4),
              "\n\t frame offset 0x0009 (exceeds datagram declared length) [|zmtp1]");
}

TEST(Zmtp1Datagram, LengthBelowTwoIsTruncation)
{
    // The PGM length can claim less than the offset field itself.
    bytes b = {0x00, 0x00, 0x01, 0x00};
    EXPECT_EQ(datagram(b, 1), " [|zmtp1]");
    EXPECT_EQ(datagram(b, 0), " [|zmtp1]");
}

TEST(Zmtp1Datagram, IntermediatePartCutByCapture)
{
    bytes b = {0x00, 0x06, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(datagram(b, 8, 0, 5),
              "\n\t frame offset 0x0006\n\t frame intermediate part, 6 bytes (3 captured)");
}

}  // namespace
