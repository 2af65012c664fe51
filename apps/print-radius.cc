// RADIUS: a summary line, and from -v the authenticator and every attribute
// through a value printer chosen by the attribute type.
#include <time.h>

#include "interface.h"

static const char tstr[] = " [|radius]";

enum { RADIUS_HDRLEN = 20 };

static const struct tok radius_command_values[] = {
    {1, "Access Request"},
    {2, "Access Accept"},
    {3, "Access Reject"},
    {4, "Accounting Request"},
    {5, "Accounting Response"},
    {11, "Access Challenge"},
    {12, "Status Server"},
    {13, "Status Client"},
    {255, "Reserved"},
    {0, nullptr},
};

// Value names, indexed by the value; tables whose first named value is 1
// hold an empty entry at 0.
static const char *const serv_type[] = {
    nullptr, "Login", "Framed", "Callback Login", "Callback Framed", "Outbound",
    "Administrative", "NAS Prompt", "Authenticate Only", "Callback NAS Prompt", "Call Check",
};
#define SERV_TYPE_FIRST 1
static const char *const frm_proto[] = {
    nullptr, "PPP", "SLIP", "ARAP", "Gandalf proprietary", "Xylogics IPX/SLIP",
};
#define FRM_PROTO_FIRST 1
static const char *const frm_routing[] = {
    "None", "Send", "Listen", "Send&Listen",
};
#define FRM_ROUTING_FIRST 0
static const char *const frm_comp[] = {
    "None", "VJ TCP/IP", "IPX", "Stac-LZS",
};
#define FRM_COMP_FIRST 0
static const char *const login_serv[] = {
    "Telnet", "Rlogin", "TCP Clear", "PortMaster(proprietary)", "LAT", "X.25-PAD",
    "X.25-T3POS", "Unassigned", "TCP Clear Quiet",
};
#define LOGIN_SERV_FIRST 0
static const char *const term_action[] = {
    "Default", "RADIUS-Request",
};
#define TERM_ACTION_FIRST 0
static const char *const acct_status[] = {
    nullptr, "Start", "Stop", "Interim-Update", "Unassigned", "Unassigned", "Unassigned",
    "Accounting-On", "Accounting-Off", "Tunnel-Start", "Tunnel-Stop", "Tunnel-Reject",
    "Tunnel-Link-Start", "Tunnel-Link-Stop", "Tunnel-Link-Reject",
};
#define ACCT_STATUS_FIRST 1
static const char *const acct_auth[] = {
    nullptr, "RADIUS", "Local",
};
#define ACCT_AUTH_FIRST 1
static const char *const acct_term[] = {
    nullptr, "User Request", "Lost Carrier", "Lost Service", "Idle Timeout", "Session Timeout",
    "Admin Reset", "Admin Reboot", "Port Error", "NAS Error", "NAS Request", "NAS Reboot",
    "Port Unneeded", "Port Preempted", "Port Suspended", "Service Unavailable", "Callback",
    "User Error",
};
#define ACCT_TERM_FIRST 1
static const char *const nas_port_type[] = {
    "Async", "Sync", "ISDN Sync", "ISDN Async V.120", "ISDN Async V.110", "Virtual", "PIAFS",
    "HDLC Clear Channel", "X.25", "X.75", "G.3 Fax", "SDSL", "ADSL-CAP", "ADSL-DMT", "ISDN-DSL",
    "Ethernet", "xDSL", "Cable", "Wireless - Other", "Wireless - IEEE 802.11",
};
#define NAS_PORT_TYPE_FIRST 0
static const char *const tunnel_type[] = {
    nullptr, "PPTP", "L2F", "L2TP", "ATMP", "VTP", "AH", "IP-IP", "MIN-IP-IP", "ESP", "GRE", "DVS",
};
#define TUNNEL_TYPE_FIRST 1
static const char *const tunnel_medium[] = {
    nullptr, "IPv4", "IPv6", "NSAP", "HDLC", "BBN 1822", "802", "E.163", "E.164", "F.69",
    "X.121", "IPX", "Appletalk", "Decnet IV", "Banyan Vines",
};
#define TUNNEL_MEDIUM_FIRST 1
static const char *const arap_zone[] = {
    nullptr, "Only access to dfl zone", "Use zone filter inc.", "Not used",
};
#define ARAP_ZONE_FIRST 1
static const char *const prompt[] = {
    "No Echo", "Echo",
};
#define PROMPT_FIRST 0

