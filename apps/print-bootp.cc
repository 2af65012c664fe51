// BOOTP and DHCPv4: the fixed header and the vendor area (RFC 1048 options
// or the old CMU extension).
#include <string.h>

#include "interface.h"

static const char tstr[] = " [|bootp]";

// Offsets in the fixed message.
enum {
    BP_OP = 0, BP_HTYPE = 1, BP_HLEN = 2, BP_HOPS = 3, BP_XID = 4, BP_SECS = 8,
    BP_FLAGS = 10, BP_CIADDR = 12, BP_YIADDR = 16, BP_SIADDR = 20, BP_GIADDR = 24,
    BP_CHADDR = 28, BP_SNAME = 44, BP_FILE = 108, BP_VEND = 236,
};
enum { SNAME_LEN = 64, FILE_LEN = 128 };

static const struct tok bootp_op_values[] = {
    {1, "Request"},
    {2, "Reply"},
    {0, nullptr},
};

static const struct tok bootp_flag_values[] = {
    {0x8000, "Broadcast"},
    {0, nullptr},
};

static const struct tok dhcp_msg_values[] = {
    {1, "Discover"},
    {2, "Offer"},
    {3, "Request"},
    {4, "Decline"},
    {5, "ACK"},
    {6, "NACK"},
    {7, "Release"},
    {8, "Inform"},
    {0, nullptr},
};

static const struct tok agent_suboption_values[] = {
    {1, "Circuit-ID"},
    {2, "Remote-ID"},
    {6, "Subscriber-ID"},
    {0, nullptr},
};

static const struct tok oo2str[] = {
    {1, "file"},
    {2, "sname"},
    {3, "file+sname"},
    {0, nullptr},
};

static const struct tok nbo2str[] = {
    {1, "b-node"},
    {2, "p-node"},
    {4, "m-node"},
    {8, "h-node"},
    {0, nullptr},
};

static const struct tok arp2str[] = {
    {1, "ether"},
    {6, "ieee802"},
    {7, "arcnet"},
    {15, "frelay"},
    {23, "strip"},
    {24, "ieee1394"},
    {0, nullptr},
};

// No extended tag has a name.
static const struct tok xtag2str[] = {
    {0, nullptr},
};

