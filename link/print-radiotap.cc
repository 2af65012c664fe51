// Radio capture headers in front of IEEE 802.11 frames: radiotap (every
// present field, read through the aligned little-endian field reader), and
// the AVS and Prism headers, which are skipped. The 802.11 frame follows.
#include <inttypes.h>
#include "interface.h"
#include "ieee802_11.h"

enum ieee80211_radiotap_type {
    IEEE80211_RADIOTAP_TSFT = 0,
    IEEE80211_RADIOTAP_FLAGS = 1,
    IEEE80211_RADIOTAP_RATE = 2,
    IEEE80211_RADIOTAP_CHANNEL = 3,
    IEEE80211_RADIOTAP_FHSS = 4,
    IEEE80211_RADIOTAP_DBM_ANTSIGNAL = 5,
    IEEE80211_RADIOTAP_DBM_ANTNOISE = 6,
    IEEE80211_RADIOTAP_LOCK_QUALITY = 7,
    IEEE80211_RADIOTAP_TX_ATTENUATION = 8,
    IEEE80211_RADIOTAP_DB_TX_ATTENUATION = 9,
    IEEE80211_RADIOTAP_DBM_TX_POWER = 10,
    IEEE80211_RADIOTAP_ANTENNA = 11,
    IEEE80211_RADIOTAP_DB_ANTSIGNAL = 12,
    IEEE80211_RADIOTAP_DB_ANTNOISE = 13,
    IEEE80211_RADIOTAP_RX_FLAGS = 14,
    IEEE80211_RADIOTAP_XCHANNEL = 18,
    IEEE80211_RADIOTAP_MCS = 19,
    IEEE80211_RADIOTAP_NAMESPACE = 29,
    IEEE80211_RADIOTAP_VENDOR_NAMESPACE = 30,
    IEEE80211_RADIOTAP_EXT = 31,
};

// Frame flags (field 1).
enum {
    IEEE80211_RADIOTAP_F_CFP = 0x01,
    IEEE80211_RADIOTAP_F_SHORTPRE = 0x02,
    IEEE80211_RADIOTAP_F_WEP = 0x04,
    IEEE80211_RADIOTAP_F_FRAG = 0x08,
    IEEE80211_RADIOTAP_F_FCS = 0x10,      // 4 FCS bytes end the frame
    IEEE80211_RADIOTAP_F_DATAPAD = 0x20,  // MAC header padded to 4 bytes
    IEEE80211_RADIOTAP_F_BADFCS = 0x40,
};

// Channel flags.
enum {
    IEEE80211_CHAN_TURBO = 0x00010,
    IEEE80211_CHAN_CCK = 0x00020,
    IEEE80211_CHAN_OFDM = 0x00040,
    IEEE80211_CHAN_2GHZ = 0x00080,
    IEEE80211_CHAN_5GHZ = 0x00100,
    IEEE80211_CHAN_DYN = 0x00400,
    IEEE80211_CHAN_GFSK = 0x00800,
    IEEE80211_CHAN_HALF = 0x04000,
    IEEE80211_CHAN_QUARTER = 0x08000,
    IEEE80211_CHAN_HT20 = 0x10000,
    IEEE80211_CHAN_HT40U = 0x20000,
    IEEE80211_CHAN_HT40D = 0x40000,
};
#define IEEE80211_CHAN_FHSS (IEEE80211_CHAN_2GHZ | IEEE80211_CHAN_GFSK)
#define IEEE80211_CHAN_A (IEEE80211_CHAN_5GHZ | IEEE80211_CHAN_OFDM)
#define IEEE80211_CHAN_B (IEEE80211_CHAN_2GHZ | IEEE80211_CHAN_CCK)
#define IEEE80211_CHAN_PUREG (IEEE80211_CHAN_2GHZ | IEEE80211_CHAN_OFDM)
#define IEEE80211_CHAN_G (IEEE80211_CHAN_2GHZ | IEEE80211_CHAN_DYN)
#define IS_CHAN(flags, c) (((flags) & (c)) == (c))

