#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/util/Exceptions.h"
#include "protocol/user/ContextId.h"
#include "protocol/user/MessageSupport.h"
#include "support/HexBytes.h"
#include "vorlink_user.pb.h"

namespace {

using ProtocolTest::Hex;
using ProtocolTest::ToHex;
using vorlink::user_proto::FromClient;
using vorlink::user_proto::FromServer;

// The id field of each union: context_id of the client's, client_context_id
// of the server's (both field 1).
template <class Union>
struct IdField;
template <>
struct IdField<FromClient> {
    static const std::string& Get(const FromClient& m) { return m.context_id(); }
    static void Set(FromClient& m, const std::string& bytes) { m.set_context_id(bytes); }
};
template <>
struct IdField<FromServer> {
    static const std::string& Get(const FromServer& m) { return m.client_context_id(); }
    static void Set(FromServer& m, const std::string& bytes) { m.set_client_context_id(bytes); }
};

template <class Union>
class ContextIdInteger : public testing::Test {};

using Unions = testing::Types<FromClient, FromServer>;
TYPED_TEST_SUITE(ContextIdInteger, Unions);

TYPED_TEST(ContextIdInteger, WritesEightLittleEndianBytes) {
    const struct {
        std::uint64_t value;
        const char* bytes;
    } cases[] = {
        {0, "00 00 00 00 00 00 00 00"},
        {1, "01 00 00 00 00 00 00 00"},
        {0x0102030405060708ULL, "08 07 06 05 04 03 02 01"},
        {std::numeric_limits<std::uint64_t>::max(), "FF FF FF FF FF FF FF FF"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        TypeParam message;
        Vorlink::UserProto::SetContextIdInteger(message, row.value);
        EXPECT_EQ(ToHex(IdField<TypeParam>::Get(message)), row.bytes);
        EXPECT_EQ(Vorlink::UserProto::GetContextIdInteger(message), row.value);
        // Never empty, so always encoded, also for 0.
        EXPECT_EQ(ToHex(Protocol::Encode(message)), std::string("0A 08 ") + row.bytes);
    }
}

TYPED_TEST(ContextIdInteger, ReadsEmptyAsZeroAndLongIdsByTheirFirstEightBytes) {
    const struct {
        const char* bytes;
        std::uint64_t value;
    } cases[] = {
        {"", 0},
        {"2A 00 00 00 00 00 00 00", 42},
        {"01 00 00 00 00 00 00 00 FF", 1},
        {"FF FF FF FF FF FF FF 7F 01 02 03", 0x7FFFFFFFFFFFFFFFULL},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bytes);
        TypeParam message;
        IdField<TypeParam>::Set(message, Hex(row.bytes));
        EXPECT_EQ(Vorlink::UserProto::GetContextIdInteger(message), row.value);
        EXPECT_EQ(Vorlink::UserProto::TryGetContextIdInteger(message),
                  std::optional<std::uint64_t>(row.value));
    }
    TypeParam empty;
    EXPECT_EQ(Protocol::Encode(empty), "");
}

TYPED_TEST(ContextIdInteger, ShortIdsHaveNoNumberAndKeepTheirBytes) {
    for (const char* bytes : {"01", "01 02 03", "01 02 03 04 05 06 07"}) {
        SCOPED_TRACE(bytes);
        TypeParam message;
        IdField<TypeParam>::Set(message, Hex(bytes));
        const std::size_t length = Hex(bytes).size();

        EXPECT_EQ(Vorlink::UserProto::TryGetContextIdInteger(message), std::nullopt);
        try {
            (void)Vorlink::UserProto::GetContextIdInteger(message);
            ADD_FAILURE() << "expected an argument error";
        } catch (const Platform::ArgumentException& error) {
            EXPECT_STREQ(error.what(), ("A context id must be empty or hold at least 8 bytes, but it holds " +
                                        std::to_string(length) + ". (Parameter 'contextId')")
                                           .c_str());
        }
        EXPECT_EQ(ToHex(IdField<TypeParam>::Get(message)), bytes);
    }
}

}  // namespace
