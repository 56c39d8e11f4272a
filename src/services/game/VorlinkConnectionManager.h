#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "net/backend/CommCloseReason.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/tasks/Task.h"

namespace Corvalis::Services {

class ISessionCredentials;

// The backend endpoints of one build environment: the user service's, which
// the root installer gives to the backend client, and the lobby's, which
// nothing in the game reads.
struct ZQNetworkServicesSettings {
    std::string vorlinkEndpoint;
    std::string duvessaEndpoint;

    [[nodiscard]] const std::string& VorlinkEndpoint() const noexcept { return vorlinkEndpoint; }
    [[nodiscard]] const std::string& DuvessaEndpoint() const noexcept { return duvessaEndpoint; }
};

// The answer of a connect: whether a session exists, and the server's reason
// when it refused one (INTERNAL_ERROR when no channel opened).
using ConnectResult = std::pair<bool, Orvex::Net::ConnectionErrorReason>;

// The application's connection to the backend's user service: opens the
// channel in a bounded number of attempts, creates the session and hands its
// outcome and every close of the connection to overridable hooks. It knows
// whether a session is up and whether the server refused the client's
// version.
//
// Hooks (all on the main thread):
// - OnVorlinkCommClosed: every close the comm reports while this manager is
//   its close callback (registered at each channel open). A close found on
//   the channel's read thread is handed to the main thread first.
// - OnVorlinkCommFailedToConnect: no channel opened in
//   MaxRetriesOnVorlinkCommOpenChannel attempts.
// - OnCreateSessionSuccess / OnCreateSessionFailure: the session's outcome.
//   A success hook that throws is logged and the connect still completes.
//
// Ownership: the comm is shared with the rest of the game; the manager must
// outlive nothing it gives the comm (its callbacks reach it weakly).
class VorlinkConnectionManager {
public:
    static constexpr int MaxRetriesOnVorlinkCommOpenChannel = 5;
    static constexpr std::int32_t DefaultHeartbeatTimeout = 30'000;      // milliseconds
    static constexpr std::int32_t ExtendedHeartbeatTimeout = 6'000'000;  // milliseconds (100 minutes)
    // Well above any answer of a working server, and above the session's
    // own time-out (TimeoutWhenCreatingSession, 10 s).
    static constexpr double RequestAnswerTimeoutSeconds = 30;

    // Switches the comm's lobby relay mode on with `gameSpecificMessageExtensionDeserializer`
    // and sets the default heartbeat time-out. `credentials` is borrowed and
    // outlives the manager.
    VorlinkConnectionManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                             std::shared_ptr<const Orvex::Net::IGameSpecificMessageExtensionDeserializer>
                                 gameSpecificMessageExtensionDeserializer,
                             ISessionCredentials& credentials);
    virtual ~VorlinkConnectionManager();
    VorlinkConnectionManager(const VorlinkConnectionManager&) = delete;
    VorlinkConnectionManager& operator=(const VorlinkConnectionManager&) = delete;

    // Up to five channel opens in a row with no pause, then the session on
    // the first that opened. A channel found open is closed first, without
    // calling OnVorlinkCommClosed (the connect is already the way back).
    // Errors raised on the way reach the caller.
    [[nodiscard]] Platform::Task<ConnectResult> ConnectToVorlinkAndCreateSessionAsync();
    // Not connected, then closes the comm (reported as a requested close).
    void CloseConnection();
    // A LeaveLobbyIntent, no answer expected.
    void LeaveLobby();
    // Listeners registered without their own lifetime become permanent, and
    // a request unanswered for RequestAnswerTimeoutSeconds closes the
    // connection (a server that pings but never answers would hold the
    // claim, the matchmaking entry or the login's profile for good; the
    // close takes the game to its reconnect, after which each is made again).
    void SetupCommSettings();
    void ExtendHeartbeatTimeout();
    void ResetHeartbeatTimeout();

    [[nodiscard]] const std::shared_ptr<Orvex::Net::VorlinkComm>& VorlinkComm() const noexcept {
        return vorlinkComm_;
    }
    [[nodiscard]] bool HasBadClientVersion() const noexcept { return hasBadClientVersion_; }
    [[nodiscard]] bool IsConnected() const noexcept { return isConnected_; }

protected:
    virtual void OnVorlinkCommClosed(const Orvex::Net::CommCloseReason& closeReason);
    virtual void OnVorlinkCommFailedToConnect();
    virtual void OnCreateSessionSuccess(const vorlink::user_proto::CreateSessionResponse& response);
    virtual void OnCreateSessionFailure(const vorlink::user_proto::ConnectionError& connectionError);

    // Runs one step of a session hook, logging what it raises.
    static void RunGuarded(const char* step, const std::function<void()>& action);

private:
    void RegisterCloseHook();

    std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm_;
    ISessionCredentials& credentials_;
    bool hasBadClientVersion_ = false;
    bool isConnected_ = false;
    // Reached weakly by the comm's callbacks, so a late one finds no manager.
    std::shared_ptr<VorlinkConnectionManager*> self_;
};

// Converts server timestamps to local time with the server clock of the last
// session response. All values are seconds (double).
class ServerTimestampConverter {
public:
    ServerTimestampConverter() = default;
    ~ServerTimestampConverter();
    ServerTimestampConverter(const ServerTimestampConverter&) = delete;
    ServerTimestampConverter& operator=(const ServerTimestampConverter&) = delete;

    // Listens for every session response on the comm (main thread).
    void Construct(Orvex::Net::VorlinkComm& vorlinkComm);
    void OnCreateSessionResponse(const vorlink::user_proto::CreateSessionResponse& response);

    [[nodiscard]] double ConvertServerToLocalTimestamp(double serverTimestamp) const;
    [[nodiscard]] double ConvertLocalTimestampToTimeLeft(double localTimeStamp) const;
    [[nodiscard]] double ConvertServerTimestampToTimeLeft(double serverTimestamp) const;

    // The wall clock's Unix time in whole seconds.
    [[nodiscard]] static double CurrentUnixSeconds();

private:
    double serverUnixEpoch_ = 0;
    double localUnixEpoch_ = 0;
    std::shared_ptr<Orvex::Net::MessagesListenerHandle> listener_;
};

// A process-wide marker object of debug builds; it has no behaviour.
class DebugGameNetworkServiceManager {
public:
    [[nodiscard]] static DebugGameNetworkServiceManager& Instance();

private:
    DebugGameNetworkServiceManager() = default;
};

}  // namespace Corvalis::Services
