#!/usr/bin/python3
"""Writes the crafted fixtures tests/fixtures/rsvp-msgs.hex (RSVP, IP
protocol 46) and lmp-msgs.hex (LMP over UDP port 701, and one datagram on
another port for -T lmp). The Integrity object of the first RSVP message
carries an HMAC-MD5 digest made with the key "rsvp-key" (read with
-M rsvp-key).

Usage: /usr/bin/python3 tests/tools/mk-rsvp.py [FIXTURE-DIR]
"""
import hashlib
import hmac
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixlib import Fixture, cksum, u8, u16, u24, u32, ip4  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
A, B = "10.0.0.1", "10.0.0.2"
KEY = b"rsvp-key"
V6A = bytes.fromhex("20010db8000000000000000000000001")
V6B = bytes.fromhex("20010db8000000000000000000000002")


def fl(v):
    return struct.pack("!f", v)


def obj(cls, ctype, body, comment, length=None):
    ln = 4 + len(body) if length is None else length
    return (u16(ln) + u8(cls) + u8(ctype) + body, "object class %d C-type %d length %d: %s" % (cls, ctype, ln, comment))


def msg(mtype, objs, comment, flags=0, ttl=64, version=1, length=None, integrity=False):
    body = b"".join(b for b, _ in objs)
    ln = 8 + len(body) if length is None else length
    h = u8((version << 4) | flags) + u8(mtype) + u16(0) + u8(ttl) + u8(0) + u16(ln)
    m = h + body
    if integrity:
        # the digest is the last 16 bytes of the message
        d = hmac.new(KEY, m, hashlib.md5).digest()
        m = m[:-16] + d
    s = cksum(m) if length is None else 0x1234
    m = m[:2] + u16(s) + m[4:]
    out = [(m[:8], "RSVP v%d type %d flags 0x%x length %d checksum 0x%04x: %s" % (version, mtype, flags, ln, s, comment))]
    off = 8
    for b, c in objs:
        out.append((m[off:off + len(b)], c))
        off += len(b)
    return out


fx = Fixture(os.path.join(OUT, "rsvp-msgs.hex"),
             ["RSVP messages (IP protocol 46): Path and Resv with the traffic-engineering",
              "objects, an Integrity object keyed with \"rsvp-key\", PathErr with the",
              "GMPLS and fast-reroute objects, malformed objects and Aggregates.",
              "Written by tests/tools/mk-rsvp.py."])
tspec = (u8(0) + u8(0) + u16(7) +
         u8(1) + u8(0) + u16(6) +
         u8(127) + u8(0) + u16(5) + fl(125000.0) + fl(1000.0) + fl(250000.0) + u32(64) + u32(1500))
ero = (u8(0x01) + u8(8) + ip4("10.0.1.2") + u8(32) + u8(0) +
       u8(0x81) + u8(8) + ip4("10.0.2.0") + u8(24) + u8(0))
rro = (u8(0x01) + u8(8) + ip4("10.0.1.1") + u8(32) + u8(0x09) +
       u8(0x03) + u8(8) + u8(0x01) + u8(1) + u32(3000))
integ = obj(4, 1, u8(0x80) + u8(0) + u16(0x0102) + u32(0x03040506) + u32(0) + u32(7) + b"\x00" * 16, "integrity, key 0x0102:03040506, seq 7")
path = [obj(1, 7, ip4("10.0.0.9") + u16(0) + u16(5) + ip4("10.0.0.1"), "session: tunnel end point, id 5"),
        obj(3, 1, ip4("10.0.0.1") + u32(0x11), "RSVP hop IPv4"),
        obj(5, 1, u32(30000), "time values 30000 ms"),
        obj(19, 1, u16(0) + u16(0x0800), "label request, IPv4"),
        obj(207, 7, u8(7) + u8(7) + u8(0x06) + u8(4) + b"lsp1", "session attribute \"lsp1\""),
        obj(11, 7, ip4("10.0.0.1") + u16(0) + u16(1), "sender template, LSP 1"),
        obj(12, 2, tspec, "sender TSpec with a token bucket"),
        obj(20, 1, ero, "ERO: strict /32, loose /24"),
        obj(21, 1, rro, "RRO: IPv4 with flags, label 3000"),
        integ]
