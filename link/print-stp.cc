// Spanning tree BPDUs: 802.1D configuration and topology change, rapid
// spanning tree, multiple spanning tree with its instance records, and the
// shortest-path bridging extension.
#include "interface.h"

#define STP_PROTO_REGULAR 0x00
#define STP_PROTO_RAPID 0x02
#define STP_PROTO_MSTI 0x03
#define STP_PROTO_SPB 0x04

#define STP_BPDU_TYPE_CONFIG 0x00
#define STP_BPDU_TYPE_RSTP 0x02
#define STP_BPDU_TYPE_TOPO_CHANGE 0x80

// Offsets in the common part of a BPDU.
#define STP_OFF_PROTO_ID 0
#define STP_OFF_VERSION 2
#define STP_OFF_TYPE 3
#define STP_OFF_FLAGS 4
#define STP_OFF_ROOT_ID 5
#define STP_OFF_ROOT_COST 13
#define STP_OFF_BRIDGE_ID 17
#define STP_OFF_PORT_ID 25
#define STP_OFF_MSG_AGE 27
#define STP_OFF_MAX_AGE 29
#define STP_OFF_HELLO 31
#define STP_OFF_FWD_DELAY 33
#define STP_OFF_V1_LEN 35

#define STP_CONFIG_BPDU_LEN 35
#define STP_RSTP_BPDU_LEN 36

// Multiple spanning tree.
#define MST_OFF_V3_LEN 36
#define MST_OFF_CONFIG_NAME 39
#define MST_OFF_REVISION 71
#define MST_OFF_DIGEST 73
#define MST_OFF_INT_ROOT_COST 89
#define MST_OFF_CIST_BRIDGE_ID 93
#define MST_OFF_REMAINING_HOPS 101
#define MST_BPDU_LEN 102
#define MST_CONFIG_PART_LEN 64  // of the version 3 length
#define MST_NAME_LEN 32

#define MSTI_LEN 16
#define MSTI_OFF_FLAGS 0
#define MSTI_OFF_REGIONAL_ROOT 1
#define MSTI_OFF_ROOT_COST 9
#define MSTI_OFF_BRIDGE_PRIO 13
#define MSTI_OFF_PORT_PRIO 14
#define MSTI_OFF_HOPS 15

// Shortest-path bridging, relative to its record.
#define SPB_OFF_V4_LEN 0
#define SPB_OFF_MCID_NAME 3
#define SPB_OFF_REVISION 35
#define SPB_OFF_DIGEST 37
#define SPB_OFF_AGREEMENT 53
#define SPB_OFF_FORMAT 55
#define SPB_OFF_CONVENTION 56
#define SPB_OFF_EDGE_COUNT 57
#define SPB_OFF_AGREEMENT_DIGEST 59
#define SPB_RECORD_LEN 79  // the bytes read from the record
#define SPB_BPDU_MIN_LEN 87

static const struct tok stp_proto_values[] = {
    {STP_PROTO_REGULAR, "802.1d"},
    {STP_PROTO_RAPID, "802.1w"},
    {STP_PROTO_MSTI, "802.1s"},
    {STP_PROTO_SPB, "802.1aq"},
    {0, nullptr},
};

static const struct tok stp_bpdu_type_values[] = {
    {STP_BPDU_TYPE_CONFIG, "Config"},
    {STP_BPDU_TYPE_RSTP, "Rapid STP"},
    {STP_BPDU_TYPE_TOPO_CHANGE, "Topology Change"},
    {0, nullptr},
};

static const struct tok stp_bpdu_flag_values[] = {
    {0x01, "Topology change"},
    {0x02, "Proposal"},
    {0x10, "Learn"},
    {0x20, "Forward"},
    {0x40, "Agreement"},
    {0x80, "Topology change ACK"},
    {0, nullptr},
};

static const struct tok rstp_obj_port_role_values[] = {
    {0x00, "Unknown"},
    {0x01, "Alternate"},
    {0x02, "Root"},
    {0x03, "Designated"},
    {0, nullptr},
};

#define RSTP_PORT_ROLE(flags) (((flags) & 0x0c) >> 2)

// Priority and MAC address of a bridge id. One static buffer: print each
// result before asking for the next.
static char *stp_print_bridge_id(const u_char *p)
{
    static char bridge_id_str[sizeof("pppp.aa:bb:cc:dd:ee:ff")];

    snprintf(bridge_id_str, sizeof(bridge_id_str), "%.2x%.2x.%.2x:%.2x:%.2x:%.2x:%.2x:%.2x", U8(p),
             U8(p + 1), U8(p + 2), U8(p + 3), U8(p + 4), U8(p + 5), U8(p + 6), U8(p + 7));
    return bridge_id_str;
}

static inline double stp_timer(const u_char *p)
{
    return (double)BE_U16(p) / 256.0;
}

