/*
 * Pins down the compiled protobuf schemas by walking their descriptors, so that a changed name,
 * import, order or field number fails a test before it changes the protocol. Most tests loop over
 * a table whose rows pair a descriptor with the expected names in declaration order. Descriptors
 * are compared by address, which also proves that names and imports lead to the one set of classes
 * linked into the program. The last test turns enumeration values into text through
 * Protocol::EnumText.
 */
#include <google/protobuf/any.pb.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "brelmont_network_protocol_extensions/src/brelmont_gameplay_user.pb.h"
#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "duvessa_publisher.pb.h"
#include "duvessa_user.pb.h"
#include "protocol/lobby/BrelmontDuvessaPublisherReflection.h"
#include "protocol/user/MessageSupport.h"
#include "tessel_configuration.pb.h"
#include "tessel_ostrel.pb.h"
#include "tessel_plinth.pb.h"
#include "tessel_protobuf_comm.pb.h"
#include "tessel_protobuf_packer.pb.h"
#include "tessel_rtt.pb.h"
#include "tessel_user_auth.pb.h"
#include "tessel_user_kv.pb.h"
#include "vorlink_common.pb.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FileDescriptor;

// Any message leads to the file that declares it, so Ping merely serves as the way in. The result
// belongs to the generated pool and must not be deleted.
const FileDescriptor* LobbyCommonFile() { return vorlink::common_proto::Ping::descriptor()->file(); }

// One schema file: where it is registered, what it imports and the names of
// its top-level messages and enumerations in file order (the index in the list
// is the descriptor index).
struct FileCase {
    // Points into the generated pool, which outlives the tests; the row does not own it.
    const FileDescriptor* file;
    // The name under which the schema is registered, path included. An import in another schema
    // has to use exactly this spelling.
    std::string name;
    std::string package;
    // Direct imports in the order in which the schema lists them. They are compared by address, so
    // a second copy of a schema with equal content would not pass.
    std::vector<const FileDescriptor*> dependencies;
    std::vector<std::string> messages;
    // The default lets rows without top-level enumerations leave the last list out.
    std::vector<std::string> enums = {};
};

