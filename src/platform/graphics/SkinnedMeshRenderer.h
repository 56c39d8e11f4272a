#pragma once

#include <vector>

#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"

namespace Platform::Graphics {

// A skinned mesh on a node: a shared material, this renderer's property
// overrides and its blend-shape weights. Nothing is drawn; the state is what
// code and tests read. Main thread.
class SkinnedMeshRenderer : public Renderer {
public:
    explicit SkinnedMeshRenderer(MaterialPtr sharedMaterial = nullptr, int blendShapeCount = 0)
        : Renderer(std::move(sharedMaterial)),
          blendShapeWeights_(static_cast<std::size_t>(blendShapeCount < 0 ? 0 : blendShapeCount), 0.0F) {}

    // The mesh shown, by its asset name (empty: the template's own).
    std::string sharedMesh;

    [[nodiscard]] int BlendShapeCount() const noexcept { return static_cast<int>(blendShapeWeights_.size()); }
    // Weight 0 to 100; an index outside the mesh's shapes throws
    // Platform::ArgumentOutOfRangeException.
    void SetBlendShapeWeight(int index, float weight);
    [[nodiscard]] float GetBlendShapeWeight(int index) const;

private:
    std::vector<float> blendShapeWeights_;
};

}  // namespace Platform::Graphics
