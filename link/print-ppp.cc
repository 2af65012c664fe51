// PPP: framing, HDLC-framed PPP with byte stuffing, the protocol dispatch,
// multilink PPP, PPP over Ethernet, the control protocols that share the LCP
// packet format with their options, and PAP and CHAP.
#include <stdlib.h>

#include "interface.h"

enum {
    PPP_ADDRESS = 0xff,
    PPP_CONTROL = 0x03,
    PPP_HDLC_FLAG = 0x7e,
    PPP_HDLC_ESC = 0x7d,
    PPP_HDLC_XOR = 0x20,

    PPP_IP = 0x21,
    PPP_OSI = 0x23,
    PPP_IPX = 0x2b,
    PPP_VJNC = 0x2f,
    PPP_MLPPP = 0x3d,
    PPP_IPV6 = 0x57,
    PPP_COMP = 0xfd,
    PPP_MPLS_UCAST = 0x281,
    PPP_MPLS_MCAST = 0x283,
    PPP_IPCP = 0x8021,
    PPP_OSICP = 0x8023,
    PPP_IPV6CP = 0x8057,
    PPP_CCP = 0x80fd,
    PPP_MPLSCP = 0x8281,
    PPP_LCP = 0xc021,
    PPP_PAP = 0xc023,
    PPP_SPAP = 0xc027,
    PPP_BACP = 0xc02b,
    PPP_BAP = 0xc02d,
    PPP_SPAP_OLD = 0xc123,
    PPP_CHAP = 0xc223,
    PPP_EAP = 0xc227,
    PPP_LQM = 0xc025,
    ETHERTYPE_IP = 0x0800,
    ETHERTYPE_IPV6 = 0x86dd,
    ETHERTYPE_IPX = 0x8137,
};

static const struct tok ppptype2str[] = {
    {0x21, "IP"},
    {0x23, "OSI"},
    {0x25, "NS"},
    {0x27, "DECNET"},
    {0x29, "APPLE"},
    {0x2b, "IPX"},
    {0x2d, "VJC IP"},
    {0x2f, "VJNC IP"},
    {0x31, "BRPDU"},
    {0x33, "STII"},
    {0x35, "VINES"},
    {0x281, "MPLS"},
    {0x283, "MPLS"},
    {0xfd, "Compressed"},
    {0x3d, "MLPPP"},
    {0x57, "IP6"},
    {0x201, "HELLO"},
    {0x231, "LUXCOM"},
    {0x233, "SNS"},
    {0x8021, "IPCP"},
    {0x8023, "OSICP"},
    {0x8025, "NSCP"},
    {0x8027, "DECNETCP"},
    {0x8029, "APPLECP"},
    {0x802b, "IPXCP"},
    {0x8033, "STIICP"},
    {0x8035, "VINESCP"},
    {0x8057, "IP6CP"},
    {0x80fd, "CCP"},  // dispatched as a control protocol, so named like the others
    {0x8281, "MPLSCP"},
    {0xc021, "LCP"},
    {0xc023, "PAP"},
    {0xc025, "LQM"},
    {0xc223, "CHAP"},
    {0xc227, "EAP"},
    {0xc027, "SPAP"},
    {0xc123, "Old-SPAP"},
    {0xc02b, "BACP"},
    {0xc02d, "BAP"},
    {0xc03d, "MLPPP-CP"},
    {0, nullptr},
};

static const struct tok ppp_ml_flag_values[] = {
    {0x80, "begin"},
    {0x40, "end"},
    {0, nullptr},
};

static const struct tok pppoecode2str[] = {
    {0x09, "PADI"},
    {0x07, "PADO"},
    {0x19, "PADR"},
    {0x65, "PADS"},
    {0xa7, "PADT"},
    {0x00, ""},  // session data
    {0, nullptr},
};

static const struct tok pppoetag2str[] = {
    {0x0000, "EOL"},
    {0x0101, "Service-Name"},
    {0x0102, "AC-Name"},
    {0x0103, "Host-Uniq"},
    {0x0104, "AC-Cookie"},
    {0x0105, "Vendor-Specific"},
    {0x0110, "Relay-Session-ID"},
    {0x0120, "PPP-Max-Payload"},
    {0x0201, "Service-Name-Error"},
    {0x0202, "AC-System-Error"},
    {0x0203, "Generic-Error"},
    {0, nullptr},
};

// ---- control protocol tables --------------------------------------------------

static const struct tok cpcodes[] = {
    {0, "Vendor-Extension"},
    {1, "Conf-Request"},
    {2, "Conf-Ack"},
    {3, "Conf-Nack"},
    {4, "Conf-Reject"},
    {5, "Term-Request"},
    {6, "Term-Ack"},
    {7, "Code-Reject"},
    {8, "Prot-Reject"},
    {9, "Echo-Request"},
    {10, "Echo-Reply"},
    {11, "Disc-Req"},
    {12, "Ident"},
    {13, "Time-Rem"},
    {14, "Reset-Req"},
    {15, "Reset-Ack"},
    {0, nullptr},
};

