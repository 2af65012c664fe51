// ESP: the SPI and sequence number, and with -E secrets the decryption of
// the payload through OpenSSL, so that decoding goes on inside the tunnel or
// the transport-mode payload. The security associations also serve the
// IKEv2 printer, which decrypts its encrypted payloads here.
//
// Decryption never writes into the captured packet: the datagram is copied
// into a private buffer and decrypted there, and the walk goes on in the
// copy (see esp_rebase). Dumps therefore show the ciphertext as captured.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>

#include "interface.h"
#include "ip.h"
#include "ip6.h"

#define ESP_HDR_LEN 8
#define ESP_SECRET_MAX 256
#define ESP_FILE_DEPTH_MAX 8     // nesting of "file" entries
#define ESP_LINE_MAX 1022        // characters of a secrets-file line
#define ESP_SECRETS_MAX 1048576  // bytes of secrets files in one load

struct sa_list {
    struct sa_list *next;
    struct sockaddr_storage daddr;
    uint32_t spi;
    int initiator;               // IKEv2 entries: 1 for "I", 0 for "R"
    u_char spii[8];              // IKEv2 initiator SPI
    u_char spir[8];              // IKEv2 responder SPI
    const EVP_CIPHER *evp;
    int ivlen;
    int authlen;                 // 12 or 0
    u_char authsecret[256];      // not used
    int authsecret_len;          // not used
    u_char secret[ESP_SECRET_MAX];
    int secretlen;
};

// Where an entry came from, for diagnostics: they name the place and the
// field, never the text, which may hold a key (or, for a wrong "file"
// name, someone else's secrets).
struct esp_where {
    const char *file;   // "cmdline" for the -E text
    u_int line;         // line of the file, or entry number of the -E text
    const char *field;  // the field being decoded, or null
};

static const char *esp_where_text(const esp_where *w)
{
    static char buf[640];
    int n;
    if (strcmp(w->file, "cmdline") == 0)
        n = snprintf(buf, sizeof(buf), "entry %u of the -E list", w->line);
    else
        n = snprintf(buf, sizeof(buf), "line %u of %.512s", w->line, w->file);
    if (w->field != nullptr && n > 0 && (size_t)n < sizeof(buf))
        snprintf(buf + n, sizeof(buf) - (size_t)n, ", %s field", w->field);
    return buf;
}

static esp_where esp_field(const esp_where *w, const char *field)
{
    esp_where f = *w;
    f.field = field;
    return f;
}

// Set while the secrets are parsed in the middle of a packet's line, which
// a fatal error then ends first.
static bool esp_line_open;

// ---- OpenSSL ------------------------------------------------------------------

static bool esp_initialised;
static bool esp_legacy_tried;

static void esp_init(void)
{
    if (esp_initialised)
        return;
    esp_initialised = true;
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
}

// DES, Blowfish, CAST5, RC2, SEED and the like live in OpenSSL's legacy
// provider; loading one provider explicitly turns off the implicit default
// one, so both are loaded, once.
static void esp_load_legacy(dissect_options *ndo)
{
    if (esp_legacy_tried)
        return;
    esp_legacy_tried = true;
    if (OSSL_PROVIDER_load(nullptr, "legacy") == nullptr)
        (*ndo->ndo_warning)(ndo, "could not load OpenSSL's legacy provider; older ESP ciphers are unavailable");
    OSSL_PROVIDER_load(nullptr, "default");
}

// A usable cipher of that name (the "3des" alias included), or null.
static const EVP_CIPHER *esp_fetch_cipher(dissect_options *ndo, const char *name)
{
    if (strcasecmp(name, "3des") == 0)
        name = "des-ede3-cbc";
    const EVP_CIPHER *c = EVP_get_cipherbyname(name);
    if (c == nullptr)
        return nullptr;
    const char *canon = EVP_CIPHER_get0_name(c);
    EVP_CIPHER *f = EVP_CIPHER_fetch(nullptr, canon, nullptr);
    if (f == nullptr) {
        esp_load_legacy(ndo);
        f = EVP_CIPHER_fetch(nullptr, canon, nullptr);
    }
    return f;  // kept for the run, as the associations are
}

