// DECnet Phase IV: the routing layer, its control messages and NSP, and the
// address formatters of the name cache.
#include "interface.h"

#include <stdlib.h>

// Area and node of a DECnet address, "%d.%d", in a new allocation the caller
// keeps (the name cache holds it for the run).
char *dnnum_string(u_short dnaddr)
{
    const size_t size = sizeof("63.1023");
    char *str = (char *)malloc(size);
    if (str == nullptr)
        error("dnnum_string: malloc");
    snprintf(str, size, "%d.%d", dnaddr >> 10, dnaddr & 0x3ff);
    return str;
}

// There is no DECnet name service: names are the numbers.
char *dnname_string(u_short dnaddr)
{
    return dnnum_string(dnaddr);
}

// ---------------------------------------------------------------------------
// Routing layer and NSP. Multi-byte fields are little-endian.
// ---------------------------------------------------------------------------

// Routing flags.
#define RMF_PAD 0x80
#define RMF_FVER 0x40
#define RMF_IE 0x20
#define RMF_RTS 0x10
#define RMF_RQR 0x08
#define RMF_MASK 0x07
#define RMF_SHORT 0x02
#define RMF_LONG 0x06
#define RMF_CTLMSG 0x01
#define RMF_CTLMASK 0x0e
#define RMF_CTL_TYPE(f) (((f) & RMF_CTLMASK) >> 1)

#define RMF_CTL_INIT 0
#define RMF_CTL_VER 1
#define RMF_CTL_TEST 2
#define RMF_CTL_L1ROUT 3
#define RMF_CTL_L2ROUT 4
#define RMF_CTL_RHELLO 5
#define RMF_CTL_EHELLO 6

#define DECNET_SHORT_HDRLEN 6
#define DECNET_LONG_HDRLEN 21
#define DECNET_INIT_LEN 12
#define DECNET_VERIF_LEN 4
#define DECNET_TEST_LEN 4
#define DECNET_ROUT_HDRLEN 4
#define DECNET_RHELLO_LEN 18
#define DECNET_EHELLO_LEN 32
#define DECNET_SEGMENT_LEN 6
#define DECNET_MAX_SEGMENT_COUNT 1024

// Node-type information.
#define TI_NTYPE 0x03
#define TI_VERIF 0x04
#define TI_BLOCK 0x08
#define II_NOMCAST 0x20
#define II_BLOCK 0x40

// NSP.
#define NSP_HDRLEN 5
#define NSP_TYPEMASK 0x0c
#define NSP_SUBMASK 0x70
#define MFT_DATA 0x00
#define MFT_ACK 0x04
#define MFT_CTL 0x08
#define MFS_ILS 0x10
#define MFS_BOM 0x20
#define MFS_EOM 0x40
#define MFS_INT 0x30
#define MFS_DACK 0x00
#define MFS_IACK 0x10
#define MFS_CACK 0x20
#define MFS_CI 0x10
#define MFS_CC 0x20
#define MFS_DI 0x30
#define MFS_DC 0x40
#define MFS_RCI 0x60

#define SGQ_ACK 0x8000
#define SGQ_NAK 0x9000   // both bits: a negative acknowledgement
#define SGQ_OACK 0xa000  // any of these bits: a cross-channel one
#define SGQ_ONAK 0xb000  // all of them: negative
#define SGQ_MASK 0x0fff

#define LSM_MASK 0x0c
#define LSM_DATA 0x00
#define LSM_INTR 0x04
#define LSM_FCMASK 0x03
#define LSM_NOCHANGE 0x00
#define LSM_DONOTSEND 0x01
#define LSM_SEND 0x02

#define COS_MASK 0x0c
#define COS_SEGMENT 0x04
#define COS_MESSAGE 0x08
#define COI_MASK 0x03
#define COI_32 0x00
#define COI_31 0x01
#define COI_40 0x02
#define COI_41 0x03

