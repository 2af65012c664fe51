// Unit tests of the SMB field-descriptor interpreter, its dump and error
// texts, and NetBIOS over IPX, called directly on byte buffers (the golden
// cases reach the rest through TCP, UDP and LLC).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "capture.h"
#include "interface.h"
#include "print.h"
#include "rpc/smb.h"

namespace {

typedef std::vector<u_char> bytes;

bytes text(const char *s, bool nul = true)
{
    bytes b(s, s + strlen(s));
    if (nul)
        b.push_back(0);
    return b;
}
void append(bytes &b, const bytes &more) { b.insert(b.end(), more.begin(), more.end()); }

// An exact-size copy whose end is the end of the capture.
struct buffer {
    std::unique_ptr<u_char[]> mem;
    size_t n;
    explicit buffer(const bytes &b) : mem(new u_char[b.empty() ? 1 : b.size()]), n(b.size())
    {
        if (!b.empty())
            memcpy(mem.get(), b.data(), b.size());
        dissect_options_defaults(gndo);
        gndo->ndo_snapend = mem.get() + n;
        startbuf = mem.get();
        smb_reset_stringlen();
    }
    const u_char *p(size_t off = 0) const { return mem.get() + off; }
    const u_char *end() const { return mem.get() + n; }
};

// Decodes b with fmt from offset off to the end (or to maxlen bytes).
std::string fdata(const bytes &b, const char *fmt, int unicode = 0, size_t off = 0, size_t maxlen = (size_t)-1,
                  const u_char **ret = nullptr)
{
    buffer buf(b);
    const u_char *maxbuf = maxlen == (size_t)-1 ? buf.end() : buf.p(off + maxlen);
    const u_char *r = nullptr;
    std::string out = capture_stdout([&] { r = smb_fdata(buf.p(off), fmt, maxbuf, unicode); });
    if (ret)
        *ret = r == nullptr ? nullptr : (const u_char *)(uintptr_t)(r - buf.p());
    return out;
}

class SmbDescriptors : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};

TEST_F(SmbDescriptors, NumbersAndByteOrder)
{
    EXPECT_EQ(fdata({0x01, 0x02}, "[rd]"), "258 (0x102)");
    EXPECT_EQ(fdata({0x01, 0x02}, "[d]"), "513 (0x201)");
    EXPECT_EQ(fdata({10, 0, 0, 1}, "[b.b.b.b]"), "10 (0xa).0 (0x0).0 (0x0).1 (0x1)");
    EXPECT_EQ(fdata({0xfe, 0xff, 0x01, 0x02, 0x03, 0x04}, "w=[w] W=[W]"), "w=0xFFFE W=0x4030201");
    EXPECT_EQ(fdata({0x01, 0x02, 0x03, 0x04}, "[rW]"), "0x1020304");
    // a 32-bit value with the top bit set prints as a signed number first
    EXPECT_EQ(fdata({0xff, 0xff, 0xff, 0xff}, "[D]"), "-1 (0xffffffff)");
    EXPECT_EQ(fdata({1, 0, 0, 0, 2, 0, 0, 0}, "[L]"), "8589934593 (0x200000001)");
    // M: the first 32-bit word is the high half
    EXPECT_EQ(fdata({1, 0, 0, 0, 2, 0, 0, 0}, "[M]"), "4294967298 (0x100000002)");
    EXPECT_EQ(fdata({0x2a}, "[B]"), "0x2A");
    EXPECT_EQ(fdata({0xde, 0xad}, "[h2]"), "dead");
}

TEST_F(SmbDescriptors, BitsAndAttributes)
{
    EXPECT_EQ(fdata({0x21}, "[a]"), "READONLY ARCHIVE ");
    EXPECT_EQ(fdata({0x10, 0x00}, "[A]"), "DIR ");
    EXPECT_EQ(fdata({0x02}, "[{|SEND_NO_ACK|}]"), "SEND_NO_ACK ");
    EXPECT_EQ(fdata({0x0b}, "[{RECEIVE_CONTINUE|NO_ACK||PIGGYBACK_ACK_INCLUDED|}]"),
              "RECEIVE_CONTINUE NO_ACK PIGGYBACK_ACK_INCLUDED ");
}

TEST_F(SmbDescriptors, DataLeftIsDumpedUnlessHashEnds)
{
    EXPECT_EQ(fdata({1, 0, 0x41, 0x42}, "X=[d]\n"),
              "X=1 (0x1)\nData: (2 bytes)\n[000] 41 42 " + std::string(44, ' ') + "AB \n");
    EXPECT_EQ(fdata({1, 0, 0x41, 0x42}, "X=[d]\n#"), "X=1 (0x1)\n");
    // '|' stops when nothing is left, '%' consumes everything
    EXPECT_EQ(fdata({1, 0}, "X=[d]\n|Y=[d]\n"), "X=1 (0x1)\n");
    EXPECT_EQ(fdata({1, 0, 5, 6}, "X=[d]%\n"), "X=1 (0x1)\n");
}

