// Link Layer Discovery Protocol: the TLV walk with the mandatory and
// descriptive TLVs, the management address, and the organisation-specific
// TLVs of IEEE 802.1, IEEE 802.3, TIA LLDP-MED and DCBX.
#include "interface.h"

#define LLDP_EXTRACT_TYPE(x) (((x) & 0xfe00) >> 9)
#define LLDP_EXTRACT_LEN(x) ((x) & 0x01ff)

#define LLDP_END_TLV 0
#define LLDP_CHASSIS_ID_TLV 1
#define LLDP_PORT_ID_TLV 2
#define LLDP_TTL_TLV 3
#define LLDP_PORT_DESCR_TLV 4
#define LLDP_SYSTEM_NAME_TLV 5
#define LLDP_SYSTEM_DESCR_TLV 6
#define LLDP_SYSTEM_CAP_TLV 7
#define LLDP_MGMT_ADDR_TLV 8
#define LLDP_PRIVATE_TLV 127

static const struct tok lldp_tlv_values[] = {
    {LLDP_END_TLV, "End"},
    {LLDP_CHASSIS_ID_TLV, "Chassis ID"},
    {LLDP_PORT_ID_TLV, "Port ID"},
    {LLDP_TTL_TLV, "Time to Live"},
    {LLDP_PORT_DESCR_TLV, "Port Description"},
    {LLDP_SYSTEM_NAME_TLV, "System Name"},
    {LLDP_SYSTEM_DESCR_TLV, "System Description"},
    {LLDP_SYSTEM_CAP_TLV, "System Capabilities"},
    {LLDP_MGMT_ADDR_TLV, "Management Address"},
    {LLDP_PRIVATE_TLV, "Organization specific"},
    {0, nullptr},
};

#define LLDP_CHASSIS_MAC_ADDR_SUBTYPE 4
#define LLDP_CHASSIS_NETWORK_ADDR_SUBTYPE 5

static const struct tok lldp_chassis_subtype_values[] = {
    {1, "Chassis component"},
    {2, "Interface alias"},
    {3, "Port component"},
    {LLDP_CHASSIS_MAC_ADDR_SUBTYPE, "MAC address"},
    {LLDP_CHASSIS_NETWORK_ADDR_SUBTYPE, "Network address"},
    {6, "Interface name"},
    {7, "Local"},
    {0, nullptr},
};

#define LLDP_PORT_MAC_ADDR_SUBTYPE 3
#define LLDP_PORT_NETWORK_ADDR_SUBTYPE 4

static const struct tok lldp_port_subtype_values[] = {
    {1, "Interface alias"},
    {2, "Port component"},
    {LLDP_PORT_MAC_ADDR_SUBTYPE, "MAC address"},
    {LLDP_PORT_NETWORK_ADDR_SUBTYPE, "Network Address"},
    {5, "Interface Name"},
    {6, "Agent circuit ID"},
    {7, "Local"},
    {0, nullptr},
};

static const struct tok lldp_cap_values[] = {
    {0x01, "Other"},
    {0x02, "Repeater"},
    {0x04, "Bridge"},
    {0x08, "WLAN AP"},
    {0x10, "Router"},
    {0x20, "Telephone"},
    {0x40, "Docsis"},
    {0x80, "Station Only"},
    {0, nullptr},
};

static const struct tok lldp_intf_numb_subtype_values[] = {
    {2, "Interface Index"},
    {3, "System Port Number"},
    {0, nullptr},
};

#define LLDP_PRIVATE_8021_SUBTYPE_PORT_VLAN_ID 1
#define LLDP_PRIVATE_8021_SUBTYPE_PROTOCOL_VLAN_ID 2
#define LLDP_PRIVATE_8021_SUBTYPE_VLAN_NAME 3
#define LLDP_PRIVATE_8021_SUBTYPE_PROTOCOL_IDENTITY 4
#define LLDP_PRIVATE_8021_SUBTYPE_CONGESTION_NOTIFICATION 8
#define LLDP_PRIVATE_8021_SUBTYPE_ETS_CONFIGURATION 9
#define LLDP_PRIVATE_8021_SUBTYPE_ETS_RECOMMENDATION 10
#define LLDP_PRIVATE_8021_SUBTYPE_PFC_CONFIGURATION 11
#define LLDP_PRIVATE_8021_SUBTYPE_APPLICATION_PRIORITY 12
#define LLDP_PRIVATE_8021_SUBTYPE_EVB 13
#define LLDP_PRIVATE_8021_SUBTYPE_CDCP 14

static const struct tok lldp_8021_subtype_values[] = {
    {LLDP_PRIVATE_8021_SUBTYPE_PORT_VLAN_ID, "Port VLAN Id"},
    {LLDP_PRIVATE_8021_SUBTYPE_PROTOCOL_VLAN_ID, "Port and Protocol VLAN ID"},
    {LLDP_PRIVATE_8021_SUBTYPE_VLAN_NAME, "VLAN name"},
    {LLDP_PRIVATE_8021_SUBTYPE_PROTOCOL_IDENTITY, "Protocol Identity"},
    {LLDP_PRIVATE_8021_SUBTYPE_CONGESTION_NOTIFICATION, "Congestion Notification"},
    {LLDP_PRIVATE_8021_SUBTYPE_ETS_CONFIGURATION, "ETS Configuration"},
    {LLDP_PRIVATE_8021_SUBTYPE_ETS_RECOMMENDATION, "ETS Recommendation"},
    {LLDP_PRIVATE_8021_SUBTYPE_PFC_CONFIGURATION, "Priority Flow Control Configuration"},
    {LLDP_PRIVATE_8021_SUBTYPE_APPLICATION_PRIORITY, "Application Priority"},
    {LLDP_PRIVATE_8021_SUBTYPE_EVB, "EVB"},
    {LLDP_PRIVATE_8021_SUBTYPE_CDCP, "CDCP"},
    {0, nullptr},
};

static const struct tok lldp_8021_port_protocol_id_values[] = {
    {0x02, "supported"},
    {0x04, "enabled"},
    {0, nullptr},
};

