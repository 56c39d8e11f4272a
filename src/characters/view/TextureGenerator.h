#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/graphics/Texture.h"

namespace Corvalis::Characters {

// One piece to paint onto a character texture. Position and Size are
// fractions of the character texture (x from its left edge, y from its top
// edge); VisibleNormalizedArea is how much of the piece's own texture is
// drawn, from its texture coordinate (0, 0) (its lower-left corner), (1, 1)
// being all of it; what is drawn is stretched over the whole rectangle.
// `Texture` is shared with whoever loaded it; null paints nothing.
struct TextureMergeDefinition {
    Platform::Graphics::TexturePtr Texture;
    Platform::Vector2 Position;
    Platform::Vector2 Size;
    Platform::Vector2 VisibleNormalizedArea;
};

// The painter's steps on a software render target that is the device's
// active target for the length of one paint. Main thread.
class TextureMerger {
public:
    TextureMerger() = delete;

    // A width × height render target, no depth buffer, 32-bit ARGB, made the
    // active target, with the drawing matrix saved and a pixel matrix from
    // the top-left corner loaded.
    [[nodiscard]] static std::unique_ptr<Platform::Graphics::RenderTexture> CreateCombinedRenderTexture(
        Platform::Vector2 size);
    // Draws the whole `texture` over the pixel rectangle from `offset` of the
    // render target's size.
    static void CombineTexture(const Platform::Graphics::RenderTexture& renderTarget,
                               const Platform::Graphics::Texture& texture, Platform::Vector2 offset);
    // Draws the source rectangle (texture coordinates from the lower-left
    // corner) of `texture` into the pixel rectangle at `offset` of `size`
    // (from the top-left corner) of the active target.
    static void CombineTexturePart(const Platform::Graphics::Texture& texture, Platform::Vector2 offset,
                                   Platform::Vector2 size, Platform::Vector2 sourceOffset,
                                   Platform::Vector2 sourceSize);
    // Reads the render target into `targetTexture` at (0, 0) and applies it.
    // An absent target texture is made: 32-bit ARGB of the render target's
    // size, no mipmaps. A target texture of another size is made anew too,
    // so that nothing is read past its pixels or left stale.
    static void GetCombinedTextureSnapshot(const Platform::Graphics::RenderTexture& renderTarget,
                                           Platform::Graphics::MutableTexturePtr& targetTexture);
    // Clears the active target, releases the render target and restores the
    // saved drawing matrix. The render target is gone after the call.
    static void FinishCombine(std::unique_ptr<Platform::Graphics::RenderTexture>& renderTarget);
    // GetCombinedTextureSnapshot, then FinishCombine.
    static void ApplyCombinedTexture(std::unique_ptr<Platform::Graphics::RenderTexture>& renderTarget,
                                     Platform::Graphics::MutableTexturePtr& targetTexture);
};

// Paints pieces onto a copy of a base texture. No state of its own.
class TextureGenerator : public Platform::Component {
public:
    // The canvas is the base's width and height times `textureScale`, each
    // cut to a whole number. The base is drawn over the whole canvas, then
    // the base itself as a full-size piece, then `definitions` in order, each
    // over what is there. The result goes into `targetTexture` (made when
    // absent or of another size, reused otherwise).
    void GenerateAndApplyToTargetTexture(const Platform::Graphics::Texture& baseTexture,
                                         Platform::Graphics::MutableTexturePtr& targetTexture, float textureScale,
                                         const std::vector<TextureMergeDefinition>& definitions);
};

}  // namespace Corvalis::Characters