static const char *const lcpconfopts[] = {
    "Vend-Ext",
    "MRU",
    "ACCM",
    "Auth-Prot",
    "Qual-Prot",
    "Magic-Num",
    "deprecated(6)",
    "PFC",
    "ACFC",
    "FCS-Alt",
    "SDP",
    "Num-Mode",
    "deprecated(12)",
    "Call-Back",
    "deprecated(14)",
    "deprecated(15)",
    "deprecated(16)",
    "MRRU",
    "12-Bit seq #",
    "End-Disc",
    "Proprietary",
    "DCE-Id",
    "MP+",
    "Link-Disc",
    "LCP-Auth-Opt",
    "COBS",
    "Prefix-elision",
    "Multilink-header-Form",
    "I18N",
    "SDL-over-SONET/SDH",
    "PPP-Muxing",
};
#define NUM_LCPOPTS ((int)(sizeof(lcpconfopts) / sizeof(lcpconfopts[0])))

static const struct tok ipcpopt_values[] = {
    {1, "IP-Addrs"},
    {2, "IP-Comp"},
    {3, "IP-Addr"},
    {4, "Home-Addr"},
    {0x81, "Pri-DNS"},
    {0x82, "Pri-NBNS"},
    {0x83, "Sec-DNS"},
    {0x84, "Sec-NBNS"},
    {0, nullptr},
};

static const struct tok ipcpopt_compproto_values[] = {
    {0x2d, "VJ-Comp"},
    {0x61, "IP Header Compression"},
    {0, nullptr},
};

static const struct tok ipcpopt_compproto_subopt_values[] = {
    {1, "RTP-Compression"},
    {2, "Enhanced RTP-Compression"},
    {0, nullptr},
};

static const struct tok ip6cpopt_values[] = {
    {1, "Interface-ID"},
    {0, nullptr},
};

static const struct tok ccpconfopts_values[] = {
    {0, "OUI"},
    {1, "Pred-1"},
    {2, "Pred-2"},
    {3, "Puddle"},
    {0x10, "HP-PPC"},
    {0x11, "Stac-LZS"},
    {0x12, "MPPC"},
    {0x13, "Gand-FZA"},
    {0x14, "V.42bis"},
    {0x15, "BSD-Comp"},
    {0x17, "LZS-DCP"},
    {0x18, "MVRCA"},
    {0x19, "DEC"},
    {0x1a, "Deflate"},
    {0xff, "Reserved"},
    {0, nullptr},
};

static const struct tok bacconfopts_values[] = {
    {1, "Favored-Peer"},
    {0, nullptr},
};

static const struct tok authalg_values[] = {
    {5, "MD5"},
    {0x80, "MS-CHAPv1"},
    {0x81, "MS-CHAPv2"},
    {0, nullptr},
};

static const struct tok ppp_callback_values[] = {
    {0, "UserAuth"},
    {1, "DialString"},
    {2, "LocalID"},
    {3, "E.164"},
    {4, "X.500"},
    {6, "CBCP"},
    {0, nullptr},
};

static const struct tok chapcode_values[] = {
    {1, "Challenge"},
    {2, "Response"},
    {3, "Success"},
    {4, "Fail"},
    {0, nullptr},
};

static const struct tok papcode_values[] = {
    {1, "Auth-Req"},
    {2, "Auth-ACK"},
    {3, "Auth-NACK"},
    {0, nullptr},
};

enum {
    CPCODES_VEXT = 0,
    CPCODES_CONF_REQ = 1,
    CPCODES_CONF_REJ = 4,
    CPCODES_TERM_REQ = 5,
    CPCODES_TERM_ACK = 6,
    CPCODES_CODE_REJ = 7,
    CPCODES_PROT_REJ = 8,
    CPCODES_ECHO_REQ = 9,
    CPCODES_ECHO_RPL = 10,
    CPCODES_DISC_REQ = 11,
    CPCODES_ID = 12,
    CPCODES_TIME_REM = 13,
};

// ---- control protocols ------------------------------------------------------------

// Each option printer takes the option and the option bytes left in the
// packet and returns the option's length, or 0 to end the option walk.
typedef int (*option_printer)(const u_char *p, int length);

