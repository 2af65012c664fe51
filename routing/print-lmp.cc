// LMP (GMPLS link management protocol) over UDP port 701 or with -T lmp:
// the common header and every object by class and C-type.
#include "interface.h"

#include <string.h>

#define LMP_HDR_LEN 8
#define LMP_OBJ_HDR_LEN 4

#define LMP_OBJ_CC_ID 1
#define LMP_OBJ_NODE_ID 2
#define LMP_OBJ_LINK_ID 3
#define LMP_OBJ_INTERFACE_ID 4
#define LMP_OBJ_MESSAGE_ID 5
#define LMP_OBJ_CONFIG 6
#define LMP_OBJ_HELLO 7
#define LMP_OBJ_VERIFY_BEGIN 8
#define LMP_OBJ_VERIFY_BEGIN_ACK 9
#define LMP_OBJ_VERIFY_ID 10
#define LMP_OBJ_TE_LINK 11
#define LMP_OBJ_DATA_LINK 12
#define LMP_OBJ_CHANNEL_STATUS 13
#define LMP_OBJ_CHANNEL_STATUS_REQ 14
#define LMP_OBJ_ERROR_CODE 20
#define LMP_OBJ_SERVICE_CONFIG 51

static const struct tok lmp_msg_type_values[] = {
    {1, "Config"},
    {2, "Config ACK"},
    {3, "Config NACK"},
    {4, "Hello"},
    {5, "Begin Verify"},
    {6, "Begin Verify ACK"},
    {7, "Begin Verify NACK"},
    {8, "End Verify"},
    {9, "End Verify ACK"},
    {10, "Test"},
    {11, "Test Status Success"},
    {12, "Test Status Failure"},
    {13, "Test Status ACK"},
    {14, "Link Summary"},
    {15, "Link Summary ACK"},
    {16, "Link Summary NACK"},
    {17, "Channel Status"},
    {18, "Channel Status ACK"},
    {19, "Channel Status Request"},
    {20, "Channel Status Response"},
    {50, "Service Config"},
    {51, "Service Config ACK"},
    {52, "Service Config NACK"},
    {0, nullptr},
};

static const struct tok lmp_header_flag_values[] = {
    {0x01, "Control Channel Down"},
    {0x02, "LMP restart"},
    {0, nullptr},
};

static const struct tok lmp_obj_values[] = {
    {1, "Control Channel ID"},
    {2, "Node ID"},
    {3, "Link ID"},
    {4, "Interface ID"},
    {5, "Message ID"},
    {6, "Configuration"},
    {7, "Hello"},
    {8, "Verify Begin"},
    {9, "Verify Begin ACK"},
    {10, "Verify ID"},
    {11, "TE Link"},
    {12, "Data Link"},
    {13, "Channel Status"},
    {14, "Channel Status Request"},
    {20, "Error Code"},
    {51, "Service Config"},
    {0, nullptr},
};

static const struct tok lmp_obj_te_link_flag_values[] = {
    {0x01, "Fault Management Supported"},
    {0x02, "Link Verification Supported"},
    {0, nullptr},
};

static const struct tok lmp_obj_data_link_flag_values[] = {
    {0x01, "Data Link Port"},
    {0x02, "Allocated for user traffic"},
    {0x04, "Failed link"},
    {0, nullptr},
};

static const struct tok lmp_obj_channel_status_values[] = {
    {1, "Signal Okay"},
    {2, "Signal Degraded"},
    {3, "Signal Fail"},
    {0, nullptr},
};

static const struct tok lmp_obj_begin_verify_flag_values[] = {
    {0x0001, "Verify all links"},
    {0x0002, "Data link type"},
    {0, nullptr},
};

static const struct tok lmp_obj_begin_verify_error_values[] = {
    {0x01, "Link Verification Procedure Not supported"},
    {0x02, "Unwilling to verify"},
    {0x04, "Unsupported verification transport mechanism"},
    {0x08, "Link-Id configuration error"},
    {0x10, "Unknown object c-type"},
    {0, nullptr},
};

static const struct tok lmp_obj_link_summary_error_values[] = {
    {0x01, "Unacceptable non-negotiable LINK-SUMMARY parameters"},
    {0x02, "Renegotiate LINK-SUMMARY parameters"},
    {0x04, "Invalid TE-LINK Object"},
    {0x08, "Invalid DATA-LINK Object"},
    {0x10, "Unknown TE-LINK Object c-type"},
    {0x20, "Unknown DATA-LINK Object c-type"},
    {0, nullptr},
};

