// EGP version 2 (IP protocol 8).
#include "interface.h"

static const char *const egp_acquire_codes[] = { "request", "confirm", "refuse", "cease", "cease_ack" };
static const char *const egp_acquire_status[] = {
    "unspecified", "active_mode", "passive_mode", "insufficient_resources",
    "administratively_prohibited", "going_down", "parameter_violation", "protocol_violation"
};
static const char *const egp_reach_codes[] = { "hello", "i-h-u" };
static const char *const egp_status_updown[] = { "indeterminate", "up", "down" };
static const char *const egp_reasons[] = {
    "unspecified", "bad_EGP_header_format", "bad_EGP_data_field_format", "reachability_info_unavailable",
    "excessive_polling_rate", "no_response", "unsupported_version"
};

enum { EGP_HDR = 16 };

static void egp_status_print(u_int status)
{
    if (status <= 2)
        PRINT(" state:%s", egp_status_updown[status]);
    else
        PRINT(" [status %d]", (int)status);
}

// Host bytes that a gateway address adds to the source network, by class.
static u_int egp_netbytes(u_int first)
{
    if (first < 0x80)
        return 1;
    if (first < 0xc0)
        return 2;
    if (first < 0xe0)
        return 3;
    return 0;
}

// The reachability part of an update, after the header.
static void egpnrprint(const u_char *egp, const u_char *end)
{
    u_char net[4] = {0, 0, 0, 0};
    u_int netlen = egp_netbytes(U8(egp + 12));
    for (u_int k = 0; k < netlen; k++)
        net[k] = U8(egp + 12 + k);
    u_int gateways = U8(egp + 10) + U8(egp + 11);
    const u_char *cp = egp + EGP_HDR;

    for (u_int g = 0; g < gateways; g++) {
        u_char gw[4] = {net[0], net[1], net[2], net[3]};
        u_int hostlen = 4 - netlen;
        if (cp > end || (size_t)(end - cp) < hostlen + 1 || !CAPTURED(cp, hostlen + 1))
            goto trunc;
        for (u_int k = 0; k < hostlen; k++)
            gw[netlen + k] = U8(cp + k);
        cp += hostlen;
        u_int distances = U8(cp++);
        PRINT(" %s %s ", g < U8(egp + 10) ? "int" : "ext", ipaddr_string(gw));
        PRINT("(");
        for (u_int d = 0; d < distances; d++) {
            if ((size_t)(end - cp) < 2 || !CAPTURED(cp, 2))
                goto trunc;
            PRINT("%sd%d:", d == 0 ? "" : ", ", U8(cp));
            u_int networks = U8(cp + 1);
            cp += 2;
            for (u_int n = 0; n < networks; n++) {
                if (cp >= end || !CAPTURED(cp, 1))
                    goto trunc;
                u_char addr[4] = {U8(cp), 0, 0, 0};
                u_int more = addr[0] < 0x80 ? 0 : addr[0] < 0xc0 ? 1 : 2;
                if ((size_t)(end - cp) < 1 + more || !CAPTURED(cp, 1 + more))
                    goto trunc;
                for (u_int k = 0; k < more; k++)
                    addr[1 + k] = U8(cp + 1 + k);
                cp += 1 + more;
                PRINT(" %s", ipaddr_string(addr));
            }
        }
        PRINT(")");
    }
    return;
trunc:
    PRINT("[|]");
}

void egp_print(const unsigned char *bp, u_int length)
{
    if (!CAPTURED(bp, length) || !CAPTURED(bp, EGP_HDR)) {
        PRINT("[|egp]");
        return;
    }
    u_int version = U8(bp), type = U8(bp + 1), code = U8(bp + 2), status = U8(bp + 3);
    if (!gndo->ndo_vflag) {
        PRINT("EGPv%u, AS %u, seq %u, length %u", version, BE_U16(bp + 6), BE_U16(bp + 8), length);
        return;
    }
    PRINT("EGPv%u, length %u", version, length);
    if (version != 2) {
        PRINT("[version %d]", (int)version);
        return;
    }
    switch (type) {
    case 1:
        PRINT(" update");
        if (status & 0x80) {
            PRINT(" unsolicited");
            status &= ~0x80u;
        }
        egp_status_print(status);
        PRINT(" %s int %d ext %d", ipaddr_string(bp + 12), U8(bp + 10), U8(bp + 11));
        egpnrprint(bp, bp + (length > (u_int)EGP_HDR ? length : (u_int)EGP_HDR));
        break;
    case 2:
        PRINT(" poll");
        egp_status_print(status);
        PRINT(" net:%s", ipaddr_string(bp + 12));
        break;
    case 3:
        PRINT(" acquire");
        if (code <= 1) {
            PRINT(" %s", egp_acquire_codes[code]);
            if (status <= 2)
                PRINT(" %s", egp_acquire_status[status]);
            else
                PRINT(" [status %d]", (int)status);
            PRINT(" hello:%d poll:%d", BE_U16(bp + 10), BE_U16(bp + 12));
        } else if (code <= 4) {
            PRINT(" %s", egp_acquire_codes[code]);
            if (status == 0 || (status >= 3 && status <= 7))
                PRINT(" %s", egp_acquire_status[status]);
            else
                PRINT("[status %d]", (int)status);
        } else {
            PRINT("[code %d]", (int)code);
        }
        break;
    case 5:
        if (code > 1) {
            PRINT("[reach code %d]", (int)code);
            break;
        }
        PRINT(" %s", egp_reach_codes[code]);
        egp_status_print(status);
        break;
    case 8: {
        PRINT(" error");
        egp_status_print(status);
        u_int reason = BE_U16(bp + 10);
        if (reason <= 6)
            PRINT(" %s", egp_reasons[reason]);
        else
            PRINT(" [reason %d]", (int)reason);
        break;
    }
    default:
        PRINT("[type %d]", (int)type);
        break;
    }
}
