// DNS and multicast DNS messages, and the domain-name printer that other
// printers share.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>

#include "interface.h"
#include "apps/nameser.h"

static const char *const ns_ops[16] = {
    "",          " inv_q",    " stat",     " op3",       " notify",  " update",
    " op6",      " op7",      " op8",      " updataA",   " updateD", " updateDA",
    " updateM",  " updateMA", " zoneInit", " zoneRef",
};

static const char *const ns_resp[16] = {
    "",        " FormErr",  " ServFail", " NXDomain", " NotImp",  " Refused",
    " YXDomain", " YXRRSet", " NXRRSet", " NotAuth",  " NotZone", " Resp11",
    " Resp12", " Resp13",   " Resp14",   " NoChange",
};

const struct tok ns_type2str[] = {
    {1, "A"},          {2, "NS"},         {3, "MD"},        {4, "MF"},
    {5, "CNAME"},      {6, "SOA"},        {7, "MB"},        {8, "MG"},
    {9, "MR"},         {10, "NULL"},      {11, "WKS"},      {12, "PTR"},
    {13, "HINFO"},     {14, "MINFO"},     {15, "MX"},       {16, "TXT"},
    {17, "RP"},        {18, "AFSDB"},     {19, "X25"},      {20, "ISDN"},
    {21, "RT"},        {22, "NSAP"},      {23, "NSAP_PTR"}, {24, "SIG"},
    {25, "KEY"},       {26, "PX"},        {27, "GPOS"},     {28, "AAAA"},
    {29, "LOC"},       {30, "NXT"},       {31, "EID"},      {32, "NIMLOC"},
    {33, "SRV"},       {34, "ATMA"},      {35, "NAPTR"},    {36, "KX"},
    {37, "CERT"},      {38, "A6"},        {39, "DNAME"},    {40, "SINK"},
    {41, "OPT"},       {42, "APL"},       {43, "DS"},       {44, "SSHFP"},
    {45, "IPSECKEY"},  {46, "RRSIG"},     {47, "NSEC"},     {48, "DNSKEY"},
    {99, "SPF"},       {100, "UINFO"},    {101, "UID"},     {102, "GID"},
    {103, "UNSPEC"},   {104, "UNSPECA"},  {249, "TKEY"},    {250, "TSIG"},
    {251, "IXFR"},     {252, "AXFR"},     {253, "MAILB"},   {254, "MAILA"},
    {255, "ANY"},      {0, nullptr},
};

const struct tok ns_class2str[] = {
    {1, "IN"}, {3, "CHAOS"}, {4, "HS"}, {255, "ANY"}, {0, nullptr},
};

// Bytes an element occupies after its first byte, or -1 when it cannot be
// read (not captured, or an extended label of a type we don't know).
static int labellen(const u_char *cp)
{
    if (!CAPTURED(cp, 1))
        return -1;
    u_int i = U8(cp);
    if ((i & NS_INDIR_MASK) == NS_EDNS0_MASK) {
        u_int elt = i & ~NS_INDIR_MASK;
        if (elt != NS_EDNS0_ELT_BITLABEL) {
            PRINT("<ELT %d>", (int)elt);
            return -1;
        }
        if (!CAPTURED(cp, 2))
            return -1;
        int bitlen = U8(cp + 1);
        if (bitlen == 0)
            bitlen = 256;
        return (bitlen + 7) / 8 + 1;
    }
    return (int)i;
}

// The position after the name at cp, without printing it.
static const u_char *ns_nskip(const u_char *cp)
{
    if (!CAPTURED(cp, 1))
        return nullptr;
    u_int i = U8(cp);
    cp++;
    while (i != 0) {
        u_int skip;
        if ((i & NS_INDIR_MASK) == NS_INDIR_MASK) {
            // The second pointer byte must be there for the name to be whole.
            if (!CAPTURED(cp, 1))
                return nullptr;
            return cp + 1;
        }
        if ((i & NS_INDIR_MASK) == NS_EDNS0_MASK) {
            if ((i & ~NS_INDIR_MASK) != NS_EDNS0_ELT_BITLABEL)
                return nullptr;
            if (!CAPTURED(cp, 1))
                return nullptr;
            u_int bitlen = U8(cp);
            if (bitlen == 0)
                bitlen = 256;
            skip = 1 + (bitlen + 7) / 8;
        } else {
            skip = i;
        }
        // The element's bytes and the next element's first byte.
        if (!CAPTURED(cp, skip + 1))
            return nullptr;
        cp += skip;
        i = U8(cp);
        cp++;
    }
    return cp;
}

