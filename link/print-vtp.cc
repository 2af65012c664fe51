// Cisco VLAN Trunking Protocol: summary and subset advertisements with
// their VLAN records, and advertisement requests.
#include "interface.h"

#define VTP_HEADER_LEN 36
#define VTP_DOMAIN_NAME_LEN 32
#define VTP_MD5_DIGEST_LEN 16
#define VTP_UPDATE_TIMESTAMP_LEN 12
#define VTP_VLAN_INFO_FIXED_PART_LEN 12

#define VTP_SUMMARY_ADV 0x01
#define VTP_SUBSET_ADV 0x02
#define VTP_ADV_REQUEST 0x03
#define VTP_JOIN_MESSAGE 0x04

static const struct tok vtp_message_type_values[] = {
    {VTP_SUMMARY_ADV, "Summary advertisement"},
    {VTP_SUBSET_ADV, "Subset advertisement"},
    {VTP_ADV_REQUEST, "Advertisement request"},
    {VTP_JOIN_MESSAGE, "Join message"},
    {0, nullptr},
};

static const struct tok vtp_header_values[] = {
    {0x01, "Followers"},
    {0x02, "Seq number"},
    {0x03, "Rsvd"},
    {0x04, "Rsvd"},
    {0, nullptr},
};

static const struct tok vtp_vlan_type_values[] = {
    {0x01, "Ethernet"},
    {0x02, "FDDI"},
    {0x03, "TrCRF"},
    {0x04, "FDDI-net"},
    {0x05, "TrBRF"},
    {0, nullptr},
};

static const struct tok vtp_vlan_status[] = {
    {0x00, "Operational"},
    {0x01, "Suspended"},
    {0, nullptr},
};

#define VTP_VLAN_SOURCE_ROUTING_RING_NUMBER 0x01
#define VTP_VLAN_SOURCE_ROUTING_BRIDGE_NUMBER 0x02
#define VTP_VLAN_STP_TYPE 0x03
#define VTP_VLAN_PARENT_VLAN 0x04
#define VTP_VLAN_TRANS_BRIDGED_VLAN 0x05
#define VTP_VLAN_PRUNING 0x06
#define VTP_VLAN_BRIDGE_TYPE 0x07
#define VTP_VLAN_ARP_HOP_COUNT 0x08
#define VTP_VLAN_STE_HOP_COUNT 0x09
#define VTP_VLAN_BACKUP_CRF_MODE 0x0a

static const struct tok vtp_vlan_tlv_values[] = {
    {VTP_VLAN_SOURCE_ROUTING_RING_NUMBER, "Source-Routing Ring Number TLV"},
    {VTP_VLAN_SOURCE_ROUTING_BRIDGE_NUMBER, "Source-Routing Bridge Number TLV"},
    {VTP_VLAN_STP_TYPE, "STP type TLV"},
    {VTP_VLAN_PARENT_VLAN, "Parent VLAN TLV"},
    {VTP_VLAN_TRANS_BRIDGED_VLAN, "Translationally bridged VLANs TLV"},
    {VTP_VLAN_PRUNING, "Pruning TLV"},
    {VTP_VLAN_BRIDGE_TYPE, "Bridge Type TLV"},
    {VTP_VLAN_ARP_HOP_COUNT, "Max ARP Hop Count TLV"},
    {VTP_VLAN_STE_HOP_COUNT, "Max STE Hop Count TLV"},
    {VTP_VLAN_BACKUP_CRF_MODE, "Backup CRF Mode TLV"},
    {0, nullptr},
};

static const struct tok vtp_stp_type_values[] = {
    {1, "SRT"},
    {2, "SRB"},
    {3, "Auto"},
    {0, nullptr},
};

