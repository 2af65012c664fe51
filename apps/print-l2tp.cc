// L2TP version 2 over UDP: the header flags and optional fields, the
// attribute-value pairs of control messages, and the PPP frame of data
// messages.
#include "interface.h"

enum {
    L2TP_FLAG_TYPE = 0x8000,      // T: control message
    L2TP_FLAG_LENGTH = 0x4000,    // L: length present
    L2TP_FLAG_SEQUENCE = 0x0800,  // S: Ns and Nr present
    L2TP_FLAG_OFFSET = 0x0200,    // O: offset size present
    L2TP_FLAG_PRIORITY = 0x0100,  // P
    L2TP_VERSION_MASK = 0x000f,
    L2TP_VERSION_L2F = 1,
    L2TP_VERSION_L2TP = 2,

    L2TP_AVP_HDR_MANDATORY = 0x8000,
    L2TP_AVP_HDR_HIDDEN = 0x4000,
    L2TP_AVP_HDR_LEN_MASK = 0x03ff,
    L2TP_AVP_HDRLEN = 6,
};

static const char tstr[] = " [|l2tp]";

static const struct tok l2tp_msgtype2str[] = {
    {1, "SCCRQ"},
    {2, "SCCRP"},
    {3, "SCCCN"},
    {4, "StopCCN"},
    {6, "HELLO"},
    {7, "OCRQ"},
    {8, "OCRP"},
    {9, "OCCN"},
    {10, "ICRQ"},
    {11, "ICRP"},
    {12, "ICCN"},
    {14, "CDN"},
    {15, "WEN"},
    {16, "SLI"},
    {0, nullptr},
};

static const struct tok l2tp_avp2str[] = {
    {0, "MSGTYPE"},
    {1, "RESULT_CODE"},
    {2, "PROTO_VER"},
    {3, "FRAMING_CAP"},
    {4, "BEARER_CAP"},
    {5, "TIE_BREAKER"},
    {6, "FIRM_VER"},
    {7, "HOST_NAME"},
    {8, "VENDOR_NAME"},
    {9, "ASSND_TUN_ID"},
    {10, "RECV_WIN_SIZE"},
    {11, "CHALLENGE"},
    {12, "Q931_CC"},
    {13, "CHALLENGE_RESP"},
    {14, "ASSND_SESS_ID"},
    {15, "CALL_SER_NUM"},
    {16, "MINIMUM_BPS"},
    {17, "MAXIMUM_BPS"},
    {18, "BEARER_TYPE"},
    {19, "FRAMING_TYPE"},
    {20, "PACKET_PROC_DELAY"},
    {21, "CALLED_NUMBER"},
    {22, "CALLING_NUMBER"},
    {23, "SUB_ADDRESS"},
    {24, "TX_CONN_SPEED"},
    {25, "PHY_CHANNEL_ID"},
    {26, "INI_RECV_LCP"},
    {27, "LAST_SENT_LCP"},
    {28, "LAST_RECV_LCP"},
    {29, "PROXY_AUTH_TYPE"},
    {30, "PROXY_AUTH_NAME"},
    {31, "PROXY_AUTH_CHAL"},
    {32, "PROXY_AUTH_ID"},
    {33, "PROXY_AUTH_RESP"},
    {34, "CALL_ERRORS"},
    {35, "ACCM"},
    {36, "RANDOM_VECTOR"},
    {37, "PRIVATE_GRP_ID"},
    {38, "RX_CONN_SPEED"},
    {39, "SEQ_REQUIRED"},
    {46, "PPP_DISCON_CC"},
    {0, nullptr},
};

static const struct tok l2tp_authentype2str[] = {
    {0, "Reserved"},
    {1, "Textual"},
    {2, "CHAP"},
    {3, "PAP"},
    {4, "No Auth"},
    {5, "MS-CHAPv1"},
    {0, nullptr},
};

static const struct tok l2tp_cc_direction2str[] = {
    {0, "global error"},
    {1, "at peer"},
    {2, "at local"},
    {0, nullptr},
};

// ---- value printers: each is handed a wholly captured value ------------------------

// Text from the packet, byte by byte through the safe printer.
static void print_string(const u_char *dat, u_int length)
{
    for (u_int i = 0; i < length; i++)
        safeputchar(U8(dat + i));
}

static void print_octets(const u_char *dat, u_int length)
{
    for (u_int i = 0; i < length; i++)
        PRINT("%02x", U8(dat + i));
}

static void print_16bits_val(const u_char *dat)
{
    PRINT("%u", BE_U16(dat));
}

static void print_32bits_val(const u_char *dat)
{
    PRINT("%u", BE_U32(dat));
}

