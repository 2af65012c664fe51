// PPTP control connection (TCP port 1723): the 12-byte header with its
// magic cookie and the fifteen control messages. No length comes with the
// segment, so the captured bytes bound the decoding; only the first message
// of a segment is decoded.
#include "interface.h"

static const char tstr[] = " [|pptp]";

enum {
    PPTP_HDRLEN = 12,
    PPTP_MAGIC_COOKIE = 0x1a2b3c4d,
    PPTP_MSG_TYPE_CTRL = 1,
    PPTP_MSG_TYPE_MGMT = 2,
    PPTP_HOSTNAME_LEN = 64,
    PPTP_VENDOR_LEN = 64,
    PPTP_PHONE_NO_LEN = 64,
    PPTP_SUBADDR_LEN = 64,
    PPTP_CALL_STATS_LEN = 128,

    PPTP_CTRL_MSG_TYPE_SCCRP = 2,
    PPTP_CTRL_MSG_TYPE_StopCCRP = 4,
    PPTP_CTRL_MSG_TYPE_ECHORP = 6,
    PPTP_CTRL_MSG_TYPE_OCRP = 8,
    PPTP_CTRL_MSG_TYPE_ICRP = 10,
    PPTP_CTRL_MSG_TYPE_CDN = 13,
};

static const char *const pptp_message_type_string[] = {
    "NOT_DEFINED", "SCCRQ", "SCCRP", "StopCCRQ", "StopCCRP", "ECHORQ", "ECHORP", "OCRQ",
    "OCRP",        "ICRQ",  "ICRP",  "ICCN",     "CCRQ",     "CDN",    "WEN",    "SLI",
};
#define PPTP_MAX_MSGTYPE_INDEX ((u_int)(sizeof(pptp_message_type_string) / sizeof(pptp_message_type_string[0])))

// ---- field printers: each checks its field is captured -------------------------------

#define FIELD(p, n) NEED((p), (n))

// A text field of `n` bytes: up to its first NUL, escaped.
static bool pptp_text(const u_char *p, u_int n)
{
    if (!CAPTURED(p, n))
        return false;
    fn_printzp(p, n, nullptr);
    return true;
}

static bool pptp_u16(const u_char *p, u_int *v)
{
    if (!CAPTURED(p, 2))
        return false;
    *v = BE_U16(p);
    return true;
}

static bool pptp_u32(const u_char *p, u_int *v)
{
    if (!CAPTURED(p, 4))
        return false;
    *v = BE_U32(p);
    return true;
}

static bool pptp_proto_ver_print(const u_char *p)
{
    if (!CAPTURED(p, 2))
        return false;
    PRINT(" PROTO_VER(%u.%u)", U8(p), U8(p + 1));
    return true;
}

static bool pptp_result_code_print(const u_char *p, int ctrl_msg_type)
{
    if (!CAPTURED(p, 1))
        return false;
    u_int code = U8(p);
    PRINT(" RESULT_CODE(%u", code);
    if (gndo->ndo_vflag) {
        const char *name = nullptr;
        bool named = true;
        switch (ctrl_msg_type) {
        case PPTP_CTRL_MSG_TYPE_SCCRP:
            switch (code) {
            case 1: name = ":Successful channel establishment"; break;
            case 2: name = ":General error"; break;
            case 3: name = ":Command channel already exists"; break;
            case 4: name = ":Requester is not authorized to establish a command channel"; break;
            case 5: name = ":The protocol version of the requester is not supported"; break;
            }
            break;
        case PPTP_CTRL_MSG_TYPE_StopCCRP:
        case PPTP_CTRL_MSG_TYPE_ECHORP:
            switch (code) {
            case 1: name = ":OK"; break;
            case 2: name = ":General Error"; break;
            }
            break;
        case PPTP_CTRL_MSG_TYPE_OCRP:
            switch (code) {
            case 1: name = ":Connected"; break;
            case 2: name = ":General Error"; break;
            case 3: name = ":No Carrier"; break;
            case 4: name = ":Busy"; break;
            case 5: name = ":No Dial Tone"; break;
            case 6: name = ":Time-out"; break;
            case 7: name = ":Do Not Accept"; break;
            }
            break;
        case PPTP_CTRL_MSG_TYPE_ICRP:
            switch (code) {
            case 1: name = ":Connect"; break;
            case 2: name = ":General Error"; break;
            case 3: name = ":Do Not Accept"; break;
            }
            break;
        case PPTP_CTRL_MSG_TYPE_CDN:
            switch (code) {
            case 1: name = ":Lost Carrier"; break;
            case 2: name = ":General Error"; break;
            case 3: name = ":Admin Shutdown"; break;
            case 4: name = ":Request"; break;
            }
            break;
        default:
            named = false;  // no names for this message type
            break;
        }
        if (named)
            PRINT("%s", name != nullptr ? name : ":?");
    }
    PRINT(")");
    return true;
}