void vtp_print(const u_char *pptr, u_int length)
{
    const u_char *tptr = pptr;

    if (length < VTP_HEADER_LEN)
        goto trunc;
    NEED(tptr, VTP_HEADER_LEN);
    {
        u_int type = U8(tptr + 1);
        PRINT("VTPv%u, Message %s (0x%02x), length %u", U8(tptr),
              tok2str(vtp_message_type_values, "Unknown message type", (int)type), type, length);
        if (!gndo->ndo_vflag)
            return;

        PRINT("\n\tDomain name: ");
        fn_printzp(tptr + 4, VTP_DOMAIN_NAME_LEN, gndo->ndo_snapend);
        PRINT(", %s: %u", tok2str(vtp_header_values, "Unknown", (int)type), U8(tptr + 2));
        tptr += VTP_HEADER_LEN;

        switch (type) {
        case VTP_SUMMARY_ADV:
            NEED(tptr, 8);
            PRINT("\n\t  Config Rev %x, Updater %s", BE_U32(tptr), getname(tptr + 4));
            tptr += 8;
            NEED(tptr, VTP_UPDATE_TIMESTAMP_LEN);
            PRINT(", Timestamp 0x%08x 0x%08x 0x%08x", BE_U32(tptr), BE_U32(tptr + 4), BE_U32(tptr + 8));
            tptr += VTP_UPDATE_TIMESTAMP_LEN;
            NEED(tptr, VTP_MD5_DIGEST_LEN);
            PRINT(", MD5 digest: %08x%08x%08x%08x", BE_U32(tptr), BE_U32(tptr + 4), BE_U32(tptr + 8),
                  BE_U32(tptr + 12));
            break;

        case VTP_SUBSET_ADV:
            NEED(tptr, 4);
            PRINT(", Config Rev %x", BE_U32(tptr));
            tptr += 4;
            while (tptr < pptr + length) {
                NEED(tptr, 1);
                u_int rec_len = U8(tptr);
                if (rec_len == 0)
                    return;
                // The fixed part, the name and the TLVs all lie inside the
                // record, and the record inside the message.
                if (rec_len < VTP_VLAN_INFO_FIXED_PART_LEN || rec_len > length - (u_int)(tptr - pptr))
                    goto trunc;
                NEED(tptr, rec_len);
                u_int name_len = U8(tptr + 3);
                u_int name_space = (name_len + 3) & ~3u;
                if (name_space > rec_len - VTP_VLAN_INFO_FIXED_PART_LEN)
                    goto trunc;
                PRINT("\n\tVLAN info status %s, type %s, VLAN-id %u, MTU %u, SAID 0x%08x, Name ",
                      tok2str(vtp_vlan_status, "Unknown", U8(tptr + 1)),
                      tok2str(vtp_vlan_type_values, "Unknown", U8(tptr + 2)), BE_U16(tptr + 4),
                      BE_U16(tptr + 6), BE_U32(tptr + 8));
                fn_printzp(tptr + VTP_VLAN_INFO_FIXED_PART_LEN, name_len, gndo->ndo_snapend);

                const u_char *tlv = tptr + VTP_VLAN_INFO_FIXED_PART_LEN + name_space;
                u_int tlv_area = rec_len - VTP_VLAN_INFO_FIXED_PART_LEN - name_space;
                while (tlv_area > 0) {
                    if (tlv_area < 2)
                        goto trunc;
                    u_int tlv_type = U8(tlv);
                    u_int tlv_len = U8(tlv + 1);
                    PRINT("\n\t\t%s (0x%04x) TLV", tok2str(vtp_vlan_tlv_values, "Unknown", (int)tlv_type), tlv_type);
                    if (tlv_type == 0 || tlv_len == 0)
                        return;
                    u_int tlv_size = 2 + 2 * tlv_len;  // the length counts 16-bit words
                    if (tlv_size > tlv_area)
                        goto trunc;
                    u_int tlv_value = BE_U16(tlv + 2);
                    switch (tlv_type) {
                    case VTP_VLAN_STE_HOP_COUNT:
                        PRINT(", %u", tlv_value);
                        break;
                    case VTP_VLAN_PRUNING:
                        PRINT(", %s (%u)", tlv_value == 1 ? "Enabled" : "Disabled", tlv_value);
                        break;
                    case VTP_VLAN_STP_TYPE:
                        PRINT(", %s (%u)", tok2str(vtp_stp_type_values, "Unknown", (int)tlv_value), tlv_value);
                        break;
                    case VTP_VLAN_BRIDGE_TYPE:
                        PRINT(", %s (%u)", tlv_value == 1 ? "SRB" : "SRT", tlv_value);
                        break;
                    case VTP_VLAN_BACKUP_CRF_MODE:
                        PRINT(", %s (%u)", tlv_value == 1 ? "Backup" : "Not backup", tlv_value);
                        break;
                    default:
                        print_unknown_data(tlv, "\n\t\t  ", (int)tlv_size);
                        break;
                    }
                    tlv += tlv_size;
                    tlv_area -= tlv_size;
                }
                tptr += rec_len;
            }
            break;

        case VTP_ADV_REQUEST:
            NEED(tptr, 4);
            PRINT("\n\tStart value: %u", BE_U32(tptr));
            break;

        default:
            break;
        }
    }
    return;
trunc:
    PRINT("[|vtp]");
}