static const struct tok lldp_evb_mode_values[] = {
    {0, "Not Supported"},
    {1, "EVB Bridge"},
    {2, "EVB Staion"},
    {3, "Reserved for future Standardization"},
    {0, nullptr},
};

#define LLDP_PRIVATE_8023_SUBTYPE_MACPHY 1
#define LLDP_PRIVATE_8023_SUBTYPE_MDIPOWER 2
#define LLDP_PRIVATE_8023_SUBTYPE_LINKAGGR 3
#define LLDP_PRIVATE_8023_SUBTYPE_MTU 4

static const struct tok lldp_8023_subtype_values[] = {
    {LLDP_PRIVATE_8023_SUBTYPE_MACPHY, "MAC/PHY configuration/status"},
    {LLDP_PRIVATE_8023_SUBTYPE_MDIPOWER, "Power via MDI"},
    {LLDP_PRIVATE_8023_SUBTYPE_LINKAGGR, "Link aggregation"},
    {LLDP_PRIVATE_8023_SUBTYPE_MTU, "Max frame size"},
    {0, nullptr},
};

static const struct tok lldp_8023_autonegotiation_values[] = {
    {0x01, "supported"},
    {0x02, "enabled"},
    {0, nullptr},
};

static const struct tok lldp_pmd_capability_values[] = {
    {0x4000, "10BASE-T hdx"},
    {0x2000, "10BASE-T fdx"},
    {0x1000, "100BASE-T4"},
    {0x0800, "100BASE-TX hdx"},
    {0x0400, "100BASE-TX fdx"},
    {0x0200, "100BASE-T2 hdx"},
    {0x0100, "100BASE-T2 fdx"},
    {0x0080, "Pause for fdx links"},
    {0x0040, "Asym PAUSE for fdx"},
    {0x0020, "Sym PAUSE for fdx"},
    {0x0010, "Asym and Sym PAUSE for fdx"},
    {0x0008, "1000BASE-{X LX SX CX} hdx"},
    {0x0004, "1000BASE-{X LX SX CX} fdx"},
    {0x0002, "1000BASE-T hdx"},
    {0x0001, "1000BASE-T fdx"},
    {0, nullptr},
};

static const struct tok lldp_mau_types_values[] = {
    {0, "Unknown"},
    {1, "AUI"},
    {2, "10BASE_5"},
    {3, "FOIRL"},
    {4, "10BASE2"},
    {5, "10BASET duplex mode unknown"},
    {6, "10BASEFP"},
    {7, "10BASEFB"},
    {8, "10BASEFL duplex mode unknown"},
    {9, "10BROAD36"},
    {10, "10BASET hdx"},
    {11, "10BASET fdx"},
    {12, "10BASEFL hdx"},
    {13, "10BASEFL fdx"},
    {14, "100BASET4"},
    {15, "100BASETX hdx"},
    {16, "100BASETX fdx"},
    {17, "100BASEFX hdx"},
    {18, "100BASEFX fdx"},
    {19, "100BASET2 hdx"},
    {20, "100BASET2 fdx"},
    {21, "1000BASEX hdx"},
    {22, "1000BASEX fdx"},
    {23, "1000BASELX hdx"},
    {24, "1000BASELX fdx"},
    {25, "1000BASESX hdx"},
    {26, "1000BASESX fdx"},
    {27, "1000BASECX hdx"},
    {28, "1000BASECX fdx"},
    {29, "1000BASET hdx"},
    {30, "1000BASET fdx"},
    {31, "10GBASEX"},
    {32, "10GBASELX4"},
    {33, "10GBASER"},
    {34, "10GBASEER"},
    {35, "10GBASELR"},
    {36, "10GBASESR"},
    {37, "10GBASEW"},
    {38, "10GBASEEW"},
    {39, "10GBASELW"},
    {40, "10GBASESW"},
    {0, nullptr},
};

static const struct tok lldp_mdi_values[] = {
    {0x01, "PSE"},
    {0x02, "supported"},
    {0x04, "enabled"},
    {0x08, "can be controlled"},
    {0, nullptr},
};

static const struct tok lldp_mdi_power_pairs_values[] = {
    {1, "signal"},
    {2, "spare"},
    {0, nullptr},
};

static const struct tok lldp_mdi_power_class_values[] = {
    {1, "class0"},
    {2, "class1"},
    {3, "class2"},
    {4, "class3"},
    {5, "class4"},
    {0, nullptr},
};

static const struct tok lldp_aggregation_values[] = {
    {0x01, "supported"},
    {0x02, "enabled"},
    {0, nullptr},
};

#define LLDP_PRIVATE_TIA_SUBTYPE_CAPABILITIES 1
#define LLDP_PRIVATE_TIA_SUBTYPE_NETWORK_POLICY 2
#define LLDP_PRIVATE_TIA_SUBTYPE_LOCAL_ID 3
#define LLDP_PRIVATE_TIA_SUBTYPE_EXTENDED_POWER_MDI 4
#define LLDP_PRIVATE_TIA_SUBTYPE_INVENTORY_HARDWARE_REV 5
#define LLDP_PRIVATE_TIA_SUBTYPE_INVENTORY_ASSET_ID 11

static const struct tok lldp_tia_subtype_values[] = {
    {LLDP_PRIVATE_TIA_SUBTYPE_CAPABILITIES, "LLDP-MED Capabilities"},
    {LLDP_PRIVATE_TIA_SUBTYPE_NETWORK_POLICY, "Network policy"},
    {LLDP_PRIVATE_TIA_SUBTYPE_LOCAL_ID, "Location identification"},
    {LLDP_PRIVATE_TIA_SUBTYPE_EXTENDED_POWER_MDI, "Extended power-via-MDI"},
    {5, "Inventory - hardware revision"},
    {6, "Inventory - firmware revision"},
    {7, "Inventory - software revision"},
    {8, "Inventory - serial number"},
    {9, "Inventory - manufacturer name"},
    {10, "Inventory - model name"},
    {11, "Inventory - asset ID"},
    {0, nullptr},
};

