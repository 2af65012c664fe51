// NFS versions 2 and 3 over ONC RPC: requests with their arguments, the
// call table that lets a reply (which carries only the transaction id) be
// decoded, the results of each procedure, and the guess of a file handle's
// layout.
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "interface.h"
#include "ip6.h"

#define NFS_PROGRAM 100003
#define NFS_PORT 2049
#define NFSX_V2FH 32
#define NFSX_V3FHMAX 64
#define NFSPROC_NOOP 25

// Offsets in the RPC message.
#define RM_XID 0
#define RM_DIRECTION 4
#define CB_RPCVERS 8
#define CB_PROG 12
#define CB_VERS 16
#define CB_PROC 20
#define CB_CRED_LEN 28
#define RP_STAT 8

static inline uint32_t round4(uint32_t n)
{
    return (uint32_t)(((uint64_t)n + 3) & ~(uint64_t)3);
}

// Set once a reply printer has printed an error, which stands for the
// truncation marker.
static int nfserr;

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

// Version-2 procedure numbers in the version-3 numbering.
static const uint32_t nfsv3_procid[26] = {
    0, 1, 2, 25, 3, 5, 6, 25, 7, 8, 12, 14, 15, 10, 9, 13, 16, 18,
    25, 25, 25, 25, 25, 25, 25, 25,
};

static const struct tok type2str[] = {
    {0, "NON"}, {1, "REG"}, {2, "DIR"}, {3, "BLK"}, {4, "CHR"}, {5, "LNK"}, {7, "FIFO"},
    {0, nullptr},
};

static const struct tok nfsv3_writemodes[] = {
    {0, "unstable"}, {1, "datasync"}, {2, "filesync"},
    {0, nullptr},
};

static const struct tok status2str[] = {
    {1, "Operation not permitted"},
    {2, "No such file or directory"},
    {5, "Input/output error"},
    {6, "Device not configured"},
    {11, "Resource deadlock avoided"},
    {12, "Cannot allocate memory"},
    {13, "Permission denied"},
    {17, "File exists"},
    {18, "Cross-device link"},
    {19, "Operation not supported by device"},
    {20, "Not a directory"},
    {21, "Is a directory"},
    {22, "Invalid argument"},
    {26, "Text file busy"},
    {27, "File too large"},
    {28, "No space left on device"},
    {30, "Read-only file system"},
    {31, "Too many links"},
    {45, "Operation not supported"},
    {62, "Too many levels of symbolic links"},
    {63, "File name too long"},
    {66, "Directory not empty"},
    {69, "Disc quota exceeded"},
    {70, "Stale NFS file handle"},
    {71, "Too many levels of remote in path"},
    {99, "Write cache flushed to disk"},
    {10001, "Illegal NFS file handle"},
    {10002, "Update synchronization mismatch"},
    {10003, "READDIR/READDIRPLUS cookie is stale"},
    {10004, "Operation not supported"},
    {10005, "Buffer or request is too small"},
    {10006, "Unspecified error on server"},
    {10007, "Object of that type not supported"},
    {10008, "Request couldn't be completed in time"},
    {0, nullptr},
};

static const struct tok accept_stat2str[] = {
    {1, "PROG_UNAVAIL"}, {2, "PROG_MISMATCH"}, {3, "PROC_UNAVAIL"},
    {4, "GARBAGE_ARGS"}, {5, "SYSTEM_ERR"},
    {0, nullptr},
};

// Procedure names in the version-3 numbering; null for no name.
static const char *const nfsproc_names[] = {
    " null", " getattr", " setattr", " lookup", " access", " readlink", " read",
    " write", " create", " mkdir", " symlink", " mknod", " remove", " rmdir",
    " rename", " link", " readdir", " readdirplus", " fsstat", " fsinfo",
    " pathconf", " commit", nullptr, nullptr, nullptr, " nop",
};

// ---------------------------------------------------------------------------
// The call table
// ---------------------------------------------------------------------------
struct xid_map_entry {
    uint32_t xid;
    int ipver;  // 0 in a slot never used
    u_char client[16];
    u_char server[16];
    uint32_t prog;
    uint32_t proc;
    uint32_t vers;
};

#define XIDMAPSIZE 64
static struct xid_map_entry xid_map[XIDMAPSIZE];
static int xid_map_next;
static int xid_map_hint;

static int xid_map_enter(const u_char *rp, const u_char *bp)
{
    if (!CAPTURED(rp, 24))
        return 0;
    int ipver = ip_hdr_version(bp);
    if (ipver != 4 && ipver != 6)
        return 1;
    struct xid_map_entry *xmep = &xid_map[xid_map_next];
    if (++xid_map_next >= XIDMAPSIZE)
        xid_map_next = 0;
    memset(xmep, 0, sizeof(*xmep));
    xmep->xid = BE_U32(rp + RM_XID);
    xmep->ipver = ipver;
    if (ipver == 4) {
        memcpy(xmep->client, bp + 12, 4);
        memcpy(xmep->server, bp + 16, 4);
    } else {
        memcpy(xmep->client, bp + 8, 16);
        memcpy(xmep->server, bp + 24, 16);
    }
    xmep->prog = BE_U32(rp + CB_PROG);
    xmep->proc = BE_U32(rp + CB_PROC);
    xmep->vers = BE_U32(rp + CB_VERS);
    return 1;
}

