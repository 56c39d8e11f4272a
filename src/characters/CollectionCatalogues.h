/*
 * Declares the rarity, reward card, stat and body items that are filled from JSON, and the
 * collections that hold them. An item is reached by fixed identifier through its static accessors,
 * by asset name through GetItem for the two kinds of rarity, or through an indirect reference that
 * stores identifiers. Values asks the registry on each call, so a collection has to be loaded
 * before its items can be found; until then Values gives null and GetValues an empty list.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Object.h"

namespace Corvalis::Characters {

// An RGBA colour, each channel 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    // Alpha starts at 1, so a colour that the data leaves out draws as opaque black and not as
    // something invisible.
    float a = 1;
};

// A rarity of characters, equipment and abilities. Configuration names a
// rarity by the item's asset name ("Common", "Rare", "Epic", "Legendary").
// Sprites are asset-addressing keys. Data:
// {"CrowdinKey": "...", "IconBackground": "...", "IconBackgroundLarge": "...",
//  "NameTagBackgroundColor": [r, g, b, a], "NameTagBackgroundDarkColor": [...],
//  "BottomInfoContainerColor": [...], "RarityFontColor": [...]}.
class CharacterRarity final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "CharacterRarity";
    // These identifiers tie the accessors to authored assets. Each must match the identifier of
    // its item in the CharacterRarities collection; a changed one breaks the accessor at run time,
    // not at compile time.
    static constexpr const char* CommonIdentifier = "857cf5708c41b422eae0bdd2b52fc1f4";
    static constexpr const char* RareIdentifier = "8c4d80ea38eca4977b124fa8ca17e09f";
    static constexpr const char* EpicIdentifier = "6f4dde7fbcd0444f5b66574e129c17c8";
    static constexpr const char* LegendaryIdentifier = "1d879f01235a5478bb1c574cf0a0768b";

    // Found by identifier, so these keep working when an asset is renamed, while GetItem, which
    // goes by name, does not. Test the result for null when the collection may not be loaded.
    [[nodiscard]] static CharacterRarity* Common();
    [[nodiscard]] static CharacterRarity* Rare();
    [[nodiscard]] static CharacterRarity* Epic();
    [[nodiscard]] static CharacterRarity* Legendary();

    std::string CrowdinKey;
    std::string IconBackground;
    std::string IconBackgroundLarge;
    // ReadData leaves a colour at its default when the data has no such member, and throws when
    // the member does not have four channels.
    Color NameTagBackgroundColor;
    Color NameTagBackgroundDarkColor;
    Color BottomInfoContainerColor;
    Color RarityFontColor;

    void ReadData(const nlohmann::json& data) override;
};

// The sprites of a reward card of that rarity: {"CardBackground": "...", "CardBottom": "..."}.
class RewardCardRarity final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "RewardCardRarity";
    // The names repeat those of CharacterRarity, but the identifiers belong to items of
    // RewardCardRarities, so the two sets can't be exchanged.
    static constexpr const char* CommonIdentifier = "be82112a2ad694d7c98188382693b870";
    static constexpr const char* RareIdentifier = "382113da0ee0e4d2eae8aaca7063b881";
    static constexpr const char* EpicIdentifier = "2c7414773d6b14687a6a1355b5ad6f9d";
    static constexpr const char* LegendaryIdentifier = "10a894d701a7f45b9b7f86b3291f201e";

    // Returns the reward card item and not the CharacterRarity of the same name; to get from one
    // to the other, pass the item's name to the other collection's GetItem.
    [[nodiscard]] static RewardCardRarity* Common();
    [[nodiscard]] static RewardCardRarity* Rare();
    [[nodiscard]] static RewardCardRarity* Epic();
    [[nodiscard]] static RewardCardRarity* Legendary();

    std::string CardBackground;
    std::string CardBottom;

    void ReadData(const nlohmann::json& data) override;
};

// One stat kind as the menus name and draw it: {"DisplayNameKey": "...", "Icon": "..."}.
class CharacterStats final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "CharacterStats";
    // Each constant's name is its accessor's name plus "Identifier", because the macro that
    // defines the accessors builds the one from the other.
    static constexpr const char* SpeedStatsIdentifier = "d35e0651508ff4ba981c39e6a9b2f6ef";
    static constexpr const char* JumpStatsIdentifier = "ea74d91db38db4a068358114ef80188e";
    static constexpr const char* ForceStatsIdentifier = "4536c0a3e3e5a41b6b99038a930b9d00";
    static constexpr const char* SkillStatsIdentifier = "222d75f05b86d474288ea69601b294f8";
    static constexpr const char* StaminaStatsIdentifier = "d0d6742db65784264997365fe46f78d8";

    // Null when the item can't be found; CharactersStatsEnvironment relies on this to answer with
    // an empty name key and a null icon.
    [[nodiscard]] static CharacterStats* SpeedStats();
    [[nodiscard]] static CharacterStats* JumpStats();
    [[nodiscard]] static CharacterStats* ForceStats();
    [[nodiscard]] static CharacterStats* SkillStats();
    [[nodiscard]] static CharacterStats* StaminaStats();

    std::string DisplayNameKey;
    std::string Icon;

    void ReadData(const nlohmann::json& data) override;
};

// The model part ids of one body; authored data that no game code reads.
class Body final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "Body";

    // Each member is read from a data member of exactly the same name, so the spelling here and in
    // the data must agree.
    std::string NeckID, LeftArmID, RightArmID, LeftForeArmID, RightForeArmID, LeftHandOpenedID,
        LeftHandClosedID, RightHandOpenedID, RightHandClosedID, LeftUpperLegID, RightUpperLegID,
        LeftLowerLegID, RightLowerLegID;

    void ReadData(const nlohmann::json& data) override;
};

// The rarities, with a lookup by asset name. The name map is built by the
// first GetItem (first item of a name wins) and kept while its collection
// lives; ResetForTests forgets it.
class CharacterRarities final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "CharacterRarities";
    static constexpr const char* CollectionIdentifier = "28a9de91e1dba44999f16b7b5c9c55ae";
    [[nodiscard]] static CharacterRarities* Values();
    // Hides the null of a collection that isn't loaded: the caller gets an empty vector and can
    // loop without a test. The pointers are borrowed from the collection and must not be deleted.
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues() {
        CharacterRarities* values = Values();
        return values != nullptr ? values->ItemsOf<T>() : std::vector<T*>{};
    }
    // Exact, case-sensitive; null when none.
    [[nodiscard]] static CharacterRarity* GetItem(const std::string& name);
    // Clears only the name map. The collection and its items stay loaded, and the next GetItem
    // builds the map again.
    static void ResetForTests();
};

// Works like CharacterRarities but with a name map of its own, so resetting one leaves the other
// as it is.
class RewardCardRarities final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "RewardCardRarities";
    static constexpr const char* CollectionIdentifier = "c59a29b521efe404bb4e3ca25368eaea";
    [[nodiscard]] static RewardCardRarities* Values();
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues() {
        RewardCardRarities* values = Values();
        return values != nullptr ? values->ItemsOf<T>() : std::vector<T*>{};
    }
    // Exact and case-sensitive: "rare" does not find "Rare". Null when there is no such name or no
    // loaded collection.
    [[nodiscard]] static RewardCardRarity* GetItem(const std::string& name);
    static void ResetForTests();
};

// Has no lookup by name: single stats are reached through the fixed accessors of CharacterStats,
// and the whole set through GetValues.
class CharactersStatsCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "CharactersStatsCollection";
    static constexpr const char* CollectionIdentifier = "7e7016c1ca7c1461f85dd6fbb46f7ae3";
    [[nodiscard]] static CharactersStatsCollection* Values();
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues() {
        CharactersStatsCollection* values = Values();
        return values != nullptr ? values->ItemsOf<T>() : std::vector<T*>{};
    }
};

// The bodies; no fixed identifier in code.
class Bodies final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "Bodies";
};

// Fixes the collection identifier, so that a holder gives just the item's identifier and can't
// pair it with the wrong collection.
class CharacterRarityIndirectReference
    : public Platform::Assets::DataAssetIndirectReference<CharacterRarity> {
public:
    CharacterRarityIndirectReference() = default;
    explicit CharacterRarityIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(CharacterRarities::CollectionIdentifier, std::move(itemIdentifier)) {}
};
// The same arrangement for stat items: the collection is always CharactersStatsCollection.
class CharacterStatsIndirectReference : public Platform::Assets::DataAssetIndirectReference<CharacterStats> {
public:
    CharacterStatsIndirectReference() = default;
    explicit CharacterStatsIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(CharactersStatsCollection::CollectionIdentifier,
                                     std::move(itemIdentifier)) {}
};
// Takes both identifiers, since Bodies has no fixed collection identifier that could be filled in
// here. Both are strings, so mind the order: collection first, then item.
class BodyIndirectReference : public Platform::Assets::DataAssetIndirectReference<Body> {
public:
    BodyIndirectReference() = default;
    BodyIndirectReference(std::string collectionIdentifier, std::string itemIdentifier)
        : DataAssetIndirectReference(std::move(collectionIdentifier), std::move(itemIdentifier)) {}
};

}  // namespace Corvalis::Characters
