// IEEE 802.1ag Connectivity Fault Management: the common header, continuity
// check, linktrace message and reply, loopback (dumped) and the TLVs.
#include "interface.h"

#define CFM_COMMON_HEADER_LEN 4
#define CFM_EXTRACT_VERSION(x) ((x) & 0x1f)
#define CFM_EXTRACT_MD_LEVEL(x) (((x) & 0xe0) >> 5)

#define CFM_OPCODE_CCM 1
#define CFM_OPCODE_LBR 2
#define CFM_OPCODE_LBM 3
#define CFM_OPCODE_LTR 4
#define CFM_OPCODE_LTM 5

static const struct tok cfm_opcode_values[] = {
    {CFM_OPCODE_CCM, "Continouity Check Message"},
    {CFM_OPCODE_LBR, "Loopback Reply"},
    {CFM_OPCODE_LBM, "Loopback Message"},
    {CFM_OPCODE_LTR, "Linktrace Reply"},
    {CFM_OPCODE_LTM, "Linktrace Message"},
    {0, nullptr},
};

// Continuity check body, after the common header.
#define CFM_CCM_OFF_SEQUENCE 0
#define CFM_CCM_OFF_MA_EPI 4
#define CFM_CCM_OFF_MD_NAMEFORMAT 6
#define CFM_CCM_OFF_MD_NAMELENGTH 7
#define CFM_CCM_OFF_MD_NAME 8
#define CFM_CCM_MD_NAME_LEN 46  // the MD name, MA name format, length and name
// The bytes decoded: the 16 reserved bytes after the names are not read, and a
// CCM ends with its TLVs at offset 70.
#define CFM_CCM_LEN (CFM_CCM_OFF_MD_NAME + CFM_CCM_MD_NAME_LEN)

#define CFM_CCM_RDI_FLAG 0x80
#define CFM_EXTRACT_CCM_INTERVAL(x) ((x) & 0x07)

#define CFM_CCM_MD_FORMAT_8021 0
#define CFM_CCM_MD_FORMAT_NONE 1
#define CFM_CCM_MD_FORMAT_DNS 2
#define CFM_CCM_MD_FORMAT_MAC 3
#define CFM_CCM_MD_FORMAT_CHAR 4

static const struct tok cfm_md_nameformat_values[] = {
    {CFM_CCM_MD_FORMAT_8021, "IEEE 802.1"},
    {CFM_CCM_MD_FORMAT_NONE, "No MD Name present"},
    {CFM_CCM_MD_FORMAT_DNS, "DNS string"},
    {CFM_CCM_MD_FORMAT_MAC, "MAC + 16Bit Integer"},
    {CFM_CCM_MD_FORMAT_CHAR, "Character string"},
    {0, nullptr},
};

#define CFM_CCM_MA_FORMAT_CHAR 2

static const struct tok cfm_ma_nameformat_values[] = {
    {0, "IEEE 802.1"},
    {1, "Primary VID"},
    {CFM_CCM_MA_FORMAT_CHAR, "Character string"},
    {3, "16Bit Integer"},
    {4, "RFC2685 VPN-ID"},
    {0, nullptr},
};

// Seconds, by interval code.
static const float ccm_interval_base[8] = {0, 0.003333f, 0.01f, 0.1f, 1, 10, 60, 600};
#define CCM_INTERVAL_MIN_MULTIPLIER 3.25
#define CCM_INTERVAL_MAX_MULTIPLIER 3.5

// Linktrace message and reply bodies.
#define CFM_LTM_OFF_TRANSACTION_ID 0
#define CFM_LTM_OFF_EGRESS_ID 4
#define CFM_LTM_OFF_TTL 12
#define CFM_LTM_OFF_ORIGINAL_MAC 13
#define CFM_LTM_OFF_TARGET_MAC 19
#define CFM_LTM_LEN 25  // the bytes decoded