static bool esp_is_aead(const EVP_CIPHER *c)
{
    if (EVP_CIPHER_get_flags(c) & EVP_CIPH_FLAG_AEAD_CIPHER)
        return true;
    int mode = EVP_CIPHER_get_mode(c);
    return mode == EVP_CIPH_GCM_MODE || mode == EVP_CIPH_CCM_MODE || mode == EVP_CIPH_OCB_MODE ||
           mode == EVP_CIPH_SIV_MODE;
}

// Sets up `ctx` to decrypt with the association's cipher, key and `iv`
// (null: key only, to check the cipher at parse time). False on failure;
// `keyfits` (when given) tells whether the key's length was acceptable.
static bool esp_cipher_init(EVP_CIPHER_CTX *ctx, const sa_list *sa, const u_char *iv,
                            bool *keyfits = nullptr)
{
    if (keyfits != nullptr)
        *keyfits = true;
    if (EVP_DecryptInit_ex(ctx, sa->evp, nullptr, nullptr, nullptr) != 1)
        return false;
    if (sa->secretlen != EVP_CIPHER_CTX_get_key_length(ctx)) {
        // Variable-length keys (Blowfish, CAST5, RC2) take the key as given;
        // any other cipher needs a key of exactly its length.
        if (!(EVP_CIPHER_get_flags(sa->evp) & EVP_CIPH_VARIABLE_LENGTH) ||
            EVP_CIPHER_CTX_set_key_length(ctx, sa->secretlen) != 1) {
            if (keyfits != nullptr)
                *keyfits = false;
            return false;
        }
    }
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    return EVP_DecryptInit_ex(ctx, nullptr, nullptr, sa->secret, iv) == 1;
}

static EVP_CIPHER_CTX *esp_ctx(void)
{
    static EVP_CIPHER_CTX *ctx;
    if (ctx == nullptr)
        ctx = EVP_CIPHER_CTX_new();
    else
        EVP_CIPHER_CTX_reset(ctx);
    return ctx;
}

// ---- parsing the secrets ----------------------------------------------------------

static int hexdigit(dissect_options *ndo, char hex, const esp_where *w)
{
    if (hex >= '0' && hex <= '9')
        return hex - '0';
    if (hex >= 'A' && hex <= 'F')
        return hex - 'A' + 10;
    if (hex >= 'a' && hex <= 'f')
        return hex - 'a' + 10;
    if (esp_line_open)
        PRINT("\n");  // ends the packet's line before the run ends
    (*ndo->ndo_error)(ndo, "invalid hex digit in espsecret (%s)\n", esp_where_text(w));
}

static int hex2byte(dissect_options *ndo, const char *hexstring, const esp_where *w)
{
    return (hexdigit(ndo, hexstring[0], w) << 4) + hexdigit(ndo, hexstring[1], w);
}

// Decodes pairs of hex digits (a lone last digit is ignored) into binbuf;
// the number of bytes, or -1 (after a warning) when they do not fit.
static int espprint_decode_hex(dissect_options *ndo, u_char *binbuf, unsigned binbuf_len, const char *hex,
                               const esp_where *w)
{
    size_t len = strlen(hex) / 2;
    if (len > binbuf_len) {
        (*ndo->ndo_warning)(ndo, "secret is too big: %d (%s)\n", (int)len, esp_where_text(w));
        return -1;
    }
    for (size_t i = 0; i < len; i++)
        binbuf[i] = (u_char)hex2byte(ndo, hex + 2 * i, w);
    return (int)len;
}

// The cipher of an entry that is dropped after its cipher was fetched.
static void sa_drop_cipher(sa_list *sa)
{
    EVP_CIPHER_free((EVP_CIPHER *)sa->evp);
    sa->evp = nullptr;
}

