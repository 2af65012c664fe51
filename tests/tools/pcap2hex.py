#!/usr/bin/env python3
"""Turns a libpcap capture file into a commented .hex fixture (the syntax
read by hex2pcap). Link headers of Ethernet and Linux cooked captures and
IPv4, IPv6, UDP and ICMP headers are labelled; other bytes are written 16 a
line.

    pcap2hex.py IN.pcap OUT.hex "first comment line" ...
"""
import struct
import sys

ETHERTYPES = {0x0800: "IPv4", 0x86DD: "IPv6", 0x0806: "ARP"}
PKTTYPES = {0: "to us", 1: "broadcast", 2: "multicast", 3: "to another host", 4: "sent by us"}
IPPROTOS = {1: "ICMP", 17: "UDP", 58: "ICMPv6", 6: "TCP"}


def hexs(b):
    return " ".join("%02x" % x for x in b)


def ipv4_text(b):
    return ".".join(str(x) for x in b)


def ipv6_text(b):
    words = [struct.unpack(">H", b[i:i + 2])[0] for i in range(0, 16, 2)]
    # the longest run of zero words becomes "::"
    best, run = (0, 0), (0, 0)
    for i, w in enumerate(words + [1]):
        if w == 0 and i < 8:
            run = (run[0], run[1] + 1) if run[1] else (i, 1)
        else:
            if run[1] > best[1]:
                best = run
            run = (0, 0)
    if best[1] >= 2:
        left = ":".join("%x" % w for w in words[:best[0]])
        right = ":".join("%x" % w for w in words[best[0] + best[1]:])
        return left + "::" + right
    return ":".join("%x" % w for w in words)


class Out:
    def __init__(self):
        self.lines = []

    def field(self, b, comment):
        if b:
            self.lines.append("%-47s # %s" % (hexs(b), comment) if comment else hexs(b))

    def rest(self, b, comment=None):
        for i in range(0, len(b), 16):
            self.field(b[i:i + 16], comment if i == 0 else None)


def transport(o, proto, b):
    if proto == 17 and len(b) >= 8:
        sp, dp, ln = struct.unpack(">HHH", b[:6])
        o.field(b[:8], "UDP %d > %d, length %d" % (sp, dp, ln))
        o.rest(b[8:], "payload")
    elif proto in (1, 58) and len(b) >= 8:
        o.field(b[:8], "%s type %d, code %d, id and sequence" % (IPPROTOS[proto], b[0], b[1]))
        o.rest(b[8:], "data")
    else:
        o.rest(b, "payload")


def network(o, etype, b):
    if etype == 0x0800 and len(b) >= 20 and b[0] >> 4 == 4:
        hl = (b[0] & 15) * 4
        o.field(b[:hl], "IPv4 %s > %s, %s" % (ipv4_text(b[12:16]), ipv4_text(b[16:20]),
                                              IPPROTOS.get(b[9], "protocol %d" % b[9])))
        transport(o, b[9], b[hl:])
    elif etype == 0x86DD and len(b) >= 40:
        o.field(b[:8], "IPv6, payload length %d, next header %d, hop limit %d"
                % (struct.unpack(">H", b[4:6])[0], b[6], b[7]))
        o.field(b[8:24], "source " + ipv6_text(b[8:24]))
        o.field(b[24:40], "destination " + ipv6_text(b[24:40]))
        transport(o, b[6], b[40:])
    else:
        o.rest(b, "payload")


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: pcap2hex.py IN.pcap OUT.hex [comment line ...]")
    data = open(sys.argv[1], "rb").read()
    magic = data[:4]
    if magic in (b"\xd4\xc3\xb2\xa1", b"\x4d\x3c\xb2\xa1"):
        e = "<"
    elif magic in (b"\xa1\xb2\xc3\xd4", b"\xa1\xb2\x3c\x4d"):
        e = ">"
    else:
        sys.exit("pcap2hex.py: not a libpcap capture file")
    nsec = magic in (b"\x4d\x3c\xb2\xa1", b"\xa1\xb2\x3c\x4d")
    _, _, _, _, snaplen, linktype = struct.unpack(e + "HHiIII", data[4:24])
    o = Out()
    for c in sys.argv[3:]:
        o.lines.append("# " + c)
    o.lines.append("@linktype %d" % linktype)
    off = 24
    while off + 16 <= len(data):
        sec, frac, caplen, wirelen = struct.unpack(e + "IIII", data[off:off + 16])
        off += 16
        pkt = data[off:off + caplen]
        off += caplen
        usec = frac // 1000 if nsec else frac
        o.lines.append("")
        o.lines.append("@packet %d.%06d%s" % (sec, usec, "" if wirelen == caplen else " len=%d" % wirelen))
        if linktype == 1 and len(pkt) >= 14:
            etype = struct.unpack(">H", pkt[12:14])[0]
            o.field(pkt[:14], "Ethernet, %s" % ETHERTYPES.get(etype, "type 0x%04x" % etype))
            network(o, etype, pkt[14:])
        elif linktype == 113 and len(pkt) >= 16:
            pt, hatype, halen = struct.unpack(">HHH", pkt[:6])
            etype = struct.unpack(">H", pkt[14:16])[0]
            o.field(pkt[:6], "cooked: %s, ARPHRD type %d, address length %d"
                    % (PKTTYPES.get(pt, "type %d" % pt), hatype, halen))
            o.field(pkt[6:14], "link address")
            o.field(pkt[14:16], "protocol %s" % ETHERTYPES.get(etype, "0x%04x" % etype))
            network(o, etype, pkt[16:])
        else:
            o.rest(pkt)
    open(sys.argv[2], "w").write("\n".join(o.lines) + "\n")


if __name__ == "__main__":
    main()
