/*
 * Keeps the game's products by name and loads their pictures on request. ReadData fills a
 * product's sprite references, and an enabled CorvaProducts collection adds its items to one
 * shared map that GetItem and Values read. LoadProductSprite does not wait, so a picture whose
 * load is unfinished within the call comes back as null. RegisterProductDataAssetTypes ties the
 * type names to these classes and belongs before any product asset is read.
 */
#include "commerce/promo/CorvaProducts.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "characters/CharacterData.h"
#include "characters/CharacterManager.h"
#include "characters/RegistryMap.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/DataAssetReading.h"
#include "platform/log/Log.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"

namespace Corvalis::Commerce {

namespace {

using Orvex::AddressedAssets::ZQAddressedAssets;

// Built on first use, so it does not depend on the initialization order of other globals. Products
// enter as plain pointers and must outlive their entries.
Characters::RegistryMap<CorvaProduct>& nameToProduct() {
    static Characters::RegistryMap<CorvaProduct> map;
    return map;
}

// Names a picture for the log: key "shop" with sprite "coin" reads shop[coin], and a key alone
// stays as it is.
std::string Describe(const AtlasedSpriteReference& reference) {
    return reference.SubObjectName.empty() ? reference.AssetKey
                                           : reference.AssetKey + "[" + reference.SubObjectName + "]";
}

// Takes the result of a load that must have completed within the call, and
// releases the handle whatever happened.
template <class T>
std::shared_ptr<T> TakeCompleted(Platform::Assets::AsyncOperationHandle<std::shared_ptr<T>> load,
                                 const AtlasedSpriteReference& reference) {
    // The result of an unfinished load must not be read. Nothing is remembered about the attempt,
    // so a later call starts a new load and may then get the picture.
    if (!load.IsDone()) {
        ZQAddressedAssets::Release(load);
        Platform::Log::Warning("[CorvaProduct] The picture " + Describe(reference) +
                               " is not loaded yet; no picture is shown.");
        return nullptr;
    }
    std::shared_ptr<T> result;
    if (load.Status() == Platform::Assets::AsyncOperationStatus::Succeeded) {
        // The shared pointer is copied before the release below, so the asset stays alive through
        // result once the handle is gone.
        result = load.Result();
    } else {
        Platform::Log::Warning("[CorvaProduct] The picture " + Describe(reference) + " did not load: " +
                               Platform::Log::DescribeException(load.OperationException()));
    }
    ZQAddressedAssets::Release(load);
    return result;
}

}  // namespace

// Accepts two forms: the text "coin" is the key of a whole asset, and {"key": "shop", "sprite":
// "coin"} names one sprite inside an atlas. A missing or null member leaves out as it was; a
// number, a boolean or an array throws.
void ReadSpriteReference(const nlohmann::json& data, const char* member, AtlasedSpriteReference& out) {
    auto it = data.find(member);
    if (it == data.end() || it->is_null()) return;
    if (it->is_string()) {
        out = AtlasedSpriteReference{it->get<std::string>(), {}};
        return;
    }
    if (it->is_object()) {
        // Filled apart and moved at the end, so a throw while reading leaves out unchanged and a
        // member absent from the object does not keep its old value.
        AtlasedSpriteReference reference;
        Platform::Assets::ReadMember(*it, "key", reference.AssetKey);
        Platform::Assets::ReadMember(*it, "sprite", reference.SubObjectName);
        out = std::move(reference);
        return;
    }
    throw std::invalid_argument(std::string("the sprite reference ") + member +
                                " is neither a key nor an object");
}

// ---- products ---------------------------------------------------------------------

CorvaProduct::~CorvaProduct() = default;

Platform::SpritePtr CorvaProduct::SingleProductSprite() const {
    return LoadProductSprite(singleProductAssetReference);
}

Platform::SpritePtr CorvaProduct::LoadProductSprite(const AtlasedSpriteReference& reference) {
    // A product without this picture is normal, so no load is tried and no warning is logged.
    if (!reference.IsSet()) return nullptr;
    // The sub-object name picks the asset type to request: without one the key is loaded as a
    // single sprite, with one as an atlas.
    if (reference.SubObjectName.empty()) {
        auto sprite = TakeCompleted(
            ZQAddressedAssets::LoadAssetAsync<Platform::Assets::SpriteAsset>(reference.AssetKey), reference);
        return sprite != nullptr ? sprite->Sprite() : nullptr;
    }
    auto atlas = TakeCompleted(
        ZQAddressedAssets::LoadAssetAsync<Platform::Assets::SpriteAtlasAsset>(reference.AssetKey), reference);
    // The atlas asset can be missing, or present without an atlas in it; either way there is
    // nothing to search.
    if (atlas == nullptr || atlas->Atlas() == nullptr) return nullptr;
    return atlas->Atlas()->GetSprite(reference.SubObjectName);
}

void CorvaProduct::ReadData(const nlohmann::json& data) {
    ReadSpriteReference(data, "singleProductAssetReference", singleProductAssetReference);
}

Platform::SpritePtr EquipmentProduct::MaleProductSprite() const {
    return LoadProductSprite(MaleAtlasedSpriteAssetReference());
}

Platform::SpritePtr EquipmentProduct::FemaleProductSprite() const {
    return LoadProductSprite(FemaleAtlasedSpriteAssetReference());
}

Platform::SpritePtr EquipmentProduct::SingleProductSprite() const {
    // The selection is read at each call, so the picture follows a change of character. With no
    // character selected, or any gender other than Male, the female picture is used.
    const CharacterData* selected = Characters::CharacterHandler::GetSelectedCharacter();
    if (selected != nullptr && selected->Gender() == Characters::CharacterGender::Male)
        return MaleProductSprite();
    return FemaleProductSprite();
}

void EquipmentProduct::ReadData(const nlohmann::json& data) {
    // The base reads its own reference first; a malformed one throws and the two below stay
    // unread.
    CorvaProduct::ReadData(data);
    ReadSpriteReference(data, "MaleAtlasedSpriteAssetReference", maleReference);
    ReadSpriteReference(data, "FemaleAtlasedSpriteAssetReference", femaleReference);
}

Platform::SpritePtr GachaProduct::SingleProductSprite() const {
    // The product's identifier doubles as the pack's, and the picture comes from the pack's visual
    // instead of the product's own sprite reference.
    const Orvex::Gacha::GachaPack* pack = Orvex::Gacha::GachaPacks::GetGachaPackFromID(ProductId());
    if (pack == nullptr) return nullptr;
    const Orvex::Gacha::GachaPackVisual* visual = pack->GetGachaPackVisual();
    return visual != nullptr ? visual->PackSprite() : nullptr;
}

Platform::SpritePtr StackProduct::StackProductSprite() const {
    // Separate from SingleProductSprite, which this class inherits, so a product may have one
    // picture and lack the other.
    return LoadProductSprite(stackProductAssetReference);
}

void StackProduct::ReadData(const nlohmann::json& data) {
    CorvaProduct::ReadData(data);
    ReadSpriteReference(data, "stackProductAssetReference", stackProductAssetReference);
}

// ---- the registry -----------------------------------------------------------------

bool CorvaProducts::Load(const std::string& identifier) {
    // Tells only whether the collection was found; the map entries are made in Initialize, which
    // OnEnable calls.
    return Platform::Assets::DataAssetRegistry::FindCollection<CorvaProducts>(identifier) != nullptr;
}

// CorvaProductCatalogue takes a null from here as its sign that a product does not exist.
CorvaProduct* CorvaProducts::GetItem(const std::string& name) { return nameToProduct().Find(name); }

std::vector<CorvaProduct*> CorvaProducts::Values() { return nameToProduct().Values(); }

void CorvaProducts::Initialize() {
    // Nothing is cleared first, so the items of several collections add up in the one map.
    for (CorvaProduct* product : ItemsOf<CorvaProduct>()) nameToProduct().Add(product->Name(), product);
}

void CorvaProducts::OnEnable() { Initialize(); }

// The map lasts as long as the process, so without this one test would see the products of
// another.
void CorvaProducts::ResetForTests() { nameToProduct().entries.clear(); }

void RegisterProductDataAssetTypes() {
    static std::once_flag once;
    // Repeated or simultaneous calls register once. If a registration throws, the flag stays unset
    // and the next call runs the whole list again.
    std::call_once(once, [] {
        using Platform::Assets::DataAssetRegistry;
        // Each class is registered under its own TypeName; a new product class needs its own line
        // here.
        DataAssetRegistry::RegisterItemType<CorvaProduct>(CorvaProduct::TypeName);
        DataAssetRegistry::RegisterItemType<EquipmentProduct>(EquipmentProduct::TypeName);
        DataAssetRegistry::RegisterItemType<GachaProduct>(GachaProduct::TypeName);
        DataAssetRegistry::RegisterItemType<StackProduct>(StackProduct::TypeName);
        DataAssetRegistry::RegisterCollectionType<CorvaProducts>(CorvaProducts::TypeName);
    });
}

}  // namespace Corvalis::Commerce
