// IEEE 802.11 MAC frames: frame control flags, mesh control, the address
// forms of management, control and data frames, management bodies with their
// information elements, and data payloads handed to LLC. Every multi-byte
// field of the header and the management bodies is little-endian.
#include <string.h>
#include "interface.h"
#include "ieee802_11.h"

// Frame control.
#define FC_TYPE(fc) (((fc) >> 2) & 0x3)
#define FC_SUBTYPE(fc) (((fc) >> 4) & 0xf)
#define FC_TO_DS(fc) ((fc) & 0x0100)
#define FC_FROM_DS(fc) ((fc) & 0x0200)
#define FC_MORE_FLAG(fc) ((fc) & 0x0400)
#define FC_RETRY(fc) ((fc) & 0x0800)
#define FC_POWER_MGMT(fc) ((fc) & 0x1000)
#define FC_MORE_DATA(fc) ((fc) & 0x2000)
#define FC_WEP(fc) ((fc) & 0x4000)
#define FC_ORDER(fc) ((fc) & 0x8000)

enum { T_MGMT = 0, T_CTRL = 1, T_DATA = 2, T_RESV = 3 };

enum {
    ST_ASSOC_REQUEST = 0x0,
    ST_ASSOC_RESPONSE = 0x1,
    ST_REASSOC_REQUEST = 0x2,
    ST_REASSOC_RESPONSE = 0x3,
    ST_PROBE_REQUEST = 0x4,
    ST_PROBE_RESPONSE = 0x5,
    ST_BEACON = 0x8,
    ST_ATIM = 0x9,
    ST_DISASSOC = 0xa,
    ST_AUTH = 0xb,
    ST_DEAUTH = 0xc,
    ST_ACTION = 0xd,
};

enum {
    CTRL_CONTROL_WRAPPER = 0x7,
    CTRL_BAR = 0x8,
    CTRL_BA = 0x9,
    CTRL_PS_POLL = 0xa,
    CTRL_RTS = 0xb,
    CTRL_CTS = 0xc,
    CTRL_ACK = 0xd,
    CTRL_CF_END = 0xe,
    CTRL_END_ACK = 0xf,
};

// Data subtypes are read as bits.
#define DATA_FRAME_IS_CF_ACK(x) ((x) & 0x01)
#define DATA_FRAME_IS_CF_POLL(x) ((x) & 0x02)
#define DATA_FRAME_IS_NULL(x) ((x) & 0x04)
#define DATA_FRAME_IS_QOS(x) ((x) & 0x08)

#define CAPABILITY_ESS(cap) ((cap) & 0x0001)
#define CAPABILITY_PRIVACY(cap) ((cap) & 0x0010)

// Fixed header sizes.
enum {
    MGMT_HDRLEN = 24,
    CTRL_BAR_HDRLEN = 20,
    CTRL_PS_POLL_HDRLEN = 16,
    CTRL_RTS_HDRLEN = 16,
    CTRL_CTS_HDRLEN = 10,
    CTRL_ACK_HDRLEN = 10,
    CTRL_END_HDRLEN = 16,
    CTRL_END_ACK_HDRLEN = 16,
    CTRL_BA_HDRLEN = 10,
};

// Element ids.
enum {
    E_SSID = 0,
    E_RATES = 1,
    E_DS = 3,
    E_CF = 4,
    E_TIM = 5,
    E_CHALLENGE = 16,
};

struct ssid_t {
    uint8_t element_id;
    uint8_t length;
    u_char ssid[33];  // 32 + NUL
};

struct rates_t {
    uint8_t element_id;
    uint8_t length;
    uint8_t rate[16];
};

struct challenge_t {
    uint8_t element_id;
    uint8_t length;
    uint8_t text[254];  // 253 + NUL
};

struct fh_t {
    uint8_t element_id;
    uint8_t length;
    uint16_t dwell_time;
    uint8_t hop_set;
    uint8_t hop_pattern;
    uint8_t hop_index;
};

struct ds_t {
    uint8_t element_id;
    uint8_t length;
    uint8_t channel;
};

struct cf_t {
    uint8_t element_id;
    uint8_t length;
    uint8_t count;
    uint8_t period;
    uint16_t max_duration;
    uint16_t dur_remaing;
};

struct tim_t {
    uint8_t element_id;
    uint8_t length;
    uint8_t count;
    uint8_t period;
    uint8_t bitmap_control;
    uint8_t bitmap[251];
};

struct mgmt_body_t {
    uint8_t timestamp[8];
    uint16_t beacon_interval;
    uint16_t listen_interval;
    uint16_t status_code;
    uint16_t aid;
    u_char ap[6];
    uint16_t reason_code;
    uint16_t auth_alg;
    uint16_t auth_trans_seq_num;
    int challenge_present;
    struct challenge_t challenge;
    uint16_t capability_info;
    int ssid_present;
    struct ssid_t ssid;
    int rates_present;
    struct rates_t rates;
    int ds_present;
    struct ds_t ds;
    int cf_present;
    struct cf_t cf;
    int fh_present;
    struct fh_t fh;
    int tim_present;
    struct tim_t tim;
};

// Offsets in the headers.
#define ADDR1(p) ((p) + 4)
#define ADDR2(p) ((p) + 10)
#define ADDR3(p) ((p) + 16)
#define ADDR4(p) ((p) + 24)

