// Unit tests of the ForCES printer, called directly on byte buffers (the
// golden cases reach it through SCTP).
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

void u8(bytes &b, unsigned v) { b.push_back((u_char)v); }
void u16(bytes &b, unsigned v) { u8(b, v >> 8); u8(b, v & 0xff); }
void u32(bytes &b, unsigned v) { u16(b, v >> 16); u16(b, v & 0xffff); }
void append(bytes &b, const bytes &more) { b.insert(b.end(), more.begin(), more.end()); }

// A message: the 24-byte header (version 1, the length in words) and the TLVs.
bytes message(unsigned tom, const bytes &tlvs, unsigned sid = 0x40000001, unsigned did = 1,
              int words = -1)
{
    bytes b;
    u8(b, 0x10);
    u8(b, tom);
    u16(b, words >= 0 ? (unsigned)words : (unsigned)(24 + tlvs.size()) / 4);
    u32(b, sid);
    u32(b, did);
    u32(b, 0);
    u32(b, 2);  // correlator
    u32(b, 0);  // flags
    append(b, tlvs);
    return b;
}

bytes tlv(unsigned type, const bytes &data, int len = -1)
{
    bytes b;
    u16(b, type);
    u16(b, len >= 0 ? (unsigned)len : (unsigned)(4 + data.size()));
    append(b, data);
    while (b.size() % 4)
        u8(b, 0);
    return b;
}

bytes lfbselect(unsigned cls, unsigned inst, const bytes &ops)
{
    bytes d;
    u32(d, cls);
    u32(d, inst);
    append(d, ops);
    return tlv(0x1000, d);
}

// PATH-DATA: flags, ids, then what follows.
bytes pathdata(unsigned flags, std::vector<unsigned> ids, const bytes &rest)
{
    bytes d;
    u16(d, flags);
    u16(d, (unsigned)ids.size());
    for (unsigned id : ids)
        u32(d, id);
    append(d, rest);
    return tlv(0x110, d);
}

// The error dump of the whole message, 16 bytes a line.
std::string dump(const bytes &b)
{
    std::string s;
    char buf[16];
    for (size_t off = 0; off < b.size(); off += 16) {
        snprintf(buf, sizeof(buf), "0x%04x: ", (unsigned)off);
        s += std::string("\n\t[") + buf;
        for (size_t i = off; i < b.size() && i < off + 16; i += 2) {
            if (i + 1 < b.size() && i + 1 < off + 16)
                snprintf(buf, sizeof(buf), " %02x%02x", b[i], b[i + 1]);
            else
                snprintf(buf, sizeof(buf), " %02x", b[i]);
            s += buf;
        }
    }
    return s + "\n\t]";
}

std::string run(const bytes &b, int vflag, size_t len = (size_t)-1)
{
    std::unique_ptr<u_char[]> copy(new u_char[b.empty() ? 1 : b.size()]);
    if (!b.empty())
        memcpy(copy.get(), b.data(), b.size());
    dissect_options_defaults(gndo);
    gndo->ndo_vflag = vflag;
    gndo->ndo_snapend = copy.get() + b.size();
    return capture_stdout([&] { forces_print(copy.get(), len == (size_t)-1 ? (u_int)b.size() : (u_int)len); });
}

TEST(ForcesPrint, HeartBeatWithoutTlvs)
{
    bytes m = message(15, {}, 1, 0x40000001);
    EXPECT_EQ(run(m, 0), "\n\tForCES HeartBeat \n");
    EXPECT_EQ(run(m, 1), "\n\tForCES HeartBeat "
                         "\n\tForCES Version 1 len 24B flags 0x00000000 "
                         "\n\tSrcID 0x1(FE) DstID 0x40000001(CE) Correlator 0x2\n");
}

TEST(ForcesPrint, HeartBeatWithATlvIsIllegal)
{
    bytes m = message(15, tlv(0x1, bytes(4, 0)));
    EXPECT_EQ(run(m, 0), "\n\tForCES HeartBeat <0x1>Illegal Top level TLV!\n" + dump(m));
}

TEST(ForcesPrint, MessageTypes)
{
    bytes m7 = message(7, {});
    EXPECT_EQ(run(m7, 0), "Invalid ForCES message type 7\n" + dump(m7));
    bytes m16 = message(16, {});
    EXPECT_EQ(run(m16, 0), "Invalid ForCES message type 16\n" + dump(m16));
    bytes m18 = message(18, {});
    EXPECT_EQ(run(m18, 0), "\n\tUnknown ForCES message type=0x12" + dump(m18));
}

TEST(ForcesPrint, LengthMustMatchTheChunk)
{
    bytes m = message(15, {}, 0x40000001, 1, 7);
    EXPECT_EQ(run(m, 0), "\n\tForCES HeartBeat Illegal ForCES pkt len - min 24, total recvd 24, "
                         "advertised 28 " + dump(m));
    EXPECT_EQ(run(bytes(m.begin(), m.begin() + 20), 0), "[|forces]");
}

