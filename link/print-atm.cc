// ATM: raw AAL5 frames (link type 11), the SunATM pseudo-header (link type
// 123), the well-known circuits of VPI 0 (signalling, OAM F4 cells, ILMI),
// OAM cells with their CRC-10, and LLC-encapsulated traffic.
#include "interface.h"
#include "atm.h"

enum { ATM_HDR_LEN_NOHEC = 4, OAM_PAYLOAD_LEN = 48, PT_802_6_HDRLEN = 20 };

// Well-known VCIs of VPI 0.
enum { VCI_PPC = 0x05, VCI_BCC = 0x02, VCI_OAMF4SC = 0x03, VCI_OAMF4EC = 0x04,
       VCI_METAC = 0x01, VCI_ILMIC = 0x10 };

enum { OAM_CELLTYPE_FM = 0x1, OAM_CELLTYPE_PM = 0x2, OAM_CELLTYPE_AD = 0x8,
       OAM_CELLTYPE_SM = 0xf };
enum { OAM_FM_FUNCTYPE_AIS = 0x0, OAM_FM_FUNCTYPE_RDI = 0x1,
       OAM_FM_FUNCTYPE_CONTCHECK = 0x4, OAM_FM_FUNCTYPE_LOOPBACK = 0x8 };

static const struct tok oam_f_values[] = {
    {VCI_OAMF4SC, "OAM F4 (segment)"},
    {VCI_OAMF4EC, "OAM F4 (end)"},
    {0, nullptr},
};

static const struct tok atm_pty_values[] = {
    {0x0, "user data, uncongested, SDU 0"},
    {0x1, "user data, uncongested, SDU 1"},
    {0x2, "user data, congested, SDU 0"},
    {0x3, "user data, congested, SDU 1"},
    {0x4, "VCC OAM F5 flow segment"},
    {0x5, "VCC OAM F5 flow end-to-end"},
    {0x6, "Traffic Control and resource Mgmt"},
    {0, nullptr},
};

static const struct tok oam_celltype_values[] = {
    {OAM_CELLTYPE_FM, "Fault Management"},
    {OAM_CELLTYPE_PM, "Performance Management"},
    {OAM_CELLTYPE_AD, "activate/deactivate"},
    {OAM_CELLTYPE_SM, "System Management"},
    {0, nullptr},
};

static const struct tok oam_fm_functype_values[] = {
    {OAM_FM_FUNCTYPE_AIS, "AIS"},
    {OAM_FM_FUNCTYPE_RDI, "RDI"},
    {OAM_FM_FUNCTYPE_CONTCHECK, "Continuity Check"},
    {OAM_FM_FUNCTYPE_LOOPBACK, "Loopback"},
    {0, nullptr},
};

static const struct tok oam_pm_functype_values[] = {
    {0x0, "Forward Monitoring"},
    {0x1, "Backward Reporting"},
    {0x2, "Monitoring and Reporting"},
    {0, nullptr},
};

static const struct tok oam_ad_functype_values[] = {
    {0x0, "Performance Monitoring"},
    {0x1, "Continuity Check"},
    {0, nullptr},
};

