/*
 * Joins the backend connection to the game's matchmaking, session set-up and close events.
 * EnterMatchmaking registers a one-shot bot-grant listener, sends the lobby request and awaits the
 * answer, while the grant itself arrives separately through the listener. The services manager
 * builds both protocol managers on the connection it passes to its base, and extends the base's
 * session and close handling with game services and global events.
 */
#include "services/game/GameNetworkServicesManager.h"

#include <utility>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "duvessa_user.pb.h"
#include "net/game/PelloranDuvessaExtension.h"
#include "platform/util/Exceptions.h"
#include "services/game/WalletPayloads.h"

namespace Corvalis::Services {

namespace {

namespace user = vorlink::user_proto;
namespace lobby = duvessa::user_proto;
namespace lobbyGame = brelmont::duvessa::user_proto;
using Orvex::Core::GlobalEventDispatcher;
namespace Events = Orvex::Corvalis::Events;

// Called while the base class is being constructed, so null credentials raise an exception before
// any member of the manager exists. The reference is to the credentials object itself and stays
// valid when the services struct is moved into its member afterwards.
[[nodiscard]] ISessionCredentials& RequireCredentials(const GameNetworkServices& services) {
    if (services.Credentials == nullptr) throw Platform::ArgumentNullException("Credentials");
    return *services.Credentials;
}

}  // namespace

// ---- GameNetworkProtocolManager ------------------------------------------------------

GameNetworkProtocolManager::GameNetworkProtocolManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                                                       Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend)
    : vorlinkComm_(std::move(vorlinkComm)), qbxServiceBackend_(qbxServiceBackend) {}

// The listener's callback holds the raw backend pointer, so it must not stay registered after this
// object, whose lifetime the backend is promised to cover.
GameNetworkProtocolManager::~GameNetworkProtocolManager() {
    if (playWithBotHandler_) playWithBotHandler_->Unregister();
}

// The tier travels as an encoded message inside the request's group field, so the receiver has to
// decode the group to get the tier id.
lobby::EnterLobbyRequest GameNetworkProtocolManager::CreateEnterLobbyRequest(const std::string& tierId) {
    lobbyGame::MatchmakingTier tier;
    tier.set_tier_id(tierId);
    lobby::EnterLobbyRequest request;
    request.mutable_matchmaking()->set_group(tier.SerializeAsString());
    return request;
}

// The callback captures the comm weakly, so a registered listener does not keep the connection
// alive, and it does not capture this.
std::shared_ptr<Orvex::Net::MessagesListenerHandle> GameNetworkProtocolManager::CreatePlayWithBotListener() {
    std::weak_ptr<Orvex::Net::VorlinkComm> weakComm = vorlinkComm_;
    Orvex::Qbx::IQbxServiceBackend* backend = qbxServiceBackend_;
    return vorlinkComm_
        ->CreateMessageListener<lobbyGame::PlayWithBot>(
            [weakComm, backend](const lobbyGame::PlayWithBot& grant, Orvex::Net::MessageId messageId) {
                // The token is published before the comm is locked, so it goes out even when the
                // connection object is gone; in that case just the wallet bytes are dropped.
                GlobalEventDispatcher::Publish(Events::Match::BotMatchTokenReceived(grant.reward_token()));
                auto comm = weakComm.lock();
                if (!comm) return;
                ApplyWalletBytes(backend, messageId, grant.qbx_opaque_data(),
                                 comm->GetContextForMessage(grant));
            })
        .Once()
        .Register();
}

Platform::Task<Orvex::Net::Object> GameNetworkProtocolManager::SendEnterLobbyRequest(
    const lobby::EnterLobbyRequest& request) {
    return vorlinkComm_->SendRequestAsync(
        Orvex::Net::Object::Make(request),
        {typeid(lobby::EnterLobbyResponse), typeid(lobbyGame::InsufficientFundsError),
         typeid(lobby::ConnectionError)});
}

