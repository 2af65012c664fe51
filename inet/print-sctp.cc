// SCTP: the common header and every chunk by name, with the fixed fields of
// DATA, INIT, INIT ACK and SACK. DATA on the ForCES ports goes to the
// ForCES printer.
#include "interface.h"
#include "ip.h"
#include "ip6.h"

#define SCTP_HDR_LEN 12
#define SCTP_CHUNK_HDR_LEN 4
#define SCTP_DATA_HDR_LEN 16   // chunk header, TSN, stream id, sequence, PPID
#define SCTP_INIT_HDR_LEN 20   // chunk header and the five fixed fields
#define SCTP_SACK_HDR_LEN 16

#define SCTP_DATA_UNORDERED 0x04
#define SCTP_DATA_FIRST_FRAG 0x02
#define SCTP_DATA_LAST_FRAG 0x01

static const struct tok ForCES_channels[] = {
    {6704, "ForCES HP"},
    {6705, "ForCES MP"},
    {6706, "ForCES LP"},
    {0, nullptr},
};

static int isForCES_port(u_short port)
{
    return port >= 6704 && port <= 6706;
}

// Names of the chunks printed by name only, by type.
static const struct tok sctp_chunk_names[] = {
    {4, "[HB REQ] "},
    {5, "[HB ACK] "},
    {6, "[ABORT] "},
    {7, "[SHUTDOWN] "},
    {8, "[SHUTDOWN ACK] "},
    {9, "[OP ERR] "},
    {10, "[COOKIE ECHO] "},
    {11, "[COOKIE ACK] "},
    {12, "[ECN ECHO] "},
    {13, "[ECN CWR] "},
    {14, "[SHUTDOWN COMPLETE] "},
    {192, "[FOR CUM TSN] "},
    {193, "[REL CTRL] "},
    {194, "[REL CTRL ACK] "},
    {0, nullptr},
};

