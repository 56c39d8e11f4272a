/*
 * Takes the player from social sign-in to an open backend session, and restarts that path after a
 * lost connection. Both automatic login and the login window's completion event lead to
 * CreateSession, which measures the attempt, reports it and branches on the outcome. Success
 * requests the player's data and moves on; failure hands the reason to the disconnect resolver,
 * with the login window opened first when no token is stored. The list of completion subscriptions
 * links these steps: showing the login screen adds one, and a finished attempt removes one.
 */
#include "app/states/startup/ConnectingState.h"

#include <memory>

#include "app/content/ContentMetricEvents.h"
#include "app/install/SceneLoader.h"
#include "app/states/MatchSideStates.h"
#include "app/states/startup/ConfigurationLoadState.h"
#include "app/states/startup/RoutineTask.h"
#include "app/states/startup/StartupSeams.h"
#include "core/audio/AudioManager.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserService.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Time.h"
#include "services/SaveData.h"
#include "services/game/CorvaSocialLoginErrorResolver.h"
#include "services/game/GameNetworkServicesManager.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"
#include "windows/states/AppStateSeams.h"
#include "windows/states/ConnectSeams.h"

namespace Corvalis::States {

using ConnectionError = vorlink::user_proto::ConnectionError;

ConnectingState::ConnectingState(Platform::DiContainer& container)
    : ZQState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()),
      container_(container),
      gameNetworkServicesManager_(container.Resolve<Services::GameNetworkServicesManager>()),
      socialServicesManager_(container.Resolve<ISocialServicesManager>()),
      playerProfileManager_(container.Resolve<Match::IPlayerProfileManager>()),
      windows_(container.Resolve<IGameWindows>()),
      disconnectResolver_(container.Resolve<IDisconnectResolver>()),
      socialUserData_(container.Resolve<ISocialUserDataManager>()),
      trackingPrompt_(container.Resolve<ITrackingPrompt>()),
      cardPackSlots_(container.Resolve<ICardPackSlotRequests>()),
      loginPopups_(container.Resolve<Services::ILoginPopups>()) {}

ConnectingState::~ConnectingState() = default;

Platform::Task<void> ConnectingState::OnStateEnter() {
    if (auto* audio = Orvex::Audio::AudioManager::Instance())
        audio->StopAll(Orvex::Audio::AudioSourcePoolType::Music);

    trackingPrompt_.ShowATTPopup();

    // The access point stores a plain pointer and does not own the service, so the container's
    // service must outlive every use made through it. The pointer stays installed after this state
    // exits.
    AppleSignInService::SetImplementation(&container_.Resolve<IAppleSignInService>());

    // Without a router or its settings both values stay empty, and Initialize is still called with
    // them.
    std::string applicationId;
    std::vector<std::string> loginPermissions;
    if (auto* router = Orvex::Core::BuildEnvironmentRouter::Instance()) {
        if (const auto* settings = router->Settings()) {
            applicationId = settings->FacebookAppId();
            loginPermissions = settings->FacebookLoginPermissions();
        }
    }
    Platform::Task<void> initializing = socialServicesManager_.Initialize(
        std::move(applicationId), std::move(loginPermissions),
        std::make_shared<Services::CorvaSocialLoginErrorResolver>(loginPopups_));
    co_await initializing;

    // All three conditions must hold, and they are tested in order: a player with a record and a
    // clear flag still gets the login screen when CanAutoLogin answers false.
    const bool signedIn = Orvex::User::UserService::GetUserData() != nullptr;
    if (signedIn && !Services::SaveData::SessionData().ForceLoginScreen() &&
        socialServicesManager_.CanAutoLogin()) {
        // The loading window is not hidden on this branch. After a success the next state still
        // needs it, and a failure without a token hides it in HandledFailedLogin.
        Platform::Task<void> session = CreateSession();
        co_await session;
    } else {
        Platform::Task<void> login = ShowLoginScreen();
        co_await login;
        Platform::Task<void> hiding = windows_.HideLoadingAsync();
        co_await hiding;
    }

    // Must follow the branch above, which reads ForceLoginScreen; an earlier reset would lose a
    // request for the login screen.
    Services::SaveData::SessionData().Reset();
}

Platform::Task<void> ConnectingState::OnStateExit() {
    RemoveCompletionHandler();
    return Platform::Task<void>::CompletedTask();
}

void ConnectingState::OnSocialLoginCompleted(bool success) {
    if (!success) return;
    static_cast<void>(windows_.ShowLoadingAsync());
    static_cast<void>(CreateSession());
}

Platform::Task<void> ConnectingState::ShowLoginScreen() {
    if (!windows_.IsOpen(GameWindow::Login)) {
        Platform::Task<void> replacing = windows_.ReplaceTopAsync(GameWindow::Login);
        co_await replacing;
    }
    // Reached whether or not the window had to be opened, and only once any replacement has
    // finished.
    AddCompletionHandler();
}