#define TAB_SIZE(t) ((uint8_t)(sizeof(t) / sizeof((t)[0])))

typedef void (*attr_printer)(const u_char *data, u_int length, u_short attr_code);

struct attrtype {
    const char *name;
    const char *const *subtypes;
    uint8_t siz_subtypes;
    uint8_t first_subtype;
    attr_printer print_func;
};

static void print_attr_string(const u_char *, u_int, u_short);
static void print_attr_num(const u_char *, u_int, u_short);
static void print_attr_address(const u_char *, u_int, u_short);
static void print_attr_time(const u_char *, u_int, u_short);
static void print_attr_strange(const u_char *, u_int, u_short);
static void print_vendor_attr(const u_char *, u_int, u_short);

// Indexed by the attribute type.
static const struct attrtype attr_type[94] = {
    {nullptr, nullptr, 0, 0, nullptr},  // 0
    {"Username", nullptr, 0, 0, print_attr_string},  // 1
    {"Password", nullptr, 0, 0, nullptr},  // 2
    {"CHAP Password", nullptr, 0, 0, nullptr},  // 3
    {"NAS IP Address", nullptr, 0, 0, print_attr_address},  // 4
    {"NAS Port", nullptr, 0, 0, print_attr_num},  // 5
    {"Service Type", serv_type, TAB_SIZE(serv_type), SERV_TYPE_FIRST, print_attr_num},  // 6
    {"Framed Protocol", frm_proto, TAB_SIZE(frm_proto), FRM_PROTO_FIRST, print_attr_num},  // 7
    {"Framed IP Address", nullptr, 0, 0, print_attr_address},  // 8
    {"Framed IP Network", nullptr, 0, 0, print_attr_address},  // 9
    {"Framed Routing", frm_routing, TAB_SIZE(frm_routing), FRM_ROUTING_FIRST, print_attr_num},  // 10
    {"Filter ID", nullptr, 0, 0, print_attr_string},  // 11
    {"Framed MTU", nullptr, 0, 0, print_attr_num},  // 12
    {"Framed Compression", frm_comp, TAB_SIZE(frm_comp), FRM_COMP_FIRST, print_attr_num},  // 13
    {"Login IP Host", nullptr, 0, 0, print_attr_address},  // 14
    {"Login Service", login_serv, TAB_SIZE(login_serv), LOGIN_SERV_FIRST, print_attr_num},  // 15
    {"Login TCP Port", nullptr, 0, 0, print_attr_num},  // 16
    {"Unassigned", nullptr, 0, 0, nullptr},  // 17
    {"Reply", nullptr, 0, 0, print_attr_string},  // 18
    {"Callback-number", nullptr, 0, 0, print_attr_string},  // 19
    {"Callback-ID", nullptr, 0, 0, print_attr_string},  // 20
    {"Unassigned", nullptr, 0, 0, nullptr},  // 21
    {"Framed Route", nullptr, 0, 0, print_attr_string},  // 22
    {"Framed IPX Network", nullptr, 0, 0, print_attr_num},  // 23
    {"State", nullptr, 0, 0, print_attr_string},  // 24
    {"Class", nullptr, 0, 0, print_attr_string},  // 25
    {"Vendor Specific", nullptr, 0, 0, print_vendor_attr},  // 26
    {"Session Timeout", nullptr, 0, 0, print_attr_num},  // 27
    {"Idle Timeout", nullptr, 0, 0, print_attr_num},  // 28
    {"Termination Action", term_action, TAB_SIZE(term_action), TERM_ACTION_FIRST, print_attr_num},  // 29
    {"Called Station", nullptr, 0, 0, print_attr_string},  // 30
    {"Calling Station", nullptr, 0, 0, print_attr_string},  // 31
    {"NAS ID", nullptr, 0, 0, print_attr_string},  // 32
    {"Proxy State", nullptr, 0, 0, print_attr_string},  // 33
    {"Login LAT Service", nullptr, 0, 0, print_attr_string},  // 34
    {"Login LAT Node", nullptr, 0, 0, print_attr_string},  // 35
    {"Login LAT Group", nullptr, 0, 0, print_attr_string},  // 36
    {"Framed Appletalk Link", nullptr, 0, 0, print_attr_num},  // 37
    {"Framed Appltalk Net", nullptr, 0, 0, print_attr_num},  // 38
    {"Framed Appletalk Zone", nullptr, 0, 0, print_attr_string},  // 39
    {"Accounting Status", acct_status, TAB_SIZE(acct_status), ACCT_STATUS_FIRST, print_attr_num},  // 40
    {"Accounting Delay", nullptr, 0, 0, print_attr_num},  // 41
    {"Accounting Input Octets", nullptr, 0, 0, print_attr_num},  // 42
    {"Accounting Output Octets", nullptr, 0, 0, print_attr_num},  // 43
    {"Accounting Session ID", nullptr, 0, 0, print_attr_string},  // 44
    {"Accounting Authentication", acct_auth, TAB_SIZE(acct_auth), ACCT_AUTH_FIRST, print_attr_num},  // 45
    {"Accounting Session Time", nullptr, 0, 0, print_attr_num},  // 46
    {"Accounting Input Packets", nullptr, 0, 0, print_attr_num},  // 47
    {"Accounting Output Packets", nullptr, 0, 0, print_attr_num},  // 48
    {"Accounting Termination Cause", acct_term, TAB_SIZE(acct_term), ACCT_TERM_FIRST, print_attr_num},  // 49
    {"Accounting Multilink Session ID", nullptr, 0, 0, print_attr_string},  // 50
    {"Accounting Link Count", nullptr, 0, 0, print_attr_num},  // 51
    {"Accounting Input Giga", nullptr, 0, 0, print_attr_num},  // 52
    {"Accounting Output Giga", nullptr, 0, 0, print_attr_num},  // 53
    {"Unassigned", nullptr, 0, 0, nullptr},  // 54
    {"Event Timestamp", nullptr, 0, 0, print_attr_time},  // 55
    {"Unassigned", nullptr, 0, 0, nullptr},  // 56
    {"Unassigned", nullptr, 0, 0, nullptr},  // 57
    {"Unassigned", nullptr, 0, 0, nullptr},  // 58
    {"Unassigned", nullptr, 0, 0, nullptr},  // 59
    {"CHAP challenge", nullptr, 0, 0, print_attr_string},  // 60
    {"NAS Port Type", nas_port_type, TAB_SIZE(nas_port_type), NAS_PORT_TYPE_FIRST, print_attr_num},  // 61
    {"Port Limit", nullptr, 0, 0, print_attr_num},  // 62
    {"Login LAT Port", nullptr, 0, 0, print_attr_string},  // 63
    {"Tunnel Type", tunnel_type, TAB_SIZE(tunnel_type), TUNNEL_TYPE_FIRST, print_attr_num},  // 64
    {"Tunnel Medium", tunnel_medium, TAB_SIZE(tunnel_medium), TUNNEL_MEDIUM_FIRST, print_attr_num},  // 65
    {"Tunnel Client End", nullptr, 0, 0, print_attr_string},  // 66
    {"Tunnel Server End", nullptr, 0, 0, print_attr_string},  // 67
    {"Accounting Tunnel connect", nullptr, 0, 0, print_attr_string},  // 68
    {"Tunnel Password", nullptr, 0, 0, print_attr_string},  // 69
    {"ARAP Password", nullptr, 0, 0, print_attr_strange},  // 70
    {"ARAP Feature", nullptr, 0, 0, print_attr_strange},  // 71
    {"ARAP Zone Acces", arap_zone, TAB_SIZE(arap_zone), ARAP_ZONE_FIRST, print_attr_num},  // 72
    {"ARAP Security", nullptr, 0, 0, print_attr_string},  // 73
    {"ARAP Security Data", nullptr, 0, 0, print_attr_string},  // 74
    {"Password Retry", nullptr, 0, 0, print_attr_num},  // 75
    {"Prompt", prompt, TAB_SIZE(prompt), PROMPT_FIRST, print_attr_num},  // 76
    {"Connect Info", nullptr, 0, 0, print_attr_string},  // 77
    {"Config Token", nullptr, 0, 0, print_attr_string},  // 78
    {"EAP Message", nullptr, 0, 0, print_attr_string},  // 79
    {"Message Authentication", nullptr, 0, 0, print_attr_string},  // 80
    {"Tunnel Private Group", nullptr, 0, 0, print_attr_string},  // 81
    {"Tunnel Assigned ID", nullptr, 0, 0, print_attr_string},  // 82
    {"Tunnel Preference", nullptr, 0, 0, print_attr_num},  // 83
    {"ARAP Challenge Response", nullptr, 0, 0, print_attr_strange},  // 84
    {"Accounting Interim Interval", nullptr, 0, 0, print_attr_num},  // 85
    {"Accounting Tunnel packets lost", nullptr, 0, 0, print_attr_num},  // 86
    {"NAS Port ID", nullptr, 0, 0, print_attr_string},  // 87
    {"Framed Pool", nullptr, 0, 0, print_attr_string},  // 88
    {"Unassigned", nullptr, 0, 0, nullptr},  // 89
    {"Tunnel Client Authentication ID", nullptr, 0, 0, print_attr_string},  // 90
    {"Tunnel Server Authentication ID", nullptr, 0, 0, print_attr_string},  // 91
    {"Unassigned", nullptr, 0, 0, nullptr},  // 92
    {"Unassigned", nullptr, 0, 0, nullptr},  // 93
};