static const struct tok lldp_tia_capabilities_values[] = {
    {0x01, "LLDP-MED capabilities"},
    {0x02, "network policy"},
    {0x04, "location identification"},
    {0x08, "extended power via MDI-PSE"},
    {0x10, "extended power via MDI-PD"},
    {0x20, "Inventory"},
    {0, nullptr},
};

static const struct tok lldp_tia_device_type_values[] = {
    {1, "endpoint class 1"},
    {2, "endpoint class 2"},
    {3, "endpoint class 3"},
    {4, "network connectivity"},
    {0, nullptr},
};

static const struct tok lldp_tia_application_type_values[] = {
    {1, "voice"},
    {2, "voice signaling"},
    {3, "guest voice"},
    {4, "guest voice signaling"},
    {5, "softphone voice"},
    {6, "video conferencing"},
    {7, "streaming video"},
    {8, "video signaling"},
    {0, nullptr},
};

static const struct tok lldp_tia_network_policy_bits_values[] = {
    {0x80, "Unknown"},
    {0x40, "Tagged"},
    {0x20, "reserved"},
    {0, nullptr},
};

#define LLDP_TIA_LOCATION_DATA_FORMAT_COORDINATE_BASED 1
#define LLDP_TIA_LOCATION_DATA_FORMAT_CIVIC_ADDRESS 2
#define LLDP_TIA_LOCATION_DATA_FORMAT_ECS_ELIN 3

static const struct tok lldp_tia_location_data_format_values[] = {
    {LLDP_TIA_LOCATION_DATA_FORMAT_COORDINATE_BASED, "coordinate-based LCI"},
    {LLDP_TIA_LOCATION_DATA_FORMAT_CIVIC_ADDRESS, "civic address LCI"},
    {LLDP_TIA_LOCATION_DATA_FORMAT_ECS_ELIN, "ECS ELIN"},
    {0, nullptr},
};

static const struct tok lldp_tia_location_altitude_type_values[] = {
    {1, "meters"},
    {2, "floors"},
    {0, nullptr},
};

static const struct tok lldp_tia_location_datum_type_values[] = {
    {1, "World Geodesic System 1984"},
    {2, "North American Datum 1983 (NAVD88)"},
    {3, "North American Datum 1983 (MLLW)"},
    {0, nullptr},
};

static const struct tok lldp_tia_location_lci_what_values[] = {
    {0, "location of DHCP server"},
    {1, "location of the network element believed to be closest to the client"},
    {2, "location of the client"},
    {0, nullptr},
};

static const struct tok lldp_tia_location_lci_catype_values[] = {
    {1, "national subdivisions (state,canton,region,province,prefecture)"},
    {2, "county, parish, gun, district"},
    {3, "city, township, shi"},
    {4, "city division, borough, city district, ward chou"},
    {5, "neighborhood, block"},
    {6, "street"},
    {0, nullptr},
};

static const struct tok lldp_tia_power_source_values[] = {
    {1, "PSE - primary power source"},
    {2, "local - backup power source"},
    {3, "PSE+local - reserved"},
    {0, nullptr},
};

static const struct tok lldp_tia_power_priority_values[] = {
    {1, "critical"},
    {2, "high"},
    {3, "low"},
    {0, nullptr},
};

static const struct tok lldp_tia_inventory_values[] = {
    {5, "Hardware revision"},
    {6, "Firmware revision"},
    {7, "Software revision"},
    {8, "Serial number"},
    {9, "Manufacturer name"},
    {10, "Model name"},
    {11, "Asset ID"},
    {0, nullptr},
};

#define LLDP_DCBX_SUBTYPE_1 1
#define LLDP_DCBX_SUBTYPE_2 2

static const struct tok lldp_dcbx_subtype_values[] = {
    {LLDP_DCBX_SUBTYPE_1, "DCB Capability Exchange Protocol Rev 1"},
    {LLDP_DCBX_SUBTYPE_2, "DCB Capability Exchange Protocol Rev 1.01"},
    {0, nullptr},
};

#define LLDP_DCBX_CONTROL_TLV 1
#define LLDP_DCBX_PRIORITY_GROUPS_TLV 2
#define LLDP_DCBX_PRIORITY_FLOW_CONTROL_TLV 3
#define LLDP_DCBX_APPLICATION_TLV 4

#define OUI_IEEE_8021_PRIVATE 0x0080c2
#define OUI_IEEE_8023_PRIVATE 0x00120f
#define OUI_TIA 0x0012bb
#define OUI_DCBX 0x001b21

#define AFNUM_INET 1
#define AFNUM_INET6 2
#define AFNUM_802 6

// Lengths of the fixed parts of the organisation-specific values.
#define LLDP_PRIVATE_8021_SUBTYPE_LEN 4
#define LLDP_8021_ETS_LEN 25
#define LLDP_8021_ETS_PAT_OFF 5
#define LLDP_8021_ETS_TCBW_OFF 9
#define LLDP_8021_ETS_TSA_OFF 17

// Bit `i` (0 = least significant) of `b`.
#define BIT(b, i) (((b) >> (i)) & 0x01)

static void print_priority_row(u_int bits)
{
    PRINT("\n\t     Priority : 0  1  2  3  4  5  6  7");
    PRINT("\n\t     Value    : ");
    for (int i = 0; i < 8; i++)
        PRINT("%-2d ", BIT(bits, i));
}

static void print_ets_priority_assignment_table(const u_char *p)
{
    PRINT("\n\t    Priority Assignment Table");
    PRINT("\n\t     Priority : 0   1   2   3   4   5   6   7");
    PRINT("\n\t     Value    : %-3d %-3d %-3d %-3d %-3d %-3d %-3d %-3d", U8(p) >> 4, U8(p) & 0x0f,
          U8(p + 1) >> 4, U8(p + 1) & 0x0f, U8(p + 2) >> 4, U8(p + 2) & 0x0f, U8(p + 3) >> 4,
          U8(p + 3) & 0x0f);
}