TEST(ForcesPrint, FlagsAtDoubleVerbose)
{
    bytes m = message(15, {});
    m[20] = 0x40 | 0x10;  // SuccessACK, priority 2
    m[21] = 0x60;         // execute-all-or-none, 2PC transaction
    EXPECT_EQ(run(m, 2), "\n\tForCES HeartBeat "
                         "\n\tForCES Version 1 len 24B flags 0x50600000 "
                         "\n\tSrcID 0x40000001(CE) DstID 0x1(FE) Correlator 0x2"
                         "\n\tForCES flags:\n\t  SuccessACK(0x1), prio=2, execute-all-or-none(0x1),"
                         "\n\t  2PCtransaction(0x1), StartofTransaction(0x0)\n"
                         "\t  Extra flags: rsv(b5-7) 0x0 rsv(b13-31) 0x0\n\n");
}

TEST(ForcesPrint, ConfigWithAGetOperationIsInvalid)
{
    bytes op = tlv(7, pathdata(0, {5}, {}));
    bytes m = message(3, lfbselect(1, 1, op));
    EXPECT_EQ(run(m, 3).substr(run(m, 3).find("\tLFBselect")),
              "\tLFBselect TLV, length 28 (data length 24 Bytes)"
              "\n         FEObj LFB(Classid 1) instance 1\n"
              "\t\tINValid oper-TLV type 0x7 length 16 for this ForCES message\n"
              "\n        Data[\n        0x0000:  0110 000c 0000 0001 0000 0005\n        ]\n" +
                  dump(m));
    EXPECT_EQ(run(m, 0), "\n\tForCES Config "
                         "\n\t\tINValid oper-TLV type 0x7 length 16 for this ForCES message\n" +
                             dump(m));
}

TEST(ForcesPrint, ReservedResultCode)
{
    bytes result;
    u8(result, 0x1e);
    bytes op = tlv(3, pathdata(0, {}, tlv(0x114, result, 8)));
    bytes m = message(19, lfbselect(1, 1, op));
    EXPECT_EQ(run(m, 0), "\n\tForCES Config Response illegal reserved result code: 0x1e!\n" + dump(m));
}

TEST(ForcesPrint, SetResultAtTripleVerbose)
{
    bytes result;
    u8(result, 0);
    bytes op = tlv(3, pathdata(0, {1, 2}, tlv(0x114, result, 8)));
    bytes m = message(19, lfbselect(2, 3, op));
    std::string out = run(m, 3);
    EXPECT_NE(out.find("\n         FEProtoObj LFB(Classid 2) instance 3\n"
                       "          Oper TLV  SetResp(0x3) length 28\n"
                       "           PATH-DATA TLV, length 24 (data encapsulated 20 Bytes)"
                       "\n            Pathdata: Flags 0x0 ID count 2\n"
                       "            ID#01: 1\n            ID#02: 2\n"
                       "              RESULT TLV (Length 8 DataLen 4 Bytes)\n"
                       "                Result: SUCCESS (code 0x0)\n"),
              std::string::npos)
        << out;
}

TEST(ForcesPrint, PaddingMissing)
{
    bytes full = {0x01, 0x02};
    bytes content;
    u16(content, 0x112);
    u16(content, 6);
    append(content, full);
    bytes op = tlv(1, pathdata(0, {}, content));
    bytes m = message(3, lfbselect(1, 1, op));
    EXPECT_EQ(run(m, 0), "\n\tForCES Config data padding missing Outstanding bytes 6 for TLV "
                         "type 0x112 TLV len 6\n" + dump(m));
}

TEST(ForcesPrint, OperationNumbersBeyondTheMaskAreInvalid)
{
    // Operation 0x30 would shift past the mask's width.
    bytes op = tlv(0x30, pathdata(0, {5}, {}));
    bytes m = message(3, lfbselect(1, 1, op));
    EXPECT_EQ(run(m, 0), "\n\tForCES Config "
                         "\n\t\tINValid oper-TLV type 0x30 length 16 for this ForCES message\n" +
                             dump(m));
}

TEST(ForcesPrint, UnknownLfbClassHasAName)
{
    bytes op = tlv(1, pathdata(0, {5}, {}));
    bytes m = message(3, lfbselect(0x12345678, 1, op));
    EXPECT_NE(run(m, 3).find("Unknown LFB(Classid 12345678) instance 1\n"), std::string::npos);
}

TEST(ForcesPrint, NestedPathDataIsCapped)
{
    bytes inner = pathdata(0, {}, {});
    for (int i = 0; i < 40; i++)
        inner = pathdata(0, {}, inner);
    bytes m = message(3, lfbselect(1, 1, tlv(1, inner)));
    EXPECT_EQ(run(m, 0), "\n\tForCES Config [|forces]" + dump(m));
}

TEST(ForcesPrint, CutAnywhere)
{
    bytes result;
    u8(result, 0);
    bytes op = tlv(3, pathdata(0, {1, 2}, tlv(0x114, result, 8)));
    bytes m = message(19, lfbselect(2, 3, op));
    for (size_t cut = 0; cut < m.size(); cut++)
        for (int v = 0; v <= 4; v++)
            run(bytes(m.begin(), m.begin() + cut), v, m.size());
}

}  // namespace