TEST_F(SmbDescriptors, RepeatAppliesTheRestUntilTheEnd)
{
    EXPECT_EQ(fdata({1, 0, 2, 0, 3, 0}, "N=[d]\n*V=[d]\n"), "N=1 (0x1)\nV=2 (0x2)\nV=3 (0x3)\n");
}

TEST_F(SmbDescriptors, EndOfBufferAndShortPacket)
{
    // the region ends inside a group
    EXPECT_EQ(fdata({1, 0, 2, 0}, "[dd]", 0, 0, 2), "1 (0x1)END OF BUFFER\n");
    // the capture ends inside a field
    const u_char *r = (const u_char *)1;
    EXPECT_EQ(fdata({1, 0, 2}, "[dd]", 0, 0, 8, &r),
              "1 (0x1)\nWARNING: Short packet. Try increasing the snap length\n");
    EXPECT_EQ(r, nullptr);
}

TEST_F(SmbDescriptors, Times)
{
    EXPECT_EQ(fdata({0, 0, 0, 0}, "[T2]"), "NULL\n");
    EXPECT_EQ(fdata({0xff, 0xff, 0xff, 0xff}, "[T1]"), "NULL\n");
    EXPECT_EQ(fdata({0, 0, 0, 0, 0, 0, 0, 0}, "[T3]"), "NULL\n");
    // 2023-11-14 22:13:20 as a DOS time and date, in both halves' orders
    EXPECT_EQ(fdata({0xaa, 0xb1, 0x6e, 0x57}, "[T1]"), "Tue Nov 14 22:13:20 2023\n");
    EXPECT_EQ(fdata({0x6e, 0x57, 0xaa, 0xb1}, "[T2]"), "Tue Nov 14 22:13:20 2023\n");
    // the NT time of 1700000000; the conversion keeps 1.68 s steps
    EXPECT_EQ(fdata({0x00, 0x00, 0x6d, 0xc6, 0x47, 0x17, 0xda, 0x01}, "[T3]"), "Tue Nov 14 22:13:21 2023\n");
    EXPECT_EQ(fdata({0x00, 0x00, 0x26, 0x02}, "[T1]"), "Tue Jan  6 00:00:00 1981\n");
    // a year the date form cannot hold prints the raw value
    EXPECT_EQ(fdata({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "[T3]"), "18446744073709551615\n");
    // T with another number consumes nothing
    EXPECT_EQ(fdata({1, 0}, "[T9d]"), "NULL\n1 (0x1)");
}

TEST_F(SmbDescriptors, Strings)
{
    bytes b = text("abc");
    append(b, {7, 0});
    EXPECT_EQ(fdata(b, "[S] [d]"), "abc 7 (0x7)");
    // Unicode at an odd offset: read from the next byte, and the next field
    // starts after the string
    bytes u = {0xee, 0x00, 'h', 0, 'i', 0, 0, 0, 9, 0};
    EXPECT_EQ(fdata(u, "[S] [d]", 1, 1), "hi 9 (0x9)");
    // a non-ASCII character and a control character become dots
    bytes v = {0x41, 0x30, 0x07, 0x00, 0x42, 0x00, 0, 0};
    EXPECT_EQ(fdata(v, "[S]", 1), "..B");
    // Y and Z want buffer type 4 or 2
    bytes z = {4, 'x', 'y', 0};
    EXPECT_EQ(fdata(z, "[Z]"), "xy");
    // the group gives up; later groups find no data, literal text still prints
    EXPECT_EQ(fdata({3, 'x', 0, 1, 0}, "[Z]\n[d]"), "Error! ASCIIZ buffer of type 3\n");
    // two Unicode Z strings, the second after a pad byte
    bytes zz = {0, 4, 'a', 0, 0, 0, 4, 0xcc, 'b', 0, 0, 0, 4, 'c', 0};
    EXPECT_EQ(fdata(zz, "[Z] [Z] [Y]", 1, 1), "a b c");
}

TEST_F(SmbDescriptors, FixedTextEscapesControlBytes)
{
    // sn stops at a NUL and pads to its width; control bytes are escaped
    EXPECT_EQ(fdata({'a', 0x1b, 'b', 0, 'z', 'z'}, "<[s6]>"), "<a\\0x1bb   >");
    // c uses the length ld remembered, within the capture
    bytes b = {3, 0, 'x', 'y', 'z', 'w'};
    EXPECT_EQ(fdata(b, "[ld]:[c]#"), "3:xyz");
    bytes big = {0xff, 0xff, 'x'};
    EXPECT_EQ(fdata(big, "[ld]:[c]"), "65535:\nWARNING: Short packet. Try increasing the snap length\n");
}

TEST_F(SmbDescriptors, NetbiosNames)
{
    // "FRED" padded with blanks, type 0x20, first-level encoded
    std::string enc;
    const char name[16] = {'F', 'R', 'E', 'D', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x20};
    for (char c : name) {
        enc += (char)('A' + ((u_char)c >> 4));
        enc += (char)('A' + (c & 0xf));
    }
    bytes n = {0x20};
    append(n, bytes(enc.begin(), enc.end()));
    n.push_back(0);
    n.push_back(0x42);
    const std::string fred = "FRED" + std::string(11, ' ') + " NameType=0x20 (Server)";
    EXPECT_EQ(fdata(n, "[n1][B]"), fred + "0x42");
    // a compression pointer to offset 1, and one to offset 0 (invalid)
    bytes p = {0x99};
    append(p, n);
    p.pop_back();
    p.push_back(0xc0);
    p.push_back(0x01);
    EXPECT_EQ(fdata(p, "[n1]", 0, 35), fred);
    p.back() = 0;
    EXPECT_EQ(fdata(p, "[n1]", 0, 35), "\nWARNING: Short packet. Try increasing the snap length\n");
    // a type byte above 0x7f is a type, not a truncation
    bytes t = n;
    t[31] = 'L';
    t[32] = 'P';
    EXPECT_EQ(fdata(t, "[n1]#"), "FRED" + std::string(11, ' ') + " NameType=0xBF (Unknown)");
    // an encoded length of 64 gives an empty name of type 0
    bytes e = {64};
    append(e, bytes(64, 'A'));
    e.push_back(0);
    EXPECT_EQ(fdata(e, "[n1]#"), std::string(15, ' ') + " NameType=0x00 (Workstation)");
    // a raw name: the first 15 bytes and the type byte
    bytes r = text("WORKGROUP      ", false);
    r.push_back(0x1d);
    EXPECT_EQ(fdata(r, "[n2]"), "WORKGROUP" + std::string(6, ' ') + " NameType=0x1D (Master Browser)");
    // a name running past the capture
    bytes s = {0x20, 'E', 'G'};
    EXPECT_EQ(fdata(s, "[n1]"), "\nWARNING: Short packet. Try increasing the snap length\n");
}

TEST_F(SmbDescriptors, PrintDataLayout)
{
    bytes b;
    for (int i = 0; i < 20; i++)
        b.push_back((u_char)('A' + i));
    buffer buf(b);
    std::string out = capture_stdout([&] { print_data(buf.p(), 20); });
    EXPECT_EQ(out, "[000] 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGH IJKLMNOP\n"
                   "[010] 51 52 53 54 " + std::string(38, ' ') + "QRST \n");
    out = capture_stdout([&] { print_data(buf.p(), 24); });
    EXPECT_EQ(out, "[000] 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGH IJKLMNOP\n"
                   "[010] 51 52 53 54 \n"
                   "WARNING: Short packet. Try increasing the snap length\n");
}

TEST(SmbErrors, ClassesAndCodes)
{
    EXPECT_STREQ(smb_errstr(1, 80),
                 "ERRDOS - ERRfilexists (The file named in a Create Directory, Make New File or Link request already exists.)");
    EXPECT_STREQ(smb_errstr(1, 99), "ERRDOS - 99");
    EXPECT_STREQ(smb_errstr(4, 5), "ERRXOS - 5");
    EXPECT_STREQ(smb_errstr(7, 1), "ERROR: Unknown error (7,1)");
    EXPECT_STREQ(smb_errstr(2, 2),
                 "ERRSRV - ERRbadpw (Bad password - name/password pair in a Tree Connect or Session Setup are invalid.)");
    EXPECT_STREQ(smb_errstr(2, 0xffff), "ERRSRV - ERRnosupport (Function not supported.)");
    // the text is cut to 127 characters
    const char *s = smb_errstr(2, 4);
    EXPECT_EQ(strlen(s), 127u);
    EXPECT_EQ(strncmp(s, "ERRSRV - ERRaccess (The requester does not have", 47), 0);
}

TEST(SmbErrors, NtStatus)
{
    EXPECT_STREQ(nt_errstr(0), "STATUS_SUCCESS");
    EXPECT_STREQ(nt_errstr(0x80), "STATUS_ABANDONED");
    EXPECT_STREQ(nt_errstr(0xC0000022), "STATUS_ACCESS_DENIED");
    EXPECT_STREQ(nt_errstr(0xC000006D), "STATUS_LOGON_FAILURE");
    EXPECT_STREQ(nt_errstr(0x80090301), "SEC_E_INVALID_HANDLE");
    EXPECT_STREQ(nt_errstr(0xC0020001), "RPC_NT_INVALID_STRING_BINDING");
    EXPECT_STREQ(nt_errstr(0xDEADBEEF), "0xdeadbeef");
}

// An SMB echo request at offset off of an IPX payload.
bytes ipx_payload(size_t off)
{
    bytes b;
    for (size_t i = 0; i < off; i++)
        b.push_back((u_char)i);
    bytes smb = {0xff, 'S', 'M', 'B', 0x2b, 0, 0, 0, 0, 0x18, 0x01, 0x00};
    smb.resize(32, 0);
    append(b, smb);
    append(b, {1, 5, 0, 0, 0});
    return b;
}

TEST(IpxNetbios, FindsTheSmbMessage)
{
    bytes b = ipx_payload(32);
    buffer buf(b);
    gndo->ndo_vflag = 0;
    std::string out = capture_stdout([&] { ipx_netbios_print(buf.p(), (u_int)b.size()); });
    EXPECT_EQ(out,
              "\n>>> IPX transport Data: (32 bytes)\n"
              "[000] 00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F  \\0x00\\0x01\\0x02\\0x03\\0x04\\0x05\\0x06\\0x07 \\0x08\\0x09\\0x0a\\0x0b\\0x0c\\0x0d\\0x0e\\0x0f\n"
              "[010] 10 11 12 13 14 15 16 17  18 19 1A 1B 1C 1D 1E 1F  \\0x10\\0x11\\0x12\\0x13\\0x14\\0x15\\0x16\\0x17 \\0x18\\0x19\\0x1a\\0x1b\\0x1c\\0x1d\\0x1e\\0x1f\n"
              "SMB PACKET: SMBecho (REQUEST)\n\n");
    bytes c = ipx_payload(0);
    buffer buf2(c);
    out = capture_stdout([&] { ipx_netbios_print(buf2.p(), (u_int)c.size()); });
    EXPECT_EQ(out, "\n>>> IPX transport SMB PACKET: SMBecho (REQUEST)\n\n");
}

TEST(IpxNetbios, NoMarker)
{
    bytes b(200, 0x20);
    buffer buf(b);
    std::string out = capture_stdout([&] { ipx_netbios_print(buf.p(), (u_int)b.size()); });
    const std::string head = "\n>>> Unknown IPX Data: (200 bytes)\n[000] 20 20 ";
    EXPECT_EQ(out.compare(0, head.size(), head), 0) << out;
    // the end comes before 128 offsets were tried: nothing
    bytes s(20, 0x20);
    buffer buf2(s);
    out = capture_stdout([&] { ipx_netbios_print(buf2.p(), (u_int)s.size()); });
    EXPECT_EQ(out, "");
}

}  // namespace