static const char *const auth_alg_text[] = {"Open System", "Shared Key", "EAP"};

static const char *const status_text[] = {
    "Successful",                                            /*  0 */
    "Unspecified failure",                                   /*  1 */
    "Reserved",                                              /*  2 */
    "Reserved",                                              /*  3 */
    "Reserved",                                              /*  4 */
    "Reserved",                                              /*  5 */
    "Reserved",                                              /*  6 */
    "Reserved",                                              /*  7 */
    "Reserved",                                              /*  8 */
    "Reserved",                                              /*  9 */
    "Cannot Support all requested capabilities in the Capability Information field", /* 10 */
    "Reassociation denied due to inability to confirm that association exists", /* 11 */
    "Association denied due to reason outside the scope of the standard", /* 12 */
    "Responding station does not support the specified authentication algorithm ", /* 13 */
    "Received an Authentication frame with authentication transaction sequence number out of expected sequence", /* 14 */
    "Authentication rejected because of challenge failure",  /* 15 */
    "Authentication rejected due to timeout waiting for next frame in sequence", /* 16 */
    "Association denied because AP is unable to handle additionalassociated stations", /* 17 */
    "Association denied due to requesting station not supporting all of the data rates in BSSBasicRateSet parameter", /* 18 */
    "Association denied due to requesting station not supporting short preamble operation", /* 19 */
    "Association denied due to requesting station not supporting PBCC encoding", /* 20 */
    "Association denied due to requesting station not supporting channel agility", /* 21 */
    "Association request rejected because Spectrum Management capability is required", /* 22 */
    "Association request rejected because the information in the Power Capability element is unacceptable", /* 23 */
    "Association request rejected because the information in the Supported Channels element is unacceptable", /* 24 */
    "Association denied due to requesting station not supporting short slot operation", /* 25 */
    "Association denied due to requesting station not supporting DSSS-OFDM operation", /* 26 */
    "Association denied because the requested STA does not support HT features", /* 27 */
    "Reserved",                                              /* 28 */
    "Association denied because the requested STA does not support the PCO transition time required by the AP", /* 29 */
    "Reserved",                                              /* 30 */
    "Reserved",                                              /* 31 */
    "Unspecified, QoS-related failure",                      /* 32 */
    "Association denied due to QAP having insufficient bandwidth to handle another QSTA", /* 33 */
    "Association denied due to excessive frame loss rates and/or poor conditions on current operating channel", /* 34 */
    "Association (with QBSS) denied due to requesting station not supporting the QoS facility", /* 35 */
    "Association denied due to requesting station not supporting Block Ack", /* 36 */
    "The request has been declined",                         /* 37 */
    "The request has not been successful as one or more parameters have invalid values", /* 38 */
    "The TS has not been created because the request cannot be honored. However, a suggested TSPEC is provided so that the initiating QSTAmay attempt to set another TS with the suggested changes to the TSPEC", /* 39 */
    "Invalid Information Element",                           /* 40 */
    "Group Cipher is not valid",                             /* 41 */
    "Pairwise Cipher is not valid",                          /* 42 */
    "AKMP is not valid",                                     /* 43 */
    "Unsupported RSN IE version",                            /* 44 */
    "Invalid RSN IE Capabilities",                           /* 45 */
    "Cipher suite is rejected per security policy",          /* 46 */
    "The TS has not been created. However, the HC may be capable of creating a TS, in response to a request, after the time indicated in the TS Delay element", /* 47 */
    "Direct Link is not allowed in the BSS by policy",       /* 48 */
    "Destination STA is not present within this QBSS.",      /* 49 */
    "The Destination STA is not a QSTA.",                    /* 50 */
};

