/*
 * Adds template nodes beneath a named node of a model, then refreshes the model's animator and
 * raises the completion event. FindNodeDepthFirst picks the node; without it Inject returns before
 * any of this happens.
 */
#include "characters/view/CharacterModelNodeInjector.h"

#include "core/environment/ZQAddressedAssets.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace Corvalis::Characters {

using Orvex::AddressedAssets::ZQAddressedAssets;

Platform::GameObject* FindNodeDepthFirst(Platform::GameObject& root, const std::string& name) {
    // A node is tested before its children, so a parent wins over a descendant of the same name.
    if (root.Name() == name) return &root;
    for (Platform::GameObject* child : root.Children()) {
        if (Platform::GameObject* found = FindNodeDepthFirst(*child, name)) return found;
    }
    return nullptr;
}

void CharacterModelNodeInjector::Inject(Platform::GameObject& model) {
    Platform::GameObject* graft = FindNodeDepthFirst(model, targetParentName);
    if (graft == nullptr) return;
    const Platform::Handle<Platform::GameObject> graftHandle(graft);
    for (const std::string& key : templatesToInject) {
        // Checked before each template: if the graft node has gone, the rest are skipped, but the
        // animator step and the event still follow.
        if (!graftHandle) break;
        auto instantiation = ZQAddressedAssets::InstantiateAsync(key, graftHandle.Get(), false, true);
        Platform::GameObject* node = instantiation.IsDone() ? instantiation.Result().Get() : nullptr;
        if (node == nullptr) {
            Platform::Log::Error("[CharacterModelNodeInjector] The template " + key + " could not be grafted under " +
                                 targetParentName + ".");
            ZQAddressedAssets::Release(instantiation);
            // One failed template does not stop the others, so the event does not prove that all
            // were grafted.
            continue;
        }
        if (overrideLayers) node->SetLayerRecursively(newLayerIdIfOverride);
        if (removeClonePostfix) node->SetName(key);
    }
    if (auto* animator = model.GetComponentInChildren<Platform::Animator>(true)) {
        // Rebinding comes after all grafts so that it covers every added node; the zero-length
        // update evaluates the animator without advancing time.
        animator->Rebind();
        animator->Update(0.0F);
    }
    OnInjectionCompleted.Raise();
}

}  // namespace Corvalis::Characters
