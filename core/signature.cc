// Verification of HMAC-MD5 digests carried in packets, keyed with the -M
// secret.
#include "dissect.h"

#include <string.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#define SIGNATURE_LEN 16   // MD5 digest
#define HMAC_BLOCK_LEN 64  // MD5 block

const struct tok signature_check_values[] = {
    {SIGNATURE_VALID, "valid"},
    {SIGNATURE_INVALID, "invalid"},
    {CANT_CHECK_SIGNATURE, "unchecked"},
    {0, nullptr},
};

// MD5 over up to two pieces. One context is kept for the run so that a
// packet costs no allocation.
static void md5_digest(const u_char *a, size_t alen, const u_char *b, size_t blen, u_char *digest)
{
    static EVP_MD_CTX *ctx = nullptr;
    unsigned int dlen = 0;

    if (ctx == nullptr && (ctx = EVP_MD_CTX_new()) == nullptr)
        error("signature: cannot allocate an MD5 context");
    if (EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1 || EVP_DigestUpdate(ctx, a, alen) != 1 ||
        (blen != 0 && EVP_DigestUpdate(ctx, b, blen) != 1) || EVP_DigestFinal_ex(ctx, digest, &dlen) != 1 ||
        dlen != SIGNATURE_LEN)
        error("signature: MD5 digest not available");
}

void signature_compute_hmac_md5(const u_char *text, int text_len, unsigned char *key, unsigned int key_len,
                                u_char *digest)
{
    u_char tk[SIGNATURE_LEN];
    u_char k_ipad[HMAC_BLOCK_LEN];
    u_char k_opad[HMAC_BLOCK_LEN];
    u_char inner[SIGNATURE_LEN];

    // A key longer than the block is replaced by its digest.
    if (key_len > HMAC_BLOCK_LEN) {
        md5_digest(key, key_len, nullptr, 0, tk);
        key = tk;
        key_len = SIGNATURE_LEN;
    }

    memset(k_ipad, 0, sizeof(k_ipad));
    memcpy(k_ipad, key, key_len);
    memcpy(k_opad, k_ipad, sizeof(k_opad));
    for (int i = 0; i < HMAC_BLOCK_LEN; i++) {
        k_ipad[i] ^= 0x36;
        k_opad[i] ^= 0x5c;
    }

    md5_digest(k_ipad, sizeof(k_ipad), text, text_len > 0 ? (size_t)text_len : 0, inner);
    md5_digest(k_opad, sizeof(k_opad), inner, sizeof(inner), digest);

    OPENSSL_cleanse(tk, sizeof(tk));
    OPENSSL_cleanse(k_ipad, sizeof(k_ipad));
    OPENSSL_cleanse(k_opad, sizeof(k_opad));
}

// The digest is defined over the PDU with its digest field zeroed: with a
// secret, the field is zeroed in the packet buffer and stays so. Nothing is
// read or written unless the PDU and the digest field inside it were
// captured; a digest that cannot be checked, for want of a secret or of
// captured data, is "unchecked" and the buffer is left as it was.
int signature_verify(const u_char *pptr, u_int plen, u_char *sig_ptr)
{
    u_char rcvsig[SIGNATURE_LEN];
    u_char sig[SIGNATURE_LEN];

    if (!CAPTURED(pptr, plen))
        return CANT_CHECK_SIGNATURE;
    uintptr_t start = (uintptr_t)pptr, field = (uintptr_t)sig_ptr;
    if (field < start || plen < SIGNATURE_LEN || field - start > plen - SIGNATURE_LEN)
        return CANT_CHECK_SIGNATURE;

    if (gndo->ndo_sigsecret == nullptr)
        return CANT_CHECK_SIGNATURE;

    memcpy(rcvsig, sig_ptr, sizeof(rcvsig));
    memset(sig_ptr, 0, sizeof(rcvsig));

    signature_compute_hmac_md5(pptr, (int)plen, (unsigned char *)gndo->ndo_sigsecret,
                               (unsigned int)strlen(gndo->ndo_sigsecret), sig);

    if (CRYPTO_memcmp(rcvsig, sig, sizeof(sig)) == 0)
        return SIGNATURE_VALID;

    for (u_int i = 0; i < sizeof(sig); i++)
        PRINT("%02x", sig[i]);
    return SIGNATURE_INVALID;
}