static int print_lcp_config_options(const u_char *p, int length)
{
    dissect_options *ndo = gndo;
    int len, opt;

    if (length < 2)
        return 0;
    NEED(p, 2);
    opt = U8(p);
    len = U8(p + 1);
    if (length < len)
        return 0;
    if (opt >= NUM_LCPOPTS) {
        PRINT("\n\tunknown LCP option 0x%02x", opt);
        return len;
    }
    if (len < 2) {
        PRINT("\n\t  %s Option (0x%02x), length %u (bogus, should be >= 2)", lcpconfopts[opt], opt, len);
        return 0;
    }
    PRINT("\n\t  %s Option (0x%02x), length %u: ", lcpconfopts[opt], opt, len);

    switch (opt) {
    case 0:  // Vend-Ext
        if (len >= 6) {
            NEED(p + 2, 3);
            PRINT("Vendor: %s (%u)", tok2str(oui_values, "Unknown", (int)BE_U24(p + 2)), BE_U24(p + 2));
        }
        break;
    case 1:   // MRU
    case 17:  // MRRU
        if (len == 4) {
            NEED(p + 2, 2);
            PRINT("%u", BE_U16(p + 2));
        }
        break;
    case 2:  // ACCM
    case 5:  // Magic-Num
        if (len == 6) {
            NEED(p + 2, 4);
            PRINT("0x%08x", BE_U32(p + 2));
        }
        break;
    case 3:  // Auth-Prot
        if (len >= 4) {
            NEED(p + 2, 2);
            u_int proto = BE_U16(p + 2);
            const char *name = tok2strbuf(ppptype2str, nullptr, (int)proto, nullptr, 0);
            if (name[0] != '\0')
                PRINT("%s", name);
            else
                PRINT("Unknown Auth Proto (0x%04x)", proto);
            switch (proto) {
            case PPP_CHAP:
                // the algorithm byte, when the option holds one
                if (len >= 5) {
                    NEED(p + 4, 1);
                    PRINT(", %s", tok2str(authalg_values, "Unknown Auth Alg %u", U8(p + 4)));
                }
                break;
            case PPP_PAP:
            case PPP_SPAP:
            case PPP_SPAP_OLD:
            case PPP_EAP:
                break;
            default:
                print_unknown_data(p, "\n\t", len);
                break;
            }
        }
        break;
    case 4:  // Qual-Prot
        if (len >= 4) {
            NEED(p + 2, 2);
            PRINT("%s", BE_U16(p + 2) == PPP_LQM ? " LQR" : " unknown");
        }
        break;
    case 7:  // PFC
    case 8:  // ACFC
        break;
    case 13:  // Call-Back
        if (len >= 3) {
            NEED(p + 2, 1);
            PRINT("Callback Operation %s (%u)", tok2str(ppp_callback_values, "Unknown", U8(p + 2)), U8(p + 2));
        }
        break;
    case 19:  // End-Disc
        if (len >= 3) {
            NEED(p + 2, 1);
            switch (U8(p + 2)) {
            case 0:
                PRINT("Null");
                break;
            case 1:
                PRINT("Local");
                break;
            case 2:
                if (len == 7) {
                    NEED(p + 3, 4);
                    PRINT("IPv4 %s", getname(p + 3));
                }
                break;
            case 3:
                if (len == 9) {
                    NEED(p + 3, 6);
                    PRINT("MAC %02x:%02x:%02x:%02x:%02x:%02x", U8(p + 3), U8(p + 4), U8(p + 5),
                          U8(p + 6), U8(p + 7), U8(p + 8));
                }
                break;
            case 4:
                PRINT("Magic-Num-Block");
                break;
            case 5:
                PRINT("PSNDN");
                break;
            default:
                break;
            }
        }
        break;
    case 23:  // Link-Disc
        if (len == 4) {
            NEED(p + 2, 2);
            PRINT("0x%04x", BE_U16(p + 2));
        }
        break;
    default:
        // not decoded: its value once, at any -v level
        print_unknown_data(p + 2, "\n\t    ", len - 2);
        return len;
    }
    if (ndo->ndo_vflag > 1)
        print_unknown_data(p + 2, "\n\t    ", len - 2);
    return len;

trunc:
    PRINT("[|lcp]");
    return 0;
}

