// IEEE 802.2 LLC and the SNAP header behind it: dispatch by service access
// point, then by OUI and protocol id, with a summary line of the LLC header
// for frames nobody decodes.
#include "interface.h"

enum {
    LLC_IG = 0x01,        // DSAP low bit: individual/group
    LLC_GSAP = 0x01,      // SSAP low bit: command/response
    LLC_U_FMT = 0x03,     // both low control bits set: unnumbered, 1-byte control
    LLC_S_FMT = 0x01,     // low bit set, the other clear: supervisory
    LLC_UI = 0x03,
    LLC_U_POLL = 0x10,    // poll/final bit of a U frame
    LLC_IS_POLL = 0x100,  // poll/final bit of an I or S frame
    LLC_XID = 0xaf,
    LLC_XID_FI = 0x81,    // XID format identifier of the IEEE basic format

    LLCSAP_IP = 0x06,
    LLCSAP_8021D = 0x42,
    LLCSAP_SNAP = 0xaa,
    LLCSAP_IPX = 0xe0,
    LLCSAP_NETBEUI = 0xf0,
    LLCSAP_ISONS = 0xfe,
    LLCSAP_GLOBAL = 0xff,

    SNAP_HDRLEN = 5,
    OUI_ENCAP_ETHER = 0x000000,
    OUI_CISCO = 0x00000c,
    OUI_CISCO_90 = 0x0000f8,
    OUI_RFC2684 = 0x0080c2,
    OUI_APPLETALK = 0x080007,
};

static const struct tok llc_values[] = {
    {0x00, "Null"},  {0xff, "Global"},  {0x02, "802.1B I"},  {0x03, "802.1B G"},
    {0x06, "IP"},    {0x04, "SNA"},     {0x0e, "ProWay NM"}, {0x42, "STP"},
    {0x4e, "RS511"}, {0x7e, "ISO8208"}, {0x8e, "ProWay"},    {0xaa, "SNAP"},
    {0xe0, "IPX"},   {0xf0, "NetBeui"}, {0xfe, "OSI"},       {0, nullptr},
};

static const struct tok llc_ig_flag_values[] = {
    {0, "Individual"},
    {1, "Group"},
    {0, nullptr},
};

static const struct tok llc_flag_values[] = {
    {0x0, "Command"}, {0x1, "Response"}, {0x10, "Poll"}, {0x11, "Final"},
    {0x100, "Poll"},  {0x101, "Final"},  {0, nullptr},
};

static const struct tok llc_cmd_values[] = {
    {0x03, "ui"}, {0xe3, "test"},  {0xaf, "xid"},  {0x63, "ua"}, {0x43, "disc"},
    {0x0f, "dm"}, {0x6f, "sabme"}, {0x87, "frmr"}, {0, nullptr},
};

static const struct tok llc_supervisory_values[] = {
    {0, "Receiver Ready"},
    {1, "Receiver not Ready"},
    {2, "Reject"},
    {0, nullptr},
};

static const struct tok cisco_values[] = {
    {0x2000, "CDP"},  {0x2003, "VTP"},  {0x2004, "DTP"},         {0x0111, "UDLD"},
    {0x010b, "PVST"}, {0x010c, "VLAN Bridge"}, {0, nullptr},
};

static const struct tok bridged_values[] = {
    {0x01, "Ethernet + FCS"},   {0x07, "Ethernet w/o FCS"},   {0x02, "802.4 + FCS"},
    {0x08, "802.4 w/o FCS"},    {0x03, "Token Ring + FCS"},   {0x09, "Token Ring w/o FCS"},
    {0x04, "FDDI + FCS"},       {0x0a, "FDDI w/o FCS"},       {0x05, "802.6 + FCS"},
    {0x0b, "802.6 w/o FCS"},    {0x0e, "BPDU"},               {0, nullptr},
};

static const struct tok null_values[] = {
    {0, nullptr},
};

// The table that names the protocol ids of an OUI.
static const struct tok *oui_to_tok(uint32_t oui)
{
    switch (oui) {
    case OUI_ENCAP_ETHER:
    case OUI_CISCO_90:
    case OUI_APPLETALK:
        return ethertype_values;
    case OUI_CISCO:
        return cisco_values;
    case OUI_RFC2684:
        return bridged_values;
    default:
        return null_values;
    }
}

