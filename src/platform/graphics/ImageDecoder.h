#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/Texture.h"

namespace Platform::Graphics {

enum class ImageFormat { Unknown, Png, Jpeg };

// The largest picture a decode accepts unless it asks for another cap:
// 4096 × 4096 pixels (64 MiB of RGBA).
inline constexpr std::size_t DefaultMaxImagePixels = 4096u * 4096u;

struct DecodeResult {
    TexturePtr texture;  // null when the decode failed
    std::string error;   // why, when it failed
};

// The format of encoded picture bytes, by their signature.
[[nodiscard]] ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes) noexcept;

// Decodes PNG (libpng) or JPEG (libjpeg) bytes, found by their signature, to
// an RGBA texture. Outside bytes: the picture's size is read from its header
// and checked against `maxPixels` before any pixel memory is taken, and
// every failure of the bytes comes back as an error, never thrown. Any
// thread; decodes run independently of each other.
[[nodiscard]] DecodeResult DecodeImage(std::span<const std::uint8_t> bytes,
                                       std::size_t maxPixels = DefaultMaxImagePixels);

}  // namespace Platform::Graphics
