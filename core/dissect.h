// The options record, the packet bounds mechanism, the byte extractors and the
// shared helper functions every printer uses.
#ifndef WIRELENS_DISSECT_H
#define WIRELENS_DISSECT_H

#include <sys/types.h>
#include <sys/time.h>
#include <stdint.h>
#include <stddef.h>
#include <stdio.h>
#include <time.h>

struct pcap_pkthdr;
struct sa_list;
struct esp_algorithm;
struct dissect_options;

typedef void (*ndo_default_print_hook)(dissect_options *, const u_char *, u_int);
typedef int (*ndo_printf_hook)(dissect_options *, const char *, ...)
    __attribute__((format(printf, 2, 3)));
typedef void (*ndo_error_hook)(dissect_options *, const char *, ...)
    __attribute__((noreturn, format(printf, 2, 3)));
typedef void (*ndo_warning_hook)(dissect_options *, const char *, ...)
    __attribute__((format(printf, 2, 3)));
typedef void (*ndo_info_hook)(dissect_options *, int);

struct dissect_options {
    int ndo_aflag;      // -a: accepted, no effect
    int ndo_bflag;      // -b: dotted four-byte AS numbers
    int ndo_eflag;      // -e: link-level headers
    int ndo_fflag;      // -f: names only for the local network
    int ndo_Kflag;      // -K: no IPv4/TCP/UDP checksum verification
    int ndo_nflag;      // -n: no name look-ups
    int ndo_Nflag;      // -N: host names without domain
    int ndo_qflag;      // -q: quick output
    int ndo_Rflag;      // cleared by -R
    int ndo_sflag;
    int ndo_Sflag;      // -S: absolute TCP sequence numbers
    int ndo_tflag;      // -t count: time-stamp form 0..5
    int ndo_Uflag;      // -U: flush output file per packet
    int ndo_uflag;      // -u: undecoded NFS handles
    int ndo_vflag;      // -v count
    int ndo_xflag;      // -x count
    int ndo_Xflag;      // -X count
    int ndo_Aflag;      // -A count
    int ndo_Bflag;      // -B: buffer size in bytes
    int ndo_Iflag;      // -I: monitor mode
    int ndo_Oflag;      // filter optimisation (1 unless -O)
    int ndo_dlt;        // -y link type, -1 for none
    int ndo_jflag;      // -j time-stamp type, -1 for none
    int ndo_pflag;      // -p: not promiscuous
    int ndo_Cflag;      // -C: file size limit in bytes, 0 for none
    int ndo_Cflag_count;
    int ndo_Gflag;      // -G: rotation interval in seconds, 0 for none
    int ndo_Gflag_count;
    time_t ndo_Gflag_time;
    int ndo_Wflag;      // -W: number of output files, 0 for no limit
    int ndo_WflagChars;
    int ndo_Hflag;      // -H: 802.11s mesh headers
    int ndo_suppress_default_print;
    const char *ndo_dltname;
    char *ndo_espsecret;
    struct sa_list *ndo_sa_list_head;
    struct sa_list *ndo_sa_default;
    char *ndo_sigsecret;
    struct esp_algorithm *ndo_espsecret_xform;
    char *ndo_espsecret_key;
    int ndo_packettype;  // -T, PT_* below
    char *ndo_program_name;
    int32_t ndo_thiszone;
    int ndo_snaplen;
    const u_char *ndo_packetp;
    const u_char *ndo_snapend;  // one past the last captured byte
    int ndo_infodelay;
    ndo_default_print_hook ndo_default_print;
    ndo_info_hook ndo_info;
    ndo_printf_hook ndo_printf;
    ndo_error_hook ndo_error;
    ndo_warning_hook ndo_warning;
};

extern dissect_options Gndo;
extern dissect_options *const gndo;
extern const char *program_name;
extern int32_t thiszone;

// Packet types forced with -T.
enum {
    PT_SONOR = 1, PT_PLUME, PT_RPC, PT_RTP, PT_RTCP, PT_SNMP, PT_CNFP, PT_TFTP,
    PT_AODV, PT_CARP, PT_RADIUS, PT_ZMTP1, PT_VXLAN, PT_PGM, PT_PGM_ZMTP1, PT_LMP
};

