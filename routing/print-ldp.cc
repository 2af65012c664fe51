// LDP (label distribution protocol): PDUs, messages and their TLVs, over
// TCP and UDP port 646.
#include "interface.h"

#define LDP_PDU_HDR_LEN 10
#define LDP_MSG_HDR_LEN 8
#define LDP_TLV_HDR_LEN 4

#define LDP_MSG_NOTIF 0x0001
#define LDP_MSG_HELLO 0x0100
#define LDP_MSG_INIT 0x0200
#define LDP_MSG_KEEPALIVE 0x0201
#define LDP_MSG_ADDRESS 0x0300
#define LDP_MSG_ADDRESS_WITHDRAW 0x0301
#define LDP_MSG_LABEL_MAPPING 0x0400
#define LDP_MSG_LABEL_REQUEST 0x0401
#define LDP_MSG_LABEL_WITHDRAW 0x0402
#define LDP_MSG_LABEL_RELEASE 0x0403
#define LDP_MSG_LABEL_ABORT_REQUEST 0x0404

#define LDP_TLV_FEC 0x0100
#define LDP_TLV_ADDRESS_LIST 0x0101
#define LDP_TLV_GENERIC_LABEL 0x0200
#define LDP_TLV_STATUS 0x0300
#define LDP_TLV_COMMON_HELLO 0x0400
#define LDP_TLV_IPV4_TRANSPORT_ADDR 0x0401
#define LDP_TLV_CONFIG_SEQ_NUMBER 0x0402
#define LDP_TLV_IPV6_TRANSPORT_ADDR 0x0403
#define LDP_TLV_COMMON_SESSION 0x0500
#define LDP_TLV_FT_SESSION 0x0503
#define LDP_TLV_MTU 0x0601

#define LDP_FEC_WILDCARD 0x01
#define LDP_FEC_PREFIX 0x02
#define LDP_FEC_HOSTADDRESS 0x03
#define LDP_FEC_MARTINI_VC 0x80

#define LDP_FEC_MARTINI_IFPARM_MTU 0x01
#define LDP_FEC_MARTINI_IFPARM_DESC 0x03
#define LDP_FEC_MARTINI_IFPARM_VCCV 0x0c

static const struct tok ldp_msg_values[] = {
    {LDP_MSG_NOTIF, "Notification"},
    {LDP_MSG_HELLO, "Hello"},
    {LDP_MSG_INIT, "Initialization"},
    {LDP_MSG_KEEPALIVE, "Keepalive"},
    {LDP_MSG_ADDRESS, "Address"},
    {LDP_MSG_ADDRESS_WITHDRAW, "Address Withdraw"},
    {LDP_MSG_LABEL_MAPPING, "Label Mapping"},
    {LDP_MSG_LABEL_REQUEST, "Label Request"},
    {LDP_MSG_LABEL_WITHDRAW, "Label Withdraw"},
    {LDP_MSG_LABEL_RELEASE, "Label Release"},
    {LDP_MSG_LABEL_ABORT_REQUEST, "Label Abort Request"},
    {0, nullptr},
};

static const struct tok ldp_tlv_values[] = {
    {0x0100, "FEC"},
    {0x0101, "Address List"},
    {0x0103, "Hop Count"},
    {0x0104, "Path Vector"},
    {0x0200, "Generic Label"},
    {0x0201, "ATM Label"},
    {0x0202, "Frame-Relay Label"},
    {0x0300, "Status"},
    {0x0301, "Extended Status"},
    {0x0302, "Returned PDU"},
    {0x0303, "Returned Message"},
    {0x0400, "Common Hello Parameters"},
    {0x0401, "IPv4 Transport Address"},
    {0x0402, "Configuration Sequence Number"},
    {0x0403, "IPv6 Transport Address"},
    {0x0500, "Common Session Parameters"},
    {0x0501, "ATM Session Parameters"},
    {0x0502, "Frame-Relay Session Parameters"},
    {0x0503, "Fault-Tolerant Session Parameters"},
    {0x0600, "Label Request Message ID"},
    {0x0601, "MTU"},
    {0, nullptr},
};

static const struct tok ldp_fec_values[] = {
    {LDP_FEC_WILDCARD, "Wildcard"},
    {LDP_FEC_PREFIX, "Prefix"},
    {LDP_FEC_HOSTADDRESS, "Host address"},
    {LDP_FEC_MARTINI_VC, "Martini VC"},
    {0, nullptr},
};

static const struct tok ldp_fec_martini_ifparm_values[] = {
    {LDP_FEC_MARTINI_IFPARM_MTU, "MTU"},
    {LDP_FEC_MARTINI_IFPARM_DESC, "Description"},
    {LDP_FEC_MARTINI_IFPARM_VCCV, "VCCV"},
    {0, nullptr},
};

