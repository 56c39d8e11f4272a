#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Animator;
}

namespace Corvalis::Match {

// Places the net model at the simulation's net height: local y = height ×
// HeightFactor + NetZeroPosY (x and z kept). On the net model. Main thread.
class NetHeightController final : public Platform::Component {
public:
    static constexpr float HeightFactor = 0.00438f;
    static constexpr float NetZeroPosY = -0.00781f;

    // Nothing when the height equals the last one applied.
    void SetBaseNetHeight(float height);
    // Applies without the change test.
    void UpdateHeight(float height);
    [[nodiscard]] float CurrentWallHeight() const noexcept { return currentWallHeight; }

private:
    float currentWallHeight = 0;
};

// The weights of the two bounce layers for an impact force.
struct NetBounce {
    bool bounces = false;
    float weakWeight = 0;
    float strongWeight = 0;
    bool left = false;  // "BounceL" (f < 0), else "BounceR"
};

// The net: it follows the simulation's net height each frame and bounces
// when the shuttle hits it, more strongly for a faster shuttle. It listens to
// the match's BallNetCollided from Start until it is destroyed. Main thread.
class NetView final : public Platform::Component {
public:
    static constexpr float MinimumForceToBounce = 0.5f;
    static constexpr float MinimumForceToStrongBounce = 13.0f;
    static constexpr float ForceToStrongestBounce = 23.0f;
    static constexpr const char* WeakBounceLayerName = "WeakBounceLayer";
    static constexpr const char* StrongBounceLayerName = "StrongBounceLayer";
    static constexpr const char* BounceLeftTrigger = "BounceL";
    static constexpr const char* BounceRightTrigger = "BounceR";

    // Set in the scene; borrowed.
    Platform::Handle<Platform::Animator> normalNetAnimator;
    Platform::Handle<NetHeightController> netHeightController;

    [[nodiscard]] static NetBounce BounceFor(float force) noexcept;
    // Sets the layer weights and the trigger for a ball-net collision of that force.
    void Bounce(float force);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int weakBounceLayerIndex = -1;
    int strongBounceLayerIndex = -1;
    bool subscribed = false;
};

}  // namespace Corvalis::Match