static int print_ipcp_config_options(const u_char *p, int length)
{
    dissect_options *ndo = gndo;
    int len, opt;

    if (length < 2)
        return 0;
    NEED(p, 2);
    opt = U8(p);
    len = U8(p + 1);
    if (length < len)
        return 0;
    if (len < 2) {
        PRINT("\n\t  %s Option (0x%02x), length %u (bogus, should be >= 2)",
              tok2str(ipcpopt_values, "unknown", opt), opt, len);
        return 0;
    }
    PRINT("\n\t  %s Option (0x%02x), length %u: ", tok2str(ipcpopt_values, "unknown", opt), opt, len);

    switch (opt) {
    case 1:  // IP-Addrs
        if (len != 10)
            goto invlen;
        NEED(p + 2, 8);
        PRINT("src %s", getname(p + 2));
        PRINT(", dst %s", getname(p + 6));
        break;
    case 2: {  // IP-Comp
        if (len < 4)
            goto invlen;
        NEED(p + 2, 2);
        u_int proto = BE_U16(p + 2);
        PRINT("%s (0x%02x):", tok2str(ipcpopt_compproto_values, "Unknown", (int)proto), proto);
        if (proto == 0x61) {
            if (len < 14)
                goto invlen;
            NEED(p + 4, 10);
            PRINT("\n\t    TCP Space %u, non-TCP Space %u, maxPeriod %u, maxTime %u, maxHdr %u",
                  BE_U16(p + 4), BE_U16(p + 6), BE_U16(p + 8), BE_U16(p + 10), BE_U16(p + 12));
            if (len > 14) {
                int left = len - 14;
                const u_char *sp = p + 14;
                PRINT("\n\t      Suboptions, length %u", left);
                while (left >= 2) {
                    NEED(sp, 2);
                    int stype = U8(sp), slen = U8(sp + 1);
                    if (stype == 0 || slen == 0)
                        break;
                    PRINT("\n\t\t%s Suboption #%u, length %u",
                          tok2str(ipcpopt_compproto_subopt_values, "Unknown", stype), stype, slen);
                    if (slen > left)
                        break;
                    sp += slen;
                    left -= slen;
                }
            }
        }
        break;
    }
    case 3:     // IP-Addr
    case 4:     // Home-Addr
    case 0x81:  // Pri-DNS
    case 0x82:  // Pri-NBNS
    case 0x83:  // Sec-DNS
    case 0x84:  // Sec-NBNS
        if (len != 6)
            goto invlen;
        NEED(p + 2, 4);
        PRINT("%s", getname(p + 2));
        break;
    default:
        print_unknown_data(p + 2, "\n\t    ", len - 2);
        return len;
    }
    if (ndo->ndo_vflag > 1)
        print_unknown_data(p + 2, "\n\t    ", len - 2);
    return len;

invlen:
    PRINT(", invalid-length-%d", opt);
    return 0;
trunc:
    PRINT("[|ipcp]");
    return 0;
}

static int print_ip6cp_config_options(const u_char *p, int length)
{
    dissect_options *ndo = gndo;
    int len, opt;

    if (length < 2)
        return 0;
    NEED(p, 2);
    opt = U8(p);
    len = U8(p + 1);
    if (length < len)
        return 0;
    if (len < 2) {
        PRINT("\n\t  %s Option (0x%02x), length %u (bogus, should be >= 2)",
              tok2str(ip6cpopt_values, "unknown", opt), opt, len);
        return 0;
    }
    PRINT("\n\t  %s Option (0x%02x), length %u: ", tok2str(ip6cpopt_values, "unknown", opt), opt, len);

    switch (opt) {
    case 1:  // Interface-ID
        if (len != 10)
            goto invlen;
        NEED(p + 2, 8);
        PRINT("%04x:%04x:%04x:%04x", BE_U16(p + 2), BE_U16(p + 4), BE_U16(p + 6), BE_U16(p + 8));
        break;
    default:
        print_unknown_data(p + 2, "\n\t    ", len - 2);
        return len;
    }
    if (ndo->ndo_vflag > 1)
        print_unknown_data(p + 2, "\n\t    ", len - 2);
    return len;

invlen:
    PRINT(", invalid-length-%d", opt);
    return 0;
trunc:
    PRINT("[|ip6cp]");
    return 0;
}

static int print_ccp_config_options(const u_char *p, int length)
{
    int len, opt;

    if (length < 2)
        return 0;
    NEED(p, 2);
    opt = U8(p);
    len = U8(p + 1);
    if (length < len)
        return 0;
    if (len < 2) {
        PRINT("\n\t  %s Option (0x%02x), length %u (bogus, should be >= 2)",
              tok2str(ccpconfopts_values, "Unknown", opt), opt, len);
        return 0;
    }
    PRINT("\n\t  %s Option (0x%02x), length %u:", tok2str(ccpconfopts_values, "Unknown", opt), opt, len);
    // no option is decoded: each is dumped once
    print_unknown_data(p + 2, "\n\t    ", len - 2);
    return len;

trunc:
    PRINT("[|ccp]");
    return 0;
}

static int print_bacp_config_options(const u_char *p, int length)
{
    dissect_options *ndo = gndo;
    int len, opt;

    if (length < 2)
        return 0;
    NEED(p, 2);
    opt = U8(p);
    len = U8(p + 1);
    if (length < len)
        return 0;
    if (len < 2) {
        PRINT("\n\t  %s Option (0x%02x), length %u (bogus, should be >= 2)",
              tok2str(bacconfopts_values, "Unknown", opt), opt, len);
        return 0;
    }
    PRINT("\n\t  %s Option (0x%02x), length %u:", tok2str(bacconfopts_values, "Unknown", opt), opt, len);

    switch (opt) {
    case 1:  // Favored-Peer
        if (len == 6) {
            NEED(p + 2, 4);
            PRINT(", Magic-Num 0x%08x", BE_U32(p + 2));
        }
        break;
    default:
        print_unknown_data(p + 2, "\n\t    ", len - 2);
        return len;
    }
    if (ndo->ndo_vflag > 1)
        print_unknown_data(p + 2, "\n\t    ", len - 2);
    return len;

trunc:
    PRINT("[|bacp]");
    return 0;
}

