// EIGRP (IP protocol 88, AppleTalk DDP type 88, IPX socket 0x85be).
#include <string.h>

#include "interface.h"

static const struct tok eigrp_opcode_values[] = {
    { 1, "Update" },
    { 3, "Query" },
    { 4, "Reply" },
    { 5, "Hello" },
    { 6, "IPX SAP" },
    { 7, "Probe" },
    { 0, nullptr }
};

static const struct tok eigrp_common_header_flag_values[] = {
    { 1, "Init" },
    { 2, "Conditionally Received" },
    { 0, nullptr }
};

static const struct tok eigrp_tlv_values[] = {
    { 0x0001, "General Parameters" },
    { 0x0002, "Authentication" },
    { 0x0003, "Sequence" },
    { 0x0004, "Software Version" },
    { 0x0005, "Next Multicast Sequence" },
    { 0x0102, "IP Internal routes" },
    { 0x0103, "IP External routes" },
    { 0x0202, "AppleTalk Internal routes" },
    { 0x0203, "AppleTalk External routes" },
    { 0x0204, "AppleTalk Cable setup" },
    { 0x0302, "IPX Internal routes" },
    { 0x0303, "IPX External routes" },
    { 0, nullptr }
};

static const struct tok eigrp_ext_proto_id_values[] = {
    { 1, "IGRP" },
    { 2, "EIGRP" },
    { 3, "Static" },
    { 4, "RIP" },
    { 5, "Hello" },
    { 6, "OSPF" },
    { 7, "IS-IS" },
    { 8, "EGP" },
    { 9, "BGP" },
    { 10, "IDRP" },
    { 11, "Connected" },
    { 0, nullptr }
};

enum { EIGRP_HDR = 20 };

// The delay, bandwidth, MTU, hop count, reliability and load block at `m`.
static void eigrp_metric_print(const u_char *m)
{
    PRINT("\n\t      delay %u ms, bandwidth %u Kbps, mtu %u, hop %u, reliability %u, load %u", BE_U32(m) / 100,
          BE_U32(m + 4), BE_U24(m + 8), U8(m + 11), U8(m + 12), U8(m + 13));
}

// An IPv4 route body of `len` bytes whose prefix length byte is at offset
// `plen_off`. 0 printed, -1 when the body is too short for its layout.
static int eigrp_ip_route_print(const u_char *b, u_int len, u_int plen_off, bool external)
{
    if (len < plen_off + 1)
        return -1;
    u_int plen = U8(b + plen_off);
    if (plen > 32) {
        PRINT("\n\t    illegal prefix length %u", plen);
        return 0;
    }
    u_int nbytes = (plen + 7) / 8;
    if (len < plen_off + 1 + nbytes)
        return -1;
    u_char prefix[4] = {0, 0, 0, 0};
    memcpy(prefix, b + plen_off + 1, nbytes);
    PRINT("\n\t    IPv4 prefix: %15s/%u, nexthop: ", ipaddr_string(prefix), plen);
    if (BE_U32(b) == 0)
        PRINT("self");
    else
        PRINT("%s", ipaddr_string(b));
    if (external) {
        PRINT("\n\t      origin-router %s, origin-as %u, origin-proto %s, flags [0x%02x], tag 0x%08x, metric %u",
              ipaddr_string(b + 4), BE_U32(b + 8), tok2str(eigrp_ext_proto_id_values, "unknown", U8(b + 22)),
              U8(b + 23), BE_U32(b + 12), BE_U32(b + 16));
        eigrp_metric_print(b + 24);
    } else {
        eigrp_metric_print(b + 4);
    }
    return 0;
}

