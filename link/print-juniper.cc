// Juniper capture link types: the common capture header (magic number,
// flags, extension TLVs), the per-interface-card cookie, and the frame as the
// card saw it, handed to the matching printer.
#include "interface.h"

enum {
    JUNIPER_MGC_NUMBER = 0x4d4743,  // "MGC"
    JUNIPER_BPF_OUT = 0,
    JUNIPER_BPF_IN = 1,
    JUNIPER_BPF_NO_L2 = 2,
    JUNIPER_BPF_IIF = 4,
    JUNIPER_BPF_FILTER = 0x40,
    JUNIPER_BPF_EXT = 0x80,

    LS_COOKIE_ID = 0x54,  // "T": link-services cookie
    AS_COOKIE_ID = 0x47,  // "G": adaptive-services cookie
    LS_MLFR_COOKIE_LEN = 4,
    ML_PIC_COOKIE_LEN = 2,
    AS_PIC_COOKIE_LEN = 8,
    JUNIPER_COOKIE_STORE = 8,

    JUNIPER_LSQ_COOKIE_RE = 1 << 3,
    JUNIPER_LSQ_COOKIE_DIR = 1 << 2,
    JUNIPER_LSQ_L3_PROTO_SHIFT = 4,
    JUNIPER_LSQ_L3_PROTO_MASK = 0x70,
    JUNIPER_LSQ_L3_PROTO_IPV4 = 0 << JUNIPER_LSQ_L3_PROTO_SHIFT,
    JUNIPER_LSQ_L3_PROTO_IPV6 = 1 << JUNIPER_LSQ_L3_PROTO_SHIFT,
    JUNIPER_LSQ_L3_PROTO_MPLS = 2 << JUNIPER_LSQ_L3_PROTO_SHIFT,
    JUNIPER_LSQ_L3_PROTO_ISO = 3 << JUNIPER_LSQ_L3_PROTO_SHIFT,

    ATM2_PKT_TYPE_MASK = 0x70,
    ATM2_GAP_COUNT_MASK = 0x3f,
    MFR_BE_MASK = 0xc0,

    LT_JUNIPER_MLPPP = 130,
    LT_JUNIPER_MLFR = 131,
    LT_JUNIPER_ES = 132,
    LT_JUNIPER_GGSN = 133,
    LT_JUNIPER_MFR = 134,
    LT_JUNIPER_ATM2 = 135,
    LT_JUNIPER_SERVICES = 136,
    LT_JUNIPER_ATM1 = 137,
    LT_JUNIPER_MONITOR = 164,
    LT_JUNIPER_PPPOE = 167,
    LT_JUNIPER_PPPOE_ATM = 168,
    LT_JUNIPER_ETHER = 178,
    LT_JUNIPER_PPP = 179,
    LT_JUNIPER_FRELAY = 180,
    LT_JUNIPER_CHDLC = 181,
};

static const struct tok juniper_direction_values[] = {
    {JUNIPER_BPF_IN, "In"},
    {JUNIPER_BPF_OUT, "Out"},
    {0, nullptr},
};

static const struct tok jnx_flag_values[] = {
    {JUNIPER_BPF_EXT, "Ext"},
    {JUNIPER_BPF_FILTER, "Filter"},
    {JUNIPER_BPF_IIF, "IIF"},
    {JUNIPER_BPF_NO_L2, "no-L2"},
    {JUNIPER_BPF_IN, "In"},
    {0, nullptr},
};

enum {
    JUNIPER_EXT_TLV_IFD_IDX = 1,
    JUNIPER_EXT_TLV_IFD_NAME = 2,
    JUNIPER_EXT_TLV_IFD_MEDIATYPE = 3,
    JUNIPER_EXT_TLV_IFL_IDX = 4,
    JUNIPER_EXT_TLV_IFL_UNIT = 5,
    JUNIPER_EXT_TLV_IFL_ENCAPS = 6,
    JUNIPER_EXT_TLV_TTP_IFD_MEDIATYPE = 7,
    JUNIPER_EXT_TLV_TTP_IFL_ENCAPS = 8,
};

