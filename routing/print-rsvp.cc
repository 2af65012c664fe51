// RSVP and its traffic-engineering and GMPLS extensions (IP protocol 46):
// the common header, every object by class and C-type, and the messages an
// Aggregate bundles. The packet is never written: the Integrity digest is
// computed over a private copy with the checksums zeroed.
#include "interface.h"

#include <string.h>

#define RSVP_HDR_LEN 8
#define RSVP_OBJ_HDR_LEN 4
#define RSVP_MSGTYPE_AGGREGATE 12

#define RSVP_OBJ_SESSION 1
#define RSVP_OBJ_RSVP_HOP 3
#define RSVP_OBJ_INTEGRITY 4
#define RSVP_OBJ_TIME_VALUES 5
#define RSVP_OBJ_ERROR_SPEC 6
#define RSVP_OBJ_SCOPE 7
#define RSVP_OBJ_STYLE 8
#define RSVP_OBJ_FLOWSPEC 9
#define RSVP_OBJ_FILTERSPEC 10
#define RSVP_OBJ_SENDER_TEMPLATE 11
#define RSVP_OBJ_SENDER_TSPEC 12
#define RSVP_OBJ_ADSPEC 13
#define RSVP_OBJ_POLICY_DATA 14
#define RSVP_OBJ_CONFIRM 15
#define RSVP_OBJ_LABEL 16
#define RSVP_OBJ_LABEL_REQ 19
#define RSVP_OBJ_ERO 20
#define RSVP_OBJ_RRO 21
#define RSVP_OBJ_HELLO 22
#define RSVP_OBJ_MESSAGE_ID 23
#define RSVP_OBJ_MESSAGE_ID_ACK 24
#define RSVP_OBJ_MESSAGE_ID_LIST 25
#define RSVP_OBJ_RECOVERY_LABEL 34
#define RSVP_OBJ_UPSTREAM_LABEL 35
#define RSVP_OBJ_LABEL_SET 36
#define RSVP_OBJ_PROTECTION 37
#define RSVP_OBJ_S2L 50
#define RSVP_OBJ_DETOUR 63
#define RSVP_OBJ_CLASSTYPE 66
#define RSVP_OBJ_CLASSTYPE_OLD 125
#define RSVP_OBJ_SUGGESTED_LABEL 129
#define RSVP_OBJ_ACCEPT_LABEL_SET 130
#define RSVP_OBJ_RESTART_CAPABILITY 131
#define RSVP_OBJ_NOTIFY_REQ 195
#define RSVP_OBJ_ADMIN_STATUS 196
#define RSVP_OBJ_PROPERTIES 204
#define RSVP_OBJ_FASTREROUTE 205
#define RSVP_OBJ_SESSION_ATTRIBUTE 207
#define RSVP_OBJ_GENERALIZED_UNI 229
#define RSVP_OBJ_CALL_ID 230
#define RSVP_OBJ_CALL_OPS 236

static const struct tok rsvp_msg_type_values[] = {
    {1, "Path"},
    {2, "Resv"},
    {3, "PathErr"},
    {4, "ResvErr"},
    {5, "PathTear"},
    {6, "ResvTear"},
    {7, "ResvConf"},
    {12, "Aggregate"},
    {13, "Acknowledgement"},
    {14, "Hello (Old)"},
    {15, "Refresh"},
    {20, "Hello"},
    {0, nullptr},
};

static const struct tok rsvp_header_flag_values[] = {
    {0x01, "Refresh reduction capable"},
    {0, nullptr},
};

static const struct tok rsvp_obj_values[] = {
    {1, "Session"},
    {3, "RSVP Hop"},
    {4, "Integrity"},
    {5, "Time Values"},
    {6, "Error Spec"},
    {7, "Scope"},
    {8, "Style"},
    {9, "Flowspec"},
    {10, "FilterSpec"},
    {11, "Sender Template"},
    {12, "Sender TSpec"},
    {13, "Adspec"},
    {14, "Policy Data"},
    {15, "Confirm"},
    {16, "Label"},
    {19, "Label Request"},
    {20, "ERO"},
    {21, "RRO"},
    {22, "Hello"},
    {23, "Message ID"},
    {24, "Message ID Ack"},
    {25, "Message ID List"},
    {34, "Recovery Label"},
    {35, "Upstream Label"},
    {36, "Label Set"},
    {130, "Acceptable Label Set"},
    {63, "Detour"},
    {66, "Class Type"},
    {125, "Class Type (old)"},
    {129, "Suggested Label"},
    {204, "Properties"},
    {205, "Fast Re-Route"},
    {207, "Session Attribute"},
    {229, "Generalized UNI"},
    {230, "Call-ID"},
    {236, "Call Capability"},
    {131, "Restart Capability"},
    {195, "Notify Request"},
    {37, "Protection"},
    {196, "Administrative Status"},
    {50, "Sub-LSP to LSP"},
    {0, nullptr},
};

