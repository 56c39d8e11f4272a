/*
 * Turns lost connections and logouts into popups, window changes and a fresh run from the
 * connecting state. Bus events and direct calls feed Resolve, which picks the popup by reason; the
 * reconnect button and each logout event then meet in CleanUpScenes, which ends in Reset. The
 * coroutines are static and work through a handle, tested again after a wait before the
 * component's members are touched. Construct or Inject has to supply the services before the first
 * event arrives.
 */
#include "app/states/startup/DisconnectResolver.h"

#include <string>
#include <utility>

#include "app/install/ConfigurationBucketLoader.h"
#include "app/install/SceneLoader.h"
#include "app/states/menu/SoftForceUpgradeUtils.h"
#include "app/states/startup/ConnectingState.h"
#include "app/states/startup/PromoSystemLoadState.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "core/states/ZQStatesManager.h"
#include "match/flow/GameManager.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "services/SaveData.h"
#include "services/game/GameNetworkServicesManager.h"
#include "services/game/RewardTokenClaimManager.h"
#include "windows/states/AppStateSeams.h"
#include "windows/states/ConnectSeams.h"

namespace Corvalis::States {

namespace {

namespace Network = Orvex::Corvalis::Events::Network;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::Framework::Routines::RoutineRunner;
using Error = vorlink::user_proto::ConnectionError;

// The service, or the failure that names the missing one.
template <class T>
T& Need(T* service, const char* name) {
    // A null service becomes an exception, not a crash: a missing popup service gives
    // "[DisconnectResolver] No popup service was given." Within Resolve and Reset the catch block
    // logs it; in OnConnectionClosing and OnLogout it goes on to whoever raised the event.
    if (service == nullptr) {
        throw Platform::InvalidOperationException(std::string(DisconnectResolver::LogPrefix) + "No " + name +
                                                  " was given.");
    }
    return *service;
}

}  // namespace

void DisconnectResolver::Construct(DisconnectResolverServices services) { services_ = std::move(services); }

void DisconnectResolver::Inject(Platform::DiContainer& container) {
    DisconnectResolverServices services;
    services.StatesManager = &container.Resolve<Orvex::StatesManager::ZQStatesManager>();
    services.Connection = &container.Resolve<Services::GameNetworkServicesManager>();
    services.SocialServices = &container.Resolve<ISocialServicesManager>();
    services.Windows = &container.Resolve<IGameWindows>();
    services.Popups = &container.Resolve<IStandardPopups>();
    services.ResetPromoSystemLoadState = &PromoSystemLoadState::ResetPromoSystemLoadState;
    Construct(std::move(services));
}

void DisconnectResolver::Start() {
    // Both handlers capture a raw this, so the subscriptions must not outlast the component;
    // OnDestroy ends them.
    connectionClosing_ = GlobalEventDispatcher::Subscribe<Network::OnConnectionClosingEvent>(
        [this](const Network::OnConnectionClosingEvent& event) { OnConnectionClosing(event); });
    logout_ = GlobalEventDispatcher::Subscribe<Network::OnLogout>(
        [this](const Network::OnLogout& event) { OnLogout(event); });
}

void DisconnectResolver::OnDestroy() {
    // Assigning an empty subscription gives up the one held since Start, so no later event calls
    // into a destroyed component.
    connectionClosing_ = Platform::Subscription();
    logout_ = Platform::Subscription();
}

void DisconnectResolver::ResolveDisconnectAsync(Reason errorReason, bool isOnLoginScreen) {
    // The task is dropped, so the caller neither waits nor learns of a failure. That is why
    // Resolve has to catch and log everything itself.
    static_cast<void>(Resolve(Self(this), errorReason, isOnLoginScreen));
}

void DisconnectResolver::OnConnectionClosing(const Network::OnConnectionClosingEvent& event) {
    if (Need(services_.Connection, "connection manager").HasBadClientVersion()) return;
    // The event's reason is cast unchecked. A value without a case of its own lands in Resolve's
    // default branch and, with false passed here, brings up the reconnect popup.
    ResolveDisconnectAsync(static_cast<Reason>(event.Reason), false);
}

void DisconnectResolver::OnLogout(const Network::OnLogout& event) {
    // With no connection service this throws before the flag is stored or a scene unloaded. The
    // flag is stored before CleanUpScenes, so it is already in place when the way back begins.
    Need(services_.Connection, "connection manager").CloseConnection();
    Services::SaveData::SessionData().SetForceLoginScreen(event.ForceLoginScreen);
    CleanUpScenes();
}

void DisconnectResolver::ReconnectCallback() {
    // Unlike OnLogout, this path neither closes the connection nor changes the stored login-screen
    // flag.
    GlobalEventDispatcher::Publish(Network::OnReconnect{});
    CleanUpScenes();
}

void DisconnectResolver::LoggedInElsewhereCallback() {
    // Being static, the callback needs no handle on the component. It reaches the resolver only
    // through the bus, where OnLogout does the actual work.
    GlobalEventDispatcher::Publish(Network::OnLogout(true));
}

void DisconnectResolver::CleanUpScenes() {
    // Each of the three clean-ups is skipped on its own when its object does not exist, so the
    // reset at the end is reached from any mix of loaded scenes.
    if (Install::ConfigurationBucketLoader* bucket = Install::ConfigurationBucketLoader::Instance()) {
        RoutineRunner::StartRoutine(Install::SceneLoader::UnloadSceneRoutine(bucket->GameScene()));
    }
    // Matchmaking is cancelled only when the match scene is loaded; a live game manager alone is
    // not enough.
    if (Match::GameManager* flow = Match::GameManager::Instance();
        flow != nullptr && Install::SceneLoader::IsSceneLoaded(flow->MatchScene())) {
        flow->CancelMatchmaking();
        RoutineRunner::StartRoutine(Install::SceneLoader::UnloadSceneRoutine(flow->MatchScene()));
    }
    // The live manager only: a reconnect never makes one.
    if (auto* claims =
            Orvex::Core::SingletonEngineObjectHelper<Services::RewardTokenClaimManager>::Current()) {
        claims->CancelRewardCollection();
    }
    ResetToConnectingState();
}

void DisconnectResolver::ResetToConnectingState() { static_cast<void>(Reset(Self(this))); }

// The handle is taken by value because the coroutine outlives the call that started it: a copy
// lives in the coroutine's own frame, where a reference parameter could dangle after the first
// wait.
Platform::Task<void> DisconnectResolver::Reset(Self self) {
    try {
        IGameWindows& windows = Need(self->services_.Windows, "window service");
        Platform::Task<void> exitAll = windows.ExitAllAsync();
        co_await exitAll;
        if (!self) co_return;
        // Runs after the exits have finished and before the loading window is requested, so that
        // window is not among the instances destroyed.
        windows.DestroyAllCachedUIInstances();
        // Construct accepts services without this function, and calling an empty std::function
        // throws, which would end the reset before its transition.
        if (self->services_.ResetPromoSystemLoadState) self->services_.ResetPromoSystemLoadState();
        Platform::Task<void> loading = windows.ShowLoadingAsync();
        co_await loading;
        if (!self) co_return;
        Need(self->services_.StatesManager, "states manager").TransitionTo<ReconnectingState>();
    } catch (...) {
        // A throw from any step skips all later ones. If showing the loading window fails, for
        // instance, the transition is never queued and only this log entry tells of it.
        LogFailure("The reset to the connecting state", std::current_exception());
    }
}

Platform::Task<void> DisconnectResolver::Resolve(Self self, Reason errorReason, bool isOnLoginScreen) {
    try {
        // Checked before the switch, so a missing popup service ends the resolution before a token
        // is deleted or a logout published.
        IStandardPopups& popups = Need(self->services_.Popups, "popup service");
        switch (errorReason) {
            case Error::BAD_ACCOUNT_CREDENTIALS: {
                Platform::Task<void> handled = HandleBadAccountCredentialsAsync(self);
                co_await handled;
                break;
            }
            case Error::BAD_CLIENT_VERSION: {
                Platform::Task<void> popup = popups.EnterPopupAsync(
                    StandardPopup::ForceUpgrade, &Services::SoftForceUpgradeUtils::GoToStore);
                co_await popup;
                break;
            }
            case Error::LOGGED_IN_ELSEWHERE: {
                Platform::Task<void> popup =
                    popups.EnterPopupAsync(StandardPopup::LoggedInElsewhere, &LoggedInElsewhereCallback);
                co_await popup;
                break;
            }
            case Error::USER_IN_DELETION: {
                // The flag is inverted on the way: isOnLoginScreen false becomes hadSessionCreated
                // true, and the logout is published; true becomes false, and only the sign-ins are
                // logged out before the popup.
                Platform::Task<void> handled = AccountDeletedCallbackAsync(self, !isOnLoginScreen);
                co_await handled;
                break;
            }
            default: {
                if (isOnLoginScreen) {
                    // No callback is passed here, since the player is already where a new sign-in
                    // starts.
                    Platform::Task<void> popup = popups.EnterPopupAsync(StandardPopup::ConnectionError);
                    co_await popup;
                } else {
                    // The button may be pressed long after this coroutine has ended, so the
                    // callback keeps its own copy of the handle and does nothing once the
                    // component is gone.
                    std::function<void()> reconnect = [self] {
                        if (self) self->ReconnectCallback();
                    };
                    Platform::Task<void> popup =
                        popups.EnterPopupAsync(StandardPopup::Reconnect, std::move(reconnect));
                    co_await popup;
                }
                break;
            }
        }
    } catch (...) {
        LogFailure("The resolution of a disconnect", std::current_exception());
    }
}

Platform::Task<void> DisconnectResolver::HandleBadAccountCredentialsAsync(Self self) {
    // Done before the first wait, so the refused token is gone even if a window step fails later.
    // Failures here travel through the co_await to the catch block in Resolve.
    Need(self->services_.SocialServices, "social sign-in").DeleteUserTokenForCurrentRealm();
    IGameWindows& windows = Need(self->services_.Windows, "window service");
    IStandardPopups& popups = Need(self->services_.Popups, "popup service");
    if (!windows.IsOpen(GameWindow::Login)) {
        Platform::Task<void> login = windows.ReplaceTopAsync(GameWindow::Login);
        co_await login;
        if (!self) co_return;
    }
    Platform::Task<void> hidden = windows.HideLoadingAsync();
    co_await hidden;
    if (!self) co_return;
    Platform::Task<void> popup = popups.EnterPopupAsync(StandardPopup::ConnectionError);
    co_await popup;
}

Platform::Task<void> DisconnectResolver::AccountDeletedCallbackAsync(Self self, bool hadSessionCreated) {
    // The event also reaches this component's own OnLogout, which closes the connection and starts
    // the scene clean-up and reset.
    if (hadSessionCreated) GlobalEventDispatcher::Publish(Network::OnLogout(true));
    // Tested after the publish just as after a wait, because listeners act in between and the
    // members are used next.
    if (!self) co_return;
    Need(self->services_.SocialServices, "social sign-in").LogoutAllServices();
    Platform::Task<void> popup =
        Need(self->services_.Popups, "popup service").EnterPopupAsync(StandardPopup::UserInDeletion);
    co_await popup;
}

void DisconnectResolver::LogFailure(const char* what, std::exception_ptr error) {
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not
        // be null; both callers pass current_exception() from inside a catch block, where one is
        // present.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& failure) {
        Platform::Log::Error(std::string(LogPrefix) + what + " failed: " + failure.what());
    } catch (...) {
        Platform::Log::Error(std::string(LogPrefix) + what + " failed: an unknown error");
    }
}

}  // namespace Corvalis::States
