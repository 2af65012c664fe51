// Lightweight Access Point Protocol: control messages and data frames
// (UDP ports 12222 and 12223).
#include "interface.h"

#define LWAPP_TRANSPORT_HDR_LEN 6
#define LWAPP_CONTROL_HDR_LEN 8
#define LWAPP_AP_IDENTITY_LEN 6

#define LWAPP_EXTRACT_VERSION(x) (((x) & 0xc0) >> 6)
#define LWAPP_EXTRACT_RID(x) (((x) & 0x38) >> 3)
#define LWAPP_EXTRACT_CONTROL_BIT(x) (((x) & 0x04) >> 2)
#define LWAPP_VERSION 0

static const struct tok lwapp_header_bits_values[] = {
    {0x01, "Last Fragment Bit"},
    {0x02, "Fragment Bit"},
    {0x04, "Control Bit"},
    {0, nullptr},
};

static const struct tok lwapp_msg_type_values[] = {
    {1, "Discovery req"},
    {2, "Discovery resp"},
    {3, "Join req"},
    {4, "Join resp"},
    {5, "Join ack"},
    {6, "Join confirm"},
    {10, "Configure req"},
    {11, "Configure resp"},
    {12, "Update req"},
    {13, "Update resp"},
    {14, "WTP event req"},
    {15, "WTP event resp"},
    {16, "Change state event req"},
    {17, "Change state event resp"},
    {22, "Echo req"},
    {23, "Echo resp"},
    {24, "Image data req"},
    {25, "Image data resp"},
    {26, "Channel status req"},
    {27, "Channel status resp"},
    {30, "Key update req"},
    {31, "Key update resp"},
    {32, "Primary discovery req"},
    {33, "Primary discovery resp"},
    {34, "Data transfer req"},
    {35, "Data transfer resp"},
    {36, "Clear config ind"},
    {37, "Wlan config req"},
    {38, "Wlan config resp"},
    {39, "Mobile config req"},
    {40, "Mobile config resp"},
    {0, nullptr},
};

void lwapp_control_print(const u_char *pptr, u_int len, int has_ap_ident)
{
    const u_char *tptr = pptr;

    if (has_ap_ident) {
        NEED(tptr, LWAPP_AP_IDENTITY_LEN);
        tptr += LWAPP_AP_IDENTITY_LEN;
    }
    NEED(tptr, LWAPP_TRANSPORT_HDR_LEN);
    {
        u_int flags = U8(tptr);
        if (LWAPP_EXTRACT_VERSION(flags) != LWAPP_VERSION) {
            PRINT("LWAPP version %u packet not supported", LWAPP_EXTRACT_VERSION(flags));
            return;
        }
        if (!gndo->ndo_vflag) {
            PRINT("LWAPPv%u, %s frame, Flags [%s], length %u", LWAPP_EXTRACT_VERSION(flags),
                  LWAPP_EXTRACT_CONTROL_BIT(flags) ? "Control" : "Data",
                  bittok2str(lwapp_header_bits_values, "none", (int)(flags & 0x07)), len);
            return;
        }
        u_int tlen = BE_U16(tptr + 2);
        PRINT("LWAPPv%u, %s frame, Radio-id %u, Flags [%s], Frag-id %u, length %u", LWAPP_EXTRACT_VERSION(flags),
              LWAPP_EXTRACT_CONTROL_BIT(flags) ? "Control" : "Data", LWAPP_EXTRACT_RID(flags),
              bittok2str(lwapp_header_bits_values, "none", (int)(flags & 0x07)), U8(tptr + 1), tlen);
        if (has_ap_ident)
            PRINT("\n\tAP identity: %s", etheraddr_string(pptr));
        tptr += LWAPP_TRANSPORT_HDR_LEN;

        while (tlen > 0) {
            NEED(tptr, LWAPP_CONTROL_HDR_LEN);
            u_int msg_type = U8(tptr);
            u_int msg_len = BE_U16(tptr + 2);
            PRINT("\n\t  Msg type: %s (%u), Seqnum: %u, Msg len: %d, Session: 0x%08x",
                  tok2str(lwapp_msg_type_values, "Unknown", (int)msg_type), msg_type, U8(tptr + 1), (int)msg_len,
                  BE_U32(tptr + 4));
            u_int msg_size = LWAPP_CONTROL_HDR_LEN + msg_len;
            NEED(tptr, msg_size);
            // A message claiming more than the header length leaves is the last.
            if (msg_size >= tlen)
                break;
            tptr += msg_size;
            tlen -= msg_size;
        }
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}

void lwapp_data_print(const u_char *pptr, u_int len)
{
    const u_char *tptr = pptr;

    NEED(tptr, LWAPP_TRANSPORT_HDR_LEN);
    {
        u_int flags = U8(tptr);
        if (LWAPP_EXTRACT_VERSION(flags) != LWAPP_VERSION) {
            PRINT("LWAPP version %u packet not supported", LWAPP_EXTRACT_VERSION(flags));
            return;
        }
        if (!gndo->ndo_vflag) {
            PRINT("LWAPPv%u, %s frame, Flags [%s], length %u", LWAPP_EXTRACT_VERSION(flags),
                  LWAPP_EXTRACT_CONTROL_BIT(flags) ? "Control" : "Data",
                  bittok2str(lwapp_header_bits_values, "none", (int)(flags & 0x07)), len);
            return;
        }
        u_int tlen = BE_U16(tptr + 2);
        PRINT("LWAPPv%u, %s frame, Radio-id  %u, Flags [%s], Frag-id  %u, length %u", LWAPP_EXTRACT_VERSION(flags),
              LWAPP_EXTRACT_CONTROL_BIT(flags) ? "Control" : "Data", LWAPP_EXTRACT_RID(flags),
              bittok2str(lwapp_header_bits_values, "none", (int)(flags & 0x07)), U8(tptr + 1), tlen);
        // A header length below the header's own size leaves nothing to dump.
        if (tlen > LWAPP_TRANSPORT_HDR_LEN)
            print_unknown_data(tptr + LWAPP_TRANSPORT_HDR_LEN, "\n\t", (int)(tlen - LWAPP_TRANSPORT_HDR_LEN));
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}
