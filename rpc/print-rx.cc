// AFS RX over UDP ports 7000-7009: the RX header, acknowledgements, and the
// calls and replies of the AFS services. A reply carries no operation code,
// so each call is remembered in a small ring and found again for its reply.
#include <inttypes.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "interface.h"
#include "ip6.h"
#include "ip.h"

#define RX_HDR_LEN 28
#define RX_CACHE_SIZE 64

#define RX_PACKET_TYPE_DATA 1
#define RX_PACKET_TYPE_ACK 2
#define RX_PACKET_TYPE_ABORT 4

#define RX_CLIENT_INITIATED 0x01

#define FS_RX_PORT 7000
#define CB_RX_PORT 7001
#define PROT_RX_PORT 7002
#define VLDB_RX_PORT 7003
#define KAUTH_RX_PORT 7004
#define VOL_RX_PORT 7005
#define BOS_RX_PORT 7007

#define AFSNAMEMAX 256
#define PRNAMEMAX 64
#define VLNAMEMAX 65
#define KANAMEMAX 64
#define BOSNAMEMAX 256

// Access-control list text is copied into a buffer of this many bytes.
#define ACL_MAX 1024

static const struct tok rx_types[] = {
    {1, "data"}, {2, "ack"}, {3, "busy"}, {4, "abort"}, {5, "ackall"},
    {6, "challenge"}, {7, "response"}, {8, "debug"}, {9, "params"}, {13, "version"},
    {0, nullptr},
};

struct double_tok {
    int flag;
    int packetType;  // 0 for any
    const char *s;
};

static const struct double_tok rx_flags[] = {
    {0x01, 0, "client-init"}, {0x02, 0, "req-ack"}, {0x04, 0, "last-pckt"},
    {0x08, 0, "more-pckts"}, {0x10, 0, "free-pckt"}, {0x20, 2, "slow-start"},
    {0x20, 1, "jumbogram"},
};

static const struct tok fs_req[] = {
    {130, "fetch-data"}, {131, "fetch-acl"}, {132, "fetch-status"}, {133, "store-data"},
    {134, "store-acl"}, {135, "store-status"}, {136, "remove-file"}, {137, "create-file"},
    {138, "rename"}, {139, "symlink"}, {140, "link"}, {141, "makedir"},
    {142, "rmdir"}, {143, "oldsetlock"}, {144, "oldextlock"}, {145, "oldrellock"},
    {146, "get-stats"}, {147, "give-cbs"}, {148, "get-vlinfo"}, {149, "get-vlstats"},
    {150, "set-vlstats"}, {151, "get-rootvl"}, {152, "check-token"}, {153, "get-time"},
    {154, "nget-vlinfo"}, {155, "bulk-stat"}, {156, "setlock"}, {157, "extlock"},
    {158, "rellock"}, {159, "xstat-ver"}, {160, "get-xstat"}, {161, "dfs-lookup"},
    {162, "dfs-flushcps"}, {163, "dfs-symlink"}, {220, "residency"},
    {65536, "inline-bulk-status"}, {65537, "fetch-data-64"}, {65538, "store-data-64"},
    {65539, "give-up-all-cbs"}, {65540, "get-caps"}, {65541, "cb-rx-conn-addr"},
    {0, nullptr},
};

static const struct tok cb_req[] = {
    {204, "callback"}, {205, "initcb"}, {206, "probe"}, {207, "getlock"},
    {208, "getce"}, {209, "xstatver"}, {210, "getxstat"}, {211, "initcb2"},
    {212, "whoareyou"}, {213, "initcb3"}, {214, "probeuuid"}, {215, "getsrvprefs"},
    {216, "getcellservdb"}, {217, "getlocalcell"}, {218, "getcacheconf"},
    {65536, "getce64"}, {65537, "getcellbynum"}, {65538, "tellmeaboutyourself"},
    {0, nullptr},
};

static const struct tok pt_req[] = {
    {500, "new-user"}, {501, "where-is-it"}, {502, "dump-entry"}, {503, "add-to-group"},
    {504, "name-to-id"}, {505, "id-to-name"}, {506, "delete"}, {507, "remove-from-group"},
    {508, "get-cps"}, {509, "new-entry"}, {510, "list-max"}, {511, "set-max"},
    {512, "list-entry"}, {513, "change-entry"}, {514, "list-elements"}, {515, "same-mbr-of"},
    {516, "set-fld-sentry"}, {517, "list-owned"}, {518, "get-cps2"}, {519, "get-host-cps"},
    {520, "update-entry"}, {521, "list-entries"}, {530, "list-super-groups"},
    {0, nullptr},
};

static const struct tok vldb_req[] = {
    {501, "create-entry"}, {502, "delete-entry"}, {503, "get-entry-by-id"},
    {504, "get-entry-by-name"}, {505, "get-new-volume-id"}, {506, "replace-entry"},
    {507, "update-entry"}, {508, "setlock"}, {509, "releaselock"}, {510, "list-entry"},
    {511, "list-attrib"}, {512, "linked-list"}, {513, "get-stats"}, {514, "probe"},
    {515, "get-addrs"}, {516, "change-addr"}, {517, "create-entry-n"},
    {518, "get-entry-by-id-n"}, {519, "get-entry-by-name-n"}, {520, "replace-entry-n"},
    {521, "list-entry-n"}, {522, "list-attrib-n"}, {523, "linked-list-n"},
    {524, "update-entry-by-name"}, {525, "create-entry-u"}, {526, "get-entry-by-id-u"},
    {527, "get-entry-by-name-u"}, {528, "replace-entry-u"}, {529, "list-entry-u"},
    {530, "list-attrib-u"}, {531, "linked-list-u"}, {532, "regaddr"}, {533, "get-addrs-u"},
    {534, "list-attrib-n2"},
    {0, nullptr},
};

static const struct tok kauth_req[] = {
    {1, "auth-old"}, {21, "authenticate"}, {22, "authenticate-v2"}, {2, "change-pw"},
    {3, "get-ticket-old"}, {23, "get-ticket"}, {4, "set-pw"}, {5, "set-fields"},
    {6, "create-user"}, {7, "delete-user"}, {8, "get-entry"}, {9, "list-entry"},
    {10, "get-stats"}, {11, "debug"}, {12, "get-pw"}, {13, "get-random-key"},
    {14, "unlock"}, {15, "lock-status"},
    {0, nullptr},
};

