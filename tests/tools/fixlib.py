"""Helpers for the scripts that write crafted fixtures: raw IPv4 packets
(link type 228) carrying TCP, UDP or a bare protocol, with correct lengths
and checksums, written as commented hex in the syntax hex2pcap reads.

A payload is a list of (bytes, comment) pairs; each becomes one commented
line (long fields wrap at 16 bytes).
"""
import struct


def cksum(data):
    if len(data) % 2:
        data += b"\0"
    s = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    while s >> 16:
        s = (s & 0xFFFF) + (s >> 16)
    return ~s & 0xFFFF


def ip4(a):
    return bytes(int(x) for x in a.split("."))


def u8(v):
    return struct.pack("!B", v)


def u16(v):
    return struct.pack("!H", v)


def u24(v):
    return struct.pack("!I", v)[1:]


def u32(v):
    return struct.pack("!I", v)


def u64(v):
    return struct.pack("!Q", v)


def hexs(b):
    return " ".join("%02x" % x for x in b)


class Fixture:
    def __init__(self, path, comments, linktype=228):
        self.path = path
        self.lines = ["# " + c for c in comments]
        self.lines.append("@linktype %d" % linktype)
        self.ipid = 1

    def _fields(self, fields):
        for b, c in fields:
            for i in range(0, max(len(b), 1), 16):
                chunk = b[i:i + 16]
                if not chunk:
                    continue
                if c and i == 0:
                    self.lines.append("%-47s # %s" % (hexs(chunk), c))
                else:
                    self.lines.append(hexs(chunk))

    def _ipv4(self, src, dst, proto, plen, ttl):
        tot = 20 + plen
        h = struct.pack("!BBHHHBBH4s4s", 0x45, 0, tot, self.ipid, 0, ttl, proto, 0, ip4(src), ip4(dst))
        h = h[:10] + u16(cksum(h)) + h[12:]
        self.ipid += 1
        return h, "IPv4 %s > %s, proto %d, length %d, ttl %d" % (src, dst, proto, tot, ttl)

    def packet(self, comment, src, dst, proto, fields, ttl=64, ts=None, cut=None,
               transport=None, tcomment=None):
        payload = b"".join(b for b, _ in fields)
        tlen = len(transport) if transport else 0
        iph, ipc = self._ipv4(src, dst, proto, tlen + len(payload), ttl)
        self.lines.append("")
        for c in comment.split("\n"):
            self.lines.append("# " + c)
        self.lines.append("@packet" + (" %s" % ts if ts else "") +
                          (" len=%d" % (len(iph) + tlen + len(payload)) if cut is not None else ""))
        allf = [(iph, ipc)]
        if transport:
            allf.append((transport, tcomment))
        allf += fields
        if cut is not None:
            # keep only the first `cut` bytes of the packet
            out, left = [], cut
            for b, c in allf:
                if left <= 0:
                    break
                out.append((b[:left], c))
                left -= len(b)
            allf = out
        self._fields(allf)

    def tcp(self, comment, src, dst, sport, dport, fields, seq=1, ack=1, cut=None, ts=None):
        payload = b"".join(b for b, _ in fields)
        h = struct.pack("!HHIIBBHHH", sport, dport, seq, ack, 0x50, 0x18, 8192, 0, 0)
        pseudo = ip4(src) + ip4(dst) + struct.pack("!BBH", 0, 6, len(h) + len(payload))
        h = h[:16] + u16(cksum(pseudo + h + payload)) + h[18:]
        self.packet(comment, src, dst, 6, fields, cut=cut, ts=ts, transport=h,
                    tcomment="TCP %d > %d, seq %d, ack %d, flags PA, payload %d bytes"
                    % (sport, dport, seq, ack, len(payload)))

    def udp(self, comment, src, dst, sport, dport, fields, cut=None, ts=None, ttl=64):
        payload = b"".join(b for b, _ in fields)
        ln = 8 + len(payload)
        h = struct.pack("!HHHH", sport, dport, ln, 0)
        pseudo = ip4(src) + ip4(dst) + struct.pack("!BBH", 0, 17, ln)
        s = cksum(pseudo + h + payload) or 0xFFFF
        h = h[:6] + u16(s)
        self.packet(comment, src, dst, 17, fields, cut=cut, ts=ts, ttl=ttl, transport=h,
                    tcomment="UDP %d > %d, length %d" % (sport, dport, ln))

    def write(self):
        with open(self.path, "w") as f:
            f.write("\n".join(self.lines) + "\n")