static const struct tok jnx_ext_tlv_values[] = {
    {JUNIPER_EXT_TLV_IFD_IDX, "Device Interface Index"},
    {JUNIPER_EXT_TLV_IFD_NAME, "Device Interface Name"},
    {JUNIPER_EXT_TLV_IFD_MEDIATYPE, "Device Media Type"},
    {JUNIPER_EXT_TLV_IFL_IDX, "Logical Interface Index"},
    {JUNIPER_EXT_TLV_IFL_UNIT, "Logical Unit Number"},
    {JUNIPER_EXT_TLV_IFL_ENCAPS, "Logical Interface Encapsulation"},
    {JUNIPER_EXT_TLV_TTP_IFD_MEDIATYPE, "TTP derived Device Media Type"},
    {JUNIPER_EXT_TLV_TTP_IFL_ENCAPS, "TTP derived Logical Interface Encapsulation"},
    {0, nullptr},
};

static const struct tok juniper_protocol_values[] = {
    {1, "Null"},
    {2, "IPv4"},
    {6, "IPv6"},
    {0, nullptr},
};

static const struct tok juniper_ipsec_type_values[] = {
    {1, "ESP ENCR-AUTH"},
    {2, "ESP ENCR-AH AUTH"},
    {3, "ESP AUTH"},
    {4, "AH AUTH"},
    {5, "ESP ENCR"},
    {0, nullptr},
};

static const struct tok juniper_ifmt_values[] = {
    {1, "Ethernet"},
    {2, "FDDI"},
    {3, "Token-Ring"},
    {4, "PPP"},
    {57, "PPP-Subordinate"},
    {5, "Frame-Relay"},
    {6, "Cisco-HDLC"},
    {7, "SMDS-DXI"},
    {8, "ATM-PVC"},
    {9, "PPP-CCC"},
    {10, "Frame-Relay-CCC"},
    {48, "Extended FR-CCC"},
    {11, "IP-over-IP"},
    {12, "GRE"},
    {13, "PIM-Encapsulator"},
    {14, "PIM-Decapsulator"},
    {15, "Cisco-HDLC-CCC"},
    {16, "VLAN-CCC"},
    {32, "Extended-VLAN-CCC"},
    {17, "Multilink-PPP"},
    {18, "Multilink-FR"},
    {39, "Multilink-FR-UNI-NNI"},
    {19, "Multilink"},
    {40, "LinkService"},
    {20, "LSI"},
    {22, "ATM-CCC-Cell-Relay"},
    {23, "IPSEC-over-IP"},
    {24, "GGSN"},
    {27, "PPP-TCC"},
    {28, "Frame-Relay-TCC"},
    {49, "Extended FR-TCC"},
    {29, "Cisco-HDLC-TCC"},
    {30, "Ethernet-CCC"},
    {31, "VPN-Loopback-tunnel"},
    {33, "Ethernet-over-ATM"},
    {46, "Ethernet-VPLS-over-ATM"},
    {34, "Monitor"},
    {35, "Ethernet-TCC"},
    {36, "VLAN-TCC"},
    {37, "Extended-VLAN-TCC"},
    {38, "Controller"},
    {41, "VPLS"},
    {42, "VLAN-VPLS"},
    {43, "Extended-VLAN-VPLS"},
    {44, "Logical-tunnel"},
    {45, "General-Services"},
    {56, "PPPoE"},
    {52, "Flexible-Ethernet-Services"},
    {50, "Flexible-FrameRelay"},
    {53, "Flow-collection"},
    {60, "PIC Peer"},
    {59, "Dynamic-Flow-Capture"},
    {0, nullptr},
};

