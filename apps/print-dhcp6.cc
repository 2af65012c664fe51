// DHCPv6: client/server and relay messages with their options; options that
// carry options and relayed messages are decoded recursively.
#include "interface.h"

static const struct tok dh6msg_values[] = {
    {1, "solicit"},     {2, "advertise"},   {3, "request"},        {4, "confirm"},
    {5, "renew"},       {6, "rebind"},      {7, "reply"},          {8, "release"},
    {9, "decline"},     {10, "reconfigure"}, {11, "inf-req"},      {12, "relay-fwd"},
    {13, "relay-reply"}, {14, "leasequery"}, {15, "leasequery-reply"},
    {0, nullptr},
};

static const struct tok dh6opt_values[] = {
    {1, "client-ID"},
    {2, "server-ID"},
    {3, "IA_NA"},
    {4, "IA_TA"},
    {5, "IA_ADDR"},
    {6, "option-request"},
    {7, "preference"},
    {8, "elapsed-time"},
    {9, "relay-message"},
    {11, "authentication"},
    {12, "server-unicast"},
    {13, "status-code"},
    {14, "rapid-commit"},
    {15, "user-class"},
    {16, "vendor-class"},
    {17, "vendor-specific-info"},
    {18, "interface-ID"},
    {19, "reconfigure-message"},
    {20, "reconfigure-accept"},
    {21, "SIP-servers-domain"},
    {22, "SIP-servers-address"},
    {23, "DNS-server"},
    {24, "DNS-search-list"},
    {25, "IA_PD"},
    {26, "IA_PD-prefix"},
    {27, "NIS-server"},
    {28, "NIS+-server"},
    {29, "NIS-domain-name"},
    {30, "NIS+-domain-name"},
    {31, "SNTP-servers"},
    {32, "lifetime"},
    {33, "BCMCS-domain-name"},
    {34, "BCMCS-server"},
    {36, "Geoconf-Civic"},
    {37, "Remote-ID"},
    {38, "Subscriber-ID"},
    {39, "Client-FQDN"},
    {40, "PANA-agent"},
    {41, "POSIX-timezone"},
    {42, "POSIX-tz-database"},
    {43, "Echo-request-option"},
    {44, "Lease-query"},
    {45, "LQ-client-data"},
    {46, "Clt-time"},
    {47, "LQ-relay-data"},
    {48, "LQ-client-link"},
    {56, "NTP-server"},
    {64, "AFTR-Name"},
    {0, nullptr},
};

static const struct tok dh6stcode_values[] = {
    {0, "success"},
    {1, "unspec failure"},
    {2, "no addresses"},
    {3, "no binding"},
    {4, "not on-link"},
    {5, "use multicast"},
    {6, "no prefixes"},
    {7, "unknown query type"},
    {8, "malformed query"},
    {9, "not configured"},
    {10, "not allowed"},
    {0, nullptr},
};

// Relayed messages and options inside options nest at most this deep.
enum { DHCP6_MAX_DEPTH = 16 };
static int dhcp6_depth;

static const char *dhcp6opt_name(u_int type)
{
    static char buf[11];
    if (type > 65535)
        return "INVALID-option";
    return tok2strbuf(dh6opt_values, "opt_%d", (int)type, buf, sizeof(buf));
}

static const char *dhcp6stcode(u_int code)
{
    static char buf[9];
    if (code > 255)
        return "INVALID code";
    return tok2strbuf(dh6stcode_values, "code%d", (int)code, buf, sizeof(buf));
}

static void hexbytes(const u_char *p, u_int n)
{
    for (u_int i = 0; i < n; i++)
        PRINT("%02x", U8(p + i));
}

static void dhcp6opt_print(const u_char *cp, const u_char *ep);

// Options nested inside an option, one level deeper.
static void dhcp6opt_nested(const u_char *cp, const u_char *ep)
{
    if (dhcp6_depth >= DHCP6_MAX_DEPTH) {
        PRINT("[|dhcp6ext]");
        return;
    }
    dhcp6_depth++;
    dhcp6opt_print(cp, ep);
    dhcp6_depth--;
}

