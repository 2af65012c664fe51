// OpenFlow switch-control messages over TCP: the common header of every
// version, and the messages and structures of version 1.0.
//
// Every printer takes the current position and the end of the TCP payload,
// and returns the position after what it printed, or the end after
// " [|openflow]" when bytes were not captured.
#include <inttypes.h>

#include "interface.h"

#define OF_HEADER_LEN 8
#define OF_VERSION_1_0 0x01

#define OFPT_HELLO 0
#define OFPT_ERROR 1
#define OFPT_ECHO_REQUEST 2
#define OFPT_ECHO_REPLY 3
#define OFPT_VENDOR 4
#define OFPT_FEATURES_REQUEST 5
#define OFPT_FEATURES_REPLY 6
#define OFPT_GET_CONFIG_REQUEST 7
#define OFPT_GET_CONFIG_REPLY 8
#define OFPT_SET_CONFIG 9
#define OFPT_PACKET_IN 10
#define OFPT_FLOW_REMOVED 11
#define OFPT_PORT_STATUS 12
#define OFPT_PACKET_OUT 13
#define OFPT_FLOW_MOD 14
#define OFPT_PORT_MOD 15
#define OFPT_STATS_REQUEST 16
#define OFPT_STATS_REPLY 17
#define OFPT_BARRIER_REQUEST 18
#define OFPT_BARRIER_REPLY 19
#define OFPT_QUEUE_GET_CONFIG_REQUEST 20
#define OFPT_QUEUE_GET_CONFIG_REPLY 21

#define OFPP_CONTROLLER 0xfffd

#define OFPAT_OUTPUT 0x0000
#define OFPAT_SET_VLAN_VID 0x0001
#define OFPAT_SET_VLAN_PCP 0x0002
#define OFPAT_STRIP_VLAN 0x0003
#define OFPAT_SET_DL_SRC 0x0004
#define OFPAT_SET_DL_DST 0x0005
#define OFPAT_SET_NW_SRC 0x0006
#define OFPAT_SET_NW_DST 0x0007
#define OFPAT_SET_NW_TOS 0x0008
#define OFPAT_SET_TP_SRC 0x0009
#define OFPAT_SET_TP_DST 0x000a
#define OFPAT_ENQUEUE 0x000b
#define OFPAT_VENDOR 0xffff

#define OFPFW_IN_PORT (1U << 0)
#define OFPFW_DL_VLAN (1U << 1)
#define OFPFW_DL_SRC (1U << 2)
#define OFPFW_DL_DST (1U << 3)
#define OFPFW_DL_TYPE (1U << 4)
#define OFPFW_NW_PROTO (1U << 5)
#define OFPFW_TP_SRC (1U << 6)
#define OFPFW_TP_DST (1U << 7)
#define OFPFW_NW_SRC_SHIFT 8
#define OFPFW_NW_DST_SHIFT 14
#define OFPFW_DL_VLAN_PCP (1U << 20)
#define OFPFW_NW_TOS (1U << 21)
#define OFPFW_U 0xffc00000U

#define OFPQT_NONE 0
#define OFPQT_MIN_RATE 1

#define OFPST_DESC 0
#define OFPST_FLOW 1
#define OFPST_AGGREGATE 2
#define OFPST_TABLE 3
#define OFPST_PORT 4
#define OFPST_QUEUE 5
#define OFPST_VENDOR 0xffff

#define OF_MATCH_LEN 40
#define OF_PHY_PORT_LEN 48
#define OF_FLOW_STATS_LEN 88
#define OF_TABLE_STATS_LEN 64
#define OF_PORT_STATS_LEN 104
#define OF_QUEUE_STATS_LEN 32
#define OF_DESC_STATS_LEN 1056
#define OF_AGGREGATE_STATS_LEN 24

static const char tstr[] = " [|openflow]";
static const char cstr[] = " (corrupt)";

static const struct tok ofpt_str[] = {
    {OFPT_HELLO, "HELLO"},
    {OFPT_ERROR, "ERROR"},
    {OFPT_ECHO_REQUEST, "ECHO_REQUEST"},
    {OFPT_ECHO_REPLY, "ECHO_REPLY"},
    {OFPT_VENDOR, "VENDOR"},
    {OFPT_FEATURES_REQUEST, "FEATURES_REQUEST"},
    {OFPT_FEATURES_REPLY, "FEATURES_REPLY"},
    {OFPT_GET_CONFIG_REQUEST, "GET_CONFIG_REQUEST"},
    {OFPT_GET_CONFIG_REPLY, "GET_CONFIG_REPLY"},
    {OFPT_SET_CONFIG, "SET_CONFIG"},
    {OFPT_PACKET_IN, "PACKET_IN"},
    {OFPT_FLOW_REMOVED, "FLOW_REMOVED"},
    {OFPT_PORT_STATUS, "PORT_STATUS"},
    {OFPT_PACKET_OUT, "PACKET_OUT"},
    {OFPT_FLOW_MOD, "FLOW_MOD"},
    {OFPT_PORT_MOD, "PORT_MOD"},
    {OFPT_STATS_REQUEST, "STATS_REQUEST"},
    {OFPT_STATS_REPLY, "STATS_REPLY"},
    {OFPT_BARRIER_REQUEST, "BARRIER_REQUEST"},
    {OFPT_BARRIER_REPLY, "BARRIER_REPLY"},
    {OFPT_QUEUE_GET_CONFIG_REQUEST, "QUEUE_GET_CONFIG_REQUEST"},
    {OFPT_QUEUE_GET_CONFIG_REPLY, "QUEUE_GET_CONFIG_REPLY"},
    {0, nullptr},
};

static const struct tok ofpp_str[] = {
    {0xff00, "MAX"},
    {0xfff8, "IN_PORT"},
    {0xfff9, "TABLE"},
    {0xfffa, "NORMAL"},
    {0xfffb, "FLOOD"},
    {0xfffc, "ALL"},
    {0xfffd, "CONTROLLER"},
    {0xfffe, "LOCAL"},
    {0xffff, "NONE"},
    {0, nullptr},
};

static const struct tok ofppc_bm[] = {
    {1 << 0, "PORT_DOWN"},
    {1 << 1, "NO_STP"},
    {1 << 2, "NO_RECV"},
    {1 << 3, "NO_RECV_STP"},
    {1 << 4, "NO_FLOOD"},
    {1 << 5, "NO_FWD"},
    {1 << 6, "NO_PACKET_IN"},
    {0, nullptr},
};
#define OFPPC_U 0xffffff80U

