// Kerberos: the protocol version, and for version 4 the message type, the
// principal names and a few fields.
#include "interface.h"

static const char tstr[] = " [|kerberos]";

static const struct tok type2str[] = {
    {2, "KDC_REQUEST"}, {4, "KDC_REPLY"}, {6, "APPL_REQUEST"}, {8, "APPL_REQUEST_MUTUAL"},
    {10, "ERR_REPLY"},  {12, "PRIVATE"},  {14, "SAFE"},        {16, "APPL_ERR"},
    {126, "DIE"},
    {0, nullptr},
};

static const struct tok kerr2str[] = {
    {0, "OK"},         {1, "NAME_EXP"},          {2, "SERVICE_EXP"},          {3, "AUTH_EXP"},
    {4, "PKT_VER"},    {5, "NAME_MAST_KEY_VER"}, {6, "SERV_MAST_KEY_VER"},    {7, "BYTE_ORDER"},
    {8, "PRINCIPAL_UNKNOWN"}, {9, "PRINCIPAL_NOT_UNIQUE"}, {10, "NULL_KEY"},
    {0, nullptr},
};

// The NUL-terminated string at s, visibly; the position after its NUL, or
// null when the capture ends first.
static const u_char *c_print(const u_char *s, const u_char *ep)
{
    while ((uintptr_t)s < (uintptr_t)ep) {
        u_char c = *s++;
        if (c == '\0')
            return s;
        if (c & 0x80) {
            PRINT("M-");
            c &= 0x7f;
        }
        if (c < 0x20 || c == 0x7f) {
            PRINT("^");
            c ^= 0x40;
        }
        PRINT("%c", c);
    }
    return nullptr;
}

static const u_char *krb4_print_hdr(const u_char *cp)
{
    const u_char *ep = gndo->ndo_snapend;
    cp += 2;
    if ((cp = c_print(cp, ep)) == nullptr)
        goto trunc;
    PRINT(".");
    if ((cp = c_print(cp, ep)) == nullptr)
        goto trunc;
    PRINT("@");
    if ((cp = c_print(cp, ep)) == nullptr)
        goto trunc;
    return cp;
trunc:
    PRINT("%s", tstr);
    return nullptr;
}

static void krb4_print(const u_char *cp)
{
    const u_char *ep = gndo->ndo_snapend;
    NEED(cp + 1, 1);
    {
        u_int type = U8(cp + 1);
        bool le = (type & 1) != 0;
        PRINT(" %s %s: ", le ? "le" : "be", tok2str(type2str, "#%d", (int)(type & 0xfe)));
        switch (type & 0xfe) {
        case 2:
            if ((cp = krb4_print_hdr(cp)) == nullptr)
                return;
            cp += 4;  // time stamp
            NEED(cp, 1);
            PRINT(" %dmin ", (int)U8(cp) * 5);
            cp++;
            if ((cp = c_print(cp, ep)) == nullptr)
                goto trunc;
            PRINT(".");
            if ((cp = c_print(cp, ep)) == nullptr)
                goto trunc;
            break;
        case 4:
            if ((cp = krb4_print_hdr(cp)) == nullptr)
                return;
            cp += 10;
            NEED(cp, 2);
            PRINT(" (%d)", (int)(le ? LE_U16(cp) : BE_U16(cp)));
            break;
        case 6:
            cp += 2;
            NEED(cp, 1);
            PRINT("v%d ", (int)U8(cp));
            cp++;
            if ((cp = c_print(cp, ep)) == nullptr)
                goto trunc;
            NEED(cp, 2);
            PRINT(" (%d)", (int)U8(cp));
            PRINT(" (%d)", (int)U8(cp + 1));
            break;
        case 10: {
            if ((cp = krb4_print_hdr(cp)) == nullptr)
                return;
            cp += 4;  // time stamp
            NEED(cp, 4);
            // The whole field in the sender's byte order.
            uint32_t code = le ? LE_U32(cp) : BE_U32(cp);
            PRINT(" %s ", tok2str(kerr2str, "#%d", (int)code));
            cp += 4;
            if (c_print(cp, ep) == nullptr)
                goto trunc;
            break;
        }
        default:
            PRINT("(unknown)");
            break;
        }
    }
    return;
trunc:
    PRINT("%s", tstr);
}

void krb_print(const u_char *dat)
{
    NEED(dat, 1);
    switch (U8(dat)) {
    case 1:
    case 2:
    case 3:
        PRINT(" v%d", (int)U8(dat));
        break;
    case 4:
        PRINT(" v%d", (int)U8(dat));
        krb4_print(dat);
        break;
    case 106:
    case 107:
        PRINT(" v5");
        break;
    }
    return;
trunc:
    PRINT("%s", tstr);
}
