#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "simulation/math/FixedVector2.h"
#include "simulation/state/Fwd.h"
#include "simulation/state/IMatchDriver.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Match {

// The shuttle: after every fixed step the graphics node takes the newest
// frame's position and faces the direction of flight; a shuttle on the
// ground lies flat, facing right (0°) or left (180°). Show and Hide serve the
// simulation's shuttle controller. Main thread.
class BallView final : public Platform::Component, public Simulation::IBallView {
public:
    static constexpr float RadiansToDegrees = 57.29578f;

    // Set in the scene: borrowed nodes, weakly held.
    Platform::Handle<Platform::GameObject> graphicsTransform;
    std::vector<Platform::Handle<Platform::GameObject>> visuals;
    Platform::Handle<Platform::GameObject> Model;

    void OnUpdate(const GameState& state);
    // Every object of visuals on or off.
    void Show() override;
    void Hide() override;
    void SetActive(bool isActive);

    // The angle shown for a velocity (degrees); on the ground it snaps to 0 or 180.
    [[nodiscard]] static float ShownAngle(const Orvex::Tornel::Physics::FixedVector2& velocity,
                                          bool touchedGround);

private:
    // The last angle shown and what it was worked out from: a shuttle that
    // keeps its velocity (resting, or waiting to be served) keeps its angle
    // without working it out again.
    struct LastAngle {
        Orvex::Tornel::Physics::FixedVector2 velocity;
        bool touchedGround = false;
        float angle = 0;
    };
    std::optional<LastAngle> lastAngle;
};

}  // namespace Corvalis::Match