#define CFM_LTR_OFF_TRANSACTION_ID 0
#define CFM_LTR_OFF_LAST_EGRESS_ID 4
#define CFM_LTR_OFF_NEXT_EGRESS_ID 12
#define CFM_LTR_OFF_TTL 20
#define CFM_LTR_OFF_REPLAY_ACTION 21
#define CFM_LTR_LEN 22  // the bytes decoded

static const struct tok cfm_ltm_flag_values[] = {
    {0x80, "Use Forwarding-DB only"},
    {0, nullptr},
};

static const struct tok cfm_ltr_flag_values[] = {
    {0x80, "Forwarded"},
    {0x40, "Terminal MEP"},
    {0, nullptr},
};

static const struct tok cfm_ltr_replay_action_values[] = {
    {1, "Exact Match"},
    {2, "Filtering DB"},
    {3, "MIP CCM DB"},
    {0, nullptr},
};

#define CFM_TLV_END 0
#define CFM_TLV_SENDER_ID 1
#define CFM_TLV_PORT_STATUS 2
#define CFM_TLV_INTERFACE_STATUS 3
#define CFM_TLV_DATA 4
#define CFM_TLV_REPLY_INGRESS 5
#define CFM_TLV_REPLY_EGRESS 6
#define CFM_TLV_PRIVATE 31
#define CFM_TLV_HEADER_LEN 3

static const struct tok cfm_tlv_values[] = {
    {CFM_TLV_END, "End"},
    {CFM_TLV_SENDER_ID, "Sender ID"},
    {CFM_TLV_PORT_STATUS, "Port status"},
    {CFM_TLV_INTERFACE_STATUS, "Interface status"},
    {CFM_TLV_DATA, "Data"},
    {CFM_TLV_REPLY_INGRESS, "Reply Ingress"},
    {CFM_TLV_REPLY_EGRESS, "Reply Egress"},
    {CFM_TLV_PRIVATE, "Organization Specific"},
    {0, nullptr},
};

static const struct tok cfm_tlv_port_status_values[] = {
    {1, "Blocked"},
    {2, "Up"},
    {0, nullptr},
};

static const struct tok cfm_tlv_interface_status_values[] = {
    {1, "Up"},
    {2, "Down"},
    {3, "Testing"},
    {5, "Dormant"},
    {6, "not present"},
    {7, "lower Layer down"},
    {0, nullptr},
};

#define CFM_CHASSIS_ID_CHASSIS_COMPONENT 1
#define CFM_CHASSIS_ID_INTERFACE_ALIAS 2
#define CFM_CHASSIS_ID_PORT_COMPONENT 3
#define CFM_CHASSIS_ID_MAC_ADDRESS 4
#define CFM_CHASSIS_ID_NETWORK_ADDRESS 5
#define CFM_CHASSIS_ID_INTERFACE_NAME 6
#define CFM_CHASSIS_ID_LOCAL 7

static const struct tok cfm_tlv_senderid_chassisid_values[] = {
    {0, "Reserved"},
    {CFM_CHASSIS_ID_CHASSIS_COMPONENT, "Chassis component"},
    {CFM_CHASSIS_ID_INTERFACE_ALIAS, "Interface alias"},
    {CFM_CHASSIS_ID_PORT_COMPONENT, "Port component"},
    {CFM_CHASSIS_ID_MAC_ADDRESS, "MAC address"},
    {CFM_CHASSIS_ID_NETWORK_ADDRESS, "Network address"},
    {CFM_CHASSIS_ID_INTERFACE_NAME, "Interface name"},
    {CFM_CHASSIS_ID_LOCAL, "Locally assigned"},
    {0, nullptr},
};

#define AFNUM_INET 1
#define AFNUM_INET6 2

// A management address: family byte, then the address, in a field of `len`
// bytes. Returns 1 when the caller should dump it (a family without a
// printer, or a field too short for its family).
static int cfm_mgmt_addr_print(const u_char *tptr, u_int len)
{
    u_int af = U8(tptr);
    PRINT("\n\t  Management Address Type %s (%u)", tok2str(af_values, "Unknown", (int)af), af);
    switch (af) {
    case AFNUM_INET:
        if (len < 1 + 4)
            return 1;
        PRINT(", %s", getname(tptr + 1));
        return 0;
    case AFNUM_INET6:
        if (len < 1 + 16)
            return 1;
        PRINT(", %s", getname6(tptr + 1));
        return 0;
    default:
        return 1;
    }
}

