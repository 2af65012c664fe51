#!/usr/bin/env python3
"""Helpers for writing commented .hex fixtures from Python: a packet is a
list of (bytes, comment) chunks; IPv4 and IPv6 headers are made with correct
checksums. Used by the tests/fixtures/*.gen.py scripts that made some
fixtures; the .hex files they wrote are what the tests read."""
import ipaddress
import struct


def ipcksum(b):
    if len(b) % 2:
        b += b"\0"
    s = sum(struct.unpack("!%dH" % (len(b) // 2), b))
    while s >> 16:
        s = (s & 0xFFFF) + (s >> 16)
    return (~s) & 0xFFFF


def a4(s):
    return ipaddress.IPv4Address(s).packed


def a6(s):
    return ipaddress.IPv6Address(s).packed


def plen(chunks):
    return sum(len(b) for b, _ in chunks)


def ip4(src, dst, proto, payload, ttl=1, extra=0, tos=0xC0):
    """IPv4 header chunks followed by the payload chunks; `extra` counts
    payload bytes that lie after the datagram (link padding)."""
    total = 20 + plen(payload) - extra
    h = struct.pack("!BBHHHBBH4s4s", 0x45, tos, total, 1, 0, ttl, proto, 0, a4(src), a4(dst))
    h = h[:10] + struct.pack("!H", ipcksum(h)) + h[12:]
    return [(h[:4], "IPv4: version 4, hlen 20, length %d" % total),
            (h[4:12], "id 1, ttl %d, proto %d, checksum" % (ttl, proto)),
            (h[12:], "%s > %s" % (src, dst))] + payload


def ip6(src, dst, nh, payload, hlim=1, extra=0):
    pl = plen(payload) - extra
    h = struct.pack("!IHBB16s16s", 0x60000000, pl, nh, hlim, a6(src), a6(dst))
    return [(h[:8], "IPv6: payload length %d, next header %d, hop limit %d" % (pl, nh, hlim)),
            (h[8:24], src), (h[24:], dst)] + payload


def hexs(b):
    return " ".join("%02x" % x for x in b)


def write(path, header_lines, linktype, packets):
    """packets: list of (comment, chunks[, cut]) ; cut keeps only the first
    `cut` bytes while the on-wire length stays whole."""
    with open(path, "w") as f:
        for l in header_lines:
            f.write("# %s\n" % l if l else "#\n")
        f.write("@linktype %d\n" % linktype)
        for pk in packets:
            comment, chunks = pk[0], pk[1]
            cut = pk[2] if len(pk) > 2 else None
            f.write("\n# %s\n" % comment)
            whole = sum(len(b) for b, _ in chunks)
            if cut is not None:
                f.write("@packet len=%d\n" % whole)
            else:
                f.write("@packet\n")
            left = cut if cut is not None else whole
            for b, c in chunks:
                if left <= 0:
                    break
                b = b[:left]
                left -= len(b)
                for i in range(0, len(b), 16):
                    part = b[i:i + 16]
                    f.write("%-48s # %s\n" % (hexs(part), c if i == 0 else "..."))


def udp4(src, dst, sport, dport, payload, cksum=True, **kw):
    """IPv4 + UDP; the UDP checksum is computed unless cksum is False (0)."""
    body = b"".join(b for b, _ in payload)
    ul = 8 + len(body)
    s = 0
    if cksum:
        ph = a4(src) + a4(dst) + struct.pack("!BBH", 0, 17, ul)
        s = ipcksum(ph + struct.pack("!HHHH", sport, dport, ul, 0) + body) or 0xFFFF
    u = struct.pack("!HHHH", sport, dport, ul, s)
    return ip4(src, dst, 17, [(u, "UDP %d > %d, length %d" % (sport, dport, ul))] + payload, **kw)


def udp6(src, dst, sport, dport, payload, **kw):
    body = b"".join(b for b, _ in payload)
    ul = 8 + len(body)
    ph = a6(src) + a6(dst) + struct.pack("!IxxxB", ul, 17)
    s = ipcksum(ph + struct.pack("!HHHH", sport, dport, ul, 0) + body) or 0xFFFF
    u = struct.pack("!HHHH", sport, dport, ul, s)
    return ip6(src, dst, 17, [(u, "UDP %d > %d, length %d" % (sport, dport, ul))] + payload, **kw)


def tcp4(src, dst, sport, dport, payload, seq=1, ack=1, flags=0x18, **kw):
    """IPv4 + TCP (no options) with a correct checksum."""
    body = b"".join(b for b, _ in payload)
    h = struct.pack("!HHIIBBHHH", sport, dport, seq, ack, 0x50, flags, 512, 0, 0)
    ph = a4(src) + a4(dst) + struct.pack("!BBH", 0, 6, 20 + len(body))
    s = ipcksum(ph + h + body)
    h = h[:16] + struct.pack("!H", s) + h[18:]
    return ip4(src, dst, 6, [(h, "TCP %d > %d, seq %d, ack %d, flags 0x%02x" % (sport, dport, seq, ack, flags))] + payload, **kw)


def with_cksum(chunks, offset, extra=b""):
    """Sets the Internet checksum of the bytes of `chunks` (and a
    pseudo-header `extra` in front) at byte `offset` of the first chunk."""
    body = b"".join(b for b, _ in chunks)
    s = ipcksum(extra + body[:offset] + b"\0\0" + body[offset + 2:])
    first, c = chunks[0]
    first = first[:offset] + struct.pack("!H", s) + first[offset + 2:]
    return [(first, c)] + list(chunks[1:])


def pseudo6(src, dst, length, nh):
    return a6(src) + a6(dst) + struct.pack("!IxxxB", length, nh)


def osi_cksum(data, off):
    """The ISO 8473 checksum bytes for `data` (its two checksum bytes at
    `off` counted as zero)."""
    c0 = c1 = 0
    for i, b in enumerate(data):
        if i not in (off, off + 1):
            c0 = (c0 + b) % 255
        c1 = (c1 + c0) % 255
    L = len(data)

    def cmod(a):  # C's remainder, truncating toward zero
        r = abs(a) % 255
        return -r if a < 0 else r
    mul = (L - off) * c0
    x = mul - c0 - c1
    y = c1 - mul - 1
    if y >= 0:
        y += 1
    if x < 0:
        x -= 1
    x = cmod(x)
    y = cmod(y)
    if x == 0:
        x = 255
    if y == 0:
        y = 255
    return bytes([x & 0xFF, y & 0xFF])


def llc_osi(pdu_chunks, dst="01:80:c2:00:00:14", src="02:00:00:00:00:01"):
    """Ethernet (802.3 length) + LLC 0xfe 0xfe 0x03 + an OSI PDU."""
    n = 3 + plen(pdu_chunks)
    mac = lambda s: bytes(int(x, 16) for x in s.split(":"))
    return [(mac(dst) + mac(src) + struct.pack("!H", n), "Ethernet %s > %s, length %d" % (src, dst, n)),
            (b"\xfe\xfe\x03", "LLC: OSI")] + list(pdu_chunks)
