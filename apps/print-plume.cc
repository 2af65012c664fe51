// The plume shared-whiteboard protocol: identities, page and repair
// requests and replies, and draw operations.
#include "interface.h"

enum { PH_SIZE = 12, PKT_ID_SIZE = 28, PKT_RREQ_SIZE = 20, PKT_PREQ_SIZE = 16,
       PKT_PREP_SIZE = 4, PKT_DOP_SIZE = 16, PKT_RREP_SIZE = 20, PGSTATE_SIZE = 16,
       ID_OFF_SIZE = 8, DOPHDR_SIZE = 8 };
enum { PT_DRAWOP = 0, PT_ID = 1, PT_RREQ = 2, PT_RREP = 3, PT_KILL = 4, PT_PREQ = 5, PT_PREP = 7 };
enum { DT_SKIP = 14, DT_HOLE = 15 };

static const char *const dopstr[] = {
    "dop-0!", "dop-1!", "RECT", "LINE", "ML",     "DEL",    "XFORM", "ELL",
    "CHAR",   "STR",    "NOP",  "PSCODE", "PSCOMP", "REF", "SKIP",  "HOLE",
};

static void plume_dops(const u_char *dh, uint32_t ss, uint32_t es)
{
    PRINT(" <");
    for (uint64_t cur = ss; cur <= es; cur++) {
        if (!CAPTURED(dh, DOPHDR_SIZE)) {
            PRINT("[|plume]");
            return;
        }
        u_int t = U8(dh + 7);
        if (t > DT_HOLE) {
            PRINT(" dop-%d!", (int)t);
        } else {
            PRINT(" %s", dopstr[t]);
            if (t == DT_SKIP || t == DT_HOLE) {
                uint32_t ts = BE_U32(dh);
                PRINT("%d", (int)(ts - (uint32_t)cur + 1));
                if (ts < cur) {
                    PRINT("[|]");
                    return;
                }
                if (ts > es)
                    PRINT("[|]");
                cur = ts;
            }
        }
        u_int step = (BE_U16(dh + 4) + DOPHDR_SIZE + 3) & ~3u;
        if (step > BYTES_LEFT(dh)) {
            PRINT("[|plume]");
            break;
        }
        dh += step;
    }
    PRINT(" >");
}

// "<" or "," and one id_off entry.
static void plume_id_off(const u_char *e, bool first)
{
    PRINT("%c%s:%u", first ? '<' : ',', ipaddr_string(e), BE_U32(e + 4));
}

static int plume_id(const u_char *bp, u_int len)
{
    PRINT(" plume-id:");
    if (len < PKT_ID_SIZE || !CAPTURED(bp, PKT_ID_SIZE))
        return -1;
    PRINT(" %u/%s:%u", BE_U32(bp + 12), ipaddr_string(bp + 16), BE_U32(bp + 20));
    PRINT(" (max %u/%s:%u) ", BE_U32(bp), ipaddr_string(bp + 4), BE_U32(bp + 8));
    u_int nid = BE_U16(bp + 24);
    const u_char *ent = bp + PKT_ID_SIZE;
    // The name follows the entries; it is there only when the length holds
    // them all.
    if ((uint64_t)PKT_ID_SIZE + (uint64_t)nid * ID_OFF_SIZE <= len) {
        u_int off = PKT_ID_SIZE + nid * ID_OFF_SIZE;
        u_int namelen = len - off;
        if (CAPTURED(bp + off, namelen)) {
            PRINT("\"");
            fn_print(bp + off, bp + off + namelen);
            PRINT("\"");
        }
    }
    u_int i = 0;
    for (; i < nid && CAPTURED(ent, ID_OFF_SIZE); i++, ent += ID_OFF_SIZE)
        plume_id_off(ent, i == 0);
    if (i == nid) {
        PRINT(">");
        return 0;
    }
    return -1;
}