#define CT(c, t) ((c) * 256 + (t))
static const struct tok rsvp_ctype_values[] = {
    {CT(3, 1), "IPv4"},
    {CT(3, 2), "IPv6"},
    {CT(3, 3), "IPv4 plus opt. TLVs"},
    {CT(3, 4), "IPv6 plus opt. TLVs"},
    {CT(195, 1), "IPv4"},
    {CT(195, 2), "IPv6"},
    {CT(15, 1), "IPv4"},
    {CT(15, 2), "IPv6"},
    {CT(5, 1), "1"},
    {CT(9, 1), "obsolete"},
    {CT(9, 2), "IntServ"},
    {CT(12, 2), "IntServ"},
    {CT(13, 2), "IntServ"},
    {CT(10, 1), "IPv4"},
    {CT(10, 2), "IPv6"},
    {CT(10, 3), "IPv6 Flow-label"},
    {CT(10, 7), "Tunnel IPv4"},
    {CT(10, 12), "IPv4 P2MP LSP Tunnel"},
    {CT(10, 13), "IPv6 P2MP LSP Tunnel"},
    {CT(1, 1), "IPv4"},
    {CT(1, 2), "IPv6"},
    {CT(1, 7), "Tunnel IPv4"},
    {CT(1, 11), "UNI IPv4"},
    {CT(1, 13), "IPv4 P2MP LSP Tunnel"},
    {CT(1, 14), "IPv6 P2MP LSP Tunnel"},
    {CT(11, 1), "IPv4"},
    {CT(11, 2), "IPv6"},
    {CT(11, 7), "Tunnel IPv4"},
    {CT(11, 12), "IPv4 P2MP LSP Tunnel"},
    {CT(11, 13), "IPv6 P2MP LSP Tunnel"},
    {CT(23, 1), "1"},
    {CT(24, 1), "Message id ack"},
    {CT(24, 2), "Message id nack"},
    {CT(25, 1), "1"},
    {CT(8, 1), "1"},
    {CT(22, 1), "Hello Request"},
    {CT(22, 2), "Hello Ack"},
    {CT(19, 1), "without label range"},
    {CT(19, 2), "with ATM label range"},
    {CT(19, 3), "with FR label range"},
    {CT(19, 4), "Generalized Label"},
    {CT(16, 1), "Label"},
    {CT(16, 2), "Generalized Label"},
    {CT(16, 3), "Waveband Switching"},
    {CT(129, 1), "Label"},
    {CT(129, 2), "Generalized Label"},
    {CT(129, 3), "Waveband Switching"},
    {CT(35, 1), "Label"},
    {CT(35, 2), "Generalized Label"},
    {CT(35, 3), "Waveband Switching"},
    {CT(34, 1), "Label"},
    {CT(34, 2), "Generalized Label"},
    {CT(34, 3), "Waveband Switching"},
    {CT(20, 1), "IPv4"},
    {CT(21, 1), "IPv4"},
    {CT(6, 1), "IPv4"},
    {CT(6, 2), "IPv6"},
    {CT(6, 3), "IPv4 plus opt. TLVs"},
    {CT(6, 4), "IPv6 plus opt. TLVs"},
    {CT(131, 1), "IPv4"},
    {CT(207, 7), "Tunnel IPv4"},
    {CT(205, 7), "Tunnel IPv4"},
    {CT(205, 1), "1"},
    {CT(63, 7), "Tunnel IPv4"},
    {CT(204, 1), "1"},
    {CT(196, 1), "1"},
    {CT(66, 1), "1"},
    {CT(125, 1), "1"},
    {CT(36, 1), "1"},
    {CT(229, 1), "1"},
    {CT(50, 1), "IPv4 sub-LSP"},
    {CT(50, 2), "IPv6 sub-LSP"},
    {0, nullptr},
};

static const struct tok rsvp_obj_integrity_flag_values[] = {
    {0x80, "Handshake"},
    {0, nullptr},
};

static const struct tok rsvp_obj_xro_values[] = {
    {0, "Reserved"},
    {1, "IPv4 prefix"},
    {2, "IPv6 prefix"},
    {3, "Label"},
    {32, "Autonomous system number"},
    {64, "MPLS label switched path termination"},
    {0, nullptr},
};

static const struct tok rsvp_obj_rro_flag_values[] = {
    {0x01, "Local protection available"},
    {0x02, "Local protection in use"},
    {0x04, "Bandwidth protection"},
    {0x08, "Node protection"},
    {0, nullptr},
};

static const struct tok rsvp_obj_rro_label_flag_values[] = {
    {0x01, "Global"},
    {0, nullptr},
};

static const struct tok rsvp_resstyle_values[] = {
    {17, "Wildcard Filter"},
    {10, "Fixed Filter"},
    {18, "Shared Explicit"},
    {0, nullptr},
};

static const struct tok rsvp_intserv_service_type_values[] = {
    {1, "Default/Global Information"},
    {2, "Guaranteed Service"},
    {5, "Controlled Load"},
    {0, nullptr},
};

static const struct tok rsvp_intserv_parameter_id_values[] = {
    {4, "IS hop cnt"},
    {6, "Path b/w estimate"},
    {8, "Minimum path latency"},
    {10, "Composed MTU"},
    {127, "Token Bucket TSpec"},
    {130, "Guaranteed Service RSpec"},
    {133, "End-to-end composed value for C"},
    {134, "End-to-end composed value for D"},
    {135, "Since-last-reshaping point composed C"},
    {136, "Since-last-reshaping point composed D"},
    {0, nullptr},
};

static const struct tok rsvp_session_attribute_flag_values[] = {
    {0x01, "Local Protection"},
    {0x02, "Label Recording"},
    {0x04, "SE Style"},
    {0x08, "Bandwidth protection"},
    {0x10, "Node protection"},
    {0, nullptr},
};

static const struct tok rsvp_obj_prop_tlv_values[] = {
    {0x01, "Cos"},
    {0x02, "Metric 1"},
    {0x04, "Metric 2"},
    {0x08, "CCC Status"},
    {0x10, "Path Type"},
    {0, nullptr},
};

static const struct tok rsvp_obj_error_code_values[] = {
    {24, "Routing Problem"},
    {25, "Notify Error"},
    {28, "Diffserv TE Error"},
    {125, "Diffserv TE Error (Old)"},
    {0, nullptr},
};

static const struct tok rsvp_obj_error_code_routing_values[] = {
    {1, "Bad EXPLICIT_ROUTE object"},
    {2, "Bad strict node"},
    {3, "Bad loose node"},
    {4, "Bad initial subobject"},
    {5, "No route available toward destination"},
    {6, "Unacceptable label value"},
    {7, "RRO indicated routing loops"},
    {8, "non-RSVP-capable router in the path"},
    {9, "MPLS label allocation failure"},
    {10, "Unsupported L3PID"},
    {0, nullptr},
};

