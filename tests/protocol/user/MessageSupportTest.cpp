#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "protocol/user/MessageSupport.h"
#include "support/HexBytes.h"
#include "vorlink_common.pb.h"
#include "vorlink_user.pb.h"

namespace {

using google::protobuf::Message;
using ProtocolTest::Hex;
using ProtocolTest::ToHex;
using namespace vorlink::user_proto;

double NaNWithPayload(std::uint64_t payload) {
    return std::bit_cast<double>(0x7FF8000000000000ULL | payload);
}

CreateSessionResponse WithServerTime(double seconds) {
    CreateSessionResponse response;
    response.set_unix_epoch(seconds);
    return response;
}

struct EqualityCase {
    const char* name;
    std::function<std::unique_ptr<Message>()> a;
    std::function<std::unique_ptr<Message>()> b;
    bool equal;
};

template <class T>
std::function<std::unique_ptr<Message>()> Make(std::function<void(T&)> fill) {
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        return std::unique_ptr<Message>(std::move(message));
    };
}

TEST(MessageSupport, EqualityFollowsTheEncodedValue) {
    const EqualityCase cases[] = {
        {"a oneof member holding its default differs from no member", Make<KV>([](KV& m) { m.set_int_(0); }),
         Make<KV>([](KV&) {}), false},
        {"two oneof members holding defaults differ", Make<KV>([](KV& m) { m.set_int_(0); }),
         Make<KV>([](KV& m) { m.set_bool_(false); }), false},
        {"the same oneof value reached two ways is equal", Make<KV>([](KV& m) {
             m.set_string("x");
             m.set_int_(5);
         }),
         Make<KV>([](KV& m) { m.set_int_(5); }), true},
        {"a present empty message differs from an absent one",
         Make<CreateSessionRequest>([](CreateSessionRequest& m) { m.mutable_account_credentials(); }),
         Make<CreateSessionRequest>([](CreateSessionRequest&) {}), false},
        {"a field set back to its default equals a fresh message", Make<UserProfile>([](UserProfile& m) {
             m.set_is_payer(true);
             m.set_is_payer(false);
         }),
         Make<UserProfile>([](UserProfile&) {}), true},
        {"+0.0 and -0.0 differ",
         Make<CreateSessionResponse>([](CreateSessionResponse& m) { m.set_unix_epoch(0.0); }),
         Make<CreateSessionResponse>([](CreateSessionResponse& m) { m.set_unix_epoch(-0.0); }), false},
        {"NaNs with the same bits are equal",
         Make<CreateSessionResponse>([](CreateSessionResponse& m) { m.set_unix_epoch(NaNWithPayload(1)); }),
         Make<CreateSessionResponse>([](CreateSessionResponse& m) { m.set_unix_epoch(NaNWithPayload(1)); }),
         true},
        {"NaNs with other bits differ",
         Make<CreateSessionResponse>([](CreateSessionResponse& m) { m.set_unix_epoch(NaNWithPayload(1)); }),
         Make<CreateSessionResponse>([](CreateSessionResponse& m) { m.set_unix_epoch(NaNWithPayload(2)); }),
         false},
        {"lists compare in order", Make<UpdateUserSettingsRequest>([](UpdateUserSettingsRequest& m) {
             m.add_settings_updates()->set_key("a");
             m.add_settings_updates()->set_key("b");
         }),
         Make<UpdateUserSettingsRequest>([](UpdateUserSettingsRequest& m) {
             m.add_settings_updates()->set_key("b");
             m.add_settings_updates()->set_key("a");
         }),
         false},
        {"messages of other classes differ even with the same bytes",
         Make<vorlink::common_proto::Ping>([](vorlink::common_proto::Ping& m) { m.set_id(1); }),
         Make<vorlink::common_proto::Pong>([](vorlink::common_proto::Pong& m) { m.set_id(1); }), false},
    };
    for (const EqualityCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Message> a = row.a();
        const std::unique_ptr<Message> b = row.b();
        EXPECT_EQ(Protocol::Equals(*a, *b), row.equal);
        EXPECT_EQ(Protocol::Equals(*b, *a), row.equal);
        EXPECT_TRUE(Protocol::Equals(*a, *a));
        if (row.equal) {
            EXPECT_EQ(Protocol::Hash(*a), Protocol::Hash(*b));
        }
    }
}