// The caller has checked that the first 35 (or 36) bytes are captured.
static void stp_print_config_bpdu(const u_char *p, u_int length)
{
    u_int flags = U8(p + STP_OFF_FLAGS);

    PRINT(", Flags [%s]", bittok2str(stp_bpdu_flag_values, "none", flags));
    PRINT(", bridge-id %s.%04x, length %u", stp_print_bridge_id(p + STP_OFF_BRIDGE_ID),
          BE_U16(p + STP_OFF_PORT_ID), length);
    if (!gndo->ndo_vflag)
        return;
    PRINT("\n\tmessage-age %.2fs, max-age %.2fs, hello-time %.2fs, forwarding-delay %.2fs",
          stp_timer(p + STP_OFF_MSG_AGE), stp_timer(p + STP_OFF_MAX_AGE),
          stp_timer(p + STP_OFF_HELLO), stp_timer(p + STP_OFF_FWD_DELAY));
    PRINT("\n\troot-id %s, root-pathcost %u", stp_print_bridge_id(p + STP_OFF_ROOT_ID),
          BE_U32(p + STP_OFF_ROOT_COST));
    if (U8(p + STP_OFF_VERSION) == STP_PROTO_RAPID)
        PRINT(", port-role %s", tok2str(rstp_obj_port_role_values, "Unknown", RSTP_PORT_ROLE(flags)));
}

// The caller has checked that the 102 bytes up to the instance records are
// captured and that the version 3 length fits in `length`. Returns false
// when an instance record is cut by the capture.
static bool stp_print_mstp_bpdu(const u_char *p, u_int length)
{
    u_int flags = U8(p + STP_OFF_FLAGS);

    PRINT(", CIST Flags [%s], length %u", bittok2str(stp_bpdu_flag_values, "none", flags), length);
    if (!gndo->ndo_vflag)
        return true;

    PRINT("\n\tport-role %s, ", tok2str(rstp_obj_port_role_values, "Unknown", RSTP_PORT_ROLE(flags)));
    PRINT("CIST root-id %s, CIST ext-pathcost %u ", stp_print_bridge_id(p + STP_OFF_ROOT_ID),
          BE_U32(p + STP_OFF_ROOT_COST));
    PRINT("\n\tCIST regional-root-id %s, ", stp_print_bridge_id(p + STP_OFF_BRIDGE_ID));
    PRINT("CIST port-id %04x, ", BE_U16(p + STP_OFF_PORT_ID));
    PRINT("message-age %.2fs, max-age %.2fs, hello-time %.2fs, forwarding-delay %.2fs",
          stp_timer(p + STP_OFF_MSG_AGE), stp_timer(p + STP_OFF_MAX_AGE),
          stp_timer(p + STP_OFF_HELLO), stp_timer(p + STP_OFF_FWD_DELAY));

    u_int v3len = BE_U16(p + MST_OFF_V3_LEN);
    PRINT("\n\tv3len %d, ", (int)v3len);
    PRINT("MCID Name ");
    fn_printzp(p + MST_OFF_CONFIG_NAME, MST_NAME_LEN, gndo->ndo_snapend);
    PRINT(", rev %u, \n\t\tdigest %08x%08x%08x%08x, ", BE_U16(p + MST_OFF_REVISION),
          BE_U32(p + MST_OFF_DIGEST), BE_U32(p + MST_OFF_DIGEST + 4),
          BE_U32(p + MST_OFF_DIGEST + 8), BE_U32(p + MST_OFF_DIGEST + 12));
    PRINT("CIST int-root-pathcost %u, ", BE_U32(p + MST_OFF_INT_ROOT_COST));
    PRINT("\n\tCIST bridge-id %s, ", stp_print_bridge_id(p + MST_OFF_CIST_BRIDGE_ID));
    PRINT("CIST remaining-hops %d", U8(p + MST_OFF_REMAINING_HOPS));

    if (v3len <= MST_CONFIG_PART_LEN)
        return true;
    u_int left = v3len - MST_CONFIG_PART_LEN;
    const u_char *rec = p + MST_BPDU_LEN;
    for (; left >= MSTI_LEN; left -= MSTI_LEN, rec += MSTI_LEN) {
        if (!CAPTURED(rec, MSTI_LEN))
            return false;
        u_int mflags = U8(rec + MSTI_OFF_FLAGS);
        u_int msti = BE_U16(rec + MSTI_OFF_REGIONAL_ROOT) & 0x0fff;
        PRINT("\n\tMSTI %d, Flags [%s], port-role %s", (int)msti,
              bittok2str(stp_bpdu_flag_values, "none", mflags),
              tok2str(rstp_obj_port_role_values, "Unknown", RSTP_PORT_ROLE(mflags)));
        PRINT("\n\t\tMSTI regional-root-id %s, pathcost %u",
              stp_print_bridge_id(rec + MSTI_OFF_REGIONAL_ROOT), BE_U32(rec + MSTI_OFF_ROOT_COST));
        PRINT("\n\t\tMSTI bridge-prio %d, port-prio %d, hops %d", U8(rec + MSTI_OFF_BRIDGE_PRIO) >> 4,
              U8(rec + MSTI_OFF_PORT_PRIO) >> 4, U8(rec + MSTI_OFF_HOPS));
    }
    return true;
}

