#include "platform/graphics/Texture.h"

#include <string>

#include "platform/util/Exceptions.h"

namespace Platform::Graphics {

Texture::Texture(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    if (width < 0 || height < 0 ||
        rgba_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw ArgumentException("A texture of " + std::to_string(width) + " x " + std::to_string(height) +
                                " needs " + std::to_string(static_cast<long long>(width) * height * 4) +
                                " bytes of pixels, not " + std::to_string(rgba_.size()));
    }
}

std::array<std::uint8_t, 4> Texture::Pixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw ArgumentOutOfRangeException("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                          ") is outside the texture");
    }
    std::size_t offset =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {rgba_[offset], rgba_[offset + 1], rgba_[offset + 2], rgba_[offset + 3]};
}

}  // namespace Platform::Graphics