// Prints a bit-string label; cp is at its bit-count byte.
static const u_char *blabel_print(const u_char *cp)
{
    if (!CAPTURED(cp, 1))
        return nullptr;
    int bitlen = U8(cp);
    if (bitlen == 0)
        bitlen = 256;
    const u_char *bitp = cp + 1;
    int b = bitlen;

    PRINT("\\[x");
    for (; b > 7; b -= 8, bitp++) {
        NEED(bitp, 1);
        PRINT("%02x", U8(bitp));
    }
    if (b > 4) {
        NEED(bitp, 1);
        u_int tc = U8(bitp);
        bitp++;
        PRINT("%02x", tc & ((0xffu << (8 - b)) & 0xff));
    } else if (b > 0) {
        NEED(bitp, 1);
        u_int tc = U8(bitp);
        bitp++;
        PRINT("%1x", ((tc >> 4) & 0x0f) & (0x0fu << (4 - b)));
    }
    PRINT("/%d]", bitlen);
    return bitp;
trunc:
    PRINT(".../%d]", bitlen);
    return nullptr;
}

// Prints the name at cp; compression pointers are offsets from bp. Returns
// the position after the name as stored at cp, or null when the name is cut
// by the end of the captured data, loops, or holds a label we can't read.
const u_char *ns_nprint(const u_char *cp, const u_char *bp)
{
    const u_char *snapend = gndo->ndo_snapend;
    // Every step adds at least one to the count, so a name is given up once
    // the steps exceed the bytes a pointer can reach: a crafted chain of
    // pointers can't loop for ever.
    intptr_t max_offset = (intptr_t)((uintptr_t)snapend - (uintptr_t)bp);
    intptr_t chars_processed = 1;
    const u_char *rp = nullptr;  // set by the first pointer
    bool printed = false;        // a label has been printed
    int l = labellen(cp);
    if (l < 0)
        return nullptr;
    u_int i = U8(cp);
    cp++;
    if (i == 0) {
        PRINT(".");
        return cp;
    }
    while (i != 0) {
        if (!CAPTURED(cp, 1))
            return nullptr;  // cut after this element's first byte
        if ((i & NS_INDIR_MASK) == NS_INDIR_MASK) {
            if (rp == nullptr)
                rp = cp + 1;
            u_int offset = ((i << 8) | U8(cp)) & NS_OFFSET_MASK;
            // A target outside the captured data can't be read.
            if (!CAPTURED(bp, (size_t)offset + 1))
                return nullptr;
            cp = bp + offset;
            if ((l = labellen(cp)) < 0)
                return nullptr;
            i = U8(cp);
            cp++;
            chars_processed++;
            if (chars_processed >= max_offset) {
                PRINT("<LOOP>");
                return nullptr;
            }
            continue;
        }
        if ((i & NS_INDIR_MASK) == NS_EDNS0_MASK) {
            u_int elt = i & ~NS_INDIR_MASK;
            if (elt != NS_EDNS0_ELT_BITLABEL) {
                PRINT("<ELT %d>", (int)elt);
                return nullptr;
            }
            if (blabel_print(cp) == nullptr)
                return nullptr;
        } else {
            if (fn_printn(cp, (u_int)l, snapend))
                return nullptr;
        }
        cp += l;  // captured: the label or bit string was printed whole
        chars_processed += l;
        PRINT(".");
        printed = true;
        if ((l = labellen(cp)) < 0)
            return nullptr;
        i = U8(cp);
        cp++;
        chars_processed++;
    }
    // Pointers that led straight to the zero byte: the name is the root
    // and prints as the root itself does.
    if (!printed)
        PRINT(".");
    // Without a pointer the name ends after its zero byte.
    return rp != nullptr ? rp : cp;
}