static bool ends_with(const char *s, size_t n, const char *suffix)
{
    size_t m = strlen(suffix);
    return n > m && strncmp(s + n - m, suffix, m) == 0;
}

// "algorithm:key" into the association; false drops the entry.
static bool espprint_decode_encalgo(dissect_options *ndo, const char *decode, sa_list *sa, const esp_where *w)
{
    const char *colon = strchr(decode, ':');
    if (colon == nullptr) {
        (*ndo->ndo_warning)(ndo, "failed to decode espsecret (%s)\n", esp_where_text(w));
        return false;
    }
    char name[128];
    size_t n = (size_t)(colon - decode);
    if (n >= sizeof(name)) {
        (*ndo->ndo_warning)(ndo, "failed to find cipher algo (%s)\n", esp_where_text(w));
        return false;
    }
    memcpy(name, decode, n);
    name[n] = '\0';

    sa->authlen = 0;
    if (ends_with(name, n, "-hmac96")) {
        n -= strlen("-hmac96");
        name[n] = '\0';
        sa->authlen = 12;
    }
    // The name as given first; "-cbc" is dropped only to find the CBC
    // cipher under its short name ("3des-cbc", "aes128-cbc"), never to
    // turn a CBC name into another mode.
    const EVP_CIPHER *evp = esp_fetch_cipher(ndo, name);
    if (evp == nullptr && ends_with(name, n, "-cbc")) {
        char shortname[128];
        memcpy(shortname, name, n - 4);
        shortname[n - 4] = '\0';
        evp = esp_fetch_cipher(ndo, shortname);
        if (evp != nullptr && EVP_CIPHER_get_mode(evp) != EVP_CIPH_CBC_MODE) {
            EVP_CIPHER_free((EVP_CIPHER *)evp);
            evp = nullptr;
        }
    }
    if (evp == nullptr) {
        OPENSSL_cleanse(name, sizeof(name));
        (*ndo->ndo_warning)(ndo, "failed to find cipher algo (%s)\n", esp_where_text(w));
        return false;
    }
    OPENSSL_cleanse(name, sizeof(name));
    // The IV of these is partly a salt from the key and their tag is 16
    // bytes: decrypting them as CBC-style ciphers gives garbage.
    if (esp_is_aead(evp)) {
        (*ndo->ndo_warning)(ndo, "cipher %s is an AEAD cipher, which ESP decryption does not support (%s)\n",
                            EVP_CIPHER_get0_name(evp), esp_where_text(w));
        EVP_CIPHER_free((EVP_CIPHER *)evp);
        return false;
    }
    sa->evp = evp;
    sa->ivlen = EVP_CIPHER_get_iv_length(evp);

    const char *key = colon + 1;
    if (key[0] == '0' && key[1] == 'x') {
        int len = espprint_decode_hex(ndo, sa->secret, sizeof(sa->secret), key + 2, w);
        if (len <= 0) {
            sa_drop_cipher(sa);
            return false;
        }
        sa->secretlen = len;
    } else {
        size_t len = strlen(key);
        if (len > sizeof(sa->secret))
            len = sizeof(sa->secret);
        memcpy(sa->secret, key, len);
        sa->secretlen = (int)len;
    }

    // A key the cipher cannot take would be cut or padded with zeros, and
    // decrypt into garbage; a cipher that cannot be set up at all is
    // reported now, once, rather than at every packet.
    EVP_CIPHER_CTX *ctx = esp_ctx();
    bool keyfits = true;
    if (ctx == nullptr || !esp_cipher_init(ctx, sa, nullptr, &keyfits)) {
        if (!keyfits)
            (*ndo->ndo_warning)(ndo, "key of %d bytes does not fit cipher %s (%s)\n", sa->secretlen,
                                EVP_CIPHER_get0_name(evp), esp_where_text(w));
        else
            (*ndo->ndo_warning)(ndo, "failed to find cipher algo %s (%s)\n", EVP_CIPHER_get0_name(evp),
                                esp_where_text(w));
        sa_drop_cipher(sa);
        return false;
    }
    return true;
}