static bool pptp_err_code_print(const u_char *p)
{
    static const char *const names[] = {":None",        ":Not-Connected", ":Bad-Format", ":Bad-Valude",
                                        ":No-Resource", ":Bad-Call-ID",   ":PAC-Error"};
    if (!CAPTURED(p, 1))
        return false;
    u_int code = U8(p);
    PRINT(" ERR_CODE(%u", code);
    if (gndo->ndo_vflag)
        PRINT("%s", code < sizeof(names) / sizeof(names[0]) ? names[code] : ":?");
    PRINT(")");
    return true;
}

static bool pptp_framing_cap_print(const u_char *p)
{
    u_int v;
    if (!pptp_u32(p, &v))
        return false;
    PRINT(" FRAME_CAP(");
    if (v & 0x01)
        PRINT("A");
    if (v & 0x02)
        PRINT("S");
    PRINT(")");
    return true;
}

static bool pptp_bearer_cap_print(const u_char *p)
{
    u_int v;
    if (!pptp_u32(p, &v))
        return false;
    PRINT(" BEARER_CAP(");
    if (v & 0x02)
        PRINT("D");
    if (v & 0x01)
        PRINT("A");
    PRINT(")");
    return true;
}

static bool pptp_framing_type_print(const u_char *p)
{
    u_int v;
    if (!pptp_u32(p, &v))
        return false;
    PRINT(" FRAME_TYPE(");
    switch (v) {
    case 1: PRINT("A"); break;
    case 2: PRINT("S"); break;
    case 3: PRINT("E"); break;
    default: PRINT("?"); break;
    }
    PRINT(")");
    return true;
}

static bool pptp_bearer_type_print(const u_char *p)
{
    u_int v;
    if (!pptp_u32(p, &v))
        return false;
    PRINT(" BEARER_TYPE(");
    switch (v) {
    case 1: PRINT("A"); break;
    case 2: PRINT("D"); break;
    case 3: PRINT("Any"); break;
    default: PRINT("?"); break;
    }
    PRINT(")");
    return true;
}

// A 16-bit field "NAME(%u)".
#define U16_FIELD_PRINTER(fn, label)            \
    static bool fn(const u_char *p)             \
    {                                           \
        u_int v;                                \
        if (!pptp_u16(p, &v))                   \
            return false;                       \
        PRINT(" " label "(%u)", v);             \
        return true;                            \
    }
#define U32_FIELD_PRINTER(fn, label)            \
    static bool fn(const u_char *p)             \
    {                                           \
        u_int v;                                \
        if (!pptp_u32(p, &v))                   \
            return false;                       \
        PRINT(" " label "(%u)", v);             \
        return true;                            \
    }
#define TEXT_FIELD_PRINTER(fn, label, n)        \
    static bool fn(const u_char *p)             \
    {                                           \
        if (!CAPTURED(p, n))                    \
            return false;                       \
        PRINT(" " label "(");                   \
        pptp_text(p, n);                        \
        PRINT(")");                             \
        return true;                            \
    }

