#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CharactersTestSupport.h"
#include "characters/CharacterServices.h"
#include "characters/ui/CharacterSlot.h"
#include "characters/ui/CharactersScrollAdapter.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "support/FakePresentationServices.h"

namespace CharactersUiTest {

namespace C = Corvalis::Characters;
namespace UI = Corvalis::Characters::UI;
using Platform::GameObject;

// User settings kept as the server-synced record keeps them: the
// last-unlocked tier levels are the settings of their keys.
class RecordSettings final : public C::IUserSettings {
public:
    std::map<std::string, std::string> settings;
    std::vector<std::pair<std::string, bool>> writes;  // key, sent to the server
    int stores = 0;

    std::string GetUserSetting(const std::string& id) override {
        auto it = settings.find(id);
        return it == settings.end() ? std::string() : it->second;
    }
    void SetUserSetting(const std::string& id, const std::string& value, bool sendToServer) override {
        settings[id] = value;
        writes.emplace_back(id, sendToServer);
    }
    void StoreSettingsOnServer() override { ++stores; }
    std::uint32_t LastUnlockedItemTierLevel(C::TabID tab) override {
        static const char* keys[] = {"last_unlocked_character_tier_level", "last_unlocked_jersey_tier_level",
                                     "last_unlocked_wrists_tier_level",    "last_unlocked_shoes_tier_level",
                                     "last_unlocked_shorts_tier_level",    "last_unlocked_racket_frame_tier_level"};
        const std::string value = GetUserSetting(keys[static_cast<int>(tab)]);
        return value.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(value));
    }
    bool HasTierBeenPlayed(const std::string&) override { return false; }
};

// The nodes of one slot as the slot template builds them.
struct SlotParts {
    static constexpr const char* Frame = "Frame";
    static constexpr const char* Equipped = "Equipped";
    static constexpr const char* Overlay = "Overlay";
    static constexpr const char* Unlock = "Unlock";
    static constexpr const char* TierPadlock = "TierPadlock";
};

// Builds a collection slot with every scene part under `root`.
inline UI::CharacterSlot* BuildSlot(GameObject& root) {
    auto* slot = root.AddComponent<UI::CharacterSlot>();
    slot->button = root.AddComponent<Platform::Button>();
    slot->outerFrameNode = Platform::Prefab::CreateChild(root, SlotParts::Frame);
    slot->equippedNotificationIcon = Platform::Prefab::CreateChild(root, SlotParts::Equipped);
    slot->gachaLockedOverlay = Platform::Prefab::CreateChild(root, SlotParts::Overlay);
    slot->unlockAnimator = Platform::Prefab::CreateChild(root, SlotParts::Unlock)->AddComponent<Platform::Animator>();
    auto* sequence = root.AddComponent<Platform::AnimationSequence>();
    sequence->stepDurations = {0.1F, 0.1F};
    slot->clickAnimationSequencer = sequence;
    slot->itemName = Platform::Prefab::CreateChild(root, "Name")->AddComponent<Platform::RichText>();
    slot->icon = Platform::Prefab::CreateChild(root, "Icon")->AddComponent<Platform::Image>();
    GameObject* barNode = Platform::Prefab::CreateChild(root, "LevelBar");
    auto* bar = barNode->AddComponent<UI::LevelBar>();
    bar->tierPadlock = Platform::Prefab::CreateChild(*barNode, SlotParts::TierPadlock);
    bar->levelText = Platform::Prefab::CreateChild(*barNode, "Level")->AddComponent<Platform::RichText>();
    bar->unlockText = Platform::Prefab::CreateChild(*barNode, "Cards")->AddComponent<Platform::RichText>();
    slot->levelBar = bar;
    return slot;
}

inline GameObject* Part(const UI::CharacterSlot& slot, const char* name) {
    return slot.GetGameObject()->FindChild(name);
}

// A collection of eight jerseys over four tiers and two rarities, the
// player at level 5 (tier "t4" stays locked), the collection's services and
// the screens' services as fakes.
//
// Grid order (tier unlock level, rarity, registry order):
//   0 j_c  1 j_f  2 j_b | 3 j_a  4 j_d | 5 j_e  6 j_h | 7 j_g
//   t1 C   t1 C   t1 R  | t2 C   t2 C  | t3 C   t3 C  | t4 C
class JerseyCollectionTest : public CharactersTest::CollectionTest {
protected:
    static constexpr const char* SlotTemplateKey = "CollectionSlotTemplate";

