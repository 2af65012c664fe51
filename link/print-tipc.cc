// Transparent Inter-Process Communication: the message header by user, with
// the link-level fields from -v. Payloads are not decoded.
#include "interface.h"

#define TIPC_VER(w0) (((w0) >> 29) & 0x07)
#define TIPC_USER(w0) (((w0) >> 25) & 0x0f)
#define TIPC_HSIZE(w0) (((w0) >> 21) & 0x0f)
#define TIPC_MSIZE(w0) ((w0) & 0xffff)
#define TIPC_MTYPE(w1) (((w1) >> 29) & 0x07)
#define TIPC_BROADCAST_ACK(w1) ((w1) & 0xffff)
#define TIPC_SEQ_GAP(w1) (((w1) >> 16) & 0x1fff)
#define TIPC_NODE_SIG(w1) ((w1) & 0xffff)
#define TIPC_LINK_ACK(w2) (((w2) >> 16) & 0xffff)
#define TIPC_LINK_SEQ(w2) ((w2) & 0xffff)
#define TIPC_BC_GAP_AFTER(w2) (((w2) >> 16) & 0xffff)
#define TIPC_BC_GAP_TO(w2) ((w2) & 0xffff)
#define TIPC_LAST_SENT_FRAG(w4) (((w4) >> 16) & 0xffff)
#define TIPC_NEXT_SENT_FRAG(w4) ((w4) & 0xffff)
#define TIPC_SESS_NO(w5) (((w5) >> 16) & 0xffff)
#define TIPC_MSG_CNT(w9) (((w9) >> 16) & 0xffff)
#define TIPC_LINK_TOL(w9) ((w9) & 0xffff)
#define TIPC_MEDIA_ID(w5) ((w5) & 0xff)

#define TIPC_ZONE(addr) (((addr) >> 24) & 0xff)
#define TIPC_CLUSTER(addr) (((addr) >> 12) & 0xfff)
#define TIPC_NODE(addr) ((addr) & 0xfff)

#define TIPC_SHORT_MHDR_WORDS 6
#define TIPC_INTERNAL_LEN 40

#define TIPC_USER_LOW_IMPORTANCE 0
#define TIPC_USER_MEDIUM_IMPORTANCE 1
#define TIPC_USER_HIGH_IMPORTANCE 2
#define TIPC_USER_CRITICAL_IMPORTANCE 3
#define TIPC_USER_BCAST_PROTOCOL 5
#define TIPC_USER_MSG_BUNDLER 6
#define TIPC_USER_LINK_PROTOCOL 7
#define TIPC_USER_CONN_MANAGER 8
#define TIPC_USER_CHANGEOVER_PROTOCOL 10
#define TIPC_USER_NAME_DISTRIBUTOR 11
#define TIPC_USER_MSG_FRAGMENTER 12
#define TIPC_USER_LINK_CONFIG 13

static const struct tok tipcuser_values[] = {
    {TIPC_USER_LOW_IMPORTANCE, "Low Importance Data payload"},
    {TIPC_USER_MEDIUM_IMPORTANCE, "Medium Importance Data payload"},
    {TIPC_USER_HIGH_IMPORTANCE, "High Importance Data payload"},
    {TIPC_USER_CRITICAL_IMPORTANCE, "Critical Importance Data payload"},
    {TIPC_USER_BCAST_PROTOCOL, "Broadcast Link Protocol internal"},
    {TIPC_USER_MSG_BUNDLER, "Message Bundler Protocol internal"},
    {TIPC_USER_LINK_PROTOCOL, "Link State Protocol internal"},
    {TIPC_USER_CONN_MANAGER, "Connection Manager internal"},
    {TIPC_USER_CHANGEOVER_PROTOCOL, "Link Changeover Protocol internal"},
    {TIPC_USER_NAME_DISTRIBUTOR, "Name Table Update Protocol internal"},
    {TIPC_USER_MSG_FRAGMENTER, "Message Fragmentation Protocol internal"},
    {TIPC_USER_LINK_CONFIG, "Neighbor Detection Protocol internal"},
    {0, nullptr},
};

static const struct tok tipcmtype_values[] = {
    {0, "CONN_MSG"},
    {1, "MCAST_MSG"},
    {2, "NAMED_MSG"},
    {3, "DIRECT_MSG"},
    {0, nullptr},
};

static const struct tok tipc_linkconf_mtype_values[] = {
    {0, "Link request"},
    {1, "Link response"},
    {0, nullptr},
};

#define W(n) BE_U32(bp + 4 * (n))

static void print_payload(dissect_options *ndo, const u_char *bp)
{
    NEED(bp, 6 * 4);
    {
        uint32_t w0 = W(0), w1 = W(1), w2 = W(2), prev_node = W(3), orig_port = W(4), dest_port = W(5);
        u_int hsize = TIPC_HSIZE(w0);
        if (hsize <= TIPC_SHORT_MHDR_WORDS) {
            PRINT("TIPC v%u.0 %u.%u.%u:%u > %u, headerlength %u bytes, MessageSize %u bytes, %s, messageType %s",
                  TIPC_VER(w0), TIPC_ZONE(prev_node), TIPC_CLUSTER(prev_node), TIPC_NODE(prev_node), orig_port,
                  dest_port, hsize * 4, TIPC_MSIZE(w0),
                  tok2str(tipcuser_values, "unknown", (int)TIPC_USER(w0)),
                  tok2str(tipcmtype_values, "Unknown", (int)TIPC_MTYPE(w1)));
            return;
        }
        NEED(bp, 8 * 4);
        uint32_t orig_node = W(6), dest_node = W(7);
        PRINT("TIPC v%u.0 %u.%u.%u:%u > %u.%u.%u:%u, headerlength %u bytes, MessageSize %u bytes, %s, messageType %s",
              TIPC_VER(w0), TIPC_ZONE(orig_node), TIPC_CLUSTER(orig_node), TIPC_NODE(orig_node), orig_port,
              TIPC_ZONE(dest_node), TIPC_CLUSTER(dest_node), TIPC_NODE(dest_node), dest_port, hsize * 4,
              TIPC_MSIZE(w0), tok2str(tipcuser_values, "unknown", (int)TIPC_USER(w0)),
              tok2str(tipcmtype_values, "Unknown", (int)TIPC_MTYPE(w1)));
        if (ndo->ndo_vflag)
            PRINT("\n\tPrevious Node %u.%u.%u, Broadcast Ack %u, Link Ack %u, Link Sequence %u",
                  TIPC_ZONE(prev_node), TIPC_CLUSTER(prev_node), TIPC_NODE(prev_node), TIPC_BROADCAST_ACK(w1),
                  TIPC_LINK_ACK(w2), TIPC_LINK_SEQ(w2));
    }
    return;
trunc:
    PRINT("[|TIPC]");
}