U16_FIELD_PRINTER(pptp_max_channel_print, "MAX_CHAN")
U16_FIELD_PRINTER(pptp_firm_rev_print, "FIRM_REV")
U16_FIELD_PRINTER(pptp_call_id_print, "CALL_ID")
U16_FIELD_PRINTER(pptp_peer_call_id_print, "PEER_CALL_ID")
U16_FIELD_PRINTER(pptp_call_ser_print, "CALL_SER_NUM")
U16_FIELD_PRINTER(pptp_cause_code_print, "CAUSE_CODE")
U16_FIELD_PRINTER(pptp_recv_winsiz_print, "RECV_WIN")
U16_FIELD_PRINTER(pptp_pkt_proc_delay_print, "PROC_DELAY")
U16_FIELD_PRINTER(pptp_phone_no_len_print, "PHONE_NO_LEN")
U16_FIELD_PRINTER(pptp_dialed_no_len_print, "DIALED_NO_LEN")
U16_FIELD_PRINTER(pptp_dialing_no_len_print, "DIALING_NO_LEN")
U32_FIELD_PRINTER(pptp_id_print, "ID")
U32_FIELD_PRINTER(pptp_conn_speed_print, "CONN_SPEED")
U32_FIELD_PRINTER(pptp_phy_chan_id_print, "PHY_CHAN_ID")
U32_FIELD_PRINTER(pptp_min_bps_print, "MIN_BPS")
U32_FIELD_PRINTER(pptp_max_bps_print, "MAX_BPS")
U32_FIELD_PRINTER(pptp_crc_err_print, "CRC_ERR")
U32_FIELD_PRINTER(pptp_framing_err_print, "FRAMING_ERR")
U32_FIELD_PRINTER(pptp_hardware_overrun_print, "HARDWARE_OVERRUN")
U32_FIELD_PRINTER(pptp_buffer_overrun_print, "BUFFER_OVERRUN")
U32_FIELD_PRINTER(pptp_timeout_err_print, "TIMEOUT_ERR")
U32_FIELD_PRINTER(pptp_align_err_print, "ALIGN_ERR")
TEXT_FIELD_PRINTER(pptp_hostname_print, "HOSTNAME", PPTP_HOSTNAME_LEN)
TEXT_FIELD_PRINTER(pptp_vendor_print, "VENDOR", PPTP_VENDOR_LEN)
TEXT_FIELD_PRINTER(pptp_subaddr_print, "SUB_ADDR", PPTP_SUBADDR_LEN)
TEXT_FIELD_PRINTER(pptp_phone_no_print, "PHONE_NO", PPTP_PHONE_NO_LEN)
TEXT_FIELD_PRINTER(pptp_dialed_no_print, "DIALED_NO", PPTP_PHONE_NO_LEN)
TEXT_FIELD_PRINTER(pptp_dialing_no_print, "DIALING_NO", PPTP_PHONE_NO_LEN)
TEXT_FIELD_PRINTER(pptp_call_stats_print, "CALL_STATS", PPTP_CALL_STATS_LEN)

static bool pptp_send_accm_print(const u_char *p)
{
    u_int v;
    if (!pptp_u32(p, &v))
        return false;
    PRINT(" SEND_ACCM(0x%08x)", v);
    return true;
}

static bool pptp_recv_accm_print(const u_char *p)
{
    u_int v;
    if (!pptp_u32(p, &v))
        return false;
    PRINT(" RECV_ACCM(0x%08x)", v);
    return true;
}

// ---- message printers ------------------------------------------------------------------

// Each step prints one field (or tests a reserved one) and stops the
// message at the first field that was not captured.
#define STEP(call)     \
    do {               \
        if (!(call))   \
            goto trunc; \
    } while (0)
#define RESERVED(p, n) FIELD((p), (n))

