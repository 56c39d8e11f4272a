/*
 * Collects the skinned mesh renderers of a character model into one handle per equipment slot.
 * UpdateCachedMeshRenderers must run again for each new model, since the slots are refilled only
 * there; MergedTextureSharingMeshRenderers then reads whatever they hold.
 */
#include "characters/view/CharacterMeshRendererCache.h"

#include <deque>
#include <string>

#include "platform/engine/GameObject.h"

namespace Corvalis::Characters {

namespace {

using Renderer = CharacterMeshRendererCache::Renderer;

// Yields an empty handle both when the child is missing and when it carries no renderer.
Platform::Handle<Renderer> MeshOfChild(const Platform::GameObject& root, const char* name) {
    Platform::GameObject* child = root.FindChild(name);
    return Platform::Handle<Renderer>(child != nullptr ? child->GetComponent<Renderer>() : nullptr);
}

}  // namespace

std::array<Renderer*, 8> CharacterMeshRendererCache::MergedTextureSharingMeshRenderers() const {
    return {CharacterMeshRenderer.Get(),     Shoes1MeshRenderer.Get(),         Shoes2MeshRenderer.Get(),
            SkirtMeshRenderer.Get(),         WristLongLeftMeshRenderer.Get(),  WristLongRightMeshRenderer.Get(),
            WristShortLeftMeshRenderer.Get(), WristShortRightMeshRenderer.Get()};
}

void CharacterMeshRendererCache::UpdateCachedMeshRenderers(Platform::GameObject& model) {
    const std::vector<Platform::GameObject*> children = model.Children();
    const auto bodyIndex = static_cast<std::size_t>(characterMeshRendererIndex);
    // The body is found by position, so the order of the root's children matters; with fewer than
    // two children the slot is emptied.
    CharacterMeshRenderer = Platform::Handle<Renderer>(
        children.size() > bodyIndex ? children[bodyIndex]->GetComponent<Renderer>() : nullptr);
    Shoes1MeshRenderer = MeshOfChild(model, Shoes1Name);
    Shoes2MeshRenderer = MeshOfChild(model, Shoes2Name);
    SkirtMeshRenderer = MeshOfChild(model, SkirtName);
    WristLongLeftMeshRenderer = MeshOfChild(model, WristbandLongLeftName);
    WristLongRightMeshRenderer = MeshOfChild(model, WristbandLongRightName);
    WristShortLeftMeshRenderer = MeshOfChild(model, WristbandShortLeftName);
    WristShortRightMeshRenderer = MeshOfChild(model, WristbandShortRightName);
    // Cleared first because the loop assigns only on a match, and a model without a frame must not
    // keep the previous one.
    RacketFrameMeshRenderer = nullptr;
    for (Renderer* renderer : model.GetComponentsInChildren<Renderer>(false)) {
        Platform::GameObject* node = renderer->GetGameObject();
        // The search can return the root's own renderer too, so the root is ruled out even if it
        // bears the name.
        if (node != &model && node->Name() == RacketFrameName) {
            RacketFrameMeshRenderer = Platform::Handle<Renderer>(renderer);
            break;
        }
    }
}

}  // namespace Corvalis::Characters