static const char *const reason_text[] = {
    "Reserved",                                              /*  0 */
    "Unspecified reason",                                    /*  1 */
    "Previous authentication no longer valid",               /*  2 */
    "Deauthenticated because sending station is leaving (or has left) IBSS or ESS", /* 3 */
    "Disassociated due to inactivity",                       /*  4 */
    "Disassociated because AP is unable to handle all currently  associated stations", /* 5 */
    "Class 2 frame received from nonauthenticated station",  /*  6 */
    "Class 3 frame received from nonassociated station",     /*  7 */
    "Disassociated because sending station is leaving (or has left) BSS", /* 8 */
    "Station requesting (re)association is not authenticated with responding station", /* 9 */
    "Disassociated because the information in the Power Capability element is unacceptable", /* 10 */
    "Disassociated because the information in the SupportedChannels element is unacceptable", /* 11 */
    "Invalid Information Element",                           /* 12 */
    "Reserved",                                              /* 13 */
    "Michael MIC failure",                                   /* 14 */
    "4-Way Handshake timeout",                               /* 15 */
    "Group key update timeout",                              /* 16 */
    "Information element in 4-Way Handshake different from (Re)AssociationRequest/Probe Response/Beacon", /* 17 */
    "Group Cipher is not valid",                             /* 18 */
    "AKMP is not valid",                                     /* 19 */
    "Unsupported RSN IE version",                            /* 20 */
    "Invalid RSN IE Capabilities",                           /* 21 */
    "IEEE 802.1X Authentication failed",                     /* 22 */
    "Cipher suite is rejected per security policy",          /* 23 */
    "Reserved",                                              /* 24 */
    "Reserved",                                              /* 25 */
    "Reserved",                                              /* 26 */
    "Reserved",                                              /* 27 */
    "Reserved",                                              /* 28 */
    "Reserved",                                              /* 29 */
    "TS deleted because QoS AP lacks sufficient bandwidth for this QoS STA due to a change in BSS service characteristics or operational mode (e.g. an HT BSS change from 40 MHz channel to 20 MHz channel)", /* 30 */
    "Disassociated for unspecified, QoS-related reason",     /* 31 */
    "Disassociated because QoS AP lacks sufficient bandwidth for this QoS STA", /* 32 */
    "Disassociated because of excessive number of frames that need to be acknowledged, but are not acknowledged for AP transmissions and/or poor channel conditions", /* 33 */
    "Disassociated because STA is transmitting outside the limits of its TXOPs", /* 34 */
    "Requested from peer STA as the STA is leaving the BSS (or resetting)", /* 35 */
    "Requested from peer STA as it does not want to use the mechanism", /* 36 */
    "Requested from peer STA as the STA received frames using the mechanism for which a set up is required", /* 37 */
    "Requested from peer STA due to time out",               /* 38 */
    "Reserved",                                              /* 39 */
    "Reserved",                                              /* 40 */
    "Reserved",                                              /* 41 */
    "Reserved",                                              /* 42 */
    "Reserved",                                              /* 43 */
    "Peer STA does not support the requested cipher suite",  /* 44 */
    "Association denied due to requesting STA not supporting HT features", /* 45 */
};

#define TABLE_TEXT(tab, v, fallback) \
    ((u_int)(v) < sizeof(tab) / sizeof((tab)[0]) ? (tab)[(v)] : (fallback))

// ---- elements ---------------------------------------------------------------

// Walks the information elements of a management body from `offset` for
// `length` bytes. Each element is taken whole (2 + its length byte) and must
// lie within the captured data and the remaining length; a fixed-size
// element is decoded only when its length is right, and text is copied only
// into a buffer that holds it. Returns 1 when the length was used up exactly.
static int parse_elements(struct mgmt_body_t *pbody, const u_char *p, int offset, u_int length)
{
    pbody->challenge_present = 0;
    pbody->ssid_present = 0;
    pbody->rates_present = 0;
    pbody->ds_present = 0;
    pbody->cf_present = 0;
    pbody->tim_present = 0;

    while (length != 0) {
        const u_char *e = p + offset;
        if (length < 2 || !CAPTURED(e, 2))
            return 0;
        u_int id = U8(e);
        u_int elen = U8(e + 1);
        if (length - 2 < elen || !CAPTURED(e + 2, elen))
            return 0;
        const u_char *val = e + 2;

        switch (id) {
        case E_SSID:
            if (elen > sizeof(pbody->ssid.ssid) - 1)
                return 0;
            if (!pbody->ssid_present) {
                pbody->ssid.element_id = (uint8_t)id;
                pbody->ssid.length = (uint8_t)elen;
                memcpy(pbody->ssid.ssid, val, elen);
                pbody->ssid.ssid[elen] = '\0';
                pbody->ssid_present = 1;
            }
            break;
        case E_RATES:
            if (elen > sizeof(pbody->rates.rate))
                return 0;
            if (!pbody->rates_present) {
                pbody->rates.element_id = (uint8_t)id;
                pbody->rates.length = (uint8_t)elen;
                memcpy(pbody->rates.rate, val, elen);
                pbody->rates_present = 1;
            }
            break;
        case E_DS:
            if (!pbody->ds_present && elen == 1) {
                pbody->ds.element_id = (uint8_t)id;
                pbody->ds.length = (uint8_t)elen;
                pbody->ds.channel = U8(val);
                pbody->ds_present = 1;
            }
            break;
        case E_CF:
            if (!pbody->cf_present && elen == 6) {
                pbody->cf.element_id = (uint8_t)id;
                pbody->cf.length = (uint8_t)elen;
                pbody->cf.count = U8(val);
                pbody->cf.period = U8(val + 1);
                pbody->cf.max_duration = LE_U16(val + 2);
                pbody->cf.dur_remaing = LE_U16(val + 4);
                pbody->cf_present = 1;
            }
            break;
        case E_TIM:
            if (elen > 3 && elen - 3 > sizeof(pbody->tim.bitmap))
                return 0;
            if (!pbody->tim_present && elen >= 3) {
                pbody->tim.element_id = (uint8_t)id;
                pbody->tim.length = (uint8_t)elen;
                pbody->tim.count = U8(val);
                pbody->tim.period = U8(val + 1);
                pbody->tim.bitmap_control = U8(val + 2);
                memcpy(pbody->tim.bitmap, val + 3, elen - 3);
                pbody->tim_present = 1;
            }
            break;
        case E_CHALLENGE:
            if (elen > sizeof(pbody->challenge.text) - 1)
                return 0;
            if (!pbody->challenge_present) {
                pbody->challenge.element_id = (uint8_t)id;
                pbody->challenge.length = (uint8_t)elen;
                memcpy(pbody->challenge.text, val, elen);
                pbody->challenge.text[elen] = '\0';
                pbody->challenge_present = 1;
            }
            break;
        default:
            break;
        }
        offset += 2 + elen;
        length -= 2 + elen;
    }
    return 1;
}

