/*
 * Checks that the bundled card styles and ability items agree with the configuration tables they
 * belong to. Each test compares the counts and then looks up an item for every table row, so a row
 * without an item fails, and so does a surplus item. The fixed accessors and the handling of
 * unknown keys are checked after that: a tier lookup gives null, while an ability lookup throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharactersTestSupport.h"
#include "characters/view/CharacterView.h"
#include "characters/view/TierCardVisual.h"
#include "simulation/abilities/AbilityData.h"
#include "tables/GameTables.h"

namespace CharactersTest {
namespace {

namespace Tables = Corvalis::Configuration;

class BundledPresentation : public CollectionTest {
protected:
    // Both asset types are registered before UseBundledContent, so they are known by the time the
    // content is put to use.
    BundledPresentation() {
        C::RegisterCharacterViewDataAssetTypes();
        AbilitySystem::RegisterAbilityDataAssetTypes();
        UseBundledContent();
    }
};

TEST_F(BundledPresentation, EveryTierHasItsCardStyleAtItsFixedIdentifier) {
    C::TiersCardVisual* values = C::TiersCardVisualStatic::Values();
    ASSERT_NE(values, nullptr);
    auto tiers = Orvex::Configuration::ConfigurationService::Get<Tables::TierInfo>();
    ASSERT_NE(tiers, nullptr);
    EXPECT_EQ(values->Count(), tiers->Count());
    for (const auto& entry : *tiers) {
        C::TierCardVisual* visual = values->GetTierCardVisual(entry.Key);
        ASSERT_NE(visual, nullptr) << entry.Key;
        EXPECT_FALSE(visual->Icon().empty());
        EXPECT_GT(visual->Width(), 0.0F);
        EXPECT_NE(visual->Theme(), C::TierCardVisualTheme::Unknown);
    }
    C::TierCardVisual* fixed[] = {C::TiersCardVisualStatic::Tier1(), C::TiersCardVisualStatic::Tier2(),
                                  C::TiersCardVisualStatic::Tier3(), C::TiersCardVisualStatic::Tier4(),
                                  C::TiersCardVisualStatic::Tier5(), C::TiersCardVisualStatic::Tier6()};
    // Index i stands for the id "tier" plus i + 1, so fixed[0] must be "tier1". Comparing pointers
    // proves that accessor and lookup share one object, not two equal copies.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(fixed[i], nullptr) << i;
        EXPECT_EQ(fixed[i]->TierId(), "tier" + std::to_string(i + 1));
        EXPECT_EQ(values->GetTierCardVisual(fixed[i]->TierId()), fixed[i]);
    }
    EXPECT_EQ(C::TiersCardVisualStatic::Tier1(), fixed[0]) << "kept";
    EXPECT_EQ(values->GetTierCardVisual("tier7"), nullptr);
    EXPECT_EQ(values->GetTierCardVisual("Tier1"), nullptr) << "exact comparison";
}

TEST_F(BundledPresentation, EveryAbilityRowHasItsItemAndAnUnknownIdIsAnError) {
    AbilitySystem::AbilityDataCollection* values = AbilitySystem::AbilityData::Values();
    ASSERT_NE(values, nullptr);
    auto rows = Orvex::Configuration::ConfigurationService::Get<Tables::AbilitiesInfo>();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(values->Count(), rows->Count());
    for (const auto& entry : *rows) {
        // Returns a reference and throws on an unknown id, so a row without an item ends the test
        // here instead of giving null.
        AbilitySystem::AbilityData& ability = values->GetAbilityData(entry.Key);
        EXPECT_EQ(ability.AbilitiesInfoEntity(), entry.Row);
        EXPECT_EQ(ability.RarityName(), entry.Row->Rarity().value_or(""));
        EXPECT_NE(C::CharacterRarities::GetItem(ability.RarityName()), nullptr) << ability.RarityName();
        EXPECT_FALSE(ability.DisplayNameTag.empty());
    }
    ASSERT_NE(AbilitySystem::AbilityData::SpeedAbility(), nullptr);
    ASSERT_NE(AbilitySystem::AbilityData::SmashAbility(), nullptr);
    // 0 is a real ability id, so it must not be taken to mean "no ability".
    EXPECT_EQ(AbilitySystem::AbilityData::SpeedAbility()->AbilityId, 0);
    EXPECT_EQ(AbilitySystem::AbilityData::SmashAbility()->AbilityId, 1);
    EXPECT_EQ(AbilitySystem::AbilityData::GetValues<AbilitySystem::AbilityData>().size(), rows->Count());
    try {
        static_cast<void>(values->GetAbilityData(99));
        // Reached only if the lookup returns. An exception of another type passes the handler
        // below and GoogleTest reports it as a failure.
        FAIL() << "no error";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "No ability data for ability id 99");
    }
}

}  // namespace
}  // namespace CharactersTest
