/*
 * Checks that edits of the debug tuning parameters reach the running game, its physics drawing and
 * the saved developer sets. The tests add a hook component, change a parameter and read the target
 * straight away, without running a frame, because the hooks react to the change itself. Several
 * tests then destroy the hook and change the parameter again, to prove that its subscription ended
 * while the last value stayed in place. The targets are static settings or current instances,
 * which outlive the hooks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HooksFixture.h"
#include "devtools/hooks/DebugController.h"
#include "devtools/hooks/TestLineBallCollision.h"
#include "devtools/menu/DebugMenuConsole.h"
#include "match/view/BallView.h"
#include "options/DebugMenuOptions.h"
#include "options/DeveloperSettings.h"
#include "platform/debug/DebugConsole.h"
#include "platform/debug/DebugDraw.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "simulation/rules/GameEndConditions.h"
#include "simulation/state/GameState.h"
#include "simulation/tuning/ParameterSets.h"

namespace {

using Corvalis::DevTools::DebugController;
using Corvalis::DevTools::DebugMenuOptions;
using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::WorldBoundaries;
using Orvex::Tornel::Physics::ZRFloat;
namespace Tuning = Orvex::Corvalis::Debug;

using DebugHooks = HooksTests::HooksTest;

TEST_F(DebugHooks, TheControllerCopiesEachRuleAtOnceUntilItIsDestroyed) {
    // Switched on first, so that the controller's turning it off can be seen.
    Platform::Debug::DebugDraw::Current().SetFrustumCulling(true);
    DebugController* controller = Add<DebugController>("DebugController");
    EXPECT_FALSE(Platform::Debug::DebugDraw::Current().FrustumCulling());

    // One parameter: how it is changed, and how its copy in the game's settings is read back.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {"MatchDuration", [] { Tuning::GeneralParameters::MatchDuration().SetValue(std::int32_t{90}); },
         [] { return GameSettings::MatchDuration() == 90; }},
        {"ServeTimeout", [] { Tuning::GeneralParameters::ServeTimeout().SetValue(2.5f); },
         [] { return GameSettings::ServeTimeout() == ZRFloat::FromNumber(2.5f); }},
        {"MaxScore", [] { Tuning::GeneralParameters::MaxScore().SetValue(std::int32_t{3}); },
         [] { return GameSettings::MaxScore() == 3; }},
        {"RematchChance", [] { Tuning::GeneralParameters::RematchChance().SetValue(0.75f); },
         [] { return GameSettings::RematchChance == 0.75f; }},
        {"CeillingHeight", [] { Tuning::GeneralParameters::CeillingHeight().SetValue(6.5f); },
         [] { return WorldBoundaries::TopLimit == ZRFloat::FromNumber(6.5f); }},
        {"IsDebugMode", [] { Tuning::GeneralParameters::IsDebugMode().SetValue(true); },
         [] { return GameSettings::isDebugMode; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the case itself: if the new value equalled the starting one, the check after the
        // change would pass without any copying.
        EXPECT_FALSE(c.applied());
        c.change();
        EXPECT_TRUE(c.applied());
    }

    // Edited on the debug menu during a match, the score target holds at the
    // match's next check: 3 points did not end it at 5, and end it at once at 3.
    Corvalis::DevTools::DebugMenuConsole menu(Platform::Debug::DebugConsole::Current());
    // The table left the target at 3, so it is raised to 5 first. With a score of 3 the rule then
    // goes from unsatisfied to satisfied on the edit alone, with the same rule object and the same
    // state.
    Platform::Debug::DebugConsole::Current().Edit("MaxScore", std::int32_t{5});
    GameState playing;
    playing.PlayerOne.Score = 3;
    const ScoreReachedMax scoreRule;
    EXPECT_FALSE(scoreRule.IsSatisfied(playing));
    Platform::Debug::DebugConsole::Current().Edit("MaxScore", std::int32_t{3});
    EXPECT_EQ(GameSettings::MaxScore(), 3);
    EXPECT_TRUE(scoreRule.IsSatisfied(playing));

    Platform::Object::DestroyImmediate(controller->GetGameObject());
    // With the controller gone, 7 and 12 change only the parameters. The settings keep 3 from the
    // menu edit and 90 from the table.
    Tuning::GeneralParameters::MaxScore().SetValue(std::int32_t{7});
    Tuning::GeneralParameters::MatchDuration().SetValue(std::int32_t{12});
    EXPECT_EQ(GameSettings::MaxScore(), 3) << "values pushed stay, later ones do not arrive";
    EXPECT_EQ(GameSettings::MatchDuration(), 90);
}

TEST_F(DebugHooks, ThePauseSavesTheDeveloperSetsAndTheReturnDoesNot) {
    Add<DebugController>("DebugController");
    Corvalis::DevTools::DeveloperSettings::UseDebugConfig.SetValue(true);
    // The current set is 2, and the saved key below carries the number 1.
    DebugMenuOptions::Current().SetCurrentSet(2);
    Tuning::BallParameters::BallGravity().SetValue(-21.5f);
    // The return from a pause comes first, while no key has been stored yet, so an accidental save
    // on return would show at once.
    GetEngine().SetApplicationPause(false);
    EXPECT_FALSE(Platform::PlayerPrefs::HasKey("Set_1_BallGravity"));
    GetEngine().SetApplicationPause(true);
    EXPECT_FLOAT_EQ(Platform::PlayerPrefs::GetFloat("Set_1_BallGravity"), -21.5f);
}

TEST_F(DebugHooks, TheFeatherRadiusScalesTheShuttleAndBothBallValuesReachItsSettings) {
    Platform::GameObject* shuttle = Platform::GameObject::Create("Shuttle");
    shuttle->AddComponent<Corvalis::Match::BallView>();
    // The hook finds the ball view on its own node, so the view is added before it; the assertion
    // stops the test if that link is missing.
    auto* hook = shuttle->AddComponent<Corvalis::DevTools::DebugBall>();
    ASSERT_NE(hook->ballView.Get(), nullptr);

    Tuning::BallParameters::FeatherRadius().SetValue(0.7f);
    EXPECT_EQ(shuttle->LocalScale(), (Platform::Vector3{0.7f, 0.7f, 0.7f}));
    EXPECT_EQ(GameSettings::BallSettings.BaseRadius, ZRFloat::FromNumber(0.7f));
    Tuning::BallParameters::DampVelocityAfterCollision().SetValue(0.25f);
    EXPECT_EQ(GameSettings::BallSettings.NetCollisionDampeningEffect, ZRFloat::FromNumber(0.25f));

    // Only the hook component is destroyed. The shuttle lives on, and the radius stays at 0.7
    // although the parameter moves on to 0.9.
    Platform::Object::DestroyImmediate(hook);
    Tuning::BallParameters::FeatherRadius().SetValue(0.9f);
    EXPECT_EQ(GameSettings::BallSettings.BaseRadius, ZRFloat::FromNumber(0.7f));
}

TEST_F(DebugHooks, ThePhysicsDrawingFollowsItsSwitchAndTheToggle) {
    auto* manager = Add<Corvalis::DevTools::PhysicsDebugManager>("PhysicsDebugManager");
    ASSERT_EQ(Corvalis::DevTools::PhysicsDebugManager::Instance(), manager);
    auto& drawing = Platform::Debug::DebugDraw::Current();
    // Set to false and then to true, so that each check follows a real change whatever the
    // parameter held before.
    Tuning::GeneralParameters::ShowPhysicsDebug().SetValue(false);
    EXPECT_FALSE(drawing.IsEnabled());
    Tuning::GeneralParameters::ShowPhysicsDebug().SetValue(true);
    EXPECT_TRUE(drawing.IsEnabled());
    EXPECT_TRUE(manager->IsVisible());
    manager->ToggleVisibility();
    EXPECT_FALSE(drawing.IsEnabled());
    manager->ToggleVisibility();
    EXPECT_TRUE(drawing.IsEnabled());

    Platform::Object::DestroyImmediate(manager->GetGameObject());
    // The drawing was on when the manager was destroyed. The parameter now says off, but with no
    // listener left the drawing stays on.
    Tuning::GeneralParameters::ShowPhysicsDebug().SetValue(false);
    EXPECT_TRUE(drawing.IsEnabled());
}

TEST_F(DebugHooks, TheSegmentCheckUsesTheSimulationsTestAndDrawsItsVerdict) {
    auto* check = Add<Corvalis::DevTools::TestLineBallCollision>("Check");
    check->lstart = {-1, 0};
    check->lend = {1, 0};
    struct Case {
        Platform::Vector2 ball;
        float radius;
        bool colliding;
    };
    // The segment lies on y = 0 from x = -1 to 1 and each ball is at x = 0, so its distance is
    // simply its y. 0.5 is within radius 1, 2 is beyond radius 1, and 0.9 is beyond radius 0.5.
    const Case cases[] = {{{0, 0.5f}, 1, true}, {{0, 2}, 1, false}, {{0, 0.9f}, 0.5f, false}};
    Platform::Debug::DebugDraw view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball.y);
        check->bpos = c.ball;
        check->bradius = c.radius;
        // The fields are written directly, so the check is called by hand; it refreshes both the
        // verdict and the simulation's copy of the radius.
        check->OnValidate();
        EXPECT_EQ(check->IsColliding, c.colliding);
        EXPECT_EQ(check->ballRadius, ZRFloat::FromNumber(c.radius));
        // The view is shared by all cases. Without clearing it, entries 0 and 1 would still be
        // those of the first case.
        view.ClearRecorded();
        check->OnDrawGizmos(view);
        ASSERT_EQ(view.Recorded().size(), 2u);
        const auto& sphere = view.Recorded()[0];
        // The 2D points are drawn at depth 1. The sphere comes first and carries the verdict in
        // its colour, while the line after it has the same colour in each case.
        EXPECT_EQ(sphere.From, (Platform::Vector3{c.ball.x, c.ball.y, 1}));
        EXPECT_EQ(sphere.Radius, c.radius);
        EXPECT_EQ(sphere.Colour, c.colliding ? (Platform::Graphics::Color{0, 1, 0, 1})
                                             : (Platform::Graphics::Color{1, 0, 0, 1}));
        const auto& line = view.Recorded()[1];
        EXPECT_EQ(line.From, (Platform::Vector3{-1, 0, 1}));
        EXPECT_EQ(line.To, (Platform::Vector3{1, 0, 1}));
        EXPECT_EQ(line.Colour, (Platform::Graphics::Color{1, 0.92156863f, 0.015686275f, 1}));
    }
}

}  // namespace