// The options from cp to ep (ep is never beyond the captured data); a
// marker ends this list only.
static void dhcp6opt_print(const u_char *cp, const u_char *ep)
{
    while ((uintptr_t)cp < (uintptr_t)ep) {
        u_int left = (u_int)((uintptr_t)ep - (uintptr_t)cp);
        if (left < 4) {
            PRINT("[|dhcp6ext]");
            return;
        }
        u_int type = BE_U16(cp), optlen = BE_U16(cp + 2);
        if (optlen > left - 4) {
            PRINT("[|dhcp6ext]");
            return;
        }
        const u_char *tp = cp + 4;
        const u_char *oend = tp + optlen;
        PRINT(" (%s", dhcp6opt_name(type));

        switch (type) {
        case 1:
        case 2: {
            if (optlen < 2) {
                PRINT(" ?)");
                break;
            }
            u_int duid = BE_U16(tp);
            switch (duid) {
            case 1:
                if (optlen >= 8) {
                    PRINT(" hwaddr/time type %u time %u ", BE_U16(tp + 2), BE_U32(tp + 4));
                    hexbytes(tp + 8, optlen - 8);
                    PRINT(")");
                } else {
                    PRINT(" ?)");
                }
                break;
            case 2:
                if (optlen >= 10) {
                    PRINT(" vid ");
                    hexbytes(tp + 2, 8);
                    PRINT(")");
                } else {
                    PRINT(" ?)");
                }
                break;
            case 3:
                if (optlen >= 4) {
                    PRINT(" hwaddr type %u ", BE_U16(tp + 2));
                    hexbytes(tp + 4, optlen - 4);
                    PRINT(")");
                } else {
                    PRINT(" ?)");
                }
                break;
            default:
                PRINT(" type %d)", (int)duid);
                break;
            }
            break;
        }
        case 3:
        case 25:
            if (optlen < 12) {
                PRINT(" ?)");
                break;
            }
            PRINT(" IAID:%u T1:%u T2:%u", BE_U32(tp), BE_U32(tp + 4), BE_U32(tp + 8));
            dhcp6opt_nested(tp + 12, oend);
            PRINT(")");
            break;
        case 4:
            if (optlen < 4) {
                PRINT(" ?)");
                break;
            }
            PRINT(" IAID:%u", BE_U32(tp));
            dhcp6opt_nested(tp + 4, oend);
            PRINT(")");
            break;
        case 5:
            if (optlen < 24) {
                PRINT(" ?)");
                break;
            }
            PRINT(" %s", ip6addr_string(tp));
            PRINT(" pltime:%u vltime:%u", BE_U32(tp + 16), BE_U32(tp + 20));
            dhcp6opt_nested(tp + 24, oend);
            PRINT(")");
            break;
        case 26:
            if (optlen < 25) {
                PRINT(" ?)");
                break;
            }
            PRINT(" %s/%d", ip6addr_string(tp + 9), (int)U8(tp + 8));
            PRINT(" pltime:%u vltime:%u", BE_U32(tp), BE_U32(tp + 4));
            dhcp6opt_nested(tp + 25, oend);
            PRINT(")");
            break;
        case 6:
        case 43:
            if (optlen & 1) {
                PRINT(" ?)");
                break;
            }
            for (u_int i = 0; i < optlen; i += 2)
                PRINT(" %s", dhcp6opt_name(BE_U16(tp + i)));
            PRINT(")");
            break;
        case 7:
            if (optlen != 1) {
                PRINT(" ?)");
                break;
            }
            PRINT(" %d)", (int)U8(tp));
            break;
        case 8:
            if (optlen != 2) {
                PRINT(" ?)");
                break;
            }
            PRINT(" %d)", (int)BE_U16(tp));
            break;
        case 32:
        case 46:
            if (optlen != 4) {
                PRINT(" ?)");
                break;
            }
            PRINT(" %d)", (int)BE_U32(tp));
            break;
        case 9:
            if (dhcp6_depth >= DHCP6_MAX_DEPTH) {
                PRINT("[|dhcp6ext])");
                break;
            }
            PRINT(" (");
            dhcp6_depth++;
            dhcp6_print(tp, optlen);
            dhcp6_depth--;
            PRINT("))");
            break;
        case 11: {
            if (optlen < 11) {
                PRINT(" ?)");
                break;
            }
            u_int proto = U8(tp), alg = U8(tp + 1), rdm = U8(tp + 2);
            if (proto == 2)
                PRINT(" proto: delayed");
            else if (proto == 3)
                PRINT(" proto: reconfigure");
            else
                PRINT(" proto: %d", (int)proto);
            if (alg == 1)
                PRINT(", alg: HMAC-MD5");
            else
                PRINT(", alg: %d", (int)alg);
            if (rdm == 0)
                PRINT(", RDM: mono");
            else
                PRINT(", RDM: %d", (int)rdm);
            PRINT(", RD:");
            for (u_int i = 0; i < 8; i += 2)
                PRINT(" %04x", BE_U16(tp + 3 + i));
            const u_char *ap = tp + 11;
            u_int n = optlen - 11;
            if (proto == 2) {
                if (n == 0) {
                } else if (n < 20) {
                    PRINT(" ??");
                } else {
                    if (n > 20) {
                        PRINT(", realm: ");
                        hexbytes(ap, n - 20);
                        ap += n - 20;
                    }
                    PRINT(", key ID: %08x", BE_U32(ap));
                    PRINT(", HMAC-MD5:");
                    for (u_int i = 4; i < 20; i += 4)
                        PRINT(" %08x", BE_U32(ap + i));
                }
            } else if (proto == 3) {
                if (n != 17) {
                    PRINT(" ??");
                } else {
                    u_int t = U8(ap);
                    if (t == 1)
                        PRINT(" reconfig-key");
                    else if (t == 2)
                        PRINT(" type: HMAC-MD5");
                    else
                        PRINT(" type: ??");
                    PRINT(" value:");
                    for (u_int i = 1; i < 17; i += 4)
                        PRINT(" %08x", BE_U32(ap + i));
                }
            } else {
                PRINT(" ??");
            }
            PRINT(")");
            break;
        }
        case 13:
            if (optlen < 2) {
                PRINT(" ?)");
                break;
            }
            PRINT(" %s)", dhcp6stcode(BE_U16(tp)));
            break;
        case 18:
        case 38:
            PRINT(" ");
            hexbytes(tp, optlen < 10 ? optlen : 10);
            PRINT("...)");
            break;
        case 19:
            // An empty option has no type to show.
            if (optlen < 1) {
                PRINT(" ?)");
                break;
            }
            if (U8(tp) == 5)
                PRINT(" for renew)");
            else if (U8(tp) == 11)
                PRINT(" for inf-req)");
            else
                PRINT(" for ??\?(%02x))", U8(tp));
            break;
        case 21:
        case 24: {
            const u_char *p = tp;
            while ((uintptr_t)p < (uintptr_t)oend) {
                PRINT(" ");
                p = ns_nprint(p, oend);
                if (p == nullptr) {
                    PRINT("[|dhcp6ext]");
                    break;
                }
            }
            PRINT(")");
            break;
        }
        case 22:
        case 23:
        case 27:
        case 28:
        case 31:
        case 34:
        case 40:
        case 48:
            if (optlen % 16) {
                PRINT(" ?)");
                break;
            }
            for (u_int i = 0; i < optlen; i += 16)
                PRINT(" %s", ip6addr_string(tp + i));
            PRINT(")");
            break;
        case 37:
            if (optlen < 4) {
                PRINT(" ?)");
                break;
            }
            PRINT(" %d ", (int)BE_U32(tp));
            hexbytes(tp + 4, optlen - 4 < 10 ? optlen - 4 : 10);
            PRINT("...)");
            break;
        case 44: {
            if (optlen < 17) {
                PRINT(" ?)");
                break;
            }
            u_int qt = U8(tp);
            if (qt == 1)
                PRINT(" by-address");
            else if (qt == 2)
                PRINT(" by-clientID");
            else
                PRINT(" type_%d", (int)qt);
            PRINT(" %s", ip6addr_string(tp + 1));
            dhcp6opt_nested(tp + 17, oend);
            PRINT(")");
            break;
        }
        case 45:
            if (optlen > 0)
                dhcp6opt_nested(tp, oend);
            PRINT(")");
            break;
        case 47:
            if (optlen < 16) {
                PRINT(" ?)");
                break;
            }
            PRINT(" %s ", ip6addr_string(tp));
            hexbytes(tp + 16, optlen - 16 < 10 ? optlen - 16 : 10);
            PRINT("...)");
            break;
        case 56: {
            if (optlen < 4) {
                PRINT(" ?)");
                break;
            }
            const u_char *p = tp;
            u_int rem = optlen;
            while (rem >= 4) {
                u_int sc = BE_U16(p), sl = BE_U16(p + 2);
                if (sl > rem - 4) {
                    PRINT("[|dhcp6ext]");
                    break;
                }
                PRINT(" subopt:%d", (int)sc);
                const u_char *sp = p + 4;
                if ((sc == 1 || sc == 2) && sl == 16) {
                    PRINT(" %s", ip6addr_string(sp));
                } else if (sc == 3) {
                    PRINT(" ");
                    if (ns_nprint(sp, sp + sl) == nullptr) {
                        PRINT("[|dhcp6ext]");
                        break;
                    }
                } else {
                    PRINT(" ?");
                }
                p = sp + sl;
                rem -= 4 + sl;
            }
            PRINT(")");
            break;
        }
        case 64: {
            if (optlen < 3) {
                PRINT(" ?)");
                break;
            }
            PRINT(" ");
            const u_char *p = tp;
            u_int rem = optlen;
            while (rem > 0 && U8(p) != 0) {
                u_int ll = U8(p);
                if (ll >= rem - 1) {
                    PRINT(" ?");
                    break;
                }
                fn_printn(p + 1, ll, oend);
                p += 1 + ll;
                rem -= 1 + ll;
                if (U8(p) != 0)
                    PRINT(".");
            }
            PRINT(")");
            break;
        }
        default:
            PRINT(")");
            break;
        }
        cp = oend;
    }
}

