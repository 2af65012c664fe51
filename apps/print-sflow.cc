// sFlow version 5: the datagram header, and from -v each flow and counter
// sample with its records.
#include <inttypes.h>

#include "interface.h"

static const char tstr[] = "[|SFLOW]";

static const struct tok sflow_format_values[] = {
    {1, "flow sample"},
    {2, "counter sample"},
    {3, "expanded flow sample"},
    {4, "expanded counter sample"},
    {0, nullptr},
};

static const struct tok sflow_flow_type_values[] = {
    {1, "Raw packet"},
    {2, "Ethernet frame"},
    {3, "IPv4 Data"},
    {4, "IPv6 Data"},
    {1001, "Extended Switch data"},
    {1002, "Extended Router data"},
    {1003, "Extended Gateway data"},
    {1004, "Extended User data"},
    {1005, "Extended URL data"},
    {1006, "Extended MPLS data"},
    {1007, "Extended NAT data"},
    {1008, "Extended MPLS tunnel"},
    {1009, "Extended MPLS VC"},
    {1010, "Extended MPLS FEC"},
    {1011, "Extended MPLS LVP FEC"},
    {1012, "Extended VLAN Tunnel"},
    {0, nullptr},
};

static const struct tok sflow_flow_raw_protocol_values[] = {
    {1, "Ethernet"},
    {11, "IPv4"},
    {12, "IPv6"},
    {0, nullptr},
};

static const struct tok sflow_counter_type_values[] = {
    {1, "Generic counter"},
    {2, "Ethernet counter"},
    {3, "Token ring counter"},
    {4, "100 BaseVG counter"},
    {5, "Vlan counter"},
    {1001, "Processor counter"},
    {0, nullptr},
};

static const struct tok sflow_iface_direction_values[] = {
    {0, "unknown"},
    {1, "full-duplex"},
    {2, "half-duplex"},
    {3, "in"},
    {4, "out"},
    {0, nullptr},
};

#define U32(o) BE_U32(p + (o))
#define U64(o) BE_U64(p + (o))

// Each returns false after the marker when a body is short or cut.
static bool print_flow_records(const u_char *tptr, u_int tlen, uint32_t nrecords)
{
    for (; nrecords > 0; nrecords--) {
        if (tlen < 8 || !CAPTURED(tptr, 8))
            return false;
        uint32_t format = BE_U32(tptr), flow_len = BE_U32(tptr + 4);
        u_int enterprise = format >> 12, type = format & 0xfff;
        PRINT("\n\t    enterprise %u %s (%u) length %u", enterprise,
              enterprise == 0 ? tok2str(sflow_flow_type_values, "Unknown", (int)type) : "Unknown",
              type, flow_len);
        tptr += 8;
        tlen -= 8;
        if (flow_len > tlen)
            return false;
        const u_char *p = tptr;
        if (enterprise == 0) {
            switch (type) {
            case 1:
                if (flow_len < 16 || !CAPTURED(p, 16))
                    return false;
                PRINT("\n\t      protocol %s (%u), length %u, stripped bytes %u, header_size %u",
                      tok2str(sflow_flow_raw_protocol_values, "Unknown", (int)U32(0)), U32(0),
                      U32(4), U32(8), U32(12));
                break;
            case 2:
                if (flow_len < 24 || !CAPTURED(p, 24))
                    return false;
                PRINT("\n\t      frame len %u, type %u", U32(0), U32(20));
                break;
            case 1001:
                if (flow_len < 16 || !CAPTURED(p, 16))
                    return false;
                PRINT("\n\t      src vlan %u, src pri %u, dst vlan %u, dst pri %u", U32(0), U32(4),
                      U32(8), U32(12));
                break;
            case 3:
            case 4:
            case 1002: case 1003: case 1004: case 1005: case 1006: case 1007:
            case 1008: case 1009: case 1010: case 1011: case 1012:
                break;
            default:
                if (gndo->ndo_vflag == 1 && !print_unknown_data(p, "\n\t\t", (int)flow_len))
                    return false;
                break;
            }
        }
        tptr += flow_len;
        tlen -= flow_len;
    }
    return true;
}