// The 16-bit prefix and MAC address of an egress id. One static buffer:
// print each result before asking for the next. A name from the ethers
// file can be long, so the text is cut to fit.
static const char *cfm_egress_id_string(const u_char *tptr)
{
    static char egress_id_buffer[80];

    snprintf(egress_id_buffer, sizeof(egress_id_buffer), "MAC 0x%4x-%s", BE_U16(tptr),
             etheraddr_string(tptr + 2));
    return egress_id_buffer;
}

// The names of a continuity check. The MD name format and length, the MD
// name, the MA name format and length and the MA name share one 48-byte
// area: both lengths are checked against it before any name is read.
// Returns false when the names do not fit.
static bool cfm_ccm_names_print(const u_char *body)
{
    u_int md_nameformat = U8(body + CFM_CCM_OFF_MD_NAMEFORMAT);
    u_int md_namelength = U8(body + CFM_CCM_OFF_MD_NAMELENGTH);
    const u_char *md_name = body + CFM_CCM_OFF_MD_NAME;

    PRINT("\n\t  MD Name Format %s (%u), MD Name length %u",
          tok2str(cfm_md_nameformat_values, "Unknown", (int)md_nameformat), md_nameformat, md_namelength);
    // The MA name format and length follow the MD name.
    if (md_namelength > CFM_CCM_MD_NAME_LEN - 2)
        return false;
    if (md_nameformat != CFM_CCM_MD_FORMAT_NONE) {
        PRINT("\n\t  MD Name: ");
        switch (md_nameformat) {
        case CFM_CCM_MD_FORMAT_DNS:
        case CFM_CCM_MD_FORMAT_CHAR:
            safeputs((const char *)md_name, (int)md_namelength);
            break;
        case CFM_CCM_MD_FORMAT_MAC:
            if (md_namelength >= 6) {
                PRINT("\n\t  MAC %s", etheraddr_string(md_name));
                break;
            }
            print_unknown_data(md_name, "\n\t    ", (int)md_namelength);
            break;
        default:
            print_unknown_data(md_name, "\n\t    ", (int)md_namelength);
            break;
        }
    }

    const u_char *ma = md_name + md_namelength;
    u_int ma_nameformat = U8(ma);
    u_int ma_namelength = U8(ma + 1);
    PRINT("\n\t  MA Name-Format %s (%u), MA name length %u",
          tok2str(cfm_ma_nameformat_values, "Unknown", (int)ma_nameformat), ma_nameformat, ma_namelength);
    if (ma_namelength > CFM_CCM_MD_NAME_LEN - 2 - md_namelength)
        return false;
    PRINT("\n\t  MA Name: ");
    if (ma_nameformat == CFM_CCM_MA_FORMAT_CHAR)
        safeputs((const char *)(ma + 2), (int)ma_namelength);
    else
        print_unknown_data(ma + 2, "\n\t    ", (int)ma_namelength);
    return true;
}

