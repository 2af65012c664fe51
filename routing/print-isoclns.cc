// The OSI network layer: NLPID dispatch, CLNP (ISO 8473) and ES-IS
// (ISO 9542).
#include "routing/osi.h"

static const struct tok clnp_pdu_values[] = {
    { 1, "Error Report" },
    { 29, "MD" },
    { 28, "Data" },
    { 30, "Echo Request" },
    { 31, "Echo Response" },
    { 0, nullptr }
};

static const struct tok clnp_flag_values[] = {
    { 0x80, "Segmentation permitted" },
    { 0x40, "more Segments" },
    { 0x20, "request Error Report" },
    { 0, nullptr }
};

static const struct tok clnp_option_values[] = {
    { 193, "Discard Reason" },
    { 205, "Priority" },
    { 195, "QoS Maintenance" },
    { 197, "Security" },
    { 200, "Source Routing" },
    { 203, "Route Recording" },
    { 204, "Padding" },
    { 0, nullptr }
};

static const struct tok clnp_option_rfd_class_values[] = {
    { 0x0, "General" },
    { 0x8, "Address" },
    { 0x9, "Source Routeing" },
    { 0xa, "Lifetime" },
    { 0xb, "PDU Discarded" },
    { 0xc, "Reassembly" },
    { 0, nullptr }
};

static const struct tok clnp_option_rfd_general_values[] = {
    { 0x0, "Reason not specified" },
    { 0x1, "Protocol procedure error" },
    { 0x2, "Incorrect checksum" },
    { 0x3, "PDU discarded due to congestion" },
    { 0x4, "Header syntax error (cannot be parsed)" },
    { 0x5, "Segmentation needed but not permitted" },
    { 0x6, "Incomplete PDU received" },
    { 0x7, "Duplicate option" },
    { 0, nullptr }
};

static const struct tok clnp_option_rfd_address_values[] = {
    { 0x0, "Destination address unreachable" },
    { 0x1, "Destination address unknown" },
    { 0, nullptr }
};

static const struct tok clnp_option_rfd_source_routeing_values[] = {
    { 0x0, "Unspecified source routeing error" },
    { 0x1, "Syntax error in source routeing field" },
    { 0x2, "Unknown address in source routeing field" },
    { 0x3, "Path not acceptable" },
    { 0, nullptr }
};

static const struct tok clnp_option_rfd_lifetime_values[] = {
    { 0x0, "Lifetime expired while data unit in transit" },
    { 0x1, "Lifetime expired during reassembly" },
    { 0, nullptr }
};

static const struct tok clnp_option_rfd_pdu_discard_values[] = {
    { 0x0, "Unsupported option not specified" },
    { 0x1, "Unsupported protocol version" },
    { 0x2, "Unsupported security option" },
    { 0x3, "Unsupported source routeing option" },
    { 0x4, "Unsupported recording of route option" },
    { 0, nullptr }
};

static const struct tok clnp_option_rfd_reassembly_values[] = {
    { 0x0, "Reassembly interference" },
    { 0, nullptr }
};

static const struct tok *const clnp_option_rfd_error_class[16] = {
    clnp_option_rfd_general_values, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    clnp_option_rfd_address_values, clnp_option_rfd_source_routeing_values, clnp_option_rfd_lifetime_values,
    clnp_option_rfd_pdu_discard_values, clnp_option_rfd_reassembly_values, nullptr, nullptr, nullptr,
};

static const struct tok clnp_option_scope_values[] = {
    { 0x40, "Source Address Specific" },
    { 0x80, "Destination Address Specific" },
    { 0xc0, "Globally unique" },
    { 0, nullptr }
};

static const struct tok clnp_option_sr_rr_values[] = {
    { 0x0, "partial" },
    { 0x1, "complete" },
    { 0, nullptr }
};

static const struct tok clnp_option_sr_rr_string_values[] = {
    { 200, "source routing" },
    { 203, "recording of route in progress" },
    { 0, nullptr }
};

