// DCCP (RFC 4340): ports, the checksum with partial coverage, packet types
// with their type-specific fields, acknowledgement and sequence numbers,
// and the options.
#include "interface.h"
#include "ip.h"
#include "ip6.h"

#define DCCP_BASIC_LEN 12
#define DCCP_BASIC_LEN_X 16

enum {
    DCCP_PKT_REQUEST = 0, DCCP_PKT_RESPONSE, DCCP_PKT_DATA, DCCP_PKT_ACK, DCCP_PKT_DATAACK,
    DCCP_PKT_CLOSEREQ, DCCP_PKT_CLOSE, DCCP_PKT_RESET, DCCP_PKT_SYNC, DCCP_PKT_SYNCACK
};

static const char *const dccp_reset_codes[] = {
    "unspecified", "closed", "aborted", "no_connection", "packet_error", "option_error",
    "mandatory_error", "connection_refused", "bad_service_code", "too_busy", "bad_init_cookie",
    "aggression_penalty",
};

static const char *const dccp_feature_nums[] = {
    "reserved", "ccid", "allow_short_seqno", "sequence_window", "ecn_incapable", "ack_ratio",
    "send_ack_vector", "send_ndp_count", "minimum checksum coverage", "check data checksum",
};

// Extension lengths after the basic header, by type (invalid types: 0).
static const u_int dccp_ext_len[] = {4, 12, 0, 8, 8, 8, 8, 12, 8, 8};

static u_int dccp_type(const u_char *bp)
{
    return (U8(bp + 8) >> 1) & 0x0f;
}

static bool dccp_x(const u_char *bp)
{
    return (U8(bp + 8) & 0x01) != 0;
}

static u_int dccp_basic_hdr_len(const u_char *bp)
{
    return dccp_x(bp) ? DCCP_BASIC_LEN_X : DCCP_BASIC_LEN;
}

static u_int dccp_csum_coverage(const u_char *bp, u_int len)
{
    u_int cscov = U8(bp + 5) & 0x0f;
    if (cscov == 0)
        return len;
    u_int cov = (U8(bp + 4) + cscov - 1) * 4;
    return cov > len ? len : cov;
}

// The checksum's pseudo-header carries the whole DCCP length while only the
// covered bytes are summed (RFC 4340, 9.1). The pseudo-header sums put the
// length they are given in one 16-bit word, so the verdict over `cov` bytes
// is moved to the full length by adding the difference back in.
static uint16_t dccp_cksum(const u_char *bp2, const u_char *bp, u_int len)
{
    u_int cov = dccp_csum_coverage(bp, len);
    uint16_t sum;
    if (ip_hdr_is_ip6(bp2))
        sum = nextproto6_cksum((const struct ip6_hdr *)bp2, bp, cov, 33);
    else
        sum = nextproto4_cksum((const struct ip *)bp2, bp, cov, 33);
    if (cov == len)
        return sum;
    uint32_t s = (uint16_t)~sum;
    s += len - cov;
    while (s >> 16)
        s = (s & 0xffff) + (s >> 16);
    return (uint16_t)~s;
}

static const char *dccp_reset_code(u_int code)
{
    if (code >= sizeof(dccp_reset_codes) / sizeof(dccp_reset_codes[0]))
        return "invalid";
    return dccp_reset_codes[code];
}

static void dccp_print_ack_no(const u_char *bp)
{
    const u_char *ackp = bp + dccp_basic_hdr_len(bp);
    unsigned long ackno;
    if (dccp_x(bp)) {
        if (!CAPTURED(ackp, 8))
            return;
        ackno = (unsigned long)BE_U48(ackp + 2);
    } else {
        if (!CAPTURED(ackp, 4))
            return;
        ackno = BE_U24(ackp + 1);
    }
    PRINT("(ack=%lu) ", ackno);
}

// Prints one option; returns its length, 0 when it is cut by the capture.
static u_int dccp_print_option(const u_char *option)
{
    u_int optlen;

    NEED(option, 1);
    {
        u_int type = U8(option);
        if (type >= 32) {
            NEED(option + 1, 1);
            optlen = U8(option + 1);
            if (optlen < 2) {
                PRINT("Option %d optlen too short", (int)type);
                return 1;
            }
        } else {
            optlen = 1;
        }
        NEED(option, optlen);

        switch (type) {
        case 0:
            PRINT("nop");
            break;
        case 1:
            PRINT("mandatory");
            break;
        case 2:
            PRINT("slowreceiver");
            break;
        case 32:
        case 33:
        case 34:
        case 35:
            PRINT("%s", type == 32 ? "change_l" : type == 33 ? "confirm_l" : type == 34 ? "change_r" : "confirm_r");
            // The feature number is there only in an option of 3 bytes or more.
            if (optlen >= 3 && U8(option + 2) < 10) {
                PRINT(" %s", dccp_feature_nums[U8(option + 2)]);
                for (u_int i = 3; i < optlen; i++)
                    PRINT(" %d", U8(option + i));
            }
            break;
        case 36:
        case 38:
        case 39:
        case 40:
        case 44:
            PRINT("%s", type == 36 ? "initcookie 0x" : type == 38 ? "ack_vector0 0x" : type == 39 ? "ack_vector1 0x"
                        : type == 40 ? "data_dropped 0x" : "data_checksum ");
            for (u_int i = 2; i < optlen; i++)
                PRINT("%02x", U8(option + i));
            break;
        case 37:
            PRINT("ndp_count");
            for (u_int i = 2; i < optlen; i++)
                PRINT(" %d", U8(option + i));
            break;
        case 41:
        case 42:
            if (optlen < 6) {
                PRINT("Option %d optlen too short", (int)type);
                break;
            }
            if (type == 41)
                PRINT("timestamp %u", BE_U32(option + 2));
            else
                PRINT("timestamp_echo %u", BE_U32(option + 2));
            break;
        case 43:
            if (optlen < 4) {
                PRINT("Option %d optlen too short", (int)type);
                break;
            }
            PRINT("elapsed_time ");
            if (optlen == 6)
                PRINT("%u", BE_U32(option + 2));
            else
                PRINT("%u", BE_U16(option + 2));
            break;
        default:
            if (type >= 128) {
                PRINT("CCID option %d", (int)type);
                if (optlen == 4)
                    PRINT(" %u", BE_U16(option + 2));
                else if (optlen == 6)
                    PRINT(" %u", BE_U32(option + 2));
            } else {
                PRINT("unknown_opt %d", (int)type);
            }
            break;
        }
    }
    return optlen;
trunc:
    PRINT("[|dccp]");
    return 0;
}

