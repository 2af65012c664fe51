#!/usr/bin/python3
"""Writes the crafted SMB and NetBIOS fixtures: smb-tcp445.hex and
smb-len.hex (SMB directly over TCP port 445), nbt-session.hex (the NetBIOS
session service on TCP port 139), nbns-msgs.hex (the name service on UDP
port 137), nbdgm-browse.hex (the datagram service on UDP port 138 with
browser announcements) and netbeui-frames.hex (NetBEUI under LLC SAP 0xF0).

Usage: /usr/bin/python3 tests/tools/mk-smb.py [FIXTURE-DIR]
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixlib import Fixture, hexs, ip4  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
A, B = "10.0.0.1", "10.0.0.2"


def le16(v):
    return struct.pack("<H", v)


def le32(v):
    return struct.pack("<I", v)


def le64(v):
    return struct.pack("<Q", v)


def be16(v):
    return struct.pack(">H", v)


def be32(v):
    return struct.pack(">I", v)


def uni(s):
    return s.encode("utf-16-le") + b"\0\0"


def smb(cmd, words=b"", data=b"", reply=False, flags2=0x0001, status=b"\0\0\0\0", tid=1, pid=0x1234,
        uid=100, mid=7, wct=None, bcc=None):
    """An SMB message: the 32-byte header, the word count, the words, the
    byte count and the bytes."""
    hdr = b"\xffSMB" + bytes([cmd]) + status + bytes([0x98 if reply else 0x18]) + le16(flags2)
    hdr += b"\0" * 12 + le16(tid) + le16(pid) + le16(uid) + le16(mid)
    assert len(hdr) == 32
    w = len(words) // 2 if wct is None else wct
    n = len(data) if bcc is None else bcc
    return hdr + bytes([w]) + words + le16(n) + data


def dos_status(cls, code):
    return bytes([cls, 0]) + le16(code)


def nb_encode(name, typ):
    """A first-level encoded NetBIOS name (length byte, 32 letters, 0)."""
    raw = name.encode().ljust(15)[:15] + bytes([typ])
    enc = b"".join(bytes([0x41 + (c >> 4), 0x41 + (c & 15)]) for c in raw)
    return b"\x20" + enc + b"\0"


def nb_raw(name, typ, pad=b" "):
    return name.encode().ljust(15, pad)[:15] + bytes([typ])


def nbss(typ, payload, length=None, flags=0):
    ln = len(payload) if length is None else length
    return bytes([typ, flags]) + be16(ln) + payload


def direct_tcp(msg, length=None):
    ln = len(msg) if length is None else length
    return b"\0" + struct.pack(">I", ln)[1:] + msg


NT_TIME_1700000000 = 133444736000000000

# ---------------------------------------------------------------- TCP 445
fx = Fixture(os.path.join(OUT, "smb-tcp445.hex"),
             ["SMB directly over TCP port 445: negotiate, open, errors in both forms,",
              "an unknown command, a bad AndX chain, a large-file lock, TRANS2 QFSINFO",
              "with its remembered level, a counted path, Unicode strings after pad bytes.",
              "Written by tests/tools/mk-smb.py."])
seq_c, seq_s = 1, 1


def c2s(comment, msg):
    global seq_c
    fx.tcp(comment, A, B, 40445, 445, [(direct_tcp(msg), "NetBIOS-less length %d, SMB" % len(msg))], seq=seq_c, ack=seq_s)
    seq_c += 4 + len(msg)


def s2c(comment, msg):
    global seq_s
    fx.tcp(comment, B, A, 445, 40445, [(direct_tcp(msg), "NetBIOS-less length %d, SMB" % len(msg))], seq=seq_s, ack=seq_c)
    seq_s += 4 + len(msg)


c2s("negotiate request, two dialects",
    smb(0x72, data=b"\x02NT LM 0.12\0\x02LANMAN1.0\0"))
words = le16(0) + b"\x03" + le16(50) + le16(1) + le32(16644) + le32(65536) + le32(0) + le32(0x8000e3fd)
words += le64(NT_TIME_1700000000) + le16(0) + b"\x08"
s2c("negotiate reply, NT1 (word count 17), server time 1700000000",
    smb(0x72, words, b"\x11\x22\x33\x44\x55\x66\x77\x88WG\0", reply=True))
openx = b"\xff\0" + le16(0) + le16(0) + le16(0x0042) + le16(0x0016) + le16(0x0020) + le32(0) + le16(0x0011)
openx += le32(0) + le32(0) + le32(0)
c2s("open request (AndX, no next command), single-byte path",
    smb(0x2D, openx, b"\\dir\\file.txt\0"))
s2c("open reply: DOS error class 1 code 2",
    smb(0x2D, b"", b"", reply=True, status=dos_status(1, 2)))
s2c("create reply: NT status 0xC0000022",
    smb(0xA2, b"", b"", reply=True, flags2=0xC001, status=le32(0xC0000022)))
c2s("an unknown command 0x99 with two words and three bytes",
    smb(0x99, le16(1) + le16(0x1234), b"abc"))
# an open whose AndX points to a read at offset 70, and the read points to 70 again
blk1 = b"\x2e\0" + le16(70) + le16(0) + le16(0x0042) + le16(0x0016) + le16(0x0020) + le32(0) + le16(0x0011)
blk1 += le32(0) + le32(0) + le32(0)
m = smb(0x2D, blk1, b"")
assert len(m) == 65
m += b"\0" * 5
m += bytes([10]) + b"\x2e\0" + le16(70) + le16(0x4001) + le32(0) + le16(100) + le16(100) + le32(0) + le16(0) + le16(0)
c2s("open with a chained read whose AndX offset does not move forward", m)
lock = b"\xff\0" + le16(0) + le16(0x4001) + le16(0x0010) + le32(0) + le16(0) + le16(1)
c2s("locking request with large-file offsets (lock type 0x10)",
    smb(0x24, lock, le16(0x1234) + le16(0) + le32(1) + le32(0x10) + le32(0) + le32(0x200)))
t2 = le16(2) + le16(0) + le16(0) + le16(560) + b"\0\0" + le16(0) + le32(0) + le16(0)
t2 += le16(2) + le16(68) + le16(0) + le16(70) + b"\x01\0" + le16(3)
c2s("TRANS2 QFSINFO request, level 0x105",
    smb(0x32, t2, b"\0\0\0" + le16(0x105), flags2=0xC001))
vol = le32(0x2f) + le32(255) + le32(8) + "test".encode("utf-16-le")
t2r = le16(0) + le16(len(vol)) + le16(0) + le16(0) + le16(56) + le16(0) + le16(len(vol)) + le16(60) + le16(0) + b"\0\0"
s2c("TRANS2 reply, decoded with the remembered level 0x105 (Unicode volume name)",
    smb(0x32, t2r, b"\0" * 5 + vol, reply=True, flags2=0xC001))
s2c("TRANS2 interim reply (word count 0)",
    smb(0x32, b"", b"", reply=True, flags2=0xC001))
ntc = b"\xff\0" + le16(0) + b"\0" + le16(9) + le32(0x16) + le32(0) + le32(0x2019f) + le64(0) + le32(0x80)
ntc += le32(3) + le32(1) + le32(0x44) + le32(2) + b"\x03"
c2s("NT create request, path counted by the name length word",
    smb(0xA2, ntc, b"\\file.txt"))
c2s("NT create request without words: the path is read to its NUL, not with the last length",
    smb(0xA2, b"", b"ab\0\0"))
tcon = b"\x04" + uni("\\S") + b"\x04\xcc" + uni("pw") + b"\x04\xcc" + uni("A:")
c2s("tree connect (core), Unicode: the second and third strings follow a pad byte",
    smb(0x70, b"", tcon, flags2=0x8001))
name = b"\\PIPE\\LANMAN\0"
param = le16(0) + b"WrLeh\0B13BWz\0" + le16(1) + le16(4096)
poff = 32 + 1 + 28 + 2 + len(name)
tw = le16(len(param)) + le16(0) + le16(8) + le16(4096) + b"\0\0" + le16(0) + le32(0) + le16(0)
tw += le16(len(param)) + le16(poff) + le16(0) + le16(poff + len(param)) + b"\0\0"
c2s("TRANS request to \\PIPE\\LANMAN: a share enumeration",
    smb(0x25, tw, name + param, flags2=0x0001))
fx.write()

# ---------------------------------------------------------------- lengths
fx = Fixture(os.path.join(OUT, "smb-len.hex"),
             ["SMB over TCP port 445: lengths beyond the capture and the segment, a",
              "short header, a message that is not SMB.",
              "Written by tests/tools/mk-smb.py."])
echo = smb(0x2B, le16(1), b"x" * (1000 - 37))
assert len(echo) == 1000
fx.tcp("echo request, length 1000 in a 1500-byte segment, 200 bytes captured after the length",
       A, B, 40445, 445, [(direct_tcp(echo) + b"y" * 496, "length 1000, SMB echo, then other bytes")],
       cut=20 + 20 + 204)
echo2 = smb(0x2B, le16(1), b"x" * 1459)
fx.tcp("echo request claiming 2000 bytes in a 1500-byte segment",
       A, B, 40445, 445, [(direct_tcp(echo2, 2000), "length 2000, SMB echo")], seq=1501)
fx.tcp("an SMB header of 8 bytes", A, B, 40445, 445, [(direct_tcp(b"\xffSMB\x2b\0\0\0"), "length 8")], seq=3001)
fx.tcp("an SMB2 message", A, B, 40445, 445,
       [(direct_tcp(b"\xfeSMB" + b"\0" * 60), "length 64, SMB2 marker")], seq=3013)
fx.write()

# ---------------------------------------------------------------- TCP 139
fx = Fixture(os.path.join(OUT, "nbt-session.hex"),
             ["The NetBIOS session service on TCP port 139: request, positive and",
              "negative responses, keepalive, a message with SMB and one without, an",
              "unknown type. Written by tests/tools/mk-smb.py."])
fx.tcp("session request SERVER<20> from CLIENT<00>", A, B, 40139, 139,
       [(nbss(0x81, nb_encode("SERVER", 0x20) + nb_encode("CLIENT", 0)), "session request")])
fx.tcp("positive response", B, A, 139, 40139, [(nbss(0x82, b""), "positive response")])
fx.tcp("negative response, length 1, reason 0x82", B, A, 139, 40139, [(nbss(0x83, b"\x82"), "negative response")])
fx.tcp("negative response, reason 0x8f", B, A, 139, 40139, [(nbss(0x83, b"\x8f"), "negative response")])
fx.tcp("keepalive", A, B, 40139, 139, [(nbss(0x85, b""), "keepalive")], seq=73)
fx.tcp("session message carrying an SMB echo", A, B, 40139, 139,
       [(nbss(0x00, smb(0x2B, le16(1), b"ping")), "session message")], seq=77)
fx.tcp("session message without SMB", A, B, 40139, 139, [(nbss(0x00, b"\x01\x02\x03\x04\x05"), "raw data")], seq=120)
fx.tcp("unknown session packet type 0x99", A, B, 40139, 139, [(nbss(0x99, b"\xab\xcd"), "unknown type")], seq=129)
fx.write()

# ---------------------------------------------------------------- UDP 137
fx = Fixture(os.path.join(OUT, "nbns-msgs.hex"),
             ["The NetBIOS name service on UDP port 137: a broadcast query, a positive",
              "answer, a node status answer, a registration with an additional record",
              "naming the question by pointer, a negative release response, 101",
              "questions, a short header. Written by tests/tools/mk-smb.py."])


def nbns(trn, b2, b3, qd=0, an=0, ns=0, ar=0):
    return be16(trn) + bytes([b2, b3]) + be16(qd) + be16(an) + be16(ns) + be16(ar)


q = nb_encode("FRED", 0x20)
fx.udp("name query request, broadcast", A, "10.0.0.255", 137, 137,
       [(nbns(0x1234, 0x01, 0x10, qd=1), "header: query, RD, B"), (q + be16(0x20) + be16(1), "question FRED<20> NB IN")])
fx.udp("positive query response", B, A, 137, 137,
       [(nbns(0x1234, 0x85, 0x00, an=1), "header: response, AA, RD"),
        (q + be16(0x20) + be16(1) + be32(300000) + be16(6) + be16(0) + ip4(B), "answer 10.0.0.2")])
names = nb_raw("WORKGROUP", 0x00) + be16(0x8400) + nb_raw("SERVER", 0x20) + be16(0x4600)
stats = b"\x02\x00\x00\x00\x00\x02" + b"\0" * 40
star = b"\x20" + b"CK" + b"AA" * 15 + b"\0"
fx.udp("node status response with two names and the statistics", B, A, 137, 137,
       [(nbns(0x2222, 0x84, 0x00, an=1), "header: response, AA"),
        (star + be16(0x21) + be16(1) + be32(0) + be16(1 + len(names) + len(stats)), "answer *<00> NBSTAT IN"),
        (b"\x02" + names, "two names"), (stats, "statistics")])
fx.udp("registration request with an additional record", A, "10.0.0.255", 137, 137,
       [(nbns(0x3333, 0x29, 0x10, qd=1, ar=1), "header: registration, RD, B"),
        (q + be16(0x20) + be16(1), "question FRED<20>"),
        (b"\xc0\x0c" + be16(0x20) + be16(1) + be32(300000) + be16(6) + be16(0x6000) + ip4(A), "additional record")])
fx.udp("negative release response (result code 3)", B, A, 137, 137,
       [(nbns(0x4444, 0xb0, 0x03, an=1), "header: release response, rcode 3"),
        (q + be16(0x20) + be16(1) + be32(0) + be16(6) + be16(0) + ip4(A), "answer")])
fx.udp("a header claiming 101 questions", A, B, 137, 137,
       [(nbns(0x5555, 0x01, 0x00, qd=101), "header: 101 questions")])
fx.udp("an 8-byte header", A, B, 137, 137, [(b"\x66\x66\x01\x10\x00\x01\x00\x00", "short header")])
fx.write()

# ---------------------------------------------------------------- UDP 138
fx = Fixture(os.path.join(OUT, "nbdgm-browse.hex"),
             ["The NetBIOS datagram service on UDP port 138 carrying browser",
              "announcements to \\MAILSLOT\\BROWSE. Written by tests/tools/mk-smb.py."])


def browse_dgm(data):
    name = b"\\MAILSLOT\\BROWSE\0"
    off = 32 + 1 + 34 + 2 + len(name)
    w = le16(0) + le16(len(data)) + le16(0) + le16(0) + le16(0) + le16(0) + le32(0) + le16(0)
    w += le16(0) + le16(off) + le16(len(data)) + le16(off) + b"\x03\0" + le16(1) + le16(1) + le16(2)
    msg = smb(0x25, w, name + data, flags2=0)
    body = nb_encode("SERVER", 0x20) + nb_encode("WORKGROUP", 0x1d) + msg
    return bytes([0x11, 0x02]) + be16(0x8001) + ip4(A) + be16(138) + be16(len(body)) + be16(0) + body


host = b"\x01\x03" + le32(720000) + nb_raw("SERVER", 0, b"\0") + b"\x04\x09" + le32(0x00051003) + b"\x0f\x01\x55\xaa"
host += b"Samba\0"
fx.udp("host announcement", A, "10.0.0.255", 138, 138, [(browse_dgm(host), "direct group datagram, SMB TRANS")])
fx.udp("a browser frame of unknown type 0x20", A, "10.0.0.255", 138, 138,
       [(browse_dgm(b"\x20\x01\x02"), "direct group datagram, SMB TRANS")])
fx.write()

# ---------------------------------------------------------------- NetBEUI
lines = ["# NetBEUI frames under LLC SAP 0xF0 in 802.3 frames: name query, add",
         "# name query, a datagram whose SMB header starts 3 bytes into the data,",
         "# no receive, an unknown command, a short frame.",
         "# Written by tests/tools/mk-smb.py.", "@linktype 1"]


def nbf(comment, frame, ts):
    llc = b"\xf0\xf0\x03"
    eth = bytes.fromhex("030000000001") + bytes.fromhex("020000000001") + be16(len(llc) + len(frame))
    lines.append("")
    lines.append("# " + comment)
    lines.append("@packet %d.000000" % ts)
    lines.append(hexs(eth) + "  # 802.3: to the NetBIOS functional address, length %d" % (len(llc) + len(frame)))
    lines.append(hexs(llc) + "  # LLC F0 F0 UI")
    for i in range(0, len(frame), 16):
        lines.append(hexs(frame[i:i + 16]))


def nbf_hdr(length, cmd):
    return le16(length) + b"\xff\xef" + bytes([cmd])


dest = nb_raw("SERVER", 0x20)
src = nb_raw("CLIENT", 0x00)
nbf("name query", nbf_hdr(44, 0x0a) + b"\x00" + b"\x00\x01" + le16(0) + le16(0x1111) + dest + src, 1700000000)
nbf("add name query", nbf_hdr(44, 0x01) + b"\x00" + le16(0) + le16(0) + le16(0x2222) + nb_raw("", 0) + src, 1700000001)
dg = smb(0x2B, le16(1), b"hi")
nbf("datagram, SMB 3 bytes after the header", nbf_hdr(44, 0x08) + b"\x00" + le16(0) + le16(0) + le16(0) + dest + src
    + b"\x01\x02\x03" + dg, 1700000002)
nbf("no receive, SEND_NO_ACK", nbf_hdr(14, 0x1a) + b"\x02" + le16(0x0005) + le16(0) + le16(0) + b"\x07\x08", 1700000003)
nbf("unknown command 0x04", nbf_hdr(14, 0x04) + b"\x00" * 9, 1700000004)
nbf("a 4-byte frame", le16(14) + b"\xff\xef", 1700000005)
with open(os.path.join(OUT, "netbeui-frames.hex"), "w") as f:
    f.write("\n".join(lines) + "\n")
