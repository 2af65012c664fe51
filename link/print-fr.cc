// Frame Relay: the Q.922 address, the multiprotocol encapsulation by NLPID
// (with SNAP), the Cisco encapsulation by ethertype, Q.933 and LMI
// signalling, FRF.15 end-to-end and FRF.16 multilink fragmentation.
#include "addrtoname.h"
#include "interface.h"

#define FR_EA_BIT 0x01

enum {
    FR_UI = 0x03,
    FR_PAD = 0x00,

    NLPID_Q933 = 0x08,
    NLPID_SNAP = 0x80,
    NLPID_CLNP = 0x81,
    NLPID_ESIS = 0x82,
    NLPID_ISIS = 0x83,
    NLPID_IP6 = 0x8e,
    NLPID_FRF15 = 0xb1,
    NLPID_IP = 0xcc,
    NLPID_PPP = 0xcf,
};

static const struct tok fr_header_flag_values[] = {
    {0x02000000, "C!"},
    {0x00020000, "DE"},
    {0x00040000, "BECN"},
    {0x00080000, "FECN"},
    {0x00000002, "sdlcore"},
    {0, nullptr},
};

static const struct tok frf_flag_values[] = {
    {0x80, "Begin"},
    {0x40, "End"},
    {0x20, "Control"},
    {0, nullptr},
};

static const struct tok mfr_ctrl_msg_values[] = {
    {1, "Add Link"},
    {2, "Add Link ACK"},
    {3, "Add Link Reject"},
    {4, "Hello"},
    {5, "Hello ACK"},
    {6, "Remove Link"},
    {7, "Remove Link ACK"},
    {0, nullptr},
};

enum {
    MFR_CTRL_IE_BUNDLE_ID = 1,
    MFR_CTRL_IE_LINK_ID = 2,
    MFR_CTRL_IE_MAGIC_NUM = 3,
    MFR_CTRL_IE_TIMESTAMP = 5,
    MFR_CTRL_IE_VENDOR_EXT = 6,
    MFR_CTRL_IE_CAUSE = 7,
    MFR_ID_STRING_MAXLEN = 50,
};

static const struct tok mfr_ctrl_ie_values[] = {
    {MFR_CTRL_IE_BUNDLE_ID, "Bundle ID"},
    {MFR_CTRL_IE_LINK_ID, "Link ID"},
    {MFR_CTRL_IE_MAGIC_NUM, "Magic Number"},
    {MFR_CTRL_IE_TIMESTAMP, "Timestamp"},
    {MFR_CTRL_IE_VENDOR_EXT, "Vendor Extension"},
    {MFR_CTRL_IE_CAUSE, "Cause"},
    {0, nullptr},
};

static const struct tok fr_q933_msg_values[] = {
    {0x00, "ESC to National"},
    {0x01, "Alert"},
    {0x02, "Call proceeding"},
    {0x07, "Connect"},
    {0x0f, "Connect ACK"},
    {0x03, "Progress"},
    {0x05, "Setup"},
    {0x45, "Disconnect"},
    {0x4d, "Release"},
    {0x5a, "Release Complete"},
    {0x46, "Restart"},
    {0x4e, "Restart ACK"},
    {0x7d, "Status Reply"},
    {0x75, "Status Enquiry"},
    {0, nullptr},
};

static const struct tok fr_q933_ie_values_codeset5[] = {
    {0x01, "ANSI Report Type"},
    {0x19, "ANSI Link Verify"},
    {0x03, "ANSI Link Verify"},
    {0x07, "ANSI PVC Status"},
    {0x51, "CCITT Report Type"},
    {0x53, "CCITT Link Verify"},
    {0x57, "CCITT PVC Status"},
    {0, nullptr},
};

static const struct tok fr_lmi_report_type_ie_values[] = {
    {0, "Full Status"},
    {1, "Link verify"},
    {2, "Async PVC Status"},
    {0, nullptr},
};

// ---- Q.922 addresses ----------------------------------------------------------