// MCS field: known bits and flags.
enum {
    MCS_HAVE_BW = 0x01,
    MCS_HAVE_MCS = 0x02,
    MCS_HAVE_GI = 0x04,
    MCS_HAVE_FMT = 0x08,
    MCS_HAVE_FEC = 0x10,
    MCS_HAVE_STBC = 0x20,
    MCS_BANDWIDTH_MASK = 0x03,
    MCS_BANDWIDTH_40 = 1,
    MCS_SHORT_GI = 0x04,
    MCS_HT_GREENFIELD = 0x08,
    MCS_FEC_LDPC = 0x10,
    MCS_STBC_MASK = 0x60,
    MCS_STBC_SHIFT = 5,
};

#define PRESENT_EXT_BIT 0x80000000u

struct radiotap_state {
    uint32_t present;
    uint8_t rate;
};

// IEEE 802.11n HT data rates in Mb/s, [MCS index][40 MHz][short guard
// interval]: per spatial stream, coded bits per subcarrier times 52 (20 MHz)
// or 108 (40 MHz) data subcarriers per 4 us symbol, or 3.6 us with the short
// guard interval. MCS 32 exists only at 40 MHz; 33-76 are the unequal
// modulations.
static const float ieee80211_float_htrates[77][2][2] = {
    /*  0 */ {{6.5f, 7.2f}, {13.5f, 15.0f}},
    /*  1 */ {{13.0f, 14.4f}, {27.0f, 30.0f}},
    /*  2 */ {{19.5f, 21.7f}, {40.5f, 45.0f}},
    /*  3 */ {{26.0f, 28.9f}, {54.0f, 60.0f}},
    /*  4 */ {{39.0f, 43.3f}, {81.0f, 90.0f}},
    /*  5 */ {{52.0f, 57.8f}, {108.0f, 120.0f}},
    /*  6 */ {{58.5f, 65.0f}, {121.5f, 135.0f}},
    /*  7 */ {{65.0f, 72.2f}, {135.0f, 150.0f}},
    /*  8 */ {{13.0f, 14.4f}, {27.0f, 30.0f}},
    /*  9 */ {{26.0f, 28.9f}, {54.0f, 60.0f}},
    /* 10 */ {{39.0f, 43.3f}, {81.0f, 90.0f}},
    /* 11 */ {{52.0f, 57.8f}, {108.0f, 120.0f}},
    /* 12 */ {{78.0f, 86.7f}, {162.0f, 180.0f}},
    /* 13 */ {{104.0f, 115.6f}, {216.0f, 240.0f}},
    /* 14 */ {{117.0f, 130.0f}, {243.0f, 270.0f}},
    /* 15 */ {{130.0f, 144.4f}, {270.0f, 300.0f}},
    /* 16 */ {{19.5f, 21.7f}, {40.5f, 45.0f}},
    /* 17 */ {{39.0f, 43.3f}, {81.0f, 90.0f}},
    /* 18 */ {{58.5f, 65.0f}, {121.5f, 135.0f}},
    /* 19 */ {{78.0f, 86.7f}, {162.0f, 180.0f}},
    /* 20 */ {{117.0f, 130.0f}, {243.0f, 270.0f}},
    /* 21 */ {{156.0f, 173.3f}, {324.0f, 360.0f}},
    /* 22 */ {{175.5f, 195.0f}, {364.5f, 405.0f}},
    /* 23 */ {{195.0f, 216.7f}, {405.0f, 450.0f}},
    /* 24 */ {{26.0f, 28.9f}, {54.0f, 60.0f}},
    /* 25 */ {{52.0f, 57.8f}, {108.0f, 120.0f}},
    /* 26 */ {{78.0f, 86.7f}, {162.0f, 180.0f}},
    /* 27 */ {{104.0f, 115.6f}, {216.0f, 240.0f}},
    /* 28 */ {{156.0f, 173.3f}, {324.0f, 360.0f}},
    /* 29 */ {{208.0f, 231.1f}, {432.0f, 480.0f}},
    /* 30 */ {{234.0f, 260.0f}, {486.0f, 540.0f}},
    /* 31 */ {{260.0f, 288.9f}, {540.0f, 600.0f}},
    /* 32 */ {{0.0f, 0.0f}, {6.0f, 6.7f}},
    /* 33 */ {{39.0f, 43.3f}, {81.0f, 90.0f}},
    /* 34 */ {{52.0f, 57.8f}, {108.0f, 120.0f}},
    /* 35 */ {{65.0f, 72.2f}, {135.0f, 150.0f}},
    /* 36 */ {{58.5f, 65.0f}, {121.5f, 135.0f}},
    /* 37 */ {{78.0f, 86.7f}, {162.0f, 180.0f}},
    /* 38 */ {{97.5f, 108.3f}, {202.5f, 225.0f}},
    /* 39 */ {{52.0f, 57.8f}, {108.0f, 120.0f}},
    /* 40 */ {{65.0f, 72.2f}, {135.0f, 150.0f}},
    /* 41 */ {{65.0f, 72.2f}, {135.0f, 150.0f}},
    /* 42 */ {{78.0f, 86.7f}, {162.0f, 180.0f}},
    /* 43 */ {{91.0f, 101.1f}, {189.0f, 210.0f}},
    /* 44 */ {{91.0f, 101.1f}, {189.0f, 210.0f}},
    /* 45 */ {{104.0f, 115.6f}, {216.0f, 240.0f}},
    /* 46 */ {{78.0f, 86.7f}, {162.0f, 180.0f}},
    /* 47 */ {{97.5f, 108.3f}, {202.5f, 225.0f}},
    /* 48 */ {{97.5f, 108.3f}, {202.5f, 225.0f}},
    /* 49 */ {{117.0f, 130.0f}, {243.0f, 270.0f}},
    /* 50 */ {{136.5f, 151.7f}, {283.5f, 315.0f}},
    /* 51 */ {{136.5f, 151.7f}, {283.5f, 315.0f}},
    /* 52 */ {{156.0f, 173.3f}, {324.0f, 360.0f}},
    /* 53 */ {{65.0f, 72.2f}, {135.0f, 150.0f}},
    /* 54 */ {{78.0f, 86.7f}, {162.0f, 180.0f}},
    /* 55 */ {{91.0f, 101.1f}, {189.0f, 210.0f}},
    /* 56 */ {{78.0f, 86.7f}, {162.0f, 180.0f}},
    /* 57 */ {{91.0f, 101.1f}, {189.0f, 210.0f}},
    /* 58 */ {{104.0f, 115.6f}, {216.0f, 240.0f}},
    /* 59 */ {{117.0f, 130.0f}, {243.0f, 270.0f}},
    /* 60 */ {{104.0f, 115.6f}, {216.0f, 240.0f}},
    /* 61 */ {{117.0f, 130.0f}, {243.0f, 270.0f}},
    /* 62 */ {{130.0f, 144.4f}, {270.0f, 300.0f}},
    /* 63 */ {{130.0f, 144.4f}, {270.0f, 300.0f}},
    /* 64 */ {{143.0f, 158.9f}, {297.0f, 330.0f}},
    /* 65 */ {{97.5f, 108.3f}, {202.5f, 225.0f}},
    /* 66 */ {{117.0f, 130.0f}, {243.0f, 270.0f}},
    /* 67 */ {{136.5f, 151.7f}, {283.5f, 315.0f}},
    /* 68 */ {{117.0f, 130.0f}, {243.0f, 270.0f}},
    /* 69 */ {{136.5f, 151.7f}, {283.5f, 315.0f}},
    /* 70 */ {{156.0f, 173.3f}, {324.0f, 360.0f}},
    /* 71 */ {{175.5f, 195.0f}, {364.5f, 405.0f}},
    /* 72 */ {{156.0f, 173.3f}, {324.0f, 360.0f}},
    /* 73 */ {{175.5f, 195.0f}, {364.5f, 405.0f}},
    /* 74 */ {{195.0f, 216.7f}, {405.0f, 450.0f}},
    /* 75 */ {{195.0f, 216.7f}, {405.0f, 450.0f}},
    /* 76 */ {{214.5f, 238.3f}, {445.5f, 495.0f}},
};

