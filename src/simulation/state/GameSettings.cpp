#include "simulation/state/GameSettings.h"

#include "platform/engine/Time.h"
#include "simulation/state/IMatchConstantsSource.h"

namespace Corvalis::Simulation {

ZRFloat GameSettings::Gravity() {
    return ZRFloat::FromNumber(IMatchConstantsSource::Current().BallGravity());
}

ZRFloat GameSettings::FixedDeltaTime() { return ZRFloat::FromNumber(Platform::Time::FixedDeltaTime()); }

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
}

}  // namespace Corvalis::Simulation
