#pragma once

#include <functional>

#include "platform/tasks/Task.h"

namespace Platform {
class DiContainer;
}
namespace Corvalis::Services {
class IMatchmakingEntry;
}

// The match flow's seams towards the application above the match layer: the
// application states it moves between, the windows it opens and closes, the
// ad stack's interstitial gate and the rate-the-app service. The application
// implements them (src/app/states/ over its state machine), headless programs
// install small stand-ins and tests scriptable fakes. Every call comes from
// the main thread, inside a frame or between frames.
namespace Corvalis::Match {

// The application states the match flow asks for; TutorialMatch is the
// scripted tutorial match, asked for by the tutorial's steps through the
// flow's state machine.
enum class MatchFlowState { Matchmaking, MatchResult, MatchUnload, TutorialMatch };

// The application-state machine as the match flow drives it.
class IMatchFlowStates {
public:
    virtual ~IMatchFlowStates() = default;
    // Queues a transition to the state; the machine carries it out on a later
    // frame (a request for the state that is then active is dropped).
    virtual void TransitionTo(MatchFlowState state) = 0;
    // Whether the machine's active state (made active only once its entry has
    // finished) is the state.
    [[nodiscard]] virtual bool IsActive(MatchFlowState state) const = 0;
};

// The windows the match flow opens and closes.
class IMatchFlowWindows {
public:
    virtual ~IMatchFlowWindows() = default;
    // The loading window in its splash form; completes once it shows.
    [[nodiscard]] virtual Platform::Task<void> ShowLoadingSplashAsync() = 0;
    // Closes the top window of the matchmaking window's layer; completes
    // once it is closed.
    [[nodiscard]] virtual Platform::Task<void> ExitTopOfMatchMakingLayerAsync() = 0;
};

// The condition validator of the interstitial ads manager.
class IInterstitialConditionValidator {
public:
    virtual ~IInterstitialConditionValidator() = default;
    [[nodiscard]] virtual bool CanShowAd() = 0;
};

// The game's own validator (TornelInterstitialConditionValidator) implements
// this one; the match flow shows an interstitial only through it.
class IGameInterstitialConditionValidator : public IInterstitialConditionValidator {};

// The ad stack's interstitial ads manager.
class IInterstitialAdsManager {
public:
    virtual ~IInterstitialAdsManager() = default;
    // Null when the manager has no validator.
    [[nodiscard]] virtual IInterstitialConditionValidator* ConditionValidator() = 0;
    // Shows the ad without custom parameters; `onCompleted` runs once, on the
    // main thread, when the ad has ended, with whether it was shown.
    virtual void ShowAd(std::function<void(bool success)> onCompleted) = 0;
};

// The ad stack's service locator.
class IAdsServiceLocator {
public:
    virtual ~IAdsServiceLocator() = default;
    // The interstitial ads manager; null when the ad stack has none.
    [[nodiscard]] virtual IInterstitialAdsManager* GetInterstitialAdsManagerOrNull() = 0;
};

// The rate-the-app service, initialised with the game manager.
class IRatePopupService {
public:
    virtual ~IRatePopupService() = default;
    virtual void Initialize() = 0;
    // The prompt may be shown now under the game's rate conditions; an
    // interstitial never competes with it. The default: it may not.
    [[nodiscard]] virtual bool CanShowRatePopup() { return false; }
};

// What the game manager is given. Borrowed: each outlives the game manager
// (they are application-wide services). A missing seam means: no state
// machine (the flow cannot move and waits), no matchmaking entry (the flow
// ends after the driver's start), no windows (their steps are skipped), no
// ad stack (never an interstitial), no rate service.
struct GameManagerServices {
    IMatchFlowStates* States = nullptr;
    Services::IMatchmakingEntry* Matchmaking = nullptr;
    IMatchFlowWindows* Windows = nullptr;
    IAdsServiceLocator* Ads = nullptr;
    IRatePopupService* RatePopup = nullptr;

    // Each seam bound in the container, or null when it is not bound.
    [[nodiscard]] static GameManagerServices FromContainer(Platform::DiContainer& container);
};

}  // namespace Corvalis::Match