// The Sender ID value: chassis id length, subtype and chassis id (the
// length counts the id after the subtype byte), then a management address
// length and the address. Returns 1 when the value should be dumped.
static int cfm_sender_id_print(const u_char *tptr, u_int tlv_len)
{
    int hexdump = 0;
    u_int left = tlv_len;
    const u_char *p = tptr;

    u_int chassis_id_length = U8(p);
    p++;
    left--;
    if (chassis_id_length) {
        if (left < 1 || left - 1 < chassis_id_length)
            return 1;
        u_int chassis_id_type = U8(p);
        const u_char *id = p + 1;
        PRINT("\n\t  Chassis-ID Type %s (%u), Chassis-ID length %u",
              tok2str(cfm_tlv_senderid_chassisid_values, "Unknown", (int)chassis_id_type), chassis_id_type,
              chassis_id_length);
        switch (chassis_id_type) {
        case CFM_CHASSIS_ID_MAC_ADDRESS:
            if (chassis_id_length < 6) {
                hexdump = 1;
                break;
            }
            PRINT("\n\t  MAC %s", etheraddr_string(id));
            break;
        case CFM_CHASSIS_ID_NETWORK_ADDRESS:
            hexdump |= cfm_mgmt_addr_print(id, chassis_id_length);
            break;
        case CFM_CHASSIS_ID_INTERFACE_NAME:
        case CFM_CHASSIS_ID_LOCAL:
        case CFM_CHASSIS_ID_CHASSIS_COMPONENT:
        case CFM_CHASSIS_ID_PORT_COMPONENT:
        case CFM_CHASSIS_ID_INTERFACE_ALIAS:
            safeputs((const char *)id, (int)chassis_id_length);
            break;
        default:
            hexdump = 1;
            break;
        }
        p += 1 + chassis_id_length;
        left -= 1 + chassis_id_length;
    }

    // The management address is optional.
    if (left == 0)
        return hexdump;
    u_int mgmt_addr_length = U8(p);
    p++;
    left--;
    if (mgmt_addr_length > left)
        return 1;
    if (mgmt_addr_length)
        hexdump |= cfm_mgmt_addr_print(p, mgmt_addr_length);
    return hexdump;
}

