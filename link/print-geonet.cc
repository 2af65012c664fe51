// ETSI GeoNetworking with the Basic Transport Protocol, and CALM FAST.
#include "interface.h"

#define GEONET_COMMON_HDR_LEN 36
#define GEONET_LPV_OFF 8

static const struct tok msg_type_values[] = {
    {0, "CAM"},
    {1, "DENM"},
    {101, "TPEGM"},
    {102, "TSPDM"},
    {103, "VPM"},
    {104, "SRM"},
    {105, "SLAM"},
    {106, "ecoCAM"},
    {107, "ITM"},
    {150, "SA"},
    {0, nullptr},
};

static const char *geonet_next_header_name(u_int nh)
{
    switch (nh) {
    case 0:
        return "Any";
    case 1:
        return "BTP-A";
    case 2:
        return "BTP-B";
    case 3:
        return "IPv6";
    default:
        return "Unknown";
    }
}

// The header type name, and the size of the extended header after the
// common one (-1 when it is not known).
static const char *geonet_header_type(u_int ht, u_int hst, int *ext_len)
{
    *ext_len = -1;
    switch (ht) {
    case 0:
        *ext_len = 0;
        return "Any";
    case 1:
        *ext_len = 0;
        return "Beacon";
    case 2:
        return "GeoUnicast";
    case 3:
        switch (hst) {
        case 0:
            return "GeoAnycastCircle";
        case 1:
            return "GeoAnycastRect";
        case 2:
            return "GeoAnycastElipse";
        }
        return "Unknown";
    case 4:
        switch (hst) {
        case 0:
            return "GeoBroadcastCircle";
        case 1:
            return "GeoBroadcastRect";
        case 2:
            return "GeoBroadcastElipse";
        }
        return "Unknown";
    case 5:
        switch (hst) {
        case 0:
            *ext_len = 0;
            return "TopoScopeBcast-SH";
        case 1:
            *ext_len = 32;
            return "TopoScopeBcast-MH";
        }
        return "Unknown";
    case 6:
        switch (hst) {
        case 0:
            return "LocService-Request";
        case 1:
            return "LocService-Reply";
        }
        return "Unknown";
    default:
        return "Unknown";
    }
}

// The caller has checked that the 24 bytes of the vector are captured.
static void print_long_pos_vector(const u_char *bp)
{
    PRINT("GN_ADDR:");
    for (int i = 0; i < 8; i++) {
        if (i)
            PRINT(":");
        PRINT("%02x", U8(bp + i));
    }
    PRINT(" ");
    PRINT("lat:%d ", BE_S32(bp + 12));
    PRINT("lon:%d", BE_S32(bp + 16));
}

// Returns false when a field is not captured.
static bool print_btp_body(const u_char *bp, u_int length)
{
    if (length <= 2)
        return true;
    if (!CAPTURED(bp, 2))
        return false;
    PRINT("; ItsPduHeader v:%d t:%d-%s", U8(bp), U8(bp + 1), tok2str(msg_type_values, "unknown (%u)", U8(bp + 1)));
    return true;
}

static bool print_btp(const u_char *bp)
{
    if (!CAPTURED(bp, 4))
        return false;
    PRINT("; BTP Dst:%u Src:%u", BE_U16(bp), BE_U16(bp + 2));
    return true;
}

void geonet_print(dissect_options *ndo, const u_char *eth, const u_char *bp, u_int length)
{
    PRINT("GeoNet src:%s; ", etheraddr_string(eth + 6));

    if (length < GEONET_COMMON_HDR_LEN) {
        PRINT("Malformed (small) ");
    } else {
        NEED(bp, GEONET_COMMON_HDR_LEN);
        u_int version = U8(bp) >> 4;
        u_int next_hdr = U8(bp) & 0x0f;
        u_int hdr_type = U8(bp + 1) >> 4;
        u_int hdr_subtype = U8(bp + 1) & 0x0f;
        int ext_len;
        const char *hdr_type_txt = geonet_header_type(hdr_type, hdr_subtype, &ext_len);

        PRINT("v:%d ", version);
        PRINT("NH:%d-%s ", next_hdr, geonet_next_header_name(next_hdr));
        PRINT("HT:%d-%d-%s ", hdr_type, hdr_subtype, hdr_type_txt);
        PRINT("HopLim:%d ", U8(bp + 7));
        PRINT("Payload:%d ", BE_U16(bp + 4));
        print_long_pos_vector(bp + GEONET_LPV_OFF);

        bp += GEONET_COMMON_HDR_LEN;
        length -= GEONET_COMMON_HDR_LEN;
        if (ext_len >= 0 && length >= (u_int)ext_len) {
            bp += ext_len;
            length -= (u_int)ext_len;
            if (next_hdr == 1 || next_hdr == 2) {
                if (length < 4 || !print_btp(bp))
                    goto trunc;
                bp += 4;
                length -= 4;
                if (!print_btp_body(bp, length))
                    goto trunc;
            }
        }
    }
    // The rest, bounded by what was captured.
    if (ndo->ndo_vflag)
        default_print(bp, CAPTURED_LEN(bp, length));
    return;
trunc:
    PRINT("[|geonet]");
}

void calm_fast_print(dissect_options *ndo, const u_char *eth, const u_char *bp, u_int length)
{
    PRINT("CALM FAST src:%s; ", etheraddr_string(eth + 6));
    if (length < 2 || !CAPTURED(bp, 2)) {
        PRINT("[|calm fast]");
        return;
    }
    PRINT("SrcNwref:%d; ", U8(bp));
    PRINT("DstNwref:%d; ", U8(bp + 1));
    if (ndo->ndo_vflag)
        default_print(bp + 2, CAPTURED_LEN(bp + 2, length - 2));
}
