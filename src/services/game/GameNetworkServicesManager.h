#pragma once

#include <memory>
#include <string>

#include "net/transport/Object.h"
#include "services/game/GameServiceSeams.h"
#include "services/game/VorlinkConnectionManager.h"
#include "services/game/VorlinkProtocolManager.h"

namespace Orvex::Qbx {
class IQbxServiceBackend;
}

namespace Corvalis::Services {

// Entering matchmaking on the backend, as the match flow asks for it.
// Contract: main thread. The task completes with the answer message
// (EnterLobbyResponse: the grant follows on the event bus as
// Match.BotMatchTokenReceived; InsufficientFundsError or the lobby's
// ConnectionError: matchmaking failed), or an empty object when no answer
// came (send failed, connection closed).
class IMatchmakingEntry {
public:
    virtual ~IMatchmakingEntry() = default;
    [[nodiscard]] virtual Platform::Task<Orvex::Net::Object> EnterMatchmaking(std::string tierId) = 0;
};

// The game's matchmaking over the lobby relay of the backend connection.
//
// EnterMatchmaking sends an EnterLobbyRequest whose only case is matchmaking,
// its group the encoding of a MatchmakingTier with the tier id, and awaits the
// first EnterLobbyResponse, InsufficientFundsError or lobby ConnectionError.
// Before sending it registers the one-shot PlayWithBot listener (permanent
// lifetime, main thread), unregistering the previous one first so that a
// grant is never handled twice; an answer other than EnterLobbyResponse
// unregisters it. On a PlayWithBot the listener publishes
// Match.BotMatchTokenReceived with the token, then hands the wallet bytes to
// the remote wallet backend with the message's id and context. A grant that
// arrives after the match flow cancelled matchmaking is still handled.
//
// Ownership: the comm and the wallet backend are borrowed (the backend may be
// null) and outlive this object; the listener is unregistered on destruction.
class GameNetworkProtocolManager final : public IMatchmakingEntry {
public:
    GameNetworkProtocolManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                               Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend);
    ~GameNetworkProtocolManager() override;
    GameNetworkProtocolManager(const GameNetworkProtocolManager&) = delete;
    GameNetworkProtocolManager& operator=(const GameNetworkProtocolManager&) = delete;

    [[nodiscard]] Platform::Task<Orvex::Net::Object> EnterMatchmaking(std::string tierId) override;

    [[nodiscard]] static duvessa::user_proto::EnterLobbyRequest CreateEnterLobbyRequest(
        const std::string& tierId);
    // The handle of the latest PlayWithBot listener (null before the first).
    [[nodiscard]] const std::shared_ptr<Orvex::Net::MessagesListenerHandle>& PlayWithBotHandler()
        const noexcept {
        return playWithBotHandler_;
    }

private:
    [[nodiscard]] std::shared_ptr<Orvex::Net::MessagesListenerHandle> CreatePlayWithBotListener();
    [[nodiscard]] Platform::Task<Orvex::Net::Object> SendEnterLobbyRequest(
        const duvessa::user_proto::EnterLobbyRequest& request);

    std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm_;
    Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend_;
    std::shared_ptr<Orvex::Net::MessagesListenerHandle> playWithBotHandler_;
};

// The services a GameNetworkServicesManager reaches; each is borrowed and
// outlives it. Null ones are skipped.
struct GameNetworkServices {
    ISessionCredentials* Credentials = nullptr;  // required: null is ArgumentNullException
    IABTestService* ABTests = nullptr;
    IGdprManager* Gdpr = nullptr;
    VorlinkProtocolServices Requests;
};

// The game's one backend-services object: the connection manager with the
// game's session and close handling, and its two protocol managers over the
// same connection.
//
// Session success, in order: the base (connected); the A/B groups, one pair
// per assignment in the response's order; the privacy set-up with the user id
// and privacy token; Network.OnSessionCreated with the user id. A step that
// throws is logged and the rest still run.
// Every close the comm reports, a requested one included (with
// INTERNAL_ERROR), publishes Network.OnConnectionClosingEvent with the
// close's server reason, on the main thread, after the base's handling.
class GameNetworkServicesManager final : public VorlinkConnectionManager {
public:
    GameNetworkServicesManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                               Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend,
                               GameNetworkServices services);
    ~GameNetworkServicesManager() override;

    [[nodiscard]] GameNetworkProtocolManager& GetGameNetworkProtocolManager() noexcept {
        return *gameProtocol_;
    }
    [[nodiscard]] VorlinkProtocolManager& GetVorlinkProtocolManager() noexcept { return *vorlinkProtocol_; }

protected:
    void OnVorlinkCommClosed(const Orvex::Net::CommCloseReason& closeReason) override;
    void OnCreateSessionSuccess(const vorlink::user_proto::CreateSessionResponse& response) override;

private:
    void SetUserGroupsForAbTest(const vorlink::user_proto::CreateSessionResponse& response);
    void SetGDPR(const vorlink::user_proto::CreateSessionResponse& response);

    GameNetworkServices services_;
    std::unique_ptr<GameNetworkProtocolManager> gameProtocol_;
    std::unique_ptr<VorlinkProtocolManager> vorlinkProtocol_;
};

}  // namespace Corvalis::Services