    JerseyCollectionTest() {
        Table("TierInfo", R"([
          {"id": "t1", "order": 0, "levelUnlock": 1, "entryFee": "fee_t1", "prizeDisplayAmount": 0, "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0},
          {"id": "t2", "order": 1, "levelUnlock": 3, "entryFee": "fee_t2", "prizeDisplayAmount": 0, "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0},
          {"id": "t3", "order": 2, "levelUnlock": 5, "entryFee": "fee_t3", "prizeDisplayAmount": 0, "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0},
          {"id": "t4", "order": 3, "levelUnlock": 9, "entryFee": "fee_t4", "prizeDisplayAmount": 0, "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0}])");
        const std::vector<std::tuple<std::string, std::string, std::string>> jerseys = {
            {"j_a", "t2", "Common"}, {"j_b", "t1", "Rare"},   {"j_c", "t1", "Common"}, {"j_d", "t2", "Common"},
            {"j_e", "t3", "Common"}, {"j_f", "t1", "Common"}, {"j_g", "t4", "Common"}, {"j_h", "t3", "Common"}};
        std::string info = "[", extension = "[", maxLevels = "[";
        std::vector<std::tuple<std::string, std::string, std::string>> items;
        for (std::size_t i = 0; i < jerseys.size(); ++i) {
            const auto& [id, tier, rarity] = jerseys[i];
            const std::string comma = i == 0 ? "" : ",";
            info += comma + R"({"id": ")" + id + R"(", "productName": ")" + id + R"(", "unlockTier": ")" + tier + "\"}";
            extension += comma + R"({"product_name": ")" + id + R"(", "rarity": ")" + rarity + R"(", "premium": false})";
            maxLevels += comma + R"({"product_name": ")" + id + R"(", "max_upgrade_level": 5})";
            items.emplace_back("Jersey", id, R"({"TabID": 1})");
        }
        Table("EquipmentsInfo", info + "]");
        Table("CharacterInfo", "[]");
        Table("ProductsExtension", extension + "]");
        Table("CharactersMaxUpgradeLevels", maxLevels + "]");
        UseTables();
        AddCollection(C::CharacterRarities::CollectionIdentifier, "CharacterRarities",
                      {{"CharacterRarity", "Common", R"({"IconBackground": "bg_common"})"},
                       {"CharacterRarity", "Rare", R"({"IconBackground": "bg_rare"})"}});
        AddCollection("jerseys", "Equipments", items);
        EXPECT_TRUE(C::Equipments::Load("jerseys"));
        for (const auto& [id, tier, rarity] : jerseys) wallet.Set(id, "level", 1);

        C::CharacterServices services = C::CharacterServices::Current();
        services.UserSettings = &record;
        C::CharacterServices::Install(services);
        profile.level = 5;
        record.settings["jersey_id"] = "j_e";
        record.settings["last_unlocked_jersey_tier_level"] = "1";

        Platform::Prefab::Register(SlotTemplateKey, [](GameObject& root) { BuildSlot(root); });
        slotTemplate = Platform::Prefab::LoadTemplate(SlotTemplateKey);
    }
    ~JerseyCollectionTest() override { Platform::Prefab::Unregister(SlotTemplateKey); }

    // A grid whose viewport shows `viewportRows` rows of 100 units.
    UI::CharactersScrollAdapter* MakeGrid(float viewportRows = 3) {
        GameObject* node = GameObject::Create("Grid");
        node->AddComponent<Platform::RectTransform>()->sizeDelta = {viewportRows * 100, 800};
        auto* grid = node->AddComponent<UI::CharactersScrollAdapter>();
        grid->parameters.itemPrefab = slotTemplate;
        grid->parameters.defaultItemSize = 100;
        grid->parameters.snapToItems = false;
        return grid;
    }

    [[nodiscard]] static std::vector<std::string> Ids(const std::vector<C::IAvatarItem*>& items) {
        std::vector<std::string> ids;
        for (C::IAvatarItem* item : items) ids.push_back(item->ProductId());
        return ids;
    }
    // The slot of grid index `index`; null when its cell is not in view.
    static UI::CharacterSlot* SlotAt(UI::CharactersScrollAdapter& grid, int index) {
        auto* holder = static_cast<UI::CharactersSlotsViewsHolder*>(grid.GetItemViewsHolderIfVisible(index));
        return holder != nullptr ? holder->Slot() : nullptr;
    }

    RecordSettings record;
    CorvaTest::FakePresentation presentation;
    GameObject* slotTemplate = nullptr;
};

}  // namespace CharactersUiTest