static const struct tok rsvp_obj_error_code_diffserv_te_values[] = {
    {1, "Unexpected CT object"},
    {2, "Unsupported CT"},
    {3, "Invalid CT value"},
    {4, "CT/setup priority do not form a configured TE-Class"},
    {5, "CT/holding priority do not form a configured TE-Class"},
    {6, "CT/setup priority and CT/holding priority do not form a configured TE-Class"},
    {7, "Inconsistency between signaled PSC and signaled CT"},
    {8, "Inconsistency between signaled PHBs and signaled CT"},
    {0, nullptr},
};

static const struct tok rsvp_obj_admin_status_flag_values[] = {
    {(int)0x80000000, "Reflect"},
    {0x04, "Testing"},
    {0x02, "Admin-down"},
    {0x01, "Delete-in-progress"},
    {0, nullptr},
};

static const struct tok rsvp_obj_label_set_action_values[] = {
    {0, "Inclusive list"},
    {1, "Exclusive list"},
    {2, "Inclusive range"},
    {3, "Exclusive range"},
    {0, nullptr},
};

static const struct tok rsvp_obj_generalized_uni_values[] = {
    {1, "Source TNA address"},
    {2, "Destination TNA address"},
    {3, "Diversity"},
    {4, "Egress label"},
    {5, "Service level"},
    {0, nullptr},
};

// Generalized PIDs (the payload carried by a GMPLS LSP), from the list in
// RFC 3471, section 3.1.1.
static const struct tok gmpls_payload_values[] = {
    {0, "Unknown"},
    {1, "Reserved"},
    {2, "Reserved"},
    {3, "Reserved"},
    {4, "Reserved"},
    {5, "Asynchronous mapping of E4"},
    {6, "Asynchronous mapping of DS3/T3"},
    {7, "Asynchronous mapping of E3"},
    {8, "Bit synchronous mapping of E3"},
    {9, "Byte synchronous mapping of E3"},
    {10, "Asynchronous mapping of DS2/T2"},
    {11, "Bit synchronous mapping of DS2/T2"},
    {12, "Reserved"},
    {13, "Asynchronous mapping of E1"},
    {14, "Byte synchronous mapping of E1"},
    {15, "Byte synchronous mapping of 31 * DS0"},
    {16, "Asynchronous mapping of DS1/T1"},
    {17, "Bit synchronous mapping of DS1/T1"},
    {18, "Byte synchronous mapping of DS1/T1"},
    {19, "VC-11 in VC-12"},
    {20, "Reserved"},
    {21, "Reserved"},
    {22, "DS1 SF Asynchronous"},
    {23, "DS1 ESF Asynchronous"},
    {24, "DS3 M23 Asynchronous"},
    {25, "DS3 C-Bit Parity Asynchronous"},
    {26, "VT/LOVC"},
    {27, "STS SPE/HOVC"},
    {28, "POS - No Scrambling, 16 bit CRC"},
    {29, "POS - No Scrambling, 32 bit CRC"},
    {30, "POS - Scrambling, 16 bit CRC"},
    {31, "POS - Scrambling, 32 bit CRC"},
    {32, "ATM mapping"},
    {33, "Ethernet"},
    {34, "SONET/SDH"},
    {35, "Reserved (SONET deprecated)"},
    {36, "Digital Wrapper"},
    {37, "Lambda"},
    {38, "ANSI/ETSI PDH"},
    {39, "Reserved"},
    {40, "Link Access Protocol SDH (LAPS - X.85 and X.86)"},
    {41, "FDDI"},
    {42, "DQDB (ETSI ETS 300 216)"},
    {43, "FiberChannel-3 (Services)"},
    {44, "HDLC"},
    {45, "Ethernet V2/DIX (only)"},
    {46, "Ethernet 802.3 (only)"},
    {0, nullptr},
};

static float be_float(const u_char *p)
{
    uint32_t raw = BE_U32(p);
    float f;
    memcpy(&f, &raw, sizeof(f));
    return f;
}

// The message an object walk belongs to: where the digest of an Integrity
// object is computed, and the innermost bundled header printed so far.
struct rsvp_msg_ctx {
    const u_char *pptr;
    u_int plen;
    const u_char *inner;  // the current message inside an Aggregate, or null
};

// Checks an Integrity digest over a copy of the message in which the
// checksums of the headers printed so far and the digest are zero; the
// captured packet stays as it was.
static int rsvp_integrity_verify(const rsvp_msg_ctx *ctx, const u_char *digest)
{
    static u_char copy[65536];

    if (ctx->plen < RSVP_HDR_LEN || ctx->plen > sizeof(copy) || !CAPTURED(ctx->pptr, ctx->plen))
        return CANT_CHECK_SIGNATURE;
    memcpy(copy, ctx->pptr, ctx->plen);
    copy[2] = copy[3] = 0;
    if (ctx->inner != nullptr) {
        // The bundled headers up to the current one were printed, and so
        // count with a zero checksum.
        u_int off = RSVP_HDR_LEN, end = (u_int)(ctx->inner - ctx->pptr);
        while (off <= end && off + RSVP_HDR_LEN <= ctx->plen) {
            copy[off + 2] = copy[off + 3] = 0;
            u_int ilen = BE_U16(copy + off + 6);
            if (ilen < RSVP_HDR_LEN)
                break;
            off += ilen;
        }
    }
    return signature_verify(copy, ctx->plen, copy + (digest - ctx->pptr));
}

