#!/usr/bin/python3
"""Writes the crafted BGP fixtures tests/fixtures/bgp-msgs.hex,
bgp-attrs.hex and bgp-mp.hex: BGP messages over TCP port 179 between
10.0.0.1 and 10.0.0.2.

Usage: /usr/bin/python3 tests/tools/mk-bgp.py [FIXTURE-DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixlib import Fixture, u8, u16, u24, u32, ip4  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
MARKER = b"\xff" * 16


def msg(mtype, body, comment, length=None):
    ln = 19 + len(body) if length is None else length
    return [(MARKER + u16(ln) + u8(mtype), "marker, length %d, type %d: %s" % (ln, mtype, comment))] + \
        ([(body, None)] if isinstance(body, bytes) and body else [])


def msgf(mtype, fields, comment):
    body = b"".join(b for b, _ in fields)
    ln = 19 + len(body)
    return [(MARKER + u16(ln) + u8(mtype), "marker, length %d, type %d: %s" % (ln, mtype, comment))] + fields


def attr(flags, atype, value, comment):
    if flags & 0x10:
        h = u8(flags) + u8(atype) + u16(len(value))
    else:
        h = u8(flags) + u8(atype) + u8(len(value))
    return (h + value, "attribute flags 0x%02x type %d length %d: %s" % (flags, atype, len(value), comment))


def update(attrs, nlri=b"", withdrawn=b"", comment="UPDATE"):
    a = b"".join(b for b, _ in attrs)
    fields = [(u16(len(withdrawn)) + withdrawn, "withdrawn routes length %d" % len(withdrawn)),
              (u16(len(a)), "path attributes length %d" % len(a))] + attrs
    if nlri:
        fields.append((nlri, "NLRI"))
    return msgf(2, fields, comment)


seq = [1]


def send(fx, comment, fields, sport=40000, dport=179, cut=None):
    payload_len = sum(len(b) for b, _ in fields)
    fx.tcp(comment, "10.0.0.1", "10.0.0.2", sport, dport, fields, seq=seq[0], cut=cut)
    seq[0] += payload_len


# ---------------------------------------------------------------- messages
fx = Fixture(os.path.join(OUT, "bgp-msgs.hex"),
             ["BGP messages: the marker scan, OPEN with capabilities, NOTIFICATION,",
              "ROUTE-REFRESH, an unknown type and a message cut by the capture.",
              "Written by tests/tools/mk-bgp.py."])
send(fx, "Two KEEPALIVEs in one segment", msg(4, b"", "KEEPALIVE") + msg(4, b"", "KEEPALIVE"))
send(fx, "Three bytes of garbage, then a KEEPALIVE", [(b"\x01\x02\x03", "garbage")] + msg(4, b"", "KEEPALIVE"))
send(fx, "A header whose length is 18", msg(4, b"", "KEEPALIVE with a bogus length", length=18))
caps = [
    (u8(1) + u8(4) + u16(1) + u8(0) + u8(128), "multiprotocol: AFI 1, SAFI 128"),
    (u8(2) + u8(0), "route refresh"),
    (u8(64) + u8(10) + u16(0x8000 | 120) + u16(1) + u8(1) + u8(0x80) + u16(2) + u8(1) + u8(0),
     "graceful restart: R, 120s, IPv4/unicast preserved, IPv6/unicast not"),
    (u8(64) + u8(2) + u16(90), "graceful restart of length 2: no flags, 90s"),
    (u8(65) + u8(4) + u32(65536), "four-byte AS 65536"),
    (u8(70) + u8(2) + b"\xab\xcd", "unknown capability 70"),
    (u8(1) + u8(2) + u16(2), "multiprotocol capability of length 2 (too short)"),
    (u8(69) + u8(8) + u16(1) + u8(1) + u8(3) + u16(2) + u8(1) + u8(9), "add-path: IPv4 unicast both, IPv6 unicast 9"),
    (u8(69) + u8(3) + u16(1) + u8(1), "add-path of length 3"),
]
capb = b"".join(b for b, _ in caps)
opts = [(u8(2) + u8(len(capb)), "optional parameter 2 (capabilities), length %d" % len(capb))] + caps + \
       [(u8(1) + u8(2) + b"\x00\x00", "optional parameter 1 (authentication), length 2")]
optb = b"".join(b for b, _ in opts)
send(fx, "OPEN with capabilities", msgf(1, [(u8(4) + u16(64512) + u16(90) + ip4("192.0.2.1") + u8(len(optb)),
                                              "version 4, AS 64512, hold time 90, id 192.0.2.1, opt len %d" % len(optb))] + opts, "OPEN"))
send(fx, "OPEN whose option claims more than the parameters hold",
     msgf(1, [(u8(4) + u16(100) + u16(180) + ip4("192.0.2.2") + u8(4), "version 4, AS 100, hold 180, opt len 4"),
              (u8(2) + u8(9) + b"\x02\x00", "option 2 length 9: past the parameters")], "OPEN"))
send(fx, "NOTIFICATION: Capability Message Error, Invalid Capability Length",
     msg(3, u8(7) + u8(2), "NOTIFICATION 7/2"))
send(fx, "NOTIFICATION: Cease, maximum prefixes for IPv4 unicast, 1000",
     msg(3, u8(6) + u8(1) + u16(1) + u8(1) + u32(1000), "NOTIFICATION 6/1 with AFI/SAFI data"))
send(fx, "NOTIFICATION: Hold Timer Expired (no subcode printed); OPEN error 2/2",
     msg(3, u8(4) + u8(0), "NOTIFICATION 4/0") + msg(3, u8(2) + u8(2), "NOTIFICATION 2/2"))
send(fx, "ROUTE-REFRESH for IPv6 unicast", msg(5, u16(2) + u8(0) + u8(1), "ROUTE-REFRESH"))
send(fx, "An unknown message type 9", msg(9, b"\x01\x02\x03", "type 9"))
send(fx, "An UPDATE cut by the capture", update([attr(0x40, 1, b"\x00", "origin IGP")], nlri=b"\x18\x0a\x01\x02"),
     cut=20 + 20 + 19 + 2)
fx.write()

# ---------------------------------------------------------------- attributes
seq[0] = 1
fx = Fixture(os.path.join(OUT, "bgp-attrs.hex"),
             ["BGP UPDATEs with every decoded path attribute, flag texts, length",
              "errors, attribute sets and IPv4 NLRI.",
              "Written by tests/tools/mk-bgp.py."])
send(fx, "Origin, 2-byte AS path, next hop, MED, local preference, atomic aggregate, aggregator, NLRI",
     update([attr(0x40, 1, b"\x00", "origin IGP"),
             attr(0x40, 2, u8(2) + u8(2) + u16(100) + u16(200), "AS_SEQUENCE 100 200 (2-byte)"),
             attr(0x40, 3, ip4("10.0.0.1"), "next hop"),
             attr(0x80, 4, u32(50), "MED 50"),
             attr(0x40, 5, u32(100), "local pref 100"),
             attr(0x40, 6, b"", "atomic aggregate"),
             attr(0xc0, 7, u16(100) + ip4("10.9.9.9"), "aggregator, 2-byte AS")],
            nlri=b"\x0c\x0a\x01" + b"\x18\xc0\x00\x02"))
send(fx, "4-byte AS path with a set, AS4 path, aggregator4, 4-byte aggregator",
     update([attr(0x40, 2, u8(2) + u8(2) + u32(100) + u32(65536) + u8(1) + u8(1) + u32(7), "AS_SEQUENCE 100 65536, AS_SET {7} (4-byte)"),
             attr(0xc0, 17, u8(3) + u8(1) + u32(300), "AS4 path, confed sequence (300)"),
             attr(0xc0, 18, u32(65537) + ip4("10.1.1.1"), "aggregator4"),
             attr(0xc0, 7, u32(70000) + ip4("10.2.2.2"), "aggregator with a 4-byte AS")]))
send(fx, "Communities, originator, cluster list, flags 0x50 and 0x41",
     update([attr(0xd0, 8, u32((100 << 16) | 1) + u32(0xffffff01), "communities 100:1 NO_EXPORT (extended length)"),
             attr(0x80, 9, ip4("10.3.3.3"), "originator id"),
             attr(0x80, 10, ip4("10.4.4.4") + ip4("10.5.5.5"), "cluster list"),
             attr(0x50, 6, b"", "atomic aggregate, flags T E"),
             attr(0x41, 6, b"", "atomic aggregate, flags T and unassigned bit 1")]))
ext = (u16(0x0002) + u16(65000) + u32(100) +
       u16(0x0102) + ip4("10.0.0.9") + u16(7) +
       u16(0x0202) + u32(65536) + u16(8) +
       u16(0x4004) + bytes.fromhex("4cbebc20") + u16(0) +
       u16(0x0306) + ip4("0.0.0.1") + u8(5) + u8(1) +
       u16(0x800a) + u8(5) + u8(0) + u16(1500) + u16(0) +
       u16(0x0009) + u16(65001) + u32(0) +
       u16(0x0005) + ip4("10.0.0.8") + u16(0) +
       u16(0x4303) + u16(0) + u32(0x12345678))
send(fx, "Extended communities: target, origin by address and 4-byte AS, link bandwidth,\n"
         "OSPF route type 5 with the metric bit, layer-2 info, source AS, OSPF domain, unknown",
     update([attr(0xc0, 16, ext, "extended communities")]))
send(fx, "PMSI tunnels (ingress replication, RSVP-TE P2MP, unknown type 9) and an unknown attribute 99",
     update([attr(0xc0, 22, u8(1) + u8(6) + u24(1000 << 4) + ip4("10.6.6.6"), "PMSI ingress replication"),
             attr(0xc0, 22, u8(0) + u8(1) + u24(0) + ip4("10.7.7.7") + u32(0xabcd), "PMSI RSVP-TE P2MP"),
             attr(0xc0, 22, u8(0) + u8(9) + u24(0) + b"\x01\x02", "PMSI unknown type 9"),
             attr(0xc0, 99, b"\xde\xad", "unknown attribute 99")]))
send(fx, "Length errors: origin of 2 bytes, odd AS path, empty AS path, next hop of 3, communities of 5",
     update([attr(0x40, 1, b"\x00\x01", "origin of length 2"),
             attr(0x40, 2, b"\x02\x01\x00", "AS path of length 3"),
             attr(0x40, 2, b"", "empty AS path"),
             attr(0x40, 3, b"\x0a\x00\x00", "next hop of length 3"),
             attr(0xc0, 8, b"\x00\x00\x00\x01\x02", "communities of length 5")]))
inner = attr(0x40, 1, b"\x02", "nested origin Incomplete")[0]
inner2 = attr(0xc0, 128, u32(65001) + attr(0x40, 5, u32(5), "")[0], "")[0]
send(fx, "Attribute sets: one with origin, one nesting a set with local pref",
     update([attr(0xc0, 128, u32(64512) + inner, "attribute set, origin AS 64512, nested origin"),
             attr(0xc0, 128, u32(7) + inner2, "attribute set nesting a set")]))
send(fx, "An attribute set whose nested value claims more than the set holds",
     update([attr(0xc0, 128, u32(1) + b"\x40\x05\x20" + u32(1), "set: nested local pref claims 32 bytes")]))
send(fx, "IPv4 NLRI with a prefix length of 33",
     update([attr(0x40, 1, b"\x00", "origin IGP")], nlri=b"\x18\x0a\x00\x01" + b"\x21\x01\x02\x03\x04\x05"))
deep = attr(0x40, 1, b"\x00", "")[0]
for i in range(10):
    deep = attr(0xc0, 128, u32(i) + deep, "")[0]
send(fx, "Attribute sets nested ten deep", update([(deep, "ten nested attribute sets")]))
send(fx, "Large communities: two values, then a value of 11 bytes",
     update([attr(0xc0, 32, u32(64496) + u32(1) + u32(2) + u32(4200000000) + u32(0) + u32(7), "large communities"),
             attr(0xc0, 32, b"\x00" * 11, "large community of length 11")]))
fx.write()

# ---------------------------------------------------------------- multiprotocol
seq[0] = 1
fx = Fixture(os.path.join(OUT, "bgp-mp.hex"),
             ["BGP multiprotocol reachable and unreachable NLRI for the decoded",
              "AFI/SAFI pairs, route distinguishers and the decoders' errors.",
              "Written by tests/tools/mk-bgp.py."])


def mpreach(afi, safi, nh, nlri, snpa=b"\x00", comment=""):
    return attr(0x90, 14, u16(afi) + u8(safi) + u8(len(nh)) + nh + snpa + nlri, "MP_REACH %d/%d %s" % (afi, safi, comment))


def mpunreach(afi, safi, nlri, comment=""):
    return attr(0x90, 15, u16(afi) + u8(safi) + nlri, "MP_UNREACH %d/%d %s" % (afi, safi, comment))


v6a = bytes.fromhex("20010db8000000000000000000000001")
v6ll = bytes.fromhex("fe800000000000000000000000000001")
send(fx, "IPv4 unicast with two SNPAs; IPv6 unicast with a global and a link-local next hop",
     update([mpreach(1, 1, ip4("10.0.0.1"), b"\x10\x0a\x0b", snpa=b"\x02\x01\xaa\x02\xbb\xcc", comment="10.11/16"),
             mpreach(2, 1, v6a + v6ll, b"\x20\x20\x01\x0d\xb8" + b"\x40\x20\x01\x0d\xb8\x00\x01\x00\x02", comment="2001:db8::/32, 2001:db8:1:2::/64")]))
send(fx, "No decoder for AFI 2 / SAFI 5 in MP_REACH; MP_UNREACH of 3 bytes (End-of-RIB);\n"
         "MP_UNREACH for AFI 2 / SAFI 5 decoded as multicast VPN routes",
     update([mpreach(2, 5, b"", b"\x01\x02", comment="no decoder"),
             mpunreach(1, 1, b"", "End-of-RIB"),
             mpunreach(2, 5, u8(4) + u8(2) + b"\x00\x00", "multicast VPN type 4")]))
rd0 = u16(0) + u16(65000) + u32(100)
rd1 = u16(1) + ip4("10.0.0.7") + u16(5)
rd2 = u16(2) + u32(65536) + u16(9)
rd3 = u16(3) + b"\x00" * 6
send(fx, "Labelled unicast: bottom of stack set, not set, and a length of 24 (/0)",
     update([mpreach(1, 4, ip4("10.0.0.1"),
                     u8(24 + 24) + u24((16 << 4) | 1) + b"\x0a\x01\x02" +
                     u8(24 + 8) + u24(17 << 4) + b"\x0b" +
                     u8(24) + u24((18 << 4) | 1), comment="three labelled prefixes")]))
send(fx, "Labelled VPN unicast with route distinguishers of types 0, 1, 2 and 3",
     update([mpreach(1, 128, rd0 + ip4("10.0.0.1"),
                     u8(88 + 24) + u24((100 << 4) | 1) + rd0 + b"\x0a\x01\x02" +
                     u8(88 + 8) + u24((101 << 4) | 1) + rd1 + b"\x0b" +
                     u8(88 + 32) + u24((102 << 4) | 1) + rd2 + b"\xc0\x00\x02\x01" +
                     u8(88) + u24((103 << 4) | 1) + rd3, comment="four VPN prefixes")]))
send(fx, "Labelled VPN IPv6; route-target membership of lengths 96, 0 and 64",
     update([mpreach(2, 128, rd0 + v6a, u8(88 + 32) + u24((200 << 4) | 1) + rd1 + b"\x20\x01\x0d\xb8", comment="VPN IPv6"),
             mpreach(1, 132, ip4("10.0.0.1"),
                     u8(96) + u32(65000) + rd0 + u8(0) + u8(64) + u32(65001) + b"\x00\x02\xfd\xe9", comment="route targets")]))
send(fx, "MDT; layer-2 VPN: two auto-discovery items of length 12 and one with a circuit status TLV",
     update([mpreach(1, 66, ip4("10.0.0.1"), u8(128) + rd0 + ip4("10.0.0.5") + ip4("232.1.1.1"), comment="MDT"),
             mpreach(25, 65, ip4("10.0.0.1"),
                     u16(12) + rd0 + ip4("10.0.0.2") + u16(12) + rd1 + ip4("10.0.0.3") +
                     u16(15 + 3 + 2) + rd0 + u16(1) + u16(2) + u24(800 << 4) + u8(1) + u16(16) + b"\xab\xcd",
                     comment="layer-2 VPN")]))
sg = u8(32) + ip4("10.1.1.1") + u8(32) + ip4("232.2.2.2")
send(fx, "Multicast VPN: intra-AS I-PMSI, S-PMSI (route length 22), source tree join",
     update([mpreach(1, 5, ip4("10.0.0.1"),
                     u8(1) + u8(12) + rd0 + ip4("10.0.0.9") +
                     u8(3) + u8(22) + rd0 + sg + ip4("10.0.0.10") +
                     u8(7) + u8(22) + rd1 + u32(65000) + sg, comment="multicast VPN routes")]))
nsap = bytes.fromhex("470006010a00000100")
send(fx, "CLNP: NSAP next hop and prefix; labelled VPN NSAP with an IPv4-mapped next hop",
     update([mpreach(3, 1, bytes.fromhex("49000100000000000100"), u8(24) + b"\x49\x00\x01", comment="NSAP"),
             mpreach(3, 128, rd0 + nsap, u8(88 + 16) + u24((300 << 4) | 1) + rd0 + b"\x49\x00", comment="VPN NSAP")]))
send(fx, "Errors: IPv4 prefix of 33 bits, IPv6 prefix needing more than the attribute,\n"
         "a VPN prefix running past the attribute, a next hop of 5 bytes, a next-hop length past the attribute",
     update([mpreach(1, 1, ip4("10.0.0.1"), b"\x21\x0a\x00\x00\x00\x00", comment="/33"),
             mpreach(2, 1, v6a, b"\x40\x20\x01", comment="/64 with 2 bytes"),
             mpreach(1, 128, rd0 + ip4("10.0.0.1"), u8(88 + 24) + u24(1) + rd0, comment="VPN prefix past the attribute"),
             mpreach(1, 1, b"\x0a\x00\x00\x01\x02", b"", comment="next hop of 5 bytes"),
             attr(0x90, 14, u16(1) + u8(1) + u8(40) + b"\x0a\x00\x00\x01", "MP_REACH next-hop length 40 in 8 bytes")]))
send(fx, "A labelled VPN prefix of exactly 88 bits whose label and RD lie past the message\n"
         "and the capture: only its length byte is in the attribute",
     update([mpreach(1, 128, rd0 + ip4("10.0.0.1"), u8(88), comment="VPN /0, label and RD missing")]))
rdmax = u16(2) + u32(0xffffffff) + u16(65535)
send(fx, "The longest route distinguisher text (type 2, AS 4294967295, number 65535; read with -b),\n"
         "a labelled IPv6 prefix running past its attribute, and an Inter-AS I-PMSI route too short for its fields",
     update([mpreach(1, 128, rd0 + ip4("10.0.0.1"), u8(88 + 8) + u24((9 << 4) | 1) + rdmax + b"\x0a", comment="VPN with the longest RD"),
             mpreach(2, 4, v6a, u8(24 + 64) + u24((10 << 4) | 1) + b"\x20\x01", comment="labelled /64 with 2 bytes"),
             mpreach(1, 5, ip4("10.0.0.1"), u8(2) + u8(4) + b"\x00\x00\x00\x01", comment="Inter-AS I-PMSI of route length 4")]))
fx.write()