static const struct tok *const oam_functype_values[16] = {
    nullptr,
    oam_fm_functype_values,  // 1
    oam_pm_functype_values,  // 2
    nullptr, nullptr, nullptr, nullptr, nullptr,
    oam_ad_functype_values,  // 8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

static const struct tok oam_fm_loopback_indicator_values[] = {
    {0x0, "Reply"},
    {0x1, "Request"},
    {0, nullptr},
};

static const struct tok msgtype2str[] = {
    {0x02, "Call_proceeding"}, {0x07, "Connect"},          {0x0f, "Connect_ack"},
    {0x05, "Setup"},           {0x4d, "Release"},          {0x5a, "Release_complete"},
    {0x46, "Restart"},         {0x4e, "Restart_ack"},      {0x7d, "Status"},
    {0x75, "Status_enquiry"},  {0x80, "Add_party"},        {0x81, "Add_party_ack"},
    {0x82, "Add_party_reject"}, {0x83, "Drop_party"},      {0x84, "Drop_party_ack"},
    {0, nullptr},
};

#define Q2931 0x09
#define PROTO_POS 0
#define CALL_REF_POS 2
#define MSG_TYPE_POS 5

static void atm_llc_print(const u_char *p, u_int length, u_int caplen)
{
    u_short extracted_ethertype = 0;
    if (llc_print(p, length, caplen, nullptr, nullptr, &extracted_ethertype) == 0) {
        if (extracted_ethertype)
            PRINT("(LLC %s) ", etherproto_string(extracted_ethertype));
        if (!gndo->ndo_suppress_default_print)
            default_print(p, caplen);
    }
}

u_int atm_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    u_int length = h->len;
    if (caplen < 8) {
        PRINT("[|atm]");
        return caplen;
    }
    if (U8(p) == 0x03) {
        // Cisco-style NLPID encapsulation.
        if (gndo->ndo_eflag)
            PRINT("CNLPID ");
        isoclns_print(p + 1, length > 0 ? length - 1 : 0, caplen - 1);
        return 0;
    }
    uint32_t llchdr = BE_U24(p);
    if (llchdr == 0xaaaa03 || llchdr == 0xfefe03 || llchdr == 0x060603) {
        atm_llc_print(p, length, caplen);
        return 0;
    }

    // Otherwise an 802.6 MAC header is assumed; the words printed with -e
    // are within it, so it must be captured first.
    if (caplen < PT_802_6_HDRLEN) {
        PRINT("[|atm]");
        return caplen;
    }
    if (gndo->ndo_eflag)
        PRINT("%08x%08x %08x%08x ", BE_U32(p), BE_U32(p + 4), BE_U32(p + 8), BE_U32(p + 12));
    atm_llc_print(p + PT_802_6_HDRLEN,
                  length > PT_802_6_HDRLEN ? length - PT_802_6_HDRLEN : 0,
                  caplen - PT_802_6_HDRLEN);
    return PT_802_6_HDRLEN;
}

// Q.2931 signalling, or SSCOP below it.
static void sig_print(const u_char *p, u_int caplen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < PROTO_POS + 1) {
        PRINT("[|atm]");
        return;
    }
    if (U8(p + PROTO_POS) == Q2931) {
        PRINT("Q.2931");
        if (caplen < MSG_TYPE_POS + 1) {
            PRINT(" [|atm]");
            return;
        }
        PRINT(":%s ", tok2str(msgtype2str, "msgtype#%d", U8(p + MSG_TYPE_POS)));
        PRINT("CALL_REF:0x%06x", BE_U24(p + CALL_REF_POS));
    } else {
        PRINT("SSCOP, proto %d ", U8(p + PROTO_POS));
    }
}

static void oam_print_words(const u_char *p, u_int nwords)
{
    for (u_int i = 0; i < nwords; i++)
        PRINT("%04x ", BE_U16(p + 2 * i));
}

