#pragma once

#include "platform/engine/Component.h"

namespace Platform {

// The image-effects package's moving shine over its node's interface
// graphic: a band of light that sweeps across the graphic every `interval`
// seconds while the effect is enabled (the component's enabled flag is the
// shine's on/off switch). Headless: nothing is drawn; the flag and the
// settings are what drawing would read. Main thread only.
class ShineEffect : public Component {
public:
    float width = 0.25f;   // of the band, as a share of the graphic
    float brightness = 1;  // 0 to 1
    float durationSeconds = 1;
    float interval = 2;  // seconds between two sweeps

    // Whether the shine shows: enabled on an active node.
    [[nodiscard]] bool IsShining() const noexcept { return IsActiveAndEnabled(); }
};

}  // namespace Platform