static void print_ssid(const struct mgmt_body_t *pbody)
{
    if (pbody->ssid_present) {
        PRINT(" (");
        fn_print(pbody->ssid.ssid, pbody->ssid.ssid + pbody->ssid.length);
        PRINT(")");
    }
}

static void print_rates(const struct mgmt_body_t *pbody)
{
    if (pbody->rates_present && pbody->rates.length != 0) {
        for (u_int i = 0; i < pbody->rates.length; i++) {
            uint8_t r = pbody->rates.rate[i];
            PRINT("%s%2.1f%s", i == 0 ? " [" : " ", (r & 0x7f) * 0.5, (r & 0x80) ? "*" : "");
        }
        PRINT(" Mbit]");
    }
}

static void print_ds_channel(const struct mgmt_body_t *pbody)
{
    if (pbody->ds_present)
        PRINT(" CH: %u", pbody->ds.channel);
}

// Fixed fields must be captured and within the body's length.
#define BODY_HAS(p, length, n) ((length) >= (u_int)(n) && CAPTURED((p), (n)))

// ---- management handlers ----------------------------------------------------

static int handle_beacon(const u_char *p, u_int length)
{
    struct mgmt_body_t pbody;
    memset(&pbody, 0, sizeof(pbody));
    if (!BODY_HAS(p, length, 12))
        return 0;
    memcpy(pbody.timestamp, p, 8);
    pbody.beacon_interval = LE_U16(p + 8);
    pbody.capability_info = LE_U16(p + 10);
    int ret = parse_elements(&pbody, p, 12, length - 12);
    print_ssid(&pbody);
    print_rates(&pbody);
    PRINT(" %s", CAPABILITY_ESS(pbody.capability_info) ? "ESS" : "IBSS");
    print_ds_channel(&pbody);
    PRINT("%s", CAPABILITY_PRIVACY(pbody.capability_info) ? ", PRIVACY" : "");
    return ret;
}

static int handle_assoc_request(const u_char *p, u_int length)
{
    struct mgmt_body_t pbody;
    memset(&pbody, 0, sizeof(pbody));
    if (!BODY_HAS(p, length, 4))
        return 0;
    pbody.capability_info = LE_U16(p);
    pbody.listen_interval = LE_U16(p + 2);
    int ret = parse_elements(&pbody, p, 4, length - 4);
    print_ssid(&pbody);
    print_rates(&pbody);
    return ret;
}

static int handle_assoc_response(const u_char *p, u_int length)
{
    struct mgmt_body_t pbody;
    memset(&pbody, 0, sizeof(pbody));
    if (!BODY_HAS(p, length, 6))
        return 0;
    pbody.capability_info = LE_U16(p);
    pbody.status_code = LE_U16(p + 2);
    pbody.aid = LE_U16(p + 4);
    int ret = parse_elements(&pbody, p, 6, length - 6);
    PRINT(" AID(%x) :%s: %s", (u_int)(pbody.aid & 0x3fff),
          CAPABILITY_PRIVACY(pbody.capability_info) ? " PRIVACY " : "",
          TABLE_TEXT(status_text, pbody.status_code, "n/a"));
    return ret;
}

static int handle_reassoc_request(const u_char *p, u_int length)
{
    struct mgmt_body_t pbody;
    memset(&pbody, 0, sizeof(pbody));
    if (!BODY_HAS(p, length, 10))
        return 0;
    pbody.capability_info = LE_U16(p);
    pbody.listen_interval = LE_U16(p + 2);
    memcpy(pbody.ap, p + 4, 6);
    int ret = parse_elements(&pbody, p, 10, length - 10);
    print_ssid(&pbody);
    PRINT(" AP : %s", etheraddr_string(pbody.ap));
    return ret;
}

static int handle_reassoc_response(const u_char *p, u_int length)
{
    // Same as an association response.
    return handle_assoc_response(p, length);
}

static int handle_probe_request(const u_char *p, u_int length)
{
    struct mgmt_body_t pbody;
    memset(&pbody, 0, sizeof(pbody));
    int ret = parse_elements(&pbody, p, 0, length);
    print_ssid(&pbody);
    print_rates(&pbody);
    return ret;
}

static int handle_probe_response(const u_char *p, u_int length)
{
    struct mgmt_body_t pbody;
    memset(&pbody, 0, sizeof(pbody));
    if (!BODY_HAS(p, length, 12))
        return 0;
    memcpy(pbody.timestamp, p, 8);
    pbody.beacon_interval = LE_U16(p + 8);
    pbody.capability_info = LE_U16(p + 10);
    int ret = parse_elements(&pbody, p, 12, length - 12);
    print_ssid(&pbody);
    print_rates(&pbody);
    print_ds_channel(&pbody);
    PRINT("%s", CAPABILITY_PRIVACY(pbody.capability_info) ? ", PRIVACY" : "");
    return ret;
}

static int handle_atim(void)
{
    // No body.
    return 1;
}

static int handle_disassoc(const u_char *p, u_int length)
{
    if (!BODY_HAS(p, length, 2))
        return 0;
    u_int reason = LE_U16(p);
    PRINT(": %s", TABLE_TEXT(reason_text, reason, "Reserved"));
    return 1;
}

