#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Graphics {

// How a texture's pixels are meant: both hold four 8-bit channels per pixel
// (kept here as red, green, blue, alpha bytes); ARGB32 is the format of
// pictures drawn on the device (render-target read-backs, merged textures).
enum class TextureFormat { RGBA32, ARGB32 };

// What kind of texture a material slot holds; only 2D textures can be read
// pixel by pixel for painting.
enum class TextureDimension { Tex2D, Cube };

// A picture: width × height pixels of 8-bit red, green, blue and alpha, row
// after row from the top of the picture. Decoded pictures are shared as
// `const` (TexturePtr); a texture made for drawing into (a merged texture)
// is owned through MutableTexturePtr and written with SetPixelArgb and
// Apply. Main thread for writes.
class Texture {
public:
    // `rgba` holds exactly width × height × 4 bytes; throws
    // Platform::ArgumentException otherwise.
    Texture(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba,
            TextureFormat format = TextureFormat::RGBA32,
            TextureDimension dimension = TextureDimension::Tex2D);
    // A texture of that size, every pixel transparent black; a negative size
    // throws Platform::ArgumentException.
    Texture(std::int32_t width, std::int32_t height, TextureFormat format, bool mipChain = false);

    [[nodiscard]] std::int32_t Width() const noexcept { return width_; }
    [[nodiscard]] std::int32_t Height() const noexcept { return height_; }
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const noexcept { return rgba_; }
    [[nodiscard]] TextureFormat Format() const noexcept { return format_; }
    [[nodiscard]] TextureDimension Dimension() const noexcept { return dimension_; }
    [[nodiscard]] bool MipChain() const noexcept { return mipChain_; }
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The pixel at column x of row y (row 0 is the top); throws
    // Platform::ArgumentOutOfRangeException outside the picture.
    [[nodiscard]] std::array<std::uint8_t, 4> Pixel(std::int32_t x, std::int32_t y) const;
    // The same pixel as 32-bit ARGB; the same errors.
    [[nodiscard]] std::uint32_t PixelArgb(std::int32_t x, std::int32_t y) const;
    // Writes one pixel (row 0 is the top); the same errors. Not shown until Apply.
    void SetPixelArgb(std::int32_t x, std::int32_t y, std::uint32_t argb);
    // Uploads the written pixels; counts the uploads.
    void Apply() noexcept { ++applyCount_; }
    [[nodiscard]] std::int32_t ApplyCount() const noexcept { return applyCount_; }

private:
    [[nodiscard]] std::size_t Offset(std::int32_t x, std::int32_t y) const;

    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> rgba_;
    TextureFormat format_ = TextureFormat::RGBA32;
    TextureDimension dimension_ = TextureDimension::Tex2D;
    bool mipChain_ = false;
    std::string name_;
    std::int32_t applyCount_ = 0;
};

using TexturePtr = std::shared_ptr<const Texture>;
using MutableTexturePtr = std::shared_ptr<Texture>;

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
