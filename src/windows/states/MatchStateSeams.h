#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "match/flow/MatchFlowSeams.h"
#include "windows/states/AppStateSeams.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Platform {
class DiContainer;
}
namespace Corvalis::Match {
struct CorvaTierCardData;
class IPlayerProfileManager;
}  // namespace Corvalis::Match

// The match-side states' seams beyond the windows and services of
// AppStateSeams.h: the reward-token claims, the match camera, the match-start
// sound, the finished match's outcome, the interstitial switch and, for the
// instant-gameplay shortcut, the tier cards, the wallet's entry-fee check and
// the player's level. Each has a default over the game's own object, used
// when the container binds none. Every call comes from the main thread.
namespace Corvalis::States {

// The reward-token claim manager as the results and unload states use it.
class IRewardTokenClaims {
public:
    virtual ~IRewardTokenClaims() = default;
    // Records the pending bot-match token's outcome (the manager's own rule
    // turns the flags into win, loss or draw).
    virtual void UpdateLastRewardToken(bool isWinner, bool hasReachedMatchEnd, bool playerForfeit) = 0;
    virtual void TryToClaimReward() = 0;
    // A claim is in flight.
    [[nodiscard]] virtual bool IsAwaitingResponse() const = 0;
    // The token whose claim is in flight or was answered last.
    [[nodiscard]] virtual std::string CurrentToken() const = 0;
};

// The match camera.
class IMatchCamera {
public:
    virtual ~IMatchCamera() = default;
    // Back to its start: no rotation, at the start position.
    virtual void ResetCamera() = 0;
    // Zooms out, tweened or at once; `onComplete` runs when a tweened zoom
    // completes (never for an instant one, nor for a zoom cut short).
    virtual void ZoomOut(bool isInstant, std::function<void()> onComplete) = 0;
};

// The sound events the states play.
class IMatchSounds {
public:
    virtual ~IMatchSounds() = default;
    virtual void PlayMatchStart() = 0;
};

// The finished match as the results state reads it.
class IMatchOutcome {
public:
    virtual ~IMatchOutcome() = default;
    // The winner of the match's last state is the driver's PlayerId; false
    // without a match.
    [[nodiscard]] virtual bool IsLocalPlayerWinner() const = 0;
};

// The remote feature switch of interstitials.
class IInterstitialSwitch {
public:
    virtual ~IInterstitialSwitch() = default;
    [[nodiscard]] virtual bool IsInterstitialsActive() const = 0;
};

// The tier cards by index (the developer tools' tier list).
class ITierCardDataLoader {
public:
    virtual ~ITierCardDataLoader() = default;
    // Null when there is no card at the index.
    [[nodiscard]] virtual std::shared_ptr<const Match::CorvaTierCardData> GetTierCardData(
        std::int32_t index) const = 0;
};

// The wallet's check of a transaction's cost.
class IEntryFeeWallet {
public:
    virtual ~IEntryFeeWallet() = default;
    // False with the first short product and the missing amount; else true.
    [[nodiscard]] virtual bool HasEnoughCurrency(const std::string& transactionId, std::string& productId,
                                                 std::int64_t& missingAmount) const = 0;
};

// The seams of the match-side states. Borrowed: each outlives the states.
// Windows, tutorial and ad preloader may be null (their steps are skipped);
// the others always have their default.
struct MatchStateServices {
    IGameWindows* Windows = nullptr;
    ITutorialStarter* Tutorial = nullptr;
    IAdPreloader* Ads = nullptr;
    IRewardTokenClaims* Claims = nullptr;
    IMatchCamera* Camera = nullptr;
    IMatchSounds* Sounds = nullptr;
    IMatchOutcome* Outcome = nullptr;
    IInterstitialSwitch* Interstitials = nullptr;
    ITierCardDataLoader* TierCards = nullptr;
    IEntryFeeWallet* Wallet = nullptr;
    Match::IPlayerProfileManager* Profiles = nullptr;

    // What the container binds; the game's defaults for the rest.
    [[nodiscard]] static MatchStateServices FromContainer(Platform::DiContainer& container);
    // The game's defaults (process-wide, stateless adapters); the optional
    // seams null.
    [[nodiscard]] static MatchStateServices Defaults();
};

// The match flow's states over the application-state machine: Matchmaking,
// MatchResult and MatchUnload are MatchmakingState, MatchResultState and
// MatchUnloadState. The machine outlives this object.
class MatchFlowStates final : public Match::IMatchFlowStates {
public:
    explicit MatchFlowStates(Orvex::StatesManager::ZQStatesManager& manager) : manager_(manager) {}
    void TransitionTo(Match::MatchFlowState state) override;
    [[nodiscard]] bool IsActive(Match::MatchFlowState state) const override;

private:
    Orvex::StatesManager::ZQStatesManager& manager_;
};

}  // namespace Corvalis::States