static void print_tc_bandwidth_table(const u_char *p)
{
    PRINT("\n\t    TC Bandwidth Table");
    PRINT("\n\t     TC%%   : 0   1   2   3   4   5   6   7");
    PRINT("\n\t     Value : %-3d %-3d %-3d %-3d %-3d %-3d %-3d %-3d", U8(p), U8(p + 1), U8(p + 2),
          U8(p + 3), U8(p + 4), U8(p + 5), U8(p + 6), U8(p + 7));
}

static void print_tsa_assignment_table(const u_char *p)
{
    PRINT("\n\t    TSA Assignment Table");
    PRINT("\n\t     Traffic Class: 0   1   2   3   4   5   6   7");
    PRINT("\n\t     Value        : %-3d %-3d %-3d %-3d %-3d %-3d %-3d %-3d", U8(p), U8(p + 1),
          U8(p + 2), U8(p + 3), U8(p + 4), U8(p + 5), U8(p + 6), U8(p + 7));
}

static void print_ets_tables(const u_char *tptr)
{
    print_ets_priority_assignment_table(tptr + LLDP_8021_ETS_PAT_OFF);
    print_tc_bandwidth_table(tptr + LLDP_8021_ETS_TCBW_OFF);
    print_tsa_assignment_table(tptr + LLDP_8021_ETS_TSA_OFF);
}

// Text of a value: the caller has checked that `len` bytes are captured.
static inline void lldp_text(const u_char *p, u_int len)
{
    safeputs((const char *)p, (int)len);
}

// Each organisation printer is given a value the walk has checked to be
// captured and within the frame; it returns 1 when the caller should dump
// the value.
static int lldp_private_8021_print(const u_char *tptr, u_int tlv_len)
{
    if (tlv_len < LLDP_PRIVATE_8021_SUBTYPE_LEN)
        return 0;
    u_int subtype = U8(tptr + 3);
    PRINT("\n\t  %s Subtype (%u)", tok2str(lldp_8021_subtype_values, "unknown", (int)subtype), subtype);

    switch (subtype) {
    case LLDP_PRIVATE_8021_SUBTYPE_PORT_VLAN_ID:
        if (tlv_len < 6)
            return 0;
        PRINT("\n\t    port vlan id (PVID): %u", BE_U16(tptr + 4));
        break;
    case LLDP_PRIVATE_8021_SUBTYPE_PROTOCOL_VLAN_ID:
        if (tlv_len < 7)
            return 0;
        PRINT("\n\t    port and protocol vlan id (PPVID): %u, flags [%s] (0x%02x)", BE_U16(tptr + 5),
              bittok2str(lldp_8021_port_protocol_id_values, "none", U8(tptr + 4)), U8(tptr + 4));
        break;
    case LLDP_PRIVATE_8021_SUBTYPE_VLAN_NAME: {
        if (tlv_len < 6)
            return 0;
        PRINT("\n\t    vlan id (VID): %u", BE_U16(tptr + 4));
        if (tlv_len < 7)
            return 0;
        u_int sublen = U8(tptr + 6);
        if (tlv_len - 7 < sublen)
            return 0;
        PRINT("\n\t    vlan name: ");
        lldp_text(tptr + 7, sublen);
        break;
    }
    case LLDP_PRIVATE_8021_SUBTYPE_PROTOCOL_IDENTITY: {
        if (tlv_len < 5)
            return 0;
        u_int sublen = U8(tptr + 4);
        if (tlv_len - 5 < sublen)
            return 0;
        PRINT("\n\t    protocol identity: ");
        lldp_text(tptr + 5, sublen);
        break;
    }
    case LLDP_PRIVATE_8021_SUBTYPE_CONGESTION_NOTIFICATION:
        if (tlv_len < 6)
            return 0;
        PRINT("\n\t    Pre-Priority CNPV Indicator");
        print_priority_row(U8(tptr + 4));
        PRINT("\n\t    Pre-Priority Ready Indicator");
        print_priority_row(U8(tptr + 5));
        break;
    case LLDP_PRIVATE_8021_SUBTYPE_ETS_CONFIGURATION: {
        if (tlv_len < LLDP_8021_ETS_LEN)
            return 0;
        u_int b = U8(tptr + 4);
        PRINT("\n\t    Willing:%d, CBS:%d, RES:%d, Max TCs:%d", b >> 7, BIT(b, 6), (b >> 3) & 0x07,
              b & 0x07);
        print_ets_tables(tptr);
        break;
    }
    case LLDP_PRIVATE_8021_SUBTYPE_ETS_RECOMMENDATION:
        if (tlv_len < LLDP_8021_ETS_LEN)
            return 0;
        PRINT("\n\t    RES: %d", U8(tptr + 4));
        print_ets_tables(tptr);
        break;
    case LLDP_PRIVATE_8021_SUBTYPE_PFC_CONFIGURATION: {
        if (tlv_len < 6)
            return 0;
        u_int b = U8(tptr + 4);
        PRINT("\n\t    Willing: %d, MBC: %d, RES: %d, PFC cap:%d ", b >> 7, BIT(b, 6), (b >> 4) & 0x03,
              b & 0x0f);
        PRINT("\n\t    PFC Enable");
        print_priority_row(U8(tptr + 5));
        break;
    }
    case LLDP_PRIVATE_8021_SUBTYPE_APPLICATION_PRIORITY:
        if (tlv_len < 5)
            return 0;
        PRINT("\n\t    RES: %d", U8(tptr + 4));
        if (tlv_len > 5 && (tlv_len - 5) % 3 == 0) {
            PRINT("\n\t    Application Priority Table");
            for (u_int i = 5; i + 3 <= tlv_len; i += 3) {
                u_int b = U8(tptr + i);
                PRINT("\n\t      Priority: %d, RES: %d, Sel: %d", b >> 5, (b >> 3) & 0x03, b & 0x07);
                PRINT("Protocol ID: %d", BE_U16(tptr + i + 1));
            }
        }
        break;
    case LLDP_PRIVATE_8021_SUBTYPE_EVB: {
        if (tlv_len < 9)
            return 0;
        u_int b4 = U8(tptr + 4), b5 = U8(tptr + 5), b6 = U8(tptr + 6), b7 = U8(tptr + 7),
              b8 = U8(tptr + 8);
        PRINT("\n\t    EVB Bridge Status");
        PRINT("\n\t      RES: %d, BGID: %d, RRCAP: %d, RRCTR: %d", b4 >> 3, BIT(b4, 2), BIT(b4, 1),
              BIT(b4, 0));
        PRINT("\n\t    EVB Station Status");
        PRINT("\n\t      RES: %d, SGID: %d, RRREQ: %d,RRSTAT: %d", b5 >> 4, BIT(b5, 3), BIT(b5, 2),
              b5 & 0x03);
        PRINT("\n\t    R: %d, RTE: %d, ", b6 >> 5, b6 & 0x1f);
        PRINT("EVB Mode: %s [%d]", tok2str(lldp_evb_mode_values, "unknown", (int)(b7 >> 6)), b7 >> 6);
        PRINT("\n\t    ROL: %d, RWD: %d, ", BIT(b7, 5), b7 & 0x1f);
        PRINT("RES: %d, ROL: %d, RKA: %d", b8 >> 6, BIT(b8, 5), b8 & 0x1f);
        break;
    }
    case LLDP_PRIVATE_8021_SUBTYPE_CDCP: {
        if (tlv_len < 8)
            return 0;
        u_int b = U8(tptr + 4);
        PRINT("\n\t    Role: %d, RES: %d, Scomp: %d ", b >> 7, (b >> 4) & 0x07, BIT(b, 3));
        PRINT("ChnCap: %d", BE_U16(tptr + 6) & 0x0fff);
        if ((tlv_len - 8) % 3 == 0) {
            for (u_int i = 8; i + 3 <= tlv_len; i += 3) {
                uint32_t v = BE_U24(tptr + i);
                PRINT("\n\t    SCID: %d, SVID: %d", (int)(v >> 12), (int)(v & 0x0fff));
            }
        }
        break;
    }
    default:
        return 1;
    }
    return 0;
}

