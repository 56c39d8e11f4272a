/*
 * Answers queries about characters and equipment: which are selected, visible, unlocked or belong
 * to a tier. Character queries pass a predicate to GetAllCharacters and tab queries for equipment
 * pass one to GetAllEquipmentsForTab, while the rarity overloads narrow those results through
 * KeepRarities. The tab id decides which of the two registries is walked. Lists are new vectors of
 * pointers in registry order, and the items stay owned elsewhere.
 */
#include "characters/CharacterManager.h"

#include "characters/CharacterServices.h"
#include "characters/CorvaAvatar.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Characters {

namespace {

// Walking the items in the outer loop keeps their order, and the break adds an item once even if
// the rarity list names its rarity twice. An empty rarity list keeps nothing; it does not mean "no
// filter".
template <class Item>
std::vector<Item*> KeepRarities(const std::vector<Item*>& items,
                                const std::vector<CharacterRarity*>& rarities) {
    std::vector<Item*> kept;
    for (Item* item : items) {
        for (CharacterRarity* rarity : rarities) {
            if (item->IsRarityEqualsTo(rarity)) {
                kept.push_back(item);
                break;
            }
        }
    }
    return kept;
}

}  // namespace

// ---- characters -------------------------------------------------------------------

CharacterData* CharacterHandler::GetSelectedCharacter() {
    // When the setting names no registered character, this falls back to the first one, yet that
    // character's IsSelected still returns false because it compares its id with the setting
    // itself.
    return Characters::GetCharacterFromID(
        CharacterServices::GetUserSettings().GetUserSetting("character_id"));
}

std::vector<CharacterData*> CharacterHandler::GetAllCharacters(const CharacterSearchFilter& filter) {
    std::vector<CharacterData*> result;
    for (CharacterData* character : Characters::Values()) {
        // An empty filter accepts every character. It is tested first because calling an empty
        // std::function throws.
        if (!filter || filter(*character)) result.push_back(character);
    }
    return result;
}

std::vector<CharacterData*> CharacterHandler::GetAllVisibleCharacters() {
    return GetAllCharacters(IsCharacterVisible);
}

bool CharacterHandler::IsCharacterVisible(CharacterData& characterData) {
    return !characterData.IsHiddenOnUI();
}

bool CharacterHandler::IsCharacterPremium(CharacterData& characterData) { return characterData.IsPremium(); }

bool CharacterHandler::IsCharacterFromTier(CharacterData& characterData, const std::string& targetTier) {
    return characterData.UnlockTier() == targetTier;
}

std::vector<CharacterData*> CharacterHandler::GetCharactersByTier(const std::string& targetTier,
                                                                  bool includePremium) {
    // Capturing by reference works because GetAllCharacters runs the filter before it returns and
    // does not keep it. With includePremium true the list holds premium and ordinary characters
    // alike, not premium ones alone.
    return GetAllCharacters([&](CharacterData& character) {
        return IsCharacterFromTier(character, targetTier) && (includePremium || !character.IsPremium());
    });
}

std::vector<CharacterData*> CharacterHandler::GetCharactersByTier(
    const std::string& targetTier, bool includePremium, const std::vector<CharacterRarity*>& targetRarities) {
    return KeepRarities(GetCharactersByTier(targetTier, includePremium), targetRarities);
}

// ---- the collection ---------------------------------------------------------------

std::shared_ptr<CorvaAvatar> CharacterManager::GetSelectedCharacterAvatar() const {
    return std::make_shared<CorvaAvatar>(GetSelectedCharacter(), GetSelectedEquipments());
}

// A tab with no selected piece adds no entry, so a position in the result does not tell the tab;
// ask the piece or use GetSelectedEquipment.
std::vector<Equipment*> CharacterManager::GetSelectedEquipments() const {
    std::vector<Equipment*> result;
    for (Equipment* piece : Equipments::Values()) {
        if (piece->IsSelected()) result.push_back(piece);
    }
    return result;
}

// Returns the first match in registry order, or null when the tab has no selected piece; no
// default is substituted.
Equipment* CharacterManager::GetSelectedEquipment(TabID tabID) const {
    for (Equipment* piece : Equipments::Values()) {
        if (piece->GetTabID() == tabID && piece->IsSelected()) return piece;
    }
    return nullptr;
}

// Characters live in a registry of their own, so their tab returns early with all of them. The
// other tabs filter the equipment registry, and a tab without pieces gives an empty list.
std::vector<IAvatarItem*> CharacterManager::GetAllItemsForTab(TabID tabID) const {
    std::vector<IAvatarItem*> result;
    if (tabID == TabID::Characters) {
        for (CharacterData* character : Characters::Values()) result.push_back(character);
        return result;
    }
    for (Equipment* piece : Equipments::Values()) {
        if (piece->GetTabID() == tabID) result.push_back(piece);
    }
    return result;
}

std::vector<Equipment*> CharacterManager::GetAllEquipmentsForTab(TabID tabID,
                                                                 const EquipmentSearchFilter& filter) const {
    std::vector<Equipment*> result;
    for (Equipment* piece : Equipments::Values()) {
        // The tab is compared first, so the filter only ever sees pieces of the requested tab.
        if (piece->GetTabID() == tabID && (!filter || filter(*piece))) result.push_back(piece);
    }
    return result;
}

