#pragma once

#include "core/events/TypedEventDispatcher.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/engine/Vector.h"
#include "platform/util/EventSource.h"
#include "simulation/math/FixedVector2.h"

namespace Corvalis::Match {

class CameraConfiner2D;
class CameraZoom;

// The match camera's follow: it rests at the position it had when it started
// and, while a match plays, eases each frame (late) towards that start
// position plus Offset, which the game view sets after every fixed step.
// One per scene (not kept across scene loads); on the match camera's node.
// Main thread.
class CameraManager : public Orvex::Core::SingletonComponent<CameraManager> {
public:
    // Set in the scene; borrowed, on the same camera.
    CameraConfiner2D* cameraConfiner = nullptr;
    CameraZoom* cameraZoom = nullptr;
    float followSmoothness = 5;
    float slowFollowFactor = 1.5f;

    [[nodiscard]] bool AddToPersistentRoot() override { return false; }

    // The follow offset from the start position.
    [[nodiscard]] const Orvex::Tornel::Physics::FixedVector2& Offset() const noexcept { return offset; }
    void SetOffset(const Orvex::Tornel::Physics::FixedVector2& value) noexcept { offset = value; }

    // No rotation, at the start position.
    void ResetCamera();
    // Turned 180° about the vertical axis, at (start x, start y, −start z).
    void InvertCamera();
    // One follow step towards start + Offset: smooth-damp with smooth time
    // followSmoothness × frame time, × slowFollowFactor when the camera
    // stands at or above the target height.
    void UpdatePlayCameraPosition();

    [[nodiscard]] CameraConfiner2D* CameraConfiner() const noexcept { return cameraConfiner; }
    [[nodiscard]] CameraZoom* GetCameraZoom() const noexcept { return cameraZoom; }
    [[nodiscard]] bool IsMatchPlaying() const noexcept { return isPlaying; }
    [[nodiscard]] const Platform::Vector3& StartPosition() const noexcept { return startPosition; }

protected:
    void Start() override;
    void LateUpdate() override;
    // Whether this frame's late step follows; the plain manager follows
    // whenever a match plays.
    [[nodiscard]] virtual bool ShouldFollow() const { return isPlaying; }

    Orvex::Tornel::Physics::FixedVector2 offset;
    Platform::Vector3 startPosition{};
    Platform::Vector3 currentVelocity{};
    bool isPlaying = false;
};

// The game's camera manager: it follows only while the rally is in its
// playing phase. It listens to Match.Started, Match.Ended and a closing
// connection on the global bus from Start until it is destroyed, and to the
// match's PhaseChanged from a match's start to its end.
class TornelCameraManager final : public CameraManager {
public:
    TornelCameraManager();
    ~TornelCameraManager() override;

    [[nodiscard]] bool CanUpdateCamera() const noexcept { return canUpdateCamera; }

protected:
    void Start() override;
    void OnDestroy() override;
    [[nodiscard]] bool ShouldFollow() const override { return isPlaying && canUpdateCamera; }

private:
    void OnMatchStarted();
    void OnMatchStopped();

    bool canUpdateCamera = false;
    bool phaseSubscribed = false;
    Platform::Subscription startedSubscription;
    Platform::Subscription endedSubscription;
    Platform::Subscription closingSubscription;
};

}  // namespace Corvalis::Match