static void l2tp_framing_print(const u_char *dat)
{
    uint32_t v = BE_U32(dat);
    if (v & 0x02)
        PRINT("A");
    if (v & 0x01)
        PRINT("S");
}

static void l2tp_bearer_print(const u_char *dat)
{
    uint32_t v = BE_U32(dat);
    if (v & 0x02)
        PRINT("A");
    if (v & 0x01)
        PRINT("D");
}

static void l2tp_result_code_print(const u_char *dat, u_int length)
{
    PRINT("%u", BE_U16(dat));
    if (length > 2) {
        PRINT("/%u", BE_U16(dat + 2));
        if (length > 4) {
            PRINT(" ");
            print_string(dat + 4, length - 4);
        }
    }
}

static void l2tp_q931_cc_print(const u_char *dat, u_int length)
{
    PRINT("%u", BE_U16(dat));
    PRINT(", %02x", U8(dat + 2));
    if (length > 3) {
        PRINT(" ");
        print_string(dat + 3, length - 3);
    }
}

static void l2tp_call_errors_print(const u_char *dat)
{
    dat += 2;  // reserved
    PRINT("CRCErr=%u ", BE_U32(dat));
    PRINT("FrameErr=%u ", BE_U32(dat + 4));
    PRINT("HardOver=%u ", BE_U32(dat + 8));
    PRINT("BufOver=%u ", BE_U32(dat + 12));
    PRINT("Timeout=%u ", BE_U32(dat + 16));
    PRINT("AlignErr=%u ", BE_U32(dat + 20));
}

static void l2tp_accm_print(const u_char *dat)
{
    dat += 2;  // reserved
    PRINT("send=%08x ", BE_U32(dat));
    PRINT("recv=%08x ", BE_U32(dat + 4));
}

static void l2tp_ppp_discon_cc_print(const u_char *dat, u_int length)
{
    PRINT("%04x, ", BE_U16(dat));
    PRINT("%04x ", BE_U16(dat + 2));
    PRINT("%s", tok2str(l2tp_cc_direction2str, "Direction-#%u", U8(dat + 4)));
    if (length > 5) {
        PRINT(" ");
        print_string(dat + 5, length - 5);
    }
}

// The fewest value bytes each attribute's fields need; a shorter value is
// reported as invalid rather than read past the AVP.
static u_int l2tp_avp_min_len(u_int attr, u_int length)
{
    switch (attr) {
    case 0: case 2: case 6: case 9: case 10: case 14: case 29: case 32:
        return 2;
    case 1:
        return length > 2 ? 4 : 2;
    case 3: case 4: case 15: case 16: case 17: case 18: case 19: case 24: case 25: case 38:
        return 4;
    case 5:
        return 8;
    case 12:
        return 3;
    case 13:
        return 16;
    case 34:
        return 26;
    case 35:
        return 10;
    case 46:
        return 5;
    default:
        return 0;
    }
}

static void l2tp_avp_value_print(u_int attr, const u_char *v, u_int vlen)
{
    if (vlen < l2tp_avp_min_len(attr, vlen)) {
        PRINT("invalid");
        return;
    }
    switch (attr) {
    case 0:
        PRINT("%s", tok2str(l2tp_msgtype2str, "MSGTYPE-#%u", BE_U16(v)));
        break;
    case 1:
        l2tp_result_code_print(v, vlen);
        break;
    case 2:
        PRINT("%u.%u", U8(v), U8(v + 1));
        break;
    case 3:
    case 19:
        l2tp_framing_print(v);
        break;
    case 4:
    case 18:
        l2tp_bearer_print(v);
        break;
    case 5:
        print_octets(v, 8);
        break;
    case 6: case 9: case 10: case 14:
        print_16bits_val(v);
        break;
    case 7: case 8: case 21: case 22: case 23: case 30: case 37:
        print_string(v, vlen);
        break;
    case 11: case 26: case 27: case 28: case 31: case 33: case 36:
        print_octets(v, vlen);
        break;
    case 12:
        l2tp_q931_cc_print(v, vlen);
        break;
    case 13:
        print_octets(v, 16);
        break;
    case 15: case 16: case 17: case 24: case 25: case 38:
        print_32bits_val(v);
        break;
    case 20:
        PRINT("obsolete");
        break;
    case 29:
        PRINT("%s", tok2str(l2tp_authentype2str, "AuthType-#%u", BE_U16(v)));
        break;
    case 32:
        PRINT("%u", BE_U16(v) & 0xff);
        break;
    case 34:
        l2tp_call_errors_print(v);
        break;
    case 35:
        l2tp_accm_print(v);
        break;
    case 46:
        l2tp_ppp_discon_cc_print(v, vlen);
        break;
    default:
        break;
    }
}

