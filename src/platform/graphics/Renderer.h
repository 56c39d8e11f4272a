#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Material.h"

namespace Platform::Graphics {

// What every renderer on a node has: a shared material (may be null) and
// this renderer's own property overrides. Nothing is drawn; the state is
// what code and tests read. Main thread.
class Renderer : public Component {
public:
    explicit Renderer(MaterialPtr sharedMaterial = nullptr) : sharedMaterial_(std::move(sharedMaterial)) {}

    // The material shared with other renderers; may be null.
    [[nodiscard]] const MaterialPtr& SharedMaterial() const noexcept { return sharedMaterial_; }
    void SetSharedMaterial(MaterialPtr material) { sharedMaterial_ = std::move(material); }
    // Copies this renderer's overrides into `block` (replacing what it held).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) {
        propertyBlock_ = block;
        ++propertyBlockWrites_;
    }
    [[nodiscard]] bool HasPropertyBlock() const noexcept { return !propertyBlock_.IsEmpty(); }
    [[nodiscard]] int PropertyBlockWriteCount() const noexcept { return propertyBlockWrites_; }
    // What the renderer shows for a property: its override, else the shared
    // material's (white / null without one).
    [[nodiscard]] TextureSlot ShownTexture(int propertyId) const;
    [[nodiscard]] Color ShownColor(int propertyId) const;

private:
    MaterialPtr sharedMaterial_;
    MaterialPropertyBlock propertyBlock_;
    int propertyBlockWrites_ = 0;
};

// A sprite by its asset name (empty: none), tinted by a colour. Sprites are
// drawn in rising `sortingOrder`: a higher order is drawn over a lower one.
class SpriteRenderer : public Renderer {
public:
    using Renderer::Renderer;
    std::string sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
};

// A trail left behind a moving node: `time` is how long a point of the
// trail stays; `emitting` whether new points are added. Clear drops the
// points so far (counted).
class TrailRenderer : public Renderer {
public:
    using Renderer::Renderer;
    float time = 5;
    bool emitting = true;
    void Clear() noexcept { ++clearCount_; }
    [[nodiscard]] int ClearCount() const noexcept { return clearCount_; }

private:
    int clearCount_ = 0;
};

}  // namespace Platform::Graphics
