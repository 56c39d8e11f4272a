#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "protocol/user/ContextId.h"
#include "protocol/user/MessageSupport.h"
#include "support/HexBytes.h"
#include "support/WireCases.h"
#include "vorlink_common.pb.h"
#include "vorlink_user.pb.h"

namespace {

using google::protobuf::Message;
using ProtocolTest::Hex;
using ProtocolTest::ToHex;
using namespace vorlink::user_proto;
using vorlink::common_proto::NetworkEndpoint;
using vorlink::common_proto::Ping;
using vorlink::common_proto::Pong;
using vorlink::common_proto::ZLibCompressedPayload;

using ProtocolTest::Build;
using ProtocolTest::Check;
using ProtocolTest::DecodeCase;
using ProtocolTest::WireCase;

const std::vector<WireCase>& WireCases() {
    static const std::vector<WireCase> cases = {
        // Common messages.
        {"Ping with id 0 has no bytes", Build<Ping>(), ""},
        {"Ping with id 1", Build<Ping>([](Ping& m) { m.set_id(1); }), Hex("0D 01 00 00 00")},
        {"Pong with the largest id", Build<Pong>([](Pong& m) { m.set_id(4294967295U); }),
         Hex("0D FF FF FF FF")},
        {"empty compressed payload has no bytes", Build<ZLibCompressedPayload>(), ""},
        {"compressed payload writes data then size",
         Build<ZLibCompressedPayload>([](ZLibCompressedPayload& m) {
             m.set_compressed_data(Hex("78 9C"));
             m.set_uncompressed_size(300);
         }),
         Hex("0A 02 78 9C 10 AC 02")},
        {"endpoint with an empty url chosen",
         Build<NetworkEndpoint>([](NetworkEndpoint& m) { m.set_url(""); }), Hex("12 00"),
         Check<NetworkEndpoint>(
             [](const NetworkEndpoint& m) { EXPECT_EQ(m.value_case(), NetworkEndpoint::kUrl); })},
        {"endpoint with an empty host and port chosen",
         Build<NetworkEndpoint>([](NetworkEndpoint& m) { m.mutable_host_and_port(); }), Hex("0A 00"),
         Check<NetworkEndpoint>(
             [](const NetworkEndpoint& m) { EXPECT_EQ(m.value_case(), NetworkEndpoint::kHostAndPort); })},

        // Envelope, unions and connection error.
        {"empty envelope has no bytes", Build<Envelope>(), ""},
        {"connection error INTERNAL_ERROR has no bytes", Build<ConnectionError>(), ""},
        {"client union with context id 1 and pong 7", Build<FromClient>([](FromClient& m) {
             Vorlink::UserProto::SetContextIdInteger(m, 1);
             m.mutable_pong()->set_id(7);
         }),
         Hex("0A 08 01 00 00 00 00 00 00 00 1A 05 0D 07 00 00 00"),
         Check<FromClient>([](const FromClient& m) {
             EXPECT_EQ(Vorlink::UserProto::GetContextIdInteger(m), 1U);
             EXPECT_EQ(m.pong().id(), 7U);
         })},
        {"envelope around that union (below the compression threshold)", Build<Envelope>([](Envelope& m) {
             m.set_uncompressed(Hex("0A 08 01 00 00 00 00 00 00 00 1A 05 0D 07 00 00 00"));
         }),
         Hex("0A 11 0A 08 01 00 00 00 00 00 00 00 1A 05 0D 07 00 00 00")},
        {"client union with context id 0 still writes 8 bytes",
         Build<FromClient>([](FromClient& m) { Vorlink::UserProto::SetContextIdInteger(m, 0); }),
         Hex("0A 08 00 00 00 00 00 00 00 00")},
        {"server union with connection error INTERNAL_ERROR",
         Build<FromServer>([](FromServer& m) { m.mutable_connection_error(); }), Hex("12 00"),
         Check<FromServer>([](const FromServer& m) {
             EXPECT_EQ(m.content_case(), FromServer::kConnectionError);
             EXPECT_EQ(m.connection_error().reason(), ConnectionError::INTERNAL_ERROR);
         })},
        {"wallet carrier in the client union",
         Build<FromClient>([](FromClient& m) { m.mutable_qbx()->set_qbx_opaque_data(Hex("01 02")); }),
         Hex("AA 06 04 0A 02 01 02")},
        {"empty game extension carrier", Build<FromClient>([](FromClient& m) { m.mutable_game_specific(); }),
         Hex("A2 06 00")},
        {"empty lobby bytes still mark the member",
         Build<FromClient>([](FromClient& m) { m.set_duvessa_msg(""); }), Hex("B2 06 00"),
         Check<FromClient>(
             [](const FromClient& m) { EXPECT_EQ(m.content_case(), FromClient::kDuvessaMsg); })},
        {"empty card-pack carrier from the server",
         Build<FromServer>([](FromServer& m) { m.mutable_gacha(); }), Hex("BA 06 00")},
        {"daily-deals carrier from the server",
         Build<FromServer>([](FromServer& m) { m.mutable_daily_deals()->set_daily_deals_opaque_data("x"); }),
         Hex("C2 06 03 0A 01 78")},
        {"empty prize-road carrier", Build<FromClient>([](FromClient& m) { m.mutable_prize_road(); }),
         Hex("CA 06 00")},

        // Session creation, credentials and account linking.
        {"new guest account on Android, version 1.0",
         Build<CreateSessionRequest>([](CreateSessionRequest& m) {
             m.mutable_account_credentials()->mutable_user_store();
             m.set_platform(ANDROID);
             m.set_client_version("1.0");
         }),
         Hex("0A 02 0A 00 10 02 1A 03 31 2E 30"),
         Check<CreateSessionRequest>([](const CreateSessionRequest& m) {
             EXPECT_EQ(m.account_credentials().for_case(), AccountCredentials::kUserStore);
             EXPECT_EQ(m.account_credentials().user_store().auth_token(), "");
         })},
        {"unknown platform is not written", Build<CreateSessionRequest>([](CreateSessionRequest& m) {
             m.mutable_account_credentials()->mutable_user_store();
             m.set_platform(UNKNOWN_PLATFORM);
             m.set_client_version("1.0");
         }),
         Hex("0A 02 0A 00 1A 03 31 2E 30")},
        {"link failure UNSPECIFIED is written", Build<LinkAccountResponse>([](LinkAccountResponse& m) {
             m.set_failure(LinkAccountResponse::UNSPECIFIED);
         }),
         Hex("10 00"), Check<LinkAccountResponse>([](const LinkAccountResponse& m) {
             EXPECT_EQ(m.result_case(), LinkAccountResponse::kFailure);
         })},
        {"empty link response has no result", Build<LinkAccountResponse>(), "",
         Check<LinkAccountResponse>([](const LinkAccountResponse& m) {
             EXPECT_EQ(m.result_case(), LinkAccountResponse::RESULT_NOT_SET);
         })},
        {"forced link request ends in 18 01", Build<LinkAccountRequest>([](LinkAccountRequest& m) {
             m.mutable_account_credentials()->mutable_facebook()->set_auth_token("t");
             m.set_force_if_domain_account_already_linked(true);
         }),
         Hex("0A 05 12 03 0A 01 74 18 01")},
        {"server time 1,700,000,000.5 s",
         Build<CreateSessionResponse>([](CreateSessionResponse& m) { m.set_unix_epoch(1700000000.5); }),
         Hex("31 00 00 20 40 FC 54 D9 41")},
        {"server time 0 is not written",
         Build<CreateSessionResponse>([](CreateSessionResponse& m) { m.set_unix_epoch(0.0); }), ""},
        {"named configuration version 7",
         Build<SharedConfigInfo>([](SharedConfigInfo& m) { m.mutable_named()->set_version(7); }),
         Hex("12 02 10 07")},
        {"configuration list keeps its order", Build<CreateSessionResponse>([](CreateSessionResponse& m) {
             m.add_shared_config_infos()->mutable_qbx();
             m.add_shared_config_infos()->mutable_named()->set_version(7);
             m.add_shared_config_infos()->mutable_named()->set_version(9);
         }),
         Hex("1A 02 0A 00 1A 04 12 02 10 07 1A 04 12 02 10 09"),
         Check<CreateSessionResponse>([](const CreateSessionResponse& m) {
             ASSERT_EQ(m.shared_config_infos_size(), 3);
             EXPECT_EQ(m.shared_config_infos(0).variant_case(), SharedConfigInfo::kQbx);
             EXPECT_EQ(m.shared_config_infos(1).named().version(), 7U);
             EXPECT_EQ(m.shared_config_infos(2).named().version(), 9U);
         })},
        {"refresh token replaces the authorization code",
         Build<AppleAccountCredentials>([](AppleAccountCredentials& m) {
             m.set_access_token("a");
             m.set_signed_refresh_token("r");
         }),
         Hex("12 01 72")},
        {"empty optional properties are still written",
         Build<AppleAccountCredentials>([](AppleAccountCredentials& m) { m.mutable_optional_properties(); }),
         Hex("22 00")},

        // Profile, settings, progression, upgrades and timed events.
        {"profile failure UNSPECIFIED is written",
         Build<GetUserProfileResponse>(
             [](GetUserProfileResponse& m) { m.set_failure(GetUserProfileResponse::UNSPECIFIED); }),
         Hex("10 00")},
        {"profile failure NOT_FOUND", Build<GetUserProfileResponse>([](GetUserProfileResponse& m) {
             m.set_failure(GetUserProfileResponse::NOT_FOUND);
         }),
         Hex("10 01")},
        {"upgrade failure UNSPECIFIED without wallet bytes",
         Build<UpgradeProductResponse>([](UpgradeProductResponse& m) { m.mutable_failure(); }), Hex("12 00"),
         Check<UpgradeProductResponse>([](const UpgradeProductResponse& m) {
             EXPECT_EQ(m.result_case(), UpgradeProductResponse::kFailure);
             EXPECT_EQ(m.failure().reason(), UpgradeProductResponse::Failure::UNSPECIFIED);
         })},
        {"timed events failure NO_EVENTS",
         Build<GetTimedEventsResponse>([](GetTimedEventsResponse& m) { m.mutable_failure(); }), Hex("12 00")},
        {"activation failure NOT_FOUND",
         Build<ActivateTimedEventResponse>([](ActivateTimedEventResponse& m) { m.mutable_failure(); }),
         Hex("22 00")},
        {"timed events request has no bytes", Build<GetTimedEventsRequest>(), ""},
        {"timed events request as a union member",
         Build<FromClient>([](FromClient& m) { m.mutable_get_timed_events_request(); }), Hex("4A 00")},
        {"KV int 0 is written", Build<KV>([](KV& m) { m.set_int_(0); }), Hex("20 00"),
         Check<KV>([](const KV& m) { EXPECT_EQ(m.value_case(), KV::kInt); })},
        {"KV bool false is written", Build<KV>([](KV& m) { m.set_bool_(false); }), Hex("28 00")},
        {"KV empty string is written", Build<KV>([](KV& m) { m.set_string(""); }), Hex("1A 00")},
        {"KV without anything has no bytes", Build<KV>(), "",
         Check<KV>([](const KV& m) { EXPECT_EQ(m.value_case(), KV::VALUE_NOT_SET); })},
        {"settings character_id", Build<KV>([](KV& m) {
             m.set_ns("settings");
             m.set_key("character_id");
             m.set_string("character_01");
         }),
         Hex("0A 08") + "settings" + Hex("12 0C") + "character_id" + Hex("1A 0C") + "character_01"},
        {"progression level 12", Build<KV>([](KV& m) {
             m.set_ns("progression");
             m.set_key("level");
             m.set_int_(12);
         }),
         Hex("0A 0B") + "progression" + Hex("12 05") + "level" + Hex("20 0C")},
        {"free coins in an hour", Build<TimedEvent>([](TimedEvent& m) {
             m.set_event_id("free_coins");
             m.set_seconds_to_next_activation(3600);
         }),
         Hex("0A 0A") + "free_coins" + Hex("10 90 1C")},
        {"free coins now", Build<TimedEvent>([](TimedEvent& m) { m.set_event_id("free_coins"); }),
         Hex("0A 0A") + "free_coins"},
        {"server going offline now has no bytes", Build<ServerGoingOffline>(), ""},
        {"server going offline in 300 s",
         Build<ServerGoingOffline>([](ServerGoingOffline& m) { m.set_seconds_left(300); }), Hex("08 AC 02")},
        {"two level-up rewards keep their order", Build<UserProgressionUpdate>([](UserProgressionUpdate& m) {
             m.add_rewards()->set_qbx_opaque_data(Hex("01"));
             m.add_rewards()->set_qbx_opaque_data(Hex("02"));
         }),
         Hex("12 03 0A 01 01 12 03 0A 01 02"),
         Check<UserProgressionUpdate>([](const UserProgressionUpdate& m) {
             ASSERT_EQ(m.rewards_size(), 2);
             EXPECT_EQ(m.rewards(0).qbx_opaque_data(), Hex("01"));
             EXPECT_EQ(m.rewards(1).qbx_opaque_data(), Hex("02"));
         })},

        // Rewarded-video cycles.
        {"state request for the cyclic videos",
         Build<GetVideoAdsStateRequest>([](GetVideoAdsStateRequest& m) {
             m.set_action_type(GetVideoAdsStateRequest::CYCLIC_VIDEO_ADS);
             m.set_custom_action_id("cyclic_video_ads");
         }),
         Hex("12 10") + "cyclic_video_ads"},
        {"state request for the extra-card video",
         Build<GetVideoAdsStateRequest>([](GetVideoAdsStateRequest& m) {
             m.set_action_type(GetVideoAdsStateRequest::CUSTOM_ACTION);
             m.set_custom_action_id("extra_card_video_ads");
         }),
         Hex("08 01 12 14") + "extra_card_video_ads"},
        {"retry answer for the cyclic videos",
         Build<CollectVideoAdsRewardResponse>([](CollectVideoAdsRewardResponse& m) { m.mutable_retry(); }),
         Hex("22 00")},
        {"state failure NO_VIDEO_ADS",
         Build<GetVideoAdsStateResponse>([](GetVideoAdsStateResponse& m) { m.mutable_failure(); }),
         Hex("12 00")},
        {"first video of cycle 3, one day long",
         Build<ThirdPartyVideoAdsState>([](ThirdPartyVideoAdsState& m) {
             m.mutable_first_video()->set_cycle_epoch(3);
             m.mutable_first_video()->set_cycle_duration(86400);
         }),
         Hex("0A 06 08 03 10 80 A3 05")},

        // Card-pack acceleration.
        {"acceleration state request for victory",
         Build<GetGachaAccelerationStateRequest>(
             [](GetGachaAccelerationStateRequest& m) { m.set_group("victory"); }),
         Hex("0A 07 76 69 63 74 6F 72 79")},
        {"token request for slot 1, cycle 5, first video",
         Build<GetGachaAccelerationTokenRequest>([](GetGachaAccelerationTokenRequest& m) {
             m.set_group("victory");
             m.set_slot_index(1);
             m.set_cycle_epoch(5);
             m.set_video_index(0);
         }),
         Hex("0A 07 76 69 63 74 6F 72 79 10 01 18 05")},
        {"collect retry SERVICE_UNAVAILABLE",
         Build<CollectGachaAccelerationResponse>(
             [](CollectGachaAccelerationResponse& m) { m.mutable_retry(); }),
         Hex("12 00")},
        {"collect failure with the unnamed reason 1",
         Build<CollectGachaAccelerationResponse::Failure>([](CollectGachaAccelerationResponse::Failure& m) {
             m.set_reason(static_cast<CollectGachaAccelerationResponse::Failure::Reason>(1));
         }),
         Hex("08 01"),
         Check<CollectGachaAccelerationResponse::Failure>(
             [](const CollectGachaAccelerationResponse::Failure& m) {
                 EXPECT_EQ(static_cast<int>(m.reason()), 1);
             })},

        // Leaderboards.
        {"leaderboards request as a union member",
         Build<FromClient>([](FromClient& m) { m.mutable_get_leaderboards_request(); }), Hex("8A 01 00")},
        {"passed info without a passed player has no bytes", Build<LeaderboardsPassedInfo>(), ""},
        {"passed info with an empty passed player",
         Build<LeaderboardsPassedInfo>([](LeaderboardsPassedInfo& m) { m.mutable_passed_player(); }),
         Hex("22 00")},
        {"points take the full unsigned 64-bit range", Build<LeaderboardEntry>([](LeaderboardEntry& m) {
             m.set_points(std::numeric_limits<std::uint64_t>::max());
         }),
         Hex("38 FF FF FF FF FF FF FF FF FF 01")},
        {"leaderboards answer without a result has no bytes", Build<GetLeaderboardsResponse>(), ""},
        {"leaderboards results push in the server union",
         Build<FromServer>([](FromServer& m) { m.mutable_leaderboards_results_update(); }), Hex("B2 01 00")},
    };
    return cases;
}

TEST(UserProtocolWireFormat, EncodesAndDecodesTheWorkedExamples) {
    for (const WireCase& row : WireCases()) ProtocolTest::ExpectWireCase(row);
}

TEST(UserProtocolWireFormat, DecodesNonCanonicalInputByTheMergeRules) {
    const std::vector<DecodeCase> cases = {
        {"envelope with both forms keeps the last (compressed)", Build<Envelope>(), Hex("0A 01 41 12 00"),
         Hex("12 00"),
         Check<Envelope>([](const Envelope& m) { EXPECT_EQ(m.msg_case(), Envelope::kZlibCompressed); })},
        {"envelope with both forms keeps the last (uncompressed)", Build<Envelope>(), Hex("12 00 0A 01 41"),
         Hex("0A 01 41"), Check<Envelope>([](const Envelope& m) { EXPECT_EQ(m.uncompressed(), "A"); })},
        {"leaderboards answer with both results keeps the last", Build<GetLeaderboardsResponse>(),
         Hex("0A 00 12 00"), Hex("12 00"),
         Check<GetLeaderboardsResponse>([](const GetLeaderboardsResponse& m) {
             EXPECT_EQ(m.result_case(), GetLeaderboardsResponse::kFailure);
         })},
        {"endpoint with both members keeps the url", Build<NetworkEndpoint>(), Hex("0A 00 12 01 75"),
         Hex("12 01 75")},
        {"a string given twice keeps the second", Build<UserStoreAccountCredentials>(),
         Hex("0A 01 61 0A 01 62"), Hex("0A 01 62")},
        {"a message given twice is merged", Build<AppleAccountCredentials>(),
         Hex("22 03 0A 01 41 22 03 12 01 42"), Hex("22 06 0A 01 41 12 01 42")},
        {"the same oneof message member twice is merged", Build<AccountCredentials>(),
         Hex("1A 03 1A 01 61 1A 03 0A 01 62"), Hex("1A 06 0A 01 62 1A 01 61"),
         Check<AccountCredentials>([](const AccountCredentials& m) {
             EXPECT_EQ(m.apple().alternate_token(), "a");
             EXPECT_EQ(m.apple().access_token(), "b");
         })},
        {"a list gets every element", Build<UpdateUserSettingsRequest>(), Hex("0A 00 0A 00"),
         Hex("0A 00 0A 00"), Check<UpdateUserSettingsRequest>([](const UpdateUserSettingsRequest& m) {
             EXPECT_EQ(m.settings_updates_size(), 2);
         })},
        {"the unused field 2 of a link request is kept", Build<LinkAccountRequest>(), Hex("12 01 78 18 01"),
         Hex("18 01 12 01 78")},
    };
    for (const DecodeCase& row : cases) ProtocolTest::ExpectDecodeCase(row);
}

TEST(UserProtocolWireFormat, RejectsMalformedInput) {
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"length beyond the input", Hex("0A 05 01")},
        {"field number 0", Hex("00 00")},
        {"varint longer than 10 bytes", Hex("08 FF FF FF FF FF FF FF FF FF FF 01")},
        {"invalid wire type", Hex("0F")},
        {"truncated nested message", Hex("12 02 08")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Protocol::Decode<FromServer>(row.input).has_value());
    }
}

