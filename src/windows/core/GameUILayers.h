#pragma once

#include <cstdint>

namespace Corvalis::UI {

// The layers of the game's windows (32-bit signed values; a higher value
// lies nearer the top). Declared here with its underlying type so that the
// widgets can name a layer; the enumerators come with the game's window
// registry, which defines it in this header.
enum class GameUILayers : std::int32_t;

}  // namespace Corvalis::UI
