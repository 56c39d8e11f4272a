/*
 * Pins down the exact bytes of the lobby, publisher, room, game-extension and core-services
 * protobuf messages. The table of worked examples pairs a message built in code with its expected
 * bytes and sometimes a check on its fields, and one test hands the rows to the shared helper. A
 * second table starts from bytes a canonical encoder would not produce and gives the form they
 * must re-encode to. The remaining tests call Protocol's Encode, Decode, EncodedSize and Equals
 * directly, for unknown fields, negative zero, clearing of union members, and equality. Three
 * strings for tier "t1" are built from one another and reused by the first rows, so their order of
 * definition matters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "brelmont_network_protocol_extensions/src/brelmont_gameplay_user.pb.h"
#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "duvessa_publisher.pb.h"
#include "duvessa_user.pb.h"
#include "protocol/user/MessageSupport.h"
#include "support/HexBytes.h"
#include "support/WireCases.h"
#include "tessel_configuration.pb.h"
#include "tessel_ostrel.pb.h"
#include "tessel_plinth.pb.h"
#include "tessel_protobuf_comm.pb.h"
#include "tessel_protobuf_packer.pb.h"
#include "tessel_rtt.pb.h"
#include "tessel_user_auth.pb.h"
#include "tessel_user_kv.pb.h"
#include "vorlink_user.pb.h"

namespace {

namespace lobby = ::duvessa::user_proto;
namespace publisher = ::duvessa::publisher_proto;
namespace gameExt = ::brelmont::vorlink::user_proto;
namespace lobbyExt = ::brelmont::duvessa::user_proto;
namespace room = ::brelmont::gameplay::user_proto;
namespace packer = ::tessel::packer_proto;
namespace comm = ::tessel::comm_proto;
namespace rtt = ::tessel::rtt_proto;
namespace kv = ::tessel::user::kv_proto;
namespace auth = ::tessel::user::auth_proto;
namespace user = ::vorlink::user_proto;

using google::protobuf::Message;
using ProtocolTest::Hex;
using ProtocolTest::ToHex;

using ProtocolTest::Build;
using ProtocolTest::Check;
using ProtocolTest::DecodeCase;
using ProtocolTest::WireCase;

// The game's matchmaking group for tier "t1", and the lobby messages around it.
const std::string TierT1 = Hex("0A 02 74 31");
// Two length-delimited layers go round the four tier bytes: 0A 04 makes six bytes, and 0A 06 makes
// eight. The prefixes are written by hand, so a longer tier id would need both lengths changed.
// Strings at namespace scope in one source file are initialised in the order they are defined, so
// TierT1 must stay above this line.
const std::string EnterT1 = Hex("0A 06 0A 04") + TierT1;
// Tag 22 is field 4 with a length-delimited payload (4 * 8 + 2 = 34 = 0x22), and 08 is the size of
// EnterT1. The result is ten bytes long, which is the 0A length in the row that relays it.
const std::string LobbyClientEnterT1 = Hex("22 08") + EnterT1;

// A row holds a name used to tell it apart, the built message, its expected bytes and, where the
// bytes alone leave something unsaid, a check on the message. Expected bytes list fields in
// ascending field number, whatever order the setters run in.
const std::vector<WireCase>& LobbyWireCases() {
    // Built on the first call and kept for the rest of the run. That call comes from a test body,
    // so the namespace-scope strings used by the rows are already initialised by then.
    static const std::vector<WireCase> cases = {
        // Lobby entry: the game's request for tier t1, layer by layer.
        {"matchmaking tier t1", Build<lobbyExt::MatchmakingTier>([](auto& m) { m.set_tier_id("t1"); }),
         TierT1},
        {"way in through matchmaking",
         Build<lobby::EnterLobbyRequest::IntoMatchmaking>([](auto& m) { m.set_group(TierT1); }),
         Hex("0A 04") + TierT1},
        {"entry request",
         Build<lobby::EnterLobbyRequest>([](auto& m) { m.mutable_matchmaking()->set_group(TierT1); }),
         EnterT1},
        {"entry request as case 4 of the lobby's client union", Build<lobby::FromClient>([](auto& m) {
             // Calling mutable_ on the request selects that union case, and the nested call
             // selects the way in. The group is a string of already encoded bytes, so the tier
             // message inside it is not parsed at this level.
             m.mutable_enter_lobby_request()->mutable_matchmaking()->set_group(TierT1);
         }),
         LobbyClientEnterT1},
        {"relayed in field 102 of the user service's client union, without context id",
         Build<user::FromClient>([](auto& m) { m.set_duvessa_msg(LobbyClientEnterT1); }),
         Hex("B2 06 0A") + LobbyClientEnterT1, Check<user::FromClient>([](const user::FromClient& m) {
             // The tag for field 102 needs two bytes: 102 * 8 + 2 = 818, whose low seven bits give
             // B2 with the continuation bit and whose remaining bits give 06.
             EXPECT_EQ(m.content_case(), user::FromClient::kDuvessaMsg);
             // An empty context id leaves no bytes behind, so it can be told from a filled one
             // only through the accessor.
             EXPECT_TRUE(m.context_id().empty());
         })},
        {"entry request with no way in", Build<lobby::EnterLobbyRequest>(), "",
         Check<lobby::EnterLobbyRequest>([](const lobby::EnterLobbyRequest& m) {
             // A union with no case chosen encodes to nothing, and the empty input is still a
             // valid message. The case enum is what shows that no way in was picked.
             EXPECT_EQ(m.into_case(), lobby::EnterLobbyRequest::INTO_NOT_SET);
         })},
        {"entry response: member 7, matchmaking lobby with an empty group",
         Build<lobby::EnterLobbyResponse>([](auto& m) {
             // The member id is a fixed 32-bit field: tag 0D, then four little-endian bytes, so 7
             // becomes 07 00 00 00 and not a one-byte varint.
             m.set_your_member_id(7);
             // Asking for the mutable member is enough to select the case, even with nothing set
             // in it. It is written as 52 00, field 10 with length zero.
             m.mutable_matchmaking();
         }),
         Hex("0D 07 00 00 00 52 00"),
         Check<lobby::EnterLobbyResponse>([](const lobby::EnterLobbyResponse& m) {
             // The lobby kind must survive although its payload is empty, because the 52 00 record
             // is its sole trace.
             EXPECT_EQ(m.where_case(), lobby::EnterLobbyResponse::kMatchmaking);
             // Message fields have presence of their own, so absent constraints differ from
             // constraints that are there but empty. The next row is the other half of this pair.
             EXPECT_FALSE(m.has_countdown_constraints());
         })},
        {"the same response with empty countdown constraints", Build<lobby::EnterLobbyResponse>([](auto& m) {
             m.set_your_member_id(7);
             // This field lies outside the union, so selecting matchmaking afterwards does not
             // clear it. It adds 12 00 between the member id and the lobby kind, because field 2
             // sorts before field 10.
             m.mutable_countdown_constraints();
             m.mutable_matchmaking();
         }),
         Hex("0D 07 00 00 00 12 00 52 00")},
        {"entry response for a custom lobby", Build<lobby::EnterLobbyResponse>([](auto& m) {
             // The second call to mutable_custom returns the same submessage, so both values end
             // up in one record: three bytes for the id and three for the setup make the length
             // 06. The member id stays zero and is left out.
             m.mutable_custom()->set_lobby_id("L");
             m.mutable_custom()->set_gameplay_setup(Hex("01"));
         }),
         Hex("5A 06 0A 01 4C 12 01 01")},

        // Lobby updates and outcome.
        {"member 258 left",
         Build<lobby::LobbyUpdate>([](auto& m) { m.mutable_member_left()->set_member_id(258); }),
         Hex("12 05 0D 02 01 00 00")},
        {"countdown cancelled", Build<lobby::LobbyUpdate>([](auto& m) { m.mutable_countdown_canceled(); }),
         Hex("32 00")},
        {"empty gameplay setup update",
         Build<lobby::LobbyUpdate>([](auto& m) { m.set_custom_lobby_gameplay_setup_updated(""); }),
         Hex("42 00"), Check<lobby::LobbyUpdate>([](const lobby::LobbyUpdate& m) {
             // A union member is written even when its value is empty, hence 42 00. Without that
             // record the receiver could not tell an emptied setup from an update with no case.
             EXPECT_EQ(m.value_case(), lobby::LobbyUpdate::kCustomLobbyGameplaySetupUpdated);
             EXPECT_EQ(m.custom_lobby_gameplay_setup_updated(), "");
         })},
        {"team assignment of member 1", Build<lobby::LobbyUpdate>([](auto& m) {
             // The fixed-width id takes five bytes with its tag and the team three, which gives
             // the length 08.
             m.mutable_team_assignment()->set_member_id(1);
             m.mutable_team_assignment()->set_team("a");
         }),
         Hex("1A 08 0D 01 00 00 00 12 01 61")},
        {"countdown of 1.5, 0 and 2.0: the zero is not written",
         Build<lobby::LobbyCountdownStart>([](auto& m) {
             // 1.5 as a 32-bit float is 0x3FC00000, written low byte first as 00 00 C0 3F after
             // tag 0D.
             m.set_unlocked_ui_duration(1.5F);
             // A plain number equal to its default is skipped, so tag 15 for field 2 is missing
             // from the expected bytes and the output goes straight from 0D to 1D. A reader gets
             // zero back for the missing field.
             m.set_uncommitted_duration(0.0F);
             m.set_committed_duration(2.0F);
         }),
         Hex("0D 00 00 C0 3F 1D 00 00 00 40")},
        {"gameplay match in room 258 without endpoint",
         Build<lobby::GameplayMatchInfo>([](auto& m) { m.set_room_publication_id(258); }),
         Hex("11 02 01 00 00 00 00 00 00"),
         Check<lobby::GameplayMatchInfo>(
             [](const lobby::GameplayMatchInfo& m) { EXPECT_FALSE(m.has_server_endpoint()); })},
        {"gameplay match on host h, port 7", Build<lobby::GameplayMatchInfo>([](auto& m) {
             // Lengths build up from the inside: host 0A 01 68 and port 10 07 are five bytes, the
             // host-and-port record makes seven, and the endpoint's own tag and length go round
             // that. The room id is zero here and so is not written.
             m.mutable_server_endpoint()->mutable_host_and_port()->set_host("h");
             m.mutable_server_endpoint()->mutable_host_and_port()->set_port(7);
         }),
         Hex("0A 07 0A 05 0A 01 68 10 07")},
        {"lobbying ended by leaving",
         Build<lobby::LobbyingFinished>([](auto& m) { m.mutable_leave_lobby(); }), Hex("12 00"),
         Check<lobby::LobbyingFinished>([](const lobby::LobbyingFinished& m) {
             // An empty submessage still counts as the chosen outcome, and choosing it leaves the
             // other outcome unset. Both sides are checked because the two share one union.
             EXPECT_TRUE(m.has_leave_lobby());
             EXPECT_FALSE(m.has_join_gameplay());
         })},

        // Lobby unions, session, chat, intents and errors.
        {"empty game-specific case under two tag bytes",
         Build<lobby::FromServer>([](auto& m) { m.mutable_game_specific(); }), Hex("A2 06 00")},
        {"play-with-bot grant in the lobby's game-specific case", Build<lobby::FromServer>([](auto& m) {
             // The extension is a message of its own, encoded separately and then carried as a
             // byte string. Its two one-letter texts take six bytes, the grant's header makes
             // eight, the opaque-data header makes ten (0A), and A2 06 is the two-byte tag of
             // field 100.
             lobbyExt::FromServer extension;
             extension.mutable_play_with_bot()->set_qbx_opaque_data("q");
             extension.mutable_play_with_bot()->set_reward_token("t");
             // The extension must be complete before this line, since the bytes are taken at the
             // moment of the call and later changes to it would not reach the outer message.
             m.mutable_game_specific()->set_game_opaque_data(Protocol::Encode(extension));
         }),
         Hex("A2 06 0A 0A 08 0A 06 0A 01 71 12 01 74"),
         Check<lobby::FromServer>([](const lobby::FromServer& m) {
             // Decoding the outer message leaves the extension as bytes, so reading the grant
             // takes a second decode with the extension's own type.
             auto extension = Protocol::Decode<lobbyExt::FromServer>(m.game_specific().game_opaque_data());
             // Stops this check before an empty optional is dereferenced. The assertion returns
             // from the lambda, not from the test that runs it.
             ASSERT_TRUE(extension.has_value());
             EXPECT_EQ(extension->play_with_bot().reward_token(), "t");
         })},
        {"leave intent", Build<lobby::FromClient>([](auto& m) { m.mutable_leave_lobby(); }), Hex("52 00")},
        {"server chat announcement",
         Build<lobby::FromServer>([](auto& m) { m.mutable_server_chat_announcement()->set_text("hi"); }),
         Hex("4A 04 0A 02 68 69")},
        {"chat from member 1", Build<lobby::LobbyChatMessage>([](auto& m) {
             // Member 1 is again fixed width, while the text sits in a nested message: 0A 02 68 69
             // is four bytes, hence 12 04.
             m.set_member_id(1);
             m.mutable_chat_message()->set_text("hi");
         }),
         Hex("0D 01 00 00 00 12 04 0A 02 68 69")},
        {"kick member 258", Build<lobby::KickLobbyMemberIntent>([](auto& m) { m.set_member_id(258); }),
         Hex("0D 02 01 00 00")},
        {"client-generated handle replaces the signature; properties stay",
         Build<lobby::CreateSessionRequest>([](auto& m) {
             // The properties are not part of the handle union, so they stay when the handle
             // changes and are written first as field 1.
             m.set_user_properties("p");
             m.set_user_properties_signature("s");
             // The signature and this handle share a union, so setting the second drops the first.
             // Swapping these two setters would leave the signature selected and change the
             // expected bytes from field 12 (62) to field 10 (52).
             m.set_client_generated("c");
         }),
         Hex("0A 01 70 62 01 63"),
         Check<lobby::CreateSessionRequest>([](const lobby::CreateSessionRequest& m) {
             EXPECT_EQ(m.user_handle_source_case(), lobby::CreateSessionRequest::kClientGenerated);
             // Reading a member that is not selected gives its default, here an empty string,
             // without changing the selection.
             EXPECT_EQ(m.user_properties_signature(), "");
         })},
        {"session request with the signature only",
         Build<lobby::CreateSessionRequest>([](auto& m) { m.set_user_properties_signature("s"); }),
         Hex("52 01 73")},
        {"session answer in the server union",
         Build<lobby::FromServer>([](auto& m) { m.mutable_create_session_response(); }), Hex("22 00")},
        {"lobby connection error UNAUTHORIZED_LOBBY", Build<lobby::ConnectionError>([](auto& m) {
             // The enum goes out as a varint, and 11 is hexadecimal for number 17.
             m.set_reason(lobby::ConnectionError::UNAUTHORIZED_LOBBY);
         }),
         Hex("08 11")},
        {"lobby envelope with empty uncompressed bytes",
         Build<lobby::Envelope>([](auto& m) { m.set_uncompressed(""); }), Hex("0A 00")},

        // The lobby's game extension.
        {"matchmaking tier with an empty id", Build<lobbyExt::MatchmakingTier>(), ""},
        {"matchmaking tier gold", Build<lobbyExt::MatchmakingTier>([](auto& m) { m.set_tier_id("gold"); }),
         Hex("0A 04 67 6F 6C 64")},
        {"empty play-with-bot grant", Build<lobbyExt::FromServer>([](auto& m) { m.mutable_play_with_bot(); }),
         Hex("0A 00"), Check<lobbyExt::FromServer>([](const lobbyExt::FromServer& m) {
             // The empty grant is found again from 0A 00 alone: the record carries no data but
             // does name the case.
             EXPECT_EQ(m.content_case(), lobbyExt::FromServer::kPlayWithBot);
             // The grant's own fields were not on the wire, so they read as defaults.
             EXPECT_EQ(m.play_with_bot().reward_token(), "");
         })},
        {"insufficient funds", Build<lobbyExt::FromServer>([](auto& m) {
             // The error is a message with one text field: 0A 01 71 is three bytes, wrapped as
             // field 2 with 12 03.
             m.mutable_insufficient_funds_error()->set_qbx_opaque_data("q");
         }),
         Hex("12 03 0A 01 71")},
        {"extension union with no case", Build<lobbyExt::FromServer>(), "",
         Check<lobbyExt::FromServer>([](const lobbyExt::FromServer& m) {
             // Zero bytes decode to a union without a case, which a reader has to handle
             // separately from an empty case such as 0A 00.
             EXPECT_EQ(m.content_case(), lobbyExt::FromServer::CONTENT_NOT_SET);
         })},
        {"level -1 takes ten varint bytes", Build<lobbyExt::UserProperties>([](auto& m) { m.set_level(-1); }),
         Hex("08 FF FF FF FF FF FF FF FF FF 01")},

        // The publisher protocol.
        {"room match from an empty matchmaking context",
         Build<publisher::RoomMatchProperties>([](auto& m) { m.mutable_matchmaking(); }), Hex("52 00"),
         Check<publisher::RoomMatchProperties>([](const publisher::RoomMatchProperties& m) {
             // The case enum's values are the field numbers, so comparing with 10 pins the number
             // itself: 10 * 8 + 2 = 82 = 0x52, the tag in the expected bytes.
             EXPECT_EQ(static_cast<int>(m.lobby_context_case()), 10);
         })},
        {"room match from an empty custom context",
         Build<publisher::RoomMatchProperties>([](auto& m) { m.mutable_custom(); }), Hex("5A 00"),
         Check<publisher::RoomMatchProperties>([](const publisher::RoomMatchProperties& m) {
             // The same check for the custom context: field 11 gives 11 * 8 + 2 = 90 = 0x5A.
             // Swapping the two numbers in the schema would fail both rows.
             EXPECT_EQ(static_cast<int>(m.lobby_context_case()), 11);
         })},
        {"lobby members in list order, after the ids, before the context",
         Build<publisher::RoomMatchProperties>([](auto& m) {
             // Set first on purpose: the context is field 10 and still comes last in the bytes,
             // which shows that field number decides the order and not the sequence of calls.
             m.mutable_matchmaking();
             m.set_match_id("m");
             m.set_rematch_id("r");
             m.add_lobby_members()->set_info("i");
             // An empty list element is written as 1A 00 and not skipped. Dropping it would change
             // the number of members the reader sees and shift those that follow.
             m.add_lobby_members();
         }),
         Hex("0A 01 6D 12 01 72 1A 03 12 01 69 1A 00 52 00"),
         Check<publisher::RoomMatchProperties>([](const publisher::RoomMatchProperties& m) {
             // The size has to hold before the elements are indexed, so this one is an assertion
             // that ends the check.
             ASSERT_EQ(m.lobby_members_size(), 2);
             EXPECT_EQ(m.lobby_members(0).info(), "i");
             EXPECT_EQ(m.lobby_members(1).info(), "");
         })},
        {"member with a user-id handle", Build<publisher::RoomMatchProperties::LobbyMember>([](auto& m) {
             // The user id sits in a nested handle, 0A 01 75, wrapped as 0A 03. The team is field
             // 3 and follows with tag 1A.
             m.mutable_user_handle()->set_user_id("u");
             m.set_team("t");
         }),
         Hex("0A 03 0A 01 75 1A 01 74")},
        {"withdrawn publication 258",
         Build<publisher::RoomUnpublication>([](auto& m) { m.set_publication_id(258); }),
         Hex("09 02 01 00 00 00 00 00 00")},
        {"withdrawn publication 0", Build<publisher::RoomUnpublication>(), ""},
        {"withdrawn publication 2^63",
         Build<publisher::RoomUnpublication>([](auto& m) { m.set_publication_id(std::uint64_t{1} << 63); }),
         Hex("09 00 00 00 00 00 00 00 80"),
         Check<publisher::RoomUnpublication>([](const publisher::RoomUnpublication& m) {
             // Only the top bit is set, which the little-endian form puts in the last byte as 80.
             // The value must come back as a large unsigned number, neither cut to 32 bits nor
             // turned negative.
             EXPECT_EQ(m.publication_id(), std::uint64_t{1} << 63);
         })},
        {"publication with a least delay of 1.5",
         Build<publisher::RoomPublicationIntent>([](auto& m) { m.set_min_delay_before_match(1.5F); }),
         Hex("1D 00 00 C0 3F")},
        {"publication with a NaN delay", Build<publisher::RoomPublicationIntent>([](auto& m) {
             // A NaN is not equal to zero, so it is written like other non-default values. This
             // quiet NaN has the bits 0x7FC00000, which go out as 00 00 C0 7F.
             m.set_min_delay_before_match(std::numeric_limits<float>::quiet_NaN());
         }),
         Hex("1D 00 00 C0 7F"),
         Check<publisher::RoomPublicationIntent>([](const publisher::RoomPublicationIntent& m) {
             // Compares bit patterns because a NaN is unequal to itself, so an equality check on
             // the floats would fail even after a perfect round trip.
             EXPECT_EQ(std::bit_cast<std::uint32_t>(m.min_delay_before_match()), 0x7FC00000U);
         })},
        {"publication 1 in room group g", Build<publisher::RoomPublicationIntent>([](auto& m) {
             // The id is a fixed 64-bit field: tag 09 and eight bytes even for the value 1. The
             // group follows as field 2.
             m.set_publication_id(1);
             m.set_room_group("g");
         }),
         Hex("09 01 00 00 00 00 00 00 00 12 01 67")},
        {"lobby for hackers", Build<publisher::RoomMatchProperties::MatchmakingLobbyContext>([](auto& m) {
             // A true flag costs two bytes. The next row shows that false costs none, so a reader
             // cannot tell "false" from "not given".
             m.set_for_hackers(true);
         }),
         Hex("10 01")},
        {"lobby not for hackers", Build<publisher::RoomMatchProperties::MatchmakingLobbyContext>(), ""},
        {"publisher envelope with empty uncompressed bytes",
         Build<publisher::Envelope>([](auto& m) { m.set_uncompressed(""); }), Hex("0A 00"),
         Check<publisher::Envelope>([](const publisher::Envelope& m) {
             // An empty payload still selects the case, so the envelope is 0A 00 and is not
             // mistaken for one that carries nothing.
             EXPECT_EQ(m.msg_case(), publisher::Envelope::kUncompressed);
         })},
        {"publisher envelope with no case", Build<publisher::Envelope>(), "",
         Check<publisher::Envelope>([](const publisher::Envelope& m) {
             // The counterpart of the row above: no bytes means no case, not an empty uncompressed
             // payload.
             EXPECT_EQ(m.msg_case(), publisher::Envelope::MSG_NOT_SET);
         })},
        {"handle with an empty user id", Build<publisher::UserHandle>([](auto& m) { m.set_user_id(""); }),
         Hex("0A 00")},
        {"handle with empty client-generated bytes",
         Build<publisher::UserHandle>([](auto& m) { m.set_client_generated(""); }), Hex("12 00")},
        {"publisher session request", Build<publisher::CreateSessionRequest>([](auto& m) {
             // Both parts are nested messages: the url is field 2 of the endpoint, giving 12 01 75
             // inside 12 03, and the latitude is a float, giving 0D and four bytes inside 1A 05.
             m.mutable_gameplay_server_endpoint()->set_url("u");
             m.mutable_gameplay_server_location()->set_latitude(1.5F);
         }),
         Hex("12 03 12 01 75 1A 05 0D 00 00 C0 3F")},
        {"rematch token from a custom lobby",
         Build<publisher::RematchToken>([](auto& m) { m.mutable_custom_lobby()->set_preferred_team("t"); }),
         Hex("12 03 2A 01 74")},
        {"publisher unions: ping is case 1, publication case 4, match case 5",
         Build<publisher::FromClient>([](auto& m) { m.mutable_ping(); }), Hex("0A 00")},
        {"room publication in the publisher's union",
         Build<publisher::FromClient>([](auto& m) { m.mutable_publish_room(); }), Hex("22 00")},
        {"room match in the lobby service's union",
         Build<publisher::FromServer>([](auto& m) { m.mutable_room_matched(); }), Hex("2A 00")},

        // The user service's game extension.
        {"claim of a won match carries no outcome", Build<gameExt::CollectBotMatchRewardRequest>([](auto& m) {
             m.set_reward_token("t");
             // WIN is the enum's zero value, so this setter leaves no trace and the bytes hold the
             // token alone. A claim that never set an outcome encodes the same way and reads back
             // as a win.
             m.set_outcome(gameExt::WIN);
         }),
         Hex("0A 01 74")},
        {"claim of a drawn match", Build<gameExt::CollectBotMatchRewardRequest>([](auto& m) {
             m.set_reward_token("t");
             // DRAW has number 3, which is not the default, so the outcome appears as 10 03.
             m.set_outcome(gameExt::DRAW);
         }),
         Hex("0A 01 74 10 03")},
        {"abilities: the local player's first, then the bot's",
         Build<gameExt::CollectBotMatchRewardRequest>([](auto& m) {
             // No performer is set, so it keeps the zero value USER and is not written. The entry
             // is just 12 01 61, three bytes long.
             m.add_used_abilities()->set_ability("a");
             auto* bot = m.add_used_abilities();
             // BOT is number 1 and is written as 08 01, which makes this entry two bytes longer
             // than the player's. The performer is field 1, so it comes before the ability.
             bot->set_performer(gameExt::MatchAbilityInfo::BOT);
             bot->set_ability("b");
         }),
         Hex("22 03 12 01 61 22 05 08 01 12 01 62"),
         Check<gameExt::CollectBotMatchRewardRequest>([](const gameExt::CollectBotMatchRewardRequest& m) {
             ASSERT_EQ(m.used_abilities_size(), 2);
             // The performer of the first entry was missing from the bytes and has to be read as
             // USER.
             EXPECT_EQ(m.used_abilities(0).performer(), gameExt::MatchAbilityInfo::USER);
             EXPECT_EQ(m.used_abilities(1).performer(), gameExt::MatchAbilityInfo::BOT);
         })},
        {"the last fields of a claim", Build<gameExt::CollectBotMatchRewardRequest>([](auto& m) {
             // Fields 12 to 15 give the tags 62, 68, 70 and 78. Number 15 is the last that fits a
             // one-byte tag. The empty details element is kept as 62 00.
             m.add_opponent_consumable_details();
             m.set_player_rating(1);
             m.set_bot_rating_physical(2);
             m.set_bot_rating_visual(3);
         }),
         Hex("62 00 68 01 70 02 78 03")},
        {"marker consumable of break -1",
         Build<gameExt::ConsumableDetails>([](auto& m) { m.set_break_(-1); }),
         Hex("08 FF FF FF FF FF FF FF FF FF 01")},
        {"the user's ability entry with nothing else", Build<gameExt::MatchAbilityInfo>(), ""},
        {"client extension holding an empty claim",
         Build<gameExt::FromClientExtension>([](auto& m) { m.mutable_collect_bot_match_reward_request(); }),
         Hex("0A 00")},
        {"client extension with no case", Build<gameExt::FromClientExtension>(), ""},
        {"retry for SERVICE_UNAVAILABLE",
         Build<gameExt::CollectBotMatchRewardResponse>([](auto& m) { m.mutable_retry(); }), Hex("12 00"),
         Check<gameExt::CollectBotMatchRewardResponse>([](const gameExt::CollectBotMatchRewardResponse& m) {
             // An empty retry is a selected result, so 12 00 must not be read as an answer without
             // a result.
             EXPECT_EQ(m.result_case(), gameExt::CollectBotMatchRewardResponse::kRetry);
             // The zero value of the reason is SERVICE_UNAVAILABLE, so it is what an empty retry
             // means. The next row sets reason 1 and takes two more bytes for it.
             EXPECT_EQ(m.retry().reason(),
                       gameExt::CollectBotMatchRewardResponse::Retry::SERVICE_UNAVAILABLE);
         })},
        {"retry for COLLECT_RATE_EXCEEDED", Build<gameExt::CollectBotMatchRewardResponse>([](auto& m) {
             // The reason takes two bytes, 08 01, so the retry record grows from 12 00 to 12 02.
             m.mutable_retry()->set_reason(
                 gameExt::CollectBotMatchRewardResponse::Retry::COLLECT_RATE_EXCEEDED);
         }),
         Hex("12 02 08 01")},
        {"failure INVALID",
         Build<gameExt::CollectBotMatchRewardResponse>([](auto& m) { m.mutable_failure(); }), Hex("1A 00")},
        {"success without a card pack for want of slots",
         Build<gameExt::CollectBotMatchRewardResponse>([](auto& m) {
             // Each mutable_ step creates its level and selects its case. From the inside out: 08
             // 01 is the reason, 12 02 the not-awarded case, 1A 04 the reward and 0A 06 the
             // success.
             m.mutable_success()->mutable_gacha_reward()->mutable_not_awarded()->set_reason(
                 gameExt::GachaReward::NotAwarded::NO_SLOTS_AVAILABLE);
         }),
         Hex("0A 06 1A 04 12 02 08 01")},
        {"success with wallet and prize-road bytes",
         Build<gameExt::CollectBotMatchRewardResponse::Success>([](auto& m) {
             // These are fields 1 and 4 of the success. The fields in between are unset and take
             // no bytes.
             m.set_qbx_opaque_data("q");
             m.set_prize_road_opaque_data("p");
         }),
         Hex("0A 01 71 22 01 70")},
        {"card pack not awarded, NOT_ENTITLED",
         Build<gameExt::GachaReward>([](auto& m) { m.mutable_not_awarded(); }), Hex("12 00")},
        {"card pack in slot bytes 01",
         Build<gameExt::GachaReward>([](auto& m) { m.mutable_awarded()->set_gacha_slot(Hex("01")); }),
         Hex("0A 03 0A 01 01")},
        {"opening details with two empty refunds", Build<gameExt::GachaOpenSuccessDetails>([](auto& m) {
             // Refunds are field 1, so both empty elements (0A 00 twice) precede the opaque data.
             // The count of two rests on those empty records alone.
             m.add_refunds();
             m.add_refunds();
             m.set_qbx_opaque_data("q");
         }),
         Hex("0A 00 0A 00 12 01 71")},
        {"refund", Build<gameExt::Refund>([](auto& m) {
             // Two separate one-letter texts; the different tags 0A and 12 tell the source from
             // the target, so exchanged field numbers would show up here.
             m.set_qbx_opaque_data_from("f");
             m.set_qbx_opaque_data_to("t");
         }),
         Hex("0A 01 66 12 01 74")},
        {"server extension holding an empty success", Build<gameExt::FromServerExtension>([](auto& m) {
             // An empty success inside a response takes two bytes, 0A 00, and the extension wraps
             // them as 0A 02.
             m.mutable_collect_bot_match_reward_response()->mutable_success();
         }),
         Hex("0A 02 0A 00")},
        {"claim in field 100 of the user service's client union", Build<user::FromClient>([](auto& m) {
             // The same two-step packing as the bot grant, now from client to server. The token is
             // three bytes, the claim's header makes five, the opaque data's header makes seven,
             // and A2 06 07 opens field 100.
             gameExt::FromClientExtension extension;
             extension.mutable_collect_bot_match_reward_request()->set_reward_token("t");
             m.mutable_game_specific()->set_game_opaque_data(Protocol::Encode(extension));
         }),
         Hex("A2 06 07 0A 05 0A 03 0A 01 74")},
        {"unused reward claim", Build<gameExt::RewardClaim>([](auto& m) {
             // The timestamp is a plain varint at field 3 (18 01) and the group follows as field
             // 4. Fields 1 and 2 are left at their defaults.
             m.set_timestamp(1);
             m.set_lobby_group("g");
         }),
         Hex("18 01 22 01 67")},

        // The turn-based room protocol.
        {"game started with both marks X", Build<room::GameStarted>(), ""},
        {"game started: you play O, X to move", Build<room::GameStarted>([](auto& m) {
             // O_MARK is 1 and is written as 08 01.
             m.set_your_mark(room::O_MARK);
             // X_MARK is zero, so setting it adds nothing to the bytes. That is also why a game
             // with both marks X encodes to an empty message.
             m.set_whose_turn(room::X_MARK);
         }),
         Hex("08 01")},
        {"mark at column 2, row 1", Build<room::PlaceMarkIntent>([](auto& m) {
             // Coordinates are counted from zero and a zero is not written, so this move takes
             // four bytes while the move at 0, 0 in the next row takes none.
             m.set_column(2);
             m.set_row(1);
         }),
         Hex("08 02 10 01")},
        {"mark at column 0, row 0", Build<room::PlaceMarkIntent>(), ""},
        {"column X, O, empty", Build<room::BoardColumn>([](auto& m) {
             // Enum lists are packed: one tag, the byte length, then the values. Here 12 03 is
             // followed by 01, 02 and 00.
             m.add_cells(room::X_CELL);
             m.add_cells(room::O_CELL);
             // EMPTY_CELL is zero, but list elements are written whatever their value. Leaving
             // zeros out would shorten the column and shift later cells to other rows.
             m.add_cells(room::EMPTY_CELL);
         }),
         Hex("12 03 01 02 00")},
        {"column of three empty cells", Build<room::BoardColumn>([](auto& m) {
             // Three zeros still make three payload bytes, so a column of empty cells stays
             // distinct from the column without cells in the next row, which encodes to nothing.
             for (int i = 0; i < 3; ++i) {
                 m.add_cells(room::EMPTY_CELL);
             }
         }),
         Hex("12 03 00 00 00")},
        {"column without cells", Build<room::BoardColumn>(), ""},
        {"column holding the unnamed number 7",
         Build<room::BoardColumn>([](auto& m) { m.add_cells(static_cast<room::BoardCell>(7)); }),
         Hex("12 01 07"), Check<room::BoardColumn>([](const room::BoardColumn& m) {
             ASSERT_EQ(m.cells_size(), 1);
             // A number without a name in the enum is kept as a number in the list and is not
             // replaced by the zero value or moved to the unknown fields. Code that switches on
             // cells can therefore meet such values.
             EXPECT_EQ(static_cast<int>(m.cells(0)), 7);
         })},
        {"column holding the number -1",
         Build<room::BoardColumn>([](auto& m) { m.add_cells(static_cast<room::BoardCell>(-1)); }),
         Hex("12 0A FF FF FF FF FF FF FF FF FF 01")},
        {"board of two empty columns", Build<room::BoardState>([](auto& m) {
             // Columns are messages, so they are not packed: each has its own 0A 00 record, and
             // the count survives even though both are empty.
             m.add_columns();
             m.add_columns();
         }),
         Hex("0A 00 0A 00"),
         Check<room::BoardState>([](const room::BoardState& m) { EXPECT_EQ(m.columns_size(), 2); })},
        {"next turn with a board of no columns",
         Build<room::NextTurn>([](auto& m) { m.mutable_board_state(); }), Hex("0A 00"),
         Check<room::NextTurn>([](const room::NextTurn& m) { EXPECT_TRUE(m.has_board_state()); })},
        {"room entry for publication 1",
         Build<room::EnterRoomRequest>([](auto& m) { m.set_room_publication_id(1); }),
         Hex("09 01 00 00 00 00 00 00 00")},
        {"room entry with an empty signature",
         Build<room::EnterRoomRequest>([](auto& m) { m.set_user_properties_signature(""); }), Hex("52 00"),
         Check<room::EnterRoomRequest>([](const room::EnterRoomRequest& m) {
             // The empty signature is a chosen union member and is written as 52 00, so the case
             // is still known after decoding.
             EXPECT_EQ(m.user_handle_source_case(), room::EnterRoomRequest::kUserPropertiesSignature);
         })},
        {"a client-generated handle replaces the signature", Build<room::EnterRoomRequest>([](auto& m) {
             // Both handles are empty strings in this row, so only the selected case can show that
             // the later setter won: 5A 00 and not 52 00.
             m.set_user_properties_signature("");
             m.set_client_generated("");
         }),
         Hex("5A 00"), Check<room::EnterRoomRequest>([](const room::EnterRoomRequest& m) {
             EXPECT_EQ(m.user_handle_source_case(), room::EnterRoomRequest::kClientGenerated);
         })},
        {"victory of X", Build<room::GameFinished>([](auto& m) { m.mutable_victory(); }), Hex("52 00"),
         Check<room::GameFinished>([](const room::GameFinished& m) {
             // The result kind comes from the record 52 00, not from its content, which is empty.
             EXPECT_EQ(m.result_case(), room::GameFinished::kVictory);
             // The winner is missing from the bytes and reads as X_MARK, the zero value. A victory
             // of O needs 08 01 inside the record, as the next row shows.
             EXPECT_EQ(m.victory().winner(), room::X_MARK);
         })},
        {"victory of O",
         Build<room::GameFinished>([](auto& m) { m.mutable_victory()->set_winner(room::O_MARK); }),
         Hex("52 02 08 01")},
        {"draw", Build<room::GameFinished>([](auto& m) { m.mutable_draw(); }), Hex("5A 00")},
        {"game cancelled", Build<room::FromServer>([](auto& m) { m.mutable_game_cancelled(); }),
         Hex("32 00")},
        {"room envelope around the cancellation",
         Build<room::Envelope>([](auto& m) { m.mutable_msg_from_server()->mutable_game_cancelled(); }),
         Hex("12 02 32 00")},
        {"room ping 300", Build<room::Ping>([](auto& m) { m.set_id(300); }), Hex("08 AC 02")},
        {"room client union with ping 300",
         Build<room::FromClient>([](auto& m) { m.mutable_ping()->set_id(300); }), Hex("0A 03 08 AC 02")},
        {"room envelope around it",
         Build<room::Envelope>([](auto& m) { m.mutable_msg_from_client()->mutable_ping()->set_id(300); }),
         Hex("0A 05 0A 03 08 AC 02")},
        {"room connection error SERVER_OFFLINE", Build<room::FromServer>([](auto& m) {
             // SERVER_OFFLINE is number 9; the error takes two bytes and is wrapped as field 1 of
             // the server union.
             m.mutable_connection_error()->set_reason(room::ConnectionError::SERVER_OFFLINE);
         }),
         Hex("0A 02 08 09")},
        {"empty LZ4 payload", Build<room::LZ4CompressedPayload>(), ""},
        {"LZ4 payload that is no LZ4 is carried as it is", Build<room::LZ4CompressedPayload>([](auto& m) {
             // The message carries these bytes untouched: encoding does no compression and does
             // not compare the stated size with the data. Three bytes with a claimed size of 99
             // (0x63) pass as they are.
             m.set_compressed_data("xyz");
             m.set_uncompressed_size(99);
         }),
         Hex("0A 03 78 79 7A 10 63")},

        // Core-services packing and components.
        {"core-services ping 1", Build<rtt::Ping>([](auto& m) { m.set_id(1); }), Hex("0D 01 00 00 00")},
        {"core-services ping 0", Build<rtt::Ping>(), ""},
        {"core-services pong 258", Build<rtt::Pong>([](auto& m) { m.set_id(258); }), Hex("0D 02 01 00 00")},
        {"round-trip client union with an empty pong",
         Build<rtt::TesselComponentProtocol::FromClient>([](auto& m) { m.mutable_pong(); }), Hex("12 00")},
        {"bag without parcels", Build<comm::Bag>(), ""},
        {"packet with neither member", Build<packer::Packet>(), "",
         Check<packer::Packet>(
             [](const packer::Packet& m) { EXPECT_EQ(m.content_case(), packer::Packet::CONTENT_NOT_SET); })},
        {"parcel of ping 1 for request 1", Build<comm::Parcel>([](auto& m) {
             // The type name has 21 characters, hence the length 15 in hexadecimal. The expected
             // value joins hex and plain text so that the name stays readable.
             m.set_msg_type("tessel.rtt_proto.Ping");
             // The parcel holds the ping as encoded bytes, the same five as in the row for ping 1,
             // next to the name that tells a receiver how to decode them.
             m.set_encoded_msg(Hex("0D 01 00 00 00"));
             m.set_client_request_id("1");
         }),
         Hex("0A 15") + "tessel.rtt_proto.Ping" + Hex("12 05 0D 01 00 00 00 1A 01 31")},
        {"bag of one parcel", Build<comm::Bag>([](auto& m) { m.add_parcels()->set_msg_type("a.B"); }),
         Hex("0A 05 0A 03 61 2E 42")},
        {"packet around that bag",
         Build<packer::Packet>([](auto& m) { m.set_uncompressed(Hex("0A 05 0A 03 61 2E 42")); }),
         Hex("0A 07 0A 05 0A 03 61 2E 42")},
        {"compressed packet", Build<packer::Packet>([](auto& m) {
             // Data and size share one nested message: 0A 01 78 and 10 01 are five bytes. The data
             // need not be valid zlib, since encoding does not look inside it.
             m.mutable_zlib_compressed()->set_compressed_data("x");
             m.mutable_zlib_compressed()->set_uncompressed_size(1);
         }),
         Hex("12 05 0A 01 78 10 01")},
        {"content version 7 pushed",
         Build<::tessel::configuration_proto::TesselComponentProtocol::FromServer>(
             [](auto& m) { m.mutable_info()->set_version(7); }),
         Hex("0A 02 08 07")},
        {"analytics session s",
         Build<::tessel::ostrel_proto::SessionInfo>([](auto& m) { m.set_session_id("s"); }), Hex("0A 01 73")},
        {"privacy token g", Build<::tessel::plinth_proto::PlinthInfo>([](auto& m) { m.set_gdpr_token("g"); }),
         Hex("0A 01 67")},

        // Core-services key-value component.
        {"integer 0 selected is written", Build<kv::KeyValue>([](auto& m) {
             m.set_key("k");
             // The value belongs to a union, so zero is written as 60 00, unlike a plain zero
             // field. This keeps a key with the integer 0 apart from a key with no value.
             m.set_int64_val(0);
         }),
         Hex("0A 01 6B 60 00"), Check<kv::KeyValue>([](const kv::KeyValue& m) {
             // The case is what says which type the value has; the number alone would read as zero
             // with other cases too.
             EXPECT_EQ(m.value_case(), kv::KeyValue::kInt64Val);
         })},
        {"integer -1 is the zigzag varint 01", Build<kv::KeyValue>([](auto& m) { m.set_int64_val(-1); }),
         Hex("60 01")},
        {"text value", Build<kv::KeyValue>([](auto& m) { m.set_string_val("v"); }), Hex("5A 01 76")},
        {"double value 1.0", Build<kv::KeyValue>([](auto& m) { m.set_double_val(1.0); }),
         Hex("69 00 00 00 00 00 00 F0 3F")},
        {"boolean false selected is written", Build<kv::KeyValue>([](auto& m) { m.set_boolean_val(false); }),
         Hex("70 00")},
        {"failure SERVICE_UNAVAILABLE selected", Build<kv::GetUserDataResponse>([](auto& m) {
             // The failure has number zero but is a union member, so it is written as 10 00.
             // Otherwise this failure would look like an answer with no result.
             m.set_failure(kv::GetUserDataResponse::SERVICE_UNAVAILABLE);
         }),
         Hex("10 00")},
        {"data answer with no result", Build<kv::GetUserDataResponse>(), "",
         Check<kv::GetUserDataResponse>([](const kv::GetUserDataResponse& m) {
             // An empty answer must be recognised as neither data nor failure, although reading
             // the failure from it would give a default value.
             EXPECT_EQ(m.result_case(), kv::GetUserDataResponse::RESULT_NOT_SET);
         })},
        {"namespace first, then two pairs in list order", Build<kv::NamespacedKeyValues>([](auto& m) {
             // The accessor ends in an underscore because namespace is a C++ keyword. The pairs
             // are field 15, so they follow the namespace with tag 7A.
             m.set_namespace_("n");
             m.add_key_values()->set_key("a");
             m.add_key_values()->set_key("b");
         }),
         Hex("0A 01 6E 7A 03 0A 01 61 7A 03 0A 01 62"),
         Check<kv::NamespacedKeyValues>([](const kv::NamespacedKeyValues& m) {
             ASSERT_EQ(m.key_values_size(), 2);
             // The order of the pairs is the order in which they were added, and the reader gets
             // it back unchanged.
             EXPECT_EQ(m.key_values(1).key(), "b");
         })},
        {"own data pushed", Build<kv::TesselComponentProtocol::FromServer>([](auto& m) {
             // Adds one empty element to the list, written as 0A 00, and wraps the update as field
             // 3 with 1A 02.
             m.mutable_own_user_data_update()->add_namespaced_key_values_list();
         }),
         Hex("1A 02 0A 00")},

        // Core-services login component.
        {"primary login error SERVICE_UNAVAILABLE selected", Build<auth::PrimaryLoginResponse>([](auto& m) {
             // This error is the enum's zero value and is written because it is a selected union
             // member.
             m.set_error(auth::PRIMARY_LOGIN_ERR_SERVICE_UNAVAILABLE);
         }),
         Hex("10 00"), Check<auth::PrimaryLoginResponse>([](const auth::PrimaryLoginResponse& m) {
             EXPECT_EQ(m.result_case(), auth::PrimaryLoginResponse::kError);
         })},
        {"empty primary login answer has no result", Build<auth::PrimaryLoginResponse>(), "",
         Check<auth::PrimaryLoginResponse>([](const auth::PrimaryLoginResponse& m) {
             // The case has to be asked before the error is read.
             EXPECT_EQ(m.result_case(), auth::PrimaryLoginResponse::RESULT_NOT_SET);
             // With no result at all, the error still reads as SERVICE_UNAVAILABLE, since that is
             // the default. Relying on error() alone would report a failure that was not sent.
             EXPECT_EQ(m.error(), auth::PRIMARY_LOGIN_ERR_SERVICE_UNAVAILABLE);
         })},
        {"secondary login failure SERVICE_UNAVAILABLE selected",
         Build<auth::SecondaryLoginResponse>(
             [](auto& m) { m.set_failure(auth::SECONDARY_LOGIN_FAIL_SERVICE_UNAVAILABLE); }),
         Hex("78 00")},
        {"conflict data and primary take two-byte tags", Build<auth::SecondaryLoginResponse>([](auto& m) {
             // From field 16 on a tag needs two bytes: 16 * 8 + 2 = 130 becomes 82 01 and 17 * 8 +
             // 2 = 138 becomes 8A 01. The failure in the row above, field 15, still fits in one.
             m.mutable_link_conflict_data();
             m.mutable_primary();
         }),
         Hex("82 01 00 8A 01 00")},
        {"other user's data takes a two-byte tag",
         Build<auth::LinkConflictData>([](auto& m) { m.mutable_another_user_data(); }), Hex("82 01 00")},
        {"primary login through an empty social-network intent",
         Build<auth::PrimaryLoginRequest>([](auto& m) { m.mutable_facebook(); }), Hex("12 00")},
        {"phone-maker intent replaces the core-services one", Build<auth::PrimaryLoginRequest>([](auto& m) {
             // The token is set so that there is something to lose: selecting the other intent
             // below discards it, and just 1A 00 is written.
             m.mutable_tessel()->set_auth_token("t");
             m.mutable_apple();
         }),
         Hex("1A 00"), Check<auth::PrimaryLoginRequest>([](const auth::PrimaryLoginRequest& m) {
             // Confirms the intent selected last, which is field 3; its record is empty, so the
             // case is the evidence.
             EXPECT_EQ(m.through_case(), auth::PrimaryLoginRequest::kApple);
         })},
        {"login success at time 0 writes no field 4",
         Build<auth::PrimaryLoginResponse::Success>([](auto& m) { m.set_unix_epoch(0.0); }), ""},
        {"login success at time 1.5",
         Build<auth::PrimaryLoginResponse::Success>([](auto& m) { m.set_unix_epoch(1.5); }),
         Hex("21 00 00 00 00 00 00 F8 3F")},
        {"login success with the phone maker's identity",
         Build<auth::PrimaryLoginResponse::Success>([](auto& m) {
             // The user record (0A 02 20 01) and the identity (1A 03 0A 01 61) are both kept, so
             // setting the second does not displace the first.
             m.mutable_primary()->set_is_new_user(true);
             m.mutable_apple()->set_apple_uid("a");
         }),
         Hex("0A 02 20 01 1A 03 0A 01 61")},
        {"forced secondary login", Build<auth::SecondaryLoginRequest>([](auto& m) {
             m.mutable_facebook()->set_facebook_token("f");
             // The flag is field 3 outside the intent, written as 18 01 after the intent's record.
             m.set_force_if_already_linked_to_a_different_user(true);
         }),
         Hex("0A 03 0A 01 66 18 01")},
    };
    // The reference stays valid after the call because the vector is static.
    return cases;
}

// Covers messages the encoder itself would write. Input in other orders or forms belongs in the
// decoding table below.
TEST(LobbyProtocolWireFormat, EncodesAndDecodesTheWorkedExamples) {
    // One failing row does not by itself end the loop unless the helper aborts it, so rows should
    // not depend on one another.
    for (const WireCase& row : LobbyWireCases()) ProtocolTest::ExpectWireCase(row);
}

// Covers input that is valid but differs from what the encoder writes: unpacked lists, repeated
// records and several members of one union. List items append, repeated submessages merge, and a
// later union member replaces an earlier one.
TEST(LobbyProtocolWireFormat, DecodesNonCanonicalInputByTheMergeRules) {
    // In a row the first byte string is the input and the second the canonical form after
    // decoding. For example, 10 01 10 02 holds two unpacked cells and must come out packed as 12
    // 02 01 02.
    const std::vector<DecodeCase> cases = {
        {"cells one unpacked value at a time", Build<room::BoardColumn>(), Hex("10 01 10 02"),
         Hex("12 02 01 02"), Check<room::BoardColumn>([](const room::BoardColumn& m) {
             // A reader has to accept both list forms, whatever form it writes itself. Guarding
             // the size first keeps the indexing below within range.
             ASSERT_EQ(m.cells_size(), 2);
             EXPECT_EQ(m.cells(0), room::X_CELL);
             EXPECT_EQ(m.cells(1), room::O_CELL);
         })},
        {"cells packed then unpacked", Build<room::BoardColumn>(), Hex("12 01 01 10 02"), Hex("12 02 01 02")},
        {"two packed records append", Build<room::BoardColumn>(), Hex("12 02 01 02 12 01 00"),
         Hex("12 03 01 02 00")},
        {"room envelope with both messages keeps the server's", Build<room::Envelope>(), Hex("0A 00 12 00"),
         Hex("12 00"), Check<room::Envelope>([](const room::Envelope& m) {
             // Position on the wire decides, not field number: the message from the server comes
             // second and replaces the client's. The two packet rows that follow try both orders.
             EXPECT_EQ(m.content_case(), room::Envelope::kMsgFromServer);
         })},
        {"packet with both members keeps the last (compressed)", Build<packer::Packet>(),
         Hex("0A 01 41 12 00"), Hex("12 00")},
        {"packet with both members keeps the last (uncompressed)", Build<packer::Packet>(),
         Hex("12 00 0A 01 41"), Hex("0A 01 41")},
        {"key-value with text and boolean keeps the boolean", Build<kv::KeyValue>(), Hex("5A 01 61 70 01"),
         Hex("70 01"), Check<kv::KeyValue>([](const kv::KeyValue& m) {
             // The text came first and is dropped when the boolean arrives, so a single value
             // remains.
             EXPECT_EQ(m.value_case(), kv::KeyValue::kBooleanVal);
             EXPECT_TRUE(m.boolean_val());
         })},
        {"round-trip ping given twice is merged, not replaced",
         Build<rtt::TesselComponentProtocol::FromServer>(), Hex("0A 05 0D 01 00 00 00 0A 00"),
         Hex("0A 05 0D 01 00 00 00")},
        {"login request with two realms keeps the last", Build<auth::PrimaryLoginRequest>(),
         Hex("0A 00 1A 00"), Hex("1A 00")},
        {"the same way in given twice is merged", Build<lobby::EnterLobbyRequest>(),
         Hex("0A 03 0A 01 61 0A 00"), Hex("0A 03 0A 01 61")},
        {"another way in replaces the first", Build<lobby::EnterLobbyRequest>(), Hex("0A 03 0A 01 61 22 00"),
         Hex("22 00")},
        {"lobby members of separate records all append", Build<publisher::RoomMatchProperties>(),
         Hex("1A 00 0A 01 6D 1A 00"), Hex("0A 01 6D 1A 00 1A 00"),
         Check<publisher::RoomMatchProperties>(
             [](const publisher::RoomMatchProperties& m) { EXPECT_EQ(m.lobby_members_size(), 2); })},
        {"a lobby-user envelope read as a publisher envelope", Build<publisher::Envelope>(),
         Hex("12 05 0A 01 78 10 01"), Hex("12 05 0A 01 78 10 01"),
         Check<publisher::Envelope>([](const publisher::Envelope& m) {
             // Field 2 of the publisher envelope is a byte string, so a nested message in that
             // place is read without an error.
             EXPECT_EQ(m.msg_case(), publisher::Envelope::kZlibStreamCompressed);
             // The five inner bytes are kept raw, tags included: 0A 01 78 10 01. Anything that
             // unpacks this case gets those tags as part of the data, so the two envelope types
             // are not interchangeable.
             EXPECT_EQ(ToHex(m.zlib_stream_compressed()), "0A 01 78 10 01");
         })},
    };
    for (const DecodeCase& row : cases) ProtocolTest::ExpectDecodeCase(row);
}

// Fields the schema does not know must survive a decode and encode, so that relaying a message
// does not lose data from a peer with a newer schema.
TEST(LobbyProtocolWireFormat, KeepsUnknownFieldsAndWritesThemBack) {
    // Input and re-encoded bytes are separate because position may change. Number 50 as a varint
    // has the tag 90 03 (50 * 8 = 400), and when it comes before the known case it is written
    // after it.
    const struct {
        const char* name;
        std::string input;
        std::string reencoded;
        lobby::FromServer::ContentCase expectedCase;
    } cases[] = {
        {"a free number (50) after the case", Hex("42 00 90 03 05"), Hex("42 00 90 03 05"),
         lobby::FromServer::kLobbyingFinished},
        {"a free number (50) before the case goes after it", Hex("90 03 05 42 00"), Hex("42 00 90 03 05"),
         lobby::FromServer::kLobbyingFinished},
        {"a free number (10) of record kind leaves the game-specific case", Hex("A2 06 00 52 00"),
         Hex("A2 06 00 52 00"), lobby::FromServer::kGameSpecific},
        {"a member id with the wrong wire type, inside the entry response", Hex("2A 02 08 07"),
         Hex("2A 02 08 07"), lobby::FromServer::kEnterLobbyResponse},
    };
    for (const auto& row : cases) {
        // Adds the row's name to failure messages, since all rows share the same assertion lines.
        SCOPED_TRACE(row.name);
        std::optional<lobby::FromServer> decoded = Protocol::Decode<lobby::FromServer>(row.input);
        // Ends the whole test, not just this row, because the lines below dereference the
        // optional.
        ASSERT_TRUE(decoded.has_value());
        // An unknown record must not disturb the union: 52 00 after the game-specific record
        // leaves that case selected.
        EXPECT_EQ(decoded->content_case(), row.expectedCase);
        EXPECT_EQ(ToHex(Protocol::Encode(*decoded)), ToHex(row.reencoded));
        // The computed size has to include the unknown bytes as well, or a buffer sized from it
        // would not match the output.
        EXPECT_EQ(Protocol::EncodedSize(*decoded), row.reencoded.size());

        // A copy keeps them; without them the message is another value.
        const lobby::FromServer copy(*decoded);
        // Copying carries the unknown fields along, and equality takes them into account.
        EXPECT_TRUE(Protocol::Equals(copy, *decoded));
        lobby::FromServer stripped(*decoded);
        // This also reaches nested messages. In the last row the unknown field sits inside the
        // entry response, and the comparison below depends on its being removed there.
        stripped.DiscardUnknownFields();
        // Two messages with equal known fields are unequal when just one of them holds unknown
        // data.
        EXPECT_FALSE(Protocol::Equals(stripped, *decoded));
    }

    // The misplaced member id is kept aside, not read as the id.
    const std::optional<lobby::FromServer> response = Protocol::Decode<lobby::FromServer>(Hex("2A 02 08 07"));
    ASSERT_TRUE(response.has_value());
    // The input gives field 1 as a varint (tag 08), while the id is fixed width (tag 0D). The wire
    // type is part of the match, so the 7 is stored as unknown and the id keeps its default.
    EXPECT_EQ(response->enter_lobby_response().your_member_id(), 0U);
}

// Outside a union, negative zero counts as the default and is left out, so its sign is lost in a
// round trip. Callers must not use the sign of a zero duration to carry meaning.
TEST(LobbyProtocolWireFormat, LeavesNegativeZeroOutsideUnionsUnwritten) {
    publisher::RoomPublicationIntent publication;
    publication.set_min_delay_before_match(-0.0F);
    EXPECT_EQ(Protocol::EncodedSize(publication), 0U);
    // The encoded form is empty, so this decodes an empty input, which succeeds and gives a
    // message of defaults.
    const std::optional<publisher::RoomPublicationIntent> readBack =
        Protocol::Decode<publisher::RoomPublicationIntent>(Protocol::Encode(publication));
    ASSERT_TRUE(readBack.has_value());
    // Tests the sign bit because -0.0 == 0.0 holds, so an ordinary comparison could not tell the
    // two apart.
    EXPECT_FALSE(std::signbit(readBack->min_delay_before_match()));
    // Equality here does see the sign of zero, so this is a value that does not equal its own
    // round trip even though nothing failed.
    EXPECT_FALSE(Protocol::Equals(*readBack, publication));

    lobby::LobbyCountdownStart countdown;
    // Field 2 is dropped although its sign bit is set; the expected bytes begin at field 3 with
    // tag 1D.
    countdown.set_uncommitted_duration(-0.0F);
    countdown.set_committed_duration(2.0F);
    EXPECT_EQ(ToHex(Protocol::Encode(countdown)), "1D 00 00 00 40");

    // A union member is written whatever it holds.
    kv::KeyValue value;
    // The double is a union member, so it is written in full: tag 69 and eight bytes, with the
    // sign as 80 in the last one.
    value.set_double_val(-0.0);
    EXPECT_EQ(ToHex(Protocol::Encode(value)), "69 00 00 00 00 00 00 00 80");
}

TEST(LobbyProtocolWireFormat, ClearingAUnionMemberClearsTheUnion) {
    gameExt::CollectBotMatchRewardResponse response;
    response.mutable_success();
    // Handing over a null pointer clears the selected member and stores nothing in its place, so
    // the union ends with no case and not with an empty success.
    response.set_allocated_success(nullptr);
    EXPECT_EQ(response.result_case(), gameExt::CollectBotMatchRewardResponse::RESULT_NOT_SET);

    // Setting an absent message member clears another member, too.
    lobby::FromClient client;
    // Selects pong so that the next call acts on a member that is not the selected one.
    client.mutable_pong();
    // The setter clears the union before it looks at the pointer, so null for ping also removes
    // pong. Code that merely wants to drop a ping should check the case first.
    client.set_allocated_ping(nullptr);
    EXPECT_EQ(client.content_case(), lobby::FromClient::CONTENT_NOT_SET);
    EXPECT_FALSE(client.has_pong());
}

// Equality follows what the wire can express: the chosen case and the presence of a submessage
// count even when the contents are empty.
TEST(LobbyProtocolWireFormat, ValuesThatDifferOnlyInTheirCaseOrPresenceAreUnequal) {
    publisher::UserHandle byId;
    byId.set_user_id("");
    publisher::UserHandle generated;
    generated.set_client_generated("");
    // Both handles hold an empty string and differ in the case alone, as their bytes 0A 00 and 12
    // 00 do.
    EXPECT_FALSE(Protocol::Equals(byId, generated));

    lobby::EnterLobbyResponse withoutConstraints;
    withoutConstraints.set_your_member_id(7);
    withoutConstraints.mutable_matchmaking();
    // Starts from a copy so that the constraints added next are the single difference between the
    // two.
    lobby::EnterLobbyResponse withConstraints(withoutConstraints);
    // Creates the submessage without filling it. That adds 12 00 to the encoded form, which is
    // enough to make the two responses unequal.
    withConstraints.mutable_countdown_constraints();
    EXPECT_FALSE(Protocol::Equals(withoutConstraints, withConstraints));
}

}  // namespace