// The Q.922 address in the `length` bytes at p: 0 with the DLCI, the address
// length (2 to 4) and the four flag bytes filled in; -1 for an invalid
// address; -2 when the address runs past `length` or the captured bytes.
static int q922_parse(const u_char *p, u_int length, u_int *dlci, u_int *addr_len, uint8_t *flags)
{
    if (length < 2 || !CAPTURED(p, 2))
        return length >= 1 && CAPTURED(p, 1) && (U8(p) & FR_EA_BIT) ? -1 : -2;
    if (U8(p) & FR_EA_BIT)
        return -1;

    *addr_len = 2;
    *dlci = ((U8(p) & 0xfc) << 2) | ((U8(p + 1) & 0xf0) >> 4);
    flags[0] = U8(p) & 0x02;      // C/R
    flags[1] = U8(p + 1) & 0x0e;  // FECN, BECN, DE
    flags[2] = 0;
    flags[3] = 0;
    if (U8(p + 1) & FR_EA_BIT)
        return 0;  // 2-byte address

    if (length < 3 || !CAPTURED(p + 2, 1))
        return -2;
    p += 2;
    (*addr_len)++;
    if ((U8(p) & FR_EA_BIT) == 0) {
        // 4-byte address: 7 more DLCI bits here
        if (length < 4 || !CAPTURED(p + 1, 1))
            return -2;
        *dlci = (*dlci << 7) | (U8(p) >> 1);
        (*addr_len)++;
        p++;
        if ((U8(p) & FR_EA_BIT) == 0)
            return -1;  // no address is longer than 4 bytes
    }
    flags[3] = U8(p) & 0x02;  // D/C
    *dlci = (*dlci << 6) | (U8(p) >> 2);
    return 0;
}

int parse_q922_addr(const u_char *p, u_int length, u_int *dlci, u_int *addr_len, uint8_t *flags)
{
    return q922_parse(p, length, dlci, addr_len, flags) == 0 ? 0 : -1;
}

// The text of the Q.922 address in the `length` bytes at p; a static buffer
// overwritten by each call, empty for an invalid address.
const char *q922_string(const u_char *p, u_int length)
{
    static char buffer[sizeof("DLCI xxxxxxxxxx")];
    u_int dlci, addr_len;
    uint8_t flags[4];

    buffer[0] = '\0';
    if (q922_parse(p, length, &dlci, &addr_len, flags) == 0)
        snprintf(buffer, sizeof(buffer), "DLCI %u", dlci);
    return buffer;
}

// ---- frames ------------------------------------------------------------------------

// Address, control byte, an optional pad byte, NLPID.
static u_int fr_hdrlen(const u_char *p, u_int addr_len)
{
    return U8(p + addr_len + 1) == FR_PAD ? addr_len + 3 : addr_len + 2;
}

static void fr_hdr_print(u_int length, u_int addr_len, u_int dlci, const uint8_t *flags, u_int nlpid)
{
    dissect_options *ndo = gndo;

    if (ndo->ndo_qflag) {
        PRINT("Q.922, DLCI %u, length %u: ", dlci, length);
    } else if (nlpid <= 0xff) {
        PRINT("Q.922, hdr-len %u, DLCI %u, Flags [%s], NLPID %s (0x%02x), length %u: ", addr_len, dlci,
              bittok2str(fr_header_flag_values, "none", (int)BE_U32(flags)),
              tok2str(nlpid_values, "unknown", (int)nlpid), nlpid, length);
    } else {
        PRINT("Q.922, hdr-len %u, DLCI %u, Flags [%s], cisco-ethertype %s (0x%04x), length %u: ", addr_len,
              dlci, bittok2str(fr_header_flag_values, "none", (int)BE_U32(flags)),
              tok2str(ethertype_values, "unknown", (int)nlpid), nlpid, length);
    }
}

static void frf15_print(const u_char *p, u_int length);