static const struct tok reason2str[] = {
    {0, "object rejected connect"},
    {1, "insufficient resources"},
    {2, "unrecognized node name"},
    {3, "node is shutting down"},
    {4, "unrecognized object"},
    {5, "invalid object name format"},
    {6, "object too busy"},
    {7, "protocol error discovered"},
    {8, "third party abort"},
    {9, "user abort"},
    {10, "invalid node name format"},
    {11, "local node shutting down"},
    {32, "insufficient local resources"},
    {33, "insufficient remote user resources"},
    {34, "invalid access control information"},
    {36, "bad ACCOUNT information"},
    {38, "no response from object"},
    {39, "node unreachable"},
    {41, "no link terminate"},
    {42, "disconnect complete"},
    {43, "bad image data in connect"},
    {54, "cryptographic service mismatch"},
    {0, nullptr},
};

static void print_ntype(u_int info)
{
    switch (info & TI_NTYPE) {
    case 0:
        PRINT("reserved-ntype? ");
        break;
    case 1:
        PRINT("l2rout ");
        break;
    case 2:
        PRINT("l1rout ");
        break;
    case 3:
        PRINT("endnode ");
        break;
    }
    if (info & TI_VERIF)
        PRINT("verif ");
}

static void print_t_info(u_int info)
{
    print_ntype(info);
    if (info & TI_BLOCK)
        PRINT("blo ");
}

static void print_i_info(u_int info)
{
    print_ntype(info);
    if (info & II_NOMCAST)
        PRINT("nomcast ");
    if (info & II_BLOCK)
        PRINT("blo ");
}

// Route segments; the last two bytes of the message, a checksum, are not
// printed. Returns 0 when a segment is not captured.
static int print_routes(const u_char *rp, u_int len, bool level2)
{
    while (len > DECNET_SEGMENT_LEN) {
        if (!CAPTURED(rp, DECNET_SEGMENT_LEN))
            return 0;
        u_int count = LE_U16(rp), id = LE_U16(rp + 2), info = LE_U16(rp + 4);
        if (count > DECNET_MAX_SEGMENT_COUNT)
            return 1;
        if (level2)
            PRINT("{areas %d-%d cost %d hops %d} ", id, id + count, info & 0x1ff, (info >> 10) & 0x1f);
        else
            PRINT("{ids %d-%d cost %d hops %d} ", id, id + count, info & 0x1ff, (info >> 10) & 0x1f);
        rp += DECNET_SEGMENT_LEN;
        len -= DECNET_SEGMENT_LEN;
    }
    return 1;
}

// The adjacency list of a router hello is not shown.
static int print_elist(const u_char *, u_int)
{
    return 1;
}

static void decnet_dump(const u_char *p, u_int length, u_int caplen)
{
    if (!gndo->ndo_suppress_default_print)
        default_print(p, length < caplen ? length : caplen);
}

#define NEED_MSG(n) do { if (length < (n) || !CAPTURED(rhp, (n))) return 0; } while (0)