static const struct tok vol_req[] = {
    {100, "create-volume"}, {101, "delete-volume"}, {102, "restore"}, {103, "forward"},
    {104, "end-trans"}, {105, "clone"}, {106, "set-flags"}, {107, "get-flags"},
    {108, "trans-create"}, {109, "dump"}, {110, "get-nth-volume"}, {111, "set-forwarding"},
    {112, "get-name"}, {113, "get-status"}, {114, "sig-restore"}, {115, "list-partitions"},
    {116, "list-volumes"}, {117, "set-id-types"}, {118, "monitor"}, {119, "partition-info"},
    {120, "reclone"}, {121, "list-one-volume"}, {122, "nuke"}, {123, "set-date"},
    {124, "x-list-volumes"}, {125, "x-list-one-volume"}, {126, "set-info"},
    {127, "x-list-partitions"}, {128, "forward-multiple"}, {65536, "convert-ro"},
    {65537, "get-size"}, {65538, "dump-v2"},
    {0, nullptr},
};

static const struct tok bos_req[] = {
    {80, "create-bnode"}, {81, "delete-bnode"}, {82, "set-status"}, {83, "get-status"},
    {84, "enumerate-instance"}, {85, "get-instance-info"}, {86, "get-instance-parm"},
    {87, "add-superuser"}, {88, "delete-superuser"}, {89, "list-superusers"},
    {90, "list-keys"}, {91, "add-key"}, {92, "delete-key"}, {93, "set-cell-name"},
    {94, "get-cell-name"}, {95, "get-cell-host"}, {96, "add-cell-host"},
    {97, "delete-cell-host"}, {98, "set-t-status"}, {99, "shutdown-all"},
    {100, "restart-all"}, {101, "startup-all"}, {102, "set-noauth-flag"}, {103, "re-bozo"},
    {104, "restart"}, {105, "start-bozo-install"}, {106, "uninstall"}, {107, "get-dates"},
    {108, "exec"}, {109, "prune"}, {110, "set-restart-time"}, {111, "get-restart-time"},
    {112, "start-bozo-log"}, {113, "wait-all"}, {114, "get-instance-strings"},
    {115, "get-restricted"}, {116, "set-restricted"},
    {0, nullptr},
};

static const struct tok ubik_req[] = {
    {10000, "vote-beacon"}, {10001, "vote-debug-old"}, {10002, "vote-sdebug-old"},
    {10003, "vote-getsyncsite"}, {10004, "vote-debug"}, {10005, "vote-sdebug"},
    {10006, "vote-xdebug"}, {10007, "vote-xsdebug"}, {20000, "disk-begin"},
    {20001, "disk-commit"}, {20002, "disk-lock"}, {20003, "disk-write"},
    {20004, "disk-getversion"}, {20005, "disk-getfile"}, {20006, "disk-sendfile"},
    {20007, "disk-abort"}, {20008, "disk-releaselocks"}, {20009, "disk-truncate"},
    {20010, "disk-probe"}, {20011, "disk-writev"}, {20012, "disk-interfaceaddr"},
    {20013, "disk-setversion"},
    {0, nullptr},
};

static const char *const voltype[] = {"read-write", "read-only", "backup"};

static const struct tok afs_fs_errors[] = {
    {101, "salvage volume"}, {102, "no such vnode"}, {103, "no such volume"},
    {104, "volume exist"}, {105, "no service"}, {106, "volume offline"},
    {107, "voline online"}, {108, "diskfull"}, {109, "diskquota exceeded"},
    {110, "volume busy"}, {111, "volume moved"}, {112, "AFS IO error"},
    {-100, "restarting fileserver"},
    {0, nullptr},
};

static const struct tok rx_ack_reasons[] = {
    {1, "ack requested"}, {2, "duplicate packet"}, {3, "out of sequence"},
    {4, "exceeds window"}, {5, "no buffer space"}, {6, "ping"},
    {7, "ping response"}, {8, "delay"}, {9, "idle"},
    {0, nullptr},
};

// A call is known by its connection (epoch and connection id) as well as its
// number: every new connection numbers its calls from 1 again.
struct rx_cache_entry {
    uint32_t epoch;
    uint32_t cid;
    uint32_t callnum;
    uint32_t client;  // IPv4 addresses as carried
    uint32_t server;
    int dport;
    u_short serviceId;
    uint32_t opcode;
};

static struct rx_cache_entry rx_cache[RX_CACHE_SIZE];
static int rx_cache_next;
static int rx_cache_hint;

// ---------------------------------------------------------------------------
// Argument forms. Each reads the next words at bp after checking them
// against the capture; a word not captured jumps to the printer's trunc label.
// ---------------------------------------------------------------------------
#define INTOUT()                                                                                   \
    do {                                                                                           \
        NEED(bp, 4);                                                                               \
        PRINT(" %d", BE_S32(bp));                                                                  \
        bp += 4;                                                                                   \
    } while (0)
#define UINTOUT()                                                                                  \
    do {                                                                                           \
        NEED(bp, 4);                                                                               \
        PRINT(" %u", BE_U32(bp));                                                                  \
        bp += 4;                                                                                   \
    } while (0)
#define UINT64OUT()                                                                                \
    do {                                                                                           \
        NEED(bp, 8);                                                                               \
        PRINT(" %" PRIu64, BE_U64(bp));                                                            \
        bp += 8;                                                                                   \
    } while (0)
#define FIDOUT()                                                                                   \
    do {                                                                                           \
        NEED(bp, 12);                                                                              \
        PRINT(" fid %d/%d/%d", BE_S32(bp), BE_S32(bp + 4), BE_S32(bp + 8));                        \
        bp += 12;                                                                                  \
    } while (0)
#define STROUT(MAX)                                                                                \
    do {                                                                                           \
        if (!rx_str(&bp, (MAX)))                                                                   \
            goto trunc;                                                                            \
    } while (0)
#define VECOUT(N)                                                                                  \
    do {                                                                                           \
        if (!rx_vec(&bp, (N)))                                                                     \
            goto trunc;                                                                            \
    } while (0)
#define DATEOUT()                                                                                  \
    do {                                                                                           \
        NEED(bp, 4);                                                                               \
        rx_date(BE_U32(bp));                                                                       \
        bp += 4;                                                                                   \
    } while (0)
#define VERSIONOUT()                                                                               \
    do {                                                                                           \
        NEED(bp, 8);                                                                               \
        PRINT(" %d.%d", BE_S32(bp), BE_S32(bp + 4));                                               \
        bp += 8;                                                                                   \
    } while (0)
#define UUIDOUT()                                                                                  \
    do {                                                                                           \
        NEED(bp, 44);                                                                              \
        rx_uuid(bp);                                                                               \
        bp += 44;                                                                                  \
    } while (0)