static int handle_auth(const u_char *p, u_int length)
{
    struct mgmt_body_t pbody;
    memset(&pbody, 0, sizeof(pbody));
    if (!BODY_HAS(p, length, 6))
        return 0;
    pbody.auth_alg = LE_U16(p);
    pbody.auth_trans_seq_num = LE_U16(p + 2);
    pbody.status_code = LE_U16(p + 4);
    int ret = parse_elements(&pbody, p, 6, length - 6);
    const char *alg = TABLE_TEXT(auth_alg_text, pbody.auth_alg, "Reserved");
    const char *status =
        (pbody.auth_trans_seq_num % 2) ? TABLE_TEXT(status_text, pbody.status_code, "n/a") : "";
    if (pbody.auth_alg == 1 &&
        (pbody.auth_trans_seq_num == 2 || pbody.auth_trans_seq_num == 3))
        PRINT(" (%s)-%x [Challenge Text] %s", alg, (u_int)pbody.auth_trans_seq_num, status);
    else
        PRINT(" (%s)-%x: %s", alg, (u_int)pbody.auth_trans_seq_num, status);
    return ret;
}

static int handle_deauth(const u_char *pmh, const u_char *p, u_int length)
{
    if (!BODY_HAS(p, length, 2))
        return 0;
    u_int reason = LE_U16(p);
    const char *text = TABLE_TEXT(reason_text, reason, "Reserved");
    if (gndo->ndo_eflag)
        PRINT(": %s", text);
    else
        PRINT(" (%s): %s", etheraddr_string(ADDR2(pmh)), text);
    return 1;
}

static int handle_action(const u_char *pmh, const u_char *p, u_int length)
{
    if (!BODY_HAS(p, length, 2))
        return 0;
    if (gndo->ndo_eflag)
        PRINT(": ");
    else
        PRINT(" (%s): ", etheraddr_string(ADDR2(pmh)));
    u_int cat = U8(p), act = U8(p + 1);
    switch (cat) {
    case 0: PRINT("Spectrum Management Act#%d", act); break;
    case 1: PRINT("QoS Act#%d", act); break;
    case 2: PRINT("DLS Act#%d", act); break;
    case 3:
        PRINT("BA ");
        switch (act) {
        case 0: PRINT("ADDBA Request"); break;
        case 1: PRINT("ADDBA Response"); break;
        case 2: PRINT("DELBA"); break;
        default: PRINT("Act#%d", act); break;
        }
        break;
    case 7:
        PRINT("HT ");
        switch (act) {
        case 0: PRINT("TxChWidth"); break;
        case 1: PRINT("MIMOPwrSave"); break;
        default: PRINT("Act#%d", act); break;
        }
        break;
    case 13: {
        static const char *const names[] = {
            "MeshLink",           "HWMP",
            "Gate Announcement",  "Congestion Control",
            "MCCA Setup Request", "MCCA Setup Reply",
            "MCCA Advertisement Request", "MCCA Advertisement",
            "MCCA Teardown",      "TBTT Adjustment Request",
            "TBTT Adjustment Response",
        };
        PRINT("MeshAction ");
        if (act < sizeof(names) / sizeof(names[0]))
            PRINT("%s", names[act]);
        else
            PRINT("Act#%d", act);
        break;
    }
    case 14:
        PRINT("MultiohopAction ");
        switch (act) {
        case 0: PRINT("Proxy Update"); break;
        case 1: PRINT("Proxy Update Confirmation"); break;
        default: PRINT("Act#%d", act); break;
        }
        break;
    case 15:
        PRINT("SelfprotectAction ");
        switch (act) {
        case 1: PRINT("Peering Open"); break;
        case 2: PRINT("Peering Confirm"); break;
        case 3: PRINT("Peering Close"); break;
        case 4: PRINT("Group Key Inform"); break;
        case 5: PRINT("Group Key Acknowledge"); break;
        default: PRINT("Act#%d", act); break;
        }
        break;
    case 127: PRINT("Vendor Act#%d", act); break;
    default: PRINT("Reserved(%d) Act#%d", cat, act); break;
    }
    return 1;
}

static int wep_print(const u_char *p)
{
    if (!CAPTURED(p, 4))
        return 0;
    uint32_t iv = LE_U24(p);
    u_int b = U8(p + 3);
    PRINT("Data IV:%3x Pad %x KeyID %x", iv, b & 0x3f, b >> 6);
    return 1;
}

// ---- bodies -----------------------------------------------------------------

