#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvex::Core {

// A decryption failed: wrong key size, a length that is not whole blocks, or
// bad padding (which is also what a wrong key usually gives).
class CryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// AES decryption of content files whose load options carry a key. Any thread.
class Cryptography {
public:
    Cryptography() = delete;

    // AES-CBC with PKCS#7 padding; the key's length (16, 24 or 32 bytes)
    // selects AES-128, -192 or -256. The first 16 bytes of the data are the
    // IV, the rest the ciphertext. Throws CryptographicException.
    [[nodiscard]] static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> encryptedData,
                                                           std::span<const std::uint8_t> key);

    // Decrypt, with the plaintext taken as UTF-8 text.
    [[nodiscard]] static std::string DecryptToString(std::span<const std::uint8_t> encryptedData,
                                                     std::span<const std::uint8_t> key);
};

}  // namespace Orvex::Core
