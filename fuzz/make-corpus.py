#!/usr/bin/env python3
"""Builds the fuzzer's seed corpus from capture files (the golden fixtures):
one input a packet, prefixed with the harness's three bytes (link-type index,
option levels, packet type). Standard library only."""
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

def packets(path):
    with open(path, 'rb') as f:
        data = f.read()
    if len(data) < 24:
        return None, []
    magic = struct.unpack('<I', data[:4])[0]
    e = '<' if magic in (0xa1b2c3d4, 0xa1b23c4d) else '>'
    dlt = struct.unpack(e + 'I', data[20:24])[0] & 0x0fffffff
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
        for p in pkts:
            for flags in (0, 0x03, 0x07):
                blob = bytes([idx, flags, 0]) + p
                name = hashlib.sha1(blob).hexdigest()
                with open(os.path.join(outdir, name), 'wb') as f:
                    f.write(blob)
                n += 1
    print(f'make-corpus: {n} inputs from {len(files)} files')

main()
