/*
 * Launches two decoy shuttles from the real one and flies them on copied match state until they
 * hit something or are stopped. Playing the feedback instantiates the clones, then turns and
 * scales their copied velocities before a fixed step moves them. Each clone simulates in
 * FixedUpdate and is drawn in LateUpdate, which also turns a recorded collision into its death. A
 * dying clone stops moving, fades and destroys its node.
 */
#include "match/hud/ShuttleClones.h"

#include <cmath>

#include "match/driver/MatchSeams.h"
#include "match/view/BallView.h"
#include "match/view/GameView.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/graphics/Effects.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "simulation/physics/BrelmontBallPhysics.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"

namespace Corvalis::Match {

namespace {

using Orvex::Tornel::Physics::ZRFloat;

constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

// Null when the registered view is of another type as well as when there is none; OnPlay then
// launches nothing.
Match::BallView* DriverBallView() {
    auto* gameView = dynamic_cast<GameView*>(MatchServices::Current().GameView);
    return gameView != nullptr ? gameView->GetBallView() : nullptr;
}

}  // namespace

// ---- FeatherClone -------------------------------------------------------

FeatherClone::FeatherClone()
    : gameState(std::make_unique<GameState>()),
      contactEvents(std::make_unique<Simulation::BallContactEvents>()) {}

FeatherClone::~FeatherClone() = default;

void FeatherClone::Awake() {
    auto* driver = Simulation::IMatchDriver::Current();
    // Without a match the state built in the constructor stays, so the other methods can use
    // gameState unchecked.
    if (driver != nullptr && driver->StateManager() != nullptr) {
        driver->GetCurrentGameStateReadonly().DeepCopyTo(*gameState);
    }
}

void FeatherClone::OffsetVelocityAngle(float offset) {
    auto& velocity = gameState->BallState.Velocity;
    // The sign is mirrored so that a positive offset turns upwards both ways: with 10 degrees,
    // (10, 0) becomes about (9.85, 1.74) and (-10, 0) about (-9.85, 1.74).
    const float theta = (velocity.X() >= ZRFloat(0) ? offset : -offset) * DegreesToRadians;
    const float x = velocity.X().ToFloat();
    const float y = velocity.Y().ToFloat();
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    velocity.Set(ZRFloat::FromNumber(x * c - y * s), ZRFloat::FromNumber(x * s + y * c));
}

void FeatherClone::AddVelocityPercentage(float percentage) {
    auto& velocity = gameState->BallState.Velocity;
    // With 0.2, a velocity of (10, 5) becomes (12, 6), while (-10, 5) becomes (-8, 4).
    const ZRFloat f = ZRFloat::FromNumber(velocity.X() >= ZRFloat(0) ? percentage : -percentage);
    velocity = velocity + velocity * f;
}

void FeatherClone::FixedUpdate() {
    if (isDying) return;
    auto& ball = gameState->BallState;
    // Taken ahead of the physics update, because the collision test needs the shuttle from before
    // the step as well as after it.
    const Simulation::ShuttleBefore before = Simulation::ShuttleBefore::Of(ball);
    Simulation::BrelmontBallPhysics::UpdateBallStatePhysics(ball);
    hasCollided = Simulation::BrelmontBallPhysics::HandleCollisions(*gameState, ball, before, nullptr,
                                                                    contactEvents.get());
}

void FeatherClone::LateUpdate() {
    // Death is handled before the move, so the node stays where it was last drawn and not where
    // the colliding step ended.
    if (hasCollided) Die();
    if (isDying) return;
    const auto& ball = gameState->BallState;
    GetGameObject()->SetWorldPosition({ball.Position.X().ToFloat(), ball.Position.Y().ToFloat(), 0});
    if (Platform::GameObject* graphics = graphicsContainer.Get()) {
        const float angle =
            std::atan2(ball.Velocity.Y().ToFloat(), ball.Velocity.X().ToFloat()) * RadiansToDegrees;
        graphics->SetLocalEulerAngles({0, 0, angle});
    }
}

void FeatherClone::Die() {
    if (isDying) return;
    // Stops both update methods and makes a later Die, such as one from OnStop during the fade, do
    // nothing.
    isDying = true;
    if (auto* t = trail.Get()) t->emitting = false;
    // The callbacks run over later frames, so they capture handles and not this; a mesh or node
    // that has gone is skipped.
    Platform::Handle<Platform::Graphics::SkinnedMeshRenderer> renderer = mesh;
    Platform::Handle<Platform::GameObject> node(GetGameObject());
    const int colorId = Platform::Graphics::Shader::PropertyToID(Platform::Graphics::Material::ColorName);
    Platform::Tween::To(*GetGameObject(), 1.0f, 0.0f, dieFadeDuration, [renderer, colorId](float alpha) {
        auto* r = renderer.Get();
        if (r == nullptr) return;
        Platform::Graphics::Color color = r->ShownColor(colorId);
        color.a = alpha;
        Platform::Graphics::MaterialPropertyBlock block;
        // The block is read before it is written, so its other properties survive the fade.
        r->GetPropertyBlock(block);
        block.SetColor(colorId, color);
        r->SetPropertyBlock(block);
    })->OnComplete([node] {
        if (Platform::GameObject* n = node.Get()) Platform::Object::Destroy(n);
    });
}

// ---- CloneFeatherFeedback -----------------------------------------------

float CloneFeatherFeedback::GetRandomSign() { return Platform::Random::Value() < 0.5f ? 1.0f : -1.0f; }

CloneFeatherFeedback::Offset CloneFeatherFeedback::GetFeathersRandomOffset() {
    const float r = Platform::Random::Range(MinimumAngle, MaximumAngle);
    const float s = GetRandomSign();
    return {r * s, CalculateVelocity(r) * s};
}

CloneFeatherFeedback::Offset CloneFeatherFeedback::CorrectSecondFeather(float angle1, float angle2,
                                                                        float percentage2) {
    // Draws of opposite sign are at least 20 apart and pass unchanged. For 12 and 14 the gap is 2,
    // so the second moves 3 outwards to 17, with speed change 0.34; for 15 and 13 it moves inwards
    // to 10. Equal angles also move inwards: 12 and 12 give 7, so the result may leave the drawn
    // range.
    const float d = std::fabs(angle1 - angle2);
    if (d >= MinimumSeparation) return {angle2, percentage2};
    const float k = MinimumSeparation - d;
    const float s = angle1 >= 0 ? 1.0f : -1.0f;
    angle2 = std::fabs(angle1) < std::fabs(angle2) ? angle2 + s * k : angle2 - s * k;
    return {angle2, CalculateVelocity(angle2)};
}

// Null without a template or when the copy holds no FeatherClone, so the caller checks each
// result.
FeatherClone* CloneFeatherFeedback::MakeClone(float x, float y) const {
    Platform::GameObject* original = featherCloneTemplate.Get();
    if (original == nullptr) return nullptr;
    Platform::GameObject* copy = Platform::Prefab::Instantiate(original, nullptr);
    copy->SetWorldPosition({x, y, 0});
    copy->SetWorldRotation(Platform::Quaternion::Identity());
    return copy->GetComponentInChildren<FeatherClone>(true);
}

void CloneFeatherFeedback::OnPlay() {
    // A view set in the scene wins over the driver's.
    Match::BallView* view = ballView.Get() != nullptr ? ballView.Get() : DriverBallView();
    Platform::GameObject* model = view != nullptr ? view->Model.Get() : nullptr;
    if (model == nullptr) return;
    const Platform::Vector3 p = model->WorldPosition();
    FeatherClone* a = MakeClone(p.x, p.y);
    FeatherClone* b = MakeClone(p.x, p.y);
    // Replaces the handles of an earlier play, whose clones OnStop then no longer reaches.
    featherA = Platform::Handle<FeatherClone>(a);
    featherB = Platform::Handle<FeatherClone>(b);
    const Offset first = GetFeathersRandomOffset();
    Offset second = GetFeathersRandomOffset();
    second = CorrectSecondFeather(first.angle, second.angle, second.percentage);
    // The turns come before the speed changes, which read the direction of travel from the
    // velocity already turned.
    if (a != nullptr) a->OffsetVelocityAngle(first.angle);
    if (b != nullptr) b->OffsetVelocityAngle(second.angle);
    if (a != nullptr) a->AddVelocityPercentage(first.percentage);
    if (b != nullptr) b->AddVelocityPercentage(second.percentage);
    if (auto* burst = particles.Get()) {
        burst->GetGameObject()->SetWorldPosition({p.x, p.y, 0});
        burst->Play();
    }
}

void CloneFeatherFeedback::OnStop() {
    if (FeatherClone* a = featherA.Get()) a->Die();
    if (FeatherClone* b = featherB.Get()) b->Die();
}

}  // namespace Corvalis::Match
