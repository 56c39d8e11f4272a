/*
 * Checks the character collection against the bundled content. The first tests walk the registered
 * characters and equipment and confirm that rows, rarities, default pieces and visibility resolve.
 * A second fixture swaps the collection's wallet for one that reads the wallet facade over a
 * directly filled mirror, so levels, upgrade prices and match fees are followed from stored
 * amounts to result.
 */
#include <gtest/gtest.h>

#include "CharactersTestSupport.h"
#include "characters/BotStatsGenerator.h"
#include "characters/CharacterManager.h"
#include "characters/CorvaAvatar.h"
#include "characters/QbxCollectionWallet.h"
#include "tables/GameTables.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/QbxHolders.h"
#include "wallet/QbxTables.h"
#include "wallet/remote/DefaultExternalWallet.h"

namespace CharactersTest {
namespace {

using C::TabID;

class BundledCollection : public CollectionTest {
protected:
    BundledCollection() { UseBundledContent(); }
};

// Every registered item reads its rows, and each tab's default piece is its own.
TEST_F(BundledCollection, EveryItemReadsItsRowsAndEachTabHasItsDefaultPiece) {
    // Exact counts, so adding or removing a registered item means changing these numbers as well.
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
    // Runs parallel to the tabs: the defaults come back in the order the tabs were asked for, so
    // position i must match in both lists.
    const char* ids[] = {"jersey_001", "wrists_001", "shoes_001", "shorts_001", "racket_frame_001"};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(defaults[i]->Name(), ids[i]);
        EXPECT_EQ(defaults[i]->GetTabID(), tabs[i]);
    }
    // Asking for a default equipment piece for the characters tab throws rather than returning
    // null.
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
    // Exactly one character is hidden at first; writing its unlocked value to the wallet makes it
    // visible on the next call, with no refresh in between.
    EXPECT_EQ(C::CharacterHandler::GetAllVisibleCharacters().size(), all - 1);
    wallet.Set("character_nova", "unlocked", 1);
    EXPECT_EQ(C::CharacterHandler::GetAllVisibleCharacters().size(), all);
}

// The collection reading the wallet facade over the bundled catalogue and a
// wallet mirror filled directly.
class BundledCollectionOverTheFacade : public BundledCollection {
protected:
    // Starts from a copy of the current services and replaces the wallet alone, so the other
    // installed services stay in place.
    BundledCollectionOverTheFacade() {
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Orvex::Qbx::Wallet::SetImplementation(&mirror);
        C::CharacterServices services = C::CharacterServices::Current();
        services.Wallet = &facade;
        C::CharacterServices::Install(services);
    }
    // The two global holders point at members of this fixture, so they are cleared before those
    // members are destroyed; the base fixture is torn down last.
    void TearDown() override {
        Orvex::Qbx::Wallet::SetImplementation(nullptr);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        BundledCollection::TearDown();
    }
    void Hold(const std::vector<std::tuple<std::string, std::string, std::int64_t>>& held) {
        std::vector<Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue>> values;
        for (const auto& [product, property, value] : held) {
            values.push_back(std::make_shared<Orvex::Qbx::DefaultProductPropertyValue>(
                catalogue.GetProduct(product), catalogue.GetProperty(property), value));
        }
        const auto collection = Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>::Of(values);
        std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges> changes;
        static_cast<void>(mirror.Set(&collection, changes));
    }

    // The comma expression registers the tables as a side effect of initialising this member.
    // Members are initialised in declaration order, so it has to stay above the catalogue for the
    // registration to come first.
    bool registered = (Orvex::Qbx::RegisterQbxTables(), true);
    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    // Built with the catalogue's address, so it stays declared after it.
    Orvex::Qbx::DefaultExternalWallet mirror{&catalogue};
    C::QbxCollectionWallet facade;
};

TEST_F(BundledCollectionOverTheFacade, LevelsPricesAndFeesComeFromTheWallet) {
    Hold({{"character_ace", "level", 3}, {"character_ace", "cards", 12}, {"coin", "amount", 49}});
    C::CharacterData& ace = *C::Characters::GetCharacterFromIdOrNull("character_ace");
    EXPECT_EQ(ace.Level(), 3);
    const C::UpgradeInfo next = ace.GetNextUpgradeInfo();
    EXPECT_EQ(next.CurrentAmount, 12);
    EXPECT_EQ(next.RequiredAmount, 20);
    EXPECT_EQ(next.Cost, 250);
    // Short on both counts: 12 of 20 cards, and 49 coins against a cost of 250.
    EXPECT_FALSE(ace.CanUpgrade());
    // Past the last level there is no transaction: nothing is required.
    EXPECT_EQ(C::UpgradeManager::Instance().GetUpgradeInfo("character_ace", 11).RequiredAmount, 0);

    auto tier1 = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
    // One coin short: 49 is refused and 50, set below, is accepted, so holding exactly the fee is
    // enough.
    EXPECT_FALSE(C::TierUtils::HasEnoughCurrencyForMatch(*tier1));
    Hold({{"coin", "amount", 50}});
    EXPECT_TRUE(C::TierUtils::HasEnoughCurrencyForMatch(*tier1));
}

}  // namespace
}  // namespace CharactersTest
