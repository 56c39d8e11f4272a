/*
 * Drives the net's look from the simulation: its height by polling each frame, its bounce by
 * event. NetView passes the simulation's wall height to NetHeightController, which moves the model
 * only on a change. A ball-net collision goes through BounceFor, which turns the signed horizontal
 * velocity into layer weights and a side, and Bounce applies them to the animator.
 */
#include "match/view/NetView.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Match {

namespace {

using BallNetCollided = Events::Game::GameEvents::BallNetCollided;

constexpr int BounceLeftId = Platform::Animator::StringToHash(NetView::BounceLeftTrigger);
constexpr int BounceRightId = Platform::Animator::StringToHash(NetView::BounceRightTrigger);

}  // namespace

void NetHeightController::SetBaseNetHeight(float height) {
    // The stored height starts at 0, so a first height of 0 leaves the model where the scene put
    // it.
    if (height == currentWallHeight) return;
    UpdateHeight(height);
}

void NetHeightController::UpdateHeight(float height) {
    currentWallHeight = height;
    Platform::GameObject* node = GetGameObject();
    const Platform::Vector3 p = node->LocalPosition();
    // A height of 100 gives y = 0.438 - 0.00781 = 0.43019.
    node->SetLocalPosition({p.x, height * HeightFactor + NetZeroPosY, p.z});
}

// The size of the force picks the weights and its sign the side. Below 0.5 nothing bounces. A
// force of 6.75 gives weak (6.75 - 0.5) / 12.5 = 0.5 and strong 0. At 13 weak reaches 1, and from
// there it fades into strong: 18 gives 0.5 each, 23 or more gives strong 1 and weak 0.
NetBounce NetView::BounceFor(float force) noexcept {
    NetBounce bounce;
    const float magnitude = std::fabs(force);
    if (magnitude < MinimumForceToBounce) return bounce;
    bounce.bounces = true;
    if (magnitude < MinimumForceToStrongBounce) {
        bounce.weakWeight = std::clamp(
            (magnitude - MinimumForceToBounce) / (MinimumForceToStrongBounce - MinimumForceToBounce), 0.0f,
            1.0f);
    } else {
        const float strong = std::clamp(
            (magnitude - MinimumForceToStrongBounce) / (ForceToStrongestBounce - MinimumForceToStrongBounce),
            0.0f, 1.0f);
        bounce.weakWeight = 1 - strong;
        bounce.strongWeight = strong;
    }
    bounce.left = force < 0;
    return bounce;
}

void NetView::Bounce(float force) {
    const NetBounce bounce = BounceFor(force);
    Platform::Animator* animator = normalNetAnimator.Get();
    if (!bounce.bounces || animator == nullptr) return;
    // The weights are set before the trigger, so the bounce starts with the blend of this impact
    // and not of the last one.
    if (weakBounceLayerIndex >= 0) animator->SetLayerWeight(weakBounceLayerIndex, bounce.weakWeight);
    if (strongBounceLayerIndex >= 0) animator->SetLayerWeight(strongBounceLayerIndex, bounce.strongWeight);
    animator->SetTrigger(bounce.left ? BounceLeftId : BounceRightId);
}

void NetView::Start() {
    if (Platform::Animator* animator = normalNetAnimator.Get()) {
        weakBounceLayerIndex = animator->GetLayerIndex(WeakBounceLayerName);
        strongBounceLayerIndex = animator->GetLayerIndex(StrongBounceLayerName);
    }
    auto* driver = Simulation::IMatchDriver::Current();
    // Without a driver at Start the net never subscribes and so never bounces by event, though
    // Update still follows the height.
    if (driver == nullptr) return;
    subscribed = true;
    // The trailing this is the key by which OnDestroy removes the handler; the handler captures
    // the raw pointer, so it must not outlive the component.
    driver->GameEvents().AddSubscriber<BallNetCollided>(
        [this](const BallNetCollided& event) { Bounce(event.Velocity.X().ToFloat()); }, this);
}

void NetView::Update() {
    if (NetHeightController* controller = netHeightController.Get()) {
        controller->SetBaseNetHeight(Simulation::WorldBoundaries::Net::GetBaseWallHeight().ToFloat());
    }
}

void NetView::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    if (auto* driver = Simulation::IMatchDriver::Current())
        driver->GameEvents().RemoveSubscriber<BallNetCollided>(this);
}

}  // namespace Corvalis::Match
