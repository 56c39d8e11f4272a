/*
 * Drives one comm connection from closed to a running session and keeps the flag that tells
 * whether that session is up. A connect closes a channel left open, opens a new one, hooks its
 * close, then asks for the session; the answer callbacks update the flags and call the virtual
 * hooks before they complete the awaited result. The comm's callbacks hold only a weak pointer to
 * the manager's own address, so those arriving after its destruction do nothing. Separately, the
 * timestamp converter samples the server and local clocks at a session response and uses their
 * difference to translate later server times.
 */
#include "services/game/VorlinkConnectionManager.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "core/runtime/MainThreadDispatcher.h"
#include "duvessa_user.pb.h"
#include "net/comm/CommTypes.h"
#include "platform/log/Log.h"
#include "platform/util/WallClock.h"
#include "protocol/user/MessageSupport.h"
#include "services/game/GameServiceSeams.h"

namespace Corvalis::Services {

namespace {

namespace user = vorlink::user_proto;
using Orvex::Net::CommCloseReason;

// Log text only. The switch has no default, so a compiler can warn when an enumerator is added; a
// value outside the enum falls through to "Unknown".
[[nodiscard]] const char* CauseName(CommCloseReason::CauseScope cause) {
    switch (cause) {
        case CommCloseReason::CauseScope::LostInternet:
            return "LostInternet";
        case CommCloseReason::CauseScope::SocketInternalError:
            return "SocketInternalError";
        case CommCloseReason::CauseScope::ServerConnectionError:
            return "ServerConnectionError";
        case CommCloseReason::CauseScope::RequestedClose:
            return "RequestedClose";
    }
    return "Unknown";
}

}  // namespace

// self_ stores this object's address, which therefore must stay the same for the manager's whole
// life; the deleted copy operations also rule out moves.
VorlinkConnectionManager::VorlinkConnectionManager(
    std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
    std::shared_ptr<const Orvex::Net::IGameSpecificMessageExtensionDeserializer>
        gameSpecificMessageExtensionDeserializer,
    ISessionCredentials& credentials)
    : vorlinkComm_(std::move(vorlinkComm)),
      credentials_(credentials),
      self_(std::make_shared<VorlinkConnectionManager*>(this)) {
    // The parameter has been moved from by now, so the call goes through the member. The comm must
    // not be null, as it is used here without a check.
    vorlinkComm_->ActivateDuvessaRelayMode(std::move(gameSpecificMessageExtensionDeserializer));
    ResetHeartbeatTimeout();
}

// self_ is declared last and so destroyed first: the weak pointers held by callbacks expire before
// the other members go. Nothing here calls Close on the shared comm.
VorlinkConnectionManager::~VorlinkConnectionManager() = default;

// Keeps a throwing step from skipping what follows it. The session callbacks depend on this: an
// exception escaping a hook would leave the session result unset and the connect waiting on it.
// Exceptions not derived from std::exception are logged without a text.
void VorlinkConnectionManager::RunGuarded(const char* step, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("[GameNetworkServicesManager] ") + step +
                             " failed: " + error.what());
    } catch (...) {
        Platform::Log::Error(std::string("[GameNetworkServicesManager] ") + step + " failed");
    }
}

// Needed after each successful open, because a connect that finds an open channel clears the
// callback first.
void VorlinkConnectionManager::RegisterCloseHook() {
    std::weak_ptr<VorlinkConnectionManager*> weak = self_;
    vorlinkComm_->RegisterOnCommClosedCallback([weak](const CommCloseReason& reason) {
        // The hooks touch game state: a close seen on the read thread runs on
        // the main thread, one seen there runs at once.
        Orvex::Core::MainThreadDispatcher::Invoke(
            [weak, reason] {
                // The lock is taken inside the dispatched action, not before it, so a manager
                // destroyed while the action was queued is noticed. The call is virtual and
                // reaches an override.
                if (auto self = weak.lock()) (*self)->OnVorlinkCommClosed(reason);
            },
            true);
    });
}