static const char *const bandwidth[4] = {"20 MHz", "40 MHz", "20 MHz (L)", "20 MHz (U)"};

static void print_chaninfo(u_int freq, uint32_t flags)
{
    PRINT("%u MHz", freq);
    if (IS_CHAN(flags, IEEE80211_CHAN_FHSS))
        PRINT(" FHSS");
    if (IS_CHAN(flags, IEEE80211_CHAN_A)) {
        if (flags & IEEE80211_CHAN_HALF)
            PRINT(" 11a/10Mhz");
        else if (flags & IEEE80211_CHAN_QUARTER)
            PRINT(" 11a/5Mhz");
        else
            PRINT(" 11a");
    }
    if (IS_CHAN(flags, IEEE80211_CHAN_PUREG) || IS_CHAN(flags, IEEE80211_CHAN_G)) {
        if (flags & IEEE80211_CHAN_HALF)
            PRINT(" 11g/10Mhz");
        else if (flags & IEEE80211_CHAN_QUARTER)
            PRINT(" 11g/5Mhz");
        else
            PRINT(" 11g");
    } else if (IS_CHAN(flags, IEEE80211_CHAN_B)) {
        PRINT(" 11b");
    }
    if (flags & IEEE80211_CHAN_TURBO)
        PRINT(" Turbo");
    if (flags & IEEE80211_CHAN_HT20)
        PRINT(" ht/20");
    else if (flags & IEEE80211_CHAN_HT40D)
        PRINT(" ht/40-");
    else if (flags & IEEE80211_CHAN_HT40U)
        PRINT(" ht/40+");
    PRINT(" ");
}