static bool espprint_decode_authalgo(dissect_options *ndo, const char *decode, sa_list *sa, const esp_where *w)
{
    const char *colon = strchr(decode, ':');
    if (colon == nullptr) {
        (*ndo->ndo_warning)(ndo, "failed to decode espsecret (%s)\n", esp_where_text(w));
        return false;
    }
    size_t n = (size_t)(colon - decode);
    if ((n == 4 && strncasecmp(decode, "sha1", 4) == 0) || (n == 3 && strncasecmp(decode, "md5", 3) == 0))
        sa->authlen = 12;
    return true;
}

static void esp_print_addsa(dissect_options *ndo, const sa_list *sa, int sa_def)
{
    sa_list *nsa = (sa_list *)malloc(sizeof(*nsa));
    if (nsa == nullptr) {
        if (esp_line_open)
            PRINT("\n");
        (*ndo->ndo_error)(ndo, "ran out of memory to allocate sa structure");
    }
    memcpy(nsa, sa, sizeof(*nsa));
    if (sa_def)
        ndo->ndo_sa_default = nsa;
    nsa->next = ndo->ndo_sa_list_head;
    ndo->ndo_sa_list_head = nsa;
}

// Wipes a key from a stack copy of an association.
static void sa_wipe(sa_list *sa)
{
    OPENSSL_cleanse(sa, sizeof(*sa));
}

static char *skip_blanks(char *s)
{
    while (*s == ' ' || *s == '\t')
        s++;
    return s;
}

static char *next_field(char **s)
{
    char *p = skip_blanks(*s);
    if (*p == '\0')
        return nullptr;
    char *e = p;
    while (*e != '\0' && *e != ' ' && *e != '\t')
        e++;
    if (*e != '\0')
        *e++ = '\0';
    *s = e;
    return p;
}

static void esp_print_decode_ikeline(dissect_options *ndo, char *line, const esp_where *w)
{
    char *rest = line;
    char *init = next_field(&rest);
    char *icookie = init ? next_field(&rest) : nullptr;
    char *rcookie = icookie ? next_field(&rest) : nullptr;
    char *authkey = rcookie ? next_field(&rest) : nullptr;
    char *enckey = authkey ? next_field(&rest) : nullptr;
    if (enckey == nullptr) {
        (*ndo->ndo_warning)(ndo, "print_esp: failed to find all fields for ikev2 at %s:%u", w->file, w->line);
        return;
    }

    // Only the first field that is wrong is named: with the fields out of
    // order a key may stand where an SPI belongs, and is never shown.
    const char *bad = nullptr;
    if (init[0] != 'I' && init[0] != 'R')
        bad = "flag";
    else if (strlen(icookie) != 18 || strncmp(icookie, "0x", 2) != 0)
        bad = "initiator SPI";
    else if (strlen(rcookie) != 18 || strncmp(rcookie, "0x", 2) != 0)
        bad = "responder SPI";
    if (bad != nullptr) {
        (*ndo->ndo_warning)(ndo, "print_esp: line %s:%u improperly formatted.", w->file, w->line);
        (*ndo->ndo_warning)(ndo, "print_esp: improperly formatted %s field (%s)", bad, esp_where_text(w));
        return;
    }

    sa_list sa;
    memset(&sa, 0, sizeof(sa));
    sa.spi = 0;
    sa.initiator = init[0] == 'I';
    esp_where wi = esp_field(w, "initiator SPI"), wr = esp_field(w, "responder SPI");
    esp_where we = esp_field(w, "encryption"), wa = esp_field(w, "authentication");
    if (espprint_decode_hex(ndo, sa.spii, sizeof(sa.spii), icookie + 2, &wi) != 8 ||
        espprint_decode_hex(ndo, sa.spir, sizeof(sa.spir), rcookie + 2, &wr) != 8)
        return;
    if (espprint_decode_encalgo(ndo, enckey, &sa, &we)) {
        if (espprint_decode_authalgo(ndo, authkey, &sa, &wa))
            esp_print_addsa(ndo, &sa, 0);
        else
            sa_drop_cipher(&sa);
    }
    sa_wipe(&sa);
}