static bool print_counter_records(const u_char *tptr, u_int tlen, uint32_t nrecords)
{
    for (; nrecords > 0; nrecords--) {
        if (tlen < 8 || !CAPTURED(tptr, 8))
            return false;
        uint32_t format = BE_U32(tptr), ctr_len = BE_U32(tptr + 4);
        u_int enterprise = format >> 12, type = format & 0xfff;
        PRINT("\n\t    enterprise %u, %s (%u) length %u", enterprise,
              enterprise == 0 ? tok2str(sflow_counter_type_values, "Unknown", (int)type)
                              : "Unknown",
              type, ctr_len);
        tptr += 8;
        tlen -= 8;
        if (ctr_len > tlen)
            return false;
        const u_char *p = tptr;
        if (enterprise == 0) {
            switch (type) {
            case 1:
                if (ctr_len < 88 || !CAPTURED(p, 88))
                    return false;
                PRINT("\n\t      ifindex %u, iftype %u, ifspeed %" PRIu64 ", ifdirection %u (%s)",
                      U32(0), U32(4), U64(8), U32(16),
                      tok2str(sflow_iface_direction_values, "Unknown", (int)U32(16)));
                PRINT("\n\t      ifstatus %u, adminstatus: %s, operstatus: %s", U32(20),
                      U32(20) & 1 ? "up" : "down", (U32(20) >> 1) & 1 ? "up" : "down");
                PRINT("\n\t      In octets %" PRIu64
                      ", unicast pkts %u, multicast pkts %u, broadcast pkts %u, discards %u",
                      U64(24), U32(32), U32(36), U32(40), U32(44));
                PRINT("\n\t      In errors %u, unknown protos %u", U32(48), U32(52));
                PRINT("\n\t      Out octets %" PRIu64
                      ", unicast pkts %u, multicast pkts %u, broadcast pkts %u, discards %u",
                      U64(56), U32(64), U32(68), U32(72), U32(76));
                PRINT("\n\t      Out errors %u, promisc mode %u", U32(80), U32(84));
                break;
            case 2:
                if (ctr_len < 52 || !CAPTURED(p, 52))
                    return false;
                PRINT("\n\t      align errors %u, fcs errors %u, single collision %u, multiple "
                      "collision %u, test error %u",
                      U32(0), U32(4), U32(8), U32(12), U32(16));
                PRINT("\n\t      deferred %u, late collision %u, excessive collision %u, mac trans "
                      "error %u",
                      U32(20), U32(24), U32(28), U32(32));
                PRINT("\n\t      carrier error %u, frames too long %u, mac receive errors %u, "
                      "symbol errors %u",
                      U32(36), U32(40), U32(44), U32(48));
                break;
            case 3:
                break;
            case 4:
                if (ctr_len < 80 || !CAPTURED(p, 80))
                    return false;
                PRINT("\n\t      in high prio frames %u, in high prio octets %" PRIu64, U32(0),
                      U64(4));
                PRINT("\n\t      in norm prio frames %u, in norm prio octets %" PRIu64, U32(12),
                      U64(16));
                PRINT("\n\t      in ipm errors %u, oversized %u, in data errors %u, null addressed "
                      "frames %u",
                      U32(24), U32(28), U32(32), U32(36));
                PRINT("\n\t      out high prio frames %u, out high prio octets %" PRIu64
                      ", trans into frames %u",
                      U32(40), U64(44), U32(52));
                PRINT("\n\t      in hc high prio octets %" PRIu64 ", in hc norm prio octets %" PRIu64
                      ", out hc high prio octets %" PRIu64,
                      U64(56), U64(64), U64(72));
                break;
            case 5:
                if (ctr_len < 28 || !CAPTURED(p, 28))
                    return false;
                PRINT("\n\t      vlan_id %u, octets %" PRIu64
                      ", unicast_pkt %u, multicast_pkt %u, broadcast_pkt %u, discards %u",
                      U32(0), U64(4), U32(12), U32(16), U32(20), U32(24));
                break;
            case 1001:
                if (ctr_len < 28 || !CAPTURED(p, 28))
                    return false;
                PRINT("\n\t      5sec %u, 1min %u, 5min %u, total_mem %" PRIu64 ", free_mem %" PRIu64,
                      U32(0), U32(4), U32(8), U64(12), U64(20));
                break;
            default:
                if (gndo->ndo_vflag == 1 && !print_unknown_data(p, "\n\t\t", (int)ctr_len))
                    return false;
                break;
            }
        }
        tptr += ctr_len;
        tlen -= ctr_len;
    }
    return true;
}

