// Babel (UDP ports 6696 and 6697), version 2, with prefix compression
// across the Updates of one packet.
#include <string.h>

#include "interface.h"

static const char tstr[] = " [|babel]";

static const u_char v4prefix[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0, 0, 0};

static const struct tok diversity_str[] = {
    { 0, "reserved" },
    { 255, "all" },
    { 0, nullptr }
};

static const char *format_id(const u_char *id)
{
    static char buf[25];
    snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x", id[0], id[1], id[2], id[3], id[4],
             id[5], id[6], id[7]);
    return buf;
}

// Host names can be long without -n: the text is cut to the buffer.
static const char *format_prefix(const u_char *prefix, unsigned char plen)
{
    static char buf[50];
    if (plen >= 96 && memcmp(prefix, v4prefix, 12) == 0)
        snprintf(buf, sizeof buf, "%s/%u", ipaddr_string(prefix + 12), (unsigned)(plen - 96));
    else
        snprintf(buf, sizeof buf, "%s/%u", ip6addr_string(prefix), (unsigned)plen);
    return buf;
}

static const char *format_address(const u_char *prefix)
{
    if (memcmp(prefix, v4prefix, 12) == 0)
        return ipaddr_string(prefix + 12);
    return ip6addr_string(prefix);
}

static const char *format_interval(unsigned short i)
{
    static char buf[8];
    if (i == 0)
        return "0.0s (bogus)";
    snprintf(buf, sizeof buf, "%u.%us", (unsigned)(i / 10), (unsigned)(i % 10));
    return buf;
}

static const char *format_interval_update(unsigned short i)
{
    return i == 0xffff ? "infinity" : format_interval(i);
}

// Rebuilds a 16-byte prefix from `len` bytes at `p` after `omitted` bytes of
// the default prefix `dp`. The bytes taken from `p`, or -1.
static int network_prefix(int ae, int plen, unsigned omitted, const u_char *p, const u_char *dp, unsigned len,
                          u_char *p_r)
{
    unsigned pb;
    u_char prefix[16];

    if (plen >= 0)
        pb = ((unsigned)plen + 7) / 8;
    else if (ae == 1)
        pb = 4;
    else
        pb = 16;
    if (pb > 16)
        return -1;
    memset(prefix, 0, sizeof prefix);

    switch (ae) {
    case 0:
        pb = 0;
        break;
    case 1:
        if (omitted > 4 || pb > 4)
            return -1;
        memcpy(prefix, v4prefix, 12);
        if (omitted) {
            if (dp == nullptr)
                return -1;
            memcpy(prefix, dp, 12 + omitted);
        }
        if (pb > omitted) {
            if (len < pb - omitted)
                return -1;
            memcpy(prefix + 12 + omitted, p, pb - omitted);
        }
        break;
    case 2:
        // The same rules as for IPv4: no copy can run past the 16 bytes.
        if (omitted > 16)
            return -1;
        if (omitted) {
            if (dp == nullptr)
                return -1;
            memcpy(prefix, dp, omitted);
        }
        if (pb > omitted) {
            if (len < pb - omitted)
                return -1;
            memcpy(prefix + omitted, p, pb - omitted);
        }
        break;
    case 3:
        prefix[0] = 0xfe;
        prefix[1] = 0x80;
        if (pb > 8) {
            if (len < pb - 8)
                return -1;
            memcpy(prefix + 8, p, pb - 8);
        }
        break;
    default:
        return -1;
    }
    memcpy(p_r, prefix, 16);
    if (ae == 1)
        return (int)(pb > omitted ? pb - omitted : 0);
    if (ae == 2)
        return (int)(pb > omitted ? pb - omitted : 0);
    if (ae == 3)
        return (int)(pb > 8 ? pb - 8 : 0);
    return 0;
}

static int network_address(int ae, const u_char *a, unsigned len, u_char *a_r)
{
    return network_prefix(ae, -1, 0, a, nullptr, len, a_r);
}