static int mgmt_body_print(u_int fc, const u_char *pmh, const u_char *p, u_int length)
{
    switch (FC_SUBTYPE(fc)) {
    case ST_ASSOC_REQUEST:
        PRINT("Assoc Request");
        return handle_assoc_request(p, length);
    case ST_ASSOC_RESPONSE:
        PRINT("Assoc Response");
        return handle_assoc_response(p, length);
    case ST_REASSOC_REQUEST:
        PRINT("ReAssoc Request");
        return handle_reassoc_request(p, length);
    case ST_REASSOC_RESPONSE:
        PRINT("ReAssoc Response");
        return handle_reassoc_response(p, length);
    case ST_PROBE_REQUEST:
        PRINT("Probe Request");
        return handle_probe_request(p, length);
    case ST_PROBE_RESPONSE:
        PRINT("Probe Response");
        return handle_probe_response(p, length);
    case ST_BEACON:
        PRINT("Beacon");
        return handle_beacon(p, length);
    case ST_ATIM:
        PRINT("ATIM");
        return handle_atim();
    case ST_DISASSOC:
        PRINT("Disassociation");
        return handle_disassoc(p, length);
    case ST_AUTH:
        PRINT("Authentication");
        if (!CAPTURED(p, 3))
            return 0;
        if (U8(p) == 0 && U8(p + 1) == 0 && U8(p + 2) == 0) {
            PRINT("Authentication (Shared-Key)-3 ");
            return wep_print(p);
        }
        return handle_auth(p, length);
    case ST_DEAUTH:
        PRINT("DeAuthentication");
        return handle_deauth(pmh, p, length);
    case ST_ACTION:
        PRINT("Action");
        return handle_action(pmh, p, length);
    default:
        PRINT("Unhandled Management subtype(%x)", FC_SUBTYPE(fc));
        return 1;
    }
}

static int ctrl_body_print(u_int fc, const u_char *p)
{
    bool e = gndo->ndo_eflag != 0;
    switch (FC_SUBTYPE(fc)) {
    case CTRL_CONTROL_WRAPPER:
        PRINT("Control Wrapper");
        break;
    case CTRL_BAR:
        PRINT("BAR");
        if (!CAPTURED(p, CTRL_BAR_HDRLEN))
            return 0;
        if (!e)
            PRINT(" RA:%s TA:%s CTL(%x) SEQ(%u) ", etheraddr_string(ADDR1(p)),
                  etheraddr_string(ADDR2(p)), LE_U16(p + 16), LE_U16(p + 18));
        break;
    case CTRL_BA:
        PRINT("BA");
        if (!CAPTURED(p, CTRL_BA_HDRLEN))
            return 0;
        if (!e)
            PRINT(" RA:%s ", etheraddr_string(ADDR1(p)));
        break;
    case CTRL_PS_POLL:
        PRINT("Power Save-Poll");
        if (!CAPTURED(p, CTRL_PS_POLL_HDRLEN))
            return 0;
        PRINT(" AID(%x)", LE_U16(p + 2));
        break;
    case CTRL_RTS:
        PRINT("Request-To-Send");
        if (!CAPTURED(p, CTRL_RTS_HDRLEN))
            return 0;
        if (!e)
            PRINT(" TA:%s ", etheraddr_string(ADDR2(p)));
        break;
    case CTRL_CTS:
        PRINT("Clear-To-Send");
        if (!CAPTURED(p, CTRL_CTS_HDRLEN))
            return 0;
        if (!e)
            PRINT(" RA:%s ", etheraddr_string(ADDR1(p)));
        break;
    case CTRL_ACK:
        PRINT("Acknowledgment");
        if (!CAPTURED(p, CTRL_ACK_HDRLEN))
            return 0;
        if (!e)
            PRINT(" RA:%s ", etheraddr_string(ADDR1(p)));
        break;
    case CTRL_CF_END:
        PRINT("CF-End");
        if (!CAPTURED(p, CTRL_END_HDRLEN))
            return 0;
        if (!e)
            PRINT(" RA:%s ", etheraddr_string(ADDR1(p)));
        break;
    case CTRL_END_ACK:
        PRINT("CF-End+CF-Ack");
        if (!CAPTURED(p, CTRL_END_ACK_HDRLEN))
            return 0;
        if (!e)
            PRINT(" RA:%s ", etheraddr_string(ADDR1(p)));
        break;
    default:
        PRINT("Unknown Ctrl Subtype");
        break;
    }
    return 1;
}

// ---- headers ----------------------------------------------------------------

static void mgmt_header_print(const u_char *p, const u_char **srcp, const u_char **dstp)
{
    if (srcp != nullptr)
        *srcp = ADDR2(p);
    if (dstp != nullptr)
        *dstp = ADDR1(p);
    if (!gndo->ndo_eflag)
        return;
    PRINT("BSSID:%s DA:%s SA:%s ", etheraddr_string(ADDR3(p)), etheraddr_string(ADDR1(p)),
          etheraddr_string(ADDR2(p)));
}

