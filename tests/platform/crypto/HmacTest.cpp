/*
 * Compares HmacSha1 with known digests and checks how long the result becomes in Base64.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Hmac.h"
#include "support/HexBytes.h"

namespace {

// RFC 2202's HMAC-SHA1 test cases, and the signature form the analytics
// intake checks: Base64 of the digest, 28 characters.
TEST(HmacSha1, MatchesTheRfcVectors) {
    struct Case {
        std::string key;
        std::string message;
        const char* digestHex;
    };
    // The 80-byte key is longer than SHA-1's 64-byte block, so it is hashed before use; the last
    // case has neither key nor message.
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {"", "", "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string digest = Platform::Crypto::HmacSha1(c.key, c.message);
        ASSERT_EQ(digest.size(), 20u);
        EXPECT_EQ(digest, ProtocolTest::Hex(c.digestHex));
        // Twenty bytes make seven groups of three, the last one padded, and 7 * 4 = 28.
        EXPECT_EQ(Platform::Crypto::ToBase64(digest).size(), 28u);
    }
}

}  // namespace