// Each row reaches its file through one of the file's own messages, except the publisher
// extension, which declares none and is reached through its reflection class. Names are
// unqualified, so TesselComponentProtocol and CreateSessionRequest recur and only the package
// tells them apart. A message added at the end of a schema lengthens its list by one, whereas one
// inserted in the middle shifts every index after it.
std::vector<FileCase> FileCases() {
    return {
        {duvessa::user_proto::Envelope::descriptor()->file(),
         "duvessa_user.proto",
         "duvessa.user_proto",
         {LobbyCommonFile()},
         {"Envelope",
          "FromClient",
          "FromServer",
          "CreateSessionRequest",
          "UserInfoFromRelay",
          "CreateSessionResponse",
          "EnterLobbyRequest",
          "EnterLobbyResponse",
          "LobbyUpdate",
          "LobbyMemberEntrance",
          "LobbyMemberExit",
          "LobbyMemberTeamAssigment",
          "LobbyCountdownStart",
          "LobbyCountdownCancellation",
          "CustomLobbyHostAssignment",
          "LobbyingFinished",
          "GameplayMatchInfo",
          "LobbyExit",
          "LobbyChatMessage",
          "ChatMessage",
          "StartLobbyCountdownIntent",
          "CancelLobbyCountdownIntent",
          "KickLobbyMemberIntent",
          "LeaveLobbyIntent",
          "ConnectionError",
          "GameSpecific",
          "LobbyCountdownConstraints"}},
        {duvessa::publisher_proto::Envelope::descriptor()->file(),
         "duvessa_publisher.proto",
         "duvessa.publisher_proto",
         {LobbyCommonFile()},
         {"Envelope", "FromClient", "FromServer", "RematchToken", "CreateSessionRequest",
          "CreateSessionResponse", "RoomPublicationIntent", "RoomUnpublicationIntent", "RoomUnpublication",
          "RoomMatch", "RoomMatchProperties", "GeoCoordinates", "UserHandle"}},
        {brelmont::vorlink::user_proto::Refund::descriptor()->file(),
         "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.proto",
         "brelmont.vorlink.user_proto",
         {},
         {"CreateSessionRequestExtension", "CreateSessionResponseExtension", "FromClientExtension",
          "FromServerExtension", "RewardClaim", "CollectBotMatchRewardRequest",
          "CollectBotMatchRewardResponse", "MatchAbilityInfo", "MatchEquipmentInfo", "MatchBotDetail",
          "MatchSetDetails", "JumpShotDetails", "ConsumableDetails", "GachaReward", "GachaOpenSuccessDetails",
          "Refund"},
         {"BotMatchOutcome"}},
        {brelmont::duvessa::user_proto::FromServer::descriptor()->file(),
         "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.proto",
         "brelmont.duvessa.user_proto",
         {},
         {"FromServer", "PlayWithBot", "InsufficientFundsError", "MatchmakingTier", "UserProperties"}},
        {&Brelmont::Duvessa::PublisherProto::BrelmontDuvessaPublisherReflection::Descriptor(),
         "brelmont_network_protocol_extensions/src/brelmont_duvessa_publisher.proto",
         "brelmont.duvessa.publisher_proto",
         {},
         {}},
        {brelmont::gameplay::user_proto::Envelope::descriptor()->file(),
         "brelmont_network_protocol_extensions/src/brelmont_gameplay_user.proto",
         "brelmont.gameplay.user_proto",
         {},
         {"Envelope", "FromClient", "FromServer", "Ping", "Pong", "EnterRoomRequest", "UserProperties",
          "EnterRoomResponse", "GameStarted", "GameCancelled", "PlaceMarkIntent", "NextTurn", "BoardState",
          "BoardColumn", "GameFinished", "ConnectionError", "LZ4CompressedPayload"},
         {"Mark", "BoardCell"}},
        {tessel::packer_proto::Packet::descriptor()->file(),
         "tessel_protobuf_packer.proto",
         "tessel.packer_proto",
         {},
         {"Packet", "ZLibCompressedPayload"}},
        {tessel::comm_proto::Bag::descriptor()->file(),
         "tessel_protobuf_comm.proto",
         "tessel.comm_proto",
         {},
         {"Bag", "Parcel"}},
        {tessel::rtt_proto::Ping::descriptor()->file(),
         "tessel_rtt.proto",
         "tessel.rtt_proto",
         {},
         {"TesselComponentProtocol", "Ping", "Pong"}},
        {tessel::ostrel_proto::SessionInfo::descriptor()->file(),
         "tessel_ostrel.proto",
         "tessel.ostrel_proto",
         {},
         {"TesselComponentProtocol", "SessionInfo"}},
        {tessel::configuration_proto::ConfigInfo::descriptor()->file(),
         "tessel_configuration.proto",
         "tessel.configuration_proto",
         {},
         {"TesselComponentProtocol", "ConfigInfo"}},
        {tessel::plinth_proto::PlinthInfo::descriptor()->file(),
         "tessel_plinth.proto",
         "tessel.plinth_proto",
         {},
         {"TesselComponentProtocol", "PlinthInfo"}},
        {tessel::user::kv_proto::KeyValue::descriptor()->file(),
         "tessel_user_kv.proto",
         "tessel.user.kv_proto",
         {},
         {"TesselComponentProtocol", "GetUserDataRequest", "GetUserDataResponse", "UpdateOwnUserDataRequest",
          "UpdateOwnUserDataResponse", "OwnUserDataUpdate", "UserData", "NamespacedKeyValues", "KeyValue"}},
        {tessel::user::auth_proto::PrimaryLoginRequest::descriptor()->file(),
         "tessel_user_auth.proto",
         "tessel.user.auth_proto",
         {google::protobuf::Any::descriptor()->file()},
         {"TesselComponentProtocol", "PrimaryLoginRequest", "PrimaryLoginResponse", "SecondaryLoginRequest",
          "SecondaryLoginResponse", "TesselAuthIntent", "TesselAuthSuccess", "FacebookAuthIntent",
          "FacebookAuthSuccess", "AppleAuthIntent", "AppleAuthSuccess", "LinkConflictData"},
         {"PrimaryLoginError", "SecondaryLoginFailure"}},
    };
}

// Every row goes through the same checks, from identity to contents. The null check comes first
// because everything after it goes through the pointer.
TEST(LobbyProtocolSchema, FilesHaveTheirNamesPackagesImportsAndMessageOrder) {
    for (const FileCase& row : FileCases()) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.file, nullptr);
        EXPECT_EQ(row.file->name(), row.name);
        EXPECT_EQ(row.file->package(), row.package);
        EXPECT_EQ(row.file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        // Whether a file sets options can be asked only of this copy: the descriptor's own
        // options() returns a default object when none are set, which looks the same as empty
        // options.
        google::protobuf::FileDescriptorProto proto;
        row.file->CopyTo(&proto);
        EXPECT_FALSE(proto.has_options());
        EXPECT_EQ(proto.service_size(), 0);

        // The counts are asserted, not merely expected, in each of the three blocks: the loops
        // index the row's lists with the descriptor's count and would run past their end if the
        // schema had more entries. Descriptor counts are int, hence the casts.
        ASSERT_EQ(row.file->dependency_count(), static_cast<int>(row.dependencies.size()));
        for (int i = 0; i < row.file->dependency_count(); ++i) {
            // Order matters as well as membership, since position i must hold the same file on
            // both sides.
            EXPECT_EQ(row.file->dependency(i), row.dependencies[static_cast<std::size_t>(i)]);
        }
        ASSERT_EQ(row.file->message_type_count(), static_cast<int>(row.messages.size()));
        for (int i = 0; i < row.file->message_type_count(); ++i) {
            // Checks name and index together. Two swapped messages give two failures, each naming
            // its index.
            EXPECT_EQ(row.file->message_type(i)->name(), row.messages[static_cast<std::size_t>(i)])
                << "index " << i;
        }
        ASSERT_EQ(row.file->enum_type_count(), static_cast<int>(row.enums.size()));
        for (int i = 0; i < row.file->enum_type_count(); ++i) {
            EXPECT_EQ(row.file->enum_type(i)->name(), row.enums[static_cast<std::size_t>(i)])
                << "index " << i;
        }
    }
}