Platform::Task<ConnectResult> VorlinkConnectionManager::ConnectToVorlinkAndCreateSessionAsync() {
    // Shared with the failure callback, which overwrites it with the server's reason. It keeps
    // INTERNAL_ERROR after a success too, so the reason in the result means something only when
    // the flag is false.
    auto reason =
        std::make_shared<Orvex::Net::ConnectionErrorReason>(user::ConnectionError_Reason_INTERNAL_ERROR);
    bool channelOpen = false;
    Platform::TaskCompletionSource<bool> sessionResult;
    // A connect starts from a closed channel. One still open is the
    // connection of an earlier attempt that came up after this way back was
    // asked for (a reconnect popup pressed just as a login succeeded): it is
    // closed without a report, which would only ask for another reconnect;
    // opening over it would fail every attempt for as long as it stays open.
    if (const auto channel = vorlinkComm_->Channel(); channel != nullptr && channel->IsOpen()) {
        // Cleared by hand because the close callback, which would normally do it, is removed on
        // the next line.
        isConnected_ = false;
        vorlinkComm_->RegisterOnCommClosedCallback(nullptr);
        vorlinkComm_->Close();
    }
    // Only failed opens are retried. If two opens fail and the third succeeds, the session is
    // requested once and attempts four and five never run, whether or not the server accepts the
    // session.
    for (int attempt = 0; attempt < MaxRetriesOnVorlinkCommOpenChannel; ++attempt) {
        Platform::Task<bool> open = vorlinkComm_->OpenChannelAsync();
        const bool opened = co_await open;
        if (!opened) continue;
        channelOpen = true;
        // Hooked before the session request goes out, so that a close during session creation is
        // reported as well.
        RegisterCloseHook();
        const user::CreateSessionRequest request = credentials_.CreateSessionRequestInstance();
        std::weak_ptr<VorlinkConnectionManager*> weak = self_;
        vorlinkComm_->CreateSession(
            request,
            [weak, sessionResult](const user::CreateSessionResponse& response) {
                if (auto self = weak.lock()) {
                    VorlinkConnectionManager& manager = **self;
                    // Set before the hooks run, so an override can already read it. Only a session
                    // answer changes this flag; a connect that opens no channel leaves the
                    // previous value standing.
                    manager.hasBadClientVersion_ = false;
                    // Guarded separately from the hook: failing to store the credentials must not
                    // keep the manager from being marked connected.
                    RunGuarded("Storing the issued credentials",
                               [&] { manager.credentials_.StoreIssuedCredentials(response); });
                    RunGuarded("Session hook", [&] { manager.OnCreateSessionSuccess(response); });
                }
                // Comes last, so that the flags and hooks are settled before the awaiting connect
                // can go on and its caller looks at IsConnected.
                sessionResult.TrySetResult(true);
            },
            [weak, sessionResult, reason](const user::ConnectionError& error) {
                *reason = error.reason();
                if (auto self = weak.lock()) {
                    VorlinkConnectionManager& manager = **self;
                    manager.hasBadClientVersion_ =
                        error.reason() == user::ConnectionError_Reason_BAD_CLIENT_VERSION;
                    RunGuarded("Session failure hook", [&] { manager.OnCreateSessionFailure(error); });
                }
                sessionResult.TrySetResult(false);
            });
        Platform::Task<bool> session = sessionResult.GetTask();
        co_await session;
        break;
    }
    // Called once after the last attempt, not per failed open.
    if (!channelOpen) OnVorlinkCommFailedToConnect();
    Platform::Task<bool> session = sessionResult.GetTask();
    // With no channel opened the result was never set, so the first test is false and GetResult is
    // not called on an unfinished task.
    const bool success = session.IsCompletedSuccessfully() && session.GetResult();
    co_return ConnectResult{success, *reason};
}

// The flag drops before the close, so code that runs during Close already sees the manager as not
// connected.
void VorlinkConnectionManager::CloseConnection() {
    isConnected_ = false;
    vorlinkComm_->Close();
}

void VorlinkConnectionManager::LeaveLobby() {
    (void)vorlinkComm_->SendMessage(Orvex::Net::Object::Make(duvessa::user_proto::LeaveLobbyIntent{}));
}

void VorlinkConnectionManager::SetupCommSettings() {
    Orvex::Net::CommSettings settings;
    settings.DefaultCallbackLifetimeBehaviour = Orvex::Net::CallbackLifetimeBehaviour::Permanent;
    settings.RequestAnswerTimeout = Orvex::Net::TimeSpan(RequestAnswerTimeoutSeconds);
    vorlinkComm_->SetupCommSettings(settings);
}