static void data_header_print(u_int fc, const u_char *p, const u_char **srcp,
                              const u_char **dstp)
{
    u_int subtype = FC_SUBTYPE(fc);
    if (DATA_FRAME_IS_CF_ACK(subtype) || DATA_FRAME_IS_CF_POLL(subtype) ||
        DATA_FRAME_IS_QOS(subtype)) {
        PRINT("CF ");
        if (DATA_FRAME_IS_CF_ACK(subtype)) {
            if (DATA_FRAME_IS_CF_POLL(subtype))
                PRINT("Ack/Poll");
            else
                PRINT("Ack");
        } else if (DATA_FRAME_IS_CF_POLL(subtype)) {
            PRINT("Poll");
        }
        if (DATA_FRAME_IS_QOS(subtype))
            PRINT("+QoS");
        PRINT(" ");
    }

    const u_char *src, *dst;
    if (!FC_TO_DS(fc) && !FC_FROM_DS(fc)) {
        src = ADDR2(p);
        dst = ADDR1(p);
    } else if (!FC_TO_DS(fc) && FC_FROM_DS(fc)) {
        src = ADDR3(p);
        dst = ADDR1(p);
    } else if (FC_TO_DS(fc) && !FC_FROM_DS(fc)) {
        src = ADDR2(p);
        dst = ADDR3(p);
    } else {
        src = ADDR4(p);
        dst = ADDR3(p);
    }
    if (srcp != nullptr)
        *srcp = src;
    if (dstp != nullptr)
        *dstp = dst;
    if (!gndo->ndo_eflag)
        return;

    if (!FC_TO_DS(fc) && !FC_FROM_DS(fc))
        PRINT("DA:%s SA:%s BSSID:%s ", etheraddr_string(ADDR1(p)), etheraddr_string(ADDR2(p)),
              etheraddr_string(ADDR3(p)));
    else if (!FC_TO_DS(fc) && FC_FROM_DS(fc))
        PRINT("DA:%s BSSID:%s SA:%s ", etheraddr_string(ADDR1(p)), etheraddr_string(ADDR2(p)),
              etheraddr_string(ADDR3(p)));
    else if (FC_TO_DS(fc) && !FC_FROM_DS(fc))
        PRINT("BSSID:%s SA:%s DA:%s ", etheraddr_string(ADDR1(p)), etheraddr_string(ADDR2(p)),
              etheraddr_string(ADDR3(p)));
    else
        PRINT("RA:%s TA:%s DA:%s SA:%s ", etheraddr_string(ADDR1(p)),
              etheraddr_string(ADDR2(p)), etheraddr_string(ADDR3(p)),
              etheraddr_string(ADDR4(p)));
}

static void ctrl_header_print(u_int fc, const u_char *p, const u_char **srcp,
                              const u_char **dstp)
{
    if (srcp != nullptr)
        *srcp = nullptr;
    if (dstp != nullptr)
        *dstp = nullptr;
    if (!gndo->ndo_eflag)
        return;

    switch (FC_SUBTYPE(fc)) {
    case CTRL_BAR:
        PRINT(" RA:%s TA:%s CTL(%x) SEQ(%u) ", etheraddr_string(ADDR1(p)),
              etheraddr_string(ADDR2(p)), LE_U16(p + 16), LE_U16(p + 18));
        break;
    case CTRL_BA:
        // Its header length is not known from the frame control: the
        // address prints only when captured.
        if (CAPTURED(p, CTRL_BA_HDRLEN))
            PRINT("RA:%s ", etheraddr_string(ADDR1(p)));
        break;
    case CTRL_PS_POLL:
        PRINT("BSSID:%s TA:%s ", etheraddr_string(ADDR1(p)), etheraddr_string(ADDR2(p)));
        break;
    case CTRL_RTS:
        PRINT("RA:%s TA:%s ", etheraddr_string(ADDR1(p)), etheraddr_string(ADDR2(p)));
        break;
    case CTRL_CTS:
    case CTRL_ACK:
        PRINT("RA:%s ", etheraddr_string(ADDR1(p)));
        break;
    case CTRL_CF_END:
    case CTRL_END_ACK:
        PRINT("RA:%s BSSID:%s ", etheraddr_string(ADDR1(p)), etheraddr_string(ADDR2(p)));
        break;
    default:
        PRINT("(H) Unknown Ctrl Subtype");
        break;
    }
}

static u_int extract_header_length(u_int fc)
{
    switch (FC_TYPE(fc)) {
    case T_MGMT:
        return MGMT_HDRLEN;
    case T_CTRL:
        switch (FC_SUBTYPE(fc)) {
        case CTRL_BAR:
            return CTRL_BAR_HDRLEN;
        case CTRL_PS_POLL:
            return CTRL_PS_POLL_HDRLEN;
        case CTRL_RTS:
            return CTRL_RTS_HDRLEN;
        case CTRL_CTS:
            return CTRL_CTS_HDRLEN;
        case CTRL_ACK:
            return CTRL_ACK_HDRLEN;
        case CTRL_CF_END:
            return CTRL_END_HDRLEN;
        case CTRL_END_ACK:
            return CTRL_END_ACK_HDRLEN;
        default:
            return 0;
        }
    case T_DATA: {
        u_int len = (FC_TO_DS(fc) && FC_FROM_DS(fc)) ? 30 : 24;
        if (DATA_FRAME_IS_QOS(FC_SUBTYPE(fc)))
            len += 2;
        return len;
    }
    default:
        PRINT("unknown IEEE802.11 frame type (%d)", FC_TYPE(fc));
        return 0;
    }
}

static u_int extract_mesh_header_length(u_int b)
{
    if (b & ~0x3u)
        return 0;
    return 6 * (1 + (b & 0x3));
}

// Whether the field after the frame control is a duration: not for a PS-Poll
// frame (it holds the association id there), nor for the reserved control
// subtypes and frame type, whose layout is unknown.
static bool carries_duration(u_int fc)
{
    switch (FC_TYPE(fc)) {
    case T_MGMT:
    case T_DATA:
        return true;
    case T_CTRL:
        return FC_SUBTYPE(fc) >= CTRL_CONTROL_WRAPPER && FC_SUBTYPE(fc) != CTRL_PS_POLL;
    default:
        return false;
    }
}