TEST(UserProtocolWireFormat, KeepsUnknownFieldsAndEnumNumbersThroughARoundTrip) {
    // Field 1 as a varint (a known number with another wire type) and the
    // unknown field 200, before a known member: both come back after it.
    const std::string input = Hex("08 05 C2 0C 01 07 1A 00");
    const std::optional<FromClient> client = Protocol::Decode<FromClient>(input);
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->content_case(), FromClient::kPong);
    EXPECT_EQ(client->context_id(), "");
    EXPECT_EQ(client->GetReflection()->GetUnknownFields(*client).field_count(), 2);
    EXPECT_EQ(ToHex(Protocol::Encode(*client)), "1A 00 08 05 C2 0C 01 07");

    FromClient withoutUnknown;
    withoutUnknown.mutable_pong();
    EXPECT_FALSE(Protocol::Equals(*client, withoutUnknown));

    // A reason that the enumeration lacks, alone and inside the server union.
    const std::optional<ConnectionError> error = Protocol::Decode<ConnectionError>(Hex("08 2A"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(static_cast<int>(error->reason()), 42);
    EXPECT_EQ(ToHex(Protocol::Encode(*error)), "08 2A");
    EXPECT_EQ(Protocol::EnumText(error->reason()), "42");

    const std::optional<FromServer> server = Protocol::Decode<FromServer>(Hex("12 02 08 2A"));
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(static_cast<int>(server->connection_error().reason()), 42);
    EXPECT_EQ(ToHex(Protocol::Encode(*server)), "12 02 08 2A");

    const std::optional<Leaderboard> board = Protocol::Decode<Leaderboard>(Hex("08 09"));
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(static_cast<int>(board->type()), 9);
    EXPECT_EQ(ToHex(Protocol::Encode(*board)), "08 09");
}

}  // namespace
