// IGMP: version 1 to 3 queries and reports, leaves, multicast traceroute;
// DVMRP and PIM version 1 ride in IGMP and go to their own printers.
#include "interface.h"

#define IGMP_QUERY 0x11
#define IGMP_V1_REPORT 0x12
#define IGMP_DVMRP 0x13
#define IGMP_PIMV1 0x14
#define IGMP_V2_REPORT 0x16
#define IGMP_LEAVE 0x17
#define IGMP_MTRACE_RESP 0x1e
#define IGMP_MTRACE 0x1f
#define IGMP_V3_REPORT 0x22

static const struct tok igmpv3report2str[] = {
    {1, "is_in"},
    {2, "is_ex"},
    {3, "to_in"},
    {4, "to_ex"},
    {5, "allow"},
    {6, "block"},
    {0, nullptr},
};

static void print_mtrace_common(const u_char *bp, u_int len, bool resp)
{
    NEED(bp + 8, 16);
    if (len < 24) {
        PRINT(" [invalid len %d]", (int)len);
        return;
    }
    {
        uint32_t w = BE_U32(bp + 20);
        if (resp)
            PRINT("mresp %lu: %s to %s reply-to %s", (unsigned long)(w & 0xffffff), ipaddr_string(bp + 8),
                  ipaddr_string(bp + 12), ipaddr_string(bp + 16));
        else
            PRINT("mtrace %u: %s to %s reply-to %s", w & 0xffffff, ipaddr_string(bp + 8),
                  ipaddr_string(bp + 12), ipaddr_string(bp + 16));
        u_int first = U8(bp + 16);
        if (first >= 224 && first <= 239)
            PRINT(" with-ttl %d", (int)(w >> 24));
    }
    return;
trunc:
    PRINT("[|igmp]");
}

static void print_mtrace(const u_char *bp, u_int len)
{
    print_mtrace_common(bp, len, false);
}

static void print_mresp(const u_char *bp, u_int len)
{
    print_mtrace_common(bp, len, true);
}

static void print_igmpv3_report(const u_char *bp, u_int len)
{
    if (len < 16 || (len & 3) != 0) {
        PRINT(" [invalid len %d]", (int)len);
        return;
    }
    NEED(bp + 6, 2);
    {
        u_int ngroups = BE_U16(bp + 6);
        PRINT(", %d group record(s)", (int)ngroups);
        if (!gndo->ndo_vflag)
            return;
        u_int group = 8;
        for (u_int i = 0; i < ngroups; i++) {
            if (len < group || len - group < 8) {
                PRINT(" [invalid number of groups]");
                return;
            }
            const u_char *rec = bp + group;
            NEED(rec, 8);
            PRINT(" [gaddr %s", ipaddr_string(rec + 4));
            PRINT(" %s", tok2str(igmpv3report2str, " [v3-report-#%d]", U8(rec)));
            u_int nsrcs = BE_U16(rec + 2);
            if (len - group - 8 < 4 * nsrcs) {
                PRINT(" [invalid number of sources %d]", (int)nsrcs);
                return;
            }
            if (gndo->ndo_vflag == 1) {
                PRINT(", %d source(s)", (int)nsrcs);
            } else {
                PRINT(" {");
                for (u_int j = 0; j < nsrcs; j++) {
                    NEED(rec + 8 + 4 * j, 4);
                    PRINT(" %s", ipaddr_string(rec + 8 + 4 * j));
                }
                PRINT(" }");
            }
            PRINT("]");
            // Auxiliary data (in 32-bit words) follows the sources.
            group += 8 + 4 * nsrcs + 4 * U8(rec + 1);
        }
    }
    return;
trunc:
    PRINT("[|igmp]");
}

