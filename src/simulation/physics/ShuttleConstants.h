#pragma once

#include <cstdint>

#include "simulation/math/ZRFloat.h"

namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::ZRFloat;

// The shuttle step's tuning values and fixed step in fixed point, converted
// with ZRFloat::FromNumber once when one of their sources changes instead of
// at every step: the tuning parameters (DebugParameter::ValuesGeneration),
// the installed match constants source (IMatchConstantsSource::Generation)
// and the engine's fixed step (compared with the value converted last).
// A change is therefore seen by the first step after it, as when every step
// converted for itself, and every product is the one the step computed
// before, so results stay bit for bit the same.
//
// Main thread only. The reference Current() returns stays valid; its values
// change at a later Current() that finds a source changed.
struct ShuttleConstants {
    // The engine's fixed step in seconds as read, and converted.
    float FixedDeltaTimeSeconds = 0;
    ZRFloat FixedDeltaTime;
    // BallGravity of the match constants source.
    ZRFloat Gravity;
    // BallBounciness of the match constants source: the net wall's factor on
    // the horizontal speed (negated by the bounce).
    ZRFloat Bounciness;
    // Speed below which no drag acts.
    ZRFloat MinimumVelocity;
    // BallDrag × FixedDeltaTime: the share of the velocity drag takes per step.
    ZRFloat DragFactor;
    // The floor's factor on the whole velocity, and on a downward vertical
    // speed after it (the negated BallFloorBounciness, converted).
    ZRFloat FloorDrag;
    ZRFloat FloorBounce;

    // The values for the current sources, converted again first when one
    // changed. Throws Platform::InvalidOperationException "No match
    // constants source is installed." when a conversion needs the source and
    // none is.
    [[nodiscard]] static const ShuttleConstants& Current();

private:
    [[nodiscard]] static ShuttleConstants& Cache() noexcept;
    static void Convert(ShuttleConstants& constants, float fixedDeltaTimeSeconds);

    std::uint64_t tuningGeneration = 0;
    std::uint64_t sourceGeneration = 0;
    bool converted = false;
};

}  // namespace Corvalis::Simulation
