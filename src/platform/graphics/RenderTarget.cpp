/*
 * Draws textures into a pixel buffer in memory and keeps the drawing state that selects the
 * target. GraphicsDevice::DrawTexture forwards to the active RenderTexture when a pixel matrix is
 * loaded; the target then works out the covered pixels, samples the source and blends each one.
 * All the device calls share one process-wide state, and releasing the active target also clears
 * it there.
 */
#include "platform/graphics/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/util/Exceptions.h"

namespace Platform::Graphics {

namespace {

// Source-over on 8-bit channels: out = src·a + dst·(1 − a), rounded; the
// result's alpha is a + dstA·(1 − a).
std::uint32_t BlendOver(std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t a = ArgbAlpha(source);
    // The opaque and fully transparent cases skip the arithmetic; the second leaves the
    // destination untouched, colour and alpha alike.
    if (a == 255) return source;
    if (a == 0) return destination;
    const std::uint32_t inverse = 255 - a;
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        // Adding 127 before dividing by 255 rounds to nearest. For s = 200, d = 100 and a = 128
        // this is (25600 + 12700 + 127) / 255 = 150.
        return static_cast<std::uint8_t>((s * a + d * inverse + 127) / 255);
    };
    // Cannot exceed 255, as the second term is at most the inverse. Source and destination alphas
    // of 128 give 128 + 64 = 192.
    const auto outAlpha = static_cast<std::uint8_t>(a + (ArgbAlpha(destination) * inverse + 127) / 255);
    return Argb(outAlpha, mix(ArgbRed(source), ArgbRed(destination)),
                mix(ArgbGreen(source), ArgbGreen(destination)), mix(ArgbBlue(source), ArgbBlue(destination)));
}

struct DeviceState {
    RenderTexture* active = nullptr;
    // The matrix is reduced to one flag, pixel matrix or identity, and `saved` is a stack of such
    // flags.
    bool pixelMatrix = false;
    std::vector<bool> saved;
};

DeviceState& Device() {
    static DeviceState state;
    return state;
}

}  // namespace

RenderTexture::RenderTexture(std::int32_t width, std::int32_t height, std::int32_t depthBits,
                             TextureFormat format)
    : width_(width), height_(height), depthBits_(depthBits), format_(format) {
    // Zero is allowed and gives an empty buffer. Negative sizes must be refused before the casts
    // to size_t below.
    if (width < 0 || height < 0) {
        throw ArgumentException("A render texture of " + std::to_string(width) + " x " +
                                std::to_string(height) + " cannot be made");
    }
    if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32) {
        throw ArgumentException("A render texture's depth buffer has 0, 16, 24 or 32 bits, not " +
                                std::to_string(depthBits));
    }
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void RenderTexture::DrawTexture(const Rect& destination, const Texture& source, const Rect& sourceRect) {
    if (!created_ || destination.width <= 0 || destination.height <= 0 || source.Width() == 0 ||
        source.Height() == 0) {
        return;
    }
    // Pixels whose centre lies in [x, x + width) × [y, y + height).
    const auto first = [](float from) { return static_cast<std::int64_t>(std::ceil(from - 0.5F)); };
    // The range is half open, so rectangles that share an edge neither overlap nor leave a gap.
    // With x = 1.5 and width 2 the bounds are 1 and 3: columns 1 and 2, whose centres are 1.5 and
    // 2.5. Clamping to the target keeps the pixel index in range.
    const std::int64_t x0 = std::max<std::int64_t>(0, first(destination.x));
    const std::int64_t x1 = std::min<std::int64_t>(width_, first(destination.x + destination.width));
    const std::int64_t y0 = std::max<std::int64_t>(0, first(destination.y));
    const std::int64_t y1 = std::min<std::int64_t>(height_, first(destination.y + destination.height));
    for (std::int64_t y = y0; y < y1; ++y) {
        // The destination's top row shows the top of the source rectangle.
        const float down = (static_cast<float>(y) + 0.5F - destination.y) / destination.height;
        // Texture coordinates run upwards while target rows run downwards, hence the flip. For a
        // whole 4-row source drawn 4 pixels high from y = 0, row 0 has down = 0.125 and v = 0.875,
        // which is row 3 from the bottom and so source row 0.
        const float v = sourceRect.y + sourceRect.height * (1.0F - down);
        // The clamp matters at the edges: v = 1 would give a row one past the last, and a negative
        // v one before the first.
        const auto rowFromBottom = std::clamp<std::int64_t>(
            static_cast<std::int64_t>(std::floor(v * static_cast<float>(source.Height()))), 0,
            source.Height() - 1);
        const auto sourceRow = static_cast<std::int32_t>(source.Height() - 1 - rowFromBottom);
        for (std::int64_t x = x0; x < x1; ++x) {
            const float across = (static_cast<float>(x) + 0.5F - destination.x) / destination.width;
            const float u = sourceRect.x + sourceRect.width * across;
            const auto sourceColumn = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                static_cast<std::int64_t>(std::floor(u * static_cast<float>(source.Width()))), 0,
                source.Width() - 1));
            std::uint32_t& pixel = pixels_[static_cast<std::size_t>(y * width_ + x)];
            pixel = BlendOver(source.PixelArgb(sourceColumn, sourceRow), pixel);
        }
    }
}

