/*
 * Turns one object by pointer drags and, between them, by two tweens in sequence: a delay, whose
 * completion callback creates the rotation. Both phases are kept in turn in autoRotateTweener, so
 * StopAutoRotation ends whichever is current. Beginning a drag stops the sequence, each move goes
 * straight to Rotate, and ending the drag starts the sequence again from the delay. The tween
 * callbacks hold handles instead of raw pointers and look their object up on each call, because it
 * may be gone by then.
 */
#include "windows/profile/ObjectRotator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/VectorMath.h"
#include "platform/input/Pointer.h"

namespace Corvalis::UI {

namespace {

constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

// The axis need not have unit length: dividing the sine by its length normalises it, and a zero
// axis gives no rotation instead of a division by zero. For 90 degrees about (0, 2, 0), half is 45
// degrees and s is 0.707 / 2, so y and w both come out as 0.707.
Platform::Quaternion AngleAxis(float degrees, Platform::Vector3 axis) {
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (length == 0) return Platform::Quaternion::Identity();
    const float half = degrees * DegreesToRadians / 2;
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

float Distance(Platform::Vector3 a, Platform::Vector3 b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

void ObjectRotator::Start() { StartAutoRotation(); }

void ObjectRotator::OnDestroy() { StopAutoRotation(); }

void ObjectRotator::OnBeginDrag(const Platform::PointerEventData&) { StopAutoRotation(); }

void ObjectRotator::OnDrag(const Platform::PointerEventData& eventData) { Rotate(eventData.delta.x); }

void ObjectRotator::OnEndDrag(const Platform::PointerEventData&) {
    if (autoRotate) StartAutoRotation();
}

void ObjectRotator::StopAutoRotation() {
    if (Platform::Tween* running = autoRotateTweener.Get()) running->Kill(false);
    autoRotateTweener = {};
}

void ObjectRotator::Rotate(float amount) {
    Platform::GameObject* target = objectToRotate.Get();
    if (target == nullptr) return;
    const float degrees = -(rotationSpeed * amount * Platform::Time::DeltaTime());
    // The step is the right-hand factor, which makes it a turn about the object's own axis;
    // swapping the factors would turn it about the parent's.
    target->SetLocalRotation(target->LocalRotation() * AngleAxis(degrees, axis));
}

void ObjectRotator::StartAutoRotation() {
    // Without this, a second start would overwrite the handle and leave the earlier tween running
    // out of reach.
    StopAutoRotation();
    Platform::Handle<ObjectRotator> self(this);
    // The delay is a tween of its own, so one handle covers both phases and
    // a drag ends whichever runs.
    Platform::Tween* delay =
        Platform::Tween::Start(*GetGameObject(), delayBetweenDragAndAutoRotate, [](float) {});
    delay->SetTarget(this).OnComplete([self] {
        ObjectRotator* rotator = self.Get();
        if (rotator == nullptr) return;
        // The floor keeps both divisions below finite and positive when the speed is zero or
        // negative; an endless loop then lasts 10000 seconds.
        const float speed = std::max(rotator->speedPerSecond, 0.0001f);
        Platform::Tween* rotation = nullptr;
        if (rotator->stopAtFixedRotation) {
            Platform::GameObject* target = rotator->objectToRotate.Get();
            if (target == nullptr) {
                rotator->autoRotateTweener = {};
                return;
            }
            // Read only once the delay has ended, so the turn begins from wherever the last drag
            // left the object. From (0, 90, 0) to (0, 0, 0) at speed 45 the tween lasts 90 / 45 =
            // 2 seconds.
            const Platform::Vector3 from = target->LocalEulerAngles();
            const Platform::Handle<Platform::GameObject> node(target);
            rotation = Platform::Tween::To(*rotator->GetGameObject(), from, rotator->stopRotation,
                                           Distance(from, rotator->stopRotation) / speed,
                                           [node](Platform::Vector3 angles) {
                                               if (Platform::GameObject* turned = node.Get())
                                                   turned->SetLocalEulerAngles(angles);
                                           });
        } else {
            // The tweened value is the amount given to Rotate on each update, so the ease shapes
            // the turning speed within a loop. A speed of 0.5 makes each loop last 2 seconds.
            rotation =
                Platform::Tween::To(*rotator->GetGameObject(), 0.0f, 1.0f, 1.0f / speed, [self](float value) {
                    if (ObjectRotator* owner = self.Get()) owner->Rotate(value);
                });
            rotation->SetLoops(-1, Platform::LoopType::Restart);
        }
        rotation->SetEase(rotator->ease).SetTarget(rotator);
        rotator->autoRotateTweener = Platform::Handle<Platform::Tween>(rotation);
    });
    autoRotateTweener = Platform::Handle<Platform::Tween>(delay);
}

}  // namespace Corvalis::UI
