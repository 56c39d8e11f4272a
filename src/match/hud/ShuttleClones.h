#pragma once

#include <memory>
#include <utility>

#include "match/hud/FeedbackStep.h"
#include "platform/engine/Object.h"

class GameState;

namespace Platform {
class GameObject;
}
namespace Platform::Graphics {
class ParticleSystem;
class SkinnedMeshRenderer;
class TrailRenderer;
}  // namespace Platform::Graphics
namespace Corvalis::Simulation {
struct BallContactEvents;
}

namespace Corvalis::Match {

class BallView;

// One decoy shuttle: a deep copy of the match state taken when it is made
// (only its shuttle is used), advanced at every fixed step with the
// simulation's shuttle physics and no event queue, so that nothing of the
// match changes. It dies when it touches the net or the floor, or when told.
// Main thread.
class FeatherClone final : public Platform::Component {
public:
    static constexpr float RadiansToDegrees = 57.29578f;

    // Set in the template.
    float dieFadeDuration = 0.3f;
    Platform::Handle<Platform::GameObject> graphicsContainer;
    Platform::Handle<Platform::Graphics::SkinnedMeshRenderer> mesh;
    Platform::Handle<Platform::Graphics::TrailRenderer> trail;

    FeatherClone();
    ~FeatherClone() override;

    // The velocity turned by `offset` degrees about the court's normal (by
    // -offset for a shuttle moving left), in floating point, stored back as
    // fixed point.
    void OffsetVelocityAngle(float offset);
    // v += v × f, f = `percentage` (its negative for a shuttle moving left) in fixed point.
    void AddVelocityPercentage(float percentage);
    // Once: the trail stops emitting, the mesh fades to alpha 0 over
    // dieFadeDuration and the clone's node is then destroyed.
    void Die();

    [[nodiscard]] bool IsDying() const noexcept { return isDying; }
    [[nodiscard]] bool HasCollided() const noexcept { return hasCollided; }
    [[nodiscard]] const GameState& State() const noexcept { return *gameState; }
    [[nodiscard]] GameState& State() noexcept { return *gameState; }

protected:
    // Copies the current frame's match state (an empty state without a match).
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    std::unique_ptr<GameState> gameState;
    // The clone's own contact events: its contacts never re-stamp the match's.
    std::unique_ptr<Simulation::BallContactEvents> contactEvents;
    bool isDying = false;
    bool hasCollided = false;
};

// The clone effect: two decoy shuttles leave the real one at slightly
// different angles and speeds (random on the engine's generator, never the
// match's), with a particle burst where they start. A custom step of an
// effects player; stopping the player lets the clones still alive die.
class CloneFeatherFeedback final : public AFeedbackStep {
public:
    // An angle in degrees and a speed change (a fraction) with the same sign.
    struct Offset {
        float angle = 0;
        float percentage = 0;
    };
    static constexpr float MinimumAngle = 10;
    static constexpr float MaximumAngle = 20;
    static constexpr float MinimumSeparation = 5;

    // Set in the scene. The shuttle view defaults to the match driver's game view's.
    Platform::Handle<Platform::GameObject> featherCloneTemplate;
    Platform::Handle<Platform::Graphics::ParticleSystem> particles;
    Platform::Handle<Match::BallView> ballView;

    // Launches two clones from the shuttle's model node.
    void OnPlay() override;
    // Every clone of the last play still alive dies.
    void OnStop() override;

    [[nodiscard]] FeatherClone* FeatherA() const noexcept { return featherA.Get(); }
    [[nodiscard]] FeatherClone* FeatherB() const noexcept { return featherB.Get(); }

    // r in [10, 20] and a random sign s: (r × s, CalculateVelocity(r) × s).
    [[nodiscard]] static Offset GetFeathersRandomOffset();
    // Pushes the second clone's angle away from the first's until they are
    // at least 5° apart, its speed change following the new angle.
    [[nodiscard]] static Offset CorrectSecondFeather(float angle1, float angle2, float percentage2);
    [[nodiscard]] static float CalculateVelocity(float angle) noexcept { return angle * 0.4f / 20.0f; }
    // +1 when a uniform value in [0, 1] is below 0.5, else -1.
    [[nodiscard]] static float GetRandomSign();

private:
    [[nodiscard]] FeatherClone* MakeClone(float x, float y) const;

    Platform::Handle<FeatherClone> featherA;
    Platform::Handle<FeatherClone> featherB;
};

}  // namespace Corvalis::Match
