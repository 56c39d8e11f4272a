#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Material.h"

namespace Platform {
class GameObject;
class Graphic;
}  // namespace Platform
namespace Platform::Graphics {
class Renderer;
}

namespace Corvalis::Match {

// One target of a MaterialReplacer: an interface graphic or a renderer, with
// the material it had when the targets were gathered.
struct GraphicsData {
    Platform::Handle<Platform::Graphic> Graphic;
    Platform::Handle<Platform::Graphics::Renderer> TargetRenderer;
    Platform::Graphics::MaterialPtr OriginalMaterial;

    [[nodiscard]] bool IsUIComponent() const noexcept { return Graphic.Get() != nullptr; }
};

// Swaps the material of a set of renderers and interface graphics, and back.
// Main thread.
class MaterialReplacer final : public Platform::Component {
public:
    // Set in the scene.
    Platform::Graphics::MaterialPtr materialToApply;
    bool applyOnCreation = false;
    // Only the components on targetTransforms' nodes.
    bool useOnlyList = false;
    // Everything under this node except the first component gathered on each of targetTransforms' nodes.
    bool excludeList = false;
    std::vector<Platform::Handle<Platform::GameObject>> targetTransforms;
    std::vector<GraphicsData> graphicsData;

    // Nothing when applied already or without a material or targets; else
    // every target gets materialToApply (a renderer as its shared material).
    void ApplyMaterial();
    // Nothing when not applied or without a material or targets; else every
    // target gets its original material back.
    void RevertMaterial();
    // Reverts when applied, then gathers the renderers and then the
    // interface graphics, each with its current material.
    void ResetTargets();

    [[nodiscard]] bool IsMaterialApplied() const noexcept { return isMaterialApplied; }

protected:
    void Awake() override;

private:
    [[nodiscard]] bool IsApplicable() const noexcept {
        return materialToApply != nullptr && !graphicsData.empty();
    }
    template <class T>
    [[nodiscard]] std::vector<T*> Gather() const;
    static void Set(const GraphicsData& entry, const Platform::Graphics::MaterialPtr& material);

    bool isMaterialApplied = false;
};

}  // namespace Corvalis::Match
