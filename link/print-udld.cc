// Cisco UniDirectional Link Detection.
#include "interface.h"

#define UDLD_HEADER_LEN 4
#define UDLD_TLV_HEADER_LEN 4

#define UDLD_EXTRACT_VERSION(x) (((x) & 0xe0) >> 5)
#define UDLD_EXTRACT_OPCODE(x) ((x) & 0x1f)

static const struct tok udld_code_values[] = {
    {0x00, "Reserved"},
    {0x01, "Probe message"},
    {0x02, "Echo message"},
    {0x03, "Flush message"},
    {0, nullptr},
};

// Bit masks: Recommended Timeout 0x01, ReSynch 0x02.
static const struct tok udld_flags_values[] = {
    {0x01, "RT"},
    {0x02, "RSY"},
    {0, nullptr},
};

#define UDLD_DEVICE_ID_TLV 0x0001
#define UDLD_PORT_ID_TLV 0x0002
#define UDLD_ECHO_TLV 0x0003
#define UDLD_MESSAGE_INTERVAL_TLV 0x0004
#define UDLD_TIMEOUT_INTERVAL_TLV 0x0005
#define UDLD_DEVICE_NAME_TLV 0x0006
#define UDLD_SEQ_NUMBER_TLV 0x0007

static const struct tok udld_tlv_values[] = {
    {UDLD_DEVICE_ID_TLV, "Device-ID TLV"},
    {UDLD_PORT_ID_TLV, "Port-ID TLV"},
    {UDLD_ECHO_TLV, "Echo TLV"},
    {UDLD_MESSAGE_INTERVAL_TLV, "Message Interval TLV"},
    {UDLD_TIMEOUT_INTERVAL_TLV, "Timeout Interval TLV"},
    {UDLD_DEVICE_NAME_TLV, "Device Name TLV"},
    {UDLD_SEQ_NUMBER_TLV, "Sequence Number TLV"},
    {0, nullptr},
};

void udld_print(const u_char *pptr, u_int length)
{
    const u_char *tptr = pptr;

    if (length < UDLD_HEADER_LEN)
        goto trunc;
    NEED(tptr, UDLD_HEADER_LEN);
    {
        u_int code = UDLD_EXTRACT_OPCODE(U8(tptr));
        u_int flags = U8(tptr + 1);
        PRINT("UDLDv%u, Code %s (%x), Flags [%s] (0x%02x), length %u", UDLD_EXTRACT_VERSION(U8(tptr)),
              tok2str(udld_code_values, "Reserved", (int)code), code,
              bittok2str(udld_flags_values, "none", (int)flags), flags, length);
        if (!gndo->ndo_vflag)
            return;
        PRINT("\n\tChecksum 0x%04x (unverified)", BE_U16(tptr + 2));
        tptr += UDLD_HEADER_LEN;

        while (tptr < pptr + length) {
            NEED(tptr, UDLD_TLV_HEADER_LEN);
            u_int type = BE_U16(tptr);
            u_int len = BE_U16(tptr + 2);
            // The length counts the header: a smaller one would step
            // backwards or stand still.
            if (len < UDLD_TLV_HEADER_LEN)
                goto trunc;
            u_int vlen = len - UDLD_TLV_HEADER_LEN;
            if (type == 0 || vlen == 0)
                return;
            PRINT("\n\t%s (0x%04x) TLV, length %u", tok2str(udld_tlv_values, "Unknown", (int)type), type, vlen);
            if (len > length - (u_int)(tptr - pptr))
                goto trunc;
            NEED(tptr, len);
            const u_char *v = tptr + UDLD_TLV_HEADER_LEN;
            switch (type) {
            case UDLD_DEVICE_ID_TLV:
            case UDLD_PORT_ID_TLV:
            case UDLD_ECHO_TLV:
            case UDLD_DEVICE_NAME_TLV:
                PRINT(", ");
                fn_printzp(v, vlen, gndo->ndo_snapend);
                break;
            case UDLD_MESSAGE_INTERVAL_TLV:
            case UDLD_TIMEOUT_INTERVAL_TLV:
                PRINT(", %us", U8(v));
                break;
            case UDLD_SEQ_NUMBER_TLV:
                if (vlen >= 4)
                    PRINT(", %u", BE_U32(v));
                break;
            default:
                break;
            }
            // Over the header and the value.
            tptr += len;
        }
    }
    return;
trunc:
    PRINT("[|udld]");
}
