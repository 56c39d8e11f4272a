/*
 * Connects the match states to the running game by putting small interfaces in front of
 * singletons, scene objects and configuration. The adapters keep no data of their own: they look
 * up their target on each call, and a missing manager, camera or sound gives a neutral answer or
 * no action. Defaults bundles the adapters, FromContainer lets container bindings take their
 * place, and the states work through the resulting pointers. MatchFlowStates goes the other way,
 * turning the match side's flow values into transitions and type checks on the states manager.
 */
#include "windows/states/MatchStateSeams.h"

#include "app/states/MatchSideStates.h"
#include "app/states/TutorialMatchState.h"
#include "core/audio/AudioEvent.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "match/view/AudioEvents.h"
#include "match/view/CameraManager.h"
#include "match/view/CameraZoom.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Engine.h"
#include "services/game/RewardTokenClaimManager.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::States {

namespace {

// The manager is fetched anew in each call, so it may appear or go away between calls without
// leaving a stale pointer here. With none alive, both updates are dropped and IsAwaitingResponse
// says false, so a caller that waits on it does not hang.
class ClaimManagerClaims final : public IRewardTokenClaims {
public:
    void UpdateLastRewardToken(bool isWinner, bool hasReachedMatchEnd, bool playerForfeit) override {
        if (auto* claims = Services::RewardTokenClaimManager::Instance()) {
            claims->UpdateLastRewardToken(isWinner, hasReachedMatchEnd, playerForfeit);
        }
    }
    void TryToClaimReward() override {
        if (auto* claims = Services::RewardTokenClaimManager::Instance()) claims->TryToClaimReward();
    }
    [[nodiscard]] bool IsAwaitingResponse() const override {
        auto* claims = Services::RewardTokenClaimManager::Instance();
        return claims != nullptr && claims->IsAwaitingResponse();
    }
    [[nodiscard]] std::string CurrentToken() const override {
        auto* claims = Services::RewardTokenClaimManager::Instance();
        return claims != nullptr ? claims->CurrentToken() : std::string();
    }
};

// The match scene's camera, found when used (never created); without one a
// tweened zoom completes at once, so the road does not stall on a scene
// without a camera.
class SceneMatchCamera final : public IMatchCamera {
public:
    void ResetCamera() override {
        if (auto* camera = Platform::Engine::Current().FindObjectOfType<Match::CameraManager>())
            camera->ResetCamera();
    }
    // The zoom of the camera manager is preferred. The direct search covers both a scene without a
    // manager and a manager that has no zoom to give.
    void ZoomOut(bool isInstant, std::function<void()> onComplete) override {
        Match::CameraZoom* zoom = nullptr;
        if (auto* camera = Platform::Engine::Current().FindObjectOfType<Match::CameraManager>()) {
            zoom = camera->GetCameraZoom();
        }
        if (zoom == nullptr) zoom = Platform::Engine::Current().FindObjectOfType<Match::CameraZoom>();
        if (zoom != nullptr) {
            zoom->ZoomOut(isInstant, std::move(onComplete));
        } else if (!isInstant && onComplete) {
            // Runs inside the ZoomOut call, before it returns, so a caller must have everything
            // its callback needs in place beforehand. An instant zoom that finds no camera does
            // not reach this line and its callback is dropped.
            onComplete();
        }
    }
};

class CatalogueSounds final : public IMatchSounds {
public:
    void PlayMatchStart() override {
        if (auto* event = Match::AudioEvents::matchstartEvent()) event->Trigger();
    }
};

class DriverOutcome final : public IMatchOutcome {
public:
    // Compares the winner in the driver's last game state with the driver's own player id. Without
    // a driver or its state manager the answer is false, so an unknown outcome counts as not won.
    [[nodiscard]] bool IsLocalPlayerWinner() const override {
        const Match::MatchManager* driver = Match::MatchManager::Instance();
        if (driver == nullptr || driver->StateManager() == nullptr) return false;
        const auto& last = driver->StateManager()->GetLastGameStateReadonly();
        return last.WinnerID == driver->PlayerId;
    }
};

class KillSwitchInterstitials final : public IInterstitialSwitch {
public:
    [[nodiscard]] bool IsInterstitialsActive() const override {
        return Configuration::KillSwitchChecker::IsFeatureActive(Configuration::Feature::Interstitials());
    }
};

class QbxEntryFeeWallet final : public IEntryFeeWallet {
public:
    // Both reference parameters go straight through to the helper, so after the call they hold
    // whatever it left in them; nothing is reset here.
    [[nodiscard]] bool HasEnoughCurrency(const std::string& transactionId, std::string& productId,
                                         std::int64_t& missingAmount) const override {
        return Orvex::Qbx::QbxHelper::HasEnoughCurrency(Orvex::Configuration::Text(transactionId), productId,
                                                        missingAmount);
    }
};

// T comes from the declared type of the fallback pointer, so the container is asked for the type
// of the services field and not for the adapter class. The result is borrowed in both cases.
template <class T>
T* Bound(Platform::DiContainer& container, T* fallback) {
    T* bound = container.TryResolve<T>();
    return bound != nullptr ? bound : fallback;
}

}  // namespace

