// ForCES (Forwarding and Control Element Separation) over SCTP: the common
// header and the tree of TLVs below it, driven by one table per message
// type, one per operation and one per path-data content type. Every element
// is validated before it is printed; a failure is reported in words and the
// whole message is then dumped in hex.
#include <inttypes.h>

#include "interface.h"

#define FORCES_HDRL 24
#define TLV_HDRL 4
#define ILV_HDRL 8
#define F_ALN_LEN(len) ((((uint64_t)(len)) + 3) & ~(uint64_t)3)

// Table flags: how many TLVs may follow, and in the high bits at most how many.
#define ZERO_TTLV 0x01
#define ZERO_MORE_TTLV 0x02
#define ONE_MORE_TTLV 0x04

// Allowed path-data contents of an operation.
#define B_FULLD 0x1
#define B_SPARD 0x2
#define B_RESTV 0x4
#define B_KEYIN 0x8  // keys were announced by the path flags

#define F_SELKEY 0x1
#define F_SELTABRANGE 0x2
#define F_TABAPPEND 0x4

#define F_TLV_RDR 0x0001
#define F_TLV_ASRS 0x0010
#define F_TLV_ASRT 0x0011
#define F_TLV_LFBS 0x1000
#define F_TLV_PDAT 0x0110
#define F_TLV_KEYI 0x0111
#define F_TLV_FULD 0x0112
#define F_TLV_SPAD 0x0113
#define F_TLV_REST 0x0114
#define F_TLV_METD 0x0115
#define F_TLV_REDD 0x0116

#define TOM_RSVD 0x0
#define TOM_HB 0xf

// Path-data TLVs nest inside one another; deeper than this is not decoded.
#define FORCES_MAX_DEPTH 16

static const char tstr[] = "[|forces]";

typedef int (*forces_tlv_printer)(const u_char *pptr, u_int len, uint16_t op_msk, int indent);

struct tom_h {
    uint32_t v;
    uint16_t flags;
    uint16_t op_msk;
    const char *s;
    forces_tlv_printer print;
};

struct optlv_h {
    uint16_t flags;
    uint16_t op_msk;
    const char *s;
    forces_tlv_printer print;
};

struct pdata_ops {
    uint32_t v;
    uint16_t flags;
    uint16_t op_msk;
    const char *s;
    forces_tlv_printer print;
};

static int lfbselect_print(const u_char *, u_int, uint16_t, int);
static int asttlv_print(const u_char *, u_int, uint16_t, int);
static int asrtlv_print(const u_char *, u_int, uint16_t, int);
static int redirect_print(const u_char *, u_int, uint16_t, int);
static int genoptlv_print(const u_char *, u_int, uint16_t, int);
static int recpdoptlv_print(const u_char *, u_int, uint16_t, int);
static int invoptlv_print(const u_char *, u_int, uint16_t, int);
static int prestlv_print(const u_char *, u_int, uint16_t, int);
static int fdatatlv_print(const u_char *, u_int, uint16_t, int);
static int sdatatlv_print(const u_char *, u_int, uint16_t, int);
static int pkeyitlv_print(const u_char *, u_int, uint16_t, int);

#define OPMSK(op) ((uint16_t)(1U << ((op) - 1)))

static const struct tom_h ForCES_msg[] = {
    {TOM_RSVD, ZERO_TTLV, 0, "Invalid message", nullptr},
    {1, 0x22, OPMSK(11), "Association Setup", lfbselect_print},
    {2, 0x14, 0, "Association TearDown", asttlv_print},
    {3, 0xf4, OPMSK(1) | OPMSK(2) | OPMSK(5) | OPMSK(12) | OPMSK(14), "Config", lfbselect_print},
    {4, 0xf4, OPMSK(7) | OPMSK(8), "Query", lfbselect_print},
    {5, 0x14, OPMSK(11), "Event Notification", lfbselect_print},
    {6, 0xf4, 0, "Packet Redirect", redirect_print},
    {TOM_HB, ZERO_TTLV, 0, "HeartBeat", nullptr},
    {17, 0x14, 0, "Association Response", asrtlv_print},
    {19, 0xf4, OPMSK(3) | OPMSK(4) | OPMSK(6) | OPMSK(13), "Config Response", lfbselect_print},
    {20, 0xf4, OPMSK(9) | OPMSK(10), "Query Response", lfbselect_print},
};