static int xid_map_find(const u_char *rp, const u_char *bp, uint32_t *prog, uint32_t *proc,
                        uint32_t *vers)
{
    int ipver = ip_hdr_version(bp);
    uint32_t xid = BE_U32(rp + RM_XID);
    const u_char *src, *dst;
    size_t alen;

    if (ipver == 4) {
        src = bp + 12, dst = bp + 16, alen = 4;
    } else if (ipver == 6) {
        src = bp + 8, dst = bp + 24, alen = 16;
    } else {
        return -1;
    }
    int i = xid_map_hint;
    do {
        const struct xid_map_entry *xmep = &xid_map[i];
        if (xmep->ipver == ipver && xmep->xid == xid && memcmp(xmep->server, src, alen) == 0 &&
            memcmp(xmep->client, dst, alen) == 0) {
            xid_map_hint = i;
            *prog = xmep->prog;
            *proc = xmep->proc;
            *vers = xmep->vers;
            return 0;
        }
        if (++i >= XIDMAPSIZE)
            i = 0;
    } while (i != xid_map_hint);
    return -1;
}

// ---------------------------------------------------------------------------
// File-handle layout guessing
// ---------------------------------------------------------------------------
enum fh_kind {
    FHT_UNKNOWN, FHT_AUSPEX, FHT_DECOSF, FHT_IRIX4, FHT_SUNOS4, FHT_SUNOS5, FHT_ULTRIX,
    FHT_VMSUCX, FHT_HPUX9, FHT_BSD44,
};

struct my_devt {
    uint32_t Minor;
    uint32_t Major;
};

struct my_fsid {
    struct my_devt Fsid_dev;
    char Opaque_Handle[2 * NFSX_V2FH + 1];
    uint32_t fsid_code;
};

static int is_UCX(const u_char *fhp)
{
    bool seen_null = false;

    for (int i = 1; i < 14; i++) {
        u_char c = fhp[i];
        if (c >= 0x20 && c < 0x7f) {
            if (seen_null)
                return 0;
        } else if (c == '\0') {
            seen_null = true;
        } else {
            return 0;
        }
    }
    return 1;
}

static uint32_t le32(const u_char *p)
{
    return LE_U32(p);
}

// Guesses the layout of a handle of len bytes (all captured). A handle too
// short for the guess is of unknown layout; its opaque text is made of the
// bytes it has.
static enum fh_kind Parse_fh(const u_char *fh, u_int len, struct my_fsid *fsidp, uint32_t *inop,
                             const char **fsnamep)
{
    const u_char *b = fh;
    enum fh_kind kind = FHT_UNKNOWN;

    fsidp->Opaque_Handle[0] = '\0';
    fsidp->fsid_code = 0;
    if (len >= 28) {
        if (b[0] == 0 && b[1] == 0) {
            if (b[2] == 0 && b[3] == 0)
                kind = FHT_AUSPEX;
            else if (b[4] != 0)
                kind = (b[5] == 0 && b[8] == 12 && b[9] == 0) ? FHT_DECOSF : FHT_SUNOS4;
            else
                kind = (b[5] == 8 && b[6] == 0 && b[7] == 0) ? FHT_IRIX4 : FHT_SUNOS4;
        } else if (b[2] == 0 && b[3] == 0) {
            if (b[6] == 0 && b[7] == 0)
                kind = FHT_BSD44;
            else if (b[21] == 0 && b[23] == 0)
                kind = FHT_ULTRIX;
            else
                kind = b[9] == 10 ? FHT_SUNOS5 : FHT_UNKNOWN;
        } else if (b[8] == 12) {
            kind = b[9] == 0 ? FHT_DECOSF : is_UCX(b) ? FHT_VMSUCX : FHT_UNKNOWN;
        } else if (b[8] != 0 || b[9] != 10) {
            kind = is_UCX(b) ? FHT_VMSUCX : FHT_UNKNOWN;
        } else {
            kind = (b[4] | b[5] | b[6] | b[7]) ? FHT_SUNOS5 : FHT_HPUX9;
        }
    }

    switch (kind) {
    case FHT_AUSPEX:
        fsidp->Fsid_dev.Major = b[6];
        fsidp->Fsid_dev.Minor = b[7];
        *inop = BE_U32(b + 12);
        break;
    case FHT_DECOSF:
        fsidp->fsid_code = le32(b + 4);
        fsidp->Fsid_dev.Major = (le32(b) >> 20) & 0xfff;
        fsidp->Fsid_dev.Minor = le32(b) & 0xfffff;
        *inop = le32(b + 12);
        break;
    case FHT_IRIX4:
        fsidp->Fsid_dev.Major = b[2];
        fsidp->Fsid_dev.Minor = b[3];
        *inop = BE_U32(b + 8);
        break;
    case FHT_SUNOS4:
        fsidp->Fsid_dev.Major = b[2];
        fsidp->Fsid_dev.Minor = b[3];
        fsidp->fsid_code = BE_U32(b + 4);
        *inop = BE_U32(b + 12);
        break;
    case FHT_SUNOS5:
        fsidp->Fsid_dev.Major = ((b[0] * 256u + b[1]) >> 2) & 0x3fff;
        fsidp->Fsid_dev.Minor = (b[1] * 65536u + b[2] * 256u + b[3]) & 0x3ffff;
        fsidp->fsid_code = BE_U32(b + 4);
        *inop = BE_U32(b + 12);
        break;
    case FHT_ULTRIX:
        fsidp->Fsid_dev.Major = b[1];
        fsidp->Fsid_dev.Minor = b[0];
        *inop = le32(b + 4);
        break;
    case FHT_BSD44:
        fsidp->Fsid_dev.Major = b[1];
        fsidp->Fsid_dev.Minor = b[0];
        *inop = le32(b + 12);
        break;
    case FHT_HPUX9:
        fsidp->Fsid_dev.Major = b[0];
        fsidp->Fsid_dev.Minor = b[1] * 65536u + b[2] * 256u + b[3];
        fsidp->fsid_code = BE_U32(b + 4);
        *inop = BE_U32(b + 12);
        break;
    case FHT_VMSUCX:
        fsidp->Fsid_dev.Major = BE_U32(b + 4);
        fsidp->Fsid_dev.Minor = BE_U32(b);
        *inop = b[26] * 16777216u + b[27] * 65536u + b[23] * 256u + b[22];
        if (fsnamep)
            *fsnamep = (const char *)(b + 1);
        break;
    case FHT_UNKNOWN: {
        u_int n = len < NFSX_V2FH ? len : NFSX_V2FH;
        for (u_int i = 0; i < n; i++)
            snprintf(&fsidp->Opaque_Handle[2 * i], 3, "%.2X", b[i]);
        fsidp->Opaque_Handle[2 * n] = '\0';
        fsidp->Fsid_dev.Major = 257;
        fsidp->Fsid_dev.Minor = 257;
        *inop = 1;
        if (fsnamep)
            *fsnamep = "Unknown";
        break;
    }
    }
    return kind;
}

