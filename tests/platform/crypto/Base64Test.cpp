/*
 * Checks Base64 in both directions on known pairs, then the decoder alone on unpadded and
 * malformed text.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"

namespace {

using Platform::Crypto::FromBase64;
using Platform::Crypto::ToBase64;

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : vectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ToBase64(bytes), text);
        // Filled beforehand to show that decoding replaces the old content, even with an empty
        // result.
        std::string decoded = "left over";
        ASSERT_TRUE(FromBase64(text, decoded));
        EXPECT_EQ(decoded, bytes);
    }
}

TEST(Base64, AcceptsMissingPaddingAndRefusesWhatIsNotBase64) {
    std::string decoded;
    ASSERT_TRUE(FromBase64("Zm9vYg", decoded));
    EXPECT_EQ(decoded, "foob");
    // "Zh==" fails on its unused bits: h is 33, binary 100001, and the low four bits must be zero,
    // as in "Zg==".
    for (const char* text : {"Z", "Zg=", "Zg===", "=Zg=", "Zm9v!", "Zm 9v", "Zh==", "Zm9vYmFy\n", "Zm-_"}) {
        SCOPED_TRACE(text);
        decoded = "kept";
        EXPECT_FALSE(FromBase64(text, decoded));
        EXPECT_EQ(decoded, "kept");
    }
}

}  // namespace