// Option names; the first character selects how the data prints.
static const struct tok tag2str[] = {
    {0, " PAD"},
    {53, " DHCP-Message"},
    {255, " END"},
    {1, "iSubnet-Mask"},
    {3, "iDefault-Gateway"},
    {4, "iTime-Server"},
    {5, "iIEN-Name-Server"},
    {6, "iDomain-Name-Server"},
    {7, "iLOG"},
    {8, "iCS"},
    {9, "iLPR-Server"},
    {10, "iIM"},
    {11, "iRL"},
    {16, "iSS"},
    {28, "iBR"},
    {32, "iRSA"},
    {41, "iYS"},
    {42, "iNTP"},
    {44, "iNetbios-Name-Server"},
    {45, "iWDD"},
    {48, "iXFS"},
    {49, "iXDM"},
    {50, "iRequested-IP"},
    {54, "iServer-ID"},
    {65, "iN+S"},
    {68, "iMH"},
    {69, "iSMTP"},
    {70, "iPOP3"},
    {71, "iNNTP"},
    {72, "iWWW"},
    {73, "iFG"},
    {74, "iIRC"},
    {75, "iSTS"},
    {76, "iSTDA"},
    {91, "iVINES"},
    {96, "i6o4"},
    {112, "iNI"},
    {118, "iSUBNET"},
    {2, "LTime-Zone"},
    {12, "aHostname"},
    {14, "aDP"},
    {15, "aDomain-Name"},
    {17, "aRP"},
    {18, "aEP"},
    {40, "aYD"},
    {47, "aNetbios-Scope"},
    {56, "aMSG"},
    {60, "aVendor-Class"},
    {66, "aTFTP"},
    {67, "aBF"},
    {77, "aCLASS"},
    {80, "aSLP-NA"},
    {88, "aTZSTR"},
    {95, "aLDAP"},
    {98, "aUAP"},
    {100, "aPRTR"},
    {113, "aNITAG"},
    {114, "aURL"},
    {13, "sBS"},
    {22, "sRSZ"},
    {25, "sMTU-Table"},
    {26, "sMTU"},
    {57, "sMSZ"},
    {64, "sN+D"},
    {92, "sRANK"},
    {93, "sARCH"},
    {117, "sNSSEARCH"},
    {19, "BIPF"},
    {20, "BSRT"},
    {27, "BLSN"},
    {29, "BMD"},
    {30, "BMS"},
    {31, "BRouter-Discovery"},
    {34, "BUT"},
    {36, "BIE"},
    {39, "BKG"},
    {116, "BNOAUTO"},
    {21, "pPF"},
    {33, "pStatic-Route"},
    {23, "bTTL"},
    {37, "bTT"},
    {43, "bVendor-Option"},
    {55, "bParameter-Request"},
    {78, "bSLP-DA"},
    {79, "bSLP-SCOPE"},
    {83, "bARMT"},
    {84, "bAMSK"},
    {89, "bFQDNS"},
    {90, "bAUTH"},
    {94, "bNDI"},
    {97, "bGUID"},
    {101, "bMDHCP"},
    {110, "bIPX"},
    {115, "bFAIL"},
    {24, "lMTU-Timeout"},
    {35, "lAT"},
    {38, "lKI"},
    {51, "lLease-Time"},
    {58, "lRN"},
    {59, "lRB"},
    {46, "$Netbios-Node"},
    {52, "$OO"},
    {61, "$Client-ID"},
    {81, "$FQDN"},
    {82, "$Agent-Information"},
    {121, "$Classless-Static-Route"},
    {249, "$Classless-Static-Route-Microsoft"},
    {0, nullptr},
};

static const char *tok_find(const struct tok *t, int v)
{
    for (; t->s != nullptr; t++)
        if (t->v == v)
            return t->s;
    return nullptr;
}

static const char *client_fqdn_flags(u_int flags)
{
    static char buf[8];
    char *p = buf;
    if (flags & 0x1)
        *p++ = 'S';
    if (flags & 0x2)
        *p++ = 'O';
    if (flags & 0x4)
        *p++ = 'E';
    if (flags & 0x8)
        *p++ = 'N';
    *p = '\0';
    return buf;
}

// Text of `len` bytes between double quotes; false when the capture cut it
// (the closing quote and the marker are printed then).
static bool print_quoted(const u_char *bp, u_int len)
{
    PRINT("\"");
    if (fn_printn(bp, len, gndo->ndo_snapend)) {
        PRINT("\"");
        PRINT("|[rfc1048]");
        return false;
    }
    PRINT("\"");
    return true;
}