static const struct tok ldp_fec_martini_ifparm_vccv_cc_values[] = {
    {0x01, "PWE3 control word"},
    {0x02, "MPLS Router Alert Label"},
    {0x04, "MPLS inner label TTL = 1"},
    {0, nullptr},
};

static const struct tok ldp_fec_martini_ifparm_vccv_cv_values[] = {
    {0x01, "ICMP Ping"},
    {0x02, "LSP Ping"},
    {0x04, "BFD"},
    {0, nullptr},
};

// The Martini VC interface parameters (VC-info length - 4 bytes).
static void ldp_martini_ifparms_print(const u_char *tptr, u_int left)
{
    while (left > 2) {
        u_int type = U8(tptr);
        u_int len = U8(tptr + 1);
        if (len < 2 || len > left)
            break;
        PRINT("\n\t\tInterface Parameter: %s (0x%02x), len %u",
              tok2str(ldp_fec_martini_ifparm_values, "Unknown", (int)type), type, len);
        switch (type) {
        case LDP_FEC_MARTINI_IFPARM_MTU:
            if (len >= 4)
                PRINT(": %u", BE_U16(tptr + 2));
            break;
        case LDP_FEC_MARTINI_IFPARM_DESC:
            PRINT(": ");
            for (u_int i = 2; i < len; i++)
                safeputchar(U8(tptr + i));
            break;
        case LDP_FEC_MARTINI_IFPARM_VCCV:
            if (len >= 4) {
                PRINT("\n\t\t  Control Channels (0x%02x) = [%s]", U8(tptr + 2),
                      bittok2str(ldp_fec_martini_ifparm_vccv_cc_values, "none", U8(tptr + 2)));
                PRINT("\n\t\t  CV Types (0x%02x) = [%s]", U8(tptr + 3),
                      bittok2str(ldp_fec_martini_ifparm_vccv_cv_values, "none", U8(tptr + 3)));
            }
            break;
        default:
            print_unknown_data(tptr + 2, "\n\t\t  ", (int)len - 2);
            break;
        }
        tptr += len;
        left -= len;
    }
}