static int lldp_private_8023_print(const u_char *tptr, u_int tlv_len)
{
    if (tlv_len < 4)
        return 0;
    u_int subtype = U8(tptr + 3);
    PRINT("\n\t  %s Subtype (%u)", tok2str(lldp_8023_subtype_values, "unknown", (int)subtype), subtype);

    switch (subtype) {
    case LLDP_PRIVATE_8023_SUBTYPE_MACPHY:
        if (tlv_len < 9)
            return 0;
        PRINT("\n\t    autonegotiation [%s] (0x%02x)",
              bittok2str(lldp_8023_autonegotiation_values, "none", U8(tptr + 4)), U8(tptr + 4));
        PRINT("\n\t    PMD autoneg capability [%s] (0x%04x)",
              bittok2str(lldp_pmd_capability_values, "unknown", BE_U16(tptr + 5)), BE_U16(tptr + 5));
        PRINT("\n\t    MAU type %s (0x%04x)", tok2str(lldp_mau_types_values, "unknown", BE_U16(tptr + 7)),
              BE_U16(tptr + 7));
        break;
    case LLDP_PRIVATE_8023_SUBTYPE_MDIPOWER:
        if (tlv_len < 7)
            return 0;
        PRINT("\n\t    MDI power support [%s], power pair %s, power class %s",
              bittok2str(lldp_mdi_values, "none", U8(tptr + 4)),
              tok2str(lldp_mdi_power_pairs_values, "unknown", U8(tptr + 5)),
              tok2str(lldp_mdi_power_class_values, "unknown", U8(tptr + 6)));
        break;
    case LLDP_PRIVATE_8023_SUBTYPE_LINKAGGR:
        if (tlv_len < 9)
            return 0;
        PRINT("\n\t    aggregation status [%s], aggregation port ID %u",
              bittok2str(lldp_aggregation_values, "none", U8(tptr + 4)), BE_U32(tptr + 5));
        break;
    case LLDP_PRIVATE_8023_SUBTYPE_MTU:
        if (tlv_len < 6)
            return 0;
        PRINT("\n\t    MTU size %u", BE_U16(tptr + 4));
        break;
    default:
        return 1;
    }
    return 0;
}

// A 34-bit latitude or longitude: the low 2 bits of the first byte above
// the next 32 bits.
static uint64_t lldp_extract_latlon(const u_char *tptr)
{
    return ((uint64_t)(U8(tptr) & 0x03) << 32) | BE_U32(tptr + 1);
}

// The LCI length counts the "what" byte, the country code and the civic
// address elements: all the bytes after the length byte itself.
#define LLDP_TIA_CIVIC_LCI_OFF 6
#define LLDP_TIA_CIVIC_ELEMENTS_OFF 9