static int print_decnet_ctlmsg(const u_char *rhp, u_int length, u_int caplen)
{
    u_int mflags = U8(rhp);

    switch (RMF_CTL_TYPE(mflags)) {
    case RMF_CTL_INIT:
        PRINT("init ");
        NEED_MSG(DECNET_INIT_LEN);
        print_t_info(U8(rhp + 3));
        PRINT("src %sblksize %d vers %d eco %d ueco %d hello %d", dnaddr_string(LE_U16(rhp + 1)), LE_U16(rhp + 4),
              U8(rhp + 6), U8(rhp + 7), U8(rhp + 8), LE_U16(rhp + 9));
        return 1;
    case RMF_CTL_VER:
        PRINT("verification ");
        NEED_MSG(DECNET_VERIF_LEN);
        PRINT("src %s fcnval %o", dnaddr_string(LE_U16(rhp + 1)), U8(rhp + 3));
        return 1;
    case RMF_CTL_TEST:
        PRINT("test ");
        NEED_MSG(DECNET_TEST_LEN);
        PRINT("src %s data %o", dnaddr_string(LE_U16(rhp + 1)), U8(rhp + 3));
        return 1;
    case RMF_CTL_L1ROUT:
        PRINT("lev-1-routing ");
        NEED_MSG(DECNET_ROUT_HDRLEN);
        PRINT("src %s ", dnaddr_string(LE_U16(rhp + 1)));
        return print_routes(rhp + DECNET_ROUT_HDRLEN, length - DECNET_ROUT_HDRLEN, false);
    case RMF_CTL_L2ROUT:
        PRINT("lev-2-routing ");
        NEED_MSG(DECNET_ROUT_HDRLEN);
        PRINT("src %s ", dnaddr_string(LE_U16(rhp + 1)));
        return print_routes(rhp + DECNET_ROUT_HDRLEN, length - DECNET_ROUT_HDRLEN, true);
    case RMF_CTL_RHELLO:
        PRINT("router-hello ");
        NEED_MSG(DECNET_RHELLO_LEN);
        print_i_info(U8(rhp + 10));
        PRINT("vers %d eco %d ueco %d src %s blksize %d pri %d hello %d", U8(rhp + 1), U8(rhp + 2), U8(rhp + 3),
              dnaddr_string(LE_U16(rhp + 8)), LE_U16(rhp + 11), U8(rhp + 13), LE_U16(rhp + 15));
        return print_elist(rhp + DECNET_RHELLO_LEN, length - DECNET_RHELLO_LEN);
    case RMF_CTL_EHELLO:
        PRINT("endnode-hello ");
        NEED_MSG(DECNET_EHELLO_LEN);
        print_i_info(U8(rhp + 10));
        PRINT("vers %d eco %d ueco %d src %s blksize %d rtr %s hello %d data %o", U8(rhp + 1), U8(rhp + 2),
              U8(rhp + 3), dnaddr_string(LE_U16(rhp + 8)), LE_U16(rhp + 11), dnaddr_string(LE_U16(rhp + 26)),
              LE_U16(rhp + 28), U8(rhp + 31));
        return 1;
    default:
        PRINT("unknown control message");
        decnet_dump(rhp, length, caplen);
        return 1;
    }
}

#undef NEED_MSG

// A 16-bit word of the NSP message at `off`, when the message is at least
// `need` bytes long and the word is captured.
static bool nsp_word(const u_char *nspp, u_int nsplen, u_int off, u_int need, u_int *w)
{
    if (nsplen < need || !CAPTURED(nspp + off, 2))
        return false;
    *w = LE_U16(nspp + off);
    return true;
}

// The acknowledgement and segment words of data, interrupt and link-service
// messages. `interrupt` names the cross-channel acknowledgement as the
// interrupt messages do; `checked` is false for link service, whose words
// are checked only against the capture.
static int print_segment_words(const u_char *nspp, u_int nsplen, bool interrupt, bool checked)
{
    u_int w;
    if (!nsp_word(nspp, nsplen, 5, checked ? 7 : 0, &w))
        return 0;
    if (w & SGQ_ACK) {
        if ((w & SGQ_NAK) == SGQ_NAK)
            PRINT("nak %d ", w & SGQ_MASK);
        else
            PRINT("ack %d ", w & SGQ_MASK);
        if (!nsp_word(nspp, nsplen, 7, checked ? 9 : 0, &w))
            return 0;
        if (w & SGQ_OACK) {
            bool nak = (w & SGQ_ONAK) == SGQ_ONAK;
            if (interrupt) {
                if (nak)
                    PRINT("nakdat %d ", w & SGQ_MASK);
                else
                    PRINT("ackdat %d ", w & SGQ_MASK);
            } else {
                if (nak)
                    PRINT("onak %d ", w & SGQ_MASK);
                else
                    PRINT("oack %d ", w & SGQ_MASK);
            }
            if (!nsp_word(nspp, nsplen, 9, checked ? 11 : 0, &w))
                return 0;
        }
    }
    PRINT("seg %d ", w & SGQ_MASK);
    return 1;
}

static int print_ack_words(const u_char *nspp, u_int nsplen, bool ils)
{
    if (nsplen < 9 || !CAPTURED(nspp, 9))
        return 0;
    u_int w = LE_U16(nspp + 5);
    if (w & SGQ_ACK) {
        if ((w & SGQ_NAK) == SGQ_NAK)
            PRINT("nak %d ", w & SGQ_MASK);
        else
            PRINT("ack %d ", w & SGQ_MASK);
    }
    w = LE_U16(nspp + 7);
    if (w & SGQ_OACK) {
        bool nak = (w & SGQ_ONAK) == SGQ_ONAK;
        if (ils) {
            if (nak)
                PRINT("nakdat %d ", w & SGQ_MASK);
            else
                PRINT("ackdat %d ", w & SGQ_MASK);
        } else {
            if (nak)
                PRINT("onak %d ", w & SGQ_MASK);
            else
                PRINT("oack %d ", w & SGQ_MASK);
        }
    }
    return 1;
}

