#!/usr/bin/python3
# Cuts a capture file into its 24-byte file header (PREFIX.hdr) and one file
# per packet record (PREFIX.1, PREFIX.2, ...), so that a test can feed the
# records into a named pipe one at a time.
import struct
import sys

src, prefix = sys.argv[1], sys.argv[2]
data = open(src, 'rb').read()
magic = data[:4]
order = '<' if magic in (b'\xd4\xc3\xb2\xa1', b'\x4d\x3c\xb2\xa1') else '>'
open(prefix + '.hdr', 'wb').write(data[:24])
off, n = 24, 0
while off < len(data):
    caplen = struct.unpack(order + 'I', data[off + 8:off + 12])[0]
    n += 1
    open('%s.%d' % (prefix, n), 'wb').write(data[off:off + 16 + caplen])
    off += 16 + caplen
print(n)
