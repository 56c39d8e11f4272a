/*
 * Keeps a picture as one packed byte array and translates between pixel coordinates, 32-bit ARGB
 * and that array. Both constructors end in the same size check, so the byte count agrees with the
 * width and height. Pixel, PixelArgb and SetPixelArgb rest on that: they take their index from
 * Offset, which checks only the coordinates.
 */
#include "platform/graphics/Texture.h"

#include <string>

#include "platform/graphics/Color.h"
#include "platform/util/Exceptions.h"

namespace Platform::Graphics {

Texture::Texture(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba,
                 TextureFormat format, TextureDimension dimension)
    : width_(width), height_(height), rgba_(std::move(rgba)), format_(format), dimension_(dimension) {
    // The signs are tested first, since a negative size cast to size_t would turn into a huge
    // number. A 2 x 3 texture needs exactly 24 bytes; 0 x 0 with no bytes passes. The member is
    // measured because the parameter has been moved from.
    if (width < 0 || height < 0 ||
        rgba_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw ArgumentException("A texture of " + std::to_string(width) + " x " + std::to_string(height) +
                                " needs " + std::to_string(static_cast<long long>(width) * height * 4) +
                                " bytes of pixels, not " + std::to_string(rgba_.size()));
    }
}

// A negative size passes an empty vector on, so the other constructor reports it with
// ArgumentException instead of the vector attempting a huge allocation.
Texture::Texture(std::int32_t width, std::int32_t height, TextureFormat format, bool mipChain)
    : Texture(width, height,
              std::vector<std::uint8_t>(width < 0 || height < 0 ? 0
                                                                : static_cast<std::size_t>(width) *
                                                                      static_cast<std::size_t>(height) * 4),
              format) {
    mipChain_ = mipChain;
}

std::size_t Texture::Offset(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw ArgumentOutOfRangeException("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                          ") is outside the texture");
    }
    // In a texture 4 pixels wide, (2, 1) is pixel 6, so its red byte is at 24.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

std::array<std::uint8_t, 4> Texture::Pixel(std::int32_t x, std::int32_t y) const {
    const std::size_t offset = Offset(x, y);
    return {rgba_[offset], rgba_[offset + 1], rgba_[offset + 2], rgba_[offset + 3]};
}

std::uint32_t Texture::PixelArgb(std::int32_t x, std::int32_t y) const {
    const std::size_t offset = Offset(x, y);
    return Argb(rgba_[offset + 3], rgba_[offset], rgba_[offset + 1], rgba_[offset + 2]);
}

void Texture::SetPixelArgb(std::int32_t x, std::int32_t y, std::uint32_t argb) {
    const std::size_t offset = Offset(x, y);
    rgba_[offset] = ArgbRed(argb);
    rgba_[offset + 1] = ArgbGreen(argb);
    rgba_[offset + 2] = ArgbBlue(argb);
    rgba_[offset + 3] = ArgbAlpha(argb);
}

}  // namespace Platform::Graphics