static int lldp_private_tia_print(const u_char *tptr, u_int tlv_len)
{
    if (tlv_len < 4)
        return 0;
    u_int subtype = U8(tptr + 3);
    PRINT("\n\t  %s Subtype (%u)", tok2str(lldp_tia_subtype_values, "unknown", (int)subtype), subtype);

    switch (subtype) {
    case LLDP_PRIVATE_TIA_SUBTYPE_CAPABILITIES:
        if (tlv_len < 7)
            return 0;
        PRINT("\n\t    Media capabilities [%s] (0x%04x)",
              bittok2str(lldp_tia_capabilities_values, "none", BE_U16(tptr + 4)), BE_U16(tptr + 4));
        PRINT("\n\t    Device type [%s] (0x%02x)",
              tok2str(lldp_tia_device_type_values, "unknown", U8(tptr + 6)), U8(tptr + 6));
        break;

    case LLDP_PRIVATE_TIA_SUBTYPE_NETWORK_POLICY:
        if (tlv_len < 8)
            return 0;
        PRINT("\n\t    Application type [%s] (0x%02x)",
              tok2str(lldp_tia_application_type_values, "none", U8(tptr + 4)), U8(tptr + 4));
        PRINT(", Flags [%s]", bittok2str(lldp_tia_network_policy_bits_values, "none", U8(tptr + 5)));
        PRINT("\n\t    Vlan id %u", (BE_U16(tptr + 5) & 0x1ffe) >> 1);
        PRINT(", L2 priority %u", (BE_U16(tptr + 6) & 0x01ff) >> 6);
        PRINT(", DSCP value %u", U8(tptr + 7) & 0x3f);
        break;

    case LLDP_PRIVATE_TIA_SUBTYPE_LOCAL_ID: {
        if (tlv_len < 5)
            return 0;
        u_int format = U8(tptr + 4);
        PRINT("\n\t    Location data format %s (0x%02x)",
              tok2str(lldp_tia_location_data_format_values, "unknown", (int)format), format);
        switch (format) {
        case LLDP_TIA_LOCATION_DATA_FORMAT_COORDINATE_BASED:
            if (tlv_len < 21)
                return 0;
            PRINT("\n\t    Latitude resolution %u, latitude value %lu", U8(tptr + 5) >> 2,
                  (unsigned long)lldp_extract_latlon(tptr + 5));
            PRINT("\n\t    Longitude resolution %u, longitude value %lu", U8(tptr + 10) >> 2,
                  (unsigned long)lldp_extract_latlon(tptr + 10));
            PRINT("\n\t    Altitude type %s (%u)",
                  tok2str(lldp_tia_location_altitude_type_values, "unknown", U8(tptr + 15) >> 4),
                  U8(tptr + 15) >> 4);
            PRINT("\n\t    Altitude resolution %u, altitude value 0x%x", (BE_U16(tptr + 15) >> 6) & 0x3f,
                  BE_U32(tptr + 16) & 0x3fffffff);
            PRINT("\n\t    Datum %s (0x%02x)",
                  tok2str(lldp_tia_location_datum_type_values, "unknown", U8(tptr + 20)), U8(tptr + 20));
            break;

        case LLDP_TIA_LOCATION_DATA_FORMAT_CIVIC_ADDRESS: {
            if (tlv_len < 6)
                return 0;
            u_int lci_len = U8(tptr + 5);
            if (lci_len < 3 || tlv_len - LLDP_TIA_CIVIC_LCI_OFF < lci_len)
                return 0;
            PRINT("\n\t    LCI length %u, LCI what %s (0x%02x), Country-code ", lci_len,
                  tok2str(lldp_tia_location_lci_what_values, "unknown", U8(tptr + 6)), U8(tptr + 6));
            lldp_text(tptr + 7, 2);
            const u_char *ep = tptr + LLDP_TIA_CIVIC_ELEMENTS_OFF;
            u_int left = lci_len - 3;
            while (left >= 2) {
                u_int ca_type = U8(ep), ca_len = U8(ep + 1);
                PRINT("\n\t      CA type '%s' (%u), length %u: ",
                      tok2str(lldp_tia_location_lci_catype_values, "unknown", (int)ca_type), ca_type,
                      ca_len);
                ep += 2;
                left -= 2;
                if (ca_type == 0 || ca_len == 0 || left < ca_len)
                    break;
                lldp_text(ep, ca_len);
                ep += ca_len;
                left -= ca_len;
            }
            break;
        }

        case LLDP_TIA_LOCATION_DATA_FORMAT_ECS_ELIN:
            PRINT("\n\t    ECS ELIN id ");
            lldp_text(tptr + 5, tlv_len - 5);
            break;

        default:
            PRINT("\n\t    Location ID ");
            print_unknown_data(tptr + 5, "\n\t      ", (int)(tlv_len - 5));
            break;
        }
        break;
    }

    case LLDP_PRIVATE_TIA_SUBTYPE_EXTENDED_POWER_MDI: {
        if (tlv_len < 7)
            return 0;
        u_int b = U8(tptr + 4);
        PRINT("\n\t    Power type [%s]", (b & 0xc0) >> 6 ? "PD device" : "PSE device");
        PRINT(", Power source [%s]", tok2str(lldp_tia_power_source_values, "none", (int)((b & 0x30) >> 4)));
        PRINT("\n\t    Power priority [%s] (0x%02x)",
              tok2str(lldp_tia_power_priority_values, "none", (int)(b & 0x0f)), b & 0x0f);
        u_int power = BE_U16(tptr + 5);
        if (power < 1024)
            PRINT(", Power %.1f Watts", (double)power / 10.0);
        else
            PRINT(", Power %u (Reserved)", power);
        break;
    }

    case LLDP_PRIVATE_TIA_SUBTYPE_INVENTORY_HARDWARE_REV ... LLDP_PRIVATE_TIA_SUBTYPE_INVENTORY_ASSET_ID:
        PRINT("\n\t  %s ", tok2str(lldp_tia_inventory_values, "unknown", (int)subtype));
        lldp_text(tptr + 4, tlv_len - 4);
        break;

    default:
        return 1;
    }
    return 0;
}

static void lldp_dcbx_feature_header(const u_char *p)
{
    u_int info = U8(p + 2);
    PRINT("\n\t      Oper_Version: %d", U8(p));
    PRINT("\n\t      Max_Version: %d", U8(p + 1));
    PRINT("\n\t      Info block(0x%02X): ", info);
    PRINT("Enable bit: %d, Willing bit: %d, Error Bit: %d", (info & 0x80) ? 1 : 0, (info & 0x40) ? 1 : 0,
          (info & 0x20) ? 1 : 0);
    PRINT("\n\t      SubType: %d", U8(p + 3));
}

#define LLDP_DCBX_APP_ENTRY_LEN 6