// The addresses line of a frame printed without -e: MAC addresses when the
// enclosing frame has them, and the SAP names.
static void llc_addrs_print(u_int dsap, u_int ssap, const u_char *esrc, const u_char *edst)
{
    const char *dname = tok2str(llc_values, "Unknown DSAP 0x%02x", dsap);
    if (ssap == dsap) {
        if (esrc != nullptr && edst != nullptr)
            PRINT("%s > %s %s ", etheraddr_string(esrc), etheraddr_string(edst), dname);
        else
            PRINT("%s ", dname);
        return;
    }
    const char *sname = tok2str(llc_values, "Unknown SSAP 0x%02x", ssap);
    if (esrc != nullptr && edst != nullptr)
        PRINT("%s %s > %s %s ", etheraddr_string(esrc), sname, etheraddr_string(edst), dname);
    else
        PRINT("%s > %s ", sname, dname);
}

// A short LLC header: reported with what was captured of it; the caller
// then prints its own link header.
static int llc_trunc(const u_char *p, u_int caplen)
{
    PRINT("[|llc]");
    if (!gndo->ndo_suppress_default_print)
        default_print(p, caplen);
    return 0;
}

int llc_print(const u_char *p, u_int length, u_int caplen, const u_char *esrc,
              const u_char *edst, u_short *extracted_ethertype)
{
    *extracted_ethertype = 0;
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < 3 || length < 3)
        return llc_trunc(p, caplen);

    u_int dsap_field = U8(p);
    u_int ssap_field = U8(p + 1);
    u_int control = U8(p + 2);
    u_int hdrlen = 3;
    if ((control & LLC_U_FMT) != LLC_U_FMT) {
        // I and S frames have a 2-byte control field, low byte first.
        if (caplen < 4 || length < 4)
            return llc_trunc(p, caplen);
        control |= U8(p + 3) << 8;
        hdrlen = 4;
    }

    if (dsap_field == LLCSAP_GLOBAL && ssap_field == LLCSAP_GLOBAL) {
        // Raw Novell 802.3: IPX right after the MAC header.
        if (gndo->ndo_eflag)
            PRINT("IPX 802.3: ");
        ipx_print(p, length);
        return 1;
    }

    u_int dsap = dsap_field & ~LLC_IG;
    u_int ssap = ssap_field & ~LLC_GSAP;
    if (gndo->ndo_eflag) {
        PRINT("LLC, dsap %s (0x%02x) %s, ssap %s (0x%02x) %s",
                 tok2str(llc_values, "Unknown", dsap), dsap,
                 tok2str(llc_ig_flag_values, "Unknown", dsap_field & LLC_IG),
                 tok2str(llc_values, "Unknown", ssap), ssap,
                 tok2str(llc_flag_values, "Unknown", ssap_field & LLC_GSAP));
        if (hdrlen == 3)
            PRINT(", ctrl 0x%02x: ", control);
        else
            PRINT(", ctrl 0x%04x: ", control);
    }

    if (ssap == dsap) {
        bool ui = control == LLC_UI;
        switch (dsap) {
        case LLCSAP_8021D:
            if (ui) {
                stp_print(p + 3, length - 3);
                return 1;
            }
            break;
        case LLCSAP_IP:
            if (ui) {
                ip_print(gndo, p + 3, length - 3);
                return 1;
            }
            break;
        case LLCSAP_IPX:
            if (ui) {
                if (gndo->ndo_eflag)
                    PRINT("IPX 802.2: ");
                ipx_print(p + 3, length - 3);
                return 1;
            }
            break;
        case LLCSAP_NETBEUI:
            if (ui) {
                netbeui_print((u_short)control, p + 3, (int)(length - 3));
                return 1;
            }
            if ((control & LLC_S_FMT) == 0) {  // I frame
                netbeui_print((u_short)control, p + 4, (int)(length - 4));
                return 1;
            }
            break;
        case LLCSAP_ISONS:
            if (ui) {
                isoclns_print(p + 3, length - 3, caplen - 3);
                return 1;
            }
            break;
        case LLCSAP_SNAP:
            if (ui) {
                int ret = snap_print(p + 3, length - 3, caplen - 3, 2);
                if (ret)
                    return ret;
            }
            break;
        }
    }

    if (!gndo->ndo_eflag)
        llc_addrs_print(dsap, ssap, esrc, edst);

    u_int cr = ssap_field & LLC_GSAP;
    if ((control & LLC_U_FMT) == LLC_U_FMT) {
        PRINT("Unnumbered, %s, Flags [%s], length %u",
                 tok2str(llc_cmd_values, "%02x", control & ~LLC_U_POLL),
                 tok2str(llc_flag_values, "?", (control & LLC_U_POLL) | cr), length);
        // An XID frame in the basic format carries its class and window.
        if ((control & ~LLC_U_POLL) == LLC_XID && CAPTURED(p + 3, 1) &&
            U8(p + 3) == LLC_XID_FI) {
            if (CAPTURED(p + 4, 2))
                PRINT(": %02x %02x", U8(p + 4), U8(p + 5));
            else
                PRINT(" [|llc]");
        }
    } else if ((control & LLC_S_FMT) == LLC_S_FMT) {
        PRINT("Supervisory, %s, rcv seq %u, Flags [%s], length %u",
                 tok2str(llc_supervisory_values, "?", (control >> 2) & 0x03), control >> 9,
                 tok2str(llc_flag_values, "?", (control & LLC_IS_POLL) | cr), length);
    } else {
        PRINT("Information, send seq %u, rcv seq %u, Flags [%s], length %u",
                 (control >> 1) & 0x7f, control >> 9,
                 tok2str(llc_flag_values, "?", (control & LLC_IS_POLL) | cr), length);
    }
    return 1;
}