fx.packet("Path with an Integrity object (valid with -M rsvp-key)", A, B, 46, msg(1, path, "Path", flags=1, integrity=True), ttl=1)
flowspec = (u8(0) + u8(0) + u16(9) + u8(5) + u8(0x80) + u16(8) +
            u8(127) + u8(0) + u16(5) + fl(125000.0) + fl(1000.0) + fl(250000.0) + u32(64) + u32(1500) +
            u8(130) + u8(0) + u16(2) + fl(250000.0) + u32(10))
resv = [obj(1, 1, ip4("10.0.0.9") + u8(17) + u8(1) + u16(5000), "session IPv4, UDP, port 5000"),
        obj(3, 2, V6A + u32(0x22), "RSVP hop IPv6 (always dumped)"),
        obj(3, 1, ip4("10.0.0.2") + u32(0x23) + u32(0), "RSVP hop IPv4 with 4 extra bytes (dumped)"),
        obj(8, 1, u8(0) + u24(10), "style FF"),
        obj(9, 2, flowspec, "flowspec, controlled load, token bucket and rate"),
        obj(10, 1, ip4("10.0.0.1") + u16(0) + u16(4000), "filter spec IPv4"),
        obj(16, 1, u32(16) + u32(17), "labels 16 and 17"),
        obj(23, 1, u8(0) + u24(9) + u32(77), "message id 77, epoch 9"),
        obj(22, 1, u32(1) + u32(2), "hello instances"),
        obj(131, 1, u32(120000) + u32(60000), "restart capability"),
        obj(15, 1, ip4("10.0.0.9"), "confirm"),
        obj(195, 2, V6B, "notify request IPv6")]
fx.packet("Resv with IntServ flowspec, labels, message id and hop objects", B, A, 46, msg(2, resv, "Resv"), ttl=64)
guni = (u16(8) + u8(1) + u8(1) + ip4("10.9.0.1") + u16(8) + u8(5) + u8(0) + u8(3) + b"\x00\x00\x00" +
        u16(16) + u8(4) + u8(0) + u32(0x80000002) + u32(7) + u32(1000))
perr = [obj(1, 3, b"\x00" * 8, "session C-type 3 (unknown)"),
        obj(6, 1, ip4("10.0.0.2") + u8(0) + u8(24) + u16(5), "error spec: routing problem, no route"),
        obj(6, 1, ip4("10.0.0.2") + u8(1) + u8(28) + u16(3), "error spec: diffserv TE, invalid CT"),
        obj(6, 2, V6B + u8(0) + u8(24) + u16(1), "error spec IPv6: bad ERO"),
        obj(196, 1, u32(0x80000003), "admin status: reflect, admin-down, delete"),
        obj(36, 1, u8(2) + u8(0) + u8(0) + u8(3) + u32(100) + u32(200), "label set: inclusive range 100-200"),
        obj(36, 1, u8(0) + u8(0) + u8(0) + u8(2) + u32(5) + u32(6), "label set: list 5, 6"),
        obj(0xc5, 1, b"\x01\x02\x03\x04", "class 0xc5: ignore and forward"),
        obj(0x80, 1, b"", "class 0x80"),
        obj(205, 1, u8(7) + u8(0) + u8(16) + u8(0) + fl(12500000.0) + u32(1) + u32(2) + u32(3), "fast reroute"),
        obj(63, 7, ip4("10.0.0.1") + ip4("10.0.0.5"), "detour"),
        obj(66, 1, u32(3), "class type 3"),
        obj(204, 1, u16(1) + u16(0) + u8(1) + u8(4) + u16(0xabcd), "properties: one TLV"),
        obj(229, 1, guni, "generalized UNI: source TNA, service level, egress label"),
        obj(50, 1, ip4("10.0.0.7") + u32(0xdeadbeef), "sub-LSP to LSP, IPv4, 4 more bytes"),
        obj(19, 4, u8(5) + u8(0x64) + u16(34), "generalized label request: SDH, TDM, SONET/SDH"),
        obj(16, 2, u32(0x1234), "generalized label"),
        obj(16, 3, u32(1) + u32(2) + u32(3), "waveband"),
        obj(19, 2, u16(0) + u16(0x0800) + u16(0x8001) + u16(32) + u16(0x0fff) + u16(0x1fff), "label request, ATM range"),
        obj(19, 3, u16(0) + u16(0x86dd) + u32(0x00000100) + u32(0x007fffff), "label request, FR range, 23-bit"),
        obj(7, 1, ip4("10.0.0.3"), "scope (not decoded)")]