void cfm_print(const u_char *pptr, u_int length)
{
    const u_char *tptr = pptr;

    NEED(tptr, CFM_COMMON_HEADER_LEN);
    {
        u_int mdlevel_version = U8(tptr);
        u_int opcode = U8(tptr + 1);
        u_int flags = U8(tptr + 2);
        u_int first_tlv_offset = U8(tptr + 3);
        u_int version = CFM_EXTRACT_VERSION(mdlevel_version);

        if (version != 0) {
            PRINT("CFMv%u not supported, length %u", version, length);
            return;
        }
        PRINT("CFMv%u %s, MD Level %u, length %u", version,
              tok2str(cfm_opcode_values, "unknown (%u)", (int)opcode), CFM_EXTRACT_MD_LEVEL(mdlevel_version),
              length);
        if (!gndo->ndo_vflag)
            return;
        PRINT("\n\tFirst TLV offset %u", first_tlv_offset);

        tptr += CFM_COMMON_HEADER_LEN;
        u_int tlen = length > CFM_COMMON_HEADER_LEN ? length - CFM_COMMON_HEADER_LEN : 0;

        switch (opcode) {
        case CFM_OPCODE_CCM: {
            NEED(tptr, CFM_CCM_LEN);
            u_int ccm_interval = CFM_EXTRACT_CCM_INTERVAL(flags);
            PRINT(", Flags [CCM Interval %u%s]", ccm_interval, (flags & CFM_CCM_RDI_FLAG) ? ", RDI" : "");
            if (ccm_interval) {
                double base = ccm_interval_base[ccm_interval];
                PRINT("\n\t  CCM Interval %.3fs, min CCM Lifetime %.3fs, max CCM Lifetime %.3fs", base,
                      base * CCM_INTERVAL_MIN_MULTIPLIER, base * CCM_INTERVAL_MAX_MULTIPLIER);
            }
            PRINT("\n\t  Sequence Number 0x%08x, MA-End-Point-ID 0x%04x", BE_U32(tptr + CFM_CCM_OFF_SEQUENCE),
                  BE_U16(tptr + CFM_CCM_OFF_MA_EPI));
            if (!cfm_ccm_names_print(tptr))
                goto trunc;
            break;
        }
        case CFM_OPCODE_LTM:
            NEED(tptr, CFM_LTM_LEN);
            PRINT(", Flags [%s]", bittok2str(cfm_ltm_flag_values, "none", (int)flags));
            PRINT("\n\t  Transaction-ID 0x%08x, Egress-ID %s, ttl %u", BE_U32(tptr + CFM_LTM_OFF_TRANSACTION_ID),
                  cfm_egress_id_string(tptr + CFM_LTM_OFF_EGRESS_ID), U8(tptr + CFM_LTM_OFF_TTL));
            PRINT("\n\t  Original-MAC %s, ", etheraddr_string(tptr + CFM_LTM_OFF_ORIGINAL_MAC));
            PRINT("Target-MAC %s", etheraddr_string(tptr + CFM_LTM_OFF_TARGET_MAC));
            break;
        case CFM_OPCODE_LTR: {
            NEED(tptr, CFM_LTR_LEN);
            PRINT(", Flags [%s]", bittok2str(cfm_ltr_flag_values, "none", (int)flags));
            PRINT("\n\t  Transaction-ID 0x%08x, Last-Egress-ID %s", BE_U32(tptr + CFM_LTR_OFF_TRANSACTION_ID),
                  cfm_egress_id_string(tptr + CFM_LTR_OFF_LAST_EGRESS_ID));
            PRINT("\n\t  Next-Egress-ID %s, ttl %u", cfm_egress_id_string(tptr + CFM_LTR_OFF_NEXT_EGRESS_ID),
                  U8(tptr + CFM_LTR_OFF_TTL));
            u_int action = U8(tptr + CFM_LTR_OFF_REPLAY_ACTION);
            PRINT("\n\t  Replay-Action %s (%u)", tok2str(cfm_ltr_replay_action_values, "Unknown", (int)action),
                  action);
            break;
        }
        default:
            if (tlen > first_tlv_offset)
                print_unknown_data(tptr, "\n\t  ", (int)(tlen - first_tlv_offset));
            break;
        }

        if (tlen <= first_tlv_offset)
            return;
        tptr += first_tlv_offset;
        tlen -= first_tlv_offset;

        while (tlen > 0) {
            NEED(tptr, 1);
            u_int cfm_tlv_type = U8(tptr);
            u_int cfm_tlv_len = 0;
            if (cfm_tlv_type != CFM_TLV_END) {
                NEED(tptr, CFM_TLV_HEADER_LEN);
                cfm_tlv_len = BE_U16(tptr + 1);
            }
            PRINT("\n\t%s TLV (0x%02x), length %u", tok2str(cfm_tlv_values, "Unknown", (int)cfm_tlv_type),
                  cfm_tlv_type, cfm_tlv_len);
            if (cfm_tlv_type == CFM_TLV_END)
                return;
            if (cfm_tlv_len == 0 || tlen < CFM_TLV_HEADER_LEN || tlen - CFM_TLV_HEADER_LEN < cfm_tlv_len) {
                print_unknown_data(tptr, "\n\t  ", (int)tlen);
                return;
            }
            tptr += CFM_TLV_HEADER_LEN;
            tlen -= CFM_TLV_HEADER_LEN;
            NEED(tptr, cfm_tlv_len);

            int hexdump = 0;
            switch (cfm_tlv_type) {
            case CFM_TLV_PORT_STATUS:
                PRINT(", Status: %s (%u)", tok2str(cfm_tlv_port_status_values, "Unknown", U8(tptr)), U8(tptr));
                break;
            case CFM_TLV_INTERFACE_STATUS:
                PRINT(", Status: %s (%u)", tok2str(cfm_tlv_interface_status_values, "Unknown", U8(tptr)),
                      U8(tptr));
                break;
            case CFM_TLV_PRIVATE:
                if (cfm_tlv_len >= 4)
                    PRINT(", Vendor: %s (%u), Sub-Type %u", tok2str(oui_values, "Unknown", (int)BE_U24(tptr)),
                          BE_U24(tptr), U8(tptr + 3));
                hexdump = 1;
                break;
            case CFM_TLV_SENDER_ID:
                hexdump = cfm_sender_id_print(tptr, cfm_tlv_len);
                break;
            default:
                hexdump = 1;
                break;
            }
            if (hexdump || gndo->ndo_vflag > 1)
                print_unknown_data(tptr, "\n\t  ", (int)cfm_tlv_len);
            tptr += cfm_tlv_len;
            tlen -= cfm_tlv_len;
        }
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}
