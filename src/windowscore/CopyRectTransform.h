#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"

namespace Corvalis::UI {

// Lays its node's rectangle over another (the tutorial's highlight mask):
// its world position becomes the other's and its size delta the other's
// width and height. It adjusts when it starts and when told. Without
// another rectangle nothing changes. Main thread.
class CopyRectTransform final : public Platform::Component {
public:
    Platform::Handle<Platform::RectTransform> otherTransform;

    // Its own rectangle, found on first use (null without one).
    [[nodiscard]] Platform::RectTransform* RectTransform();
    void AdjustRect();
    // Stores `other` as the rectangle to copy, then adjusts.
    void AdjustRectTo(Platform::RectTransform* other);

protected:
    void Start() override { AdjustRect(); }

private:
    Platform::Handle<Platform::RectTransform> rectTransform;
};

}  // namespace Corvalis::UI