TEST(MessageSupport, NegativeZeroIsNotWrittenAndDecodesAsPositiveZero) {
    CreateSessionResponse response = WithServerTime(-0.0);
    response.set_user_id("u");
    EXPECT_EQ(ToHex(Protocol::Encode(response)), "0A 01 75");
    EXPECT_EQ(Protocol::EncodedSize(response), 3U);
    EXPECT_TRUE(std::signbit(response.unix_epoch())) << "encoding must not change the message";

    const std::optional<CreateSessionResponse> decoded =
        Protocol::Decode<CreateSessionResponse>(Protocol::Encode(response));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->unix_epoch(), 0.0);
    EXPECT_FALSE(std::signbit(decoded->unix_epoch()));

    // Also deep in a union: the answer is present, so it stays as tag and length 0.
    FromServer server;
    *server.mutable_create_session_response() = WithServerTime(-0.0);
    EXPECT_TRUE(Protocol::HasNegativeZero(server));
    EXPECT_EQ(ToHex(Protocol::Encode(server)), "2A 00");
    EXPECT_EQ(Protocol::EncodedSize(server), 2U);

    EXPECT_TRUE(Protocol::NormalizeNegativeZeros(server));
    EXPECT_FALSE(std::signbit(server.create_session_response().unix_epoch()));
    EXPECT_FALSE(Protocol::HasNegativeZero(server));
    EXPECT_FALSE(Protocol::NormalizeNegativeZeros(server));

    // Other values, NaN included, are written as they are.
    EXPECT_EQ(ToHex(Protocol::Encode(WithServerTime(NaNWithPayload(1)))), "31 01 00 00 00 00 00 F8 7F");
}

TEST(MessageSupport, EnumTextIsThePascalCaseNameOrTheNumber) {
    const struct {
        const google::protobuf::EnumDescriptor* enumeration;
        int number;
        const char* text;
    } cases[] = {
        {ConnectionError_Reason_descriptor(), ConnectionError::BAD_CLIENT_VERSION, "BadClientVersion"},
        {ConnectionError_Reason_descriptor(), ConnectionError::INTERNAL_ERROR, "InternalError"},
        {ConnectionError_Reason_descriptor(), ConnectionError::USER_IN_DELETION, "UserInDeletion"},
        {ConnectionError_Reason_descriptor(), 42, "42"},
        {ConnectionError_Reason_descriptor(), -1, "-1"},
        {ActivateTimedEventResponse_Failure_Reason_descriptor(), 0, "NotFound"},
        {ActivateTimedEventResponse_Failure_Reason_descriptor(), 1, "NotAvailable"},
        {UserPlatform_descriptor(), UNKNOWN_PLATFORM, "UnknownPlatform"},
        {UserPlatform_descriptor(), IOS, "Ios"},
        {CollectVideoAdsRewardResponse_Failure_Reason_descriptor(), 1, "1"},
        {CollectVideoAdsRewardResponse_Failure_Reason_descriptor(), 3, "AlreadyCollected"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Protocol::EnumText(*row.enumeration, row.number), row.text);
    }
    EXPECT_EQ(Protocol::EnumText(ConnectionError::LOGGED_IN_ELSEWHERE), "LoggedInElsewhere");
    EXPECT_EQ(Protocol::EnumText(LinkAccountResponse::ALREADY_LINKED), "AlreadyLinked");
}

TEST(MessageSupport, PascalCaseDropsALeadingCopyOfTheEnumerationName) {
    const struct {
        const char* enumName;
        const char* valueName;
        const char* expected;
    } cases[] = {
        {"Reason", "SESSION_CREATION_TIMEOUT", "SessionCreationTimeout"},
        {"UserPlatform", "USER_PLATFORM_IOS", "Ios"},
        {"UserPlatform", "USERPLATFORM_ANDROID", "Android"},
        {"Color", "COLOR", "Color"},
        {"Kind", "HTTP2_SERVER", "Http2Server"},
        {"Kind", "KIND_2", "_2"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.valueName);
        EXPECT_EQ(Protocol::PascalCaseEnumValueName(row.enumName, row.valueName), row.expected);
    }
}

TEST(MessageSupport, TextFormIsTheJsonMapping) {
    KV kv;
    kv.set_ns("settings");
    kv.set_key("character_id");
    kv.set_string("character_01");
    EXPECT_EQ(Protocol::ToText(kv), R"({"ns":"settings","key":"character_id","string":"character_01"})");

    LeaderboardEntry entry;
    entry.set_points(std::numeric_limits<std::uint64_t>::max());
    entry.set_avatar_url("u");
    EXPECT_EQ(Protocol::ToText(entry), R"({"points":"18446744073709551615","avatarUrl":"u"})");
}

}  // namespace