static void print_igmpv3_query(const u_char *bp, u_int len)
{
    PRINT(" v3");
    if (len < 12 || (len & 3) != 0) {
        PRINT(" [invalid len %d]", (int)len);
        return;
    }
    NEED(bp + 1, 1);
    {
        u_int mrc = U8(bp + 1);
        u_int mrt = mrc < 128 ? mrc : ((mrc & 0x0f) | 0x10) << (((mrc & 0x70) >> 4) + 3);
        if (mrc != 100) {
            PRINT(" [max resp time ");
            if (mrt < 600)
                PRINT("%.1fs", mrt / 10.0);
            else
                relts_print((int)(mrt / 10));
            PRINT("]");
        }
        NEED(bp + 4, 4);
        if (BE_U32(bp + 4) == 0)
            return;
        PRINT(" [gaddr %s", ipaddr_string(bp + 4));
        NEED(bp + 10, 2);
        u_int nsrcs = BE_U16(bp + 10);
        if (nsrcs != 0) {
            if (len < 12 + 4 * nsrcs) {
                PRINT(" [invalid number of sources]");
                return;
            }
            if (gndo->ndo_vflag > 1) {
                PRINT(" {");
                for (u_int i = 0; i < nsrcs; i++) {
                    NEED(bp + 12 + 4 * i, 4);
                    PRINT(" %s", ipaddr_string(bp + 12 + 4 * i));
                }
                PRINT(" }");
            } else {
                PRINT(", %d source(s)", (int)nsrcs);
            }
        }
        PRINT("]");
    }
    return;
trunc:
    PRINT("[|igmp]");
}

void igmp_print(const u_char *bp, u_int len)
{
    if (gndo->ndo_qflag) {
        PRINT("igmp");
        return;
    }
    NEED(bp, 1);
    switch (U8(bp)) {
    case IGMP_QUERY:
        PRINT("igmp query");
        if (len >= 12) {
            print_igmpv3_query(bp, len);
        } else {
            NEED(bp + 1, 1);
            u_int mrc = U8(bp + 1);
            if (mrc) {
                PRINT(" v2");
                if (mrc != 100)
                    PRINT(" [max resp time %d]", (int)mrc);
            } else {
                PRINT(" v1");
            }
            NEED(bp + 4, 4);
            if (BE_U32(bp + 4) != 0)
                PRINT(" [gaddr %s]", ipaddr_string(bp + 4));
            if (len != 8)
                PRINT(" [len %d]", (int)len);
        }
        break;
    case IGMP_V1_REPORT:
        NEED(bp + 4, 4);
        PRINT("igmp v1 report %s", ipaddr_string(bp + 4));
        if (len != 8)
            PRINT(" [len %d]", (int)len);
        break;
    case IGMP_V2_REPORT:
        NEED(bp + 4, 4);
        PRINT("igmp v2 report %s", ipaddr_string(bp + 4));
        break;
    case IGMP_V3_REPORT:
        PRINT("igmp v3 report");
        print_igmpv3_report(bp, len);
        break;
    case IGMP_LEAVE:
        NEED(bp + 4, 4);
        PRINT("igmp leave %s", ipaddr_string(bp + 4));
        break;
    case IGMP_DVMRP:
        PRINT("igmp dvmrp");
        if (len < 8)
            PRINT(" [len %d]", (int)len);
        else
            dvmrp_print(bp, len);
        break;
    case IGMP_PIMV1:
        PRINT("igmp pimv1");
        pimv1_print(bp, len);
        break;
    case IGMP_MTRACE_RESP:
        print_mresp(bp, len);
        break;
    case IGMP_MTRACE:
        print_mtrace(bp, len);
        break;
    default:
        PRINT("igmp-%d", U8(bp));
        break;
    }

    // A message too short to hold its checksum field gets no verdict.
    if (gndo->ndo_vflag && len >= 4 && CAPTURED(bp, len)) {
        struct cksum_vec vec[1] = {{bp, (int)len}};
        if (in_cksum(vec, 1) != 0)
            PRINT(" bad igmp cksum %x!", BE_U16(bp + 2));
    }
    return;
trunc:
    PRINT("[|igmp]");
}