// Indexed by operation, 1 to 14; row 0 for every other.
static const struct optlv_h OPTLV_msg[] = {
    {ZERO_TTLV, 0, "Invalid OPTLV", invoptlv_print},
    {0xf4, B_FULLD | B_SPARD, " Set", recpdoptlv_print},
    {0xf4, B_FULLD | B_SPARD, " SetProp", recpdoptlv_print},
    {0xf4, B_RESTV, " SetResp", recpdoptlv_print},
    {0xf4, B_RESTV, " SetPropResp", recpdoptlv_print},
    {ZERO_TTLV, 0, " Del", recpdoptlv_print},
    {0xf4, B_RESTV, " DelResp", recpdoptlv_print},
    {ZERO_TTLV, 0, " Get", recpdoptlv_print},
    {ZERO_TTLV, 0, " GetProp", recpdoptlv_print},
    {0xf4, B_FULLD | B_SPARD | B_RESTV, " GetResp", recpdoptlv_print},
    {0xf4, B_FULLD | B_RESTV, " GetPropResp", recpdoptlv_print},
    {0xf4, B_FULLD | B_SPARD, " Report", recpdoptlv_print},
    {ZERO_TTLV, 0, " Commit", nullptr},
    {0x14, B_RESTV, " RCommit", genoptlv_print},
    {ZERO_TTLV, 0, " RTRCOMP", nullptr},
};

static const struct pdata_ops ForCES_pdata[] = {
    {0, 0, 0, "Invalid message", nullptr},
    {F_TLV_KEYI, 0, 0, "KEYINFO TLV", pkeyitlv_print},
    {F_TLV_FULD, 0, B_FULLD, "FULLDATA TLV", fdatatlv_print},
    {F_TLV_SPAD, 0, B_SPARD, "SPARSEDATA TLV", sdatatlv_print},
    {F_TLV_REST, 0, B_RESTV, "RESULT TLV", prestlv_print},
    {F_TLV_PDAT, 0, 0, "Inner PATH-DATA TLV", recpdoptlv_print},
};

static const struct tok ForCES_TLV[] = {
    {0, "Invalid TLV"},
    {F_TLV_RDR, "REDIRECT TLV"},
    {F_TLV_ASRS, "ASResult TLV"},
    {F_TLV_ASRT, "ASTreason TLV"},
    {F_TLV_LFBS, "LFBselect TLV"},
    {F_TLV_PDAT, "PATH-DATA TLV"},
    {F_TLV_KEYI, "KEYINFO TLV"},
    {F_TLV_FULD, "FULLDATA TLV"},
    {F_TLV_SPAD, "SPARSEDATA TLV"},
    {F_TLV_REST, "RESULT TLV"},
    {F_TLV_METD, "METADATA TLV"},
    {F_TLV_REDD, "REDIRECTDATA TLV"},
    {0, nullptr},
};

static const struct tok ForCES_TLV_err[] = {
    {-1, "Invalid total length"},
    {-2, "xLV too short"},
    {-3, "xLV too long"},
    {-4, "data padding missing"},
    {0, nullptr},
};

static const struct tok ForCES_errs[] = {
    {0, "SUCCESS"},
    {1, "INVALID HEADER"},
    {2, "LENGTH MISMATCH"},
    {3, "VERSION MISMATCH"},
    {4, "INVALID DESTINATION PID"},
    {5, "LFB UNKNOWN"},
    {6, "LFB NOT FOUND"},
    {7, "LFB INSTANCE ID NOT FOUND"},
    {8, "INVALID PATH"},
    {9, "COMPONENT DOES NOT EXIST"},
    {10, "EXISTS ALREADY"},
    {11, "NOT FOUND"},
    {12, "READ ONLY"},
    {13, "INVALID ARRAY CREATION"},
    {14, "VALUE OUT OF RANGE"},
    {15, "CONTENTS TOO LONG"},
    {16, "INVALID PARAMETERS"},
    {17, "INVALID MESSAGE TYPE"},
    {18, "INVALID FLAGS"},
    {19, "INVALID TLV"},
    {20, "EVENT ERROR"},
    {21, "NOT SUPPORTED"},
    {22, "MEMORY ERROR"},
    {23, "INTERNAL ERROR"},
    {255, "UNSPECIFIED ERROR"},
    {0, nullptr},
};

static const struct tok ForCES_LFBs[] = {
    {0, "Invalid TLV"},
    {1, "FEObj LFB"},
    {2, "FEProtoObj LFB"},
    {0, nullptr},
};

static const struct tok ForCES_ACKp[] = {
    {0, "NoACK"}, {1, "SuccessACK"}, {2, "FailureACK"}, {3, "AlwaysACK"}, {0, nullptr},
};
static const struct tok ForCES_EMp[] = {
    {0, "EMReserved"}, {1, "execute-all-or-none"}, {2, "execute-until-failure"},
    {3, "continue-execute-on-failure"}, {0, nullptr},
};
static const struct tok ForCES_ATp[] = {
    {0, "Standalone"}, {1, "2PCtransaction"}, {0, nullptr},
};
static const struct tok ForCES_TPp[] = {
    {0, "StartofTransaction"}, {1, "MiddleofTransaction"}, {2, "EndofTransaction"},
    {3, "abort"}, {0, nullptr},
};