Platform::Task<void> ConnectingState::CreateSession() {
    // Taken before connecting and kept across the await. With a start at 12.0 and an answer at
    // 14.5, the metric reports 2.5 seconds, for failed attempts as well.
    const float startTime = Platform::Time::GameTime();
    Platform::Task<Services::ConnectResult> connecting =
        gameNetworkServicesManager_.ConnectToVorlinkAndCreateSessionAsync();
    const auto [success, errorReason] = co_await connecting;

    // Removed before the outcome is handled, because HandledFailedLogin may add a fresh handler
    // that a later removal would take away again. After an automatic login there is usually
    // nothing to remove, and the call does nothing.
    RemoveCompletionHandler();

    // Read after the connection attempt, so the metric carries the realm held at that point. A
    // missing record and a record without a realm both give GuestRealm.
    const Orvex::User::UserRecord record = Orvex::User::UserService::GetUserData();
    const std::string realm =
        record != nullptr && record->LoginRealm.has_value() ? *record->LoginRealm : std::string(GuestRealm);
    SendMetric(realm, success, Platform::Time::GameTime() - startTime);

    if (success) {
        // The saved game record reaches the store for the signed-in player at
        // once. A new player's holds only the marks of its start (the build
        // environment, the existing user), which would otherwise wait for the
        // first save of a later step; without them the next start finds no
        // compatible record and drops the account, so a first run that ends
        // before that step (killed, or stopped in the start-up) would lose it.
        Services::SaveData::Instance().Save();
        Platform::Task<void> handling = HandleSuccessfulLogin();
        co_await handling;
    } else {
        Platform::Task<void> handling = HandledFailedLogin(errorReason);
        co_await handling;
    }
}

Platform::Task<void> ConnectingState::HandleSuccessfulLogin() {
    Platform::Task<std::shared_ptr<const vorlink::user_proto::GetUserProfileResponse>> profile =
        gameNetworkServicesManager_.GetVorlinkProtocolManager().SendGetUserProfileRequest();
    // The response is not used here; the await only makes the slot request wait until the profile
    // request has finished.
    co_await profile;

    Platform::Task<void> slots = RequestGachaSlots();
    co_await slots;

    playerProfileManager_.TryFetchFacebookProfile();

    // The connection can drop during the requests above, so it is checked again here. If it is
    // gone or no longer authenticated, no transition is made from this method.
    const auto& comm = gameNetworkServicesManager_.VorlinkComm();
    if (comm != nullptr && comm->IsAuthenticated()) TransitionTo<ConfigurationLoadState>();
}

Platform::Task<void> ConnectingState::HandledFailedLogin(
    vorlink::user_proto::ConnectionError_Reason errorReason) {
    if (socialUserData_.HasAnyLoginToken()) {
        disconnectResolver_.ResolveDisconnectAsync(errorReason, false);
        // CreateSession has already removed its handler, so one is added back to let a new login
        // start another attempt. Other reasons add none on this path.
        if (errorReason == ConnectionError::BAD_ACCOUNT_CREDENTIALS) AddCompletionHandler();
        co_return;
    }
    Platform::Task<void> login = ShowLoginScreen();
    co_await login;
    Platform::Task<void> hiding = windows_.HideLoadingAsync();
    co_await hiding;
    // Called last, so the login window is open and the loading window hidden by the time the
    // resolver acts on the reason.
    disconnectResolver_.ResolveDisconnectAsync(errorReason, true);
}

Platform::Task<void> ConnectingState::RequestGachaSlots() {
    // With the feature off the task simply completes, and HandleSuccessfulLogin carries on without
    // slots.
    if (!Configuration::KillSwitchChecker::IsFeatureActive(Configuration::Feature::Gacha())) co_return;
    Platform::Task<void> request = cardPackSlots_.SendGetSlotsRequest();
    co_await request;
}

void ConnectingState::SendMetric(const std::string& type, bool success, float timeInSeconds) {
    Orvex::Core::GlobalEventDispatcher::Publish(Content::LoginUpdateEvent{type, success, timeInSeconds});
}

void ConnectingState::AddCompletionHandler() {
    // Capturing `this` relies on the subscription being a member: it is dropped no later than the
    // state object.
    completionHandlers_.push_back(LoginWindow::OnSocialLoginCompleted().Subscribe(
        [this](bool success) { OnSocialLoginCompleted(success); }));
}

void ConnectingState::RemoveCompletionHandler() {
    // pop_back on an empty vector is undefined, and empty is a normal case: the login screen adds
    // one handler, the attempt removes it, and the exit then finds none.
    if (completionHandlers_.empty()) return;
    completionHandlers_.pop_back();
}

Platform::Task<void> ReconnectingState::OnStateEnter() {
    // Declared in the if statement, `match` lives until the awaited unload has ended. When the
    // scene is not loaded, the transition follows at once.
    if (const Orvex::Core::SceneReference match = CurrentMatchScene();
        Install::SceneLoader::IsSceneLoaded(match)) {
        Platform::Task<void> unload = RunRoutineAsTask(Install::SceneLoader::UnloadSceneRoutine(match));
        co_await unload;
    }
    TransitionTo<ConnectingState>();
}

}  // namespace Corvalis::States