#define STATUSOUT()                                                                                \
    do {                                                                                           \
        NEED(bp, 24);                                                                              \
        rx_status(bp);                                                                             \
        bp += 24;                                                                                  \
    } while (0)
#define SERVEROUT()                                                                                \
    do {                                                                                           \
        NEED(bp, 12);                                                                              \
        PRINT(" server %d:%d:%d", BE_S32(bp), BE_S32(bp + 4), BE_S32(bp + 8));                     \
        bp += 12;                                                                                  \
    } while (0)
#define SKIP(N)                                                                                    \
    do {                                                                                           \
        NEED(bp, (N));                                                                             \
        bp += (N);                                                                                 \
    } while (0)

// A counted string: false when its length exceeds max or it was cut.
static bool rx_str(const u_char **bpp, uint32_t max)
{
    const u_char *bp = *bpp;
    if (!CAPTURED(bp, 4))
        return false;
    uint32_t len = BE_U32(bp);
    if (len > max)
        return false;
    bp += 4;
    PRINT(" \"");
    if (fn_printn(bp, len, gndo->ndo_snapend))
        return false;
    PRINT("\"");
    *bpp = bp + ((len + 3) & ~3U);
    return true;
}

// A name sent as n words, one character in the last byte of each.
static bool rx_vec(const u_char **bpp, u_int n)
{
    u_char name[VLNAMEMAX + 1];
    const u_char *bp = *bpp;
    u_int i;

    if (n > VLNAMEMAX || !CAPTURED(bp, 4 * n))
        return false;
    for (i = 0; i < n; i++)
        name[i] = U8(bp + 4 * i + 3);
    name[n] = '\0';
    PRINT(" \"");
    fn_print(name, name + n + 1);
    PRINT("\"");
    *bpp = bp + 4 * n;
    return true;
}

static void rx_date(uint32_t secs)
{
    char buf[64];
    time_t t = (time_t)secs;
    struct tm *tm = localtime(&t);

    if (tm == nullptr || strftime(buf, sizeof(buf), "%Y/%m/%d %T", tm) == 0)
        snprintf(buf, sizeof(buf), "%u", secs);
    PRINT(" %s", buf);
}

static void rx_uuid(const u_char *bp)
{
    PRINT(" %08x%04x%04x", BE_U32(bp), BE_U32(bp + 4), BE_U32(bp + 8));
    for (int i = 0; i < 8; i++)
        PRINT("%02x", U8(bp + 12 + 4 * i + 3));
}

static void rx_status(const u_char *bp)
{
    uint32_t mask = BE_U32(bp);

    if (mask == 0)
        return;
    PRINT(" StoreStatus");
    if (mask & 1) {
        PRINT(" date");
        rx_date(BE_U32(bp + 4));
    }
    if (mask & 2)
        PRINT(" owner %u", BE_U32(bp + 8));
    if (mask & 4)
        PRINT(" group %u", BE_U32(bp + 12));
    if (mask & 8)
        PRINT(" mode %o", BE_U32(bp + 16) & 07777);
    if (mask & 16)
        PRINT(" segsize %u", BE_U32(bp + 20));
    if (mask & 0x400)
        PRINT(" fsync");
}

// Rights letters in the order they are shown.
static void acl_rights(int rights)
{
    static const struct {
        int bit;
        char c;
    } letters[] = {{1, 'r'}, {8, 'l'}, {4, 'i'}, {16, 'd'}, {2, 'w'}, {32, 'k'}, {64, 'a'}};
    for (const auto &l : letters)
        if (rights & l.bit)
            PRINT("%c", l.c);
}

// An access list held as text: the counts of positive and negative entries,
// then a "name rights" line per entry. The text is a terminated copy of at
// most ACL_MAX bytes; names are read into a buffer as large as the text.
static void acl_print(const u_char *s, int maxsize, const u_char *end)
{
    char name[ACL_MAX + 1];
    const char *p = (const char *)s;
    int pos, neg, n, rights;

    (void)maxsize;
    n = 0;
    if (sscanf(p, "%d %d\n%n", &pos, &neg, &n) != 2 || n == 0)
        return;
    p += n;
    for (int pass = 0; pass < 2; pass++) {
        int count = pass == 0 ? pos : neg;
        for (int i = 0; i < count && (const u_char *)p < end; i++) {
            n = 0;
            if (sscanf(p, "%1024s %d\n%n", name, &rights, &n) != 2 || n == 0)
                return;
            p += n;
            PRINT("%s", pass == 0 ? " +{" : " -{");
            fn_print((const u_char *)name, nullptr);
            PRINT(" ");
            acl_rights(rights);
            PRINT("}");
        }
    }
}

// The access list of a store-acl call or fetch-acl reply: a length and that
// many bytes, all captured.
static bool rx_acl(const u_char **bpp)
{
    u_char text[ACL_MAX + 1];
    const u_char *bp = *bpp;

    if (!CAPTURED(bp, 4))
        return false;
    uint32_t len = BE_U32(bp);
    bp += 4;
    if (!CAPTURED(bp, len))
        return false;
    u_int n = len < ACL_MAX ? len : ACL_MAX;
    memcpy(text, bp, n);
    text[n] = '\0';
    acl_print(text, sizeof(text), text + n);
    *bpp = bp + len;
    return true;
}

// "count then items": the count, " <none!>" for 0.
#define COUNT(var)                                                                                 \
    do {                                                                                           \
        NEED(bp, 4);                                                                               \
        var = BE_U32(bp);                                                                          \
        bp += 4;                                                                                   \
        if (var == 0)                                                                              \
            PRINT(" <none!>");                                                                     \
    } while (0)

static int is_ubik(uint32_t opcode)
{
    return (opcode >= 10000 && opcode <= 10007) || (opcode >= 20000 && opcode <= 20013);
}