// Output hooks and diagnostics.
int wirelens_printf(dissect_options *ndo, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
void ndo_default_print(dissect_options *ndo, const u_char *bp, u_int length);
void ndo_error(dissect_options *ndo, const char *fmt, ...)
    __attribute__((noreturn, format(printf, 2, 3)));
void ndo_warning(dissect_options *ndo, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void error(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void warning(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------------------
// Bounds. Every read of packet bytes is preceded by one of these checks.
//
// CAPTURED(p, len) is true when the `len` bytes starting at `p` were
// captured, i.e. lie before ndo_snapend. It compares lengths, never forming
// p + len, and is false for a pointer already past the end. A printer checks
// before it extracts:
//
//     NEED(bp, 4);            // goto trunc when short
//     u_int v = BE_U32(bp);
//     ...
//   trunc:
//     PRINT("[|proto]");
//
// Lengths taken from a packet are subtracted only after comparing them:
//     if (len < hdrlen) { ...report...; return; }  len -= hdrlen;
// BYTES_LEFT(p) is the number of captured bytes from p on
// (0 when p is at or past the end); use it to bound a captured length handed
// to another printer.
// ---------------------------------------------------------------------------
static inline bool bytes_captured(const dissect_options *ndo, const void *p, size_t len)
{
    uintptr_t a = (uintptr_t)p, e = (uintptr_t)ndo->ndo_snapend;
    return a <= e && len <= (size_t)(e - a);
}
static inline u_int bytes_left(const dissect_options *ndo, const void *p)
{
    uintptr_t a = (uintptr_t)p, e = (uintptr_t)ndo->ndo_snapend;
    return a < e ? (u_int)(e - a) : 0;
}

#define CAPTURED(p, l)  bytes_captured(gndo, (p), (size_t)(l))
#define CAPTURED_SIZE(p)    CAPTURED((p), sizeof(*(p)))
#define NEED(p, l) do { if (!CAPTURED((p), (l))) goto trunc; } while (0)
#define NEED_SIZE(p)   NEED((p), sizeof(*(p)))
#define BYTES_LEFT(p) bytes_left(gndo, (p))
// min(length, captured bytes from p), for handing a captured length on.
#define CAPTURED_LEN(p, l) \
    ((u_int)(l) < BYTES_LEFT(p) ? (u_int)(l) : BYTES_LEFT(p))

// ---------------------------------------------------------------------------
// Extractors: byte by byte, no alignment assumed. Call them only on bytes a
// bounds check has covered.
// ---------------------------------------------------------------------------
static inline uint8_t U8(const void *p) { return *(const uint8_t *)p; }
static inline int8_t S8(const void *p) { return (int8_t)*(const uint8_t *)p; }
static inline uint16_t BE_U16(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return (uint16_t)((b[0] << 8) | b[1]);
}
static inline uint32_t BE_U24(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint32_t)b[0] << 16) | ((uint32_t)b[1] << 8) | b[2];
}
static inline uint32_t BE_U32(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3];
}
static inline uint64_t BE_U40(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint64_t)b[0] << 32) | BE_U32(b + 1);
}
static inline uint64_t BE_U48(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint64_t)BE_U16(b) << 32) | BE_U32(b + 2);
}
static inline uint64_t BE_U56(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint64_t)BE_U24(b) << 32) | BE_U32(b + 3);
}
static inline uint64_t BE_U64(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint64_t)BE_U32(b) << 32) | BE_U32(b + 4);
}
static inline int16_t BE_S16(const void *p) { return (int16_t)BE_U16(p); }
static inline int32_t BE_S32(const void *p) { return (int32_t)BE_U32(p); }
static inline int64_t BE_S64(const void *p) { return (int64_t)BE_U64(p); }
static inline uint16_t LE_U16(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return (uint16_t)((b[1] << 8) | b[0]);
}
static inline uint32_t LE_U24(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint32_t)b[2] << 16) | ((uint32_t)b[1] << 8) | b[0];
}
static inline uint32_t LE_U32(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint32_t)b[3] << 24) | ((uint32_t)b[2] << 16) | ((uint32_t)b[1] << 8) | b[0];
}
static inline uint64_t LE_U64(const void *p)
{
    const uint8_t *b = (const uint8_t *)p;
    return ((uint64_t)LE_U32(b + 4) << 32) | LE_U32(b);
}
static inline int16_t LE_S16(const void *p) { return (int16_t)LE_U16(p); }
static inline int32_t LE_S32(const void *p) { return (int32_t)LE_U32(p); }
// Numbers a capture pseudo-header holds in the capturing host's byte order,
// read in this host's order.
static inline uint16_t HOST_U16(const void *p)
{
    uint16_t v;
    __builtin_memcpy(&v, p, 2);
    return v;
}
static inline uint32_t HOST_U32(const void *p)
{
    uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}