u_int fr_print(const u_char *p, u_int length)
{
    dissect_options *ndo = gndo;
    u_int dlci, addr_len, hdr_len;
    uint8_t flags[4];
    int ret;

    ret = q922_parse(p, length, &dlci, &addr_len, flags);
    if (ret == -1) {
        PRINT("Q.922, invalid address");
        return 0;
    }
    if (ret != 0)
        goto trunc;
    NEED(p, addr_len + 2);
    if (length < addr_len + 2)
        goto trunc;

    if (U8(p + addr_len) != FR_UI && dlci != 0) {
        // Cisco encapsulation: the header is the address and an ethertype,
        // with no control, pad or NLPID byte.
        u_int ethertype = BE_U16(p + addr_len);
        const u_char *q = p + addr_len + 2;
        u_int qlen = length - addr_len - 2;
        if (ndo->ndo_eflag)
            fr_hdr_print(length, addr_len, dlci, flags, ethertype);
        if (ethertype_print(ndo, (u_short)ethertype, q, qlen, CAPTURED_LEN(q, qlen)) != 0)
            return addr_len + 2;
        PRINT("UI %02x! ", U8(p + addr_len));
    }

    hdr_len = fr_hdrlen(p, addr_len);
    NEED(p, hdr_len);
    if (length < hdr_len)
        goto trunc;

    if (U8(p + addr_len + 1) == FR_PAD && addr_len != 3)
        PRINT("Pad! ");
    else if (U8(p + addr_len + 1) != FR_PAD && addr_len == 3)
        PRINT("No pad! ");

    {
        u_int nlpid = U8(p + hdr_len - 1);
        if (ndo->ndo_eflag)
            fr_hdr_print(length, addr_len, dlci, flags, nlpid);
        const u_char *q = p + hdr_len;
        u_int qlen = length - hdr_len;

        switch (nlpid) {
        case NLPID_IP:
            ip_print(ndo, q, qlen);
            break;
        case NLPID_IP6:
            ip6_print(ndo, q, qlen);
            break;
        case NLPID_CLNP:
        case NLPID_ESIS:
        case NLPID_ISIS:
            // the OSI printer starts at the NLPID byte
            isoclns_print(q - 1, qlen + 1, CAPTURED_LEN(q - 1, qlen + 1));
            break;
        case NLPID_SNAP:
            if (snap_print(q, qlen, CAPTURED_LEN(q, qlen), 0) == 0) {
                if (!ndo->ndo_eflag)
                    fr_hdr_print(length, hdr_len, dlci, flags, nlpid);
                if (!ndo->ndo_suppress_default_print)
                    DEFAULT_PRINT(p, CAPTURED_LEN(p, length));
            }
            break;
        case NLPID_Q933:
            q933_print(q, qlen);
            break;
        case NLPID_FRF15:
            frf15_print(q, qlen);
            break;
        case NLPID_PPP:
            ppp_print(q, qlen);
            break;
        default:
            if (!ndo->ndo_eflag)
                fr_hdr_print(length, addr_len, dlci, flags, nlpid);
            if (!ndo->ndo_xflag)
                DEFAULT_PRINT(q, CAPTURED_LEN(q, qlen));
            break;
        }
    }
    return hdr_len;

trunc:
    PRINT("[|fr]");
    return 0;
}

u_int fr_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < 4) {
        PRINT("[|fr]");
        return caplen;
    }
    return fr_print(p, h->len);
}

// ---- FRF.16 multilink and FRF.15 fragmentation ---------------------------------------