// Text of an attribute: printable ASCII as it is, every other byte as ".".
static void print_attr_chars(const u_char *p, u_int n)
{
    for (u_int i = 0; i < n; i++) {
        u_int c = U8(p + i);
        if (c == 0)
            break;
        if (c < 32 || c > 126)
            PRINT(".");
        else
            PRINT("%c", (int)c);
    }
}

static void print_attr_string(const u_char *data, u_int length, u_short attr_code)
{
    NEED(data, length);
    switch (attr_code) {
    case 69:
        if (length < 3)
            goto trunc;
        if (U8(data) >= 1 && U8(data) <= 31)
            PRINT("Tag %u, ", U8(data));
        data++;
        length--;
        PRINT("Salt %u ", BE_U16(data));
        data += 2;
        length -= 2;
        break;
    case 66:
    case 67:
    case 81:
    case 82:
    case 90:
    case 91:
        if (length > 0 && U8(data) <= 31) {
            PRINT("Tag %u", U8(data));
            data++;
            length--;
        }
        break;
    }
    print_attr_chars(data, length);
    return;
trunc:
    PRINT("%s", tstr);
}

static void print_duration(uint32_t v)
{
    if (v < 60)
        PRINT("%02d secs", (int)v);
    else if (v < 3600)
        PRINT("%02d:%02d min", (int)(v / 60), (int)(v % 60));
    else
        PRINT("%02d:%02d:%02d hours", (int)(v / 3600), (int)(v % 3600 / 60), (int)(v % 60));
}

