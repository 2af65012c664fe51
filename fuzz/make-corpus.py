#!/usr/bin/env python3
"""Builds the fuzzer's seed corpus from capture files (the golden fixtures):
one input a packet, prefixed with the harness's three bytes (link-type index,
option levels, packet type). Each packet is seeded plain, at -vvv and at
-vvv -e, and once more with the ASCII dump: -A, or -AA for every second
packet of a file. Standard library only."""
import hashlib, os, struct, sys

def link_types(src):
    """The link-type numbers in the order the harness indexes them."""
    text = open(os.path.join(src, 'core', 'print.cc')).read()
    def table(name):
        body = text.split(' ' + name + '[] = {', 1)[1].split('};', 1)[0]
        out = []
        for line in body.splitlines():
            line = line.strip()
            if line.startswith('{') and 'nullptr' not in line:
                out.append(int(line.rstrip('},').split(',')[1]))
        return out
    return table('ndo_printers') + table('printers')

# Link types that a capture file records under a number of its own, and the
# link type that libpcap hands the program for them on reading.
FILE_TO_DLT = {100: 11, 101: 12, 102: 15, 103: 16, 106: 19}

def packets(path):
    with open(path, 'rb') as f:
        data = f.read()
    if len(data) < 24:
        return None, []
    magic = struct.unpack('<I', data[:4])[0]
    e = '<' if magic in (0xa1b2c3d4, 0xa1b23c4d) else '>'
    dlt = struct.unpack(e + 'I', data[20:24])[0] & 0x0fffffff
    dlt = FILE_TO_DLT.get(dlt, dlt)
    out, off = [], 24
    while off + 16 <= len(data):
        _, _, caplen, _ = struct.unpack(e + 'IIII', data[off:off + 16])
        off += 16
        out.append(data[off:off + caplen])
        off += caplen
    return dlt, out

def main():
    src, outdir, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(outdir, exist_ok=True)
    types = link_types(src)
    n = 0
    for path in files:
        dlt, pkts = packets(path)
        if dlt not in types:
            continue
        idx = types.index(dlt)
        for i, p in enumerate(pkts):
            # Option bits 3-4 set to 3 choose -A; bit 6 of byte 2 makes it -AA.
            for flags, extra in ((0, 0), (0x03, 0), (0x07, 0), (0x18, 0x40 * (i % 2))):
                blob = bytes([idx, flags, extra]) + p
                name = hashlib.sha1(blob).hexdigest()
                with open(os.path.join(outdir, name), 'wb') as f:
                    f.write(blob)
                n += 1
    print(f'make-corpus: {n} inputs from {len(files)} files')

main()