static const struct tok lmp_obj_service_config_sp_flag_values[] = {
    {0x01, "RSVP Supported"},
    {0x02, "LDP Supported"},
    {0, nullptr},
};

static const struct tok lmp_obj_service_config_cpsa_tp_flag_values[] = {
    {0x01, "Path/VC Overhead Transparency Supported"},
    {0x02, "Line/MS Overhead Transparency Supported"},
    {0x04, "Section/RS Overhead Transparency Supported"},
    {0, nullptr},
};

static const struct tok lmp_obj_service_config_cpsa_cct_flag_values[] = {
    {0x01, "Contiguous Concatenation Types Supported"},
    {0, nullptr},
};

static const struct tok lmp_obj_service_config_nsa_transparency_flag_values[] = {
    {0x01, "Standard SOH/RSOH Transparency Supported"},
    {0x02, "Standard LOH/MSOH Transparency Supported"},
    {0, nullptr},
};

static const struct tok lmp_obj_service_config_nsa_tcm_flag_values[] = {
    {0x01, "Transparent Tandem Connection Monitoring Supported"},
    {0, nullptr},
};

static const struct tok lmp_obj_service_config_nsa_network_diversity_flag_values[] = {
    {0x01, "Node Diversity Supported"},
    {0x02, "Link Diversity Supported"},
    {0x04, "SRLG Diversity Supported"},
    {0, nullptr},
};

static const struct tok lmp_data_link_subobj[] = {
    {1, "Interface Switching Type"},
    {2, "Wavelength"},
    {0, nullptr},
};

#define CT(c, t) ((c) * 256 + (t))
static const struct tok lmp_ctype_values[] = {
    {CT(1, 1), "Local"},
    {CT(1, 2), "Remote"},
    {CT(2, 1), "Local"},
    {CT(2, 2), "Remote"},
    {CT(3, 1), "IPv4 Local"},
    {CT(3, 2), "IPv4 Remote"},
    {CT(3, 3), "IPv6 Local"},
    {CT(3, 4), "IPv6 Remote"},
    {CT(3, 5), "Unnumbered Local"},
    {CT(3, 6), "Unnumbered Remote"},
    {CT(4, 1), "IPv4 Local"},
    {CT(4, 2), "IPv4 Remote"},
    {CT(4, 3), "IPv6 Local"},
    {CT(4, 4), "IPv6 Remote"},
    {CT(4, 5), "Unnumbered Local"},
    {CT(4, 6), "Unnumbered Remote"},
    {CT(5, 1), "1"},
    {CT(5, 2), "2"},
    {CT(6, 1), "1"},
    {CT(7, 1), "1"},
    {CT(8, 1), "1"},
    {CT(9, 1), "1"},
    {CT(10, 1), "1"},
    {CT(11, 1), "IPv4"},
    {CT(12, 1), "IPv4"},
    {CT(13, 1), "IPv4"},
    {CT(14, 1), "IPv4"},
    {CT(11, 2), "IPv6"},
    {CT(12, 2), "IPv6"},
    {CT(13, 2), "IPv6"},
    {CT(14, 2), "IPv6"},
    {CT(11, 3), "Unnumbered"},
    {CT(12, 3), "Unnumbered"},
    {CT(13, 3), "Unnumbered"},
    {CT(14, 3), "Unnumbered"},
    {CT(20, 1), "1"},
    {CT(20, 2), "2"},
    {CT(51, 1), "1"},
    {CT(51, 2), "2"},
    {CT(51, 3), "3"},
    {CT(51, 4), "4"},
    {0, nullptr},
};

static float be_float(const u_char *p)
{
    uint32_t raw = BE_U32(p);
    float f;
    memcpy(&f, &raw, sizeof(f));
    return f;
}

// Megabits per second from a float of bytes per second.
static double lmp_mbps(const u_char *p)
{
    return be_float(p) * 8 / 1000000;
}

