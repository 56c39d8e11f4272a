/*
 * Keeps one displayed character in step with its avatar provider, which supplies the model, the
 * equipment pieces and the merged texture. A refresh runs in a fixed order: new character and
 * pieces go to the provider, then the model is set up, then equipment is painted and its nodes are
 * switched. The model step leaves behind the original body texture and a filled mesh cache, and
 * the equipment step reads both. Two event subscriptions made in the constructor lead into the
 * same refresh, and OnDestroy drops them.
 */
#include "characters/view/CharacterView.h"

#include <mutex>

#include "characters/CharacterData.h"
#include "characters/CorvaAvatar.h"
#include "characters/Equipment.h"
#include "characters/view/CharacterMeshRendererCache.h"
#include "characters/view/CharacterModelLoader.h"
#include "characters/view/CharacterModelNodeInjector.h"
#include "characters/view/EquipmentLoader.h"
#include "characters/view/TierCardVisual.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

namespace Corvalis::Characters {

namespace Events = Orvex::Corvalis::Events;
using Platform::Graphics::SkinnedMeshRenderer;

namespace {

// A null renderer, or one without a game object, is skipped, so callers can pass cache entries
// straight through for parts a model lacks.
void SetNodeActive(SkinnedMeshRenderer* renderer, bool active) {
    if (renderer != nullptr && renderer->GetGameObject() != nullptr) renderer->GetGameObject()->SetActive(active);
}

// An index the mesh doesn't have is ignored, so models with fewer blend shapes are accepted. The
// weights run opposite to what the flag suggests: enabled writes 0, which leaves the mesh in its
// base form, and disabled writes 100, the full deformation. A jersey with HasNeck true therefore
// gets weight 0 on shape 0.
void SetBlendShape(SkinnedMeshRenderer& renderer, int index, bool enabled) {
    if (index >= renderer.BlendShapeCount()) return;
    renderer.SetBlendShapeWeight(index, enabled ? CharacterView::blendShapeEnabled : CharacterView::blendShapeDisabled);
}

}  // namespace

CharacterView::CharacterView()
    : materialPropertyBlock(std::make_unique<Platform::Graphics::MaterialPropertyBlock>()),
      mainTexId(Platform::Graphics::Shader::PropertyToID(Platform::Graphics::Material::MainTexName)) {
    // Both callbacks capture this, so their tokens must not outlive the view. Passing null for
    // both arguments leaves the provider's character and pieces alone and only redraws them.
    opponentFound = Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Match::OpponentFound>(
        [this](const Events::Match::OpponentFound&) { RefreshCharacter(nullptr, nullptr); });
    purchaseEquip = Orvex::Core::GlobalEventDispatcher::Subscribe<Events::OnPurchaseCompleteEquipButtonPress>(
        [this](const Events::OnPurchaseCompleteEquipButtonPress& event) {
            // The cast gives null both for an empty provider handle and for a provider of another
            // kind, so views that show someone else ignore the purchase.
            auto* local = dynamic_cast<LocalPlayerAvatarProvider*>(avatarProvider.Get());
            if (local == nullptr) return;
            // Reset comes before the refresh: the event's character is set on top of the restored
            // selection. In the other order the reset could undo it.
            local->Reset();
            RefreshCharacter(event.CharacterData.Get(), nullptr);
        });
}

CharacterView::~CharacterView() = default;

// Null means "keep what the provider has" for either argument, while an empty vector is still
// passed on to SetEquipments. SetupEquipment runs even when SetupCharacter produced no new model,
// because the pieces may have changed on the same one.
void CharacterView::RefreshCharacter(::CharacterData* characterData, const std::vector<Equipment*>* equipments) {
    AvatarProvider* provider = avatarProvider.Get();
    if (provider == nullptr) return;
    if (characterData != nullptr) provider->SetCharacter(characterData);
    if (equipments != nullptr) provider->SetEquipments(*equipments);
    SetupCharacter();
    SetupEquipment();
}

Platform::Animator* CharacterView::Animator() {
    if (Platform::Animator* cached = animator.Get()) return cached;
    Platform::GameObject* model = modelInstance.Get();
    if (model == nullptr) return nullptr;
    animator = Platform::Handle<Platform::Animator>(model->GetComponentInChildren<Platform::Animator>(true));
    return animator.Get();
}

void CharacterView::SetModelActive(bool active) {
    if (Platform::GameObject* model = modelInstance.Get()) model->SetActive(active);
}

Platform::Subscription CharacterView::RegisterOnModelInstantiated(ModelCallback callback) {
    // The callback is called before it is moved into the subscription; after the move it could no
    // longer be relied on.
    if (Platform::GameObject* model = modelInstance.Get()) callback(*model);
    return onModelInstantiated.Subscribe(std::move(callback));
}

void CharacterView::SetupCharacter() {
    AvatarProvider* provider = avatarProvider.Get();
    Platform::GameObject* model = nullptr;
    // Without a new model the method leaves early and the current model, animator and original
    // texture stay valid for the equipment step.
    if (provider == nullptr || !provider->TryInstantiateCharacter(modelParent.Get(), false, model) ||
        model == nullptr) {
        return;
    }
    // The handle tracks the model while injectors run. It is tested before each injection and
    // again after the loop, so a model destroyed by an injector is not touched through the raw
    // pointer.
    const Platform::Handle<Platform::GameObject> modelHandle(model);
    modelInstance = modelHandle;
    // Forgetting the old animator makes the next Animator() call search the new model.
    animator = nullptr;
    for (const auto& injector : characterModelInjectors) {
        if (CharacterModelNodeInjector* live = injector.Get(); live != nullptr && modelHandle) live->Inject(*model);
    }
    if (!modelHandle) return;
    // Cleared first, so a model without a body mesh or material doesn't inherit the previous
    // model's texture.
    modelOriginalTexture = nullptr;
    if (CharacterMeshRendererCache* cache = meshRendererCache.Get()) {
        // Runs after the injectors so that the cache reads the model as they left it.
        cache->UpdateCachedMeshRenderers(*model);
        SkinnedMeshRenderer* body = cache->CharacterMeshRenderer.Get();
        // The texture is taken from the shared material, whereas ApplyMainTexture writes only
        // property blocks. Painting thus never changes this value, and each merge starts from the
        // unpainted body.
        if (body != nullptr && body->SharedMaterial() != nullptr) {
            modelOriginalTexture = body->SharedMaterial()->MainTexture();
        }
    }
    model->SetLocalScale({1, 1, 1});
    model->SetActive(!disableModelOnSpawn);
    // Raised last, with scale and active state already set. During a refresh, listeners run before
    // SetupEquipment, so the pieces are not painted on the new model yet.
    onModelInstantiated.Raise(*model);
}

void CharacterView::SetupEquipment() {
    AvatarProvider* provider = avatarProvider.Get();
    CharacterMeshRendererCache* cache = meshRendererCache.Get();
    if (provider == nullptr) return;

    // Only a 2D texture can be painted; with any other kind (or none) the
    // meshes keep what they show.
    if (modelOriginalTexture != nullptr &&
        modelOriginalTexture->Dimension() == Platform::Graphics::TextureDimension::Tex2D) {
        provider->MergeEquipmentsToTexture(modelOriginalTexture, equipmentsEmbeddedTexture);
        if (cache != nullptr && equipmentsEmbeddedTexture != nullptr) {
            // The texture is applied again after each merge, since the merge may have put a
            // different texture object into equipmentsEmbeddedTexture.
            for (SkinnedMeshRenderer* renderer : cache->MergedTextureSharingMeshRenderers()) {
                if (renderer != nullptr) ApplyMainTexture(*renderer, equipmentsEmbeddedTexture);
            }
        }
    }
    if (cache == nullptr) return;

    // With no jersey in the tab, the body keeps its current blend shape weights.
    if (auto* jersey = dynamic_cast<Jersey*>(provider->GetEquipmentForTab(TabID::Jersey))) {
        if (SkinnedMeshRenderer* body = cache->CharacterMeshRenderer.Get()) {
            SetBlendShape(*body, neckBlendShapeIndex, jersey->HasNeck);
            SetBlendShape(*body, sleeveBlendShapeIndex, jersey->HasSleeves);
        }
    }
    ::CharacterData* character = provider->CharacterData();
    // The skirt node is switched for female characters only; missing shorts hide it just as shorts
    // without UseSkirt do.
    if (character != nullptr && character->Gender() == CharacterGender::Female) {
        auto* shorts = dynamic_cast<Shorts*>(provider->GetEquipmentForTab(TabID::Shorts));
        SetNodeActive(cache->SkirtMeshRenderer.Get(), shorts != nullptr && shorts->UseSkirt);
    }
    auto* shoes = dynamic_cast<Shoes*>(provider->GetEquipmentForTab(TabID::Shoes));
    // Exactly one of the two shoe flags is true. With no shoes equipped useShoes1 is false, so the
    // second mesh is the one shown.
    const bool useShoes1 = shoes != nullptr && shoes->UseShoes1;
    SetNodeActive(cache->Shoes1MeshRenderer.Get(), useShoes1);
    SetNodeActive(cache->Shoes2MeshRenderer.Get(), !useShoes1);
    if (auto* wrist = dynamic_cast<Wrist*>(provider->GetEquipmentForTab(TabID::Wrists))) {
        SetNodeActive(cache->WristLongLeftMeshRenderer.Get(), wrist->UseLongLeftWrists);
        SetNodeActive(cache->WristLongRightMeshRenderer.Get(), wrist->UseLongRightWrists);
        SetNodeActive(cache->WristShortLeftMeshRenderer.Get(), wrist->UseShortLeftWrists);
        SetNodeActive(cache->WristShortRightMeshRenderer.Get(), wrist->UseShortRightWrists);
    }
    Platform::Graphics::TexturePtr racketTexture = provider->GetRacketFrameTexture();
    SkinnedMeshRenderer* racket = cache->RacketFrameMeshRenderer.Get();
    if (racket != nullptr && racketTexture != nullptr) ApplyMainTexture(*racket, racketTexture);
}

void CharacterView::ApplyMainTexture(SkinnedMeshRenderer& renderer, const Platform::Graphics::TextureSlot& texture) {
    // The renderer's current overrides are read first, because setting the block replaces them as
    // a whole. One block serves every renderer, and this read also overwrites what the previous
    // renderer left in it.
    renderer.GetPropertyBlock(*materialPropertyBlock);
    materialPropertyBlock->SetTexture(mainTexId, texture);
    renderer.SetPropertyBlock(*materialPropertyBlock);
}

// Dropping the tokens ends event delivery, so no refresh starts from the bus after the component
// is destroyed.
void CharacterView::OnDestroy() {
    opponentFound.Reset();
    purchaseEquip.Reset();
    equipmentsEmbeddedTexture.reset();
}

void RegisterCharacterViewDataAssetTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using Platform::Assets::DataAssetRegistry;
        RegisterTierCardVisualTypes();
        DataAssetRegistry::RegisterItemType<TextureMergeSettingsData>(TextureMergeSettingsData::TypeName);
        DataAssetRegistry::RegisterCollectionType<TextureMergeSettingsCollection>(
            TextureMergeSettingsCollection::TypeName);
        DataAssetRegistry::RegisterItemType<CharacterAnimatorController>(CharacterAnimatorController::TypeName);
        DataAssetRegistry::RegisterCollectionType<CharacterAnimatorControllers>(CharacterAnimatorControllers::TypeName);
    });
}

}  // namespace Corvalis::Characters