static int plume_rreq(const u_char *bp, u_int len)
{
    PRINT(" plume-rreq:");
    if (len < PKT_RREQ_SIZE || !CAPTURED(bp, PKT_RREQ_SIZE))
        return -1;
    PRINT(" please repair %s", ipaddr_string(bp));
    PRINT(" %s:%u<%u:%u>", ipaddr_string(bp + 4), BE_U32(bp + 8), BE_U32(bp + 12),
          BE_U32(bp + 16));
    return 0;
}

static int plume_preq(const u_char *bp, u_int len)
{
    PRINT(" plume-preq:");
    if (len < PKT_PREQ_SIZE || !CAPTURED(bp, PKT_PREQ_SIZE))
        return -1;
    PRINT(" need %u/%s:%u", BE_U32(bp + 8), ipaddr_string(bp), BE_U32(bp + 4));
    return 0;
}

static int plume_prep(const u_char *bp, u_int len)
{
    PRINT(" plume-prep:");
    if (len < PKT_PREP_SIZE || !CAPTURED(bp, PKT_PREP_SIZE))
        return -1;
    uint32_t n = BE_U32(bp);
    const u_char *p = bp + PKT_PREP_SIZE;
    for (uint32_t k = 0; k < n; k++) {
        if (!CAPTURED(p, PGSTATE_SIZE))
            return -1;
        PRINT(" %u/%s:%u", BE_U32(p), ipaddr_string(p + 4), BE_U32(p + 8));
        u_int nid = BE_U16(p + 12);
        p += PGSTATE_SIZE;
        u_int i = 0;
        for (; i < nid && CAPTURED(p, ID_OFF_SIZE); i++, p += ID_OFF_SIZE)
            plume_id_off(p, i == 0);
        PRINT(">");
        if (i < nid)
            return -1;
    }
    return 0;
}

static int plume_drawop(const u_char *bp, u_int len)
{
    PRINT(" plume-dop:");
    if (len < PKT_DOP_SIZE || !CAPTURED(bp, PKT_DOP_SIZE))
        return -1;
    uint32_t ss = BE_U32(bp + 8), es = BE_U32(bp + 12);
    PRINT(" %s:%u<%u:%u>", ipaddr_string(bp), BE_U32(bp + 4), ss, es);
    if (gndo->ndo_vflag)
        plume_dops(bp + PKT_DOP_SIZE, ss, es);
    return 0;
}

static int plume_rrep(const u_char *bp, u_int len)
{
    PRINT(" plume-rrep:");
    if (len < PKT_RREP_SIZE || !CAPTURED(bp, PKT_RREP_SIZE))
        return -1;
    uint32_t ss = BE_U32(bp + 12), es = BE_U32(bp + 16);
    PRINT(" for %s", ipaddr_string(bp));
    PRINT(" %s:%u<%u:%u>", ipaddr_string(bp + 4), BE_U32(bp + 8), ss, es);
    if (gndo->ndo_vflag)
        plume_dops(bp + PKT_RREP_SIZE, ss, es);
    return 0;
}

void plume_print(const void *hdr, u_int len)
{
    const u_char *ph = (const u_char *)hdr;
    if (len < PH_SIZE || !CAPTURED(ph, PH_SIZE)) {
        PRINT("[|plume]");
        return;
    }
    if (U8(ph + 11))
        PRINT("*");
    const u_char *bp = ph + PH_SIZE;
    len -= PH_SIZE;
    int ret = 0;
    u_int type = U8(ph + 10);
    switch (type) {
    case PT_KILL:
        PRINT(" plume-kill");
        break;
    case PT_ID:
        ret = plume_id(bp, len);
        break;
    case PT_RREQ:
        ret = plume_rreq(bp, len);
        break;
    case PT_RREP:
        ret = plume_rrep(bp, len);
        break;
    case PT_DRAWOP:
        ret = plume_drawop(bp, len);
        break;
    case PT_PREQ:
        ret = plume_preq(bp, len);
        break;
    case PT_PREP:
        ret = plume_prep(bp, len);
        break;
    default:
        PRINT(" plume-%d!", (int)type);
        break;
    }
    if (ret < 0)
        PRINT("[|plume]");
}