#define OFPPS_LINK_DOWN 1U
#define OFPPS_STP_MASK 0x300U
static const struct tok ofpps_stp_str[] = {
    {0x000, "STP_LISTEN"},
    {0x100, "STP_LEARN"},
    {0x200, "STP_FORWARD"},
    {0x300, "STP_BLOCK"},
    {0, nullptr},
};
#define OFPPS_U 0xfffffcfeU

static const struct tok ofppf_bm[] = {
    {1 << 0, "10MB_HD"},
    {1 << 1, "10MB_FD"},
    {1 << 2, "100MB_HD"},
    {1 << 3, "100MB_FD"},
    {1 << 4, "1GB_HD"},
    {1 << 5, "1GB_FD"},
    {1 << 6, "10GB_FD"},
    {1 << 7, "COPPER"},
    {1 << 8, "FIBER"},
    {1 << 9, "AUTONEG"},
    {1 << 10, "PAUSE"},
    {1 << 11, "PAUSE_ASYM"},
    {0, nullptr},
};
#define OFPPF_U 0xfffff000U

static const struct tok ofpqt_str[] = {
    {OFPQT_NONE, "NONE"},
    {OFPQT_MIN_RATE, "MIN_RATE"},
    {0, nullptr},
};

static const struct tok ofpfw_bm[] = {
    {1 << 0, "IN_PORT"},
    {1 << 1, "DL_VLAN"},
    {1 << 2, "DL_SRC"},
    {1 << 3, "DL_DST"},
    {1 << 4, "DL_TYPE"},
    {1 << 5, "NW_PROTO"},
    {1 << 6, "TP_SRC"},
    {1 << 7, "TP_DST"},
    {1 << 20, "DL_VLAN_PCP"},
    {1 << 21, "NW_TOS"},
    {0, nullptr},
};

static const struct tok ofpat_str[] = {
    {OFPAT_OUTPUT, "OUTPUT"},
    {OFPAT_SET_VLAN_VID, "SET_VLAN_VID"},
    {OFPAT_SET_VLAN_PCP, "SET_VLAN_PCP"},
    {OFPAT_STRIP_VLAN, "STRIP_VLAN"},
    {OFPAT_SET_DL_SRC, "SET_DL_SRC"},
    {OFPAT_SET_DL_DST, "SET_DL_DST"},
    {OFPAT_SET_NW_SRC, "SET_NW_SRC"},
    {OFPAT_SET_NW_DST, "SET_NW_DST"},
    {OFPAT_SET_NW_TOS, "SET_NW_TOS"},
    {OFPAT_SET_TP_SRC, "SET_TP_SRC"},
    {OFPAT_SET_TP_DST, "SET_TP_DST"},
    {OFPAT_ENQUEUE, "ENQUEUE"},
    {OFPAT_VENDOR, "VENDOR"},
    {0, nullptr},
};

static const struct tok ofpat_bm[] = {
    {1 << OFPAT_OUTPUT, "OUTPUT"},
    {1 << OFPAT_SET_VLAN_VID, "SET_VLAN_VID"},
    {1 << OFPAT_SET_VLAN_PCP, "SET_VLAN_PCP"},
    {1 << OFPAT_STRIP_VLAN, "STRIP_VLAN"},
    {1 << OFPAT_SET_DL_SRC, "SET_DL_SRC"},
    {1 << OFPAT_SET_DL_DST, "SET_DL_DST"},
    {1 << OFPAT_SET_NW_SRC, "SET_NW_SRC"},
    {1 << OFPAT_SET_NW_DST, "SET_NW_DST"},
    {1 << OFPAT_SET_NW_TOS, "SET_NW_TOS"},
    {1 << OFPAT_SET_TP_SRC, "SET_TP_SRC"},
    {1 << OFPAT_SET_TP_DST, "SET_TP_DST"},
    {1 << OFPAT_ENQUEUE, "ENQUEUE"},
    {0, nullptr},
};
#define OFPAT_U 0xfffff000U

static const struct tok ofp_capabilities_bm[] = {
    {1 << 0, "FLOW_STATS"},
    {1 << 1, "TABLE_STATS"},
    {1 << 2, "PORT_STATS"},
    {1 << 3, "STP"},
    {1 << 4, "RESERVED"},
    {1 << 5, "IP_REASM"},
    {1 << 6, "QUEUE_STATS"},
    {1 << 7, "ARP_MATCH_IP"},
    {0, nullptr},
};
#define OFPCAP_U 0xffffff10U

static const struct tok ofp_config_str[] = {
    {0, "FRAG_NORMAL"},
    {1, "FRAG_DROP"},
    {2, "FRAG_REASM"},
    {0, nullptr},
};

static const struct tok ofpfc_str[] = {
    {0, "ADD"},
    {1, "MODIFY"},
    {2, "MODIFY_STRICT"},
    {3, "DELETE"},
    {4, "DELETE_STRICT"},
    {0, nullptr},
};

static const struct tok bufferid_str[] = {
    {(int)0xffffffff, "NONE"},
    {0, nullptr},
};

static const struct tok ofpff_bm[] = {
    {1 << 0, "SEND_FLOW_REM"},
    {1 << 1, "CHECK_OVERLAP"},
    {1 << 2, "EMERG"},
    {0, nullptr},
};
#define OFPFF_U 0xfffffff8U

static const struct tok ofpst_str[] = {
    {OFPST_DESC, "DESC"},
    {OFPST_FLOW, "FLOW"},
    {OFPST_AGGREGATE, "AGGREGATE"},
    {OFPST_TABLE, "TABLE"},
    {OFPST_PORT, "PORT"},
    {OFPST_QUEUE, "QUEUE"},
    {OFPST_VENDOR, "VENDOR"},
    {0, nullptr},
};

static const struct tok ofppr_str[] = {
    {0, "ADD"},
    {1, "DELETE"},
    {2, "MODIFY"},
    {0, nullptr},
};

static const struct tok ofpr_str[] = {
    {0, "NO_MATCH"},
    {1, "ACTION"},
    {0, nullptr},
};

static const struct tok ofprr_str[] = {
    {0, "IDLE_TIMEOUT"},
    {1, "HARD_TIMEOUT"},
    {2, "DELETE"},
    {0, nullptr},
};

static const struct tok ofpet_str[] = {
    {0, "HELLO_FAILED"},
    {1, "BAD_REQUEST"},
    {2, "BAD_ACTION"},
    {3, "FLOW_MOD_FAILED"},
    {4, "PORT_MOD_FAILED"},
    {5, "QUEUE_OP_FAILED"},
    {0, nullptr},
};

