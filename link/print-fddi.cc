// FDDI: the frame-control byte, the MAC addresses (stored bit-reversed on
// the wire) and the LLC payload.
#include "interface.h"

enum { FDDI_HDRLEN = 13 };

#define FDDIFC_CLFF 0xf0     // class, length and format bits
#define FDDIFC_SMT 0x40
#define FDDIFC_LLC_ASYNC 0x50

// The addresses of an FDDI frame arrive with each byte's bits reversed.
static const bool fddi_bitswap = true;

static constexpr uint8_t reverse_bits(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; i++)
        if (b & (1u << i))
            r = (uint8_t)(r | (0x80u >> i));
    return r;
}

struct bit_swap_table {
    uint8_t v[256];
    constexpr bit_swap_table() : v()
    {
        for (int i = 0; i < 256; i++)
            v[i] = reverse_bits((uint8_t)i);
    }
};
static constexpr bit_swap_table fddi_bit_swap;

static void extract_fddi_addrs(const u_char *p, u_char *fsrc, u_char *fdst)
{
    for (int i = 0; i < 6; i++) {
        uint8_t d = U8(p + 1 + i), s = U8(p + 7 + i);
        fdst[i] = fddi_bitswap ? fddi_bit_swap.v[d] : d;
        fsrc[i] = fddi_bitswap ? fddi_bit_swap.v[s] : s;
    }
}

static void print_fddi_fc(u_int fc)
{
    switch (fc) {
    case 0x40: PRINT("void "); return;
    case 0x41: PRINT("info "); return;
    case 0x4f: PRINT("nsa "); return;
    case 0x80: PRINT("nrt "); return;
    case 0xc0: PRINT("rt "); return;
    case 0xc2: PRINT("beacon "); return;
    case 0xc3: PRINT("claim "); return;
    }
    switch (fc & 0xf0) {
    case 0x40: PRINT("smt%1x ", fc & 0x0f); break;
    case 0x50: PRINT("async%1x ", fc & 0x0f); break;
    case 0x60: PRINT("imp_async%1x ", fc & 0x0f); break;
    case 0xc0: PRINT("mac%1x ", fc & 0x0f); break;
    case 0xd0: PRINT("sync%1x ", fc & 0x0f); break;
    case 0xe0: PRINT("imp_sync%1x ", fc & 0x0f); break;
    default: PRINT("%02x ", fc); break;
    }
}

static void fddi_hdr_print(const u_char *p, u_int length, const u_char *fsrc,
                           const u_char *fdst)
{
    u_int fc = U8(p);
    if (gndo->ndo_vflag) {
        PRINT("%02x %s %s %d: ", fc, etheraddr_string(fsrc), etheraddr_string(fdst), length);
        return;
    }
    if (!gndo->ndo_qflag)
        print_fddi_fc(fc);
    PRINT("%s %s %d: ", etheraddr_string(fsrc), etheraddr_string(fdst), length);
}

static void fddi_smt_print(void)
{
    PRINT("<SMT printer not yet implemented>");
}

void fddi_print(const u_char *p, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < FDDI_HDRLEN) {
        PRINT("[|fddi]");
        return;
    }
    u_char fsrc[6], fdst[6];
    extract_fddi_addrs(p, fsrc, fdst);
    if (gndo->ndo_eflag)
        fddi_hdr_print(p, length, fsrc, fdst);

    u_int fc = U8(p);
    const u_char *payload = p + FDDI_HDRLEN;
    u_int plen = length > FDDI_HDRLEN ? length - FDDI_HDRLEN : 0;
    u_int pcap = caplen - FDDI_HDRLEN;

    if ((fc & FDDIFC_CLFF) == FDDIFC_LLC_ASYNC) {
        u_short extracted_ethertype = 0;
        if (llc_print(payload, plen, pcap, fsrc, fdst, &extracted_ethertype) == 0) {
            if (!gndo->ndo_eflag)
                fddi_hdr_print(p, length, fsrc, fdst);
            if (extracted_ethertype)
                PRINT("(LLC %s) ", etherproto_string(extracted_ethertype));
            if (!gndo->ndo_suppress_default_print)
                default_print(payload, pcap);
        }
    } else if ((fc & FDDIFC_CLFF) == FDDIFC_SMT) {
        fddi_smt_print();
    } else {
        if (!gndo->ndo_eflag)
            fddi_hdr_print(p, length, fsrc, fdst);
        if (!gndo->ndo_suppress_default_print)
            default_print(payload, pcap);
    }
}

u_int fddi_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    fddi_print(p, h->len, h->caplen);
    return FDDI_HDRLEN;
}
