// SMB messages: the header, the status, and each command's parameter words
// and data bytes through the field descriptors, following AndX chains; the
// negotiate, session set-up, locking and transaction commands have printers
// of their own.
#include <stdio.h>
#include <string.h>

#include "interface.h"
#include "rpc/smb.h"

#define FLG_CHAIN (1 << 1)

// 1 while the message being printed is a request; non-zero when its strings
// are Unicode.
static int request;
static int unicodestr;

typedef void (*smb_cmd_fn)(const u_char *words, const u_char *data, const u_char *buf, const u_char *maxbuf);
typedef void (*smb_trans2_fn)(const u_char *param, const u_char *data, int pcnt, int dcnt);

struct smbdescript {
    const char *req_f1, *req_f2, *rep_f1, *rep_f2;
    smb_cmd_fn fn;
};
struct smbdescriptint {
    const char *req_f1, *req_f2, *rep_f1, *rep_f2;
    smb_trans2_fn fn;
};
struct smbfns {
    int id;
    const char *name;
    int flags;
    smbdescript descript;
};
struct smbfnsint {
    int id;
    const char *name;
    int flags;
    smbdescriptint descript;
};

static const u_char *smb_min(const u_char *a, const u_char *b) { return (uintptr_t)a < (uintptr_t)b ? a : b; }
// Bytes from p to end, 0 when end is not after p.
static int smb_diff(const u_char *end, const u_char *p)
{
    return (uintptr_t)end > (uintptr_t)p ? (int)((uintptr_t)end - (uintptr_t)p) : 0;
}
static const u_char *smb_fdata_v(const u_char *buf, const char *fmt, const u_char *maxbuf)
{
    return smb_fdata(buf, fmt, maxbuf, unicodestr);
}

static const smbfns *smbfind(int id, const smbfns *table)
{
    for (int i = 0; table[i].name; i++)
        if (table[i].id == id)
            return &table[i];
    return &table[0];
}
// A TRANS2 subcommand missing from the table is named by its number and
// decoded by no row's descriptors.
static char trans2_unknown_name[32];
static const smbfnsint trans2_unknown = {-1, trans2_unknown_name, 0, {nullptr, nullptr, nullptr, nullptr, nullptr}};

static const smbfnsint *smbfindint(int id, const smbfnsint *table)
{
    for (int i = 0; table[i].name; i++)
        if (table[i].id == id)
            return &table[i];
    snprintf(trans2_unknown_name, sizeof(trans2_unknown_name), "TRANSACT2_UNKNOWN(0x%X)", (unsigned)id & 0xFFFF);
    return &trans2_unknown;
}

// ---------------------------------------------------------------------------
// TRANS2
// ---------------------------------------------------------------------------

static void trans2_findfirst(const u_char *param, const u_char *data, int pcnt, int dcnt)
{
    const char *fmt;
    if (request)
        fmt = "Attribute=[A]\nSearchCount=[d]\nFlags=[w]\nLevel=[dP4]\nFile=[S]\n";
    else
        fmt = "Handle=[w]\nCount=[d]\nEOS=[w]\nEoffset=[d]\nLastNameOfs=[w]\n";
    smb_fdata_v(param, fmt, param + pcnt);
    if (dcnt) {
        PRINT("data:\n");
        print_data(data, dcnt);
    }
}

static void trans2_qfsinfo(const u_char *param, const u_char *data, int pcnt, int dcnt)
{
    // The level of the last request, whatever connection it came from.
    static int level = 0;
    if (request) {
        NEED(param, 2);
        level = LE_U16(param);
        smb_fdata_v(param, "InfoLevel=[d]\n", param + pcnt);
    } else {
        const char *fmt;
        switch (level) {
        case 1:
            fmt = "idFileSystem=[W]\nSectorUnit=[D]\nUnit=[D]\nAvail=[D]\nSectorSize=[d]\n";
            break;
        case 2:
            fmt = "CreationTime=[T2]VolNameLength=[lb]\nVolumeLabel=[c]\n";
            break;
        case 0x105:
            fmt = "Capabilities=[W]\nMaxFileLen=[D]\nVolNameLen=[lD]\nVolume=[C]\n";
            break;
        default:
            fmt = "UnknownLevel\n";
            break;
        }
        smb_fdata_v(data, fmt, data + dcnt);
    }
    if (dcnt) {
        PRINT("data:\n");
        print_data(data, dcnt);
    }
    return;
trunc:
    PRINT("[|SMB]");
}

