// ICMP messages, the datagram quoted by an error message, and the RFC 4884
// multi-part extension with MPLS label stack objects (RFC 4950).
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "interface.h"
#include "ip.h"
#include "inet/tcp.h"
#include "inet/udp.h"

#define ICMP_ECHOREPLY 0
#define ICMP_UNREACH 3
#define ICMP_SOURCEQUENCH 4
#define ICMP_REDIRECT 5
#define ICMP_ECHO 8
#define ICMP_ROUTERADVERT 9
#define ICMP_ROUTERSOLICIT 10
#define ICMP_TIMXCEED 11
#define ICMP_PARAMPROB 12
#define ICMP_TSTAMP 13
#define ICMP_TSTAMPREPLY 14
#define ICMP_IREQ 15
#define ICMP_IREQREPLY 16
#define ICMP_MASKREQ 17
#define ICMP_MASKREPLY 18

#define ICMP_UNREACH_PROTOCOL 2
#define ICMP_UNREACH_PORT 3
#define ICMP_UNREACH_NEEDFRAG 4
#define ICMP_TIMXCEED_INTRANS 0
#define ICMP_TIMXCEED_REASS 1

// Offsets in the message.
#define ICMP_QUOTED_IP 8            // the quoted datagram of an error message
#define ICMP_QUOTED_IP_MIN 28       // through the quoted ip_dst
#define ICMP_EXT_OFFSET 136         // the multi-part extension
#define ICMP_EXT_MIN_CAPTURED 141   // extension header and one byte of object

#define ICMP_MPLS_EXT_CLASS_STACK 1
#define ICMP_MPLS_EXT_TYPE_STACK 1

// Messages that carry no quoted datagram.
static bool icmp_infotype(u_int t)
{
    switch (t) {
    case ICMP_ECHOREPLY: case ICMP_ECHO: case ICMP_ROUTERADVERT: case ICMP_ROUTERSOLICIT:
    case ICMP_TSTAMP: case ICMP_TSTAMPREPLY: case ICMP_IREQ: case ICMP_IREQREPLY:
    case ICMP_MASKREQ: case ICMP_MASKREPLY:
        return true;
    }
    return false;
}

static const struct tok icmp2str[] = {
    {ICMP_ECHOREPLY, "echo reply"},
    {ICMP_SOURCEQUENCH, "source quench"},
    {ICMP_ECHO, "echo request"},
    {ICMP_ROUTERSOLICIT, "router solicitation"},
    {ICMP_TSTAMP, "time stamp request"},
    {ICMP_TSTAMPREPLY, "time stamp reply"},
    {ICMP_IREQ, "information request"},
    {ICMP_IREQREPLY, "information reply"},
    {ICMP_MASKREQ, "address mask request"},
    {0, nullptr},
};

// Templates taking the quoted destination for "%s".
static const struct tok unreach2str[] = {
    {0, "net %s unreachable"},
    {1, "host %s unreachable"},
    {5, "%s unreachable - source route failed"},
    {6, "net %s unreachable - unknown"},
    {7, "host %s unreachable - unknown"},
    {8, "%s unreachable - source host isolated"},
    {9, "net %s unreachable - admin prohibited"},
    {10, "host %s unreachable - admin prohibited"},
    {11, "net %s unreachable - tos prohibited"},
    {12, "host %s unreachable - tos prohibited"},
    {13, "host %s unreachable - admin prohibited filter"},
    {14, "host %s unreachable - host precedence violation"},
    {15, "host %s unreachable - precedence cutoff"},
    {0, nullptr},
};

// Templates taking the quoted destination and the gateway.
static const struct tok type2str[] = {
    {0, "redirect %s to net %s"},
    {1, "redirect %s to host %s"},
    {2, "redirect-tos %s to net %s"},
    {3, "redirect-tos %s to host %s"},
    {0, nullptr},
};

static const struct tok icmp_mpls_ext_obj_values[] = {
    {1, "MPLS Stack Entry"},
    {2, "Extended Payload"},
    {0, nullptr},
};

