/*
 * Fills rarity, reward card, stat and body items from their JSON data and finds loaded items again
 * in two ways. The fixed accessors go by collection and item identifier, through a static
 * FixedDataAsset each; GetItem goes by asset name, through a NameLookup built from what Values
 * returns. The two lookups are shared and have no lock, so calls to GetItem and ResetForTests must
 * stay on one thread.
 */
#include "characters/CollectionCatalogues.h"

#include <nlohmann/json.hpp>

#include "platform/assets/DataAssetReading.h"

namespace Corvalis::Characters {

namespace {

using Platform::Assets::DataAssetRegistry;
using Platform::Assets::FixedDataAsset;

using Platform::Assets::ReadMember;

// An absent member leaves `out` as it was, which for a newly made item is the opaque black of
// Color's defaults. A member that is present must be an array of exactly four numbers: [1, 0, 0]
// throws invalid_argument, and a null or a string makes the JSON conversion throw.
void ReadColor(const nlohmann::json& data, const char* name, Color& out) {
    auto it = data.find(name);
    if (it == data.end()) return;
    const auto channels = it->get<std::vector<float>>();
    if (channels.size() != 4) throw std::invalid_argument(std::string(name) + " is not four channels");
    out = Color{channels[0], channels[1], channels[2], channels[3]};
}

// The first-name-wins map of one collection, built on first use and kept
// while that collection lives.
template <class Collection, class Item>
class NameLookup {
public:
    Item* Find(const std::string& name) {
        // The map is rebuilt when the collection it came from is gone. While no collection is
        // found, builtFrom stays null and each Find tries again, so a lookup made too early does
        // not fix an empty map for good.
        if (!hasInitialized || builtFrom.Get() == nullptr) {
            hasInitialized = true;
            // Entries of a collection that has gone must be dropped first, or try_emplace would
            // keep them in place of the new items of the same name.
            nameToItem.clear();
            Collection* collection = Collection::Values();
            builtFrom = Platform::Handle<Collection>(collection);
            if (collection != nullptr) {
                for (Item* item : collection->template ItemsOf<Item>())
                    nameToItem.try_emplace(item->Name(), item);
            }
        }
        auto it = nameToItem.find(name);
        // The map holds handles and not raw pointers, so an entry whose item has since been
        // destroyed reads as null, the same answer as for an unknown name.
        return it == nameToItem.end() ? nullptr : it->second.Get();
    }
    void Reset() {
        // Makes the next Find rebuild the map even if the same collection is still loaded, for
        // instance after its items have changed.
        hasInitialized = false;
        nameToItem.clear();
        builtFrom = {};
    }

private:
    bool hasInitialized = false;
    Platform::Handle<Collection> builtFrom;
    std::map<std::string, Platform::Handle<Item>> nameToItem;
};

NameLookup<CharacterRarities, CharacterRarity>& nameToCharacterRarity() {
    static NameLookup<CharacterRarities, CharacterRarity> lookup;
    return lookup;
}
NameLookup<RewardCardRarities, RewardCardRarity>& nameToLevelUpRarity() {
    static NameLookup<RewardCardRarities, RewardCardRarity> lookup;
    return lookup;
}

}  // namespace

// Defines one static accessor. The name is pasted into the constant's name, so Rare reads
// RareIdentifier, and a new accessor needs a matching constant in its class. The FixedDataAsset is
// a static of that accessor and is asked again with Get on each call.
#define CORVA_FIXED_ITEM(Type, Collection, Accessor)                                              \
    Type* Type::Accessor() {                                                                      \
        static FixedDataAsset<Type> item(Collection::CollectionIdentifier, Accessor##Identifier); \
        return item.Get();                                                                        \
    }

CORVA_FIXED_ITEM(CharacterRarity, CharacterRarities, Common)
CORVA_FIXED_ITEM(CharacterRarity, CharacterRarities, Rare)
CORVA_FIXED_ITEM(CharacterRarity, CharacterRarities, Epic)
CORVA_FIXED_ITEM(CharacterRarity, CharacterRarities, Legendary)
CORVA_FIXED_ITEM(RewardCardRarity, RewardCardRarities, Common)
CORVA_FIXED_ITEM(RewardCardRarity, RewardCardRarities, Rare)
CORVA_FIXED_ITEM(RewardCardRarity, RewardCardRarities, Epic)
CORVA_FIXED_ITEM(RewardCardRarity, RewardCardRarities, Legendary)
CORVA_FIXED_ITEM(CharacterStats, CharactersStatsCollection, SpeedStats)
CORVA_FIXED_ITEM(CharacterStats, CharactersStatsCollection, JumpStats)
CORVA_FIXED_ITEM(CharacterStats, CharactersStatsCollection, ForceStats)
CORVA_FIXED_ITEM(CharacterStats, CharactersStatsCollection, SkillStats)
CORVA_FIXED_ITEM(CharacterStats, CharactersStatsCollection, StaminaStats)

#undef CORVA_FIXED_ITEM

void CharacterRarity::ReadData(const nlohmann::json& data) {
    // The member names are the keys of the authored data and are matched as text, so renaming a
    // field here must not change its string.
    ReadMember(data, "CrowdinKey", CrowdinKey);
    ReadMember(data, "IconBackground", IconBackground);
    ReadMember(data, "IconBackgroundLarge", IconBackgroundLarge);
    ReadColor(data, "NameTagBackgroundColor", NameTagBackgroundColor);
    ReadColor(data, "NameTagBackgroundDarkColor", NameTagBackgroundDarkColor);
    ReadColor(data, "BottomInfoContainerColor", BottomInfoContainerColor);
    ReadColor(data, "RarityFontColor", RarityFontColor);
}

void RewardCardRarity::ReadData(const nlohmann::json& data) {
    ReadMember(data, "CardBackground", CardBackground);
    ReadMember(data, "CardBottom", CardBottom);
}

void CharacterStats::ReadData(const nlohmann::json& data) {
    ReadMember(data, "DisplayNameKey", DisplayNameKey);
    ReadMember(data, "Icon", Icon);
}

void Body::ReadData(const nlohmann::json& data) {
    ReadMember(data, "NeckID", NeckID);
    ReadMember(data, "LeftArmID", LeftArmID);
    ReadMember(data, "RightArmID", RightArmID);
    ReadMember(data, "LeftForeArmID", LeftForeArmID);
    ReadMember(data, "RightForeArmID", RightForeArmID);
    ReadMember(data, "LeftHandOpenedID", LeftHandOpenedID);
    ReadMember(data, "LeftHandClosedID", LeftHandClosedID);
    ReadMember(data, "RightHandOpenedID", RightHandOpenedID);
    ReadMember(data, "RightHandClosedID", RightHandClosedID);
    ReadMember(data, "LeftUpperLegID", LeftUpperLegID);
    ReadMember(data, "RightUpperLegID", RightUpperLegID);
    ReadMember(data, "LeftLowerLegID", LeftLowerLegID);
    ReadMember(data, "RightLowerLegID", RightLowerLegID);
}

CharacterRarities* CharacterRarities::Values() {
    // The result is null when the registry has no such collection, and the callers here and in the
    // header test for that.
    return DataAssetRegistry::FindCollection<CharacterRarities>(CollectionIdentifier);
}
CharacterRarity* CharacterRarities::GetItem(const std::string& name) {
    return nameToCharacterRarity().Find(name);
}
void CharacterRarities::ResetForTests() { nameToCharacterRarity().Reset(); }

RewardCardRarities* RewardCardRarities::Values() {
    return DataAssetRegistry::FindCollection<RewardCardRarities>(CollectionIdentifier);
}
RewardCardRarity* RewardCardRarities::GetItem(const std::string& name) {
    return nameToLevelUpRarity().Find(name);
}
void RewardCardRarities::ResetForTests() { nameToLevelUpRarity().Reset(); }

CharactersStatsCollection* CharactersStatsCollection::Values() {
    return DataAssetRegistry::FindCollection<CharactersStatsCollection>(CollectionIdentifier);
}

}  // namespace Corvalis::Characters
