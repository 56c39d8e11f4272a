/*
 * Checks how the score display turns game events into animations and numbers. A ScoreChanged event
 * only stores the new score and fires a trigger; the text changes when the animation calls back,
 * which AnimationEvent() imitates. Leaving a set end and the end of the match set the numbers
 * without that callback. The last two tests cover lifetimes: a display that meets a new match
 * driver, and a display that is destroyed while events still arrive.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "match/hud/MatchHudScene.h"
#include "match/hud/ScoreDisplayDriver.h"
#include "match/hud/ScoreText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/state/GameSettings.h"

using Corvalis::Match::MatchHudScene;
using Corvalis::Match::ScoreText;
using Platform::Animator;
namespace GameEvents = Events::Game::GameEvents;

namespace {

class ScoreDisplay : public HudTest::HudMatchTest {
protected:
    // The frame after attaching lets the display start, so the tests find it already showing its
    // first scores and listening for events.
    ScoreDisplay() {
        window = Platform::GameObject::Create("Match Window");
        score = MatchHudScene::AttachScoreDisplay(*window);
        Frames(1);
    }
    [[nodiscard]] std::string Local() const { return score->localScore.Get()->GetText(); }
    [[nodiscard]] std::string Opponent() const { return score->opponentScore.Get()->GetText(); }
    // Counts how often a trigger was set since the animator was made, so a test can tell one
    // firing from two and see that the other side was left alone.
    [[nodiscard]] int Triggers(const char* name) const {
        return score->GetComponent<Animator>()->TriggerCount(Animator::StringToHash(name));
    }
    // The method is looked up by name, as an animation clip's event does it, so the strings in the
    // tests must match the display's method names exactly.
    void AnimationEvent(const char* method) { score->GetGameObject()->SendMessage(method); }

    Platform::GameObject* window = nullptr;
    ScoreText* score = nullptr;
};

TEST_F(ScoreDisplay, StartsAtZeroAndAnimatesTheScorersSide) {
    EXPECT_EQ(Local(), "0");
    EXPECT_EQ(Opponent(), "0");
    Deliver<GameEvents::ScoreChanged>(Point(0), 3);
    EXPECT_EQ(Triggers(ScoreText::TriggerPlayer), 1);
    EXPECT_EQ(Local(), "0");  // the number changes with the animation
    AnimationEvent("SetLocalScoreFromAnimation");
    EXPECT_EQ(Local(), "3");
    Deliver<GameEvents::ScoreChanged>(Point(1), 2);
    EXPECT_EQ(Triggers(ScoreText::TriggerOpponent), 1);
    EXPECT_EQ(Triggers(ScoreText::TriggerPlayer), 1);
    // One pending value for both sides: the local animation plays the last one set.
    AnimationEvent("SetLocalScoreFromAnimation");
    EXPECT_EQ(Local(), "2");
    AnimationEvent("SetOpponentScoreFromAnimation");
    EXPECT_EQ(Opponent(), "2");
}

TEST_F(ScoreDisplay, LeavingASetEndShowsTheResetScoresWithoutAnimation) {
    Deliver<GameEvents::ScoreChanged>(Point(0), 4);
    AnimationEvent("SetLocalScoreFromAnimation");
    // Other phase changes change nothing.
    State().GamePhase = std::make_shared<Gameplay::Phases::Repositioning>();
    // The event carries the phase that was left, while State().GamePhase already holds the new
    // one. Leaving Serving must not touch the 4 on display.
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Gameplay::Phases::Serving>());
    EXPECT_EQ(Local(), "4");
    // The set end has reset both scores to 0 by the time its phase is left.
    State().PlayerOne.Score = 0;
    State().PlayerTwo.Score = 0;
    State().GamePhase = std::make_shared<Gameplay::Phases::SetBreak>();
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Gameplay::Phases::SetEnd>(0));
    EXPECT_EQ(Local(), "0");
    EXPECT_EQ(Opponent(), "0");
    // The one trigger comes from the point at the start; the reset added none.
    EXPECT_EQ(Triggers(ScoreText::TriggerPlayer), 1);
    EXPECT_EQ(Triggers(ScoreText::TriggerOpponent), 0);
}

TEST_F(ScoreDisplay, MatchEndResetsTheScoresAfterTheEndDuration) {
    Corvalis::Simulation::GameSettings::GameEndDuration = 4;
    Deliver<GameEvents::ScoreChanged>(Point(1), 5);
    AnimationEvent("SetOpponentScoreFromAnimation");
    Deliver<GameEvents::GameEnded>(1);
    // At 0.02 s a frame the 4 s end duration takes 200 frames. The score must still stand after
    // 195 and be gone after 205.
    Frames(195);  // 3.9 s
    EXPECT_EQ(Opponent(), "5");
    Frames(10);
    EXPECT_EQ(Opponent(), "0");
}

TEST_F(ScoreDisplay, FollowsANewDriverWhenTheWindowOutlivesTheMatchScene) {
    {
        CorvaTest::FakeMatchDriver next;  // the next match scene's driver
        next.Prepare(CorvaTest::MakeMatchState());
        // Gives the display a frame to find the new driver before its event is sent.
        Frames(1);
        // The event goes into the new driver's own queue and is dispatched by hand, so it can
        // reach the display only if that has subscribed there.
        next.GameEvents().Enqueue(std::make_shared<GameEvents::ScoreChanged>(Point(0), 7));
        next.GameEvents().OnUpdate(next.LastKeyFrame());
        EXPECT_EQ(Triggers(ScoreText::TriggerPlayer), 1);
        EXPECT_EQ(score->ScoreToUpdate(), 7);
    }
    // The driver is destroyed at the end of the block above; the display has to get through a
    // frame without it.
    Frames(1);
    EXPECT_EQ(Triggers(ScoreText::TriggerPlayer), 1);
}

TEST_F(ScoreDisplay, WindowGoneTakesTheDisplayAndItsSubscriptionsWithIt) {
    // The handle reads as null once its object is destroyed, whereas the raw `score` pointer must
    // not be used after that.
    Platform::Handle<ScoreText> held(score);
    Platform::Object::Destroy(window);
    Frames(1);
    Deliver<GameEvents::ScoreChanged>(Point(0), 1);
    Deliver<GameEvents::GameEnded>(0);
    Frames(250);  // nothing reaches the destroyed display: no failure is logged
    EXPECT_EQ(held.Get(), nullptr);
}

}  // namespace
