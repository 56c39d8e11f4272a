/*
 * Tests how message objects are wrapped into client envelopes and unwrapped from server envelopes,
 * for the user protocol and the lobby protocol. Tables map message classes to union members; Wrap
 * picks the member by class, AssignIdToEnvelope numbers the envelope as a separate step, and
 * Unwrap goes by the case the server union has set. Game messages pass through extension hooks
 * given to the constructor, and lobby messages travel inside user envelopes only when the handler
 * also gets a lobby extension. Messages without a place give null or an exception, and the tests
 * pin which.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "net/backend/ObjectExtention.h"
#include "net/backend/VorlinkMessageHandler.h"
#include "net/comm/CommErrors.h"
#include "net/game/PelloranDuvessaExtension.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/util/Exceptions.h"
#include "protocol/user/ContextId.h"
#include "protocol/user/MessageSupport.h"

namespace {

using Orvex::Net::DuvessaMessageHandler;
using Orvex::Net::MessageId;
using Orvex::Net::Object;
using Orvex::Net::UnionMembers;
using Orvex::Net::VorlinkMessageHandler;
using UserEnvelope = ::Vorlink::UserProto::Envelope;
using LobbyEnvelope = ::Duvessa::UserProto::Envelope;
namespace user = vorlink::user_proto;
namespace lobby = duvessa::user_proto;
namespace game = brelmont::vorlink::user_proto;
namespace gameLobby = brelmont::duvessa::user_proto;

// The object keeps the class of T as its type, which is what Wrap uses to find the member.
template <class T>
Object Make(T message) {
    return Object::Make(std::move(message));
}

// Every message-kind member of the union `oneofName` of TUnion has exactly one
// table entry with its field number and class, and the table has nothing else.
template <class TUnion>
void ExpectTableMatchesSchema(const UnionMembers<TUnion>& table, const std::string& oneofName) {
    // The schema's own descriptor is the reference, so a message member added to the union without
    // a table entry fails here.
    const google::protobuf::OneofDescriptor* oneof = TUnion::descriptor()->FindOneofByName(oneofName);
    ASSERT_NE(oneof, nullptr);
    std::size_t messageMembers = 0;
    std::set<std::type_index> types;
    for (int i = 0; i < oneof->field_count(); ++i) {
        const google::protobuf::FieldDescriptor* field = oneof->field(i);
        // Members of other types, such as duvessa_msg with its raw bytes, have no message class to
        // be looked up by and are left out of the table.
        if (field->type() != google::protobuf::FieldDescriptor::TYPE_MESSAGE) continue;
        ++messageMembers;
        SCOPED_TRACE(field->full_name());
        int found = 0;
        for (const auto& member : table.Members()) {
            if (member.fieldNumber != field->number()) continue;
            ++found;
            EXPECT_EQ(member.descriptor, field->message_type());
            // Lookup by class must lead to this very entry; if two members had one class, the
            // lookup would return the wrong entry for one of them.
            EXPECT_EQ(table.Find(member.type), &member);
        }
        EXPECT_EQ(found, 1);
    }
    // The set folds repeated classes into one, so equal counts below mean that no class stands
    // twice and no entry lacks a member in the schema.
    for (const auto& member : table.Members()) types.insert(member.type);
    EXPECT_EQ(table.Members().size(), messageMembers);
    EXPECT_EQ(types.size(), messageMembers) << "each class has one member";
}

TEST(VorlinkMessageHandler, MemberTablesMatchTheSchemas) {
    ExpectTableMatchesSchema(VorlinkMessageHandler::FromClientMembers(), "content");
    ExpectTableMatchesSchema(DuvessaMessageHandler::FromClientMembers(), "content");
    ExpectTableMatchesSchema(PelloranVorlinkExtension::FromClientExtensionMembers(), "content");
}

// ---- wrapping ------------------------------------------------------------------------

TEST(VorlinkMessageHandler, WrapsAMessageIntoTheMemberOfItsClass) {
    VorlinkMessageHandler handler(nullptr);
    user::GetUserProfileRequest profile;
    user::QBX wallet;
    wallet.set_qbx_opaque_data("wallet bytes");
    vorlink::common_proto::Pong pong;
    pong.set_id(9);

    struct Case {
        Object message;
        user::FromClient::ContentCase expected;
    };
    const Case cases[] = {
        {Make(profile), user::FromClient::kGetUserProfileRequest},
        {Make(wallet), user::FromClient::kQbx},
        {Make(pong), user::FromClient::kPong},
        {Make(user::CreateSessionRequest()), user::FromClient::kCreateSessionRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.expected));
        // Wrap only fills the client union. It sets no context id, which is left to
        // AssignIdToEnvelope.
        auto envelope = handler.Wrap(c.message);
        ASSERT_TRUE(envelope && envelope->FromClientUnion());
        const user::FromClient& fromClient = *envelope->FromClientUnion();
        EXPECT_EQ(fromClient.content_case(), c.expected);
        EXPECT_TRUE(fromClient.context_id().empty());
        EXPECT_EQ(envelope->Proto().msg_case(), user::Envelope::MSG_NOT_SET)
            << "the wire form is the serializer's";
    }
    EXPECT_EQ(handler.Wrap(Make(wallet))->FromClientUnion()->qbx().qbx_opaque_data(), "wallet bytes");
    EXPECT_EQ(handler.Wrap(Make(pong))->FromClientUnion()->pong().id(), 9u);
}

// A protobuf message with no member, or an empty object, gives null for the caller to check. An
// object holding something other than a protobuf message, here an int, throws.
TEST(VorlinkMessageHandler, WhatHasNoPlaceIsNotWrapped) {
    VorlinkMessageHandler handler(nullptr);
    EXPECT_EQ(handler.Wrap(Make(user::CreateSessionResponse())), nullptr) << "a server message";
    EXPECT_EQ(handler.Wrap(Make(google::protobuf::BytesValue())), nullptr);
    EXPECT_EQ(handler.Wrap(Make(lobby::LeaveLobbyIntent())), nullptr) << "a lobby message without relay mode";
    EXPECT_EQ(handler.Wrap(Object()), nullptr);
    try {
        (void)handler.Wrap(Object::Make(42));
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Message must be of type IMessage, it's int");
    }
}

TEST(VorlinkMessageHandler, GameMessagesTravelAsTheExtensionUnionInGameSpecific) {
    // The extension supplies a second union: the handler puts the message into its member, encodes
    // that union and stores the bytes as game_opaque_data.
    VorlinkMessageHandler handler(std::make_shared<PelloranVorlinkExtension>());
    game::CollectBotMatchRewardRequest claim;
    claim.set_reward_token("token-1");
    claim.set_character_id("hero");
    claim.set_stamina(80);
    auto envelope = handler.Wrap(Make(claim));
    ASSERT_TRUE(envelope);
    const user::FromClient& fromClient = *envelope->FromClientUnion();
    ASSERT_EQ(fromClient.content_case(), user::FromClient::kGameSpecific);
    const std::string encoded = claim.SerializeAsString();
    // Lengths under 128 take a single byte in protobuf's varint form, which the expected string
    // below counts on.
    ASSERT_LT(encoded.size(), 128u);
    // 0x0A is the tag of field 1 with a length: 1 * 8 + 2 = 10. After it come one length byte and
    // the encoded claim.
    EXPECT_EQ(fromClient.game_specific().game_opaque_data(),
              std::string("\x0A", 1) + static_cast<char>(encoded.size()) + encoded);
    EXPECT_EQ(handler.AssignIdToEnvelope(*envelope), 1u) << "game messages are numbered";

    // RewardClaim comes from the game's namespace but has no member in the extension union. With
    // the extension present that throws, unlike the null that WhatHasNoPlaceIsNotWrapped expects.
    try {
        (void)handler.Wrap(Make(game::RewardClaim()));
        ADD_FAILURE() << "no error";
    } catch (const Platform::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "descriptorOfMessageInEnvelop is null");
    }
}

TEST(VorlinkMessageHandler, RelayModeCarriesLobbyMessagesAsBytesWithoutAnId) {
    // The second argument, the lobby extension, is what turns relay mode on.
    VorlinkMessageHandler handler(std::make_shared<PelloranVorlinkExtension>(),
                                  std::make_shared<PelloranDuvessaExtension>());
    ASSERT_TRUE(handler.RelayDuvessaMessages());
    auto envelope = handler.Wrap(Make(lobby::LeaveLobbyIntent()));
    ASSERT_TRUE(envelope);
    const user::FromClient& fromClient = *envelope->FromClientUnion();
    EXPECT_EQ(fromClient.content_case(), user::FromClient::kDuvessaMsg);
    // An empty message in field 10: the tag is 10 * 8 + 2 = 0x52 and the length is 0. The size 2
    // is given because the text would otherwise end at the zero byte.
    EXPECT_EQ(fromClient.duvessa_msg(), std::string("\x52\x00", 2));
    // Zero means no id. The envelope stays unnumbered, and the next numbered message still gets 1.
    EXPECT_EQ(handler.AssignIdToEnvelope(*envelope), 0u);
    EXPECT_TRUE(fromClient.context_id().empty());
    EXPECT_EQ(handler.GetNextMessageId(), 1u) << "the counter did not move";

    // The game's own lobby extension is no lobby message: it has no place.
    EXPECT_EQ(handler.Wrap(Make(gameLobby::MatchmakingTier())), nullptr);
}

TEST(VorlinkMessageHandler, IdsStartAtOneAsEightLittleEndianBytesAndNeverRepeat) {
    VorlinkMessageHandler handler(nullptr);
    // Wrapping takes no number: ids go out in the order of the AssignIdToEnvelope calls.
    auto first = handler.Wrap(Make(user::GetUserProfileRequest()));
    auto second = handler.Wrap(Make(user::GetUserProfileRequest()));
    EXPECT_EQ(handler.AssignIdToEnvelope(*first), 1u);
    EXPECT_EQ(handler.AssignIdToEnvelope(*second), 2u);
    EXPECT_EQ(first->FromClientUnion()->context_id(), std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
    EXPECT_EQ(second->FromClientUnion()->context_id(), std::string("\x02\x00\x00\x00\x00\x00\x00\x00", 8));
    EXPECT_EQ(handler.GetMessageId(first.get()), 1u);

    handler.SetNextMessageId(0x0102030405060708ULL);
    // The envelope already carried id 1; a second call replaces it with the value just set.
    EXPECT_EQ(handler.AssignIdToEnvelope(*first), 0x0102030405060708ULL);
    // Lowest byte first: 0x08 leads and 0x01 ends the eight bytes, so a swapped order cannot pass.
    EXPECT_EQ(first->FromClientUnion()->context_id(), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));

    // Sends on several threads at once still get distinct ids.
    handler.SetNextMessageId(1);
    std::vector<std::vector<MessageId>> ids(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < ids.size(); ++t) {
        // Each thread appends only to its own inner list, and the outer vector is not resized
        // while they run, so the lists need no lock. The handler's counter is what they compete
        // for.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                auto envelope = handler.Wrap(Make(user::GetUserProfileRequest()));
                ids[t].push_back(handler.AssignIdToEnvelope(*envelope));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<MessageId> all;
    for (const auto& list : ids) all.insert(list.begin(), list.end());
    // 4 * 500 calls must give 2000 different ids. With 1 as the lowest and 2000 as the highest
    // there is no gap either.
    EXPECT_EQ(all.size(), 2000u);
    EXPECT_EQ(*all.begin(), 1u);
    EXPECT_EQ(*all.rbegin(), 2000u);
}

TEST(VorlinkMessageHandler, ReadsTheServerUnionsContextId) {
    VorlinkMessageHandler handler(nullptr);
    struct Case {
        std::string idBytes;
        MessageId expected;
    };
    // Fewer than eight bytes make no id, and bytes after the eighth are ignored: the id 9 followed
    // by more text still reads as 9. The result 0 is free to mean no id, since numbering starts at
    // 1.
    const Case cases[] = {
        {"", 0},
        {::Vorlink::UserProto::ContextIdToBytes(7), 7},
        {std::string("\x01\x02\x03", 3), 0},  // malformed: no number
        {::Vorlink::UserProto::ContextIdToBytes(9) + "extra", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        UserEnvelope envelope;
        auto server = std::make_shared<user::FromServer>();
        server->set_client_context_id(c.idBytes);
        envelope.SetFromServerMsg(server);
        EXPECT_EQ(handler.GetMessageId(&envelope), c.expected);
    }
    // A missing envelope and an envelope without a union are both answered with 0, not an error.
    EXPECT_EQ(handler.GetMessageId(nullptr), 0u);
    const UserEnvelope empty;
    EXPECT_EQ(handler.GetMessageId(&empty), 0u);
}

// ---- unwrapping ----------------------------------------------------------------------

UserEnvelope Received(user::FromServer server) {
    UserEnvelope envelope;
    envelope.SetFromServerMsg(std::make_shared<user::FromServer>(std::move(server)));
    return envelope;
}

// What the handler unwraps from an envelope holding `server` (the result
// shares the union, so the envelope may go).
Object UnwrapFrom(VorlinkMessageHandler& handler, user::FromServer server) {
    const UserEnvelope envelope = Received(std::move(server));
    return handler.Unwrap(&envelope);
}

TEST(VorlinkMessageHandler, UnwrapsTheMemberOfTheServerUnionsCase) {
    VorlinkMessageHandler handler(std::make_shared<PelloranVorlinkExtension>());
    user::FromServer error;
    error.mutable_connection_error()->set_reason(user::ConnectionError_Reason_PING_TIMEOUT);
    user::FromServer offline;
    offline.mutable_server_going_offline();
    user::FromServer wallet;
    wallet.mutable_qbx()->set_qbx_opaque_data("w");
    user::FromServer prizeRoad;
    prizeRoad.mutable_prize_road()->set_prize_road_opaque_data("p");
    user::FromServer leaderboards;
    leaderboards.mutable_leaderboards_passed_info_update();

    struct Case {
        user::FromServer server;
        std::type_index type;
    };
    const Case cases[] = {
        {error, typeid(user::ConnectionError)},
        {offline, typeid(user::ServerGoingOffline)},
        {wallet, typeid(user::QBX)},
        {prizeRoad, typeid(user::PrizeRoad)},
        {leaderboards, typeid(user::LeaderboardsPassedInfoUpdate)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.name());
        const UserEnvelope envelope = Received(c.server);
        const Object inner = handler.Unwrap(&envelope);
        EXPECT_EQ(inner.Type(), c.type);
    }
    const UserEnvelope envelope = Received(error);
    const Object inner = handler.Unwrap(&envelope);
    EXPECT_EQ(inner.Get<google::protobuf::Message>(), &envelope.FromServerUnion()->connection_error())
        << "the member itself, not a copy";
    EXPECT_EQ(inner.Get<user::ConnectionError>()->reason(), user::ConnectionError_Reason_PING_TIMEOUT);

    // Null and an envelope with only a client union give an empty object, while a server union
    // without content throws, as AnEmptyServerUnionIsAnError shows.
    EXPECT_FALSE(handler.Unwrap(nullptr));
    UserEnvelope clientOnly;
    clientOnly.SetFromClientMsg(std::make_shared<user::FromClient>());
    EXPECT_FALSE(handler.Unwrap(&clientOnly));
}

TEST(VorlinkMessageHandler, GameSpecificIsDecodedByTheGameHook) {
    // The server's game message is packed twice: first as a member of the extension union, then as
    // opaque bytes in the user union. Unwrap returns the inner member, so the result has the
    // game's class and not the carrier's.
    game::FromServerExtension extension;
    extension.mutable_collect_bot_match_reward_response();
    user::FromServer server;
    server.mutable_game_specific()->set_game_opaque_data(extension.SerializeAsString());
    const UserEnvelope envelope = Received(server);

    VorlinkMessageHandler withHook(std::make_shared<PelloranVorlinkExtension>());
    EXPECT_EQ(withHook.Unwrap(&envelope).Type(), typeid(game::CollectBotMatchRewardResponse));
    VorlinkMessageHandler withoutHook(nullptr);
    EXPECT_THROW((void)withoutHook.Unwrap(&envelope), Platform::ArgumentOutOfRangeException);
}

TEST(VorlinkMessageHandler, RelayedLobbyMessagesAreUnwrappedByTheLobbyHandler) {
    VorlinkMessageHandler relay(std::make_shared<PelloranVorlinkExtension>(),
                                std::make_shared<PelloranDuvessaExtension>());
    VorlinkMessageHandler direct(std::make_shared<PelloranVorlinkExtension>());

    lobby::FromServer update;
    update.mutable_lobby_update();
    user::FromServer carried;
    carried.set_duvessa_msg(update.SerializeAsString());
    EXPECT_EQ(UnwrapFrom(relay, carried).Type(), typeid(lobby::LobbyUpdate));
    EXPECT_THROW((void)UnwrapFrom(direct, carried), Platform::ArgumentOutOfRangeException);

    // The lobby's own game_specific goes to the lobby's game hook.
    gameLobby::FromServer grant;
    grant.mutable_play_with_bot()->set_reward_token("reward");
    lobby::FromServer withGrant;
    withGrant.mutable_game_specific()->set_game_opaque_data(grant.SerializeAsString());
    carried.set_duvessa_msg(withGrant.SerializeAsString());
    const Object inner = UnwrapFrom(relay, carried);
    ASSERT_EQ(inner.Type(), typeid(gameLobby::PlayWithBot));
    EXPECT_EQ(inner.Get<gameLobby::PlayWithBot>()->reward_token(), "reward");

    // Both bytes have the continuation bit set, so the input ends inside the first tag and cannot
    // be parsed.
    carried.set_duvessa_msg("\xFF\xFF");
    EXPECT_THROW((void)UnwrapFrom(relay, carried), std::runtime_error);
}

TEST(VorlinkMessageHandler, AnEmptyServerUnionIsAnError) {
    VorlinkMessageHandler handler(nullptr);
    user::FromServer unknownField;
    // The tag is 0x20 + 6 * 128 = 800, which is field 100 with wire type 0. Parsing these bytes
    // selects no case, so this union counts as empty like the first.
    unknownField.ParseFromString(std::string("\xA0\x06\x01", 3));  // field 100 as a varint: not the member
    for (const user::FromServer& server : {user::FromServer(), unknownField}) {
        try {
            (void)UnwrapFrom(handler, server);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Empty Message From Server");
        }
    }
    DuvessaMessageHandler lobbyHandler(nullptr);
    LobbyEnvelope lobbyEnvelope;
    lobbyEnvelope.SetFromServerMsg(std::make_shared<lobby::FromServer>());
    EXPECT_THROW((void)lobbyHandler.Unwrap(&lobbyEnvelope), std::runtime_error);
}

TEST(ObjectExtention, NamesAMessageByItsSnakeCaseNamespaceAndClass) {
    EXPECT_EQ(Orvex::Net::ObjectExtention::GetFullyQualified(user::GetUserProfileRequest()),
              "vorlink.user_proto.GetUserProfileRequest");
    // A class nested in a message is qualified by that message's name in snake case and the word
    // types: NetworkEndpoint::HostAndPort becomes network_endpoint.types.HostAndPort.
    EXPECT_EQ(
        Orvex::Net::ObjectExtention::GetFullyQualified(vorlink::common_proto::NetworkEndpoint::HostAndPort()),
        "vorlink.common_proto.network_endpoint.types.HostAndPort");
}

TEST(DuvessaMessageHandler, GivesNoIdsAndHasNoCounter) {
    DuvessaMessageHandler handler(nullptr);
    auto envelope = handler.Wrap(Make(lobby::LeaveLobbyIntent()));
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->FromClientUnion()->content_case(), lobby::FromClient::kLeaveLobby);
    // Asking for an id is allowed and gives 0, which means none; only touching the counter throws.
    EXPECT_EQ(handler.AssignIdToEnvelope(*envelope), 0u);
    EXPECT_EQ(handler.GetMessageId(envelope.get()), 0u);
    EXPECT_THROW(handler.SetNextMessageId(3), Orvex::Net::NotImplementedException);
    EXPECT_THROW((void)handler.GetNextMessageId(), Orvex::Net::NotImplementedException);

    // A game lobby message goes through the hook and leaves the lobby union empty.
    DuvessaMessageHandler withHook(std::make_shared<PelloranDuvessaExtension>());
    // The result is an envelope and not null, so an empty lobby union is no sign that wrapping
    // failed.
    auto gameMessage = withHook.Wrap(Make(gameLobby::MatchmakingTier()));
    ASSERT_TRUE(gameMessage);
    EXPECT_EQ(gameMessage->FromClientUnion()->content_case(), lobby::FromClient::CONTENT_NOT_SET);
}

}  // namespace
