// A cursor over a little-endian byte area whose fields are aligned relative
// to the start of the area (the radiotap layout). Alignment is taken from the
// offset within the area, never from the address; every size is compared with
// what is left of the area before the cursor moves.
#include <string.h>
#include "dissect.h"

int cpack_init(struct cpack_state *cs, u_int8_t *buf, size_t buflen)
{
    memset(cs, 0, sizeof(*cs));
    cs->c_buf = buf;
    cs->c_next = buf;
    cs->c_len = buflen;
    return 0;
}

// Offset of `off` rounded up to a multiple of `alignment` (0 and 1: no
// alignment).
static inline size_t round_up(size_t off, size_t alignment)
{
    if (alignment <= 1)
        return off;
    size_t mis = off % alignment;
    return mis == 0 ? off : off + (alignment - mis);
}

u_int8_t *cpack_next_boundary(u_int8_t *buf, u_int8_t *p, size_t alignment)
{
    size_t off = (size_t)(p - buf);
    return p + (round_up(off, alignment) - off);
}

u_int8_t *cpack_align_and_reserve(struct cpack_state *cs, size_t wordsize)
{
    size_t off = (size_t)(cs->c_next - cs->c_buf);
    if (off > cs->c_len)
        return nullptr;
    size_t aligned = round_up(off, wordsize);
    if (aligned < off || aligned > cs->c_len || wordsize > cs->c_len - aligned)
        return nullptr;
    return cs->c_buf + aligned;
}

int cpack_advance(struct cpack_state *cs, const size_t toskip)
{
    size_t off = (size_t)(cs->c_next - cs->c_buf);
    if (off > cs->c_len || toskip > cs->c_len - off)
        return -1;
    cs->c_next += toskip;
    return 0;
}

int cpack_uint8(struct cpack_state *cs, u_int8_t *u)
{
    size_t off = (size_t)(cs->c_next - cs->c_buf);
    if (off >= cs->c_len)
        return -1;
    *u = *cs->c_next++;
    return 0;
}

int cpack_uint16(struct cpack_state *cs, u_int16_t *u)
{
    u_int8_t *next = cpack_align_and_reserve(cs, sizeof(*u));
    if (next == nullptr)
        return -1;
    *u = LE_U16(next);
    cs->c_next = next + sizeof(*u);
    return 0;
}

int cpack_uint32(struct cpack_state *cs, u_int32_t *u)
{
    u_int8_t *next = cpack_align_and_reserve(cs, sizeof(*u));
    if (next == nullptr)
        return -1;
    *u = LE_U32(next);
    cs->c_next = next + sizeof(*u);
    return 0;
}

int cpack_uint64(struct cpack_state *cs, u_int64_t *u)
{
    u_int8_t *next = cpack_align_and_reserve(cs, sizeof(*u));
    if (next == nullptr)
        return -1;
    *u = LE_U64(next);
    cs->c_next = next + sizeof(*u);
    return 0;
}
