/*
 * Puts a game state into the match views and checks what they show: the shuttle's place and angle,
 * the players' animation, the net's bounce and the camera's offset. Views that read the state are
 * updated by hand with a state the test has edited, while views that react to events get them from
 * a fake driver or the global dispatcher. Frames are stepped where a view has to start, blend over
 * time or run a coroutine. Animator counters show whether a trigger or a value was written, not
 * merely what the final value is.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/view/BallView.h"
#include "match/view/CameraManager.h"
#include "match/view/DoubleJumpVFX.h"
#include "match/view/GameView.h"
#include "match/view/NetView.h"
#include "match/view/PlayerView.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Renderer.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/stamina/StaminaEffects.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/StatesManager.h"
#include "simulation/state/WorldBoundaries.h"
#include "support/SimulationFakes.h"

using namespace Corvalis::Match;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;
using Platform::Animator;
using Platform::GameObject;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
namespace GameEvents = Events::Game::GameEvents;

namespace {

FixedVector2 V(double x, double y) { return {ZRFloat::FromNumber(x), ZRFloat::FromNumber(y)}; }

class MatchViews : public CorvaTest::SimulationTest {
protected:
    MatchViews() { Frames(1); }  // a frame time to blend with

    // A player view with an animator on its own node.
    PlayerView* MakePlayerView(int playerId) {
        GameObject* node = GameObject::Create("Player" + std::to_string(playerId));
        node->AddComponent<Animator>();
        auto* view = node->AddComponent<PlayerView>();
        // The id picks the half of the state to show: 0 reads PlayerOne and 1 reads PlayerTwo.
        view->PlayerId = playerId;
        return view;
    }
    static float Speed(PlayerView* view) { return view->GetAnimator()->GetFloat(PlayerView::SpeedParameter); }

    // Each test has its own fixture object, so it can change this state freely before handing it
    // to a view.
    GameState state = CorvaTest::MakeMatchState();
};

TEST_F(MatchViews, ShuttleAngleFollowsFlightAndSnapsOnTheGround) {
    struct Case {
        double vx, vy;
        bool ground;
        float angle;
    };
    // In the air the angle is the direction of flight, with 0 for no movement. On the ground it
    // snaps flat by that same direction: the cases from 0 to 90 degrees lie at 0 and the others at
    // 180. So (1, −1), which is −45 in the air, lies at 180 although it moves right.
    const std::vector<Case> cases = {
        {1, 0, false, 0},   {0, 1, false, 90},  {-1, 0, false, 180}, {1, -1, false, -45},
        {0, 0, false, 0},   {1, 1, true, 0},    {0, 1, true, 0},     {1, 0, true, 0},
        {-1, 1, true, 180}, {-1, 0, true, 180}, {1, -1, true, 180},  {-1, -1, true, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy << " ground " << c.ground);
        EXPECT_NEAR(BallView::ShownAngle(V(c.vx, c.vy), c.ground), c.angle, 0.05f);
    }
    GameObject* graphics = GameObject::Create("Shuttle graphics");
    auto* view = GameObject::Create("Shuttle")->AddComponent<BallView>();
    view->graphicsTransform = graphics;
    state.BallState.Position = V(2.5, 3);
    state.BallState.Velocity = V(0, -4);
    view->OnUpdate(state);
    EXPECT_FLOAT_EQ(graphics->WorldPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(graphics->WorldPosition().y, 3.0f);
    // Straight down reads back as −90, not as 270. On the ground the same direction is outside 0
    // to 90, which is why the next check expects 180.
    EXPECT_NEAR(graphics->LocalEulerAngles().z, -90.0f, 0.05f);
    // The same flight on the ground lies flat; another flight turns again.
    state.BallTouchedGround = true;
    view->OnUpdate(state);
    EXPECT_NEAR(graphics->LocalEulerAngles().z, 180.0f, 0.05f);
    state.BallTouchedGround = false;
    state.BallState.Velocity = V(1, 1);
    view->OnUpdate(state);
    EXPECT_NEAR(graphics->LocalEulerAngles().z, 45.0f, 0.05f);
    // A second update with an unchanged state must leave the angle as it is instead of adding to
    // it.
    view->OnUpdate(state);
    EXPECT_NEAR(graphics->LocalEulerAngles().z, 45.0f, 0.05f);
}

TEST_F(MatchViews, ShuttleVisualsShowAndHideTogether) {
    auto* view = GameObject::Create("Shuttle")->AddComponent<BallView>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    view->visuals = {a, b};
    // Both objects start active, so hiding comes first; each call has to reach the whole list.
    view->Hide();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    view->Show();
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(MatchViews, SpeedBlendRestartsFromThePreviousTarget) {
    PlayerView* view = MakePlayerView(0);
    state.PlayerOne.Velocity = V(10, 0);
    view->OnUpdate(state);  // blend 0 → 10, 0.02 of 0.1 s
    // The update itself already advances the blend by one frame: 10 × 0.02 / 0.1 = 2. The next
    // frame adds another 2 without a new state.
    EXPECT_NEAR(view->AnimatorSpeed().ToFloat(), 2.0f, 1e-3f);
    EXPECT_NEAR(Speed(view), 2.0f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(view->AnimatorSpeed().ToFloat(), 4.0f, 1e-3f);
    // A new speed: the blend starts from 10 (the last target), not from the 4 shown.
    state.PlayerOne.Velocity = V(20, 0);
    view->OnUpdate(state);
    // From the old target this is 10 + (20 − 10) × 0.2 = 12. A blend from the 4 on show would give
    // 4 + 16 × 0.2 = 7.2 instead.
    EXPECT_NEAR(view->AnimatorSpeed().ToFloat(), 12.0f, 1e-3f);
    // An unchanged speed leaves the running blend alone; at its end it is the target exactly.
    Frames(10);
    view->OnUpdate(state);
    EXPECT_EQ(view->AnimatorSpeed(), ZRFloat::FromNumber(20));
    EXPECT_FLOAT_EQ(Speed(view), 20.0f);
}

TEST_F(MatchViews, SecondPlayerShowsTheNegatedSpeedAndStandsWhereTheStateSays) {
    PlayerView* view = MakePlayerView(1);
    state.PlayerTwo.Velocity = V(5, 0);
    state.PlayerTwo.Position = V(3, 1.5);
    view->OnUpdate(state);
    // The blend has to run out first, so that the full speed of 5 is on show with its sign turned.
    Frames(10);
    view->OnUpdate(state);
    EXPECT_FLOAT_EQ(Speed(view), -5.0f);
    EXPECT_FLOAT_EQ(view->GetGameObject()->WorldPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(view->GetGameObject()->WorldPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(view->GetGameObject()->WorldPosition().z, 0.0f);
}

TEST_F(MatchViews, TiredOnLowStaminaUntilTheMatchEnds) {
    PlayerView* view = MakePlayerView(0);
    ASSERT_NE(state.PlayerOne.StaminaState(), nullptr);
    state.PlayerOne.StaminaState()->Effect = std::make_shared<StaminaSystem::LowStaminaEffect>();
    view->OnUpdate(state);
    EXPECT_TRUE(view->GetAnimator()->GetBool(PlayerView::IsTiredParameter));
    // The end of the match clears the flag straight from the event, with no further update,
    // although the state still holds the low stamina effect.
    Orvex::Core::GlobalEventDispatcher::Publish(MatchEvents::Ended(false));
    EXPECT_FALSE(view->GetAnimator()->GetBool(PlayerView::IsTiredParameter));
}

TEST_F(MatchViews, CelebratesOnlyItsOwnScoreReaction) {
    CorvaTest::FakeMatchDriver driver;
    // The reaction names player 1 as the scorer. Both views get the same event and compare that id
    // with their own.
    state.GamePhase = std::make_shared<Gameplay::Phases::ScoreReaction>(1);
    driver.Prepare(state);
    PlayerView* winner = MakePlayerView(1);
    PlayerView* loser = MakePlayerView(0);
    Frames(1);
    driver.GameEvents().Enqueue(std::make_shared<GameEvents::PhaseChanged>(nullptr));
    driver.GameEvents().OnUpdate(driver.LastKeyFrame());
    EXPECT_TRUE(winner->GetAnimator()->GetBool(PlayerView::IsCelebratingParameter));
    EXPECT_FALSE(loser->GetAnimator()->GetBool(PlayerView::IsCelebratingParameter));
    // Disabled views hear no more events.
    winner->SetEnabled(false);
    // The flag is cleared by hand, since otherwise the value left from the first event would look
    // the same as a second reaction.
    winner->GetAnimator()->SetBool(PlayerView::IsCelebratingParameter, false);
    driver.GameEvents().Enqueue(std::make_shared<GameEvents::PhaseChanged>(nullptr));
    driver.GameEvents().OnUpdate(driver.LastKeyFrame());
    EXPECT_FALSE(winner->GetAnimator()->GetBool(PlayerView::IsCelebratingParameter));
}

// Without a character view the view animates the first animator under its
// node, and once that animator is gone, the next one there.
TEST_F(MatchViews, PlayerViewFollowsItsOwnAnimatorUntilItGoes) {
    GameObject* node = GameObject::Create("Player0");
    GameObject* first = GameObject::Create("First");
    first->SetParent(node);
    auto* firstAnimator = first->AddComponent<Animator>();
    auto* view = node->AddComponent<PlayerView>();
    state.PlayerOne.Velocity = V(2, 0);
    view->OnUpdate(state);
    EXPECT_EQ(view->GetAnimator(), firstAnimator);

    GameObject* second = GameObject::Create("Second");
    second->SetParent(node);
    auto* secondAnimator = second->AddComponent<Animator>();
    // The second animator joins while the first is still there, so the view has a replacement to
    // find. The destroyed node is given a frame to go before the view is asked again.
    Platform::Object::Destroy(first);
    Frames(1);
    view->OnUpdate(state);

    EXPECT_EQ(view->GetAnimator(), secondAnimator);
    // The speed has not changed, but the new animator has never been told it. One write over its
    // whole life means that it got the value after the switch and none while the first was in use.
    EXPECT_EQ(secondAnimator->FloatWriteCount(Animator::StringToHash(PlayerView::SpeedParameter)), 1);
}

TEST_F(MatchViews, NetBounceWeightsByImpactForce) {
    struct Case {
        float force;
        bool bounces;
        float weak, strong;
        bool left;
    };
    // The size of the force sets the weights and its sign the side, with negative going left.
    // Below 0.5 nothing happens. From 0.5 to 13 the weak layer rises from 0 to 1, so 6.75 gives
    // 6.25 / 12.5 = 0.5. From 13 to 23 it hands over to the strong layer, so 20 gives 0.7 strong
    // and 0.3 weak. Beyond 23 the strong layer stays at 1.
    const std::vector<Case> cases = {
        {0.49f, false, 0, 0, false}, {0.5f, true, 0, 0, false},     {-6.75f, true, 0.5f, 0, true},
        {13, true, 1, 0, false},     {-20, true, 0.3f, 0.7f, true}, {30, true, 0, 1, false},
    };
    GameObject* netNode = GameObject::Create("Net");
    auto* animator = netNode->AddComponent<Animator>();
    const int weak = animator->AddLayer(NetView::WeakBounceLayerName);
    const int strong = animator->AddLayer(NetView::StrongBounceLayerName);
    auto* net = netNode->AddComponent<NetView>();
    net->normalNetAnimator = animator;
    Frames(1);  // the view looks its layers up when it starts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        const int leftBefore = animator->TriggerCount(Animator::StringToHash(NetView::BounceLeftTrigger));
        const int rightBefore = animator->TriggerCount(Animator::StringToHash(NetView::BounceRightTrigger));
        // A bounce never sets a weight of −1, so finding it afterwards proves that a force below
        // the limit left the layer alone.
        animator->SetLayerWeight(weak, -1);
        animator->SetLayerWeight(strong, -1);
        net->Bounce(c.force);
        const int left =
            animator->TriggerCount(Animator::StringToHash(NetView::BounceLeftTrigger)) - leftBefore;
        const int right =
            animator->TriggerCount(Animator::StringToHash(NetView::BounceRightTrigger)) - rightBefore;
        if (!c.bounces) {
            EXPECT_EQ(left + right, 0);
            EXPECT_EQ(animator->GetLayerWeight(weak), -1);
            continue;
        }
        EXPECT_NEAR(animator->GetLayerWeight(weak), c.weak, 1e-5f);
        EXPECT_NEAR(animator->GetLayerWeight(strong), c.strong, 1e-5f);
        EXPECT_EQ(left, c.left ? 1 : 0);
        EXPECT_EQ(right, c.left ? 0 : 1);
    }
}

TEST_F(MatchViews, NetCollisionEventBouncesTheNet) {
    CorvaTest::FakeMatchDriver driver;
    driver.Prepare(state);
    GameObject* netNode = GameObject::Create("Net");
    auto* animator = netNode->AddComponent<Animator>();
    const int strong = animator->AddLayer(NetView::StrongBounceLayerName);
    // The animator is assigned before the first frame, because the view looks up its layers when
    // it starts. Only the strong layer exists here.
    netNode->AddComponent<NetView>()->normalNetAnimator = animator;
    Frames(1);
    // The event's velocity supplies the force: −23 across is where the strong layer reaches full
    // weight, and its sign sends the net to the left.
    driver.GameEvents().Enqueue(std::make_shared<GameEvents::BallNetCollided>(false, V(-23, 4)));
    driver.GameEvents().OnUpdate(driver.LastKeyFrame());
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(strong), 1.0f);
    EXPECT_EQ(animator->TriggerCount(Animator::StringToHash(NetView::BounceLeftTrigger)), 1);
}

TEST_F(MatchViews, NetHeightAppliesOnlyAChangedHeight) {
    GameObject* model = GameObject::Create("Net model");
    model->SetLocalPosition({1, 0, 2});
    auto* controller = model->AddComponent<NetHeightController>();
    controller->SetBaseNetHeight(100);
    // For a height of 100 this is 0.438 − 0.00781 = 0.43019. Only y is written; x and z keep the
    // values the model was placed with.
    EXPECT_NEAR(model->LocalPosition().y, 100 * 0.00438f - 0.00781f, 1e-6f);
    EXPECT_FLOAT_EQ(model->LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(model->LocalPosition().z, 2);
    // Moved by someone else: the same height again does not touch it.
    model->SetLocalPosition({1, 7, 2});
    controller->SetBaseNetHeight(100);
    EXPECT_FLOAT_EQ(model->LocalPosition().y, 7);
    // Unlike the call above, this one does not compare with the last height, so it puts the model
    // back even though 100 is not new.
    controller->UpdateHeight(100);
    EXPECT_NEAR(model->LocalPosition().y, 100 * 0.00438f - 0.00781f, 1e-6f);
}

TEST_F(MatchViews, GameViewShowsTheNewestFrameAndRaisesTheCameraOnlyWhilePlaying) {
    CorvaTest::FakeMatchDriver driver;
    state.GamePhase = std::make_shared<CorvaTest::FakePhase>(Gameplay::Phases::GamePhaseKind::Playing);
    state.BallState.Position = V(1, 2);
    state.PlayerOne.Position = V(-3, 0);
    state.PlayerTwo.Position = V(4, 0);
    state.MatchDuration = ZRFloat::FromNumber(12);
    driver.Prepare(state);

    GameObject* cameraNode = GameObject::Create("Camera");
    auto* camera = cameraNode->AddComponent<CameraManager>();
    GameObject* viewNode = GameObject::Create("Game view");
    viewNode->SetWorldPosition({0, 7, 0});  // 1.5 above the ceiling
    auto* view = viewNode->AddComponent<GameView>();
    GameObject* shuttle = GameObject::Create("Shuttle graphics");
    auto* ball = GameObject::Create("Shuttle")->AddComponent<BallView>();
    ball->graphicsTransform = shuttle;
    view->ballView = ball;
    view->playerViews = {MakePlayerView(0), MakePlayerView(1)};
    std::optional<float> shownDuration;
    auto subscription = Orvex::Core::GlobalEventDispatcher::Subscribe<MatchEvents::OnDurationUpdateEvent>(
        [&](const MatchEvents::OnDurationUpdateEvent& e) { shownDuration = e.MatchDuration->ToFloat(); });

    // Updates are called by hand and no frame runs, so the camera's offset is read as the view set
    // it, before any smoothing moves the camera.
    view->OnUpdate();
    EXPECT_FLOAT_EQ(shuttle->WorldPosition().x, 1);
    EXPECT_FLOAT_EQ(view->PlayerViews()[0]->GetGameObject()->WorldPosition().x, -3);
    EXPECT_FLOAT_EQ(view->PlayerViews()[1]->GetGameObject()->WorldPosition().x, 4);
    // The view's node at 7 against a ceiling of 5.5 gives an offset of 1.5. It is purely vertical.
    EXPECT_NEAR(camera->Offset().Y().ToFloat(), 1.5f, 1e-3f);
    EXPECT_EQ(camera->Offset().X(), ZRFloat::Zero);
    // The duration is held as an optional, so this also fails when the event was not raised at
    // all.
    EXPECT_EQ(shownDuration, 12.0f);

    // Below the ceiling the offset goes back to zero.
    viewNode->SetWorldPosition({0, 2, 0});
    view->OnUpdate();
    EXPECT_EQ(camera->Offset().Y(), ZRFloat::Zero);
    // Outside the playing phase the offset is not touched.
    camera->SetOffset(V(0, 3));
    viewNode->SetWorldPosition({0, 9, 0});
    driver.Prepare([&] {
        GameState serving = state;
        // The copy shares its phase object with the original, so the phase is replaced with a new
        // one rather than changed in place.
        serving.GamePhase = std::make_shared<CorvaTest::FakePhase>(Gameplay::Phases::GamePhaseKind::Serving);
        return serving;
    }());
    view->OnUpdate();
    EXPECT_NEAR(camera->Offset().Y().ToFloat(), 3.0f, 1e-3f);
}

TEST_F(MatchViews, MatchStartActivatesTheCameraAndPlacesThePlayers) {
    auto* view = GameObject::Create("Game view")->AddComponent<GameView>();
    GameObject* gameplayCamera = GameObject::Create("Gameplay camera");
    // The camera begins inactive so that the start routine has something to switch on. The view
    // has no court loader here, and the routine still has to finish within one frame.
    gameplayCamera->SetActive(false);
    view->gameplayCamera = gameplayCamera;
    view->playerViews = {MakePlayerView(0), MakePlayerView(1)};
    auto routine = view->StartCoroutine(view->StartMatchRoutine(""));
    Frames(1);
    EXPECT_TRUE(routine.IsDone());
    EXPECT_TRUE(gameplayCamera->ActiveSelf());
    for (int i = 0; i < 2; ++i) {
        // The expected places come from the simulation's own boundaries, so the views must stand
        // where the rules put the players before the first state arrives.
        const FixedVector2 start = Corvalis::Simulation::WorldBoundaries::GetPlayerMatchStartPosition(i);
        EXPECT_FLOAT_EQ(view->PlayerViews()[static_cast<std::size_t>(i)]->GetGameObject()->WorldPosition().x,
                        start.X().ToFloat());
    }
}

TEST_F(MatchViews, DoubleJumpTrailFollowsThenStaysBehindAndShrinks) {
    GameObject* parent = GameObject::Create("Foot");
    parent->SetWorldPosition({2, 3, 0});
    GameObject* trailNode = GameObject::Create("Trail");
    auto* trail = trailNode->AddComponent<Platform::Graphics::TrailRenderer>();
    auto* vfx = GameObject::Create("VFX")->AddComponent<DoubleJumpVFX>();
    vfx->doubleJumpFX = trail;
    vfx->parent = parent;
    vfx->Initialize();

    trail->emitting = false;
    vfx->ReleaseDoubleJumpVFX();  // not emitting: nothing
    EXPECT_FALSE(vfx->IsReleasing());

    vfx->ToggleDoubleJumpVFX(true);
    EXPECT_EQ(trailNode->Parent(), parent);
    // The trail hangs 0.2 below its parent: 3 − 0.2 = 2.8.
    EXPECT_FLOAT_EQ(trailNode->WorldPosition().y, 2.8f);
    EXPECT_FLOAT_EQ(trail->time, 0.4f);
    EXPECT_TRUE(trail->emitting);

    vfx->ReleaseDoubleJumpVFX();
    // Releasing detaches the trail but keeps its place in the world, so the parent's jump to (9,
    // 9) below no longer moves it. New points stop at once, while those already drawn fade as the
    // trail's time shrinks.
    EXPECT_EQ(trailNode->Parent(), nullptr);
    EXPECT_FLOAT_EQ(trailNode->WorldPosition().y, 2.8f);
    EXPECT_FALSE(trail->emitting);
    parent->SetWorldPosition({9, 9, 0});
    EXPECT_FLOAT_EQ(trailNode->WorldPosition().x, 2);
    Frames(13);  // 0.26 of 0.5 s
    EXPECT_GT(trail->time, 0.0f);
    EXPECT_LT(trail->time, 0.4f);
    // The second 13 frames bring the total to 0.52 s, past the 0.5 s of the release, so the time
    // must have reached exactly 0 and not gone below it.
    Frames(13);
    EXPECT_FLOAT_EQ(trail->time, 0.0f);

    vfx->ToggleDoubleJumpVFX(true);
    // Switching off, unlike releasing, hides the node immediately and drops the drawn points. The
    // count covers the whole test, so neither the release nor the two switches on cleared the
    // trail.
    vfx->ToggleDoubleJumpVFX(false);
    EXPECT_FALSE(trailNode->ActiveSelf());
    EXPECT_EQ(trail->ClearCount(), 1);
}

}  // namespace
