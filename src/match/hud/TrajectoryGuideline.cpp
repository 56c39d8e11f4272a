/*
 * Draws the predicted flight of the shuttle as a line of dots. OnPlay steps a copy of the ball
 * state through the simulation's physics and places one template instance whenever the copy has
 * moved far enough from the last point. Handles to the instances are kept in sprites, which
 * ClearFeedback destroys and empties for a new line or a stop.
 */
#include "match/hud/TrajectoryGuideline.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Effects.h"
#include "simulation/physics/BrelmontBallPhysics.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Match {

namespace {

float Distance(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

}  // namespace

void GuidelineFeedback::ClearFeedback() {
    for (const auto& sprite : sprites) {
        if (Platform::GameObject* node = sprite.Get()) Platform::Object::Destroy(node);
    }
    sprites.clear();
}

void GuidelineFeedback::OnStop() { ClearFeedback(); }

void GuidelineFeedback::OnPlay() {
    auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return;
    const GameState& s = driver->GetCurrentGameStateReadonly();
    // The early returns come before ClearFeedback, so a play that is turned down leaves the
    // earlier dots in place.
    if (s.BallState.LastPlayerIdToTouch == 0) return;
    ClearFeedback();
    ::BallState b = s.BallState.DeepCopy();
    const float netTop =
        Simulation::WorldBoundaries::Net::GetTopCenterPosition(s.NetWallHeight).Y().ToFloat();
    Platform::GameObject* original = spriteTemplate.Get();
    for (int i = 0; i < MaxDots; ++i) {
        const float startX = b.Position.X().ToFloat();
        const float startY = b.Position.Y().ToFloat();
        int steps = 0;
        // Distance is measured straight from the last point and a step may overshoot: with
        // pointDistance 0.5 and 0.2 covered per step, the loop ends after three steps at 0.6, and
        // the next dot is measured from there.
        while (Distance(startX, startY, b.Position.X().ToFloat(), b.Position.Y().ToFloat()) < pointDistance) {
            if (++steps > MaxStepsPerDot) return;
            Simulation::BrelmontBallPhysics::UpdateBallStatePhysics(b);
        }
        const float x = b.Position.X().ToFloat();
        const float y = b.Position.Y().ToFloat();
        const float distance = Distance(startX, startY, x, y);
        const float dy = distance <= 1e-5f ? 0.0f : (y - startY) / distance;
        // With the net's top at 1.5, a segment falling from 1.8 to 1.4 ends the line without a
        // dot, while one rising from 1.2 to 1.4 still gets its dot.
        if (dy < 0 && y <= netTop) return;
        if (original == nullptr) continue;
        Platform::GameObject* dot = Platform::Prefab::Instantiate(original, nullptr);
        dot->SetWorldPosition({x, y, 0});
        dot->SetWorldRotation(Platform::Quaternion::Identity());
        if (auto* player = dot->GetComponentInChildren<Platform::Graphics::EffectsPlayer>(true)) {
            player->initialDelay = Platform::Time::DeltaTime() / pointDistance * static_cast<float>(i);
            player->Play();
        }
        sprites.emplace_back(dot);
    }
}

}  // namespace Corvalis::Match