static void print_internal(dissect_options *ndo, const u_char *bp)
{
    NEED(bp, 8 * 4);
    {
        uint32_t w0 = W(0), w1 = W(1), orig_node = W(6), dest_node = W(7);
        PRINT("TIPC v%u.0 %u.%u.%u > %u.%u.%u, headerlength %u bytes, MessageSize %u bytes, %s, messageType %s (0x%08x)",
              TIPC_VER(w0), TIPC_ZONE(orig_node), TIPC_CLUSTER(orig_node), TIPC_NODE(orig_node),
              TIPC_ZONE(dest_node), TIPC_CLUSTER(dest_node), TIPC_NODE(dest_node), TIPC_HSIZE(w0) * 4,
              TIPC_MSIZE(w0), tok2str(tipcuser_values, "unknown", (int)TIPC_USER(w0)),
              tok2str(tipcmtype_values, "Unknown", (int)TIPC_MTYPE(w1)), w1);
        if (!ndo->ndo_vflag)
            return;
        NEED(bp, TIPC_INTERNAL_LEN);
        uint32_t w2 = W(2), prev_node = W(3), w4 = W(4), w5 = W(5), trans_seq = W(8), w9 = W(9);
        PRINT("\n\tPrevious Node %u.%u.%u, Session No. %u, Broadcast Ack %u, Sequence Gap %u,  Broadcast Gap After %u, "
              "Broadcast Gap To %u, Last Sent Packet No. %u, Next sent Packet No. %u, Transport Sequence %u, "
              "msg_count %u, Link Tolerance %u",
              TIPC_ZONE(prev_node), TIPC_CLUSTER(prev_node), TIPC_NODE(prev_node), TIPC_SESS_NO(w5),
              TIPC_BROADCAST_ACK(w1), TIPC_SEQ_GAP(w1), TIPC_BC_GAP_AFTER(w2), TIPC_BC_GAP_TO(w2),
              TIPC_LAST_SENT_FRAG(w4), TIPC_NEXT_SENT_FRAG(w4), trans_seq, TIPC_MSG_CNT(w9), TIPC_LINK_TOL(w9));
    }
    return;
trunc:
    PRINT("[|TIPC]");
}

static void print_link_conf(dissect_options *ndo, const u_char *bp)
{
    NEED(bp, 4 * 4);
    {
        uint32_t w0 = W(0), w1 = W(1), dest_domain = W(2), prev_node = W(3);
        PRINT("TIPC v%u.0 %u.%u.%u > %u.%u.%u, headerlength %u bytes, MessageSize %u bytes, %s, messageType %s",
              TIPC_VER(w0), TIPC_ZONE(prev_node), TIPC_CLUSTER(prev_node), TIPC_NODE(prev_node),
              TIPC_ZONE(dest_domain), TIPC_CLUSTER(dest_domain), TIPC_NODE(dest_domain), TIPC_HSIZE(w0) * 4,
              TIPC_MSIZE(w0), tok2str(tipcuser_values, "unknown", (int)TIPC_USER(w0)),
              tok2str(tipc_linkconf_mtype_values, "Unknown", (int)TIPC_MTYPE(w1)));
        if (!ndo->ndo_vflag)
            return;
        NEED(bp, 6 * 4);
        PRINT("\n\tNodeSignature %u, network_id %u, media_id %u", TIPC_NODE_SIG(w1), W(4), TIPC_MEDIA_ID(W(5)));
    }
    return;
trunc:
    PRINT("[|TIPC]");
}

#undef W

void tipc_print(dissect_options *ndo, const u_char *bp, u_int, u_int)
{
    if (!CAPTURED(bp, 4)) {
        PRINT("[|TIPC]");
        return;
    }
    switch (TIPC_USER(BE_U32(bp))) {
    case TIPC_USER_LOW_IMPORTANCE:
    case TIPC_USER_MEDIUM_IMPORTANCE:
    case TIPC_USER_HIGH_IMPORTANCE:
    case TIPC_USER_CRITICAL_IMPORTANCE:
    case TIPC_USER_NAME_DISTRIBUTOR:
    case TIPC_USER_CONN_MANAGER:
        print_payload(ndo, bp);
        break;
    case TIPC_USER_LINK_CONFIG:
        print_link_conf(ndo, bp);
        break;
    case TIPC_USER_BCAST_PROTOCOL:
    case TIPC_USER_MSG_BUNDLER:
    case TIPC_USER_LINK_PROTOCOL:
    case TIPC_USER_CHANGEOVER_PROTOCOL:
    case TIPC_USER_MSG_FRAGMENTER:
        print_internal(ndo, bp);
        break;
    default:
        break;
    }
}
