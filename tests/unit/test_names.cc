// Unit tests of the name caches, the Q.922 and DECnet address formatters and
// the keyed-digest verification.
//
// Names.* tests make no assertion that depends on this machine's hosts,
// services or ethers files. NamesSandbox.* tests look names up in test files
// and run only inside the network namespace that tests/names/run-names.sh
// sets up (one process per test, so each starts with empty caches); elsewhere
// they are skipped.
//
// HMAC-MD5 values are the RFC 2202 test vectors, and for the PDUs below were
// computed independently with another HMAC implementation.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dissect.h"
#include "capture.h"

namespace {


// Bytes in an allocation of exactly their size, with the capture ending at
// their end (or `captured` bytes in), so that the sanitizer sees any read
// past them.
struct Packet {
    std::unique_ptr<u_char[]> buf;
    size_t len;
    Packet(std::initializer_list<int> bytes) : buf(new u_char[bytes.size() ? bytes.size() : 1]), len(bytes.size())
    {
        size_t i = 0;
        for (int b : bytes)
            buf[i++] = (u_char)b;
        gndo->ndo_snapend = buf.get() + len;
    }
    explicit Packet(const std::vector<u_char> &v) : buf(new u_char[v.size() ? v.size() : 1]), len(v.size())
    {
        if (len)
            memcpy(buf.get(), v.data(), len);
        gndo->ndo_snapend = buf.get() + len;
    }
    u_char *p() { return buf.get(); }
    void capture(size_t captured) { gndo->ndo_snapend = buf.get() + captured; }
};

void set_flags(int nflag, int Nflag, int fflag)
{
    gndo->ndo_nflag = nflag;
    gndo->ndo_Nflag = Nflag;
    gndo->ndo_fflag = fflag;
    if (gndo->ndo_printf == nullptr)
        gndo->ndo_printf = wirelens_printf;
}

// The caches of a normal run (no -n, -N or -f), loaded once per process.
void names_init()
{
    static bool done = false;
    set_flags(0, 0, 0);
    if (!done) {
        init_addrtoname(0, 0);
        done = true;
    }
}

std::string str(const char *s) { return s == nullptr ? "<null>" : s; }

// ---------------------------------------------------------------------------
// Sandbox helpers
// ---------------------------------------------------------------------------

// The marker that run-names.sh writes into each of its test files, or null
// outside its namespace.
const char *sandbox_marker()
{
    const char *m = getenv("WIRELENS_NAMES_SANDBOX");
    if (m == nullptr || *m == '\0')
        return nullptr;
    return m;
}

bool file_has(const char *path, const char *text)
{
    FILE *f = fopen(path, "r");
    if (f == nullptr)
        return false;
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
        all.append(buf, n);
    fclose(f);
    return all.find(text) != std::string::npos;
}

// Rewrites one of the sandbox's /etc files in place (it is a mount), only
// when it is the test file.
bool rewrite_etc(const char *name, const std::string &body)
{
    const char *m = sandbox_marker();
    std::string path = std::string("/etc/") + name;
    if (m == nullptr || !file_has(path.c_str(), m))
        return false;
    FILE *f = fopen(path.c_str(), "w");
    if (f == nullptr)
        return false;
    fprintf(f, "# %s\n%s", m, body.c_str());
    return fclose(f) == 0;
}

#define SANDBOX_OR_SKIP()                                                                  \
    do {                                                                                   \
        const char *m_ = sandbox_marker();                                                 \
        if (m_ == nullptr)                                                                 \
            GTEST_SKIP() << "runs inside the namespace of tests/names/run-names.sh";       \
        ASSERT_TRUE(file_has("/etc/hosts", m_) && file_has("/etc/services", m_) &&         \
                    file_has("/etc/ethers", m_) && file_has("/etc/nsswitch.conf", m_))     \
            << "the sandbox's test files are not in place";                                \
    } while (0)

const u_char *ip4(const char *text, u_char *buf)
{
    inet_pton(AF_INET, text, buf);
    return buf;
}

const u_char *ip6(const char *text, u_char *buf)
{
    inet_pton(AF_INET6, text, buf);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------------------
// Numbers and built-in lists
// ---------------------------------------------------------------------------

TEST(Names, IntoaDottedQuad)
{
    u_char a[4];
    EXPECT_EQ(str(intoa(IPV4_NETORDER(ip4("10.0.0.1", a)))), "10.0.0.1");
    EXPECT_EQ(str(intoa(IPV4_NETORDER(ip4("255.255.255.255", a)))), "255.255.255.255");
    EXPECT_EQ(str(intoa(0)), "0.0.0.0");
}

TEST(Names, HostsNumericWithN)
{
    names_init();
    gndo->ndo_nflag = 1;
    u_char a[4], b[4], c[16];
    const char *s1 = ipaddr_string(ip4("192.0.2.77", a));
    const char *s2 = ipaddr_string(ip4("192.0.2.78", b));
    // Both stay valid together: each is a copy, not intoa's buffer.
    EXPECT_EQ(str(s1), "192.0.2.77");
    EXPECT_EQ(str(s2), "192.0.2.78");
    EXPECT_EQ(ipaddr_string(a), s1);
    EXPECT_EQ(str(ip6addr_string(ip6("2001:db8::77", c))), "2001:db8::77");
    EXPECT_EQ(str(ip6addr_string(ip6("::ffff:192.0.2.1", c))), "::ffff:192.0.2.1");
}

TEST(Names, CachedResultsReturnedUnchanged)
{
    names_init();
    Packet mac{0x00, 0x00, 0x0c, 0x01, 0x02, 0x03};
    Packet bytes{0xde, 0xad, 0xbe, 0xef, 0x01};
    Packet nsap{0x49, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    Packet pid{0x00, 0x00, 0x0c, 0x20, 0x00};
    Packet eui{1, 2, 3, 4, 5, 6, 7, 8};

    const char *e = etheraddr_string(mac.p());
    EXPECT_EQ(etheraddr_string(mac.p()), e);
    const char *l = linkaddr_string(bytes.p(), LINKADDR_ATM, 5);
    EXPECT_EQ(linkaddr_string(bytes.p(), LINKADDR_ATM, 5), l);
    const char *n = isonsap_string(nsap.p(), 7);
    EXPECT_EQ(isonsap_string(nsap.p(), 7), n);
    const char *p = protoid_string(pid.p());
    EXPECT_EQ(protoid_string(pid.p()), p);
    const char *x = le64addr_string(eui.p());
    EXPECT_EQ(le64addr_string(eui.p()), x);
    const char *t = tcpport_string(65001);
    EXPECT_EQ(tcpport_string(65001), t);
    const char *u = udpport_string(65002);
    EXPECT_EQ(udpport_string(65002), u);
    const char *ep = etherproto_string(0x88b5);
    EXPECT_EQ(etherproto_string(0x88b5), ep);
    const char *s = ipxsap_string(0x1235);
    EXPECT_EQ(ipxsap_string(0x1235), s);
    const char *d = dnaddr_string(0x0c06);
    EXPECT_EQ(dnaddr_string(0x0c06), d);
    // Many keys in one chain are all kept.
    std::vector<const char *> kept;
    for (u_int port = 0x0ff3; port < 0x10000; port += 0x1000)
        kept.push_back(ipxsap_string((u_short)port));
    u_int i = 0;
    for (u_int port = 0x0ff3; port < 0x10000; port += 0x1000, i++) {
        char want[8];
        snprintf(want, sizeof(want), "%04x", port);
        EXPECT_EQ(ipxsap_string((u_short)port), kept[i]);
        EXPECT_EQ(str(kept[i]), want);
    }
}

TEST(Names, MacWithNHasNoVendor)
{
    names_init();
    gndo->ndo_nflag = 1;
    Packet mac{0x00, 0x00, 0x0c, 0xaa, 0xbb, 0xcc};
    EXPECT_EQ(str(etheraddr_string(mac.p())), "00:00:0c:aa:bb:cc");
}

TEST(Names, LinkaddrEmptyAndHex)
{
    names_init();
    gndo->ndo_nflag = 1;
    Packet two{0x0a, 0x0b};
    EXPECT_EQ(str(linkaddr_string(two.p(), LINKADDR_ATM, 0)), "<empty>");
    EXPECT_EQ(str(linkaddr_string(two.p(), LINKADDR_ATM, 2)), "0a:0b");
    EXPECT_EQ(str(linkaddr_string(two.p(), LINKADDR_IEEE1394, 1)), "0a");
    Packet six{0x00, 0x00, 0x0c, 0xab, 0xcd, 0xef};
    // Ethernet with 6 bytes is a MAC address; other types are plain bytes.
    EXPECT_EQ(str(linkaddr_string(six.p(), LINKADDR_ETHER, 6)), "00:00:0c:ab:cd:ef");
    EXPECT_EQ(str(linkaddr_string(six.p(), LINKADDR_IEEE1394, 6)), "00:00:0c:ab:cd:ef");
    EXPECT_EQ(str(linkaddr_string(six.p(), LINKADDR_ETHER, 4)), "00:00:0c:ab");
    // The same leading bytes with other lengths are other strings.
    EXPECT_EQ(str(linkaddr_string(six.p(), LINKADDR_ATM, 5)), "00:00:0c:ab:cd");
    EXPECT_EQ(str(linkaddr_string(six.p(), LINKADDR_ATM, 4)), "00:00:0c:ab");
    std::vector<u_char> big(255, 0xa5);
    Packet longer(big);
    std::string want = "a5";
    for (int i = 1; i < 255; i++)
        want += ":a5";
    EXPECT_EQ(str(linkaddr_string(longer.p(), LINKADDR_ATM, 255)), want);
}

TEST(Names, Le64ReversedAndApartFromLinkAddresses)
{
    names_init();
    Packet eui{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    EXPECT_EQ(str(le64addr_string(eui.p())), "08:07:06:05:04:03:02:01");
    // The same 8 bytes as a link address read in order.
    EXPECT_EQ(str(linkaddr_string(eui.p(), LINKADDR_IEEE1394, 8)), "01:02:03:04:05:06:07:08");
    EXPECT_EQ(str(le64addr_string(eui.p())), "08:07:06:05:04:03:02:01");
}

TEST(Names, LinkaddrFrameRelayKeepsEachAddress)
{
    names_init();
    Packet a{0x18, 0x41};  // DLCI 100
    Packet b{0x18, 0x51};  // DLCI 101
    const char *sa = linkaddr_string(a.p(), LINKADDR_FRELAY, 2);
    b.capture(2);
    const char *sb = linkaddr_string(b.p(), LINKADDR_FRELAY, 2);
    EXPECT_EQ(str(sa), "DLCI 100");
    EXPECT_EQ(str(sb), "DLCI 101");
    EXPECT_NE(sa, sb);
    q922_string(a.p(), (u_int)a.len);
    EXPECT_EQ(str(sb), "DLCI 101");
    EXPECT_EQ(linkaddr_string(b.p(), LINKADDR_FRELAY, 2), sb);
    // As another kind of address the same bytes are hex.
    EXPECT_EQ(str(linkaddr_string(b.p(), LINKADDR_ATM, 2)), "18:51");

    // An address that goes on past its 2-byte field is invalid.
    Packet c{0x18, 0x40, 0x0d};
    EXPECT_EQ(str(linkaddr_string(c.p(), LINKADDR_FRELAY, 2)), "");
    EXPECT_EQ(str(linkaddr_string(c.p(), LINKADDR_FRELAY, 3)), "DLCI 6403");
}

TEST(Names, Q922Addresses)
{
    Packet two{0x18, 0x41};
    EXPECT_EQ(str(q922_string(two.p(), (u_int)two.len)), "DLCI 100");
    Packet ea_first{0x19, 0x41};
    EXPECT_EQ(str(q922_string(ea_first.p(), (u_int)ea_first.len)), "");
    Packet three{0x18, 0x40, 0x0d};  // 100, then 3 in the last 6 bits
    EXPECT_EQ(str(q922_string(three.p(), (u_int)three.len)), "DLCI 6403");
    Packet four{0x18, 0x40, 0x02, 0x05};  // 100, 1 (7 bits), 1 (6 bits)
    EXPECT_EQ(str(q922_string(four.p(), (u_int)four.len)), "DLCI 819265");
    Packet four_no_ea{0x18, 0x40, 0x02, 0x04};
    EXPECT_EQ(str(q922_string(four_no_ea.p(), (u_int)four_no_ea.len)), "");
    Packet widest{0xfc, 0xf0, 0xfe, 0xfd};
    EXPECT_EQ(str(q922_string(widest.p(), (u_int)widest.len)), "DLCI 8388607");
    // Not captured: nothing read past the end.
    Packet cut{0x18, 0x40};
    EXPECT_EQ(str(q922_string(cut.p(), (u_int)cut.len)), "");
    Packet cut3{0x18, 0x40, 0x02};
    EXPECT_EQ(str(q922_string(cut3.p(), (u_int)cut3.len)), "");
    Packet one{0x18};
    EXPECT_EQ(str(q922_string(one.p(), (u_int)one.len)), "");
}

TEST(Names, IsoNsap)
{
    names_init();
    Packet seven{0x49, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(str(isonsap_string(seven.p(), 7)), "49.0001.0203.0405");
    Packet one{0x47};
    EXPECT_EQ(str(isonsap_string(one.p(), 1)), "47");
    Packet two{0x47, 0x00};
    EXPECT_EQ(str(isonsap_string(two.p(), 2)), "47.00");
    std::vector<u_char> v20;
    for (int i = 0; i < 21; i++)
        v20.push_back((u_char)(0xa0 + i));
    Packet twenty(v20);
    EXPECT_EQ(str(isonsap_string(twenty.p(), 20)),
              "a0.a1a2.a3a4.a5a6.a7a8.a9aa.abac.adae.afb0.b1b2.b3");
    EXPECT_EQ(str(isonsap_string(twenty.p(), 21)), "isonsap_string: illegal length");
    EXPECT_EQ(str(isonsap_string(twenty.p(), 0)), "isonsap_string: illegal length");
    EXPECT_EQ(str(isonsap_string(twenty.p(), -1)), "isonsap_string: illegal length");
    // Same last six bytes (same key words), other leading bytes or length.
    Packet other{0x39, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(str(isonsap_string(other.p(), 7)), "39.0001.0203.0405");
    Packet longer{0x49, 0x49, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(str(isonsap_string(longer.p(), 8)), "49.4900.0102.0304.05");
    EXPECT_EQ(str(isonsap_string(seven.p(), 7)), "49.0001.0203.0405");
}

TEST(Names, IpxSap)
{
    names_init();
    EXPECT_EQ(str(ipxsap_string(0x0004)), "FileServer");
    EXPECT_EQ(str(ipxsap_string(0x1234)), "1234");
    EXPECT_EQ(str(ipxsap_string(0x0000)), "Unknown");
    EXPECT_EQ(str(ipxsap_string(0x0327)), "MicrosoftDiagnostiocs");
    EXPECT_EQ(str(ipxsap_string(0x07c1)), "Quarterdeck IWare Connect V3.x NLM");
    EXPECT_EQ(str(ipxsap_string(0xffff)), "AnyService/Wildcard");
    EXPECT_EQ(str(ipxsap_string(0x0005)), "JobServer");
    EXPECT_EQ(str(ipxsap_string(0x000c)), "000c");
}

TEST(Names, ProtoId)
{
    names_init();
    Packet cdp{0x00, 0x00, 0x0c, 0x20, 0x00};
    EXPECT_EQ(str(protoid_string(cdp.p())), "CiscoCDP");
    Packet unknown{0x00, 0x00, 0x0c, 0x20, 0x04};
    EXPECT_EQ(str(protoid_string(unknown.p())), "0:0:c:20:4");
    Packet edp{0x00, 0xe0, 0x2b, 0x00, 0xbb};
    EXPECT_EQ(str(protoid_string(edp.p())), "ExtremeEDP");
    Packet mls{0x00, 0x00, 0x0c, 0x01, 0x07};
    EXPECT_EQ(str(protoid_string(mls.p())), "CiscoMLS");
    Packet big{0xab, 0xcd, 0xef, 0x12, 0x34};
    EXPECT_EQ(str(protoid_string(big.p())), "ab:cd:ef:12:34");
    // The zero OUI with an ethertype takes the ethertype's name.
    Packet ip{0x00, 0x00, 0x00, 0x08, 0x00};
    EXPECT_EQ(str(protoid_string(ip.p())), str(etherproto_string(0x0800)));
}

TEST(Names, EtherProto)
{
    names_init();
    EXPECT_EQ(str(etherproto_string(0x0800)), "ip");
    EXPECT_EQ(str(etherproto_string(0x0806)), "arp");
    EXPECT_EQ(str(etherproto_string(0x88b5)), "88b5");
    EXPECT_EQ(str(etherproto_string(0x0001)), "0001");
}

TEST(Names, DecnetAddresses)
{
    names_init();
    EXPECT_EQ(str(dnaddr_string(0x0c05)), "3.5");
    EXPECT_EQ(str(dnaddr_string(0xffff)), "63.1023");
    EXPECT_EQ(str(dnaddr_string(0x0000)), "0.0");
    char *s = dnnum_string(0x0401);
    EXPECT_EQ(str(s), "1.1");
    free(s);
    s = dnname_string(0xfc00);
    EXPECT_EQ(str(s), "63.0");
    free(s);
}

// ---------------------------------------------------------------------------
// Keyed digests
// ---------------------------------------------------------------------------

namespace {

std::string hmac_hex(const std::string &key, const std::string &text)
{
    u_char d[16];
    std::vector<u_char> k(key.begin(), key.end());
    signature_compute_hmac_md5((const u_char *)text.data(), (int)text.size(), k.data(), (u_int)k.size(), d);
    char out[33];
    for (int i = 0; i < 16; i++)
        snprintf(out + 2 * i, 3, "%02x", d[i]);
    return out;
}

std::vector<u_char> unhex(const char *h)
{
    std::vector<u_char> v;
    for (; h[0] && h[1]; h += 2) {
        unsigned b;
        sscanf(h, "%2x", &b);
        v.push_back((u_char)b);
    }
    return v;
}

// A 40-byte PDU with its digest field at bytes 20-35 holding `digest`.
std::vector<u_char> pdu(const std::vector<u_char> &digest)
{
    std::vector<u_char> v;
    for (int i = 0; i < 40; i++)
        v.push_back((u_char)(0x40 + i));
    for (int i = 0; i < 16; i++)
        v[20 + i] = digest.size() == 16 ? digest[i] : 0;
    return v;
}

const char *const DIGEST_WIRELENS = "cafdfa8314cec936efa29ae75a924e8a";  // key "wirelens-secret"
const char *const DIGEST_WRONG = "3bf379d248c2e88c25ceb15f196e97af";     // key "wrong-secret"

struct SecretGuard {
    explicit SecretGuard(const char *s)
    {
        gndo->ndo_sigsecret = s ? strdup(s) : nullptr;
        if (gndo->ndo_printf == nullptr)
            gndo->ndo_printf = wirelens_printf;
    }
    ~SecretGuard()
    {
        free(gndo->ndo_sigsecret);
        gndo->ndo_sigsecret = nullptr;
    }
};

}  // namespace

TEST(Signature, Rfc2202Vectors)
{
    EXPECT_EQ(hmac_hex(std::string(16, '\x0b'), "Hi There"), "9294727a3638bb1c13f48ef8158bfc9d");
    EXPECT_EQ(hmac_hex("Jefe", "what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(hmac_hex(std::string(16, '\xaa'), std::string(50, '\xdd')), "56be34521d144c88dbb8c733f0e8b3f6");
    std::string k25;
    for (int i = 1; i <= 25; i++)
        k25 += (char)i;
    EXPECT_EQ(hmac_hex(k25, std::string(50, '\xcd')), "697eaf0aca3a3aea3a75164746ffaa79");
    EXPECT_EQ(hmac_hex(std::string(16, '\x0c'), "Test With Truncation"), "56461ef2342edc00f9bab995690efd4c");
    EXPECT_EQ(hmac_hex(std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"),
              "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
    EXPECT_EQ(hmac_hex(std::string(80, '\xaa'),
                       "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
              "6f630fad67cda0ee1fb1f562db3aa53e");
}

TEST(Signature, KeyOfBlockSizeUsedUnchanged)
{
    // A key of 64 bytes is used as it stands, a longer one is first replaced
    // by its MD5 digest (values computed independently over the PDU below).
    std::vector<u_char> v = pdu({});
    std::string text(v.begin(), v.end());
    EXPECT_EQ(hmac_hex(std::string(64, 'S'), text), "3e2b6368e1a304d3f1212e672bf3525a");
    EXPECT_EQ(hmac_hex(std::string(80, 'K'), text), "f9bb6a17704cdcbc2eb374217b01884f");
}

TEST(Signature, ValidDigestVerifiesSilently)
{
    SecretGuard g("wirelens-secret");
    Packet p(pdu(unhex(DIGEST_WIRELENS)));
    int r = -1;
    std::string out = capture_stdout([&] { r = signature_verify(p.p(), 40, p.p() + 20); });
    EXPECT_EQ(r, SIGNATURE_VALID);
    EXPECT_EQ(out, "");
    EXPECT_EQ(str(tok2str(signature_check_values, "?", r)), "valid");
    // The digest field stays zeroed: it is defined over a zeroed field.
    for (int i = 20; i < 36; i++)
        EXPECT_EQ(p.buf[i], 0) << i;
    EXPECT_EQ(p.buf[19], 0x40 + 19);
    EXPECT_EQ(p.buf[36], 0x40 + 36);
}

TEST(Signature, LongSecretHashedFirst)
{
    SecretGuard g(std::string(80, 'K').c_str());
    Packet p(pdu(unhex("f9bb6a17704cdcbc2eb374217b01884f")));
    EXPECT_EQ(signature_verify(p.p(), 40, p.p() + 20), SIGNATURE_VALID);
}

TEST(Signature, WrongSecretIsInvalidAndShowsExpectedDigest)
{
    SecretGuard g("wrong-secret");
    Packet p(pdu(unhex(DIGEST_WIRELENS)));
    int r = -1;
    std::string out = capture_stdout([&] { r = signature_verify(p.p(), 40, p.p() + 20); });
    EXPECT_EQ(r, SIGNATURE_INVALID);
    EXPECT_EQ(str(tok2str(signature_check_values, "?", r)), "invalid");
    EXPECT_EQ(out, DIGEST_WRONG);
}

TEST(Signature, NoSecretIsUncheckedAndChangesNothing)
{
    SecretGuard g(nullptr);
    std::vector<u_char> orig = pdu(unhex(DIGEST_WIRELENS));
    Packet p(orig);
    int r = -1;
    std::string out = capture_stdout([&] { r = signature_verify(p.p(), 40, p.p() + 20); });
    EXPECT_EQ(r, CANT_CHECK_SIGNATURE);
    EXPECT_EQ(str(tok2str(signature_check_values, "?", r)), "unchecked");
    EXPECT_EQ(out, "");
    EXPECT_EQ(memcmp(p.p(), orig.data(), 40), 0);
}

TEST(Signature, DigestPastCapturedDataIsUnchecked)
{
    SecretGuard g("wirelens-secret");
    std::vector<u_char> orig = pdu(unhex(DIGEST_WIRELENS));
    int r = -1;
    std::string out;

    // The PDU's last 4 bytes were not captured.
    Packet cut(orig);
    cut.capture(36);
    out = capture_stdout([&] { r = signature_verify(cut.p(), 40, cut.p() + 20); });
    EXPECT_EQ(r, CANT_CHECK_SIGNATURE);
    EXPECT_EQ(out, "");
    EXPECT_EQ(memcmp(cut.p(), orig.data(), 40), 0);

    // The digest field runs past the end of the captured PDU.
    Packet tail(orig);
    out = capture_stdout([&] { r = signature_verify(tail.p(), 40, tail.p() + 30); });
    EXPECT_EQ(r, CANT_CHECK_SIGNATURE);
    EXPECT_EQ(out, "");
    EXPECT_EQ(memcmp(tail.p(), orig.data(), 40), 0);

    // The digest field lies outside the PDU it would cover.
    out = capture_stdout([&] { r = signature_verify(tail.p() + 20, 20, tail.p()); });
    EXPECT_EQ(r, CANT_CHECK_SIGNATURE);
    EXPECT_EQ(memcmp(tail.p(), orig.data(), 40), 0);

    // A PDU shorter than a digest.
    out = capture_stdout([&] { r = signature_verify(tail.p(), 10, tail.p()); });
    EXPECT_EQ(r, CANT_CHECK_SIGNATURE);
    EXPECT_EQ(memcmp(tail.p(), orig.data(), 40), 0);

    // A digest ending exactly at the end of the captured PDU is checked.
    std::vector<u_char> end = orig;
    Packet last(end);
    out = capture_stdout([&] { r = signature_verify(last.p(), 40, last.p() + 24); });
    EXPECT_EQ(r, SIGNATURE_INVALID);
    EXPECT_EQ(out.size(), 32u);
}

// ---------------------------------------------------------------------------
// Look-ups in the sandbox's hosts, services and ethers files
// ---------------------------------------------------------------------------

TEST(NamesSandbox, HostNamesAskedOnceAndKeptForTheRun)
{
    SANDBOX_OR_SKIP();
    set_flags(0, 0, 0);
    init_addrtoname(0, 0);
    u_char a[4], b[4];
    const char *first = ipaddr_string(ip4("10.1.2.3", a));
    EXPECT_EQ(str(first), "alpha.example.test");

    // The hosts database changes; the address is not asked for again, while
    // a new address sees the change.
    ASSERT_TRUE(rewrite_etc("hosts", "10.1.2.3 changed.example.test\n10.1.2.9 twice.example.test\n"));
    EXPECT_EQ(ipaddr_string(a), first);
    EXPECT_EQ(str(first), "alpha.example.test");
    EXPECT_EQ(str(ipaddr_string(ip4("10.1.2.9", b))), "twice.example.test");
}

TEST(NamesSandbox, AddressesWithoutNamePrintNumerically)
{
    SANDBOX_OR_SKIP();
    set_flags(0, 0, 0);
    init_addrtoname(0, 0);
    u_char a[4], c[16];
    const char *s = ipaddr_string(ip4("10.200.0.1", a));
    EXPECT_EQ(str(s), "10.200.0.1");
    EXPECT_EQ(ipaddr_string(a), s);
    EXPECT_EQ(str(ip6addr_string(ip6("2001:db8::99", c))), "2001:db8::99");
    EXPECT_EQ(str(ip6addr_string(ip6("2001:db8::1", c))), "six.example.test");
}

TEST(NamesSandbox, ShortNamesWithN)
{
    SANDBOX_OR_SKIP();
    set_flags(0, 1, 0);
    init_addrtoname(0, 0);
    u_char a[4], c[16];
    EXPECT_EQ(str(ipaddr_string(ip4("10.1.2.4", a))), "beta");
    EXPECT_EQ(str(ip6addr_string(ip6("2001:db8::2", c))), "seven");
    // A name without a dot is whole.
    EXPECT_EQ(str(ipaddr_string(ip4("10.1.2.8", a))), "esc^[M-iname");
    EXPECT_EQ(str(ipaddr_string(ip4("10.200.0.2", a))), "10.200.0.2");
}

TEST(NamesSandbox, NoLookupsWithNoNames)
{
    SANDBOX_OR_SKIP();
    set_flags(1, 0, 0);
    init_addrtoname(0, 0);
    u_char a[4], c[16];
    EXPECT_EQ(str(ipaddr_string(ip4("10.1.2.5", a))), "10.1.2.5");
    EXPECT_EQ(str(ip6addr_string(ip6("2001:db8::1", c))), "2001:db8::1");
    Packet named{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    EXPECT_EQ(str(etheraddr_string(named.p())), "00:11:22:33:44:55");
    Packet bcast{0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(str(etheraddr_string(bcast.p())), "ff:ff:ff:ff:ff:ff");
    EXPECT_EQ(str(tcpport_string(80)), "80");
    EXPECT_EQ(str(udpport_string(40000)), "40000");
    // Nothing is loaded: the built-in lists are not used either.
    Packet cdp{0x00, 0x00, 0x0c, 0x20, 0x00};
    EXPECT_EQ(str(protoid_string(cdp.p())), "0:0:c:20:0");
    EXPECT_EQ(str(ipxsap_string(0x0004)), "0004");
    EXPECT_EQ(str(etherproto_string(0x0800)), "0800");
    EXPECT_EQ(str(dnaddr_string(0x0c05)), "3.5");
}

TEST(NamesSandbox, LocalNetworkOnlyWithF)
{
    SANDBOX_OR_SKIP();
    set_flags(0, 0, 1);
    u_char net[4], mask[4];
    init_addrtoname(IPV4_NETORDER(ip4("10.1.0.0", net)), IPV4_NETORDER(ip4("255.255.0.0", mask)));
    u_char a[4], c[16];
    EXPECT_EQ(str(ipaddr_string(ip4("10.1.2.6", a))), "delta.example.test");
    // Named in the database, but outside the local network: not asked for.
    EXPECT_EQ(str(ipaddr_string(ip4("10.2.0.2", a))), "10.2.0.2");
    // IPv6 names are not restricted.
    EXPECT_EQ(str(ip6addr_string(ip6("2001:db8::1", c))), "six.example.test");
}

TEST(NamesSandbox, LocalNetIgnoredWithoutF)
{
    SANDBOX_OR_SKIP();
    set_flags(0, 0, 0);
    u_char net[4], mask[4];
    init_addrtoname(IPV4_NETORDER(ip4("10.1.0.0", net)), IPV4_NETORDER(ip4("255.255.0.0", mask)));
    u_char a[4];
    EXPECT_EQ(str(ipaddr_string(ip4("10.2.0.2", a))), "faraway.example.test");
}

TEST(NamesSandbox, LongAndStrangeHostNames)
{
    SANDBOX_OR_SKIP();
    set_flags(0, 0, 0);
    init_addrtoname(0, 0);
    u_char a[4];
    // A 300-character name is cut to 255 characters.
    EXPECT_EQ(str(ipaddr_string(ip4("10.1.2.7", a))), "long" + std::string(251, '0'));
    // Control and high-bit bytes are shown, not sent to the terminal.
    EXPECT_EQ(str(ipaddr_string(ip4("10.1.2.8", a))), "esc^[M-iname");
}

TEST(NamesSandbox, MacAddresses)
{
    SANDBOX_OR_SKIP();
    set_flags(0, 0, 0);
    init_addrtoname(0, 0);
    Packet named{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    const char *s = etheraddr_string(named.p());
    EXPECT_EQ(str(s), "probehost");
    EXPECT_EQ(etheraddr_string(named.p()), s);
    Packet bcast{0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(str(etheraddr_string(bcast.p())), "Broadcast");
    Packet cisco{0x00, 0x00, 0x0c, 0x12, 0x34, 0x56};
    EXPECT_EQ(str(etheraddr_string(cisco.p())), "00:00:0c:12:34:56 (oui Cisco)");
    Packet other{0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(str(etheraddr_string(other.p())), "02:00:00:00:00:01 (oui Unknown)");
    // Through linkaddr_string too.
    EXPECT_EQ(linkaddr_string(cisco.p(), LINKADDR_ETHER, 6), etheraddr_string(cisco.p()));
}

TEST(NamesSandbox, EthersNamesBroadcastAndIsBounded)
{
    SANDBOX_OR_SKIP();
    ASSERT_TRUE(rewrite_etc("ethers", "ff:ff:ff:ff:ff:ff everyone\n00:11:22:33:44:77 " + std::string(300, 'e') +
                                          "\n00:11:22:33:44:78 odd\x01name\n"));
    set_flags(0, 0, 0);
    init_addrtoname(0, 0);
    Packet bcast{0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(str(etheraddr_string(bcast.p())), "everyone");
    Packet longname{0x00, 0x11, 0x22, 0x33, 0x44, 0x77};
    EXPECT_EQ(str(etheraddr_string(longname.p())), std::string(255, 'e'));
    Packet odd{0x00, 0x11, 0x22, 0x33, 0x44, 0x78};
    EXPECT_EQ(str(etheraddr_string(odd.p())), "odd^Aname");
}

TEST(NamesSandbox, ServicePorts)
{
    SANDBOX_OR_SKIP();
    set_flags(0, 0, 0);
    init_addrtoname(0, 0);
    // The first name of a port wins; a later one is never found.
    EXPECT_EQ(str(tcpport_string(80)), "wl-web");
    EXPECT_EQ(str(udpport_string(80)), "80");
    EXPECT_EQ(str(udpport_string(40000)), "wl-echo");
    EXPECT_EQ(str(tcpport_string(40000)), "40000");
    EXPECT_EQ(str(tcpport_string(40001)), "wl-tcp-only");
    EXPECT_EQ(str(udpport_string(40001)), "40001");
    const char *s = tcpport_string(80);
    EXPECT_EQ(tcpport_string(80), s);
}