static void handle_ctrl_proto(u_int proto, const u_char *pptr, u_int length)
{
    dissect_options *ndo = gndo;
    char namebuf[64];
    const char *name = tok2strbuf(ppptype2str, "unknown ctrl-proto (0x%04x)", (int)proto, namebuf,
                                  sizeof(namebuf));
    const u_char *tptr = pptr;
    u_int code, len;
    option_printer pfunc;

    PRINT("%s, ", name);
    if (length < 4 || !CAPTURED(tptr, 2))
        goto trunc;
    code = U8(tptr);
    PRINT("%s (0x%02x), id %u, length %u", tok2str(cpcodes, "Unknown Opcode", (int)code), code,
          U8(tptr + 1), length + 2);
    if (!ndo->ndo_vflag || length <= 4)
        return;

    NEED(tptr + 2, 2);
    len = BE_U16(tptr + 2);
    if (len < 4) {
        // the length field counts the 4 header bytes: anything less is bogus
        PRINT("\n\tencoded length %u (bogus, should be >= 4)", len);
        return;
    }
    PRINT("\n\tencoded length %u (=Option(s) length %u)", len, len - 4);
    if (ndo->ndo_vflag > 1)
        print_unknown_data(pptr - 2, "\n\t", 6);
    // The body ends with the length field or with the frame, whichever is first.
    if (len > length)
        len = length;

    if (code > CPCODES_TIME_REM) {
        if (ndo->ndo_vflag == 1)
            print_unknown_data(pptr - 2, "\n\t  ", length + 2);
        return;
    }

    switch (code) {
    case CPCODES_VEXT:
        if (length < 11)
            break;
        NEED(tptr + 4, 7);
        PRINT("\n\t  Magic-Num 0x%08x", BE_U32(tptr + 4));
        PRINT(" Vendor: %s (%u)", tok2str(oui_values, "Unknown", (int)BE_U24(tptr + 8)), BE_U24(tptr + 8));
        break;
    case 1:
    case 2:
    case 3:
    case CPCODES_CONF_REJ: {
        switch (proto) {
        case PPP_LCP:
            pfunc = print_lcp_config_options;
            break;
        case PPP_IPCP:
            pfunc = print_ipcp_config_options;
            break;
        case PPP_IPV6CP:
            pfunc = print_ip6cp_config_options;
            break;
        case PPP_CCP:
            pfunc = print_ccp_config_options;
            break;
        case PPP_BACP:
            pfunc = print_bacp_config_options;
            break;
        default:
            pfunc = nullptr;
            break;
        }
        if (pfunc == nullptr)
            break;
        int tlen = (int)len - 4;
        tptr += 4;
        while (tlen > 0) {
            int j = pfunc(tptr, tlen);
            if (j <= 0 || j > tlen)
                break;
            tlen -= j;
            tptr += j;
        }
        break;
    }
    case CPCODES_TERM_REQ:
    case CPCODES_TERM_ACK:
    case CPCODES_CODE_REJ:
        break;
    case CPCODES_PROT_REJ:
        if (length < 6)
            break;
        NEED(tptr + 4, 2);
        PRINT("\n\t  Rejected %s Protocol (0x%04x)", tok2str(ppptype2str, "unknown", BE_U16(tptr + 4)),
              BE_U16(tptr + 4));
        if (len > 6) {
            PRINT("\n\t  Rejected Packet");
            print_unknown_data(tptr + 6, "\n\t    ", (int)len - 6);
        }
        break;
    case CPCODES_ECHO_REQ:
    case CPCODES_ECHO_RPL:
    case CPCODES_DISC_REQ:
        if (length < 8)
            break;
        NEED(tptr + 4, 4);
        PRINT("\n\t  Magic-Num 0x%08x", BE_U32(tptr + 4));
        if (len > 8) {
            PRINT("\n\t  -----trailing data-----");
            NEED(tptr + 8, len - 8);
            print_unknown_data(tptr + 8, "\n\t  ", (int)len - 8);
        }
        break;
    case CPCODES_ID:
        if (length < 8)
            break;
        NEED(tptr + 4, 4);
        PRINT("\n\t  Magic-Num 0x%08x", BE_U32(tptr + 4));
        if (len > 8) {
            PRINT("\n\t  Message\n\t    ");
            if (fn_printn(tptr + 8, len - 8, ndo->ndo_snapend))
                goto trunc;
        }
        break;
    case CPCODES_TIME_REM:
        if (length < 12)
            break;
        NEED(tptr + 4, 8);
        PRINT("\n\t  Magic-Num 0x%08x", BE_U32(tptr + 4));
        PRINT(", Seconds-Remaining %us", BE_U32(tptr + 8));
        break;
    }
    return;

trunc:
    PRINT("[|%s]", name);
}