static const struct tok juniper_ifle_values[] = {
    {59, "Aggregator"},
    {9, "CCC over ATM"},
    {32, "ATM CCC Cell Relay"},
    {26, "CISCO compatible NLPID"},
    {56, "Ethernet over ATM CCC"},
    {41, "Ethernet over ATM LLC"},
    {53, "Ethernet VPLS over ATM LLC"},
    {5, "ATM LLC"},
    {55, "MLPPP over ATM LLC"},
    {3, "ATM NLPID"},
    {61, "PPPoE over ATM LLC"},
    {8, "PPP over FUNI"},
    {7, "PPP over ATM LLC"},
    {6, "PPP over ATM VCMUX"},
    {2, "ATM SNAP"},
    {43, "ATM SNAP TCC"},
    {35, "ATM VCMUX TCC"},
    {4, "ATM VCMUX"},
    {18, "C-HDLC"},
    {25, "C-HDLC CCC"},
    {65, "C-HDLC via dialer"},
    {38, "C-HDLC TCC"},
    {58, "Collector"},
    {33, "Crypto"},
    {14, "Ethernet"},
    {39, "Ethernet CCC"},
    {51, "Extended VLAN VPLS"},
    {62, "PPPoE over Ethernet"},
    {45, "Ethernet TCC"},
    {50, "VLAN VPLS"},
    {49, "VPLS"},
    {42, "Extended VLAN CCC"},
    {47, "Extended VLAN TCC"},
    {13, "FR CCC"},
    {10, "FR NLPID"},
    {54, "FR CCC"},
    {12, "FR PPP"},
    {11, "FR SNAP"},
    {36, "FR TCC"},
    {34, "GGSN"},
    {22, "GRE NULL"},
    {23, "PPP over GRE"},
    {20, "IPIP"},
    {60, "LAPD"},
    {30, "LSI Null"},
    {57, "LT VLAN"},
    {48, "MFR"},
    {29, "MLFR"},
    {28, "MLPPP"},
    {44, "Monitor"},
    {24, "PIMd"},
    {21, "PIM Null"},
    {17, "PPP"},
    {63, "PPPoE"},
    {19, "PPP CCC"},
    {64, ""},
    {37, "PPP TCC"},
    {52, "General Services"},
    {27, "VLAN CCC"},
    {46, "VLAN TCC"},
    {40, "VT"},
    {0, nullptr},
};

struct juniper_cookie_table_t {
    uint32_t pictype;
    uint8_t cookie_len;
    const char *s;
};

static const struct juniper_cookie_table_t juniper_cookie_table[] = {
    {LT_JUNIPER_ATM1, 4, "ATM1"},
    {LT_JUNIPER_ATM2, 8, "ATM2"},
    {LT_JUNIPER_MLPPP, 2, "MLPPP"},
    {LT_JUNIPER_MLFR, 2, "MLFR"},
    {LT_JUNIPER_MFR, 4, "MFR"},
    {LT_JUNIPER_PPPOE, 0, "PPPoE"},
    {LT_JUNIPER_PPPOE_ATM, 0, "PPPoE ATM"},
    {LT_JUNIPER_GGSN, 8, "GGSN"},
    {LT_JUNIPER_MONITOR, 8, "MONITOR"},
    {LT_JUNIPER_SERVICES, 8, "AS"},
    {LT_JUNIPER_ES, 0, "ES"},
    {0, 0, nullptr},
};

struct juniper_l2info_t {
    uint32_t length;   // on-wire bytes left after the header
    uint32_t caplen;   // captured bytes left after the header
    uint32_t pictype;
    uint8_t direction;
    // The header can hold 65535 bytes of extensions, so its length does not
    // fit in 8 bits.
    u_int header_len;
    u_int cookie_len;
    uint8_t cookie_type;
    uint8_t cookie[JUNIPER_COOKIE_STORE];
    uint8_t bundle;
    uint16_t proto;
    uint8_t flags;
};

// ---- guesses --------------------------------------------------------------------------

static int ip_heuristic_guess(const u_char *p, u_int length)
{
    dissect_options *ndo = gndo;

    if (!CAPTURED(p, 1))
        return 0;
    switch (U8(p)) {
    case 0x45: case 0x46: case 0x47: case 0x48: case 0x49: case 0x4a: case 0x4b:
    case 0x4c: case 0x4d: case 0x4e: case 0x4f:
        ip_print(ndo, p, length);
        return 1;
    case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: case 0x65: case 0x66: case 0x67:
    case 0x68: case 0x69: case 0x6a: case 0x6b: case 0x6c: case 0x6d: case 0x6e: case 0x6f:
        ip6_print(ndo, p, length);
        return 1;
    default:
        return 0;
    }
}

static int juniper_ppp_heuristic_guess(const u_char *p, u_int length)
{
    if (!CAPTURED(p, 2))
        return 0;
    switch (BE_U16(p)) {
    case 0x0021: case 0x0023: case 0x003d: case 0x0057: case 0x0281: case 0x0283:
    case 0x8021: case 0x8023: case 0x8057: case 0x8281: case 0xc021: case 0xc023: case 0xc223:
        ppp_print(p, length);
        return 1;
    default:
        return 0;
    }
}