static const struct tok ofphfc_str[] = {
    {0, "INCOMPATIBLE"},
    {1, "EPERM"},
    {0, nullptr},
};

static const struct tok ofpbrc_str[] = {
    {0, "BAD_VERSION"},
    {1, "BAD_TYPE"},
    {2, "BAD_STAT"},
    {3, "BAD_VENDOR"},
    {4, "BAD_SUBTYPE"},
    {5, "EPERM"},
    {6, "BAD_LEN"},
    {7, "BUFFER_EMPTY"},
    {8, "BUFFER_UNKNOWN"},
    {0, nullptr},
};

static const struct tok ofpbac_str[] = {
    {0, "BAD_TYPE"},
    {1, "BAD_LEN"},
    {2, "BAD_VENDOR"},
    {3, "BAD_VENDOR_TYPE"},
    {4, "BAD_OUT_PORT"},
    {5, "BAD_ARGUMENT"},
    {6, "EPERM"},
    {7, "TOO_MANY"},
    {8, "BAD_QUEUE"},
    {0, nullptr},
};

static const struct tok ofpfmfc_str[] = {
    {0, "ALL_TABLES_FULL"},
    {1, "OVERLAP"},
    {2, "EPERM"},
    {3, "BAD_EMERG_TIMEOUT"},
    {4, "BAD_COMMAND"},
    {5, "UNSUPPORTED"},
    {0, nullptr},
};

static const struct tok ofppmfc_str[] = {
    {0, "BAD_PORT"},
    {1, "BAD_HW_ADDR"},
    {0, nullptr},
};

static const struct tok ofpqofc_str[] = {
    {0, "BAD_PORT"},
    {1, "BAD_QUEUE"},
    {2, "EPERM"},
    {0, nullptr},
};

static const struct tok empty_str[] = {
    {0, nullptr},
};

// Error codes by error type (types 0 to 5).
static const struct tok *const of10_error_codes[] = {
    ofphfc_str, ofpbrc_str, ofpbac_str, ofpfmfc_str, ofppmfc_str, ofpqofc_str,
};

static const struct tok tableid_str[] = {
    {254, "EMERG"},
    {255, "ALL"},
    {0, nullptr},
};

static const struct tok ofpq_str[] = {
    {(int)0xffffffff, "ALL"},
    {0, nullptr},
};

static const struct tok ofpsf_reply_bm[] = {
    {1 << 0, "MORE"},
    {0, nullptr},
};
#define OFPSF_REPLY_U 0xfffffffeU

static const char *vlan_str(uint16_t vid)
{
    static char buf[sizeof("65535 (bogus)")];

    if (vid == 0xffff)
        return "NONE";
    if (vid >= 1 && vid <= 4094)
        snprintf(buf, sizeof(buf), "%u", vid);
    else
        snprintf(buf, sizeof(buf), "%u (bogus)", vid);
    return buf;
}

static const char *pcp_str(uint8_t pcp)
{
    static char buf[sizeof("255 (bogus)")];

    if (pcp <= 7)
        snprintf(buf, sizeof(buf), "%u", pcp);
    else
        snprintf(buf, sizeof(buf), "%u (bogus)", pcp);
    return buf;
}

static const char *port_str(uint16_t port)
{
    return tok2str(ofpp_str, "%u", port);
}

// " (NAME, NAME)" for the named bits of v, and " (bogus)" for undefined bits u.
static void of10_bitmap_print(const struct tok *t, uint32_t v, uint32_t u)
{
    const char *sep = " (";

    if (v == 0)
        return;
    for (; t->s != nullptr; t++) {
        if (v & (uint32_t)t->v) {
            PRINT("%s%s", sep, t->s);
            sep = ", ";
        }
    }
    PRINT("%s", v & u ? ") (bogus)" : ")");
}

// The port state word: the LINK_DOWN flag and the two-bit STP state, which
// is named as a value (it is not a set of bits).
static void of10_port_state_print(uint32_t v)
{
    const char *sep = " (";

    if (v == 0)
        return;
    if (v & OFPPS_LINK_DOWN) {
        PRINT("%sLINK_DOWN", sep);
        sep = ", ";
    }
    if (v & OFPPS_STP_MASK)
        PRINT("%s%s", sep, tok2str(ofpps_stp_str, "", (int)(v & OFPPS_STP_MASK)));
    PRINT("%s", v & OFPPS_U ? ") (bogus)" : ")");
}

static const u_char *of10_corrupt(const u_char *cp, const u_char *ep, u_int len)
{
    PRINT("%s", cstr);
    if (!CAPTURED(cp, len)) {
        PRINT("%s", tstr);
        return ep;
    }
    return cp + len;
}

