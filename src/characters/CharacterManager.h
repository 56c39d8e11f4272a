#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterData.h"
#include "characters/Equipment.h"
#include "core/runtime/Singleton.h"

namespace Corvalis::Characters {

class CorvaAvatar;

// The character questions of the collection. Every list walks the registry
// once in registration order and reads the wallet, tables and settings now.
class CharacterHandler {
public:
    using CharacterSearchFilter = std::function<bool(CharacterData&)>;

    // The character of the setting "character_id"; the first registered one
    // when the setting names none.
    [[nodiscard]] static CharacterData* GetSelectedCharacter();
    [[nodiscard]] static std::vector<CharacterData*> GetAllCharacters(
        const CharacterSearchFilter& filter = {});
    [[nodiscard]] static std::vector<CharacterData*> GetAllVisibleCharacters();
    [[nodiscard]] static bool IsCharacterVisible(CharacterData& characterData);
    [[nodiscard]] static bool IsCharacterPremium(CharacterData& characterData);
    [[nodiscard]] static bool IsCharacterFromTier(CharacterData& characterData,
                                                  const std::string& targetTier);
    [[nodiscard]] static std::vector<CharacterData*> GetCharactersByTier(const std::string& targetTier,
                                                                         bool includePremium);
    [[nodiscard]] static std::vector<CharacterData*> GetCharactersByTier(
        const std::string& targetTier, bool includePremium,
        const std::vector<CharacterRarity*>& targetRarities);
};

// The collection as a whole: selection, tab lists, lookups and defaults.
class CharacterManager : public Orvex::Core::Singleton<CharacterManager> {
public:
    using EquipmentSearchFilter = std::function<bool(Equipment&)>;

    CharacterHandler Handler;

    [[nodiscard]] CharacterData* GetSelectedCharacter() const {
        return CharacterHandler::GetSelectedCharacter();
    }
    // A new avatar of the selected character and pieces.
    [[nodiscard]] std::shared_ptr<CorvaAvatar> GetSelectedCharacterAvatar() const;
    // Every registered piece that is selected: at most one per tab.
    [[nodiscard]] std::vector<Equipment*> GetSelectedEquipments() const;
    [[nodiscard]] Equipment* GetSelectedEquipment(TabID tabID) const;
    [[nodiscard]] std::vector<IAvatarItem*> GetAllItemsForTab(TabID tabID) const;
    [[nodiscard]] std::vector<Equipment*> GetAllEquipmentsForTab(
        TabID tabID, const EquipmentSearchFilter& filter = {}) const;
    [[nodiscard]] std::vector<Equipment*> GetVisibleEquipmentsForTab(TabID tabID) const;
    [[nodiscard]] static bool IsEquipmentVisible(Equipment& equipment);
    [[nodiscard]] static bool IsEquipmentPremium(Equipment& equipment);
    [[nodiscard]] static bool IsEquipmentFromTier(Equipment& equipment, const std::string& tier);
    [[nodiscard]] std::vector<Equipment*> GetEquipmentsByTier(TabID tabID, const std::string& targetTier,
                                                              bool includePremium) const;
    [[nodiscard]] std::vector<Equipment*> GetEquipmentsByTier(
        TabID tabID, const std::string& targetTier, bool includePremium,
        const std::vector<CharacterRarity*>& targetRarities) const;
    // The registered piece of each tab's default id, in the tabs' order; a tab
    // without a default raises Platform::ArgumentException
    // "Default equipment for tab: <name> not found".
    [[nodiscard]] std::vector<Equipment*> GetDefaultEquipmentForTabs(const std::vector<TabID>& tabIDs) const;
    [[nodiscard]] IAvatarItem* GetCollectionItem(TabID tabId, const std::string& itemId) const;
    [[nodiscard]] IAvatarItem* GetCollectionItemOrNull(const std::string& productId) const;
    [[nodiscard]] std::vector<IAvatarItem*> GetAllEquipableItems(TabID tabId) const;
    [[nodiscard]] std::vector<IAvatarItem*> GetAllReadyToUnlockItems(TabID tabId) const;
    // The tab's selection key; a value outside 0 to 5 raises
    // Platform::ArgumentException "Data key not found".
    [[nodiscard]] static std::string ConvertTabIDToDataKey(TabID tabID);
};

}  // namespace Corvalis::Characters
