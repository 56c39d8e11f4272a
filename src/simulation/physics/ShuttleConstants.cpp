/*
 * Keeps one process-wide set of converted constants and refreshes it lazily. A read compares two
 * generation counters and the engine's fixed step with those stored at the last conversion, and
 * runs the conversion only on a difference or on the first read.
 */
#include "simulation/physics/ShuttleConstants.h"

#include "platform/engine/Time.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/tuning/DebugParameter.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Orvex::Corvalis::Debug::BallParameters;
using Orvex::Corvalis::Debug::DebugParameter;

ShuttleConstants& ShuttleConstants::Cache() noexcept {
    static ShuttleConstants cache;
    return cache;
}

const ShuttleConstants& ShuttleConstants::Current() {
    ShuttleConstants& cache = Cache();
    const float fixedDeltaTimeSeconds = Platform::Time::FixedDeltaTime();
    if (!cache.converted || cache.tuningGeneration != DebugParameter::ValuesGeneration() ||
        cache.sourceGeneration != IMatchConstantsSource::Generation() ||
        cache.FixedDeltaTimeSeconds != fixedDeltaTimeSeconds) {
        // The first call gets here because converted starts out false.
        Convert(cache, fixedDeltaTimeSeconds);
    }
    return cache;
}

void ShuttleConstants::Convert(ShuttleConstants& constants, float fixedDeltaTimeSeconds) {
    const IMatchConstantsSource& source = IMatchConstantsSource::Current();
    // Filled aside and assigned last, so an exception on the way leaves the cache with its old
    // values and generations, and the next Current() tries again.
    ShuttleConstants fresh;
    fresh.FixedDeltaTimeSeconds = fixedDeltaTimeSeconds;
    fresh.FixedDeltaTime = ZRFloat::FromNumber(fixedDeltaTimeSeconds);
    fresh.Gravity = ZRFloat::FromNumber(source.BallGravity());
    fresh.Bounciness = ZRFloat::FromNumber(source.BallBounciness());
    fresh.MinimumVelocity = ZRFloat::FromNumber(BallParameters::MinimumVelocity().Value());
    // Reads fresh.FixedDeltaTime, so that must be set first. A drag of 0.5 with a step of 0.02
    // gives 0.01.
    fresh.DragFactor = ZRFloat::FromNumber(BallParameters::BallDrag().Value()) * fresh.FixedDeltaTime;
    fresh.FloorDrag = ZRFloat::FromNumber(BallParameters::BallFloorDrag().Value());
    fresh.FloorBounce = ZRFloat::FromNumber(-BallParameters::BallFloorBounciness().Value());
    fresh.tuningGeneration = DebugParameter::ValuesGeneration();
    fresh.sourceGeneration = IMatchConstantsSource::Generation();
    fresh.converted = true;
    constants = fresh;
}

}  // namespace Corvalis::Simulation