// The caller has checked that the record's bytes are captured.
static void stp_print_spb_bpdu(const u_char *rec, u_int)
{
    if (!gndo->ndo_vflag)
        return;
    PRINT("\n\tv4len %d AUXMCID Name ", BE_U16(rec + SPB_OFF_V4_LEN));
    fn_printzp(rec + SPB_OFF_MCID_NAME, MST_NAME_LEN, gndo->ndo_snapend);
    PRINT(", Rev %u, \n\t\tdigest %08x%08x%08x%08x", BE_U16(rec + SPB_OFF_REVISION),
          BE_U32(rec + SPB_OFF_DIGEST), BE_U32(rec + SPB_OFF_DIGEST + 4),
          BE_U32(rec + SPB_OFF_DIGEST + 8), BE_U32(rec + SPB_OFF_DIGEST + 12));
    u_int agr = U8(rec + SPB_OFF_AGREEMENT);
    u_int fmt = U8(rec + SPB_OFF_FORMAT);
    u_int conv = U8(rec + SPB_OFF_CONVENTION);
    const u_char *d = rec + SPB_OFF_AGREEMENT_DIGEST;
    PRINT("\n\tAgreement num %d, Discarded Agreement num %d, Agreement valid-flag %d, "
          "\n\tRestricted role-flag: %d, Format id %d cap %d, Convention id %d cap %d, "
          "\n\tEdge count %d, Agreement digest %08x%08x%08x%08x%08x\n",
          agr >> 6, (agr >> 4) & 0x03, (agr >> 3) & 0x01, (agr >> 2) & 0x01, fmt >> 4, fmt & 0x0f,
          conv >> 4, conv & 0x0f, BE_U16(rec + SPB_OFF_EDGE_COUNT), BE_U32(d), BE_U32(d + 4),
          BE_U32(d + 8), BE_U32(d + 12), BE_U32(d + 16));
}

void stp_print(const u_char *p, u_int length)
{
    if (length < 4)
        goto trunc;
    NEED(p, 4);
    if (BE_U16(p + STP_OFF_PROTO_ID) != 0) {
        PRINT("unknown STP version, length %u", length);
        return;
    }
    {
        u_int version = U8(p + STP_OFF_VERSION);
        u_int type = U8(p + STP_OFF_TYPE);

        PRINT("STP %s", tok2str(stp_proto_values, "Unknown STP protocol (0x%02x)", (int)version));
        switch (version) {
        case STP_PROTO_REGULAR:
        case STP_PROTO_RAPID:
        case STP_PROTO_MSTI:
        case STP_PROTO_SPB:
            break;
        default:
            return;
        }
        PRINT(", %s", tok2str(stp_bpdu_type_values, "Unknown BPDU Type (0x%02x)", (int)type));

        switch (type) {
        case STP_BPDU_TYPE_CONFIG:
            if (length < STP_CONFIG_BPDU_LEN)
                goto trunc;
            NEED(p, STP_CONFIG_BPDU_LEN);
            stp_print_config_bpdu(p, length);
            break;

        case STP_BPDU_TYPE_RSTP:
            if (version == STP_PROTO_RAPID) {
                if (length < STP_RSTP_BPDU_LEN)
                    goto trunc;
                NEED(p, STP_RSTP_BPDU_LEN);
                stp_print_config_bpdu(p, length);
            } else if (version == STP_PROTO_MSTI || version == STP_PROTO_SPB) {
                if (length < MST_BPDU_LEN)
                    goto trunc;
                NEED(p, MST_BPDU_LEN);
                if (U8(p + STP_OFF_V1_LEN) != 0)
                    goto trunc;
                u_int v3len = BE_U16(p + MST_OFF_V3_LEN);
                if (length - MST_OFF_V3_LEN < v3len + 2)
                    goto trunc;
                if (!stp_print_mstp_bpdu(p, length))
                    goto trunc;
                if (version == STP_PROTO_SPB) {
                    u_int spb_off = MST_OFF_V3_LEN + v3len + 2;
                    const u_char *rec = p + spb_off;
                    if (length - spb_off < 2)
                        goto trunc;
                    NEED(rec, 2);
                    u_int spb_len = BE_U16(rec + SPB_OFF_V4_LEN) + 2;
                    if (spb_len < SPB_BPDU_MIN_LEN || length - spb_off < spb_len)
                        goto trunc;
                    NEED(rec, SPB_RECORD_LEN);
                    stp_print_spb_bpdu(rec, spb_off);
                }
            }
            break;

        default:
            break;
        }
    }
    return;
trunc:
    PRINT("[|stp %d]", (int)length);
}