// A TLV value of 1 to 4 bytes as a number: big-endian for types 128 and
// above, little-endian below; -1 for other lengths.
static int64_t juniper_read_tlv_value(const u_char *p, u_int tlv_type, u_int tlv_len)
{
    if (tlv_type < 128) {
        switch (tlv_len) {
        case 1: return U8(p);
        case 2: return LE_U16(p);
        case 3: return LE_U24(p);
        case 4: return LE_U32(p);
        default: return -1;
        }
    }
    switch (tlv_len) {
    case 1: return U8(p);
    case 2: return BE_U16(p);
    case 3: return BE_U24(p);
    case 4: return BE_U32(p);
    default: return -1;
    }
}

// ---- the common header ----------------------------------------------------------------

// Takes `n` bytes off what is left of the frame; false when fewer remain.
static bool juniper_consume(struct juniper_l2info_t *l2info, u_int n)
{
    if (l2info->length < n)
        return false;
    l2info->header_len += n;
    l2info->length -= n;
    l2info->caplen = l2info->caplen > n ? l2info->caplen - n : 0;
    return true;
}

static int juniper_parse_header(const u_char *p, const struct pcap_pkthdr *h, struct juniper_l2info_t *l2info)
{
    dissect_options *ndo = gndo;
    const struct juniper_cookie_table_t *lp;
    u_int jnx_header_len;

    l2info->header_len = 0;
    l2info->cookie_len = 0;
    l2info->cookie_type = 0;
    l2info->bundle = 0;
    l2info->proto = 0;
    for (int i = 0; i < JUNIPER_COOKIE_STORE; i++)
        l2info->cookie[i] = 0;
    l2info->length = h->len;
    l2info->caplen = CAPTURED_LEN(p, h->caplen);

    NEED(p, 4);
    l2info->flags = U8(p + 3);
    l2info->direction = l2info->flags & JUNIPER_BPF_IN;

    if (BE_U24(p) != JUNIPER_MGC_NUMBER) {
        PRINT("no magic-number found!");
        return 0;
    }
    if (ndo->ndo_eflag)
        PRINT("%3s ", tok2str(juniper_direction_values, "---", l2info->direction));

    jnx_header_len = 4;
    if (ndo->ndo_vflag > 1)
        PRINT("\n\tJuniper PCAP Flags [%s]", bittok2str(jnx_flag_values, "none", l2info->flags));

    if (l2info->flags & JUNIPER_BPF_EXT) {
        NEED(p + 4, 2);
        u_int jnx_ext_len = BE_U16(p + 4);
        jnx_header_len += 2;
        const u_char *tptr = p + jnx_header_len;
        if (ndo->ndo_vflag > 1)
            PRINT(", PCAP Extension(s) total length %u", jnx_ext_len);
        NEED(tptr, jnx_ext_len);
        jnx_header_len += jnx_ext_len;

        while (jnx_ext_len > 2) {
            u_int tlv_type = U8(tptr), tlv_len = U8(tptr + 1);
            if (tlv_type == 0 || tlv_len == 0)
                break;
            // A TLV that runs past the extension area ends the walk.
            if (tlv_len + 2 > jnx_ext_len)
                break;
            if (ndo->ndo_vflag > 1)
                PRINT("\n\t  %s Extension TLV #%u, length %u, value ",
                      tok2str(jnx_ext_tlv_values, "Unknown", (int)tlv_type), tlv_type, tlv_len);
            int64_t tlv_value = juniper_read_tlv_value(tptr + 2, tlv_type, tlv_len);
            if (ndo->ndo_vflag > 1 && tlv_value != -1) {
                switch (tlv_type) {
                case JUNIPER_EXT_TLV_IFD_NAME:
                    break;
                case JUNIPER_EXT_TLV_IFD_MEDIATYPE:
                case JUNIPER_EXT_TLV_TTP_IFD_MEDIATYPE:
                    PRINT("%s (%u)", tok2str(juniper_ifmt_values, "Unknown", (int)tlv_value), (u_int)tlv_value);
                    break;
                case JUNIPER_EXT_TLV_IFL_ENCAPS:
                case JUNIPER_EXT_TLV_TTP_IFL_ENCAPS:
                    PRINT("%s (%u)", tok2str(juniper_ifle_values, "Unknown", (int)tlv_value), (u_int)tlv_value);
                    break;
                default:
                    PRINT("%u", (u_int)tlv_value);
                    break;
                }
            }
            tptr += tlv_len + 2;
            jnx_ext_len -= tlv_len + 2;
        }
        if (ndo->ndo_vflag > 1)
            PRINT("\n\t-----original packet-----\n\t");
    }

    if (l2info->flags & JUNIPER_BPF_NO_L2) {
        if (ndo->ndo_eflag)
            PRINT("no-L2-hdr, ");
        // 4 bytes of the card's header stand before the IP packet
        const u_char *ip = p + jnx_header_len + 4;
        NEED(ip, 1);
        u_int iplen = l2info->length > jnx_header_len + 4 ? l2info->length - (jnx_header_len + 4) : 0;
        if (ip_heuristic_guess(ip, iplen) == 0)
            PRINT("no IP-hdr found!");
        l2info->header_len = jnx_header_len + 4;
        return 0;
    }

    if (!juniper_consume(l2info, jnx_header_len))
        goto trunc;
    p += jnx_header_len;

    for (lp = juniper_cookie_table; lp->s != nullptr; lp++) {
        if (lp->pictype != l2info->pictype)
            continue;
        NEED(p, 1);
        l2info->cookie_len = lp->cookie_len;
        switch (U8(p)) {
        case LS_COOKIE_ID:
            l2info->cookie_type = LS_COOKIE_ID;
            l2info->cookie_len += 2;
            break;
        case AS_COOKIE_ID:
            l2info->cookie_type = AS_COOKIE_ID;
            l2info->cookie_len = 8;
            break;
        default:
            l2info->bundle = l2info->cookie[0];
            break;
        }
        if (l2info->pictype == LT_JUNIPER_MFR && (U8(p) & MFR_BE_MASK) == MFR_BE_MASK)
            l2info->cookie_len = 0;  // a member link: no cookie

        if (!juniper_consume(l2info, l2info->cookie_len))
            goto trunc;
        if (ndo->ndo_eflag)
            PRINT("%s-PIC, cookie-len %u", lp->s, l2info->cookie_len);
        if (l2info->cookie_len > 0) {
            NEED(p, l2info->cookie_len);
            if (ndo->ndo_eflag)
                PRINT(", cookie 0x");
            for (u_int idx = 0; idx < l2info->cookie_len; idx++) {
                if (idx < JUNIPER_COOKIE_STORE)
                    l2info->cookie[idx] = U8(p + idx);
                if (ndo->ndo_eflag)
                    PRINT("%02x", U8(p + idx));
            }
        }
        if (ndo->ndo_eflag)
            PRINT(": ");
        NEED(p + l2info->cookie_len, 2);
        l2info->proto = BE_U16(p + l2info->cookie_len);
        break;
    }
    p += l2info->cookie_len;

    switch (l2info->pictype) {
    case LT_JUNIPER_MLPPP:
        switch (l2info->cookie_type) {
        case LS_COOKIE_ID:
            l2info->bundle = l2info->cookie[1];
            break;
        case AS_COOKIE_ID:
            l2info->bundle = (uint8_t)((BE_U16(&l2info->cookie[6]) >> 3) & 0xfff);
            l2info->proto = l2info->cookie[5] & JUNIPER_LSQ_L3_PROTO_MASK;
            break;
        default:
            l2info->bundle = l2info->cookie[0];
            break;
        }
        break;
    case LT_JUNIPER_MLFR:
        switch (l2info->cookie_type) {
        case LS_COOKIE_ID:
            l2info->bundle = l2info->cookie[1];
            NEED(p, 2);
            l2info->proto = BE_U16(p);
            if (!juniper_consume(l2info, 2))
                goto trunc;
            break;
        case AS_COOKIE_ID:
            l2info->bundle = (uint8_t)((BE_U16(&l2info->cookie[6]) >> 3) & 0xfff);
            l2info->proto = l2info->cookie[5] & JUNIPER_LSQ_L3_PROTO_MASK;
            break;
        default:
            l2info->bundle = l2info->cookie[0];
            if (!juniper_consume(l2info, 2))
                goto trunc;
            break;
        }
        break;
    case LT_JUNIPER_MFR:
        switch (l2info->cookie_type) {
        case LS_COOKIE_ID:
            l2info->bundle = l2info->cookie[1];
            NEED(p, 2);
            l2info->proto = BE_U16(p);
            if (!juniper_consume(l2info, 2))
                goto trunc;
            break;
        case AS_COOKIE_ID:
            l2info->bundle = (uint8_t)((BE_U16(&l2info->cookie[6]) >> 3) & 0xfff);
            l2info->proto = l2info->cookie[5] & JUNIPER_LSQ_L3_PROTO_MASK;
            break;
        default:
            l2info->bundle = l2info->cookie[0];
            break;
        }
        break;
    case LT_JUNIPER_ATM2: {
        NEED(p, 4);
        if (l2info->cookie[7] & ATM2_PKT_TYPE_MASK) {
            uint32_t control_word = BE_U32(p);
            switch (control_word) {
            case 0:           // zero control word
            case 0x08000000:  // older control word
            case 0x08380000:  // control word with the cell length (56)
                if (!juniper_consume(l2info, 4))
                    goto trunc;
                break;
            default:
                break;
            }
            if (ndo->ndo_eflag)
                PRINT("control-word 0x%08x ", control_word);
        }
        break;
    }
    case LT_JUNIPER_GGSN:
    case LT_JUNIPER_ATM1:
    case LT_JUNIPER_ETHER:
    case LT_JUNIPER_PPP:
    case LT_JUNIPER_FRELAY:
    case LT_JUNIPER_CHDLC:
        break;
    default:
        PRINT("Unknown Juniper DLT_ type %u: ", l2info->pictype);
        break;
    }

    if (ndo->ndo_eflag > 1)
        PRINT("hlen %u, proto 0x%04x, ", l2info->header_len, l2info->proto);
    return 1;

trunc:
    PRINT("[|juniper_hdr], length %u", h->len);
    return 0;
}