// ---------------------------------------------------------------------------
// Handles, names and settable attributes
// ---------------------------------------------------------------------------
static void nfs_printfh(const u_char *dp, u_int len)
{
    if (gndo->ndo_uflag) {
        u_int words = round4(len) / 4;
        PRINT(" fh[");
        for (u_int i = 0; i < words; i++)
            PRINT("%s%x", i ? ":" : "", BE_U32(dp + 4 * i));
        PRINT("]");
        return;
    }

    struct my_fsid fsid;
    uint32_t ino = 0;
    const char *sfsname = nullptr;
    enum fh_kind kind = Parse_fh(dp, len, &fsid, &ino, &sfsname);
    if (sfsname != nullptr) {
        // The name lies in the handle (or is the text "Unknown"): it ends at
        // a NUL, a blank, 64 characters or the end of the handle.
        u_char name[NFSX_V3FHMAX + 1];
        u_int room = kind == FHT_VMSUCX ? len - 1 : NFSX_V3FHMAX;
        if (room > NFSX_V3FHMAX)
            room = NFSX_V3FHMAX;
        u_int n = 0;
        while (n < room && sfsname[n] != '\0' && sfsname[n] != ' ') {
            name[n] = (u_char)sfsname[n];
            n++;
        }
        name[n] = '\0';
        PRINT(" fh ");
        fn_print(name, nullptr);
        PRINT("/");
    } else {
        PRINT(" fh %d,%d/", (int)fsid.Fsid_dev.Major, (int)fsid.Fsid_dev.Minor);
    }
    if (kind == FHT_UNKNOWN)
        PRINT("%s", fsid.Opaque_Handle);
    else
        PRINT("%u", ino);
}

// A handle: version 3 carries its byte length (at most 64, padded to a
// multiple of 4), version 2 is 32 bytes. Null when not captured or invalid.
static const u_char *parsefh(const u_char *dp, int v3)
{
    u_int len = NFSX_V2FH;

    if (v3) {
        if (!CAPTURED(dp, 4))
            return nullptr;
        len = BE_U32(dp);
        if (len > NFSX_V3FHMAX)
            return nullptr;
        dp += 4;
    }
    if (!CAPTURED(dp, round4(len)))
        return nullptr;
    nfs_printfh(dp, len);
    return dp + round4(len);
}

static const u_char *parsefn(const u_char *dp)
{
    if (!CAPTURED(dp, 4))
        return nullptr;
    uint32_t len = BE_U32(dp);
    dp += 4;
    if (!CAPTURED(dp, len) || !CAPTURED(dp, round4(len)))
        return nullptr;
    PRINT("\"");
    int cut = fn_printn(dp, len, gndo->ndo_snapend);
    PRINT("\"");
    if (cut)
        return nullptr;
    return dp + round4(len);
}

static const u_char *parsefhn(const u_char *dp, int v3)
{
    dp = parsefh(dp, v3);
    if (dp == nullptr)
        return nullptr;
    PRINT(" ");
    return parsefn(dp);
}

struct nfsv3_sattr {
    uint32_t sa_modeset, sa_mode;
    uint32_t sa_uidset, sa_uid;
    uint32_t sa_gidset, sa_gid;
    uint32_t sa_sizeset;
    uint64_t sa_size;
    uint32_t sa_atimetype, sa_atime_sec, sa_atime_nsec;
    uint32_t sa_mtimetype, sa_mtime_sec, sa_mtime_nsec;
};

#define NFSV3SATTRTIME_TOCLIENT 2

// The next word of a walk, or null when it is not captured.
#define WORD(var)                                                                                  \
    do {                                                                                           \
        if (!CAPTURED(dp, 4))                                                                      \
            return nullptr;                                                                        \
        var = BE_U32(dp);                                                                          \
        dp += 4;                                                                                   \
    } while (0)

static const u_char *parse_sattr3(const u_char *dp, struct nfsv3_sattr *sa3)
{
    memset(sa3, 0, sizeof(*sa3));
    WORD(sa3->sa_modeset);
    if (sa3->sa_modeset)
        WORD(sa3->sa_mode);
    WORD(sa3->sa_uidset);
    if (sa3->sa_uidset)
        WORD(sa3->sa_uid);
    WORD(sa3->sa_gidset);
    if (sa3->sa_gidset)
        WORD(sa3->sa_gid);
    WORD(sa3->sa_sizeset);
    if (sa3->sa_sizeset) {
        if (!CAPTURED(dp, 8))
            return nullptr;
        sa3->sa_size = BE_U64(dp);
        dp += 8;
    }
    WORD(sa3->sa_atimetype);
    if (sa3->sa_atimetype == NFSV3SATTRTIME_TOCLIENT) {
        WORD(sa3->sa_atime_sec);
        WORD(sa3->sa_atime_nsec);
    }
    WORD(sa3->sa_mtimetype);
    if (sa3->sa_mtimetype == NFSV3SATTRTIME_TOCLIENT) {
        WORD(sa3->sa_mtime_sec);
        WORD(sa3->sa_mtime_nsec);
    }
    return dp;
}