static const struct tok clnp_option_qos_global_values[] = {
    { 0x20, "reserved" },
    { 0x10, "sequencing vs. delay" },
    { 0x08, "congested" },
    { 0x04, "delay vs. cost" },
    { 0x02, "error vs. delay" },
    { 0x01, "error vs. cost" },
    { 0, nullptr }
};

static const struct tok esis_pdu_values[] = {
    { 6, "redirect" },
    { 2, "ESH" },
    { 4, "ISH" },
    { 0, nullptr }
};

static const struct tok esis_option_values[] = {
    { 0x81, "Protocols supported" },
    { 0xc3, "QoS Maintenance" },
    { 0xc5, "Security" },
    { 0xc6, "ES Configuration Time" },
    { 0xcd, "Priority" },
    { 0xe1, "Addressk Mask" },
    { 0xe2, "SNPA Mask" },
    { 0, nullptr }
};

// Error reports carry the PDU they report on, which may carry another.
enum { CLNP_MAX_NESTING = 8 };
static int clnp_depth;

static const char *sep_prefix()
{
    return gndo->ndo_eflag ? "" : ", ";
}

void osi_print_cksum(const u_char *pptr, uint16_t checksum, u_int checksum_offset, u_int length)
{
    if (checksum == 0 || !CAPTURED(pptr, length)) {
        PRINT("(unverified)");
        return;
    }
    uint16_t calculated = create_osi_cksum(pptr, (int)checksum_offset, (int)length);
    if (checksum == calculated)
        PRINT(" (correct)");
    else
        PRINT(" (incorrect should be 0x%04x)", calculated);
}