// One IntServ parameter; returns the bytes it occupies, or 0 when fewer than
// 4 bytes, or fewer than the parameter's length, are left.
static int rsvp_intserv_print(const u_char *tptr, u_int obj_tlen)
{
    if (obj_tlen < 4)
        return 0;
    u_int id = U8(tptr);
    u_int len = BE_U16(tptr + 2) * 4;
    PRINT("\n\t      Parameter ID: %s (%u), length: %u, Flags: [0x%02x]",
          tok2str(rsvp_intserv_parameter_id_values, "unknown", (int)id), id, len, U8(tptr + 1));
    if (obj_tlen < len + 4)
        return 0;
    const u_char *v = tptr + 4;
    switch (id) {
    case 4:
        if (len == 4)
            PRINT("\n\t\tIS hop count: %u", BE_U32(v));
        break;
    case 6:
        if (len == 4)
            PRINT("\n\t\tPath b/w estimate: %.10g Mbps", be_float(v) / 125000);
        break;
    case 8:
        if (len == 4) {
            PRINT("\n\t\tMinimum path latency: ");
            if (BE_U32(v) == 0xffffffff)
                PRINT("don't care");
            else
                PRINT("%u", BE_U32(v));
        }
        break;
    case 10:
        if (len == 4)
            PRINT("\n\t\tComposed MTU: %u bytes", BE_U32(v));
        break;
    case 127:
        if (len == 20) {
            PRINT("\n\t\tToken Bucket Rate: %.10g Mbps", be_float(v) / 125000);
            PRINT("\n\t\tToken Bucket Size: %.10g bytes", be_float(v + 4));
            PRINT("\n\t\tPeak Data Rate: %.10g Mbps", be_float(v + 8) / 125000);
            PRINT("\n\t\tMinimum Policed Unit: %u bytes", BE_U32(v + 12));
            PRINT("\n\t\tMaximum Packet Size: %u bytes", BE_U32(v + 16));
        }
        break;
    case 130:
        if (len == 8) {
            PRINT("\n\t\tRate: %.10g Mbps", be_float(v) / 125000);
            PRINT("\n\t\tSlack Term: %u", BE_U32(v + 4));
        }
        break;
    case 133: case 134: case 135: case 136:
        if (len == 4)
            PRINT("\n\t\tValue: %u", BE_U32(v));
        break;
    default:
        if (gndo->ndo_vflag <= 1)
            print_unknown_data(v, "\n\t\t", (int)len);
        break;
    }
    return (int)(len + 4);
}

// The IntServ body of a Flowspec, Sender TSpec or Adspec: each service's
// 4-byte header and then its parameters are consumed.
static void rsvp_intserv_body_print(const char *ident, const u_char *b, u_int blen)
{
    PRINT("%s  Msg-Version: %u, length: %u", ident, U8(b) >> 4, BE_U16(b + 2) * 4);
    const u_char *p = b + 4;
    u_int left = blen - 4;
    while (left >= 4) {
        u_int svc_len = BE_U16(p + 2) * 4;
        PRINT("%s  Service Type: %s (%u), break bit %s set, Service length: %u", ident,
              tok2str(rsvp_intserv_service_type_values, "unknown", U8(p)), U8(p),
              (U8(p + 1) & 0x80) ? "" : "not", svc_len);
        // The header is consumed even when the service is empty, so the
        // walk always advances.
        p += 4;
        left -= 4;
        while (svc_len >= 4) {
            int r = rsvp_intserv_print(p, left);
            if (r == 0)
                return;
            svc_len = (u_int)r > svc_len ? 0 : svc_len - (u_int)r;
            left -= (u_int)r;
            p += r;
        }
    }
}

static void rsvp_l3pid_print(const char *ident, const u_char *p)
{
    PRINT("%s  L3 Protocol ID: %s", ident,
          tok2str(ethertype_values, "Unknown Protocol (0x%04x)", BE_U16(p + 2)));
}

// The subobjects of an ERO or RRO; each is read only when its whole length
// lies within the body.
static void rsvp_xro_print(const char *ident, const u_char *p, u_int left)
{
    while (left >= 4) {
        u_int type = U8(p) & 0x7f;
        u_int len = U8(p + 1);
        PRINT("%s  Subobject Type: %s, length %u", ident,
              tok2str(rsvp_obj_xro_values, "Unknown %u", (int)type), len);
        if (len == 0) {
            PRINT("%s  ERROR: zero length ERO subtype", ident);
            return;
        }
        if (len > left)
            return;
        switch (type) {
        case 1:
            if (len >= 8)
                PRINT(", %s, %s/%u, Flags: [%s]", (U8(p) & 0x80) ? "Loose" : "Strict",
                      ipaddr_string(p + 2), U8(p + 6),
                      bittok2str(rsvp_obj_rro_flag_values, "none", U8(p + 7)));
            break;
        case 3:
            if (len >= 8)
                PRINT(", Flags: [%s] (%#x), Class-Type: %s (%u), %u",
                      bittok2str(rsvp_obj_rro_label_flag_values, "none", U8(p + 2)), U8(p + 2),
                      tok2str(rsvp_ctype_values, "Unknown", CT(RSVP_OBJ_RRO, U8(p + 3))), U8(p + 3),
                      BE_U32(p + 4));
            break;
        default:
            break;
        }
        p += len;
        left -= len;
    }
}

// Generalized UNI subobjects. Returns -1 for a subobject shorter than its
// type needs; sets *dump when something is left undecoded.
static int rsvp_guni_print(const char *ident, const u_char *p, u_int left, bool *dump)
{
    while (left > 0) {
        if (left < 4) {
            *dump = true;
            return 0;
        }
        u_int len = BE_U16(p);
        u_int type = U8(p + 2);
        u_int af = U8(p + 3);
        PRINT("%s  Subobject Type: %s (%u), AF: %s (%u), length: %u", ident,
              tok2str(rsvp_obj_generalized_uni_values, "Unknown", (int)type), type,
              tok2str(af_values, "Unknown", (int)af), af, len);
        if (len == 0)
            return 0;
        if (len > left) {
            *dump = true;
            return 0;
        }
        switch (type) {
        case 1:
        case 2:
            if (af == 1) {
                if (len < 8)
                    return -1;
                PRINT("%s    UNI IPv4 TNA address: %s", ident, ipaddr_string(p + 4));
            } else if (af == 2) {
                if (len < 20)
                    return -1;
                PRINT("%s    UNI IPv6 TNA address: %s", ident, ip6addr_string(p + 4));
            } else if (af == 3) {
                *dump = true;
            }
            break;
        case 3:
            *dump = true;
            break;
        case 4:
            if (len < 16)
                return -1;
            PRINT("%s    U-bit: %x, Label type: %u, Logical port id: %u, Label: %u", ident,
                  BE_U32(p + 4) >> 31, BE_U32(p + 4) & 0xff, BE_U32(p + 8), BE_U32(p + 12));
            break;
        case 5:
            if (len < 8)
                return -1;
            PRINT("%s    Service level: %u", ident, U8(p + 4));
            break;
        default:
            *dump = true;
            break;
        }
        p += len;
        left -= len;
    }
    return 0;
}