namespace {

// A TRANS request whose parameter and data counts claim more than the
// message holds: the name's region is empty rather than ending before it
// starts, and the parameters print from what is there.
TEST(SmbTrans, CountsBeyondTheMessage)
{
    bytes m = {0xff, 'S', 'M', 'B', 0x25, 0, 0, 0, 0, 0x18, 0x01, 0x00};
    m.resize(32, 0);
    m.push_back(14);  // word count
    bytes w(28, 0);
    w[18] = 0x00; w[19] = 0x10;  // parameter count 4096
    w[20] = 71;                  // parameter offset
    w[22] = 0x00; w[23] = 0x10;  // data count 4096
    w[24] = 71;                  // data offset
    append(m, w);
    bytes name = text("\\PIPE\\X");
    m.push_back((u_char)name.size());
    m.push_back(0);
    append(m, name);
    append(m, {1, 2});
    buffer buf(m);
    gndo->ndo_vflag = 2;
    std::string out = capture_stdout([&] { print_smb(buf.p(), buf.end()); });
    size_t at = out.find("smb_bcc=8\n");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string dump = "[000] 01 02 " + std::string(44, ' ') + "\\0x01\\0x02 \n";
    EXPECT_EQ(out.substr(at), "smb_bcc=8\nParam Data: (2 bytes)\n" + dump + "Data Data: (2 bytes)\n" + dump + "\n");
}

}  // namespace