// 0 when the PDU is refused (the caller dumps it), else 1.
static int clnp_print(const u_char *pptr, u_int length)
{
    const u_char *p, *dst, *src;
    u_int li_total, pdu_type, flags, dst_len, src_len, li;

    NEED(pptr, 9);
    li_total = U8(pptr + 1);
    if (!gndo->ndo_eflag)
        PRINT("CLNP");
    if (U8(pptr + 2) != 1) {
        PRINT("version %d packet not supported", U8(pptr + 2));
        return 0;
    }
    pdu_type = U8(pptr + 4) & 0x1f;
    flags = U8(pptr + 4) & 0xe0;
    p = pptr + 9;
    NEED(p, 1);
    dst_len = U8(p++);
    NEED(p, dst_len);
    dst = p;
    p += dst_len;
    NEED(p, 1);
    src_len = U8(p++);
    NEED(p, src_len);
    src = p;
    p += src_len;

    if (gndo->ndo_vflag < 1) {
        PRINT("%s%s > %s, %s, length %u", sep_prefix(), isonsap_string(src, (int)src_len),
              isonsap_string(dst, (int)dst_len), tok2str(clnp_pdu_values, "unknown (%u)", (int)pdu_type), length);
        return 1;
    }
    PRINT("%slength %u", sep_prefix(), length);
    PRINT("\n\t%s PDU, hlen: %u, v: %u, lifetime: %u.%us, Segment PDU length: %u, checksum: 0x%04x",
          tok2str(clnp_pdu_values, "unknown (%u)", (int)pdu_type), li_total, U8(pptr + 2), U8(pptr + 3) / 2,
          (U8(pptr + 3) % 2) * 5, BE_U16(pptr + 5), BE_U16(pptr + 7));
    osi_print_cksum(pptr, BE_U16(pptr + 7), 7, li_total);
    PRINT("\n\tFlags [%s]", bittok2str(clnp_flag_values, "none", (int)flags));
    PRINT("\n\tsource address (length %u): %s\n\tdest   address (length %u): %s", src_len,
          isonsap_string(src, (int)src_len), dst_len, isonsap_string(dst, (int)dst_len));

    // The header must hold its addresses and lie within the PDU.
    {
        u_int addr_end = 9 + 1 + dst_len + 1 + src_len;
        if (li_total > length) {
            PRINT(" length indicator(%u) > PDU size (%u)!", li_total, length);
            return 0;
        }
        if (li_total < addr_end) {
            PRINT(" length indicator(%u) < address part (%u)!", li_total, addr_end);
            return 0;
        }
        li = li_total - addr_end;
    }

    if (flags & 0x80) {
        if (li < 6) {
            PRINT(" length indicator(%u) < segmentation part!", li_total);
            return 0;
        }
        NEED(p, 6);
        PRINT("\n\tData Unit ID: 0x%04x, Segment Offset: %u, Total PDU Length: %u", BE_U16(p), BE_U16(p + 2),
              BE_U16(p + 4));
        li -= 6;
        p += 6;
    }

    while (li >= 2) {
        NEED(p, 2);
        u_int op = U8(p), opli = U8(p + 1);
        const u_char *tptr = p + 2;
        NEED(tptr, opli);
        li -= 2;
        if (opli > li) {
            PRINT(", opt (%d) too long", (int)op);
            return 0;
        }
        li -= opli;
        PRINT("\n\t  %s Option #%u, length %u, value: ", tok2str(clnp_option_values, "Unknown", (int)op), op, opli);
        // A value too short for its fixed fields is shown in hex.
        u_int need = 0;
        switch (op) {
        case 0xc8: case 0xcb: case 0xc5: need = 2; break;
        case 0xcd: case 0xc3: case 0xc1: need = 1; break;
        default: break;
        }
        if (opli < need) {
            print_unknown_data(tptr, "\n\t  ", (int)opli);
        } else {
            switch (op) {
            case 0xc8:
            case 0xcb: {
                PRINT("%s %s", tok2str(clnp_option_sr_rr_values, "Unknown", U8(tptr)),
                      tok2str(clnp_option_sr_rr_string_values, "Unknown Option %u", (int)op));
                u_int n = U8(tptr + 1);
                if (n == 0) {
                    PRINT(" Bad NSAP offset (0)");
                    break;
                }
                if (n - 1 > opli) {
                    PRINT(" Bad NSAP offset (past end of option)");
                    break;
                }
                const u_char *q = tptr + (n - 1);
                u_int t = opli - (n - 1);
                while (t > 0) {
                    u_int a = U8(q);
                    if (t < a + 1) {
                        PRINT("\n\t    NSAP address goes past end of option");
                        break;
                    }
                    if (a > 0)
                        PRINT("\n\t    NSAP address (length %u): %s", a, isonsap_string(q + 1, (int)a));
                    q += a + 1;
                    t -= a + 1;
                }
                break;
            }
            case 0xcd:
                PRINT("0x%1x", U8(tptr) & 0x0f);
                break;
            case 0xc3:
                PRINT("\n\t    Format Code: %s", tok2str(clnp_option_scope_values, "Reserved", U8(tptr) & 0xc0));
                if ((U8(tptr) & 0xc0) == 0xc0)
                    PRINT("\n\t    QoS Flags [%s]",
                          bittok2str(clnp_option_qos_global_values, "none", U8(tptr) & 0x3f));
                break;
            case 0xc5:
                PRINT("\n\t    Format Code: %s, Security-Level %u",
                      tok2str(clnp_option_scope_values, "Reserved", U8(tptr) & 0xc0), U8(tptr + 1));
                break;
            case 0xc1: {
                u_int rfd_class = U8(tptr) >> 4, rfd_error = U8(tptr) & 0x0f;
                const struct tok *table = clnp_option_rfd_error_class[rfd_class];
                PRINT("\n\t    Class: %s Error (0x%01x), %s (0x%01x)",
                      tok2str(clnp_option_rfd_class_values, "Unknown", (int)rfd_class), rfd_class,
                      table ? tok2str(table, "Unknown", (int)rfd_error) : "Unknown", rfd_error);
                break;
            }
            case 0xcc:
                PRINT("padding data");
                break;
            default:
                // From -vv on the dump below shows every option.
                if (gndo->ndo_vflag == 1)
                    print_unknown_data(tptr, "\n\t  ", (int)opli);
                break;
            }
        }
        if (gndo->ndo_vflag > 1)
            print_unknown_data(tptr, "\n\t  ", (int)opli);
        p = tptr + opli;
    }

    if (pdu_type == 1 || pdu_type == 31) {
        NEED(p, 1);
        if (U8(p) == 0x81) {
            if (clnp_depth >= CLNP_MAX_NESTING)
                goto trunc;
            PRINT("\n\t-----original packet-----\n\t");
            clnp_depth++;
            clnp_print(p, length - li_total);
            clnp_depth--;
            return 1;
        }
    }
    {
        u_int walked = (u_int)(p - pptr);
        if (length > walked) {
            PRINT("\n\t  undecoded non-header data, length %u", length - li_total);
            print_unknown_data(p, "\n\t  ", (int)(length - walked));
        }
    }
    return 1;
trunc:
    PRINT("[|clnp]");
    return 1;
}

