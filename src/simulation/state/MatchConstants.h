#pragma once

namespace Corvalis::Simulation {

// Puts every process-wide match constant back to its start value:
// GameSettings (the ball settings object, the end conditions and the player
// settings included), WorldBoundaries (its top limit, and the side limits
// computed at their next read) and the shuttle physics' reused event objects. The match
// runner calls it before each match and the tests around each test, so that
// values overwritten for one match cannot leak into the next. The installed
// IMatchConstantsSource is left as it is.
void ResetMatchConstants();

}  // namespace Corvalis::Simulation