// One TLV body of `len` bytes, all captured. 0 printed, -1 too short.
static int eigrp_tlv_print(u_int type, const u_char *b, u_int len)
{
    switch (type) {
    case 0x0001:
        if (len < 8)
            return -1;
        PRINT("\n\t    holdtime: %us, k1 %u, k2 %u, k3 %u, k4 %u, k5 %u", BE_U16(b + 6), U8(b), U8(b + 1),
              U8(b + 2), U8(b + 3), U8(b + 4));
        break;
    case 0x0004:
        if (len < 4)
            return -1;
        PRINT("\n\t    IOS version: %u.%u, EIGRP version %u.%u", U8(b), U8(b + 1), U8(b + 2), U8(b + 3));
        break;
    case 0x0102:
        return eigrp_ip_route_print(b, len, 20, false);
    case 0x0103:
        return eigrp_ip_route_print(b, len, 40, true);
    case 0x0202:
    case 0x0203: {
        bool external = type == 0x0203;
        u_int need = external ? 40 : 24;
        if (len < need)
            return -1;
        PRINT("\n\t     Cable-Range: %u-%u, nexthop: ", BE_U16(b + need - 4), BE_U16(b + need - 2));
        if (BE_U32(b) == 0)
            PRINT("self");
        else
            PRINT("%u.%u", BE_U16(b), BE_U16(b + 2));
        if (external) {
            PRINT("\n\t      origin-router %u, origin-as %u, origin-proto %s, flags [0x%02x], tag 0x%08x, metric %u",
                  BE_U32(b + 4), BE_U32(b + 8), tok2str(eigrp_ext_proto_id_values, "unknown", U8(b + 16)),
                  U8(b + 17), BE_U32(b + 12), BE_U16(b + 18));
            eigrp_metric_print(b + 20);
        } else {
            eigrp_metric_print(b + 4);
        }
        break;
    }
    case 0x0204:
        if (len < 8)
            return -1;
        PRINT("\n\t    Cable-range: %u-%u, Router-ID %u", BE_U16(b), BE_U16(b + 2), BE_U32(b + 4));
        break;
    default:
        if (gndo->ndo_vflag == 1)
            print_unknown_data(b, "\n\t    ", (int)len);
        break;
    }
    return 0;
}

void eigrp_print(const u_char *pptr, u_int len)
{
    if (!CAPTURED(pptr, EIGRP_HDR)) {
        PRINT("\n\t\t packet exceeded snapshot");
        return;
    }
    u_int version = U8(pptr), opcode = U8(pptr + 1);
    if (version != 2) {
        PRINT("EIGRP version %u packet not supported", version);
        return;
    }
    if (!gndo->ndo_vflag) {
        PRINT("EIGRP %s, length: %u", tok2str(eigrp_opcode_values, "unknown (%u)", (int)opcode), len);
        return;
    }
    u_int tlen = len > EIGRP_HDR ? len - EIGRP_HDR : 0;
    PRINT("\n\tEIGRP v%u, opcode: %s (%u), chksum: 0x%04x, Flags: [%s]\n\tseq: 0x%08x, ack: 0x%08x, AS: %u, length: %u",
          version, tok2str(eigrp_opcode_values, "unknown, type: %u", (int)opcode), opcode, BE_U16(pptr + 2),
          tok2str(eigrp_common_header_flag_values, "none", (int)BE_U32(pptr + 4)), BE_U32(pptr + 8),
          BE_U32(pptr + 12), BE_U32(pptr + 16), tlen);

    const u_char *tptr = pptr + EIGRP_HDR;
    while (tlen > 0) {
        // A header or length that does not fit: the rest of the message is
        // shown in hex, and no further.
        if (tlen < 4) {
            print_unknown_data(tptr, "\n\t    ", (int)tlen);
            return;
        }
        if (!CAPTURED(tptr, 4))
            goto trunc;
        u_int type = BE_U16(tptr), tlv_len = BE_U16(tptr + 2);
        if (tlv_len < 4 || tlv_len > tlen) {
            print_unknown_data(tptr + 4, "\n\t    ", (int)(tlen - 4));
            return;
        }
        PRINT("\n\t  %s TLV (0x%04x), length: %u", tok2str(eigrp_tlv_values, "Unknown", (int)type), type, tlv_len);
        if (!CAPTURED(tptr, tlv_len))
            goto trunc;
        {
            const u_char *body = tptr + 4;
            u_int blen = tlv_len - 4;
            bool dumped = false;
            if (eigrp_tlv_print(type, body, blen) < 0) {
                // Shorter than its layout: its bytes in hex.
                print_unknown_data(body, "\n\t    ", (int)blen);
                dumped = true;
            }
            if (gndo->ndo_vflag > 1 && !dumped)
                print_unknown_data(body, "\n\t    ", (int)blen);
        }
        tptr += tlv_len;
        tlen -= tlv_len;
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}
