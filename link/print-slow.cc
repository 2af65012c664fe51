// IEEE 802.3 slow protocols (link aggregation control, marker, Ethernet
// OAM) and the EPON multi-point control protocol.
#include "interface.h"

#define SLOW_PROTO_LACP 1
#define SLOW_PROTO_MARKER 2
#define SLOW_PROTO_OAM 3

static const struct tok slow_proto_values[] = {
    {SLOW_PROTO_LACP, "LACP"},
    {SLOW_PROTO_MARKER, "MARKER"},
    {SLOW_PROTO_OAM, "OAM"},
    {0, nullptr},
};

#define LACP_VERSION 1
#define MARKER_VERSION 1

#define LACP_TLV_TERMINATOR 0x00
#define LACP_TLV_ACTOR_INFO 0x01
#define LACP_TLV_PARTNER_INFO 0x02
#define LACP_TLV_COLLECTOR_INFO 0x03
#define MARKER_TLV_TERMINATOR 0x00
#define MARKER_TLV_MARKER_INFO 0x01

#define SLOW_TLV_KEY(subtype, type) (((subtype) << 8) + (type))

static const struct tok slow_tlv_values[] = {
    {SLOW_TLV_KEY(SLOW_PROTO_LACP, LACP_TLV_TERMINATOR), "Terminator"},
    {SLOW_TLV_KEY(SLOW_PROTO_LACP, LACP_TLV_ACTOR_INFO), "Actor Information"},
    {SLOW_TLV_KEY(SLOW_PROTO_LACP, LACP_TLV_PARTNER_INFO), "Partner Information"},
    {SLOW_TLV_KEY(SLOW_PROTO_LACP, LACP_TLV_COLLECTOR_INFO), "Collector Information"},
    {SLOW_TLV_KEY(SLOW_PROTO_MARKER, MARKER_TLV_TERMINATOR), "Terminator"},
    {SLOW_TLV_KEY(SLOW_PROTO_MARKER, MARKER_TLV_MARKER_INFO), "Marker Information"},
    {0, nullptr},
};

static const struct tok lacp_tlv_actor_partner_info_state_values[] = {
    {0x01, "Activity"},
    {0x02, "Timeout"},
    {0x04, "Aggregation"},
    {0x08, "Synchronization"},
    {0x10, "Collecting"},
    {0x20, "Distributing"},
    {0x40, "Default"},
    {0x80, "Expired"},
    {0, nullptr},
};

#define SLOW_TLV_HEADER_LEN 2
// Value bytes read from each TLV (pads not counted).
#define LACP_ACTOR_PARTNER_INFO_LEN 15
#define LACP_COLLECTOR_INFO_LEN 2
#define MARKER_INFO_LEN 12
// A terminator with a length field of 0 counts as its header and 50 pads.
#define SLOW_TERMINATOR_DEFAULT_LEN 52

static const struct tok slow_oam_flag_values[] = {
    {0x0001, "Link Fault"},
    {0x0002, "Dying Gasp"},
    {0x0004, "Critical Event"},
    {0x0008, "Local Evaluating"},
    {0x0010, "Local Stable"},
    {0x0020, "Remote Evaluating"},
    {0x0040, "Remote Stable"},
    {0, nullptr},
};

#define SLOW_OAM_CODE_INFO 0x00
#define SLOW_OAM_CODE_EVENT_NOTIF 0x01
#define SLOW_OAM_CODE_VAR_REQUEST 0x02
#define SLOW_OAM_CODE_VAR_RESPONSE 0x03
#define SLOW_OAM_CODE_LOOPBACK_CTRL 0x04
#define SLOW_OAM_CODE_PRIVATE 0xfe

static const struct tok slow_oam_code_values[] = {
    {SLOW_OAM_CODE_INFO, "Information"},
    {SLOW_OAM_CODE_EVENT_NOTIF, "Event Notification"},
    {SLOW_OAM_CODE_VAR_REQUEST, "Variable Request"},
    {SLOW_OAM_CODE_VAR_RESPONSE, "Variable Response"},
    {SLOW_OAM_CODE_LOOPBACK_CTRL, "Loopback Control"},
    {SLOW_OAM_CODE_PRIVATE, "Vendor Private"},
    {0, nullptr},
};