static void esp_print_decode_onesecret(dissect_options *ndo, char *line, const esp_where *w, int depth);

// Bytes taken from secrets files in this load, nested files included: far
// above any real file, and a bound on a path like /dev/zero.
static size_t esp_file_bytes;
// Set when a stop signal interrupted an open or a read (only the stop
// signals interrupt them): the load ends, and the run with it.
static bool esp_file_stopped;

// A secrets file that cannot be used ends the run, as one that cannot be
// opened. The message names the file, never its content.
[[noreturn]] static void esp_file_fatal(const char *path, const char *text)
{
    if (esp_line_open)
        PRINT("\n");  // ends the packet's line before the run ends
    fflush(stdout);
    fprintf(stderr, "%s: %s\n", path, text);
    exit(3);
}

static void esp_print_decode_file(dissect_options *ndo, const char *path, const esp_where *w, int depth)
{
    if (depth >= ESP_FILE_DEPTH_MAX) {
        (*ndo->ndo_warning)(ndo, "secrets files nest more than %d deep; %s ignored", ESP_FILE_DEPTH_MAX,
                            esp_where_text(w));
        return;
    }
    if (esp_file_stopped)
        return;
    FILE *secretfile = fopen(path, "r");
    if (secretfile == nullptr) {
        if (errno != EINTR)
            esp_file_fatal(path, strerror(errno));
        esp_file_stopped = true;  // a stop signal while a pipe waits for its writer
        return;
    }
    // stdio buffers the file in our own buffer, so that it can be wiped.
    char iobuf[4096];
    setvbuf(secretfile, iobuf, _IOFBF, sizeof(iobuf));

    // Read byte by byte so that a NUL is seen: a line holding one is
    // ignored as a whole, as is a line longer than ESP_LINE_MAX.
    char fileline[ESP_LINE_MAX + 1];
    size_t n = 0;
    u_int lineno = 0;
    bool overlong = false, nul = false, last = false;
    while (!last) {
        int c = getc(secretfile);
        if (c == EOF) {
            if (ferror(secretfile)) {
                if (errno != EINTR)
                    esp_file_fatal(path, strerror(errno));
                esp_file_stopped = true;
                break;
            }
            if (n == 0 && !overlong)
                break;
            last = true;  // a last line without its newline
        } else {
            if (++esp_file_bytes > ESP_SECRETS_MAX) {
                char text[64];
                snprintf(text, sizeof(text), "more than %d bytes of secrets in all", ESP_SECRETS_MAX);
                esp_file_fatal(path, text);
            }
            if (c != '\n') {
                if (c == '\0')
                    nul = true;
                if (n < ESP_LINE_MAX)
                    fileline[n++] = (char)c;
                else
                    overlong = true;
                continue;
            }
        }
        lineno++;
        esp_where lw = {path, lineno, nullptr};
        if (nul) {
            (*ndo->ndo_warning)(ndo, "%s holds a NUL byte and is ignored", esp_where_text(&lw));
        } else if (overlong) {
            (*ndo->ndo_warning)(ndo, "%s is longer than %d characters and is ignored", esp_where_text(&lw),
                                ESP_LINE_MAX);
        } else {
            if (n > 0 && fileline[n - 1] == '\r')
                n--;
            fileline[n] = '\0';
            if (n > 0 && fileline[0] != '#')
                esp_print_decode_onesecret(ndo, fileline, &lw, depth + 1);
        }
        n = 0;
        overlong = nul = false;
        if (esp_file_stopped)
            break;
    }
    fclose(secretfile);
    OPENSSL_cleanse(fileline, sizeof(fileline));
    OPENSSL_cleanse(iobuf, sizeof(iobuf));
}