static int print_connect_fields(const u_char *nspp, u_int nsplen, u_int need)
{
    if (nsplen < need || !CAPTURED(nspp, need))
        return 0;
    u_int services = U8(nspp + 5), info = U8(nspp + 6);
    switch (services & COS_MASK) {
    case COS_SEGMENT:
        PRINT("seg ");
        break;
    case COS_MESSAGE:
        PRINT("msg ");
        break;
    }
    switch (info & COI_MASK) {
    case COI_32:
        PRINT("ver 3.2 ");
        break;
    case COI_31:
        PRINT("ver 3.1 ");
        break;
    case COI_40:
        PRINT("ver 4.0 ");
        break;
    case COI_41:
        PRINT("ver 4.1 ");
        break;
    }
    PRINT("segsize %d ", LE_U16(nspp + 7));
    return 1;
}

static void print_reason(u_int reason)
{
    PRINT("%s ", tok2str(reason2str, "reason-%d", (int)reason));
}

static int print_nsp(const u_char *nspp, u_int nsplen)
{
    if (nsplen <= 4 || !CAPTURED(nspp, NSP_HDRLEN))
        return 0;
    u_int flags = U8(nspp);
    u_int dst = LE_U16(nspp + 1), src = LE_U16(nspp + 3);

    switch (flags & NSP_TYPEMASK) {
    case MFT_DATA:
        switch (flags & NSP_SUBMASK) {
        case MFS_BOM:
        case MFS_EOM:
        case MFS_BOM | MFS_EOM:
        case 0:
            PRINT("data %d>%d ", src, dst);
            return print_segment_words(nspp, nsplen, false, true);
        case MFS_ILS: {
            PRINT("link-service %d>%d ", src, dst);
            if (nsplen < 13)
                return 0;
            if (!print_segment_words(nspp, nsplen, true, false))
                return 0;
            if (!CAPTURED(nspp + 11, 2))
                return 0;
            u_int lsflags = U8(nspp + 11), fcval = U8(nspp + 12);
            switch (lsflags & LSM_MASK) {
            case LSM_DATA:
                PRINT("dat seg count %d ", fcval);
                switch (lsflags & LSM_FCMASK) {
                case LSM_NOCHANGE:
                    break;
                case LSM_DONOTSEND:
                    PRINT("donotsend-data ");
                    break;
                case LSM_SEND:
                    PRINT("send-data ");
                    break;
                default:
                    PRINT("reserved-fcmod? %x", lsflags);
                    break;
                }
                break;
            case LSM_INTR:
                PRINT("intr req count %d ", fcval);
                break;
            default:
                PRINT("reserved-fcval-int? %x", lsflags);
                break;
            }
            return 1;
        }
        case MFS_INT:
            PRINT("intr ");
            return print_segment_words(nspp, nsplen, true, true);
        default:
            PRINT("reserved-subtype? %x %d > %d", flags, src, dst);
            return 1;
        }
    case MFT_ACK:
        switch (flags & NSP_SUBMASK) {
        case MFS_DACK:
            PRINT("data-ack %d>%d ", src, dst);
            return print_ack_words(nspp, nsplen, false);
        case MFS_IACK:
            PRINT("ils-ack %d>%d ", src, dst);
            return print_ack_words(nspp, nsplen, true);
        case MFS_CACK:
            PRINT("conn-ack %d", dst);
            return 1;
        default:
            PRINT("reserved-acktype? %x %d > %d", flags, src, dst);
            return 1;
        }
    case MFT_CTL:
        switch (flags & NSP_SUBMASK) {
        case MFS_CI:
        case MFS_RCI:
            if ((flags & NSP_SUBMASK) == MFS_CI)
                PRINT("conn-initiate ");
            else
                PRINT("retrans-conn-initiate ");
            PRINT("%d>%d ", src, dst);
            return print_connect_fields(nspp, nsplen, 9);
        case MFS_CC:
            PRINT("conn-confirm %d>%d ", src, dst);
            if (!print_connect_fields(nspp, nsplen, 10))
                return 0;
            if (U8(nspp + 9))
                PRINT("optlen %d ", U8(nspp + 9));
            return 1;
        case MFS_DI:
            PRINT("disconn-initiate %d>%d ", src, dst);
            if (nsplen < 8 || !CAPTURED(nspp, 8))
                return 0;
            print_reason(LE_U16(nspp + 5));
            if (U8(nspp + 7))
                PRINT("optlen %d ", U8(nspp + 7));
            return 1;
        case MFS_DC:
            PRINT("disconn-confirm %d>%d ", src, dst);
            if (nsplen < 7 || !CAPTURED(nspp, 7))
                return 0;
            print_reason(LE_U16(nspp + 5));
            return 1;
        default:
            PRINT("reserved-ctltype? %x %d > %d", flags, src, dst);
            return 1;
        }
    default:
        PRINT("reserved-type? %x %d > %d", flags, src, dst);
        return 1;
    }
}