static void print_sattr3(const struct nfsv3_sattr *sa3, int verbose)
{
    if (sa3->sa_modeset)
        PRINT(" mode %o", sa3->sa_mode);
    if (sa3->sa_uidset)
        PRINT(" uid %u", sa3->sa_uid);
    if (sa3->sa_gidset)
        PRINT(" gid %u", sa3->sa_gid);
    if (verbose > 1) {
        if (sa3->sa_atimetype == NFSV3SATTRTIME_TOCLIENT)
            PRINT(" atime %u.%06u", sa3->sa_atime_sec, sa3->sa_atime_nsec);
        if (sa3->sa_mtimetype == NFSV3SATTRTIME_TOCLIENT)
            PRINT(" mtime %u.%06u", sa3->sa_mtime_sec, sa3->sa_mtime_nsec);
    }
}

// ---------------------------------------------------------------------------
// Address line and requests
// ---------------------------------------------------------------------------
static void print_nfsaddr(const u_char *bp, const char *s, const char *d)
{
    char srcaddr[46], dstaddr[46];

    switch (ip_hdr_version(bp)) {
    case 4:
        snprintf(srcaddr, sizeof(srcaddr), "%s", ipaddr_string(bp + 12));
        snprintf(dstaddr, sizeof(dstaddr), "%s", ipaddr_string(bp + 16));
        break;
    case 6:
        snprintf(srcaddr, sizeof(srcaddr), "%s", ip6addr_string(bp + 8));
        snprintf(dstaddr, sizeof(dstaddr), "%s", ip6addr_string(bp + 24));
        break;
    default:
        snprintf(srcaddr, sizeof(srcaddr), "?");
        snprintf(dstaddr, sizeof(dstaddr), "?");
        break;
    }
    PRINT("%s.%s > %s.%s: ", srcaddr, s, dstaddr, d);
}

// The procedure's arguments, after the credential and the verifier.
static const u_char *parsereq(const u_char *rp, u_int length)
{
    if (!CAPTURED(rp + CB_CRED_LEN, 4))
        return nullptr;
    uint32_t len = BE_U32(rp + CB_CRED_LEN);
    if (len >= length)
        return nullptr;
    const u_char *dp = rp + 32 + round4(len);
    if (!CAPTURED(dp, 8))
        return nullptr;
    len = BE_U32(dp + 4);
    if (len >= length)
        return nullptr;
    dp += 8 + round4(len);
    return CAPTURED(dp, 0) ? dp : nullptr;
}

// Whether a call of this program and version is NFS version 2 or 3 (which
// decides how it and its reply are read); 0 for anything else.
static int nfs_version(uint32_t prog, uint32_t vers)
{
    return prog == NFS_PROGRAM && (vers == 2 || vers == 3) ? (int)vers : 0;
}

static uint32_t nfs_v3proc(uint32_t proc, int v3)
{
    return !v3 && proc < 26 ? nfsv3_procid[proc] : proc;
}

static void print_proc_name(uint32_t proc)
{
    if (proc < sizeof(nfsproc_names) / sizeof(nfsproc_names[0]) && nfsproc_names[proc])
        PRINT("%s", nfsproc_names[proc]);
    else
        PRINT(" proc-%u", proc);
}

static void print_access(uint32_t access)
{
    static const char *const names[] = {"NFS_ACCESS_READ", "NFS_ACCESS_LOOKUP",
                                         "NFS_ACCESS_MODIFY", "NFS_ACCESS_EXTEND",
                                         "NFS_ACCESS_DELETE", "NFS_ACCESS_EXECUTE"};
    if (access & ~0x3fU) {
        PRINT(" %04x", access);
    } else if ((access & 0x3f) == 0x3f) {
        PRINT(" NFS_ACCESS_FULL");
    } else {
        char sep = ' ';
        for (int i = 0; i < 6; i++) {
            if (access & (1U << i)) {
                PRINT("%c%s", sep, names[i]);
                sep = '|';
            }
        }
    }
}

// Words counted from dp; the caller has checked that they were captured.
#define W(n) BE_U32(dp + 4 * (n))