// One character-string: a length byte and that many bytes.
static const u_char *ns_cprint(const u_char *cp)
{
    if (!CAPTURED(cp, 1))
        return nullptr;
    u_int i = U8(cp);
    cp++;
    if (fn_printn(cp, i, gndo->ndo_snapend))
        return nullptr;
    return cp + i;
}

static const u_char *ns_qprint(const u_char *cp, const u_char *bp, int is_mdns)
{
    const u_char *np = cp;
    cp = ns_nskip(cp);
    if (cp == nullptr || !CAPTURED(cp, NS_QFIXEDSZ))
        return nullptr;

    u_int i = BE_U16(cp);
    PRINT(" %s", tok2str(ns_type2str, "Type%d", (int)i));
    i = BE_U16(cp + 2);
    u_int qclass = is_mdns ? (i & ~C_QU) : i;
    if (qclass != C_IN)
        PRINT(" %s", tok2str(ns_class2str, "(Class %d)", (int)qclass));
    if (is_mdns)
        PRINT("%s", i & C_QU ? " (QU)" : " (QM)");
    PRINT("? ");
    cp = ns_nprint(np, bp);
    return cp != nullptr ? cp + NS_QFIXEDSZ : nullptr;
}

static const u_char *ns_rprint(const u_char *cp, const u_char *bp, int is_mdns)
{
    if (gndo->ndo_vflag) {
        PRINT(" ");
        if ((cp = ns_nprint(cp, bp)) == nullptr)
            return nullptr;
    } else {
        cp = ns_nskip(cp);
    }
    // A record whose fixed part is cut is a truncated message, not the end
    // of one.
    if (cp == nullptr || !CAPTURED(cp, NS_RRFIXEDSZ))
        return nullptr;

    u_int typ = BE_U16(cp);
    u_int i = BE_U16(cp + 2);
    u_int rclass = is_mdns ? (i & ~C_CACHE_FLUSH) : i;
    if (rclass != C_IN && typ != T_OPT)
        PRINT(" %s", tok2str(ns_class2str, "(Class %d)", (int)rclass));
    if (is_mdns && (i & C_CACHE_FLUSH))
        PRINT(" (Cache flush)");

    u_int opt_flags = 0;
    if (typ == T_OPT) {
        opt_flags = BE_U16(cp + 6);
    } else if (gndo->ndo_vflag > 2) {
        PRINT(" [");
        relts_print(BE_S32(cp + 4));
        PRINT("]");
    }
    u_int len = BE_U16(cp + 8);
    cp += NS_RRFIXEDSZ;

    PRINT(" %s", tok2str(ns_type2str, "Type%d", (int)typ));
    if (!CAPTURED(cp, len))
        return nullptr;
    const u_char *rp = cp + len;

    switch (typ) {
    case T_A:
        if (!CAPTURED(cp, 4))
            return nullptr;
        PRINT(" %s", intoa(IPV4_NETORDER(cp)));
        break;

    case T_NS:
    case T_CNAME:
    case T_PTR:
    case T_DNAME:
        PRINT(" ");
        if (ns_nprint(cp, bp) == nullptr)
            return nullptr;
        break;

    case T_SOA:
        if (!gndo->ndo_vflag)
            break;
        PRINT(" ");
        if ((cp = ns_nprint(cp, bp)) == nullptr)
            return nullptr;
        PRINT(" ");
        if ((cp = ns_nprint(cp, bp)) == nullptr)
            return nullptr;
        if (!CAPTURED(cp, 5 * 4))
            return nullptr;
        for (int n = 0; n < 5; n++)
            PRINT(" %u", BE_U32(cp + 4 * n));  // serial, refresh, retry, expire, minimum
        break;

    case T_MX:
        PRINT(" ");
        if (!CAPTURED(cp, 2))
            return nullptr;
        if (ns_nprint(cp + 2, bp) == nullptr)
            return nullptr;
        PRINT(" %d", BE_U16(cp));
        break;

    case T_TXT:
        while (cp < rp) {
            PRINT(" \"");
            if ((cp = ns_cprint(cp)) == nullptr)
                return nullptr;
            PRINT("\"");
        }
        break;

    case T_AAAA: {
        char ntop_buf[INET6_ADDRSTRLEN];
        if (!CAPTURED(cp, 16))
            return nullptr;
        PRINT(" %s", inet_ntop(AF_INET6, cp, ntop_buf, sizeof(ntop_buf)));
        break;
    }

    case T_SRV:
        PRINT(" ");
        if (!CAPTURED(cp, 6))
            return nullptr;
        if (ns_nprint(cp + 6, bp) == nullptr)
            return nullptr;
        // The data holds priority, weight, port; the port prints first.
        PRINT(":%d %d %d", BE_U16(cp + 4), BE_U16(cp), BE_U16(cp + 2));
        break;

    case T_A6: {
        struct in6_addr a;
        char ntop_buf[INET6_ADDRSTRLEN];
        if (!CAPTURED(cp, 1))
            return nullptr;
        u_int pbit = U8(cp);
        if (pbit > 128) {
            PRINT(" %u(bad plen)", pbit);
            break;
        }
        u_int pbyte = pbit / 8;
        u_int nbytes = (u_int)sizeof(a) - pbyte;
        if (pbit < 128) {
            if (!CAPTURED(cp + 1, nbytes))
                return nullptr;
            memset(&a, 0, sizeof(a));
            memcpy(a.s6_addr + pbyte, cp + 1, nbytes);
            PRINT(" %u %s", pbit, inet_ntop(AF_INET6, &a, ntop_buf, sizeof(ntop_buf)));
        }
        if (pbit > 0) {
            PRINT(" ");
            // The prefix name follows the address bytes (none for 128).
            if (!CAPTURED(cp, 1 + nbytes))
                return nullptr;
            if (ns_nprint(cp + 1 + nbytes, bp) == nullptr)
                return nullptr;
        }
        break;
    }

    case T_OPT:
        PRINT(" UDPsize=%u", rclass);
        if (opt_flags & EDNS0_DO)
            PRINT(" OK");
        break;

    case T_UNSPECA:
        if (fn_printn(cp, len, gndo->ndo_snapend))
            return nullptr;
        break;

    case T_TSIG: {
        if (!gndo->ndo_vflag)
            break;
        PRINT(" ");
        if ((cp = ns_nprint(cp, bp)) == nullptr)
            return nullptr;
        // Signing time (6 bytes) is skipped; each later field is tested as
        // an offset from here, so no pointer runs past the data.
        u_int off = 6;
        if (!CAPTURED(cp, off + 2))
            return nullptr;
        PRINT(" fudge=%u", BE_U16(cp + off));
        off += 2;
        if (!CAPTURED(cp, off + 2))
            return nullptr;
        u_int maclen = BE_U16(cp + off);
        PRINT(" maclen=%u", maclen);
        off += 2 + maclen;
        if (!CAPTURED(cp, off + 2))
            return nullptr;
        PRINT(" origid=%u", BE_U16(cp + off));
        off += 2;
        if (!CAPTURED(cp, off + 2))
            return nullptr;
        PRINT(" error=%u", BE_U16(cp + off));
        off += 2;
        if (!CAPTURED(cp, off + 2))
            return nullptr;
        PRINT(" otherlen=%u", BE_U16(cp + off));
        break;
    }
    }
    return rp;
}