// Only messages count as nested types here, so an enumeration such as Reason does not appear in a
// list. A map field would add to the count, because protobuf declares a nested entry message for
// each one.
TEST(LobbyProtocolSchema, NestedTypesStandInTheirParentsOrder) {
    // The rows cover selected parents, not each message that has nested types, so a new nested
    // type elsewhere goes unnoticed until a row is added.
    const struct {
        const Descriptor* parent;
        std::vector<std::string> nested;
    } cases[] = {
        {duvessa::user_proto::EnterLobbyRequest::descriptor(),
         {"IntoMatchmaking", "IntoNewCustomLobby", "IntoSpecificCustomLobby", "IntoRematch"}},
        {duvessa::user_proto::EnterLobbyResponse::descriptor(), {"Matchmaking", "CustomLobby"}},
        {duvessa::publisher_proto::RematchToken::descriptor(), {"MatchmakingContext", "CustomLobbyContext"}},
        {duvessa::publisher_proto::RoomMatchProperties::descriptor(),
         {"LobbyMember", "MatchmakingLobbyContext", "CustomLobbyContext"}},
        {brelmont::vorlink::user_proto::CollectBotMatchRewardResponse::descriptor(),
         {"Success", "Retry", "Failure"}},
        {brelmont::vorlink::user_proto::GachaReward::descriptor(), {"Awarded", "NotAwarded"}},
        {brelmont::gameplay::user_proto::GameFinished::descriptor(), {"Victory", "Draw"}},
        {tessel::rtt_proto::TesselComponentProtocol::descriptor(), {"FromClient", "FromServer"}},
        {tessel::ostrel_proto::TesselComponentProtocol::descriptor(), {"FromServer"}},
        {tessel::user::kv_proto::TesselComponentProtocol::descriptor(), {"FromClient", "FromServer"}},
        {tessel::user::auth_proto::PrimaryLoginResponse::descriptor(), {"Success"}},
        {tessel::user::auth_proto::AppleAuthIntent::descriptor(), {"OptionalProperties"}},
    };
    for (const auto& row : cases) {
        // The full name is needed in the trace, as three of the rows are a TesselComponentProtocol
        // from different packages.
        SCOPED_TRACE(row.parent->full_name());
        // Stops before the loop on a mismatch, for the same reason as in the file test: the
        // expected list is indexed by the descriptor's count.
        ASSERT_EQ(row.parent->nested_type_count(), static_cast<int>(row.nested.size()));
        for (int i = 0; i < row.parent->nested_type_count(); ++i) {
            EXPECT_EQ(row.parent->nested_type(i)->name(), row.nested[static_cast<std::size_t>(i)]);
        }
    }
}

TEST(LobbyProtocolSchema, UnionsListTheirMembersInFieldOrder) {
    // The envelope handling finds a union member by the class of an outgoing
    // message, walking the members in this order.
    const Descriptor& client = *duvessa::user_proto::FromClient::descriptor();
    // An optional field in proto3 also counts as a one-member union, so adding one to this message
    // would raise the number to two.
    ASSERT_EQ(client.oneof_decl_count(), 1);
    const auto& content = *client.oneof_decl(0);
    EXPECT_EQ(content.name(), "content");
    ASSERT_EQ(content.field_count(), 10);
    // Position and number run in step: position 0 holds field 1 and position 9 field 10, without
    // gaps. A member declared out of numeric order fails here even if its number is free.
    for (int i = 0; i < content.field_count(); ++i) {
        EXPECT_EQ(content.field(i)->number(), i + 1);
    }
    // A spot check that the numbers belong to the right classes: position 3 is field 4, the
    // request to enter a lobby.
    EXPECT_EQ(content.field(3)->message_type(), duvessa::user_proto::EnterLobbyRequest::descriptor());

    const Descriptor& server = *duvessa::user_proto::FromServer::descriptor();
    // The server union is not consecutive. Number 100 must be part of the same union as the
    // others, not a separate field of the message.
    const auto* gameSpecific = server.FindFieldByNumber(100);
    ASSERT_NE(gameSpecific, nullptr);
    EXPECT_EQ(gameSpecific->name(), "game_specific");
    EXPECT_EQ(gameSpecific->containing_oneof(), server.oneof_decl(0));
    // The search covers the whole message, not just its union, so 10 to 99 must be unused by any
    // field. A new server message numbered in that range means changing this loop.
    for (int number = 10; number < 100; ++number) {
        EXPECT_EQ(server.FindFieldByNumber(number), nullptr) << number;
    }
}