static int lldp_private_dcbx_print(const u_char *pptr, u_int len)
{
    if (len < 4)
        return 0;
    u_int subtype = U8(pptr + 3);
    PRINT("\n\t  %s Subtype (%u)", tok2str(lldp_dcbx_subtype_values, "unknown", (int)subtype), subtype);
    if (subtype == LLDP_DCBX_SUBTYPE_1)
        return 1;

    const u_char *tptr = pptr + 4;
    u_int tlen = len - 4;
    while (tlen >= 2) {
        if (!CAPTURED(tptr, 2))
            return 0;
        u_int hdr = BE_U16(tptr);
        u_int type = LLDP_EXTRACT_TYPE(hdr);
        u_int tlv_len = LLDP_EXTRACT_LEN(hdr);
        if (type == 0 || tlv_len == 0)
            break;
        tptr += 2;
        tlen -= 2;
        if (tlen < tlv_len || !CAPTURED(tptr, tlv_len))
            return 0;

        int hexdump = 0;
        switch (type) {
        case LLDP_DCBX_CONTROL_TLV:
            if (tlv_len < 10)
                return 0;
            PRINT("\n\t    Control - Protocol Control (type 0x%x, length %d)", type, tlv_len);
            PRINT("\n\t      Oper_Version: %d", U8(tptr));
            PRINT("\n\t      Max_Version: %d", U8(tptr + 1));
            PRINT("\n\t      Sequence Number: %u", BE_U32(tptr + 2));
            PRINT("\n\t      Acknowledgement Number: %u", BE_U32(tptr + 6));
            break;
        case LLDP_DCBX_PRIORITY_GROUPS_TLV: {
            if (tlv_len < 17)
                return 0;
            PRINT("\n\t    Feature - Priority Group (type 0x%x, length %d)", type, tlv_len);
            lldp_dcbx_feature_header(tptr);
            PRINT("\n\t      Priority Allocation");
            uint32_t pgval = BE_U32(tptr + 4);
            for (int i = 0; i < 8; i++)
                PRINT("\n\t          PgId_%d: %d", i, (int)((pgval >> (28 - 4 * i)) & 0x0f));
            PRINT("\n\t      Priority Group Allocation");
            for (int i = 0; i < 8; i++)
                PRINT("\n\t          Pg percentage[%d]: %d", i, U8(tptr + 8 + i));
            PRINT("\n\t      NumTCsSupported: %d", U8(tptr + 16));
            break;
        }
        case LLDP_DCBX_PRIORITY_FLOW_CONTROL_TLV: {
            if (tlv_len < 6)
                return 0;
            PRINT("\n\t    Feature - Priority Flow Control");
            PRINT(" (type 0x%x, length %d)", type, tlv_len);
            lldp_dcbx_feature_header(tptr);
            u_int cfg = U8(tptr + 4);
            PRINT("\n\t      PFC Config (0x%02X)", cfg);
            for (int i = 0; i < 8; i++)
                PRINT("\n\t          Priority Bit %d: %s", i, BIT(cfg, i) ? "Enabled" : "Disabled");
            PRINT("\n\t      NumTCPFCSupported: %d", U8(tptr + 5));
            break;
        }
        case LLDP_DCBX_APPLICATION_TLV: {
            if (tlv_len < 4)
                return 0;
            PRINT("\n\t    Feature - Application (type 0x%x, length %d)", type, tlv_len);
            lldp_dcbx_feature_header(tptr);
            // Counted in the full width of the length, so that no entry
            // of a long value is lost.
            u_int left = tlv_len - 4;
            const u_char *ap = tptr + 4;
            for (; left >= LLDP_DCBX_APP_ENTRY_LEN; left -= LLDP_DCBX_APP_ENTRY_LEN, ap += LLDP_DCBX_APP_ENTRY_LEN) {
                uint32_t sf_oui = BE_U24(ap + 2);
                PRINT("\n\t      Application Value");
                PRINT("\n\t          Application Protocol ID: 0x%04x", BE_U16(ap));
                PRINT("\n\t          SF (0x%x) Application Protocol ID is %s", sf_oui >> 22,
                      (sf_oui >> 22) ? "Socket Number" : "L2 EtherType");
                PRINT("\n\t          OUI: 0x%06x", sf_oui & 0x3fffff);
                PRINT("\n\t          User Priority Map: 0x%02x", U8(ap + 5));
            }
            break;
        }
        default:
            hexdump = 1;
            break;
        }
        if (gndo->ndo_vflag > 1 || (gndo->ndo_vflag && hexdump))
            print_unknown_data(tptr, "\n\t    ", (int)tlv_len);
        tptr += tlv_len;
        tlen -= tlv_len;
    }
    return 0;
}

// "AFI ..." text of a network address (family byte, then the address), or
// null when the address is shorter than its family needs. Host names can be
// long: the text is cut to fit the buffer.
static const char *lldp_network_addr_print(const u_char *tptr, u_int len)
{
    static char buf[128];

    if (len < 1)
        return nullptr;
    u_int af = U8(tptr);
    const char *addr;
    switch (af) {
    case AFNUM_INET:
        if (len - 1 < 4)
            return nullptr;
        addr = getname(tptr + 1);
        break;
    case AFNUM_INET6:
        if (len - 1 < 16)
            return nullptr;
        addr = getname6(tptr + 1);
        break;
    case AFNUM_802:
        if (len - 1 < 6)
            return nullptr;
        addr = etheraddr_string(tptr + 1);
        break;
    default:
        addr = nullptr;
        break;
    }
    if (addr == nullptr)
        snprintf(buf, sizeof(buf), "AFI %s (%u), no AF printer !", tok2str(af_values, "Unknown", (int)af), af);
    else
        snprintf(buf, sizeof(buf), "AFI %s (%u): %s", tok2str(af_values, "Unknown", (int)af), af, addr);
    return buf;
}

#define LLDP_INTF_NUM_LEN 5

