#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "characters/BotStatsGenerator.h"
#include "characters/CharacterManager.h"
#include "characters/CollectionCatalogues.h"
#include "core/localization/LocalizationService.h"
#include "match/bots/BotGeneration.h"
#include "match/bots/BotMatcher.h"
#include "simulation/bots/BotState.h"
#include "tables/GameTables.h"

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

// Under a lower rating the draw is the first tier whose weight is not 0.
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
    // At or below the lowest limit: the easiest row, never an empty
    // difficulty (no bot settings have one).
    const Row rows[] = {{"-250", "easy"}, {"-100", "easy"}, {"-99", "easy"}, {"2", "easy"},
                        {"3", "normal"},  {"5", "normal"},  {"6", "hard"},   {"40", "hard"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.streak);
        settings.settings["tier1_streak"] = row.streak;
        settings.settings["last_streak_update_time"] = "empty";
        EXPECT_EQ(M::BotMatcher::Instance().GetTierDifficulty("tier1"), row.expected);
    }
    EXPECT_EQ(M::BotMatcher::Instance().GetTierDifficulty("no_such_tier"), "");
}

// A long run of losses (a streak under the lowest limit) still gives a bot
// that can play.
TEST_F(BotGeneration, StreakBelowEveryLimitCreatesTheEasiestBot) {
    settings.settings["tier1_streak"] = "-150";
    settings.settings["tier1_played"] = "1";
    settings.settings["last_streak_update_time"] = "empty";
    const auto tier = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
    std::unique_ptr<Corvalis::Simulation::BotState> state;
    ASSERT_NO_THROW(state = M::BotMatcher::Instance().CreateBotState(*tier, *tier, true, profiles.profile));
    EXPECT_EQ(state->Data().Difficulty, "easy");
}

// All six weights of a chance row 0: the lower-rating draw is empty text and
// the character falls back to the highest tier's Common ones, the pieces to
// the tabs' defaults; the weighted draw takes a tier uniformly.
TEST_F(BotGeneration, AllWeightsZero) {
    for (const char* column : {"tier1Percentage", "tier2Percentage", "tier3Percentage", "tier4Percentage",
                               "tier5Percentage", "tier6Percentage"}) {
        SetCell<Corvalis::Configuration::BotTierAvatarChances>("tierId", "tier1", column, 0);
    }
    EXPECT_EQ(M::WeightedRandomTierSelector("tier1", true).NextValue(), "");
    random.ints = {4};
    EXPECT_EQ(M::WeightedRandomTierSelector("tier1", false).NextValue(), "tier5");

    const auto tier1 = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
    const auto commons =
        C::CharacterHandler::GetCharactersByTier("tier1", false, {C::CharacterRarity::Common()});
    ASSERT_GE(commons.size(), 2u);
    random.ints = {1};
    EXPECT_EQ(M::BotCharacterIdGenerator::GetRandomCharacterId(*tier1, false, false, true),
              commons[1]->ProductId());

    C::CharacterManager& manager = C::CharacterManager::Instance();
    const auto pieces = M::BotEquipmentGenerator::GetRandomBotEquipments(*tier1, false, false, true, 1);
    ASSERT_EQ(pieces.size(), 5u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto tab = static_cast<C::TabID>(M::BotEquipmentGenerator::TabOrder()[i]);
        SCOPED_TRACE(static_cast<int>(tab));
        EXPECT_EQ(pieces[i], manager.GetDefaultEquipmentForTabs({tab}).at(0));
    }
}

// The tier-6 row draws tier 6 at the top of the range; no character
// unlocks there, nor a Common one of the highest tier: the first character.
TEST_F(BotGeneration, EmptyCandidateListTakesTheFirstCharacter) {
    ASSERT_TRUE(C::CharacterHandler::GetCharactersByTier("tier6", true).empty());
    const auto tier6 = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier6");
    random.values = {0.99F};
    EXPECT_EQ(M::BotCharacterIdGenerator::GetRandomCharacterId(*tier6, false, false, false),
              C::Characters::Values().front()->ProductId());
}

// Tier 3 drawn for every tab (the tier-3 row at the middle of the range):
// it has only shorts and wrists, the other tabs take their default piece.
TEST_F(BotGeneration, TabWithoutEquipmentTakesItsDefault) {
    const auto tier3 = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier3");
    random.values.assign(5, 0.5F);
    const auto pieces = M::BotEquipmentGenerator::GetRandomBotEquipments(*tier3, false, false, false, 10);
    ASSERT_EQ(pieces.size(), 5u);
    C::CharacterManager& manager = C::CharacterManager::Instance();
    const auto id = [](C::Equipment* piece) {
        return piece != nullptr ? piece->ProductId() : std::string("-");
    };
    EXPECT_EQ(id(pieces[0]), id(manager.GetDefaultEquipmentForTabs({C::TabID::Jersey}).at(0)));
    EXPECT_EQ(id(pieces[1]), "shorts_flex");
    EXPECT_EQ(id(pieces[2]), id(manager.GetDefaultEquipmentForTabs({C::TabID::Shoes}).at(0)));
    EXPECT_EQ(id(pieces[3]), id(manager.GetDefaultEquipmentForTabs({C::TabID::RacketFrame}).at(0)));
    EXPECT_EQ(id(pieces[4]), "wrists_grip");
}

// A first visit takes the guest chance from the "ftue" row, a played tier
// from its own row.
TEST_F(BotGeneration, FirstVisitTakesTheGuestChanceOfTheFtueRow) {
    SetCell<Corvalis::Configuration::BotTierSettings>("tierId", "ftue", "guestBotChance", 100);
    SetCell<Corvalis::Configuration::BotTierSettings>("tierId", "tier1", "guestBotChance", 0);
    settings.settings["last_streak_update_time"] = "empty";
    const auto tier = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
    M::BotMatcher& matcher = M::BotMatcher::Instance();

    auto first = matcher.CreateBotState(*tier, *tier, true, profiles.profile);
    EXPECT_EQ(first->Profile()->PictureId, "");
    EXPECT_EQ(first->Profile()->FullUsername(),
              Orvex::Localization::LocalizationService::GetLocalizedText("guest"));
    EXPECT_EQ(matcher.CharacterBot()->Rarity(), C::CharacterRarity::Common());

    settings.settings["tier1_played"] = "1";
    settings.settings["tier1_streak"] = "0";
    auto later = matcher.CreateBotState(*tier, *tier, true, profiles.profile);
    EXPECT_NE(later->Profile()->PictureId, "");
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