static void handle_pap(const u_char *p, u_int length)
{
    u_int code, len, peerid_len, passwd_len, msg_len;
    const u_char *p0 = p;

    if (length < 1) {
        PRINT("[|pap]");
        return;
    }
    if (length < 4) {
        if (CAPTURED(p, 1))
            PRINT("[|pap 0x%02x]", U8(p));
        else
            PRINT("[|pap]");
        return;
    }
    NEED(p, 2);
    code = U8(p);
    PRINT("PAP, %s (0x%02x)", tok2str(papcode_values, "unknown", (int)code), code);
    PRINT(", id %u", U8(p + 1));
    NEED(p + 2, 2);
    len = BE_U16(p + 2);
    if (len > length) {
        PRINT(", length %u > packet size", len);
        return;
    }
    if (len < 4) {
        PRINT(", length %u < PAP header length", len);
        return;
    }
    p += 4;
    switch (code) {
    case 1:  // Auth-Req
        if (len < 5)
            break;
        NEED(p, 1);
        peerid_len = U8(p);
        if (peerid_len > len - 5)
            break;
        p++;
        PRINT(", Peer ");
        for (u_int i = 0; i < peerid_len; i++) {
            NEED(p, 1);
            safeputchar(U8(p));
            p++;
        }
        if ((u_int)(p - p0) >= len)
            break;
        NEED(p, 1);
        passwd_len = U8(p);
        p++;
        if (passwd_len > len - (u_int)(p - p0))
            break;
        PRINT(", Name ");
        for (u_int i = 0; i < passwd_len; i++) {
            NEED(p, 1);
            safeputchar(U8(p));
            p++;
        }
        break;
    case 2:  // Auth-ACK
    case 3:  // Auth-NACK
        if (len < 5)
            break;
        NEED(p, 1);
        msg_len = U8(p);
        if (msg_len > len - 5)
            break;
        p++;
        PRINT(", Msg ");
        for (u_int i = 0; i < msg_len; i++) {
            NEED(p, 1);
            safeputchar(U8(p));
            p++;
        }
        break;
    default:
        break;
    }
    return;

trunc:
    PRINT("[|pap]");
}

static void handle_chap(const u_char *p, u_int length)
{
    u_int code, len, val_size, name_size, msg_size;

    if (length < 1) {
        PRINT("[|chap]");
        return;
    }
    if (length < 4) {
        if (CAPTURED(p, 1))
            PRINT("[|chap 0x%02x]", U8(p));
        else
            PRINT("[|chap]");
        return;
    }
    NEED(p, 2);
    code = U8(p);
    PRINT("CHAP, %s (0x%02x)", tok2str(chapcode_values, "unknown", (int)code), code);
    PRINT(", id %u", U8(p + 1));
    NEED(p + 2, 2);
    len = BE_U16(p + 2);
    // The counts below come from the length field; the frame bounds them.
    if (len > length)
        len = length;
    p += 4;

    switch (code) {
    case 1:  // Challenge
    case 2:  // Response
        if (length < 5)
            break;
        NEED(p, 1);
        val_size = U8(p);
        if (val_size > length - 5)
            break;
        p++;
        PRINT(", Value ");
        for (u_int i = 0; i < val_size; i++) {
            NEED(p, 1);
            PRINT("%02x", U8(p));
            p++;
        }
        name_size = len >= 5 + val_size ? len - 5 - val_size : 0;
        PRINT(", Name ");
        for (u_int i = 0; i < name_size; i++) {
            NEED(p, 1);
            safeputchar(U8(p));
            p++;
        }
        break;
    case 3:  // Success
    case 4:  // Failure
        PRINT(", Msg ");
        msg_size = len > 4 ? len - 4 : 0;
        for (u_int i = 0; i < msg_size; i++) {
            NEED(p, 1);
            safeputchar(U8(p));
            p++;
        }
        break;
    default:
        break;
    }
    return;

trunc:
    PRINT("[|chap]");
}

static void handle_bap(const u_char *, u_int)
{
    // Bandwidth Allocation Protocol: nothing decoded
}

// ---- framing and dispatch ---------------------------------------------------------

static void handle_ppp(u_int proto, const u_char *p, u_int length);

static void handle_mlppp(const u_char *p, u_int length)
{
    if (!gndo->ndo_eflag)
        PRINT("MLPPP, ");
    NEED(p, 2);
    PRINT("seq 0x%03x, Flags [%s], length %u", BE_U16(p) & 0x0fff,
          bittok2str(ppp_ml_flag_values, "none", U8(p) & 0xc0), length);
    return;
trunc:
    PRINT("[|mlppp]");
}

// Set while a frame is decoded from its un-stuffed copy: the copy holds no
// flag bytes to remove, and a protocol that still claims HDLC framing is not
// un-stuffed again (a frame of 0x7e bytes would otherwise recurse per byte).
static int in_ppp_hdlc;