void nfsreq_print_noaddr(const u_char *bp, u_int length, const u_char *bp2)
{
    const u_char *rp = bp;
    const u_char *dp;
    uint32_t proc, vers, prog;
    int v3;
    struct nfsv3_sattr sa3;

    nfserr = 0;
    if (!xid_map_enter(rp, bp2))
        goto trunc;
    prog = BE_U32(rp + CB_PROG);
    vers = BE_U32(rp + CB_VERS);
    proc = BE_U32(rp + CB_PROC);
    if (nfs_version(prog, vers) == 0) {
        PRINT(" prog %u vers %u proc %u", prog, vers, proc);
        return;
    }
    v3 = vers == 3;
    proc = nfs_v3proc(proc, v3);
    print_proc_name(proc);
    if (proc == 0 || proc == NFSPROC_NOOP || proc > 21)
        return;
    if ((dp = parsereq(rp, length)) == nullptr)
        goto trunc;

    switch (proc) {
    case 1:  // getattr
    case 2:  // setattr
    case 5:  // readlink
    case 18: // fsstat
    case 19: // fsinfo
    case 20: // pathconf
        if (parsefh(dp, v3) != nullptr)
            return;
        break;
    case 3:  // lookup
    case 8:  // create
    case 9:  // mkdir
    case 12: // remove
    case 13: // rmdir
        if (parsefhn(dp, v3) != nullptr)
            return;
        break;
    case 4:  // access
        if ((dp = parsefh(dp, v3)) != nullptr && CAPTURED(dp, 4)) {
            print_access(W(0));
            return;
        }
        break;
    case 6:  // read
        if ((dp = parsefh(dp, v3)) == nullptr)
            break;
        if (v3) {
            if (!CAPTURED(dp, 12))
                break;
            PRINT(" %u bytes @ %" PRIu64, W(2), BE_U64(dp));
        } else {
            if (!CAPTURED(dp, 8))
                break;
            PRINT(" %u bytes @ %u", W(1), W(0));
        }
        return;
    case 7:  // write
        if ((dp = parsefh(dp, v3)) == nullptr)
            break;
        if (v3) {
            if (!CAPTURED(dp, 20))
                break;
            PRINT(" %u (%u) bytes @ %" PRIu64, W(4), W(2), BE_U64(dp));
            if (gndo->ndo_vflag)
                PRINT(" <%s>", tok2str(nfsv3_writemodes, nullptr, (int)W(3)));
        } else {
            if (!CAPTURED(dp, 16))
                break;
            PRINT(" %u (%u) bytes @ %u (%u)", W(3), W(2), W(1), W(0));
        }
        return;
    case 10: // symlink
        if ((dp = parsefhn(dp, v3)) == nullptr)
            break;
        PRINT(" ->");
        if (v3 && (dp = parse_sattr3(dp, &sa3)) == nullptr)
            break;
        if (parsefn(dp) == nullptr)
            break;
        if (v3 && gndo->ndo_vflag)
            print_sattr3(&sa3, gndo->ndo_vflag);
        return;
    case 11: { // mknod
        uint32_t type;
        if ((dp = parsefhn(dp, v3)) == nullptr || !CAPTURED(dp, 4))
            break;
        type = W(0);
        dp += 4;
        if ((dp = parse_sattr3(dp, &sa3)) == nullptr)
            break;
        PRINT(" %s", tok2str(type2str, "unk-ft %d", (int)type));
        if (gndo->ndo_vflag) {
            if (type == 3 || type == 4) {
                if (!CAPTURED(dp, 8))
                    break;
                PRINT(" %u/%u", W(0), W(1));
            }
            print_sattr3(&sa3, gndo->ndo_vflag);
        }
        return;
    }
    case 14: // rename
        if ((dp = parsefhn(dp, v3)) == nullptr)
            break;
        PRINT(" ->");
        if (parsefhn(dp, v3) != nullptr)
            return;
        break;
    case 15: // link
        if ((dp = parsefh(dp, v3)) == nullptr)
            break;
        PRINT(" ->");
        if (parsefhn(dp, v3) != nullptr)
            return;
        break;
    case 16: // readdir
        if ((dp = parsefh(dp, v3)) == nullptr)
            break;
        if (v3) {
            if (!CAPTURED(dp, 20))
                break;
            PRINT(" %u bytes @ %" PRId64, W(4), (int64_t)BE_U64(dp));
            if (gndo->ndo_vflag)
                PRINT(" verf %08x%08x", W(2), W(3));
        } else {
            if (!CAPTURED(dp, 8))
                break;
            PRINT(" %u bytes @ %d", W(1), (int)W(0));
        }
        return;
    case 17: // readdirplus
        if ((dp = parsefh(dp, v3)) == nullptr || !CAPTURED(dp, 20))
            break;
        PRINT(" %u bytes @ %" PRId64, W(4), (int64_t)BE_U64(dp));
        if (gndo->ndo_vflag) {
            if (!CAPTURED(dp, 24))
                break;
            PRINT(" max %u verf %08x%08x", W(5), W(2), W(3));
        }
        return;
    case 21: // commit
        if ((dp = parsefh(dp, v3)) == nullptr || !CAPTURED(dp, 12))
            break;
        PRINT(" %u bytes @ %" PRIu64, W(2), BE_U64(dp));
        return;
    default:
        return;
    }
trunc:
    if (!nfserr)
        PRINT(" [|nfs]");
}

void nfsreq_print(const u_char *bp, u_int length, const u_char *bp2)
{
    char srcid[20], dstid[20];

    nfserr = 0;
    if (!CAPTURED(bp, 4)) {
        PRINT(" [|nfs]");
        return;
    }
    snprintf(srcid, sizeof(srcid), "%u", BE_U32(bp));
    if (gndo->ndo_nflag)
        snprintf(dstid, sizeof(dstid), "%u", NFS_PORT);
    else
        snprintf(dstid, sizeof(dstid), "nfs");
    print_nfsaddr(bp2, srcid, dstid);
    PRINT("%d", (int)length);
    nfsreq_print_noaddr(bp, length, bp2);
}

// ---------------------------------------------------------------------------
// Replies
// ---------------------------------------------------------------------------
static const u_char *parsestatus(const u_char *dp, int *er)
{
    uint32_t status;

    WORD(status);
    *er = (int)status;
    if (status != 0) {
        if (!gndo->ndo_qflag)
            PRINT(" ERROR: %s", tok2str(status2str, "unk %d", (int)status));
        nfserr = 1;
    }
    return dp;
}

