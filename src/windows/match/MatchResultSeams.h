#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Corvalis::Configuration {
class TierInfoEntity;
}
namespace Corvalis::Services {
class ProfileData;
}

namespace Corvalis::UI {

class LevelUpManager;

// The match just played as the result window reads it.
struct MatchResultOutcome {
    std::int32_t WinnerId = 0;
    // The sets each player won, by player id, in the last state.
    std::array<std::int32_t, 2> SetScores{};
};

// What the match result window reads of the match just played and asks of
// the match flow. The default (the match driver and the match flow in use)
// answers empty or null without them and skips the requests. Main thread.
class IMatchResultMatch {
public:
    virtual ~IMatchResultMatch() = default;
    // The last match state's winner and set scores; empty without a match history.
    [[nodiscard]] virtual std::optional<MatchResultOutcome> LastOutcome() const = 0;
    [[nodiscard]] virtual std::int32_t LocalPlayerId() const = 0;
    // The bot opponent's shown profile; null without one.
    [[nodiscard]] virtual const Services::ProfileData* OpponentProfile() const = 0;
    // The match's tier row; null for a match without a tier card.
    [[nodiscard]] virtual std::shared_ptr<const Configuration::TierInfoEntity> Tier() const = 0;
    // The wallet covers the tier's entry fee.
    [[nodiscard]] virtual bool CanPayEntryFee(const Configuration::TierInfoEntity& tier) const = 0;
    virtual void TransitionMatchToMainMenu() = 0;
    virtual void TransitionToMatchMaking(bool isRematch) = 0;
};

// The level-up the result window defers until the player has seen the result.
class IResultLevelUp {
public:
    virtual ~IResultLevelUp() = default;
    [[nodiscard]] virtual bool HasPendingLevelUpAnimation() const = 0;
    // Opens the level-up window for `playerLevel` when one is pending;
    // `onClose` runs once the window has closed, or at once when none opens.
    virtual void TriggerAnimationIfAvailable(std::uint32_t playerLevel, std::function<void()> onClose) = 0;
};

// IResultLevelUp over the game's level-up manager (borrowed; outlives this).
class LevelUpManagerResultLevelUp final : public IResultLevelUp {
public:
    explicit LevelUpManagerResultLevelUp(LevelUpManager& manager) noexcept : manager(manager) {}
    [[nodiscard]] bool HasPendingLevelUpAnimation() const override;
    void TriggerAnimationIfAvailable(std::uint32_t playerLevel, std::function<void()> onClose) override;

private:
    LevelUpManager& manager;
};

// The rematch's two draws: the opponent's answer delay (0.5 to 3 s) and
// the value compared with the rematch chance (0 to 1). The default draws
// from the engine's random source.
class IRematchRandom {
public:
    virtual ~IRematchRandom() = default;
    [[nodiscard]] virtual float AnswerDelaySeconds() = 0;
    [[nodiscard]] virtual float Draw() = 0;
};

// The match result window's process-wide seams, borrowed; a null member
// takes the game's default. Read when used. Main thread.
struct MatchResultServices {
    IMatchResultMatch* Match = nullptr;
    IRematchRandom* Random = nullptr;

    static void Install(const MatchResultServices& services) noexcept;
    static void Reset() noexcept { Install(MatchResultServices{}); }
    [[nodiscard]] static MatchResultServices Current() noexcept;
};

}  // namespace Corvalis::UI