// The frame after the header, with its lengths.
#define JUNIPER_BODY(p, l2info) ((p) + (l2info).header_len)

// ---- entries ---------------------------------------------------------------------------

u_int juniper_es_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_ES;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    // IPsec header: SA index, TTL, type, SPI, tunnel source and destination.
    NEED(p, 4);
    {
        u_int sa_index = BE_U16(p), ttl = U8(p + 2), type = U8(p + 3);
        switch (type) {
        case 1:
        case 2:
            // bundled: the packet itself starts here
            if (ndo->ndo_eflag)
                PRINT("ES SA, index %u, ttl %u type %s (%u), length %u\n", sa_index, ttl,
                      tok2str(juniper_ipsec_type_values, "Unknown", (int)type), type, l2info.length);
            ip_print(ndo, p, l2info.length);
            break;
        case 3:
        case 4:
        case 5: {
            // The 16-byte header stands before the packet: skip it, and show
            // the SPI and the tunnel end points it carries.
            NEED(p, 16);
            if (l2info.length < 16)
                goto trunc;
            if (ndo->ndo_eflag) {
                PRINT("ES SA, index %u, ttl %u type %s (%u), spi %u, Tunnel %s > ", sa_index, ttl,
                      tok2str(juniper_ipsec_type_values, "Unknown", (int)type), type, BE_U32(p + 4),
                      getname(p + 8));
                PRINT("%s, length %u\n", getname(p + 12), l2info.length - 16);
            }
            ip_print(ndo, p + 16, l2info.length - 16);
            break;
        }
        default:
            PRINT("ES Invalid type %u, length %u", type, l2info.length);
            break;
        }
    }
    return l2info.header_len;

