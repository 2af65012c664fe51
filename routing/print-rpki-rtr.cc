// RPKI to router protocol over TCP port 323: the PDU walk, with the PDU an
// Error Report encapsulates printed inside it.
#include "interface.h"

#include <inttypes.h>

#define RPKI_RTR_HDR_LEN 8
#define RPKI_RTR_SERIAL_NOTIFY 0
#define RPKI_RTR_SERIAL_QUERY 1
#define RPKI_RTR_RESET_QUERY 2
#define RPKI_RTR_CACHE_RESPONSE 3
#define RPKI_RTR_IPV4_PREFIX 4
#define RPKI_RTR_IPV6_PREFIX 6
#define RPKI_RTR_END_OF_DATA 7
#define RPKI_RTR_CACHE_RESET 8
#define RPKI_RTR_ERROR_REPORT 10

// Error Reports inside Error Reports are decoded this many levels deep.
#define RPKI_RTR_MAX_DEPTH 4
#define RPKI_RTR_ERROR_TEXT_MAX 79

static const struct tok rpki_rtr_pdu_values[] = {
    {RPKI_RTR_SERIAL_NOTIFY, "Serial Notify"},
    {RPKI_RTR_SERIAL_QUERY, "Serial Query"},
    {RPKI_RTR_RESET_QUERY, "Reset Query"},
    {RPKI_RTR_CACHE_RESPONSE, "Cache Response"},
    {RPKI_RTR_IPV4_PREFIX, "IPV4 Prefix"},
    {RPKI_RTR_IPV6_PREFIX, "IPV6 Prefix"},
    {RPKI_RTR_END_OF_DATA, "End of Data"},
    {RPKI_RTR_CACHE_RESET, "Cache Reset"},
    {RPKI_RTR_ERROR_REPORT, "Error Report"},
    {0, nullptr},
};

static const struct tok rpki_rtr_error_codes[] = {
    {0, "Corrupt Data"},
    {1, "Internal Error"},
    {2, "No Data Available"},
    {3, "Invalid Request"},
    {4, "Unsupported Protocol Version"},
    {5, "Unsupported PDU Type"},
    {6, "Withdrawal of Unknown Record"},
    {7, "Duplicate Announcement Received"},
    {0, nullptr},
};

// A newline, indent / 8 tabs and indent % 8 blanks; the empty text when that
// does not fit the buffer.
static char *indent_string(u_int indent)
{
    static char buf[20];
    u_int tabs = indent / 8, blanks = indent % 8;

    buf[0] = '\0';
    if (tabs + blanks + 2 > sizeof(buf))
        return buf;
    u_int i = 0;
    buf[i++] = '\n';
    while (tabs--)
        buf[i++] = '\t';
    while (blanks--)
        buf[i++] = ' ';
    buf[i] = '\0';
    return buf;
}

// The bytes each PDU type's layout needs.
static u_int rpki_rtr_min_len(u_int type)
{
    switch (type) {
    case RPKI_RTR_SERIAL_NOTIFY:
    case RPKI_RTR_SERIAL_QUERY:
    case RPKI_RTR_END_OF_DATA:
        return 12;
    case RPKI_RTR_IPV4_PREFIX:
        return 20;
    case RPKI_RTR_IPV6_PREFIX:
        return 32;
    case RPKI_RTR_ERROR_REPORT:
        return 12;
    default:
        return RPKI_RTR_HDR_LEN;
    }
}