static const u_char *parsefattr(const u_char *dp, int verbose, int v3)
{
    if (!CAPTURED(dp, 20))
        return nullptr;
    if (verbose) {
        PRINT(" %s %o ids %d/%d", tok2str(type2str, "unk-ft %d ", (int)W(0)), W(1), (int)W(3),
              (int)W(4));
        if (v3) {
            if (!CAPTURED(dp + 20, 8))
                return nullptr;
            PRINT(" sz %" PRIu64, BE_U64(dp + 20));
            if (verbose > 1) {
                if (!CAPTURED(dp, 84))
                    return nullptr;
                PRINT(" nlink %d rdev %d/%d", (int)W(2), (int)W(9), (int)W(10));
                PRINT(" fsid %" PRIx64, BE_U64(dp + 44));
                PRINT(" fileid %" PRIx64, BE_U64(dp + 52));
                PRINT(" a/m/ctime %u.%06u", W(15), W(16));
                PRINT(" %u.%06u", W(17), W(18));
                PRINT(" %u.%06u", W(19), W(20));
            }
        } else {
            if (!CAPTURED(dp + 20, 4))
                return nullptr;
            PRINT(" sz %d", (int)W(5));
            if (verbose > 1) {
                if (!CAPTURED(dp, 68))
                    return nullptr;
                PRINT(" nlink %d rdev %x fsid %x nodeid %x a/m/ctime", (int)W(2), W(7), W(9),
                      W(10));
                PRINT(" %u.%06u", W(11), W(12));
                PRINT(" %u.%06u", W(13), W(14));
                PRINT(" %u.%06u", W(15), W(16));
            }
        }
    }
    return dp + (v3 ? 84 : 68);
}

static const u_char *parseattrstat(const u_char *dp, int verbose, int v3)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (er)
        return dp;
    return parsefattr(dp, verbose, v3);
}

static const u_char *parsediropres(const u_char *dp)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (er)
        return dp;
    if ((dp = parsefh(dp, 0)) == nullptr)
        return nullptr;
    return parsefattr(dp, gndo->ndo_vflag, 0);
}

static const u_char *parse_post_op_attr(const u_char *dp, int verbose)
{
    uint32_t follows;

    WORD(follows);
    if (follows == 0)
        return dp;
    if (verbose)
        return parsefattr(dp, verbose, 1);
    return CAPTURED(dp, 84) ? dp + 84 : nullptr;
}

static const u_char *parselinkres(const u_char *dp, int v3)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (er)
        return dp;
    if (v3 && (dp = parse_post_op_attr(dp, gndo->ndo_vflag)) == nullptr)
        return nullptr;
    PRINT(" ");
    return parsefn(dp);
}

static const u_char *parsestatfs(const u_char *dp, int v3)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (!v3 && er)
        return dp;
    if (gndo->ndo_qflag)
        return dp;
    if (v3) {
        if (gndo->ndo_vflag)
            PRINT(" POST:");
        if ((dp = parse_post_op_attr(dp, gndo->ndo_vflag)) == nullptr)
            return nullptr;
        if (er)
            return dp;
    }
    if (!CAPTURED(dp, v3 ? 52 : 20))
        return nullptr;
    if (v3) {
        PRINT(" tbytes %" PRIu64 " fbytes %" PRIu64 " abytes %" PRIu64, BE_U64(dp),
              BE_U64(dp + 8), BE_U64(dp + 16));
        if (gndo->ndo_vflag)
            PRINT(" tfiles %" PRIu64 " ffiles %" PRIu64 " afiles %" PRIu64 " invar %u",
                  BE_U64(dp + 24), BE_U64(dp + 32), BE_U64(dp + 40), BE_U32(dp + 48));
        return dp + 52;
    }
    PRINT(" tsize %d bsize %d blocks %d bfree %d bavail %d", (int)W(0), (int)W(1), (int)W(2),
          (int)W(3), (int)W(4));
    return dp + 20;
}

static const u_char *parserddires(const u_char *dp)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (er || gndo->ndo_qflag)
        return dp;
    if (!CAPTURED(dp, 12))
        return nullptr;
    PRINT(" offset %x size %d ", W(0), (int)W(1));
    if (W(2))
        PRINT(" eof");
    return dp + 12;
}

static const u_char *parse_wcc_attr(const u_char *dp)
{
    PRINT(" sz %" PRIu64, BE_U64(dp));
    PRINT(" mtime %u.%06u ctime %u.%06u", W(2), W(3), W(4), W(5));
    return dp + 24;
}

static const u_char *parse_pre_op_attr(const u_char *dp, int verbose)
{
    uint32_t follows;

    WORD(follows);
    if (follows == 0)
        return dp;
    if (!CAPTURED(dp, 24))
        return nullptr;
    if (verbose > 1)
        return parse_wcc_attr(dp);
    return dp + 24;
}

static const u_char *parse_wcc_data(const u_char *dp, int verbose)
{
    if (verbose > 1)
        PRINT(" PRE:");
    if ((dp = parse_pre_op_attr(dp, verbose)) == nullptr)
        return nullptr;
    if (verbose)
        PRINT(" POST:");
    return parse_post_op_attr(dp, verbose);
}

static const u_char *parsecreateopres(const u_char *dp, int verbose)
{
    int er;
    uint32_t follows;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (er)
        return parse_wcc_data(dp, verbose);
    WORD(follows);
    if (follows == 0)
        return dp;
    if ((dp = parsefh(dp, 1)) == nullptr)
        return nullptr;
    if (verbose == 0)
        return dp;
    if ((dp = parse_post_op_attr(dp, verbose)) == nullptr)
        return nullptr;
    if (gndo->ndo_vflag > 1) {
        PRINT(" dir attr:");
        dp = parse_wcc_data(dp, verbose);
    }
    return dp;
}

static const u_char *parsewccres(const u_char *dp, int verbose)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    return parse_wcc_data(dp, verbose);
}

