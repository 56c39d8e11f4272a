/*
 * Supplies the match settings that depend on the tuning source, the engine's clock or the full
 * PlayerSettings type. Gravity and the step length are converted afresh at each call, while player
 * settings are built on demand, kept in a table private to this file and dropped by Reset.
 */
#include "simulation/state/GameSettings.h"

#include <array>
#include <string>

#include "platform/engine/Time.h"
#include "platform/util/Exceptions.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/state/PlayerSettings.h"

namespace Corvalis::Simulation {

namespace {
std::array<std::unique_ptr<TornelSettings::PlayerSettings>, 2> playerSettings;
}  // namespace

ZRFloat GameSettings::Gravity() {
    return ZRFloat::FromNumber(IMatchConstantsSource::Current().BallGravity());
}

ZRFloat GameSettings::FixedDeltaTime() { return ZRFloat::FromNumber(Platform::Time::FixedDeltaTime()); }

const TornelSettings::PlayerSettings& GameSettings::GetPlayerSettings(std::int32_t playerId) {
    // Checked before the cast below, where -1 would turn into a huge index.
    if (playerId != 0 && playerId != 1) {
        throw Platform::ArgumentOutOfRangeException("Player id " + std::to_string(playerId) +
                                                    " has no player settings; ids are 0 and 1.");
    }
    std::unique_ptr<TornelSettings::PlayerSettings>& settings =
        playerSettings[static_cast<std::size_t>(playerId)];
    if (settings == nullptr) settings = std::make_unique<TornelSettings::PlayerSettings>();
    return *settings;
}

// The literals repeat the initialisers in the header, so a new start value has to be entered in
// both places.
void GameSettings::Reset() noexcept {
    InputDelayPercentage = ZRFloat::FromNumber(0.4f);
    MinInputDelay = 0;
    MaxInputDelay = 7;
    BallSettings = ::Corvalis::Simulation::BallSettings(ZRFloat::FromNumber(0.53f));
    maxScore = 5;
    MaxTouchesAllowed = 1;
    DelayBeforeScoreReaction = ZRFloat::Zero;
    ScoreReactionDuration = ZRFloat::FromNumber(1.8f);
    GameEndDuration = 4;
    matchDuration = 5;
    isDebugMode = false;
    RematchChance = 0.35f;
    serveTimeout_ = ZRFloat::Zero;
    setBreakDuration_ = 0;
    MatchEndCondition = std::make_shared<EndlessCondition>();
    SetEndCondition = std::make_shared<NoCondition>();
    // References obtained from GetPlayerSettings end here; callers have to fetch them again after
    // a Reset.
    for (auto& settings : playerSettings) settings.reset();
}

}  // namespace Corvalis::Simulation
