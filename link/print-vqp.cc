// Cisco VLAN Query Protocol (UDP port 1589).
#include "interface.h"

#define VQP_HEADER_LEN 8
#define VQP_OBJ_HEADER_LEN 6
#define VQP_VERSION 1

static const struct tok vqp_msg_type_values[] = {
    {0x01, "Request, Join Port"},
    {0x02, "Response, VLAN"},
    {0x03, "Request, Reconfirm"},
    {0x04, "Response, Reconfirm"},
    {0, nullptr},
};

static const struct tok vqp_error_code_values[] = {
    {0x00, "No error"},
    {0x03, "Access denied"},
    {0x04, "Shutdown port"},
    {0x05, "Wrong VTP domain"},
    {0, nullptr},
};

#define VQP_OBJ_IP_ADDRESS 0x0c01
#define VQP_OBJ_PORT_NAME 0x0c02
#define VQP_OBJ_VLAN_NAME 0x0c03
#define VQP_OBJ_VTP_DOMAIN 0x0c04
#define VQP_OBJ_ETHERNET_PKT 0x0c05
#define VQP_OBJ_MAC_NULL 0x0c06
#define VQP_OBJ_MAC_ADDRESS 0x0c08

static const struct tok vqp_obj_values[] = {
    {VQP_OBJ_IP_ADDRESS, "Client IP Address"},
    {VQP_OBJ_PORT_NAME, "Port Name"},
    {VQP_OBJ_VLAN_NAME, "VLAN Name"},
    {VQP_OBJ_VTP_DOMAIN, "VTP Domain"},
    {VQP_OBJ_ETHERNET_PKT, "Ethernet Packet"},
    {VQP_OBJ_MAC_NULL, "MAC Null"},
    {VQP_OBJ_MAC_ADDRESS, "MAC Address"},
    {0, nullptr},
};

void vqp_print(const u_char *pptr, u_int len)
{
    const u_char *tptr = pptr;

    NEED(tptr, VQP_HEADER_LEN);
    {
        u_int version = U8(tptr);
        u_int msg_type = U8(tptr + 1);
        u_int error_code = U8(tptr + 2);
        u_int nitems = U8(tptr + 3);
        if (version != VQP_VERSION) {
            PRINT("VQP version %u packet not supported", version);
            return;
        }
        if (!gndo->ndo_vflag) {
            PRINT("VQPv%u %s Message, error-code %s (%u), length %u", version,
                  tok2str(vqp_msg_type_values, "unknown (%u)", (int)msg_type),
                  tok2str(vqp_error_code_values, "unknown (%u)", (int)error_code), error_code, len);
            return;
        }
        PRINT("\n\tVQPv%u, %s Message, error-code %s (%u), seq 0x%08x, items %u, length %u", version,
              tok2str(vqp_msg_type_values, "unknown (%u)", (int)msg_type),
              tok2str(vqp_error_code_values, "unknown (%u)", (int)error_code), error_code, BE_U32(tptr + 4),
              nitems, len);
        tptr += VQP_HEADER_LEN;
        u_int tlen = len > VQP_HEADER_LEN ? len - VQP_HEADER_LEN : 0;

        while (nitems > 0 && tlen > 0) {
            NEED(tptr, VQP_OBJ_HEADER_LEN);
            u_int obj_type = BE_U32(tptr);
            u_int obj_len = BE_U16(tptr + 4);
            PRINT("\n\t  %s Object (0x%08x), length %u, value: ", tok2str(vqp_obj_values, "Unknown", (int)obj_type),
                  obj_type, obj_len);
            if (obj_type == 0 || obj_len == 0)
                return;
            if (tlen < VQP_OBJ_HEADER_LEN || tlen - VQP_OBJ_HEADER_LEN < obj_len)
                goto trunc;
            tptr += VQP_OBJ_HEADER_LEN;
            tlen -= VQP_OBJ_HEADER_LEN;
            NEED(tptr, obj_len);

            // Fixed-width values are decoded only when the object holds them.
            bool dump = false;
            switch (obj_type) {
            case VQP_OBJ_IP_ADDRESS:
                if (obj_len < 4) {
                    dump = true;
                    break;
                }
                PRINT("%s (0x%08x)", getname(tptr), BE_U32(tptr));
                break;
            case VQP_OBJ_PORT_NAME:
            case VQP_OBJ_VLAN_NAME:
            case VQP_OBJ_VTP_DOMAIN:
            case VQP_OBJ_ETHERNET_PKT:
                safeputs((const char *)tptr, (int)obj_len);
                break;
            case VQP_OBJ_MAC_NULL:
            case VQP_OBJ_MAC_ADDRESS:
                if (obj_len < 6) {
                    dump = true;
                    break;
                }
                PRINT("%s", etheraddr_string(tptr));
                break;
            default:
                dump = true;
                break;
            }
            if (dump && gndo->ndo_vflag <= 1)
                print_unknown_data(tptr, "\n\t    ", (int)obj_len);
            tptr += obj_len;
            tlen -= obj_len;
            nitems--;
        }
    }
    return;
trunc:
    PRINT("\n\t[|VQP]");
}
