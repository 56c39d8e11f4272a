/*
 * Checks the shuttle clones and the trajectory dots, two effects that start from the current match
 * state and then show something of their own. Tests write a velocity and position into that state,
 * play the effect through an effects player and read back the spawned objects. Randomness comes
 * from a scripted source, which makes the clones' angles exact. The guideline fixture builds on
 * the clone fixture and shares its templates, its player pointer and its teardown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

#include "EffectsTestSupport.h"
#include "match/hud/ShuttleClones.h"
#include "match/hud/TrajectoryGuideline.h"
#include "match/view/BallView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "simulation/state/WorldBoundaries.h"

namespace {

using namespace Corvalis::Match;
using EffectsTest::MatchEffectsTest;
using Orvex::Tornel::Physics::ZRFloat;
using Platform::GameObject;

// Uniform values a test scripts, in order; 0.5 once they run out.
class ScriptedValues final : public Platform::IRandomSource {
public:
    std::deque<float> values;
    void InitState(std::int32_t) override {}
    float Value() override {
        if (values.empty()) return 0.5f;
        const float v = values.front();
        values.pop_front();
        return v;
    }
    // Takes one scripted value per call and scales it: 0.2 between 10 and 20 gives 12. The integer
    // overload below takes none, so it does not shift the script.
    float Range(float min, float max) override { return min + (max - min) * Value(); }
    std::int32_t Range(std::int32_t min, std::int32_t) override { return min; }
};

class Clones : public MatchEffectsTest {
protected:
    Clones() {
        // The engine is given a pointer to a member of this fixture, which is why TearDown takes
        // it back while the member still exists.
        GetEngine().SetRandomSource(&random);
        Platform::Prefab::Register("Feather", [](GameObject& root) {
            GameObject* graphics = Platform::Prefab::CreateChild(root, "Graphics");
            auto* mesh = graphics->AddComponent<Platform::Graphics::SkinnedMeshRenderer>(
                std::make_shared<Platform::Graphics::Material>("Feather"));
            auto* trail = graphics->AddComponent<Platform::Graphics::TrailRenderer>();
            // The clone's references are set inside the template builder, so every copy comes with
            // its own mesh, trail and graphics node.
            auto* clone = root.AddComponent<FeatherClone>();
            clone->graphicsContainer = graphics;
            clone->mesh = mesh;
            clone->trail = trail;
        });
        Platform::Prefab::Register(
            "Dot", [](GameObject& root) { root.AddComponent<Platform::Graphics::EffectsPlayer>(); });
        GameObject* shuttle = GameObject::Create("Shuttle");
        ballView = shuttle->AddComponent<BallView>();
        GameObject* model = GameObject::Create("Model");
        model->SetParent(shuttle);
        // The depth of 5 differs from the 0 expected of the clones, so a clone that took over the
        // model's whole position would be noticed.
        model->SetWorldPosition({-2, 1, 5});
        ballView->Model = model;
    }
    void TearDown() override {
        // Originals loaded through Template belong to the fixture and are destroyed here, while
        // the engine is still running.
        for (GameObject* t : templates) Platform::Object::DestroyImmediate(t);
        GetEngine().SetRandomSource(nullptr);
        MatchEffectsTest::TearDown();
    }
    ~Clones() override {
        Platform::Prefab::Unregister("Feather");
        Platform::Prefab::Unregister("Dot");
    }

    GameObject* Template(const std::string& key) {
        templates.push_back(Platform::Prefab::LoadTemplate(key));
        return templates.back();
    }

    // A clone effect on its own effects player.
    CloneFeatherFeedback* MakeCloneEffect() {
        GameObject* node = GameObject::Create("Clone Effect");
        player = node->AddComponent<Platform::Graphics::EffectsPlayer>();
        auto* step = node->AddComponent<CloneFeatherFeedback>();
        step->featherCloneTemplate = Template("Feather");
        step->ballView = ballView;
        step->AttachTo(*player);
        return step;
    }

    // Reads the colour the mesh shows and not the one its material was created with, so a fade
    // becomes visible to the test.
    [[nodiscard]] static float Alpha(const FeatherClone& clone) {
        const int colorId = Platform::Graphics::Shader::PropertyToID(Platform::Graphics::Material::ColorName);
        return clone.mesh->ShownColor(colorId).a;
    }

    ScriptedValues random;
    BallView* ballView = nullptr;
    Platform::Graphics::EffectsPlayer* player = nullptr;
    std::vector<GameObject*> templates;
};

TEST_F(Clones, SecondCloneLeavesAtLeastFiveDegreesFromTheFirst) {
    struct Case {
        float a1, a2, expected;
    };
    // 12 and 14 are under 5 degrees apart, so the second moves on to 17; 11 lies on the other side
    // of 12 and moves down to 7. The negative pair mirrors the first. -15 and 18 are far enough
    // away and stay as they are.
    for (const Case c :
         {Case{12, 14, 17}, Case{12, 11, 7}, Case{12, -15, -15}, Case{-12, -14, -17}, Case{12, 18, 18}}) {
        SCOPED_TRACE(testing::Message() << c.a1 << ", " << c.a2);
        const auto second = CloneFeatherFeedback::CorrectSecondFeather(c.a1, c.a2, 0.123f);
        // The percentage passed in survives only with an unchanged angle; a corrected angle gets a
        // fresh one, such as 17 / 50 = 0.34.
        EXPECT_FLOAT_EQ(second.angle, c.expected);
        EXPECT_FLOAT_EQ(second.percentage,
                        c.expected == c.a2 ? 0.123f : CloneFeatherFeedback::CalculateVelocity(c.expected));
    }
    // r = 10 + 10 × 0.2 = 12 with a positive sign; then 15 with a negative one.
    random.values = {0.2f, 0.1f, 0.5f, 0.7f};
    const auto first = CloneFeatherFeedback::GetFeathersRandomOffset();
    EXPECT_FLOAT_EQ(first.angle, 12);
    EXPECT_FLOAT_EQ(first.percentage, 0.24f);
    const auto second = CloneFeatherFeedback::GetFeathersRandomOffset();
    EXPECT_FLOAT_EQ(second.angle, -15);
    EXPECT_FLOAT_EQ(second.percentage, -0.3f);
}

TEST_F(Clones, AShuttleMovingLeftTurnsAndScalesItsClonesTheOtherWay) {
    Current().BallState.Velocity.Set(ZRFloat(-10), ZRFloat(0));
    Current().BallState.Position.Set(ZRFloat(-2), ZRFloat(1));
    // The clones draw 12 and 14, both positive: the second is pushed to 17.
    random.values = {0.2f, 0.1f, 0.4f, 0.1f};
    CloneFeatherFeedback* effect = MakeCloneEffect();
    player->Play();
    FeatherClone* a = effect->FeatherA();
    FeatherClone* b = effect->FeatherB();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->GetGameObject()->WorldPosition().x, -2);
    EXPECT_FLOAT_EQ(a->GetGameObject()->WorldPosition().z, 0);
    struct Expect {
        FeatherClone* clone;
        float degrees;
        float percentage;
    };
    for (const Expect e : {Expect{a, 12, 0.24f}, Expect{b, 17, 0.34f}}) {
        SCOPED_TRACE(e.degrees);
        // For a shuttle flying left the turn changes sign. The first clone turns by -12 degrees
        // and keeps 1 - 0.24 = 0.76 of the speed, so (-10, 0) becomes about (-7.43, 1.58); the
        // second keeps 0.66.
        const float theta = -e.degrees * 3.14159265f / 180.0f;
        const float scale = 1 - e.percentage;
        const auto& v = e.clone->State().BallState.Velocity;
        EXPECT_NEAR(v.X().ToFloat(), -10 * std::cos(theta) * scale, 2e-3f);
        EXPECT_NEAR(v.Y().ToFloat(), -10 * std::sin(theta) * scale, 2e-3f);
    }
    // The match's own shuttle is untouched.
    EXPECT_EQ(Current().BallState.Velocity.X(), ZRFloat(-10));
    EXPECT_EQ(Current().BallState.Velocity.Y(), ZRFloat(0));
}

TEST_F(Clones, StoppingTheEffectFadesBothClonesAndDieRunsOnce) {
    Current().BallState.Velocity.Set(ZRFloat(4), ZRFloat(6));
    Current().BallState.Position.Set(ZRFloat(-4), ZRFloat(2));
    CloneFeatherFeedback* effect = MakeCloneEffect();
    player->Play();
    // Handles are used because the clones are destroyed during the test; a handle then yields null
    // where a raw pointer would dangle.
    Platform::Handle<FeatherClone> a(effect->FeatherA());
    Platform::Handle<FeatherClone> b(effect->FeatherB());
    Frames(3);
    ASSERT_FALSE(a->HasCollided());
    // The clone flies on its own copy and shows its flight.
    EXPECT_GT(a->GetGameObject()->WorldPosition().x, -4);
    EXPECT_NE(a->graphicsContainer->LocalEulerAngles().z, 0);

    player->Stop();
    EXPECT_TRUE(a->IsDying());
    EXPECT_TRUE(b->IsDying());
    EXPECT_FALSE(a->trail->emitting);
    const Platform::Vector3 frozen = a->GetGameObject()->WorldPosition();
    // A second call on a clone that is already dying. The fade must still be on its first course:
    // after 0.1 s of 0.3 s the alpha is 1 - 1/3 = 2/3.
    a->Die();
    Frames(5);  // 0.1 s of the 0.3 s fade
    EXPECT_FLOAT_EQ(Alpha(*a), 2.0f / 3.0f);
    EXPECT_EQ(a->GetGameObject()->WorldPosition().x, frozen.x);
    // That makes 16 frames or 0.32 s in all, past the end of the fade, so both clones must be
    // gone.
    Frames(11);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
}

TEST_F(Clones, AFlyingCloneDiesWhenItReachesTheFloor) {
    Current().BallState.Velocity.Set(ZRFloat(-1), ZRFloat(-20));
    Current().BallState.Position.Set(ZRFloat(-4), ZRFloat(-2));
    CloneFeatherFeedback* effect = MakeCloneEffect();
    player->Play();
    Platform::Handle<FeatherClone> a(effect->FeatherA());
    // Stops on either outcome within 100 frames, or 2 s. The check that follows then makes sure
    // the clone was caught dying and not already destroyed.
    ASSERT_TRUE(FramesUntil([&] { return a.Get() == nullptr || a->IsDying(); }, 100));
    ASSERT_NE(a.Get(), nullptr);
    EXPECT_TRUE(a->HasCollided());
    // A clone's landing must not queue an event in the match, where it could pass for the real
    // shuttle's.
    EXPECT_TRUE(driver.GameEvents().QueuedEvents().empty());
}

class Guideline : public Clones {
protected:
    GuidelineFeedback* MakeGuideline() {
        GameObject* node = GameObject::Create("Guideline Effect");
        player = node->AddComponent<Platform::Graphics::EffectsPlayer>();
        auto* step = node->AddComponent<GuidelineFeedback>();
        step->spriteTemplate = Template("Dot");
        step->AttachTo(*player);
        return step;
    }
    // Writes a shot into the current state. It has to come before the play, since the guideline
    // reads the path and the last player to touch from there.
    void Shot(float x, float y, float vx, float vy, int hitter) {
        auto& ball = Current().BallState;
        ball.Position.Set(ZRFloat::FromNumber(x), ZRFloat::FromNumber(y));
        ball.Velocity.Set(ZRFloat::FromNumber(vx), ZRFloat::FromNumber(vy));
        ball.LastPlayerIdToTouch = hitter;
    }
    [[nodiscard]] static float NetTop(const GameState& state) {
        return Corvalis::Simulation::WorldBoundaries::Net::GetTopCenterPosition(state.NetWallHeight)
            .Y()
            .ToFloat();
    }
};

TEST_F(Guideline, APlayerZeroHitDrawsNothingAndKeepsEarlierDots) {
    GuidelineFeedback* guideline = MakeGuideline();
    // The delays checked below are derived from the frame time, so a frame is run before the play.
    Frames(1);
    Shot(4, 0, -6, 6, 1);
    player->Play();
    // This is a copy of the list, so it can be compared with the effect's list later and its
    // handles can still be tested once the effect has emptied its own.
    const auto drawn = guideline->Sprites();
    ASSERT_FALSE(drawn.empty());
    EXPECT_LE(drawn.size(), static_cast<std::size_t>(GuidelineFeedback::MaxDots));
    // Staggered: the frame time over the spacing, times the dot's index.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        auto* dot = drawn[i]->GetComponent<Platform::Graphics::EffectsPlayer>();
        // 0.02 / 0.5 is 0.04 s per dot, so the dot at index 3 waits 0.12 s.
        EXPECT_NEAR(dot->initialDelay, 0.02f / 0.5f * static_cast<float>(i), 1e-5f);
        EXPECT_EQ(drawn[i]->WorldPosition().z, 0);
        if (i > 0) {
            const auto p = drawn[i]->WorldPosition();
            const auto q = drawn[i - 1]->WorldPosition();
            // The spacing is a minimum: the dots sit on points of the simulated flight, so the gap
            // may exceed 0.5.
            EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), 0.5f);
        }
    }
    // The play hook itself (a restarted player would first stop the step).
    Shot(-4, 0, 6, 6, 0);
    guideline->OnPlay();
    EXPECT_EQ(guideline->Sprites(), drawn);
    for (const auto& dot : drawn) EXPECT_NE(dot.Get(), nullptr);

    player->Stop();
    // The frame after the stop lets the dots' destruction take effect before the handles are read.
    Frames(1);
    EXPECT_TRUE(guideline->Sprites().empty());
    for (const auto& dot : drawn) EXPECT_EQ(dot.Get(), nullptr);
}

TEST_F(Guideline, ALowShotEndsAtItsFirstFallingPoint) {
    GuidelineFeedback* guideline = MakeGuideline();
    const float netTop = NetTop(Current());
    // Below the net's top with a small lift: only the rising points are drawn.
    Shot(3, netTop - 1.0f, -3, 2, 1);
    player->Play();
    const auto& dots = guideline->Sprites();
    ASSERT_FALSE(dots.empty());
    // Fewer dots than the maximum shows that the fall ended the line and not the limit.
    ASSERT_LT(dots.size(), static_cast<std::size_t>(GuidelineFeedback::MaxDots));
    // Starts from the height of the shot, so the first dot is also held to the rule that no dot
    // lies lower than the one before.
    float previous = netTop - 1.0f;
    for (const auto& dot : dots) {
        EXPECT_GE(dot->WorldPosition().y, previous);
        previous = dot->WorldPosition().y;
    }
    EXPECT_LT(previous, netTop);
}

}  // namespace
