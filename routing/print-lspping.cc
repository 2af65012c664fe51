// MPLS LSP ping (echo request and reply) over UDP port 3503: the common
// header with its time stamps, then padded TLVs and the sub-TLVs of the
// target FEC stack.
#include "interface.h"

#define LSPPING_HDR_LEN 32

#define LSPPING_TLV_TARGET_FEC_STACK 1
#define LSPPING_TLV_DOWNSTREAM_MAPPING 2
#define LSPPING_TLV_VENDOR_ENTERPRISE 5
#define LSPPING_TLV_BFD_DISCRIMINATOR 15

static const struct tok lspping_msg_type_values[] = {
    {1, "MPLS Echo Request"},
    {2, "MPLS Echo Reply"},
    {0, nullptr},
};

static const struct tok lspping_reply_mode_values[] = {
    {1, "Do not reply"},
    {2, "Reply via an IPv4/IPv6 UDP packet"},
    {3, "Reply via an IPv4/IPv6 UDP packet with Router Alert"},
    {4, "Reply via application level control channel"},
    {0, nullptr},
};

static const struct tok lspping_return_code_values[] = {
    {0, "No return code or return code contained in the Error Code TLV"},
    {1, "Malformed echo request received"},
    {2, "One or more of the TLVs was not understood"},
    {3, "Replying router is an egress for the FEC at stack depth"},
    {4, "Replying router has no mapping for the FEC at stack depth"},
    {5, "Reserved"},
    {6, "Reserved"},
    {7, "Reserved"},
    {8, "Label switched at stack-depth"},
    {9, "Label switched but no MPLS forwarding at stack-depth"},
    {10, "Mapping for this FEC is not the given label at stack depth"},
    {11, "No label entry at stack-depth"},
    {12, "Protocol not associated with interface at FEC stack depth"},
    {0, nullptr},
};

static const struct tok lspping_tlv_values[] = {
    {1, "Target FEC Stack"},
    {2, "Downstream Mapping"},
    {3, "Pad"},
    {9, "Error Code"},
    {5, "Vendor Enterprise Code"},
    {7, "Interface Label Stack"},
    {10, "Reply TOS Byte"},
    {15, "BFD Discriminator"},
    {64512, "Vendor Private Code"},
    {0, nullptr},
};

static const struct tok lspping_tlvtargetfec_subtlv_values[] = {
    {1, "LDP IPv4 prefix"},
    {2, "LDP IPv6 prefix"},
    {3, "RSVP IPv4 Session Query"},
    {4, "RSVP IPv6 Session Query"},
    {5, "Reserved"},
    {6, "VPN IPv4 prefix"},
    {7, "VPN IPv6 prefix"},
    {8, "L2 VPN endpoint"},
    {9, "L2 circuit ID (old)"},
    {10, "L2 circuit ID"},
    {11, "BGP labeled IPv4 prefix"},
    {12, "BGP labeled IPv6 prefix"},
    {0, nullptr},
};

static const struct tok lspping_tlv_downstream_addr_values[] = {
    {1, "IPv4"},
    {3, "IPv6"},
    {2, "Unnumbered"},
    {0, nullptr},
};

// The bytes each decoded sub-TLV value needs; 0 for those without a decoder.
static u_int subtlv_min_len(u_int type)
{
    switch (type) {
    case 1: return 5;
    case 2: return 17;
    case 3: return 20;
    case 4: return 56;
    case 6: return 13;
    case 7: return 25;
    case 8: return 14;
    case 9: return 10;
    case 10: return 14;
    case 11: return 9;
    case 12: return 33;
    default: return 0;
    }
}

