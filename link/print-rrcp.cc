// Realtek Remote Control Protocol, the switch-management protocol of
// Realtek switch chips.
#include "interface.h"

#define ETHER_HDR_LEN 14

#define RRCP_PROTO_OFFSET 0
#define RRCP_OPCODE_ISREPLY_OFFSET 1
#define RRCP_AUTHKEY_OFFSET 2
#define RRCP_REG_ADDR_OFFSET 4
#define RRCP_REG_DATA_OFFSET 6
#define RRCP_COOKIE1_OFFSET 10
#define RRCP_COOKIE2_OFFSET 14
#define RRCP_DOWNLINK_PORT_OFFSET 4
#define RRCP_UPLINK_PORT_OFFSET 5
#define RRCP_UPLINK_MAC_OFFSET 6
#define RRCP_CHIP_ID_OFFSET 12
#define RRCP_VENDOR_ID_OFFSET 14

#define RRCP_PROTO 1
#define RRCP_REP_PROTO 2

#define RRCP_OPCODE_MASK 0x7f
#define RRCP_ISREPLY 0x80

#define RRCP_OPCODE_HELLO 0
#define RRCP_OPCODE_GET 1
#define RRCP_OPCODE_SET 2

static const struct tok proto_values[] = {
    {RRCP_PROTO, "RRCP"},
    {RRCP_REP_PROTO, "RRCP-REP"},
    {0, nullptr},
};

static const struct tok opcode_values[] = {
    {RRCP_OPCODE_HELLO, "hello"},
    {RRCP_OPCODE_GET, "get"},
    {RRCP_OPCODE_SET, "set"},
    {0, nullptr},
};

// `cp` is the frame's Ethernet header; the RRCP data follows it directly
// (the Ethernet printer hands over only untagged frames).
void rrcp_print(dissect_options *, const u_char *cp, u_int)
{
    const u_char *rrcp = cp + ETHER_HDR_LEN;
    char proto_str[16];

    NEED(cp, ETHER_HDR_LEN);
    NEED(rrcp, RRCP_OPCODE_ISREPLY_OFFSET + 1);
    {
        u_int rrcp_proto = U8(rrcp + RRCP_PROTO_OFFSET);
        u_int rrcp_opcode = U8(rrcp + RRCP_OPCODE_ISREPLY_OFFSET) & RRCP_OPCODE_MASK;
        bool reply = (U8(rrcp + RRCP_OPCODE_ISREPLY_OFFSET) & RRCP_ISREPLY) != 0;

        PRINT("%s > ", etheraddr_string(cp + 6));
        PRINT("%s, %s %s", etheraddr_string(cp),
              tok2strbuf(proto_values, "RRCP-0x%02x", (int)rrcp_proto, proto_str, sizeof(proto_str)),
              reply ? "reply" : "query");
        if (rrcp_proto == RRCP_PROTO)
            PRINT(": %s", tok2str(opcode_values, "unknown opcode (0x%02x)", (int)rrcp_opcode));
        if (rrcp_opcode == RRCP_OPCODE_GET || rrcp_opcode == RRCP_OPCODE_SET) {
            NEED(rrcp, RRCP_REG_DATA_OFFSET + 4);
            PRINT(" addr=0x%04x, data=0x%08x", LE_U16(rrcp + RRCP_REG_ADDR_OFFSET), LE_U32(rrcp + RRCP_REG_DATA_OFFSET));
        }
        if (rrcp_proto == RRCP_PROTO) {
            NEED(rrcp, RRCP_AUTHKEY_OFFSET + 2);
            PRINT(", auth=0x%04x", BE_U16(rrcp + RRCP_AUTHKEY_OFFSET));
        }
        if (rrcp_proto == RRCP_PROTO && rrcp_opcode == RRCP_OPCODE_HELLO && reply) {
            NEED(rrcp, RRCP_VENDOR_ID_OFFSET + 4);
            PRINT(" downlink_port=%d, uplink_port=%d, uplink_mac=%s, vendor_id=%08x ,chip_id=%04x ",
                  U8(rrcp + RRCP_DOWNLINK_PORT_OFFSET), U8(rrcp + RRCP_UPLINK_PORT_OFFSET),
                  etheraddr_string(rrcp + RRCP_UPLINK_MAC_OFFSET), BE_U32(rrcp + RRCP_VENDOR_ID_OFFSET),
                  BE_U16(rrcp + RRCP_CHIP_ID_OFFSET));
        } else if (rrcp_opcode == RRCP_OPCODE_GET || rrcp_opcode == RRCP_OPCODE_SET ||
                   rrcp_proto == RRCP_REP_PROTO) {
            NEED(rrcp, RRCP_COOKIE2_OFFSET + 4);
            PRINT(", cookie=0x%08x%08x ", BE_U32(rrcp + RRCP_COOKIE2_OFFSET), BE_U32(rrcp + RRCP_COOKIE1_OFFSET));
        }
    }
    return;
trunc:
    PRINT("[|rrcp]");
}
