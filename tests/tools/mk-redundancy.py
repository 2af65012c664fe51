#!/usr/bin/python3
"""Writes the crafted fixtures tests/fixtures/rpki-pdus.hex (RPKI to
router over TCP port 323), hsrp-msgs.hex (UDP port 1985), vrrp-msgs.hex
and carp-msgs.hex (IP protocol 112).

Usage: /usr/bin/python3 tests/tools/mk-redundancy.py [FIXTURE-DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixlib import Fixture, cksum, u8, u16, u32, u64, ip4  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
A, B = "10.0.0.1", "10.0.0.2"


def rtr(ptype, field, body, version=1, length=None):
    ln = 8 + len(body) if length is None else length
    return u8(version) + u8(ptype) + u16(field) + u32(ln) + body


# ---------------------------------------------------------------- RPKI-RTR
fx = Fixture(os.path.join(OUT, "rpki-pdus.hex"),
             ["RPKI to router PDUs over TCP port 323: every PDU type, Error Reports",
              "with encapsulated PDUs and text, and malformed lengths.",
              "Written by tests/tools/mk-redundancy.py."])
seq = [1]


def send(comment, fields, sport=323, dport=40323):
    fx.tcp(comment, A, B, sport, dport, fields, seq=seq[0])
    seq[0] += sum(len(b) for b, _ in fields)


v6 = bytes.fromhex("20010db8000000000000000000000000")
send("Cache Response, IPv4 and IPv6 prefixes, End of Data",
     [(rtr(3, 0x1234, b""), "Cache Response, session 0x1234"),
      (rtr(4, 0, u8(1) + u8(24) + u8(32) + u8(0) + ip4("192.0.2.0") + u32(64496)), "IPv4 Prefix 192.0.2.0/24-32 AS 64496"),
      (rtr(6, 0, u8(0) + u8(32) + u8(48) + u8(0) + v6 + u32(64497)), "IPv6 Prefix 2001:db8::/32-48 AS 64497"),
      (rtr(7, 0x1234, u32(42)), "End of Data, serial 42")])
send("Serial Query, Reset Query and Cache Reset", [(rtr(1, 0x1234, u32(41)), "Serial Query, serial 41"),
                                                  (rtr(2, 0, b""), "Reset Query"), (rtr(8, 0, b""), "Cache Reset")],
     sport=40323, dport=323)
send("A top-level Serial Notify ends the walk without output", [(rtr(0, 0x1234, u32(43)), "Serial Notify"),
                                                               (rtr(2, 0, b""), "Reset Query, not printed")])
text = b"\x1b[31m" + b"x" * 195
inner = rtr(2, 0, b"")
send("Error Report encapsulating a Reset Query, with a 200-character text that starts with an escape sequence",
     [(rtr(10, 3, u32(len(inner)) + inner + u32(len(text)) + text), "Error Report, code 3, encapsulated Reset Query, text 200")])
send("Error Report whose encapsulated length is 1; Error Report with an encapsulated length past the PDU",
     [(rtr(10, 1, u32(1) + b"\x00" + u32(4) + b"oops"), "Error Report, encapsulated length 1, text \"oops\""),
      (rtr(10, 2, u32(200) + b"\x00" * 8), "Error Report, encapsulated length 200 in 8 bytes")])
nested = rtr(2, 0, b"")
for i in range(5):
    nested = rtr(10, i, u32(len(nested)) + nested + u32(0))
send("Error Reports nested five deep", [(nested, "five nested Error Reports around a Reset Query")])
send("Unknown PDU type 9; an IPv6 Prefix PDU of length 8", [(rtr(9, 0, b"\x01\x02\x03\x04"), "type 9"),
                                                            (rtr(6, 0, b""), "IPv6 Prefix of length 8")])
send("A PDU claiming more than the segment holds", [(rtr(4, 0, b"\x00" * 4, length=64), "IPv4 Prefix claiming 64 bytes")])
fx.write()

# ---------------------------------------------------------------- HSRP
fx = Fixture(os.path.join(OUT, "hsrp-msgs.hex"),
             ["HSRP messages to UDP port 1985: hellos and a coup with the",
              "authentication text, version 1, unknown values and a cut message.",
              "Written by tests/tools/mk-redundancy.py."])


def hsrp(ver, op, state, hello, hold, prio, group, rsvd, auth, vip):
    return [(u8(ver) + u8(op) + u8(state) + u8(hello) + u8(hold) + u8(prio) + u8(group) + u8(rsvd),
             "version %d op %d state %d hello %d hold %d prio %d group %d reserved %d" % (ver, op, state, hello, hold, prio, group, rsvd)),
            (auth, "authentication"), (ip4(vip), "virtual address %s" % vip)]


fx.udp("Hello from the active router, hello time 3, hold time 10", A, "224.0.0.2", 1985, 1985,
       hsrp(0, 0, 16, 3, 10, 110, 1, 0, b"cisco\x00\x00\x00", "10.0.0.254"), ttl=1)
fx.udp("Coup from a speaking router with a control byte in its text", B, "224.0.0.2", 1985, 1985,
       hsrp(0, 1, 4, 3, 10, 120, 1, 0, b"ab\x07cdefg", "10.0.0.254"), ttl=1)
fx.udp("Version 1", A, "224.0.0.2", 1985, 1985, hsrp(1, 0, 16, 3, 10, 100, 2, 0, b"\x00" * 8, "10.0.0.253"), ttl=1)
fx.udp("Op code 5, state 3, a reserved byte set", A, "224.0.0.2", 1985, 1985,
       hsrp(0, 5, 3, 200, 255, 1, 7, 9, b"\x00" * 8, "10.0.0.252"), ttl=1)
fx.udp("A hello cut by the capture in its authentication text", A, "224.0.0.2", 1985, 1985,
       hsrp(0, 0, 8, 3, 10, 100, 1, 0, b"cisco\x00\x00\x00", "10.0.0.254"), ttl=1, cut=20 + 8 + 12)
fx.write()

# ---------------------------------------------------------------- VRRP
fx = Fixture(os.path.join(OUT, "vrrp-msgs.hex"),
             ["VRRP advertisements (IP protocol 112): version 2 with one and three",
              "addresses, simple authentication, a bad checksum, a cut message, and",
              "version 3. Written by tests/tools/mk-redundancy.py."])


def vrrp2(vrid, prio, addrs, auth_type, auth, intvl=1, bad=False, b0=0x21):
    body = u8(b0) + u8(vrid) + u8(prio) + u8(len(addrs)) + u8(auth_type) + u8(intvl) + u16(0)
    body += b"".join(ip4(a) for a in addrs) + auth
    s = cksum(body) ^ (0x1111 if bad else 0)
    return [(body[:6] + u16(s), "version/type 0x%02x, vrid %d, prio %d, %d addresses, auth %d, interval %d, checksum%s"
             % (b0, vrid, prio, len(addrs), auth_type, intvl, " (wrong)" if bad else "")),
            (body[8:], "addresses and authentication")]


fx.packet("One address, no authentication, TTL 254", A, "224.0.0.18", 112,
          vrrp2(1, 100, ["10.0.0.254"], 0, b"\x00" * 8), ttl=254)
fx.packet("Three addresses, simple authentication \"secret\"", A, "224.0.0.18", 112,
          vrrp2(2, 200, ["10.0.0.251", "10.0.0.252", "10.0.0.253"], 1, b"secret\x00\x00"), ttl=255)
fx.packet("A wrong checksum and an unknown authentication type 7", A, "224.0.0.18", 112,
          vrrp2(3, 50, ["10.0.0.250"], 7, b"\x00" * 8, bad=True), ttl=255)
fx.packet("Simple authentication cut by the capture (no checksum remark)", A, "224.0.0.18", 112,
          vrrp2(4, 10, ["10.0.0.249"], 1, b"abcdefgh"), ttl=255, cut=20 + 12 + 3)
fx.packet("Type 2, not an advertisement", A, "224.0.0.18", 112, vrrp2(5, 10, [], 0, b"", b0=0x22), ttl=255)
v3 = u8(0x31) + u8(6) + u8(100) + u8(2) + u16(100) + u16(0) + ip4("10.0.0.201") + ip4("10.0.0.202")
fx.packet("Version 3 with two addresses and a 100-centisecond interval", A, "224.0.0.18", 112,
          [(v3[:8], "version 3 advertisement, vrid 6, prio 100, 2 addresses, interval 100cs, checksum 0"),
           (v3[8:], "addresses")], ttl=255)
fx.write()

# ---------------------------------------------------------------- CARP
fx = Fixture(os.path.join(OUT, "carp-msgs.hex"),
             ["CARP advertisements (IP protocol 112, read with -T carp): a good one,",
              "one with a wrong checksum and TTL 254, and a message of type 2.",
              "Written by tests/tools/mk-redundancy.py."])


def carp(b0, vhid, skew, authlen, base, counter, hmac=b"\x00" * 20, bad=False):
    body = u8(b0) + u8(vhid) + u8(skew) + u8(authlen) + u8(0) + u8(base) + u16(0) + u64(counter) + hmac
    s = cksum(body) ^ (0x0101 if bad else 0)
    return [(body[:6] + u16(s), "version/type 0x%02x, vhid %d, skew %d, authlen %d, base %d, checksum%s"
             % (b0, vhid, skew, authlen, base, " (wrong)" if bad else "")),
            (body[8:16], "counter %d" % counter), (body[16:], "HMAC")]


fx.packet("Advertisement with a counter above 2^63", A, "224.0.0.18", 112,
          carp(0x21, 10, 0, 7, 1, 0xc1a2b3c4d5e6f708), ttl=255)
fx.packet("Wrong checksum, TTL 254", A, "224.0.0.18", 112, carp(0x21, 11, 100, 7, 2, 5, bad=True), ttl=254)
fx.packet("Type 2", A, "224.0.0.18", 112, carp(0x22, 12, 0, 7, 1, 6), ttl=255)
fx.write()
