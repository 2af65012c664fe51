// Token Ring (IEEE 802.5): the MAC header with its source-routing
// information field, then the LLC payload.
#include <string.h>
#include "interface.h"

enum { TOKEN_HDRLEN = 14, TOKEN_FC_LLC = 1 };

#define IS_SOURCE_ROUTED(p) (U8((p) + 8) & 0x80)
#define FRAME_TYPE(fc) (((fc) & 0xc0) >> 6)
#define BROADCAST(rcf) (((rcf) & 0xe000) >> 13)
#define RIF_LENGTH(rcf) (((rcf) & 0x1f00) >> 8)
#define DIRECTION(rcf) (((rcf) & 0x0080) >> 7)
#define LARGEST_FRAME(rcf) (((rcf) & 0x0070) >> 4)
#define RING_NUMBER(seg) (((seg) & 0xfff0) >> 4)
#define BRIDGE_NUMBER(seg) ((seg) & 0x000f)

static const char *const broadcast_indicator[] = {
    "Non-Broadcast", "Non-Broadcast", "Non-Broadcast", "Non-Broadcast",
    "All-routes",    "All-routes",    "Single-route",  "Single-route",
};

static const char *const direction[] = {"Forward", "Backward"};

static const char *const largest_frame[] = {
    "516", "1500", "2052", "4472", "8144", "11407", "17800", "??",
};

static void token_hdr_print(const u_char *p, u_int length, const u_char *esrc,
                            const u_char *edst)
{
    if (gndo->ndo_vflag)
        PRINT("%02x %02x %s %s %d: ", U8(p), U8(p + 1), etheraddr_string(esrc),
              etheraddr_string(edst), length);
    else
        PRINT("%s %s %d: ", etheraddr_string(esrc), etheraddr_string(edst), length);
}

u_int token_print(const u_char *p, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < TOKEN_HDRLEN) {
        PRINT("[|token-ring]");
        return TOKEN_HDRLEN;
    }

    u_char esrc[6], edst[6];
    memcpy(edst, p + 2, 6);
    memcpy(esrc, p + 8, 6);
    u_int route_len = 0;
    bool routed = IS_SOURCE_ROUTED(p) != 0;
    if (routed)
        esrc[0] &= 0x7f;  // the routing bit is not part of the address

    if (gndo->ndo_eflag)
        token_hdr_print(p, length, esrc, edst);

    if (routed) {
        if (caplen < TOKEN_HDRLEN + 2) {
            PRINT("[|token-ring]");
            return TOKEN_HDRLEN;
        }
        u_int rcf = BE_U16(p + TOKEN_HDRLEN);
        route_len = RIF_LENGTH(rcf);
        // The length counts the 2-byte control word; a smaller one holds no
        // segments, and the payload still starts after the control word.
        u_int seg_count = route_len >= 2 ? (route_len - 2) / 2 : 0;
        if (route_len < 2)
            route_len = 2;
        if (caplen < TOKEN_HDRLEN + route_len) {
            PRINT("[|token-ring]");
            return TOKEN_HDRLEN;
        }
        const u_char *seg = p + TOKEN_HDRLEN + 2;
        if (gndo->ndo_vflag) {
            PRINT("%s ", broadcast_indicator[BROADCAST(rcf)]);
            PRINT("%s", direction[DIRECTION(rcf)]);
            for (u_int i = 0; i < seg_count; i++) {
                u_int s = BE_U16(seg + 2 * i);
                PRINT(" [%d:%d]", RING_NUMBER(s), BRIDGE_NUMBER(s));
            }
        } else {
            PRINT("rt = %x", rcf);
            for (u_int i = 0; i < seg_count; i++)
                PRINT(":%x", BE_U16(seg + 2 * i));
        }
        PRINT(" (%s) ", largest_frame[LARGEST_FRAME(rcf)]);
    }

    u_int hdrlen = TOKEN_HDRLEN + route_len;
    const u_char *payload = p + hdrlen;
    u_int plen = length > hdrlen ? length - hdrlen : 0;
    u_int pcap = caplen - hdrlen;

    if (FRAME_TYPE(U8(p + 1)) == TOKEN_FC_LLC) {
        u_short extracted_ethertype = 0;
        if (llc_print(payload, plen, pcap, esrc, edst, &extracted_ethertype) == 0) {
            if (!gndo->ndo_eflag)
                token_hdr_print(p, length, esrc, edst);
            if (extracted_ethertype)
                PRINT("(LLC %s) ", etherproto_string(extracted_ethertype));
            if (!gndo->ndo_suppress_default_print)
                default_print(payload, pcap);
        }
    } else {
        if (!gndo->ndo_eflag)
            token_hdr_print(p, length, esrc, edst);
        if (!gndo->ndo_suppress_default_print)
            default_print(payload, pcap);
    }
    return hdrlen;
}

u_int token_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    return token_print(p, h->len, h->caplen);
}