#define SLOW_OAM_INFO_TYPE_END_OF_TLV 0x00
#define SLOW_OAM_INFO_TYPE_LOCAL 0x01
#define SLOW_OAM_INFO_TYPE_REMOTE 0x02
#define SLOW_OAM_INFO_TYPE_ORG_SPECIFIC 0xfe

static const struct tok slow_oam_info_type_values[] = {
    {SLOW_OAM_INFO_TYPE_END_OF_TLV, "End of TLV marker"},
    {SLOW_OAM_INFO_TYPE_LOCAL, "Local"},
    {SLOW_OAM_INFO_TYPE_REMOTE, "Remote"},
    {SLOW_OAM_INFO_TYPE_ORG_SPECIFIC, "Organization specific"},
    {0, nullptr},
};

#define SLOW_OAM_INFO_LEN 16

static const struct tok slow_oam_info_type_state_parser_values[] = {
    {0x00, "forwarding"},
    {0x01, "looping back"},
    {0x02, "discarding"},
    {0x03, "reserved"},
    {0, nullptr},
};

static const struct tok slow_oam_info_type_state_mux_values[] = {
    {0x00, "forwarding"},
    {0x04, "discarding"},
    {0, nullptr},
};

static const struct tok slow_oam_info_type_oam_config_values[] = {
    {0x01, "Active"},
    {0x02, "Unidirectional"},
    {0x04, "Remote-Loopback"},
    {0x08, "Link-Events"},
    {0x10, "Variable-Retrieval"},
    {0, nullptr},
};

#define SLOW_OAM_LINK_EVENT_END_OF_TLV 0x00
#define SLOW_OAM_LINK_EVENT_ERR_SYM_PER 0x01
#define SLOW_OAM_LINK_EVENT_ERR_FRM_SUMM 0x04

static const struct tok slow_oam_link_event_values[] = {
    {SLOW_OAM_LINK_EVENT_END_OF_TLV, "End of TLV marker"},
    {0x01, "Errored Symbol Period Event"},
    {0x02, "Errored Frame Event"},
    {0x03, "Errored Frame Period Event"},
    {0x04, "Errored Frame Seconds Summary Event"},
    {0xfe, "Organization specific"},
    {0, nullptr},
};

#define SLOW_OAM_LINK_EVENT_LEN 40

static const struct tok slow_oam_loopbackctrl_cmd_values[] = {
    {0x01, "Enable OAM Remote Loopback"},
    {0x02, "Disable OAM Remote Loopback"},
    {0, nullptr},
};

// The OAM PDU after the subtype byte: flags, code, then the data.
#define SLOW_OAM_HEADER_LEN 3