// The tier id is taken by value, so the coroutine owns it across the suspension.
Platform::Task<Orvex::Net::Object> GameNetworkProtocolManager::EnterMatchmaking(std::string tierId) {
    const lobby::EnterLobbyRequest request = CreateEnterLobbyRequest(tierId);
    // A listener left by an earlier entry (a cancelled one) would handle the
    // next grant a second time: only the latest entry's listener stays.
    if (playWithBotHandler_) playWithBotHandler_->Unregister();
    // Registered before the request is sent, since a grant that arrived ahead of the listener
    // would be missed. The local copy keeps this call's own handle: if entry B replaces the member
    // while entry A waits, a failed answer to A unregisters A's listener and leaves B's in place.
    std::shared_ptr<Orvex::Net::MessagesListenerHandle> listener = CreatePlayWithBotListener();
    playWithBotHandler_ = listener;
    Platform::Task<Orvex::Net::Object> sent = SendEnterLobbyRequest(request);
    Orvex::Net::Object answer = co_await sent;
    // The member keeps the handle, so the next entry or the destructor calls Unregister on it
    // again; the handle has to accept repeated calls. After the await just locals are used, not
    // members.
    if (answer.Type() != typeid(lobby::EnterLobbyResponse) && listener) listener->Unregister();
    co_return answer;
}

// ---- GameNetworkServicesManager -------------------------------------------------------

GameNetworkServicesManager::GameNetworkServicesManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                                                       Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend,
                                                       GameNetworkServices services)
    : VorlinkConnectionManager(vorlinkComm, std::make_shared<PelloranDuvessaExtension>(),
                               RequireCredentials(services)),
      services_(std::move(services)),
      gameProtocol_(std::make_unique<GameNetworkProtocolManager>(vorlinkComm, qbxServiceBackend)),
      vorlinkProtocol_(
          std::make_unique<VorlinkProtocolManager>(vorlinkComm, qbxServiceBackend, services_.Requests)) {}

// Members are destroyed in reverse order, so both protocol managers go before the services struct
// and the base, and the game one unregisters its listener on the way.
GameNetworkServicesManager::~GameNetworkServicesManager() = default;

void GameNetworkServicesManager::OnCreateSessionSuccess(const user::CreateSessionResponse& response) {
    VorlinkConnectionManager::OnCreateSessionSuccess(response);
    // Each step has its own guard, so an exception in the test groups does not keep the privacy
    // set-up from running. The event comes last, so its subscribers run after both steps were
    // tried.
    RunGuarded("A/B test groups", [&] { SetUserGroupsForAbTest(response); });
    RunGuarded("Privacy set-up", [&] { SetGDPR(response); });
    GlobalEventDispatcher::Publish(Events::Network::OnSessionCreated(response.user_id()));
}

void GameNetworkServicesManager::SetUserGroupsForAbTest(const user::CreateSessionResponse& response) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(static_cast<std::size_t>(response.ab_test_assignments_size()));
    for (const user::ABTestAssignment& assignment : response.ab_test_assignments()) {
        pairs.emplace_back(assignment.test_id(), assignment.group_id());
    }
    // A response without assignments still passes an empty list on, so the service is told about
    // every new session.
    if (services_.ABTests != nullptr) services_.ABTests->SetUserGroups(pairs);
}

void GameNetworkServicesManager::SetGDPR(const user::CreateSessionResponse& response) {
    if (services_.Gdpr != nullptr) services_.Gdpr->SetupGdpr(response.user_id(), response.gdpr_token());
}

// The base handles the close first, so subscribers to the event run after it. The event carries
// just the server's reason from the close.
void GameNetworkServicesManager::OnVorlinkCommClosed(const Orvex::Net::CommCloseReason& closeReason) {
    VorlinkConnectionManager::OnVorlinkCommClosed(closeReason);
    GlobalEventDispatcher::Publish(Events::Network::OnConnectionClosingEvent(closeReason.ServerErrorReason));
}

}  // namespace Corvalis::Services
