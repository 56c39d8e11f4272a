#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Canvas.h"

namespace Platform {

// How a canvas scales with the screen: the canvas is laid out for a
// reference resolution and scaled to the screen it is shown on. Headless:
// only the settings are kept. Main thread only.
class CanvasScaler : public Component {
public:
    // The resolution, in canvas units, that the canvas was laid out for.
    Vector2 referenceResolution{800, 600};
};

}  // namespace Platform
