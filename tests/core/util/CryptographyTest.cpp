/*
 * Encrypts with OpenSSL and checks that Cryptography gets the text back, or fails with a fixed
 * message. Encrypted data is laid out as a 16-byte IV followed by the ciphertext, and the key's
 * length alone selects the AES variant. Keys and IVs are generated deterministically, so each run
 * sees the same bytes.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/util/Cryptography.h"

namespace Orvex::Core {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Values wrap at 256: starting from 200, the ninth byte is 200 + 56, which becomes 0.
Bytes Sequence(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i * 7);
    return bytes;
}

// The content pipeline's side: IV, then AES-CBC with PKCS#7 padding.
Bytes Encrypt(const std::string& plain, const Bytes& key, const Bytes& iv) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                                                  : EVP_aes_256_cbc();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(context.get(), cipher, nullptr, key.data(), iv.data());
    Bytes out(iv);
    // PKCS#7 adds 1 to 16 bytes, so 16 spare bytes are enough. The final resize trims the excess:
    // 23 bytes of text become 32 of ciphertext, 48 with the IV.
    out.resize(iv.size() + plain.size() + 16);
    int written = 0;
    int last = 0;
    EVP_EncryptUpdate(context.get(), out.data() + iv.size(), &written,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context.get(), out.data() + iv.size() + written, &last);
    out.resize(iv.size() + static_cast<std::size_t>(written + last));
    return out;
}

std::string FailureText(const Bytes& data, const Bytes& key) {
    try {
        (void)Cryptography::Decrypt(data, key);
    } catch (const CryptographicException& error) {
        return error.what();
    }
    return "no failure";
}

TEST(Cryptography, DecryptsWithTheKeySizeTheKeyLengthSelects) {
    const std::string plain = "[{\"id\":1,\"name\":\"caf\xC3\xA9\"}] sixteen bytes+";
    for (std::size_t keyBytes : {16u, 24u, 32u}) {
        SCOPED_TRACE(keyBytes);
        const Bytes key = Sequence(keyBytes, 3);
        const Bytes data = Encrypt(plain, key, Sequence(16, 200));
        EXPECT_EQ(Cryptography::DecryptToString(data, key), plain);
    }
    const Bytes key = Sequence(16, 1);
    // Empty text still encrypts to one full block of padding.
    EXPECT_EQ(Cryptography::DecryptToString(Encrypt("", key, Sequence(16, 9)), key), "");
}

TEST(Cryptography, FailsOnBadKeysLengthsAndPadding) {
    const Bytes key = Sequence(16, 3);
    const Bytes data = Encrypt("some configuration text", key, Sequence(16, 50));

    EXPECT_EQ(FailureText(data, Sequence(20, 3)), "Specified key is not a valid size for this algorithm.");
    // The first 16 bytes are the IV alone, with no ciphertext behind it.
    EXPECT_EQ(FailureText(Bytes(data.begin(), data.begin() + 16), key),
              "The input data is not a complete block.");
    EXPECT_EQ(FailureText(Bytes(data.begin(), data.end() - 1), key),
              "The input data is not a complete block.");
    Bytes corrupted = data;
    // Changing one ciphertext byte scrambles its whole decrypted block, padding included.
    // Scrambled padding can be valid by chance, so the fixed key and IV matter here.
    corrupted.back() ^= 0x5A;
    EXPECT_EQ(FailureText(corrupted, key), "Padding is invalid and cannot be removed.");
}

}  // namespace
}  // namespace Orvex::Core
