// Generic Routing Encapsulation: version 0 (RFC 1701, 2784, 2890) with its
// checksum, key, sequence number and source routes, and version 1, the
// enhanced GRE of PPTP; the inner packet goes to the printer of its type.
#include <stdio.h>

#include "interface.h"

#define GRE_CP 0x8000      // checksum present
#define GRE_RP 0x4000      // routing present
#define GRE_KP 0x2000      // key present
#define GRE_SP 0x1000      // sequence number present
#define GRE_sP 0x0800      // strict source route
#define GRE_RECRS 0x0700   // recursion count
#define GRE_AP 0x0080      // acknowledgement present (version 1)
#define GRE_VERS_MASK 0x0007

#define GRESRE_IP 0x0800
#define GRESRE_ASN 0xfffe

static const struct tok gre_flag_values[] = {
    {GRE_CP, "checksum present"},
    {GRE_RP, "routing present"},
    {GRE_KP, "key present"},
    {GRE_SP, "sequence# present"},
    {GRE_sP, "source routing present"},
    {GRE_RECRS, "recursion count"},
    {GRE_AP, "ack present"},
    {0, nullptr},
};

// False when an address is not captured.
static bool gre_sre_ip_print(u_int sreoff, u_int srelen, const u_char *bp, u_int len)
{
    const u_char *up = bp;

    if (sreoff & 3) {
        PRINT(", badoffset=%u", sreoff);
        return true;
    }
    if (srelen & 3) {
        PRINT(", badlength=%u", srelen);
        return true;
    }
    if (sreoff >= srelen) {
        PRINT(", badoff/len=%u/%u", sreoff, srelen);
        return true;
    }
    while (srelen != 0) {
        if (len < 4)
            return true;
        if (!CAPTURED(bp, 4))
            return false;
        char buf[16];
        snprintf(buf, sizeof(buf), "%u.%u.%u.%u", U8(bp), U8(bp + 1), U8(bp + 2), U8(bp + 3));
        PRINT(" %s%s", (bp == up + sreoff) ? "*" : "", buf);
        bp += 4;
        len -= 4;
        srelen -= 4;
    }
    return true;
}

static bool gre_sre_asn_print(u_int sreoff, u_int srelen, const u_char *bp, u_int len)
{
    const u_char *up = bp;

    if (sreoff & 1) {
        PRINT(", badoffset=%u", sreoff);
        return true;
    }
    if (srelen & 1) {
        PRINT(", badlength=%u", srelen);
        return true;
    }
    if (sreoff >= srelen) {
        PRINT(", badoff/len=%u/%u", sreoff, srelen);
        return true;
    }
    while (srelen != 0) {
        if (len < 2)
            return true;
        if (!CAPTURED(bp, 2))
            return false;
        PRINT(" %s%x", (bp == up + sreoff) ? "*" : "", BE_U16(bp));
        bp += 2;
        len -= 2;
        srelen -= 2;
    }
    return true;
}

static bool gre_sre_print(u_int af, u_int sreoff, u_int srelen, const u_char *bp, u_int len)
{
    bool ok = true;
    switch (af) {
    case GRESRE_IP:
        PRINT(", (rtaf=ip");
        ok = gre_sre_ip_print(sreoff, srelen, bp, len);
        if (ok)
            PRINT(") ");
        break;
    case GRESRE_ASN:
        PRINT(", (rtaf=asn");
        ok = gre_sre_asn_print(sreoff, srelen, bp, len);
        if (ok)
            PRINT(") ");
        break;
    default:
        PRINT(", (rtaf=0x%x) ", af);
        break;
    }
    return ok;
}