// The Data Link subobjects in `left` bytes; returns true when one was of an
// unknown type (the caller then dumps the body).
static bool lmp_data_link_subobjs_print(const u_char *p, u_int left)
{
    while (left >= 2) {
        u_int type = U8(p);
        u_int len = U8(p + 1);
        if (len == 0 || len > left)
            break;
        PRINT("\n\t    Subobject, Type: %s (%u), Length: %u",
              tok2str(lmp_data_link_subobj, "Unknown", (int)type), type, len);
        switch (type) {
        case 1:
            if (len >= 12) {
                PRINT("\n\t      Switching Type: %s (%u)",
                      tok2str(gmpls_switch_cap_values, "Unknown", U8(p + 2)), U8(p + 2));
                PRINT("\n\t      Encoding Type: %s (%u)",
                      tok2str(gmpls_encoding_values, "Unknown", U8(p + 3)), U8(p + 3));
                PRINT("\n\t      Min Reservable Bandwidth: %.3f Mbps", lmp_mbps(p + 4));
                PRINT("\n\t      Max Reservable Bandwidth: %.3f Mbps", lmp_mbps(p + 8));
            }
            break;
        case 2:
            if (len >= 8)
                PRINT("\n\t      Wavelength: %u", BE_U32(p + 4));
            break;
        default:
            return true;
        }
        p += len;
        left -= len;
    }
    return false;
}

