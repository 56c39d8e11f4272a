#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "accounts/AuthorizationScopeFormatter.h"
#include "accounts/CredentialDataFormatter.h"
#include "accounts/GeneratedResolverGetFormatterHelper.h"
#include "accounts/UserDataFormatter.h"
#include "support/HexBytes.h"

namespace {

using Orvex::Social::GeneratedResolver;
using Orvex::Social::GeneratedResolverGetFormatterHelper;
using Orvex::Social::IMessagePackFormatter;
using Types = Orvex::Social::StoredFormatTypes;
using Bytes = std::vector<std::uint8_t>;

// The shared helper takes text, so the bytes are viewed as chars without a copy; the view is used
// only during the call.
std::string ToHex(const Bytes& bytes) {
    return ProtocolTest::ToHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Writes the value with the table's formatter of T and reads it back.
template <class T>
std::function<void()> RoundTrip(T value, const char* hex) {
    // The value moves into the closure, but hex stays a plain pointer and must outlive it, which
    // the string literals in Rows do.
    return [value = std::move(value), hex] {
        const std::unique_ptr<Orvex::Social::MessagePackFormatter<T>> formatter =
            GeneratedResolverGetFormatterHelper::GetFormatter<T>();
        ASSERT_NE(formatter, nullptr);
        const GeneratedResolver resolver;
        Bytes bytes;
        // Starts at offset 0 of an empty vector, so the formatter has to grow the buffer itself
        // and return the number of bytes it wrote.
        const std::size_t written = formatter->Serialize(bytes, 0, value, resolver);
        EXPECT_EQ(ToHex(bytes), hex);
        EXPECT_EQ(written, bytes.size());
        std::size_t readSize = 0;
        EXPECT_EQ(formatter->Deserialize(bytes, 0, resolver, readSize), value);
        // Reading the right value is not enough: a wrong size would make a reader of several
        // values start the next one at the wrong byte.
        EXPECT_EQ(readSize, bytes.size());
    };
}

// Holding type by reference is sound because type_info objects live until the program ends, well
// past the return of Rows.
struct TableRow {
    const std::type_info& type;
    int index;
    std::function<void()> roundTrip;
};

// Types that can be null have a row for that state, written as the single byte C0, so an index may
// occur twice. The dictionaries hold one entry each, since an unordered map has no fixed order and
// the bytes are compared exactly.
std::vector<TableRow> Rows() {
    // Worked example: {1, 300} becomes 92 for an array of two, 01 for the 1, and CD 01 2C for 300,
    // which does not fit in one byte and takes the 16-bit form (0x012C). The scope set keeps the
    // order given here, 01 before 00. An empty credential is an array of ten: nine nulls and a
    // false.
    return {
        {typeid(Types::ScopeSet), 0,
         RoundTrip<Types::ScopeSet>(
             Orvex::AppleSignIn::AuthorizationScopeSet{Orvex::AppleSignIn::AuthorizationScope::Email,
                                                       Orvex::AppleSignIn::AuthorizationScope::FullName},
             "92 01 00")},
        {typeid(Types::ScopeSet), 0, RoundTrip<Types::ScopeSet>(std::nullopt, "C0")},
        {typeid(Types::UInt32List), 1,
         RoundTrip<Types::UInt32List>(std::vector<std::uint32_t>{1, 300}, "92 01 CD 01 2C")},
        {typeid(Types::UInt32List), 1, RoundTrip<Types::UInt32List>(std::nullopt, "C0")},
        {typeid(Types::BooleanList), 2,
         RoundTrip<Types::BooleanList>(std::vector<bool>{true, false}, "92 C3 C2")},
        {typeid(Types::TextDictionary), 3,
         RoundTrip<Types::TextDictionary>(std::map<std::string, std::string>{{"k", "v"}}, "81 A1 6B A1 76")},
        {typeid(Types::BytesDictionary), 4,
         RoundTrip<Types::BytesDictionary>(std::map<std::string, Types::ByteArray>{{"k", {0x01, 0xFF}}},
                                           "81 A1 6B C4 02 01 FF")},
        {typeid(Types::BytesDictionaryInterface), 5,
         RoundTrip<Types::BytesDictionaryInterface>(
             std::unordered_map<std::string, Types::ByteArray>{{"k", {0x00}}}, "81 A1 6B C4 01 00")},
        {typeid(Types::Scope), 6,
         RoundTrip<Types::Scope>(Orvex::AppleSignIn::AuthorizationScope::Email, "01")},
        {typeid(Types::CredentialRecord), 7, RoundTrip<Types::CredentialRecord>(std::nullopt, "C0")},
        {typeid(Types::CredentialRecord), 7,
         RoundTrip<Types::CredentialRecord>(Orvex::AppleSignIn::CredentialData{},
                                            "9A C0 C0 C0 C0 C0 C0 C0 C0 C0 C2")},
        {typeid(Orvex::User::UserRecord), 8, RoundTrip<Orvex::User::UserRecord>(nullptr, "C0")},
    };
}

// Each listed type has its index and a formatter of its own on every request
// that writes the type's stored form.
TEST(GeneratedResolverGetFormatterHelper, ServesTheListedTypes) {
    // A set, because several rows share an index; comparing it with 0 to 8 after the loop fails if
    // an index has no row at all.
    std::set<int> indexes;
    for (const TableRow& row : Rows()) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(row.type), row.index);
        indexes.insert(row.index);
        const std::unique_ptr<IMessagePackFormatter> first =
            GeneratedResolverGetFormatterHelper::GetFormatter(row.type);
        const std::unique_ptr<IMessagePackFormatter> second =
            GeneratedResolverGetFormatterHelper::GetFormatter(row.type);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // Both formatters are still alive here, so different addresses prove two objects; a freed
        // first one could have lent its address to the second.
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->Type(), row.type);
        row.roundTrip();
    }
    EXPECT_EQ(indexes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The records' rows hand out their own formatters.
    EXPECT_NE(dynamic_cast<const Orvex::Social::ResolvedFormatter<Orvex::Social::UserDataFormatter>*>(
                  GeneratedResolverGetFormatterHelper::GetFormatter(typeid(Types::UserRecord)).get()),
              nullptr);
    // The cast gives null for any other class, so this pins the concrete formatter and not only
    // its type. The temporary unique_ptr lives until the end of the full expression, long enough
    // for the comparison.
    EXPECT_NE(
        dynamic_cast<const Orvex::Social::ResolvedFormatter<Orvex::AppleSignIn::CredentialDataFormatter>*>(
            GeneratedResolverGetFormatterHelper::GetFormatter(typeid(Types::CredentialRecord)).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<
                  const Orvex::Social::ResolvedFormatter<Orvex::AppleSignIn::AuthorizationScopeFormatter>*>(
                  GeneratedResolverGetFormatterHelper::GetFormatter(typeid(Types::Scope)).get()),
              nullptr);
}

TEST(GeneratedResolverGetFormatterHelper, ServesNoOtherType) {
    // Near misses of the listed types, such as a list without its optional or with signed numbers,
    // and the bare UserData in place of UserRecord. The lookup goes by exact type and converts
    // nothing.
    for (const std::type_info* type :
         {&typeid(std::string), &typeid(Orvex::User::UserData), &typeid(Orvex::AppleSignIn::CredentialData),
          &typeid(Orvex::AppleSignIn::AuthorizationScopeSet), &typeid(Orvex::AppleSignIn::Credential),
          &typeid(std::vector<std::uint32_t>), &typeid(std::optional<std::vector<std::int32_t>>),
          &typeid(std::map<std::string, std::string>), &typeid(int)}) {
        EXPECT_EQ(GeneratedResolverGetFormatterHelper::GetFormatter(*type), nullptr) << type->name();
        EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(*type), std::nullopt);
        // The resolver has to agree with the helper: an unknown type yields null, not an
        // exception.
        EXPECT_EQ(GeneratedResolver().GetFormatter(*type), nullptr);
    }
}

}  // namespace