// The "$" options. Returns the bytes consumed, or -1 when the list ends.
static int rfc1048_special(u_int tag, const u_char *bp, u_int len)
{
    switch (tag) {
    case 46:
    case 52:
        if (len < 1) {
            PRINT("ERROR: option %u len %u < 1 bytes", tag, len);
            return 0;
        }
        PRINT("%s", tok2str(tag == 46 ? nbo2str : oo2str, "#%d", U8(bp)));
        return 1;

    case 61: {
        if (len < 1) {
            PRINT("ERROR: option %u len %u < 1 bytes", tag, len);
            return 0;
        }
        u_int type = U8(bp);
        if (type == 0) {
            if (!print_quoted(bp + 1, len - 1))
                return -1;
        } else {
            PRINT("%s ", tok2str(arp2str, "hardware-type %u,", (int)type));
            for (u_int i = 1; i < len; i++)
                PRINT("%s%02x", i > 1 ? ":" : "", U8(bp + i));
        }
        return (int)len;
    }

    case 81: {
        if (len < 3) {
            PRINT("ERROR: option %u len %u < 3 bytes", tag, len);
            return (int)len;
        }
        if (U8(bp) != 0)
            PRINT("[%s] ", client_fqdn_flags(U8(bp)));
        if (U8(bp + 1) != 0 || U8(bp + 2) != 0)
            PRINT("%u/%u ", U8(bp + 1), U8(bp + 2));
        if (!print_quoted(bp + 3, len - 3))
            return -1;
        return (int)len;
    }

    case 82: {
        u_int left = len;
        const u_char *p = bp;
        while (left >= 2) {
            u_int subtype = U8(p), sublen = U8(p + 1);
            p += 2;
            left -= 2;
            const char *name = tok2str(agent_suboption_values, "Unknown", (int)subtype);
            if (sublen > left) {
                PRINT("\n\t      %s SubOption %u, length %u: length goes past end of option",
                      name, subtype, sublen);
                return (int)len;
            }
            PRINT("\n\t      %s SubOption %u, length %u: ", name, subtype, sublen);
            if (subtype == 1 || subtype == 2 || subtype == 6)
                fn_printn(p, sublen, gndo->ndo_snapend);
            else
                print_unknown_data(p, "\n\t\t", (int)sublen);
            p += sublen;
            left -= sublen;
        }
        return (int)(len - left);
    }

    case 121:
    case 249: {
        if (len < 5) {
            PRINT("ERROR: option %u len %u < 5 bytes", tag, len);
            return (int)len;
        }
        u_int left = len;
        const u_char *p = bp;
        bool first = true;
        while (left > 0) {
            if (!first)
                PRINT(",");
            first = false;
            u_int width = U8(p);
            p++;
            left--;
            if (width > 32) {
                PRINT("[ERROR: Mask width (%d) > 32]", (int)width);
                return (int)len;
            }
            u_int sig = (width + 7) / 8;
            if (left < sig + 4) {
                PRINT("[ERROR: Remaining length (%u) < %u bytes]", left, sig + 4);
                return (int)len;
            }
            PRINT("(");
            if (width == 0) {
                PRINT("default");
            } else {
                for (u_int i = 0; i < sig; i++)
                    PRINT("%s%d", i > 0 ? "." : "", U8(p + i));
                for (u_int i = sig; i < 4; i++)
                    PRINT(".0");
                PRINT("/%d", (int)width);
            }
            p += sig;
            left -= sig;
            PRINT(":%s)", ipaddr_string(p));
            p += 4;
            left -= 4;
        }
        return (int)len;
    }

    default:
        PRINT("[unknown special tag %u, size %u]", tag, len);
        return (int)len;
    }
}

