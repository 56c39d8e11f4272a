#pragma once

namespace Corvalis::UI {

// The main-menu flow above the windows (the application's
// MainMenuFlowController): its entry sequence and its menu music.
class IMainMenuFlow {
public:
    virtual ~IMainMenuFlow() = default;
    // Starts the entry sequence without waiting for it.
    virtual void StartDefaultFlow() = 0;
    // Starts the menu intro music unless it already plays.
    virtual void UpdateAudioEvents() = 0;
};

// What leaving a running match asks of the reward claim and the match driver.
class IMatchLeave {
public:
    virtual ~IMatchLeave() = default;
    virtual void UpdateLastRewardToken(bool isWinner, bool hasReachedMatchEnd, bool playerForfeit) = 0;
    virtual void EndMatch(bool forceInstantExit, bool hasUpdateStreak) = 0;
    virtual void TryToClaimReward() = 0;
};

// The main menu's and its buttons' seams, borrowed, process-wide. Without a
// flow the main menu starts no flow and no music; a null leave takes the
// game's default (the reward claim manager and the match driver in use,
// each skipped when absent). Read when used. Main thread.
struct MainMenuServices {
    IMainMenuFlow* Flow = nullptr;
    IMatchLeave* Leave = nullptr;

    static void Install(const MainMenuServices& services) noexcept;
    static void Reset() noexcept { Install(MainMenuServices{}); }
    [[nodiscard]] static MainMenuServices Current() noexcept;
};

}  // namespace Corvalis::UI
