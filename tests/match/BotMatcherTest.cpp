#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "app/tables/GameTables.h"
#include "characters/BotStatsGenerator.h"
#include "characters/CollectionCatalogues.h"
#include "match/bots/BotGeneration.h"
#include "match/bots/BotMatcher.h"
#include "simulation/bots/BotState.h"

namespace MatchTest {
namespace {

using M::BotMatcherUtils;

TEST(BotPictureAddress, TheIdIsOnePercentEncodedSegment) {
    EXPECT_EQ(BotMatcherUtils::EncodePathSegment("bot_01"), "bot_01");
    EXPECT_EQ(BotMatcherUtils::EncodePathSegment("../admin"), "..%2Fadmin");
    EXPECT_EQ(BotMatcherUtils::EncodePathSegment("a/b%2Fc?d"), "a%2Fb%252Fc%3Fd");
    EXPECT_EQ(BotMatcherUtils::EncodePathSegment(".."), "%2E%2E");
    EXPECT_EQ(BotMatcherUtils::EncodePathSegment("é"), "%C3%A9");
}

class BotGeneration : public MatchContentTest {};

TEST_F(BotGeneration, PictureAddressJoinsTheConfiguredBase) {
    EXPECT_EQ(BotMatcherUtils::GetBotImageURLFromId("x/y"), "https://assets.corva.example/bot-avatars/x%2Fy");
}

// Two creations in a row never reuse the profile row; a new player (fewer than 2 matches) sees a level-1 bot.
TEST_F(BotGeneration, ProfileRowsDoNotRepeatAndNewPlayersMeetLevelOne) {
    const auto tier = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
    M::BotMatcher& matcher = M::BotMatcher::Instance();
    M::BotMatcher::previousBotId = -1;
    std::int32_t first = -1;
    for (int i = 0; i < 2; ++i) {
        auto state = matcher.CreateBotState(*tier, *tier, true, profiles.profile);
        ASSERT_NE(state, nullptr);
        ASSERT_NE(matcher.LastProfile(), nullptr);
        EXPECT_EQ(matcher.LastProfile()->Level, 1u);
        if (i == 0) {
            first = M::BotMatcher::previousBotId;
            // The next creation draws the same row first.
            random.ints.assign(64, first);
        } else {
            EXPECT_NE(M::BotMatcher::previousBotId, first);
        }
        ASSERT_NE(matcher.GetSelectedBotAvatar(), nullptr);
        EXPECT_GT(matcher.GetSelectedBotAvatar()->TotalPower(), 0.0F);
    }
}

// All weights 0 under a lower rating: the draw is empty text.
TEST_F(BotGeneration, LowerRatingDrawTakesTheFirstNonZeroWeight) {
    const M::WeightedRandomTierSelector selector("tier1", true);
    std::string expected;
    for (const auto& option : selector.Options()) {
        if (option.Second != 0) {
            expected = option.First;
            break;
        }
    }
    EXPECT_EQ(selector.NextValue(), expected);
    EXPECT_EQ(selector.Options().size(), 6u);
    EXPECT_EQ(M::WeightedRandomTierSelector("tier1", false, 1).Options().size(), 2u);
}

// The bundled tier-1 rows have limits -100 ("easy"), 2 ("normal") and 5
// ("hard"): the row is the greatest limit strictly below the streak.
TEST_F(BotGeneration, DifficultyRowByStreak) {
    struct Row {
        const char* streak;
        const char* expected;
    };
    const Row rows[] = {{"-100", ""},    {"-99", "easy"}, {"2", "easy"}, {"3", "normal"},
                        {"5", "normal"}, {"6", "hard"},   {"40", "hard"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.streak);
        settings.settings["tier1_streak"] = row.streak;
        settings.settings["last_streak_update_time"] = "empty";
        EXPECT_EQ(M::BotMatcher::Instance().GetTierDifficulty("tier1"), row.expected);
    }
    EXPECT_EQ(M::BotMatcher::Instance().GetTierDifficulty("no_such_tier"), "");
}

// A first visit fits the power just under the first-match rating; a rating
// beyond the maximum level leaves the level at its maximum and shows the
// rating through the shown stats only.
TEST_F(BotGeneration, PowerFitsUnderALowerLimitAndStopsAtMaximumLevel) {
    const auto tier = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
    M::BotMatcher& matcher = M::BotMatcher::Instance();
    auto state = matcher.CreateBotState(*tier, *tier, true, profiles.profile);
    bool lower = false;
    const float rating = M::BotMatcher::GetRatingForBot("tier1", 0, lower);
    ASSERT_TRUE(lower);
    const auto avatar = matcher.GetSelectedBotAvatar();
    const float fitted = avatar->TotalPower();
    EXPECT_LE(fitted, rating);
    C::CharacterBotData* bot = matcher.CharacterBot();
    ASSERT_NE(bot, nullptr);
    if (!bot->IsAtMaxLevel()) {
        bot->UpgradeBotCharacter();
        EXPECT_GT(avatar->TotalPower(), rating);
        bot->DowngradeBotCharacter();
    }
    EXPECT_EQ(bot->Rarity(), C::CharacterRarity::Common());

    const float huge = 1.0e6F;
    matcher.ValidateBotCorvaAvatarForRating(huge, false);
    EXPECT_TRUE(bot->IsAtMaxLevel());
    EXPECT_LT(avatar->TotalPower(), huge);
    EXPECT_GE(avatar->TotalVisualPower(), huge);
}

}  // namespace
}  // namespace MatchTest