static void rfc1048_print(const u_char *bp)
{
    PRINT("\n\t  Vendor-rfc1048 Extensions");
    PRINT("\n\t    Magic Cookie 0x%08x", BE_U32(bp));
    bp += 4;

    while (CAPTURED(bp, 1)) {
        u_int tag = U8(bp);
        if (tag == 0 && gndo->ndo_vflag < 3) {
            bp++;
            continue;
        }
        if (tag == 255 && gndo->ndo_vflag < 3)
            return;

        const char *name;
        if (tag == 127) {
            if (!CAPTURED(bp + 1, 3)) {
                PRINT("|[rfc1048]");
                return;
            }
            tag = BE_U16(bp + 2);
            name = tok2str(xtag2str, "?xT%u", (int)tag);
        } else {
            name = tok2str(tag2str, "?T%u", (int)tag);
        }
        bp++;

        u_int len = 0;
        if (tag != 0 && tag != 255) {
            if (!CAPTURED(bp, 1)) {
                PRINT("|[rfc1048]");
                return;
            }
            len = U8(bp);
            bp++;
        }
        PRINT("\n\t    %s Option %u, length %u%s", name + 1, tag, len, len > 0 ? ": " : "");

        if (tag == 0) {
            // A run of pads is one line.
            u_int n = 1;
            while (CAPTURED(bp, 1) && U8(bp) == 0) {
                bp++;
                n++;
            }
            if (n > 1)
                PRINT(", occurs %u", n);
            continue;
        }

        if (!CAPTURED(bp, len)) {
            PRINT("[|rfc1048 %u]", len);
            return;
        }

        if (tag == 53 && len == 1) {
            PRINT("%s", tok2str(dhcp_msg_values, "Unknown (%u)", U8(bp)));
            bp += len;
            continue;
        }
        if (tag == 55) {
            for (u_int i = 0; i < len; i++) {
                PRINT("%s", i % 4 == 0 ? "\n\t      " : ", ");
                const char *n = tok_find(tag2str, U8(bp + i));
                if (n != nullptr)
                    PRINT("%s", n + 1);
                else
                    PRINT("Option %u", U8(bp + i));
            }
            bp += len;
            continue;
        }
        if (tag == 126) {
            u_int i = 0;
            for (; i + 2 <= len; i += 2) {
                u_int xt = BE_U16(bp + i);
                const char *n = tok_find(xtag2str, (int)xt);
                if (i > 0)
                    PRINT("+");
                if (n != nullptr)
                    PRINT("%s", n + 1);
                else
                    PRINT("xT%u", xt);
            }
            if (i < len)
                PRINT("\n\t  trailing data length %u", len - i);
            bp += len;
            continue;
        }

        char c = name[0];
        if (c == '?')
            c = (len & 1) ? 'b' : (len & 2) ? 's' : 'l';

        u_int used = 0;
        const u_char *p = bp;
        switch (c) {
        case 'a':
            if (!print_quoted(p, len))
                return;
            used = len;
            break;
        case 'i':
        case 'l':
        case 'L':
            for (; used + 4 <= len; used += 4) {
                if (used > 0)
                    PRINT(",");
                if (c == 'i')
                    PRINT("%s", ipaddr_string(p + used));
                else if (c == 'l')
                    PRINT("%u", BE_U32(p + used));
                else
                    PRINT("%d", BE_S32(p + used));
            }
            break;
        case 'p':
            for (; used + 8 <= len; used += 8) {
                if (used > 0)
                    PRINT(",");
                PRINT("(%s:", ipaddr_string(p + used));
                PRINT("%s)", ipaddr_string(p + used + 4));
            }
            break;
        case 's':
            for (; used + 2 <= len; used += 2)
                PRINT("%s%u", used > 0 ? "," : "", BE_U16(p + used));
            break;
        case 'B':
            for (; used < len; used++) {
                if (used > 0)
                    PRINT(",");
                u_int b = U8(p + used);
                if (b == 0)
                    PRINT("N");
                else if (b == 1)
                    PRINT("Y");
                else
                    PRINT("%u?", b);
            }
            break;
        case '$': {
            int n = rfc1048_special(tag, p, len);
            if (n < 0)
                return;
            used = (u_int)n;
            break;
        }
        default:
            for (; used < len; used++)
                PRINT("%s%u", used > 0 ? "." : "", U8(p + used));
            break;
        }
        if (used < len)
            PRINT("\n\t  trailing data length %u", len - used);
        bp += len;
    }
}

static void cmu_print(const u_char *bp)
{
    static const struct {
        u_int off;
        const char *label;
    } addrs[] = {
        {12, "DG"}, {8, "SM"}, {16, "NS1"}, {20, "NS2"},
        {24, "IEN1"}, {28, "IEN2"}, {32, "TS1"}, {36, "TS2"},
    };

    PRINT(" vend-cmu");
    NEED(bp + 4, 4);
    {
        uint32_t flags = BE_U32(bp + 4);
        if (flags & ~1u)
            PRINT(" F:0x%x", flags);
        for (const auto &a : addrs) {
            NEED(bp + a.off, 4);
            if (BE_U32(bp + a.off) != 0) {
                const char *label = a.label;
                if (a.off == 8 && !(flags & 1))
                    label = "SM*";
                PRINT(" %s:%s", label, ipaddr_string(bp + a.off));
            }
        }
    }
    return;
trunc:
    PRINT("%s", tstr);
}

