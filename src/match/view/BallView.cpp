/*
 * Copies the newest simulated shuttle state onto the graphics node and switches the view's objects
 * on and off. OnUpdate sets position and rotation, taking the angle from ShownAngle only when its
 * inputs have changed.
 */
#include "match/view/BallView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "simulation/math/FixedVector2.h"
#include "simulation/state/BallState.h"
#include "simulation/state/GameState.h"

namespace Corvalis::Match {

// A velocity of (-1, 1) gives 135° in flight; on the ground 135 is over 90, so it snaps to 180.
float BallView::ShownAngle(const Orvex::Tornel::Physics::FixedVector2& velocity, bool touchedGround) {
    const auto direction = velocity.Normalized();
    const float angle = std::atan2(direction.Y().ToFloat(), direction.X().ToFloat()) * RadiansToDegrees;
    if (!touchedGround) return angle;
    const float wrapped = std::clamp(std::fmod(angle + 360.0f, 360.0f), 0.0f, 180.0f);
    return wrapped > 90.0f ? 180.0f : 0.0f;
}

void BallView::OnUpdate(const GameState& state) {
    Platform::GameObject* graphics = graphicsTransform.Get();
    if (graphics == nullptr) return;
    const auto& ball = state.BallState;
    graphics->SetWorldPosition({ball.Position.X().ToFloat(), ball.Position.Y().ToFloat(), 0});
    // Both inputs are compared, since the same velocity gives another angle once the shuttle has
    // touched the ground.
    if (!lastAngle || lastAngle->velocity != ball.Velocity ||
        lastAngle->touchedGround != state.BallTouchedGround) {
        lastAngle = LastAngle{ball.Velocity, state.BallTouchedGround,
                              ShownAngle(ball.Velocity, state.BallTouchedGround)};
    }
    graphics->SetLocalEulerAngles({0, 0, lastAngle->angle});
}

void BallView::Show() {
    for (auto& visual : visuals) {
        if (auto* node = visual.Get()) node->SetActive(true);
    }
}

void BallView::Hide() {
    for (auto& visual : visuals) {
        if (auto* node = visual.Get()) node->SetActive(false);
    }
}

// Switches the view's own object and leaves the flags set by Show and Hide alone.
void BallView::SetActive(bool isActive) { GetGameObject()->SetActive(isActive); }

}  // namespace Corvalis::Match
