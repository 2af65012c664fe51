// NTP messages (versions 1 to 4): mode, stratum, poll, precision, root
// delay and dispersion, reference id and the four time stamps.
#include <inttypes.h>
#include <time.h>

#include "interface.h"

enum {
    NTP_STATUS = 0, NTP_STRATUM = 1, NTP_PPOLL = 2, NTP_PRECISION = 3, NTP_ROOT_DELAY = 4,
    NTP_ROOT_DISP = 8, NTP_REFID = 12, NTP_REF_TS = 16, NTP_ORG_TS = 24, NTP_REC_TS = 32,
    NTP_XMT_TS = 40, NTP_KEY_ID = 48, NTP_DIGEST = 52,
};

static const struct tok ntp_mode_values[] = {
    {0, "unspecified"},
    {1, "symmetric active"},
    {2, "symmetric passive"},
    {3, "Client"},
    {4, "Server"},
    {5, "Broadcast"},
    {6, "Reserved"},
    {7, "Reserved"},
    {0, nullptr},
};

static const struct tok ntp_leapind_values[] = {
    {0x00, ""},
    {0x40, "+1s"},
    {0x80, "-1s"},
    {0xc0, "clock unsynchronized"},
    {0, nullptr},
};

static const struct tok ntp_stratum_values[] = {
    {0, "unspecified"},
    {1, "primary reference"},
    {0, nullptr},
};

struct l_fixedpt {
    uint32_t int_part;
    uint32_t fraction;
};

static l_fixedpt get_lfp(const u_char *p)
{
    return {BE_U32(p), BE_U32(p + 4)};
}

static void p_sfix(const u_char *p)
{
    u_int i = BE_U16(p);
    float ff = (float)BE_U16(p + 2) / 65536.0f;
    int f = (int)(ff * 1000000.0);
    PRINT("%d.%06d", (int)i, f);
}

static u_int ntp_frac_ns(uint32_t fraction)
{
    float ff = (float)fraction;
    ff = ff / 4294967296.0f;
    return (u_int)(ff * 1000000000.0);
}

// Single precision rounds the top 128 fractions up to a whole second: that
// second is carried into the seconds rather than printed as ten digits.
static void ntp_seconds_ns(uint64_t &secs, u_int &ns, uint32_t fraction)
{
    ns = ntp_frac_ns(fraction);
    if (ns >= 1000000000u) {
        ns -= 1000000000u;
        secs++;
    }
}

static void p_ntp_time(l_fixedpt t)
{
    // 64-bit, so that the last second of the era carries to 2^32.
    uint64_t s = t.int_part;
    u_int ns;
    ntp_seconds_ns(s, ns, t.fraction);
    PRINT("%" PRIu64 ".%09d", s, (int)ns);
    if (s != 0) {
        // Seconds since 1900 to seconds since 1970, modulo 2^32.
        time_t secs = (time_t)(uint32_t)(s + 2085978496u);
        struct tm tm;
        char buf[64];
        if (localtime_r(&secs, &tm) != nullptr &&
            strftime(buf, sizeof(buf), "%Y/%m/%d %H:%M:%S", &tm) > 0)
            PRINT(" (%s)", buf);
    }
}

// t - o, signed.
static void p_ntp_delta(l_fixedpt o, l_fixedpt t)
{
    if (o.int_part == 0 && o.fraction == 0) {
        p_ntp_time(t);
        return;
    }
    // In 64 bits, so that neither the borrow nor the negation can overflow.
    int64_t i = (int32_t)(t.int_part - o.int_part);
    uint32_t f;
    char sign;
    if (i > 0) {
        sign = '+';
        f = t.fraction - o.fraction;
        if (o.fraction > t.fraction)
            i--;
    } else if (i < 0) {
        sign = '-';
        f = o.fraction - t.fraction;
        if (t.fraction > o.fraction)
            i++;
        i = -i;
    } else if (t.fraction > o.fraction) {
        sign = '+';
        f = t.fraction - o.fraction;
    } else {
        sign = '-';
        f = o.fraction - t.fraction;
    }
    uint64_t s = (uint64_t)i;
    u_int ns;
    ntp_seconds_ns(s, ns, f);
    PRINT("%c%" PRIu64 ".%09d", sign, s, (int)ns);
}