static void esp_print_decode_onesecret(dissect_options *ndo, char *line, const esp_where *w, int depth)
{
    sa_list sa;
    memset(&sa, 0, sizeof(sa));

    char *spikey = line;
    char *blank = strpbrk(line, " \t");
    esp_where wc = esp_field(w, "cipher");
    if (blank == nullptr) {
        // Only a cipher and key given: the default association.
        if (espprint_decode_encalgo(ndo, line, &sa, &wc))
            esp_print_addsa(ndo, &sa, 1);
        sa_wipe(&sa);
        return;
    }
    *blank = '\0';
    char *decode = skip_blanks(blank + 1);

    if (strcasecmp(spikey, "file") == 0) {
        esp_print_decode_file(ndo, decode, w, depth);
        return;
    }
    if (strcasecmp(spikey, "ikev2") == 0) {
        esp_print_decode_ikeline(ndo, decode, w);
        return;
    }

    char *end;
    errno = 0;
    unsigned long spino = strtoul(spikey, &end, 0);
    if (end == spikey || *end != '@') {
        (*ndo->ndo_warning)(ndo, "print_esp: failed to decode spi# (%s)\n", esp_where_text(w));
        return;
    }
    sa.spi = (uint32_t)spino;
    const char *spikeyaddr = end + 1;

    struct sockaddr_in6 *sin6 = (struct sockaddr_in6 *)&sa.daddr;
    struct sockaddr_in *sin = (struct sockaddr_in *)&sa.daddr;
    if (inet_pton(AF_INET6, spikeyaddr, &sin6->sin6_addr) == 1) {
        sin6->sin6_family = AF_INET6;
    } else if (inet_pton(AF_INET, spikeyaddr, &sin->sin_addr) == 1) {
        sin->sin_family = AF_INET;
    } else {
        (*ndo->ndo_warning)(ndo, "print_esp: can not decode IP# (%s)\n", esp_where_text(w));
        return;
    }

    if (espprint_decode_encalgo(ndo, decode, &sa, &wc))
        esp_print_addsa(ndo, &sa, 0);
    sa_wipe(&sa);
}

static void esp_parse_secrets(dissect_options *ndo)
{
    if (ndo->ndo_espsecret == nullptr)
        return;
    esp_init();

    char *text = ndo->ndo_espsecret;
    size_t total = strlen(text);
    esp_file_bytes = 0;
    esp_file_stopped = false;
    u_int entry = 0;
    char *p = text;
    for (;;) {
        char *e = p + strcspn(p, "\n,");
        char c = *e;
        *e = '\0';
        entry++;
        if (*p != '\0') {
            esp_where w = {"cmdline", entry, nullptr};
            esp_print_decode_onesecret(ndo, p, &w, 0);
        }
        if (c == '\0')
            break;
        p = e + 1;
    }
    // The text was a private copy of the option: wipe it once parsed.
    OPENSSL_cleanse(text, total);
    free(text);
    ndo->ndo_espsecret = nullptr;
}

// At start-up: nothing is printed yet.
void esp_load_secrets(dissect_options *ndo)
{
    esp_parse_secrets(ndo);
}

// At the first ESP or ISAKMP packet, for users of the printers that did not
// load the secrets at start-up; a no-op once they are loaded.
void esp_print_decodesecret(dissect_options *ndo)
{
    esp_line_open = true;
    esp_parse_secrets(ndo);
    esp_line_open = false;
}

// ---- decryption ---------------------------------------------------------------

// The private copy of the datagram being decrypted, from its enclosing
// header to the end of the capture.
static u_char esp_copy[262144 + 64];
static const u_char *esp_copy_from;   // where the copy starts in the packet
static const u_char *esp_copy_to;     // where it ends in the packet
static bool esp_copied;               // set by the last esp_print

