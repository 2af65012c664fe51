#!/usr/bin/python3
# Sends raw Ethernet frames of the local experimental ethertype 0x88b5 on an
# interface through an AF_PACKET socket:
#   sendframes.py IFACE SRC DST COUNT LENGTH [STEP [GAP]]
# Frame i (from 0) is LENGTH + i*STEP bytes long: the header, a two-byte
# sequence number and a fill byte repeated; GAP seconds pass between frames.
# With IFACE "-" the frames are printed in hex, one a line, instead.
import socket
import sys
import time

iface, src, dst = sys.argv[1], sys.argv[2], sys.argv[3]
count, length = int(sys.argv[4]), int(sys.argv[5])
step = int(sys.argv[6]) if len(sys.argv) > 6 else 0
gap = float(sys.argv[7]) if len(sys.argv) > 7 else 0.0


def frame(i):
    n = length + i * step
    head = bytes.fromhex(dst.replace(':', '') + src.replace(':', '')) + b'\x88\xb5'
    body = i.to_bytes(2, 'big')
    return head + body + bytes([(i * 37 + 11) % 256]) * (n - len(head) - len(body))


if iface == '-':
    for i in range(count):
        print(frame(i).hex())
    sys.exit(0)
s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
s.bind((iface, 0))
for i in range(count):
    if i and gap:
        time.sleep(gap)
    s.send(frame(i))
s.close()