u_int mfr_print(const u_char *p, u_int length)
{
    dissect_options *ndo = gndo;
    u_int flags, sequence;

    if (!CAPTURED(p, 4) || length < 4) {
        PRINT("[|mfr]");
        return length;
    }
    flags = U8(p) & 0xe0;
    sequence = ((U8(p) & 0x1e) << 7) | U8(p + 1);

    if (flags == 0xe0 && U8(p + 1) == 0) {
        PRINT("FRF.16 Control, Flags [%s], %s, length %u", bittok2str(frf_flag_values, "none", (int)flags),
              tok2str(mfr_ctrl_msg_values, "Unknown Message (0x%02x)", U8(p + 2)), length);
        if (!ndo->ndo_vflag)
            return 3;

        const u_char *tptr = p + 3;
        u_int tlen = length - 3;
        while (tlen > 2) {
            if (!CAPTURED(tptr, 2)) {
                PRINT("[|mfr]");
                return length;
            }
            u_int ie_type = U8(tptr), ie_len = U8(tptr + 1);
            PRINT("\n\tIE %s (%u), length %u: ", tok2str(mfr_ctrl_ie_values, "Unknown", (int)ie_type), ie_type,
                  ie_len);
            if (ie_type == 0 || ie_len < 3)
                return 3;
            // An element is printed only when it lies in the message and in
            // the captured bytes.
            if (ie_len > tlen || !CAPTURED(tptr, ie_len)) {
                PRINT("[|mfr]");
                return length;
            }
            const u_char *v = tptr + 2;
            u_int vlen = ie_len - 2;
            bool decoded = true;
            switch (ie_type) {
            case MFR_CTRL_IE_BUNDLE_ID:
            case MFR_CTRL_IE_LINK_ID:
                // up to 50 characters, ending at a 0 byte or the element's end
                for (u_int i = 0; i < vlen && i < MFR_ID_STRING_MAXLEN && U8(v + i) != 0; i++)
                    safeputchar(U8(v + i));
                break;
            case MFR_CTRL_IE_MAGIC_NUM:
                if (vlen == 4)
                    PRINT("0x%08x", BE_U32(v));
                else
                    decoded = false;
                break;
            case MFR_CTRL_IE_TIMESTAMP:
                if (vlen == 16) {
                    struct timeval tv;
                    tv.tv_sec = (time_t)(uint32_t)BE_U64(v);
                    tv.tv_usec = (suseconds_t)(uint32_t)BE_U64(v + 8);
                    // a time carried in the packet: the -ttt base stays with the capture times
                    ts_print_carried(&tv);
                } else {
                    decoded = false;
                }
                break;
            default:
                decoded = false;
                break;
            }
            if (!decoded || ndo->ndo_vflag > 1)
                print_unknown_data(v, "\n\t  ", (int)vlen);
            tptr += ie_len;
            tlen -= ie_len;
        }
        return 3;
    }

    if (flags == 0x80 || flags == 0xc0) {
        PRINT("FRF.16 Frag, seq %u, Flags [%s], ", sequence, bittok2str(frf_flag_values, "none", (int)flags));
        fr_print(p + 2, length - 2);
        return 2;
    }

    PRINT("FRF.16 Frag, seq %u, Flags [%s]", sequence, bittok2str(frf_flag_values, "none", (int)flags));
    print_unknown_data(p, "\n\t", (int)length);
    return 0;
}

u_int mfr_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < 2) {
        PRINT("[|mfr]");
        return caplen;
    }
    return mfr_print(p, h->len);
}

static void frf15_print(const u_char *p, u_int length)
{
    NEED(p, 2);
    PRINT("FRF.15, seq 0x%03x, Flags [%s],%s Fragmentation, length %u", ((U8(p) & 0x1e) << 7) | U8(p + 1),
          bittok2str(frf_flag_values, "none", U8(p) & 0xe0), (U8(p) & 0x01) ? "Interface" : "End-to-End",
          length);
    return;
trunc:
    PRINT("[|frf.15]");
}

// ---- Q.933 and LMI -------------------------------------------------------------------

