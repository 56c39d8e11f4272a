#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Texture.h"

namespace Platform::Graphics {

// A rectangle in floats: in pixels of a render target (from its top-left
// corner, y downwards) for a draw's destination, or in texture coordinates
// (fractions of a texture, from its lower-left corner, y upwards) for its
// source.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A software render target of 32-bit ARGB pixels, cleared to transparent
// black. Draws sample their source by nearest pixel and blend source-over
// (the source's alpha decides how much of what is there stays). Main thread.
class RenderTexture {
public:
    // A negative size or a depth other than 0, 16, 24 or 32 bits throws
    // Platform::ArgumentException.
    RenderTexture(std::int32_t width, std::int32_t height, std::int32_t depthBits = 0,
                  TextureFormat format = TextureFormat::ARGB32);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    [[nodiscard]] std::int32_t Width() const noexcept { return width_; }
    [[nodiscard]] std::int32_t Height() const noexcept { return height_; }
    [[nodiscard]] std::int32_t DepthBits() const noexcept { return depthBits_; }
    [[nodiscard]] TextureFormat Format() const noexcept { return format_; }
    // False once Release ran; a released target draws nothing and reads as empty.
    [[nodiscard]] bool IsCreated() const noexcept { return created_; }

    // Draws `source`'s rectangle `sourceRect` (texture coordinates) into the
    // pixel rectangle `destination`. A pixel is covered when its centre lies
    // inside the destination; pixels outside the target are skipped. The
    // source is stretched to fit; a source point outside the texture clamps
    // to its edge.
    void DrawTexture(const Rect& destination, const Texture& source, const Rect& sourceRect);
    // Every pixel becomes `argb`.
    void Clear(std::uint32_t argb = 0);
    // The pixel at column x of row y (row 0 is the top), 32-bit ARGB; throws
    // Platform::ArgumentOutOfRangeException outside the target.
    [[nodiscard]] std::uint32_t PixelArgb(std::int32_t x, std::int32_t y) const;
    // Copies the target's pixel rectangle at (0, 0) of the size of `target`
    // into `target` starting at (destX, destY) (both from the top-left). The
    // copied area is the overlap of both; nothing outside `target` is
    // written. Apply is left to the caller.
    void ReadPixels(Texture& target, std::int32_t destX = 0, std::int32_t destY = 0) const;
    // Frees the pixels; the target cannot be drawn into again.
    void Release();

private:
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t depthBits_;
    TextureFormat format_;
    bool created_ = true;
    std::vector<std::uint32_t> pixels_;
};

// The device's drawing state: the active render target and the drawing
// matrix stack. Draws in code go to the active target through DrawTexture.
// Main thread; the state belongs to the process (tests reset it with Reset).
class GraphicsDevice {
public:
    GraphicsDevice() = delete;

    // Borrowed: the caller keeps the target alive while it is active and
    // sets null (or another) before releasing it.
    static void SetActiveRenderTarget(RenderTexture* target) noexcept;
    [[nodiscard]] static RenderTexture* ActiveRenderTarget() noexcept;

    // Saves the drawing matrix; PopMatrix restores the last saved one. A pop
    // without a push throws Platform::InvalidOperationException.
    static void PushMatrix();
    static void PopMatrix();
    // The drawing matrix becomes the identity.
    static void LoadIdentity() noexcept;
    // The drawing matrix maps pixels from the top-left corner of a
    // width × height area.
    static void LoadPixelMatrix(float width, float height) noexcept;
    [[nodiscard]] static bool PixelMatrixLoaded() noexcept;
    [[nodiscard]] static std::size_t SavedMatrixCount() noexcept;

    // Draws into the active target (none: nothing happens); the destination
    // is in pixels, which needs the pixel matrix (without it nothing is drawn).
    static void DrawTexture(const Rect& destination, const Texture& source, const Rect& sourceRect);

    static void Reset() noexcept;
};

}  // namespace Platform::Graphics
