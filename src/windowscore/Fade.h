#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Corvalis::UI {

// The full-screen fade window (registry entry "Fade"), opened and driven by
// the tutorial: one image over everything, faded on the scaled clock with
// the default ease by tweens on the image's node (a new fade ends the one
// running, where it is). While it is the top-most window it claims every back press. Main thread.
class Fade final : public Orvex::UI::UICanvasBasedUIComponent {
public:
    static constexpr Platform::Graphics::Color Black{0, 0, 0, 1};
    static constexpr Platform::Graphics::Color Clear{0, 0, 0, 0};

    Platform::Handle<Platform::Image> image;

    // Opaque black at once; after `delay` seconds the image fades to
    // transparent black over `duration` seconds.
    void FadeOutFromBlack(float duration, float delay);
    // The image fades to opaque black over `duration` seconds.
    void FadeIn(float duration);

    [[nodiscard]] bool TryCustomBackButtonBehaviour() override { return true; }
};

}  // namespace Corvalis::UI