static char ind_buf[256];

static const char *indent_pr(int indent, int nlpref)
{
    int i = 0;

    if (indent > (int)sizeof(ind_buf) - 1)
        indent = sizeof(ind_buf) - 1;
    if (nlpref && indent > 0) {
        ind_buf[i++] = '\n';
        indent--;
    }
    while (indent-- > 0)
        ind_buf[i++] = ' ';
    ind_buf[i] = '\0';
    return ind_buf;
}

static const char *ForCES_node(uint32_t node)
{
    if (node <= 0x3fffffff)
        return "FE";
    if (node <= 0x7fffffff)
        return "CE";
    if (node >= 0xc0000000 && node <= 0xffffffef)
        return "AllMulticast";
    if (node == 0xfffffffd)
        return "AllCEsBroadcast";
    if (node == 0xfffffffe)
        return "AllFEsBroadcast";
    if (node == 0xffffffff)
        return "AllBroadcast";
    return "ForCESreserved";
}

static int tom_valid(uint8_t tom)
{
    return (tom >= 1 && tom <= 6) || tom == TOM_HB || (tom >= 17 && tom <= 20);
}

static int ttlv_valid(uint16_t ttlv)
{
    return ttlv == F_TLV_RDR || ttlv == F_TLV_ASRS || ttlv == F_TLV_ASRT ||
           (ttlv >= F_TLV_PDAT && ttlv <= F_TLV_REDD) || ttlv == F_TLV_LFBS;
}

static int pd_valid(uint16_t pd)
{
    return pd >= F_TLV_PDAT && pd <= F_TLV_REST;
}

// An operation is allowed when its bit (operation - 1) is in the mask; the
// operation is a 16-bit field, so it is range-checked before the shift.
static int op_valid(uint16_t op, uint16_t mask)
{
    if (op == 0)
        return 0;
    if (op & 0x8000)
        return 1;
    if (op > 16)
        return 0;
    return (mask & (1U << (op - 1))) != 0;
}

static const struct tom_h *get_forces_tom(uint8_t tom)
{
    for (size_t i = 1; i < sizeof(ForCES_msg) / sizeof(ForCES_msg[0]); i++)
        if (ForCES_msg[i].v == tom)
            return &ForCES_msg[i];
    return &ForCES_msg[0];
}

static const struct optlv_h *get_forces_optlv_h(uint16_t opt)
{
    if (opt < 1 || opt > 14)
        return &OPTLV_msg[0];
    return &OPTLV_msg[opt];
}

static const struct pdata_ops *get_forces_pd(uint16_t pd)
{
    for (size_t i = 1; i < sizeof(ForCES_pdata) / sizeof(ForCES_pdata[0]); i++)
        if (ForCES_pdata[i].v == pd)
            return &ForCES_pdata[i];
    return &ForCES_pdata[0];
}

// 0 when a TLV (its header captured) fits in the rlen bytes left, else the
// reason as a negative number.
static int tlv_valid(const u_char *tlv, u_int rlen)
{
    if (rlen < TLV_HDRL || !CAPTURED(tlv, TLV_HDRL))
        return -1;
    u_int len = BE_U16(tlv + 2);
    if (len < TLV_HDRL)
        return -2;
    if (len > rlen)
        return -3;
    if (F_ALN_LEN(len) > rlen)
        return -4;
    return 0;
}

static int ilv_valid(const u_char *ilv, u_int rlen)
{
    if (rlen < ILV_HDRL || !CAPTURED(ilv, ILV_HDRL))
        return -1;
    uint32_t len = BE_U32(ilv + 4);
    if (len < ILV_HDRL)
        return -2;
    if (len > rlen)
        return -3;
    if (F_ALN_LEN(len) > rlen)
        return -4;
    return 0;
}

static const char *tlv_err_str(int err)
{
    return tok2str(ForCES_TLV_err, nullptr, err);
}

// A hex dump of what was captured of len bytes.
static void forces_hex(const char *ident, const u_char *cp, u_int len)
{
    hex_print_with_offset(ident, cp, CAPTURED_LEN(cp, len), 0);
}

static void chk_op_type(uint16_t type, uint16_t msk, uint16_t omsk)
{
    if (type == F_TLV_PDAT)
        return;
    if (msk & B_KEYIN) {
        if (type != F_TLV_KEYI)
            PRINT("Based on flags expected KEYINFO TLV!\n");
    } else if (!(msk & omsk)) {
        PRINT("Illegal DATA encoding for type 0x%x programmed %x got %x \n", type, omsk, msk);
    }
}

static int pdata_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent);

