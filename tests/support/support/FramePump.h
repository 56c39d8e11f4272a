#pragma once

#include <functional>

#include "platform/engine/Engine.h"

namespace CorvaTest {

// Runs frames of zero length (the engine clocks stand still) until
// `condition` holds or `wallSeconds` of real time have passed, yielding the
// thread between frames. For waits on real I/O threads (loopback HTTP, disk)
// that must not move the engine's timers; time-outs are still stepped with
// Frames(). Returns whether the condition held.
bool PumpFramesUntil(Platform::Engine& engine, const std::function<bool()>& condition,
                     double wallSeconds = 20);

}  // namespace CorvaTest
