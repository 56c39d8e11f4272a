#pragma once

#include <cstdint>
#include <memory>

#include "simulation/math/ZRFloat.h"
#include "simulation/rules/GameEndConditions.h"
#include "simulation/state/BallSettings.h"

namespace TornelSettings {
class PlayerSettings;
}

namespace Corvalis::Simulation {

// The process-wide match settings: timing, scoring and the shuttle's
// settings object. Fields hold their start values until someone overwrites
// them: the tier's rules at match set-up (maxScore, SetBreakDuration), the
// developer tools when a tuning value changes, the match HUD
// (MaxTouchesAllowed). An overwrite lasts until the next one or until
// Reset(), which the match runner and the tests call so that one match's
// values cannot leak into the next.
//
// Main thread only; nothing here locks.
class GameSettings {
public:
    GameSettings() = delete;

    // Share of the measured latency the peer relay turns into input delay.
    static inline ZRFloat InputDelayPercentage = ZRFloat::FromNumber(0.4f);  // raw 6554
    // Bounds of that delay, frames.
    static inline std::int32_t MinInputDelay = 0;
    static inline std::int32_t MaxInputDelay = 7;
    static inline ::Corvalis::Simulation::BallSettings BallSettings{ZRFloat::FromNumber(0.53f)};  // raw 8684
    // Points needed to win a set.
    static inline std::int32_t maxScore = 5;
    // Touch counters the match HUD shows; no rule reads it.
    static inline std::int32_t MaxTouchesAllowed = 1;
    // Seconds after a point before the score reaction locks the players.
    static inline ZRFloat DelayBeforeScoreReaction = ZRFloat::Zero;
    // Seconds the score reaction lasts after that delay.
    static inline ZRFloat ScoreReactionDuration = ZRFloat::FromNumber(1.8f);  // raw 29491
    // Seconds the end-of-match banner and score reset wait.
    static inline std::int32_t GameEndDuration = 4;
    // Match length in whole seconds for the timer rules.
    static inline std::int32_t matchDuration = 5;
    // Written by the developer tools; nothing reads it.
    static inline bool isDebugMode = false;
    // Chance that a rematch is offered after a match.
    static inline float RematchChance = 0.35f;
    // The conditions in force that end the match and a set. Replaced by the
    // match rules at match set-up; a match that does not set them keeps the
    // previous match's (until Reset).
    static inline GameEndConditionPointer MatchEndCondition = std::make_shared<EndlessCondition>();
    static inline GameEndConditionPointer SetEndCondition = std::make_shared<NoCondition>();

    // The body of player 0 or 1, made on first use (it reads the tuning
    // values) and kept until Reset. Any other id throws
    // Platform::ArgumentOutOfRangeException.
    [[nodiscard]] static const TornelSettings::PlayerSettings& GetPlayerSettings(std::int32_t playerId);
    // Whether MatchEndCondition contains a condition of type T.
    template <class T>
    [[nodiscard]] static bool HasGameEndCondition() {
        return MatchEndCondition != nullptr && MatchEndCondition->ContainsConditionOfType<T>();
    }

    [[nodiscard]] static std::int32_t MaxScore() noexcept { return maxScore; }
    static void SetMaxScore(std::int32_t value) noexcept { maxScore = value; }
    [[nodiscard]] static std::int32_t MatchDuration() noexcept { return matchDuration; }
    static void SetMatchDuration(std::int32_t value) noexcept { matchDuration = value; }
    // Written by the developer tools; no rule reads it.
    static void SetServeTimeout(ZRFloat value) noexcept { serveTimeout_ = value; }
    [[nodiscard]] static ZRFloat ServeTimeout() noexcept { return serveTimeout_; }
    // Point lead that ends a timed match.
    [[nodiscard]] static std::int32_t ScoreDifferenceToEndTheGame() noexcept { return 2; }
    // Seconds of the break between sets; set from the tier's rules.
    [[nodiscard]] static std::int32_t SetBreakDuration() noexcept { return setBreakDuration_; }
    static void SetSetBreakDuration(std::int32_t seconds) noexcept { setBreakDuration_ = seconds; }

    // ZRFloat::FromNumber of the tuning value BallGravity, read on every call.
    [[nodiscard]] static ZRFloat Gravity();
    // ZRFloat::FromNumber of the engine's fixed step length in seconds, read on
    // every call (0.02 s, raw 328, unless the engine's setting was changed).
    [[nodiscard]] static ZRFloat FixedDeltaTime();

    // Every field back to its start value, the ball settings object included
    // (reset in place, so references to it stay valid); the player settings
    // are made again at their next use.
    static void Reset() noexcept;

private:
    static inline ZRFloat serveTimeout_ = ZRFloat::Zero;
    static inline std::int32_t setBreakDuration_ = 0;
};

}  // namespace Corvalis::Simulation
