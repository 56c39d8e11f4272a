/*
 * Checks how a feature's on or off answer follows from its row in table_FeaturesSettings.json and
 * from the player's level. The tests write or remove that table in the fixture's temporary content
 * root, supply the level through a callback, and then question the checker directly or through its
 * task-returning form. The callback is static state shared by all tests in the process, so it has
 * to be cleared after each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "core/config/ConfigurationExceptions.h"
#include "tables/KillSwitchChecker.h"

using namespace Corvalis::Configuration;

namespace {

class KillSwitchCheckerTest : public TablesTest::TablesTest {
protected:
    void TearDown() override {
        // A source left in place would answer for the next test too, and the test that runs
        // without a source depends on finding none.
        KillSwitchChecker::SetPlayerLevelSource(nullptr);
        TablesTest::TearDown();
    }
    static void SetLevel(std::uint32_t level) {
        // The level is captured by value because the source is called after SetLevel has returned.
        KillSwitchChecker::SetPlayerLevelSource([level] { return level; });
    }
};

TEST_F(KillSwitchCheckerTest, TheFixedFeaturesAreTheBundledItemsAndFoundByName) {
    struct Case {
        // Kept as a function pointer so that the loop can call the accessor twice and see the same
        // item both times.
        Feature* (*accessor)();
        const char* name;
    };
    const std::vector<Case> cases = {{&Feature::Gdpr, "gdpr"},
                                     {&Feature::Gacha, "gacha"},
                                     {&Feature::ProgressiveAds, "progressive_ads"},
                                     {&Feature::Interstitials, "interstitials"},
                                     {&Feature::Localisation, "localisation"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feature* feature = c.accessor();
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->FeatureName(), c.name);
        EXPECT_EQ(c.accessor(), feature);
        EXPECT_EQ(KillSwitches::GetItem(c.name), feature);
        // The way back through the identifier must end at the same object, not at an equal copy.
        EXPECT_EQ(FeatureIndirectReference(feature->Identifier()).Get(), feature);
    }
    EXPECT_EQ(KillSwitches::GetItem("no_such_feature"), nullptr);
    // Matches the five cases above, so a feature added to the bundled items fails here until it is
    // listed.
    EXPECT_EQ(KillSwitches::Values()->Count(), 5u);
}

// A feature is on when its row is active and the player's level reaches the
// row's minimum level; an unknown feature (no row) is off.
TEST_F(KillSwitchCheckerTest, AFeatureIsOnOnlyForAnActiveRowAndALevelAtItsMinimum) {
    // Localisation has no row, which the unknown-feature case and the last check rely on.
    Write("table_FeaturesSettings.json", R"([
        {"id": "gdpr", "is_active": true, "min_level": 5},
        {"id": "gacha", "is_active": false, "min_level": 0},
        {"id": "progressive_ads", "is_active": true, "min_level": -1},
        {"id": "interstitials", "is_active": true, "min_level": 0}])");
    struct Case {
        const char* name;
        Feature* feature;
        std::uint32_t level;
        bool on;
    };
    // The bound is inclusive: with a minimum of 5, level 4 is off and level 5 is on. At level 0 an
    // unsigned comparison would read the minimum -1 as 4294967295 and wrongly answer off.
    const std::vector<Case> cases = {
        {"level below the minimum", Feature::Gdpr(), 4, false},
        {"level at the minimum", Feature::Gdpr(), 5, true},
        {"level above the minimum", Feature::Gdpr(), 40, true},
        {"inactive row at level 0", Feature::Gacha(), 0, false},
        {"inactive row at a high level", Feature::Gacha(), 99, false},
        {"negative minimum at level 0", Feature::ProgressiveAds(), 0, true},
        {"negative minimum at the highest level", Feature::ProgressiveAds(), UINT32_MAX, true},
        {"unknown feature: no row", Feature::Localisation(), 50, false},
        {"no feature at all", nullptr, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevel(c.level);
        EXPECT_EQ(KillSwitchChecker::IsFeatureActive(c.feature), c.on);
        EXPECT_EQ(Await(KillSwitchChecker::IsFeatureActiveAsync(c.feature)), c.on);
    }
    EXPECT_EQ(KillSwitchChecker::GetFeatureSetting(Feature::Localisation()), nullptr);
}

TEST_F(KillSwitchCheckerTest, WithoutALevelSourceTheLevelCountsAsZero) {
    Write("table_FeaturesSettings.json", R"([
        {"id": "gdpr", "is_active": true, "min_level": 0},
        {"id": "gacha", "is_active": true, "min_level": 1},
        {"id": "interstitials", "is_active": true, "min_level": -3}])");
    // Level 0 meets the minimums 0 and -3 but not 1, so only gacha is off.
    EXPECT_EQ(KillSwitchChecker::PlayerLevel(), 0u);
    EXPECT_TRUE(KillSwitchChecker::IsFeatureActive(Feature::Gdpr()));
    EXPECT_FALSE(KillSwitchChecker::IsFeatureActive(Feature::Gacha()));
    EXPECT_TRUE(KillSwitchChecker::IsFeatureActive(Feature::Interstitials()));
}

// Rows are looked up at every question, so new content counts at once.
TEST_F(KillSwitchCheckerTest, NewContentTakesEffectAtTheNextQuestion) {
    SetLevel(10);
    Write("table_FeaturesSettings.json", R"([{"id": "gacha", "is_active": true, "min_level": 0}])");
    EXPECT_TRUE(KillSwitchChecker::IsFeatureActive(Feature::Gacha()));
    Write("table_FeaturesSettings.json", R"([{"id": "gacha", "is_active": false, "min_level": 0}])");
    Orvex::Configuration::ConfigurationService::ClearEntireCache();
    EXPECT_FALSE(KillSwitchChecker::IsFeatureActive(Feature::Gacha()));
}

TEST_F(KillSwitchCheckerTest, AFailedLoadReachesTheCaller) {
    // Only the temporary copy loses the file; the bundled content stays as it is.
    std::filesystem::remove(Tables() / "table_FeaturesSettings.json");
    EXPECT_THROW((void)KillSwitchChecker::IsFeatureActive(Feature::Gdpr()),
                 Orvex::Configuration::TableLoadingException);
    // The call stands outside EXPECT_THROW, so the failure has to be held in the task and come out
    // when Await takes the result.
    Platform::Task<bool> asynchronous = KillSwitchChecker::IsFeatureActiveAsync(Feature::Gdpr());
    EXPECT_THROW((void)Await(asynchronous), Orvex::Configuration::TableLoadingException);
}

}  // namespace
