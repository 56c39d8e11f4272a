/*
 * Plays a bot match from start to finish with the HUD present and compares what is on screen with
 * the game state on the way. The fixture loads the match scene, takes the driver from it, attaches
 * a score display to a separate window and counts the Ended events. The long test steps frame by
 * frame, feeding scripted input at each fixed update, and ends by checking the result, the set
 * counters and the reset. The short one ties the driver's set-break wait to the message catalogue.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessMatch.h"
#include "MatchTestSupport.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "match/driver/MatchManager.h"
#include "match/hud/InGameMessage.h"
#include "match/hud/InfoBoard.h"
#include "match/hud/MatchHudScene.h"
#include "match/hud/MatchTimer.h"
#include "match/hud/ScoreText.h"
#include "match/hud/SetPresenter.h"
#include "match/hud/UITouchCounterController.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"

namespace M = Corvalis::Match;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
using Orvex::Core::GlobalEventDispatcher;

namespace {

// Both configuration rows are read under the same tier name, so the name must exist in each table.
std::shared_ptr<M::CorvaTierCardData> Card(const std::string& tier) {
    auto card = std::make_shared<M::CorvaTierCardData>();
    card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>(tier);
    card->GameplayTierSetting =
        Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>(tier);
    return card;
}

class HudInAMatch : public MatchTest::MatchContentTest {
protected:
    // The scenes are registered before the load, and a frame passes before the driver instance is
    // fetched from the loaded scene.
    HudInAMatch() {
        M::MatchScene::Register();
        M::MatchHudScene::Register();
        GetEngine().LoadScene(M::MatchScene::SceneName, Platform::LoadSceneMode::Additive);
        Frames(1);
        driver = M::MatchManager::Instance();
        window = Platform::GameObject::Create("Match Window");
        score = M::MatchHudScene::AttachScoreDisplay(*window);
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<MatchEvents::Ended>([this](const MatchEvents::Ended& e) {
                ++ended;
                won = e.LocalPlayerWon;
            }));
    }
    template <class T>
    T* Find() {
        // The argument includes inactive objects. The clock needs this, since it is hidden before
        // the match.
        return GetEngine().FindObjectOfType<T>(true);
    }

    M::MatchManager* driver = nullptr;
    Platform::GameObject* window = nullptr;
    M::ScoreText* score = nullptr;
    std::vector<Platform::Subscription> subscriptions;
    int ended = 0;
    bool won = false;
};

TEST_F(HudInAMatch, FollowsAWholeBotMatch) {
    ASSERT_NE(driver, nullptr);
    auto* clock = Find<M::MatchTimer>();
    auto* board = Find<M::InfoBoard>();
    auto* endBanner = Find<M::EndMatchBanner>();
    auto* sets = Find<M::SetPresenter>();
    auto* counters = Find<M::UITouchCounterController>();
    ASSERT_TRUE(clock && board && endBanner && sets && counters);
    EXPECT_EQ(counters->Counters().size(),
              static_cast<std::size_t>(Corvalis::Simulation::GameSettings::MaxTouchesAllowed));
    EXPECT_FALSE(clock->GetGameObject()->ActiveSelf());

    GetEngine().RestartGameClock();
    Corvalis::Simulation::StrategySelector::ClearCache();
    // A fixed seed, together with the restarted clock and the cleared strategy cache, keeps the
    // random choices the same from run to run.
    Platform::Random::InitState(11);
    Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        driver->StartMatchRoutine({M::GameMode::NormalMode(), Card("tier1"), false}), driver);
    Frames(110);
    Corvalis::Tools::ScriptedPlayer scripted;
    // Declared after the scripted player it refers to, so the subscription is destroyed first and
    // cannot call into a player that is gone.
    Platform::Subscription steps = GlobalEventDispatcher::Subscribe<MatchEvents::FixedUpdateStarting>(
        [&](const MatchEvents::FixedUpdateStarting&) { scripted.AddInput(*driver->StateManager()); });
    GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("token"));
    // Each point's score, read once its animation has played (well before the next point).
    std::string pointScore;
    int framesSincePoint = -1;
    int points = 0;
    std::vector<std::string> scoreboardMismatches;
    namespace GameEvents = ::Events::Game::GameEvents;
    driver->GameEvents().AddSubscriber<GameEvents::ScoreChanged>(
        [&](const GameEvents::ScoreChanged& event) {
            const GameState* state = event.GameState();
            // An event may carry no state; the driver's latest one is used then.
            if (state == nullptr) state = &driver->StateManager()->GetLastGameStateReadonly();
            pointScore =
                std::to_string(state->PlayerOne.Score) + "-" + std::to_string(state->PlayerTwo.Score);
            // Restarts the wait at each point, so a point that came sooner than the check would
            // replace the earlier one.
            framesSincePoint = 0;
            ++points;
        },
        this);
    int messages = 0;
    std::string last;
    bool clockShown = false;
    // The cap of 20000 frames is 400 s of play. A match that never ends then fails at the check on
    // ended instead of looping forever.
    for (int i = 0; i < 20000 && ended == 0; ++i) {
        Frames(1);
        clockShown = clockShown || clock->GetGameObject()->ActiveSelf();
        const std::string& shown = board->HeaderText();
        // Counts changes of text, not frames: a message that stays up counts once, and the same
        // text counts again after a blank.
        if (!shown.empty() && shown != last) ++messages;
        last = shown;
        // The counter is set to 0 during the frame and raised to 1 in the same pass, so the texts
        // are read 29 frames after the point. It then runs past 30, which gives one check per
        // point.
        if (framesSincePoint >= 0 && ++framesSincePoint == 30) {
            const std::string texts =
                score->localScore.Get()->GetText() + "-" + score->opponentScore.Get()->GetText();
            if (texts != pointScore) scoreboardMismatches.push_back(pointScore + " shown as " + texts);
        }
    }
    // The callback refers to locals of this test, so it is removed under the key it was added with
    // before they go out of scope.
    driver->GameEvents().RemoveSubscriber<GameEvents::ScoreChanged>(this);
    ASSERT_EQ(ended, 1);
    EXPECT_GT(points, 0);
    EXPECT_THAT(scoreboardMismatches, ::testing::IsEmpty());
    EXPECT_TRUE(clockShown);
    EXPECT_GE(messages, 1);
    // Gives the banner time to take the result. The comparison is with the text keys, so here the
    // banner shows the key itself and not a translation.
    Frames(2);
    EXPECT_EQ(endBanner->HeaderText(),
              won ? M::EndMatchBanner::YouWinKey : M::EndMatchBanner::OpponentWinsKey);
    const GameState& final = driver->GetLastGameStateReadonly();
    EXPECT_EQ(sets->p1SetCounter.Get()->GetText(), std::to_string(final.PlayerOne.SetScore));
    EXPECT_EQ(sets->p2SetCounter.Get()->GetText(), std::to_string(final.PlayerTwo.SetScore));
    // The score display resets once the end banner's time has passed.
    Frames(Corvalis::Simulation::GameSettings::GameEndDuration * 50 + 5);
    // The wait above is the end duration at 50 frames a second plus five spare frames: 4 s would
    // be 205.
    EXPECT_EQ(score->localScore.Get()->GetText(), "0");
    EXPECT_EQ(score->opponentScore.Get()->GetText(), "0");
    EXPECT_FALSE(clock->GetGameObject()->ActiveSelf());
}

TEST_F(HudInAMatch, SetBreakWaitsForTheCataloguesSetBreakMessage) {
    M::InGameMessage* setBreak = M::InGameMessage::SetBreak();
    ASSERT_NE(setBreak, nullptr);
    EXPECT_FLOAT_EQ(driver->SetBreakMessageDuration(), setBreak->duration);
    // Changing the catalogue entry changes the driver's answer at once, so the duration is read at
    // each call and not kept from an earlier one.
    setBreak->duration = 2.5f;
    EXPECT_FLOAT_EQ(driver->SetBreakMessageDuration(), 2.5f);
}

}  // namespace
