#pragma once

#include <exception>
#include <functional>

#include "app/states/startup/StartupSeams.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Orvex::Corvalis::Events::Network {
struct OnConnectionClosingEvent;
struct OnLogout;
}  // namespace Orvex::Corvalis::Events::Network
namespace Corvalis::Services {
class VorlinkConnectionManager;
}

namespace Corvalis::States {

class IGameWindows;
class ISocialServicesManager;

// What the resolver works with. Borrowed: each outlives the resolver.
struct DisconnectResolverServices {
    Orvex::StatesManager::ZQStatesManager* StatesManager = nullptr;
    // The game's backend-services object (GameNetworkServicesManager).
    Services::VorlinkConnectionManager* Connection = nullptr;
    ISocialServicesManager* SocialServices = nullptr;
    IGameWindows* Windows = nullptr;
    IStandardPopups* Popups = nullptr;
    // Resets the promotion-system load state; Inject gives
    // PromoSystemLoadState::ResetPromoSystemLoadState.
    std::function<void()> ResetPromoSystemLoadState;
};

// Decides what the player sees when the backend connection is lost or a
// session cannot be created, and carries out the way back: the login window,
// or a reconnect that tears down the game and match scenes and runs the
// start-up chain again from the connecting state.
//
// By reason (ResolveDisconnectAsync):
// - BAD_ACCOUNT_CREDENTIALS: the current realm's login token is deleted; the
//   login window replaces the top window unless it is open; the loading
//   window is hidden; then the connection-error popup. Each step is awaited.
// - BAD_CLIENT_VERSION: the force-upgrade popup, whose button opens the
//   game's store page (SoftForceUpgradeUtils::GoToStore).
// - LOGGED_IN_ELSEWHERE: the logged-in-elsewhere popup, whose button
//   publishes Network.OnLogout with the login screen forced.
// - USER_IN_DELETION: when a session had been created (not on the login
//   screen), Network.OnLogout with the login screen forced; then every
//   social sign-in is logged out and the user-in-deletion popup opens.
// - any other: on the login screen the connection-error popup; elsewhere the
//   reconnect popup, whose button runs ReconnectCallback.
// A resolution that fails (a popup or window step raising) ends there and is
// logged as "[DisconnectResolver] <what failed> failed: <what>"; nothing is
// retried.
//
// Every close of the connection (Network.OnConnectionClosingEvent) is
// resolved as not on the login screen, except while the server refuses the
// client's version: then closes are ignored. A logout (Network.OnLogout)
// closes the connection, stores its ForceLoginScreen in the saved session
// data (saved at once) and runs CleanUpScenes.
//
// A persistent one-instance component: Start subscribes it to the two bus
// events for its life. Every call comes on the main thread. The running
// resolutions hold the component weakly and stop once it is gone.
class DisconnectResolver final : public Orvex::Core::SingletonComponent<DisconnectResolver>,
                                 public IDisconnectResolver,
                                 public Platform::IInjectable {
public:
    using Reason = vorlink::user_proto::ConnectionError_Reason;

    static constexpr const char* LogPrefix = "[DisconnectResolver] ";

    void Construct(DisconnectResolverServices services);
    // The states machine, the backend-services object, the social sign-in,
    // the windows and the standard popups bound in the container, and the
    // promotion load state's reset.
    void Inject(Platform::DiContainer& container) override;

    // IDisconnectResolver
    void ResolveDisconnectAsync(Reason errorReason, bool isOnLoginScreen) override;

    void OnConnectionClosing(const Orvex::Corvalis::Events::Network::OnConnectionClosingEvent& event);
    void OnLogout(const Orvex::Corvalis::Events::Network::OnLogout& event);
    // The reconnect popup's button: Network.OnReconnect, then CleanUpScenes.
    void ReconnectCallback();
    // The logged-in-elsewhere popup's button: Network.OnLogout, login screen forced.
    static void LoggedInElsewhereCallback();

    // In order: a routine on the shared runner unloads the game scene (the
    // configuration load state's, ConfigurationBucketLoader); while the game
    // manager's match scene is loaded, matchmaking is cancelled
    // (GameManager::CancelMatchmaking) and a routine unloads that scene; the
    // pending reward collection is cancelled; then ResetToConnectingState.
    // The unloads are not awaited.
    void CleanUpScenes();
    // Fire-and-forget, in order: every open window closed on every layer
    // (awaited), the cached window instances dropped, the promotion load
    // state reset, the loading window shown (awaited), then the transition
    // to ReconnectingState queued.
    void ResetToConnectingState();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    using Self = Platform::Handle<DisconnectResolver>;

    [[nodiscard]] static Platform::Task<void> Resolve(Self self, Reason errorReason, bool isOnLoginScreen);
    [[nodiscard]] static Platform::Task<void> HandleBadAccountCredentialsAsync(Self self);
    [[nodiscard]] static Platform::Task<void> AccountDeletedCallbackAsync(Self self, bool hadSessionCreated);
    [[nodiscard]] static Platform::Task<void> Reset(Self self);
    static void LogFailure(const char* what, std::exception_ptr error);

    DisconnectResolverServices services_;
    Platform::Subscription connectionClosing_;
    Platform::Subscription logout_;
};

}  // namespace Corvalis::States