// The flag words, the duration, the mesh control and the address form. Only
// the frame's first hdrlen bytes are known to be captured, and a header
// length of 0 guarantees just the frame control, so the duration is read
// only when captured.
static void ieee_802_11_hdr_print(u_int fc, const u_char *p, u_int hdrlen, u_int meshdrlen,
                                  const u_char **srcp, const u_char **dstp)
{
    if (gndo->ndo_vflag) {
        if (FC_MORE_DATA(fc))
            PRINT("More Data ");
        if (FC_MORE_FLAG(fc))
            PRINT("More Fragments ");
        if (FC_POWER_MGMT(fc))
            PRINT("Pwr Mgmt ");
        if (FC_RETRY(fc))
            PRINT("Retry ");
        if (FC_ORDER(fc))
            PRINT("Strictly Ordered ");
        if (FC_WEP(fc))
            PRINT("WEP Encrypted ");
        if (carries_duration(fc) && CAPTURED(p, 4))
            PRINT("%dus ", LE_U16(p + 2));
    }
    if (meshdrlen != 0) {
        const u_char *mc = p + hdrlen - meshdrlen;
        u_int ae = U8(mc) & 0x3;
        PRINT("MeshData (AE %d TTL %u seq %u", ae, U8(mc + 1), LE_U32(mc + 2));
        if (ae > 0)
            PRINT(" A4:%s", etheraddr_string(mc + 6));
        if (ae > 1)
            PRINT(" A5:%s", etheraddr_string(mc + 12));
        if (ae > 2)
            PRINT(" A6:%s", etheraddr_string(mc + 18));
        PRINT(") ");
    }
    switch (FC_TYPE(fc)) {
    case T_MGMT:
        mgmt_header_print(p, srcp, dstp);
        break;
    case T_CTRL:
        ctrl_header_print(fc, p, srcp, dstp);
        break;
    case T_DATA:
        data_header_print(fc, p, srcp, dstp);
        break;
    default:
        PRINT("(header) unknown IEEE802.11 frame type (%d)", FC_TYPE(fc));
        if (srcp != nullptr)
            *srcp = nullptr;
        if (dstp != nullptr)
            *dstp = nullptr;
        break;
    }
}

#define roundup2(x, y) (((x) + ((y) - 1)) & (~((y) - 1)))

u_int ieee802_11_print(const u_char *p, u_int length, u_int caplen, int pad, u_int fcslen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (length < fcslen) {
        PRINT("[|802.11]");
        return caplen;
    }
    length -= fcslen;
    if (caplen > length) {
        // The frame check sequence is never printed: nothing after the
        // frame proper is readable from here on.
        gndo->ndo_snapend = p + length;
        caplen = length;
    }
    if (caplen < 2) {
        PRINT("[|802.11]");
        return caplen;
    }

    u_int fc = LE_U16(p);
    u_int hdrlen = extract_header_length(fc);
    if (pad)
        hdrlen = roundup2(hdrlen, 4);
    u_int meshdrlen = 0;
    if (gndo->ndo_Hflag && FC_TYPE(fc) == T_DATA && DATA_FRAME_IS_QOS(FC_SUBTYPE(fc))) {
        if (caplen <= hdrlen || !CAPTURED(p + hdrlen, 1)) {
            PRINT("[|802.11]");
            return hdrlen;
        }
        meshdrlen = extract_mesh_header_length(U8(p + hdrlen));
        hdrlen += meshdrlen;
    }
    if (caplen < hdrlen) {
        PRINT("[|802.11]");
        return hdrlen;
    }

    const u_char *src = nullptr, *dst = nullptr;
    ieee_802_11_hdr_print(fc, p, hdrlen, meshdrlen, &src, &dst);

    switch (FC_TYPE(fc)) {
    case T_MGMT:
        if (!mgmt_body_print(fc, p, p + hdrlen, length - hdrlen)) {
            PRINT("[|802.11]");
            return hdrlen;
        }
        break;
    case T_CTRL:
        if (!ctrl_body_print(fc, p)) {
            PRINT("[|802.11]");
            return hdrlen;
        }
        break;
    case T_DATA: {
        if (DATA_FRAME_IS_NULL(FC_SUBTYPE(fc)))
            return hdrlen;  // no payload
        if (FC_WEP(fc)) {
            if (!wep_print(p + hdrlen)) {
                PRINT("[|802.11]");
                return hdrlen;
            }
            break;
        }
        u_short extracted_ethertype = 0;
        if (llc_print(p + hdrlen, length - hdrlen, caplen - hdrlen, src, dst,
                      &extracted_ethertype) == 0) {
            // Nobody decoded the payload: show the header and dump it.
            if (!gndo->ndo_eflag)
                ieee_802_11_hdr_print(fc, p, hdrlen, meshdrlen, nullptr, nullptr);
            if (extracted_ethertype)
                PRINT("(LLC %s) ", etherproto_string(extracted_ethertype));
            if (!gndo->ndo_suppress_default_print)
                default_print(p + hdrlen, caplen - hdrlen);
        }
        break;
    }
    default:
        PRINT("unknown 802.11 frame type (%d)", FC_TYPE(fc));
        break;
    }
    return hdrlen;
}

u_int ieee802_11_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    return ieee802_11_print(p, h->len, h->caplen, 0, 0);
}