// Decodes one object body. Returns true when the body is to be dumped as
// undecoded (an unlisted C-type, or a body too short for its fields).
static bool lmp_obj_body_print(u_int cls, u_int ctype, const u_char *b, u_int blen)
{
#define BODY_NEEDS(n) do { if (blen < (n)) return true; } while (0)
    switch (cls) {
    case LMP_OBJ_CC_ID:
        if (ctype != 1 && ctype != 2)
            return true;
        BODY_NEEDS(4);
        PRINT("\n\t    Control Channel ID: %u (0x%08x)", BE_U32(b), BE_U32(b));
        break;
    case LMP_OBJ_NODE_ID:
        if (ctype != 1 && ctype != 2)
            return true;
        BODY_NEEDS(4);
        PRINT("\n\t    Node ID: %s (0x%08x)", ipaddr_string(b), BE_U32(b));
        break;
    case LMP_OBJ_LINK_ID:
    case LMP_OBJ_INTERFACE_ID:
        switch (ctype) {
        case 1:
        case 2:
            BODY_NEEDS(4);
            PRINT("\n\t    IPv4 Link ID: %s (0x%08x)", ipaddr_string(b), BE_U32(b));
            break;
        case 3:
        case 4:
            BODY_NEEDS(16);
            PRINT("\n\t    IPv6 Link ID: %s (0x%08x)", ip6addr_string(b), BE_U32(b));
            break;
        case 5:
        case 6:
            BODY_NEEDS(4);
            PRINT("\n\t    Link ID: %u (0x%08x)", BE_U32(b), BE_U32(b));
            break;
        default:
            return true;
        }
        break;
    case LMP_OBJ_MESSAGE_ID:
        BODY_NEEDS(4);
        if (ctype == 1)
            PRINT("\n\t    Message ID: %u (0x%08x)", BE_U32(b), BE_U32(b));
        else if (ctype == 2)
            PRINT("\n\t    Message ID Ack: %u (0x%08x)", BE_U32(b), BE_U32(b));
        else
            return true;
        break;
    case LMP_OBJ_CONFIG:
        if (ctype != 1)
            return true;
        BODY_NEEDS(4);
        PRINT("\n\t    Hello Interval: %u\n\t    Hello Dead Interval: %u", BE_U16(b), BE_U16(b + 2));
        break;
    case LMP_OBJ_HELLO:
        if (ctype != 1)
            return true;
        BODY_NEEDS(8);
        PRINT("\n\t    Tx Seq: %u, Rx Seq: %u", BE_U32(b), BE_U32(b + 4));
        break;
    case LMP_OBJ_VERIFY_BEGIN: {
        if (ctype != 1)
            return true;
        BODY_NEEDS(20);
        u_int vtm = BE_U16(b + 10);
        PRINT("\n\t    Flags: %s", bittok2str(lmp_obj_begin_verify_flag_values, "none", BE_U16(b)));
        PRINT("\n\t    Verify Interval: %u", BE_U16(b + 2));
        PRINT("\n\t    Data links: %u", BE_U32(b + 4));
        PRINT("\n\t    Encoding type: %s", tok2str(gmpls_encoding_values, "Unknown", U8(b + 8)));
        PRINT("\n\t    Verify Transport Mechanism: %u (0x%x)%s", vtm, vtm,
              (vtm & 0x1f40) ? " (Payload test messages capable)" : "");
        PRINT("\n\t    Transmission Rate: %.3f Mbps", lmp_mbps(b + 12));
        PRINT("\n\t    Wavelength: %u", BE_U32(b + 16));
        break;
    }
    case LMP_OBJ_VERIFY_BEGIN_ACK:
        if (ctype != 1)
            return true;
        BODY_NEEDS(4);
        PRINT("\n\t    Verify Dead Interval: %u\n\t    Verify Transport Response: %u", BE_U16(b),
              BE_U16(b + 2));
        break;
    case LMP_OBJ_VERIFY_ID:
        if (ctype != 1)
            return true;
        BODY_NEEDS(4);
        PRINT("\n\t    Verify ID: %u", BE_U32(b));
        break;
    case LMP_OBJ_TE_LINK:
        BODY_NEEDS(1);
        PRINT("\n\t    Flags: [%s]", bittok2str(lmp_obj_te_link_flag_values, "none", U8(b)));
        if (ctype != 1)
            return true;
        BODY_NEEDS(12);
        PRINT("\n\t    Local Link-ID: %s (0x%08x)\n\t    Remote Link-ID: %s (0x%08x)",
              ipaddr_string(b + 4), BE_U32(b + 4), ipaddr_string(b + 8), BE_U32(b + 8));
        break;
    case LMP_OBJ_DATA_LINK:
        BODY_NEEDS(1);
        PRINT("\n\t    Flags: [%s]", bittok2str(lmp_obj_data_link_flag_values, "none", U8(b)));
        if (ctype != 1 && ctype != 3)
            return true;
        BODY_NEEDS(12);
        PRINT("\n\t    Local Interface ID: %s (0x%08x)\n\t    Remote Interface ID: %s (0x%08x)",
              ipaddr_string(b + 4), BE_U32(b + 4), ipaddr_string(b + 8), BE_U32(b + 8));
        if (lmp_data_link_subobjs_print(b + 12, blen - 12))
            return true;
        break;
    case LMP_OBJ_CHANNEL_STATUS:
        if (ctype != 1 && ctype != 3)
            return true;
        for (u_int off = 0; off + 8 <= blen; off += 8) {
            uint32_t w = BE_U32(b + off + 4);
            PRINT("\n\t    Interface ID: %s (0x%08x)", ipaddr_string(b + off), BE_U32(b + off));
            PRINT("\n\t\t    Active: %s (%u)", (w >> 31) ? "Allocated" : "Non-allocated", w >> 31);
            PRINT("\n\t\t    Direction: %s (%u)", ((w >> 30) & 1) ? "Transmit" : "Receive",
                  (w >> 30) & 1);
            PRINT("\n\t\t    Channel Status: %s (%u)",
                  tok2str(lmp_obj_channel_status_values, "Unknown", (int)(w & 0x3ffffff)), w & 0x3ffffff);
        }
        break;
    case LMP_OBJ_CHANNEL_STATUS_REQ:
        if (ctype != 1 && ctype != 3)
            return true;
        for (u_int off = 0; off + 4 <= blen; off += 4)
            PRINT("\n\t    Interface ID: %s (0x%08x)", ipaddr_string(b + off), BE_U32(b + off));
        break;
    case LMP_OBJ_ERROR_CODE:
        BODY_NEEDS(4);
        if (ctype == 1)
            PRINT("\n\t    Error Code: %s",
                  bittok2str(lmp_obj_begin_verify_error_values, "none", (int)BE_U32(b)));
        else if (ctype == 2)
            PRINT("\n\t    Error Code: %s",
                  bittok2str(lmp_obj_link_summary_error_values, "none", (int)BE_U32(b)));
        else
            return true;
        break;
    case LMP_OBJ_SERVICE_CONFIG:
        switch (ctype) {
        case 1:
            BODY_NEEDS(2);
            PRINT("\n\t Flags: %s", bittok2str(lmp_obj_service_config_sp_flag_values, "none", U8(b)));
            PRINT("\n\t  UNI Version: %u", U8(b + 1));
            break;
        case 2: {
            BODY_NEEDS(16);
            u_int link_type = U8(b);
            PRINT("\n\t Link Type: %s (%u)",
                  tok2str(lmp_sd_service_config_cpsa_link_type_values, "Unknown", (int)link_type),
                  link_type);
            if (link_type == 5)
                PRINT("\n\t Signal Type: %s (%u)",
                      tok2str(lmp_sd_service_config_cpsa_signal_type_sdh_values, "Unknown", U8(b + 1)),
                      U8(b + 1));
            else if (link_type == 6)
                PRINT("\n\t Signal Type: %s (%u)",
                      tok2str(lmp_sd_service_config_cpsa_signal_type_sonet_values, "Unknown", U8(b + 1)),
                      U8(b + 1));
            PRINT("\n\t Transparency: %s",
                  bittok2str(lmp_obj_service_config_cpsa_tp_flag_values, "none", U8(b + 2)));
            PRINT("\n\t Contiguous Concatenation Types: %s",
                  bittok2str(lmp_obj_service_config_cpsa_cct_flag_values, "none", U8(b + 2)));
            PRINT("\n\t Minimum NCC: %u", BE_U16(b + 4));
            PRINT("\n\t Maximum NCC: %u", BE_U16(b + 6));
            PRINT("\n\t Minimum NVC:%u", BE_U16(b + 8));
            PRINT("\n\t Maximum NVC:%u", BE_U16(b + 10));
            PRINT("\n\t    Local Interface ID: %s (0x%08x)", ipaddr_string(b + 12), BE_U32(b + 12));
            break;
        }
        case 3:
            BODY_NEEDS(8);
            PRINT("\n\t Transparency Flags: %s",
                  bittok2str(lmp_obj_service_config_nsa_transparency_flag_values, "none",
                             (int)BE_U32(b)));
            PRINT("\n\t TCM Monitoring Flags: %s",
                  bittok2str(lmp_obj_service_config_nsa_tcm_flag_values, "none", U8(b + 7)));
            break;
        case 4:
            BODY_NEEDS(4);
            PRINT("\n\t Diversity: Flags: %s",
                  bittok2str(lmp_obj_service_config_nsa_network_diversity_flag_values, "none",
                             U8(b + 3)));
            break;
        default:
            return true;
        }
        break;
    default:
        if (gndo->ndo_vflag <= 1)
            print_unknown_data(b, "\n\t    ", (int)blen);
        break;
    }
    return false;
#undef BODY_NEEDS
}

