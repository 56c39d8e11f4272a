#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Graphics {

// A decoded picture: width × height pixels of 8-bit red, green, blue and
// alpha, row after row from the top of the picture. Immutable once made.
class Texture {
public:
    // `rgba` holds exactly width × height × 4 bytes; throws
    // Platform::ArgumentException otherwise.
    Texture(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba);

    [[nodiscard]] std::int32_t Width() const noexcept { return width_; }
    [[nodiscard]] std::int32_t Height() const noexcept { return height_; }
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const noexcept { return rgba_; }
    // The pixel at column x of row y (row 0 is the top); throws
    // Platform::ArgumentOutOfRangeException outside the picture.
    [[nodiscard]] std::array<std::uint8_t, 4> Pixel(std::int32_t x, std::int32_t y) const;

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> rgba_;
};

using TexturePtr = std::shared_ptr<const Texture>;

// A rectangle of a texture in pixels, from its lower left corner.
struct SpriteRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

// A point as fractions of a sprite's rectangle: (0, 0) lower left, (1, 1)
// upper right.
struct SpritePivot {
    float x = 0.5f;
    float y = 0.5f;
    friend bool operator==(const SpritePivot&, const SpritePivot&) = default;
};

// A part of a texture that the interface can show. Shares its texture.
class Sprite {
public:
    static constexpr float DefaultPixelsPerUnit = 100;

    Sprite(TexturePtr texture, SpriteRect rect, SpritePivot pivot, float pixelsPerUnit = DefaultPixelsPerUnit)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

    [[nodiscard]] const TexturePtr& GetTexture() const noexcept { return texture_; }
    [[nodiscard]] const SpriteRect& Rect() const noexcept { return rect_; }
    [[nodiscard]] const SpritePivot& Pivot() const noexcept { return pivot_; }
    [[nodiscard]] float PixelsPerUnit() const noexcept { return pixelsPerUnit_; }

private:
    TexturePtr texture_;
    SpriteRect rect_;
    SpritePivot pivot_;
    float pixelsPerUnit_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Platform::Graphics