void RenderTexture::Clear(std::uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

std::uint32_t RenderTexture::PixelArgb(std::int32_t x, std::int32_t y) const {
    // A released target keeps its width and height but has no pixels, so the created_ test is
    // needed besides the bounds.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !created_) {
        throw ArgumentOutOfRangeException("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                          ") is outside the render texture");
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void RenderTexture::ReadPixels(Texture& target, std::int32_t destX, std::int32_t destY) const {
    if (!created_) return;
    for (std::int32_t y = 0; y < height_; ++y) {
        const std::int32_t ty = destY + y;
        // Offsets may be negative or run past the edge. With destX = -1 column 0 is skipped and
        // column 1 lands in column 0. Pixels are replaced, not blended.
        if (ty < 0 || ty >= target.Height()) continue;
        for (std::int32_t x = 0; x < width_; ++x) {
            const std::int32_t tx = destX + x;
            if (tx < 0 || tx >= target.Width()) continue;
            target.SetPixelArgb(tx, ty, PixelArgb(x, y));
        }
    }
}

void RenderTexture::Release() {
    created_ = false;
    pixels_.clear();
    // clear() alone keeps the vector's capacity; this asks for the memory to be given back.
    pixels_.shrink_to_fit();
    // Keeps later device draws from going to a released target.
    if (Device().active == this) Device().active = nullptr;
}

void GraphicsDevice::SetActiveRenderTarget(RenderTexture* target) noexcept { Device().active = target; }
RenderTexture* GraphicsDevice::ActiveRenderTarget() noexcept { return Device().active; }

void GraphicsDevice::PushMatrix() { Device().saved.push_back(Device().pixelMatrix); }

void GraphicsDevice::PopMatrix() {
    // back() and pop_back() on an empty vector are undefined, so an unmatched pop has to be caught
    // first.
    if (Device().saved.empty()) throw InvalidOperationException("No drawing matrix was saved.");
    Device().pixelMatrix = Device().saved.back();
    Device().saved.pop_back();
}

void GraphicsDevice::LoadIdentity() noexcept { Device().pixelMatrix = false; }
void GraphicsDevice::LoadPixelMatrix(float width, float height) noexcept {
    (void)width;
    (void)height;
    // The size has no effect on draws, because destinations are already given in target pixels;
    // just the mode is recorded.
    Device().pixelMatrix = true;
}
bool GraphicsDevice::PixelMatrixLoaded() noexcept { return Device().pixelMatrix; }
std::size_t GraphicsDevice::SavedMatrixCount() noexcept { return Device().saved.size(); }

void GraphicsDevice::DrawTexture(const Rect& destination, const Texture& source, const Rect& sourceRect) {
    // Both conditions are checked on each draw, so popping back to an identity matrix silently
    // turns drawing off again.
    if (Device().active == nullptr || !Device().pixelMatrix) return;
    Device().active->DrawTexture(destination, source, sourceRect);
}

// Drops the active target, the matrix mode and the saved stack together; the target itself is
// borrowed and keeps its pixels.
void GraphicsDevice::Reset() noexcept { Device() = DeviceState{}; }

}  // namespace Platform::Graphics
