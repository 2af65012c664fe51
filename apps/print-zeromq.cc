// ZMTP/1.0 frames, over TCP and carried in PGM datagrams.
#include <inttypes.h>

#include "interface.h"

// One frame at offset `off` of the `end` bytes from cp (all captured);
// returns the offset where the next one starts.
static u_int zmtp1_print_frame(const u_char *cp, u_int off, u_int end)
{
    const u_char *fp = cp + off;
    u_int left = end - off;
    uint64_t body_len_declared;
    u_int header_len;

    PRINT("\n\t");
    if (left < 1)
        goto trunc;
    if (U8(fp) != 0xFF) {
        header_len = 1;
        body_len_declared = U8(fp);
        // An empty frame has nothing after its length byte.
        if (body_len_declared == 0)
            return off + header_len;
        PRINT(" frame flags+body  (8-bit) length %u", (u_int)body_len_declared);
    } else {
        header_len = 9;
        PRINT(" frame flags+body (64-bit) length");
        if (left < 9)
            goto trunc;
        body_len_declared = BE_U64(fp + 1);
        if (body_len_declared == 0)
            return off + header_len;
        PRINT(" %" PRIu64, body_len_declared);
    }
    if (left < header_len + 1)
        goto trunc;
    {
        u_int avail = left - header_len;
        u_int flags = U8(fp + header_len);
        if (body_len_declared > avail)
            PRINT(" (%u captured)", avail);
        PRINT(", flags 0x%02x", flags);
        if (gndo->ndo_vflag) {
            PRINT(" (%s|%s|%s|%s|%s|%s|%s|%s)", flags & 0x80 ? "MBZ" : "-",
                  flags & 0x40 ? "MBZ" : "-", flags & 0x20 ? "MBZ" : "-",
                  flags & 0x10 ? "MBZ" : "-", flags & 0x08 ? "MBZ" : "-",
                  flags & 0x04 ? "MBZ" : "-", flags & 0x02 ? "MBZ" : "-",
                  flags & 0x01 ? "MORE" : "-");
            u_int show = body_len_declared < avail ? (u_int)body_len_declared : avail;
            if (gndo->ndo_vflag == 1 && show > 129)
                show = 129;
            if (show > 1) {
                PRINT(", first %u byte(s) of body:", show - 1);
                hex_and_ascii_print("\n\t ", fp + header_len + 1, show - 1);
                PRINT("\n");
            }
        }
        // Lengths compared as numbers: a 64-bit length never forms a pointer.
        if (body_len_declared > avail)
            goto trunc;
        return off + header_len + (u_int)body_len_declared;
    }
trunc:
    PRINT(" [|zmtp1]");
    return end;
}

void zmtp1_print(const u_char *cp, u_int len)
{
    u_int end = CAPTURED_LEN(cp, len);
    u_int off = 0;
    PRINT(": ZMTP/1.0");
    while (off < end)
        off = zmtp1_print_frame(cp, off, end);
}

// The bytes of a frame begun in an earlier datagram; returns the offset of
// the first whole frame (`len` when there is none to look at).
static u_int zmtp1_print_intermediate_part(const u_char *cp, u_int len)
{
    if (len < 2 || !CAPTURED(cp, 2)) {
        PRINT(" [|zmtp1]");
        return len;
    }
    u_int frame_offset = BE_U16(cp);
    PRINT("\n\t frame offset 0x%04x", frame_offset);
    u_int remaining_len = len - 2;
    if (frame_offset == 0xFFFF) {
        frame_offset = remaining_len;
    } else if (frame_offset > remaining_len) {
        PRINT(" (exceeds datagram declared length)");
        PRINT(" [|zmtp1]");
        return len;
    }
    if (frame_offset) {
        PRINT("\n\t frame intermediate part, %u bytes", frame_offset);
        u_int cap = BYTES_LEFT(cp + 2);
        if (frame_offset > cap)
            PRINT(" (%u captured)", cap);
        if (gndo->ndo_vflag) {
            u_int show = frame_offset < cap ? frame_offset : cap;
            if (gndo->ndo_vflag == 1 && show > 128)
                show = 128;
            if (show > 1) {
                PRINT(", first %u byte(s):", show);
                hex_and_ascii_print("\n\t ", cp + 2, show);
                PRINT("\n");
            }
        }
    }
    return 2 + frame_offset;
}

void zmtp1_print_datagram(const u_char *cp, const u_int len)
{
    u_int end = CAPTURED_LEN(cp, len);
    u_int off = zmtp1_print_intermediate_part(cp, len);
    while (off < end)
        off = zmtp1_print_frame(cp, off, end);
}
