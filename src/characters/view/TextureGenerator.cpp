/*
 * Composes textures by drawing them into an off-screen render target and reading the pixels back
 * into an ordinary texture. TextureMerger supplies the steps and TextureGenerator runs them in
 * order: create the target, draw the base, draw the pieces, take the snapshot, clean up. The steps
 * share the graphics device's active target and matrix stack, so a created target must be finished
 * before other drawing relies on that state.
 */
#include "characters/view/TextureGenerator.h"

#include <cmath>

namespace Corvalis::Characters {

using Platform::Graphics::GraphicsDevice;
using Platform::Graphics::MutableTexturePtr;
using Platform::Graphics::Rect;
using Platform::Graphics::RenderTexture;
using Platform::Graphics::Texture;
using Platform::Graphics::TextureFormat;

// Leaves the new target active and one matrix pushed, which FinishCombine later undoes. The pixel
// matrix lets the draw calls that follow give their rectangles in pixels of this target.
std::unique_ptr<RenderTexture> TextureMerger::CreateCombinedRenderTexture(Platform::Vector2 size) {
    auto renderTarget = std::make_unique<RenderTexture>(static_cast<std::int32_t>(size.x),
                                                        static_cast<std::int32_t>(size.y), 0, TextureFormat::ARGB32);
    GraphicsDevice::SetActiveRenderTarget(renderTarget.get());
    GraphicsDevice::PushMatrix();
    GraphicsDevice::LoadIdentity();
    GraphicsDevice::LoadPixelMatrix(size.x, size.y);
    return renderTarget;
}

// The drawn rectangle has the target's full size, so a texture of another size is stretched to
// fill it.
void TextureMerger::CombineTexture(const RenderTexture& renderTarget, const Texture& texture,
                                   Platform::Vector2 offset) {
    GraphicsDevice::DrawTexture(
        Rect{offset.x, offset.y, static_cast<float>(renderTarget.Width()), static_cast<float>(renderTarget.Height())},
        texture, Rect{0, 0, 1, 1});
}

// The two rectangles use different units: offset and size are target pixels, while the source
// values are fractions of the texture. A sourceSize of {0.5, 1} takes half its width and its full
// height.
void TextureMerger::CombineTexturePart(const Texture& texture, Platform::Vector2 offset, Platform::Vector2 size,
                                       Platform::Vector2 sourceOffset, Platform::Vector2 sourceSize) {
    GraphicsDevice::DrawTexture(Rect{offset.x, offset.y, size.x, size.y}, texture,
                                Rect{sourceOffset.x, sourceOffset.y, sourceSize.x, sourceSize.y});
}

void TextureMerger::GetCombinedTextureSnapshot(const RenderTexture& renderTarget, MutableTexturePtr& targetTexture) {
    // A target of another size is made anew: reading into it would either
    // leave part of it stale or run past its pixels.
    if (targetTexture == nullptr || targetTexture->Width() != renderTarget.Width() ||
        targetTexture->Height() != renderTarget.Height()) {
        targetTexture = std::make_shared<Texture>(renderTarget.Width(), renderTarget.Height(), TextureFormat::ARGB32,
                                                  false);
    }
    // When the size matches, the existing texture object is refilled, so those already holding it
    // need no new pointer. The read covers the whole target, and Apply must follow it for the new
    // pixels to take effect.
    renderTarget.ReadPixels(*targetTexture, 0, 0);
    targetTexture->Apply();
}

// The target is deactivated before it is released, so the device never points at a freed one.
// PopMatrix balances the push made at creation; without it each merge would leave a matrix on the
// stack.
void TextureMerger::FinishCombine(std::unique_ptr<RenderTexture>& renderTarget) {
    GraphicsDevice::SetActiveRenderTarget(nullptr);
    if (renderTarget != nullptr) renderTarget->Release();
    renderTarget.reset();
    GraphicsDevice::PopMatrix();
}

void TextureMerger::ApplyCombinedTexture(std::unique_ptr<RenderTexture>& renderTarget,
                                         MutableTexturePtr& targetTexture) {
    // The snapshot has to come first, since FinishCombine destroys the target it reads from.
    GetCombinedTextureSnapshot(*renderTarget, targetTexture);
    FinishCombine(renderTarget);
}

void TextureGenerator::GenerateAndApplyToTargetTexture(const Texture& baseTexture, MutableTexturePtr& targetTexture,
                                                       float textureScale,
                                                       const std::vector<TextureMergeDefinition>& definitions) {
    const auto width = static_cast<float>(baseTexture.Width());
    const auto height = static_cast<float>(baseTexture.Height());
    // Fractions are cut off to give whole pixels: a base 1023 wide at scale 0.5 gives 511.5, hence
    // a canvas 511 wide.
    const Platform::Vector2 canvas{std::trunc(width * textureScale), std::trunc(height * textureScale)};

    std::unique_ptr<RenderTexture> renderTarget = TextureMerger::CreateCombinedRenderTexture(canvas);
    TextureMerger::CombineTexture(*renderTarget, baseTexture, {0, 0});

    // Converts fractions of the base texture into target pixels. With a base 1024 wide and scale
    // 1, position x 0.25 and size x 0.5 draw the piece from pixel 256 with a width of 512. The
    // visible area is passed on as fractions, counted from the texture's origin.
    auto paint = [&](const Texture& texture, Platform::Vector2 position, Platform::Vector2 size,
                     Platform::Vector2 visible) {
        TextureMerger::CombineTexturePart(
            texture, {width * textureScale * position.x, height * textureScale * position.y},
            {width * textureScale * size.x, height * textureScale * size.y}, {0, 0}, visible);
    };
    paint(baseTexture, {0, 0}, {1, 1}, {1, 1});
    // List order is paint order, so where two pieces overlap the later one is drawn over the
    // earlier. Entries whose texture did not load are skipped and the rest are still painted.
    for (const TextureMergeDefinition& definition : definitions) {
        if (definition.Texture == nullptr) continue;
        paint(*definition.Texture, definition.Position, definition.Size, definition.VisibleNormalizedArea);
    }
    TextureMerger::ApplyCombinedTexture(renderTarget, targetTexture);
}

}  // namespace Corvalis::Characters
