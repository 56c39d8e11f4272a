#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/graphics/Material.h"

namespace Platform::Graphics {

// A skinned mesh on a node: a shared material, this renderer's property
// overrides and its blend-shape weights. Nothing is drawn; the state is what
// code and tests read. Main thread.
class SkinnedMeshRenderer : public Component {
public:
    explicit SkinnedMeshRenderer(MaterialPtr sharedMaterial = nullptr, int blendShapeCount = 0)
        : sharedMaterial_(std::move(sharedMaterial)),
          blendShapeWeights_(static_cast<std::size_t>(blendShapeCount < 0 ? 0 : blendShapeCount), 0.0F) {}

    // The material shared with other renderers; may be null.
    [[nodiscard]] const MaterialPtr& SharedMaterial() const noexcept { return sharedMaterial_; }
    void SetSharedMaterial(MaterialPtr material) { sharedMaterial_ = std::move(material); }

    // Copies this renderer's overrides into `block` (replacing what it held).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
    [[nodiscard]] bool HasPropertyBlock() const noexcept { return !propertyBlock_.IsEmpty(); }
    // The texture this renderer shows for the property: its override, else
    // the shared material's.
    [[nodiscard]] TextureSlot ShownTexture(int propertyId) const;

    [[nodiscard]] int BlendShapeCount() const noexcept { return static_cast<int>(blendShapeWeights_.size()); }
    // Weight 0 to 100; an index outside the mesh's shapes throws
    // Platform::ArgumentOutOfRangeException.
    void SetBlendShapeWeight(int index, float weight);
    [[nodiscard]] float GetBlendShapeWeight(int index) const;

private:
    MaterialPtr sharedMaterial_;
    MaterialPropertyBlock propertyBlock_;
    std::vector<float> blendShapeWeights_;
};

}  // namespace Platform::Graphics
