#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture.h"
#include "platform/util/EventSource.h"

class CharacterData;

namespace Platform {
class GameObject;
namespace Graphics {
class SkinnedMeshRenderer;
}
}  // namespace Platform

namespace Corvalis::Characters {

class AvatarProvider;
class CharacterMeshRendererCache;
class CharacterModelNodeInjector;
class Equipment;

// Shows one character in 3D: the provider's character and pieces, through
// the provider's model loader (a new model only when the character's model
// changes) and equipment loader (the pieces painted into one merged texture
// that this view owns and every body and clothing mesh shows through its
// per-renderer overrides). Everything runs on the main thread and is done
// when the call returns.
//
// Listens on the event bus while it exists: Match.OpponentFound refreshes it
// from whatever its provider holds now; OnPurchaseCompleteEquipButtonPress
// resets a local player's provider from the saved selection and shows the
// event's character.
class CharacterView : public Platform::Component {
public:
    static constexpr int neckBlendShapeIndex = 0;
    static constexpr int sleeveBlendShapeIndex = 1;
    static constexpr float blendShapeEnabled = 0.0F;
    static constexpr float blendShapeDisabled = 100.0F;

    using ModelCallback = std::function<void(Platform::GameObject&)>;

    // Set in the scene; all borrowed nodes and components of the scene.
    Platform::Handle<Platform::GameObject> modelParent;
    Platform::Handle<AvatarProvider> avatarProvider;
    Platform::Handle<CharacterMeshRendererCache> meshRendererCache;
    std::vector<Platform::Handle<CharacterModelNodeInjector>> characterModelInjectors;
    bool disableModelOnSpawn = false;

    CharacterView();
    ~CharacterView() override;
    CharacterView(const CharacterView&) = delete;
    CharacterView& operator=(const CharacterView&) = delete;

    // A given character becomes the provider's; given pieces replace the
    // provider's tab by tab; then the model is set up (only a new model is
    // grafted and announced) and the equipment painted and switched.
    void RefreshCharacter(::CharacterData* characterData, const std::vector<Equipment*>* equipments);

    // The model's animator, looked up on the model and its descendants
    // (inactive ones included) on first read and kept while it lives.
    [[nodiscard]] Platform::Animator* Animator();
    [[nodiscard]] AvatarProvider* GetAvatarProvider() const { return avatarProvider.Get(); }
    [[nodiscard]] Platform::GameObject* ModelInstance() const { return modelInstance.Get(); }
    // The merged texture this view owns; null before the first merge.
    [[nodiscard]] const Platform::Graphics::MutableTexturePtr& EquipmentsEmbeddedTexture() const noexcept {
        return equipmentsEmbeddedTexture;
    }
    // The body material's main texture as the model came; null without one.
    [[nodiscard]] const Platform::Graphics::TextureSlot& ModelOriginalTexture() const noexcept {
        return modelOriginalTexture;
    }
    void SetModelActive(bool active);

    // Calls `callback` at once when a model exists, then at every new model,
    // until the returned token goes.
    [[nodiscard]] Platform::Subscription RegisterOnModelInstantiated(ModelCallback callback);

protected:
    void OnDestroy() override;

private:
    void SetupCharacter();
    void SetupEquipment();
    void ApplyMainTexture(Platform::Graphics::SkinnedMeshRenderer& renderer,
                          const Platform::Graphics::TextureSlot& texture);

    Platform::Handle<Platform::GameObject> modelInstance;
    Platform::Handle<Platform::Animator> animator;
    Platform::Graphics::TextureSlot modelOriginalTexture;
    Platform::Graphics::MutableTexturePtr equipmentsEmbeddedTexture;
    std::unique_ptr<Platform::Graphics::MaterialPropertyBlock> materialPropertyBlock;
    int mainTexId = 0;
    Platform::EventSource<Platform::GameObject&> onModelInstantiated;
    Platform::Subscription opponentFound;
    Platform::Subscription purchaseEquip;
};

// Registers the view's data-asset kinds (tier card styles, texture merge
// settings, animator controllers). Idempotent; any thread.
void RegisterCharacterViewDataAssetTypes();

}  // namespace Corvalis::Characters
