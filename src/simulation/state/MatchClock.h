#pragma once

namespace Corvalis::Simulation {

// The match's own clock, which the action timing reads (wind-up windows,
// cool-downs, blocked movement, jumps, the serve, the bots' look-ahead): the
// seconds of the engine's game clock since the match's first fixed step
// began, so the step that makes frame n reads n fixed steps. Those times are
// compared only with times of the same match, and a float of the engine's
// time since start-up is coarser than the match's fixed-point step
// (1/16384 s) after about 1,024 s of uptime; counted from the match's own
// start, a match plays the same after hours of uptime as right after
// start-up.
//
// The origin and the game clock of a fixed step are whole numbers of fixed
// steps (exact in double), so during a fixed step Seconds() reads exactly
// what a fresh engine's game clock reads after as many fixed steps. Until
// Restart (and once the engine that restarted it is torn down) the origin is
// 0: the engine's game clock itself. Main thread; needs a live engine.
class MatchClock {
public:
    MatchClock() = delete;

    // The match starts its clock, between the fixed steps before its first
    // step or during that step: the first step reads one fixed step.
    static void Restart();
    // Seconds since the restart on the game clock (the fixed step's time
    // during a fixed step), computed in double and rounded to float once.
    [[nodiscard]] static float Seconds();
};

}  // namespace Corvalis::Simulation