static const char *tok_lookup(const struct tok *t, int v)
{
    for (; t->s != nullptr; t++)
        if (t->v == v)
            return t->s;
    return nullptr;
}

// The one-line description. Appends stop at the end of the buffer, so long
// host names or many advertised routers cut the text instead of overrunning.
struct icmp_desc {
    char buf[356];  // 355 characters and the NUL
    size_t len;
};

static bool desc_full(const icmp_desc *d)
{
    return d->len >= sizeof(d->buf) - 1;
}

__attribute__((format(printf, 2, 3))) static void desc_printf(icmp_desc *d, const char *fmt, ...)
{
    if (desc_full(d))
        return;
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(d->buf + d->len, sizeof(d->buf) - d->len, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    d->len += (size_t)n;
    if (d->len > sizeof(d->buf) - 1)
        d->len = sizeof(d->buf) - 1;
}

static void desc_puts(icmp_desc *d, const char *s)
{
    desc_printf(d, "%s", s);
}

// Fills a table template: each "%s" takes the next argument in turn.
static void desc_template(icmp_desc *d, const char *tmpl, const char *a, const char *b)
{
    const char *args[2] = {a, b};
    int next = 0;
    while (*tmpl != '\0' && !desc_full(d)) {
        if (tmpl[0] == '%' && tmpl[1] == 's') {
            desc_puts(d, next < 2 && args[next] != nullptr ? args[next] : "");
            next++;
            tmpl += 2;
        } else {
            d->buf[d->len++] = *tmpl++;
            d->buf[d->len] = '\0';
        }
    }
}

// Milliseconds since midnight UTC; the hours may exceed 23.
static const char *icmp_tstamp_print(u_int tstamp)
{
    static char buf[64];
    u_int msec = tstamp % 1000;
    u_int sec = tstamp / 1000;
    u_int hrs = sec / 3600;
    u_int min = (sec % 3600) / 60;
    sec %= 60;
    snprintf(buf, sizeof(buf), "%02u:%02u:%02u.%03u", hrs, min, sec, msec);
    return buf;
}

void icmp_print(const u_char *bp, u_int plen, const u_char *bp2, int fragmented)
{
    icmp_desc d;
    d.buf[0] = '\0';
    d.len = 0;
    const struct ip *oip = nullptr;  // set once its bytes are known captured

    NEED(bp, 2);
    {
        u_int type = U8(bp);
        u_int code = U8(bp + 1);

        switch (type) {
        case ICMP_ECHO:
        case ICMP_ECHOREPLY:
            NEED(bp, 8);
            desc_printf(&d, "echo %s, id %u, seq %u", type == ICMP_ECHO ? "request" : "reply",
                        BE_U16(bp + 4), BE_U16(bp + 6));
            break;

        case ICMP_UNREACH: {
            NEED(bp, ICMP_QUOTED_IP_MIN);
            oip = (const struct ip *)(bp + ICMP_QUOTED_IP);
            const char *dst = ipaddr_string(oip->ip_dst);
            u_int proto = U8(&oip->ip_p);
            switch (code) {
            case ICMP_UNREACH_PROTOCOL:
                desc_printf(&d, "%s protocol %d unreachable", dst, (int)proto);
                break;
            case ICMP_UNREACH_PORT: {
                // The destination port lies 2 bytes into the quoted
                // transport header, wherever the quoted header length puts it.
                u_int hlen = IP_HL(oip) * 4;
                NEED(bp, ICMP_QUOTED_IP + hlen + 4);
                const u_char *th = bp + ICMP_QUOTED_IP + hlen;
                switch (proto) {
                case 6: {
                    u_int dport = BE_U16(((const struct tcphdr *)th)->th_dport);
                    desc_printf(&d, "%s tcp port %s unreachable", dst, tcpport_string((u_short)dport));
                    break;
                }
                case 17: {
                    u_int dport = BE_U16(((const struct udphdr *)th)->uh_dport);
                    desc_printf(&d, "%s udp port %s unreachable", dst, udpport_string((u_short)dport));
                    break;
                }
                default: {
                    u_int dport = BE_U16(((const struct udphdr *)th)->uh_dport);
                    desc_printf(&d, "%s protocol %d port %d unreachable", dst, (int)proto, (int)dport);
                    break;
                }
                }
                break;
            }
            case ICMP_UNREACH_NEEDFRAG: {
                u_int mtu = BE_U16(bp + 6);
                if (mtu != 0)
                    desc_printf(&d, "%s unreachable - need to frag (mtu %d)", dst, (int)mtu);
                else
                    desc_printf(&d, "%s unreachable - need to frag", dst);
                break;
            }
            default: {
                const char *fmt = tok_lookup(unreach2str, (int)code);
                if (fmt == nullptr) {
                    desc_printf(&d, "#%d ", (int)code);
                    fmt = "%s unreachable";
                }
                desc_template(&d, fmt, dst, nullptr);
                break;
            }
            }
            break;
        }

        case ICMP_REDIRECT: {
            NEED(bp, ICMP_QUOTED_IP_MIN);
            oip = (const struct ip *)(bp + ICMP_QUOTED_IP);
            const char *dst = ipaddr_string(oip->ip_dst);
            const char *gw = ipaddr_string(bp + 4);
            const char *fmt = tok_lookup(type2str, (int)code);
            if (fmt == nullptr) {
                desc_printf(&d, "redirect-#%d ", (int)code);
                fmt = "%s to net %s";
            }
            desc_template(&d, fmt, dst, gw);
            break;
        }

        case ICMP_ROUTERADVERT: {
            desc_puts(&d, "router advertisement");
            NEED(bp, 8);
            u_int num = U8(bp + 4);
            u_int size = U8(bp + 5);
            u_int t = BE_U16(bp + 6);
            desc_puts(&d, " lifetime ");
            if (t < 60)
                desc_printf(&d, "%u", t);
            else if (t < 60 * 60)
                desc_printf(&d, "%u:%02u", t / 60, t % 60);
            else
                desc_printf(&d, "%u:%02u:%02u", t / 3600, (t % 3600) / 60, t % 60);
            desc_printf(&d, " %d:", (int)num);
            if (size != 2) {
                desc_printf(&d, " [size %d]", (int)size);
                break;
            }
            for (u_int i = 0; i < num && !desc_full(&d); i++) {
                u_int off = 8 + i * 8;
                NEED(bp, off + 8);
                desc_printf(&d, " {%s %u}", ipaddr_string(bp + off), BE_U32(bp + off + 4));
            }
            break;
        }

        case ICMP_TIMXCEED:
            NEED(bp, ICMP_QUOTED_IP_MIN);
            switch (code) {
            case ICMP_TIMXCEED_INTRANS:
                desc_puts(&d, "time exceeded in-transit");
                break;
            case ICMP_TIMXCEED_REASS:
                desc_puts(&d, "ip reassembly time exceeded");
                break;
            default:
                desc_printf(&d, "time exceeded-#%d", (int)code);
                break;
            }
            break;

        case ICMP_PARAMPROB:
            if (code != 0) {
                desc_printf(&d, "parameter problem - code %d", (int)code);
            } else {
                NEED(bp, 5);
                desc_printf(&d, "parameter problem - octet %d", (int)U8(bp + 4));
            }
            break;

        case ICMP_MASKREPLY:
            NEED(bp, 12);
            desc_printf(&d, "address mask is 0x%08x", BE_U32(bp + 8));
            break;

        case ICMP_TSTAMP:
            NEED(bp, 8);
            desc_printf(&d, "time stamp query id %u seq %u", BE_U16(bp + 4),
                        BE_U16(bp + 6));
            break;

        case ICMP_TSTAMPREPLY:
            NEED(bp, 20);
            desc_printf(&d, "time stamp reply id %u seq %u: org %s", BE_U16(bp + 4),
                        BE_U16(bp + 6), icmp_tstamp_print(BE_U32(bp + 8)));
            desc_printf(&d, ", recv %s", icmp_tstamp_print(BE_U32(bp + 12)));
            desc_printf(&d, ", xmit %s", icmp_tstamp_print(BE_U32(bp + 16)));
            break;

        default:
            desc_puts(&d, tok2str(icmp2str, "type-#%d", (int)type));
            break;
        }
        PRINT("ICMP %s, length %u", d.buf, plen);

        if (gndo->ndo_vflag && !fragmented && CAPTURED(bp, plen) && CAPTURED(bp, 4)) {
            struct cksum_vec vec[1];
            vec[0].ptr = bp;
            vec[0].len = (int)plen;
            uint16_t sum = in_cksum(vec, 1);
            if (sum != 0) {
                uint16_t icmp_sum = BE_U16(bp + 2);
                PRINT(" (wrong icmp cksum %x (->%x)!)", icmp_sum, in_cksum_shouldbe(icmp_sum, sum));
            }
        }

        if (gndo->ndo_vflag >= 1 && !icmp_infotype(type)) {
            // The quoted length is read only when captured.
            NEED(bp, ICMP_QUOTED_IP + 4);
            oip = (const struct ip *)(bp + ICMP_QUOTED_IP);
            u_int ip_len = BE_U16(&oip->ip_len);
            PRINT("\n\t");
            const u_char *snapend_save = gndo->ndo_snapend;
            ip_print(gndo, bp + ICMP_QUOTED_IP, ip_len);
            gndo->ndo_snapend = snapend_save;
        }

        if (gndo->ndo_vflag >= 1 && plen > ICMP_EXT_OFFSET &&
            (type == ICMP_UNREACH || type == ICMP_TIMXCEED || type == ICMP_PARAMPROB)) {
            NEED(bp, ICMP_EXT_MIN_CAPTURED);
            // The extension checksum covers the whole extension: only a
            // wholly captured one can be verified and walked.
            NEED(bp, plen);
            const u_char *ext = bp + ICMP_EXT_OFFSET;
            u_int extlen = plen - ICMP_EXT_OFFSET;
            struct cksum_vec vec[1];
            vec[0].ptr = ext;
            vec[0].len = (int)extlen;
            uint16_t sum = in_cksum(vec, 1);

            // Without the RFC 4884 length only a good checksum says the
            // bytes at 136 are an extension at all.
            if (U8(bp + 5) == 0 && sum != 0)
                return;

            u_int version = U8(ext) >> 4;
            PRINT("\n\tMPLS extension v%u", version);
            if (version != 2) {
                PRINT(" packet not supported");
                return;
            }
            PRINT(", checksum 0x%04x (%scorrect), length %u", BE_U16(ext + 2),
                     sum ? "in" : "", extlen);

            u_int hlen = extlen > 4 ? extlen - 4 : 0;
            const u_char *obj = ext + 4;
            while (hlen > 4) {
                NEED(obj, 4);
                u_int obj_tlen = BE_U16(obj);
                u_int obj_class = U8(obj + 2);
                u_int obj_ctype = U8(obj + 3);
                PRINT("\n\t  %s Object (%u), Class-Type: %u, length %u",
                         tok2str(icmp_mpls_ext_obj_values, "unknown", (int)obj_class), obj_class,
                         obj_ctype, obj_tlen);
                hlen -= 4;
                // A zero class or a length shorter than its own header
                // would never move the walk on.
                if (obj_class == 0 || obj_tlen < 4)
                    return;
                obj_tlen -= 4;
                const u_char *data = obj + 4;
                if (obj_class == ICMP_MPLS_EXT_CLASS_STACK && obj_ctype == ICMP_MPLS_EXT_TYPE_STACK) {
                    NEED(data, 4);
                    uint32_t raw = BE_U32(data);
                    PRINT("\n\t    label %u, exp %u", raw >> 12, (raw >> 9) & 0x7);
                    if (raw & 0x100)
                        PRINT(", [S]");
                    PRINT(", ttl %u", raw & 0xff);
                } else {
                    print_unknown_data(data, "\n\t    ", (int)obj_tlen);
                }
                if (hlen < obj_tlen)
                    return;
                hlen -= obj_tlen;
                obj = data + obj_tlen;
            }
        }
    }
    return;

trunc:
    PRINT("[|icmp]");
}