// Stays in force until ResetHeartbeatTimeout is called; neither connecting nor closing here
// restores the default.
void VorlinkConnectionManager::ExtendHeartbeatTimeout() {
    vorlinkComm_->SetHeartbeatTimeout(ExtendedHeartbeatTimeout);
}

void VorlinkConnectionManager::ResetHeartbeatTimeout() {
    vorlinkComm_->SetHeartbeatTimeout(DefaultHeartbeatTimeout);
}

void VorlinkConnectionManager::OnVorlinkCommClosed(const CommCloseReason& closeReason) {
    // Every close ends the session, also one the client asked for (the comm
    // closes itself when a request goes unanswered); only unexpected ones are logged.
    isConnected_ = false;
    if (!closeReason.UnexpectedClose()) return;
    Platform::Log::Info("[GameNetworkServicesManager] Vorlink comm closed, " + closeReason.ErrorMsg +
                        ", cause:" + CauseName(closeReason.Cause) +
                        ", reason:" + Protocol::EnumText(closeReason.ServerErrorReason));
}

void VorlinkConnectionManager::OnVorlinkCommFailedToConnect() {
    isConnected_ = false;
    Platform::Log::Info("[GameNetworkServicesManager] Failed to connect to Vorlink");
}

// This base version is what sets isConnected_. An override has to call it, or IsConnected stays
// false although the session exists.
void VorlinkConnectionManager::OnCreateSessionSuccess(const user::CreateSessionResponse&) {
    isConnected_ = true;
    Platform::Log::Info("[GameNetworkServicesManager] Success in creating session");
}

void VorlinkConnectionManager::OnCreateSessionFailure(const user::ConnectionError& connectionError) {
    isConnected_ = false;
    Platform::Log::Info("[GameNetworkServicesManager] Failed to create session " +
                        Protocol::EnumText(connectionError.reason()));
}

// ---- ServerTimestampConverter -------------------------------------------------------

ServerTimestampConverter::~ServerTimestampConverter() {
    // The listener captures a raw this, so it has to be unregistered before the converter's memory
    // goes away.
    if (listener_) listener_->Unregister();
}

// A repeated call drops the earlier listener first, so one response is not handled twice. The
// clock samples already taken are kept.
void ServerTimestampConverter::Construct(Orvex::Net::VorlinkComm& vorlinkComm) {
    if (listener_) listener_->Unregister();
    listener_ =
        vorlinkComm
            .CreateMessageListener<user::CreateSessionResponse>(
                [this](const user::CreateSessionResponse& response) { OnCreateSessionResponse(response); })
            .Register();
}

void ServerTimestampConverter::OnCreateSessionResponse(const user::CreateSessionResponse& response) {
    // Both clocks are sampled together, because only their difference is used. The local time is
    // that of handling the response, so any delay on the way becomes part of the difference.
    serverUnixEpoch_ = response.unix_epoch();
    localUnixEpoch_ = CurrentUnixSeconds();
}

// The cast drops the fraction, so results based on this clock can be off by up to a second.
double ServerTimestampConverter::CurrentUnixSeconds() {
    const auto sinceEpoch = Platform::WallClock::UtcNow().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

// With a server clock of 1000 and a local clock of 990 at the response, the server is 10 ahead,
// and server time 1060 becomes local 1050. Before the first response both samples are 0 and the
// timestamp comes back unchanged.
double ServerTimestampConverter::ConvertServerToLocalTimestamp(double serverTimestamp) const {
    return serverTimestamp - (serverUnixEpoch_ - localUnixEpoch_);
}

// Negative once the moment has passed; callers that need a floor of zero must apply it themselves.
double ServerTimestampConverter::ConvertLocalTimestampToTimeLeft(double localTimeStamp) const {
    return localTimeStamp - CurrentUnixSeconds();
}

// Continuing the example above, server time 1060 asked about at local time 995 gives 1050 - 995 =
// 55 seconds.
double ServerTimestampConverter::ConvertServerTimestampToTimeLeft(double serverTimestamp) const {
    return ConvertLocalTimestampToTimeLeft(ConvertServerToLocalTimestamp(serverTimestamp));
}

// Created on the first call; the language makes that initialisation happen once even when threads
// race for it.
DebugGameNetworkServiceManager& DebugGameNetworkServiceManager::Instance() {
    static DebugGameNetworkServiceManager instance;
    return instance;
}

}  // namespace Corvalis::Services
