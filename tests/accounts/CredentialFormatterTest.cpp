#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "accounts/AuthorizationScopeFormatter.h"
#include "accounts/CredentialDataFormatter.h"
#include "core/persistence/PersistenceExceptions.h"

namespace {

using Orvex::AppleSignIn::AuthorizationScope;
using Orvex::AppleSignIn::AuthorizationScopeFormatter;
using Orvex::AppleSignIn::AuthorizationScopeSet;
using Orvex::AppleSignIn::ByteArray;
using Orvex::AppleSignIn::CredentialData;
using Orvex::AppleSignIn::CredentialDataFormatter;
using Orvex::Persistence::MessagePackSerializationException;
using Orvex::Persistence::ValueBytes;

using CredentialRecord = std::optional<CredentialData>;

ByteArray CredentialBytes(std::string_view text) { return ByteArray(text.begin(), text.end()); }

CredentialRecord With(const std::function<void(CredentialData&)>& fill) {
    CredentialData data;
    fill(data);
    return data;
}

std::string CredentialHex(const ValueBytes& bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

ValueBytes FromHex(const std::string& hex) {
    ValueBytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The bytes the independent encoder wrote, by case name.
const std::map<std::string, std::string>& EncoderBytes() {
    static const std::map<std::string, std::string> cases = [] {
        std::map<std::string, std::string> read;
        std::ifstream file(std::string(CORVA_ACCOUNTS_FIXTURES) + "/credential_bytes.txt");
        std::string name, hex;
        while (file >> name >> hex) read[name] = hex;
        return read;
    }();
    return cases;
}

// Both: written exactly so and read back. Read: only read (the writer never
// produces these bytes). Rejected: reading fails.
enum class Way { Both, Read, Rejected };

struct CredentialRow {
    std::string name;
    Way way;
    std::variant<CredentialRecord, AuthorizationScope> value;
    // The bytes as the layout states them, where short; checked against the
    // independent encoder's bytes for the same case.
    std::string statedHex;
};

std::vector<CredentialRow> CredentialRows() {
    const auto full = With([](CredentialData& d) {
        d.Email = "ada@example.org";
        d.FirstName = "Ada";
        d.FamilyName = "Lovelace";
        d.UserId = "001122.abcdef.3344";
        d.UserData = "opaque";
        d.AuthorizedScopes = AuthorizationScopeSet{AuthorizationScope::FullName, AuthorizationScope::Email};
        d.IdentityToken = ByteArray{0x01, 0x02, 0xFF};
        d.AuthorizationCode = CredentialBytes("c0de.auth");
        d.RefreshToken = CredentialBytes("r3fresh");
        d.IsRealUser = true;
    });
    const auto longFields = With([](CredentialData& d) {
        d.Email = std::string(31, 'e');
        d.FirstName = std::string(32, 'f');
        d.FamilyName = std::string(255, 'g');
        d.UserId = std::string(256, 'h');
        ByteArray identity;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 256; ++i) identity.push_back(static_cast<std::uint8_t>(i));
        }
        d.IdentityToken = identity;
        d.AuthorizationCode = ByteArray(255, 'a');
        d.RefreshToken = ByteArray(300, 'r');
    });
    const auto scope = [](std::int32_t value) { return static_cast<AuthorizationScope>(value); };
    std::string allAbsent = "9a";
    for (int i = 0; i < 9; ++i) allAbsent += "c0";
    allAbsent += "c2";
    std::vector<CredentialRow> rows = {
        {"credential_none", Way::Both, CredentialRecord{}, "c0"},
        {"credential_all_absent", Way::Both, With([](CredentialData&) {}), ""},
        {"credential_full", Way::Both, full, ""},
        {"credential_scopes_email_first", Way::Both, With([](CredentialData& d) {
             d.UserId = "u";
             d.AuthorizedScopes =
                 AuthorizationScopeSet{AuthorizationScope::Email, AuthorizationScope::FullName};
         }),
         "9ac0c0c0a175c0920100c0c0c0c2"},
        {"credential_scopes_empty", Way::Both, With([](CredentialData& d) {
             d.UserId = "u";
             d.AuthorizedScopes = AuthorizationScopeSet{};
         }),
         ""},
        {"credential_empty_values", Way::Both, With([](CredentialData& d) {
             d.Email = d.FirstName = d.FamilyName = d.UserId = d.UserData = "";
             d.AuthorizedScopes = AuthorizationScopeSet{};
             d.IdentityToken = d.AuthorizationCode = d.RefreshToken = ByteArray{};
         }),
         "9aa0a0a0a0a090c400c400c400c2"},
        {"credential_unicode", Way::Both, With([](CredentialData& d) {
             d.Email = "z\xc3\xb6@example.org";
             d.FirstName = "Zo\xc3\xab";
             d.FamilyName = "\xe7\x8e\x8b";
         }),
         ""},
        {"credential_long_fields", Way::Both, longFields, ""},
        {"credential_longer_array", Way::Read, With([](CredentialData& d) {
             d.UserId = "u";
             d.IsRealUser = true;
         }),
         ""},
        {"credential_shorter_array", Way::Read, With([](CredentialData& d) {
             d.Email = "a@b.c";
             d.FirstName = "Ann";
             d.FamilyName = "Lee";
         }),
         "93a56140622e63a3416e6ea34c6565"},
        {"credential_empty_array", Way::Read, With([](CredentialData&) {}), "90"},
        {"credential_bytes_as_strings", Way::Read, With([](CredentialData& d) {
             d.UserId = "u";
             d.IdentityToken = CredentialBytes("id-token");
             d.AuthorizationCode = CredentialBytes("auth-code");
         }),
         ""},
        {"credential_repeated_scope", Way::Read, With([](CredentialData& d) {
             d.AuthorizedScopes =
                 AuthorizationScopeSet{AuthorizationScope::Email, AuthorizationScope::FullName};
         }),
         ""},
        {"credential_text_is_integer", Way::Rejected, CredentialRecord{}, ""},
        {"credential_boolean_is_nil", Way::Rejected, CredentialRecord{}, ""},
        {"credential_boolean_is_integer", Way::Rejected, CredentialRecord{}, ""},
        {"credential_scope_is_text", Way::Rejected, CredentialRecord{}, ""},
        {"credential_not_an_array", Way::Rejected, CredentialRecord{}, ""},
        {"scope_0", Way::Both, AuthorizationScope::FullName, "00"},
        {"scope_1", Way::Both, AuthorizationScope::Email, "01"},
        {"scope_too_large", Way::Rejected, scope(0), "ce80000000"},
        {"scope_too_small", Way::Rejected, scope(0), ""},
        {"scope_nil", Way::Rejected, scope(0), "c0"},
        {"scope_float", Way::Rejected, scope(0), ""},
    };
    rows[1].statedHex = allAbsent;
    for (std::int32_t value : {127, 128, 255, 256, 65535, 65536, 2147483647, -1, -32, -33, -128, -129, -32768,
                               -32769, static_cast<std::int32_t>(-2147483647 - 1)}) {
        std::string name = std::to_string(value);
        if (value < 0) name = "minus_" + name.substr(1);
        rows.push_back({"scope_" + name, Way::Both, scope(value), ""});
    }
    return rows;
}

template <class Formatter, class T>
void CheckRow(const Formatter& formatter, const CredentialRow& row, const T& expected,
              const ValueBytes& bytes) {
    std::size_t readSize = 0;
    if (row.way == Way::Rejected) {
        EXPECT_THROW((void)formatter.Deserialize(bytes, 0, readSize), MessagePackSerializationException);
        return;
    }
    if (row.way == Way::Both) {
        ValueBytes written;
        EXPECT_EQ(formatter.Serialize(written, 0, expected), bytes.size());
        EXPECT_EQ(CredentialHex(written), CredentialHex(bytes));
        // At an offset into a buffer that already holds bytes before and after it.
        ValueBytes buffer(3 + bytes.size() + 2, 0xEE);
        EXPECT_EQ(formatter.Serialize(buffer, 3, expected), bytes.size());
        EXPECT_EQ(CredentialHex(buffer), "eeeeee" + CredentialHex(bytes) + "eeee");
    }
    EXPECT_EQ(formatter.Deserialize(bytes, 0, readSize), expected);
    EXPECT_EQ(readSize, bytes.size());
    // Read at an offset, with another value following it.
    ValueBytes framed = {0x01, 0x02};
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    framed.push_back(0xC3);
    readSize = 0;
    EXPECT_EQ(formatter.Deserialize(framed, 2, readSize), expected);
    EXPECT_EQ(readSize, bytes.size());
}

TEST(CredentialFormatters, WriteAndReadTheStoredLayoutByteForByte) {
    ASSERT_FALSE(EncoderBytes().empty()) << "fixture missing: " << CORVA_ACCOUNTS_FIXTURES;
    std::size_t scopeRows = 0;
    for (const CredentialRow& row : CredentialRows()) {
        SCOPED_TRACE(row.name);
        const auto encoded = EncoderBytes().find(row.name);
        ASSERT_NE(encoded, EncoderBytes().end());
        if (!row.statedHex.empty()) EXPECT_EQ(encoded->second, row.statedHex);
        const ValueBytes bytes = FromHex(encoded->second);
        if (const auto* record = std::get_if<CredentialRecord>(&row.value)) {
            CheckRow(CredentialDataFormatter{}, row, *record, bytes);
        } else {
            ++scopeRows;
            CheckRow(AuthorizationScopeFormatter{}, row, std::get<AuthorizationScope>(row.value), bytes);
        }
    }
    // Every case the encoder wrote is in the table.
    EXPECT_EQ(CredentialRows().size(), EncoderBytes().size());
    EXPECT_GT(scopeRows, 0u);
}

TEST(CredentialFormatters, RejectTruncatedBytesAndOffsetsPastTheEnd) {
    const ValueBytes full = FromHex(EncoderBytes().at("credential_full"));
    std::size_t readSize = 7;
    for (std::size_t cut : {std::size_t{1}, full.size() / 2, full.size() - 1}) {
        SCOPED_TRACE(cut);
        const ValueBytes truncated(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW((void)CredentialDataFormatter{}.Deserialize(truncated, 0, readSize),
                     MessagePackSerializationException);
    }
    EXPECT_THROW((void)CredentialDataFormatter{}.Deserialize(full, full.size(), readSize),
                 MessagePackSerializationException);
    EXPECT_EQ(readSize, 7u);
}

}  // namespace
