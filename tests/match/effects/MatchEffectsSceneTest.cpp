/*
 * Builds the match view and its effects in the active scene and checks the wiring between game
 * events and the feedback that plays. One test publishes events through the global dispatcher and
 * the match driver, then reads current handlers and play counts from components found on the
 * views. The other turns ability templates into copies, checks which handler type each yields, and
 * plays one clone effect against the current match state. The fixture has to finish both scene
 * builds before a test looks up a component.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EffectsTestSupport.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/hud/AbilityFeedback.h"
#include "match/hud/CourtFeedback.h"
#include "match/hud/MatchEffectsScene.h"
#include "match/hud/ShuttleClones.h"
#include "match/hud/TrajectoryGuideline.h"
#include "match/view/BallView.h"
#include "match/view/FieldPropertiesLoader.h"
#include "match/view/GameView.h"
#include "match/view/MatchViewScene.h"
#include "match/view/PlayerView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "simulation/actions/Actions.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"

namespace {

using namespace Corvalis::Match;
using EffectsTest::MatchEffectsTest;
using Platform::GameObject;
namespace SceneEvents = ::Events::Game::GameEvents;

class EffectsScene : public MatchEffectsTest {
protected:
    EffectsScene() {
        MatchEffectsScene::Register();
        Platform::Scene& scene = *GetEngine().ActiveScene();
        MatchViewScene::Build(scene);
        // Has to follow the view scene: the effects are looked up on the nodes of the player
        // views, the shuttle view and the court, which must exist first.
        MatchEffectsScene::Build(scene);
        // The front element is read without a check, so this lookup relies on the builds above
        // having made a GameView.
        view = GetEngine().FindObjectsOfType<GameView>().front();
    }
    void TearDown() override {
        MatchServices::Reset();
        MatchEffectsTest::TearDown();
    }

    GameView* view = nullptr;
};

TEST_F(EffectsScene, PlayersShuttleAndCourtCarryTheirEffects) {
    std::vector<AbilityFeedback*> players;
    // Neither player has a current handler yet, so the comparison after the publish cannot pass on
    // a handler that was there from the start.
    for (int id = 0; id < 2; ++id) {
        auto* feedback = view->PlayerViews()[id]->GetGameObject()->GetComponentInChildren<AbilityFeedback>();
        ASSERT_NE(feedback, nullptr);
        EXPECT_EQ(feedback->playerId, id);
        EXPECT_EQ(feedback->CurrentHandler(), nullptr);
        players.push_back(feedback);
    }
    // The match state's creation starts each player's default handler.
    Orvex::Core::GlobalEventDispatcher::Publish(::Events::Global::GlobalEvents::MatchStateCreated{});
    for (AbilityFeedback* feedback : players) {
        // An assertion rather than an expectation, because the next two lines dereference the
        // current handler.
        ASSERT_EQ(feedback->CurrentHandler(), feedback->defaultFeedbackHandler.Get());
        EXPECT_EQ(feedback->CurrentHandler()->PlayerId, feedback->playerId);
        EXPECT_EQ(feedback->CurrentHandler()->StartedFeedback->PlayCount(), 1);
    }
    auto* ball = view->GetBallView()->GetGameObject()->GetComponent<BallFeedback>();
    ASSERT_NE(ball, nullptr);
    auto* court = view->fieldPropertiesLoader->GetGameObject()->GetComponent<TornelFeedback>();
    ASSERT_NE(court, nullptr);

    // One smash by player one and one ground contact are published once each. The counts of 1
    // below show that the smash reaches the shuttle's feedback and the contact the court's, and
    // that neither plays twice.
    driver.GameEvents().Publish(SceneEvents::ActionTriggered(
        std::make_shared<Corvalis::Simulation::ClearSmashAction>(), Current().PlayerOne));
    driver.GameEvents().Publish(SceneEvents::BallGroundCollided());
    EXPECT_EQ(ball->smashHitFeedback->PlayCount(), 1);
    EXPECT_EQ(court->defaultHitImpactFeedback->PlayCount(), 1);
}

TEST_F(EffectsScene, AbilityTemplatesMakeTheirHandlerKinds) {
    // The check is a plain function pointer, so the lambdas below cannot capture; what they need
    // comes in through the handler argument.
    struct Case {
        const char* key;
        bool (*isKind)(const AAbilityFeedbackHandler*);
    };
    // A cast to the concrete type settles the kind. For the clone and guideline handlers the step
    // component must also sit on the node of the feedback they play, otherwise playing it would
    // draw nothing of theirs.
    for (const Case& c :
         {Case{MatchEffectsScene::SpeedHandlerKey,
               [](const AAbilityFeedbackHandler* h) {
                   return dynamic_cast<const SpeedFeedbackHandler*>(h) != nullptr;
               }},
          Case{MatchEffectsScene::SmashHandlerKey,
               [](const AAbilityFeedbackHandler* h) {
                   return dynamic_cast<const JumpSmashFeedbackHandler*>(h) != nullptr;
               }},
          Case{MatchEffectsScene::CloneHandlerKey,
               [](const AAbilityFeedbackHandler* h) {
                   const auto* clone = dynamic_cast<const CloneFeedbackHandler*>(h);
                   return clone != nullptr &&
                          clone->ClonedFeedback->GetGameObject()->GetComponent<CloneFeatherFeedback>() !=
                              nullptr;
               }},
          Case{
              MatchEffectsScene::GuidelineHandlerKey, [](const AAbilityFeedbackHandler* h) {
                  const auto* guideline = dynamic_cast<const GuidelineFeedbackHandler*>(h);
                  return guideline != nullptr &&
                         guideline->OpponentHitFeedback->GetGameObject()->GetComponent<GuidelineFeedback>() !=
                             nullptr;
              }}}) {
        SCOPED_TRACE(c.key);
        GameObject* original = Platform::Prefab::LoadTemplate(c.key);
        ASSERT_NE(original, nullptr);
        GameObject* copy = Platform::Prefab::Instantiate(original, nullptr);
        // The original goes before the copy is inspected, so a copy that still leaned on its
        // template's nodes would show up here.
        Platform::Object::DestroyImmediate(original);
        EXPECT_TRUE(c.isKind(copy->GetComponent<AAbilityFeedbackHandler>()));
    }

    // A clone handler's clones fly from the game view's shuttle.
    GameObject* original = Platform::Prefab::LoadTemplate(MatchEffectsScene::CloneHandlerKey);
    auto* handler = Platform::Prefab::Instantiate(original, nullptr)->GetComponent<CloneFeedbackHandler>();
    Platform::Object::DestroyImmediate(original);
    // The velocity is set before the play, because the clones take their flight from the match
    // state at the moment the effect starts.
    Current().BallState.Velocity.Set(Orvex::Tornel::Physics::ZRFloat(5), Orvex::Tornel::Physics::ZRFloat(5));
    handler->ClonedFeedback->Play();
    auto* step = handler->ClonedFeedback->GetGameObject()->GetComponent<CloneFeatherFeedback>();
    // Guards the dereference below: the first clone exists only once the effect has played.
    ASSERT_NE(step->FeatherA(), nullptr);
    EXPECT_TRUE(step->FeatherA()->GetGameObject()->ActiveInHierarchy());
}

}  // namespace
