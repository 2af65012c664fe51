// The Internet checksum (RFC 1071) over a list of pieces.
//
// This runs for every IPv4, TCP and UDP packet at -v, so the bulk of each
// piece is summed four bytes at a time into a 64-bit accumulator. The one's
// complement sum only matters modulo 0xffff, where 2^16 == 1: summing 32-bit
// words and folding gives the same value as summing 16-bit words, and a
// sum taken in host byte order is the byte swap of the big-endian one.
#include <stdint.h>
#include <string.h>
#include "dissect.h"

static inline uint16_t fold64(uint64_t sum)
{
    sum = (sum & 0xffffffffu) + (sum >> 32);
    sum = (sum & 0xffffffffu) + (sum >> 32);
    sum = (sum & 0xffff) + (sum >> 16);
    sum = (sum & 0xffff) + (sum >> 16);
    sum = (sum & 0xffff) + (sum >> 16);
    return (uint16_t)sum;
}

static inline uint16_t swap16(uint16_t v)
{
    return (uint16_t)((v << 8) | (v >> 8));
}

// Sum of one piece as if it started at an even position of the whole byte
// string, in host byte order, folded to 16 bits. An odd last byte is the high
// byte of a word whose low byte is zero.
static uint16_t piece_sum_host(const uint8_t *p, size_t len)
{
    uint64_t sum = 0;

    // Blocks of 16 bytes, then words of 4; no alignment assumed (memcpy).
    while (len >= 16) {
        uint32_t w0, w1, w2, w3;
        memcpy(&w0, p, 4);
        memcpy(&w1, p + 4, 4);
        memcpy(&w2, p + 8, 4);
        memcpy(&w3, p + 12, 4);
        sum += (uint64_t)w0 + w1 + w2 + w3;
        p += 16;
        len -= 16;
    }
    while (len >= 4) {
        uint32_t w;
        memcpy(&w, p, 4);
        sum += w;
        p += 4;
        len -= 4;
    }
    if (len >= 2) {
        uint16_t w;
        memcpy(&w, p, 2);
        sum += w;
        p += 2;
        len -= 2;
    }
    if (len == 1) {
        // Big-endian word (byte << 8), stored in host order.
        uint8_t b[2] = {p[0], 0};
        uint16_t w;
        memcpy(&w, b, 2);
        sum += w;
    }
    return fold64(sum);
}

uint16_t in_cksum(const struct cksum_vec *vec, int veclen)
{
    uint64_t sum = 0;
    bool odd = false;  // the pieces so far hold an odd number of bytes

    for (int i = 0; i < veclen; i++) {
        if (vec[i].len <= 0)
            continue;
        uint16_t s = piece_sum_host(vec[i].ptr, (size_t)vec[i].len);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        s = swap16(s);  // now big-endian words
#endif
        // A piece starting at an odd position has each of its bytes in the
        // other half of the words: its sum is byte-swapped.
        if (odd)
            s = swap16(s);
        sum += s;
        if (vec[i].len & 1)
            odd = !odd;
    }
    return (uint16_t)~fold64(sum);
}

uint16_t in_cksum_shouldbe(uint16_t sum, uint16_t computed_sum)
{
    uint32_t shouldbe = (uint32_t)sum + computed_sum;
    shouldbe = (shouldbe & 0xffff) + (shouldbe >> 16);
    shouldbe = (shouldbe & 0xffff) + (shouldbe >> 16);
    return (uint16_t)shouldbe;
}
