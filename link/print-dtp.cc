// Cisco Dynamic Trunking Protocol.
#include "interface.h"

#define DTP_HEADER_LEN 1
#define DTP_TLV_HEADER_LEN 4

#define DTP_DOMAIN_TLV 0x0001
#define DTP_STATUS_TLV 0x0002
#define DTP_DTP_TYPE_TLV 0x0003
#define DTP_NEIGHBOR_TLV 0x0004

static const struct tok dtp_tlv_values[] = {
    {DTP_DOMAIN_TLV, "Domain TLV"},
    {DTP_STATUS_TLV, "Status TLV"},
    {DTP_DTP_TYPE_TLV, "DTP type TLV"},
    {DTP_NEIGHBOR_TLV, "Neighbor TLV"},
    {0, nullptr},
};

void dtp_print(const u_char *pptr, u_int length)
{
    const u_char *tptr = pptr;

    if (length < DTP_HEADER_LEN)
        goto trunc;
    NEED(tptr, DTP_HEADER_LEN);
    PRINT("DTPv%u, length %u", U8(tptr), length);
    if (!gndo->ndo_vflag)
        return;
    tptr += DTP_HEADER_LEN;

    while (tptr < pptr + length) {
        NEED(tptr, DTP_TLV_HEADER_LEN);
        u_int type = BE_U16(tptr);
        u_int len = BE_U16(tptr + 2);
        if (type == 0 || len == 0)
            return;
        PRINT("\n\t%s (0x%04x) TLV, length %u", tok2str(dtp_tlv_values, "Unknown", (int)type), type, len);
        // The length counts the header; one that does not, or that runs
        // past the frame, ends the walk.
        if (len < DTP_TLV_HEADER_LEN || len > length - (u_int)(tptr - pptr))
            goto trunc;
        NEED(tptr, len);
        const u_char *v = tptr + DTP_TLV_HEADER_LEN;
        u_int vlen = len - DTP_TLV_HEADER_LEN;
        switch (type) {
        case DTP_DOMAIN_TLV:
            PRINT(", ");
            fn_printzp(v, vlen, gndo->ndo_snapend);
            break;
        case DTP_STATUS_TLV:
        case DTP_DTP_TYPE_TLV:
            if (vlen >= 1)
                PRINT(", 0x%x", U8(v));
            break;
        case DTP_NEIGHBOR_TLV:
            if (vlen >= 6)
                PRINT(", %s", etheraddr_string(v));
            break;
        default:
            break;
        }
        tptr += len;
    }
    return;
trunc:
    PRINT("[|dtp]");
}
