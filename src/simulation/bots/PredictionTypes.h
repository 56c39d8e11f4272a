#pragma once

#include <cstdint>
#include <memory>

#include "simulation/math/ZRFloat.h"
#include "simulation/state/GameState.h"
#include "simulation/state/InputKey.h"

namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

// The examined frame of one look-ahead: the predicted state (a copy of its
// own), the bot's player state and the shuttle state in it, the frame
// numbers and the evaluation's random number. One object per strategy,
// refreshed for every frame examined.
class PredictInfo {
public:
    ::GameState GameState;
    std::int32_t PlayerId = 1;
    // The frame the prediction starts from.
    std::int32_t InitialFrame = 0;
    // The frame being examined; strategies move it earlier to the frame of their key.
    std::int32_t PredictedFrame = 0;
    // The evaluation's random number, the same for every frame it examines.
    float FixedRandomValue = 0;

    [[nodiscard]] ::PlayerState& PlayerState() noexcept {
        return GameStateExtensions::GetPlayerState(GameState, PlayerId);
    }
    [[nodiscard]] const ::PlayerState& PlayerState() const noexcept {
        return GameStateExtensions::GetPlayerStateReadonly(GameState, PlayerId);
    }
    [[nodiscard]] ::BallState& BallState() noexcept { return GameState.BallState; }
    [[nodiscard]] const ::BallState& BallState() const noexcept { return GameState.BallState; }
    [[nodiscard]] std::int32_t FrameInterval() const noexcept { return PredictedFrame - InitialFrame; }
};

// A key of the plan and its frame; no key when cleared.
struct FrameInput {
    std::int32_t Frame = 0;
    std::shared_ptr<InputKey> Key;

    void Clear() noexcept {
        Frame = 0;
        Key.reset();
    }
};

// The key a shot presses and the x range in which the bot may stand to hit.
struct ShotSpecifics {
    std::shared_ptr<InputKey> InputKey;
    ZRFloat LowerLimit;
    ZRFloat UpperLimit;
};

// Four aim points on the player's regular hit circle.
enum class ShotQuadrant : std::int32_t {
    OverheadFront = 0,
    OverheadBack = 1,
    UnderarmFront = 2,
    UnderarmBack = 3,
};

}  // namespace Corvalis::Simulation
