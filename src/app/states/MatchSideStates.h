#pragma once

#include <memory>
#include <optional>

#include "core/states/ZQState.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "core/util/SceneReference.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "windows/states/MatchStateSeams.h"

namespace Orvex::Corvalis::Events::Network {
struct OnMatchRewardCollectedEvent;
}

// The application states around a match. They hold no match logic: they open
// and close windows, load and unload the match scene, start the reward claim
// and move on. Each is made by the container (a constructor taking the
// container: the state machine and MatchStateServices::FromContainer) or with
// its services given directly; the machine caches it by its registration.
// Main thread: entries and exits are tasks the machine drives from its frame
// callback; event handlers run on the publishing call.
namespace Corvalis::States {

// The game manager's match scene, or the match scene by its own name when no
// game manager lives (the game scene that holds it was unloaded).
[[nodiscard]] Orvex::Core::SceneReference CurrentMatchScene();

// Replaces the top window with the matchmaking window, loads the match scene
// additively when it is not loaded (the game manager's match scene) and puts
// the camera back to its start; its exit closes the matchmaking layer's top.
class MatchmakingState final : public Orvex::StatesManager::ZQState {
public:
    explicit MatchmakingState(Platform::DiContainer& container);
    MatchmakingState(Orvex::StatesManager::ZQStatesManager& manager, MatchStateServices services);

protected:
    Platform::Task<void> OnStateEnter() override;
    Platform::Task<void> OnStateExit() override;

private:
    MatchStateServices services_;
};

// Zooms the camera out, hides the loading window, closes a generic popup and
// preloads an interstitial when the switch is on; once the zoom-out has
// completed it opens the match window, plays the match-start sound and asks
// for a due tutorial.
class MatchState final : public Orvex::StatesManager::ZQState {
public:
    explicit MatchState(Platform::DiContainer& container);
    MatchState(Orvex::StatesManager::ZQStatesManager& manager, MatchStateServices services);

protected:
    Platform::Task<void> OnStateEnter() override;

private:
    [[nodiscard]] static Platform::Task<void> OnZoomOutCompleted(MatchStateServices services);

    MatchStateServices services_;
    // Read by the zoom-out callback, which may outlive a discarded state.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Records the outcome on the pending token and claims it; the collected
// reward of the current token opens the match result window, any other
// reward, a claim that cannot be collected, or the current token settled as
// collected before leaves for the main menu. Its entry completes at once;
// the rest happens on the three events, subscribed until the first that acts
// or the exit.
class MatchResultState final : public Orvex::StatesManager::ZQState {
public:
    explicit MatchResultState(Platform::DiContainer& container);
    MatchResultState(Orvex::StatesManager::ZQStatesManager& manager, MatchStateServices services);

protected:
    Platform::Task<void> OnStateEnter() override;
    Platform::Task<void> OnStateExit() override;

private:
    void OnRewardCollected(const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& event);
    void LeaveForMainMenu();
    void Unsubscribe();
    [[nodiscard]] static Platform::Task<void> CloseResultWindowAsync(IGameWindows* windows);

    MatchStateServices services_;
    Platform::Subscription collectedSubscription_;
    Platform::Subscription unableSubscription_;
    Platform::Subscription alreadyCollectedSubscription_;
};

// Shows the loading window, unloads the match scene, waits while a reward
// claim awaits its answer (only after the unload), then queues the main menu;
// its exit hides the loading window.
class MatchUnloadState final : public Orvex::StatesManager::ZQState {
public:
    static constexpr const char* MissingMainMenuError = "No main menu state is set for the match unload.";

    explicit MatchUnloadState(Platform::DiContainer& container);
    MatchUnloadState(Orvex::StatesManager::ZQStatesManager& manager, MatchStateServices services);

    // The state the unload queues when it is done: the game's main menu.
    // Process-wide; set by whoever registers the states (the installer).
    template <class T>
    static void SetMainMenuState() {
        Orvex::StatesManager::StateTypes::Describe<T>();
        MainMenuState() = Orvex::StatesManager::StateType(typeid(T));
    }
    static void ResetMainMenuState() noexcept { MainMenuState().reset(); }

protected:
    Platform::Task<void> OnStateEnter() override;
    Platform::Task<void> OnStateExit() override;

private:
    static std::optional<Orvex::StatesManager::StateType>& MainMenuState() noexcept;

    MatchStateServices services_;
};

// A developer shortcut: replaces the top window with the replay window,
// without waiting for it.
class MatchReplayState final : public Orvex::StatesManager::ZQState {
public:
    explicit MatchReplayState(Platform::DiContainer& container);
    MatchReplayState(Orvex::StatesManager::ZQStatesManager& manager, MatchStateServices services);

protected:
    Platform::Task<void> OnStateEnter() override;

private:
    MatchStateServices services_;
};

// A developer shortcut into a normal match on the tier chosen in the
// developer options (DebugMenuOptions::PlayOnTier). Too low a level or too
// few coins for the entry fee runs the level or coin step, then the
// reconnection step, and no match starts: the application stays here.
// Otherwise it starts the match, switches the developer switch off and
// queues the matchmaking state. The three steps are placeholders that
// complete at once.
class InstantGameplayState final : public Orvex::StatesManager::ZQState {
public:
    static constexpr const char* MissingTierCardWarning =
        "InstantGameplayState: no tier card at the chosen index.";

    explicit InstantGameplayState(Platform::DiContainer& container);
    InstantGameplayState(Orvex::StatesManager::ZQStatesManager& manager, MatchStateServices services);

protected:
    Platform::Task<void> OnStateEnter() override;

private:
    [[nodiscard]] static Platform::Task<void> SetLevel(std::int32_t level);
    [[nodiscard]] static Platform::Task<void> AddMissingCoins(std::int64_t amount);
    [[nodiscard]] static Platform::Task<void> Reconnect();

    MatchStateServices services_;
    bool needsReconnection_ = false;
};

}  // namespace Corvalis::States
