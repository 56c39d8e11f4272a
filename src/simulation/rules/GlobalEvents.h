#pragma once

#include <cstdint>
#include <memory>

#include "simulation/state/Fwd.h"

// The match's notifications that go on the application-wide event bus
// (Orvex::Core::GlobalEventDispatcher) at once, without a frame stamp.
namespace Events::Global::GlobalEvents {

// The shuttle's position was set directly: its view jumps instead of gliding.
struct BallPositionOverriden {};

// The bot planner picked a strategy; IsMiss when it plans to miss.
struct BotStrategySelected {
    std::shared_ptr<const Corvalis::Simulation::IBotStrategy> Strategy;
    bool IsMiss = false;
};

struct MatchMakingCancelled {};

// The match's state history exists.
struct MatchStateCreated {};

// A player is ready to leave the set break (0 is the local player).
struct SetReadyPressed {
    std::int32_t PlayerId = 0;
};

}  // namespace Events::Global::GlobalEvents