// ---------------------------------------------------------------------------
// ubik
// ---------------------------------------------------------------------------
static void ubik_print(const u_char *bp)
{
    uint32_t op;

    NEED(bp + RX_HDR_LEN, 4);
    op = BE_U32(bp + RX_HDR_LEN);
    PRINT(" ubik call %s", tok2str(ubik_req, "op#%d", (int)op));
    bp += RX_HDR_LEN + 4;
    switch (op) {
    case 10000:
        NEED(bp, 4);
        PRINT(" syncsite %s", BE_U32(bp) ? "yes" : "no");
        bp += 4;
        PRINT(" votestart");
        DATEOUT();
        PRINT(" dbversion");
        VERSIONOUT();
        PRINT(" tid");
        VERSIONOUT();
        break;
    case 10003:
        PRINT(" site");
        UINTOUT();
        break;
    case 20000: case 20001: case 20007: case 20008: case 20010:
        PRINT(" tid");
        VERSIONOUT();
        break;
    case 20002:
        PRINT(" tid");
        VERSIONOUT();
        PRINT(" file");
        INTOUT();
        PRINT(" pos");
        INTOUT();
        PRINT(" length");
        INTOUT();
        SKIP(4);  // lock type
        break;
    case 20003:
        PRINT(" tid");
        VERSIONOUT();
        PRINT(" file");
        INTOUT();
        PRINT(" pos");
        INTOUT();
        break;
    case 20005:
        PRINT(" file");
        INTOUT();
        break;
    case 20006:
        PRINT(" file");
        INTOUT();
        PRINT(" length");
        INTOUT();
        PRINT(" dbversion");
        VERSIONOUT();
        break;
    case 20009:
        PRINT(" tid");
        VERSIONOUT();
        PRINT(" file");
        INTOUT();
        PRINT(" length");
        INTOUT();
        break;
    case 20012:
        PRINT(" tid");
        VERSIONOUT();
        PRINT(" oldversion");
        VERSIONOUT();
        PRINT(" newversion");
        VERSIONOUT();
        break;
    default:
        break;
    }
    return;
trunc:
    PRINT(" [|ubik]");
}

static void ubik_reply_print(const u_char *bp, int length, int32_t opcode)
{
    u_int type = U8(bp + 20);

    PRINT(" ubik reply %s", tok2str(ubik_req, "op#%d", opcode));
    bp += RX_HDR_LEN;
    if (type == RX_PACKET_TYPE_DATA) {
        if (opcode == 10000) {
            PRINT(" vote no");
        } else if (opcode == 20004) {
            PRINT(" dbversion");
            VERSIONOUT();
        }
    } else if (type == RX_PACKET_TYPE_ABORT) {
        if (opcode == 10000) {
            PRINT(" vote yes until");
            DATEOUT();
        } else {
            PRINT(" errcode");
            INTOUT();
        }
    }
    return;
trunc:
    PRINT(" [|ubik]");
}

// The start of a call: its operation named after the service's prefix; a
// ubik operation of a database server goes to the ubik printer. 1 when the
// arguments follow the operation code, 0 when nothing more is printed, -1
// when the operation code was not captured.
static int rx_call_start(const u_char *bp, int length, const char *svc, const struct tok *ops,
                         bool ubik, uint32_t *op)
{
    if (length <= RX_HDR_LEN)
        return 0;
    if (!CAPTURED(bp + RX_HDR_LEN, 4))
        return -1;
    *op = BE_U32(bp + RX_HDR_LEN);
    PRINT("%s", svc);
    if (ubik && is_ubik(*op)) {
        ubik_print(bp);
        return 0;
    }
    PRINT(" call %s", tok2str(ops, "op#%d", (int)*op));
    return 1;
}

// The start of a reply, likewise: false when nothing more is printed, else
// true with the RX packet type in *type.
static bool rx_reply_start(const u_char *bp, int length, const char *svc, const struct tok *ops,
                           bool ubik, int32_t opcode, u_int *type)
{
    if (length <= RX_HDR_LEN)
        return false;
    *type = U8(bp + 20);
    PRINT("%s", svc);
    if (ubik && is_ubik((uint32_t)opcode)) {
        ubik_reply_print(bp, length, opcode);
        return false;
    }
    PRINT(" reply %s", tok2str(ops, "op#%d", opcode));
    return true;
}

// ---------------------------------------------------------------------------
// File server
// ---------------------------------------------------------------------------
static void fs_print(const u_char *bp, int length)
{
    uint32_t op, n;

    if (int s = rx_call_start(bp, length, " fs", fs_req, false, &op); s <= 0) {
        if (s < 0)
            goto trunc;
        return;
    }
    bp += RX_HDR_LEN + 4;
    switch (op) {
    case 130:
        FIDOUT();
        PRINT(" offset");
        UINTOUT();
        PRINT(" length");
        UINTOUT();
        break;
    case 131: case 132: case 143: case 144: case 145: case 156: case 157: case 158:
        FIDOUT();
        break;
    case 133:
        FIDOUT();
        STATUSOUT();
        PRINT(" offset");
        UINTOUT();
        PRINT(" length");
        UINTOUT();
        PRINT(" flen");
        UINTOUT();
        break;
    case 134:
        FIDOUT();
        if (!rx_acl(&bp))
            goto trunc;
        break;
    case 135:
        FIDOUT();
        STATUSOUT();
        break;
    case 136: case 142:
        FIDOUT();
        STROUT(AFSNAMEMAX);
        break;
    case 137: case 141:
        FIDOUT();
        STROUT(AFSNAMEMAX);
        STATUSOUT();
        break;
    case 138:
        PRINT(" old");
        FIDOUT();
        STROUT(AFSNAMEMAX);
        PRINT(" new");
        FIDOUT();
        STROUT(AFSNAMEMAX);
        break;
    case 139:
        FIDOUT();
        STROUT(AFSNAMEMAX);
        PRINT(" link to");
        STROUT(AFSNAMEMAX);
        break;
    case 140:
        FIDOUT();
        STROUT(AFSNAMEMAX);
        PRINT(" link to");
        FIDOUT();
        break;
    case 148:
        STROUT(AFSNAMEMAX);
        break;
    case 149: case 150:
        PRINT(" volid");
        UINTOUT();
        break;
    case 154:
        PRINT(" volname");
        STROUT(AFSNAMEMAX);
        break;
    case 155: case 65536:
        COUNT(n);
        for (uint32_t i = 0; i < n; i++) {
            if (i)
                PRINT(",");
            FIDOUT();
        }
        break;
    case 65537:
        FIDOUT();
        PRINT(" offset");
        UINT64OUT();
        PRINT(" length");
        UINT64OUT();
        break;
    case 65538:
        FIDOUT();
        STATUSOUT();
        PRINT(" offset");
        UINT64OUT();
        PRINT(" length");
        UINT64OUT();
        PRINT(" flen");
        UINT64OUT();
        break;
    case 65541:
        PRINT(" addr");
        UINTOUT();
        break;
    default:
        break;
    }
    return;
trunc:
    PRINT(" [|fs]");
}

