/*
 * Turns outgoing protocol messages into user-service envelopes and incoming envelopes back into
 * protocol messages. Wrap builds the envelope, AssignIdToEnvelope stamps it from a shared counter,
 * GetMessageId reads the id back, and Unwrap picks the member that the server set. In relay mode,
 * lobby messages take a detour through a second handler and travel as serialized bytes inside a
 * user-service envelope. That second handler is shared state read under a mutex, so relay mode can
 * be turned on while other threads wrap or unwrap.
 */
#include "net/backend/VorlinkMessageHandler.h"

#include <google/protobuf/descriptor.h>

#include <stdexcept>

#include "net/comm/CommErrors.h"
#include "platform/util/Exceptions.h"
#include "protocol/user/ContextId.h"

namespace Orvex::Net {

namespace {

using vorlink::user_proto::FromClient;
using vorlink::user_proto::FromServer;

// Compared with the start of a message's protobuf package, so "duvessa.user_proto" counts as lobby
// and "vorlink.user_proto" does not.
constexpr std::string_view LobbyPackagePrefix = "duvessa";

}  // namespace

VorlinkMessageHandler::VorlinkMessageHandler(
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook)
    : AbstractCommonMessageHandler(std::move(gameHook)) {}

VorlinkMessageHandler::VorlinkMessageHandler(
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook)
    : VorlinkMessageHandler(std::move(gameHook)) {
    // Relay mode is on after this constructor even when lobbyGameHook is null, because a lobby
    // handler is made either way.
    ActivateDuvessaRelayMode(std::move(lobbyGameHook));
}

void VorlinkMessageHandler::ActivateDuvessaRelayMode(
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook) {
    // Built before the lock is taken, so readers wait only for the pointer swap, and a constructor
    // that throws leaves the current handler in place.
    auto lobbyHandler = std::make_shared<DuvessaMessageHandler>(std::move(lobbyGameHook));
    std::lock_guard lock(relayMutex_);
    // A second call replaces the handler. A Wrap or Unwrap already running keeps the one it
    // fetched and finishes with it.
    duvessaMessageHandler_ = std::move(lobbyHandler);
}

// Relay mode has no flag of its own in this class: it is on exactly when a lobby handler is
// present.
bool VorlinkMessageHandler::RelayDuvessaMessages() const { return LobbyHandler() != nullptr; }

// Returns a copy of the shared pointer, so the caller can use the handler after the lock is
// released and a concurrent replacement cannot destroy it meanwhile.
std::shared_ptr<DuvessaMessageHandler> VorlinkMessageHandler::LobbyHandler() const {
    std::lock_guard lock(relayMutex_);
    return duvessaMessageHandler_;
}

const UnionMembers<FromClient>& VorlinkMessageHandler::FromClientMembers() {
    // Built once, on the first call, and shared by all handlers; static initialization is
    // thread-safe. The relayed lobby member has no entry here because Wrap fills it in by hand.
    static const UnionMembers<FromClient> members{
        UnionMember<&FromClient::mutable_ping>(2),
        UnionMember<&FromClient::mutable_pong>(3),
        UnionMember<&FromClient::mutable_create_session_request>(4),
        UnionMember<&FromClient::mutable_link_account_request>(5),
        UnionMember<&FromClient::mutable_get_user_profile_request>(6),
        UnionMember<&FromClient::mutable_update_user_settings_request>(7),
        UnionMember<&FromClient::mutable_upgrade_product_request>(8),
        UnionMember<&FromClient::mutable_get_timed_events_request>(9),
        UnionMember<&FromClient::mutable_activate_timed_event_request>(10),
        UnionMember<&FromClient::mutable_get_video_ads_state_request>(11),
        UnionMember<&FromClient::mutable_get_video_ads_token_request>(12),
        UnionMember<&FromClient::mutable_collect_video_ads_reward_request>(13),
        UnionMember<&FromClient::mutable_get_gacha_acceleration_state_request>(14),
        UnionMember<&FromClient::mutable_get_gacha_acceleration_token_request>(15),
        UnionMember<&FromClient::mutable_collect_gacha_acceleration_request>(16),
        UnionMember<&FromClient::mutable_get_leaderboards_request>(17),
        UnionMember<&FromClient::mutable_game_specific>(100),
        UnionMember<&FromClient::mutable_qbx>(101),
        UnionMember<&FromClient::mutable_gacha>(103),
        UnionMember<&FromClient::mutable_daily_deals>(104),
        UnionMember<&FromClient::mutable_prize_road>(105),
    };
    return members;
}

const UnionMembers<FromClient>& VorlinkMessageHandler::EnvelopeFromClientOneOf() const {
    return FromClientMembers();
}

// The client union is set, though empty, from the start, which lets Wrap write through
// FromClientUnion() without a null check.
std::shared_ptr<::Vorlink::UserProto::Envelope> VorlinkMessageHandler::CreateEnvelopeWithClientMessage()
    const {
    auto envelope = std::make_shared<::Vorlink::UserProto::Envelope>();
    envelope->SetFromClientMsg(std::make_shared<FromClient>());
    return envelope;
}

void VorlinkMessageHandler::SetGameSpecificMessageBytes(FromClient& fromClient, std::string bytes) const {
    // The mutable accessor creates the member when it is absent, so the union is marked as
    // game-specific even if the bytes are empty.
    fromClient.mutable_game_specific()->set_game_opaque_data(std::move(bytes));
}

bool VorlinkMessageHandler::IsLobbyMessage(const google::protobuf::Message& message) {
    const std::string& package = message.GetDescriptor()->file()->package();
    // Compares the first 7 characters at most. A shorter or empty package simply fails to match,
    // since position 0 is valid in every string.
    return package.compare(0, LobbyPackagePrefix.size(), LobbyPackagePrefix) == 0;
}

std::shared_ptr<::Vorlink::UserProto::Envelope> VorlinkMessageHandler::Wrap(const Object& message) {
    // An empty object gives a null envelope, not an exception; callers have to expect null.
    if (!message) return nullptr;
    const google::protobuf::Message* protocolMessage = message.AsMessage();
    if (protocolMessage == nullptr) {
        throw Platform::ArgumentException(NotAProtocolMessagePrefix + Internal::TypeNameOf(message.Type()));
    }
    // The handler is fetched once and kept for the whole branch, so the check and the use see the
    // same one. With relay mode off, a lobby message goes to the base class like any other.
    if (auto lobbyHandler = LobbyHandler(); lobbyHandler && IsLobbyMessage(*protocolMessage)) {
        std::shared_ptr<::Duvessa::UserProto::Envelope> lobbyEnvelope = lobbyHandler->Wrap(message);
        if (!lobbyEnvelope) return nullptr;
        std::shared_ptr<::Vorlink::UserProto::Envelope> envelope = CreateEnvelopeWithClientMessage();
        // Only the lobby's client union is serialized, not the lobby envelope around it. Unwrap
        // mirrors this by parsing the relayed bytes as a bare lobby FromServer.
        envelope->FromClientUnion()->set_duvessa_msg(lobbyEnvelope->FromClientUnion()->SerializeAsString());
        return envelope;
    }
    return AbstractCommonMessageHandler::Wrap(message);
}

// Returns 0, meaning no id, for an envelope without a client part and for a relayed lobby message,
// and neither uses up a number. With the counter at 7, an ordinary message gets 7, a relayed one
// 0, and the next ordinary one 8.
MessageId VorlinkMessageHandler::AssignIdToEnvelope(::Vorlink::UserProto::Envelope& envelope) {
    const std::shared_ptr<FromClient>& fromClient = envelope.FromClientUnion();
    if (!fromClient || fromClient->content_case() == FromClient::kDuvessaMsg) return 0;
    // fetch_add returns the value before the increment in one atomic step, so two threads sending
    // at once cannot get the same id.
    const MessageId id = id_.fetch_add(1);
    ::Vorlink::UserProto::SetContextIdInteger(*fromClient, id);
    return id;
}

MessageId VorlinkMessageHandler::GetMessageId(const ::Vorlink::UserProto::Envelope* envelope) {
    if (envelope == nullptr) return 0;
    // The server part is looked at first, then the client part. A part without a readable context
    // id yields 0, the same result as a null or empty envelope.
    if (const auto& server = envelope->FromServerUnion()) {
        return ::Vorlink::UserProto::TryGetContextIdInteger(*server).value_or(0);
    }
    if (const auto& client = envelope->FromClientUnion()) {
        return ::Vorlink::UserProto::TryGetContextIdInteger(*client).value_or(0);
    }
    return 0;
}

// Sets the id that the next stamped envelope receives: after SetNextMessageId(5),
// AssignIdToEnvelope returns 5 and leaves 6.
void VorlinkMessageHandler::SetNextMessageId(MessageId id) { id_.store(id); }

// Only peeks at the counter and reserves nothing; another thread may take this id before the
// caller acts on it.
MessageId VorlinkMessageHandler::GetNextMessageId() { return id_.load(); }

Object VorlinkMessageHandler::Unwrap(const ::Vorlink::UserProto::Envelope* envelope) {
    // A null envelope or one holding only a client message gives an empty object, whereas a server
    // message that cannot be interpreted throws below.
    if (envelope == nullptr || !envelope->FromServerUnion()) return {};
    // The members returned below are references into this union, so MemberObject receives the
    // owning pointer together with each one.
    std::shared_ptr<const FromServer> server = envelope->FromServerUnion();
    // There is no default label: a case without a return ends up at the throw after the switch. A
    // new server message therefore needs its own case here before it can be delivered.
    switch (server->content_case()) {
        // Also the outcome when the server sends a member this schema does not know, as protobuf
        // keeps it among the unknown fields and leaves the case unset.
        case FromServer::CONTENT_NOT_SET:
            throw std::runtime_error(EmptyMessageFromServerMessage);
        case FromServer::kConnectionError:
            return MemberObject(server, server->connection_error());
        case FromServer::kPing:
            return MemberObject(server, server->ping());
        case FromServer::kPong:
            return MemberObject(server, server->pong());
        case FromServer::kCreateSessionResponse:
            return MemberObject(server, server->create_session_response());
        case FromServer::kSharedConfigUpdate:
            return MemberObject(server, server->shared_config_update());
        case FromServer::kSignedUserPropertiesUpdate:
            return MemberObject(server, server->signed_user_properties_update());
        case FromServer::kLinkAccountResponse:
            return MemberObject(server, server->link_account_response());
        case FromServer::kUserProgressionUpdate:
            return MemberObject(server, server->user_progression_update());
        case FromServer::kGetUserProfileResponse:
            return MemberObject(server, server->get_user_profile_response());
        case FromServer::kUpdateUserSettingsResponse:
            return MemberObject(server, server->update_user_settings_response());
        case FromServer::kUpgradeProductResponse:
            return MemberObject(server, server->upgrade_product_response());
        case FromServer::kGetTimedEventsResponse:
            return MemberObject(server, server->get_timed_events_response());
        case FromServer::kActivateTimedEventResponse:
            return MemberObject(server, server->activate_timed_event_response());
        case FromServer::kServerGoingOffline:
            return MemberObject(server, server->server_going_offline());
        case FromServer::kGetVideoAdsStateResponse:
            return MemberObject(server, server->get_video_ads_state_response());
        case FromServer::kGetVideoAdsTokenResponse:
            return MemberObject(server, server->get_video_ads_token_response());
        case FromServer::kCollectVideoAdsRewardResponse:
            return MemberObject(server, server->collect_video_ads_reward_response());
        case FromServer::kGetGachaAccelerationStateResponse:
            return MemberObject(server, server->get_gacha_acceleration_state_response());
        case FromServer::kGetGachaAccelerationTokenResponse:
            return MemberObject(server, server->get_gacha_acceleration_token_response());
        case FromServer::kCollectGachaAccelerationResponse:
            return MemberObject(server, server->collect_gacha_acceleration_response());
        case FromServer::kLeaderboardsResultsUpdate:
            return MemberObject(server, server->leaderboards_results_update());
        case FromServer::kGetLeaderboardsResponse:
            return MemberObject(server, server->get_leaderboards_response());
        case FromServer::kLeaderboardsPassedInfoUpdate:
            return MemberObject(server, server->leaderboards_passed_info_update());
        case FromServer::kQbx:
            return MemberObject(server, server->qbx());
        case FromServer::kGacha:
            return MemberObject(server, server->gacha());
        case FromServer::kDailyDeals:
            return MemberObject(server, server->daily_deals());
        case FromServer::kPrizeRoad:
            return MemberObject(server, server->prize_road());
        case FromServer::kGameSpecific:
            // Without a game hook nothing can decode the opaque bytes, so the message is treated
            // as an unexpected case. With one, the hook's result is returned unchanged.
            if (GameHook())
                return GameHook()->DeserializeMessageFromServer(server->game_specific().game_opaque_data());
            break;
        case FromServer::kDuvessaMsg:
            if (auto lobbyHandler = LobbyHandler()) {
                auto lobbyServer = std::make_shared<duvessa::user_proto::FromServer>();
                const std::string& bytes = server->duvessa_msg();
                // Undecodable bytes throw instead of giving an empty object, which would look like
                // an envelope with no server message.
                if (!lobbyServer->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
                    throw std::runtime_error(
                        "The relayed lobby message does not decode as a lobby server message.");
                }
                ::Duvessa::UserProto::Envelope lobbyEnvelope;
                // The lobby handler's Unwrap takes an envelope, so the parsed union is put into a
                // temporary one that lasts only for this call.
                lobbyEnvelope.SetFromServerMsg(std::move(lobbyServer));
                return lobbyHandler->Unwrap(&lobbyEnvelope);
            }
            break;
    }
    // Reached by game-specific content without a hook, by a relayed lobby message while relay mode
    // is off, and by a case that has no label above. No return follows, so this call must throw.
    Internal::ThrowUnexpectedServerCase("user-service", static_cast<int>(server->content_case()));
}

}  // namespace Orvex::Net