// The lookup is by text, as it would be for a name received in a parcel, and the result is
// compared with the descriptor that the generated class reports.
TEST(LobbyProtocolSchema, CoreServicesTypeNamesResolveToTheGeneratedClasses) {
    // A parcel names its message by full name; the name must lead to the
    // classes compiled into this program (one copy of each schema).
    const DescriptorPool& pool = *DescriptorPool::generated_pool();
    // Files are found by registered name, messages by package and message name joined with a dot.
    // An unknown name gives null, which would fail against the class's descriptor.
    EXPECT_EQ(pool.FindFileByName("tessel_rtt.proto"), tessel::rtt_proto::Ping::descriptor()->file());
    EXPECT_EQ(pool.FindMessageTypeByName("tessel.rtt_proto.Ping"), tessel::rtt_proto::Ping::descriptor());
    EXPECT_EQ(pool.FindMessageTypeByName("tessel.user.auth_proto.PrimaryLoginRequest"),
              tessel::user::auth_proto::PrimaryLoginRequest::descriptor());
}

// Protobuf value names are upper case with underscores; the text joins the words and capitalises
// each, as ENTERED_LOBBY_ELSEWHERE becoming EnteredLobbyElsewhere shows at the end.
TEST(LobbyProtocolSchema, EnumerationTextsArePascalCase) {
    namespace lobby = duvessa::user_proto;
    namespace gameExt = brelmont::vorlink::user_proto;
    namespace room = brelmont::gameplay::user_proto;
    const struct {
        const EnumDescriptor* enumeration;
        // A plain number and not an enumerator, so that a row can also name a value the
        // enumeration does not have.
        int number;
        // The expected text, which also labels the row in a failure message.
        const char* text;
    } cases[] = {
        {lobby::ConnectionError::Reason_descriptor(), 0, "Unknown"},
        {lobby::ConnectionError::Reason_descriptor(), 6, "UserHasNoAccessToLobbyGroup"},
        {lobby::ConnectionError::Reason_descriptor(), 17, "UnauthorizedLobby"},
        {lobby::ConnectionError::Reason_descriptor(), 18, "18"},
        {gameExt::BotMatchOutcome_descriptor(), 2, "PlayerLeft"},
        {gameExt::CollectBotMatchRewardResponse::Retry::Reason_descriptor(), 1, "CollectRateExceeded"},
        {gameExt::CollectBotMatchRewardResponse::Failure::Reason_descriptor(), 3, "AlreadyCollected"},
        {gameExt::GachaReward::NotAwarded::Reason_descriptor(), 1, "NoSlotsAvailable"},
        {gameExt::JumpShotDetails::Performer_descriptor(), 1, "Bot"},
        {room::Mark_descriptor(), 0, "XMark"},
        {room::BoardCell_descriptor(), 2, "OCell"},
        {room::ConnectionError::Reason_descriptor(), 8, "GameHasAlreadyStarted"},
        {tessel::user::kv_proto::GetUserDataResponse::Failure_descriptor(), 1, "UserNotFound"},
        {tessel::user::auth_proto::PrimaryLoginError_descriptor(), 1, "PrimaryLoginErrInvalidCredentials"},
        {tessel::user::auth_proto::SecondaryLoginFailure_descriptor(), 2,
         "SecondaryLoginFailIdentityLinkedToADifferentUser"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // For a number without a declared value the text is the number itself: 17 gives
        // "UnauthorizedLobby", 18 gives "18". A prefix that is part of the value's name is kept,
        // as in "PrimaryLoginErrInvalidCredentials".
        EXPECT_EQ(Protocol::EnumText(*row.enumeration, row.number), row.text);
    }
    // The other form takes the enumerator alone and finds the enumeration from its type, so both
    // ways of calling must agree on the spelling.
    EXPECT_EQ(Protocol::EnumText(lobby::ConnectionError::ENTERED_LOBBY_ELSEWHERE), "EnteredLobbyElsewhere");
}

}  // namespace
