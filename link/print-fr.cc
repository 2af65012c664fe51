// Frame Relay.
#include "addrtoname.h"

#define FR_EA_BIT 0x01

int parse_q922_addr(const u_char *p, u_int *dlci, u_int *addr_len, uint8_t *flags)
{
    if (!CAPTURED(p, 2) || (U8(p) & FR_EA_BIT))
        return -1;

    *addr_len = 2;
    *dlci = ((U8(p) & 0xfc) << 2) | ((U8(p + 1) & 0xf0) >> 4);
    flags[0] = U8(p) & 0x02;      // C/R
    flags[1] = U8(p + 1) & 0x0e;  // FECN, BECN, DE
    flags[2] = 0;
    flags[3] = 0;
    if (U8(p + 1) & FR_EA_BIT)
        return 0;  // 2-byte address

    p += 2;
    (*addr_len)++;
    if (!CAPTURED(p, 1))
        return -1;
    if ((U8(p) & FR_EA_BIT) == 0) {
        // 4-byte address: 7 more DLCI bits here
        *dlci = (*dlci << 7) | (U8(p) >> 1);
        (*addr_len)++;
        p++;
        if (!CAPTURED(p, 1))
            return -1;
        if ((U8(p) & FR_EA_BIT) == 0)
            return -1;  // no address is longer than 4 bytes
    }
    flags[3] = U8(p) & 0x02;  // D/C
    *dlci = (*dlci << 6) | (U8(p) >> 2);
    return 0;
}

// The text of the Q.922 address at p; a static buffer overwritten by each
// call, empty for an invalid address.
const char *q922_string(const u_char *p)
{
    static char buffer[sizeof("DLCI xxxxxxxxxx")];
    u_int dlci, addr_len;
    uint8_t flags[4];

    buffer[0] = '\0';
    if (parse_q922_addr(p, &dlci, &addr_len, flags) == 0)
        snprintf(buffer, sizeof(buffer), "DLCI %u", dlci);
    return buffer;
}