// One PDU of `pdu_len` bytes (its length field bounded by its container),
// captured in full by the caller.
static void rpki_rtr_pdu_print(const u_char *tptr, u_int pdu_len, u_int indent, int depth)
{
    u_int type = U8(tptr + 1);

    PRINT("%sRPKI-RTRv%u, %s PDU (%u), length: %u", indent_string(8), U8(tptr),
          tok2str(rpki_rtr_pdu_values, "Unknown", (int)type), type, BE_U32(tptr + 4));

    // A PDU too short for its type's fields is dumped instead.
    if (pdu_len < rpki_rtr_min_len(type)) {
        print_unknown_data(tptr, "\n\t  ", (int)pdu_len);
        return;
    }
    switch (type) {
    case RPKI_RTR_SERIAL_NOTIFY:
    case RPKI_RTR_SERIAL_QUERY:
    case RPKI_RTR_END_OF_DATA:
        PRINT("%sSession ID: 0x%04x, Serial: %u", indent_string(indent + 2), BE_U16(tptr + 2),
              BE_U32(tptr + 8));
        break;
    case RPKI_RTR_CACHE_RESPONSE:
        PRINT("%sSession ID: 0x%04x", indent_string(indent + 2), BE_U16(tptr + 2));
        break;
    case RPKI_RTR_IPV4_PREFIX:
        PRINT("%sIPv4 Prefix %s/%u-%u, origin-as %u, flags 0x%02x", indent_string(indent + 2),
              ipaddr_string(tptr + 12), U8(tptr + 9), U8(tptr + 10), BE_U32(tptr + 16), U8(tptr + 8));
        break;
    case RPKI_RTR_IPV6_PREFIX:
        PRINT("%sIPv6 Prefix %s/%u-%u, origin-as %u, flags 0x%02x", indent_string(indent + 2),
              ip6addr_string(tptr + 12), U8(tptr + 9), U8(tptr + 10), BE_U32(tptr + 28), U8(tptr + 8));
        break;
    case RPKI_RTR_RESET_QUERY:
    case RPKI_RTR_CACHE_RESET:
        break;
    case RPKI_RTR_ERROR_REPORT: {
        u_int code = BE_U16(tptr + 2);
        u_int encap_len = BE_U32(tptr + 8);
        PRINT("%sError code: %s (%u), Encapsulated PDU length: %u", indent_string(indent + 2),
              tok2str(rpki_rtr_error_codes, "Unknown", (int)code), code, encap_len);
        u_int left = pdu_len - 12;
        if (encap_len > left)
            break;
        // The encapsulated PDU holds at least its header and is bounded by
        // its encapsulated length.
        if (encap_len >= RPKI_RTR_HDR_LEN) {
            const u_char *inner = tptr + 12;
            PRINT("%s-----encapsulated PDU-----", indent_string(indent + 4));
            if (depth + 1 >= RPKI_RTR_MAX_DEPTH) {
                PRINT("\n\t[|RPKI-RTR]");
                return;
            }
            u_int inner_len = BE_U32(inner + 4);
            if (inner_len > encap_len)
                inner_len = encap_len;
            rpki_rtr_pdu_print(inner, inner_len, indent + 2, depth + 1);
        }
        const u_char *p = tptr + 12 + encap_len;
        left -= encap_len;
        if (left > 4) {
            u_int text_len = BE_U32(p);
            p += 4;
            left -= 4;
            if (text_len && text_len <= left) {
                PRINT("%sError text: ", indent_string(indent + 2));
                fn_printn(p, text_len < RPKI_RTR_ERROR_TEXT_MAX ? text_len : RPKI_RTR_ERROR_TEXT_MAX,
                          gndo->ndo_snapend);
            }
        }
        break;
    }
    default:
        print_unknown_data(tptr, "\n\t  ", (int)pdu_len);
        return;
    }
    if (gndo->ndo_vflag > 1)
        print_unknown_data(tptr, "\n\t  ", (int)pdu_len);
}

void rpki_rtr_print(const u_char *pptr, u_int len)
{
    if (!gndo->ndo_vflag) {
        PRINT(", RPKI-RTR");
        return;
    }
    while (len >= RPKI_RTR_HDR_LEN) {
        if (!CAPTURED(pptr, RPKI_RTR_HDR_LEN))
            goto trunc;
        u_int type = U8(pptr + 1);
        u_int pdu_len = BE_U32(pptr + 4);
        if (type == 0 || pdu_len == 0)
            return;
        if (pdu_len < RPKI_RTR_HDR_LEN || pdu_len > len || !CAPTURED(pptr, pdu_len))
            goto trunc;
        rpki_rtr_pdu_print(pptr, pdu_len, 8, 0);
        pptr += pdu_len;
        len -= pdu_len;
    }
    return;
trunc:
    PRINT("\n\t[|RPKI-RTR]");
}
