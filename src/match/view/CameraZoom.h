#pragma once

#include <functional>

#include "match/driver/MatchSeams.h"
#include "platform/animation/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {
class Camera;
}

namespace Corvalis::Match {

// The match camera's zoom between two orthographic sizes: the size the
// camera had when the zoom was created (zoomed out) and that size less
// zoomInPercentage (zoomed in). A tweened zoom takes transitionDuration for
// the whole way and proportionally less for part of it; its callback runs
// only when its size tween completes, so an instant zoom, a kill without
// completing or a later zoom drops it. The match driver's end-of-match zoom
// seam. On the camera's node, which must carry a Platform::Camera. Main thread.
class CameraZoom final : public Platform::Component, public ICameraZoom {
public:
    struct Settings {
        float transitionDuration = 1;  // seconds for a full zoom
        float zoomInPercentage = 20;
        Platform::Ease zoomEase = Platform::Ease::InOutSine;
        Platform::Ease focalChangeEase = Platform::Ease::InOutSine;
    };

    CameraZoom() = default;
    explicit CameraZoom(Settings settings) : settings(settings) {}

    void ZoomIn(const Platform::Vector3& focalPoint, bool isInstant, std::function<void()> callback);
    void ZoomIn(bool isInstant, std::function<void()> callback);
    void ZoomOut(bool isInstant, std::function<void()> callback);
    // Kills both running tweens; with `complete` they jump to their ends and
    // the size tween's callback runs.
    void KillZoom(bool complete);
    // |current − target| × transitionDuration / zoomDistance; 0 without a distance.
    [[nodiscard]] float GetZoomTransitionDuration(float current, float target) const;

    // ICameraZoom: a tweened zoom in on a court point.
    void ZoomIn(const Orvex::Tornel::Physics::FixedVector2& target) override;

    [[nodiscard]] float ZoomOutOrthographicSize() const noexcept { return zoomOutOrthographicSize; }
    [[nodiscard]] float ZoomInOrthographicSize() const noexcept { return zoomInOrthographicSize; }
    [[nodiscard]] bool IsZooming() const noexcept {
        return sizeTween.Get() != nullptr || positionTween.Get() != nullptr;
    }

protected:
    void Awake() override;

private:
    void Zoom(float targetSize, const Platform::Vector3& focalPoint, bool moves, bool isInstant,
              std::function<void()> callback);
    float StartSizeTween(float targetSize, std::function<void()> callback);
    void StartPositionTween(const Platform::Vector3& target, float seconds);

    Settings settings;
    Platform::Camera* targetCamera = nullptr;
    float zoomOutOrthographicSize = 0;
    float zoomInOrthographicSize = 0;
    float zoomDistance = 0;
    Platform::Vector3 initialFocalPoint{};
    Platform::Handle<Platform::Tween> sizeTween;
    Platform::Handle<Platform::Tween> positionTween;
    std::function<void()> callback;
};

}  // namespace Corvalis::Match