// The adapters are function-local statics: built on the first call, shared by every returned
// bundle and alive until the process ends, so copies of the bundle may keep the pointers. Windows,
// Tutorial, Ads, TierCards and Profiles have no default and are left unset here.
MatchStateServices MatchStateServices::Defaults() {
    static ClaimManagerClaims claims;
    static SceneMatchCamera camera;
    static CatalogueSounds sounds;
    static DriverOutcome outcome;
    static KillSwitchInterstitials interstitials;
    static QbxEntryFeeWallet wallet;
    MatchStateServices services;
    services.Claims = &claims;
    services.Camera = &camera;
    services.Sounds = &sounds;
    services.Outcome = &outcome;
    services.Interstitials = &interstitials;
    services.Wallet = &wallet;
    return services;
}

// Services fall into two groups. Those passed through Bound end up non-null, as an adapter steps
// in when nothing is bound; those taken directly from TryResolve may be null, and their users must
// allow for that.
MatchStateServices MatchStateServices::FromContainer(Platform::DiContainer& container) {
    MatchStateServices defaults = Defaults();
    MatchStateServices services;
    services.Windows = container.TryResolve<IGameWindows>();
    services.Tutorial = container.TryResolve<ITutorialStarter>();
    services.Ads = container.TryResolve<IAdPreloader>();
    services.Claims = Bound(container, defaults.Claims);
    services.Camera = Bound(container, defaults.Camera);
    services.Sounds = Bound(container, defaults.Sounds);
    services.Outcome = Bound(container, defaults.Outcome);
    services.Interstitials = Bound(container, defaults.Interstitials);
    services.TierCards = container.TryResolve<ITierCardDataLoader>();
    services.Wallet = Bound(container, defaults.Wallet);
    services.Profiles = container.TryResolve<Match::IPlayerProfileManager>();
    return services;
}

// A new flow value needs a case both here and in IsActive. Without one this switch does nothing
// and IsActive answers false.
void MatchFlowStates::TransitionTo(Match::MatchFlowState state) {
    switch (state) {
        case Match::MatchFlowState::Matchmaking:
            manager_.TransitionTo<MatchmakingState>();
            break;
        case Match::MatchFlowState::MatchResult:
            manager_.TransitionTo<MatchResultState>();
            break;
        case Match::MatchFlowState::MatchUnload:
            manager_.TransitionTo<MatchUnloadState>();
            break;
        case Match::MatchFlowState::TutorialMatch:
            manager_.TransitionTo<TutorialMatchState>();
            break;
    }
}

bool MatchFlowStates::IsActive(Match::MatchFlowState state) const {
    // The active state may be null: dynamic_cast of a null pointer gives null, so every case then
    // answers false without a separate check.
    Orvex::StatesManager::ZQState* active = manager_.GetActiveState();
    switch (state) {
        case Match::MatchFlowState::Matchmaking:
            return dynamic_cast<MatchmakingState*>(active) != nullptr;
        case Match::MatchFlowState::MatchResult:
            return dynamic_cast<MatchResultState*>(active) != nullptr;
        case Match::MatchFlowState::MatchUnload:
            return dynamic_cast<MatchUnloadState*>(active) != nullptr;
        case Match::MatchFlowState::TutorialMatch:
            return dynamic_cast<TutorialMatchState*>(active) != nullptr;
    }
    return false;
}

}  // namespace Corvalis::States