// A fixed-size text field; false when the capture cut it.
static bool print_field(const char *label, const u_char *bp, u_int size)
{
    PRINT("\n\t  %s \"", label);
    // Bounded by the field as well: an unterminated name must not run on
    // into the next field.
    if (fn_printzp(bp, size, gndo->ndo_snapend)) {
        PRINT("\"[|bootp]");
        return false;
    }
    PRINT("\"");
    return true;
}

void bootp_print(const u_char *cp, u_int length)
{
    const u_char *bp = cp;

    NEED(bp, 1);
    {
        u_int op = U8(bp + BP_OP);
        PRINT("BOOTP/DHCP, %s", tok2str(bootp_op_values, "unknown (0x%02x)", (int)op));
        NEED(bp + BP_HTYPE, 2);
        u_int htype = U8(bp + BP_HTYPE), hlen = U8(bp + BP_HLEN);
        if (htype == 1 && hlen == 6 && op == 1) {
            NEED(bp + BP_CHADDR, 6);
            PRINT(" from %s", etheraddr_string(bp + BP_CHADDR));
        }
        PRINT(", length %u", length);

        if (!gndo->ndo_vflag)
            return;

        NEED(bp + BP_SECS, 4);
        if (htype != 1)
            PRINT(", htype %d", (int)htype);
        if (htype != 1 || hlen != 6)
            PRINT(", hlen %d", (int)hlen);
        if (U8(bp + BP_HOPS) != 0)
            PRINT(", hops %d", (int)U8(bp + BP_HOPS));
        if (BE_U32(bp + BP_XID) != 0)
            PRINT(", xid 0x%x", BE_U32(bp + BP_XID));
        if (BE_U16(bp + BP_SECS) != 0)
            PRINT(", secs %d", (int)BE_U16(bp + BP_SECS));
        u_int flags = BE_U16(bp + BP_FLAGS);
        PRINT(", Flags [%s]", bittok2str(bootp_flag_values, "none", (int)flags));
        if (gndo->ndo_vflag > 1)
            PRINT(" (0x%04x)", flags);

        static const struct {
            u_int off;
            const char *fmt;
        } addrs[] = {
            {BP_CIADDR, "Client-IP"},
            {BP_YIADDR, "Your-IP"},
            {BP_SIADDR, "Server-IP"},
            {BP_GIADDR, "Gateway-IP"},
        };
        for (const auto &a : addrs) {
            NEED(bp + a.off, 4);
            if (BE_U32(bp + a.off) != 0)
                PRINT("\n\t  %s %s", a.fmt, ipaddr_string(bp + a.off));
        }

        if (htype == 1 && hlen == 6) {
            NEED(bp + BP_CHADDR, 6);
            PRINT("\n\t  Client-Ethernet-Address %s", etheraddr_string(bp + BP_CHADDR));
        }

        NEED(bp + BP_SNAME, 1);
        if (U8(bp + BP_SNAME) != 0 && !print_field("sname", bp + BP_SNAME, SNAME_LEN))
            return;
        NEED(bp + BP_FILE, 1);
        if (U8(bp + BP_FILE) != 0 && !print_field("file", bp + BP_FILE, FILE_LEN))
            return;

        const u_char *vend = bp + BP_VEND;
        NEED(vend, 4);
        static const u_char rfc1048_cookie[4] = {99, 130, 83, 99};
        static const u_char cmu_magic[4] = {'C', 'M', 'U', 0};
        if (memcmp(vend, rfc1048_cookie, 4) == 0)
            rfc1048_print(vend);
        else if (memcmp(vend, cmu_magic, 4) == 0)
            cmu_print(vend);
        else if (BE_U32(vend) != 0)
            PRINT("\n\t  Vendor-#0x%x", BE_U32(vend));
    }
    return;
trunc:
    PRINT("%s", tstr);
}
