/*
 * Reads the shuttle's tuning numbers from the current constants source and converts them to fixed
 * point for the simulation.
 */
#include "simulation/state/BallSettings.h"

#include "platform/util/Exceptions.h"
#include "simulation/state/IMatchConstantsSource.h"

namespace Corvalis::Simulation {

void BallSettings::LoadFromConfig() {
    const auto dampeningEffect = IMatchConstantsSource::Current().FindGameplayPhysicsDampeningEffect(0);
    // Tests that the row exists, not what it holds: a row with the value 0 loads normally.
    if (!dampeningEffect) throw Platform::InvalidOperationException("GameplayPhysics has no row with id 0.");
    NetCollisionDampeningEffect = ZRFloat::FromNumber(*dampeningEffect);
}

ZRFloat BallSettings::Bounciness() {
    return ZRFloat::FromNumber(IMatchConstantsSource::Current().BallBounciness());
}

}  // namespace Corvalis::Simulation