static void slow_marker_lacp_print(const u_char *tptr, u_int tlen, u_int proto_subtype)
{
    while (tlen > 0) {
        if (tlen < SLOW_TLV_HEADER_LEN) {
            PRINT("\n\t-----trailing data-----");
            print_unknown_data(tptr, "\n\t  ", (int)tlen);
            return;
        }
        NEED(tptr, SLOW_TLV_HEADER_LEN);
        {
            u_int tlv_type = U8(tptr);
            u_int tlv_len = U8(tptr + 1);
            u_int key = SLOW_TLV_KEY(proto_subtype, tlv_type);

            PRINT("\n\t%s TLV (0x%02x), length %u", tok2str(slow_tlv_values, "Unknown", (int)key), tlv_type,
                  tlv_len);

            bool terminator = tlv_type == LACP_TLV_TERMINATOR;
            if (terminator) {
                if (tlv_len == 0) {
                    tlv_len = SLOW_TERMINATOR_DEFAULT_LEN;
                    if (gndo->ndo_vflag > 1)
                        PRINT(" (=%u)", tlv_len);
                }
            } else if (tlv_len < SLOW_TLV_HEADER_LEN || tlv_len > tlen) {
                PRINT("\n\t-----trailing data-----");
                print_unknown_data(tptr + SLOW_TLV_HEADER_LEN, "\n\t  ", (int)(tlen - SLOW_TLV_HEADER_LEN));
                return;
            }
            NEED(tptr, tlv_len);

            const u_char *v = tptr + SLOW_TLV_HEADER_LEN;
            u_int vlen = tlv_len >= SLOW_TLV_HEADER_LEN ? tlv_len - SLOW_TLV_HEADER_LEN : 0;
            bool decoded = true;
            switch (key) {
            case SLOW_TLV_KEY(SLOW_PROTO_LACP, LACP_TLV_ACTOR_INFO):
            case SLOW_TLV_KEY(SLOW_PROTO_LACP, LACP_TLV_PARTNER_INFO):
                if (vlen < LACP_ACTOR_PARTNER_INFO_LEN) {
                    decoded = false;
                    break;
                }
                PRINT("\n\t  System %s, System Priority %u, Key %u, Port %u, Port Priority %u\n\t  State Flags [%s]",
                      etheraddr_string(v + 2), BE_U16(v), BE_U16(v + 8), BE_U16(v + 12), BE_U16(v + 10),
                      bittok2str(lacp_tlv_actor_partner_info_state_values, "none", U8(v + 14)));
                break;
            case SLOW_TLV_KEY(SLOW_PROTO_LACP, LACP_TLV_COLLECTOR_INFO):
                if (vlen < LACP_COLLECTOR_INFO_LEN) {
                    decoded = false;
                    break;
                }
                PRINT("\n\t  Max Delay %u", BE_U16(v));
                break;
            case SLOW_TLV_KEY(SLOW_PROTO_MARKER, MARKER_TLV_MARKER_INFO):
                if (vlen < MARKER_INFO_LEN) {
                    decoded = false;
                    break;
                }
                PRINT("\n\t  Request System %s, Request Port %u, Request Transaction ID 0x%08x",
                      etheraddr_string(v + 2), BE_U16(v), BE_U32(v + 8));
                break;
            case SLOW_TLV_KEY(SLOW_PROTO_LACP, LACP_TLV_TERMINATOR):
            case SLOW_TLV_KEY(SLOW_PROTO_MARKER, MARKER_TLV_TERMINATOR):
                break;
            default:
                decoded = false;
                break;
            }
            if (!decoded && gndo->ndo_vflag <= 1)
                print_unknown_data(v, "\n\t  ", (int)vlen);
            if (gndo->ndo_vflag > 1)
                print_unknown_data(v, "\n\t  ", (int)vlen);

            // A terminator counted as 52 bytes can claim more than is left.
            if (tlv_len >= tlen)
                return;
            tptr += tlv_len;
            tlen -= tlv_len;
        }
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}

static void slow_oam_print(const u_char *tptr, u_int tlen)
{
    NEED(tptr, SLOW_OAM_HEADER_LEN);
    {
        u_int flags = BE_U16(tptr);
        u_int code = U8(tptr + 2);
        PRINT("\n\tCode %s OAM PDU, Flags [%s]", tok2str(slow_oam_code_values, "Unknown (%u)", (int)code),
              bittok2str(slow_oam_flag_values, "none", (int)flags));
        if (tlen < SLOW_OAM_HEADER_LEN)
            return;
        const u_char *p = tptr + SLOW_OAM_HEADER_LEN;
        u_int left = tlen - SLOW_OAM_HEADER_LEN;

        switch (code) {
        case SLOW_OAM_CODE_INFO:
            while (left > 0) {
                if (left < 2)
                    return;
                NEED(p, 2);
                u_int type = U8(p), len = U8(p + 1);
                PRINT("\n\t  %s Information Type (%u), length %u",
                      tok2str(slow_oam_info_type_values, "Reserved", (int)type), type, len);
                switch (type) {
                case SLOW_OAM_INFO_TYPE_END_OF_TLV:
                    if (len != 0)
                        PRINT("\n\t    ERROR: illegal length - should be 0");
                    return;
                case SLOW_OAM_INFO_TYPE_LOCAL:
                case SLOW_OAM_INFO_TYPE_REMOTE: {
                    if (len != SLOW_OAM_INFO_LEN) {
                        PRINT("\n\t    ERROR: illegal length - should be %lu", (unsigned long)SLOW_OAM_INFO_LEN);
                        return;
                    }
                    if (len > left)
                        return;
                    NEED(p, SLOW_OAM_INFO_LEN);
                    u_int state = U8(p + 5);
                    PRINT("\n\t    OAM-Version %u, Revision %u", U8(p + 2), BE_U16(p + 3));
                    PRINT("\n\t    State-Parser-Action %s, State-MUX-Action %s",
                          tok2str(slow_oam_info_type_state_parser_values, "Reserved", (int)(state & 0x03)),
                          tok2str(slow_oam_info_type_state_mux_values, "Reserved", (int)(state & 0x04)));
                    PRINT("\n\t    OAM-Config Flags [%s], OAM-PDU-Config max-PDU size %u",
                          bittok2str(slow_oam_info_type_oam_config_values, "none", U8(p + 6)),
                          BE_U16(p + 7) & 0x7ff);
                    PRINT("\n\t    OUI %s (0x%06x), Vendor-Private 0x%08x",
                          tok2str(oui_values, "Unknown", (int)BE_U24(p + 9)), BE_U24(p + 9), BE_U32(p + 12));
                    if (gndo->ndo_vflag > 1)
                        print_unknown_data(p, "\n\t  ", (int)len);
                    break;
                }
                default:
                    if (len == 0 || len > left)
                        return;
                    print_unknown_data(p, "\n\t  ", (int)len);
                    break;
                }
                p += len;
                left -= len;
            }
            break;

        case SLOW_OAM_CODE_EVENT_NOTIF:
            while (left > 0) {
                if (left < 2)
                    return;
                NEED(p, 2);
                u_int type = U8(p), len = U8(p + 1);
                PRINT("\n\t  %s Link Event Type (%u), length %u",
                      tok2str(slow_oam_link_event_values, "Reserved", (int)type), type, len);
                if (type == SLOW_OAM_LINK_EVENT_END_OF_TLV) {
                    if (len != 0)
                        PRINT("\n\t    ERROR: illegal length - should be 0");
                    return;
                }
                if (type >= SLOW_OAM_LINK_EVENT_ERR_SYM_PER && type <= SLOW_OAM_LINK_EVENT_ERR_FRM_SUMM) {
                    if (len != SLOW_OAM_LINK_EVENT_LEN) {
                        PRINT("\n\t    ERROR: illegal length - should be %lu",
                              (unsigned long)SLOW_OAM_LINK_EVENT_LEN);
                        return;
                    }
                    if (len > left)
                        return;
                    NEED(p, SLOW_OAM_LINK_EVENT_LEN);
                    PRINT("\n\t    Timestamp %u ms, Errored Window %lu"
                          "\n\t    Errored Threshold %lu"
                          "\n\t    Errors %lu"
                          "\n\t    Error Running Total %lu"
                          "\n\t    Event Running Total %u",
                          BE_U16(p + 2) * 100, (unsigned long)BE_U64(p + 4), (unsigned long)BE_U64(p + 12),
                          (unsigned long)BE_U64(p + 20), (unsigned long)BE_U64(p + 28), BE_U32(p + 36));
                    if (gndo->ndo_vflag > 1)
                        print_unknown_data(p, "\n\t  ", (int)len);
                } else {
                    if (len == 0 || len > left)
                        return;
                    print_unknown_data(p, "\n\t  ", (int)len);
                }
                p += len;
                left -= len;
            }
            break;

        case SLOW_OAM_CODE_LOOPBACK_CTRL:
            if (left < 1)
                return;
            NEED(p, 1);
            PRINT("\n\t  Command %s (%u)", tok2str(slow_oam_loopbackctrl_cmd_values, "Unknown", U8(p)), U8(p));
            break;

        default:
            if (gndo->ndo_vflag <= 1)
                print_unknown_data(p, "\n\t  ", (int)left);
            break;
        }
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}

void slow_print(const u_char *pptr, u_int len)
{
    NEED(pptr, 2);
    {
        u_int subtype = U8(pptr);
        u_int version = U8(pptr + 1);

        switch (subtype) {
        case SLOW_PROTO_LACP:
            if (version != LACP_VERSION) {
                PRINT("LACP version %u packet not supported", version);
                return;
            }
            break;
        case SLOW_PROTO_MARKER:
            if (version != MARKER_VERSION) {
                PRINT("MARKER version %u packet not supported", version);
                return;
            }
            break;
        default:
            break;
        }

        if (subtype == SLOW_PROTO_OAM) {
            PRINT("%s, length %u", tok2str(slow_proto_values, "unknown (%u)", (int)subtype), len);
        } else {
            PRINT("%sv%u, length %u", tok2str(slow_proto_values, "unknown (%u)", (int)subtype), version, len);
            if (subtype != SLOW_PROTO_LACP && subtype != SLOW_PROTO_MARKER) {
                print_unknown_data(pptr, "\n\t", (int)len);
                return;
            }
        }
        if (!gndo->ndo_vflag)
            return;
        if (subtype == SLOW_PROTO_OAM) {
            if (len >= 1)
                slow_oam_print(pptr + 1, len - 1);
        } else if (len >= 2) {
            slow_marker_lacp_print(pptr + 2, len - 2, subtype);
        }
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}

// ---------------------------------------------------------------------------
// EPON MPCP
// ---------------------------------------------------------------------------

#define MPCP_COMMON_HEADER_LEN 6

#define MPCP_OPCODE_PAUSE 0x0001
#define MPCP_OPCODE_GATE 0x0002
#define MPCP_OPCODE_REPORT 0x0003
#define MPCP_OPCODE_REG_REQ 0x0004
#define MPCP_OPCODE_REG 0x0005
#define MPCP_OPCODE_REG_ACK 0x0006

static const struct tok mpcp_opcode_values[] = {
    {MPCP_OPCODE_PAUSE, "Pause"},
    {MPCP_OPCODE_GATE, "Gate"},
    {MPCP_OPCODE_REPORT, "Report"},
    {MPCP_OPCODE_REG_REQ, "Register Request"},
    {MPCP_OPCODE_REG, "Register"},
    {MPCP_OPCODE_REG_ACK, "Register ACK"},
    {0, nullptr},
};

#define MPCP_GRANT_NUMBER_MASK 0x07
#define MPCP_GRANT_LEN 6

static const struct tok mpcp_grant_flag_values[] = {
    {0x08, "Discovery"},
    {0x10, "Force Grant #1"},
    {0x20, "Force Grant #2"},
    {0x40, "Force Grant #3"},
    {0x80, "Force Grant #4"},
    {0, nullptr},
};

static const struct tok mpcp_report_bitmap_values[] = {
    {0x01, "Q0"},
    {0x02, "Q1"},
    {0x04, "Q2"},
    {0x08, "Q3"},
    {0x10, "Q4"},
    {0x20, "Q5"},
    {0x40, "Q6"},
    {0x80, "Q7"},
    {0, nullptr},
};

static const struct tok mpcp_reg_req_flag_values[] = {
    {1, "Register"},
    {3, "De-Register"},
    {0, nullptr},
};

static const struct tok mpcp_reg_flag_values[] = {
    {1, "Re-Register"},
    {2, "De-Register"},
    {3, "ACK"},
    {4, "NACK"},
    {0, nullptr},
};

static const struct tok mpcp_reg_ack_flag_values[] = {
    {0, "NACK"},
    {1, "ACK"},
    {0, nullptr},
};

void mpcp_print(const u_char *pptr, u_int length)
{
    const u_char *tptr = pptr;

    NEED(tptr, MPCP_COMMON_HEADER_LEN);
    {
        u_int opcode = BE_U16(tptr);
        PRINT("MPCP, Opcode %s", tok2str(mpcp_opcode_values, "Unknown (%u)", (int)opcode));
        if (opcode != MPCP_OPCODE_PAUSE)
            PRINT(", Timestamp %u ticks", BE_U32(tptr + 2));
        PRINT(", length %u", length);
        if (!gndo->ndo_vflag)
            return;
        tptr += MPCP_COMMON_HEADER_LEN;

        switch (opcode) {
        case MPCP_OPCODE_PAUSE:
            break;

        case MPCP_OPCODE_GATE: {
            NEED(tptr, 1);
            u_int grant_numbers = U8(tptr) & MPCP_GRANT_NUMBER_MASK;
            PRINT("\n\tGrant Numbers %u, Flags [ %s ]", grant_numbers,
                  bittok2str(mpcp_grant_flag_values, "?", U8(tptr) & ~MPCP_GRANT_NUMBER_MASK));
            tptr++;
            for (u_int grant = 1; grant <= grant_numbers; grant++) {
                NEED(tptr, MPCP_GRANT_LEN);
                PRINT("\n\tGrant #%u, Start-Time %u ticks, duration %u ticks", grant, BE_U32(tptr),
                      BE_U16(tptr + 4));
                tptr += MPCP_GRANT_LEN;
            }
            NEED(tptr, 2);
            PRINT("\n\tSync-Time %u ticks", BE_U16(tptr));
            break;
        }

        case MPCP_OPCODE_REPORT: {
            NEED(tptr, 1);
            u_int queue_sets = U8(tptr);
            tptr++;
            PRINT("\n\tTotal Queue-Sets %u", queue_sets);
            // Every queue set the report holds, the last one included.
            for (u_int set = 1; set <= queue_sets; set++) {
                NEED(tptr, 1);
                u_int bitmap = U8(tptr);
                tptr++;
                PRINT("\n\t  Queue-Set #%u, Report-Bitmap [ %s ]", set,
                      bittok2str(mpcp_report_bitmap_values, "Unknown", (int)bitmap));
                for (u_int q = 0; q < 8; q++) {
                    if (!(bitmap & (1u << q)))
                        continue;
                    NEED(tptr, 2);
                    PRINT("\n\t    Q%u Report, Duration %u ticks", q + 1, BE_U16(tptr));
                    tptr += 2;
                }
            }
            break;
        }

        case MPCP_OPCODE_REG_REQ:
            NEED(tptr, 2);
            PRINT("\n\tFlags [ %s ], Pending-Grants %u", tok2str(mpcp_reg_req_flag_values, "Reserved", U8(tptr)),
                  U8(tptr + 1));
            break;

        case MPCP_OPCODE_REG:
            NEED(tptr, 6);
            PRINT("\n\tAssigned-Port %u, Flags [ %s ]\n\tSync-Time %u ticks, Echoed-Pending-Grants %u",
                  BE_U16(tptr), tok2str(mpcp_reg_flag_values, "Reserved", U8(tptr + 2)), BE_U16(tptr + 3),
                  U8(tptr + 5));
            break;

        case MPCP_OPCODE_REG_ACK:
            NEED(tptr, 5);
            PRINT("\n\tEchoed-Assigned-Port %u, Flags [ %s ]\n\tEchoed-Sync-Time %u ticks", BE_U16(tptr + 1),
                  tok2str(mpcp_reg_ack_flag_values, "Reserved", U8(tptr)), BE_U16(tptr + 3));
            break;

        default:
            print_unknown_data(pptr, "\n\t", (int)length);
            break;
        }
    }
    return;
trunc:
    PRINT("\n\t[|MPCP]");
}