trunc:
    PRINT("[|juniper_hdr], length %u", h->len);
    return l2info.header_len;
}

u_int juniper_monitor_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_MONITOR;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    // The 8-byte monitoring header is the card's cookie (as GGSN's is); the
    // IP packet follows it.
    if (ndo->ndo_eflag)
        PRINT("service-id %u, iif %u, pkt-type %u: ", BE_U32(&l2info.cookie[4]), BE_U16(&l2info.cookie[2]),
              l2info.cookie[0]);
    ip_heuristic_guess(p, l2info.length);
    return l2info.header_len;
}

u_int juniper_services_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_SERVICES;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    // The 8-byte services header is the card's cookie, as for the monitor.
    if (ndo->ndo_eflag)
        PRINT("service-id %u flags 0x%02x service-set-id 0x%04x iif %u: ", l2info.cookie[0], l2info.cookie[1],
              BE_U16(&l2info.cookie[2]), BE_U24(&l2info.cookie[5]));
    ip_heuristic_guess(p, l2info.length);
    return l2info.header_len;
}

u_int juniper_pppoe_print(const struct pcap_pkthdr *h, const u_char *p)
{
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_PPPOE;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);
    ether_print(gndo, p, l2info.length, CAPTURED_LEN(p, l2info.length), nullptr, nullptr);
    return l2info.header_len;
}

u_int juniper_ether_print(const struct pcap_pkthdr *h, const u_char *p)
{
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_ETHER;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);
    ether_print(gndo, p, l2info.length, CAPTURED_LEN(p, l2info.length), nullptr, nullptr);
    return l2info.header_len;
}

