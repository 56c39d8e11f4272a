/*
 * Checks placement in the scene, tag lookup, camera projection, animator state and time-driven
 * effects by building small scenes in a test engine. The placement tests read results straight
 * after setting values, while tweens, sequences, effects and constraints move on only when
 * `Frames` is called, at 20 ms a frame. Timed tests therefore choose frame counts that land on or
 * between the moments of interest, then look at values or at lists filled by callbacks. Expected
 * numbers follow from the setup lines of the same test, so the two must change together.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/VectorMath.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Effects.h"
#include "platform/util/Exceptions.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class Presentation : public CorvaTest::EngineTest {};

// The tolerance is absolute and applies to each component, which suits the small coordinates used
// here but would be too strict for very large ones.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Presentation, WorldPlacementComposesParentsAndSurvivesReparenting) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child");
    child->SetParent(parent);
    child->SetLocalPosition({1, 0, 0});
    // Scaled by 2 and turned a quarter about z: (1, 0) becomes (0, 2).
    ExpectNear(child->WorldPosition(), {10, 2, 0});
    // The inverse has to undo position, turn and scale in reverse order, giving back the child's
    // local position.
    ExpectNear(parent->InverseTransformPoint(child->WorldPosition()), {1, 0, 0});
    // Setting a world position solves for the local one: the offset from the parent is (0, 4, 0),
    // turned back by 90 degrees it is (4, 0, 0), and halved by the scale it is (2, 0, 0).
    child->SetWorldPosition({10, 4, 0});
    ExpectNear(child->LocalPosition(), {2, 0, 0});
    // Detached keeping its world placement, and attached keeping the local one.
    child->SetParent(nullptr, true);
    // With the parent gone, its turn and scale have to be carried by the child itself, so the
    // local values become 90 degrees and 2.
    ExpectNear(child->WorldPosition(), {10, 4, 0});
    ExpectNear(child->LocalScale(), {2, 2, 2});
    EXPECT_NEAR(child->LocalEulerAngles().z, 90, 1e-3f);
    // Without the second argument the local values stay and the world placement moves: (10, 4, 0)
    // now lies at (2, 20, 0) in the world, since doubling and turning give (-8, 20, 0) before the
    // parent's 10 is added.
    child->SetParent(parent);
    ExpectNear(child->LocalPosition(), {10, 4, 0});
}

// A node that does not turn places points exactly as the rotation formula
// does, bit for bit, whatever the point: signed zeros, infinities and NaN
// included (its shortcut past the rotation must not show).
TEST_F(Presentation, UnturnedNodePlacesPointsBitForBitAsTheRotation) {
    constexpr float Inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values are those where a shortcut could differ from the full formula: products with zero
    // lose or flip a sign, infinity times zero gives NaN, and 1e-40f is subnormal.
    const std::vector<Vector3> points = {
        {1.5f, -2.25f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-0.0f, 3.0f, -0.0f}, {-0.0f, -0.0f, -0.0f},
        {Inf, 1.0f, 0.0f},    {-Inf, 0.0f, 2.0f}, {nan, 1.0f, -0.0f},   {1e-40f, -1e-40f, 0.0f},
    };
    // The last scale covers a mirrored axis and a zero axis, the latter being the special case of
    // the inverse below.
    const std::vector<Vector3> scales = {{1, 1, 1}, {2, 0.5f, 1}, {-1, 1, 0}};
    // Bits are compared because `==` calls 0.0 and -0.0 equal and calls a NaN different from
    // itself.
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    const auto expectSame = [&](const Vector3& actual, const Vector3& expected) {
        EXPECT_TRUE(same(actual.x, expected.x) && same(actual.y, expected.y) && same(actual.z, expected.z))
            << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") against (" << expected.x << ", "
            << expected.y << ", " << expected.z << ")";
    };
    GameObject* node = GameObject::Create("Unturned");
    // The -0.0 matters: adding it keeps the sign of a zero, whereas adding 0.0 would turn -0.0
    // into 0.0 and hide a difference.
    node->SetLocalPosition({0.25f, -0.0f, 0.0f});
    for (const Vector3& scale : scales) {
        node->SetLocalScale(scale);
        for (const Vector3& point : points) {
            SCOPED_TRACE(testing::Message()
                         << "point (" << point.x << ", " << point.y << ", " << point.z << ") scale ("
                         << scale.x << ", " << scale.y << ", " << scale.z << ")");
            // The node's angles are never set, yet the expected value still goes through a real
            // quaternion, so the full formula is what the node is measured against.
            const Quaternion turn = Quaternion::Euler(node->LocalEulerAngles());
            expectSame(node->TransformPoint(point),
                       Add(node->LocalPosition(), turn.Rotate(Scale(point, scale))));
            const Vector3 unturned = turn.Inverse().Rotate(Subtract(point, node->LocalPosition()));
            // An axis with zero scale cannot be divided back, so its component passes through
            // unchanged. For scale (2, 0.5, 1), x = 1.5 gives (1.5 - 0.25) / 2 = 0.625.
            const auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
            expectSame(
                node->InverseTransformPoint(point),
                {divide(unturned.x, scale.x), divide(unturned.y, scale.y), divide(unturned.z, scale.z)});
        }
    }
}

TEST_F(Presentation, EulerAnglesRoundTrip) {
    for (const Vector3 angles :
         {Vector3{0, 180, 0}, Vector3{30, 45, 60}, Vector3{0, 0, 270}, Vector3{350, 10, 5}}) {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        // Different angle triples can describe one rotation, so the angles themselves are not
        // compared. What must match is where both rotations send a point with three distinct
        // components.
        const Vector3 back = Quaternion::Euler(angles).EulerAngles();
        ExpectNear(Quaternion::Euler(back).Rotate({1, 2, 3}), Quaternion::Euler(angles).Rotate({1, 2, 3}));
    }
}

TEST_F(Presentation, FindByTagSeesActiveNodesOnly) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    c->SetParent(a);
    // All three carry the tag, so only the inactive state of B can keep it out. The comparison
    // also fixes the order of the result.
    for (GameObject* n : {a, b, c}) n->SetTag("Seat");
    b->SetActive(false);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Seat"), (std::vector<GameObject*>{a, c}));
}

TEST_F(Presentation, CameraViewportProjection) {
    GameObject* node = GameObject::Create("Camera");
    node->SetWorldPosition({2, 1, -10});
    auto* camera = node->AddComponent<Camera>();
    // The size is half the view height, so the view is 10 high and, with aspect 2, 20 wide. Around
    // the camera at (2, 1), the point (12, 6) is exactly the top right corner, and depth is 0 -
    // (-10) = 10.
    camera->SetOrthographicSize(5);
    camera->SetAspect(2);
    ExpectNear(camera->WorldToViewportPoint({2, 1, 0}), {0.5f, 0.5f, 10});
    ExpectNear(camera->WorldToViewportPoint({12, 6, 0}), {1, 1, 10});
    ExpectNear(camera->ViewportToWorldPoint({0, 0, 10}), {-8, -4, 0});
}

TEST_F(Presentation, AnimatorLayersParametersAndClipCounts) {
    auto* animator = GameObject::Create("Model")->AddComponent<Animator>();
    EXPECT_EQ(animator->GetLayerIndex(Animator::BaseLayerName), 0);
    const int face = animator->AddLayer("Face");
    // Adding a name again returns the existing index, so only two layers exist and index 5 below
    // is out of range.
    EXPECT_EQ(animator->AddLayer("Face"), face);
    EXPECT_EQ(animator->GetLayerIndex("Missing"), -1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(face), 0);
    EXPECT_THROW(animator->SetLayerWeight(5, 1), ArgumentOutOfRangeException);
    animator->SetFloat("Speed", 2.5f);
    animator->SetInteger("Index", 3);
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 2.5f);
    EXPECT_EQ(animator->GetInteger("Index"), 3);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(face), 0);
    // The count belongs to the state's name and shows on a layer once that state plays there. A
    // state with no count set, such as "Idle", reports 1.
    animator->SetStateClipCount("FaceAnim", 4);
    animator->Play("FaceAnim", face, 0.75f);
    EXPECT_EQ(animator->CurrentStateHash(face), Animator::StringToHash("FaceAnim"));
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(face), 0.75f);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(face), 4);
    animator->Play("Idle", 0, 0.5f);
    EXPECT_EQ(animator->CurrentStateHash(), Animator::StringToHash("Idle"));
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(0), 1);
}

TEST_F(Presentation, TweenLoopsYoyoAndCompletesOnce) {
    GameObject* host = GameObject::Create("Host");
    std::vector<float> seen;
    int completed = 0;
    // Two loops means two passes in total, one up and one down, 0.2 s or ten frames together.
    Tween::To(*host, 0.0f, 1.0f, 0.1f, [&](float v) { seen.push_back(v); })
        ->SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    Frames(5);
    EXPECT_NEAR(seen.back(), 1.0f, 1e-4f);  // 0.1 s: the first loop's end
    Frames(5);
    EXPECT_FLOAT_EQ(seen.back(), 0.0f);  // back at the start after the yoyo
    EXPECT_EQ(completed, 1);
    // Running past the end shows that a finished tween does not complete again.
    Frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(Presentation, EndlessTweenRunsUntilKilledAndKillChoosesTheCallback) {
    GameObject* host = GameObject::Create("Host");
    float value = -1;
    int completed = 0;
    Tween* endless = Tween::To(*host, 0.0f, 1.0f, 0.1f, [&](float v) { value = v; });
    endless->SetLoops(-1).OnComplete([&] { ++completed; });
    // One second is ten passes of 0.1 s, and none of them may count as completion.
    Frames(50);
    EXPECT_TRUE(endless->IsPlaying());
    // The handle is taken before the kill so the test can ask whether the tween still exists
    // without touching the raw pointer afterwards.
    Handle<Tween> held(endless);
    endless->Kill(false);
    Frames(1);
    EXPECT_EQ(held.Get(), nullptr);  // gone with its kill
    EXPECT_EQ(completed, 0);

    Tween* finite = Tween::To(*host, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; });
    finite->OnComplete([&] { ++completed; });
    Frames(2);
    // Only two frames of a one-second tween have run, so the end value 10 and the callback can
    // come only from the kill.
    finite->Kill(true);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(Presentation, SequenceRunsTweensAndCallbacksInTimeOrder) {
    GameObject* host = GameObject::Create("Host");
    std::vector<std::string> order;
    float a = 0;
    Tween* first = Tween::To(*host, 0.0f, 1.0f, 0.1f, [&](float v) { a = v; });
    first->OnComplete([&] { order.push_back("tween"); });
    TweenSequence* sequence = TweenSequence::Create(*host);
    sequence->Insert(0, *first)
        .InsertCallback(0.2f, [&] { order.push_back("late"); })
        .InsertCallback(0.05f, [&] { order.push_back("early"); })
        .OnComplete([&] { order.push_back("done"); });
    // The duration is the latest end of any entry: the tween ends at 0.1 s, the last callback sits
    // at 0.2 s.
    EXPECT_FLOAT_EQ(sequence->Duration(), 0.2f);
    // At 0.06 s only the 0.05 s callback is due, although it was inserted after the later one.
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"early"}));
    Frames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "tween", "late", "done"}));
    EXPECT_FLOAT_EQ(a, 1);

    // Killed without completing: nothing more runs.
    std::vector<std::string> killed;
    TweenSequence* other = TweenSequence::Create(*host);
    other->InsertCallback(0.1f, [&] { killed.push_back("cb"); }).OnComplete([&] {
        killed.push_back("done");
    });
    // Killed at 0.02 s, before the callback at 0.1 s. The twenty frames that follow would have
    // reached it.
    Frames(1);
    other->Kill(false);
    Frames(20);
    EXPECT_TRUE(killed.empty());
}

TEST_F(Presentation, EffectsPlayerRunsItsStepsAfterTheirDelaysAndStopsThoseStarted) {
    GameObject* node = GameObject::Create("Effect");
    auto* burst = GameObject::Create("Burst")->AddComponent<Graphics::ParticleSystem>();
    burst->main.duration = 0.1f;
    auto* player = node->AddComponent<Graphics::EffectsPlayer>();
    std::vector<std::string> calls;
    // The initial delay comes before the step delays: the burst is due at 0.05 s and the first
    // custom step at 0.05 + 0.1 = 0.15 s.
    player->initialDelay = 0.05f;
    player->steps.push_back({0, burst, nullptr, nullptr});
    player->steps.push_back(
        {0.1f, nullptr, [&] { calls.push_back("play"); }, [&] { calls.push_back("stop"); }});
    player->steps.push_back(
        {1.0f, nullptr, [&] { calls.push_back("late"); }, [&] { calls.push_back("late stop"); }});
    player->PlayAt({4, 5, 6});
    ExpectNear(node->WorldPosition(), {4, 5, 6});
    EXPECT_FALSE(burst->IsPlaying());
    Frames(3);  // 0.06 s
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_TRUE(calls.empty());
    Frames(5);  // 0.16 s: the custom step is due
    EXPECT_EQ(calls, (std::vector<std::string>{"play"}));
    Frames(2);  // the burst has run its duration
    EXPECT_FALSE(burst->IsPlaying());
    // Only a step that has already played gets its stop action, so "late stop" must not appear
    // either.
    player->Stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"play", "stop"}));
    Frames(60);
    EXPECT_EQ(calls.size(), 2u);  // the late step was cancelled
}

TEST_F(Presentation, ParentConstraintFollowsItsSource) {
    GameObject* source = GameObject::Create("Hand");
    GameObject* follower = GameObject::Create("Racket");
    auto* constraint = follower->AddComponent<Graphics::ParentConstraint>();
    constraint->translationOffset = {0, 1, 0};
    constraint->SetSource(source);
    source->SetWorldPosition({3, 0, 0});
    // The constraint acts during a frame, so the follower's position is checked only after one has
    // run.
    Frames(1);
    ExpectNear(follower->WorldPosition(), {3, 1, 0});
    // Switched off, the follower stays where it last was rather than returning to its starting
    // place.
    constraint->constraintActive = false;
    source->SetWorldPosition({9, 0, 0});
    Frames(1);
    ExpectNear(follower->WorldPosition(), {3, 1, 0});
}

}  // namespace