static void fs_reply_print(const u_char *bp, int length, int32_t opcode)
{
    u_int type;

    if (!rx_reply_start(bp, length, " fs", fs_req, false, opcode, &type))
        return;
    bp += RX_HDR_LEN;
    if (type == RX_PACKET_TYPE_DATA) {
        switch (opcode) {
        case 131:
            if (!rx_acl(&bp))
                goto trunc;
            break;
        case 137: case 141:
            PRINT(" new");
            FIDOUT();
            break;
        case 151:
            PRINT(" root volume");
            STROUT(AFSNAMEMAX);
            break;
        case 153:
            DATEOUT();
            break;
        default:
            break;
        }
    } else if (type == RX_PACKET_TYPE_ABORT) {
        NEED(bp, 4);
        PRINT(" error %s", tok2str(afs_fs_errors, "#%d", BE_S32(bp)));
    } else {
        PRINT(" strange fs reply of type %d", type);
    }
    return;
trunc:
    PRINT(" [|fs]");
}

// ---------------------------------------------------------------------------
// Cache-manager callbacks
// ---------------------------------------------------------------------------
static void cb_print(const u_char *bp, int length)
{
    uint32_t op, n;

    if (int s = rx_call_start(bp, length, " cb", cb_req, false, &op); s <= 0) {
        if (s < 0)
            goto trunc;
        return;
    }
    bp += RX_HDR_LEN + 4;
    switch (op) {
    case 204:
        COUNT(n);
        for (uint32_t i = 0; i < n; i++) {
            if (i)
                PRINT(",");
            FIDOUT();
        }
        NEED(bp, 4);
        n = BE_U32(bp);
        bp += 4;
        if (n != 0)
            PRINT(";");
        for (uint32_t i = 0; i < n; i++) {
            PRINT(" ver");
            INTOUT();
            PRINT(" expires");
            DATEOUT();
            SKIP(4);  // callback type
        }
        break;
    case 214:
        PRINT(" afsuuid");
        UUIDOUT();
        break;
    default:
        break;
    }
    return;
trunc:
    PRINT(" [|cb]");
}

static void cb_reply_print(const u_char *bp, int length, int32_t opcode)
{
    u_int type;

    if (!rx_reply_start(bp, length, " cb", cb_req, false, opcode, &type))
        return;
    bp += RX_HDR_LEN;
    if (type == RX_PACKET_TYPE_DATA) {
        if (opcode == 213)
            UUIDOUT();
    } else if (type == RX_PACKET_TYPE_ABORT) {
        PRINT(" errcode");
        INTOUT();
    }
    return;
trunc:
    PRINT(" [|cb]");
}

// ---------------------------------------------------------------------------
// Protection server
// ---------------------------------------------------------------------------
static void prot_print(const u_char *bp, int length)
{
    uint32_t op, n;

    if (int s = rx_call_start(bp, length, " pt", pt_req, true, &op); s <= 0) {
        if (s < 0)
            goto trunc;
        return;
    }
    bp += RX_HDR_LEN + 4;
    switch (op) {
    case 500:
        STROUT(PRNAMEMAX);
        PRINT(" id");
        INTOUT();
        PRINT(" oldid");
        INTOUT();
        break;
    case 501: case 506: case 508: case 512: case 514: case 517: case 518: case 519: case 530:
        PRINT(" id");
        INTOUT();
        break;
    case 502:
        PRINT(" pos");
        INTOUT();
        break;
    case 503: case 507: case 515:
        PRINT(" uid");
        INTOUT();
        PRINT(" gid");
        INTOUT();
        break;
    case 504:
        COUNT(n);
        for (uint32_t i = 0; i < n; i++)
            VECOUT(PRNAMEMAX);
        break;
    case 505:
        PRINT(" ids:");
        COUNT(n);
        for (uint32_t i = 0; i < n; i++)
            INTOUT();
        break;
    case 509:
        STROUT(PRNAMEMAX);
        PRINT(" flag");
        INTOUT();
        PRINT(" oid");
        INTOUT();
        break;
    case 511:
        PRINT(" id");
        INTOUT();
        PRINT(" gflag");
        INTOUT();
        break;
    case 513:
        PRINT(" id");
        INTOUT();
        STROUT(PRNAMEMAX);
        PRINT(" oldid");
        INTOUT();
        PRINT(" newid");
        INTOUT();
        break;
    case 520:
        PRINT(" id");
        INTOUT();
        STROUT(PRNAMEMAX);
        break;
    default:
        break;
    }
    return;
trunc:
    PRINT(" [|pt]");
}

static void prot_reply_print(const u_char *bp, int length, int32_t opcode)
{
    u_int type;
    uint32_t n;

    if (!rx_reply_start(bp, length, " pt", pt_req, true, opcode, &type))
        return;
    bp += RX_HDR_LEN;
    if (type == RX_PACKET_TYPE_DATA) {
        switch (opcode) {
        case 504:
            PRINT(" ids:");
            COUNT(n);
            for (uint32_t i = 0; i < n; i++)
                INTOUT();
            break;
        case 505:
            COUNT(n);
            for (uint32_t i = 0; i < n; i++)
                VECOUT(PRNAMEMAX);
            break;
        case 508: case 514: case 517: case 518: case 519:
            COUNT(n);
            for (uint32_t i = 0; i < n; i++)
                INTOUT();
            break;
        case 510:
            PRINT(" maxuid");
            INTOUT();
            PRINT(" maxgid");
            INTOUT();
            break;
        default:
            break;
        }
    } else if (type == RX_PACKET_TYPE_ABORT) {
        PRINT(" errcode");
        INTOUT();
    }
    return;
trunc:
    PRINT(" [|pt]");
}

// ---------------------------------------------------------------------------
// Volume location server
// ---------------------------------------------------------------------------
static void vldb_print(const u_char *bp, int length)
{
    uint32_t op;

    if (int s = rx_call_start(bp, length, " vldb", vldb_req, true, &op); s <= 0) {
        if (s < 0)
            goto trunc;
        return;
    }
    bp += RX_HDR_LEN + 4;
    switch (op) {
    case 501: case 517:
        VECOUT(VLNAMEMAX);
        break;
    case 502: case 503: case 507: case 508: case 509: case 518:
    case 506: case 520:
        PRINT(" volid");
        INTOUT();
        NEED(bp, 4);
        if (BE_U32(bp) <= 2) {
            PRINT(" type %s", voltype[BE_U32(bp)]);
            bp += 4;
        }
        if (op == 506 || op == 520)
            VECOUT(VLNAMEMAX);
        break;
    case 504: case 519: case 524: case 527:
        STROUT(VLNAMEMAX);
        break;
    case 505:
        PRINT(" bump");
        INTOUT();
        break;
    case 510: case 521:
        PRINT(" index");
        INTOUT();
        break;
    default:
        break;
    }
    return;
trunc:
    PRINT(" [|vldb]");
}

