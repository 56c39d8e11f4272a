/*
 * Keeps the length and inset of one segment background for the list builder, writing the length to
 * the transform and the inset to the decorator.
 */
#include "promo/shop/SegmentBackground.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "promo/shop/SimpleLayoutBackground.h"

namespace Orvex::Shop {

SegmentBackground::SegmentBackground(Platform::GameObject& backgroundObject, bool isHorizontal)
    : backgroundDecorator(backgroundObject.GetComponent<SimpleLayoutBackground>()),
      transform(backgroundObject.GetComponent<Platform::RectTransform>()),
      object(&backgroundObject),
      isHorizontal(isHorizontal) {}

// Length is the running total even when the transform is left alone, so a later call with a delta
// of 0 can still write it out.
void SegmentBackground::UpdateLength(float lengthDelta, bool setTransformLength) {
    Length += lengthDelta;
    if (!setTransformLength) return;
    if (Platform::RectTransform* rect = transform.Get()) {
        if (isHorizontal)
            rect->sizeDelta.x = Length;
        else
            rect->sizeDelta.y = Length;
    }
}

void SegmentBackground::UpdateInset(int insetDelta, bool updatePosition) {
    SimpleLayoutBackground* decorator = backgroundDecorator.Get();
    // The inset lives in the decorator, so without one there is nothing to update.
    if (decorator == nullptr) return;
    decorator->Inset += static_cast<float>(insetDelta);
    if (updatePosition) decorator->UpdatePosition(0);
}

Platform::RectOffset SegmentBackground::GetDecoratorPadding() const {
    const SimpleLayoutBackground* decorator = backgroundDecorator.Get();
    // Without a decorator the padding counts as zero on all sides.
    return decorator != nullptr ? decorator->padding : Platform::RectOffset{};
}

void SegmentBackground::Destroy() { Platform::Object::Destroy(object.Get()); }

}  // namespace Orvex::Shop