static const u_char *of10_data_print(const u_char *cp, const u_char *ep, u_int len)
{
    if (len == 0)
        return cp;
    PRINT("\n\t data (%u octets)", len);
    NEED(cp, len);
    if (gndo->ndo_vflag >= 2)
        hex_and_ascii_print("\n\t  ", cp, len);
    return cp + len;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_vendor_data_print(const u_char *cp, const u_char *ep, u_int len)
{
    if (len < 4)
        return of10_corrupt(cp, ep, len);
    NEED(cp, 4);
    PRINT(", vendor 0x%08x", BE_U32(cp));
    return of10_data_print(cp + 4, ep, len - 4);
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_packet_data_print(const u_char *cp, const u_char *ep, u_int len)
{
    if (len == 0)
        return cp;
    PRINT("\n\t data (%u octets)", len);
    NEED(cp, len);
    if (gndo->ndo_vflag >= 3) {
        // The inner frame may cut the end of captured data to its own end;
        // later messages of this segment need it back.
        const u_char *snapend = gndo->ndo_snapend;
        gndo->ndo_vflag -= 3;
        PRINT(", frame decoding below\n");
        ether_print(gndo, cp, len, len, nullptr, nullptr);
        gndo->ndo_vflag += 3;
        gndo->ndo_snapend = snapend;
    }
    return cp + len;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_match_print(const char *pfx, const u_char *cp, const u_char *ep)
{
    uint32_t wildcards;
    uint16_t dl_type = 0;
    uint8_t nw_proto = 0;
    u_int nw_bits;

    NEED(cp, 4);
    wildcards = BE_U32(cp);
    if (wildcards & OFPFW_U)
        PRINT("%swildcards 0x%08x (bogus)", pfx, wildcards);
    NEED(cp + 4, 2);
    if (!(wildcards & OFPFW_IN_PORT))
        PRINT("%smatch in_port %s", pfx, port_str(BE_U16(cp + 4)));
    NEED(cp + 6, 6);
    if (!(wildcards & OFPFW_DL_SRC))
        PRINT("%smatch dl_src %s", pfx, etheraddr_string(cp + 6));
    NEED(cp + 12, 6);
    if (!(wildcards & OFPFW_DL_DST))
        PRINT("%smatch dl_dst %s", pfx, etheraddr_string(cp + 12));
    NEED(cp + 18, 2);
    if (!(wildcards & OFPFW_DL_VLAN))
        PRINT("%smatch dl_vlan %s", pfx, vlan_str(BE_U16(cp + 18)));
    NEED(cp + 20, 1);
    if (!(wildcards & OFPFW_DL_VLAN_PCP))
        PRINT("%smatch dl_vlan_pcp %s", pfx, pcp_str(U8(cp + 20)));
    NEED(cp + 21, 1);  // pad
    NEED(cp + 22, 2);
    dl_type = BE_U16(cp + 22);
    if (!(wildcards & OFPFW_DL_TYPE))
        PRINT("%smatch dl_type 0x%04x", pfx, dl_type);
    NEED(cp + 24, 1);
    if (!(wildcards & OFPFW_NW_TOS))
        PRINT("%smatch nw_tos 0x%02x", pfx, U8(cp + 24));
    NEED(cp + 25, 1);
    nw_proto = U8(cp + 25);
    if (!(wildcards & OFPFW_NW_PROTO))
        PRINT("%smatch %s %u", pfx,
              !(wildcards & OFPFW_DL_TYPE) && dl_type == 0x0806 ? "arp_opcode" : "nw_proto",
              nw_proto);
    NEED(cp + 26, 2);  // pad
    NEED(cp + 28, 4);
    nw_bits = (wildcards >> OFPFW_NW_SRC_SHIFT) & 0x3f;
    if (nw_bits < 32)
        PRINT("%smatch nw_src %s/%u", pfx, ipaddr_string(cp + 28), 32 - nw_bits);
    NEED(cp + 32, 4);
    nw_bits = (wildcards >> OFPFW_NW_DST_SHIFT) & 0x3f;
    if (nw_bits < 32)
        PRINT("%smatch nw_dst %s/%u", pfx, ipaddr_string(cp + 32), 32 - nw_bits);
    {
        bool icmp = !(wildcards & OFPFW_DL_TYPE) && dl_type == 0x0800 &&
                    !(wildcards & OFPFW_NW_PROTO) && nw_proto == 1;
        NEED(cp + 36, 2);
        if (!(wildcards & OFPFW_TP_SRC))
            PRINT("%smatch %s %u", pfx, icmp ? "icmp_type" : "tp_src", BE_U16(cp + 36));
        NEED(cp + 38, 2);
        if (!(wildcards & OFPFW_TP_DST))
            PRINT("%smatch %s %u", pfx, icmp ? "icmp_code" : "tp_dst", BE_U16(cp + 38));
    }
    return cp + OF_MATCH_LEN;
trunc:
    PRINT("%s", tstr);
    return ep;
}

// The length an action of this type must have: 0 for a multiple of 8
// (VENDOR), -1 for types passed over silently.
static int of10_action_len(u_int type)
{
    switch (type) {
    case OFPAT_OUTPUT: case OFPAT_SET_VLAN_VID: case OFPAT_SET_VLAN_PCP: case OFPAT_STRIP_VLAN:
    case OFPAT_SET_NW_SRC: case OFPAT_SET_NW_DST: case OFPAT_SET_NW_TOS:
    case OFPAT_SET_TP_SRC: case OFPAT_SET_TP_DST:
        return 8;
    case OFPAT_SET_DL_SRC: case OFPAT_SET_DL_DST: case OFPAT_ENQUEUE:
        return 16;
    case OFPAT_VENDOR:
        return 0;
    default:
        return -1;
    }
}

static const u_char *of10_actions_print(const char *pfx, const u_char *cp, const u_char *ep,
                                        u_int len)
{
    while (len > 0) {
        if (len < 8)
            return of10_corrupt(cp, ep, len);
        NEED(cp, 4);
        u_int type = BE_U16(cp);
        u_int alen = BE_U16(cp + 2);
        PRINT("%saction type %s", pfx, tok2str(ofpat_str, "invalid (0x%04x)", (int)type));
        PRINT(", len %u", alen);
        if (alen < 8 || alen > len)
            return of10_corrupt(cp + 4, ep, len - 4);
        int want = of10_action_len(type);
        if (want < 0 || (want == 0 && alen % 8 != 0) || (want > 0 && (u_int)want != alen)) {
            if (want >= 0)
                PRINT(" (bogus)");
            NEED(cp + 4, alen - 4);
            cp += alen;
            len -= alen;
            continue;
        }
        const u_char *body = cp + 4;
        NEED(body, alen - 4);
        switch (type) {
        case OFPAT_OUTPUT: {
            u_int port = BE_U16(body);
            PRINT(", port %s", port_str((uint16_t)port));
            if (port == OFPP_CONTROLLER)
                PRINT(", max_len %u", BE_U16(body + 2));
            break;
        }
        case OFPAT_SET_VLAN_VID:
            PRINT(", vlan_vid %s", vlan_str(BE_U16(body)));
            break;
        case OFPAT_SET_VLAN_PCP:
            PRINT(", vlan_pcp %s", pcp_str(U8(body)));
            break;
        case OFPAT_STRIP_VLAN:
            break;
        case OFPAT_SET_DL_SRC:
        case OFPAT_SET_DL_DST:
            PRINT(", dl_addr %s", etheraddr_string(body));
            break;
        case OFPAT_SET_NW_SRC:
        case OFPAT_SET_NW_DST:
            PRINT(", nw_addr %s", ipaddr_string(body));
            break;
        case OFPAT_SET_NW_TOS:
            PRINT(", nw_tos 0x%02x", U8(body));
            break;
        case OFPAT_SET_TP_SRC:
        case OFPAT_SET_TP_DST:
            PRINT(", tp_port %u", BE_U16(body));
            break;
        case OFPAT_ENQUEUE:
            PRINT(", port %s", port_str(BE_U16(body)));
            PRINT(", queue_id %s", tok2str(ofpq_str, "%u", (int)BE_U32(body + 8)));
            break;
        case OFPAT_VENDOR:
            if (of10_vendor_data_print(body, ep, alen - 4) == ep)
                return ep;
            break;
        }
        cp += alen;
        len -= alen;
    }
    return cp;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_phy_ports_print(const u_char *cp, const u_char *ep, u_int len)
{
    while (len > 0) {
        if (len < OF_PHY_PORT_LEN)
            return of10_corrupt(cp, ep, len);
        NEED(cp, 2);
        PRINT("\n\t  port_no %s", port_str(BE_U16(cp)));
        NEED(cp + 2, 6);
        PRINT(", hw_addr %s", etheraddr_string(cp + 2));
        NEED(cp + 8, 16);
        PRINT(", name '");
        fn_printzp(cp + 8, 16, nullptr);
        PRINT("'");
        if (gndo->ndo_vflag < 2) {
            NEED(cp + 24, 24);
        } else {
            NEED(cp + 24, 24);
            uint32_t v = BE_U32(cp + 24);
            PRINT("\n\t   config 0x%08x", v);
            of10_bitmap_print(ofppc_bm, v, OFPPC_U);
            v = BE_U32(cp + 28);
            PRINT("\n\t   state 0x%08x", v);
            of10_port_state_print(v);
            static const char *const names[] = {"curr", "advertised", "supported", "peer"};
            for (int i = 0; i < 4; i++) {
                v = BE_U32(cp + 32 + 4 * i);
                PRINT("\n\t   %s 0x%08x", names[i], v);
                of10_bitmap_print(ofppf_bm, v, OFPPF_U);
            }
        }
        cp += OF_PHY_PORT_LEN;
        len -= OF_PHY_PORT_LEN;
    }
    return cp;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_queue_props_print(const u_char *cp, const u_char *ep, u_int len)
{
    while (len > 0) {
        if (len < 8)
            return of10_corrupt(cp, ep, len);
        NEED(cp, 8);
        u_int prop = BE_U16(cp);
        u_int plen = BE_U16(cp + 2);
        PRINT("\n\t   property %s", tok2str(ofpqt_str, "invalid (0x%04x)", (int)prop));
        PRINT(", len %u", plen);
        if (plen < 8 || plen > len)
            return of10_corrupt(cp + 8, ep, len - 8);
        u_int want = prop == OFPQT_NONE ? 8 : prop == OFPQT_MIN_RATE ? 16 : 0;
        if (want != plen) {
            if (want != 0)
                PRINT(" (bogus)");
        } else if (prop == OFPQT_MIN_RATE) {
            NEED(cp + 8, 8);
            u_int rate = BE_U16(cp + 8);
            if (rate > 1000)
                PRINT(", rate disabled");
            else
                PRINT(", rate %u.%u%%", rate / 10, rate % 10);
        }
        NEED(cp + 8, plen - 8);
        cp += plen;
        len -= plen;
    }
    return cp;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_queues_print(const u_char *cp, const u_char *ep, u_int len)
{
    while (len > 0) {
        if (len < 8)
            return of10_corrupt(cp, ep, len);
        NEED(cp, 8);
        u_int qlen = BE_U16(cp + 4);
        PRINT("\n\t  queue_id %u", BE_U32(cp));
        PRINT(", len %u", qlen);
        if (qlen < 8 || qlen > len)
            return of10_corrupt(cp + 8, ep, len - 8);
        if (gndo->ndo_vflag < 2) {
            NEED(cp + 8, qlen - 8);
        } else if (of10_queue_props_print(cp + 8, ep, qlen - 8) == ep) {
            return ep;
        }
        cp += qlen;
        len -= qlen;
    }
    return cp;
trunc:
    PRINT("%s", tstr);
    return ep;
}

// A fixed-size text field of a statistics reply.
static void of10_text_field(const char *label, const u_char *cp, u_int len)
{
    PRINT("%s", label);
    fn_printzp(cp, len, nullptr);
    PRINT("'");
}

static const u_char *of10_stats_request_print(const u_char *cp, const u_char *ep, u_int len)
{
    NEED(cp, 4);
    {
        u_int type = BE_U16(cp);
        u_int flags = BE_U16(cp + 2);
        PRINT("\n\t type %s", tok2str(ofpst_str, "invalid (0x%04x)", (int)type));
        PRINT(", flags 0x%04x", flags);
        if (flags)
            PRINT(" (bogus)");
        cp += 4;
        len -= 12;
        switch (type) {
        case OFPST_DESC:
        case OFPST_TABLE:
            if (len != 0)
                return of10_corrupt(cp, ep, len);
            return cp;
        case OFPST_FLOW:
        case OFPST_AGGREGATE:
            if (len != OF_MATCH_LEN + 4)
                return of10_corrupt(cp, ep, len);
            cp = of10_match_print("\n\t ", cp, ep);
            if (cp == ep)
                return ep;
            NEED(cp, 4);
            PRINT("\n\t table_id %s", tok2str(tableid_str, "%u", U8(cp)));
            PRINT(", out_port %s", port_str(BE_U16(cp + 2)));
            return cp + 4;
        case OFPST_PORT:
            if (len != 8)
                return of10_corrupt(cp, ep, len);
            NEED(cp, 8);
            PRINT("\n\t port_no %s", port_str(BE_U16(cp)));
            return cp + 8;
        case OFPST_QUEUE:
            if (len != 8)
                return of10_corrupt(cp, ep, len);
            NEED(cp, 8);
            PRINT("\n\t port_no %s", port_str(BE_U16(cp)));
            PRINT(", queue_id %s", tok2str(ofpq_str, "%u", (int)BE_U32(cp + 4)));
            return cp + 8;
        case OFPST_VENDOR:
            return of10_vendor_data_print(cp, ep, len);
        default:
            NEED(cp, len);
            return cp + len;
        }
    }
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_desc_stats_reply_print(const u_char *cp, const u_char *ep, u_int len)
{
    if (len != OF_DESC_STATS_LEN)
        return of10_corrupt(cp, ep, len);
    NEED(cp, 256);
    of10_text_field("\n\t  mfr_desc '", cp, 256);
    NEED(cp + 256, 256);
    of10_text_field("\n\t  hw_desc '", cp + 256, 256);
    NEED(cp + 512, 256);
    of10_text_field("\n\t  sw_desc '", cp + 512, 256);
    NEED(cp + 768, 32);
    of10_text_field("\n\t  serial_num '", cp + 768, 32);
    NEED(cp + 800, 256);
    of10_text_field("\n\t  dp_desc '", cp + 800, 256);
    return cp + OF_DESC_STATS_LEN;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_flow_stats_reply_print(const u_char *cp, const u_char *ep, u_int len)
{
    while (len > 0) {
        if (len < 2)
            return of10_corrupt(cp, ep, len);
        NEED(cp, 2);
        u_int elen = BE_U16(cp);
        PRINT("\n\t length %u", elen);
        if (elen < OF_FLOW_STATS_LEN || elen > len)
            return of10_corrupt(cp + 2, ep, len - 2);
        NEED(cp + 2, 2);
        PRINT(", table_id %s", tok2str(tableid_str, "%u", U8(cp + 2)));
        if (of10_match_print("\n\t  ", cp + 4, ep) == ep)
            return ep;
        NEED(cp + 44, 44);
        PRINT("\n\t  duration_sec %u", BE_U32(cp + 44));
        PRINT(", duration_nsec %u", BE_U32(cp + 48));
        PRINT(", priority %u", BE_U16(cp + 52));
        PRINT(", idle_timeout %u", BE_U16(cp + 54));
        PRINT(", hard_timeout %u", BE_U16(cp + 56));
        PRINT(", cookie 0x%016" PRIx64, BE_U64(cp + 64));
        PRINT(", packet_count %" PRIu64, BE_U64(cp + 72));
        PRINT(", byte_count %" PRIu64, BE_U64(cp + 80));
        if (of10_actions_print("\n\t  ", cp + OF_FLOW_STATS_LEN, ep, elen - OF_FLOW_STATS_LEN) == ep)
            return ep;
        cp += elen;
        len -= elen;
    }
    return cp;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_aggregate_stats_reply_print(const u_char *cp, const u_char *ep, u_int len)
{
    if (len != OF_AGGREGATE_STATS_LEN)
        return of10_corrupt(cp, ep, len);
    NEED(cp, OF_AGGREGATE_STATS_LEN);
    PRINT("\n\t packet_count %" PRIu64, BE_U64(cp));
    PRINT(", byte_count %" PRIu64, BE_U64(cp + 8));
    PRINT(", flow_count %u", BE_U32(cp + 16));
    return cp + OF_AGGREGATE_STATS_LEN;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_table_stats_reply_print(const u_char *cp, const u_char *ep, u_int len)
{
    while (len > 0) {
        if (len < OF_TABLE_STATS_LEN)
            return of10_corrupt(cp, ep, len);
        NEED(cp, OF_TABLE_STATS_LEN);
        PRINT("\n\t table_id %s", tok2str(tableid_str, "%u", U8(cp)));
        of10_text_field(", name '", cp + 4, 32);
        uint32_t wildcards = BE_U32(cp + 36);
        PRINT("\n\t  wildcards 0x%08x", wildcards);
        of10_bitmap_print(ofpfw_bm, wildcards, OFPFW_U);
        PRINT("\n\t  max_entries %u", BE_U32(cp + 40));
        PRINT(", active_count %u", BE_U32(cp + 44));
        PRINT(", lookup_count %" PRIu64, BE_U64(cp + 48));
        PRINT(", matched_count %" PRIu64, BE_U64(cp + 56));
        cp += OF_TABLE_STATS_LEN;
        len -= OF_TABLE_STATS_LEN;
    }
    return cp;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_port_stats_reply_print(const u_char *cp, const u_char *ep, u_int len)
{
    static const char *const counters[] = {
        ", rx_packets", ", tx_packets", ", rx_bytes", ", tx_bytes",
        ", rx_dropped", ", tx_dropped", ", rx_errors", ", tx_errors",
        ", rx_frame_err", ", rx_over_err", ", rx_crc_err", ", collisions",
    };

    while (len > 0) {
        if (len < OF_PORT_STATS_LEN)
            return of10_corrupt(cp, ep, len);
        NEED(cp, 2);
        PRINT("\n\t  port_no %s", port_str(BE_U16(cp)));
        NEED(cp + 2, OF_PORT_STATS_LEN - 2);
        if (gndo->ndo_vflag >= 2) {
            for (int i = 0; i < 12; i++)
                PRINT("%s %" PRIu64, counters[i], BE_U64(cp + 8 + 8 * i));
        }
        cp += OF_PORT_STATS_LEN;
        len -= OF_PORT_STATS_LEN;
    }
    return cp;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_queue_stats_reply_print(const u_char *cp, const u_char *ep, u_int len)
{
    while (len > 0) {
        if (len < OF_QUEUE_STATS_LEN)
            return of10_corrupt(cp, ep, len);
        NEED(cp, OF_QUEUE_STATS_LEN);
        PRINT("\n\t  port_no %s", port_str(BE_U16(cp)));
        PRINT(", queue_id %u", BE_U32(cp + 4));
        PRINT(", tx_bytes %" PRIu64, BE_U64(cp + 8));
        PRINT(", tx_packets %" PRIu64, BE_U64(cp + 16));
        PRINT(", tx_errors %" PRIu64, BE_U64(cp + 24));
        cp += OF_QUEUE_STATS_LEN;
        len -= OF_QUEUE_STATS_LEN;
    }
    return cp;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_stats_reply_print(const u_char *cp, const u_char *ep, u_int len)
{
    NEED(cp, 4);
    {
        u_int type = BE_U16(cp);
        u_int flags = BE_U16(cp + 2);
        PRINT("\n\t type %s", tok2str(ofpst_str, "invalid (0x%04x)", (int)type));
        PRINT(", flags 0x%04x", flags);
        of10_bitmap_print(ofpsf_reply_bm, flags, OFPSF_REPLY_U);
        cp += 4;
        len -= 12;
        switch (type) {
        case OFPST_DESC:
            return of10_desc_stats_reply_print(cp, ep, len);
        case OFPST_FLOW:
            return of10_flow_stats_reply_print(cp, ep, len);
        case OFPST_AGGREGATE:
            return of10_aggregate_stats_reply_print(cp, ep, len);
        case OFPST_TABLE:
            return of10_table_stats_reply_print(cp, ep, len);
        case OFPST_PORT:
            return of10_port_stats_reply_print(cp, ep, len);
        case OFPST_QUEUE:
            return of10_queue_stats_reply_print(cp, ep, len);
        case OFPST_VENDOR:
            return of10_vendor_data_print(cp, ep, len);
        default:
            NEED(cp, len);
            return cp + len;
        }
    }
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_error_print(const u_char *cp, const u_char *ep, u_int len)
{
    NEED(cp, 2);
    {
        u_int type = BE_U16(cp);
        const struct tok *codes = type < sizeof(of10_error_codes) / sizeof(of10_error_codes[0])
                                      ? of10_error_codes[type]
                                      : empty_str;
        PRINT("\n\t type %s", tok2str(ofpet_str, "invalid (0x%04x)", (int)type));
        NEED(cp + 2, 2);
        PRINT(", code %s", tok2str(codes, "invalid (0x%04x)", (int)BE_U16(cp + 2)));
        return of10_data_print(cp + 4, ep, len - 12);
    }
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_features_reply_print(const u_char *cp, const u_char *ep, u_int len)
{
    NEED(cp, 8);
    PRINT("\n\t dpid 0x%016" PRIx64, BE_U64(cp));
    NEED(cp + 8, 4);
    PRINT(", n_buffers %u", BE_U32(cp + 8));
    NEED(cp + 12, 4);
    PRINT(", n_tables %u", U8(cp + 12));
    NEED(cp + 16, 4);
    {
        uint32_t v = BE_U32(cp + 16);
        PRINT("\n\t capabilities 0x%08x", v);
        of10_bitmap_print(ofp_capabilities_bm, v, OFPCAP_U);
        NEED(cp + 20, 4);
        v = BE_U32(cp + 20);
        PRINT("\n\t actions 0x%08x", v);
        of10_bitmap_print(ofpat_bm, v, OFPAT_U);
    }
    return of10_phy_ports_print(cp + 24, ep, len - 32);
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_packet_in_print(const u_char *cp, const u_char *ep, u_int len)
{
    NEED(cp, 4);
    PRINT("\n\t buffer_id %s", tok2str(bufferid_str, "0x%08x", (int)BE_U32(cp)));
    NEED(cp + 4, 2);
    PRINT(", total_len %u", BE_U16(cp + 4));
    NEED(cp + 6, 2);
    PRINT(", in_port %s", port_str(BE_U16(cp + 6)));
    NEED(cp + 8, 2);  // reason and a pad byte
    PRINT(", reason %s", tok2str(ofpr_str, "invalid (0x%02x)", U8(cp + 8)));
    return of10_packet_data_print(cp + 10, ep, len - 18);
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_packet_out_print(const u_char *cp, const u_char *ep, u_int len)
{
    NEED(cp, 4);
    PRINT("\n\t buffer_id 0x%08x", BE_U32(cp));
    NEED(cp + 4, 2);
    PRINT(", in_port %s", port_str(BE_U16(cp + 4)));
    NEED(cp + 6, 2);
    {
        u_int actions_len = BE_U16(cp + 6);
        if (actions_len > len - 16)
            return of10_corrupt(cp + 8, ep, len - 16);
        cp = of10_actions_print("\n\t ", cp + 8, ep, actions_len);
        if (cp == ep)
            return ep;
        return of10_packet_data_print(cp, ep, len - 16 - actions_len);
    }
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_flow_mod_print(const u_char *cp, const u_char *ep, u_int len)
{
    u_int command;

    cp = of10_match_print("\n\t ", cp, ep);
    if (cp == ep)
        return ep;
    NEED(cp, 8);
    PRINT("\n\t cookie 0x%016" PRIx64, BE_U64(cp));
    NEED(cp + 8, 2);
    command = BE_U16(cp + 8);
    PRINT(", command %s", tok2str(ofpfc_str, "invalid (0x%04x)", (int)command));
    NEED(cp + 10, 2);
    if (BE_U16(cp + 10))
        PRINT(", idle_timeout %u", BE_U16(cp + 10));
    NEED(cp + 12, 2);
    if (BE_U16(cp + 12))
        PRINT(", hard_timeout %u", BE_U16(cp + 12));
    NEED(cp + 14, 2);
    if (BE_U16(cp + 14))
        PRINT(", priority %u", BE_U16(cp + 14));
    NEED(cp + 16, 4);
    if (command <= 2)
        PRINT(", buffer_id %s", tok2str(bufferid_str, "0x%08x", (int)BE_U32(cp + 16)));
    NEED(cp + 20, 2);
    if (command == 3 || command == 4)
        PRINT(", out_port %s", port_str(BE_U16(cp + 20)));
    NEED(cp + 22, 2);
    {
        u_int flags = BE_U16(cp + 22);
        PRINT(", flags 0x%04x", flags);
        of10_bitmap_print(ofpff_bm, flags, OFPFF_U);
    }
    return of10_actions_print("\n\t ", cp + 24, ep, len - 72);
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_flow_removed_print(const u_char *cp, const u_char *ep)
{
    cp = of10_match_print("\n\t ", cp, ep);
    if (cp == ep)
        return ep;
    NEED(cp, 8);
    PRINT("\n\t cookie 0x%016" PRIx64, BE_U64(cp));
    NEED(cp + 8, 2);
    PRINT(", priority %u", BE_U16(cp + 8));
    NEED(cp + 10, 2);  // reason and a pad byte
    PRINT(", reason %s", tok2str(ofprr_str, "unknown (0x%02x)", U8(cp + 10)));
    NEED(cp + 12, 4);
    PRINT(", duration_sec %u", BE_U32(cp + 12));
    NEED(cp + 16, 4);
    PRINT(", duration_nsec %u", BE_U32(cp + 16));
    NEED(cp + 20, 4);  // idle timeout and 2 pad bytes
    if (BE_U16(cp + 20))
        PRINT(", idle_timeout %u", BE_U16(cp + 20));
    NEED(cp + 24, 8);
    PRINT(", packet_count %" PRIu64, BE_U64(cp + 24));
    NEED(cp + 32, 8);
    PRINT(", byte_count %" PRIu64, BE_U64(cp + 32));
    return cp + 40;
trunc:
    PRINT("%s", tstr);
    return ep;
}

static const u_char *of10_port_mod_print(const u_char *cp, const u_char *ep)
{
    NEED(cp, 2);
    PRINT("\n\t port_no %s", port_str(BE_U16(cp)));
    NEED(cp + 2, 6);
    PRINT(", hw_addr %s", etheraddr_string(cp + 2));
    NEED(cp + 8, 4);
    PRINT("\n\t config 0x%08x", BE_U32(cp + 8));
    of10_bitmap_print(ofppc_bm, BE_U32(cp + 8), OFPPC_U);
    NEED(cp + 12, 4);
    PRINT("\n\t mask 0x%08x", BE_U32(cp + 12));
    of10_bitmap_print(ofppc_bm, BE_U32(cp + 12), OFPPC_U);
    NEED(cp + 16, 4);
    PRINT("\n\t advertise 0x%08x", BE_U32(cp + 16));
    of10_bitmap_print(ofppf_bm, BE_U32(cp + 16), OFPPF_U);
    NEED(cp + 20, 4);
    return cp + 24;
trunc:
    PRINT("%s", tstr);
    return ep;
}

// Whether a version 1.0 message of this type may have this length.
static bool of10_length_ok(u_int type, u_int len)
{
    switch (type) {
    case OFPT_FEATURES_REQUEST: case OFPT_GET_CONFIG_REQUEST:
    case OFPT_BARRIER_REQUEST: case OFPT_BARRIER_REPLY:
        return len == 8;
    case OFPT_GET_CONFIG_REPLY: case OFPT_SET_CONFIG: case OFPT_QUEUE_GET_CONFIG_REQUEST:
        return len == 12;
    case OFPT_FLOW_REMOVED:
        return len == 88;
    case OFPT_PORT_STATUS:
        return len == 64;
    case OFPT_PORT_MOD:
        return len == 32;
    case OFPT_ERROR: case OFPT_VENDOR: case OFPT_STATS_REQUEST: case OFPT_STATS_REPLY:
        return len >= 12;
    case OFPT_FEATURES_REPLY:
        return len >= 32;
    case OFPT_PACKET_IN:
        return len >= 18;
    case OFPT_PACKET_OUT:
        return len >= 16;
    case OFPT_FLOW_MOD:
        return len >= 72;
    case OFPT_QUEUE_GET_CONFIG_REPLY:
        return len >= 16;
    default:
        return true;
    }
}

static const u_char *of10_header_body_print(const u_char *cp, const u_char *ep, const uint8_t type,
                                            const uint16_t len, const uint32_t xid)
{
    PRINT("\n\tversion 1.0, type %s, length %u, xid 0x%08x",
          tok2str(ofpt_str, "invalid (0x%02x)", type), len, xid);
    if (!of10_length_ok(type, len))
        return of10_corrupt(cp, ep, len - OF_HEADER_LEN);
    if (type > OFPT_QUEUE_GET_CONFIG_REPLY || !gndo->ndo_vflag)
        goto skip;

    switch (type) {
    case OFPT_HELLO:
    case OFPT_ECHO_REQUEST:
    case OFPT_ECHO_REPLY:
        return of10_data_print(cp, ep, len - OF_HEADER_LEN);
    case OFPT_ERROR:
        return of10_error_print(cp, ep, len);
    case OFPT_VENDOR:
        return of10_vendor_data_print(cp, ep, len - OF_HEADER_LEN);
    case OFPT_FEATURES_REPLY:
        return of10_features_reply_print(cp, ep, len);
    case OFPT_GET_CONFIG_REPLY:
    case OFPT_SET_CONFIG:
        NEED(cp, 2);
        PRINT("\n\t flags %s", tok2str(ofp_config_str, "invalid (0x%04x)", BE_U16(cp)));
        NEED(cp + 2, 2);
        PRINT(", miss_send_len %u", BE_U16(cp + 2));
        return cp + 4;
    case OFPT_PACKET_IN:
        return of10_packet_in_print(cp, ep, len);
    case OFPT_FLOW_REMOVED:
        return of10_flow_removed_print(cp, ep);
    case OFPT_PORT_STATUS:
        NEED(cp, 1);
        PRINT("\n\t reason %s", tok2str(ofppr_str, "invalid (0x%02x)", U8(cp)));
        NEED(cp + 1, 7);
        return of10_phy_ports_print(cp + 8, ep, OF_PHY_PORT_LEN);
    case OFPT_PACKET_OUT:
        return of10_packet_out_print(cp, ep, len);
    case OFPT_FLOW_MOD:
        return of10_flow_mod_print(cp, ep, len);
    case OFPT_PORT_MOD:
        return of10_port_mod_print(cp, ep);
    case OFPT_STATS_REQUEST:
        return of10_stats_request_print(cp, ep, len);
    case OFPT_STATS_REPLY:
        return of10_stats_reply_print(cp, ep, len);
    case OFPT_QUEUE_GET_CONFIG_REQUEST:
        NEED(cp, 2);
        PRINT("\n\t port_no %s", port_str(BE_U16(cp)));
        NEED(cp + 2, 2);
        return cp + 4;
    case OFPT_QUEUE_GET_CONFIG_REPLY:
        NEED(cp, 2);
        PRINT("\n\t port_no %s", port_str(BE_U16(cp)));
        NEED(cp + 2, 6);
        return of10_queues_print(cp + 8, ep, len - 16);
    default:
        break;  // no body
    }
skip:
    NEED(cp, len - OF_HEADER_LEN);
    return cp + (len - OF_HEADER_LEN);
trunc:
    PRINT("%s", tstr);
    return ep;
}

static void of_header_print(uint8_t version, uint8_t type, uint16_t length, uint32_t xid)
{
    PRINT("\n\tversion unknown (0x%02x), type 0x%02x, length %u, xid 0x%08x", version, type, length,
          xid);
}

static const u_char *of_header_body_print(const u_char *cp, const u_char *ep)
{
    uint8_t version, type;
    uint16_t length;
    uint32_t xid;

    if ((size_t)(ep - cp) < OF_HEADER_LEN)
        goto corrupt;
    NEED(cp, OF_HEADER_LEN);
    version = U8(cp);
    type = U8(cp + 1);
    length = BE_U16(cp + 2);
    xid = BE_U32(cp + 4);
    cp += OF_HEADER_LEN;
    if (length < OF_HEADER_LEN) {
        of_header_print(version, type, length, xid);
        goto corrupt;
    }
    if (version == OF_VERSION_1_0)
        return of10_header_body_print(cp, ep, type, length, xid);
    of_header_print(version, type, length, xid);
    NEED(cp, length - OF_HEADER_LEN);
    return cp + (length - OF_HEADER_LEN);

corrupt:
    PRINT("%s", cstr);
    NEED(cp, (size_t)(ep - cp));
    return ep;
trunc:
    PRINT("%s", tstr);
    return ep;
}

void openflow_print(const u_char *cp, const u_int len)
{
    const u_char *ep = cp + len;

    PRINT(": OpenFlow");
    while (cp < ep)
        cp = of_header_body_print(cp, ep);
}
