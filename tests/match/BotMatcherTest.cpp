#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "app/tables/GameTables.h"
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

}  // namespace
}  // namespace MatchTest