static void esis_print(const u_char *pptr, u_int length)
{
    const u_char *p, *snpa;
    u_int li, type, d, sl, k, n, a;

    if (!gndo->ndo_eflag)
        PRINT("ES-IS");
    if (length <= 2) {
        PRINT("%s", gndo->ndo_qflag ? "bad pkt!" : "no header at all!");
        return;
    }
    NEED(pptr, 9);
    li = U8(pptr + 1);
    if (U8(pptr) != 0x82) {
        PRINT(" nlpid 0x%02x packet not supported", U8(pptr));
        return;
    }
    if (U8(pptr + 2) != 1) {
        PRINT(" version %d packet not supported", U8(pptr + 2));
        return;
    }
    if (li > length) {
        PRINT(" length indicator(%d) > PDU size (%d)!", (int)li, (int)length);
        return;
    }
    if (li < 11) {
        PRINT(" length indicator < min PDU size %d:", (int)li);
        for (u_int i = 0; i + 1 < length && CAPTURED(pptr + i, 1); i++)
            PRINT("%02X", U8(pptr + i));
        return;
    }
    type = U8(pptr + 4) & 0x1f;
    if (gndo->ndo_vflag < 1) {
        PRINT("%s%s, length %u", sep_prefix(), tok2str(esis_pdu_values, "unknown type (%u)", (int)type), length);
        return;
    }
    PRINT("%slength %u\n\t%s (%u)", sep_prefix(), length, tok2str(esis_pdu_values, "unknown type: %u", (int)type), type);
    PRINT(", v: %u%s", U8(pptr + 2), U8(pptr + 2) == 1 ? "" : "unsupported");
    PRINT(", checksum: 0x%04x", BE_U16(pptr + 7));
    osi_print_cksum(pptr, BE_U16(pptr + 7), 7, li);
    PRINT(", holding time: %us, length indicator: %u", BE_U16(pptr + 5), li);
    if (gndo->ndo_vflag > 1)
        print_unknown_data(pptr, "\n\t", 9);

    li -= 9;
    p = pptr + 9;
    switch (type) {
    case 6: {
        if (li < 1)
            goto bad_redirect;
        NEED(p, 1);
        d = U8(p++);
        li--;
        if (li < d)
            goto bad_redirect;
        NEED(p, d);
        PRINT("\n\t  %s", isonsap_string(p, (int)d));
        p += d;
        li -= d;
        if (li < 1)
            goto bad_redirect;
        NEED(p, 1);
        sl = U8(p++);
        li--;
        if (li < sl)
            goto bad_redirect;
        NEED(p, sl);
        snpa = p;
        p += sl;
        li -= sl;
        if (li < 1)
            goto bad_redirect;
        NEED(p, 1);
        k = U8(p++);
        li--;
        if (li < k)
            goto bad_redirect;
        NEED(p, k);
        // Without a NET the SNPA stands for the target: shown as the
        // bytes it has (a MAC address when it has 6).
        if (k == 0)
            PRINT("\n\t  %s", linkaddr_string(snpa, LINKADDR_ETHER, sl));
        else
            PRINT("\n\t  %s", isonsap_string(p, (int)k));
        p += k;
        li -= k;
        break;
    bad_redirect:
        PRINT(", bad redirect/li");
        return;
    }
    case 2: {
        if (li < 1)
            goto bad_esh;
        NEED(p, 1);
        n = U8(p++);
        li--;
        PRINT("\n\t  Number of Source Addresses: %u", n);
        while (n-- > 0) {
            if (li < 1)
                goto bad_esh;
            NEED(p, 1);
            a = U8(p++);
            li--;
            if (li < a)
                goto bad_esh;
            NEED(p, a);
            PRINT("\n\t  NET (length: %u): %s", a, isonsap_string(p, (int)a));
            p += a;
            li -= a;
        }
        break;
    bad_esh:
        PRINT(", bad esh/li");
        return;
    }
    case 4: {
        if (li < 1)
            goto bad_ish;
        NEED(p, 1);
        a = U8(p++);
        li--;
        if (li < a)
            goto bad_ish;
        NEED(p, a);
        PRINT("\n\t  NET (length: %u): %s", a, isonsap_string(p, (int)a));
        p += a;
        li -= a;
        break;
    bad_ish:
        PRINT(", bad ish/li");
        return;
    }
    default:
        if (gndo->ndo_vflag == 1 && BYTES_LEFT(pptr) > 9)
            print_unknown_data(pptr + 9, "\n\t  ", (int)(BYTES_LEFT(pptr) - 9));
        return;
    }

    while (li != 0) {
        if (li < 2) {
            PRINT(", bad opts/li");
            return;
        }
        NEED(p, 2);
        u_int op = U8(p), opli = U8(p + 1);
        li -= 2;
        if (opli > li) {
            PRINT(", opt (%d) too long", (int)op);
            return;
        }
        li -= opli;
        const u_char *tptr = p + 2;
        PRINT("\n\t  %s Option #%u, length %u, value: ", tok2str(esis_option_values, "Unknown", (int)op), op, opli);
        switch (op) {
        case 0xc6:
            if (opli == 2) {
                NEED(tptr, 2);
                PRINT("%us", BE_U16(tptr));
            } else {
                PRINT("(bad length)");
            }
            break;
        case 0x81:
            for (u_int i = 0; i < opli; i++) {
                NEED(tptr + i, 1);
                PRINT("%s%s (0x%02x)", i ? ", " : "", tok2str(nlpid_values, "unknown", U8(tptr + i)), U8(tptr + i));
            }
            break;
        default:
            // From -vv on the dump below shows every option.
            if (gndo->ndo_vflag == 1)
                print_unknown_data(tptr, "\n\t  ", (int)opli);
            break;
        }
        if (gndo->ndo_vflag > 1)
            print_unknown_data(tptr, "\n\t  ", (int)opli);
        p = tptr + opli;
    }
trunc:
    return;
}

