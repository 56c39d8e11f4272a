/*
 * Checks how match events turn into effects: whose handler reacts, which effect plays or stops,
 * where it is placed and when. Effects made through the fixture's recorder leave entries such as
 * "default.started stop", which the tests compare in order or count by name. Some tests call a
 * handler's methods directly, while others publish on the driver's or the global dispatcher and so
 * cover the subscription too. The later tests deal with court impacts, shuttle shots, a constraint
 * bound to a bone by its name, and a sound triggered by an effects player.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EffectsTestSupport.h"
#include "characters/view/CharacterView.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/hud/AbilityFeedback.h"
#include "match/hud/CourtFeedback.h"
#include "match/hud/FeedbackStep.h"
#include "platform/animation/Animator.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/actions/Actions.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/state/WorldBoundaries.h"
#include "support/CoreFixture.h"

namespace {

using namespace Corvalis::Match;
using namespace Corvalis::Simulation;
using EffectsTest::MatchEffectsTest;
using Platform::GameObject;
namespace Events = ::Events::Game::GameEvents;

// Adds builders for handlers with recorded effects and for hit events to the effects fixture.
class Feedback : public MatchEffectsTest {
protected:
    // Works for handler types that have these six effect fields. The prefix becomes part of the
    // recorded names, so two handlers in one test can be told apart.
    template <class Handler>
    Handler* MakeHandler(const std::string& prefix) {
        // Each handler gets a node of its own, which lets a test place it in the world. PlayerId
        // is left as it is, and tests that depend on it set it afterwards.
        GameObject* node = GameObject::Create(prefix);
        auto* handler = node->AddComponent<Handler>();
        handler->StartedFeedback = effects.Make(prefix + ".started");
        handler->StoppedFeedback = effects.Make(prefix + ".stopped");
        handler->BallHitFeedback = effects.Make(prefix + ".hit");
        handler->JumpedFeedback = effects.Make(prefix + ".jumped");
        handler->LandedFeedback = effects.Make(prefix + ".landed");
        handler->SwungFeedback = effects.Make(prefix + ".swung");
        return handler;
    }

    // Player id 0 selects PlayerOne; any other value selects PlayerTwo.
    Events::ActionTriggered Hit(std::shared_ptr<AAction> action, int playerId) {
        return Events::ActionTriggered(std::move(action),
                                       playerId == 0 ? Current().PlayerOne : Current().PlayerTwo);
    }
};

TEST_F(Feedback, SwitchingToTheCurrentHandlerDoesNothingAndAbilityEventsSwitchTheOwnPlayersOnly) {
    auto* feedback = GameObject::Create("Player0")->AddComponent<AbilityFeedback>();
    feedback->playerId = 0;
    auto* normal = MakeHandler<DefaultFeedbackHandler>("default");
    auto* speed = MakeHandler<SpeedFeedbackHandler>("speed");
    // 7 differs from the feedback's player 0, so the check below shows that SetHandler writes its
    // own playerId into the handler.
    speed->PlayerId = 7;
    feedback->defaultFeedbackHandler = normal;
    feedback->SetHandler(normal);
    // Drops what the first switch recorded, so that the repeated call is judged alone.
    effects.entries.clear();
    feedback->SetHandler(normal);
    EXPECT_TRUE(effects.entries.empty());

    feedback->SetHandler(speed);
    EXPECT_EQ(speed->PlayerId, 0);
    // The order matters: the old handler's started effect ends and its stopped effect plays before
    // the new handler's started effect begins.
    EXPECT_EQ(effects.entries, (std::vector<std::string>{"default.started stop", "default.stopped play",
                                                         "speed.started play"}));

    // The ability of the other player leaves this one's handler alone.
    auto otherAbility = std::make_shared<AbilitySystem::AbilityState>(1, 0, 1);
    // The two ability states differ only in their first argument. With 1 the event is ignored by
    // the feedback of player 0; with 0 it returns that feedback to its default handler.
    driver.GameEvents().Publish(Events::AbilityDisabled(otherAbility));
    EXPECT_EQ(feedback->CurrentHandler(), speed);
    auto ownAbility = std::make_shared<AbilitySystem::AbilityState>(0, 0, 1);
    driver.GameEvents().Publish(Events::AbilityDisabled(ownAbility));
    EXPECT_EQ(feedback->CurrentHandler(), normal);
}

TEST_F(Feedback, EachMatchStateMakesANewHandlerFromTheAbilitysTemplate) {
    // Comes before the collection text, which refers to the types AbilityDataCollection and
    // AbilityData.
    AbilitySystem::RegisterAbilityDataAssetTypes();
    // The item takes the id of the ability player one has right now, so the lookup for this player
    // ends at the item and at the prefab path in its Feedback field.
    ASSERT_TRUE(Platform::Assets::DataAssetRegistry::AddCollectionText(
        std::string(R"({"identifier": ")") + AbilitySystem::AbilityDataCollection::BundledIdentifier +
            R"(", "collectionType": "AbilityDataCollection", "items": [{"identifier": "a0", "name": "Speed",
               "type": "AbilityData", "data": {"AbilityId": )" +
            std::to_string(Current().PlayerOne.AbilityState()->AbilityId) +
            R"(, "Feedback": "Test/speed_feedback"}}]})",
        AbilitySystem::AbilityDataCollection::BundledIdentifier));
    // The handler's started effect sits on a child of the prefab root. It is a real effects
    // player, not a recorded one, so the test reads its PlayCount.
    Platform::Prefab::Register("Test/speed_feedback", [](GameObject& root) {
        root.AddComponent<SpeedFeedbackHandler>()->StartedFeedback =
            Platform::Prefab::CreateChild(root, "Started")->AddComponent<Platform::Graphics::EffectsPlayer>();
    });
    GameObject* node = GameObject::Create("Player0");
    auto* feedback = node->AddComponent<AbilityFeedback>();
    auto* normal = MakeHandler<DefaultFeedbackHandler>("default");
    feedback->defaultFeedbackHandler = normal;

    namespace Global = ::Events::Global::GlobalEvents;
    // A new match state only prepares the ability's handler. The default one stays current until
    // the ability is enabled.
    Orvex::Core::GlobalEventDispatcher::Publish(Global::MatchStateCreated{});
    AAbilityFeedbackHandler* first = feedback->AbilityHandler();
    ASSERT_NE(dynamic_cast<SpeedFeedbackHandler*>(first), nullptr);
    EXPECT_EQ(feedback->CurrentHandler(), normal);
    // The same event again builds a second handler instead of reusing the first.
    Orvex::Core::GlobalEventDispatcher::Publish(Global::MatchStateCreated{});
    AAbilityFeedbackHandler* second = feedback->AbilityHandler();
    ASSERT_NE(second, first);
    EXPECT_EQ(node->GetComponentsInChildren<SpeedFeedbackHandler>().size(), 2u);  // the earlier one stays

    // Enabling must pick the handler of the latest match state, not the earlier one that is still
    // among the children.
    driver.GameEvents().Publish(Events::AbilityEnabled(Current().PlayerOne.AbilityState()));
    EXPECT_EQ(feedback->CurrentHandler(), second);
    EXPECT_EQ(second->StartedFeedback->PlayCount(), 1);
    // The prefab was registered by path rather than tied to a node, so it is taken out by hand.
    Platform::Prefab::Unregister("Test/speed_feedback");
}

TEST_F(Feedback, GuidelineOpponentHitPlaysOnlyForTheLocalPlayersHandler) {
    // Both handlers receive the same hits below and differ only in PlayerId, so any difference in
    // their effects comes from the player rule.
    auto* local = MakeHandler<GuidelineFeedbackHandler>("local");
    local->PlayerId = 0;
    local->OpponentHitFeedback = effects.Make("local.opponent");
    auto* remote = MakeHandler<GuidelineFeedbackHandler>("remote");
    remote->PlayerId = 1;
    remote->OpponentHitFeedback = effects.Make("remote.opponent");

    // The guideline player's own serve: its hit effect, no opponent-hit effect.
    local->OnActionTriggered(Hit(std::make_shared<ClearServeAction>(), 0));
    // For this handler the serve of player 0 is an opponent's hit, yet its opponent effect must
    // stay silent because its own player is 1.
    remote->OnActionTriggered(Hit(std::make_shared<ClearServeAction>(), 0));
    EXPECT_EQ(effects.Plays("local.hit"), 1);
    EXPECT_EQ(effects.Plays("local.opponent"), 0);
    EXPECT_EQ(effects.Plays("remote.opponent"), 0);

    // The opponent's hit: only player 0's handler shows the guideline.
    local->OnActionTriggered(Hit(std::make_shared<ClearOverheadAction>(), 1));
    remote->OnActionTriggered(Hit(std::make_shared<ClearOverheadAction>(), 1));
    EXPECT_EQ(effects.Plays("local.opponent"), 1);
    EXPECT_EQ(effects.Plays("remote.opponent"), 0);
    // The hit by player 1 still plays that handler's ordinary hit effect; only the guideline is
    // held back.
    EXPECT_EQ(effects.Plays("remote.hit"), 1);

    // The guideline lasts until the ball touches the ground.
    local->OnBallGroundCollided(Events::BallGroundCollided());
    EXPECT_EQ(effects.Count("local.opponent stop"), 1);
}

TEST_F(Feedback, CloneOwnServePlaysTheHitButNotTheCloneAndTheOpponentStopsIt) {
    auto* clone = MakeHandler<CloneFeedbackHandler>("clone");
    clone->PlayerId = 0;
    clone->ClonedFeedback = effects.Make("clone.cloned");
    // The hit effect is moved to the ball, so its x must become 2 after the serve.
    Current().BallState.Position.Set(ZRFloat(2), ZRFloat(1));

    // A serve has no preceding shot in this test; it plays the hit effect alone.
    clone->OnActionTriggered(Hit(std::make_shared<DropServeAction>(), 0));
    EXPECT_EQ(effects.Plays("clone.hit"), 1);
    EXPECT_EQ(effects.Plays("clone.cloned"), 0);
    EXPECT_FLOAT_EQ(clone->BallHitFeedback->GetGameObject()->WorldPosition().x, 2);

    // The same player's overhead shot, unlike the serve, also plays the clone effect.
    clone->OnActionTriggered(Hit(std::make_shared<ClearOverheadAction>(), 0));
    EXPECT_EQ(effects.Plays("clone.cloned"), 1);
    // A hit by the other player ends both the clone and the hit effect.
    clone->OnActionTriggered(Hit(std::make_shared<DropOverheadAction>(), 1));
    EXPECT_EQ(effects.Count("clone.cloned stop"), 1);
    EXPECT_EQ(effects.Count("clone.hit stop"), 2);  // the second own hit restarts it, the opponent's stops it
}

TEST_F(Feedback, TheLandingIsScheduledAtTheJumpsStartFromItsDurations) {
    auto* handler = MakeHandler<DefaultFeedbackHandler>("player");
    handler->PlayerId = 1;
    // Height 0 makes it visible that the landing effect takes x and z from the handler but its
    // height from the court's bottom limit.
    handler->GetGameObject()->SetWorldPosition({4, 0, 2});
    auto jump = std::make_shared<JumpActionInput>();
    // The landing time is the sum of three durations, about 0.6 s, counted from the registration
    // of the input.
    const float windup = jump->WindupDuration();
    const float landing = windup + jump->GetJumpWindUpDuration() + jump->GetFallDuration();
    EXPECT_FLOAT_EQ(landing, 0.08f + 0.4f + 0.12f);

    // The other player's jump shows nothing here.
    handler->OnActionInputRegistered(Events::ActionInputRegistered(jump, Current().PlayerOne));
    EXPECT_TRUE(effects.entries.empty());

    // Read just before the event, so that the recorded play time minus start is the delay really
    // seen.
    const float start = Platform::Time::GameTime();
    // PlayerTwo matches the handler's PlayerId 1, so this registration is the one that counts.
    handler->OnActionInputRegistered(Events::ActionInputRegistered(jump, Current().PlayerTwo));
    // Both delays are already set when the input is registered; no later event is needed to play
    // the landing.
    EXPECT_FLOAT_EQ(handler->LandedFeedback->initialDelay, landing);
    EXPECT_FLOAT_EQ(handler->JumpedFeedback->initialDelay, windup);
    const Platform::Vector3 at = handler->LandedFeedback->GetGameObject()->WorldPosition();
    EXPECT_FLOAT_EQ(at.x, 4);
    EXPECT_FLOAT_EQ(at.y, WorldBoundaries::BottomLimit.ToFloat());
    EXPECT_FLOAT_EQ(at.z, 2);

    // Frames of 20 ms: the landing plays in the first frame at or past its
    // time, whatever the simulation did with the jump meanwhile. The float
    // sum 0.08f + 0.4f + 0.12f is 0.60000002, a hair past the 30th frame's
    // 0.6 s, so it plays in the 31st, at 0.62 s.
    Frames(30);
    EXPECT_EQ(effects.Plays("player.landed"), 0);
    EXPECT_EQ(effects.Plays("player.jumped"), 1);
    // The jump input plays the swing effect as well, once.
    EXPECT_EQ(effects.Plays("player.swung"), 1);
    Frames(1);
    ASSERT_EQ(effects.Plays("player.landed"), 1);
    EXPECT_FLOAT_EQ(effects.times.back() - start, 31 * 0.02f);
}

TEST_F(Feedback, ServeAndTurnEffectsFollowTheOwnPlayer) {
    auto* handler = MakeHandler<DefaultFeedbackHandler>("player");
    handler->PlayerId = 1;
    handler->ServedFeedback = effects.Make("player.served");
    handler->DirectionChangedFeedback = effects.Make("player.turned");
    // The height of 2 must not show up in the turn effect, which is placed at the court's bottom
    // limit.
    handler->GetGameObject()->SetWorldPosition({-5, 2, 1});
    auto serving = std::make_shared<::Gameplay::Phases::Serving>();
    auto playing = std::make_shared<::Gameplay::Phases::Playing>();

    // One phase change: the player holding the ball, the phase left, the phase entered and the
    // entries expected from the handler of player 1.
    struct Step {
        int withBall;
        std::shared_ptr<::Gameplay::Phases::AGamePhase> from, to;
        std::vector<std::string> expected;
    };
    for (const Step& step : {Step{0, playing, serving, {}},                      // the other player serves
                             Step{1, playing, serving, {"player.served play"}},  // this one serves
                             Step{1, serving, playing, {"player.served stop"}}}) {
        effects.entries.clear();
        // The event carries only the phase that was left. The ball holder and the new phase are in
        // the match state, so both must be set before the handler is called.
        Current().PlayerIdWithBall = step.withBall;
        Current().GamePhase = step.to;
        handler->OnPhaseChanged(Events::PhaseChanged(step.from));
        EXPECT_EQ(effects.entries, step.expected);
    }

    effects.entries.clear();
    handler->OnPlayerDirectionChanged(Events::PlayerDirectionChanged(0));
    handler->OnPlayerDirectionChanged(Events::PlayerDirectionChanged(1));
    // One entry for two events: the turn of player 0 is ignored.
    EXPECT_EQ(effects.entries, (std::vector<std::string>{"player.turned play"}));
    const Platform::Vector3 at = handler->DirectionChangedFeedback->GetGameObject()->WorldPosition();
    EXPECT_FLOAT_EQ(at.x, -5);
    EXPECT_FLOAT_EQ(at.y, WorldBoundaries::BottomLimit.ToFloat());
    EXPECT_FLOAT_EQ(at.z, 1);
}

TEST_F(Feedback, TwoLandingsWithoutAHitShowOneImpactOfTheLastHit) {
    GameObject* court = GameObject::Create("Court");
    // The court is inactive while its effects are assigned, so they are in place before the
    // component becomes active.
    court->SetActive(false);
    auto* tornel = court->AddComponent<TornelFeedback>();
    tornel->defaultHitImpactFeedback = effects.Make("impact");
    tornel->smashAbilityHitImpactFeedback = effects.Make("smash.impact");
    court->SetActive(true);

    // The ball keeps this position for the whole test, so the impact is expected at x 3 and
    // slightly above y -3.
    Current().BallState.Position.Set(ZRFloat(3), ZRFloat(-3));
    driver.GameEvents().Publish(Hit(std::make_shared<JumpSmashAbilityAction>(), 0));
    // The second hit replaces the queued impact of the first. One entry is left, and it is for the
    // plain smash, so "impact" plays and not "smash.impact".
    driver.GameEvents().Publish(Hit(std::make_shared<JumpSmashAction>(), 1));
    ASSERT_EQ(tornel->QueuedImpacts().size(), 1u);
    driver.GameEvents().Publish(Events::BallGroundCollided());
    // The first landing used up the queued impact, so this one adds no entry.
    driver.GameEvents().Publish(Events::BallGroundCollided());
    EXPECT_EQ(effects.entries, (std::vector<std::string>{"impact play"}));
    const Platform::Vector3 at = tornel->defaultHitImpactFeedback->GetGameObject()->WorldPosition();
    EXPECT_FLOAT_EQ(at.x, 3);
    // The impact is raised by 0.1; the tolerance covers rounding in that sum.
    EXPECT_NEAR(at.y, -3 + 0.1f, 1e-5f);

    // With no later hit to replace it, the ability smash shows its own impact effect.
    driver.GameEvents().Publish(Hit(std::make_shared<JumpSmashAbilityAction>(), 0));
    driver.GameEvents().Publish(Events::BallGroundCollided());
    EXPECT_EQ(effects.Plays("smash.impact"), 1);

    // Disabled, the court hears nothing.
    court->SetActive(false);
    driver.GameEvents().Publish(Hit(std::make_shared<JumpSmashAction>(), 1));
    // The last landing emptied the queue, so an entry here could only come from the hit published
    // while the court was inactive.
    EXPECT_TRUE(tornel->QueuedImpacts().empty());
}

TEST_F(Feedback, ShuttleHitEffectsFollowTheKindOfShot) {
    auto* ball = GameObject::Create("Shuttle")->AddComponent<BallFeedback>();
    ball->defaultHitFeedback = effects.Make("default");
    ball->smashHitFeedback = effects.Make("smash");
    ball->smashAbilityHitFeedback = effects.Make("ability");
    ball->netImpactFeedback = effects.Make("net");
    // Each shot with an effect of its own first stops the one before it, which gives the "default
    // stop" ahead of "smash play".
    driver.GameEvents().Publish(Hit(std::make_shared<ClearOverheadAction>(), 0));
    driver.GameEvents().Publish(Hit(std::make_shared<ClearSmashAction>(), 1));
    driver.GameEvents().Publish(Hit(std::make_shared<JumpSmashAbilityAction>(), 0));
    // Such an action neither plays an effect nor stops the running one: "ability stop" appears
    // only after the net effect.
    driver.GameEvents().Publish(Hit(std::make_shared<AbilityAction>(), 0));  // no ball-hit effect
    driver.GameEvents().Publish(Events::BallNetCollided(true, {}));
    // Touching the net leaves the shot's effect running; touching the ground stops it.
    driver.GameEvents().Publish(Events::BallGroundCollided());
    EXPECT_EQ(effects.entries,
              (std::vector<std::string>{"default play", "default stop", "smash play", "smash stop",
                                        "ability play", "net play", "ability stop"}));
}

TEST_F(Feedback, TheBoneIsFoundBreadthFirstAndAMissingBoneLeavesTheConstraintEmpty) {
    GameObject* player = GameObject::Create("Player");
    // The view sits on the parent of the effect node, and the bone component must find it from
    // there.
    player->AddComponent<Corvalis::Characters::CharacterView>();
    GameObject* effect = GameObject::Create("Effect");
    effect->SetParent(player);
    auto* constraint = effect->AddComponent<Platform::Graphics::ParentConstraint>();
    auto* bone = effect->AddComponent<ConstraintToPlayerBone>();
    bone->boneName = "Hand";
    // One frame runs so that the component can look up its view.
    Frames(1);
    ASSERT_NE(bone->GetCharacterView(), nullptr);

    // The model has the children Arm and Spine, and a Hand below Arm. No node is called Head, so
    // the first search finds nothing.
    GameObject* model = GameObject::Create("Model");
    GameObject* deep = GameObject::Create("Arm");
    deep->SetParent(model);
    GameObject* deepHand = GameObject::Create("Hand");
    deepHand->SetParent(deep);
    GameObject* spine = GameObject::Create("Spine");
    spine->SetParent(model);
    bone->boneName = "Head";
    bone->OnModelInstantiated(*model);
    EXPECT_EQ(constraint->Source(), nullptr);

    // This Hand is added as the last direct child. Breadth first the search meets Arm, Spine and
    // this Hand before the one below Arm, whereas depth first it would return the deeper one.
    GameObject* shallowHand = GameObject::Create("Hand");
    shallowHand->SetParent(model);
    bone->boneName = "Hand";
    bone->OnModelInstantiated(*model);
    EXPECT_EQ(constraint->Source(), shallowHand);
}

// The sound step needs the framework's runtime for the sound-event player.
class SoundStep : public CorvaTest::CoreTest {};

TEST_F(SoundStep, TriggersItsEventAtFullVolumeFromTheStart) {
    auto* event = GetEngine().CreateAsset<Orvex::Audio::AudioEvent>("swing");
    // Both values differ from the expected 1 and 0, so the test can tell exactly when the sound
    // step has written to the event.
    event->VolumeModifier = 0.3f;
    event->NormalizedPlaybackPosition = 0.7f;
    GameObject* node = GameObject::Create("Swing Effect");
    auto* player = node->AddComponent<Platform::Graphics::EffectsPlayer>();
    // At 20 ms a frame, 0.1 s is five frames. The checks stand at 4 frames (0.08 s) and 6 frames
    // (0.12 s) and avoid the rounding at the boundary.
    player->initialDelay = 0.1f;
    auto* sound = node->AddComponent<ZQAudioFeedback>();
    sound->audioEvent = event;
    // Ties the sound to the effects player; from then on the test only calls Play on the player.
    sound->AttachTo(*player);
    Frames(1);
    player->Play();
    EXPECT_FLOAT_EQ(event->VolumeModifier, 0.3f);  // not before the player's delay
    Frames(4);
    EXPECT_FLOAT_EQ(event->VolumeModifier, 0.3f);
    Frames(2);
    EXPECT_FLOAT_EQ(event->VolumeModifier, 1);
    EXPECT_FLOAT_EQ(event->NormalizedPlaybackPosition, 0);
}

}  // namespace