void ntp_print(const u_char *cp, u_int length)
{
    NEED(cp + NTP_STATUS, 1);
    {
        u_int status = U8(cp + NTP_STATUS);
        u_int version = (status & 0x38) >> 3;
        u_int mode = status & 0x07;
        PRINT("NTPv%d", (int)version);
        if (!gndo->ndo_vflag) {
            PRINT(", %s, length %u", tok2str(ntp_mode_values, "Unknown mode", (int)mode), length);
            return;
        }
        PRINT(", length %u\n\t%s", length, tok2str(ntp_mode_values, "Unknown mode", (int)mode));
        u_int leap = status & 0xc0;
        PRINT(", Leap indicator: %s (%u)", tok2str(ntp_leapind_values, "Unknown", (int)leap), leap);

        NEED(cp + NTP_STRATUM, 1);
        u_int stratum = U8(cp + NTP_STRATUM);
        PRINT(", Stratum %u (%s)", stratum,
              tok2str(ntp_stratum_values,
                      (stratum >= 2 && stratum <= 15) ? "secondary reference" : "reserved",
                      (int)stratum));

        NEED(cp + NTP_PPOLL, 1);
        u_int poll = U8(cp + NTP_PPOLL);
        // 2 to the power of the exponent only where it fits the number.
        PRINT(", poll %u", poll);
        if (poll < 32)
            PRINT(" (%us)", 1u << poll);

        NEED(cp + NTP_PRECISION, 1);
        PRINT(", precision %d", (int)S8(cp + NTP_PRECISION));

        NEED(cp + NTP_ROOT_DELAY, 4);
        PRINT("\n\tRoot Delay: ");
        p_sfix(cp + NTP_ROOT_DELAY);
        NEED(cp + NTP_ROOT_DISP, 4);
        PRINT(", Root dispersion: ");
        p_sfix(cp + NTP_ROOT_DISP);

        NEED(cp + NTP_REFID, 4);
        PRINT(", Reference-ID: ");
        switch (stratum) {
        case 0:
            PRINT("(unspec)");
            break;
        case 1:
            if (fn_printn(cp + NTP_REFID, 4, gndo->ndo_snapend))
                goto trunc;
            break;
        case 62:
            PRINT("%s INFO_QUERY", ipaddr_string(cp + NTP_REFID));
            return;
        case 63:
            PRINT("%s INFO_REPLY", ipaddr_string(cp + NTP_REFID));
            return;
        default:
            PRINT("%s", ipaddr_string(cp + NTP_REFID));
            break;
        }

        NEED(cp + NTP_REF_TS, 8);
        PRINT("\n\t  Reference Timestamp:  ");
        p_ntp_time(get_lfp(cp + NTP_REF_TS));
        NEED(cp + NTP_ORG_TS, 8);
        PRINT("\n\t  Originator Timestamp: ");
        p_ntp_time(get_lfp(cp + NTP_ORG_TS));
        NEED(cp + NTP_REC_TS, 8);
        PRINT("\n\t  Receive Timestamp:    ");
        p_ntp_time(get_lfp(cp + NTP_REC_TS));
        NEED(cp + NTP_XMT_TS, 8);
        PRINT("\n\t  Transmit Timestamp:   ");
        p_ntp_time(get_lfp(cp + NTP_XMT_TS));

        PRINT("\n\t    Originator - Receive Timestamp:  ");
        p_ntp_delta(get_lfp(cp + NTP_ORG_TS), get_lfp(cp + NTP_REC_TS));
        PRINT("\n\t    Originator - Transmit Timestamp: ");
        p_ntp_delta(get_lfp(cp + NTP_ORG_TS), get_lfp(cp + NTP_XMT_TS));

        if (length == 52 || length == 68) {
            NEED(cp + NTP_KEY_ID, 4);
            PRINT("\n\tKey id: %u", BE_U32(cp + NTP_KEY_ID));
        }
        if (length == 68) {
            NEED(cp + NTP_DIGEST, 16);
            PRINT("\n\tAuthentication: %08x%08x%08x%08x", BE_U32(cp + NTP_DIGEST),
                  BE_U32(cp + NTP_DIGEST + 4), BE_U32(cp + NTP_DIGEST + 8),
                  BE_U32(cp + NTP_DIGEST + 12));
        }
    }
    return;
trunc:
    PRINT(" [|ntp]");
}
