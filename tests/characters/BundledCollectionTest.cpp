#include <gtest/gtest.h>

#include "CharactersTestSupport.h"
#include "characters/CharacterManager.h"
#include "characters/CorvaAvatar.h"

namespace CharactersTest {
namespace {

using C::TabID;

class BundledCollection : public CollectionTest {
protected:
    BundledCollection() { UseBundledContent(); }
};

// Every registered item reads its rows, and each tab's default piece is its own.
TEST_F(BundledCollection, EveryItemReadsItsRowsAndEachTabHasItsDefaultPiece) {
    EXPECT_EQ(C::Characters::Values().size(), 6u);
    EXPECT_EQ(C::Equipments::Values().size(), 15u);
    for (C::CharacterData* character : C::Characters::Values()) {
        SCOPED_TRACE(character->ProductId());
        EXPECT_NE(character->Rarity(), nullptr);
        EXPECT_GT(character->MaxLevel(), 0);
        EXPECT_GT(character->UnlockTierNumber(), 0);
        C::CorvaAvatar avatar(character, {});
        EXPECT_GT(avatar.TotalPower(), 0.0F);
    }
    for (C::Equipment* piece : C::Equipments::Values()) {
        SCOPED_TRACE(piece->Name());
        EXPECT_NE(piece->Rarity(), nullptr);
        EXPECT_GE(piece->GetEquipmentStatsCalculator().SpeedStats()->StatsLevel(), 0);
    }
    const std::vector<TabID> tabs = {TabID::Jersey, TabID::Wrists, TabID::Shoes, TabID::Shorts,
                                     TabID::RacketFrame};
    const std::vector<C::Equipment*> defaults =
        C::CharacterManager::Instance().GetDefaultEquipmentForTabs(tabs);
    const char* ids[] = {"jersey_001", "wrists_001", "shoes_001", "shorts_001", "racket_frame_001"};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(defaults[i]->Name(), ids[i]);
        EXPECT_EQ(defaults[i]->GetTabID(), tabs[i]);
    }
    EXPECT_THROW(
        static_cast<void>(C::CharacterManager::Instance().GetDefaultEquipmentForTabs({TabID::Characters})),
        Platform::ArgumentException);
    EXPECT_NE(C::CharacterStats::SpeedStats(), nullptr);
    EXPECT_NE(C::RewardCardRarity::Legendary(), nullptr);
    EXPECT_EQ(C::CharacterRarities::GetItem("Epic"), C::CharacterRarity::Epic());
}

TEST_F(BundledCollection, PremiumCharactersAreListedButHiddenUntilUnlocked) {
    auto& manager = C::CharacterManager::Instance();
    const std::size_t all = manager.GetAllItemsForTab(TabID::Characters).size();
    EXPECT_EQ(C::CharacterHandler::GetAllVisibleCharacters().size(), all - 1);
    wallet.Set("character_nova", "unlocked", 1);
    EXPECT_EQ(C::CharacterHandler::GetAllVisibleCharacters().size(), all);
}

}  // namespace
}  // namespace CharactersTest