u_int juniper_ppp_print(const struct pcap_pkthdr *h, const u_char *p)
{
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_PPP;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);
    ppp_print(p, l2info.length);
    return l2info.header_len;
}

u_int juniper_frelay_print(const struct pcap_pkthdr *h, const u_char *p)
{
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_FRELAY;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);
    fr_print(p, l2info.length);
    return l2info.header_len;
}

u_int juniper_chdlc_print(const struct pcap_pkthdr *h, const u_char *p)
{
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_CHDLC;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);
    chdlc_print(p, l2info.length);
    return l2info.header_len;
}

u_int juniper_pppoe_atm_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_PPPOE_ATM;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    NEED(p, 2);
    if (l2info.length < 2)
        goto trunc;
    {
        u_short extracted_ethertype = BE_U16(p);
        const u_char *q = p + 2;
        u_int qlen = l2info.length - 2;
        if (ethertype_print(ndo, extracted_ethertype, q, qlen, CAPTURED_LEN(q, qlen)) == 0)
            PRINT("unknown ethertype 0x%04x", extracted_ethertype);
    }
    return l2info.header_len;

trunc:
    PRINT("[|juniper_hdr], length %u", h->len);
    return l2info.header_len;
}

u_int juniper_mlppp_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_MLPPP;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;

    // No Bundle-ID for a frame taken on a member link: its cookie reads
    // like a protocol.
    u_int cookie16 = BE_U16(l2info.cookie);
    if (ndo->ndo_eflag && cookie16 != 0x0023 && cookie16 != 0xff03)
        PRINT("Bundle-ID %u: ", l2info.bundle);

    p = JUNIPER_BODY(p, l2info);
    switch (l2info.proto) {
    case JUNIPER_LSQ_L3_PROTO_IPV4:
        // IP to the routing engine has no cookie: this is IS-IS over PPP
        if (l2info.cookie[4] == (JUNIPER_LSQ_COOKIE_RE | JUNIPER_LSQ_COOKIE_DIR))
            ppp_print(p, l2info.length);
        else
            ip_print(ndo, p, l2info.length);
        return l2info.header_len;
    case JUNIPER_LSQ_L3_PROTO_IPV6:
        ip6_print(ndo, p, l2info.length);
        return l2info.header_len;
    case JUNIPER_LSQ_L3_PROTO_MPLS:
        mpls_print(p, l2info.length);
        return l2info.header_len;
    case JUNIPER_LSQ_L3_PROTO_ISO:
        isoclns_print(p, l2info.length, CAPTURED_LEN(p, l2info.length));
        return l2info.header_len;
    default:
        break;
    }

    switch (cookie16) {
    case 0x0023:  // PPP OSI: the cookie was the protocol field
        ppp_print(p - 2, l2info.length + 2);
        break;
    default:
        ppp_print(p, l2info.length);
        break;
    }
    return l2info.header_len;
}

u_int juniper_mfr_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_MFR;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    if (l2info.cookie_len == 0) {  // member link
        mfr_print(p, l2info.length);
        return l2info.header_len;
    }
    if (l2info.cookie_len == AS_PIC_COOKIE_LEN) {
        switch (l2info.proto) {
        case JUNIPER_LSQ_L3_PROTO_IPV4:
            ip_print(ndo, p, l2info.length);
            break;
        case JUNIPER_LSQ_L3_PROTO_IPV6:
            ip6_print(ndo, p, l2info.length);
            break;
        case JUNIPER_LSQ_L3_PROTO_MPLS:
            mpls_print(p, l2info.length);
            break;
        case JUNIPER_LSQ_L3_PROTO_ISO:
            isoclns_print(p, l2info.length, CAPTURED_LEN(p, l2info.length));
            break;
        default:
            break;
        }
        return l2info.header_len;
    }

    if (ndo->ndo_eflag && BE_U32(l2info.cookie) != 1)
        PRINT("Bundle-ID %u, ", l2info.bundle);
    switch (l2info.proto) {
    case 0xfefe:
        if (l2info.length >= 1)
            isoclns_print(p + 1, l2info.length - 1, CAPTURED_LEN(p + 1, l2info.length - 1));
        break;
    case 0x0308:
    case 0x038e:
    case 0x03cc:
        // from the NLPID byte, which the protocol field's second byte is
        isoclns_print(p - 1, l2info.length + 1, CAPTURED_LEN(p - 1, l2info.length + 1));
        break;
    default:
        PRINT("unknown protocol 0x%04x, length %u", l2info.proto, l2info.length);
        break;
    }
    return l2info.header_len;
}

