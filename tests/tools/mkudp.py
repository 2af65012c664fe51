#!/usr/bin/env python3
"""Writes .hex fixtures of UDP datagrams over raw IPv4 (link type 228) or raw
IPv6 (229) with correct IP and UDP checksums. A fixture script imports it:

    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../tools"))
    from mkudp import Fixture
    f = Fixture("comment line", v6=False)
    f.udp("10.0.0.1", "10.0.0.2", 68, 67, payload, "what it is", cut=None)
    f.write("tests/fixtures/NAME.hex")

cut=N keeps only the first N bytes of the UDP payload in the capture (the
on-wire length stays whole).
"""
import ipaddress
import struct


def _sum16(b):
    if len(b) % 2:
        b += b"\0"
    s = sum(struct.unpack("!%dH" % (len(b) // 2), b))
    while s >> 16:
        s = (s & 0xFFFF) + (s >> 16)
    return s


def _cksum(b):
    return (~_sum16(b)) & 0xFFFF


def _hexlines(b, per=16):
    return [" ".join("%02x" % x for x in b[i:i + per]) for i in range(0, len(b), per)]


class Fixture:
    def __init__(self, *comments, v6=False):
        self.comments = comments
        self.v6 = v6
        self.packets = []
        self.t = 1700000000

    def udp(self, src, dst, sport, dport, payload, comment, cut=None, udplen=None):
        ulen = 8 + len(payload) if udplen is None else udplen
        s = ipaddress.ip_address(src).packed
        d = ipaddress.ip_address(dst).packed
        uh = struct.pack("!HHHH", sport, dport, ulen, 0)
        if self.v6:
            pseudo = s + d + struct.pack("!I3xB", 8 + len(payload), 17)
        else:
            pseudo = s + d + struct.pack("!BBH", 0, 17, 8 + len(payload))
        c = _cksum(pseudo + uh + payload) or 0xFFFF
        uh = struct.pack("!HHHH", sport, dport, ulen, c)
        if self.v6:
            ip = struct.pack("!IHBB", 0x60000000, 8 + len(payload), 17, 64) + s + d
            iptext = "IPv6: payload length %d, UDP, %s > %s" % (8 + len(payload), src, dst)
        else:
            ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + 8 + len(payload), 1, 0, 64, 17, 0, s, d)
            ip = ip[:10] + struct.pack("!H", _cksum(ip)) + ip[12:]
            iptext = "IPv4: length %d, UDP, %s > %s" % (20 + 8 + len(payload), src, dst)
        self.packets.append((comment, ip, iptext, uh, payload, cut))

    def tcp(self, src, dst, sport, dport, payload, comment, seq=1, ack=1, flags=0x18):
        """A TCP segment over IPv4 (window 1024, no options)."""
        s = ipaddress.ip_address(src).packed
        d = ipaddress.ip_address(dst).packed
        th = struct.pack("!HHIIBBHHH", sport, dport, seq, ack, 5 << 4, flags, 1024, 0, 0)
        pseudo = s + d + struct.pack("!BBH", 0, 6, 20 + len(payload))
        th = th[:16] + struct.pack("!H", _cksum(pseudo + th + payload)) + th[18:]
        ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + 20 + len(payload), 1, 0, 64, 6, 0, s, d)
        ip = ip[:10] + struct.pack("!H", _cksum(ip)) + ip[12:]
        iptext = "IPv4: length %d, TCP, %s > %s" % (40 + len(payload), src, dst)
        self.packets.append((comment, ip, iptext, th, payload, None))

    def write(self, path):
        out = ["# " + c for c in self.comments]
        out.append("@linktype %d" % (229 if self.v6 else 228))
        for comment, ip, iptext, uh, payload, cut in self.packets:
            wire = len(ip) + len(uh) + len(payload)
            data = payload if cut is None else payload[:cut]
            out.append("")
            out.append("# " + comment)
            if cut is None:
                out.append("@packet %d.000000" % self.t)
            else:
                out.append("@packet %d.000000 len=%d" % (self.t, wire))
            self.t += 1
            out.append(" ".join("%02x" % x for x in ip) + "   # " + iptext)
            if len(uh) == 8:
                out.append(" ".join("%02x" % x for x in uh) + "   # UDP %d > %d, length %d" % (
                    struct.unpack("!H", uh[0:2])[0], struct.unpack("!H", uh[2:4])[0],
                    struct.unpack("!H", uh[4:6])[0]))
            else:
                out.append(" ".join("%02x" % x for x in uh) + "   # TCP %d > %d, flags 0x%02x" % (
                    struct.unpack("!H", uh[0:2])[0], struct.unpack("!H", uh[2:4])[0], uh[13]))
            out.extend(_hexlines(data))
        with open(path, "w") as f:
            f.write("\n".join(out) + "\n")