static void l2tp_avp_print(const u_char *dat, int length)
{
    while (length > 0) {
        PRINT(" ");
        if (!CAPTURED(dat, 2))
            goto bad;
        {
            u_int hdr = BE_U16(dat);
            u_int len = hdr & L2TP_AVP_HDR_LEN_MASK;
            // An AVP must hold its header, fit in the message and be captured.
            if (len < L2TP_AVP_HDRLEN || len > (u_int)length || !CAPTURED(dat, len))
                goto bad;
            if (hdr & L2TP_AVP_HDR_MANDATORY)
                PRINT("*");
            if (hdr & L2TP_AVP_HDR_HIDDEN)
                PRINT("?");
            u_int vendor = BE_U16(dat + 2), attr = BE_U16(dat + 4);
            const u_char *v = dat + L2TP_AVP_HDRLEN;
            u_int vlen = len - L2TP_AVP_HDRLEN;
            if (vendor != 0) {
                PRINT("VENDOR%04x:", vendor);
                PRINT("ATTR%04x", attr);
                PRINT("(");
                print_octets(v, vlen);
                PRINT(")");
            } else {
                PRINT("%s", tok2str(l2tp_avp2str, "AVP-#%u", (int)attr));
                PRINT("(");
                if (hdr & L2TP_AVP_HDR_HIDDEN)
                    PRINT("???");
                else
                    l2tp_avp_value_print(attr, v, vlen);
                PRINT(")");
            }
            dat += len;
            length -= (int)len;
        }
    }
    return;

bad:
    PRINT("|...");
}

void l2tp_print(const u_char *dat, u_int length)
{
    const u_char *ptr = dat;
    u_int cnt = 0;  // header length
    u_int flag_t, flag_l, flag_s, flag_o;
    u_int l2tp_len = 0, pad = 0;

    NEED(ptr, 2);
    {
        u_int val = BE_U16(ptr);
        switch (val & L2TP_VERSION_MASK) {
        case L2TP_VERSION_L2TP:
            PRINT(" l2tp:");
            break;
        case L2TP_VERSION_L2F:
            PRINT(" l2f:");
            return;
        default:
            PRINT(" Unknown Version, neither L2F(1) nor L2TP(2)");
            return;
        }
        flag_t = val & L2TP_FLAG_TYPE;
        flag_l = val & L2TP_FLAG_LENGTH;
        flag_s = val & L2TP_FLAG_SEQUENCE;
        flag_o = val & L2TP_FLAG_OFFSET;
        PRINT("[");
        if (flag_t)
            PRINT("T");
        if (flag_l)
            PRINT("L");
        if (flag_s)
            PRINT("S");
        if (flag_o)
            PRINT("O");
        if (val & L2TP_FLAG_PRIORITY)
            PRINT("P");
        PRINT("]");
        ptr += 2;
        cnt += 2;
    }

    if (flag_l) {
        NEED(ptr, 2);
        l2tp_len = BE_U16(ptr);
        ptr += 2;
        cnt += 2;
    }
    NEED(ptr, 2);
    PRINT("(%u/", BE_U16(ptr));
    ptr += 2;
    NEED(ptr, 2);
    PRINT("%u)", BE_U16(ptr));
    ptr += 2;
    cnt += 4;

    if (flag_s) {
        NEED(ptr, 2);
        PRINT("Ns=%u,", BE_U16(ptr));
        ptr += 2;
        NEED(ptr, 2);
        PRINT("Nr=%u", BE_U16(ptr));
        ptr += 2;
        cnt += 4;
    }
    if (flag_o) {
        NEED(ptr, 2);
        pad = BE_U16(ptr);
        ptr += 2;
        cnt += 2 + pad;  // the pad bytes are skipped once the lengths allow them
    }

    if (flag_l) {
        if (l2tp_len > length) {
            PRINT(" Length %u larger than packet", l2tp_len);
            return;
        }
        if (l2tp_len < cnt) {
            PRINT(" Length %u smaller than header length", l2tp_len);
            return;
        }
        length = l2tp_len;
    } else {
        if (length < cnt) {
            PRINT(" Length %u smaller than header length", length);
            return;
        }
        if (flag_t) {
            PRINT(" No length");
            return;
        }
    }

    ptr += pad;
    if (flag_t) {
        if (length == cnt)
            PRINT(" ZLB");
        else
            l2tp_avp_print(ptr, (int)(length - cnt));
    } else {
        PRINT(" {");
        ppp_print(ptr, length - cnt);
        PRINT("}");
    }
    return;

trunc:
    PRINT("%s", tstr);
}