// Reads one field at the cursor and prints it. Returns nonzero to end the
// walk: a field that does not fit in the header, or one this printer does
// not know the size of (every field after it would be misplaced).
static int print_radiotap_field(struct cpack_state *s, u_int bit, uint8_t *flagsp,
                                struct radiotap_state *state, uint32_t presentflags)
{
    uint8_t u8 = 0, u8_2 = 0, u8_3 = 0;
    uint16_t u16 = 0, u16_2 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    int rc;

    switch (bit) {
    case IEEE80211_RADIOTAP_FLAGS:
        rc = cpack_uint8(s, &u8);
        if (rc == 0)
            *flagsp = u8;
        break;
    case IEEE80211_RADIOTAP_RATE:
        rc = cpack_uint8(s, &u8);
        if (rc == 0)
            state->rate = u8;
        break;
    case IEEE80211_RADIOTAP_DB_TX_ATTENUATION:
    case IEEE80211_RADIOTAP_DBM_ANTSIGNAL:
    case IEEE80211_RADIOTAP_DBM_ANTNOISE:
    case IEEE80211_RADIOTAP_DBM_TX_POWER:
    case IEEE80211_RADIOTAP_ANTENNA:
    case IEEE80211_RADIOTAP_DB_ANTSIGNAL:
    case IEEE80211_RADIOTAP_DB_ANTNOISE:
        rc = cpack_uint8(s, &u8);
        break;
    case IEEE80211_RADIOTAP_CHANNEL:
        rc = cpack_uint16(s, &u16);
        if (rc == 0)
            rc = cpack_uint16(s, &u16_2);
        break;
    case IEEE80211_RADIOTAP_FHSS:
    case IEEE80211_RADIOTAP_LOCK_QUALITY:
    case IEEE80211_RADIOTAP_TX_ATTENUATION:
    case IEEE80211_RADIOTAP_RX_FLAGS:
        rc = cpack_uint16(s, &u16);
        break;
    case IEEE80211_RADIOTAP_TSFT:
        rc = cpack_uint64(s, &u64);
        break;
    case IEEE80211_RADIOTAP_XCHANNEL:
        rc = cpack_uint32(s, &u32);
        if (rc == 0)
            rc = cpack_uint16(s, &u16);
        if (rc == 0)
            rc = cpack_uint8(s, &u8);
        if (rc == 0)
            rc = cpack_uint8(s, &u8_2);
        break;
    case IEEE80211_RADIOTAP_MCS:
        rc = cpack_uint8(s, &u8);
        if (rc == 0)
            rc = cpack_uint8(s, &u8_2);
        if (rc == 0)
            rc = cpack_uint8(s, &u8_3);
        break;
    case IEEE80211_RADIOTAP_VENDOR_NAMESPACE: {
        uint8_t *next = cpack_align_and_reserve(s, 2);
        rc = next == nullptr ? -1 : 0;
        if (rc == 0) {
            s->c_next = next;
            uint8_t oui0, oui1, oui2, subns;
            rc = cpack_uint8(s, &oui0);
            if (rc == 0)
                rc = cpack_uint8(s, &oui1);
            if (rc == 0)
                rc = cpack_uint8(s, &oui2);
            if (rc == 0)
                rc = cpack_uint8(s, &subns);
            if (rc == 0)
                rc = cpack_uint16(s, &u16);
            // A skip past the header leaves the cursor at its end, so the
            // next field read fails.
            if (rc == 0 && cpack_advance(s, u16) != 0)
                s->c_next = s->c_buf + s->c_len;
        }
        break;
    }
    default:
        // Size unknown: the fields after it cannot be found.
        PRINT("[bit %u] ", bit);
        return -1;
    }

