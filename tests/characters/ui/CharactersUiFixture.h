#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CharactersTestSupport.h"
#include "characters/CharacterServices.h"
#include "characters/CorvaAvatar.h"
#include "characters/ui/CharacterSlot.h"
#include "characters/ui/CharactersScrollAdapter.h"
#include "characters/ui/CharactersWindow.h"
#include "characters/ui/CharactersWindowTemplate.h"
#include "characters/ui/InfoCards.h"
#include "characters/ui/InfoPanels.h"
#include "characters/view/CharacterView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "simulation/abilities/AbilityData.h"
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
        static const char* keys[] = {
            "last_unlocked_character_tier_level", "last_unlocked_jersey_tier_level",
            "last_unlocked_wrists_tier_level",    "last_unlocked_shoes_tier_level",
            "last_unlocked_shorts_tier_level",    "last_unlocked_racket_frame_tier_level"};
        const std::string value = GetUserSetting(keys[static_cast<int>(tab)]);
        return value.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(value));
    }
    bool HasTierBeenPlayed(const std::string&) override { return false; }
};

// The nodes of one slot as the game's slot template builds them.
struct SlotParts {
    static constexpr const char* Frame = UI::CharactersWindowTemplate::SlotFrameName;
    static constexpr const char* Equipped = UI::CharactersWindowTemplate::SlotEquippedName;
    static constexpr const char* Overlay = UI::CharactersWindowTemplate::SlotOverlayName;
    static constexpr const char* Unlock = UI::CharactersWindowTemplate::SlotUnlockName;
    static constexpr const char* TierPadlock = UI::CharactersWindowTemplate::SlotTierPadlockName;
};

// A collection slot as the game's slot template builds it, under `root`.
inline UI::CharacterSlot* BuildSlot(GameObject& root) {
    return UI::CharactersWindowTemplate::BuildSlot(root);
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
            {"j_a", "t2", "Common"}, {"j_b", "t1", "Rare"},   {"j_c", "t1", "Common"},
            {"j_d", "t2", "Common"}, {"j_e", "t3", "Common"}, {"j_f", "t1", "Common"},
            {"j_g", "t4", "Common"}, {"j_h", "t3", "Common"}};
        std::string info = "[", extension = "[", maxLevels = "[";
        std::vector<std::tuple<std::string, std::string, std::string>> items;
        for (std::size_t i = 0; i < jerseys.size(); ++i) {
            const auto& [id, tier, rarity] = jerseys[i];
            const std::string comma = i == 0 ? "" : ",";
            info += comma + R"({"id": ")" + id + R"(", "productName": ")" + id + R"(", "unlockTier": ")" +
                    tier + "\"}";
            extension += comma + R"({"product_name": ")" + id + R"(", "rarity": ")" + rarity +
                         R"(", "premium": false})";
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

namespace CharactersUiTest {

// Records what the info panels were asked to show.
class FakeItemInfoPanel final : public UI::IItemInfoPanel {
public:
    struct Shown {
        C::ICorvaAvatar* selected = nullptr;
        C::ICorvaAvatar* comparison = nullptr;
        std::vector<C::Equipment*> comparisonPieces;
        ::CharacterData* comparisonCharacter = nullptr;
    };
    std::vector<Shown> avatarSetups;
    int calculatorSetups = 0;

