#pragma once

#include "platform/engine/Component.h"

namespace Platform {

// A headless camera: it draws nothing, but is found the way the engine finds
// cameras (by its node's tag and layer, or as the main camera), so that
// canvases and effects can be pointed at it and checked. Main thread only.
class Camera : public Component {
public:
    // The main camera: the first camera, in creation order, that is active and
    // enabled and whose node is tagged GameObject::MainCameraTag. Null when
    // there is none or no engine is running. Searched again on every call.
    [[nodiscard]] static Camera* Main();
};

}  // namespace Platform
