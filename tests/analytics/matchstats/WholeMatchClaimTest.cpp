// A whole two-set bot match on the real match driver, both players' keys
// from a committed script (the bot's planner off), a drink in the set break:
// the reward claim built from the tracker's records equals the golden JSON,
// and a second run gives the same bytes. The golden JSON was written from
// this code's own output (a change detector); the values a second test
// derives by hand from the script and the bundled tables are the
// independent check.
#include <google/protobuf/util/json_util.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "MatchStatsFixture.h"
#include "options/OptionValue.h"
#include "platform/engine/Random.h"
#include "simulation/bots/BotConfigurator.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/InputKey.h"
#include "support/InputScript.h"

namespace MatchStatsTest {
namespace {

using Corvalis::DevTools::OptionValue;
using Orvex::Corvalis::Debug::GeneralParameters;

const std::filesystem::path Fixtures = CORVA_MATCHSTATS_FIXTURES;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class WholeMatchClaim : public MatchStatsTest {
protected:
    WholeMatchClaim() {
        // A returning player: the set break is played, not skipped.
        profiles.profile.SetTotalMatches(5);
        // Mode "set": 3 points a set, a lead of 2, two sets to win.
        GeneralParameters::OverrideTierConfig().SetValue(OptionValue(true));
        Corvalis::Simulation::GameSettings::SetMaxScore(3);
        GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(std::int32_t{2}));
        GeneralParameters::SetScoreToWinGame().SetValue(OptionValue(std::int32_t{2}));
        GeneralParameters::SetDifferenceToWinGame().SetValue(OptionValue(std::int32_t{1}));
        GeneralParameters::GameMode().SetValue(OptionValue(std::string("set")));
    }