void dccp_print(const u_char *bp, const u_char *data2, u_int len)
{
    if (!CAPTURED(bp, DCCP_BASIC_LEN)) {
        PRINT("[Invalid packet|dccp]");
        return;
    }
    if (len < DCCP_BASIC_LEN) {
        PRINT("truncated-dccp - %ld bytes missing!", (long)(DCCP_BASIC_LEN - len));
        return;
    }
    {
        u_int sport = BE_U16(bp);
        u_int dport = BE_U16(bp + 2);
        if (ip_hdr_is_ip6(data2)) {
            const struct ip6_hdr *ip6 = (const struct ip6_hdr *)data2;
            PRINT("%s.%d > %s.%d: ", ip6addr_string(ip6->ip6_src), (int)sport, ip6addr_string(ip6->ip6_dst),
                  (int)dport);
        } else {
            const struct ip *ip = (const struct ip *)data2;
            PRINT("%s.%d > %s.%d: ", ipaddr_string(ip->ip_src), (int)sport, ipaddr_string(ip->ip_dst), (int)dport);
        }

        u_int hlen = U8(bp + 4) * 4;
        if (gndo->ndo_qflag) {
            PRINT(" %d", (int)len - (int)hlen);
            if (hlen > len)
                PRINT("dccp [bad hdr length %u - too long, > %u]", hlen, len);
            return;
        }

        if (gndo->ndo_vflag)
            PRINT("CCVal %d, CsCov %d, ", U8(bp + 5) >> 4, U8(bp + 5) & 0x0f);
        if (gndo->ndo_vflag && CAPTURED(bp, len)) {
            uint16_t stored = BE_U16(bp + 6);
            PRINT("cksum 0x%04x ", stored);
            uint16_t sum = dccp_cksum(data2, bp, len);
            if (sum != 0)
                PRINT("(incorrect -> 0x%04x), ", in_cksum_shouldbe(stored, sum));
            else
                PRINT("(correct), ");
        }

        u_int type = dccp_type(bp);
        u_int basic = dccp_basic_hdr_len(bp);
        switch (type) {
        case DCCP_PKT_REQUEST:
            NEED(bp + basic, 4);
            PRINT("request (service=%d) ", (int)BE_U32(bp + basic));
            break;
        case DCCP_PKT_RESPONSE:
            NEED(bp + basic + 8, 4);
            PRINT("response (service=%d) ", (int)BE_U32(bp + basic + 8));
            break;
        case DCCP_PKT_DATA:
            PRINT("data ");
            break;
        case DCCP_PKT_ACK:
            PRINT("ack ");
            break;
        case DCCP_PKT_DATAACK:
            PRINT("dataack ");
            break;
        case DCCP_PKT_CLOSEREQ:
            PRINT("closereq ");
            break;
        case DCCP_PKT_CLOSE:
            PRINT("close ");
            break;
        case DCCP_PKT_RESET:
            NEED(bp + basic + 8, 1);
            PRINT("reset (code=%s) ", dccp_reset_code(U8(bp + basic + 8)));
            break;
        case DCCP_PKT_SYNC:
            PRINT("sync ");
            break;
        case DCCP_PKT_SYNCACK:
            PRINT("syncack ");
            break;
        default:
            PRINT("invalid ");
            break;
        }

        if (type != DCCP_PKT_REQUEST && type != DCCP_PKT_DATA)
            dccp_print_ack_no(bp);

        if (gndo->ndo_vflag < 2)
            return;

        // The 48-bit number runs to byte 15.
        if (dccp_x(bp)) {
            NEED(bp, DCCP_BASIC_LEN_X);
            PRINT("seq %lu", (unsigned long)BE_U48(bp + 10));
        } else {
            PRINT("seq %lu", (unsigned long)BE_U24(bp + 9));
        }

        u_int fixed = basic + (type < sizeof(dccp_ext_len) / sizeof(dccp_ext_len[0]) ? dccp_ext_len[type] : 0);
        if (hlen > fixed) {
            PRINT(" <");
            u_int off = fixed;
            for (;;) {
                NEED(bp + off, 1);
                u_int optlen = dccp_print_option(bp + off);
                if (optlen == 0)
                    return;
                if (hlen - off <= optlen)
                    break;
                off += optlen;
                PRINT(", ");
            }
            PRINT(">");
        }
    }
    return;
trunc:
    PRINT("[|dccp]");
}
