/*
 * Dresses sprite spectators at random from two sets of data assets, one per gender. The ReadData
 * methods fill the assets from JSON, the registration function makes their types known to the
 * asset registry, and the two Looks functions find a gender's items and cache them.
 * CustomizeCharacter draws a gender, lets the virtual UpdateGenderSpecific choose the sprites,
 * then tints the equipment. Missing assets, empty lists and unset renderers are skipped one by
 * one, so a spectator keeps its earlier sprite for that part.
 */
#include "match/view/AudienceCharacter.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/graphics/Renderer.h"

namespace Corvalis::Match {

namespace {

using Platform::Graphics::SpriteRenderer;

// The item identifiers of one gender's collection: the collection's id with
// the item's number in place of its last digit.
std::string ItemId(const char* collection, char number) {
    std::string id = collection;
    // Needs a non-empty collection id. Both identifiers used here end in 0, so an id ending in f0
    // gives f3 for item '3'.
    id.back() = number;
    return id;
}

template <class T>
T* Item(const char* collection, char number) {
    return Platform::Assets::DataAssetRegistry::FindItem<T>(collection, ItemId(collection, number));
}

// Filled by position, so this order has to follow the fields of AudienceLooks. Items 4 and 5 have
// the same type, and swapping them would compile while exchanging the two skins.
AudienceLooks LooksOf(const char* collection) {
    return {
        Item<AudienceCharacterEyes>(collection, '1'),  Item<AudienceCharacterMouth>(collection, '2'),
        Item<AudienceCharacterHairs>(collection, '3'), Item<AudienceCharacterSkin>(collection, '4'),
        Item<AudienceCharacterSkin>(collection, '5'),  Item<AudienceCharacterEquipments>(collection, '6')};
}

// Keeps the looks while their items live; looked up again in a new engine.
AudienceLooks Cached(const char* collection, std::vector<Platform::Handle<Platform::Asset>>& kept,
                     AudienceLooks& looks) {
    // An empty list means the first call. Without this test the loop would have nothing to check
    // and the null looks would be returned as if found.
    bool alive = !kept.empty();
    // One dead or missing item is enough to have all six looked up again; a set that lacks an item
    // is therefore searched at every call.
    for (const auto& handle : kept) alive = alive && handle.Get() != nullptr;
    if (!alive) {
        looks = LooksOf(collection);
        kept = {looks.Eyes, looks.Mouth, looks.Hairs, looks.WhiteSkin, looks.BlackSkin, looks.Equipments};
    }
    return looks;
}

// Returns a pointer into the list, or null for an empty one. Range leaves out its upper bound, so
// three items give index 0, 1 or 2. The pointer holds only until the list is filled again, so
// callers use it at once.
template <class T>
const T* Pick(const std::vector<T>& items) {
    if (items.empty()) return nullptr;
    return &items[static_cast<std::size_t>(
        Platform::Random::Range(0, static_cast<std::int32_t>(items.size())))];
}

void Show(const AudienceCharacter::Sprite& renderer, const std::string& sprite) {
    if (SpriteRenderer* r = renderer.Get()) r->sprite = sprite;
}

// Switches the whole game object, not just the renderer.
void SetShown(const AudienceCharacter::Sprite& renderer, bool shown) {
    if (SpriteRenderer* r = renderer.Get()) r->GetGameObject()->SetActive(shown);
}

}  // namespace

// The current value serves as the default: a key absent from the JSON leaves the field as it was.
// A value of the wrong type makes the JSON library throw.
void AudienceCharacterEyes::ReadData(const nlohmann::json& data) {
    eyesOpen = data.value("eyesOpen", eyesOpen);
}
void AudienceCharacterMouth::ReadData(const nlohmann::json& data) { mouth = data.value("mouth", mouth); }

// The list is replaced, not extended, so reading the data twice gives no duplicates and an absent
// key leaves it empty. An entry without HideHat keeps the hat visible.
void AudienceCharacterHairs::ReadData(const nlohmann::json& data) {
    hairs.clear();
    for (const auto& hair : data.value("hairs", nlohmann::json::array())) {
        hairs.push_back({hair.value("HairSprite", std::string()), hair.value("HideHat", false)});
    }
}

void AudienceCharacterSkin::ReadData(const nlohmann::json& data) {
    body = data.value("body", body);
    leg = data.value("leg", leg);
    // Unlike body and leg, an absent list empties the field instead of keeping the earlier one.
    heads = data.value("heads", std::vector<std::string>{});
    arms.clear();
    for (const auto& arm : data.value("arms", nlohmann::json::array())) {
        arms.push_back({arm.value("ArmsSprite", std::string()), arm.value("HideFlag", false)});
    }
}

void AudienceCharacterEquipments::ReadData(const nlohmann::json& data) {
    shorts = data.value("shorts", shorts);
    shirts = data.value("shirts", std::vector<std::string>{});
}

void Audience::ReadData(const nlohmann::json& data) {
    StaticBackgroundCharacter = data.value("StaticBackgroundCharacter", StaticBackgroundCharacter);
    AnimatedBackgroundCharacter = data.value("AnimatedBackgroundCharacter", AnimatedBackgroundCharacter);
}

// The statics belong to this function alone, so each gender's cache is checked and renewed
// separately.
AudienceLooks FemaleAudienceCustomizationCollectionStatic::Looks() {
    static std::vector<Platform::Handle<Platform::Asset>> kept;
    static AudienceLooks looks;
    return Cached(ValuesIdentifier, kept, looks);
}

AudienceLooks MaleAudienceCustomizationCollectionStatic::Looks() {
    static std::vector<Platform::Handle<Platform::Asset>> kept;
    static AudienceLooks looks;
    return Cached(ValuesIdentifier, kept, looks);
}

void RegisterAudienceCustomizationTypes() {
    // If a registration throws, the flag stays unset and the next call starts again from the first
    // type.
    static std::once_flag once;
    std::call_once(once, [] {
        using Platform::Assets::DataAssetRegistry;
        DataAssetRegistry::RegisterItemType<AudienceCharacterEyes>(AudienceCharacterEyes::TypeName);
        DataAssetRegistry::RegisterItemType<AudienceCharacterMouth>(AudienceCharacterMouth::TypeName);
        DataAssetRegistry::RegisterItemType<AudienceCharacterHairs>(AudienceCharacterHairs::TypeName);
        DataAssetRegistry::RegisterItemType<AudienceCharacterSkin>(AudienceCharacterSkin::TypeName);
        DataAssetRegistry::RegisterItemType<AudienceCharacterEquipments>(
            AudienceCharacterEquipments::TypeName);
        DataAssetRegistry::RegisterCollectionType<AudienceCustomizationCollection>(
            AudienceCustomizationCollection::TypeName);
        DataAssetRegistry::RegisterItemType<Audience>(Audience::TypeName);
        DataAssetRegistry::RegisterCollectionType<AudienceCollection>(AudienceCollection::TypeName);
    });
}

// Dressing comes before tinting, and the call is virtual, so an animated spectator also restarts
// its animations here. Hat and flag get their colour even when the chosen hair or arm has hidden
// them.
void AudienceCharacter::CustomizeCharacter(Platform::Graphics::Color equipmentColor,
                                           Platform::Graphics::Color ambientColor) {
    UpdateGenderSpecific(Platform::Random::Range(0, 2));
    for (const Sprite* tinted : {&hat, &shirt, &shorts, &shoesLeft, &shoesRight, &flag}) {
        if (SpriteRenderer* r = tinted->Get()) r->color = equipmentColor;
    }
    // Shared: every sprite of that material takes the ambient colour.
    if (SpriteRenderer* r = shirt.Get(); r != nullptr && r->SharedMaterial() != nullptr) {
        r->SharedMaterial()->SetMainColor(ambientColor);
    }
}

// Any index other than 1 gives the female looks.
void AudienceCharacter::UpdateGenderSpecific(int genderIndex) {
    const AudienceLooks looks = genderIndex == 1 ? MaleAudienceCustomizationCollectionStatic::Looks()
                                                 : FemaleAudienceCustomizationCollectionStatic::Looks();
    if (looks.Eyes != nullptr) Show(eyes, looks.Eyes->eyesOpen);
    if (looks.Mouth != nullptr) Show(mouth, looks.Mouth->mouth);
    if (looks.Hairs != nullptr) {
        if (const HairInfo* hairInfo = Pick(looks.Hairs->hairs)) {
            Show(hair, hairInfo->HairSprite);
            // Set in both directions, so a spectator dressed again gets back a hat that its
            // earlier hair had hidden.
            SetShown(hat, !hairInfo->HideHat);
        }
    }
    // An even draw between the two skins, made once so that body, legs, head and arms all match.
    const AudienceCharacterSkin* skin =
        Platform::Random::Range(0, 2) == 0 ? looks.WhiteSkin : looks.BlackSkin;
    if (skin != nullptr) {
        Show(body, skin->body);
        Show(legLeft, skin->leg);
        Show(legRight, skin->leg);
        if (const std::string* headSprite = Pick(skin->heads)) Show(head, *headSprite);
        // The arms are drawn independently and may differ. Only the left one decides about the
        // flag; HideFlag of the right one is not looked at.
        if (const ArmsInfo* left = Pick(skin->arms)) {
            Show(armsLeft, left->ArmsSprite);
            SetShown(flag, !left->HideFlag);
        }
        if (const ArmsInfo* right = Pick(skin->arms)) Show(armsRight, right->ArmsSprite);
    }
    if (looks.Equipments != nullptr) {
        Show(shorts, looks.Equipments->shorts);
        if (const std::string* shirtSprite = Pick(looks.Equipments->shirts)) Show(shirt, *shirtSprite);
    }
}

// The base dressing runs first and does not depend on the animator; without one, the spectator is
// dressed but stays as it was animated.
void AnimatedAudienceCharacter::UpdateGenderSpecific(int genderIndex) {
    AudienceCharacter::UpdateGenderSpecific(genderIndex);
    Platform::Animator* target = animator.Get();
    if (target == nullptr) return;
    const int bodyLayer = target->GetLayerIndex(BodyLayerName);
    const int faceLayer = target->GetLayerIndex(genderIndex == 1 ? MaleFaceLayerName : FemaleFaceLayerName);
    for (const auto& [layer, prefix] :
         {std::pair{bodyLayer, BodyStatePrefix}, std::pair{faceLayer, FaceStatePrefix}}) {
        // A negative index stands for a layer the animator lacks; the other layer is still played.
        if (layer < 0) continue;
        // One less than the layer's current clip count is the number of variants. Five clips give
        // 4, and Range(1, 5) picks 1 to 4, so the body may play "BodyAnim3". With one clip or none
        // the variant is 1.
        const int count = target->GetCurrentAnimatorClipInfoCount(layer) - 1;
        const int variant = count <= 0 ? 1 : Platform::Random::Range(1, count + 1);
        target->Play(std::string(prefix) + std::to_string(variant), layer, Platform::Random::Value());
    }
}

}  // namespace Corvalis::Match
