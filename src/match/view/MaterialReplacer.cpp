/*
 * Swaps one material onto a gathered set of renderers and interface graphics and later puts the
 * recorded ones back. ResetTargets fills graphicsData with each target and its current material,
 * and ApplyMaterial and RevertMaterial then walk that list. The isMaterialApplied flag keeps the
 * two alternating.
 */
#include "match/view/MaterialReplacer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Image.h"

namespace Corvalis::Match {

void MaterialReplacer::Awake() {
    // Nothing is gathered here, so this has an effect only if graphicsData is already filled.
    if (applyOnCreation) ApplyMaterial();
}

void MaterialReplacer::Set(const GraphicsData& entry, const Platform::Graphics::MaterialPtr& material) {
    // A target destroyed since gathering gives null from both handles, and the entry is passed
    // over.
    if (entry.IsUIComponent()) {
        entry.Graphic->SetMaterial(material);
    } else if (auto* renderer = entry.TargetRenderer.Get()) {
        renderer->SetSharedMaterial(material);
    }
}

void MaterialReplacer::ApplyMaterial() {
    if (isMaterialApplied || !IsApplicable()) return;
    isMaterialApplied = true;
    for (const auto& entry : graphicsData) Set(entry, materialToApply);
}

void MaterialReplacer::RevertMaterial() {
    if (!isMaterialApplied || !IsApplicable()) return;
    isMaterialApplied = false;
    for (const auto& entry : graphicsData) Set(entry, entry.OriginalMaterial);
}

template <class T>
std::vector<T*> MaterialReplacer::Gather() const {
    std::vector<T*> gathered;
    // The list mode wins when both flags are set. It takes at most one component per listed node
    // and ignores the children.
    if (useOnlyList) {
        for (const auto& target : targetTransforms) {
            Platform::GameObject* node = target.Get();
            if (node == nullptr) continue;
            if (T* component = node->GetComponent<T>()) gathered.push_back(component);
        }
        return gathered;
    }
    gathered = GetGameObject()->GetComponentsInChildren<T>(true);
    if (!excludeList) return gathered;
    for (const auto& target : targetTransforms) {
        Platform::GameObject* node = target.Get();
        if (node == nullptr) continue;
        auto it = std::find_if(gathered.begin(), gathered.end(),
                               [node](const T* component) { return component->GetGameObject() == node; });
        if (it != gathered.end()) gathered.erase(it);
    }
    return gathered;
}

void MaterialReplacer::ResetTargets() {
    // Must come before the clear: the originals live only in graphicsData, and gathering while the
    // swap is on would record the replacement as the original.
    if (isMaterialApplied) RevertMaterial();
    graphicsData.clear();
    for (auto* renderer : Gather<Platform::Graphics::Renderer>()) {
        graphicsData.push_back(
            {nullptr, Platform::Handle<Platform::Graphics::Renderer>(renderer), renderer->SharedMaterial()});
    }
    for (auto* graphic : Gather<Platform::Graphic>()) {
        graphicsData.push_back(
            {Platform::Handle<Platform::Graphic>(graphic), nullptr, graphic->GetMaterial()});
    }
}

}  // namespace Corvalis::Match
