/*
 * Changes a camera's orthographic size between a wide and a close value and, when given a focal
 * point, moves the camera's node as well. The public zoom calls all lead to Zoom, which either
 * sets the values at once or starts a size tween and hands its duration to a position tween, so
 * both run equally long. Awake has to come first, because it finds the camera and takes the sizes
 * and the resting point from the scene. There is room for one pending callback, that of the latest
 * tweened zoom.
 */
#include "match/view/CameraZoom.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Match {

void CameraZoom::Awake() {
    targetCamera = GetComponent<Platform::Camera>();
    if (targetCamera == nullptr)
        throw Platform::InvalidOperationException("CameraZoom needs a camera on its node.");
    zoomOutOrthographicSize = targetCamera->OrthographicSize();
    // A size of 5 with 20 percent gives 5 * 80 / 100 = 4, and so a distance of 1.
    zoomInOrthographicSize = zoomOutOrthographicSize * (100 - settings.zoomInPercentage) / 100;
    zoomDistance = std::fabs(zoomOutOrthographicSize - zoomInOrthographicSize);
    initialFocalPoint = GetGameObject()->WorldPosition();
}

void CameraZoom::ZoomIn(const Platform::Vector3& focalPoint, bool isInstant, std::function<void()> onDone) {
    Zoom(zoomInOrthographicSize, focalPoint, true, isInstant, std::move(onDone));
}

void CameraZoom::ZoomIn(bool isInstant, std::function<void()> onDone) {
    // With moves false neither path reads the focal point, so an empty one will do.
    Zoom(zoomInOrthographicSize, {}, false, isInstant, std::move(onDone));
}

void CameraZoom::ZoomOut(bool isInstant, std::function<void()> onDone) {
    Zoom(zoomOutOrthographicSize, initialFocalPoint, true, isInstant, std::move(onDone));
}

void CameraZoom::ZoomIn(const Orvex::Tornel::Physics::FixedVector2& target) {
    // The z of 0 never reaches the node: the tweened path keeps the node's own z.
    ZoomIn({target.X().ToFloat(), target.Y().ToFloat(), 0}, false, nullptr);
}

void CameraZoom::Zoom(float targetSize, const Platform::Vector3& focalPoint, bool moves, bool isInstant,
                      std::function<void()> onDone) {
    if (isInstant) {
        if (Platform::Tween* tween = sizeTween.Get()) tween->Kill(false);
        sizeTween = {};
        targetCamera->SetOrthographicSize(targetSize);
        if (moves) {
            if (Platform::Tween* tween = positionTween.Get()) tween->Kill(false);
            positionTween = {};
            // Unlike the tween, this takes the focal point whole, so an instant caller must pass
            // the z the camera should have.
            GetGameObject()->SetWorldPosition(focalPoint);
        }
        return;
    }
    const float seconds = StartSizeTween(targetSize, std::move(onDone));
    if (moves) StartPositionTween(focalPoint, seconds);
}

float CameraZoom::GetZoomTransitionDuration(float current, float target) const {
    // A zoomInPercentage of 0 makes both sizes equal; this avoids dividing by zero.
    if (zoomDistance <= 0) return 0;
    // With a distance of 1 and a duration of 1 s, going from 4.5 to 4 takes 0.5 s.
    return std::fabs(current - target) * settings.transitionDuration / zoomDistance;
}

float CameraZoom::StartSizeTween(float targetSize, std::function<void()> onDone) {
    // The running tween goes without completing: its callback is lost.
    if (Platform::Tween* tween = sizeTween.Get()) tween->Kill(false);
    callback = std::move(onDone);
    // Starting from the present size lets a zoom interrupted midway turn round without a jump.
    const float current = targetCamera->OrthographicSize();
    const float seconds = GetZoomTransitionDuration(current, targetSize);
    Platform::Handle<Platform::Camera> camera(targetCamera);
    Platform::Tween* tween =
        Platform::Tween::To(*GetGameObject(), current, targetSize, seconds, [camera](float size) {
            if (auto* c = camera.Get()) c->SetOrthographicSize(size);
        });
    tween->SetEase(settings.zoomEase);
    Platform::Handle<CameraZoom> self(this);
    tween->OnComplete([self] {
        CameraZoom* zoom = self.Get();
        if (zoom == nullptr) return;
        // Cleared before the callback runs, so that it finds IsZooming false.
        zoom->sizeTween = {};
        zoom->positionTween = {};
        // Taken out of the member before the call, because done may start another zoom that stores
        // its own callback there.
        auto done = std::move(zoom->callback);
        zoom->callback = nullptr;
        if (done) done();
    });
    sizeTween = Platform::Handle<Platform::Tween>(tween);
    return seconds;
}

void CameraZoom::StartPositionTween(const Platform::Vector3& target, float seconds) {
    if (Platform::Tween* tween = positionTween.Get()) tween->Kill(false);
    Platform::GameObject* node = GetGameObject();
    const Platform::Vector3 to{target.x, target.y, node->WorldPosition().z};
    Platform::Tween* tween = Platform::Tween::Move(*node, to, seconds);
    tween->SetEase(settings.focalChangeEase);
    positionTween = Platform::Handle<Platform::Tween>(tween);
}

void CameraZoom::KillZoom(bool complete) {
    // The position first: completing the size tween clears both references.
    if (Platform::Tween* tween = positionTween.Get()) tween->Kill(complete);
    if (Platform::Tween* tween = sizeTween.Get()) tween->Kill(complete);
    positionTween = {};
    sizeTween = {};
    if (!complete) callback = nullptr;
}

}  // namespace Corvalis::Match
