/*
 * Decrypts AES-CBC data through OpenSSL's EVP interface. Decrypt picks the cipher from the key
 * length, splits the IV from the ciphertext, then runs init, update and final in that order. A
 * failure at any of these steps throws, so partial plaintext never reaches the caller.
 */
#include "core/util/Cryptography.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace Orvex::Core {

namespace {

constexpr std::size_t BlockBytes = 16;

const EVP_CIPHER* CipherForKey(std::size_t keyBytes) {
    switch (keyBytes) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            throw CryptographicException("Specified key is not a valid size for this algorithm.");
    }
}

}  // namespace

std::vector<std::uint8_t> Cryptography::Decrypt(std::span<const std::uint8_t> encryptedData,
                                                std::span<const std::uint8_t> key) {
    const EVP_CIPHER* cipher = CipherForKey(key.size());
    // One IV block and at least one ciphertext block are required, because PKCS#7 pads even empty
    // text to a full block: 32 bytes pass, 16 and 40 do not. The upper bound keeps the later casts
    // and sums within int.
    if (encryptedData.size() < 2 * BlockBytes || encryptedData.size() % BlockBytes != 0 ||
        encryptedData.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - BlockBytes)) {
        throw CryptographicException("The input data is not a complete block.");
    }
    const std::span<const std::uint8_t> iv = encryptedData.first(BlockBytes);
    const std::span<const std::uint8_t> ciphertext = encryptedData.subspan(BlockBytes);

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    if (context == nullptr ||
        EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), iv.data()) != 1) {
        throw CryptographicException("The AES decryptor could not be set up.");
    }
    // The spare block is there because OpenSSL may write up to one block more than an update's
    // input length.
    std::vector<std::uint8_t> plain(ciphertext.size() + BlockBytes);
    int written = 0;
    if (EVP_DecryptUpdate(context.get(), plain.data(), &written, ciphertext.data(),
                          static_cast<int>(ciphertext.size())) != 1) {
        throw CryptographicException("The input data is not a complete block.");
    }
    int last = 0;
    // Update holds the last block back until its padding can be checked, so final appends after
    // the bytes already written. For 20 bytes of text in 32 of ciphertext, written is 16 and last
    // is 4.
    if (EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1) {
        throw CryptographicException("Padding is invalid and cannot be removed.");
    }
    plain.resize(static_cast<std::size_t>(written + last));
    return plain;
}

std::string Cryptography::DecryptToString(std::span<const std::uint8_t> encryptedData,
                                          std::span<const std::uint8_t> key) {
    const std::vector<std::uint8_t> plain = Decrypt(encryptedData, key);
    return std::string(plain.begin(), plain.end());
}

}  // namespace Orvex::Core