void sctp_print(const u_char *bp, const u_char *bp2, u_int sctpPacketLength)
{
    // The packet ends at its IP-given length or the end of the capture.
    u_int end = CAPTURED_LEN(bp, sctpPacketLength);

    if (!CAPTURED(bp, SCTP_HDR_LEN)) {
        PRINT("[|sctp]");
        return;
    }
    if (sctpPacketLength < SCTP_HDR_LEN) {
        PRINT("truncated-sctp - %ld bytes missing!", (long)(SCTP_HDR_LEN - sctpPacketLength));
        return;
    }
    {
        u_int sport = BE_U16(bp);
        u_int dport = BE_U16(bp + 2);
        if (ip_hdr_is_ip6(bp2)) {
            const struct ip6_hdr *ip6 = (const struct ip6_hdr *)bp2;
            PRINT("%s.%d > %s.%d: sctp", ip6addr_string(ip6->ip6_src), (int)sport,
                  ip6addr_string(ip6->ip6_dst), (int)dport);
        } else {
            const struct ip *ip = (const struct ip *)bp2;
            PRINT("%s.%d > %s.%d: sctp", ipaddr_string(ip->ip_src), (int)sport, ipaddr_string(ip->ip_dst),
                  (int)dport);
        }

        bool forces = false;
        if (isForCES_port((u_short)sport)) {
            PRINT("[%s]", tok2str(ForCES_channels, nullptr, (int)sport));
            forces = true;
        }
        if (isForCES_port((u_short)dport)) {
            PRINT("[%s]", tok2str(ForCES_channels, nullptr, (int)dport));
            forces = true;
        }

        const char *sep = gndo->ndo_vflag >= 2 ? "\n\t" : " (";
        u_int off = SCTP_HDR_LEN;
        for (int chunkCount = 1; end - off >= SCTP_CHUNK_HDR_LEN && off < end; chunkCount++) {
            const u_char *ch = bp + off;
            NEED(ch, SCTP_CHUNK_HDR_LEN);
            u_int type = U8(ch);
            u_int flags = U8(ch + 1);
            u_int chunkLength = BE_U16(ch + 2);
            if (chunkLength < SCTP_CHUNK_HDR_LEN) {
                PRINT("%s%d) [Bad chunk length %u]", sep, chunkCount, chunkLength);
                return;
            }
            NEED(ch, chunkLength);
            PRINT("%s%d) ", sep, chunkCount);

            switch (type) {
            case 0:  // DATA
                PRINT("[DATA] ");
                // The fixed fields lie within the chunk or it is reported.
                if (chunkLength < SCTP_DATA_HDR_LEN) {
                    PRINT("[Bad chunk length %u]", chunkLength);
                    return;
                }
                if (flags & SCTP_DATA_UNORDERED)
                    PRINT("(U)");
                if (flags & SCTP_DATA_FIRST_FRAG)
                    PRINT("(B)");
                if (flags & SCTP_DATA_LAST_FRAG)
                    PRINT("(E)");
                if (flags & (SCTP_DATA_UNORDERED | SCTP_DATA_FIRST_FRAG | SCTP_DATA_LAST_FRAG))
                    PRINT(" ");
                PRINT("[TSN: %u] ", BE_U32(ch + 4));
                PRINT("[SID: %u] ", BE_U16(ch + 8));
                PRINT("[SSEQ %u] ", BE_U16(ch + 10));
                PRINT("[PPID 0x%x] ", BE_U32(ch + 12));
                if (forces) {
                    if (chunkLength < SCTP_DATA_HDR_LEN + 1) {
                        PRINT("bogus ForCES chunk length %u]", chunkLength);
                        return;
                    }
                    forces_print(ch + SCTP_DATA_HDR_LEN, chunkLength - SCTP_DATA_HDR_LEN);
                } else if (gndo->ndo_vflag >= 2) {
                    PRINT("[Payload");
                    if (!gndo->ndo_suppress_default_print) {
                        PRINT(":");
                        if (chunkLength < SCTP_DATA_HDR_LEN + 1) {
                            PRINT("bogus chunk length %u]", chunkLength);
                            return;
                        }
                        default_print(ch + SCTP_DATA_HDR_LEN, chunkLength - SCTP_DATA_HDR_LEN);
                    } else {
                        PRINT("]");
                    }
                }
                break;
            case 1:  // INIT
            case 2:  // INIT ACK
                PRINT("%s", type == 1 ? "[INIT] " : "[INIT ACK] ");
                if (chunkLength < SCTP_INIT_HDR_LEN) {
                    PRINT("[Bad chunk length %u]", chunkLength);
                    return;
                }
                PRINT("[init tag: %u] ", BE_U32(ch + 4));
                PRINT("[rwnd: %u] ", BE_U32(ch + 8));
                PRINT("[OS: %u] ", BE_U16(ch + 12));
                PRINT("[MIS: %u] ", BE_U16(ch + 14));
                PRINT("[init TSN: %u] ", BE_U32(ch + 16));
                break;
            case 3: {  // SACK
                PRINT("[SACK] ");
                if (chunkLength < SCTP_SACK_HDR_LEN) {
                    PRINT("[Bad chunk length %u]", chunkLength);
                    return;
                }
                uint32_t cum = BE_U32(ch + 4);
                PRINT("[cum ack %u] ", cum);
                PRINT("[a_rwnd %u] ", BE_U32(ch + 8));
                u_int ngaps = BE_U16(ch + 12);
                u_int ndups = BE_U16(ch + 14);
                PRINT("[#gap acks %u] ", ngaps);
                PRINT("[#dup tsns %u] ", ndups);
                // Blocks and TSNs are read only while they lie within the chunk.
                u_int pos = SCTP_SACK_HDR_LEN;
                for (u_int i = 1; i <= ngaps && chunkLength - pos >= 4; i++, pos += 4)
                    PRINT("\n\t\t[gap ack block #%d: start = %u, end = %u] ", (int)i,
                          cum + BE_U16(ch + pos), cum + BE_U16(ch + pos + 2));
                pos = SCTP_SACK_HDR_LEN + 4 * ngaps;
                for (u_int i = 1; i <= ndups && pos <= chunkLength && chunkLength - pos >= 4; i++, pos += 4)
                    PRINT("\n\t\t[dup TSN #%u: %u] ", i, BE_U32(ch + pos));
                break;
            }
            default: {
                const char *name = nullptr;
                for (const struct tok *t = sctp_chunk_names; t->s != nullptr; t++)
                    if ((u_int)t->v == type)
                        name = t->s;
                if (name == nullptr) {
                    PRINT("[Unknown chunk type: 0x%x]", type);
                    return;
                }
                PRINT("%s", name);
                break;
            }
            }

            if (gndo->ndo_vflag < 2)
                sep = ", (";
            // Chunks are padded to 4 bytes; each step moves on by at least 4.
            u_int align = (chunkLength + 3) & ~3u;
            if (align > end - off)
                break;
            off += align;
        }
    }
    return;
trunc:
    PRINT("[|sctp]");
}