    // Plays the script from a fresh match start (random numbers and game
    // clock from the start) to the end, stores the outcome as the results
    // state does and returns the claim of the stored token as JSON. The wall
    // clock moves 20 ms with every step.
    std::string PlayAndClaim(const CorvaTest::InputScript& script) {
        // The same player each time: no win streak from an earlier run, the
        // wall clock at the same moment.
        settings.settings.clear();
        wallClock.Set(std::chrono::sys_days{std::chrono::year{2026} / 12 / 28});
        Record().ClearCachedInfo();
        GetEngine().RestartGameClock();
        Corvalis::Simulation::StrategySelector::ClearCache();
        Platform::Random::InitState(3);
        Prepare();
        if (HasFatalFailure()) return {};
        for (auto* bot : GetEngine().FindObjectsOfType<Corvalis::Simulation::BotConfigurator>())
            bot->SetEnabled(false);
        Platform::Subscription steps = GlobalEventDispatcher::Subscribe<MatchEvents::FixedUpdateStarting>(
            [&](const MatchEvents::FixedUpdateStarting&) {
                wallClock.Advance(std::chrono::milliseconds(20));
                Corvalis::Simulation::StatesManager& history = History();
                if (auto keys = script.Keys.find(history.LastKeyFrame); keys != script.Keys.end()) {
                    for (const InputKey& key : keys->second)
                        history.InputMixer.AddInput(std::make_shared<InputKey>(key));
                }
                if (auto uses = script.Uses.find(history.LastKeyFrame); uses != script.Uses.end()) {
                    for (const CorvaTest::ScriptedUse& use : uses->second) {
                        driver->Consumables().ApplyConsumableEffect(use.ProductId, use.PlayerId);
                    }
                }
            });
        Platform::Subscription ended =
            GlobalEventDispatcher::Subscribe<MatchEvents::Ended>([&](const MatchEvents::Ended& event) {
                claims->UpdateLastRewardToken(event.LocalPlayerWon, true, false);
            });
        Grant("two-set match");
        EXPECT_TRUE(FramesUntil([&] { return !driver->IsPlaying && History().LastKeyFrame > 100; }, 20000));
        steps = Platform::Subscription();
        Frames(150);
        if (Record().rewardTokenOutcomes.size() != 1) {
            ADD_FAILURE() << "stored tokens: " << Record().rewardTokenOutcomes.size();
            return {};
        }
        const auto request =
            Corvalis::Services::RewardTokenClaimManager::CreateRequest(Record().rewardTokenOutcomes[0]);
        google::protobuf::util::JsonPrintOptions options;
        options.add_whitespace = true;
        options.always_print_primitive_fields = true;
        options.preserve_proto_field_names = true;
        std::string json;
        EXPECT_TRUE(google::protobuf::util::MessageToJsonString(request, &json, options).ok());
        return json;
    }
};

TEST_F(WholeMatchClaim, TwoSetScriptedMatchClaimsTheGoldenRecords) {
    const auto script = CorvaTest::InputScript::Read(Fixtures / "two_set_match_inputs.txt");
    const std::string claim = PlayAndClaim(script);
    const std::string golden = ReadText(Fixtures / "two_set_match_claim.json");
    EXPECT_EQ(claim, golden) << "the claim was:\n" << claim;
    // What the golden file pins, in words: two sets, the drink of the set
    // break and both players' end-of-set stamina in the break records.
    EXPECT_EQ(tracker->MatchSetResults().size(), 2u);
    EXPECT_EQ(tracker->ConsumableUsages().count({1, "RareStaminaDrink"}), 1u);
    EXPECT_EQ(tracker->ConsumableUsages().count({2, "stamina"}), 1u);
    EXPECT_EQ(tracker->OpponentConsumableUsages().count({1, "stamina"}), 1u);

    EXPECT_EQ(PlayAndClaim(script), claim) << "a second run";
}

// Independent: the claim's values that follow from the script and the
// bundled tables, derived by hand.
TEST_F(WholeMatchClaim, TwoSetScriptedMatchClaimsWhatTheScriptAndTheTablesGive) {
    const auto script = CorvaTest::InputScript::Read(Fixtures / "two_set_match_inputs.txt");
    ASSERT_FALSE(PlayAndClaim(script).empty());
    ASSERT_EQ(Record().rewardTokenOutcomes.size(), 1u);
    const auto request =
        Corvalis::Services::RewardTokenClaimManager::CreateRequest(Record().rewardTokenOutcomes[0]);

    // The token granted, and the script's sets: 3-1 and 3-1, a win.
    EXPECT_EQ(request.reward_token(), "two-set match");
    EXPECT_EQ(request.outcome(), brelmont::vorlink::user_proto::WIN);
    ASSERT_EQ(request.set_details_size(), 2);
    for (const auto& set : request.set_details()) {
        EXPECT_EQ(set.user_points(), 3);
        EXPECT_EQ(set.opponent_points(), 1);
    }

    // The player plays the bundled collection's selected character,
    // character_ace, at level 0 (no level-ups) and wears nothing: its stat
    // levels are its start levels (CharacterStatsStartLevels: speed 2, jump
    // 2, stamina 2, skill 1, force 2), whose displayed values
    // (CharacterStatsDisplayValues) add up to 52 + 52 + 116 + 46 + 52 = 318.
    EXPECT_EQ(request.player_rating(), 318);
    EXPECT_EQ(request.used_equipments_size(), 0);
    // Its ability 0 (the start levels' row), whose display-name tag is
    // ability_speed_name (AbilityDataCollection).
    ASSERT_GE(request.used_abilities_size(), 1);
    EXPECT_EQ(request.used_abilities(0).ability(), "ability_speed_name");

    // At a win streak of 0 the tier1 row with the greatest limit below 0 is
    // easy's (-100; normal's is 2, hard's 5), and the bot's play style is one
    // of the BotsSettings rows of that difficulty, ids 0 and 1.
    ASSERT_EQ(request.bot_details_size(), 1);
    EXPECT_EQ(request.bot_details(0).bot_difficulty(), "easy");
    EXPECT_TRUE(request.bot_details(0).bot_id() == 0 || request.bot_details(0).bot_id() == 1)
        << request.bot_details(0).bot_id();

    // The player's records in the order they were added: set 1's stamina
    // record when set 1 ends (break 1, the number of the set that ended),
    // the drink in the break after it (set number 2, minus 1), set 2's
    // stamina record. A drink's rarity is its ProductsExtension row's, Rare;
    // a stamina record's is "none". The bar holds at most the character's
    // stamina, 100 (CharacterStatsBaseValues) + 8 (the delta at stamina
    // level 2) = 108.
    struct Record {
        std::int32_t breakNumber;
        const char* consumable;
        const char* rarity;
        std::int32_t usedAmount;
    };
    const Record mine[] = {
        {1, "stamina", "none", 0}, {1, "RareStaminaDrink", "Rare", 1}, {2, "stamina", "none", 0}};
    ASSERT_EQ(request.consumable_details_size(), static_cast<int>(std::size(mine)));
    for (int i = 0; i < request.consumable_details_size(); ++i) {
        const auto& record = request.consumable_details(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(record.break_(), mine[i].breakNumber);
        EXPECT_EQ(record.consumable(), mine[i].consumable);
        EXPECT_EQ(record.rarity(), mine[i].rarity);
        EXPECT_EQ(record.used_amount(), mine[i].usedAmount);
        EXPECT_LE(record.stats_after(), 108);
        if (mine[i].usedAmount == 0) EXPECT_EQ(record.stats_before(), record.stats_after());
    }
    // The bot's: one stamina record per finished set, within its maximum.
    ASSERT_EQ(request.opponent_consumable_details_size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& record = request.opponent_consumable_details(i);
        EXPECT_EQ(record.break_(), i + 1);
        EXPECT_EQ(record.consumable(), "stamina");
        EXPECT_LE(record.stats_after(), request.bot_details(0).max_stamina());
    }
}

}  // namespace
}  // namespace MatchStatsTest
