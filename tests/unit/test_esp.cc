// Unit tests of the IKEv2 decryption entry the ISAKMP printer uses: it finds
// the "ikev2" association of the -E secrets by initiator flag and SPIs,
// decrypts into a private buffer (never into the packet) and points the
// packet bounds at the plaintext.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "interface.h"

namespace {

const u_char SPII[8] = {0, 1, 2, 3, 4, 5, 6, 7};
const u_char SPIR[8] = {8, 9, 10, 11, 12, 13, 14, 15};
const u_char KEY[16] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                        0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f};

// IV, AES-128-CBC ciphertext of `plain` (whole blocks), 12 authenticator bytes.
std::vector<u_char> encrypted_payload(const std::vector<u_char> &plain)
{
    std::vector<u_char> out(16, 0xa5);  // the IV
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, KEY, out.data());
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::vector<u_char> ct(plain.size());
    int n = 0;
    EVP_EncryptUpdate(ctx, ct.data(), &n, plain.data(), (int)plain.size());
    EVP_CIPHER_CTX_free(ctx);
    out.insert(out.end(), ct.begin(), ct.begin() + n);
    out.insert(out.end(), 12, 0xee);  // the authenticator
    return out;
}

class EspIkev2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_snapend = gndo->ndo_snapend;
        saved_packetp = gndo->ndo_packetp;
        if (gndo->ndo_sa_list_head == nullptr)
            gndo->ndo_espsecret = strdup("ikev2 I 0x0001020304050607 0x08090a0b0c0d0e0f sha1:0x00 "
                                         "aes128:0x101112131415161718191a1b1c1d1e1f");
    }
    void TearDown() override
    {
        gndo->ndo_snapend = saved_snapend;
        gndo->ndo_packetp = saved_packetp;
    }
    const u_char *saved_snapend, *saved_packetp;
};

TEST_F(EspIkev2, DecryptsIntoAPrivateBufferAndPointsTheBoundsAtIt)
{
    std::vector<u_char> plain(32);
    for (size_t i = 0; i < plain.size(); i++)
        plain[i] = (u_char)('a' + i % 26);
    std::vector<u_char> pkt = encrypted_payload(plain);
    std::vector<u_char> before = pkt;
    gndo->ndo_snapend = pkt.data() + pkt.size();

    ASSERT_EQ(1, esp_print_decrypt_buffer_by_ikev2(gndo, 7, SPII, SPIR, pkt.data(), pkt.data() + pkt.size()));
    ASSERT_EQ(32, gndo->ndo_snapend - gndo->ndo_packetp);
    EXPECT_EQ(0, memcmp(gndo->ndo_packetp, plain.data(), plain.size()));
    EXPECT_EQ(before, pkt);  // the captured bytes are untouched
    EXPECT_TRUE(gndo->ndo_packetp < pkt.data() || gndo->ndo_packetp >= pkt.data() + pkt.size());
}

TEST_F(EspIkev2, RefusesWhatItCannotDecrypt)
{
    std::vector<u_char> plain(32, 'x');
    std::vector<u_char> pkt = encrypted_payload(plain);
    const u_char *b = pkt.data(), *e = pkt.data() + pkt.size();
    gndo->ndo_snapend = e;
    u_char other[8] = {9, 9, 9, 9, 9, 9, 9, 9};

    EXPECT_EQ(0, esp_print_decrypt_buffer_by_ikev2(gndo, 0, SPII, SPIR, b, e));       // responder
    EXPECT_EQ(0, esp_print_decrypt_buffer_by_ikev2(gndo, 1, SPII, other, b, e));      // other SPI
    EXPECT_EQ(0, esp_print_decrypt_buffer_by_ikev2(gndo, 1, SPII, SPIR, b, b + 28));  // nothing after the IV
    EXPECT_EQ(0, esp_print_decrypt_buffer_by_ikev2(gndo, 1, SPII, SPIR, b, e - 4));   // not whole blocks
    EXPECT_EQ(0, esp_print_decrypt_buffer_by_ikev2(gndo, 1, SPII, SPIR, b, b + 8));   // shorter than the authenticator and IV
    gndo->ndo_snapend = e - 1;
    EXPECT_EQ(0, esp_print_decrypt_buffer_by_ikev2(gndo, 1, SPII, SPIR, b, e));       // not all captured
    EXPECT_EQ(e - 1, gndo->ndo_snapend);
}

// The driver loads the secrets once at start-up; the lazy parse at the first
// ESP or ISAKMP packet then finds them loaded and does nothing.
TEST(EspSecrets, LoadedOnceAndANoOpWithoutSecrets)
{
    if (gndo->ndo_sa_list_head == nullptr) {
        esp_load_secrets(gndo);  // no -E: nothing to do
        EXPECT_EQ(nullptr, gndo->ndo_sa_list_head);
        gndo->ndo_espsecret = strdup("ikev2 I 0x0001020304050607 0x08090a0b0c0d0e0f sha1:0x00 "
                                     "aes128:0x101112131415161718191a1b1c1d1e1f");
        esp_load_secrets(gndo);
    }
    EXPECT_EQ(nullptr, gndo->ndo_espsecret);  // parsed and wiped
    ASSERT_NE(nullptr, gndo->ndo_sa_list_head);
    const void *head = gndo->ndo_sa_list_head;
    esp_load_secrets(gndo);
    esp_print_decodesecret(gndo);
    EXPECT_EQ(head, gndo->ndo_sa_list_head);

    std::vector<u_char> plain(16, 'p');
    std::vector<u_char> pkt = encrypted_payload(plain);
    const u_char *saved_snapend = gndo->ndo_snapend, *saved_packetp = gndo->ndo_packetp;
    gndo->ndo_snapend = pkt.data() + pkt.size();
    EXPECT_EQ(1, esp_print_decrypt_buffer_by_ikev2(gndo, 1, SPII, SPIR, pkt.data(), pkt.data() + pkt.size()));
    gndo->ndo_snapend = saved_snapend;
    gndo->ndo_packetp = saved_packetp;
}

}  // namespace