// One TLV of a message body of which `left` bytes remain. Returns the bytes
// it takes, or 0 to end the walk of this message.
static int ldp_tlv_print(const u_char *tptr, int left)
{
    char buf[100];

    if (!CAPTURED(tptr, LDP_TLV_HDR_LEN)) {
        PRINT("\n\t\t packet exceeded snapshot");
        return 0;
    }
    u_int tlv_type = BE_U16(tptr);
    u_int tlv_len = BE_U16(tptr + 2);
    const u_char *v = tptr + LDP_TLV_HDR_LEN;

    PRINT("\n\t    %s TLV (0x%04x), length: %u, Flags: [%s and %s forward if unknown]",
          tok2str(ldp_tlv_values, "Unknown", (int)(tlv_type & 0x3fff)), tlv_type & 0x3fff, tlv_len,
          (tlv_type & 0x8000) ? "continue processing" : "ignore",
          (tlv_type & 0x4000) ? "do" : "don't");
    tlv_type &= 0x3fff;

    // A TLV longer than what is left of its message ends the message.
    if ((int)(tlv_len + LDP_TLV_HDR_LEN) > left) {
        PRINT("\n\t\t TLV goes past end of message");
        return 0;
    }
    if (!CAPTURED(v, tlv_len)) {
        PRINT("\n\t\t packet exceeded snapshot");
        return 0;
    }

#define TLV_NEEDS(n)                                          \
    do {                                                      \
        if (tlv_len < (n)) {                                  \
            PRINT("\n\t\t TLV contents go past end of TLV");  \
            return (int)(tlv_len + LDP_TLV_HDR_LEN);          \
        }                                                     \
    } while (0)

    switch (tlv_type) {
    case LDP_TLV_COMMON_HELLO:
        TLV_NEEDS(4);
        PRINT("\n\t      Hold Time: %us, Flags: [%s Hello%s]", BE_U16(v),
              (BE_U16(v + 2) & 0x8000) ? "Targeted" : "Link",
              (BE_U16(v + 2) & 0x4000) ? ", Request for targeted Hellos" : "");
        break;
    case LDP_TLV_IPV4_TRANSPORT_ADDR:
        TLV_NEEDS(4);
        PRINT("\n\t      IPv4 Transport Address: %s", ipaddr_string(v));
        break;
    case LDP_TLV_IPV6_TRANSPORT_ADDR:
        TLV_NEEDS(16);
        PRINT("\n\t      IPv6 Transport Address: %s", ip6addr_string(v));
        break;
    case LDP_TLV_CONFIG_SEQ_NUMBER:
        TLV_NEEDS(4);
        PRINT("\n\t      Sequence Number: %u", BE_U32(v));
        break;
    case LDP_TLV_ADDRESS_LIST: {
        TLV_NEEDS(2);
        u_int af = BE_U16(v);
        PRINT("\n\t      Address Family: %s, addresses", tok2str(af_values, "Unknown (%u)", (int)af));
        u_int off = 2;
        if (af == 1) {
            for (; off + 4 <= tlv_len; off += 4)
                PRINT(" %s", ipaddr_string(v + off));
        } else if (af == 2) {
            for (; off + 16 <= tlv_len; off += 16)
                PRINT(" %s", ip6addr_string(v + off));
        }
        break;
    }
    case LDP_TLV_COMMON_SESSION:
        TLV_NEEDS(8);
        PRINT("\n\t      Version: %u, Keepalive: %us, Flags: [Downstream %s, Loop Detection %s]",
              BE_U16(v), BE_U16(v + 2), (BE_U16(v + 4) & 0x8000) ? "On Demand" : "Unsolicited",
              (BE_U16(v + 4) & 0x4000) ? "Enabled" : "Disabled");
        break;
    case LDP_TLV_FT_SESSION: {
        TLV_NEEDS(8);
        u_int ft = BE_U16(v);
        PRINT("\n\t      Flags: [%sReconnect, %sSave State, %sAll-Label Protection, %s Checkpoint, "
              "%sRe-Learn State]",
              (ft & 0x8000) ? "" : "No ", (ft & 0x0008) ? "" : "Don't ", (ft & 0x0004) ? "" : "No ",
              (ft & 0x0002) ? "Sequence Numbered Label" : "All Labels", (ft & 0x0001) ? "" : "Don't ");
        if (BE_U32(v + 4))
            PRINT(", Reconnect Timeout: %ums", BE_U32(v + 4));
        if (tlv_len >= 12 && BE_U32(v + 8))
            PRINT(", Recovery Time: %ums", BE_U32(v + 8));
        break;
    }
    case LDP_TLV_GENERIC_LABEL:
        TLV_NEEDS(4);
        PRINT("\n\t      Label: %u", BE_U32(v) & 0xfffff);
        break;
    case LDP_TLV_STATUS: {
        TLV_NEEDS(8);
        uint32_t st = BE_U32(v);
        PRINT("\n\t      Status: 0x%02x, Flags: [%s and %s forward]", st & 0x3fffffff,
              (st & 0x80000000) ? "Fatal error" : "Advisory Notification",
              (st & 0x40000000) ? "do" : "don't");
        if (BE_U32(v + 4))
            PRINT(", causing Message ID: 0x%08x", BE_U32(v + 4));
        break;
    }
    case LDP_TLV_MTU:
        TLV_NEEDS(2);
        PRINT("\n\t      MTU: %u", BE_U16(v));
        break;
    case LDP_TLV_FEC: {
        TLV_NEEDS(1);
        u_int fec_type = U8(v);
        PRINT("\n\t      %s FEC (0x%02x)", tok2str(ldp_fec_values, "Unknown", (int)fec_type), fec_type);
        switch (fec_type) {
        case LDP_FEC_WILDCARD:
        case LDP_FEC_HOSTADDRESS:
            break;
        case LDP_FEC_PREFIX: {
            TLV_NEEDS(3);
            u_int af = BE_U16(v + 1);
            int r;
            if (af == 1) {
                r = decode_prefix4(v + 3, tlv_len - 3, buf, sizeof(buf));
                if (r == -2) {
                    PRINT("\n\t\t packet exceeded snapshot");
                    return 0;
                }
                if (r == -3)
                    PRINT(": IPv4 prefix (goes past end of TLV)");
                else if (r == -1)
                    PRINT(": IPv4 prefix (invalid length)");
                else
                    PRINT(": IPv4 prefix %s", buf);
            } else if (af == 2) {
                r = decode_prefix6(v + 3, tlv_len - 3, buf, sizeof(buf));
                if (r == -2) {
                    PRINT("\n\t\t packet exceeded snapshot");
                    return 0;
                }
                if (r == -3)
                    PRINT(": IPv6 prefix (goes past end of TLV)");
                else if (r == -1)
                    PRINT(": IPv6 prefix (invalid length)");
                else
                    PRINT(": IPv6 prefix %s", buf);
            } else {
                PRINT(": Address family %u prefix", af);
            }
            break;
        }
        case LDP_FEC_MARTINI_VC: {
            TLV_NEEDS(8);
            u_int cw_encaps = BE_U16(v + 1);
            u_int vc_info_len = U8(v + 3);
            const char *encaps = tok2str(l2vpn_encaps_values, "Unknown", (int)(cw_encaps & 0x7fff));
            const char *cw = (cw_encaps & 0x8000) ? "" : "no ";
            if (vc_info_len == 0) {
                PRINT(": %s, %scontrol word, group-ID %u, VC-info-length: %u", encaps, cw,
                      BE_U32(v + 4), vc_info_len);
                break;
            }
            TLV_NEEDS(12);
            PRINT(": %s, %scontrol word, group-ID %u, VC-ID %u, VC-info-length: %u", encaps, cw,
                  BE_U32(v + 4), BE_U32(v + 8), vc_info_len);
            if (vc_info_len < 4) {
                PRINT("\n\t\t packet exceeded snapshot");
                return 0;
            }
            TLV_NEEDS(12 + vc_info_len - 4);
            ldp_martini_ifparms_print(v + 12, vc_info_len - 4);
            break;
        }
        default:
            break;
        }
        break;
    }
    default:
        if (gndo->ndo_vflag <= 1)
            print_unknown_data(v, "\n\t      ", (int)tlv_len);
        break;
    }
#undef TLV_NEEDS
    return (int)(tlv_len + LDP_TLV_HDR_LEN);
}