static void pptp_sccrq_print(const u_char *b)
{
    STEP(pptp_proto_ver_print(b));
    RESERVED(b + 2, 2);
    STEP(pptp_framing_cap_print(b + 4));
    STEP(pptp_bearer_cap_print(b + 8));
    STEP(pptp_max_channel_print(b + 12));
    STEP(pptp_firm_rev_print(b + 14));
    STEP(pptp_hostname_print(b + 16));
    STEP(pptp_vendor_print(b + 80));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_sccrp_print(const u_char *b)
{
    STEP(pptp_proto_ver_print(b));
    STEP(pptp_result_code_print(b + 2, PPTP_CTRL_MSG_TYPE_SCCRP));
    STEP(pptp_err_code_print(b + 3));
    STEP(pptp_framing_cap_print(b + 4));
    STEP(pptp_bearer_cap_print(b + 8));
    STEP(pptp_max_channel_print(b + 12));
    STEP(pptp_firm_rev_print(b + 14));
    STEP(pptp_hostname_print(b + 16));
    STEP(pptp_vendor_print(b + 80));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_stopccrq_print(const u_char *b)
{
    FIELD(b, 1);
    PRINT(" REASON(%u", U8(b));
    if (gndo->ndo_vflag) {
        switch (U8(b)) {
        case 1: PRINT(":None"); break;
        case 2: PRINT(":Stop-Protocol"); break;
        case 3: PRINT(":Stop-Local-Shutdown"); break;
        default: PRINT(":?"); break;
        }
    }
    PRINT(")");
    RESERVED(b + 1, 1);
    RESERVED(b + 2, 2);
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_stopccrp_print(const u_char *b)
{
    STEP(pptp_result_code_print(b, PPTP_CTRL_MSG_TYPE_StopCCRP));
    STEP(pptp_err_code_print(b + 1));
    RESERVED(b + 2, 2);
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_echorq_print(const u_char *b)
{
    STEP(pptp_id_print(b));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_echorp_print(const u_char *b)
{
    STEP(pptp_id_print(b));
    STEP(pptp_result_code_print(b + 4, PPTP_CTRL_MSG_TYPE_ECHORP));
    STEP(pptp_err_code_print(b + 5));
    RESERVED(b + 6, 2);
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_ocrq_print(const u_char *b)
{
    STEP(pptp_call_id_print(b));
    STEP(pptp_call_ser_print(b + 2));
    STEP(pptp_min_bps_print(b + 4));
    STEP(pptp_max_bps_print(b + 8));
    STEP(pptp_bearer_type_print(b + 12));
    STEP(pptp_framing_type_print(b + 16));
    STEP(pptp_recv_winsiz_print(b + 20));
    STEP(pptp_pkt_proc_delay_print(b + 22));
    STEP(pptp_phone_no_len_print(b + 24));
    RESERVED(b + 26, 2);
    STEP(pptp_phone_no_print(b + 28));
    STEP(pptp_subaddr_print(b + 92));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_ocrp_print(const u_char *b)
{
    STEP(pptp_call_id_print(b));
    STEP(pptp_peer_call_id_print(b + 2));
    STEP(pptp_result_code_print(b + 4, PPTP_CTRL_MSG_TYPE_OCRP));
    STEP(pptp_err_code_print(b + 5));
    STEP(pptp_cause_code_print(b + 6));
    STEP(pptp_conn_speed_print(b + 8));
    STEP(pptp_recv_winsiz_print(b + 12));
    STEP(pptp_pkt_proc_delay_print(b + 14));
    STEP(pptp_phy_chan_id_print(b + 16));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_icrq_print(const u_char *b)
{
    STEP(pptp_call_id_print(b));
    STEP(pptp_call_ser_print(b + 2));
    STEP(pptp_bearer_type_print(b + 4));
    STEP(pptp_phy_chan_id_print(b + 8));
    STEP(pptp_dialed_no_len_print(b + 12));
    STEP(pptp_dialing_no_len_print(b + 14));
    STEP(pptp_dialed_no_print(b + 16));
    STEP(pptp_dialing_no_print(b + 80));
    STEP(pptp_subaddr_print(b + 144));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_icrp_print(const u_char *b)
{
    STEP(pptp_call_id_print(b));
    STEP(pptp_peer_call_id_print(b + 2));
    STEP(pptp_result_code_print(b + 4, PPTP_CTRL_MSG_TYPE_ICRP));
    STEP(pptp_err_code_print(b + 5));
    STEP(pptp_recv_winsiz_print(b + 6));
    STEP(pptp_pkt_proc_delay_print(b + 8));
    RESERVED(b + 10, 2);
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_iccn_print(const u_char *b)
{
    STEP(pptp_peer_call_id_print(b));
    RESERVED(b + 2, 2);
    STEP(pptp_conn_speed_print(b + 4));
    STEP(pptp_recv_winsiz_print(b + 8));
    STEP(pptp_pkt_proc_delay_print(b + 10));
    STEP(pptp_framing_type_print(b + 12));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_ccrq_print(const u_char *b)
{
    STEP(pptp_call_id_print(b));
    RESERVED(b + 2, 2);
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_cdn_print(const u_char *b)
{
    STEP(pptp_call_id_print(b));
    STEP(pptp_result_code_print(b + 2, PPTP_CTRL_MSG_TYPE_CDN));
    STEP(pptp_err_code_print(b + 3));
    STEP(pptp_cause_code_print(b + 4));
    RESERVED(b + 6, 2);
    STEP(pptp_call_stats_print(b + 8));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_wen_print(const u_char *b)
{
    STEP(pptp_peer_call_id_print(b));
    RESERVED(b + 2, 2);
    STEP(pptp_crc_err_print(b + 4));
    STEP(pptp_framing_err_print(b + 8));
    STEP(pptp_hardware_overrun_print(b + 12));
    STEP(pptp_buffer_overrun_print(b + 16));
    STEP(pptp_timeout_err_print(b + 20));
    STEP(pptp_align_err_print(b + 24));
    return;
trunc:
    PRINT("%s", tstr);
}

static void pptp_sli_print(const u_char *b)
{
    STEP(pptp_peer_call_id_print(b));
    RESERVED(b + 2, 2);
    STEP(pptp_send_accm_print(b + 4));
    STEP(pptp_recv_accm_print(b + 8));
    return;
trunc:
    PRINT("%s", tstr);
}

typedef void (*pptp_msg_printer)(const u_char *body);

static const pptp_msg_printer pptp_msg_printers[] = {
    nullptr,
    pptp_sccrq_print,
    pptp_sccrp_print,
    pptp_stopccrq_print,
    pptp_stopccrp_print,
    pptp_echorq_print,
    pptp_echorp_print,
    pptp_ocrq_print,
    pptp_ocrp_print,
    pptp_icrq_print,
    pptp_icrp_print,
    pptp_iccn_print,
    pptp_ccrq_print,
    pptp_cdn_print,
    pptp_wen_print,
    pptp_sli_print,
};

void pptp_print(const u_char *dat)
{
    dissect_options *ndo = gndo;
    const u_char *hdr = dat;
    u_int ctrl_msg_type;

    PRINT(": pptp");

    FIELD(hdr, 2);
    if (ndo->ndo_vflag)
        PRINT(" Length=%u", BE_U16(hdr));
    FIELD(hdr + 2, 2);
    if (ndo->ndo_vflag) {
        switch (BE_U16(hdr + 2)) {
        case PPTP_MSG_TYPE_CTRL: PRINT(" CTRL-MSG"); break;
        case PPTP_MSG_TYPE_MGMT: PRINT(" MGMT-MSG"); break;
        default: PRINT(" UNKNOWN-MSG-TYPE"); break;
        }
    }
    FIELD(hdr + 4, 4);
    {
        uint32_t mc = BE_U32(hdr + 4);
        if (mc != PPTP_MAGIC_COOKIE)
            PRINT(" UNEXPECTED Magic-Cookie!!(%08x)", mc);
        if (ndo->ndo_vflag || mc != PPTP_MAGIC_COOKIE)
            PRINT(" Magic-Cookie=%08x", mc);
    }
    FIELD(hdr + 8, 2);
    ctrl_msg_type = BE_U16(hdr + 8);
    if (ctrl_msg_type < PPTP_MAX_MSGTYPE_INDEX)
        PRINT(" CTRL_MSGTYPE=%s", pptp_message_type_string[ctrl_msg_type]);
    else
        PRINT(" UNKNOWN_CTRL_MSGTYPE(%u)", ctrl_msg_type);
    FIELD(hdr + 10, 2);

    if (ctrl_msg_type < PPTP_MAX_MSGTYPE_INDEX && pptp_msg_printers[ctrl_msg_type] != nullptr)
        pptp_msg_printers[ctrl_msg_type](dat + PPTP_HDRLEN);
    return;

trunc:
    PRINT("%s", tstr);
}