// A 4-byte IPv4 address as stored in the packet, as a number in network byte
// order (what intoa and the address caches take).
static inline uint32_t IPV4_NETORDER(const void *p)
{
    uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}

// Output. Printers of both styles print through PRINT, so their output
// shares one buffered standard output stream and interleaves in call order.
// The format is one string literal, parsed while compiling (printfmt.h);
// the unevaluated check() call keeps the compiler's printf checking of the
// arguments.
#include "printfmt.h"
#define PRINT(fmt, ...) \
    (false ? printfmt::check(fmt __VA_OPT__(, ) __VA_ARGS__) : printfmt::print<fmt>(__VA_ARGS__))
#define DEFAULT_PRINT(ap, length) (*gndo->ndo_default_print)(gndo, (ap), (length))

// ---------------------------------------------------------------------------
// Value-to-name tables.
// ---------------------------------------------------------------------------
struct tok {
    int v;
    const char *s;
};

const char *tok2strbuf(const struct tok *lp, const char *fmt, int v, char *buf, size_t bufsize);
const char *tok2str(const struct tok *lp, const char *fmt, int v);
const char *bittok2str(const struct tok *lp, const char *fmt, int v);
const char *bittok2str_nosep(const struct tok *lp, const char *fmt, int v);
const char *tok2strary_internal(const char **lp, int n, const char *fmt, int v);
#define tok2strary(a, f, i) tok2strary_internal((a), (int)(sizeof(a) / sizeof((a)[0])), (f), (i))

// ---------------------------------------------------------------------------
// Text taken from a packet reaches the terminal only through these five
// functions (never a raw "%s" of packet bytes): they make control and
// high-bit bytes visible and stop at the end pointer `ep` (null: no limit).
// ---------------------------------------------------------------------------
int fn_print(const u_char *s, const u_char *ep);
int fn_printn(const u_char *s, u_int n, const u_char *ep);
int fn_printzp(const u_char *s, u_int n, const u_char *ep);
void safeputchar(int c);
void safeputs(const char *s, int maxlen);

// Dumps.
int print_unknown_data(const u_char *cp, const char *ident, int len);
void hex_print_with_offset(const char *ident, const u_char *cp, u_int length, u_int oset);
void hex_print(const char *ident, const u_char *cp, u_int length);
void hex_and_ascii_print_with_offset(const char *ident, const u_char *cp, u_int length, u_int oset);
void hex_and_ascii_print(const char *ident, const u_char *cp, u_int length);
void ascii_print(const u_char *cp, u_int length);
void default_print(const u_char *bp, u_int length);

// Time and numbers.
void ts_print(const struct timeval *tvp);
// A time carried inside a packet, in the -t form; the -ttt base stays with
// the capture times.
void ts_print_carried(const struct timeval *tvp);
char *ts_format(int sec, int usec);
int32_t gmt2local(time_t t);
void relts_print(int secs);
int mask2plen(uint32_t mask);
int mask62plen(const u_char *mask);

