// BEEP: the keyword a frame starts with.
#include <string.h>

#include "interface.h"

// 1 when the first `l` bytes of bp, lying within `length` and captured,
// are `tl`.
static int l_strnstart(const char *tl, u_int l, const u_char *bp, u_int length)
{
    if (length < l || !CAPTURED(bp, l))
        return 0;
    return memcmp(bp, tl, l) == 0;
}

void beep_print(const u_char *bp, u_int length)
{
    static const u_char end_kw[4] = {'E', 'N', 'D', '\0'};
    if (l_strnstart("MSG ", 4, bp, length))
        PRINT(" BEEP MSG");
    else if (l_strnstart("RPY ", 4, bp, length))
        PRINT(" BEEP RPY");
    else if (l_strnstart("ERR ", 4, bp, length))
        PRINT(" BEEP ERR");
    else if (l_strnstart("ANS ", 4, bp, length))
        PRINT(" BEEP ANS");
    else if (l_strnstart("NUL ", 4, bp, length))
        PRINT(" BEEP NUL");
    else if (l_strnstart("SEQ ", 4, bp, length))
        PRINT(" BEEP SEQ");
    else if (l_strnstart((const char *)end_kw, 4, bp, length))
        PRINT(" BEEP END");
    else
        PRINT(" BEEP (payload or undecoded)");
}