static void ppp_hdlc(const u_char *p, u_int length)
{
    dissect_options *ndo = gndo;
    // The un-stuffed frame is never longer than the captured bytes, which
    // libpcap bounds by its largest snapshot length; one buffer serves every
    // frame, since a frame is never un-stuffed inside another.
    static u_char b[262144];
    u_int caplen = CAPTURED_LEN(p, length);
    if (caplen > sizeof(b))
        caplen = sizeof(b);
    u_int n = 0;
    for (u_int i = 0; i < caplen; i++) {
        u_char c = p[i];
        if (c == PPP_HDLC_ESC) {
            if (i + 1 < caplen)
                b[n++] = p[++i] ^ PPP_HDLC_XOR;
            continue;  // a trailing escape byte is dropped
        }
        b[n++] = c;
    }

    const u_char *saved_snapend = ndo->ndo_snapend;
    ndo->ndo_snapend = b + n;
    in_ppp_hdlc = 1;

    const u_char *q = b;
    if (n < 1)
        goto trunc;
    switch (U8(q)) {
    case PPP_IP:
        ip_print(ndo, q + 1, n - 1);
        break;
    case PPP_IPV6:
        ip6_print(ndo, q + 1, n - 1);
        break;
    default: {
        if (n < 2)
            goto trunc;
        u_int proto = BE_U16(q);
        if (proto == (PPP_ADDRESS << 8 | PPP_CONTROL)) {
            if (n < 4)
                goto trunc;
            handle_ppp(BE_U16(q + 2), q + 4, n - 4);
        } else {
            handle_ppp(proto, q + 2, n - 2);
        }
        break;
    }
    }
    goto done;
trunc:
    PRINT("[|ppp]");
done:
    in_ppp_hdlc = 0;
    ndo->ndo_snapend = saved_snapend;
}

static void handle_ppp(u_int proto, const u_char *p, u_int length)
{
    dissect_options *ndo = gndo;

    if ((proto >> 8) == PPP_HDLC_FLAG && !in_ppp_hdlc) {
        ppp_hdlc(p - 1, length);
        return;
    }
    switch (proto) {
    case PPP_IP:
    case PPP_VJNC:
    case ETHERTYPE_IP:
        ip_print(ndo, p, length);
        break;
    case PPP_IPV6:
    case ETHERTYPE_IPV6:
        ip6_print(ndo, p, length);
        break;
    case PPP_OSI:
        isoclns_print(p, length, CAPTURED_LEN(p, length));
        break;
    case PPP_IPX:
    case ETHERTYPE_IPX:
        ipx_print(p, length);
        break;
    case PPP_MLPPP:
        handle_mlppp(p, length);
        break;
    case PPP_COMP:
        PRINT("compressed PPP data");
        break;
    case PPP_MPLS_UCAST:
    case PPP_MPLS_MCAST:
        mpls_print(p, length);
        break;
    case PPP_LCP:
    case PPP_IPCP:
    case PPP_OSICP:
    case PPP_IPV6CP:
    case PPP_CCP:
    case PPP_MPLSCP:
    case PPP_BACP:
        handle_ctrl_proto(proto, p, length);
        break;
    case PPP_PAP:
        handle_pap(p, length);
        break;
    case PPP_CHAP:
        handle_chap(p, length);
        break;
    case PPP_BAP:
        handle_bap(p, length);
        break;
    default:
        PRINT("%s ", tok2str(ppptype2str, "unknown PPP protocol (0x%04x)", (int)proto));
        print_unknown_data(p, "\n\t", (int)length);
        break;
    }
}

u_int ppp_print(const u_char *p, u_int length)
{
    dissect_options *ndo = gndo;
    u_int proto, hdr_len = 0;
    u_int olen = length;

    if (length < 2)
        goto trunc;
    NEED(p, 2);
    if (U8(p) == PPP_ADDRESS && U8(p + 1) == PPP_CONTROL) {
        p += 2;
        length -= 2;
        hdr_len += 2;
    } else if ((U8(p) == 0x00 || U8(p) == 0x01) && U8(p + 1) == PPP_CONTROL) {
        // direction pseudo-header in place of address and control
        if (ndo->ndo_eflag)
            PRINT("%s", U8(p) == 0x00 ? "In  " : "Out ");
        p += 2;
        length -= 2;
        hdr_len += 2;
    }
    if (length < 2)
        goto trunc;
    NEED(p, 1);
    if (U8(p) & 0x01) {
        proto = U8(p);  // compressed protocol field
        p++;
        length--;
        hdr_len++;
    } else {
        NEED(p, 2);
        proto = BE_U16(p);
        p += 2;
        length -= 2;
        hdr_len += 2;
    }
    if (ndo->ndo_eflag)
        PRINT("%s (0x%04x), length %u: ", tok2str(ppptype2str, "unknown", (int)proto), proto, olen);
    handle_ppp(proto, p, length);
    return hdr_len;

trunc:
    PRINT("[|ppp]");
    return 0;
}

// ---- link-type entries ------------------------------------------------------------

u_int ppp_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < 4) {
        PRINT("[|ppp]");
        return caplen;
    }
    ppp_print(p, h->len);
    return 0;
}