static void subtlvs_print(const u_char *cp, const u_char *ep, uint8_t tlv_type)
{
    while (cp < ep) {
        u_int type = U8(cp++);
        if (type == 0) {
            PRINT(" sub-pad1");
            continue;
        }
        if (cp >= ep) {
            PRINT(" (corrupt)");
            return;
        }
        u_int len = U8(cp++);
        if ((size_t)(ep - cp) < len) {
            PRINT(" (corrupt)");
            return;
        }
        switch (type) {
        case 1:
            PRINT(" sub-padn");
            break;
        case 2:
            PRINT(" sub-diversity");
            if (len == 0) {
                PRINT(" empty");
                break;
            }
            for (u_int i = 0; i < len; i++)
                PRINT("%s%s", i == 0 ? " " : "-", tok2str(diversity_str, "%u", U8(cp + i)));
            if (tlv_type != 8)
                PRINT(" (bogus)");
            break;
        default:
            PRINT(" sub-unknown-0x%02x", type);
            break;
        }
        cp += len;
    }
}

static void babel_print_v2(const u_char *cp, u_int length)
{
    u_char v4_prefix[16], v6_prefix[16];
    memcpy(v4_prefix, v4prefix, 16);
    memset(v6_prefix, 0, 16);

    NEED(cp, 4);
    if (length < 4) {
        PRINT(" (corrupt)");
        return;
    }
    {
        u_int bodylen = BE_U16(cp + 2);
        PRINT(" (%u)", bodylen);
        if (bodylen == 0)
            return;
        // Message offsets count from the first message; each message must lie
        // inside both the stated body and the datagram.
        u_int limit = bodylen < length - 4 ? bodylen : length - 4;
        u_int i = 0;
        while (i < bodylen) {
            const u_char *message = cp + 4 + i;
            NEED(message, 1);
            u_int type = U8(message);
            if (type == 0) {
                PRINT("%s", gndo->ndo_vflag ? "\n\tPad 1" : " pad1");
                i += 1;
                continue;
            }
            NEED(message, 2);
            if (i + 2 > limit)
                goto corrupt;
            u_int len = U8(message + 1);
            NEED(message, len + 2);
            if (i + len + 2 > limit)
                goto corrupt;
            bool v = gndo->ndo_vflag != 0;

            switch (type) {
            case 1:
                if (v)
                    PRINT("\n\tPad %d", (int)(len + 2));
                else
                    PRINT(" padN");
                break;
            case 2:
                if (!v) {
                    PRINT(" ack-req");
                    break;
                }
                PRINT("\n\tAcknowledgment Request ");
                if (len < 6)
                    goto corrupt;
                PRINT("%04x %s", BE_U16(message + 4), format_interval(BE_U16(message + 6)));
                break;
            case 3:
                if (!v) {
                    PRINT(" ack");
                    break;
                }
                PRINT("\n\tAcknowledgment ");
                if (len < 2)
                    goto corrupt;
                PRINT("%04x", BE_U16(message + 2));
                break;
            case 4:
                if (!v) {
                    PRINT(" hello");
                    break;
                }
                PRINT("\n\tHello ");
                if (len < 6)
                    goto corrupt;
                PRINT("seqno %u interval %s", BE_U16(message + 4), format_interval(BE_U16(message + 6)));
                break;
            case 5: {
                if (!v) {
                    PRINT(" ihu");
                    break;
                }
                PRINT("\n\tIHU ");
                if (len < 6)
                    goto corrupt;
                u_char address[16];
                if (network_address(U8(message + 2), message + 8, len - 6, address) < 0) {
                    PRINT("%s", tstr);
                    break;
                }
                PRINT("%s txcost %u interval %s", format_address(address), BE_U16(message + 4),
                      format_interval(BE_U16(message + 6)));
                break;
            }
            case 6:
                if (!v) {
                    PRINT(" router-id");
                    break;
                }
                PRINT("\n\tRouter Id");
                if (len < 10)
                    goto corrupt;
                PRINT(" %s", format_id(message + 4));
                break;
            case 7: {
                if (!v) {
                    PRINT(" nh");
                    break;
                }
                PRINT("\n\tNext Hop");
                if (len < 2)
                    goto corrupt;
                u_char nh[16];
                if (network_address(U8(message + 2), message + 4, len - 2, nh) < 0)
                    goto corrupt;
                PRINT(" %s", format_address(nh));
                break;
            }
            case 8: {
                if (!v) {
                    PRINT(" update");
                    // The flags are the fourth byte: a shorter message has none.
                    if (len < 2)
                        PRINT("/truncated");
                    else
                        PRINT("%s%s%s", (U8(message + 3) & 0x80) ? "/prefix" : "",
                              (U8(message + 3) & 0x40) ? "/id" : "", (U8(message + 3) & 0x3f) ? "/unknown" : "");
                    break;
                }
                PRINT("\n\tUpdate");
                if (len < 10)
                    goto corrupt;
                u_int ae = U8(message + 2), flags = U8(message + 3), plen = U8(message + 4);
                u_char prefix[16];
                int rc = network_prefix((int)ae, (int)plen, U8(message + 5), message + 12,
                                        ae == 1 ? v4_prefix : v6_prefix, len - 10, prefix);
                if (rc < 0)
                    goto corrupt;
                PRINT("%s%s%s %s metric %u seqno %u interval %s", (flags & 0x80) ? "/prefix" : "",
                      (flags & 0x40) ? "/id" : "", (flags & 0x3f) ? "/unknown" : "",
                      format_prefix(prefix, (unsigned char)(ae == 1 ? plen + 96 : plen)), BE_U16(message + 10),
                      BE_U16(message + 8), format_interval_update(BE_U16(message + 6)));
                if (flags & 0x80)
                    memcpy(ae == 1 ? v4_prefix : v6_prefix, prefix, 16);
                if ((u_int)rc < len - 10)
                    subtlvs_print(message + 12 + rc, message + 2 + len, (uint8_t)type);
                break;
            }
            case 9: {
                if (!v) {
                    PRINT(" request");
                    break;
                }
                PRINT("\n\tRequest ");
                if (len < 2)
                    goto corrupt;
                u_int ae = U8(message + 2), plen = U8(message + 3);
                u_char prefix[16];
                if (network_prefix((int)ae, (int)plen, 0, message + 4, nullptr, len - 2, prefix) < 0)
                    goto corrupt;
                PRINT("for %s", ae == 0 ? "any" : format_prefix(prefix, (unsigned char)(ae == 1 ? plen + 96 : plen)));
                break;
            }
            case 10: {
                if (!v) {
                    PRINT(" mh-request");
                    break;
                }
                PRINT("\n\tMH-Request ");
                if (len < 14)
                    goto corrupt;
                u_int ae = U8(message + 2), plen = U8(message + 3);
                u_char prefix[16];
                if (network_prefix((int)ae, (int)plen, 0, message + 16, nullptr, len - 14, prefix) < 0)
                    goto corrupt;
                const char *pfx = format_prefix(prefix, (unsigned char)(ae == 1 ? plen + 96 : plen));
                PRINT("(%u hops) for %s seqno %u id %s", U8(message + 6), pfx, BE_U16(message + 4),
                      format_id(message + 8));
                break;
            }
            case 11:
                if (!v) {
                    PRINT(" tspc");
                    break;
                }
                PRINT("\n\tTS/PC ");
                if (len < 6)
                    goto corrupt;
                PRINT("timestamp %u packetcounter %u", BE_U32(message + 4), BE_U16(message + 2));
                break;
            case 12:
                if (!v) {
                    PRINT(" hmac");
                    break;
                }
                PRINT("\n\tHMAC ");
                if (len < 18)
                    goto corrupt;
                PRINT("key-id %u digest-%u ", BE_U16(message + 2), len - 2);
                for (u_int j = 0; j < len - 2; j++)
                    PRINT("%02X", U8(message + 4 + j));
                break;
            default:
                if (v)
                    PRINT("\n\tUnknown message type %d", (int)type);
                else
                    PRINT(" unknown");
                break;
            }
            i += len + 2;
        }
    }
    return;
corrupt:
    PRINT(" (corrupt)");
    return;
trunc:
    PRINT("%s", tstr);
}

void babel_print(const u_char *cp, u_int length)
{
    PRINT("babel");
    NEED(cp, 4);
    if (U8(cp) != 42) {
        PRINT(" malformed header");
        return;
    }
    PRINT(" %d", U8(cp + 1));
    if (U8(cp + 1) == 2)
        babel_print_v2(cp, length);
    else
        PRINT(" unknown version");
    return;
trunc:
    PRINT("%s", tstr);
}