void dhcp6_print(const u_char *cp, u_int length)
{
    PRINT("dhcp6");
    // The options end at the message's end or the capture's, whichever is first.
    const u_char *ep = cp + CAPTURED_LEN(cp, length);

    if (!CAPTURED(cp, 4) || length < 4) {
        PRINT("[|dhcp6]");
        return;
    }
    u_int type = U8(cp);
    bool named = type >= 1 && type <= 15;
    const char *name = tok2str(dh6msg_values, "", (int)type);
    if (!gndo->ndo_vflag) {
        if (named)
            PRINT(" %s", name);
        else
            PRINT(" msgtype-%u", type);
        return;
    }
    if (named)
        PRINT(" %s (", name);
    else
        PRINT(" msgtype-%u (", type);

    if (type == 12 || type == 13) {
        if (!CAPTURED(cp, 34) || length < 34) {
            PRINT("[|dhcp6]");
            return;
        }
        PRINT("linkaddr=%s", ip6addr_string(cp + 2));
        PRINT(" peeraddr=%s", ip6addr_string(cp + 18));
        dhcp6opt_print(cp + 34, ep);
    } else {
        PRINT("xid=%x", BE_U24(cp + 1));
        dhcp6opt_print(cp + 4, ep);
    }
    PRINT(")");
}