void lmp_print(const u_char *pptr, u_int len)
{
    if (!CAPTURED(pptr, LMP_HDR_LEN)) {
        PRINT("\n\t\t packet exceeded snapshot");
        return;
    }
    u_int version = U8(pptr) >> 4;
    u_int type = U8(pptr + 3);
    if (version != 1) {
        PRINT("LMP version %u packet not supported", version);
        return;
    }
    if (!gndo->ndo_vflag) {
        PRINT("LMPv%u %s Message, length: %u", version,
              tok2str(lmp_msg_type_values, "unknown (%u)", (int)type), len);
        return;
    }
    u_int hlen = BE_U16(pptr + 4);
    PRINT("\n\tLMPv%u, msg-type: %s, Flags: [%s], length: %u", version,
          tok2str(lmp_msg_type_values, "unknown, type: %u", (int)type),
          bittok2str(lmp_header_flag_values, "none", U8(pptr + 2)), hlen);
    if (hlen < LMP_HDR_LEN) {
        PRINT("\n\t  ERROR: common header too short %u < %u", hlen, LMP_HDR_LEN);
        return;
    }

    const u_char *tptr = pptr + LMP_HDR_LEN;
    u_int left = hlen - LMP_HDR_LEN;
    while (left > 0) {
        if (!CAPTURED(tptr, LMP_OBJ_HDR_LEN))
            goto trunc;
        u_int ctype = U8(tptr) & 0x7f;
        bool negotiable = U8(tptr) & 0x80;
        u_int cls = U8(tptr + 1);
        u_int olen = BE_U16(tptr + 2);
        if (olen % 4 || olen < LMP_OBJ_HDR_LEN)
            return;
        PRINT("\n\t  %s Object (%u), Class-Type: %s (%u) Flags: [%snegotiable], length: %u",
              tok2str(lmp_obj_values, "Unknown", (int)cls), cls,
              tok2str(lmp_ctype_values, "Unknown", (int)CT(cls, ctype)), ctype,
              negotiable ? "" : "non-", olen);
        // An object longer than what is left of the message ends it.
        if (olen > left) {
            PRINT("\n\t    ERROR: object goes past end of message");
            return;
        }
        if (!CAPTURED(tptr, olen))
            goto trunc;
        const u_char *body = tptr + LMP_OBJ_HDR_LEN;
        u_int blen = olen - LMP_OBJ_HDR_LEN;
        bool dump = lmp_obj_body_print(cls, ctype, body, blen);
        if (dump || gndo->ndo_vflag > 1)
            print_unknown_data(body, "\n\t    ", (int)blen);
        tptr += olen;
        left -= olen;
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}