u_int juniper_mlfr_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_MLFR;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    if (ndo->ndo_eflag && BE_U32(l2info.cookie) != 1)
        PRINT("Bundle-ID %u, ", l2info.bundle);
    switch (l2info.proto) {
    case 0x0003:
    case 0x0300:
        isoclns_print(p, l2info.length, CAPTURED_LEN(p, l2info.length));
        break;
    case 0x0308:
    case 0x038e:
    case 0x03cc:
        isoclns_print(p - 1, l2info.length + 1, CAPTURED_LEN(p - 1, l2info.length + 1));
        break;
    default:
        PRINT("unknown protocol 0x%04x, length %u", l2info.proto, l2info.length);
        break;
    }
    return l2info.header_len;
}

// The LLC attempt the ATM cards share: true when the LLC printer took it.
static bool juniper_atm_llc(const u_char *p, u_int length)
{
    if (!CAPTURED(p, 3))
        return false;
    uint32_t first3 = BE_U24(p);
    if (first3 != 0xfefe03 && first3 != 0xaaaa03)
        return false;
    u_short extracted_ethertype = 0;
    return llc_print(p, length, CAPTURED_LEN(p, length), nullptr, nullptr, &extracted_ethertype) != 0;
}

// Cisco-style NLPID encapsulation: a 0x03 byte before the NLPID.
static bool juniper_atm_nlpid(const u_char *p, u_int length)
{
    if (!CAPTURED(p, 1) || U8(p) != 0x03 || length < 1)
        return false;
    isoclns_print(p + 1, length - 1, CAPTURED_LEN(p + 1, length - 1));
    return true;
}

u_int juniper_atm1_print(const struct pcap_pkthdr *h, const u_char *p)
{
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_ATM1;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    if (l2info.cookie[0] == 0x80) {  // OAM cell
        oam_print(p, l2info.length, 0);
        return l2info.header_len;
    }
    if (juniper_atm_llc(p, l2info.length))
        return l2info.header_len;
    if (juniper_atm_nlpid(p, l2info.length))
        return l2info.header_len;
    ip_heuristic_guess(p, l2info.length);  // last try: VC-multiplexed
    return l2info.header_len;
}

u_int juniper_atm2_print(const struct pcap_pkthdr *h, const u_char *p)
{
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_ATM2;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    if (l2info.cookie[7] & ATM2_PKT_TYPE_MASK) {  // OAM cell
        oam_print(p, l2info.length, 0);
        return l2info.header_len;
    }
    if (juniper_atm_llc(p, l2info.length))
        return l2info.header_len;
    if (l2info.direction != JUNIPER_BPF_IN && (BE_U32(l2info.cookie) & ATM2_GAP_COUNT_MASK)) {
        // Ethernet over RFC 1483
        ether_print(gndo, p, l2info.length, CAPTURED_LEN(p, l2info.length), nullptr, nullptr);
        return l2info.header_len;
    }
    if (juniper_atm_nlpid(p, l2info.length))
        return l2info.header_len;
    if (juniper_ppp_heuristic_guess(p, l2info.length))
        return l2info.header_len;
    ip_heuristic_guess(p, l2info.length);
    return l2info.header_len;
}

u_int juniper_ggsn_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    struct juniper_l2info_t l2info;

    l2info.pictype = LT_JUNIPER_GGSN;
    if (juniper_parse_header(p, h, &l2info) == 0)
        return l2info.header_len;
    p = JUNIPER_BODY(p, l2info);

    // The GGSN header is the cookie: protocol, then the VLAN id.
    u_int proto = l2info.cookie[2], vlan = BE_U16(&l2info.cookie[4]);
    if (ndo->ndo_eflag)
        PRINT("proto %s (%u), vlan %u: ", tok2str(juniper_protocol_values, "Unknown", (int)proto), proto, vlan);
    switch (proto) {
    case 2:
        ip_print(ndo, p, l2info.length);
        break;
    case 6:
        ip6_print(ndo, p, l2info.length);
        break;
    default:
        if (!ndo->ndo_eflag)
            PRINT("unknown GGSN proto (%u)", proto);
        break;
    }
    return l2info.header_len;
}