static const u_char *parsev3rddirres(const u_char *dp, int verbose)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (gndo->ndo_vflag)
        PRINT(" POST:");
    if ((dp = parse_post_op_attr(dp, verbose)) == nullptr)
        return nullptr;
    if (er)
        return dp;
    if (gndo->ndo_vflag) {
        if (!CAPTURED(dp, 8))
            return nullptr;
        PRINT(" verf %08x%08x", W(0), W(1));
        dp += 8;
    }
    return dp;
}

static const u_char *parsefsinfo(const u_char *dp)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (gndo->ndo_vflag)
        PRINT(" POST:");
    if ((dp = parse_post_op_attr(dp, gndo->ndo_vflag)) == nullptr)
        return nullptr;
    if (er)
        return dp;
    if (!CAPTURED(dp, 48))
        return nullptr;
    PRINT(" rtmax %u rtpref %u wtmax %u wtpref %u dtpref %u", W(0), W(1), W(3), W(4), W(6));
    if (gndo->ndo_vflag) {
        PRINT(" rtmult %u wtmult %u maxfsz %" PRIu64, W(2), W(5), BE_U64(dp + 28));
        PRINT(" delta %u.%06u ", W(9), W(10));
    }
    return dp + 48;
}

static const u_char *parsepathconf(const u_char *dp)
{
    int er;

    if ((dp = parsestatus(dp, &er)) == nullptr)
        return nullptr;
    if (gndo->ndo_vflag)
        PRINT(" POST:");
    if ((dp = parse_post_op_attr(dp, gndo->ndo_vflag)) == nullptr)
        return nullptr;
    if (er)
        return dp;
    if (!CAPTURED(dp, 24))
        return nullptr;
    PRINT(" linkmax %u namemax %u %s %s %s %s", W(0), W(1), W(2) ? "notrunc" : "",
          W(3) ? "chownres" : "", W(4) ? "igncase" : "", W(5) ? "keepcase" : "");
    return dp + 24;
}

// The accept status of an accepted reply, which follows the verifier; null
// when it is not captured or the verifier can't be in the message.
static const u_char *reply_accept_stat(const u_char *rp, u_int length)
{
    if (!CAPTURED(rp + 16, 4))
        return nullptr;
    uint32_t vlen = BE_U32(rp + 16);
    if (vlen >= length)
        return nullptr;
    const u_char *ap = rp + 20 + round4(vlen);
    return CAPTURED(ap, 4) ? ap : nullptr;
}

// The results of an accepted reply, after its accept status; null when the
// status is missing or is a failure, which is printed and stands for the
// truncation marker.
static const u_char *parserep(const u_char *rp, u_int length)
{
    const u_char *ap = reply_accept_stat(rp, length);
    if (ap == nullptr)
        return nullptr;
    uint32_t astat = BE_U32(ap);
    if (astat == 0)
        return ap + 4;
    PRINT(" %s", tok2str(accept_stat2str, "ar_stat %d", (int)astat));
    nfserr = 1;
    return nullptr;
}

// Decodes the results of a reply to a recorded call.
static void interp_reply(const u_char *rp, u_int length, uint32_t proc, uint32_t vers)
{
    int v3 = vers == 3;
    int level = gndo->ndo_vflag;
    int er;
    const u_char *dp;

    proc = nfs_v3proc(proc, v3);
    print_proc_name(proc);
    if (proc == 0 || proc == NFSPROC_NOOP || proc > 21)
        return;
    if ((dp = parserep(rp, length)) == nullptr)
        goto trunc;

    switch (proc) {
    case 1: // getattr
        if (parseattrstat(dp, !gndo->ndo_qflag, v3) != nullptr)
            return;
        break;
    case 2: // setattr
        if (v3 ? parsewccres(dp, level) != nullptr : parseattrstat(dp, !gndo->ndo_qflag, 0) != nullptr)
            return;
        break;
    case 3: // lookup
        if (!v3) {
            if (parsediropres(dp) != nullptr)
                return;
            break;
        }
        if ((dp = parsestatus(dp, &er)) == nullptr)
            break;
        if (er) {
            if (level > 1) {
                PRINT(" post dattr:");
                dp = parse_post_op_attr(dp, level);
            }
        } else {
            if ((dp = parsefh(dp, 1)) == nullptr || (dp = parse_post_op_attr(dp, level)) == nullptr)
                break;
            if (level > 1) {
                PRINT(" post dattr:");
                dp = parse_post_op_attr(dp, level);
            }
        }
        if (dp != nullptr)
            return;
        break;
    case 4: // access
        if ((dp = parsestatus(dp, &er)) == nullptr)
            break;
        if (level)
            PRINT(" attr:");
        if ((dp = parse_post_op_attr(dp, level)) == nullptr)
            break;
        if (!er) {
            if (!CAPTURED(dp, 4))
                break;
            PRINT(" c %04x", W(0));
        }
        return;
    case 5: // readlink
        if (parselinkres(dp, v3) != nullptr)
            return;
        break;
    case 6: // read
        if (!v3) {
            if (parseattrstat(dp, level, 0) != nullptr)
                return;
            break;
        }
        if ((dp = parsestatus(dp, &er)) == nullptr || (dp = parse_post_op_attr(dp, level)) == nullptr)
            break;
        if (er)
            return;
        if (level) {
            if (!CAPTURED(dp, 8))
                break;
            PRINT(" %u bytes", W(0));
            if (W(1))
                PRINT(" EOF");
        }
        return;
    case 7: // write
        if (!v3) {
            if (parseattrstat(dp, level, 0) != nullptr)
                return;
            break;
        }
        if ((dp = parsestatus(dp, &er)) == nullptr || (dp = parse_wcc_data(dp, level)) == nullptr)
            break;
        if (er)
            return;
        if (level) {
            if (!CAPTURED(dp, 4))
                break;
            PRINT(" %u bytes", W(0));
            if (level > 1) {
                if (!CAPTURED(dp, 8))
                    break;
                PRINT(" <%s>", tok2str(nfsv3_writemodes, nullptr, (int)W(1)));
            }
        }
        return;
    case 8:  // create
    case 9:  // mkdir
        if (v3 ? parsecreateopres(dp, level) != nullptr : parsediropres(dp) != nullptr)
            return;
        break;
    case 10: // symlink
    case 11: // mknod
        if (v3 ? parsecreateopres(dp, level) != nullptr : parsestatus(dp, &er) != nullptr)
            return;
        break;
    case 12: // remove
    case 13: // rmdir
        if (v3 ? parsewccres(dp, level) != nullptr : parsestatus(dp, &er) != nullptr)
            return;
        break;
    case 14: // rename
        if ((dp = parsestatus(dp, &er)) == nullptr)
            break;
        if (v3 && level) {
            PRINT(" from:");
            if ((dp = parse_wcc_data(dp, level)) == nullptr)
                break;
            PRINT(" to:");
            if ((dp = parse_wcc_data(dp, level)) == nullptr)
                break;
        }
        return;
    case 15: // link
        if ((dp = parsestatus(dp, &er)) == nullptr)
            break;
        if (v3 && level) {
            PRINT(" file POST:");
            if ((dp = parse_post_op_attr(dp, level)) == nullptr)
                break;
            PRINT(" dir:");
            if ((dp = parse_wcc_data(dp, level)) == nullptr)
                break;
        }
        return;
    case 16: // readdir
        if (v3 ? parsev3rddirres(dp, level) != nullptr : parserddires(dp) != nullptr)
            return;
        break;
    case 17: // readdirplus
        if (parsev3rddirres(dp, level) != nullptr)
            return;
        break;
    case 18: // fsstat
        if (parsestatfs(dp, v3) != nullptr)
            return;
        break;
    case 19: // fsinfo
        if (parsefsinfo(dp) != nullptr)
            return;
        break;
    case 20: // pathconf
        if (parsepathconf(dp) != nullptr)
            return;
        break;
    case 21: // commit
        if (parsewccres(dp, level) != nullptr)
            return;
        break;
    default:
        return;
    }
trunc:
    if (!nfserr)
        PRINT(" [|nfs]");
}