void decnet_print(const u_char *ap, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(ap, caplen);
    if (length < DECNET_SHORT_HDRLEN)
        goto trunc;
    NEED(ap, 2);
    {
        u_int pktlen = LE_U16(ap);
        if (pktlen < DECNET_SHORT_HDRLEN || pktlen > length)
            goto trunc;
        length = pktlen;
        caplen = caplen > 2 ? caplen - 2 : 0;

        const u_char *rhp = ap + 2;
        NEED(rhp, 1);
        u_int mflags = U8(rhp);
        if (mflags & RMF_PAD) {
            // The pad bytes start at this flags byte; the real flags byte
            // follows them. Skipped once.
            u_int padlen = mflags & 0x7f;
            if (gndo->ndo_vflag)
                PRINT("[pad:%d] ", padlen);
            if (length < padlen + 2 || !CAPTURED(rhp, padlen))
                goto trunc;
            rhp += padlen;
            length -= padlen;
            caplen = caplen > padlen ? caplen - padlen : 0;
            NEED(rhp, 1);
            mflags = U8(rhp);
        }

        if (mflags & RMF_FVER) {
            PRINT("future-version-decnet");
            decnet_dump(rhp, length, caplen);
            return;
        }
        if (mflags & RMF_CTLMSG) {
            if (!print_decnet_ctlmsg(rhp, length, caplen))
                goto trunc;
            return;
        }

        u_int src, dst, hops;
        const u_char *nspp;
        u_int nsplen;
        switch (mflags & RMF_MASK) {
        case RMF_LONG:
            if (length < DECNET_LONG_HDRLEN)
                goto trunc;
            NEED(rhp, DECNET_LONG_HDRLEN);
            dst = LE_U16(rhp + 7);
            src = LE_U16(rhp + 15);
            hops = U8(rhp + 18);
            nspp = rhp + DECNET_LONG_HDRLEN;
            nsplen = length - DECNET_LONG_HDRLEN;
            break;
        case RMF_SHORT:
            // After padding fewer bytes than the header may be left.
            if (length < DECNET_SHORT_HDRLEN)
                goto trunc;
            NEED(rhp, DECNET_SHORT_HDRLEN);
            dst = LE_U16(rhp + 1);
            src = LE_U16(rhp + 3);
            hops = (U8(rhp + 5) & 0x3f) + 1;
            nspp = rhp + DECNET_SHORT_HDRLEN;
            nsplen = length - DECNET_SHORT_HDRLEN;
            break;
        default:
            PRINT("unknown message flags under mask");
            decnet_dump(rhp, length, caplen);
            return;
        }

        PRINT("%s > %s %d ", dnaddr_string(src), dnaddr_string(dst), length);
        if (gndo->ndo_vflag) {
            if (mflags & RMF_RQR)
                PRINT("RQR ");
            if (mflags & RMF_RTS)
                PRINT("RTS ");
            if (mflags & RMF_IE)
                PRINT("IE ");
            PRINT("%d hops ", hops);
        }
        if (!print_nsp(nspp, nsplen))
            goto trunc;
    }
    return;
trunc:
    PRINT("[|decnet]");
}
