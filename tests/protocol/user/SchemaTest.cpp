#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "vorlink_common.pb.h"
#include "vorlink_user.pb.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

const FileDescriptor& UserFile() { return *vorlink::user_proto::Envelope::descriptor()->file(); }
const FileDescriptor& CommonFile() { return *vorlink::common_proto::Ping::descriptor()->file(); }

struct Counts {
    int nestedMessages = 0;
    int nestedEnums = 0;
};

void CountNested(const Descriptor& message, Counts& counts) {
    counts.nestedEnums += message.enum_type_count();
    for (int i = 0; i < message.nested_type_count(); ++i) {
        ++counts.nestedMessages;
        CountNested(*message.nested_type(i), counts);
    }
}

std::vector<const Descriptor*> AllMessages(const FileDescriptor& file) {
    std::vector<const Descriptor*> all;
    std::vector<const Descriptor*> pending;
    for (int i = 0; i < file.message_type_count(); ++i) {
        pending.push_back(file.message_type(i));
    }
    while (!pending.empty()) {
        const Descriptor* message = pending.back();
        pending.pop_back();
        all.push_back(message);
        for (int i = 0; i < message->nested_type_count(); ++i) {
            pending.push_back(message->nested_type(i));
        }
    }
    return all;
}

TEST(UserProtocolSchema, FilesHaveTheirNamesPackagesAndDependency) {
    EXPECT_EQ(CommonFile().name(), "vorlink_common.proto");
    EXPECT_EQ(CommonFile().package(), "vorlink.common_proto");
    EXPECT_EQ(CommonFile().dependency_count(), 0);
    EXPECT_EQ(UserFile().name(), "vorlink_user.proto");
    EXPECT_EQ(UserFile().package(), "vorlink.user_proto");
    ASSERT_EQ(UserFile().dependency_count(), 1);
    EXPECT_EQ(UserFile().dependency(0), &CommonFile());

    for (const FileDescriptor* file : {&CommonFile(), &UserFile()}) {
        SCOPED_TRACE(file->name());
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        google::protobuf::FileDescriptorProto proto;
        file->CopyTo(&proto);
        EXPECT_FALSE(proto.has_options());
    }
}

TEST(UserProtocolSchema, TopLevelMessagesStandInFileOrder) {
    // The index of a name in this list is the message's descriptor index.
    const std::vector<std::string> user = {
        "Envelope",
        "FromClient",
        "FromServer",
        "ConnectionError",
        "CreateSessionRequest",
        "AccountCredentials",
        "UserStoreAccountCredentials",
        "FacebookAccountCredentials",
        "AppleAccountCredentials",
        "CreateSessionResponse",
        "NewAccountCredentials",
        "NewFacebookAccountCredentials",
        "NewAppleAccountCredentials",
        "ABTestAssignment",
        "SharedConfigInfo",
        "NamedConfigInfo",
        "SignedUserProperties",
        "LinkAccountRequest",
        "LinkAccountResponse",
        "GameSpecific",
        "QBX",
        "QBXConfigInfo",
        "Gacha",
        "DailyDeals",
        "PrizeRoad",
        "UserProgressionUpdate",
        "GetUserProfileRequest",
        "GetUserProfileResponse",
        "UserProfile",
        "KV",
        "UpdateUserSettingsRequest",
        "UpdateUserSettingsResponse",
        "UpgradeProductRequest",
        "UpgradeProductResponse",
        "GetTimedEventsRequest",
        "GetTimedEventsResponse",
        "TimedEvent",
        "ActivateTimedEventRequest",
        "ActivateTimedEventResponse",
        "ServerGoingOffline",
        "ThirdPartyVideoAdsState",
        "GetVideoAdsStateRequest",
        "GetVideoAdsStateResponse",
        "GetVideoAdsTokenRequest",
        "GetVideoAdsTokenResponse",
        "CollectVideoAdsRewardRequest",
        "CollectVideoAdsRewardResponse",
        "GetGachaAccelerationStateRequest",
        "GetGachaAccelerationStateResponse",
        "GachaAccelerationState",
        "GetGachaAccelerationTokenRequest",
        "GetGachaAccelerationTokenResponse",
        "CollectGachaAccelerationRequest",
        "CollectGachaAccelerationResponse",
        "LeaderboardEntry",
        "Leaderboard",
        "LeaderboardResult",
        "LeaderboardsResultsUpdate",
        "GetLeaderboardsRequest",
        "GetLeaderboardsResponse",
        "LeaderboardsPassedInfo",
        "LeaderboardsPassedInfoUpdate",
    };
    ASSERT_EQ(user.size(), 62U);
    ASSERT_EQ(UserFile().message_type_count(), 62);
    for (int i = 0; i < UserFile().message_type_count(); ++i) {
        EXPECT_EQ(UserFile().message_type(i)->name(), user[static_cast<std::size_t>(i)]) << "index " << i;
    }

    const std::vector<std::string> common = {"ZLibCompressedPayload", "Ping", "Pong", "NetworkEndpoint"};
    ASSERT_EQ(CommonFile().message_type_count(), 4);
    for (int i = 0; i < CommonFile().message_type_count(); ++i) {
        EXPECT_EQ(CommonFile().message_type(i)->name(), common[static_cast<std::size_t>(i)]) << "index " << i;
    }
    const Descriptor& endpoint = *vorlink::common_proto::NetworkEndpoint::descriptor();
    ASSERT_EQ(endpoint.nested_type_count(), 1);
    EXPECT_EQ(endpoint.nested_type(0)->full_name(), "vorlink.common_proto.NetworkEndpoint.HostAndPort");
}