fx.packet("PathErr with error specs and the GMPLS, fast-reroute and administrative objects", B, A, 46,
          msg(3, perr, "PathErr"), ttl=64)
fx.packet("An object of length 6", A, B, 46, msg(5, [obj(1, 1, b"\x0a\x00", "length 6")], "PathTear"), ttl=64)
fx.packet("An object of length 0", A, B, 46, msg(5, [obj(1, 1, b"", "length 0", length=0)], "PathTear"), ttl=64)
fx.packet("An object past the end of the message", A, B, 46,
          msg(6, [obj(1, 1, b"\x00" * 8, "session, claims 40", length=40)], "ResvTear"), ttl=64)
fx.packet("A Time Values body too short: the walk ends after its heading", A, B, 46,
          msg(6, [obj(5, 1, b"", "time values, empty body"), obj(8, 1, u8(0) + u24(17), "style WF, not printed")], "ResvTear"), ttl=64)
fx.packet("A header length of 4", A, B, 46, msg(7, [], "ResvConf", length=4), ttl=64)
fx.packet("Version 2", A, B, 46, msg(1, [], "Path", version=2), ttl=64)
inner1 = msg(20, [obj(22, 1, u32(1) + u32(0), "hello request")], "inner Hello")
inner2 = msg(13, [obj(24, 1, u8(0) + u24(1) + u32(5), "message id ack")], "inner Ack")
inner_b = b"".join(b for b, _ in inner1 + inner2)
fx.packet("Aggregate of a Hello and an Acknowledgement", A, B, 46,
          msg(12, [(inner_b, "two bundled messages")], "Aggregate"), ttl=64)
big = msg(20, [obj(22, 1, u32(1) + u32(0), "hello")], "inner Hello claiming 64", length=64)
fx.packet("Aggregate whose inner message claims more than remains", A, B, 46,
          msg(12, [(b"".join(b for b, _ in big), "inner message claiming 64 bytes")], "Aggregate"), ttl=64)
fx.packet("Unknown message type 99", A, B, 46, msg(99, [(b"\x01\x02\x03\x04", "body")], "type 99"), ttl=64)
tspec0 = (u8(0) + u8(0) + u16(4) + u8(1) + u8(0) + u16(0) + u8(5) + u8(0) + u16(2) +
          u8(4) + u8(0) + u16(1) + u32(3))
fx.packet("A Sender TSpec whose first service has length 0 (the walk goes on), and an ERO\n"
          "whose second subobject claims more than the object holds", A, B, 46,
          msg(1, [obj(12, 2, tspec0, "TSpec: service length 0, then a service with a hop count"),
                  obj(20, 1, u8(0x01) + u8(8) + ip4("10.0.1.2") + u8(32) + u8(0) + u8(0x01) + u8(16) + b"\x0a\x00", "ERO, second subobject of length 16 in 4 bytes")],
              "Path"), ttl=64)
integ2 = obj(4, 1, u8(0) + u8(0) + u16(1) + u32(1) + u32(0) + u32(1) + b"\x00" * 16, "integrity")
fx.packet("An Integrity object in a message cut by the capture after it: the digest is not checked", A, B, 46,
          msg(1, [integ2, obj(5, 1, u32(30000), "time values, not captured")], "Path", integrity=False), ttl=64,
          cut=20 + 8 + 36 + 4)
fx.write()

# ---------------------------------------------------------------- LMP
fx = Fixture(os.path.join(OUT, "lmp-msgs.hex"),
             ["LMP messages over UDP port 701 (and one on port 40000 for -T lmp):",
              "Config, Hello, Begin Verify, Link Summary with TE and data links,",
              "Channel Status, Service Config and malformed objects.",
              "Written by tests/tools/mk-rsvp.py."])


def lobj(cls, ctype, body, comment, neg=False, length=None):
    ln = 4 + len(body) if length is None else length
    return (u8(ctype | (0x80 if neg else 0)) + u8(cls) + u16(ln) + body,
            "object class %d C-type %d%s length %d: %s" % (cls, ctype, " N" if neg else "", ln, comment))