static void gre_print_0(const u_char *bp, u_int length)
{
    u_int len = length;
    u_int flags = BE_U16(bp);
    u_int prot;

    if (gndo->ndo_vflag)
        PRINT(", Flags [%s]", bittok2str(gre_flag_values, "none", (int)flags));
    len -= 2;
    bp += 2;

    if (len < 2)
        goto trunc;
    NEED(bp, 2);
    prot = BE_U16(bp);
    len -= 2;
    bp += 2;

    if ((flags & GRE_CP) || (flags & GRE_RP)) {
        if (len < 2)
            goto trunc;
        NEED(bp, 2);
        if (gndo->ndo_vflag)
            PRINT(", sum 0x%x", BE_U16(bp));
        bp += 2;
        len -= 2;

        if (len < 2)
            goto trunc;
        NEED(bp, 2);
        PRINT(", off 0x%x", BE_U16(bp));
        bp += 2;
        len -= 2;
    }
    if (flags & GRE_KP) {
        if (len < 4)
            goto trunc;
        NEED(bp, 4);
        PRINT(", key=0x%x", BE_U32(bp));
        bp += 4;
        len -= 4;
    }
    if (flags & GRE_SP) {
        if (len < 4)
            goto trunc;
        NEED(bp, 4);
        PRINT(", seq %u", BE_U32(bp));
        bp += 4;
        len -= 4;
    }
    if (flags & GRE_RP) {
        // Each entry moves on by at least its 4-byte header.
        for (;;) {
            if (len < 4)
                goto trunc;
            NEED(bp, 4);
            u_int af = BE_U16(bp);
            u_int sreoff = U8(bp + 2);
            u_int srelen = U8(bp + 3);
            bp += 4;
            len -= 4;
            if (af == 0 && srelen == 0)
                break;
            if (!gre_sre_print(af, sreoff, srelen, bp, len))
                goto trunc;
            if (len < srelen)
                goto trunc;
            bp += srelen;
            len -= srelen;
        }
    }

    if (gndo->ndo_eflag)
        PRINT(", proto %s (0x%04x)", tok2str(ethertype_values, "unknown", (int)prot), prot);
    PRINT(", length %u", length);
    PRINT("%s", gndo->ndo_vflag ? "\n\t" : ": ");

    switch (prot) {
    case 0x0800:
        ip_print(gndo, bp, len);
        break;
    case 0x86dd:
        ip6_print(gndo, bp, len);
        break;
    case 0x8847:
        mpls_print(bp, len);
        break;
    case 0x8137:
        ipx_print(bp, len);
        break;
    case 0x809b:
        atalk_print(bp, len);
        break;
    case 0x6558:
        ether_print(gndo, bp, len, CAPTURED_LEN(bp, len), nullptr, nullptr);
        break;
    case 0x00fe:
        isoclns_print(bp, len, CAPTURED_LEN(bp, len));
        break;
    case 0x883e:
        // WCCP redirection: version 1 carries the packet as it is, version
        // 2 puts a 4-byte redirect header in front of it.
        NEED(bp, 1);
        if ((U8(bp) >> 4) == 4) {
            ip_print(gndo, bp, len);
        } else {
            if (len < 4)
                goto trunc;
            ip_print(gndo, bp + 4, len - 4);
        }
        break;
    default:
        PRINT("gre-proto-0x%x", prot);
        break;
    }
    return;
trunc:
    PRINT("[|gre]");
}

static void gre_print_1(const u_char *bp, u_int length)
{
    u_int len = length;
    u_int flags = BE_U16(bp);
    u_int prot;

    if (gndo->ndo_vflag)
        PRINT(", Flags [%s]", bittok2str(gre_flag_values, "none", (int)flags));
    len -= 2;
    bp += 2;

    if (len < 2)
        goto trunc;
    NEED(bp, 2);
    prot = BE_U16(bp);
    len -= 2;
    bp += 2;

    if (flags & GRE_KP) {
        if (len < 4)
            goto trunc;
        NEED(bp, 4);
        PRINT(", call %d", (int)(BE_U32(bp) & 0xffff));
        bp += 4;
        len -= 4;
    }
    if (flags & GRE_SP) {
        if (len < 4)
            goto trunc;
        NEED(bp, 4);
        PRINT(", seq %u", BE_U32(bp));
        bp += 4;
        len -= 4;
    }
    if (flags & GRE_AP) {
        if (len < 4)
            goto trunc;
        NEED(bp, 4);
        PRINT(", ack %u", BE_U32(bp));
        bp += 4;
        len -= 4;
    }
    if ((flags & GRE_SP) == 0)
        PRINT(", no-payload");
    if (gndo->ndo_eflag)
        PRINT(", proto %s (0x%04x)", tok2str(ethertype_values, "unknown", (int)prot), prot);
    PRINT(", length %u", length);
    if ((flags & GRE_SP) == 0)
        return;
    PRINT("%s", gndo->ndo_vflag ? "\n\t" : ": ");

    switch (prot) {
    case 0x880b:
        ppp_print(bp, len);
        break;
    default:
        PRINT("gre-proto-0x%x", prot);
        break;
    }
    return;
trunc:
    PRINT("[|gre]");
}

void gre_print(const u_char *bp, u_int length)
{
    if (length < 2 || !CAPTURED(bp, 2)) {
        PRINT("[|gre]");
        return;
    }
    u_int vers = BE_U16(bp) & GRE_VERS_MASK;
    PRINT("GREv%u", vers);
    switch (vers) {
    case 0:
        gre_print_0(bp, length);
        break;
    case 1:
        gre_print_1(bp, length);
        break;
    default:
        PRINT(" ERROR: unknown-version");
        break;
    }
}