// ---------------------------------------------------------------------------
// Names (cached). A result stays valid and unchanged at least until the
// next packet begins; those of 16-bit numbers (ports, ethertypes, IPX SAP
// types, DECnet addresses) for the whole run.
// ---------------------------------------------------------------------------
const char *getname(const u_char *ap);
const char *getname6(const u_char *ap);
const char *intoa(uint32_t addr);  // static buffer, valid until the next call
const char *etheraddr_string(const u_char *ep);
const char *le64addr_string(const u_char *ep);
const char *linkaddr_string(const u_char *ep, u_int type, u_int len);
const char *etherproto_string(u_short port);
const char *protoid_string(const u_char *pi);
const char *isonsap_string(const u_char *nsap, int nsap_length);
const char *tcpport_string(u_short port);
const char *udpport_string(u_short port);
const char *ipxsap_string(u_short port);
const char *dnaddr_string(u_short dnaddr);
void init_addrtoname(uint32_t localnet, uint32_t mask);
// Called as each packet begins: texts the name functions handed out for
// earlier packets may then give way to new ones.
void addrtoname_next_packet(void);
#define ipaddr_string(p) getname((const u_char *)(p))
#define ip6addr_string(p) getname6((const u_char *)(p))

// linkaddr_string types.
enum { LINKADDR_ETHER = 0, LINKADDR_FRELAY = 1, LINKADDR_IEEE1394 = 2, LINKADDR_ATM = 3 };

// Formatters of the Frame Relay and DECnet printers used by the name caches.
const char *q922_string(const u_char *p, u_int length);
char *dnnum_string(u_short dnaddr);
char *dnname_string(u_short dnaddr);

// ---------------------------------------------------------------------------
// Checksums and digests.
// ---------------------------------------------------------------------------
struct cksum_vec {
    const uint8_t *ptr;
    int len;
};
uint16_t in_cksum(const struct cksum_vec *vec, int veclen);
uint16_t in_cksum_shouldbe(uint16_t sum, uint16_t computed_sum);
uint16_t verify_crc10_cksum(uint16_t accum, const u_char *p, int length);
uint16_t create_osi_cksum(const uint8_t *pptr, int checksum_offset, int length);
void init_checksum(void);

extern const struct tok signature_check_values[];
enum { SIGNATURE_VALID = 0, SIGNATURE_INVALID = 1, CANT_CHECK_SIGNATURE = 2 };
int signature_verify(const u_char *pptr, u_int plen, u_char *sig_ptr);
void signature_compute_hmac_md5(const u_char *text, int text_len, unsigned char *key,
                                unsigned int key_len, u_char *digest);

// Aligned little-endian field reader (radiotap).
struct cpack_state {
    u_int8_t *c_buf;
    u_int8_t *c_next;
    size_t c_len;
};
int cpack_init(struct cpack_state *cs, u_int8_t *buf, size_t buflen);
u_int8_t *cpack_next_boundary(u_int8_t *buf, u_int8_t *p, size_t alignment);
u_int8_t *cpack_align_and_reserve(struct cpack_state *cs, size_t wordsize);
int cpack_advance(struct cpack_state *cs, const size_t toskip);
int cpack_uint8(struct cpack_state *cs, u_int8_t *u);
int cpack_uint16(struct cpack_state *cs, u_int16_t *u);
int cpack_uint32(struct cpack_state *cs, u_int32_t *u);
int cpack_uint64(struct cpack_state *cs, u_int64_t *u);

// ---------------------------------------------------------------------------
// Shared protocol value tables.
// ---------------------------------------------------------------------------
extern const struct tok af_values[];
extern const struct tok bsd_af_values[];
extern const struct tok oui_values[];
extern const struct tok smi_values[];
extern const struct tok ipproto_values[];
extern const struct tok nlpid_values[];
extern const struct tok l2vpn_encaps_values[];
extern const struct tok gmpls_link_prot_values[];
extern const struct tok gmpls_switch_cap_values[];
extern const struct tok gmpls_switch_cap_tsc_indication_values[];
extern const struct tok gmpls_encoding_values[];
extern const struct tok diffserv_te_bc_values[];
extern const struct tok lmp_sd_service_config_cpsa_link_type_values[];
extern const struct tok lmp_sd_service_config_cpsa_signal_type_sdh_values[];
extern const struct tok lmp_sd_service_config_cpsa_signal_type_sonet_values[];
extern const struct tok ethertype_values[];  // defined with the Ethernet printer

#endif