const u_char *esp_rebase(const u_char *p)
{
    if (esp_copied && p >= esp_copy_from && p <= esp_copy_to)
        return esp_copy + (p - esp_copy_from);
    return p;
}

static const sa_list *esp_find_sa(dissect_options *ndo, const u_char *bp2, uint32_t spi, u_int *dgramlen)
{
    const sa_list *sa;

    if (ip_hdr_is_ip6(bp2)) {
        const struct ip6_hdr *ip6 = (const struct ip6_hdr *)bp2;
        u_int plen = BE_U16(ip6->ip6_plen);
        if (plen == 0)
            return nullptr;  // a jumbogram
        *dgramlen = sizeof(struct ip6_hdr) + plen;
        for (sa = ndo->ndo_sa_list_head; sa != nullptr; sa = sa->next) {
            const struct sockaddr_in6 *s6 = (const struct sockaddr_in6 *)&sa->daddr;
            if (sa->spi == spi && s6->sin6_family == AF_INET6 &&
                memcmp(&s6->sin6_addr, ip6->ip6_dst, 16) == 0)
                return sa;
        }
    } else if (CAPTURED(bp2, sizeof(struct ip)) && IP_V((const struct ip *)bp2) == 4) {
        const struct ip *ip = (const struct ip *)bp2;
        // The trailer is in the last fragment.
        if (BE_U16(ip->ip_off) & IP_MF)
            return nullptr;
        *dgramlen = BE_U16(ip->ip_len);
        for (sa = ndo->ndo_sa_list_head; sa != nullptr; sa = sa->next) {
            const struct sockaddr_in *s4 = (const struct sockaddr_in *)&sa->daddr;
            if (sa->spi == spi && s4->sin_family == AF_INET && memcmp(&s4->sin_addr, ip->ip_dst, 4) == 0)
                return sa;
        }
    } else {
        return nullptr;
    }
    return ndo->ndo_sa_default;
}

int esp_print(dissect_options *ndo, const u_char *bp, const int length, const u_char *bp2, int *nhdr, int *padlen)
{
    esp_copied = false;
    if (BYTES_LEFT(bp) <= ESP_HDR_LEN) {
        PRINT("[|ESP]");
        return -1;
    }
    // The secrets are parsed before the line is printed, so that a fatal
    // error in them never leaves half a line behind.
    if (ndo->ndo_sa_list_head == nullptr && ndo->ndo_espsecret != nullptr)
        esp_print_decodesecret(ndo);

    uint32_t spi = BE_U32(bp);
    PRINT("ESP(spi=0x%08x", spi);
    PRINT(",seq=0x%x)", BE_U32(bp + 4));
    PRINT(", length %u", (u_int)length);
    if (ndo->ndo_sa_list_head == nullptr)
        return -1;

    u_int dgramlen = 0;
    const sa_list *sa = esp_find_sa(ndo, bp2, spi, &dgramlen);
    if (sa == nullptr || sa->evp == nullptr)
        return -1;

    // The whole datagram must be captured; bytes after it (a frame check
    // sequence) are not ESP data. The IV must lie within the ESP data, and
    // what follows it be whole cipher blocks holding at least the pad
    // length and next-header bytes.
    if (BYTES_LEFT(bp2) < dgramlen)
        return -1;
    size_t espoff = (size_t)(bp - bp2);  // ESP header offset in the datagram
    size_t ivoff = espoff + ESP_HDR_LEN;
    size_t dataoff = ivoff + (size_t)sa->ivlen;
    if (dgramlen < (size_t)sa->authlen || dgramlen - (size_t)sa->authlen <= dataoff)
        return -1;
    size_t endoff = dgramlen - (size_t)sa->authlen;
    size_t n = endoff - dataoff;
    int block = EVP_CIPHER_get_block_size(sa->evp);
    if (n < 2 || (block > 1 && n % (size_t)block != 0))
        return -1;
    size_t copylen = BYTES_LEFT(bp2);
    if (copylen > sizeof(esp_copy))
        return -1;

    EVP_CIPHER_CTX *ctx = esp_ctx();
    memmove(esp_copy, bp2, copylen);
    if (ctx == nullptr || !esp_cipher_init(ctx, sa, esp_copy + ivoff)) {
        (*ndo->ndo_warning)(ndo, "espkey init failed");
        return -1;
    }
    int outl = 0;
    if (EVP_DecryptUpdate(ctx, esp_copy + dataoff, &outl, esp_copy + dataoff, (int)n) != 1 || (size_t)outl != n)
        return -1;

    // The trailer: pad length and next header; the pad and both bytes must
    // fit in the decrypted data.
    u_int pad = esp_copy[endoff - 2];
    // The pad bytes themselves are not checked: senders fill them with
    // 1, 2, 3, ..., with zeros or with anything else.
    if ((size_t)pad + 2 > n)
        return -1;

    esp_copy_from = bp2;
    esp_copy_to = bp2 + copylen;
    esp_copied = true;
    // The walk goes on in the copy, which ends with the plaintext.
    ndo->ndo_snapend = esp_copy + endoff - 2 - pad;
    if (nhdr != nullptr)
        *nhdr = esp_copy[endoff - 1];
    // The callers take this off the length: padding, the two trailer bytes
    // and the authenticator.
    if (padlen != nullptr)
        *padlen = (int)pad + 2 + sa->authlen;
    PRINT(": ");
    return ESP_HDR_LEN + sa->ivlen;
}