static int prestlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    if (len != TLV_HDRL + 4) {
        PRINT("illegal RESULT-TLV: %d bytes!\n", (int)len - TLV_HDRL);
        return -1;
    }
    NEED(pptr + TLV_HDRL, 1);
    {
        u_int result = U8(pptr + TLV_HDRL);
        if (result >= 24 && result <= 254) {
            PRINT("illegal reserved result code: 0x%x!\n", result);
            return -1;
        }
        if (gndo->ndo_vflag >= 3)
            PRINT("%s  Result: %s (code 0x%x)\n", indent_pr(indent, 0),
                  tok2str(ForCES_errs, nullptr, (int)result), result);
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int fdatatlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    NEED(pptr, TLV_HDRL);
    if (BE_U16(pptr) != F_TLV_FULD) {
        PRINT("Error: expecting FULLDATA!\n");
        return -1;
    }
    if (gndo->ndo_vflag >= 3) {
        PRINT("%s[", indent_pr(indent, 0));
        forces_hex(indent_pr(indent, 1), pptr + TLV_HDRL, len - TLV_HDRL);
        PRINT("\n%s]\n", indent_pr(indent, 0));
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int sdatailv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    u_int rlen = len;

    while (rlen > 0) {
        int invilv = ilv_valid(pptr, rlen);
        if (invilv) {
            PRINT("Error: BAD SPARSEDATA-TLV!\n");
            PRINT("%s[", indent_pr(indent, 0));
            forces_hex(indent_pr(indent, 1), pptr, rlen);
            PRINT("\n%s]\n", indent_pr(indent, 0));
            return -1;
        }
        uint32_t type = BE_U32(pptr);
        uint32_t ilvl = BE_U32(pptr + 4);
        if (gndo->ndo_vflag >= 3) {
            PRINT("\n%s ILV: type %x length %d\n", indent_pr(indent, 0), type, (int)ilvl);
            forces_hex("\t\t[", pptr + ILV_HDRL, ilvl - ILV_HDRL);
        }
        u_int adv = (u_int)F_ALN_LEN(ilvl);
        pptr += adv;
        rlen -= adv;
    }
    return 0;
}

static int sdatatlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    NEED(pptr, TLV_HDRL);
    if (BE_U16(pptr) != F_TLV_SPAD) {
        PRINT("Error: expecting SPARSEDATA!\n");
        return -1;
    }
    return sdatailv_print(pptr + TLV_HDRL, len - TLV_HDRL, op_msk, indent);
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int pkeyitlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    const u_char *keytlv = pptr + TLV_HDRL + 4;
    int invtlv;

    if (len < TLV_HDRL + 4)
        return -1;
    NEED(pptr + TLV_HDRL, 4);
    PRINT("%sKeyinfo: Key 0x%x\n", indent_pr(indent, 0), BE_U32(pptr + TLV_HDRL));
    invtlv = tlv_valid(keytlv, len - TLV_HDRL - 4);
    if (invtlv) {
        u_int type = CAPTURED(keytlv, TLV_HDRL) ? BE_U16(keytlv) : 0;
        u_int tll = CAPTURED(keytlv, TLV_HDRL) ? BE_U16(keytlv + 2) : 0;
        PRINT("%s TLV type 0x%x len %d\n", tlv_err_str(invtlv), type, (int)tll);
        return -1;
    }
    return fdatatlv_print(keytlv, BE_U16(keytlv + 2), op_msk, indent);
trunc:
    PRINT("%s", tstr);
    return -1;
}