// One PDU: returns the bytes it occupies, or 0 to end the walk.
static int ldp_msg_print(const u_char *pptr)
{
    const char *pfx = gndo->ndo_vflag ? "\n\t" : "";

    if (!CAPTURED(pptr, LDP_PDU_HDR_LEN)) {
        PRINT("\n\t\t packet exceeded snapshot");
        return 0;
    }
    u_int version = BE_U16(pptr);
    u_int pdu_len = BE_U16(pptr + 2);
    if (version != 1) {
        PRINT("%sLDP version %u packet not supported", pfx, version);
        return 0;
    }
    PRINT("%sLDP, Label-Space-ID: %s:%u, pdu-length: %u", pfx, ipaddr_string(pptr + 4),
          BE_U16(pptr + 8), pdu_len);
    if (!gndo->ndo_vflag)
        return 0;

    const u_char *tptr = pptr + LDP_PDU_HDR_LEN;
    int r = (int)pdu_len - 6;
    while (r > 0) {
        if (!CAPTURED(tptr, LDP_MSG_HDR_LEN)) {
            PRINT("\n\t\t packet exceeded snapshot");
            return 0;
        }
        u_int msg_type = BE_U16(tptr);
        u_int msg_len = BE_U16(tptr + 2);
        PRINT("\n\t  %s Message (0x%04x), length: %u, Message ID: 0x%08x, Flags: [%s if unknown]",
              tok2str(ldp_msg_values, "Unknown", (int)(msg_type & 0x7fff)), msg_type & 0x7fff,
              msg_len, BE_U32(tptr + 4), (msg_type & 0x8000) ? "continue processing" : "ignore");
        if (msg_len == 0)
            return 0;
        // The length counts the 4-byte message ID at least.
        if (msg_len < 4) {
            PRINT("\n\t\t message length %u below 4", msg_len);
            return 0;
        }
        if (!CAPTURED(tptr, msg_len + 4)) {
            PRINT("\n\t\t packet exceeded snapshot");
            return 0;
        }
        const u_char *body = tptr + LDP_MSG_HDR_LEN;
        int body_len = (int)msg_len - 4;
        switch (msg_type & 0x7fff) {
        case LDP_MSG_NOTIF:
        case LDP_MSG_HELLO:
        case LDP_MSG_INIT:
        case LDP_MSG_KEEPALIVE:
        case LDP_MSG_ADDRESS:
        case LDP_MSG_ADDRESS_WITHDRAW:
        case LDP_MSG_LABEL_MAPPING:
        case LDP_MSG_LABEL_WITHDRAW: {
            const u_char *t = body;
            int left = body_len;
            while (left >= LDP_TLV_HDR_LEN) {
                int n = ldp_tlv_print(t, left);
                if (n == 0)
                    break;
                t += n;
                left -= n;
            }
            break;
        }
        default:
            if (gndo->ndo_vflag <= 1)
                print_unknown_data(body, "\n\t  ", body_len);
            break;
        }
        if (gndo->ndo_vflag > 1)
            print_unknown_data(body, "\n\t  ", body_len);
        tptr += msg_len + 4;
        r -= (int)msg_len + 4;
    }
    return (int)pdu_len + 4;
}

void ldp_print(const u_char *pptr, u_int len)
{
    int left = (int)len;

    // A PDU holding one bare message (a Keepalive) is exactly a PDU header and
    // a message header long, and is printed too.
    while (left >= LDP_PDU_HDR_LEN + LDP_MSG_HDR_LEN) {
        int n = ldp_msg_print(pptr);
        if (n == 0)
            break;
        pptr += n;
        left -= n;
    }
}