static void lspping_subtlv_print(u_int type, const u_char *v)
{
    switch (type) {
    case 1:
        PRINT("\n\t      %s/%u", ipaddr_string(v), U8(v + 4));
        break;
    case 2:
        PRINT("\n\t      %s/%u", ip6addr_string(v), U8(v + 16));
        break;
    case 3:
        PRINT("\n\t      tunnel end-point %s, tunnel sender %s, lsp-id 0x%04x"
              "\n\t      tunnel-id 0x%04x, extended tunnel-id %s",
              ipaddr_string(v), ipaddr_string(v + 12), BE_U16(v + 18), BE_U16(v + 6),
              ipaddr_string(v + 8));
        break;
    case 4:
        PRINT("\n\t      tunnel end-point %s, tunnel sender %s, lsp-id 0x%04x"
              "\n\t      tunnel-id 0x%04x, extended tunnel-id %s",
              ip6addr_string(v), ip6addr_string(v + 36), BE_U16(v + 54), BE_U16(v + 18),
              ip6addr_string(v + 20));
        break;
    case 6:
        PRINT("\n\t      RD: %s, %s/%u", bgp_vpn_rd_print(v), ipaddr_string(v + 8), U8(v + 12));
        break;
    case 7:
        PRINT("\n\t      RD: %s, %s/%u", bgp_vpn_rd_print(v), ip6addr_string(v + 8), U8(v + 24));
        break;
    case 8:
        PRINT("\n\t      RD: %s, Sender CE-ID: %u, Receiver CE-ID: %u"
              "\n\t      Encapsulation Type: %s (%u)",
              bgp_vpn_rd_print(v), BE_U16(v + 8), BE_U16(v + 10),
              tok2str(l2vpn_encaps_values, "unknown", BE_U16(v + 12)), BE_U16(v + 12));
        break;
    case 9:
        PRINT("\n\t      Remote PE: %s\n\t      VC-ID: 0x%08x, Encapsulation Type: %s (%u)",
              ipaddr_string(v), BE_U32(v + 4), tok2str(l2vpn_encaps_values, "unknown", BE_U16(v + 8)),
              BE_U16(v + 8));
        break;
    case 10:
        PRINT("\n\t      Sender PE: %s, Remote PE: %s\n\t      VC-ID: 0x%08x, Encapsulation Type: %s (%u)",
              ipaddr_string(v), ipaddr_string(v + 4), BE_U32(v + 8),
              tok2str(l2vpn_encaps_values, "unknown", BE_U16(v + 12)), BE_U16(v + 12));
        break;
    case 11:
        PRINT("\n\t      %s/%u, sender-id %s", ipaddr_string(v + 4), U8(v + 8), ipaddr_string(v));
        break;
    case 12:
        PRINT("\n\t      %s/%u, sender-id %s", ip6addr_string(v + 16), U8(v + 32), ip6addr_string(v));
        break;
    }
}

// Returns false when the capture ends inside a sub-TLV header.
static bool lspping_target_fec_print(const u_char *st, int left)
{
    while (left > 4) {
        if (!CAPTURED(st, 4))
            return false;
        u_int stype = BE_U16(st);
        u_int slen = BE_U16(st + 2);
        if (slen == 0)
            break;
        PRINT("\n\t    %s subTLV (%u), length: %u",
              tok2str(lspping_tlvtargetfec_subtlv_values, "Unknown", (int)stype), stype, slen);
        const u_char *v = st + 4;
        // A sub-TLV running past its TLV: what lies within is dumped.
        if ((int)slen > left - 4) {
            print_unknown_data(v, "\n\t      ", left - 4);
            break;
        }
        u_int need = subtlv_min_len(stype);
        if (need && slen >= need) {
            lspping_subtlv_print(stype, v);
            if (gndo->ndo_vflag > 1)
                print_unknown_data(v, "\n\t      ", (int)slen);
        } else {
            print_unknown_data(v, "\n\t      ", (int)slen);
        }
        st += 4 + slen;
        left -= 4 + (int)slen;
    }
    return true;
}