// The ids, the table range or key, and one content TLV of a path; returns
// the bytes left after them (inner path data), or -1.
static int pdatacnt_print(const u_char *pptr, u_int len, uint16_t IDcnt, uint16_t pflags,
                          uint16_t op_msk, int indent)
{
    const char *ib = indent_pr(indent, 0);

    if ((pflags & F_TABAPPEND) && gndo->ndo_vflag >= 3)
        PRINT("%sTABLE APPEND\n", ib);
    for (u_int i = 0; i < IDcnt; i++) {
        NEED(pptr, 4);
        if (gndo->ndo_vflag >= 3)
            PRINT("%sID#%02u: %d\n", ib, i + 1, (int)BE_U32(pptr));
        pptr += 4;
        len -= 4;
    }

    if (pflags & F_SELTABRANGE) {
        if (len < 12) {
            PRINT("pathlength %d with key/range too short %d\n", (int)len, 12);
            return -1;
        }
        NEED(pptr, 12);
        if (gndo->ndo_vflag >= 3)
            PRINT("%sTable range: [%d,%d]\n", ib, (int)BE_U32(pptr + 4), (int)BE_U32(pptr + 8));
        pptr += 12;
        len -= 12;
    }
    if (pflags & F_SELKEY) {
        if (len < 12) {
            PRINT("pathlength %d with key/range too short %d\n", (int)len, 12);
            return -1;
        }
        NEED(pptr, 8);
        u_int keylen = BE_U16(pptr + 6);
        if (keylen < TLV_HDRL) {
            PRINT("key content length %u < %u\n", keylen, TLV_HDRL);
            return -1;
        }
        if (F_ALN_LEN(keylen) > len - 4) {
            PRINT("key content too short\n");
            return -1;
        }
        u_int adv = 4 + (u_int)F_ALN_LEN(keylen);
        pptr += adv;
        len -= adv;
        op_msk |= B_KEYIN;
    }

    if (len == 0)
        return 0;
    {
        NEED(pptr, TLV_HDRL);
        uint16_t type = BE_U16(pptr);
        u_int tll = BE_U16(pptr + 2);
        int invtlv = tlv_valid(pptr, len);
        if (invtlv) {
            PRINT("%s Outstanding bytes %d for TLV type 0x%x TLV len %d\n", tlv_err_str(invtlv),
                  (int)len, type, (int)tll);
            return -1;
        }
        u_int aln = (u_int)F_ALN_LEN(tll);
        if (aln > len) {
            PRINT("Invalid padded pathdata TLV type 0x%x len %d missing %d pad bytes\n", type,
                  (int)tll, (int)(aln - len));
            return -1;
        }
        if (!pd_valid(type)) {
            PRINT("Invalid path data content type 0x%x len %d\n", type, (int)tll);
            if (tll != 0) {
                PRINT("Bad Data val\n\t  [");
                forces_hex("\t\t", pptr + TLV_HDRL, tll - TLV_HDRL);
                PRINT("]\n");
            }
            return -1;
        }
        const struct pdata_ops *ops = get_forces_pd(type);
        if (type != F_TLV_PDAT && gndo->ndo_vflag >= 3) {
            u_int pad = aln - tll;
            if (pad)
                PRINT("%s  %s (Length %d DataLen %d pad %d Bytes)\n", indent_pr(indent, 0),
                      ops->s, (int)tll, (int)(tll - TLV_HDRL), (int)pad);
            else
                PRINT("%s  %s (Length %d DataLen %d Bytes)\n", indent_pr(indent, 0), ops->s,
                      (int)tll, (int)(tll - TLV_HDRL));
        }
        chk_op_type(type, op_msk, ops->op_msk);
        if (ops->print(pptr, tll, ops->op_msk, indent + 2) == -1)
            return -1;
        len -= aln;
    }
    return (int)len;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int pdata_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    NEED(pptr, 4);
    {
        uint16_t pflags = BE_U16(pptr);
        uint16_t idcnt = BE_U16(pptr + 2);
        u_int minsize = 4 + 4 * (u_int)idcnt;
        if (gndo->ndo_vflag >= 3)
            PRINT("\n%sPathdata: Flags 0x%x ID count %d\n", indent_pr(indent, 0), pflags, idcnt);
        if (len < minsize) {
            PRINT("\t\t\ttruncated IDs expected %uB got %uB\n", 4 * (u_int)idcnt,
                  len < 4 ? 0 : len - 4);
            PRINT("\t\t\tID Data[");
            if (len > 4)
                forces_hex("\t\t\t", pptr + 4, len - 4);
            PRINT("]\n");
            return -1;
        }
        if ((pflags & F_SELKEY) && (pflags & F_SELTABRANGE)) {
            PRINT("\t\t\tIllegal to have both Table ranges and keys\n");
            return -1;
        }
        int more = pdatacnt_print(pptr + 4, len - 4, idcnt, pflags, op_msk, indent);
        if (more < 0)
            return -1;
        if (more > 0)
            return recpdoptlv_print(pptr + len - (u_int)more, (u_int)more, op_msk, indent + 1);
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int recpdoptlv_depth;

static int recpdoptlv_print_level(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    while (len > 0) {
        NEED(pptr, TLV_HDRL);
        uint16_t type = BE_U16(pptr);
        u_int tll = BE_U16(pptr + 2);
        if (tlv_valid(pptr, len)) {
            PRINT("\n\t\tMessy PATHDATA TLV header, type (0x%x)\n\t\texcess of %d Bytes ", type,
                  (int)len - (int)tll);
            return -1;
        }
        if (gndo->ndo_vflag >= 3)
            PRINT("%s%s, length %d (data encapsulated %d Bytes)", indent_pr(indent, 0),
                  tok2str(ForCES_TLV, nullptr, type), (int)tll, (int)(tll - TLV_HDRL));
        if (pdata_print(pptr + TLV_HDRL, tll - TLV_HDRL, op_msk, indent + 1) == -1)
            return -1;
        u_int aln = (u_int)F_ALN_LEN(tll);
        pptr += aln;
        len -= aln;
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int recpdoptlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    if (recpdoptlv_depth >= FORCES_MAX_DEPTH) {
        PRINT("%s", tstr);
        return -1;
    }
    recpdoptlv_depth++;
    int rc = recpdoptlv_print_level(pptr, len, op_msk, indent);
    recpdoptlv_depth--;
    return rc;
}

static int genoptlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    NEED(pptr, TLV_HDRL);
    {
        uint16_t type = BE_U16(pptr);
        u_int tll = BE_U16(pptr + 2);
        int rc = tlv_valid(pptr, len);
        if (rc) {
            PRINT("genoptlvprint - %s TLV type 0x%x len %d\n", tlv_err_str(rc), type, (int)tll);
            return -1;
        }
        if (!pd_valid(type)) {
            PRINT("\t\t\tInvalid ForCES TLV type=%x", type);
            return -1;
        }
        if (gndo->ndo_vflag >= 3)
            PRINT("%s%s, length %d (data length %d Bytes)", indent_pr(indent, 0),
                  tok2str(ForCES_TLV, nullptr, type), (int)tll, (int)(tll - TLV_HDRL));
        return pdata_print(pptr + TLV_HDRL, tll - TLV_HDRL, op_msk, indent + 1);
    }
trunc:
    PRINT("%s", tstr);
    return -1;
}

// The data of an operation that may not be decoded here, dumped at -vvv.
static void optlv_data_dump(const u_char *pptr, u_int len, int indent)
{
    if (gndo->ndo_vflag >= 3) {
        const char *ib = indent_pr(indent, 1);
        PRINT("%sData[", ib);
        forces_hex(ib, pptr, len);
        PRINT("%s]\n", ib);
    }
}

static int invoptlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    optlv_data_dump(pptr, len, indent);
    return -1;
}

static int otlv_print(const u_char *otlv, uint16_t op_msk, int indent)
{
    NEED(otlv, TLV_HDRL);
    {
        uint16_t type = BE_U16(otlv);
        u_int tll = BE_U16(otlv + 2);
        u_int dlen = tll - TLV_HDRL;  // the caller has validated the TLV
        const struct optlv_h *ops = get_forces_optlv_h(type);
        if (gndo->ndo_vflag >= 3)
            PRINT("%sOper TLV %s(0x%x) length %d\n", indent_pr(indent, 0), ops->s, type, (int)tll);
        if (dlen < 8) {
            PRINT("\t\tOper TLV %s(0x%x) length %d\n", ops->s, type, (int)tll);
            PRINT("\t\tTruncated data size %d minimum required %d\n", (int)dlen, 8);
            return invoptlv_print(otlv + TLV_HDRL, dlen, 0, indent);
        }
        // Commit and RTRCOMP carry no data that can be decoded.
        if (ops->print == nullptr) {
            optlv_data_dump(otlv + TLV_HDRL, dlen, indent);
            return 0;
        }
        return ops->print(otlv + TLV_HDRL, dlen, ops->op_msk, indent + 1);
    }
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int lfbselect_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    int dlen = (int)len - TLV_HDRL;
    u_int rlen;

    if (dlen <= 12) {
        PRINT("\n\t\ttruncated lfb selector: %d bytes missing! ", 12 - dlen);
        return -1;
    }
    NEED(pptr, 8);
    if (gndo->ndo_vflag >= 3) {
        uint32_t cls = BE_U32(pptr);
        PRINT("\n%s%s(Classid %x) instance %x\n", indent_pr(indent, 0),
              tok2str(ForCES_LFBs, "Unknown LFB", (int)cls), cls, BE_U32(pptr + 4));
    }
    pptr += 8;
    rlen = (u_int)dlen - 8;
    while (rlen > 0) {
        NEED(pptr, TLV_HDRL);
        uint16_t type = BE_U16(pptr);
        u_int tll = BE_U16(pptr + 2);
        if (tlv_valid(pptr, rlen)) {
            PRINT("\n\t\tMessy oper TLV header, type (0x%x)\n\t\texcess of %d Bytes ", type,
                  (int)rlen - (int)tll);
            return -1;
        }
        if (op_valid(type, op_msk)) {
            if (otlv_print(pptr, 0, indent + 1) < 0)
                return -1;
        } else {
            if (gndo->ndo_vflag < 3)
                PRINT("\n");
            PRINT("\t\tINValid oper-TLV type 0x%x length %d for this ForCES message\n", type,
                  (int)tll);
            return invoptlv_print(pptr + TLV_HDRL, tll - TLV_HDRL, 0, indent);
        }
        u_int aln = (u_int)F_ALN_LEN(tll);
        pptr += aln;
        rlen -= aln;
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int asttlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    if (len != TLV_HDRL + 4) {
        PRINT("illegal ASTresult-TLV: %d bytes!\n", (int)len - TLV_HDRL);
        return -1;
    }
    NEED(pptr, 4);
    {
        uint32_t rescode = BE_U32(pptr);
        if (rescode > 255) {
            PRINT("illegal ASTresult result code: %d!\n", (int)rescode);
            return -1;
        }
        if (gndo->ndo_vflag >= 3) {
            static const char *const reasons[] = {"Normal Teardown", "Loss of Heartbeats",
                                                  "Out of bandwidth", "Out of Memory",
                                                  "Application Crash"};
            const char *ib = indent_pr(indent, 0);
            PRINT("Teardown reason:\n%s", ib);
            PRINT("%s", rescode < 5 ? reasons[rescode] : "Unknown Teardown reason");
            PRINT("(%x)\n%s", rescode, ib);
        }
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int asrtlv_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    if (len != TLV_HDRL + 4) {
        PRINT("illegal ASRresult-TLV: %d bytes!\n", (int)len - TLV_HDRL);
        return -1;
    }
    NEED(pptr, 4);
    {
        uint32_t rescode = BE_U32(pptr);
        if (rescode > 3) {
            PRINT("illegal ASRresult result code: %d!\n", (int)rescode);
            return -1;
        }
        if (gndo->ndo_vflag >= 3) {
            static const char *const results[] = {"Success ", "FE ID invalid ",
                                                  "permission denied ", "Unknown "};
            const char *ib = indent_pr(indent, 0);
            PRINT("\n%s", ib);
            PRINT("%s", results[rescode]);
            PRINT("(%x)\n%s", rescode, ib);
        }
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static void print_metailv(const u_char *pptr, int indent)
{
    uint32_t type = BE_U32(pptr);
    uint32_t ilvl = BE_U32(pptr + 4);

    PRINT("%sMetaID 0x%x length %d\n", indent_pr(indent, 0), type, (int)ilvl);
    if (gndo->ndo_vflag >= 3) {
        forces_hex("\t\t[", pptr + ILV_HDRL, ilvl - ILV_HDRL);
        PRINT(" ]\n");
    }
}

static void print_metatlv(const u_char *pptr, u_int len, int indent)
{
    u_int rlen = len;

    PRINT("\n%s METADATA length %d \n", indent_pr(indent, 0), (int)len);
    while (rlen > 0) {
        if (ilv_valid(pptr, rlen))
            break;
        print_metailv(pptr, indent + 1);
        u_int aln = (u_int)F_ALN_LEN(BE_U32(pptr + 4));
        pptr += aln;
        rlen -= aln;
    }
}

static void print_reddata(const u_char *pptr, u_int len, int indent)
{
    PRINT("\n%s Redirect Data length %d \n", indent_pr(indent, 0), (int)len);
    if (gndo->ndo_vflag >= 3) {
        PRINT("\t\t[");
        forces_hex("\n\t\t", pptr, len);
        PRINT("\n\t\t]");
    }
}

static int redirect_print(const u_char *pptr, u_int len, uint16_t op_msk, int indent)
{
    int dlen = (int)len - TLV_HDRL;
    u_int rlen;
    int seen = 0;

    if (dlen < 12) {
        PRINT("\n\t\ttruncated Redirect TLV: %d bytes missing! ", 12 - dlen);
        return -1;
    }
    rlen = (u_int)dlen;
    while (rlen > 0) {
        NEED(pptr, TLV_HDRL);
        uint16_t type = BE_U16(pptr);
        u_int tll = BE_U16(pptr + 2);
        if (tlv_valid(pptr, rlen)) {
            PRINT("\n\t\tMessy Redirect TLV header, type (0x%x)\n\t\texcess of %d Bytes ", type,
                  (int)rlen - (int)tll);
            return -1;
        }
        if (type == F_TLV_METD)
            print_metatlv(pptr + TLV_HDRL, tll - TLV_HDRL, indent);
        else if (type == F_TLV_REDD)
            print_reddata(pptr + TLV_HDRL, tll - TLV_HDRL, indent);
        else
            PRINT("Unknown REDIRECT TLV 0x%x len %d\n", type, (int)tll);
        seen++;
        u_int aln = (u_int)F_ALN_LEN(tll);
        pptr += aln;
        rlen -= aln;
    }
    if (!seen) {
        PRINT("Bad Redirect data\n");
        return -1;
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

static int forces_type_print(const u_char *pptr, u_int mlen, const struct tom_h *tops)
{
    const u_char *tltlv = pptr + FORCES_HDRL;
    u_int rlen = mlen - FORCES_HDRL;
    u_int ttlv;

    if (rlen > TLV_HDRL) {
        if (tops->flags & ZERO_TTLV) {
            PRINT("<0x%x>Illegal Top level TLV!\n", tops->flags);
            return -1;
        }
    } else {
        if (tops->flags & ZERO_MORE_TTLV)
            return 0;
        if (tops->flags & ONE_MORE_TTLV) {
            PRINT("\tTop level TLV Data missing!\n");
            return -1;
        }
    }
    if (tops->flags & ZERO_TTLV)
        return 0;

    for (ttlv = tops->flags >> 4; ttlv > 0 && rlen > 0; ttlv--) {
        NEED(tltlv, TLV_HDRL);
        if (tlv_valid(tltlv, rlen))
            break;
        uint16_t type = BE_U16(tltlv);
        u_int tll = BE_U16(tltlv + 2);
        if (!ttlv_valid(type)) {
            PRINT("\n\tInvalid ForCES Top TLV type=0x%x", type);
            return -1;
        }
        if (gndo->ndo_vflag >= 3)
            PRINT("\t%s, length %d (data length %d Bytes)", tok2str(ForCES_TLV, nullptr, type),
                  (int)tll, (int)(tll - TLV_HDRL));
        if (tops->print(tltlv + TLV_HDRL, tll, tops->op_msk, 9) < 0)
            return -1;
        u_int aln = (u_int)F_ALN_LEN(tll);
        tltlv += aln;
        rlen -= aln;
    }
    if (rlen) {
        u_int advertised = rlen >= TLV_HDRL && CAPTURED(tltlv, TLV_HDRL) ? BE_U16(tltlv + 2) : 0;
        PRINT("\tMess TopTLV header: min %u, total %d advertised %d ", TLV_HDRL, (int)rlen,
              (int)advertised);
        return -1;
    }
    return 0;
trunc:
    PRINT("%s", tstr);
    return -1;
}

void forces_print(const u_char *pptr, u_int len)
{
    const struct tom_h *tops;
    u_int mlen;
    uint8_t tom;

    if (!CAPTURED(pptr, FORCES_HDRL)) {
        PRINT("%s", tstr);
        return;
    }
    tom = U8(pptr + 1);
    if (!tom_valid(tom)) {
        PRINT("Invalid ForCES message type %d\n", tom);
        goto error;
    }
    tops = get_forces_tom(tom);
    if (tops->v == TOM_RSVD) {
        PRINT("\n\tUnknown ForCES message type=0x%x", tom);
        goto error;
    }
    PRINT("\n\tForCES %s ", tops->s);

    mlen = BE_U16(pptr + 2) * 4U;
    if (len < FORCES_HDRL || mlen < FORCES_HDRL || len != mlen) {
        PRINT("Illegal ForCES pkt len - min %u, total recvd %d, advertised %d ", FORCES_HDRL,
              (int)len, (int)mlen);
        goto error;
    }

    {
        uint32_t flags = BE_U32(pptr + 20);
        if (gndo->ndo_vflag >= 1) {
            uint32_t sid = BE_U32(pptr + 4), did = BE_U32(pptr + 8);
            PRINT("\n\tForCES Version %d len %uB flags 0x%08x ", U8(pptr) >> 4, mlen, flags);
            PRINT("\n\tSrcID 0x%x(%s) DstID 0x%x(%s) Correlator 0x%" PRIx64, sid, ForCES_node(sid),
                  did, ForCES_node(did), BE_U64(pptr + 12));
        }
        if (gndo->ndo_vflag >= 2) {
            u_int ack = flags >> 30, prio = (flags >> 27) & 7, em = (flags >> 22) & 3;
            u_int at = (flags >> 21) & 1, tp = (flags >> 19) & 3;
            PRINT("\n\tForCES flags:\n\t  %s(0x%x), prio=%d, %s(0x%x),\n\t  %s(0x%x), %s(0x%x)\n",
                  tok2str(ForCES_ACKp, "ACKUnknown", (int)ack), ack, (int)prio,
                  tok2str(ForCES_EMp, "EMUnknown", (int)em), em,
                  tok2str(ForCES_ATp, "ATUnknown", (int)at), at,
                  tok2str(ForCES_TPp, "TPUnknown", (int)tp), tp);
            PRINT("\t  Extra flags: rsv(b5-7) 0x%x rsv(b13-31) 0x%x\n", (flags >> 24) & 7,
                  flags & 0x7ffff);
        }
    }

    if (forces_type_print(pptr, mlen, tops) < 0)
        goto error;

    if (gndo->ndo_vflag >= 4) {
        PRINT("\n\t  Raw ForCES message\n\t [");
        forces_hex("\n\t ", pptr, mlen);
        PRINT("\n\t ]");
    }
    PRINT("\n");
    return;

error:
    forces_hex("\n\t[", pptr, len);
    PRINT("\n\t]");
}
