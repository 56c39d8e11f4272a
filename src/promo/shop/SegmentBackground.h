#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/LayoutGroup.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Orvex::Shop {

class SimpleLayoutBackground;

// The list builder's side of one segment background: its length along the
// scroll axis and its inset. The background object is owned by the scroll
// view's viewport (the engine); this holds weak handles and destroys the
// object in Destroy. Main thread only.
class SegmentBackground {
public:
    // `backgroundObject` carries a SimpleLayoutBackground.
    SegmentBackground(Platform::GameObject& backgroundObject, bool isHorizontal);

    // Length += lengthDelta; with setTransformLength the object's size along
    // the scroll axis (size delta x, or y when vertical) becomes Length.
    void UpdateLength(float lengthDelta, bool setTransformLength);
    // The decorator's Inset += insetDelta; with updatePosition it repositions at once.
    void UpdateInset(int insetDelta, bool updatePosition);
    [[nodiscard]] Platform::RectOffset GetDecoratorPadding() const;
    // Destroys the background object.
    void Destroy();

    [[nodiscard]] SimpleLayoutBackground* Decorator() const noexcept { return backgroundDecorator.Get(); }
    [[nodiscard]] Platform::GameObject* Object() const noexcept { return object.Get(); }

    float Length = 0;

private:
    Platform::Handle<SimpleLayoutBackground> backgroundDecorator;
    Platform::Handle<Platform::RectTransform> transform;
    Platform::Handle<Platform::GameObject> object;
    bool isHorizontal;
};

}  // namespace Orvex::Shop