static void print_attr_num(const u_char *data, u_int length, u_short attr_code)
{
    if (length != 4) {
        PRINT("ERROR: length %u != 4", length);
        return;
    }
    NEED(data, 4);
    {
        const struct attrtype &a = attr_type[attr_code];
        if (a.subtypes != nullptr) {
            uint32_t v;
            if (attr_code == 64 || attr_code == 65) {
                if (U8(data) == 0)
                    PRINT("Tag[Unused]");
                else
                    PRINT("Tag[%d]", (int)U8(data));
                v = BE_U24(data + 1);
            } else {
                v = BE_U32(data);
            }
            if (v >= a.first_subtype && v < a.siz_subtypes && a.subtypes[v] != nullptr)
                PRINT("%s", a.subtypes[v]);
            else
                PRINT("#%u", v);
            return;
        }
        uint32_t v = BE_U32(data);
        switch (attr_code) {
        case 23:
            if (v == 0xFFFFFFFE)
                PRINT("NAS Select");
            else
                PRINT("%d", (int)v);
            break;
        case 27:
        case 28:
        case 41:
        case 46:
        case 85:
            print_duration(v);
            break;
        case 37:
            if (v == 0)
                PRINT("Unnumbered");
            else
                PRINT("%d", (int)v);
            break;
        case 38:
            if (v == 0)
                PRINT("NAS assigned");
            else
                PRINT("%d", (int)v);
            break;
        case 83:
            if (U8(data) == 0)
                PRINT("Tag (Unused) %d", (int)BE_U24(data + 1));
            else
                PRINT("Tag (%d) %d", (int)U8(data), (int)BE_U24(data + 1));
            break;
        default:
            PRINT("%d", (int)v);
            break;
        }
    }
    return;
trunc:
    PRINT("%s", tstr);
}