    void Setup(C::ICorvaAvatar* selected, C::ICorvaAvatar* comparison, bool) override {
        Shown shown{selected, comparison, {}, nullptr};
        if (comparison != nullptr) {
            shown.comparisonPieces = comparison->Equipments();
            shown.comparisonCharacter = comparison->CharacterData();
        }
        avatarSetups.push_back(std::move(shown));
    }
    void Setup(C::ICorvaAvatar*, C::IStatsCalculator&, C::IStatsCalculator&, bool) override {
        ++calculatorSetups;
    }
};

class FakeAbilityInfoPanel final : public UI::IAbilityInfoPanel {
public:
    int refreshes = 0;
    void Refresh(C::ICorvaAvatar*) override { ++refreshes; }
};

// The six holders of an info card, each with its button, as the game's
// template builds them.
inline void BuildButtons(GameObject& root, UI::InfoCardButtons& buttons) {
    UI::CharactersWindowTemplate::BuildCardButtons(root, buttons);
}

// Which of the six holders show: max, upgrade, get more, large get more, select, selected.
inline std::vector<bool> HolderStates(const UI::InfoCardButtons& buttons) {
    return {buttons.maxLevelButtonHolder->ActiveSelf(), buttons.upgradeButtonHolder->ActiveSelf(),
            buttons.getMoreButtonHolder->ActiveSelf(),  buttons.getMoreLargeButtonHolder->ActiveSelf(),
            buttons.selectButtonHolder->ActiveSelf(),   buttons.selectedButtonHolder->ActiveSelf()};
}

inline Platform::Button& ButtonOf(const UI::NodeHandle& holder) { return *UI::FindButton(holder); }

// The bundled content with the selection saved and every default piece and
// the first characters owned.
class BundledScreensTest : public CharactersTest::CollectionTest {
protected:
    void SetUp() override {
        AbilitySystem::RegisterAbilityDataAssetTypes();
        UseBundledContent();
        C::CharacterServices services = C::CharacterServices::Current();
        services.UserSettings = &record;
        C::CharacterServices::Install(services);
        record.settings = {{"character_id", "character_ace"},
                           {"jersey_id", "jersey_001"},
                           {"wrists_id", "wrists_001"},
                           {"shoes_id", "shoes_001"},
                           {"shorts_id", "shorts_001"},
                           {"racket_frame_id", "racket_frame_001"},
                           {"last_unlocked_character_tier_level", "99"},
                           {"last_unlocked_jersey_tier_level", "99"}};
        for (const char* owned : {"character_ace", "character_blaze", "jersey_001", "jersey_flash",
                                  "wrists_001", "shoes_001", "shorts_001", "racket_frame_001"})
            wallet.Set(owned, "level", 1);
        profile.level = 20;
    }
    // Cards held and the price of the next level of `item` at `level`.
    void Price(const std::string& item, std::int32_t level, std::int64_t held, std::int64_t needed,
               std::int64_t coins) {
        wallet.Set(item, "level", level);
        wallet.Set(item, "cards", held);
        wallet.prices[C::UpgradeManager::GetTransactionID(item, level + 1)] = {needed, coins};
    }
    // Answers the oldest upgrade request: performed or refused.
    void Answer(bool performed) {
        ASSERT_FALSE(requests.pending.empty());
        CharactersTest::Response response;
        if (performed) {
            response.mutable_success();
        } else {
            response.mutable_failure()->set_reason(CharactersTest::Response::Failure::NOT_UPGRADABLE);
        }
        auto source = requests.pending.front();
        requests.pending.erase(requests.pending.begin());
        source.SetResult(std::optional<CharactersTest::Response>(response));
        Platform::Engine::Current().RunFrames(2, 0.02);
    }

    RecordSettings record;
    CorvaTest::FakePresentation presentation;
};

inline constexpr const char* WindowSlotKey = "WindowSlotTemplate";

inline GameObject* Child(GameObject& parent, const std::string& name) {
    return Platform::Prefab::CreateChild(parent, name);
}

// The characters window's scene as the game's template builds it, with
// recording info panels and the grid's slots from the template
// WindowSlotKey, which the test registers.
inline void BuildWindow(GameObject& root, UI::CharactersWindow& window) {
    UI::CharactersWindowTemplate::Panels panels;
    panels.ItemInfo = [](GameObject& node) -> UI::IItemInfoPanel* {
        return node.AddComponent<FakeItemInfoPanel>();
    };
    panels.AbilityInfo = [](GameObject& node) -> UI::IAbilityInfoPanel* {
        return node.AddComponent<FakeAbilityInfoPanel>();
    };
    UI::CharactersWindowTemplate::BuildWindow(root, window, panels, WindowSlotKey);
}

}  // namespace CharactersUiTest