TEST(UserProtocolSchema, NestedTypesAreCountedAndOrderedAsDeclared) {
    Counts counts;
    for (int i = 0; i < UserFile().message_type_count(); ++i) {
        CountNested(*UserFile().message_type(i), counts);
    }
    EXPECT_EQ(counts.nestedMessages, 28);
    EXPECT_EQ(counts.nestedEnums, 22);
    ASSERT_EQ(UserFile().enum_type_count(), 1);
    EXPECT_EQ(UserFile().enum_type(0)->name(), "UserPlatform");

    // Outcome messages are declared Success, Retry, Failure (those present);
    // the cycle states Ready, Progressing, Depleted.
    const std::vector<std::string> outcomeOrder = {"Success", "Retry", "Failure"};
    for (const Descriptor* message : AllMessages(UserFile())) {
        std::vector<std::string> outcomes;
        for (int i = 0; i < message->nested_type_count(); ++i) {
            const std::string& name = message->nested_type(i)->name();
            if (name == "Success" || name == "Retry" || name == "Failure") {
                outcomes.push_back(name);
            }
        }
        std::vector<std::string> expected;
        for (const std::string& name : outcomeOrder) {
            if (std::find(outcomes.begin(), outcomes.end(), name) != outcomes.end()) {
                expected.push_back(name);
            }
        }
        EXPECT_EQ(outcomes, expected) << message->full_name();
    }
    const Descriptor& state = *vorlink::user_proto::ThirdPartyVideoAdsState::descriptor();
    ASSERT_EQ(state.nested_type_count(), 3);
    EXPECT_EQ(state.nested_type(0)->name(), "Ready");
    EXPECT_EQ(state.nested_type(1)->name(), "Progressing");
    EXPECT_EQ(state.nested_type(2)->name(), "Depleted");
    const Descriptor& link = *vorlink::user_proto::LinkAccountResponse::descriptor();
    ASSERT_EQ(link.nested_type_count(), 2);
    EXPECT_EQ(link.nested_type(0)->name(), "Success");
    EXPECT_EQ(link.nested_type(1)->name(), "Conflict");
}

TEST(UserProtocolSchema, OneofsCarryTheirNamesAndNoSynthesizedPresence) {
    std::set<std::string> names;
    for (const FileDescriptor* file : {&CommonFile(), &UserFile()}) {
        for (const Descriptor* message : AllMessages(*file)) {
            EXPECT_EQ(message->real_oneof_decl_count(), message->oneof_decl_count()) << message->full_name();
            for (int i = 0; i < message->oneof_decl_count(); ++i) {
                names.insert(message->oneof_decl(i)->name());
            }
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"msg", "content", "for", "auth_grant_code", "variant", "result",
                                            "value"}));
}

// The backend client finds the union member that holds a message by the
// message's class, so no class may stand for two members of one union.
TEST(UserProtocolSchema, UnionMembersAreFoundByTheirMessageClass) {
    for (const Descriptor* unionType :
         {vorlink::user_proto::FromClient::descriptor(), vorlink::user_proto::FromServer::descriptor()}) {
        SCOPED_TRACE(unionType->full_name());
        ASSERT_EQ(unionType->oneof_decl_count(), 1);
        EXPECT_EQ(unionType->field(0)->number(), 1);
        EXPECT_EQ(unionType->field(0)->containing_oneof(), nullptr);
        EXPECT_EQ(unionType->field(1)->containing_oneof(), unionType->oneof_decl(0));

        std::set<const Descriptor*> classes;
        int members = 0;
        for (int i = 0; i < unionType->field_count(); ++i) {
            const FieldDescriptor* field = unionType->field(i);
            if (field->type() == FieldDescriptor::TYPE_MESSAGE) {
                ++members;
                classes.insert(field->message_type());
            }
        }
        EXPECT_EQ(static_cast<int>(classes.size()), members);
    }
    EXPECT_EQ(vorlink::user_proto::FromClient::descriptor()->field(1)->name(), "ping");
    EXPECT_EQ(vorlink::user_proto::FromClient::descriptor()->field_count(), 23);
    EXPECT_EQ(vorlink::user_proto::FromServer::descriptor()->field_count(), 30);
}

}  // namespace
