// Multipath TCP option (RFC 6824), for the TCP option walk: names the subtype
// and prints its fields; returns 0 when the option does not fit the
// segment's flags or its own length rules, and the TCP printer reports it.
// The TCP printer has checked that all `len` bytes of the option were
// captured; each subtype reads only within its accepted lengths.
#include <inttypes.h>
#include <stdio.h>

#include "interface.h"
#include "inet/tcp.h"

#define MPTCP_SUB_CAPABLE 0x0
#define MPTCP_SUB_JOIN 0x1
#define MPTCP_SUB_DSS 0x2
#define MPTCP_SUB_ADD_ADDR 0x3
#define MPTCP_SUB_REMOVE_ADDR 0x4
#define MPTCP_SUB_PRIO 0x5
#define MPTCP_SUB_FAIL 0x6
#define MPTCP_SUB_FCLOSE 0x7

#define MP_CAPABLE_C 0x80  // checksum required

#define MP_DSS_F 0x10  // DATA_FIN
#define MP_DSS_m 0x08  // data sequence number is 8 bytes
#define MP_DSS_M 0x04  // mapping present
#define MP_DSS_a 0x02  // data ACK is 8 bytes
#define MP_DSS_A 0x01  // data ACK present

static int dummy_print(const u_char *opt, u_int opt_len, u_char flags)
{
    return 1;
}

static int mp_capable_print(const u_char *opt, u_int opt_len, u_char flags)
{
    if (!((opt_len == 12 && (flags & TH_SYN)) ||
          (opt_len == 20 && (flags & (TH_SYN | TH_ACK)) == TH_ACK)))
        return 0;
    u_int version = U8(opt + 2) & 0x0f;
    if (version != 0) {
        PRINT(" Unknown Version (%d)", (int)version);
        return 1;
    }
    if (U8(opt + 3) & MP_CAPABLE_C)
        PRINT(" csum");
    PRINT(" {0x%" PRIx64, BE_U64(opt + 4));
    if (opt_len == 20)
        PRINT(",0x%" PRIx64, BE_U64(opt + 12));
    PRINT("}");
    return 1;
}

static int mp_join_print(const u_char *opt, u_int opt_len, u_char flags)
{
    if (!((opt_len == 12 && (flags & TH_SYN)) ||
          (opt_len == 16 && (flags & (TH_SYN | TH_ACK)) == (TH_SYN | TH_ACK)) ||
          (opt_len == 24 && (flags & TH_ACK))))
        return 0;
    if (opt_len != 24) {
        if (U8(opt + 2) & 0x01)
            PRINT(" backup");
        PRINT(" id %u", U8(opt + 3));
    }
    switch (opt_len) {
    case 12:
        PRINT(" token 0x%x nonce 0x%x", BE_U32(opt + 4), BE_U32(opt + 8));
        break;
    case 16:
        PRINT(" hmac 0x%" PRIx64 " nonce 0x%x", BE_U64(opt + 4), BE_U32(opt + 12));
        break;
    case 24:
        PRINT(" hmac 0x");
        for (u_int i = 0; i < 20; i++)
            PRINT("%02x", U8(opt + 4 + i));
        break;
    }
    return 1;
}

static int mp_dss_print(const u_char *opt, u_int opt_len, u_char flags)
{
    if (opt_len < 4 || (flags & TH_SYN))
        return 0;
    u_int dflags = U8(opt + 3);
    u_int expected = 4;
    if (dflags & MP_DSS_A)
        expected += (dflags & MP_DSS_a) ? 8 : 4;
    if (dflags & MP_DSS_M)
        expected += (dflags & MP_DSS_m) ? 14 : 10;
    if (opt_len != expected && opt_len != expected + 2)
        return 0;

    const u_char *p = opt + 4;
    if (dflags & MP_DSS_F)
        PRINT(" fin");
    if (dflags & MP_DSS_A) {
        PRINT(" ack ");
        if (dflags & MP_DSS_a) {
            PRINT("%" PRIu64, BE_U64(p));
            p += 8;
        } else {
            PRINT("%u", BE_U32(p));
            p += 4;
        }
    }
    if (dflags & MP_DSS_M) {
        PRINT(" seq ");
        if (dflags & MP_DSS_m) {
            PRINT("%" PRIu64, BE_U64(p));
            p += 8;
        } else {
            PRINT("%u", BE_U32(p));
            p += 4;
        }
        PRINT(" subseq %u", BE_U32(p));
        p += 4;
        PRINT(" len %u", BE_U16(p));
        p += 2;
        if (opt_len == expected + 2)
            PRINT(" csum 0x%x", BE_U16(p));
    }
    return 1;
}

static int add_addr_print(const u_char *opt, u_int opt_len, u_char flags)
{
    u_int ipver = U8(opt + 2) & 0x0f;

    if (!((ipver == 4 && (opt_len == 8 || opt_len == 10)) ||
          (ipver == 6 && (opt_len == 20 || opt_len == 22))))
        return 0;
    PRINT(" id %u", U8(opt + 3));
    if (ipver == 4) {
        PRINT(" %s", ipaddr_string(opt + 4));
        if (opt_len == 10)
            PRINT(":%u", BE_U16(opt + 8));
    } else {
        PRINT(" %s", ip6addr_string(opt + 4));
        if (opt_len == 22)
            PRINT(":%u", BE_U16(opt + 20));
    }
    return 1;
}

static int remove_addr_print(const u_char *opt, u_int opt_len, u_char flags)
{
    if (opt_len < 4)
        return 0;
    PRINT(" id");
    for (u_int i = 3; i < opt_len; i++)
        PRINT(" %u", U8(opt + i));
    return 1;
}

static int mp_prio_print(const u_char *opt, u_int opt_len, u_char flags)
{
    if (opt_len != 3 && opt_len != 4)
        return 0;
    if (U8(opt + 2) & 0x01)
        PRINT(" backup");
    else
        PRINT(" non-backup");
    if (opt_len == 4)
        PRINT(" id %u", U8(opt + 3));
    return 1;
}

static int mp_fail_print(const u_char *opt, u_int opt_len, u_char flags)
{
    if (opt_len != 12)
        return 0;
    PRINT(" seq %" PRIu64, BE_U64(opt + 4));
    return 1;
}

static int mp_fast_close_print(const u_char *opt, u_int opt_len, u_char flags)
{
    if (opt_len != 12)
        return 0;
    PRINT(" key 0x%" PRIx64, BE_U64(opt + 4));
    return 1;
}

static const struct {
    const char *name;
    int (*print)(const u_char *opt, u_int opt_len, u_char flags);
} mptcp_options[] = {
    {"capable", mp_capable_print},
    {"join", mp_join_print},
    {"dss", mp_dss_print},
    {"add-addr", add_addr_print},
    {"rem-addr", remove_addr_print},
    {"prio", mp_prio_print},
    {"fail", mp_fail_print},
    {"fast-close", mp_fast_close_print},
    {"unknown", dummy_print},
};

int mptcp_print(const u_char *cp, u_int len, u_char flags)
{
    if (len < 3 || !CAPTURED(cp, len))
        return 0;
    u_int subtype = U8(cp + 2) >> 4;
    if (subtype > MPTCP_SUB_FCLOSE + 1)
        subtype = MPTCP_SUB_FCLOSE + 1;
    PRINT(" %s", mptcp_options[subtype].name);
    return mptcp_options[subtype].print(cp, len, flags);
}