// ---- IKEv2 encrypted payloads -------------------------------------------------------

static u_char ikev2_plain[65536 + 64];

int esp_print_decrypt_buffer_by_ikev2(dissect_options *ndo, int initiator, const u_char spii[8],
                                      const u_char spir[8], const u_char *buf, const u_char *end)
{
    if (initiator)
        initiator = 1;
    if (ndo->ndo_sa_list_head == nullptr && ndo->ndo_espsecret != nullptr)
        esp_print_decodesecret(ndo);

    const sa_list *sa;
    for (sa = ndo->ndo_sa_list_head; sa != nullptr; sa = sa->next)
        if (sa->spi == 0 && sa->initiator == initiator && memcmp(spii, sa->spii, 8) == 0 &&
            memcmp(spir, sa->spir, 8) == 0)
            break;
    if (sa == nullptr || sa->evp == nullptr)
        return 0;

    // The buffer must be captured; the authenticator is not encrypted, and
    // the data after the IV must be whole, non-empty cipher blocks.
    if (end < buf || !CAPTURED(buf, (size_t)(end - buf)))
        return 0;
    size_t len = (size_t)(end - buf);
    if (len < (size_t)sa->authlen)
        return 0;
    len -= (size_t)sa->authlen;
    if (len <= (size_t)sa->ivlen)
        return 0;
    size_t n = len - (size_t)sa->ivlen;
    int block = EVP_CIPHER_get_block_size(sa->evp);
    if ((block > 1 && n % (size_t)block != 0) || len > sizeof(ikev2_plain))
        return 0;

    EVP_CIPHER_CTX *ctx = esp_ctx();
    memcpy(ikev2_plain, buf, len);
    if (ctx == nullptr || !esp_cipher_init(ctx, sa, ikev2_plain)) {
        (*ndo->ndo_warning)(ndo, "espkey init failed");
        return 0;
    }
    int outl = 0;
    u_char *pt = ikev2_plain + sa->ivlen;
    if (EVP_DecryptUpdate(ctx, pt, &outl, pt, (int)n) != 1 || (size_t)outl != n)
        return 0;

    // The rest of the packet's decoding reads the plaintext.
    ndo->ndo_packetp = pt;
    ndo->ndo_snapend = pt + n;
    return 1;
}
