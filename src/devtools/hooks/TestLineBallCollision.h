#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector.h"
#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"

namespace Platform::Debug {
class DebugDraw;
}

namespace Corvalis::DevTools {

// An authoring-time check of the simulation's ball-against-segment test: a
// ball (bpos, bradius) and a segment (lstart, lend), edited in the authoring
// view. OnValidate converts the four inputs to fixed point and sets
// IsColliding from PhysicsSolver::SolveBallLineCollision; OnDrawGizmos draws
// the ball (green when colliding, red otherwise) and the segment (yellow)
// at depth 1. Nothing runs it while the game plays. Main thread.
class TestLineBallCollision final : public Platform::Component {
public:
    static constexpr float Depth = 1;

    Platform::Vector2 bpos{};
    float bradius = 1;
    Platform::Vector2 lstart{};
    Platform::Vector2 lend{};
    bool IsColliding = false;

    // The fixed-point copies, made by OnValidate.
    Orvex::Tornel::Physics::FixedVector2 ballPos;
    Orvex::Tornel::Physics::ZRFloat ballRadius;
    Orvex::Tornel::Physics::FixedVector2 lineStartPoint;
    Orvex::Tornel::Physics::FixedVector2 lineEndPoint;

    // The inputs were edited.
    void OnValidate();
    // Draws into the authoring view's recorder.
    void OnDrawGizmos(Platform::Debug::DebugDraw& view) const;
};

}  // namespace Corvalis::DevTools