// A bridged MAC frame (OUI 0x0080c2) after `pad` bytes of pad (FDDI has one
// pad byte more).
static int snap_bridged_print(u_int pid, const u_char *p, u_int length, u_int caplen, u_int pad)
{
    switch (pid) {
    case 0x01:  // Ethernet + FCS
    case 0x07:  // Ethernet w/o FCS
        if (caplen < pad || length < pad)
            break;
        ether_print(gndo, p + pad, length - pad, caplen - pad, nullptr, nullptr);
        return 1;
    case 0x03:  // Token Ring + FCS
    case 0x09:  // Token Ring w/o FCS
        if (caplen < pad || length < pad)
            break;
        token_print(p + pad, length - pad, caplen - pad);
        return 1;
    case 0x04:  // FDDI + FCS
    case 0x0a:  // FDDI w/o FCS
        if (caplen < pad + 1 || length < pad + 1)
            break;
        fddi_print(p + pad + 1, length - pad - 1, caplen - pad - 1);
        return 1;
    case 0x0e:  // BPDU
        stp_print(p, length);
        return 1;
    default:
        return 0;
    }
    PRINT("[|snap]");
    return 1;
}

int snap_print(const u_char *p, u_int length, u_int caplen, u_int bridge_pad)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < SNAP_HDRLEN || length < SNAP_HDRLEN) {
        PRINT("[|snap]");
        return 1;
    }
    uint32_t oui = BE_U24(p);
    u_int pid = BE_U16(p + 3);
    if (gndo->ndo_eflag)
        PRINT("oui %s (0x%06x), %s %s (0x%04x): ", tok2str(oui_values, "Unknown", (int)oui),
                 oui, oui == OUI_ENCAP_ETHER ? "ethertype" : "pid",
                 tok2str(oui_to_tok(oui), "Unknown", (int)pid), pid);
    p += SNAP_HDRLEN;
    length -= SNAP_HDRLEN;
    caplen -= SNAP_HDRLEN;

    switch (oui) {
    case OUI_ENCAP_ETHER:
    case OUI_CISCO_90:
        return ethertype_print(gndo, (u_short)pid, p, length, caplen);
    case OUI_APPLETALK:
        if (pid == 0x809b)
            return ethertype_print(gndo, (u_short)pid, p, length, caplen);
        return 0;
    case OUI_CISCO:
        // Ids other than these are not Cisco protocols we decode: the
        // caller's summary line, rather than a guess at a bridged frame.
        switch (pid) {
        case 0x2000:
            cdp_print(p, length, caplen);
            return 1;
        case 0x2003:
            vtp_print(p, length);
            return 1;
        case 0x2004:
            dtp_print(p, length);
            return 1;
        case 0x0111:
            udld_print(p, length);
            return 1;
        case 0x010b:  // PVST
        case 0x010c:  // VLAN bridge
            stp_print(p, length);
            return 1;
        default:
            return 0;
        }
    case OUI_RFC2684:
        return snap_bridged_print(pid, p, length, caplen, bridge_pad);
    default:
        return 0;
    }
}
