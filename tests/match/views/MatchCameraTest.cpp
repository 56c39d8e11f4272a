/*
 * Drives the match camera components with a fake match driver and stepped frames, then checks
 * where the camera ends up and how much it shows. A typical test builds a camera node, adds the
 * component, sets its input and runs a few frames before reading position or orthographic size.
 * Phase changes travel through the driver's state and event queue, while match start and end go
 * through the global dispatcher, so the following test has to feed both. The zoom tests share a
 * fixture with round numbers, so that durations can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/view/CameraConfiner2D.h"
#include "match/view/CameraManager.h"
#include "match/view/CameraScreenShape.h"
#include "match/view/CameraZoom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/VectorMath.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Screen.h"
#include "simulation/rules/GameEvents.h"
#include "support/SimulationFakes.h"

using namespace Corvalis::Match;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;
using Platform::Camera;
using Platform::GameObject;
using Platform::Vector3;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
namespace GameEvents = Events::Game::GameEvents;
using Gameplay::Phases::GamePhaseKind;

namespace {

FixedVector2 Vec2(double x, double y) { return {ZRFloat::FromNumber(x), ZRFloat::FromNumber(y)}; }

class MatchCamera : public CorvaTest::SimulationTest {
protected:
    // A camera of size 5 and aspect 2 at (0, 0, −10).
    GameObject* MakeCamera(float size = 5) {
        GameObject* node = GameObject::Create("Match camera");
        node->SetWorldPosition({0, 0, -10});
        auto* camera = node->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        // A fixed aspect makes the view follow from the size alone: size 5 gives a view 10 high
        // and 20 wide.
        camera->SetAspect(2);
        return node;
    }

    // The driver's history entering a phase of `kind`, and its PhaseChanged delivered.
    void EnterPhase(CorvaTest::FakeMatchDriver& driver, GamePhaseKind kind) {
        GameState state = CorvaTest::MakeMatchState();
        state.GamePhase = std::make_shared<CorvaTest::FakePhase>(kind);
        driver.Prepare(state);
        // The event is built with null, so `kind` reaches listeners only through the state
        // prepared above. Prepare has to come first because the queue is delivered against the
        // last key frame.
        driver.GameEvents().Enqueue(std::make_shared<GameEvents::PhaseChanged>(nullptr));
        driver.GameEvents().OnUpdate(driver.LastKeyFrame());
    }
};

TEST_F(MatchCamera, FollowsOnlyInThePlayingPhase) {
    CorvaTest::FakeMatchDriver driver;
    GameObject* node = MakeCamera();
    auto* manager = node->AddComponent<TornelCameraManager>();
    Frames(1);
    manager->SetOffset(Vec2(0, 2));
    Orvex::Core::GlobalEventDispatcher::Publish(MatchEvents::Started{});
    EnterPhase(driver, GamePhaseKind::Serving);
    Frames(5);
    // The match has started and an offset of 2 is waiting, yet serving leaves the camera at 0.
    EXPECT_FLOAT_EQ(node->WorldPosition().y, 0);
    EnterPhase(driver, GamePhaseKind::Playing);
    Frames(1);
    // One frame of smoothing covers only part of the way to 2, so any further following would show
    // as a change from this value.
    const float afterOne = node->WorldPosition().y;
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(afterOne, 2);
    EnterPhase(driver, GamePhaseKind::ScoreReaction);
    Frames(5);
    EXPECT_FLOAT_EQ(node->WorldPosition().y, afterOne);
    // After the match the camera stays where it is, whatever the phase.
    EnterPhase(driver, GamePhaseKind::Playing);
    Orvex::Core::GlobalEventDispatcher::Publish(MatchEvents::Ended(true));
    // No frame has run since the playing phase was entered again, so movement in the next five
    // frames could only come from following after the end.
    const float atEnd = node->WorldPosition().y;
    Frames(5);
    EXPECT_FLOAT_EQ(node->WorldPosition().y, atEnd);
    EXPECT_FALSE(manager->IsMatchPlaying());
}

TEST_F(MatchCamera, RisesWithFiveFrameTimesAndSinksWithSevenAndAHalf) {
    struct Case {
        double offsetY;
        float smoothFactor;
    };
    for (const Case& c : {Case{1, 5.0f}, Case{-1, 7.5f}}) {
        SCOPED_TRACE(c.offsetY);
        GameObject* node = MakeCamera();
        auto* manager = node->AddComponent<CameraManager>();
        Frames(1);
        manager->SetOffset(Vec2(0, c.offsetY));
        manager->UpdatePlayCameraPosition();
        Vector3 velocity{};
        // The smoothing time is counted in frames: at 0.02 s a frame, rising takes 5 × 0.02 = 0.1
        // s and sinking 7.5 × 0.02 = 0.15 s. The expected step starts from zero velocity, as the
        // manager's first step does.
        const float dt = Platform::Time::DeltaTime();
        const Vector3 expected =
            Platform::SmoothDamp({0, 0, -10}, {0, static_cast<float>(c.offsetY), -10}, velocity,
                                 c.smoothFactor * dt, std::numeric_limits<float>::infinity(), dt);
        EXPECT_FLOAT_EQ(node->WorldPosition().y, expected.y);
        // Each case needs a new manager at the start position with no velocity left over, and the
        // old one must be gone before the next is created.
        Platform::Object::DestroyImmediate(node);
    }
}

TEST_F(MatchCamera, ResetAndInvert) {
    GameObject* node = MakeCamera();
    auto* manager = node->AddComponent<CameraManager>();
    Frames(1);
    // Inverting mirrors the depth and turns the camera half round, so from z 10 it still looks at
    // the court. Both calls act at once, without a frame in between.
    manager->InvertCamera();
    EXPECT_FLOAT_EQ(node->WorldPosition().z, 10);
    EXPECT_NEAR(node->LocalEulerAngles().y, 180, 1e-3f);
    manager->ResetCamera();
    EXPECT_FLOAT_EQ(node->WorldPosition().z, -10);
    EXPECT_NEAR(node->LocalEulerAngles().y, 0, 1e-3f);
}

class Zoom : public MatchCamera {
protected:
    // The size range is 10 down to 10 × (1 − 0.20) = 8, and crossing all of it takes 1 s. With
    // linear easing the size changes by 2 a second, so a shorter way takes its share of the time.
    Zoom() {
        node = MakeCamera(10);
        camera = node->GetComponent<Camera>();
        CameraZoom::Settings settings;
        settings.transitionDuration = 1;
        settings.zoomInPercentage = 20;  // zoomed in: 8
        settings.zoomEase = Platform::Ease::Linear;
        zoom = node->AddComponent<CameraZoom>(settings);
    }
    GameObject* node = nullptr;
    Camera* camera = nullptr;
    CameraZoom* zoom = nullptr;
    int calls = 0;
};

TEST_F(Zoom, PartialZoomTakesProportionallyLessAndCallsBackOnCompletion) {
    EXPECT_FLOAT_EQ(zoom->ZoomInOrthographicSize(), 8);
    camera->SetOrthographicSize(9);  // halfway
    zoom->ZoomIn({3, 4, 99}, false, [&] { ++calls; });
    Frames(12);  // 0.24 s of 0.5
    EXPECT_EQ(calls, 0);
    EXPECT_GT(camera->OrthographicSize(), 8);
    // The way from 9 to 8 is half the range and takes 0.5 s, which is 25 frames in all. The
    // callback has to arrive by this last one.
    Frames(13);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8);
    // The position tween keeps the camera's depth.
    EXPECT_FLOAT_EQ(node->WorldPosition().x, 3);
    EXPECT_FLOAT_EQ(node->WorldPosition().z, -10);
    EXPECT_FLOAT_EQ(zoom->GetZoomTransitionDuration(10, 9), 0.5f);
}

TEST_F(Zoom, ZoomToTheCurrentSizeTakesNoTime) {
    // The camera already has the zoomed out size, so the duration is 0, but the callback is still
    // owed.
    zoom->ZoomOut(false, [&] { ++calls; });
    EXPECT_FLOAT_EQ(zoom->GetZoomTransitionDuration(10, 10), 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Zoom, KilledOrReplacedZoomDropsItsCallback) {
    zoom->ZoomIn(false, [&] { ++calls; });
    Frames(10);
    zoom->KillZoom(false);
    Frames(60);
    EXPECT_EQ(calls, 0);
    // Ten frames are 0.2 s of the full second, which leaves the size near 9.6. Killing without
    // completing freezes it there instead of jumping to either end.
    const float stopped = camera->OrthographicSize();
    EXPECT_GT(stopped, 8);
    EXPECT_LT(stopped, 10);

    int second = 0;
    zoom->ZoomOut(false, [&] { ++calls; });
    // The way back from about 9.6 to 10 needs some ten frames, so after two the zoom is still
    // running and its callback is pending.
    Frames(2);
    zoom->ZoomIn(false, [&] { ++second; });  // replaces the running zoom
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(second, 1);

    zoom->ZoomOut(false, [&] { ++calls; });
    zoom->KillZoom(true);  // completes: the callback runs
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10);

    zoom->ZoomIn(false, [&] { ++calls; });
    zoom->ZoomIn(true, [&] { ++calls; });  // instant: no callback, and the tween's is dropped
    Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8);
}

TEST_F(Zoom, InstantZoomOutReturnsToTheStartIncludingDepth) {
    // An instant zoom takes the whole target position, depth included, unlike the tween, which
    // ignores the given z.
    zoom->ZoomIn({5, 5, 3}, true, nullptr);
    EXPECT_FLOAT_EQ(node->WorldPosition().z, 3);
    zoom->ZoomOut(true, nullptr);
    EXPECT_FLOAT_EQ(node->WorldPosition().x, 0);
    EXPECT_FLOAT_EQ(node->WorldPosition().z, -10);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10);
}

TEST_F(MatchCamera, ConfinerPushesTheViewBackInside) {
    GameObject* node = MakeCamera(1);  // view 4 × 2
    auto* manager = node->AddComponent<CameraManager>();
    auto* confiner = node->AddComponent<CameraConfiner2D>();
    manager->cameraConfiner = confiner;
    // Without markers the rectangle is the view at creation.
    EXPECT_FLOAT_EQ(confiner->ConfinementBounds().size.x, 4);
    GameObject* leftBottom = GameObject::Create("Left bottom");
    leftBottom->SetWorldPosition({-5, -1, 0});
    GameObject* rightTop = GameObject::Create("Right top");
    rightTop->SetWorldPosition({5, 1, 0});
    // The holder appears after the confiner has already reported its own view as the rectangle, so
    // markers that arrive late must still take over: from −5 to 5 is 10 wide.
    GameObject::Create("Court bounds")->AddComponent<WorldBoundingBoxHolder>(leftBottom, rightTop);
    EXPECT_FLOAT_EQ(confiner->ConfinementBounds().size.x, 10);

    node->SetWorldPosition({-3.4f, 0, -10});  // the view's left edge at −5.4
    Frames(1);
    // The view reaches 2 to each side of the camera. An edge at −5.4 lies 0.4 outside −5, so the
    // camera moves from −3.4 to −3.0.
    EXPECT_NEAR(node->WorldPosition().x, -3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(node->WorldPosition().z, -10);

    // A view wider than the rectangle, centred: both pushes cancel.
    leftBottom->SetWorldPosition({-1.5f, -1, 0});
    rightTop->SetWorldPosition({1.5f, 1, 0});
    confiner->SetBounds(leftBottom, rightTop);
    node->SetWorldPosition({0, 0, -10});
    // The rectangle is 3 wide and the view 4, so it sticks out by 0.5 on each side. The pushes of
    // +0.5 and −0.5 add up to nothing.
    Frames(1);
    EXPECT_FLOAT_EQ(node->WorldPosition().x, 0);
}

TEST_F(MatchCamera, VirtualCameraSettingByAspect) {
    BrelmontCameraSetting low, mid, high;
    low.LowestAspectRatio = 1.3f;
    low.CameraZPosition = -30;
    mid.LowestAspectRatio = 1.6f;
    mid.CameraZPosition = -25;
    high.LowestAspectRatio = 2.0f;
    high.CameraZPosition = -20;
    // The list is unsorted and holds a null, neither of which may affect the choice: the setting
    // with the highest lowest aspect that the screen still reaches. Aspect 1.7 reaches 1.6 but not
    // 2.0, and exactly 2.0 counts as reached.
    const std::vector<const BrelmontCameraSetting*> settings = {&mid, nullptr, &high, &low};
    EXPECT_EQ(BrelmontVirtualCameraSetup::Choose(settings, 1.0f), &low);  // below every setting
    EXPECT_EQ(BrelmontVirtualCameraSetup::Choose(settings, 1.7f), &mid);
    EXPECT_EQ(BrelmontVirtualCameraSetup::Choose(settings, 2.0f), &high);
    EXPECT_EQ(BrelmontCameraSetting::Compare(nullptr, nullptr), 0);
    // Null sorts before a setting and equals another null, which keeps the order consistent for
    // lists with gaps.
    EXPECT_LT(BrelmontCameraSetting::Compare(nullptr, &low), 0);
    EXPECT_GT(BrelmontCameraSetting::Compare(&mid, &low), 0);
    EXPECT_EQ(BrelmontCameraSetting::Compare(&mid, &mid), 0);
}

TEST_F(MatchCamera, TabletAdjusterMovesWithoutAMainCamera) {
    GameObject* element = GameObject::Create("Element");
    element->SetLocalPosition({0, 10, 0});
    element->AddComponent<BrelmontTabletAdjuster>();
    Frames(1);
    // The element is raised by 130, from 10 to 140, relative to where it was placed.
    EXPECT_FLOAT_EQ(element->LocalPosition().y, 140);
}

TEST_F(MatchCamera, CameraCopyFollowsItsTarget) {
    GameObject* target = MakeCamera(6);
    GameObject* copyNode = GameObject::Create("Copy");
    auto* copy = copyNode->AddComponent<Camera>();
    // The copy takes position, rotation and size from the target, all of which are compared after
    // one frame.
    copyNode->AddComponent<CameraCopy>(target->GetComponent<Camera>());
    target->SetWorldPosition({1, 2, 3});
    target->SetLocalEulerAngles({0, 180, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(copyNode->WorldPosition().y, 2);
    EXPECT_NEAR(copyNode->LocalEulerAngles().y, 180, 1e-3f);
    EXPECT_FLOAT_EQ(copy->OrthographicSize(), 6);
}

TEST_F(MatchCamera, SizeAdjusterKeepsTheReferenceWidthVisible) {
    Platform::Screen::SetResolution(1000, 1000);  // narrower than 2:1
    GameObject* node = MakeCamera(5);
    node->AddComponent<CameraOrthographicSizeAdjuster>(2, 1, 4);
    // The square screen has aspect 1, half the 2:1 reference, so the size doubles: 2 × 5 × 2 and 2
    // × 10 × 1 both show a width of 20. The resolution is set first because the adjustment is read
    // without running a frame.
    EXPECT_FLOAT_EQ(node->GetComponent<Camera>()->OrthographicSize(), 10);
}

}  // namespace