void sflow_print(const u_char *pptr, u_int len)
{
    const u_char *p = pptr;
    if (len < 8 || !CAPTURED(p, 8)) {
        PRINT("%s", tstr);
        return;
    }
    {
        u_int version = U32(0);
        bool v4 = U32(4) == 1;
        u_int hdrlen = v4 ? 28 : 40;
        if (len < hdrlen || !CAPTURED(p, hdrlen)) {
            PRINT("%s", tstr);
            return;
        }
        if (version != 5) {
            PRINT("sFlow version %u packet not supported", version);
            return;
        }
        const u_char *q = p + 8 + (v4 ? 4 : 16);  // after the agent address
        const char *agent = v4 ? ipaddr_string(p + 8) : ip6addr_string(p + 8);
        uint32_t agent_id = BE_U32(q), seqnum = BE_U32(q + 4), uptime = BE_U32(q + 8);
        uint32_t nsamples = BE_U32(q + 12);
        if (!gndo->ndo_vflag) {
            PRINT("sFlowv%u, %s agent %s, agent-id %u, length %u", version, v4 ? "IPv4" : "IPv6",
                  agent, agent_id, len);
            return;
        }
        PRINT("sFlowv%u, %s agent %s, agent-id %u, seqnum %u, uptime %u, samples %u, length %u",
              version, v4 ? "IPv4" : "IPv6", agent, agent_id, seqnum, uptime, nsamples, len);

        const u_char *tptr = p + hdrlen;
        u_int tlen = len - hdrlen;
        for (; nsamples > 0 && tlen > 0; nsamples--) {
            if (tlen < 8 || !CAPTURED(tptr, 8))
                goto trunc;
            u_int type = BE_U32(tptr) & 0xfff;
            uint32_t slen = BE_U32(tptr + 4);
            PRINT("\n\t%s (%u), length %u,", tok2str(sflow_format_values, "Unknown", (int)type),
                  type, slen);
            if (type == 0 || slen == 0)
                return;
            tptr += 8;
            tlen -= 8;
            // Past this sample: its header and its length.
            if (slen > tlen || !CAPTURED(tptr, slen))
                goto trunc;
            const u_char *s = tptr;
#define S32(o) BE_U32(s + (o))
            switch (type) {
            case 1:
                if (tlen < 32 || !CAPTURED(s, 32))
                    goto trunc;
                PRINT(" seqnum %u, type %u, idx %u, rate %u, pool %u, drops %u, input %u output %u "
                      "records %u",
                      S32(0), S32(4) >> 24, S32(4) & 0xffffff, S32(8), S32(12), S32(16), S32(20),
                      S32(24), S32(28));
                if (!print_flow_records(s + 32, tlen - 32, S32(28)))
                    goto trunc;
                break;
            case 2:
                if (tlen < 12 || !CAPTURED(s, 12))
                    goto trunc;
                PRINT(" seqnum %u, type %u, idx %u, records %u", S32(0), S32(4) >> 24,
                      S32(4) & 0xffffff, S32(8));
                if (!print_counter_records(s + 12, tlen - 12, S32(8)))
                    goto trunc;
                break;
            case 3:
                if (tlen < 44 || !CAPTURED(s, 44))
                    goto trunc;
                PRINT(" seqnum %u, type %u, idx %u, rate %u, pool %u, drops %u, records %u", S32(0),
                      S32(4), S32(8), S32(12), S32(16), S32(20), S32(40));
                if (!print_flow_records(s + 44, tlen - 44, S32(40)))
                    goto trunc;
                break;
            case 4:
                if (tlen < 16 || !CAPTURED(s, 16))
                    goto trunc;
                PRINT(" seqnum %u, type %u, idx %u, records %u", S32(0), S32(4), S32(8), S32(12));
                if (!print_counter_records(s + 16, tlen - 16, S32(12)))
                    goto trunc;
                break;
            default:
                if (gndo->ndo_vflag == 1)
                    print_unknown_data(s, "\n\t    ", (int)slen);
                break;
            }
#undef S32
            tptr += slen;
            tlen -= slen;
        }
    }
    return;
trunc:
    PRINT("%s", tstr);
}