// Walks one record section: the first record unconditionally, the rest while
// data lasts. Returns false when a record could not be printed.
static bool ns_section_print(const u_char **cpp, const u_char *bp, int is_mdns, int *count,
                             const char *prefix)
{
    const u_char *cp = *cpp;
    if (prefix != nullptr) {
        if (!(BYTES_LEFT(cp) > 0 && (*count)-- > 0))
            return true;
        PRINT("%s", prefix);
    } else if ((*count)-- <= 0) {
        return true;
    }
    if ((cp = ns_rprint(cp, bp, is_mdns)) == nullptr)
        return false;
    while (BYTES_LEFT(cp) > 0 && (*count)-- > 0) {
        PRINT(",");
        if ((cp = ns_rprint(cp, bp, is_mdns)) == nullptr)
            return false;
    }
    *cpp = cp;
    return true;
}

void ns_print(const u_char *bp, u_int length, int is_mdns)
{
    if (!CAPTURED(bp, NS_HFIXEDSZ)) {
        PRINT("[|domain]");
        return;
    }
    u_int id = BE_U16(bp);
    u_int b1 = U8(bp + 2);
    u_int b2 = U8(bp + 3);
    int qdcount = BE_U16(bp + 4);
    int ancount = BE_U16(bp + 6);
    int nscount = BE_U16(bp + 8);
    int arcount = BE_U16(bp + 10);
    const u_char *cp = bp + NS_HFIXEDSZ;
    u_int opcode = NS_OPCODE(b1);

    if (b1 & NS_QR) {
        PRINT("%d%s%s%s%s%s%s", (int)id, ns_ops[opcode], ns_resp[NS_RCODE(b2)],
                 (b1 & NS_AA) ? "*" : "", (b2 & NS_RA) ? "" : "-", (b1 & NS_TC) ? "|" : "",
                 (b2 & NS_AD) ? "$" : "");
        if (qdcount != 1)
            PRINT(" [%dq]", qdcount);
        for (int n = 0; n < qdcount; n++) {
            if (n > 0)
                PRINT(",");
            if (gndo->ndo_vflag > 1) {
                PRINT(" q:");
                if ((cp = ns_qprint(cp, bp, is_mdns)) == nullptr)
                    goto trunc;
            } else {
                if ((cp = ns_nskip(cp)) == nullptr || !CAPTURED(cp, NS_QFIXEDSZ))
                    goto trunc;
                cp += NS_QFIXEDSZ;
            }
        }
        PRINT(" %d/%d/%d", ancount, nscount, arcount);
        if (!ns_section_print(&cp, bp, is_mdns, &ancount, nullptr))
            goto trunc;
        if (ancount > 0)
            goto trunc;
        if (gndo->ndo_vflag > 1) {
            if (!ns_section_print(&cp, bp, is_mdns, &nscount, " ns:"))
                goto trunc;
            if (nscount > 0)
                goto trunc;
            if (!ns_section_print(&cp, bp, is_mdns, &arcount, " ar:"))
                goto trunc;
            if (arcount > 0)
                goto trunc;
        }
    } else {
        PRINT("%d%s%s%s", (int)id, ns_ops[opcode], (b1 & NS_RD) ? "+" : "",
                 (b2 & NS_CD) ? "%" : "");
        u_int flags = (b1 << 8) | b2;
        if (flags & 0x6cf)
            PRINT(" [b2&3=0x%x]", flags);
        if (opcode == NS_OP_IQUERY) {
            if (qdcount)
                PRINT(" [%dq]", qdcount);
            if (ancount != 1)
                PRINT(" [%da]", ancount);
        } else {
            if (ancount)
                PRINT(" [%da]", ancount);
            if (qdcount != 1)
                PRINT(" [%dq]", qdcount);
        }
        if (nscount)
            PRINT(" [%dn]", nscount);
        if (arcount)
            PRINT(" [%dau]", arcount);

        if (qdcount-- > 0) {
            if ((cp = ns_qprint(cp, bp, is_mdns)) == nullptr)
                goto trunc;
            while (BYTES_LEFT(cp) > 0 && qdcount-- > 0) {
                if ((cp = ns_qprint(cp, bp, is_mdns)) == nullptr)
                    goto trunc;
            }
        }
        if (qdcount > 0)
            goto trunc;

        if (gndo->ndo_vflag > 1) {
            if (!ns_section_print(&cp, bp, is_mdns, &ancount, nullptr))
                goto trunc;
            if (ancount > 0)
                goto trunc;
            if (!ns_section_print(&cp, bp, is_mdns, &nscount, " ns:"))
                goto trunc;
            if (nscount > 0)
                goto trunc;
            if (!ns_section_print(&cp, bp, is_mdns, &arcount, " ar:"))
                goto trunc;
            if (arcount > 0)
                goto trunc;
        }
    }
    PRINT(" (%d)", (int)length);
    return;

trunc:
    PRINT("[|domain]");
}