// An element of codeset 5 (or 1) at ie_p, wholly captured: 1 when decoded.
static int fr_q933_print_ie_codeset5(const u_char *ie_p)
{
    dissect_options *ndo = gndo;
    u_int ie_type = U8(ie_p), ie_len = U8(ie_p + 1);
    const u_char *v = ie_p + 2;

    switch (ie_type) {
    case 0x01:
    case 0x51:  // report type
        if (ie_len < 1)
            return 0;
        if (ndo->ndo_vflag)
            PRINT("%s (%u)", tok2str(fr_lmi_report_type_ie_values, "unknown", U8(v)), U8(v));
        return 1;
    case 0x03:
    case 0x19:
    case 0x53:  // link verify
        if (ie_len < 2)
            return 0;
        if (!ndo->ndo_vflag)
            PRINT(", ");
        PRINT("TX Seq: %3d, RX Seq: %3d", U8(v), U8(v + 1));
        return 1;
    case 0x07:
    case 0x57: {  // PVC status: a DLCI of 2 to 4 bytes and a status byte
        if (ie_len < 3 || ie_len > 5)
            return 0;
        if (!ndo->ndo_vflag)
            PRINT(", ");
        u_int dlci_len = ie_len - 1;
        bool valid = (U8(v) & 0x80) == 0 && (U8(v + ie_len - 1) & 0x80) != 0;
        for (u_int i = 1; i < dlci_len; i++) {
            bool last = i == dlci_len - 1;
            if (((U8(v + i) & 0x80) != 0) != last)
                valid = false;
        }
        if (!valid)
            PRINT("Invalid DLCI IE");
        u_int dlci = ((U8(v) & 0x3f) << 4) | ((U8(v + 1) & 0x78) >> 3);
        if (ie_len == 4)
            dlci = (dlci << 6) | ((U8(v + 2) & 0x7e) >> 1);
        else if (ie_len == 5)
            dlci = (dlci << 13) | ((U8(v + 2) & 0x7f) << 6) | ((U8(v + 3) & 0x7e) >> 1);
        u_int status = U8(v + ie_len - 1);
        PRINT("DLCI %u: status %s%s", dlci, (status & 0x08) ? "New, " : "", (status & 0x02) ? "Active" : "Inactive");
        return 1;
    }
    default:
        return 0;
    }
}

void q933_print(const u_char *p, u_int length)
{
    dissect_options *ndo = gndo;
    u_int olen = length;

    if (length < 9) {
        PRINT("[|q.933]");
        return;
    }
    NEED(p, 3);
    {
        bool is_ansi = U8(p + 2) == 0x95;
        u_int codeset = U8(p + 2) & 0x0f;
        // Only codesets 1 and 5 have element names and a decoder.
        bool has_table = codeset == 1 || codeset == 5;

        if (!ndo->ndo_eflag)
            PRINT("Q.933, ");
        PRINT("%s, codeset %u", is_ansi ? "ANSI" : "CCITT", codeset);
        if (U8(p))
            PRINT(", Call Ref: 0x%02x", U8(p));
        if (ndo->ndo_vflag)
            PRINT(", %s (0x%02x), length %u", tok2str(fr_q933_msg_values, "unknown message", U8(p + 1)), U8(p + 1),
                  olen);
        else
            PRINT(", %s", tok2str(fr_q933_msg_values, "unknown message 0x%02x", U8(p + 1)));

        u_int skip = is_ansi ? 3 : 2;
        p += skip;
        length -= skip;
        while (length > 2) {
            NEED(p, 2);
            u_int ie_type = U8(p), ie_len = U8(p + 1);
            if (ie_len > length - 2) {
                if (ndo->ndo_vflag)
                    PRINT("\n[|q.933]");
                else
                    PRINT(", length %u", olen);
                return;
            }
            if (ndo->ndo_vflag)
                PRINT("\n\t%s IE (0x%02x), length %u: ",
                      has_table ? tok2str(fr_q933_ie_values_codeset5, "unknown", (int)ie_type) : "unknown", ie_type,
                      ie_len);
            if (ie_type == 0 || ie_len == 0)
                break;
            NEED(p, 2 + ie_len);
            int handled = has_table ? fr_q933_print_ie_codeset5(p) : 0;
            if (ndo->ndo_vflag > 1 && handled)
                print_unknown_data(p + 2, "\n\t  ", (int)ie_len);
            else if (ndo->ndo_vflag && !handled)
                print_unknown_data(p + 2, "\n\t", (int)ie_len);
            p += 2 + ie_len;
            length -= 2 + ie_len;
        }
        if (!ndo->ndo_vflag)
            PRINT(", length %u", olen);
    }
    return;

trunc:
    PRINT("[|q.933]");
}