void isoclns_print(const u_char *p, u_int length, u_int caplen)
{
    if (caplen < 2 || !CAPTURED(p, 2)) {
        PRINT("|OSI");
        return;
    }
    u_int nlpid = U8(p);
    if (gndo->ndo_eflag)
        PRINT("OSI NLPID %s (0x%02x): ", tok2str(nlpid_values, "Unknown", (int)nlpid), nlpid);
    u_int rest = length > 0 ? length - 1 : 0;

    switch (nlpid) {
    case 0x81:
        clnp_depth = 0;
        if (!clnp_print(p, length))
            print_unknown_data(p, "\n\t", (int)caplen);
        break;
    case 0x82:
        esis_print(p, length);
        break;
    case 0x83:
        if (!isis_print(p, length))
            print_unknown_data(p, "\n\t", (int)caplen);
        break;
    case 0x00:
        PRINT("%slength: %u", sep_prefix(), length);
        break;
    case 0x08:
        q933_print(p + 1, rest);
        break;
    case 0xcc:
        ip_print(gndo, p + 1, rest);
        break;
    case 0x8e:
        ip6_print(gndo, p + 1, rest);
        break;
    case 0xcf:
        ppp_print(p + 1, rest);
        break;
    default:
        if (!gndo->ndo_eflag)
            PRINT("OSI NLPID 0x%02x unknown", nlpid);
        PRINT("%slength: %u", sep_prefix(), length);
        print_unknown_data(p, "\n\t", (int)caplen);
        break;
    }
}
