#pragma once

#include "platform/graphics/Color.h"

namespace Corvalis::DevTools::DebugColours {

// The engine's standard red, yellow and green, as the debug read-outs and
// drawings show them.
inline constexpr Platform::Graphics::Color Red{1, 0, 0, 1};
inline constexpr Platform::Graphics::Color Yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Platform::Graphics::Color Green{0, 1, 0, 1};

}  // namespace Corvalis::DevTools::DebugColours
