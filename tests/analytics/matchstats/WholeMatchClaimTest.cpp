// A whole two-set bot match on the real match driver, both players' keys
// from a committed script (the bot's planner off), a drink in the set break:
// the reward claim built from the tracker's records equals the golden JSON,
// and a second run gives the same bytes.
#include <google/protobuf/util/json_util.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "MatchStatsFixture.h"
#include "devtools/options/OptionValue.h"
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
        for (auto* bot : GetEngine().FindObjectsOfType<Corvalis::Simulation::BotConfigurator>()) bot->SetEnabled(false);
        Platform::Subscription steps = GlobalEventDispatcher::Subscribe<MatchEvents::FixedUpdateStarting>(
            [&](const MatchEvents::FixedUpdateStarting&) {
                wallClock.Advance(std::chrono::milliseconds(20));
                Corvalis::Simulation::StatesManager& history = History();
                if (auto keys = script.Keys.find(history.LastKeyFrame); keys != script.Keys.end()) {
                    for (const InputKey& key : keys->second) history.InputMixer.AddInput(std::make_shared<InputKey>(key));
                }
                if (auto uses = script.Uses.find(history.LastKeyFrame); uses != script.Uses.end()) {
                    for (const CorvaTest::ScriptedUse& use : uses->second) {
                        driver->Consumables().ApplyConsumableEffect(use.ProductId, use.PlayerId);
                    }
                }
            });
        Platform::Subscription ended = GlobalEventDispatcher::Subscribe<MatchEvents::Ended>(
            [&](const MatchEvents::Ended& event) { claims->UpdateLastRewardToken(event.LocalPlayerWon, true, false); });
        Grant("two-set match");
        EXPECT_TRUE(FramesUntil([&] { return !driver->IsPlaying && History().LastKeyFrame > 100; }, 20000));
        steps = Platform::Subscription();
        Frames(150);
        if (Record().rewardTokenOutcomes.size() != 1) {
            ADD_FAILURE() << "stored tokens: " << Record().rewardTokenOutcomes.size();
            return {};
        }
        const auto request = Corvalis::Services::RewardTokenClaimManager::CreateRequest(Record().rewardTokenOutcomes[0]);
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

}  // namespace
}  // namespace MatchStatsTest