// A volume entry of a reply: nservers slots of servers and partitions, as
// addresses or as UUIDs; only the first numservers of the slots are shown.
static bool vldb_entry(const u_char **bpp, u_int nslots, bool uuids)
{
    const u_char *bp = *bpp;
    uint32_t numservers;

    VECOUT(VLNAMEMAX);
    NEED(bp, 4);
    numservers = BE_U32(bp);
    PRINT(" numservers %u", numservers);
    bp += 4;
    PRINT(" servers");
    for (u_int i = 0; i < nslots; i++) {
        if (uuids) {
            if (i < numservers) {
                PRINT(" afsuuid");
                UUIDOUT();
            } else {
                SKIP(44);
            }
        } else {
            NEED(bp, 4);
            if (i < numservers)
                PRINT(" %s", intoa(IPV4_NETORDER(bp)));
            bp += 4;
        }
    }
    if (uuids)
        SKIP(4 * nslots);  // server unique numbers
    PRINT(" partitions");
    for (u_int i = 0; i < nslots; i++) {
        NEED(bp, 4);
        uint32_t part = BE_U32(bp);
        if (i < numservers) {
            if (part < 26)
                PRINT(" %c", 'a' + (int)part);
            else
                PRINT(" %u", part);
        }
        bp += 4;
    }
    SKIP(4 * nslots);  // server flags
    PRINT(" rwvol");
    UINTOUT();
    PRINT(" rovol");
    UINTOUT();
    PRINT(" backup");
    UINTOUT();
    *bpp = bp;
    return true;
trunc:
    return false;
}

static void vldb_reply_print(const u_char *bp, int length, int32_t opcode)
{
    u_int type;

    if (!rx_reply_start(bp, length, " vldb", vldb_req, true, opcode, &type))
        return;
    bp += RX_HDR_LEN;
    if (type == RX_PACKET_TYPE_DATA) {
        switch (opcode) {
        case 505:
            PRINT(" newvol");
            UINTOUT();
            break;
        case 510:
            PRINT(" count");
            INTOUT();
            PRINT(" nextindex");
            INTOUT();
            break;
        case 503: case 504:
            if (!vldb_entry(&bp, 8, false))
                goto trunc;
            break;
        case 518: case 519: case 521: case 529:
            if (opcode == 521 || opcode == 529) {
                PRINT(" count");
                INTOUT();
                PRINT(" nextindex");
                INTOUT();
            }
            if (!vldb_entry(&bp, 13, false))
                goto trunc;
            break;
        case 526: case 527:
            if (!vldb_entry(&bp, 13, true))
                goto trunc;
            break;
        default:
            break;
        }
    } else if (type == RX_PACKET_TYPE_ABORT) {
        PRINT(" errcode");
        INTOUT();
    }
    return;
trunc:
    PRINT(" [|vldb]");
}

// ---------------------------------------------------------------------------
// Authentication server
// ---------------------------------------------------------------------------
static void kauth_print(const u_char *bp, int length)
{
    uint32_t op, n;

    if (int s = rx_call_start(bp, length, " kauth", kauth_req, true, &op); s <= 0) {
        if (s < 0)
            goto trunc;
        return;
    }
    bp += RX_HDR_LEN + 4;
    switch (op) {
    case 3: case 23:
        PRINT(" kvno");
        INTOUT();
        PRINT(" domain");
        STROUT(KANAMEMAX);
        // The ticket is passed over, never shown.
        NEED(bp, 4);
        n = BE_U32(bp);
        bp += 4;
        SKIP(n);
        PRINT(" principal");
        STROUT(KANAMEMAX);
        STROUT(KANAMEMAX);
        break;
    case 4:
        PRINT(" principal");
        STROUT(KANAMEMAX);
        STROUT(KANAMEMAX);
        PRINT(" kvno");
        INTOUT();
        break;
    case 12:
        PRINT(" name");
        STROUT(KANAMEMAX);
        break;
    case 9: case 10: case 11: case 13: case 16: case 17: case 18: case 19: case 20:
        break;
    default:
        if (op >= 1 && op <= 23) {
            PRINT(" principal");
            STROUT(KANAMEMAX);
            STROUT(KANAMEMAX);
        }
        break;
    }
    return;
trunc:
    PRINT(" [|kauth]");
}

static void kauth_reply_print(const u_char *bp, int length, int32_t opcode)
{
    u_int type;

    if (!rx_reply_start(bp, length, " kauth", kauth_req, true, opcode, &type))
        return;
    bp += RX_HDR_LEN;
    if (type == RX_PACKET_TYPE_ABORT) {
        PRINT(" errcode");
        INTOUT();
    }
    return;
trunc:
    PRINT(" [|kauth]");
}