// Decodes one object body; returns -1 when the body is shorter than its
// C-type's layout. *dump asks for a dump of the body after it.
static int rsvp_obj_body_print(const rsvp_msg_ctx *ctx, const char *ident, u_int cls, u_int ctype,
                               const u_char *b, u_int blen, bool *dump)
{
#define BODY_NEEDS(n) do { if (blen < (n)) return -1; } while (0)
    switch (cls) {
    case RSVP_OBJ_SESSION:
        switch (ctype) {
        case 1:
            BODY_NEEDS(8);
            PRINT("%s  IPv4 DestAddress: %s, Protocol ID: 0x%02x", ident, ipaddr_string(b), U8(b + 4));
            PRINT("%s  Flags: [0x%02x], DestPort %u", ident, U8(b + 5), BE_U16(b + 6));
            break;
        case 2:
            BODY_NEEDS(20);
            PRINT("%s  IPv6 DestAddress: %s, Protocol ID: 0x%02x", ident, ip6addr_string(b), U8(b + 16));
            PRINT("%s  Flags: [0x%02x], DestPort %u", ident, U8(b + 17), BE_U16(b + 18));
            break;
        case 7:
        case 11:
            BODY_NEEDS(12);
            PRINT("%s  IPv4 Tunnel EndPoint: %s, Tunnel ID: 0x%04x, Extended Tunnel ID: %s", ident,
                  ipaddr_string(b), BE_U16(b + 6), ipaddr_string(b + 8));
            break;
        case 8:
            BODY_NEEDS(36);
            PRINT("%s  IPv6 Tunnel EndPoint: %s, Tunnel ID: 0x%04x, Extended Tunnel ID: %s", ident,
                  ip6addr_string(b), BE_U16(b + 18), ip6addr_string(b + 20));
            break;
        case 13:
            BODY_NEEDS(12);
            PRINT("%s  IPv4 P2MP LSP ID: %s, Tunnel ID: 0x%04x, Extended Tunnel ID: %s", ident,
                  ipaddr_string(b), BE_U16(b + 6), ipaddr_string(b + 8));
            break;
        case 14:
            BODY_NEEDS(26);
            PRINT("%s  IPv6 P2MP LSP ID: 0x%08x, Tunnel ID: 0x%04x, Extended Tunnel ID: %s", ident,
                  BE_U32(b), BE_U16(b + 6), ip6addr_string(b + 8));
            break;
        default:
            *dump = true;
            break;
        }
        break;

    case RSVP_OBJ_SENDER_TEMPLATE:
    case RSVP_OBJ_FILTERSPEC:
        switch (ctype) {
        case 1:
            BODY_NEEDS(8);
            PRINT("%s  Source Address: %s, Source Port: %u", ident, ipaddr_string(b), BE_U16(b + 6));
            break;
        case 2:
            BODY_NEEDS(20);
            PRINT("%s  Source Address: %s, Source Port: %u", ident, ip6addr_string(b), BE_U16(b + 18));
            break;
        case 7:
            BODY_NEEDS(8);
            if (cls == RSVP_OBJ_SENDER_TEMPLATE)
                PRINT("%s  IPv4 Tunnel Sender Address: %s, LSP-ID: 0x%04x", ident, ipaddr_string(b),
                      BE_U16(b + 6));
            else
                PRINT("%s  Source Address: %s, LSP-ID: 0x%04x", ident, ipaddr_string(b), BE_U16(b + 6));
            break;
        case 3:
            if (cls != RSVP_OBJ_FILTERSPEC) {
                *dump = true;
                break;
            }
            BODY_NEEDS(20);
            PRINT("%s  Source Address: %s, Flow Label: %u", ident, ip6addr_string(b), BE_U24(b + 17));
            break;
        case 8:
            if (cls != RSVP_OBJ_FILTERSPEC) {
                *dump = true;
                break;
            }
            BODY_NEEDS(20);
            PRINT("%s  Source Address: %s, LSP-ID: 0x%04x", ident, ip6addr_string(b), BE_U16(b + 18));
            break;
        case 12:
            BODY_NEEDS(16);
            PRINT("%s  IPv4 Tunnel Sender Address: %s, LSP ID: 0x%04x%s  Sub-Group Originator ID: %s, "
                  "Sub-Group ID: 0x%04x",
                  ident, ipaddr_string(b), BE_U16(b + 6), ident, ipaddr_string(b + 8), BE_U16(b + 12));
            break;
        case 13:
            BODY_NEEDS(40);
            PRINT("%s  IPv6 Tunnel Sender Address: %s, LSP ID: 0x%04x%s  Sub-Group Originator ID: %s, "
                  "Sub-Group ID: 0x%04x",
                  ident, ip6addr_string(b), BE_U16(b + 18), ident, ip6addr_string(b + 20),
                  BE_U16(b + 38));
            break;
        default:
            *dump = true;
            break;
        }
        break;

    case RSVP_OBJ_CONFIRM:
    case RSVP_OBJ_NOTIFY_REQ: {
        const char *what = cls == RSVP_OBJ_CONFIRM ? "Receiver" : "Notify Node";
        if (ctype == 1) {
            BODY_NEEDS(4);
            PRINT("%s  IPv4 %s Address: %s", ident, what, ipaddr_string(b));
        } else if (ctype == 2) {
            BODY_NEEDS(16);
            PRINT("%s  IPv6 %s Address: %s", ident, what, ip6addr_string(b));
        } else {
            *dump = true;
        }
        break;
    }

    case RSVP_OBJ_LABEL:
    case RSVP_OBJ_RECOVERY_LABEL:
    case RSVP_OBJ_UPSTREAM_LABEL:
    case RSVP_OBJ_SUGGESTED_LABEL:
        switch (ctype) {
        case 1:
            for (u_int off = 0; off + 4 <= blen; off += 4)
                PRINT("%s  Label: %u", ident, BE_U32(b + off));
            break;
        case 2:
            BODY_NEEDS(4);
            PRINT("%s  Generalized Label: %u", ident, BE_U32(b));
            break;
        case 3:
            BODY_NEEDS(12);
            PRINT("%s  Waveband ID: %u%s  Start Label: %u, Stop Label: %u", ident, BE_U32(b), ident,
                  BE_U32(b + 4), BE_U32(b + 8));
            break;
        default:
            *dump = true;
            break;
        }
        break;

    case RSVP_OBJ_STYLE:
        if (ctype == 1) {
            BODY_NEEDS(4);
            PRINT("%s  Reservation Style: %s, Flags: [0x%02x]", ident,
                  tok2str(rsvp_resstyle_values, "Unknown", (int)BE_U24(b + 1)), U8(b));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_LABEL_REQ:
        switch (ctype) {
        case 1:
            for (u_int off = 0; off + 4 <= blen; off += 4)
                rsvp_l3pid_print(ident, b + off);
            break;
        case 2:
            BODY_NEEDS(12);
            rsvp_l3pid_print(ident, b);
            PRINT(",%s merge capability", (U8(b + 4) & 0x80) ? "no" : "");
            PRINT("%s  Minimum VPI/VCI: %u/%u", ident, BE_U16(b + 4) & 0xfff, BE_U16(b + 6) & 0xfff);
            PRINT("%s  Maximum VPI/VCI: %u/%u", ident, BE_U16(b + 8) & 0xfff, BE_U16(b + 10) & 0xfff);
            break;
        case 3: {
            BODY_NEEDS(12);
            rsvp_l3pid_print(ident, b);
            u_int dlci_len = (BE_U16(b + 4) >> 7) & 3;
            PRINT("%s  Minimum/Maximum DLCI: %u/%u, %s%s bit DLCI", ident, BE_U32(b + 4) & 0x7fffff,
                  BE_U32(b + 8) & 0x7fffff, dlci_len == 0 ? "10" : "", dlci_len == 2 ? "23" : "");
            break;
        }
        case 4:
            BODY_NEEDS(4);
            PRINT("%s  LSP Encoding Type: %s (%u)", ident, tok2str(gmpls_encoding_values, "Unknown", U8(b)),
                  U8(b));
            PRINT("%s  Switching Type: %s (%u), Payload ID: %s (0x%04x)", ident,
                  tok2str(gmpls_switch_cap_values, "Unknown", U8(b + 1)), U8(b + 1),
                  tok2str(gmpls_payload_values, "Unknown", BE_U16(b + 2)), BE_U16(b + 2));
            break;
        default:
            *dump = true;
            break;
        }
        break;

    case RSVP_OBJ_ERO:
    case RSVP_OBJ_RRO:
        if (ctype == 1)
            rsvp_xro_print(ident, b, blen);
        else
            *dump = true;
        break;

    case RSVP_OBJ_HELLO:
        if (ctype == 1 || ctype == 2) {
            BODY_NEEDS(8);
            PRINT("%s  Source Instance: 0x%08x, Destination Instance: 0x%08x", ident, BE_U32(b),
                  BE_U32(b + 4));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_RESTART_CAPABILITY:
        if (ctype == 1) {
            BODY_NEEDS(8);
            PRINT("%s  Restart  Time: %ums, Recovery Time: %ums", ident, BE_U32(b), BE_U32(b + 4));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_SESSION_ATTRIBUTE:
        if (ctype == 7) {
            BODY_NEEDS(4);
            u_int namelen = U8(b + 3);
            BODY_NEEDS(4 + namelen);
            PRINT("%s  Session Name: ", ident);
            for (u_int i = 0; i < namelen; i++)
                safeputchar(U8(b + 4 + i));
            PRINT("%s  Setup Priority: %u, Holding Priority: %u, Flags: [%s] (%#x)", ident, U8(b),
                  U8(b + 1), bittok2str(rsvp_session_attribute_flag_values, "none", U8(b + 2)), U8(b + 2));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_GENERALIZED_UNI:
        if (ctype == 1) {
            BODY_NEEDS(4);
            if (rsvp_guni_print(ident, b, blen, dump) < 0)
                return -1;
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_RSVP_HOP:
        switch (ctype) {
        case 1:
        case 3:
            BODY_NEEDS(8);
            PRINT("%s  Previous/Next Interface: %s, Logical Interface Handle: 0x%08x", ident,
                  ipaddr_string(b), BE_U32(b + 4));
            if (blen != 8)
                *dump = true;
            break;
        case 2:
        case 4:
            BODY_NEEDS(20);
            PRINT("%s  Previous/Next Interface: %s, Logical Interface Handle: 0x%08x", ident,
                  ip6addr_string(b), BE_U32(b + 16));
            *dump = true;
            break;
        default:
            *dump = true;
            break;
        }
        break;

    case RSVP_OBJ_TIME_VALUES:
        if (ctype == 1) {
            BODY_NEEDS(4);
            PRINT("%s  Refresh Period: %ums", ident, BE_U32(b));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_FLOWSPEC:
    case RSVP_OBJ_SENDER_TSPEC:
    case RSVP_OBJ_ADSPEC:
        if (ctype == 2) {
            BODY_NEEDS(4);
            rsvp_intserv_body_print(ident, b, blen);
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_FASTREROUTE:
        if (ctype == 1 || ctype == 7) {
            BODY_NEEDS(ctype == 1 ? 20 : 16);
            PRINT("%s  Setup Priority: %u, Holding Priority: %u, Hop-limit: %u, Bandwidth: %.10g Mbps",
                  ident, U8(b), U8(b + 1), U8(b + 2), be_float(b + 4) * 8 / 1000000);
            if (ctype == 1)
                PRINT("%s  Include-any: 0x%08x, Exclude-any: 0x%08x, Include-all: 0x%08x", ident,
                      BE_U32(b + 8), BE_U32(b + 12), BE_U32(b + 16));
            else
                PRINT("%s  Include Colors: 0x%08x, Exclude Colors: 0x%08x", ident, BE_U32(b + 8),
                      BE_U32(b + 12));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_DETOUR:
        if (ctype == 7) {
            for (u_int off = 0; off + 8 <= blen; off += 8)
                PRINT("%s  PLR-ID: %s, Avoid-Node-ID: %s", ident, ipaddr_string(b + off),
                      ipaddr_string(b + off + 4));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_CLASSTYPE:
    case RSVP_OBJ_CLASSTYPE_OLD:
        if (ctype == 1) {
            BODY_NEEDS(4);
            PRINT("%s  CT: %u", ident, BE_U32(b) & 0x7);
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_ERROR_SPEC:
        switch (ctype) {
        case 1:
        case 3: {
            BODY_NEEDS(8);
            u_int code = U8(b + 5);
            u_int value = BE_U16(b + 6);
            PRINT("%s  Error Node Address: %s, Flags: [0x%02x]%s  Error Code: %s (%u)", ident,
                  ipaddr_string(b), U8(b + 4), ident,
                  tok2str(rsvp_obj_error_code_values, "unknown", (int)code), code);
            if (code == 24)
                PRINT(", Error Value: %s (%u)",
                      tok2str(rsvp_obj_error_code_routing_values, "unknown", (int)value), value);
            else if (code == 28 || code == 125)
                PRINT(", Error Value: %s (%u)",
                      tok2str(rsvp_obj_error_code_diffserv_te_values, "unknown", (int)value), value);
            else
                PRINT(", Unknown Error Value (%u)", value);
            break;
        }
        case 2:
        case 4: {
            BODY_NEEDS(20);
            u_int code = U8(b + 17);
            PRINT("%s  Error Node Address: %s, Flags: [0x%02x]%s  Error Code: %s (%u)", ident,
                  ip6addr_string(b), U8(b + 16), ident,
                  tok2str(rsvp_obj_error_code_values, "unknown", (int)code), code);
            if (code == 24)
                PRINT(", Error Value: %s (%u)",
                      tok2str(rsvp_obj_error_code_routing_values, "unknown", BE_U16(b + 18)),
                      BE_U16(b + 18));
            break;
        }
        default:
            *dump = true;
            break;
        }
        break;

    case RSVP_OBJ_PROPERTIES:
        if (ctype == 1) {
            BODY_NEEDS(4);
            u_int padbytes = BE_U16(b + 2);
            PRINT("%s  TLV count: %u, padding bytes: %u", ident, BE_U16(b), padbytes);
            const u_char *p = b + 4;
            u_int left = blen - 4;
            while (left >= padbytes + 2) {
                u_int type = U8(p);
                u_int len = U8(p + 1);
                if (len < 2 || len > left)
                    return -1;
                PRINT("%s    %s TLV (0x%02x), length: %u", ident,
                      tok2str(rsvp_obj_prop_tlv_values, "unknown", (int)type), type, len);
                print_unknown_data(p + 2, "\n\t\t", (int)len - 2);
                p += len;
                left -= len;
            }
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_MESSAGE_ID:
    case RSVP_OBJ_MESSAGE_ID_ACK:
    case RSVP_OBJ_MESSAGE_ID_LIST:
        if (ctype == 1 || ctype == 2) {
            BODY_NEEDS(8);
            PRINT("%s  Flags [0x%02x], epoch: %u", ident, U8(b), BE_U24(b + 1));
            for (u_int off = 4; off + 4 <= blen; off += 4)
                PRINT("%s    Message-ID 0x%08x (%u)", ident, BE_U32(b + off), BE_U32(b + off));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_INTEGRITY:
        if (ctype == 1) {
            BODY_NEEDS(32);
            const u_char *digest = b + 16;
            PRINT("%s  Key-ID 0x%04x%08x, Sequence 0x%08x%08x, Flags [%s]", ident, BE_U16(b + 2),
                  BE_U32(b + 4), BE_U32(b + 8), BE_U32(b + 12),
                  bittok2str(rsvp_obj_integrity_flag_values, "none", U8(b)));
            PRINT("%s  MD5-sum 0x%08x%08x%08x%08x ", ident, BE_U32(digest), BE_U32(digest + 4),
                  BE_U32(digest + 8), BE_U32(digest + 12));
            int r = rsvp_integrity_verify(ctx, digest);
            PRINT(" (%s)", tok2str(signature_check_values, "Unknown", r));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_ADMIN_STATUS:
        if (ctype == 1) {
            BODY_NEEDS(4);
            PRINT("%s  Flags [%s]", ident,
                  bittok2str(rsvp_obj_admin_status_flag_values, "none", (int)BE_U32(b)));
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_LABEL_SET:
        if (ctype == 1) {
            BODY_NEEDS(4);
            u_int action = U8(b);
            PRINT("%s  Action: %s (%u), Label type: %u", ident,
                  tok2str(rsvp_obj_label_set_action_values, "Unknown", (int)action), action,
                  U8(b + 3) & 0x7f);
            if (action == 2 || action == 3) {
                BODY_NEEDS(12);
                PRINT("%s  Start range: %u, End range: %u", ident, BE_U32(b + 4), BE_U32(b + 8));
            } else {
                u_int n = 1;
                for (u_int off = 4; off + 4 <= blen; off += 4, n++)
                    PRINT("%s  Subchannel #%u: %u", ident, n, BE_U32(b + off));
            }
        } else {
            *dump = true;
        }
        break;

    case RSVP_OBJ_S2L:
        if (ctype == 1 || ctype == 2) {
            u_int alen = ctype == 1 ? 4 : 16;
            BODY_NEEDS(alen);
            PRINT("%s  Sub-LSP destination address: %s", ident,
                  ctype == 1 ? ipaddr_string(b) : ip6addr_string(b));
            if (gndo->ndo_vflag <= 1 && blen > alen)
                print_unknown_data(b + alen, "\n\t    ", (int)(blen - alen));
        } else {
            *dump = true;
        }
        break;

    default:  // Scope, Protection, Acceptable Label Set and the classes without a decoder
        if (gndo->ndo_vflag <= 1)
            print_unknown_data(b, "\n\t    ", (int)blen);
        break;
    }
    return 0;
#undef BODY_NEEDS
}

// The objects in the `tlen` bytes at `tptr`. Returns 0 when they ran out
// normally, -1 on an error or truncation.
static int rsvp_obj_print(const rsvp_msg_ctx *ctx, const u_char *tptr, const char *ident, u_int tlen)
{
    while (tlen >= RSVP_OBJ_HDR_LEN) {
        if (!CAPTURED(tptr, RSVP_OBJ_HDR_LEN)) {
            PRINT("\n\t\t packet exceeded snapshot");
            return -1;
        }
        u_int len = BE_U16(tptr);
        u_int cls = U8(tptr + 2);
        u_int ctype = U8(tptr + 3);
        if (len % 4) {
            PRINT("%sERROR: object header size %u not a multiple of 4", ident, len);
            return -1;
        }
        if (len < RSVP_OBJ_HDR_LEN) {
            PRINT("%sERROR: object header too short %u < %lu", ident, len,
                  (unsigned long)RSVP_OBJ_HDR_LEN);
            return -1;
        }
        PRINT("%s%s Object (%u) Flags: [%s", ident, tok2str(rsvp_obj_values, "Unknown", (int)cls), cls,
              (cls & 0x80) ? "ignore" : "reject");
        if (cls > 0x80)
            PRINT(" %s", (cls & 0x40) ? "and forward" : "silently");
        PRINT(" if unknown], Class-Type: %s (%u), length: %u",
              tok2str(rsvp_ctype_values, "Unknown", (int)CT(cls, ctype)), ctype, len);
        if (len > tlen) {
            PRINT("%sERROR: object goes past end of objects TLV", ident);
            return -1;
        }
        if (!CAPTURED(tptr, len))
            return -1;
        const u_char *body = tptr + RSVP_OBJ_HDR_LEN;
        u_int blen = len - RSVP_OBJ_HDR_LEN;
        bool dump = false;
        if (rsvp_obj_body_print(ctx, ident, cls, ctype, body, blen, &dump) < 0)
            return -1;
        if (gndo->ndo_vflag > 1 || dump)
            print_unknown_data(body, "\n\t    ", (int)blen);
        tptr += len;
        tlen -= len;
    }
    return 0;
}

static void rsvp_header_line_print(const char *pfx, const u_char *h)
{
    u_int type = U8(h + 1);
    PRINT("%sRSVPv%u %s Message (%u), Flags: [%s], length: %u, ttl: %u, checksum: 0x%04x", pfx,
          U8(h) >> 4, tok2str(rsvp_msg_type_values, "unknown, type: %u", (int)type), type,
          bittok2str(rsvp_header_flag_values, "none", U8(h) & 0x0f), BE_U16(h + 6), U8(h + 4),
          BE_U16(h + 2));
}

void rsvp_print(const u_char *pptr, u_int len)
{
    if (!CAPTURED(pptr, RSVP_HDR_LEN)) {
        PRINT("\n\t\t packet exceeded snapshot");
        return;
    }
    u_int version = U8(pptr) >> 4;
    u_int type = U8(pptr + 1);
    if (version != 1) {
        PRINT("ERROR: RSVP version %u packet not supported", version);
        return;
    }
    if (!gndo->ndo_vflag) {
        PRINT("RSVPv%u %s Message, length: %u", version,
              tok2str(rsvp_msg_type_values, "unknown (%u)", (int)type), len);
        return;
    }
    rsvp_header_line_print("\n\t", pptr);
    u_int hlen = BE_U16(pptr + 6);
    if (hlen < RSVP_HDR_LEN) {
        PRINT("ERROR: common header too short %u < %lu", hlen, (unsigned long)RSVP_HDR_LEN);
        return;
    }
    rsvp_msg_ctx ctx = {pptr, hlen, nullptr};

    switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
    case 13: case 14: case 15: case 20:
        rsvp_obj_print(&ctx, pptr + RSVP_HDR_LEN, "\n\t  ", hlen - RSVP_HDR_LEN);
        break;
    case RSVP_MSGTYPE_AGGREGATE: {
        // Each bundled message is held against what is left of the bundle.
        const u_char *tptr = pptr + RSVP_HDR_LEN;
        u_int r = hlen - RSVP_HDR_LEN;
        while (r > 0) {
            if (!CAPTURED(tptr, RSVP_HDR_LEN)) {
                PRINT("\n\t\t packet exceeded snapshot");
                return;
            }
            u_int iversion = U8(tptr) >> 4;
            if (iversion != 1) {
                PRINT("ERROR: RSVP version %u packet not supported", iversion);
                return;
            }
            rsvp_header_line_print("\n\t  ", tptr);
            u_int ilen = BE_U16(tptr + 6);
            if (ilen < RSVP_HDR_LEN) {
                PRINT("ERROR: common header too short %u < %lu", ilen, (unsigned long)RSVP_HDR_LEN);
                return;
            }
            if (ilen > r) {
                PRINT("ERROR: common header too large %u > %u", ilen, r);
                return;
            }
            ctx.inner = tptr;
            if (rsvp_obj_print(&ctx, tptr + RSVP_HDR_LEN, "\n\t    ", ilen - RSVP_HDR_LEN) < 0)
                return;
            tptr += ilen;
            r -= ilen;
        }
        break;
    }
    default:
        print_unknown_data(pptr + RSVP_HDR_LEN, "\n\t    ", (int)(hlen - RSVP_HDR_LEN));
        break;
    }
}
