// Telnet: the option negotiation at the start of a segment.
#include "interface.h"

enum { TEL_SE = 240, TEL_SB = 250, TEL_WILL = 251, TEL_WONT = 252, TEL_DO = 253, TEL_DONT = 254,
       TEL_IAC = 255, TELCMD_FIRST = 236 };
enum { TELOPT_AUTHENTICATION = 37, TELOPT_ENCRYPT = 38 };

static const char *const telcmds[] = {
    "EOF", "SUSP", "ABORT", "EOR", "SE", "NOP", "DMARK", "BRK", "IP", "AO",
    "AYT", "EC", "EL", "GA", "SB", "WILL", "WONT", "DO", "DONT", "IAC",
};

static const char *const telopts[] = {
    "BINARY", "ECHO", "RCP", "SUPPRESS GO AHEAD", "NAME", "STATUS", "TIMING MARK", "RCTE",
    "NAOL", "NAOP", "NAOCRD", "NAOHTS", "NAOHTD", "NAOFFD", "NAOVTS", "NAOVTD", "NAOLFD",
    "EXTEND ASCII", "LOGOUT", "BYTE MACRO", "DATA ENTRY TERMINAL", "SUPDUP", "SUPDUP OUTPUT",
    "SEND LOCATION", "TERMINAL TYPE", "END OF RECORD", "TACACS UID", "OUTPUT MARKING",
    "TTYLOC", "3270 REGIME", "X.3 PAD", "NAWS", "TSPEED", "LFLOW", "LINEMODE", "XDISPLOC",
    "OLD-ENVIRON", "AUTHENTICATION", "ENCRYPT", "NEW-ENVIRON",
};

static const char *const cmds[] = {"IS", "SEND", "INFO"};
static const char *const authcmd[] = {"IS", "SEND", "REPLY", "NAME"};
static const char *const authtype[] = {
    "NULL", "KERBEROS_V4", "KERBEROS_V5", "SPX", "MINK", "SRP", "RSA", "SSL",
    nullptr, nullptr, "LOKI", "SSA", "KEA_SJ", "KEA_SJ_INTEG", "DSS", "NTLM",
};
static const char *const enccmd[] = {
    "IS", "SUPPORT", "REPLY", "START", "END", "REQUEST-START", "REQUEST-END", "END_KEYID",
    "DEC_KEYID",
};
static const char *const enctype[] = {
    "NULL", "DES_CFB64", "DES_OFB64", "DES3_CFB64", "DES3_OFB64", nullptr,
    "CAST5_40_CFB64", "CAST5_40_OFB64", "CAST128_CFB64", "CAST128_OFB64",
};

static const char *numstr(u_int x)
{
    static char buf[20];
    snprintf(buf, sizeof(buf), "%#x", x);
    return buf;
}

#define STR_OR_ID(x, tab) \
    (((x) < sizeof(tab) / sizeof(tab[0]) && tab[x] != nullptr) ? tab[x] : numstr(x))

// One command at sp: its size, or -1 when it is not one or is cut.
static int telnet_parse(const u_char *sp, u_int length, int print)
{
    const u_char *osp = sp;
    u_int c, x;

#define FETCH(v)                  \
    do {                          \
        if (length < 1)           \
            goto pktend;          \
        NEED(sp, 1);              \
        (v) = U8(sp);             \
        sp++;                     \
        length--;                 \
    } while (0)

    FETCH(c);
    if (c != TEL_IAC)
        goto pktend;
    FETCH(c);
    if (c == TEL_IAC) {
        if (print)
            PRINT("IAC IAC");
        goto done;
    }
    if (c < TELCMD_FIRST)
        goto pktend;
    {
        u_int i = c - TELCMD_FIRST;
        switch (c) {
        case TEL_DONT:
        case TEL_DO:
        case TEL_WONT:
        case TEL_WILL:
        case TEL_SB: {
            FETCH(x);
            if (x < sizeof(telopts) / sizeof(telopts[0])) {
                if (print)
                    PRINT("%s %s", telcmds[i], telopts[x]);
            } else {
                if (print)
                    PRINT("%s %#x", telcmds[i], x);
            }
            if (c != TEL_SB)
                break;
            // The IAC SE that ends the subnegotiation, within the length.
            const u_char *p = sp;
            bool found = false;
            while (length > (u_int)(p + 1 - sp)) {
                NEED(p, 2);
                if (U8(p) == TEL_IAC && U8(p + 1) == TEL_SE) {
                    found = true;
                    break;
                }
                p++;
            }
            if (!found)
                goto pktend;
            switch (x) {
            case TELOPT_AUTHENTICATION:
                if (p <= sp)
                    break;
                FETCH(c);
                if (print)
                    PRINT(" %s", STR_OR_ID(c, authcmd));
                if (p <= sp)
                    break;
                FETCH(c);
                if (print)
                    PRINT(" %s", STR_OR_ID(c, authtype));
                break;
            case TELOPT_ENCRYPT:
                if (p <= sp)
                    break;
                FETCH(c);
                if (print)
                    PRINT(" %s", STR_OR_ID(c, enccmd));
                if (p <= sp)
                    break;
                FETCH(c);
                if (print)
                    PRINT(" %s", STR_OR_ID(c, enctype));
                break;
            default:
                if (p <= sp)
                    break;
                FETCH(c);
                if (print)
                    PRINT(" %s", STR_OR_ID(c, cmds));
                break;
            }
            while (p > sp) {
                FETCH(x);
                if (print)
                    PRINT(" %#x", x);
            }
            if (print)
                PRINT(" SE");
            sp += 2;
            length -= 2;
            break;
        }
        default:
            if (print)
                PRINT("%s", telcmds[i]);
            goto done;
        }
    }
done:
    return (int)(sp - osp);
trunc:
    if (print)
        PRINT("[|telnet]");
pktend:
    return -1;
#undef FETCH
}

void telnet_print(const u_char *sp, u_int length)
{
    const u_char *osp = sp;
    bool first = true;
    bool hexform = gndo->ndo_Xflag && gndo->ndo_vflag > 2;

    while (length > 0 && CAPTURED(sp, 1) && U8(sp) == TEL_IAC) {
        int l = telnet_parse(sp, length, 0);
        if (l < 0)
            break;
        if (hexform) {
            if (first)
                PRINT("\nTelnet:");
            hex_print_with_offset("\n", sp, (u_int)l, (u_int)(sp - osp));
            if (l > 8)
                PRINT("\n\t\t\t\t");
            else
                PRINT("%*s\t", (8 - l) * 3, "");
        } else {
            PRINT("%s", first ? " [telnet " : ", ");
        }
        telnet_parse(sp, length, 1);
        first = false;
        sp += l;
        length -= (u_int)l;
    }
    if (!first) {
        if (hexform)
            PRINT("\n");
        else
            PRINT("]");
    }
}
