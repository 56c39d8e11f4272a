#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"

namespace Platform {
class GameObject;
class SoftMask;
}  // namespace Platform

namespace Corvalis::UI {
class CopyRectTransform;
}

namespace Corvalis::Tutorial {

// The root of the highlight overlay: it knows the overlay's parts. Its own
// rectangle covers the screen; the soft mask (the hole) and the rectangle
// copier (which lays the darkening frame around the hole) are found among
// its children, inactive ones included; the hand is authored. Each is found
// on first use and kept. Main thread.
class HighlightSoftMask final : public Platform::Component {
public:
    // The hand's rectangle (authored; may be empty).
    Platform::Handle<Platform::RectTransform> handRectTransform;

    [[nodiscard]] Platform::RectTransform* RectTransform();
    [[nodiscard]] Platform::SoftMask* SoftMask();
    [[nodiscard]] Platform::RectTransform* SoftMaskRectTransform();
    [[nodiscard]] UI::CopyRectTransform* RectCopier();
    [[nodiscard]] Platform::RectTransform* HandRectTransform() const { return handRectTransform.Get(); }

    // Builds the overlay's node tree under `parent` (null: a root node): the
    // full-screen root with this component and a canvas-wide picture, the
    // hole (a soft mask, hidden), the frame following it, the hand (hidden).
    static Platform::GameObject* BuildTemplate(Platform::GameObject* parent);

private:
    Platform::Handle<Platform::RectTransform> ownRectTransform;
    Platform::Handle<Platform::SoftMask> softMask;
    Platform::Handle<UI::CopyRectTransform> rectCopier;
};

}  // namespace Corvalis::Tutorial