void lspping_print(const u_char *pptr, u_int len)
{
    const u_char *tptr;
    struct timeval tv;

    if (!CAPTURED(pptr, LSPPING_HDR_LEN))
        goto trunc;
    {
        u_int version = BE_U16(pptr);
        u_int msg_type = U8(pptr + 4);
        u_int reply_mode = U8(pptr + 5);
        u_int rc = U8(pptr + 6);
        u_int rsc = U8(pptr + 7);

        if (version != 1) {
            PRINT("LSP-PING version %u packet not supported", version);
            return;
        }
        if (!gndo->ndo_vflag) {
            PRINT("LSP-PINGv%u, %s, seq %u, length: %u", version,
                  tok2str(lspping_msg_type_values, "unknown (%u)", (int)msg_type), BE_U32(pptr + 12),
                  len);
            return;
        }
        PRINT("\n\tLSP-PINGv%u, msg-type: %s (%u), length: %u\n\t  reply-mode: %s (%u)", version,
              tok2str(lspping_msg_type_values, "unknown", (int)msg_type), msg_type, len,
              tok2str(lspping_reply_mode_values, "unknown", (int)reply_mode), reply_mode);
        switch (rc) {
        case 3: case 4: case 8: case 10: case 11: case 12:
            PRINT("\n\t  Return Code: %s %u (%u)\n\t  Return Subcode: (%u)",
                  tok2str(lspping_return_code_values, "unknown", (int)rc), rsc, rc, rsc);
            break;
        default:
            PRINT("\n\t  Return Code: %s (%u)\n\t  Return Subcode: (%u)",
                  tok2str(lspping_return_code_values, "unknown", (int)rc), rc, rsc);
            break;
        }
        PRINT("\n\t  Sender Handle: 0x%08x, Sequence: %u", BE_U32(pptr + 8), BE_U32(pptr + 12));

        PRINT("\n\t  Sender Timestamp: ");
        tv.tv_sec = (time_t)BE_U32(pptr + 16);
        tv.tv_usec = (suseconds_t)BE_U32(pptr + 20);
        ts_print_carried(&tv);
        PRINT("Receiver Timestamp: ");
        if (BE_U32(pptr + 24) && BE_U32(pptr + 28)) {
            tv.tv_sec = (time_t)BE_U32(pptr + 24);
            tv.tv_usec = (suseconds_t)BE_U32(pptr + 28);
            ts_print_carried(&tv);
        } else {
            PRINT("no timestamp");
        }
    }

    tptr = pptr + LSPPING_HDR_LEN;
    for (int left = (int)len - LSPPING_HDR_LEN; left > 4;) {
        if (!CAPTURED(tptr, 4))
            goto trunc;
        u_int type = BE_U16(tptr);
        u_int tlen = BE_U16(tptr + 2);
        if (type == 0 || tlen == 0)
            return;
        if (tlen < 4) {
            PRINT("\n\t  ERROR: TLV %u bogus size %u", type, tlen);
            return;
        }
        PRINT("\n\t  %s TLV (%u), length: %u", tok2str(lspping_tlv_values, "Unknown", (int)type), type,
              tlen);
        if (!CAPTURED(tptr, 4 + tlen))
            goto trunc;
        const u_char *v = tptr + 4;
        bool dumped = false;
        switch (type) {
        case LSPPING_TLV_TARGET_FEC_STACK:
            if (tlen > 4 && !lspping_target_fec_print(v, (int)tlen))
                goto trunc;
            break;
        case LSPPING_TLV_DOWNSTREAM_MAPPING: {
            u_int at = U8(v + 2);
            PRINT("\n\t    MTU: %u, Address-Type: %s (%u)", BE_U16(v),
                  tok2str(lspping_tlv_downstream_addr_values, "unknown", (int)at), at);
            if (at == 1 && tlen >= 12)
                PRINT("\n\t    Downstream IP: %s\n\t    Downstream Interface IP: %s",
                      ipaddr_string(v + 4), ipaddr_string(v + 8));
            else if (at == 3 && tlen >= 36)
                PRINT("\n\t    Downstream IP: %s\n\t    Downstream Interface IP: %s",
                      ip6addr_string(v + 4), ip6addr_string(v + 20));
            else if (at == 2 && tlen >= 12)
                PRINT("\n\t    Downstream IP: %s\n\t    Downstream Interface Index: 0x%08x",
                      ipaddr_string(v + 4), BE_U32(v + 8));
            print_unknown_data(v, "\n\t    ", (int)tlen);
            dumped = true;
            break;
        }
        case LSPPING_TLV_VENDOR_ENTERPRISE:
            PRINT("\n\t    Vendor: %s (0x%04x)", tok2str(smi_values, "Unknown", (int)BE_U32(v)),
                  BE_U32(v));
            break;
        case LSPPING_TLV_BFD_DISCRIMINATOR:
            PRINT("\n\t    BFD Discriminator 0x%08x", BE_U32(v));
            break;
        default:
            print_unknown_data(v, "\n\t    ", (int)tlen);
            dumped = true;
            break;
        }
        if (gndo->ndo_vflag > 1 && !dumped)
            print_unknown_data(v, "\n\t    ", (int)tlen);

        u_int step = 4 + ((tlen + 3) & ~3u);
        tptr += step;
        left -= (int)step;
    }
    return;
trunc:
    PRINT("\n\t\t packet exceeded snapshot");
}
