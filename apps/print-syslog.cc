// BSD syslog messages: facility, severity and the message text.
#include "interface.h"

static const struct tok syslog_severity_values[] = {
    {0, "emergency"}, {1, "alert"},  {2, "critical"}, {3, "error"},
    {4, "warning"},   {5, "notice"}, {6, "info"},     {7, "debug"},
    {0, nullptr},
};

static const struct tok syslog_facility_values[] = {
    {0, "kernel"},   {1, "user"},    {2, "mail"},     {3, "daemon"},   {4, "auth"},
    {5, "syslog"},   {6, "lpr"},     {7, "news"},     {8, "uucp"},     {9, "cron"},
    {10, "authpriv"}, {11, "ftp"},   {12, "ntp"},     {13, "security"}, {14, "console"},
    {15, "cron"},    {16, "local0"}, {17, "local1"},  {18, "local2"},  {19, "local3"},
    {20, "local4"},  {21, "local5"}, {22, "local6"},  {23, "local7"},
    {0, nullptr},
};

enum { SYSLOG_MAX_DIGITS = 3 };

void syslog_print(const u_char *pptr, u_int len)
{
    u_int msg_off = 0;
    u_int pri = 0;

    NEED(pptr, 1);
    if (U8(pptr) != '<')
        goto trunc;
    msg_off++;
    while (msg_off <= SYSLOG_MAX_DIGITS) {
        NEED(pptr + msg_off, 1);
        u_int c = U8(pptr + msg_off);
        if (c < '0' || c > '9')
            break;
        pri = pri * 10 + (c - '0');
        msg_off++;
    }
    NEED(pptr + msg_off, 1);
    if (U8(pptr + msg_off) != '>')
        goto trunc;
    msg_off++;
    {
        u_int facility = (pri & 0x3f8) >> 3;
        u_int severity = pri & 7;
        const char *fname = tok2str(syslog_facility_values, "unknown (%u)", (int)facility);
        if (!gndo->ndo_vflag) {
            PRINT("SYSLOG %s.", fname);
            PRINT("%s, length: %u",
                  tok2str(syslog_severity_values, "unknown (%u)", (int)severity), len);
            return;
        }
        PRINT("SYSLOG, length: %u\n\tFacility %s (%u), ", len, fname, facility);
        PRINT("Severity %s (%u)\n\tMsg: ",
              tok2str(syslog_severity_values, "unknown (%u)", (int)severity), severity);
        for (u_int i = msg_off; i < len; i++) {
            NEED(pptr + i, 1);
            safeputchar(U8(pptr + i));
        }
        if (gndo->ndo_vflag > 1)
            print_unknown_data(pptr, "\n\t", (int)len);
    }
    return;
trunc:
    PRINT("[|syslog]");
}
