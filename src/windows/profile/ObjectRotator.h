#pragma once

#include "platform/animation/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {
class GameObject;
struct PointerEventData;
}  // namespace Platform

namespace Corvalis::UI {

// Drag rotation of a 3D view (the character on the characters window): a
// horizontal drag turns objectToRotate about `axis` in its own space; between
// drags an automatic rotation runs after a delay, either towards a fixed
// rotation or endlessly. The automatic rotation starts when the rotator
// starts, and again after a drag only with autoRotate. At most one automatic
// tween runs; a drag's start kills it at once. Main thread.
class ObjectRotator final : public Platform::Component {
public:
    // Set in the scene.
    bool autoRotate = true;
    float speedPerSecond = 1;
    float delayBetweenDragAndAutoRotate = 0;
    Platform::Ease ease = Platform::Ease::Linear;
    bool stopAtFixedRotation = false;
    Platform::Vector3 stopRotation{};  // Euler angles, degrees
    float rotationSpeed = 1;
    Platform::Handle<Platform::GameObject> objectToRotate;
    Platform::Vector3 axis{0, 1, 0};

    // The pointer handlers of a drag on the view.
    void OnBeginDrag(const Platform::PointerEventData& eventData);
    void OnDrag(const Platform::PointerEventData& eventData);
    void OnEndDrag(const Platform::PointerEventData& eventData);

    [[nodiscard]] bool IsAutoRotating() const { return autoRotateTweener.Get() != nullptr; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartAutoRotation();
    void StopAutoRotation();
    // Turns the object by −(rotationSpeed × amount × frame time) degrees.
    void Rotate(float amount);

    // The delay before the automatic rotation, then the rotation itself.
    Platform::Handle<Platform::Tween> autoRotateTweener;
};

}  // namespace Corvalis::UI
