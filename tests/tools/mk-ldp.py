#!/usr/bin/python3
"""Writes the crafted fixtures tests/fixtures/ldp-msgs.hex,
lspping-msgs.hex and bfd-crafted.hex: LDP over UDP and TCP port 646, MPLS
LSP ping over UDP port 3503 and BFD over UDP ports 3784 and 3785.

Usage: /usr/bin/python3 tests/tools/mk-ldp.py [FIXTURE-DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixlib import Fixture, u8, u16, u24, u32, ip4  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
A, B = "10.0.0.1", "10.0.0.2"


def tlv(t, v, comment):
    return (u16(t) + u16(len(v)) + v, "TLV 0x%04x length %d: %s" % (t, len(v), comment))


def ldpmsg(t, mid, tlvs, comment, length=None):
    body = b"".join(b for b, _ in tlvs)
    ln = 4 + len(body) if length is None else length
    return [(u16(t) + u16(ln) + u32(mid), "message 0x%04x length %d id %d: %s" % (t, ln, mid, comment))] + tlvs


def pdu(msgs, lsr="10.0.0.1", space=0, version=1, length=None):
    body = b"".join(b for b, _ in msgs)
    ln = 6 + len(body) if length is None else length
    return [(u16(version) + u16(ln) + ip4(lsr) + u16(space),
             "PDU version %d length %d, LSR %s:%d" % (version, ln, lsr, space))] + msgs


# ---------------------------------------------------------------- LDP
fx = Fixture(os.path.join(OUT, "ldp-msgs.hex"),
             ["LDP PDUs over UDP and TCP port 646: hellos, the session messages with",
              "their TLVs, FEC elements, and malformed lengths.",
              "Written by tests/tools/mk-ldp.py."])
hello = ldpmsg(0x0100, 1, [tlv(0x0400, u16(15) + u16(0), "common hello: 15s, link"),
                           tlv(0x0401, ip4("10.0.0.1"), "IPv4 transport address"),
                           tlv(0x0402, u32(7), "configuration sequence number")], "Hello")
fx.udp("A link Hello", A, "224.0.0.2", 646, 646, pdu(hello))
thello = ldpmsg(0x0100, 2, [tlv(0x0400, u16(45) + u16(0xc000), "common hello: 45s, targeted, request"),
                            tlv(0x0403, bytes.fromhex("20010db8000000000000000000000001"), "IPv6 transport address")], "Hello")
fx.udp("A targeted Hello asking for targeted Hellos", A, B, 646, 646, pdu(thello))
init = ldpmsg(0x0200, 3, [tlv(0x0500, u16(1) + u16(180) + u16(0x4000) + u8(0) + u8(0) + u16(0) + ip4("10.0.0.2") + u16(0),
                              "common session: version 1, keepalive 180, loop detection"),
                          tlv(0x0503, u16(0x8001) + u16(0) + u32(120000) + u32(0), "fault tolerant: R, L, reconnect 120000")],
              "Initialization")
ka = ldpmsg(0x0201, 4, [], "Keepalive")
seq = [1]


def tcp(fx, comment, fields, cut=None):
    fx.tcp(comment, A, B, 40646, 646, fields, seq=seq[0], cut=cut)
    seq[0] += sum(len(b) for b, _ in fields)


tcp(fx, "Initialization and Keepalive in one PDU", pdu(init + ka))
addr = ldpmsg(0x0300, 5, [tlv(0x0101, u16(1) + ip4("10.0.0.1") + ip4("10.1.0.1"), "address list: IPv4, two")], "Address")
mapping = ldpmsg(0x0400, 6, [tlv(0x0100, u8(2) + u16(1) + u8(24) + b"\x0a\x01\x02", "FEC prefix 10.1.2.0/24"),
                             tlv(0x0200, u32(0x12345), "generic label 74565"),
                             tlv(0x0601, u16(1500), "MTU")], "Label Mapping")
tcp(fx, "Address and Label Mapping", pdu(addr + mapping))
vc0 = ldpmsg(0x0400, 7, [tlv(0x0100, u8(0x80) + u16(0x8005) + u8(0) + u32(9), "FEC Martini VC, Ethernet, control word, no VC info")],
             "Label Mapping")
ifp = (u8(1) + u8(4) + u16(1500) + u8(3) + u8(7) + b"pw\x1b[1" +
       u8(12) + u8(4) + u8(0x03) + u8(0x02) + u8(0x99) + u8(3) + b"\xaa")
vc1 = ldpmsg(0x0400, 8, [tlv(0x0100, u8(0x80) + u16(0x0004) + u8(4 + len(ifp)) + u32(1) + u32(100) + ifp,
                             "FEC Martini VC with VC-ID 100 and parameters MTU, description, VCCV, unknown")],
             "Label Mapping")
tcp(fx, "Martini VC elements: without VC info, and with interface parameters\n"
        "(the description carries an escape sequence)", pdu(vc0 + vc1))
req = ldpmsg(0x0401, 9, [tlv(0x0100, u8(2) + u16(1) + u8(32) + b"\x0a\x09\x09\x09", "FEC prefix")], "Label Request")
bad = ldpmsg(0x0400, 10, [tlv(0x0100, u8(2) + u16(1) + u8(33) + b"\x0a\x00\x00\x00\x00", "FEC prefix of length 33"),
                          tlv(0x0100, u8(2) + u16(2) + u8(64) + b"\x20\x01", "FEC IPv6 prefix past the TLV"),
                          tlv(0x0100, u8(2) + u16(3) + u8(8) + b"\x49", "FEC prefix of family 3"),
                          tlv(0x0200, b"\x00\x01", "generic label of length 2"),
                          tlv(0x0104, b"\x0a\x00\x00\x01", "path vector, not decoded")], "Label Mapping")
tcp(fx, "Label Request (dumped, not decoded); FEC errors, a short label, an undecoded TLV", pdu(req + bad))
notif = ldpmsg(0x0001, 11, [tlv(0x0300, u32(0x8000000a) + u32(6) + u16(0x0400), "status: fatal, code 10, message 6")],
               "Notification")
tcp(fx, "Notification with a fatal status", pdu(notif))
tcp(fx, "Two PDUs in one segment, the first of length 6 (no messages)",
    pdu([], lsr="10.0.0.9") + pdu(ka, lsr="10.0.0.1"))
tlvlong = ldpmsg(0x0201, 12, [(u16(0x0400) + u16(40) + u32(0), "TLV 0x0400 claiming 40 bytes in a 4-byte value")], "Keepalive")
tcp(fx, "A TLV longer than its message, then a message of length 2", pdu(tlvlong + ldpmsg(0x0201, 13, [], "Keepalive", length=2)))
tcp(fx, "A PDU of version 2", pdu(ka, version=2))
tcp(fx, "A message cut by the capture", pdu(mapping), cut=20 + 20 + 10 + 12)
fx.write()

# ---------------------------------------------------------------- LSP ping
fx = Fixture(os.path.join(OUT, "lspping-msgs.hex"),
             ["MPLS LSP ping echo requests and replies over UDP port 3503: return",
              "codes, time stamps, the target FEC stack sub-TLVs, downstream mapping,",
              "padding and malformed TLVs. Written by tests/tools/mk-ldp.py."])


def lsp(mtype, mode, rc, rsc, seqno, tlvs, sent=(1700000000, 500000), recv=(0, 0)):
    return [(u16(1) + u16(0) + u8(mtype) + u8(mode) + u8(rc) + u8(rsc) + u32(0x1234) + u32(seqno),
             "version 1, type %d, reply mode %d, return code %d/%d, handle, seq %d" % (mtype, mode, rc, rsc, seqno)),
            (u32(sent[0]) + u32(sent[1]) + u32(recv[0]) + u32(recv[1]), "time stamps sent %s, received %s" % (sent, recv))] + tlvs


def ltlv(t, v, comment):
    pad = (-len(v)) % 4
    return (u16(t) + u16(len(v)) + v + b"\x00" * pad, "TLV %d length %d (+%d padding): %s" % (t, len(v), pad, comment))


def sub(t, v):
    return u16(t) + u16(len(v)) + v


# Captured ten seconds before the senders' clocks, so that with -ttt the
# in-packet stamps print as positive deltas from the previous capture time.
lsp_ts = [1699999990]
_udp = fx.udp


def lsp_udp(*args, **kw):
    kw["ts"] = "%d.000000" % lsp_ts[0]
    lsp_ts[0] += 1
    _udp(*args, **kw)


fx.udp = lsp_udp
rd0 = u16(0) + u16(65000) + u32(100)
v6 = bytes.fromhex("20010db8000000000000000000000001")
fec = (sub(1, ip4("10.1.1.1") + u8(32)) + sub(1, ip4("10.2.0.0") + u8(16)) +
       sub(3, ip4("10.0.0.9") + u16(0) + u16(5) + ip4("10.0.0.8") + ip4("10.0.0.7") + u16(0) + u16(6)) +
       sub(6, rd0 + ip4("10.3.0.0") + u8(16)) +
       sub(8, rd0 + u16(1) + u16(2) + u16(5)) +
       sub(9, ip4("10.0.0.4") + u32(100) + u16(4)) +
       sub(10, ip4("10.0.0.3") + ip4("10.0.0.4") + u32(101) + u16(5)) +
       sub(11, ip4("10.0.0.5") + ip4("10.4.0.0") + u8(16)) +
       sub(2, v6 + u8(128)) +
       sub(5, b"\x01\x02") + sub(1, b"\x0a\x00"))
fx.udp("Echo request with a target FEC stack of many sub-TLVs and a BFD discriminator,\n"
       "then a vendor enterprise code", A, B, 3503, 3503,
       lsp(1, 2, 0, 0, 1, [ltlv(1, fec, "target FEC stack"), ltlv(15, u32(0xdeadbeef), "BFD discriminator"),
                           ltlv(5, u32(9), "vendor enterprise code 9")]))
ds = u16(1500) + u8(1) + u8(0) + ip4("10.0.0.2") + ip4("10.0.1.2") + b"\x00\x01\x02\x03"
fx.udp("Echo reply, return code 3 subcode 2, both time stamps, downstream mapping, a 6-byte pad TLV, Reply TOS", B, A, 3503, 3503,
       lsp(2, 2, 3, 2, 1, [ltlv(2, ds, "downstream mapping IPv4"), ltlv(3, b"\x01\x00\x00\x00\x00\x00", "pad of 6"),
                           ltlv(10, b"\x00\x00\x00\x00", "reply TOS")], recv=(1700000001, 250000)))
fx.udp("Echo reply, return code 9; received seconds set, microseconds 0: no time stamp", B, A, 3503, 3503,
       lsp(2, 3, 9, 1, 2, [], recv=(1700000001, 0)))
fx.udp("Return code 15; a message of exactly 36 bytes", B, A, 3503, 3503,
       lsp(2, 4, 15, 0, 3, []) + [(u32(0), "four more bytes")])
fx.udp("A TLV of length 2 (bogus size)", A, B, 3503, 3503, lsp(1, 1, 0, 0, 4, [(u16(9) + u16(2) + b"\x00\x00", "TLV 9 length 2")]))
fx.udp("A sub-TLV running past its TLV, then a TLV past the capture", A, B, 3503, 3503,
       lsp(1, 2, 0, 0, 5, [ltlv(1, sub(1, ip4("10.1.1.1") + u8(32))[:2] + u16(20) + ip4("10.1.1.1"), "sub-TLV claiming 20 of 4"),
                           (u16(1) + u16(40) + b"\x00" * 8, "TLV 1 claiming 40 bytes, 8 present")]))
fx.udp("Version 2", A, B, 3503, 3503, [(u16(2) + b"\x00" * 30, "version 2 header")])
fx.udp("A 20-byte message", A, B, 3503, 3503, [(u16(1) + b"\x00" * 18, "20 bytes of header")])
fx.write()

# ---------------------------------------------------------------- BFD
fx = Fixture(os.path.join(OUT, "bfd-crafted.hex"),
             ["BFD control packets of versions 0, 1 and 2, with and without",
              "authentication, an echo packet and a short control packet.",
              "Written by tests/tools/mk-ldp.py."])


def bfd(b0, b1, mult, ln, mine, yours, tx, rx, echo, extra=b""):
    return [(u8(b0) + u8(b1) + u8(mult) + u8(ln) + u32(mine) + u32(yours) + u32(tx) + u32(rx) + u32(echo),
             "version %d diag %d, byte1 0x%02x, mult %d, len %d, discriminators, intervals %d %d %d"
             % (b0 >> 5, b0 & 0x1f, b1, mult, ln, tx, rx, echo))] + ([(extra, "authentication section")] if extra else [])


fx.udp("Version 1, Up, Poll, diag 3, multiplier 3, desired Tx 1000000", A, B, 49152, 3784,
       bfd(0x23, 0xe0, 3, 24, 1, 2, 1000000, 300000, 50000), ttl=255)
fx.udp("Version 1 with simple password authentication", A, B, 49152, 3784,
       bfd(0x20, 0x44, 5, 32, 3, 4, 2000000, 2000000, 0, extra=u8(1) + u8(8) + u8(1) + b"pass\x00"), ttl=255)
fx.udp("Version 1 with the authentication flag but no section captured", A, B, 49152, 3784,
       bfd(0x20, 0xc4, 3, 24, 3, 4, 1000, 1000, 0), ttl=255)
fx.udp("Version 0, I Hear You and Demand", A, B, 49152, 3784, bfd(0x01, 0xc0, 4, 24, 5, 6, 100000, 100000, 0), ttl=255)
fx.udp("Version 2: not decoded", A, B, 49152, 3784, bfd(0x40, 0, 3, 24, 7, 8, 1, 1, 1), ttl=255)
fx.udp("Echo packet", A, B, 49152, 3785, [(b"\x01\x02\x03\x04\x05\x06\x07\x08", "echo payload")], ttl=255)
fx.udp("Control packet of 20 bytes", A, B, 49152, 3784, [(b"\x20" + b"\x00" * 19, "20 bytes")], ttl=255)
fx.write()
