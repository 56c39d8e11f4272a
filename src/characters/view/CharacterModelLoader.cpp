/*
 * Keeps one character model instance and swaps it when the character's model reference changes. A
 * swap releases the old instance, instantiates the new one, sets its layer and gives its animator
 * the controller that CharacterAnimatorControllers finds by name. The remembered reference and the
 * loaded flag change together, and they decide whether the next request does any work.
 */
#include "characters/view/CharacterModelLoader.h"

#include <nlohmann/json.hpp>

#include "characters/CharacterData.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace Corvalis::Characters {

using Orvex::AddressedAssets::ZQAddressedAssets;

namespace {
constexpr const char* ModelLoaderLogTag = "[CharacterModelLoader] ";
}

void CharacterAnimatorController::ReadData(const nlohmann::json& data) {
    // Each field is its own default, so a key missing from the data leaves the present value in
    // place.
    UIAnimatorController = data.value("UIAnimatorController", UIAnimatorController);
    InGameAnimatorController = data.value("InGameAnimatorController", InGameAnimatorController);
}

CharacterAnimatorController* CharacterAnimatorControllers::Find(const ::CharacterData& characterData) {
    auto* controllers = Platform::Assets::DataAssetRegistry::FindCollection(BundledIdentifier);
    if (controllers == nullptr) return nullptr;
    // The cast gives null for an item of another type, so callers see the same result as for a
    // missing name.
    return dynamic_cast<CharacterAnimatorController*>(
        controllers->FindItemByName(characterData.AnimatorController()));
}

bool CharacterModelLoader::TryInstantiateCharacterForInGame(::CharacterData& characterData,
                                                            Platform::GameObject*& model, std::int32_t layer,
                                                            Platform::GameObject* parent,
                                                            bool worldPositionStays) {
    // Filled before the early return, so the caller gets the current instance even when the result
    // is false.
    model = modelInstance.Get();
    const std::string& reference = characterData.ModelAssetReference();
    // The flag is tested as well because the reference string alone cannot tell "nothing loaded"
    // from an empty reference.
    if (loaded && reference == lastLoadedModelReference) return false;

    lastLoadedModelReference = reference;
    loaded = true;
    // The old instance goes before the new one is requested, so a failed load leaves no model at
    // all.
    if (Platform::GameObject* old = modelInstance.Get()) ZQAddressedAssets::ReleaseInstance(old);
    modelInstance = nullptr;
    model = nullptr;

    auto instantiation = ZQAddressedAssets::InstantiateAsync(reference, parent, worldPositionStays, true);
    // The result is read only from a finished operation; an unfinished one is handled as a
    // failure.
    Platform::GameObject* instance = instantiation.IsDone() ? instantiation.Result().Get() : nullptr;
    if (instance == nullptr) {
        // Nothing is kept of a model that did not come, so that the next
        // request for the same character tries again.
        Platform::Log::Error(std::string(ModelLoaderLogTag) + "The model " + reference + " of " +
                             characterData.ProductId() + " could not be instantiated.");
        ZQAddressedAssets::Release(instantiation);
        loaded = false;
        lastLoadedModelReference.clear();
        return false;
    }
    modelInstance = Platform::Handle<Platform::GameObject>(instance);
    model = instance;

    instance->SetLayerRecursively(layer);
    // The search includes inactive nodes. A model without an animator, or without matching
    // controllers, still counts as placed and returns true.
    if (auto* animator = instance->GetComponentInChildren<Platform::Animator>(true)) {
        if (CharacterAnimatorController* controllers = CharacterAnimatorControllers::Find(characterData)) {
            animator->SetRuntimeAnimatorController(
                layer == static_cast<std::int32_t>(CharacterModelLayer::InGame)
                    ? controllers->InGameAnimatorController
                    : controllers->UIAnimatorController);
        } else {
            Platform::Log::Warning(std::string(ModelLoaderLogTag) + "No animator controllers '" +
                                   characterData.AnimatorController() + "' for " + characterData.ProductId() +
                                   ".");
        }
    }
    return true;
}

}  // namespace Corvalis::Characters
