#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "options/OptionValue.h"
#include "simulation/phases/GamePhaseController.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/player/PlayerController.h"
#include "simulation/rules/GameEndConditionFactory.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GameRulesController.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/InputKey.h"
#include "simulation/state/StatesManager.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/InputScript.h"
#include "support/SimulationFakes.h"

using Corvalis::DevTools::OptionValue;
using Corvalis::Simulation::GameSettings;
using Gameplay::Phases::GamePhaseKind;
using Orvex::Corvalis::Debug::GeneralParameters;

namespace {

char Letter(GamePhaseKind kind) {
    switch (kind) {
        case GamePhaseKind::NoPhase:
            return 'N';
        case GamePhaseKind::Repositioning:
            return 'R';
        case GamePhaseKind::Serving:
            return 'S';
        case GamePhaseKind::Playing:
            return 'P';
        case GamePhaseKind::ScoreReaction:
            return 'C';
        case GamePhaseKind::SetEnd:
            return 'E';
        case GamePhaseKind::SetBreak:
            return 'B';
        case GamePhaseKind::LeaveSetBreak:
            return 'L';
        case GamePhaseKind::MatchEnd:
            return 'M';
    }
    return '?';
}

// A whole match on the real controllers, phases and rules, with both
// players' keys from a script, stepped one engine frame per fixed step.
class MatchScriptTest : public CorvaTest::SimulationTest {
protected:
    MatchScriptTest() {
        GameSettings::SetMaxScore(3);
        GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(std::int32_t{2}));
        GeneralParameters::SetScoreToWinGame().SetValue(OptionValue(std::int32_t{2}));
        GeneralParameters::SetDifferenceToWinGame().SetValue(OptionValue(std::int32_t{1}));
        GeneralParameters::GameMode().SetValue(OptionValue(std::string("set")));
        MatchRuleController::SetRules({false, true, "tier1"});
    }

    // Plays until the match is over (or maxFrames); records each phase
    // entered and each score after a point ("points0-points1/sets0-sets1").
    void Play(const std::map<std::int32_t, std::vector<InputKey>>& script, int maxFrames) {
        GameState initial = CorvaTest::MakeMatchState(std::make_shared<CorvaTest::FakeCorvaAvatar>(),
                                                      std::make_shared<CorvaTest::FakeCorvaAvatar>());
        initial.PlayerIdWithBall = 0;
        initial.BallState.Position =
            Corvalis::Gameplay::Rules::GameRulesController::GetBallServeSpawnPosition(initial, 0);
        Gameplay::Phases::GamePhaseController::SetPhase(std::make_shared<Gameplay::Phases::Repositioning>(),
                                                        initial, driver.GameEvents());
        Corvalis::Simulation::GameControllerHooks hooks;
        hooks.CreatePlayerController = &Corvalis::Simulation::PlayerController::Create;
        hooks.RulesStep = &Corvalis::Gameplay::Rules::GameRulesController::StepFrame;
        Corvalis::Simulation::StatesManager& history = driver.Prepare(initial, std::move(hooks));
        phases = Letter(initial.GamePhase->Kind());
        std::string lastScore = "0-0/0-0";
        for (int i = 0; i < maxFrames; ++i) {
            const auto keys = script.find(history.LastKeyFrame);
            if (keys != script.end()) {
                for (const InputKey& key : keys->second) driver.AddInput(std::make_shared<InputKey>(key));
            }
            Frames(1);
            history.UpdateNextFrame();
            driver.GameEvents().OnUpdate(history.LastKeyFrame);
            driver.GameEvents().OnLateUpdate();
            const GameState& now = history.GetLastGameStateReadonly();
            const char phase = Letter(now.GamePhase->Kind());
            if (phase != phases.back()) phases += phase;
            const std::string score =
                std::to_string(now.PlayerOne.Score) + "-" + std::to_string(now.PlayerTwo.Score) + "/" +
                std::to_string(now.PlayerOne.SetScore) + "-" + std::to_string(now.PlayerTwo.SetScore);
            if (score != lastScore) scores.push_back(lastScore = score);
            if (phase == 'N' && phases.size() > 1) {
                winner = now.WinnerID;
                return;
            }
        }
    }

    CorvaTest::FakeStatsEnvironment statsEnvironment;
    CorvaTest::FakeMatchDriver driver;
    std::string phases;
    std::vector<std::string> scores;
    std::int32_t winner = -2;
};

}  // namespace

TEST_F(MatchScriptTest, ARecordedSetMatchPlaysToItsWinner) {
    Play(CorvaTest::InputScript::Read(std::string(CORVA_SIMULATION_FIXTURES) + "/set_match_inputs.txt").Keys,
         20000);
    // R repositioning, S serving, P playing, C score reaction, E set end,
    // B set break (skipped: no played matches), L leaving it, M match end, N over.
    EXPECT_EQ(phases,
              "R"
              "SPCR"
              "SPCR"
              "SPCR"
              "SPCR"
              "SPCR"
              "SPC"
              "EBLR"
              "SPCR"
              "SPCR"
              "SPCR"
              "SPC"
              "EMN");
    // Points then sets after every change; a set's end shows with its reset.
    // These follow by hand from the script's narration and the rules (3
    // points and a lead of 2 win a set, two sets the match): 3-2 is a lead of
    // one and play goes on, 4-2 takes set 1, 3-1 takes set 2 and the match.
    const std::vector<std::string> expected = {"0-1/0-0", "1-1/0-0", "1-2/0-0", "2-2/0-0",
                                               "3-2/0-0", "4-2/0-0", "0-0/1-0", "0-1/1-0",
                                               "1-1/1-0", "2-1/1-0", "3-1/1-0", "3-1/2-0"};
    EXPECT_EQ(scores, expected);
    EXPECT_EQ(winner, 0);
}