std::vector<Equipment*> CharacterManager::GetVisibleEquipmentsForTab(TabID tabID) const {
    return GetAllEquipmentsForTab(tabID, IsEquipmentVisible);
}

bool CharacterManager::IsEquipmentVisible(Equipment& equipment) { return !equipment.IsHiddenOnUI(); }
bool CharacterManager::IsEquipmentPremium(Equipment& equipment) { return equipment.IsPremium(); }
bool CharacterManager::IsEquipmentFromTier(Equipment& equipment, const std::string& tier) {
    return equipment.UnlockTier() == tier;
}

std::vector<Equipment*> CharacterManager::GetEquipmentsByTier(TabID tabID, const std::string& targetTier,
                                                              bool includePremium) const {
    return GetAllEquipmentsForTab(tabID, [&](Equipment& piece) {
        return IsEquipmentFromTier(piece, targetTier) && (includePremium || !piece.IsPremium());
    });
}

std::vector<Equipment*> CharacterManager::GetEquipmentsByTier(
    TabID tabID, const std::string& targetTier, bool includePremium,
    const std::vector<CharacterRarity*>& targetRarities) const {
    // The tab, tier and premium conditions apply first, then the rarities, so a piece must pass
    // all four.
    return KeepRarities(GetEquipmentsByTier(tabID, targetTier, includePremium), targetRarities);
}

// The result has one entry per requested tab, so a repeated tab repeats its piece. Jersey then
// Shoes gives two entries in that order; adding Characters throws, and the caller gets no partial
// list.
std::vector<Equipment*> CharacterManager::GetDefaultEquipmentForTabs(const std::vector<TabID>& tabIDs) const {
    std::vector<Equipment*> result;
    for (TabID tab : tabIDs) {
        const char* id = nullptr;
        switch (tab) {
            case TabID::Jersey:
                id = Equipment::DefaultJerseyId;
                break;
            case TabID::Wrists:
                id = Equipment::DefaultWristId;
                break;
            case TabID::Shoes:
                id = Equipment::DefaultShoesId;
                break;
            case TabID::Shorts:
                id = Equipment::DefaultShortsId;
                break;
            case TabID::RacketFrame:
                id = Equipment::DefaultRacketId;
                break;
            case TabID::Characters:
                break;
        }
        // The id is still null for Characters and for a value outside the enumerators, so this one
        // test catches both.
        if (id == nullptr)
            throw Platform::ArgumentException("Default equipment for tab: " + ToName(tab) + " not found");
        result.push_back(Equipments::GetEquipmentFromID(id));
    }
    return result;
}

// For the character tab an unknown id yields the first registered character, not null. Use
// GetCollectionItemOrNull when the caller must notice a missing character.
IAvatarItem* CharacterManager::GetCollectionItem(TabID tabId, const std::string& itemId) const {
    if (tabId == TabID::Characters) return Characters::GetCharacterFromID(itemId);
    return Equipments::GetEquipmentFromID(itemId);
}

// No tab is needed because both registries are searched. Characters come first, so an id present
// in both resolves to the character.
IAvatarItem* CharacterManager::GetCollectionItemOrNull(const std::string& productId) const {
    if (CharacterData* character = Characters::GetCharacterFromIdOrNull(productId)) return character;
    return Equipments::GetEquipmentFromIdOrNull(productId);
}

// Works for the character tab too, since GetAllItemsForTab covers both registries. A character
// counts as locked at level 0, so it appears here from level 1.
std::vector<IAvatarItem*> CharacterManager::GetAllEquipableItems(TabID tabId) const {
    std::vector<IAvatarItem*> result;
    for (IAvatarItem* item : GetAllItemsForTab(tabId)) {
        if (!item->IsLocked()) result.push_back(item);
    }
    return result;
}

std::vector<IAvatarItem*> CharacterManager::GetAllReadyToUnlockItems(TabID tabId) const {
    std::vector<IAvatarItem*> result;
    for (IAvatarItem* item : GetAllItemsForTab(tabId)) {
        // Asks CanUnlock instead of testing IsLocked, so a locked item that cannot be unlocked yet
        // is left out.
        if (item->CanUnlock()) result.push_back(item);
    }
    return result;
}

std::string CharacterManager::ConvertTabIDToDataKey(TabID tabID) {
    switch (tabID) {
        case TabID::Characters:
            // Must stay the same key that GetSelectedCharacter and CharacterData::IsSelected read,
            // or a selection saved under this key would not be found by them.
            return "character_id";
        case TabID::Jersey:
            return "jersey_id";
        case TabID::Wrists:
            return "wrists_id";
        case TabID::Shoes:
            return "shoes_id";
        case TabID::Shorts:
            return "shorts_id";
        case TabID::RacketFrame:
            return "racket_frame_id";
    }
    // The switch returns for each tab it lists, so only a value cast from outside the enumerators
    // gets here.
    throw Platform::ArgumentException("Data key not found");
}

}  // namespace Corvalis::Characters