// ---------------------------------------------------------------------------
// Volume server
// ---------------------------------------------------------------------------
static void vol_print(const u_char *bp, int length)
{
    uint32_t op, n;

    if (int s = rx_call_start(bp, length, " vol", vol_req, false, &op); s <= 0) {
        if (s < 0)
            goto trunc;
        return;
    }
    bp += RX_HDR_LEN + 4;
    switch (op) {
    case 100:
        PRINT(" partition");
        UINTOUT();
        PRINT(" name");
        STROUT(AFSNAMEMAX);
        PRINT(" type");
        UINTOUT();
        PRINT(" parent");
        UINTOUT();
        break;
    case 101: case 104: case 107:
        PRINT(" trans");
        UINTOUT();
        break;
    case 102:
        PRINT(" totrans");
        UINTOUT();
        PRINT(" flags");
        UINTOUT();
        break;
    case 103:
        PRINT(" fromtrans");
        UINTOUT();
        PRINT(" fromdate");
        DATEOUT();
        SERVEROUT();
        PRINT(" desttrans");
        INTOUT();
        break;
    case 105:
        PRINT(" trans");
        UINTOUT();
        PRINT(" purgevol");
        UINTOUT();
        PRINT(" newtype");
        UINTOUT();
        PRINT(" newname");
        STROUT(AFSNAMEMAX);
        break;
    case 106:
        PRINT(" trans");
        UINTOUT();
        PRINT(" flags");
        UINTOUT();
        break;
    case 108:
        PRINT(" vol");
        UINTOUT();
        PRINT(" partition");
        UINTOUT();
        PRINT(" flags");
        UINTOUT();
        break;
    case 109: case 65537:
        PRINT(" fromtrans");
        UINTOUT();
        PRINT(" fromdate");
        DATEOUT();
        break;
    case 110:
        PRINT(" index");
        UINTOUT();
        break;
    case 111:
        PRINT(" tid");
        UINTOUT();
        PRINT(" newsite");
        UINTOUT();
        break;
    case 112: case 113: case 120: case 126:
        PRINT(" tid");
        UINTOUT();
        break;
    case 114:
        PRINT(" name");
        STROUT(AFSNAMEMAX);
        PRINT(" type");
        UINTOUT();
        PRINT(" pid");
        UINTOUT();
        PRINT(" cloneid");
        UINTOUT();
        break;
    case 116:
        PRINT(" partition");
        UINTOUT();
        PRINT(" flags");
        UINTOUT();
        break;
    case 117:
        PRINT(" tid");
        UINTOUT();
        PRINT(" name");
        STROUT(AFSNAMEMAX);
        PRINT(" type");
        UINTOUT();
        PRINT(" pid");
        UINTOUT();
        PRINT(" clone");
        UINTOUT();
        PRINT(" backup");
        UINTOUT();
        break;
    case 119:
        PRINT(" name");
        STROUT(AFSNAMEMAX);
        break;
    case 121: case 122: case 124: case 125: case 65536:
        PRINT(" partid");
        UINTOUT();
        PRINT(" volid");
        UINTOUT();
        break;
    case 123:
        PRINT(" tid");
        UINTOUT();
        PRINT(" date");
        DATEOUT();
        break;
    case 128:
        PRINT(" fromtrans");
        UINTOUT();
        PRINT(" fromdate");
        DATEOUT();
        COUNT(n);
        for (uint32_t i = 0; i < n; i++) {
            if (i)
                PRINT(",");
            SERVEROUT();
        }
        break;
    case 65538:
        PRINT(" fromtrans");
        UINTOUT();
        PRINT(" fromdate");
        DATEOUT();
        PRINT(" flags");
        UINTOUT();
        break;
    default:
        break;
    }
    return;
trunc:
    PRINT(" [|vol]");
}

static void vol_reply_print(const u_char *bp, int length, int32_t opcode)
{
    u_int type;
    uint32_t n;

    if (!rx_reply_start(bp, length, " vol", vol_req, false, opcode, &type))
        return;
    bp += RX_HDR_LEN;
    if (type == RX_PACKET_TYPE_DATA) {
        switch (opcode) {
        case 100:
            PRINT(" volid");
            UINTOUT();
            PRINT(" trans");
            UINTOUT();
            break;
        case 104: case 107:
            UINTOUT();
            break;
        case 105:
            PRINT(" newvol");
            UINTOUT();
            break;
        case 108:
            PRINT(" trans");
            UINTOUT();
            break;
        case 110:
            PRINT(" volume");
            UINTOUT();
            PRINT(" partition");
            UINTOUT();
            break;
        case 112:
            STROUT(AFSNAMEMAX);
            break;
        case 113: {
            static const char *const ids[] = {" volid", " nextuniq", " type", " parentid",
                                              " clone", " backup", " restore", " maxquota",
                                              " minquota", " owner"};
            static const char *const dates[] = {" create", " access", " update",
                                                " expire", " backup", " copy"};
            for (const char *label : ids) {
                PRINT("%s", label);
                UINTOUT();
            }
            for (const char *label : dates) {
                PRINT("%s", label);
                DATEOUT();
            }
            break;
        }
        case 116: case 121:
            COUNT(n);
            for (uint32_t i = 0; i < n; i++) {
                if (i)
                    PRINT(",");
                PRINT(" name");
                VECOUT(32);
                PRINT(" volid");
                UINTOUT();
                PRINT(" type");
                UINTOUT();
                SKIP(21 * 4);
            }
            break;
        default:
            break;
        }
    } else if (type == RX_PACKET_TYPE_ABORT) {
        PRINT(" errcode");
        INTOUT();
    }
    return;
trunc:
    PRINT(" [|vol]");
}

// ---------------------------------------------------------------------------
// Basic overseer
// ---------------------------------------------------------------------------
static void bos_print(const u_char *bp, int length)
{
    uint32_t op;

    if (int s = rx_call_start(bp, length, " bos", bos_req, false, &op); s <= 0) {
        if (s < 0)
            goto trunc;
        return;
    }
    bp += RX_HDR_LEN + 4;
    switch (op) {
    case 80:
        PRINT(" type");
        STROUT(BOSNAMEMAX);
        PRINT(" instance");
        STROUT(BOSNAMEMAX);
        break;
    case 82: case 98:
        STROUT(BOSNAMEMAX);
        PRINT(" status");
        INTOUT();
        break;
    case 84: case 89: case 90: case 91: case 92: case 95:
        INTOUT();
        break;
    case 86:
        STROUT(BOSNAMEMAX);
        PRINT(" num");
        INTOUT();
        break;
    case 94: case 99: case 100: case 101: case 102: case 103: case 107:
    case 109: case 110: case 111: case 113:
        break;
    case 105:
        STROUT(BOSNAMEMAX);
        PRINT(" size");
        INTOUT();
        PRINT(" flags");
        INTOUT();
        PRINT(" date");
        INTOUT();
        break;
    default:
        STROUT(BOSNAMEMAX);
        break;
    }
    return;
trunc:
    PRINT(" [|bos]");
}

static void bos_reply_print(const u_char *bp, int length, int32_t opcode)
{
    u_int type;

    if (!rx_reply_start(bp, length, " bos", bos_req, false, opcode, &type))
        return;
    bp += RX_HDR_LEN;
    if (type == RX_PACKET_TYPE_ABORT) {
        PRINT(" errcode");
        INTOUT();
    }
    return;
trunc:
    PRINT(" [|bos]");
}

// ---------------------------------------------------------------------------
// RX: the call table, acknowledgements and the header
// ---------------------------------------------------------------------------
static bool rx_over_ipv4(const u_char *bp2)
{
    return bp2 != nullptr && ip_hdr_version(bp2) == 4;
}

static void rx_cache_insert(const u_char *bp, const struct ip *ip, int dport)
{
    if (!CAPTURED(bp, RX_HDR_LEN + 4))
        return;
    struct rx_cache_entry *rxent = &rx_cache[rx_cache_next];
    if (++rx_cache_next >= RX_CACHE_SIZE)
        rx_cache_next = 0;
    rxent->epoch = BE_U32(bp);
    rxent->cid = BE_U32(bp + 4);
    rxent->callnum = BE_U32(bp + 8);
    rxent->client = IPV4_NETORDER(ip->ip_src);
    rxent->server = IPV4_NETORDER(ip->ip_dst);
    rxent->dport = dport;
    rxent->serviceId = BE_U16(bp + 26);
    rxent->opcode = BE_U32(bp + RX_HDR_LEN);
}