u_int ppp_bsdos_if_print(const struct pcap_pkthdr *, const u_char *)
{
    return 0;
}

u_int ppp_hdlc_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    dissect_options *ndo = gndo;
    u_int length = h->len;
    u_int caplen = CAPTURED_LEN(p, h->caplen);

    if (caplen < 2) {
        PRINT("[|ppp]");
        return caplen;
    }
    switch (U8(p)) {
    case 0x0f:
    case 0x8f:  // Cisco HDLC unicast and multicast
        return chdlc_if_print(h, p);
    case PPP_ADDRESS: {
        if (caplen < 4) {
            PRINT("[|ppp]");
            return caplen;
        }
        if (ndo->ndo_eflag)
            PRINT("%02x %02x %d ", U8(p), U8(p + 1), length);
        u_int proto = BE_U16(p + 2);
        PRINT("%s: ", tok2str(ppptype2str, "unknown PPP protocol (0x%04x)", (int)proto));
        handle_ppp(proto, p + 4, length - 4);
        return 4;
    }
    default:
        if (ndo->ndo_eflag)
            PRINT("%02x %02x %d ", U8(p), U8(p + 1), length);
        PRINT("unknown addr %02x; ctrl %02x", U8(p), U8(p + 1));
        return 2;
    }
}

u_int pppoe_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    return pppoe_print(p, h->len);
}

// ---- PPPoE --------------------------------------------------------------------------

enum { PPPOE_HDRLEN = 6, PPPOE_TAG_HDRLEN = 4, PPPOE_MAX_TAG_TEXT = 79 };

u_int pppoe_print(const u_char *bp, u_int length)
{
    const u_char *p = bp;

    if (length < PPPOE_HDRLEN) {
        PRINT("truncated-pppoe %u", length);
        return length;
    }
    NEED(p, PPPOE_HDRLEN);
    {
        u_int ver = U8(p) >> 4, type = U8(p) & 0x0f;
        u_int code = U8(p + 1), sess = BE_U16(p + 2), plen = BE_U16(p + 4);
        if (ver != 1)
            PRINT(" [ver %d]", ver);
        if (type != 1)
            PRINT(" [type %d]", type);
        PRINT("PPPoE %s", tok2str(pppoecode2str, "PAD-%x", (int)code));
        if (code == 0x09 && plen > 1478)
            PRINT(" [len %u!]", plen);
        if (plen > length - PPPOE_HDRLEN) {
            PRINT(" [len %u > %u!]", plen, length - PPPOE_HDRLEN);
            plen = length - PPPOE_HDRLEN;
        }
        if (sess)
            PRINT(" [ses 0x%x]", sess);
        if (code == 0) {
            PRINT(" ");
            return PPPOE_HDRLEN + ppp_print(p + PPPOE_HDRLEN, plen);
        }

        const u_char *pay = p + PPPOE_HDRLEN;
        u_int off = 0;
        while (off < plen) {
            const u_char *t = pay + off;
            // A tag must fit in the payload as well as in the capture.
            if (plen - off < PPPOE_TAG_HDRLEN)
                goto trunc6;
            NEED(t, PPPOE_TAG_HDRLEN);
            u_int tag_type = BE_U16(t), tag_len = BE_U16(t + 2);
            if (tag_len > plen - off - PPPOE_TAG_HDRLEN)
                goto trunc6;
            NEED(t + PPPOE_TAG_HDRLEN, tag_len);
            const u_char *v = t + PPPOE_TAG_HDRLEN;
            if (tag_len == 0) {
                PRINT(" [%s]", tok2str(pppoetag2str, "TAG-0x%x", (int)tag_type));
            } else {
                char text[PPPOE_MAX_TAG_TEXT + 1];
                u_int n = tag_len < (u_int)PPPOE_MAX_TAG_TEXT ? tag_len : (u_int)PPPOE_MAX_TAG_TEXT;
                u_int is_text = 0, is_bin = 0;
                for (u_int i = 0; i < n; i++) {
                    u_char c = U8(v + i);
                    if (c >= 32 && c <= 126) {
                        text[i] = (char)c;
                        is_text++;
                    } else {
                        text[i] = '.';
                        is_bin++;
                    }
                }
                text[n] = '\0';
                if (is_text > is_bin) {
                    PRINT(" [%s \"%*.*s\"]", tok2str(pppoetag2str, "TAG-0x%x", (int)tag_type), (int)n,
                          (int)n, text);
                } else {
                    PRINT(" [%s 0x", tok2str(pppoetag2str, "TAG-0x%x", (int)tag_type));
                    for (u_int i = 0; i < tag_len; i++)
                        PRINT("%02X", U8(v + i));
                    PRINT("]");
                }
            }
            if (tag_type == 0)
                return 0;
            off += PPPOE_TAG_HDRLEN + tag_len;
        }
        return 0;
    }

trunc6:
trunc:
    PRINT("[|pppoe]");
    return PPPOE_HDRLEN;
}
