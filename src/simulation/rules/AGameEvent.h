#pragma once

#include <cstdint>

#include "simulation/state/Fwd.h"

namespace Events::Game {

// The base of every match game event: the frames it belongs to.
//
// Stamps (RefreshState, run when the event is created): while a match driver
// with a state history exists, KeyFrame is the history's LastKeyFrame (the
// frame being simulated from) and GameStateKeyFrame its CurrentKeyFrame (the
// frame being written); otherwise both are 0. The event queue delivers an
// event once the simulation has reached its KeyFrame.
class AGameEvent {
public:
    virtual ~AGameEvent() = default;

    // Takes the stamps again from the current match driver.
    void RefreshState() noexcept;

    // The history's state in the slot of GameStateKeyFrame, read now (so a
    // late reader sees whatever that slot holds by then); null while there is
    // no match driver or no history.
    [[nodiscard]] const ::GameState* GameState() const noexcept;

    std::int32_t KeyFrame = 0;
    std::int32_t GameStateKeyFrame = 0;

protected:
    AGameEvent() noexcept { RefreshState(); }
    AGameEvent(const AGameEvent&) = default;
    AGameEvent& operator=(const AGameEvent&) = default;
};

}  // namespace Events::Game
