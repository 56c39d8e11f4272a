#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "accounts/UserDataFormatter.h"
#include "core/persistence/PersistenceExceptions.h"
#include "support/HexBytes.h"

namespace {

using Orvex::Social::UserDataFormatter;
using Orvex::User::UserData;
using Orvex::User::UserRecord;
using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(std::string_view hex) {
    const std::string bytes = ProtocolTest::Hex(hex);
    return Bytes(bytes.begin(), bytes.end());
}
std::string BytesToHex(const Bytes& bytes) {
    return ProtocolTest::ToHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
UserRecord Record(const UserData& data) { return std::make_shared<const UserData>(data); }

UserData AllFields() {
    UserData record;
    record.UserId = "u";
    record.AuthToken = "a";
    record.UserDisplayName = "n";
    record.LoginRealm = "guest";
    record.GdprToken = "g";
    record.FacebookToken = "f";
    record.FacebookAlternateToken = "x";
    record.FacebookUserId = "i";
    record.AppleAlternateToken = "p";
    record.GdprTargetedAdsConsent = "c";
    return record;
}

struct LayoutCase {
    const char* name;
    UserRecord record;
    const char* hex;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class UserDataLayout : public ::testing::TestWithParam<LayoutCase> {};

// Written at an offset of a buffer that already holds bytes: the bytes before
// the offset stay, the count is the record's length, and reading back at the
// same offset, with other bytes after it, gives the record and that count.
TEST_P(UserDataLayout, WritesAndReadsAtAnOffset) {
    const LayoutCase& layout = GetParam();
    const Bytes expected = FromHex(layout.hex);
    const UserDataFormatter formatter;

    Bytes buffer = FromHex("01 02 03");
    const std::size_t written = formatter.Serialize(buffer, 2, layout.record);
    EXPECT_EQ(written, expected.size());
    ASSERT_EQ(buffer.size(), 2 + expected.size());
    EXPECT_EQ(BytesToHex(Bytes(buffer.begin() + 2, buffer.end())), BytesToHex(expected));
    EXPECT_EQ(buffer[0], 0x01);
    EXPECT_EQ(buffer[1], 0x02);

    buffer.push_back(0xC3);
    std::size_t readSize = 0;
    const UserRecord read = formatter.Deserialize(buffer, 2, readSize);
    EXPECT_EQ(readSize, expected.size());
    if (layout.record == nullptr) {
        EXPECT_EQ(read, nullptr);
    } else {
        ASSERT_NE(read, nullptr);
        UserData unsaved = *layout.record;
        unsaved.IsPayer = false;
        unsaved.PrivacyPolicyConsentServerResponse = false;
        EXPECT_EQ(*read, unsaved);
    }
}

UserData PayerWithLongName() {
    UserData record;
    record.UserDisplayName = std::string(32, 'n');
    record.IsPayer = true;
    record.PrivacyPolicyConsentServerResponse = true;
    return record;
}

INSTANTIATE_TEST_SUITE_P(
    UserDataFormatter, UserDataLayout,
    ::testing::Values(
        LayoutCase{"NoRecord", nullptr, "C0"},
        LayoutCase{"AllAbsent", Record(UserData{}), "9A C0 C0 C0 C0 C0 C0 C0 C0 C0 C0"},
        LayoutCase{"AllFieldsInOrder", Record(AllFields()),
                   "9A A1 75 A1 61 A1 6E A5 67 75 65 73 74 A1 67 A1 66 A1 78 A1 69 A1 70 A1 63"},
        // Shortest string forms (str 8 from 32 bytes); the flags are not written.
        LayoutCase{"LongTextAndUnsavedFlags", Record(PayerWithLongName()),
                   "9A C0 C0 D9 20 6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E6E"
                   " C0 C0 C0 C0 C0 C0 C0"},
        LayoutCase{"EmptyText", Record([] {
                       UserData record;
                       record.UserId = "";
                       return record;
                   }()),
                   "9A A0 C0 C0 C0 C0 C0 C0 C0 C0 C0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    const char* hex;
    UserData expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class UserDataRead : public ::testing::TestWithParam<ReadCase> {};

// Arrays of other lengths: longer ones have their extra elements skipped
// whole (the count covers them), shorter ones leave the missing fields absent.
TEST_P(UserDataRead, ReadsOtherLengths) {
    const ReadCase& read = GetParam();
    const Bytes bytes = FromHex(read.hex);
    std::size_t readSize = 0;
    const UserRecord record = UserDataFormatter().Deserialize(bytes, 0, readSize);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record, read.expected);
    EXPECT_EQ(readSize, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    UserDataFormatter, UserDataRead,
    ::testing::Values(ReadCase{"TwelveElements",
                               "9C A1 75 A1 61 A1 6E A5 67 75 65 73 74 A1 67 A1 66 A1 78 A1 69 A1 70 A1 63"
                               " 92 01 A1 7A 81 A1 6B C3",
                               AllFields()},
                      ReadCase{"ThreeElements", "93 A1 75 A1 61 A1 6E",
                               [] {
                                   UserData record;
                                   record.UserId = "u";
                                   record.AuthToken = "a";
                                   record.UserDisplayName = "n";
                                   return record;
                               }()},
                      ReadCase{"EmptyArray", "90", UserData{}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserDataFormatter, RefusesWhatIsNotTheRecord) {
    for (const char* hex : {"9A 01 C0 C0 C0 C0 C0 C0 C0 C0 C0",  // a number among the texts
                            "A1 75",                             // a text, not an array
                            "9A A1",                             // truncated
                            ""}) {
        const Bytes bytes = FromHex(hex);
        std::size_t readSize = 99;
        EXPECT_THROW((void)UserDataFormatter().Deserialize(bytes, 0, readSize),
                     Orvex::Persistence::MessagePackSerializationException)
            << hex;
        EXPECT_EQ(readSize, 99u) << hex;
    }
    const Bytes bytes = FromHex("C0");
    std::size_t readSize = 0;
    EXPECT_THROW((void)UserDataFormatter().Deserialize(bytes, 2, readSize),
                 Orvex::Persistence::MessagePackSerializationException);
}

}  // namespace