def lmsg(mtype, objs, flags=0, version=1, length=None):
    body = b"".join(b for b, _ in objs)
    ln = 8 + len(body) if length is None else length
    return [(u8(version << 4) + u8(0) + u8(flags) + u8(mtype) + u16(ln) + u16(0),
             "LMP v%d flags 0x%02x type %d length %d" % (version, flags, mtype, ln))] + objs


fx.udp("Config", A, B, 701, 701, lmsg(1, [lobj(1, 1, u32(1), "local control channel 1"),
                                         lobj(5, 1, u32(100), "message id 100"),
                                         lobj(2, 1, ip4("10.0.0.1"), "local node id"),
                                         lobj(6, 1, u16(150) + u16(500), "config: hello 150, dead 500", neg=True)]))
fx.udp("Hello", A, B, 701, 701, lmsg(4, [lobj(7, 1, u32(5) + u32(4), "hello seq 5/4")], flags=0x02))
vb = (u16(1) + u16(10) + u32(3) + u8(5) + u8(0) + u16(0x0040) + fl(2500000.0) + u32(1550))
vb2 = (u16(0) + u16(10) + u32(3) + u8(8) + u8(0) + u16(0x8000) + fl(0.0) + u32(0))
fx.udp("Begin Verify with transport mechanism 0x0040, and one with 0x8000", A, B, 701, 701,
       lmsg(5, [lobj(3, 5, u32(7), "link id, unnumbered local"),
                lobj(4, 1, ip4("10.1.0.1"), "interface id IPv4 local"),
                lobj(8, 1, vb, "verify begin"), lobj(8, 1, vb2, "verify begin, 0x8000"),
                lobj(9, 1, u16(30) + u16(2), "verify begin ack"), lobj(10, 1, u32(9), "verify id")]))
dl = (u8(0x03) + b"\x00\x00\x00" + ip4("10.2.0.1") + ip4("10.2.0.2") +
      u8(1) + u8(12) + u8(0x96) + u8(8) + fl(1250000000.0) + fl(125000000.0) +
      u8(2) + u8(8) + u16(0) + u32(1550))
fx.udp("Link Summary with a TE link and a data link with two subobjects", A, B, 701, 701,
       lmsg(14, [lobj(11, 1, u8(0x03) + b"\x00\x00\x00" + ip4("10.3.0.1") + ip4("10.3.0.2"), "TE link"),
                 lobj(12, 1, dl, "data link with subobjects")]))
fx.udp("Channel Status with two entries; Channel Status Request; Error Codes", A, B, 701, 701,
       lmsg(17, [lobj(13, 1, ip4("10.4.0.1") + u32(0xc0000001) + ip4("10.4.0.2") + u32(0x00000003), "channel status"),
                 lobj(14, 1, ip4("10.4.0.3") + ip4("10.4.0.4"), "channel status request"),
                 lobj(20, 1, u32(0x05), "error code: begin verify"),
                 lobj(20, 2, u32(0x0c), "error code: link summary"),
                 lobj(13, 2, b"\x00" * 8, "channel status C-type 2 (dumped)")]))
fx.udp("Service Config, C-types 1 to 4", A, B, 701, 701,
       lmsg(50, [lobj(51, 1, u8(0x03) + u8(1) + u16(0), "service config: RSVP and LDP, UNI 1"),
                 lobj(51, 2, u8(5) + u8(6) + u8(0x01) + u8(0) + u16(1) + u16(4) + u16(1) + u16(8) + ip4("10.5.0.1"), "CPSA: SDH, VC-4"),
                 lobj(51, 3, u32(0x03) + b"\x00\x00\x00\x01", "NSA transparency and TCM"),
                 lobj(51, 4, b"\x00\x00\x00\x07", "NSA diversity")]))
fx.udp("An object of length 6", A, B, 701, 701, lmsg(4, [lobj(7, 1, b"\x00\x01", "hello, length 6")]))
fx.udp("A header length of 4; an object longer than the message", A, B, 701, 701, lmsg(4, [], length=4))
fx.udp("An object longer than the message", A, B, 701, 701, lmsg(4, [lobj(7, 1, u32(1) + u32(2), "hello claiming 40", length=40)]))
fx.udp("Version 2", A, B, 701, 701, lmsg(4, [], version=2))
fx.udp("Hello on port 40000 (decoded with -T lmp)", A, B, 40000, 40000, lmsg(4, [lobj(7, 1, u32(1) + u32(1), "hello")]))
fx.write()