    if (rc != 0) {
        PRINT("[|802.11]");
        return rc;
    }

    state->present = presentflags;

    switch (bit) {
    case IEEE80211_RADIOTAP_CHANNEL:
        // The extended channel field, when present too, says more.
        if (presentflags & (1u << IEEE80211_RADIOTAP_XCHANNEL))
            break;
        print_chaninfo(u16, u16_2);
        break;
    case IEEE80211_RADIOTAP_FHSS:
        PRINT("fhset %d fhpat %d ", u16 & 0xff, (u16 >> 8) & 0xff);
        break;
    case IEEE80211_RADIOTAP_RATE:
        if (u8 >= 0x80 && u8 <= 0x8f)
            PRINT("MCS %u ", u8 & 0x7f);
        else
            PRINT("%2.1f Mb/s ", .5 * u8);
        break;
    case IEEE80211_RADIOTAP_DBM_ANTSIGNAL:
        PRINT("%ddB signal ", (int8_t)u8);
        break;
    case IEEE80211_RADIOTAP_DBM_ANTNOISE:
        PRINT("%ddB noise ", (int8_t)u8);
        break;
    case IEEE80211_RADIOTAP_DB_ANTSIGNAL:
        PRINT("%ddB signal ", u8);
        break;
    case IEEE80211_RADIOTAP_DB_ANTNOISE:
        PRINT("%ddB noise ", u8);
        break;
    case IEEE80211_RADIOTAP_LOCK_QUALITY:
        PRINT("%u sq ", u16);
        break;
    case IEEE80211_RADIOTAP_TX_ATTENUATION:
        PRINT("%d tx power ", -(int)u16);
        break;
    case IEEE80211_RADIOTAP_DB_TX_ATTENUATION:
        PRINT("%ddB tx power ", -(int)u8);
        break;
    case IEEE80211_RADIOTAP_DBM_TX_POWER:
        PRINT("%ddBm tx power ", (int8_t)u8);
        break;
    case IEEE80211_RADIOTAP_FLAGS:
        if (u8 & IEEE80211_RADIOTAP_F_CFP)
            PRINT("cfp ");
        if (u8 & IEEE80211_RADIOTAP_F_SHORTPRE)
            PRINT("short preamble ");
        if (u8 & IEEE80211_RADIOTAP_F_WEP)
            PRINT("wep ");
        if (u8 & IEEE80211_RADIOTAP_F_FRAG)
            PRINT("fragmented ");
        if (u8 & IEEE80211_RADIOTAP_F_BADFCS)
            PRINT("bad-fcs ");
        break;
    case IEEE80211_RADIOTAP_ANTENNA:
        PRINT("antenna %d ", u8);
        break;
    case IEEE80211_RADIOTAP_TSFT:
        PRINT("%" PRIu64 "us tsft ", u64);
        break;
    case IEEE80211_RADIOTAP_RX_FLAGS:
    case IEEE80211_RADIOTAP_VENDOR_NAMESPACE:
        break;
    case IEEE80211_RADIOTAP_XCHANNEL:
        print_chaninfo(u16, u32);
        break;
    case IEEE80211_RADIOTAP_MCS: {
        uint8_t known = u8, mflags = u8_2, mcs = u8_3;
        if (known & MCS_HAVE_MCS) {
            float htrate = 0.0f;
            if (mcs <= 76 && (known & (MCS_HAVE_BW | MCS_HAVE_GI)))
                htrate = ieee80211_float_htrates[mcs]
                    [(mflags & MCS_BANDWIDTH_MASK) == MCS_BANDWIDTH_40 ? 1 : 0]
                    [(mflags & MCS_SHORT_GI) ? 1 : 0];
            if (htrate != 0.0f)
                PRINT("%.1f Mb/s MCS %u ", htrate, mcs);
            else
                PRINT("MCS %u ", mcs);
        }
        if (known & MCS_HAVE_BW)
            PRINT("%s ", bandwidth[mflags & MCS_BANDWIDTH_MASK]);
        if (known & MCS_HAVE_GI)
            PRINT("%s GI ", (mflags & MCS_SHORT_GI) ? "short" : "lon");
        if (known & MCS_HAVE_FMT)
            PRINT("%s ", (mflags & MCS_HT_GREENFIELD) ? "greenfield" : "mixed");
        if (known & MCS_HAVE_FEC)
            PRINT("%s FEC ", (mflags & MCS_FEC_LDPC) ? "LDPC" : "BCC");
        if (known & MCS_HAVE_STBC)
            PRINT("RX-STBC%u ", (mflags & MCS_STBC_MASK) >> MCS_STBC_SHIFT);
        break;
    }
    }
    return 0;
}

