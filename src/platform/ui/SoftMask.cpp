#include "platform/ui/SoftMask.h"

#include "platform/engine/GameObject.h"

namespace Platform {

RectTransform* SoftMask::Rectangle() const {
    if (!rectangle_) rectangle_ = Handle<RectTransform>(GetComponent<RectTransform>());
    return rectangle_.Get();
}

Vector2 SoftMask::Size() const {
    const RectTransform* rect = Rectangle();
    return rect != nullptr ? rect->Size() : Vector2{};
}

Vector3 SoftMask::Position() const { return GetGameObject()->WorldPosition(); }

}  // namespace Platform