// For a reply whose results are not decoded: the results can't be read, but
// a failed call is still not shown as a success. Nothing is printed when the
// accept status is not captured.
static void print_failed_accept_stat(const u_char *rp, u_int length)
{
    const u_char *ap = reply_accept_stat(rp, length);
    if (ap != nullptr && BE_U32(ap) != 0)
        PRINT(" %s", tok2str(accept_stat2str, "ar_stat %d", (int)BE_U32(ap)));
}

static const char *const auth_stat_text[] = {
    "OK",
    "Bogus Credentials (seal broken)",
    "Rejected Credentials (client should begin new session)",
    "Bogus Verifier (seal broken)",
    "Verifier expired or was replayed",
    "Credentials are too weak",
    "Bogus response verifier",
    "Unknown failure",
};

void nfsreply_print_noaddr(const u_char *bp, u_int length, const u_char *bp2)
{
    const u_char *rp = bp;
    uint32_t prog = 0, proc = 0, vers = 0;

    nfserr = 0;
    if (!CAPTURED(rp + RP_STAT, 4))
        goto trunc;
    switch (BE_U32(rp + RP_STAT)) {
    case 0:
        PRINT("reply ok %u", length);
        if (xid_map_find(rp, bp2, &prog, &proc, &vers) != 0) {
            print_failed_accept_stat(rp, length);
            return;
        }
        if (nfs_version(prog, vers) == 0) {
            PRINT(" prog %u vers %u proc %u", prog, vers, proc);
            print_failed_accept_stat(rp, length);
            return;
        }
        interp_reply(rp, length, proc, vers);
        return;
    case 1:
        PRINT("reply ERR %u: ", length);
        if (!CAPTURED(rp + 12, 4))
            goto trunc;
        switch (BE_U32(rp + 12)) {
        case 0:
            if (!CAPTURED(rp + 16, 8))
                goto trunc;
            PRINT("RPC Version mismatch (%u-%u)", BE_U32(rp + 16), BE_U32(rp + 20));
            break;
        case 1: {
            if (!CAPTURED(rp + 16, 4))
                goto trunc;
            uint32_t why = BE_U32(rp + 16);
            PRINT("Auth ");
            if (why < sizeof(auth_stat_text) / sizeof(auth_stat_text[0]))
                PRINT("%s", auth_stat_text[why]);
            else
                PRINT("Invalid failure code %u", why);
            break;
        }
        default:
            PRINT("Unknown reason for rejecting rpc message %u", BE_U32(rp + 12));
            break;
        }
        return;
    default:
        PRINT("reply Unknown rpc response code=%u %u", BE_U32(rp + RP_STAT), length);
        return;
    }
trunc:
    if (!nfserr)
        PRINT(" [|nfs]");
}

void nfsreply_print(const u_char *bp, u_int length, const u_char *bp2)
{
    char srcid[20], dstid[20];

    nfserr = 0;
    if (!CAPTURED(bp, 4)) {
        PRINT(" [|nfs]");
        return;
    }
    if (gndo->ndo_nflag)
        snprintf(srcid, sizeof(srcid), "%u", NFS_PORT);
    else
        snprintf(srcid, sizeof(srcid), "nfs");
    snprintf(dstid, sizeof(dstid), "%u", BE_U32(bp));
    print_nfsaddr(bp2, srcid, dstid);
    nfsreply_print_noaddr(bp, length, bp2);
}