static const smbfnsint trans2_fns[] = {
    {0, "TRANSACT2_OPEN", 0,
     {"Flags2=[w]\nMode=[w]\nSearchAttrib=[A]\nAttrib=[A]\nTime=[T2]\nOFun=[w]\nSize=[D]\nRes=([w, w, w, w, w])\nPath=[S]",
      nullptr,
      "Handle=[d]\nAttrib=[A]\nTime=[T2]\nSize=[D]\nAccess=[w]\nType=[w]\nState=[w]\nAction=[w]\nInode=[W]\nOffErr=[d]\n|EALength=[d]\n",
      nullptr, nullptr}},
    {1, "TRANSACT2_FINDFIRST", 0, {nullptr, nullptr, nullptr, nullptr, trans2_findfirst}},
    {2, "TRANSACT2_FINDNEXT", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {3, "TRANSACT2_QFSINFO", 0, {nullptr, nullptr, nullptr, nullptr, trans2_qfsinfo}},
    {4, "TRANSACT2_SETFSINFO", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {5, "TRANSACT2_QPATHINFO", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {6, "TRANSACT2_SETPATHINFO", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {7, "TRANSACT2_QFILEINFO", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {8, "TRANSACT2_SETFILEINFO", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {9, "TRANSACT2_FSCTL", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {10, "TRANSACT2_IOCTL", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {11, "TRANSACT2_FINDNOTIFYFIRST", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {12, "TRANSACT2_FINDNOTIFYNEXT", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {13, "TRANSACT2_MKDIR", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {-1, nullptr, 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
};

static void print_trans2(const u_char *words, const u_char *dat, const u_char *buf, const u_char *maxbuf)
{
    // The subcommand of the last request, whatever connection it came from.
    static const smbfnsint *fn = &trans2_fns[0];
    const u_char *w = words + 1;
    const u_char *data, *param;
    const char *f1, *f2;
    int pcnt, dcnt;

    NEED(words, 1);
    if (request) {
        NEED(w, 30);
        pcnt = LE_U16(w + 9 * 2);
        param = buf + LE_U16(w + 10 * 2);
        dcnt = LE_U16(w + 11 * 2);
        data = buf + LE_U16(w + 12 * 2);
        fn = smbfindint(LE_U16(w + 14 * 2), trans2_fns);
    } else {
        if (words[0] == 0) {
            PRINT("%s\n", fn->name);
            PRINT("Trans2Interim\n");
            return;
        }
        NEED(w, 16);
        pcnt = LE_U16(w + 3 * 2);
        param = buf + LE_U16(w + 4 * 2);
        dcnt = LE_U16(w + 6 * 2);
        data = buf + LE_U16(w + 7 * 2);
    }

    PRINT("%s param_length=%d data_length=%d\n", fn->name, pcnt, dcnt);

    if (request) {
        if (words[0] == 8) {
            smb_fdata_v(w,
                        "Trans2Secondary\nTotParam=[d]\nTotData=[d]\nParamCnt=[d]\nParamOff=[d]\nParamDisp=[d]\nDataCnt=[d]\nDataOff=[d]\nDataDisp=[d]\nHandle=[d]\n",
                        maxbuf);
            return;
        }
        smb_fdata_v(w,
                    "TotParam=[d]\nTotData=[d]\nMaxParam=[d]\nMaxData=[d]\nMaxSetup=[b][P1]\nFlags=[w]\nTimeOut=[D]\nRes1=[w]\nParamCnt=[d]\nParamOff=[d]\nDataCnt=[d]\nDataOff=[d]\nSetupCnt=[b][P1]\n",
                    w + 14 * 2);
        f1 = fn->descript.req_f1;
        f2 = fn->descript.req_f2;
    } else {
        smb_fdata_v(w,
                    "TotParam=[d]\nTotData=[d]\nRes1=[w]\nParamCnt=[d]\nParamOff=[d]\nParamDisp[d]\nDataCnt=[d]\nDataOff=[d]\nDataDisp=[d]\nSetupCnt=[b][P1]\n",
                    w + 10 * 2);
        f1 = fn->descript.rep_f1;
        f2 = fn->descript.rep_f2;
    }

    NEED(dat, 2);
    PRINT("smb_bcc=%u\n", LE_U16(dat));
    if (fn->descript.fn)
        (*fn->descript.fn)(param, data, pcnt, dcnt);
    else {
        smb_fdata_v(param, f1 ? f1 : "Parameters=\n", param + pcnt);
        smb_fdata_v(data, f2 ? f2 : "Data=\n", data + dcnt);
    }
    return;
trunc:
    PRINT("[|SMB]");
}

// ---------------------------------------------------------------------------
// TRANS, with the browser and LANMAN pipe sub-printers
// ---------------------------------------------------------------------------

static void print_browse(const u_char *param, int paramlen, const u_char *data, int datalen)
{
    const u_char *maxbuf = data + datalen;
    const char *fmt;

    NEED(data, 1);
    smb_fdata_v(param, "BROWSE PACKET\n|Param ", param + paramlen);
    switch (data[0]) {
    case 0xF:
        fmt = "BROWSE PACKET:\nType=[B] (LocalMasterAnnouncement)\nUpdateCount=[w]\nRes1=[B]\nAnnounceInterval=[d]\nName=[n2]\nMajorVersion=[B]\nMinorVersion=[B]\nServerType=[W]\nElectionVersion=[w]\nBrowserConstant=[w]\n";
        break;
    case 0x1:
        fmt = "BROWSE PACKET:\nType=[B] (HostAnnouncement)\nUpdateCount=[w]\nRes1=[B]\nAnnounceInterval=[d]\nName=[n2]\nMajorVersion=[B]\nMinorVersion=[B]\nServerType=[W]\nElectionVersion=[w]\nBrowserConstant=[w]\n";
        break;
    case 0x2:
        fmt = "BROWSE PACKET:\nType=[B] (AnnouncementRequest)\nFlags=[B]\nReplySystemName=[S]\n";
        break;
    case 0xc:
        fmt = "BROWSE PACKET:\nType=[B] (WorkgroupAnnouncement)\nUpdateCount=[w]\nRes1=[B]\nAnnounceInterval=[d]\nName=[n2]\nMajorVersion=[B]\nMinorVersion=[B]\nServerType=[W]\nCommentPointer=[W]\nServerName=[S]\n";
        break;
    case 0x8:
        fmt = "BROWSE PACKET:\nType=[B] (ElectionFrame)\nElectionVersion=[B]\nOSSummary=[W]\nUptime=[(W, W)]\nServerName=[S]\n";
        break;
    case 0xb:
        fmt = "BROWSE PACKET:\nType=[B] (BecomeBackupBrowser)\nName=[S]\n";
        break;
    case 0x9:
        fmt = "BROWSE PACKET:\nType=[B] (GetBackupList)\nListCount?=[B]\nToken=[W]\n";
        break;
    case 0xa:
        fmt = "BROWSE PACKET:\nType=[B] (BackupListResponse)\nServerCount?=[B]\nToken=[W]\n*Name=[S]\n";
        break;
    case 0xd:
        fmt = "BROWSE PACKET:\nType=[B] (MasterAnnouncement)\nMasterName=[S]\n";
        break;
    case 0xe:
        fmt = "BROWSE PACKET:\nType=[B] (ResetBrowser)\nOptions=[B]\n";
        break;
    default:
        fmt = "Unknown Browser Frame ";
        break;
    }
    smb_fdata_v(data, fmt, maxbuf);
    return;
trunc:
    PRINT("[|SMB]");
}

static void print_ipc(const u_char *param, int paramlen, const u_char *data, int datalen)
{
    if (paramlen)
        smb_fdata_v(param, "Command=[w]\nStr1=[S]\nStr2=[S]\n", param + paramlen);
    if (datalen)
        smb_fdata_v(data, "IPC ", data + datalen);
}

// Whether the single-byte text at p, within the capture, is name.
static bool trans_name_is(const u_char *p, const char *name)
{
    size_t n = strlen(name) + 1;
    return CAPTURED(p, n) && memcmp(p, name, n) == 0;
}

static void print_trans(const u_char *words, const u_char *data1, const u_char *buf, const u_char *maxbuf)
{
    const u_char *w = words + 1;
    const char *f1, *f2;
    const u_char *data, *param;
    int datalen, paramlen;

    NEED(words, 1);
    if (request) {
        NEED(w, 26);
        paramlen = LE_U16(w + 9 * 2);
        param = buf + LE_U16(w + 10 * 2);
        datalen = LE_U16(w + 11 * 2);
        data = buf + LE_U16(w + 12 * 2);
        f1 = "TotParamCnt=[d] \nTotDataCnt=[d] \nMaxParmCnt=[d] \nMaxDataCnt=[d]\nMaxSCnt=[d] \nTransFlags=[w] \nRes1=[w] \nRes2=[w] \nRes3=[w]\nParamCnt=[d] \nParamOff=[d] \nDataCnt=[d] \nDataOff=[d] \nSUCnt=[d]\n";
        f2 = "|Name=[S]\n";
    } else {
        NEED(w, 16);
        paramlen = LE_U16(w + 3 * 2);
        param = buf + LE_U16(w + 4 * 2);
        datalen = LE_U16(w + 6 * 2);
        data = buf + LE_U16(w + 7 * 2);
        f1 = "TotParamCnt=[d] \nTotDataCnt=[d] \nRes1=[d]\nParamCnt=[d] \nParamOff=[d] \nRes2=[d] \nDataCnt=[d] \nDataOff=[d] \nRes3=[d]\nLsetup=[d]\n";
        f2 = "|Unknown ";
    }

    smb_fdata_v(w, f1, smb_min(w + 2 * words[0], maxbuf));

    NEED(data1, 2);
    {
        u_int bcc = LE_U16(data1);
        PRINT("smb_bcc=%u\n", bcc);
        if (bcc == 0)
            return;
    }
    {
        // The name's region ends before the parameters and data, at the
        // earliest where it starts.
        const u_char *name = data1 + 2;
        int room = smb_diff(maxbuf, name);
        const u_char *name_end = room > paramlen + datalen ? name + (room - paramlen - datalen) : name;
        smb_fdata_v(name, f2, name_end);

        if (trans_name_is(name, "\\MAILSLOT\\BROWSE")) {
            print_browse(param, paramlen, data, datalen);
            return;
        }
        if (trans_name_is(name, "\\PIPE\\LANMAN")) {
            print_ipc(param, paramlen, data, datalen);
            return;
        }
    }
    if (paramlen)
        smb_fdata_v(param, "|Param ", smb_min(param + paramlen, maxbuf));
    if (datalen)
        smb_fdata_v(data, "|Data ", smb_min(data + datalen, maxbuf));
    return;
trunc:
    PRINT("[|SMB]");
}

// ---------------------------------------------------------------------------
// Negotiate, session set-up, locking
// ---------------------------------------------------------------------------

// The common tail: words by f1 (else dumped), then the byte count and the
// bytes by f2 (else dumped).
static void print_words_and_bytes(const u_char *words, const u_char *data, const u_char *maxbuf, const char *f1,
                                  const char *f2)
{
    u_int wct = words[0];
    if (f1)
        smb_fdata_v(words + 1, f1, smb_min(words + 1 + wct * 2, maxbuf));
    else
        print_data(words + 1, (int)wct * 2 < smb_diff(maxbuf, words + 1) ? (int)wct * 2 : smb_diff(maxbuf, words + 1));

    NEED(data, 2);
    {
        u_int bcc = LE_U16(data);
        PRINT("smb_bcc=%u\n", bcc);
        if (bcc > 0) {
            if (f2)
                smb_fdata_v(data + 2, f2, smb_min(data + 2 + bcc, maxbuf));
            else
                print_data(data + 2, (int)bcc < smb_diff(maxbuf, data + 2) ? (int)bcc : smb_diff(maxbuf, data + 2));
        }
    }
    return;
trunc:
    PRINT("[|SMB]");
}

static void print_negprot(const u_char *words, const u_char *data, const u_char *, const u_char *maxbuf)
{
    const char *f1 = nullptr, *f2 = nullptr;
    NEED(words, 1);
    if (request)
        f2 = "*|Dialect=[Y]\n";
    else {
        switch (words[0]) {
        case 1:
            f1 = "Core Protocol\nDialectIndex=[d]";
            break;
        case 17:
            f1 = "NT1 Protocol\nDialectIndex=[d]\nSecMode=[B]\nMaxMux=[d]\nNumVcs=[d]\nMaxBuffer=[D]\nRawSize=[D]\nSessionKey=[W]\nCapabilities=[W]\nServerTime=[T3]TimeZone=[d]\nCryptKey=";
            break;
        case 13:
            f1 = "Coreplus/Lanman1/Lanman2 Protocol\nDialectIndex=[d]\nSecMode=[w]\nMaxXMit=[d]\nMaxMux=[d]\nMaxVcs=[d]\nBlkMode=[w]\nSessionKey=[W]\nServerTime=[T1]TimeZone=[d]\nRes=[W]\nCryptKey=";
            break;
        }
    }
    print_words_and_bytes(words, data, maxbuf, f1, f2);
    return;
trunc:
    PRINT("[|SMB]");
}

static void print_sesssetup(const u_char *words, const u_char *data, const u_char *, const u_char *maxbuf)
{
    const char *f1 = nullptr, *f2 = nullptr;
    NEED(words, 1);
    if (request) {
        if (words[0] == 10)
            f1 = "Com2=[w]\nOff2=[d]\nBufSize=[d]\nMpxMax=[d]\nVcNum=[d]\nSessionKey=[W]\nPassLen=[d]\nCryptLen=[d]\nCryptOff=[d]\nPass&Name=\n";
        else
            f1 = "Com2=[B]\nRes1=[B]\nOff2=[d]\nMaxBuffer=[d]\nMaxMpx=[d]\nVcNumber=[d]\nSessionKey=[W]\nCaseInsensitivePasswordLength=[d]\nCaseSensitivePasswordLength=[d]\nRes=[W]\nCapabilities=[W]\nPass1&Pass2&Account&Domain&OS&LanMan=\n";
    } else {
        if (words[0] == 3)
            f1 = "Com2=[w]\nOff2=[d]\nAction=[w]\n";
        else if (words[0] == 13) {
            f1 = "Com2=[B]\nRes=[B]\nOff2=[d]\nAction=[w]\n";
            f2 = "NativeOS=[S]\nNativeLanMan=[S]\nPrimaryDomain=[S]\n";
        }
    }
    print_words_and_bytes(words, data, maxbuf, f1, f2);
    return;
trunc:
    PRINT("[|SMB]");
}

static void print_lockingandx(const u_char *words, const u_char *data, const u_char *, const u_char *maxbuf)
{
    const char *f1, *f2 = nullptr;
    NEED(words, 1);
    if (request) {
        f1 = "Com2=[w]\nOff2=[d]\nHandle=[d]\nLockType=[w]\nTimeOut=[D]\nUnlockCount=[d]\nLockCount=[d]\n";
        NEED(words + 7, 1);
        if (words[7] & 0x10)
            f2 = "*Process=[d]\n[P2]Offset=[M]\nLength=[M]\n";
        else
            f2 = "*Process=[d]\nOffset=[D]\nLength=[D]\n";
    } else
        f1 = "Com2=[w]\nOff2=[d]\n";

    if (words[0])
        smb_fdata_v(words + 1, f1, smb_min(data, maxbuf));
    NEED(data, 2);
    {
        u_int bcc = LE_U16(data);
        PRINT("smb_bcc=%u\n", bcc);
        if (bcc > 0) {
            if (f2)
                smb_fdata_v(data + 2, f2, smb_min(data + 2 + bcc, maxbuf));
            else
                print_data(data + 2, (int)bcc < smb_diff(maxbuf, data + 2) ? (int)bcc : smb_diff(maxbuf, data + 2));
        }
    }
    return;
trunc:
    PRINT("[|SMB]");
}

// ---------------------------------------------------------------------------
// The command table, searched in order; the first row is the fallback.
// ---------------------------------------------------------------------------
static const smbfns smb_fns[] = {
    {-1, "SMBunknown", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x70, "SMBtcon", 0, {nullptr, "Path=[Z]\nPassword=[Z]\nDevice=[Z]\n", "MaxXmit=[d]\nTreeId=[d]\n", nullptr, nullptr}},
    {0x71, "SMBtdis", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x11, "SMBexit", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x27, "SMBioctl", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x2B, "SMBecho", 0, {"ReverbCount=[d]\n", nullptr, "SequenceNum=[d]\n", nullptr, nullptr}},
    {0x74, "SMBulogoffX", FLG_CHAIN, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x08, "SMBgetatr", 0, {nullptr, "Path=[Z]\n", "Attribute=[A]\nTime=[T2]Size=[D]\nRes=([w,w,w,w,w])\n", nullptr, nullptr}},
    {0x09, "SMBsetatr", 0, {"Attribute=[A]\nTime=[T2]Res=([w,w,w,w,w])\n", "Path=[Z]\n", nullptr, nullptr, nullptr}},
    {0x10, "SMBchkpth", 0, {nullptr, "Path=[Z]\n", nullptr, nullptr, nullptr}},
    {0x81, "SMBsearch", 0, {"Count=[d]\nAttrib=[A]\n", "Path=[Z]\nBlkType=[B]\nBlkLen=[d]\n|Res1=[B]\nMask=[s11]\nSrv1=[B]\nDirIndex=[d]\nSrv2=[w]\nRes2=[W]\n", "Count=[d]\n", "BlkType=[B]\nBlkLen=[d]\n*\nRes1=[B]\nMask=[s11]\nSrv1=[B]\nDirIndex=[d]\nSrv2=[w]\nRes2=[W]\nAttrib=[a]\nTime=[T1]Size=[D]\nName=[s13]\n", nullptr}},
    {0x02, "SMBopen", 0, {"Mode=[w]\nAttribute=[A]\n", "Path=[Z]\n", "Handle=[d]\nOAttrib=[A]\nTime=[T2]Size=[D]\nAccess=[w]\n", nullptr, nullptr}},
    {0x03, "SMBcreate", 0, {"Attrib=[A]\nTime=[T2]", "Path=[Z]\n", "Handle=[d]\n", nullptr, nullptr}},
    {0x0F, "SMBmknew", 0, {"Attrib=[A]\nTime=[T2]", "Path=[Z]\n", "Handle=[d]\n", nullptr, nullptr}},
    {0x06, "SMBunlink", 0, {"Attrib=[A]\n", "Path=[Z]\n", nullptr, nullptr, nullptr}},
    {0x0A, "SMBread", 0, {"Handle=[d]\nByteCount=[d]\nOffset=[D]\nCountLeft=[d]\n", nullptr, "Count=[d]\nRes=([w,w,w,w])\n", nullptr, nullptr}},
    {0x0B, "SMBwrite", 0, {"Handle=[d]\nByteCount=[d]\nOffset=[D]\nCountLeft=[d]\n", nullptr, "Count=[d]\n", nullptr, nullptr}},
    {0x04, "SMBclose", 0, {"Handle=[d]\nTime=[T2]", nullptr, nullptr, nullptr, nullptr}},
    {0x00, "SMBmkdir", 0, {nullptr, "Path=[Z]\n", nullptr, nullptr, nullptr}},
    {0x01, "SMBrmdir", 0, {nullptr, "Path=[Z]\n", nullptr, nullptr, nullptr}},
    {0x80, "SMBdskattr", 0, {nullptr, nullptr, "TotalUnits=[d]\nBlocksPerUnit=[d]\nBlockSize=[d]\nFreeUnits=[d]\nMedia=[w]\n", nullptr, nullptr}},
    {0x07, "SMBmv", 0, {"Attrib=[A]\n", "OldPath=[Z]\nNewPath=[Z]\n", nullptr, nullptr, nullptr}},
    {-1, "SMBsetdir", 0, {nullptr, "Path=[Z]\n", nullptr, nullptr, nullptr}},
    {0x12, "SMBlseek", 0, {"Handle=[d]\nMode=[w]\nOffset=[D]\n", "Offset=[D]\n", nullptr, nullptr, nullptr}},
    {0x05, "SMBflush", 0, {"Handle=[d]\n", nullptr, nullptr, nullptr, nullptr}},
    {0xC0, "SMBsplopen", 0, {"SetupLen=[d]\nMode=[w]\n", "Ident=[Z]\n", "Handle=[d]\n", nullptr, nullptr}},
    {0xC2, "SMBsplclose", 0, {"Handle=[d]\n", nullptr, nullptr, nullptr, nullptr}},
    {0xC3, "SMBsplretq", 0, {"MaxCount=[d]\nStartIndex=[d]\n", nullptr, "Count=[d]\nIndex=[d]\n", "*Time=[T2]Status=[B]\nJobID=[d]\nSize=[D]\nRes=[B]Name=[s16]\n", nullptr}},
    {0xC1, "SMBsplwr", 0, {"Handle=[d]\n", nullptr, nullptr, nullptr, nullptr}},
    {0x0C, "SMBlock", 0, {"Handle=[d]\nCount=[D]\nOffset=[D]\n", nullptr, nullptr, nullptr, nullptr}},
    {0x0D, "SMBunlock", 0, {"Handle=[d]\nCount=[D]\nOffset=[D]\n", nullptr, nullptr, nullptr, nullptr}},
    {0x1A, "SMBreadbraw", 0, {"Handle=[d]\nOffset=[D]\nMaxCount=[d]\nMinCount=[d]\nTimeOut=[D]\nRes=[d]\n", nullptr, nullptr, nullptr, nullptr}},
    {0x1D, "SMBwritebraw", 0, {"Handle=[d]\nTotalCount=[d]\nRes=[w]\nOffset=[D]\nTimeOut=[D]\nWMode=[w]\nRes2=[W]\n|DataSize=[d]\nDataOff=[d]\n", nullptr, "WriteRawAck", nullptr, nullptr}},
    {0x20, "SMBwritec", 0, {nullptr, nullptr, "Count=[d]\n", nullptr, nullptr}},
    {0x2C, "SMBwriteclose", 0, {"Handle=[d]\nCount=[d]\nOffset=[D]\nTime=[T2]Res=([w,w,w,w,w,w])", nullptr, "Count=[d]\n", nullptr, nullptr}},
    {0x13, "SMBlockread", 0, {"Handle=[d]\nByteCount=[d]\nOffset=[D]\nCountLeft=[d]\n", nullptr, "Count=[d]\nRes=([w,w,w,w])\n", nullptr, nullptr}},
    {0x14, "SMBwriteunlock", 0, {"Handle=[d]\nByteCount=[d]\nOffset=[D]\nCountLeft=[d]\n", nullptr, "Count=[d]\n", nullptr, nullptr}},
    {0x1B, "SMBreadBmpx", 0, {"Handle=[d]\nOffset=[D]\nMaxCount=[d]\nMinCount=[d]\nTimeOut=[D]\nRes=[w]\n", nullptr, "Offset=[D]\nTotCount=[d]\nRemaining=[d]\nRes=([w,w])\nDataSize=[d]\nDataOff=[d]\n", nullptr, nullptr}},
    {0x1E, "SMBwriteBmpx", 0, {"Handle=[d]\nTotCount=[d]\nRes=[w]\nOffset=[D]\nTimeOut=[D]\nWMode=[w]\nRes2=[W]\nDataSize=[d]\nDataOff=[d]\n", nullptr, "Remaining=[d]\n", nullptr, nullptr}},
    {0x1F, "SMBwriteBs", 0, {"Handle=[d]\nTotCount=[d]\nOffset=[D]\nRes=[W]\nDataSize=[d]\nDataOff=[d]\n", nullptr, "Count=[d]\n", nullptr, nullptr}},
    {0x22, "SMBsetattrE", 0, {"Handle=[d]\nCreationTime=[T2]AccessTime=[T2]ModifyTime=[T2]", nullptr, nullptr, nullptr, nullptr}},
    {0x23, "SMBgetattrE", 0, {"Handle=[d]\n", nullptr, "CreationTime=[T2]AccessTime=[T2]ModifyTime=[T2]Size=[D]\nAllocSize=[D]\nAttribute=[A]\n", nullptr, nullptr}},
    {0x26, "SMBtranss", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x28, "SMBioctls", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x29, "SMBcopy", 0, {"TreeID2=[d]\nOFun=[w]\nFlags=[w]\n", "Path=[S]\nNewPath=[S]\n", "CopyCount=[d]\n", "|ErrStr=[S]\n", nullptr}},
    {0x2A, "SMBmove", 0, {"TreeID2=[d]\nOFun=[w]\nFlags=[w]\n", "Path=[S]\nNewPath=[S]\n", "MoveCount=[d]\n", "|ErrStr=[S]\n", nullptr}},
    {0x2D, "SMBopenX", FLG_CHAIN, {"Com2=[w]\nOff2=[d]\nFlags=[w]\nMode=[w]\nSearchAttrib=[A]\nAttrib=[A]\nTime=[T2]OFun=[w]\nSize=[D]\nTimeOut=[D]\nRes=[W]\n", "Path=[S]\n", "Com2=[w]\nOff2=[d]\nHandle=[d]\nAttrib=[A]\nTime=[T2]Size=[D]\nAccess=[w]\nType=[w]\nState=[w]\nAction=[w]\nFileID=[W]\nRes=[w]\n", nullptr, nullptr}},
    {0x2E, "SMBreadX", FLG_CHAIN, {"Com2=[w]\nOff2=[d]\nHandle=[d]\nOffset=[D]\nMaxCount=[d]\nMinCount=[d]\nTimeOut=[D]\nCountLeft=[d]\n", nullptr, "Com2=[w]\nOff2=[d]\nRemaining=[d]\nRes=[W]\nDataSize=[d]\nDataOff=[d]\nRes=([w,w,w,w])\n", nullptr, nullptr}},
    {0x2F, "SMBwriteX", FLG_CHAIN, {"Com2=[w]\nOff2=[d]\nHandle=[d]\nOffset=[D]\nTimeOut=[D]\nWMode=[w]\nCountLeft=[d]\nRes=[w]\nDataSize=[d]\nDataOff=[d]\n", nullptr, "Com2=[w]\nOff2=[d]\nCount=[d]\nRemaining=[d]\nRes=[W]\n", nullptr, nullptr}},
    {0x82, "SMBffirst", 0, {"Count=[d]\nAttrib=[A]\n", "Path=[Z]\nBlkType=[B]\nBlkLen=[d]\n|Res1=[B]\nMask=[s11]\nSrv1=[B]\nDirIndex=[d]\nSrv2=[w]\n", "Count=[d]\n", "BlkType=[B]\nBlkLen=[d]\n*\nRes1=[B]\nMask=[s11]\nSrv1=[B]\nDirIndex=[d]\nSrv2=[w]\nRes2=[W]\nAttrib=[a]\nTime=[T1]Size=[D]\nName=[s13]\n", nullptr}},
    {0x83, "SMBfunique", 0, {"Count=[d]\nAttrib=[A]\n", "Path=[Z]\nBlkType=[B]\nBlkLen=[d]\n|Res1=[B]\nMask=[s11]\nSrv1=[B]\nDirIndex=[d]\nSrv2=[w]\n", "Count=[d]\n", "BlkType=[B]\nBlkLen=[d]\n*\nRes1=[B]\nMask=[s11]\nSrv1=[B]\nDirIndex=[d]\nSrv2=[w]\nRes2=[W]\nAttrib=[a]\nTime=[T1]Size=[D]\nName=[s13]\n", nullptr}},
    {0x84, "SMBfclose", 0, {"Count=[d]\nAttrib=[A]\n", "Path=[Z]\nBlkType=[B]\nBlkLen=[d]\n|Res1=[B]\nMask=[s11]\nSrv1=[B]\nDirIndex=[d]\nSrv2=[w]\n", "Count=[d]\n", "BlkType=[B]\nBlkLen=[d]\n*\nRes1=[B]\nMask=[s11]\nSrv1=[B]\nDirIndex=[d]\nSrv2=[w]\nRes2=[W]\nAttrib=[a]\nTime=[T1]Size=[D]\nName=[s13]\n", nullptr}},
    {0x35, "SMBfindnclose", 0, {"Handle=[d]\n", nullptr, nullptr, nullptr, nullptr}},
    {0x34, "SMBfindclose", 0, {"Handle=[d]\n", nullptr, nullptr, nullptr, nullptr}},
    {0xD0, "SMBsends", 0, {nullptr, "Source=[Z]\nDest=[Z]\n", nullptr, nullptr, nullptr}},
    {0xD5, "SMBsendstrt", 0, {nullptr, "Source=[Z]\nDest=[Z]\n", "GroupID=[d]\n", nullptr, nullptr}},
    {0xD6, "SMBsendend", 0, {"GroupID=[d]\n", nullptr, nullptr, nullptr, nullptr}},
    {0xD7, "SMBsendtxt", 0, {"GroupID=[d]\n", nullptr, nullptr, nullptr, nullptr}},
    {0xD1, "SMBsendb", 0, {nullptr, "Source=[Z]\nDest=[Z]\n", nullptr, nullptr, nullptr}},
    {0xD2, "SMBfwdname", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0xD3, "SMBcancelf", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0xD4, "SMBgetmac", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x72, "SMBnegprot", 0, {nullptr, nullptr, nullptr, nullptr, print_negprot}},
    {0x73, "SMBsesssetupX", FLG_CHAIN, {nullptr, nullptr, nullptr, nullptr, print_sesssetup}},
    {0x75, "SMBtconX", FLG_CHAIN, {"Com2=[w]\nOff2=[d]\nFlags=[w]\nPassLen=[d]\nPasswd&Path&Device=\n", nullptr, "Com2=[w]\nOff2=[d]\n", "ServiceType=[R]\n", nullptr}},
    {0x24, "SMBlockingX", FLG_CHAIN, {nullptr, nullptr, nullptr, nullptr, print_lockingandx}},
    {0x32, "SMBtrans2", 0, {nullptr, nullptr, nullptr, nullptr, print_trans2}},
    {0x33, "SMBtranss2", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x0E, "SMBctemp", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x1C, "SMBreadBs", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0x25, "SMBtrans", 0, {nullptr, nullptr, nullptr, nullptr, print_trans}},
    {0xA0, "SMBnttrans", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0xA1, "SMBnttranss", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {0xA2, "SMBntcreateX", FLG_CHAIN, {"Com2=[w]\nOff2=[d]\nRes=[b]\nNameLen=[ld]\nFlags=[W]\nRootDirectoryFid=[D]\nAccessMask=[W]\nAllocationSize=[L]\nExtFileAttributes=[W]\nShareAccess=[W]\nCreateDisposition=[W]\nCreateOptions=[W]\nImpersonationLevel=[W]\nSecurityFlags=[b]\n", "Path=[C]\n", "Com2=[w]\nOff2=[d]\nOplockLevel=[b]\nFid=[d]\nCreateAction=[W]\nCreateTime=[T3]LastAccessTime=[T3]LastWriteTime=[T3]ChangeTime=[T3]ExtFileAttributes=[W]\nAllocationSize=[L]\nEndOfFile=[L]\nFileType=[w]\nDeviceState=[w]\nDirectory=[b]\n", nullptr, nullptr}},
    {0xA4, "SMBntcancel", 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {-1, nullptr, 0, {nullptr, nullptr, nullptr, nullptr, nullptr}},
};

void print_smb(const u_char *buf, const u_char *maxbuf)
{
    const smbfns *fn;
    int smboffset;

    NEED(buf, 12);
    {
        request = (buf[9] & 0x80) ? 0 : 1;
        unsigned flags2 = LE_U16(buf + 10);
        unicodestr = flags2 & 0x8000;
        int nterrcodes = flags2 & 0x4000;
        startbuf = buf;
        smb_reset_stringlen();
        fn = smbfind(buf[4], smb_fns);

        if (gndo->ndo_vflag > 1)
            PRINT("\n");
        PRINT("SMB PACKET: %s (%s)\n", fn->name, request ? "REQUEST" : "REPLY");
        if (gndo->ndo_vflag < 2)
            return;

        smb_fdata_v(buf,
                    "[P4]SMB Command   =  [B]\nError class   =  [BP1]\nError code    =  [d]\nFlags1        =  [B]\nFlags2        =  [B][P13]\nTree ID       =  [d]\nProc ID       =  [d]\nUID           =  [d]\nMID           =  [d]\nWord Count    =  [b]\n",
                    buf + 33);

        if (nterrcodes) {
            uint32_t nterror = LE_U32(buf + 5);
            if (nterror)
                PRINT("NTError = %s\n", nt_errstr(nterror));
        } else if (buf[5])
            PRINT("SMBError = %s\n", smb_errstr(buf[5], LE_U16(buf + 7)));
    }

    smboffset = 32;
    for (;;) {
        const u_char *words = buf + smboffset;
        NEED(words, 1);
        u_int wct = words[0];
        const u_char *data = words + 1 + wct * 2;
        const u_char *maxwords = smb_min(data, maxbuf);
        const char *f1 = request ? fn->descript.req_f1 : fn->descript.rep_f1;
        const char *f2 = request ? fn->descript.req_f2 : fn->descript.rep_f2;

        if (fn->descript.fn)
            (*fn->descript.fn)(words, data, buf, maxbuf);
        else {
            if (wct) {
                if (f1)
                    smb_fdata_v(words + 1, f1, data);
                else {
                    for (u_int i = 0; (uintptr_t)(words + 1 + 2 * i) < (uintptr_t)maxwords; i++) {
                        NEED(words + 1 + 2 * i, 2);
                        u_int v = LE_U16(words + 1 + 2 * i);
                        PRINT("smb_vwv[%d]=%d (0x%X)\n", (int)i, (int)v, v);
                    }
                }
            }
            NEED(data, 2);
            u_int bcc = LE_U16(data);
            PRINT("smb_bcc=%u\n", bcc);
            if (bcc > 0) {
                if (f2)
                    smb_fdata_v(data + 2, f2, data + 2 + bcc);
                else {
                    PRINT("smb_buf[]=\n");
                    print_data(data + 2, (int)bcc < smb_diff(maxbuf, data + 2) ? (int)bcc : smb_diff(maxbuf, data + 2));
                }
            }
        }

        if ((fn->flags & FLG_CHAIN) == 0 || wct == 0)
            break;
        NEED(words + 1, 1);
        if (words[1] == 0xFF)
            break;
        NEED(words + 3, 2);
        int newsmboffset = LE_U16(words + 3);
        fn = smbfind(words[1], smb_fns);
        PRINT("\nSMB PACKET: %s (%s) (CHAINED)\n", fn->name, request ? "REQUEST" : "REPLY");
        if (newsmboffset <= smboffset) {
            PRINT("Bad andX offset: %u <= %u\n", (unsigned)newsmboffset, (unsigned)smboffset);
            break;
        }
        smboffset = newsmboffset;
    }
    PRINT("\n");
    return;
trunc:
    PRINT("[|SMB]");
}