static int lldp_mgmt_addr_tlv_print(const u_char *pptr, u_int len)
{
    const u_char *tptr = pptr;
    u_int tlen = len;

    if (tlen < 1)
        return 0;
    u_int mgmt_addr_len = U8(tptr);
    tptr++;
    tlen--;
    if (tlen < mgmt_addr_len)
        return 0;
    const char *mgmt_addr = lldp_network_addr_print(tptr, mgmt_addr_len);
    if (mgmt_addr == nullptr)
        return 0;
    PRINT("\n\t  Management Address length %u, %s", mgmt_addr_len, mgmt_addr);
    tptr += mgmt_addr_len;
    tlen -= mgmt_addr_len;

    if (tlen < LLDP_INTF_NUM_LEN)
        return 0;
    u_int intf_num_subtype = U8(tptr);
    PRINT("\n\t  %s Interface Numbering (%u): %u",
          tok2str(lldp_intf_numb_subtype_values, "Unknown", (int)intf_num_subtype), intf_num_subtype,
          BE_U32(tptr + 1));
    tptr += LLDP_INTF_NUM_LEN;
    tlen -= LLDP_INTF_NUM_LEN;

    if (tlen) {
        u_int oid_len = U8(tptr);
        tptr++;
        tlen--;
        if (tlen < oid_len)
            return 0;
        if (oid_len) {
            PRINT("\n\t  OID length %u", oid_len);
            lldp_text(tptr, oid_len);
        }
    }
    return 1;
}

void lldp_print(const u_char *pptr, u_int len)
{
    const u_char *tptr = pptr;
    u_int tlen = len;

    PRINT("LLDP, length %u", len);

    while (tlen >= 2) {
        NEED(tptr, 2);
        u_int hdr = BE_U16(tptr);
        u_int tlv_type = LLDP_EXTRACT_TYPE(hdr);
        u_int tlv_len = LLDP_EXTRACT_LEN(hdr);
        tptr += 2;
        tlen -= 2;

        if (gndo->ndo_vflag)
            PRINT("\n\t%s TLV (%u), length %u", tok2str(lldp_tlv_values, "Unknown", (int)tlv_type), tlv_type,
                  tlv_len);
        // Only the End TLV ends the frame; an empty optional TLV (a port
        // description of no bytes) is legal and the TLVs after it count.
        if (tlv_type == LLDP_END_TLV)
            break;
        if (tlen < tlv_len)
            goto trunc;
        NEED(tptr, tlv_len);

        int hexdump = 0;
        if (tlv_type == LLDP_SYSTEM_NAME_TLV) {
            PRINT(": ");
            lldp_text(tptr, tlv_len);
        } else if (gndo->ndo_vflag) {
            switch (tlv_type) {
            case LLDP_CHASSIS_ID_TLV:
            case LLDP_PORT_ID_TLV: {
                if (tlv_len < 2)
                    goto trunc;
                u_int subtype = U8(tptr);
                bool chassis = tlv_type == LLDP_CHASSIS_ID_TLV;
                PRINT("\n\t  Subtype %s (%u): ",
                      tok2str(chassis ? lldp_chassis_subtype_values : lldp_port_subtype_values, "Unknown",
                              (int)subtype),
                      subtype);
                if (subtype == (chassis ? LLDP_CHASSIS_MAC_ADDR_SUBTYPE : LLDP_PORT_MAC_ADDR_SUBTYPE)) {
                    if (tlv_len < 7)
                        goto trunc;
                    PRINT("%s", etheraddr_string(tptr + 1));
                } else if (subtype ==
                           (chassis ? LLDP_CHASSIS_NETWORK_ADDR_SUBTYPE : LLDP_PORT_NETWORK_ADDR_SUBTYPE)) {
                    const char *addr = lldp_network_addr_print(tptr + 1, tlv_len - 1);
                    if (addr == nullptr)
                        goto trunc;
                    PRINT("%s", addr);
                } else if (subtype >= 1 && subtype <= 7) {
                    lldp_text(tptr + 1, tlv_len - 1);
                } else {
                    hexdump = 1;
                }
                break;
            }
            case LLDP_TTL_TLV:
                if (tlv_len < 2)
                    goto trunc;
                PRINT(": TTL %us", BE_U16(tptr));
                break;
            case LLDP_PORT_DESCR_TLV:
                PRINT(": ");
                lldp_text(tptr, tlv_len);
                break;
            case LLDP_SYSTEM_DESCR_TLV:
                PRINT("\n\t  ");
                lldp_text(tptr, tlv_len);
                break;
            case LLDP_SYSTEM_CAP_TLV: {
                if (tlv_len < 4)
                    goto trunc;
                u_int cap = BE_U16(tptr), ena_cap = BE_U16(tptr + 2);
                PRINT("\n\t  System  Capabilities [%s] (0x%04x)", bittok2str(lldp_cap_values, "none", (int)cap),
                      cap);
                PRINT("\n\t  Enabled Capabilities [%s] (0x%04x)",
                      bittok2str(lldp_cap_values, "none", (int)ena_cap), ena_cap);
                break;
            }
            case LLDP_MGMT_ADDR_TLV:
                if (!lldp_mgmt_addr_tlv_print(tptr, tlv_len))
                    goto trunc;
                break;
            case LLDP_PRIVATE_TLV: {
                if (tlv_len < 3)
                    goto trunc;
                uint32_t oui = BE_U24(tptr);
                PRINT(": OUI %s (0x%06x)", tok2str(oui_values, "Unknown", (int)oui), oui);
                switch (oui) {
                case OUI_IEEE_8021_PRIVATE:
                    hexdump = lldp_private_8021_print(tptr, tlv_len);
                    break;
                case OUI_IEEE_8023_PRIVATE:
                    hexdump = lldp_private_8023_print(tptr, tlv_len);
                    break;
                case OUI_TIA:
                    hexdump = lldp_private_tia_print(tptr, tlv_len);
                    break;
                case OUI_DCBX:
                    hexdump = lldp_private_dcbx_print(tptr, tlv_len);
                    break;
                default:
                    hexdump = 1;
                    break;
                }
                break;
            }
            default:
                hexdump = 1;
                break;
            }
        }

        if (gndo->ndo_vflag > 1 || (gndo->ndo_vflag && hexdump))
            print_unknown_data(tptr, "\n\t  ", (int)tlv_len);

        tptr += tlv_len;
        tlen -= tlv_len;
    }
    return;
trunc:
    PRINT("\n\t[|LLDP]");
}