static int rx_cache_find(const u_char *bp, const struct ip *ip, int sport, int32_t *opcode)
{
    uint32_t epoch = BE_U32(bp), cid = BE_U32(bp + 4);
    uint32_t callnum = BE_U32(bp + 8);
    u_short serviceId = BE_U16(bp + 26);
    uint32_t clip = IPV4_NETORDER(ip->ip_dst);
    uint32_t sip = IPV4_NETORDER(ip->ip_src);
    int i = rx_cache_hint;

    do {
        const struct rx_cache_entry *rxent = &rx_cache[i];
        if (rxent->epoch == epoch && rxent->cid == cid && rxent->callnum == callnum &&
            rxent->client == clip && rxent->server == sip &&
            rxent->serviceId == serviceId && rxent->dport == sport) {
            rx_cache_hint = i;
            *opcode = (int32_t)rxent->opcode;
            return 1;
        }
        if (++i >= RX_CACHE_SIZE)
            i = 0;
    } while (i != rx_cache_hint);
    return 0;
}

// Runs of acknowledged (want 1) or unacknowledged (want 0) packets.
static void rx_ack_runs(const u_char *acks, u_int nacks, uint32_t first, int want, const char *label)
{
    bool started = false;
    bool in_run = false;
    uint32_t last = 0;

    for (u_int i = 0; i < nacks; i++) {
        bool hit = (U8(acks + i) == 1) == (want == 1);
        uint32_t pkt = first + i;
        if (hit) {
            if (!started) {
                PRINT(" %s %u", label, pkt);
                started = true;
            } else if (!in_run) {
                PRINT(",%u", pkt);
            }
            if (!in_run)
                last = pkt;
            in_run = true;
        } else if (in_run) {
            if (pkt - 1 != last)
                PRINT("-%u", pkt - 1);
            in_run = false;
        }
    }
    if (in_run && first + nacks - 1 != last)
        PRINT("-%u", first + nacks - 1);
}

static void rx_ack_print(const u_char *bp, int length)
{
    const u_char *ack = bp + RX_HDR_LEN;
    u_int nacks;

    if (length < RX_HDR_LEN)
        return;
    NEED(ack, 21);
    if (gndo->ndo_vflag > 2)
        PRINT(" bufspace %d maxskew %d", BE_U16(ack), BE_U16(ack + 2));
    PRINT(" first %d serial %d reason %s", BE_S32(ack + 4), BE_S32(ack + 12),
          tok2str(rx_ack_reasons, "#%d", U8(ack + 16)));
    nacks = U8(ack + 17);
    if (nacks != 0) {
        NEED(ack + 18, nacks + 3);
        rx_ack_runs(ack + 18, nacks, BE_U32(ack + 4), 1, "acked");
        rx_ack_runs(ack + 18, nacks, BE_U32(ack + 4), 0, "nacked");
    }
    if (gndo->ndo_vflag > 1) {
        static const char *const trailer[] = {" ifmtu", " maxmtu", " rwind", " maxpackets"};
        const u_char *p = ack + 18 + nacks + 3;
        for (const char *label : trailer) {
            if (!CAPTURED(p, 4))
                break;
            PRINT("%s %d", label, BE_S32(p));
            p += 4;
        }
    }
    return;
trunc:
    PRINT(" [|ack]");
}

typedef void (*rx_request_printer)(const u_char *, int);
typedef void (*rx_reply_printer)(const u_char *, int, int32_t);

static const struct {
    int port;
    rx_request_printer request;
    rx_reply_printer reply;
} rx_services[] = {
    {FS_RX_PORT, fs_print, fs_reply_print},
    {CB_RX_PORT, cb_print, cb_reply_print},
    {PROT_RX_PORT, prot_print, prot_reply_print},
    {VLDB_RX_PORT, vldb_print, vldb_reply_print},
    {KAUTH_RX_PORT, kauth_print, kauth_reply_print},
    {VOL_RX_PORT, vol_print, vol_reply_print},
    {BOS_RX_PORT, bos_print, bos_reply_print},
};

void rx_print(const u_char *bp, int length, int sport, int dport, const u_char *bp2)
{
    u_int type, flags;
    const struct ip *ip = (const struct ip *)bp2;

    if (!CAPTURED(bp, RX_HDR_LEN)) {
        PRINT(" [|rx] (%d)", length);
        return;
    }
    type = U8(bp + 20);
    flags = U8(bp + 21);
    PRINT(" rx %s", tok2str(rx_types, "type %d", (int)type));

    if (gndo->ndo_vflag) {
        if (gndo->ndo_vflag > 1)
            PRINT(" cid %08x call# %d", BE_U32(bp + 4), BE_S32(bp + 8));
        PRINT(" seq %d ser %d", BE_S32(bp + 12), BE_S32(bp + 16));
        if (gndo->ndo_vflag > 2)
            PRINT(" secindex %d serviceid %hu", U8(bp + 23), BE_U16(bp + 26));
        if (gndo->ndo_vflag > 1) {
            bool first = true;
            for (const auto &f : rx_flags) {
                if ((flags & f.flag) && (f.packetType == 0 || f.packetType == (int)type)) {
                    PRINT("%s<%s>", first ? " " : ",", f.s);
                    first = false;
                }
            }
        }
    }

    bool reply = false;
    if (type == RX_PACKET_TYPE_DATA && BE_U32(bp + 12) == 1) {
        if (flags & RX_CLIENT_INITIATED) {
            if (rx_over_ipv4(bp2))
                rx_cache_insert(bp, ip, dport);
            for (const auto &s : rx_services)
                if (s.port == dport)
                    s.request(bp, length);
        } else {
            reply = true;
        }
    } else if (type == RX_PACKET_TYPE_ABORT && !(flags & RX_CLIENT_INITIATED)) {
        reply = true;
    } else if (type == RX_PACKET_TYPE_ACK) {
        rx_ack_print(bp, length);
    }

    int32_t opcode;
    if (reply && rx_over_ipv4(bp2) && rx_cache_find(bp, ip, sport, &opcode)) {
        for (const auto &s : rx_services)
            if (s.port == sport)
                s.reply(bp, length, opcode);
    }

    PRINT(" (%d)", length);
}