static u_int ieee802_11_radio_print(const u_char *p, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < 8) {
        PRINT("[|802.11]");
        return caplen;
    }
    u_int len = LE_U16(p + 2);
    // A stated length that does not cover the fixed part is a header cut
    // short like one that is not all captured: nothing behind it is a frame.
    if (len < 8 || caplen < len) {
        PRINT("[|802.11]");
        return caplen;
    }

    // The reader only reads; it takes a writable pointer for its cursor.
    struct cpack_state cpacker;
    cpack_init(&cpacker, const_cast<u_int8_t *>(p), len);
    (void)cpack_advance(&cpacker, 8);  // cannot fail: len is at least 8

    // The presence words: each one with bit 31 set is followed by another,
    // which must lie within the header.
    u_int last_off = 4;
    while (LE_U32(p + last_off) & PRESENT_EXT_BIT) {
        if (last_off + 8 > len) {
            PRINT("[|802.11]");
            return caplen;
        }
        last_off += 4;
        (void)cpack_advance(&cpacker, 4);
    }

    uint8_t flags = 0;
    bool stop = false;
    u_int bit0 = 0;
    for (u_int off = 4; off <= last_off && !stop; off += 4, bit0 += 32) {
        uint32_t present = LE_U32(p + off);
        struct radiotap_state state = {0, 0};
        for (uint32_t bits = present; bits != 0; bits &= bits - 1) {
            u_int bit = (u_int)__builtin_ctz(bits);
            if (print_radiotap_field(&cpacker, bit0 + bit, &flags, &state, present) != 0) {
                stop = true;
                break;
            }
        }
    }

    int pad = (flags & IEEE80211_RADIOTAP_F_DATAPAD) != 0;
    u_int fcslen = (flags & IEEE80211_RADIOTAP_F_FCS) ? 4 : 0;
    return len + ieee802_11_print(p + len, length > len ? length - len : 0, caplen - len, pad,
                                  fcslen);
}

static u_int ieee802_11_avs_radio_print(const u_char *p, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < 8) {
        PRINT("[|802.11]");
        return caplen;
    }
    uint32_t caphdr_len = BE_U32(p + 4);
    if (caphdr_len < 8 || caphdr_len > caplen) {
        // Shorter than its fixed part, or longer than the packet.
        PRINT("[|802.11]");
        return caplen;
    }
    return caphdr_len + ieee802_11_print(p + caphdr_len,
                                         length > caphdr_len ? length - caphdr_len : 0,
                                         caplen - caphdr_len, 0, 0);
}

u_int ieee802_11_radio_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    return ieee802_11_radio_print(p, h->len, h->caplen);
}

u_int ieee802_11_radio_avs_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    return ieee802_11_avs_radio_print(p, h->len, h->caplen);
}

#define PRISM_HDR_LEN 144
#define WLANCAP_MAGIC_COOKIE_V1 0x80211001
#define WLANCAP_MAGIC_COOKIE_V2 0x80211002

u_int prism_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    u_int length = h->len;
    if (caplen < 4) {
        PRINT("[|802.11]");
        return caplen;
    }
    uint32_t msgcode = BE_U32(p);
    if (msgcode == WLANCAP_MAGIC_COOKIE_V1 || msgcode == WLANCAP_MAGIC_COOKIE_V2)
        return ieee802_11_avs_radio_print(p, length, caplen);
    if (caplen < PRISM_HDR_LEN) {
        PRINT("[|802.11]");
        return caplen;
    }
    return PRISM_HDR_LEN + ieee802_11_print(p + PRISM_HDR_LEN,
                                            length > PRISM_HDR_LEN ? length - PRISM_HDR_LEN : 0,
                                            caplen - PRISM_HDR_LEN, 0, 0);
}
