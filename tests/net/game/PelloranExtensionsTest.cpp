/*
 * Checks how the two extensions tell their own messages from others, wrap what the client sends
 * and unpack what the server sends. Recognition goes by protobuf namespace, while wrapping for
 * Vorlink also needs a union member for the message's class. Bytes from the server are decoded as
 * a union and come back as an Object holding the member that was set. The Duvessa side differs on
 * sending: it hands the message on without a wrapper.
 */
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "duvessa_user.pb.h"
#include "net/game/PelloranDuvessaExtension.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/util/Exceptions.h"
#include "protocol/user/MessageSupport.h"
#include "vorlink_user.pb.h"

namespace {

using Orvex::Net::Object;
namespace game = brelmont::vorlink::user_proto;
namespace gameLobby = brelmont::duvessa::user_proto;

// The message is taken by value, so a test can pass its own variable and still compare against it
// after the copy has been wrapped.
template <class T>
Object MakeObject(T message) {
    return Object::Make(std::move(message));
}

TEST(PelloranExtensions, RecogniseExactlyTheClassesOfTheirOwnNamespace) {
    const PelloranVorlinkExtension vorlink;
    const PelloranDuvessaExtension duvessa;
    EXPECT_EQ(vorlink.VorlinkCorvaExtensionNamespace(), "brelmont.vorlink.user_proto");
    EXPECT_EQ(duvessa.DuvessaCorvaExtensionNamespace(), "brelmont.duvessa.user_proto");

    // The table refers to the messages instead of copying them, since Message is an abstract base.
    // They are named locals above the table so that they outlive it.
    struct Case {
        const google::protobuf::Message& message;
        bool vorlinkOwn;
        bool duvessaOwn;
    };
    const game::CollectBotMatchRewardRequest claim;
    const game::RewardClaim rewardClaim;  // no union member, still the game's
    const gameLobby::PlayWithBot grant;
    const gameLobby::MatchmakingTier tier;
    const vorlink::user_proto::GetUserProfileRequest userRequest;
    const duvessa::user_proto::LeaveLobbyIntent lobbyIntent;
    const google::protobuf::BytesValue wellKnown;
    const Case cases[] = {
        {claim, true, false},      {rewardClaim, true, false},  {grant, false, true},
        {tier, false, true},       {userRequest, false, false}, {lobbyIntent, false, false},
        {wellKnown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.GetDescriptor()->full_name());
        EXPECT_EQ(vorlink.IsMessageBeingSentGameSpecificMessage(c.message), c.vorlinkOwn);
        EXPECT_EQ(duvessa.IsMessageBeingSentGameSpecificMessage(c.message), c.duvessaOwn);
    }
}

TEST(PelloranVorlinkExtension, WrapsTheClaimIntoTheClientExtensionUnion) {
    const PelloranVorlinkExtension extension;
    game::CollectBotMatchRewardRequest claim;
    // The length is given because the token starts with a zero byte, which would otherwise end the
    // literal: two raw bytes, a space and five letters make 8.
    claim.set_reward_token(std::string("\x00\xFF token", 8));
    claim.set_match_duration(95);
    auto wrapped = extension.WrapIntoFromClient(MakeObject(claim));
    const auto* union_ = dynamic_cast<const game::FromClientExtension*>(wrapped.get());
    ASSERT_NE(union_, nullptr);
    ASSERT_EQ(union_->content_case(), game::FromClientExtension::kCollectBotMatchRewardRequest);
    EXPECT_TRUE(Protocol::Equals(union_->collect_bot_match_reward_request(), claim));

    // RewardClaim passes the namespace check in the first test, yet has no place in the client
    // union. Wrapping must therefore fail by itself, and the catch is there to compare the exact
    // text.
    try {
        (void)extension.WrapIntoFromClient(MakeObject(game::RewardClaim()));
        ADD_FAILURE() << "no error";
    } catch (const Platform::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "descriptorOfMessageInEnvelop is null");
    }
}

TEST(PelloranVorlinkExtension, DecodesOnlyTheRewardResponse) {
    const PelloranVorlinkExtension extension;
    game::FromServerExtension server;
    server.mutable_collect_bot_match_reward_response();
    const Object response = extension.DeserializeMessageFromServer(server.SerializeAsString());
    EXPECT_EQ(response.Type(), typeid(game::CollectBotMatchRewardResponse));

    // Zero bytes are a valid protobuf message with nothing set, so decoding succeeds and the
    // failure comes from the missing member.
    EXPECT_THROW((void)extension.DeserializeMessageFromServer(""), Platform::ArgumentOutOfRangeException)
        << "an empty union";
    // 0xFF announces a further varint byte that never comes, so the parser itself fails here and
    // the error type differs from the one above.
    EXPECT_THROW((void)extension.DeserializeMessageFromServer("\xFF"), std::runtime_error)
        << "does not decode";
}

TEST(PelloranDuvessaExtension, DecodesTheGrantAndTheRefusalAndSendsMessagesUnchanged) {
    const PelloranDuvessaExtension extension;
    gameLobby::FromServer server;
    server.mutable_play_with_bot()->set_qbx_opaque_data(std::string("\x01\x00\x02", 3));
    server.mutable_play_with_bot()->set_reward_token(std::string("\xFE\x00tok", 5));
    const Object grant = extension.DeserializeMessageFromServer(server.SerializeAsString());
    ASSERT_EQ(grant.Type(), typeid(gameLobby::PlayWithBot));
    EXPECT_EQ(grant.Get<gameLobby::PlayWithBot>()->qbx_opaque_data(), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(grant.Get<gameLobby::PlayWithBot>()->reward_token(), std::string("\xFE\x00tok", 5));

    // Setting another member of the union drops the grant, so the same server object now carries
    // just the refusal.
    server.mutable_insufficient_funds_error()->set_qbx_opaque_data("funds");
    EXPECT_EQ(extension.DeserializeMessageFromServer(server.SerializeAsString()).Type(),
              typeid(gameLobby::InsufficientFundsError));
    EXPECT_THROW((void)extension.DeserializeMessageFromServer(""), Platform::ArgumentOutOfRangeException);

    const Object tier = MakeObject(gameLobby::MatchmakingTier());
    // This compares addresses: the very object passed in has to come back, not an equal copy.
    EXPECT_EQ(extension.WrapIntoFromClient(tier).get(), tier.AsMessage());
}

}  // namespace