static void print_attr_address(const u_char *data, u_int length, u_short attr_code)
{
    if (length != 4) {
        PRINT("ERROR: length %u != 4", length);
        return;
    }
    NEED(data, 4);
    if ((attr_code == 8 || attr_code == 14) && BE_U32(data) == 0xFFFFFFFF)
        PRINT("User Selected");
    else if ((attr_code == 8 || attr_code == 14) && BE_U32(data) == 0xFFFFFFFE)
        PRINT("NAS Select");
    else
        PRINT("%s", ipaddr_string(data));
    return;
trunc:
    PRINT("%s", tstr);
}

static void print_attr_time(const u_char *data, u_int length, u_short)
{
    if (length != 4) {
        PRINT("ERROR: length %u != 4", length);
        return;
    }
    NEED(data, 4);
    {
        time_t t = (time_t)BE_U32(data);
        struct tm tm;
        char buf[64];
        if (localtime_r(&t, &tm) != nullptr &&
            strftime(buf, sizeof(buf), "%a %b %e %H:%M:%S %Y", &tm) > 0)
            PRINT("%.24s", buf);
    }
    return;
trunc:
    PRINT("%s", tstr);
}

static void print_hex_upper(const u_char *p, u_int n)
{
    for (u_int i = 0; i < n; i++)
        PRINT("%02X", U8(p + i));
}

static void print_attr_strange(const u_char *data, u_int length, u_short attr_code)
{
    switch (attr_code) {
    case 70:
        if (length != 16) {
            PRINT("ERROR: length %u != 16", length);
            return;
        }
        PRINT("User_challenge (");
        NEED(data, 8);
        print_hex_upper(data, 8);
        PRINT(") User_resp(");
        NEED(data + 8, 8);
        print_hex_upper(data + 8, 8);
        PRINT(")");
        break;
    case 71:
        if (length != 14) {
            PRINT("ERROR: length %u != 14", length);
            return;
        }
        NEED(data, 1);
        if (U8(data))
            PRINT("User can change password");
        else
            PRINT("User cannot change password");
        NEED(data + 1, 1);
        PRINT(", Min password length: %d", (int)U8(data + 1));
        PRINT(", created at: ");
        NEED(data + 2, 4);
        print_hex_upper(data + 2, 4);
        PRINT(", expires in: ");
        NEED(data + 6, 4);
        print_hex_upper(data + 6, 4);
        PRINT(", Current Time: ");
        NEED(data + 10, 4);
        print_hex_upper(data + 10, 4);
        break;
    case 84:
        if (length < 8) {
            PRINT("ERROR: length %u != 8", length);
            return;
        }
        NEED(data, 8);
        print_hex_upper(data, 8);
        break;
    }
    return;
trunc:
    PRINT("%s", tstr);
}