// One OAM cell: an optional HEC byte (hec 1), the cell header, the 48-byte
// payload. The payload is decoded and its CRC-10 checked only when all of it
// was captured.
int oam_print(const u_char *p, u_int length, u_int hec)
{
    const u_char *hdr = p + hec;
    if (!CAPTURED(hdr, ATM_HDR_LEN_NOHEC)) {
        PRINT("[|oam]");
        return 1;
    }
    uint32_t cell_header = BE_U32(hdr);
    u_int vpi = (cell_header >> 20) & 0xff;
    u_int vci = (cell_header >> 4) & 0xffff;
    u_int payload = (cell_header >> 1) & 0x7;
    u_int clp = cell_header & 1;

    PRINT("%s, vpi %u, vci %u, payload [ %s ], clp %u, length %u",
          tok2str(oam_f_values, "OAM F5", (int)vci), vpi, vci,
          tok2str(atm_pty_values, "Unknown", (int)payload), clp, length);

    const u_char *pl = hdr + ATM_HDR_LEN_NOHEC;
    if (!gndo->ndo_vflag)
        return 1;
    if (!CAPTURED(pl, OAM_PAYLOAD_LEN)) {
        PRINT(" [|oam]");
        return 1;
    }

    u_int cell_type = (U8(pl) >> 4) & 0x0f;
    u_int func_type = U8(pl) & 0x0f;
    PRINT("\n\tcell-type %s (%u)", tok2str(oam_celltype_values, "unknown", (int)cell_type),
          cell_type);
    if (oam_functype_values[cell_type] == nullptr)
        PRINT(", func-type unknown (%u)", func_type);
    else
        PRINT(", func-type %s (%u)",
              tok2str(oam_functype_values[cell_type], "none", (int)func_type), func_type);

    if (cell_type == OAM_CELLTYPE_FM && func_type == OAM_FM_FUNCTYPE_LOOPBACK) {
        PRINT("\n\tLoopback-Indicator %s, Correlation-Tag 0x%08x",
              tok2str(oam_fm_loopback_indicator_values, "Unknown", U8(pl + 1) & 0x1),
              BE_U32(pl + 2));
        PRINT("\n\tLocation-ID ");
        oam_print_words(pl + 6, 6);
        PRINT("\n\tSource-ID   ");
        oam_print_words(pl + 18, 6);
    } else if (cell_type == OAM_CELLTYPE_FM &&
               (func_type == OAM_FM_FUNCTYPE_AIS || func_type == OAM_FM_FUNCTYPE_RDI)) {
        PRINT("\n\tFailure-type 0x%02x", U8(pl + 1));
        PRINT("\n\tLocation-ID ");
        oam_print_words(pl + 2, 8);
    }

    u_int cksum = BE_U16(pl + OAM_PAYLOAD_LEN - 2) & 0x3ff;
    u_int shouldbe = verify_crc10_cksum(0, pl, OAM_PAYLOAD_LEN);
    PRINT("\n\tcksum 0x%03x (%scorrect)", cksum, shouldbe ? "in" : "");
    return 1;
}

void atm_print(u_int vpi, u_int vci, u_int traftype, const u_char *p, u_int length,
               u_int caplen)
{
    if (gndo->ndo_eflag)
        PRINT("VPI:%u VCI:%u ", vpi, vci);

    if (vpi == 0) {
        switch (vci) {
        case VCI_PPC:
            sig_print(p, caplen);
            return;
        case VCI_BCC:
            PRINT("broadcast sig: ");
            return;
        case VCI_OAMF4SC:
        case VCI_OAMF4EC:
            oam_print(p, length, 1);
            return;
        case VCI_METAC:
            PRINT("meta: ");
            return;
        case VCI_ILMIC:
            PRINT("ilmi: ");
            snmp_print(p, length);
            return;
        }
    }

    if (traftype == ATM_LANE)
        lane_print(p, length, caplen);
    else
        atm_llc_print(p, length, caplen);
}

// SunATM pseudo-header: direction and traffic type, VPI, VCI.
enum { SUNATM_HDRLEN = 4, PSEUDO_TYPE_MASK = 0x0f, PT_LANE = 0x01, PT_LLC = 0x02 };

u_int sunatm_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);
    u_int length = h->len;
    if (caplen < SUNATM_HDRLEN) {
        PRINT("[|atm]");
        return caplen;
    }
    u_int flags = U8(p);
    if (gndo->ndo_eflag)
        PRINT("%s", (flags & 0x80) ? "Tx: " : "Rx: ");
    u_int traftype;
    switch (flags & PSEUDO_TYPE_MASK) {
    case PT_LANE:
        traftype = ATM_LANE;
        break;
    case PT_LLC:
        traftype = ATM_LLC;
        break;
    default:
        traftype = ATM_UNKNOWN;
        break;
    }
    u_int vpi = U8(p + 1);
    u_int vci = BE_U16(p + 2);
    atm_print(vpi, vci, traftype, p + SUNATM_HDRLEN,
              length > SUNATM_HDRLEN ? length - SUNATM_HDRLEN : 0, caplen - SUNATM_HDRLEN);
    return SUNATM_HDRLEN;
}