static void print_vendor_attr(const u_char *data, u_int length, u_short)
{
    if (length < 4)
        goto trunc;
    NEED(data, 4);
    {
        uint32_t vendor = BE_U32(data);
        PRINT("Vendor: %s (%u)", tok2str(smi_values, "Unknown", (int)vendor), vendor);
        data += 4;
        length -= 4;
        while (length >= 2) {
            NEED(data, 2);
            u_int vtype = U8(data), vlen = U8(data + 1);
            if (vlen < 2) {
                PRINT("\n\t    Vendor Attribute: %u, Length: %u (bogus, must be >= 2)", vtype, vlen);
                return;
            }
            if (vlen > length) {
                PRINT("\n\t    Vendor Attribute: %u, Length: %u (bogus, goes past end of "
                      "vendor-specific attribute)",
                      vtype, vlen);
                return;
            }
            NEED(data + 2, vlen - 2);
            PRINT("\n\t    Vendor Attribute: %u, Length: %u, Value: ", vtype, vlen - 2);
            print_attr_chars(data + 2, vlen - 2);
            data += vlen;
            length -= vlen;
        }
    }
    return;
trunc:
    PRINT("%s", tstr);
}


static void radius_attrs_print(const u_char *attr, u_int length)
{
    while (length > 0) {
        if (length < 2 || !CAPTURED(attr, 2)) {
            PRINT("%s", tstr);
            return;
        }
        u_int type = U8(attr), len = U8(attr + 1);
        const char *name = (type >= 1 && type <= 93) ? attr_type[type].name : "Unknown";
        if (len < 2) {
            PRINT("\n\t  %s Attribute (%u), length: %u (bogus, must be >= 2)", name, type, len);
            return;
        }
        if (len > length) {
            PRINT("\n\t  %s Attribute (%u), length: %u (bogus, goes past end of packet)", name,
                  type, len);
            return;
        }
        PRINT("\n\t  %s Attribute (%u), length: %u, Value: ", name, type, len);
        if (type <= 93 && len > 2 && attr_type[type].print_func != nullptr)
            attr_type[type].print_func(attr + 2, len - 2, (u_short)type);
        if (gndo->ndo_vflag > 1)
            print_unknown_data(attr + 2, "\n\t    ", (int)(len - 2));
        attr += len;
        length -= len;
    }
}

void radius_print(const u_char *dat, u_int length)
{
    NEED(dat, RADIUS_HDRLEN);
    {
        u_int code = U8(dat), id = U8(dat + 1), len = BE_U16(dat + 2);
        if (len < RADIUS_HDRLEN)
            goto trunc;
        if (len > length)
            len = length;
        const char *name = tok2str(radius_command_values, "Unknown Command", (int)code);
        if (!gndo->ndo_vflag) {
            PRINT("RADIUS, %s (%u), id: 0x%02x length: %u", name, code, id, len);
            return;
        }
        PRINT("RADIUS, length: %u\n\t%s (%u), id: 0x%02x, Authenticator: ", len, name, code, id);
        for (u_int i = 0; i < 16; i++)
            PRINT("%02x", U8(dat + 4 + i));
        if (len > RADIUS_HDRLEN)
            radius_attrs_print(dat + RADIUS_HDRLEN, len - RADIUS_HDRLEN);
    }
    return;
trunc:
    PRINT("%s", tstr);
}
