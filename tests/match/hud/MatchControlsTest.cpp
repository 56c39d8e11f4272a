/*
 * Attaches the complete control sets of the match window and the set-break window to empty nodes
 * and checks them from end to end. In the first test pointer input runs from the buttons through
 * the controller into one key per fixed update; in the second, stamina events run from the driver
 * to the bars. Abilities and stamina are placed in the match state before Attach, so the controls
 * start from known values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "match/hud/AbilityPresenters.h"
#include "match/hud/MatchButtons.h"
#include "match/hud/MatchControls.h"
#include "match/hud/ProgressBar.h"
#include "match/hud/ShotButtons.h"
#include "match/hud/StaminaPresenters.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Canvas.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/stamina/StaminaEffects.h"
#include "simulation/stamina/StaminaState.h"

namespace {

using namespace Corvalis::Match;
using ControlsTest::MatchControlsTest;
using Platform::GameObject;
namespace Events = ::Events::Game::GameEvents;
using ZRFloat = Orvex::Tornel::Physics::ZRFloat;

class Attached : public MatchControlsTest {
protected:
    // Gives a player a stamina bar with a chosen maximum and value. The default BarState is
    // destroyed and a new one built in the same storage, which replaces it without an assignment;
    // nothing may read it between the two calls. The returned state is the one the match holds, so
    // later edits are seen there.
    std::shared_ptr<StaminaSystem::StaminaState> Stamina(int index, int maximum, int value) {
        auto state = std::make_shared<StaminaSystem::StaminaState>(index);
        std::destroy_at(&state->BarState);
        std::construct_at(&state->BarState, ZRFloat::Zero, ZRFloat(maximum), ZRFloat(value));
        state->Effect = std::make_shared<StaminaSystem::HighStaminaEffect>();
        (index == 0 ? Current().PlayerOne : Current().PlayerTwo).EditSetup().StaminaState = state;
        return state;
    }
};

TEST_F(Attached, MatchWindowControlsDrivePlayerZeroByPointerEvents) {
    SetAbility(0, SpeedId, 2, 100);
    SetAbility(1, SmashId, 1, 0);
    Stamina(0, 100, 100);
    Stamina(1, 100, 100);
    GameObject* window = GameObject::Create("MatchWindow");
    const MatchControls controls = MatchControls::Attach(*window);
    Frames(1);
    // Find has to return the components Attach created, not build a second set.
    const MatchControls found = MatchControls::Find(*window);
    ASSERT_NE(controls.Left, nullptr);
    EXPECT_EQ(found.Left, controls.Left);
    EXPECT_EQ(found.StaminaBars[1], controls.StaminaBars[1]);
    EXPECT_EQ(controls.AbilityCharges[1]->charges.Get()->GetText(), "1");
    EXPECT_EQ(controls.AbilityCharges[0]->charges.Get()->GetText(), "2");
    EXPECT_TRUE(controls.Ability->Interactable());

    std::vector<std::string> keys;
    controller->KeySink = [&](const std::shared_ptr<InputKey>& key) {
        keys.push_back(std::string(key->Left ? "L" : "") + (key->Right ? "R" : "") +
                       (key->ClearShot ? "C" : "") + (key->Ability ? "A" : ""));
    };
    // Three fixed updates, one key each. Left is held for the first. The finger then slides to
    // right while another taps clear, giving "RC". In the last, right has been released and
    // ability tapped. The clear shot is missing from that key, so a tap counts for one update
    // only.
    finger.PressOn(controls.Left->GetGameObject());
    controller->OnFixedUpdateStarting(Current(), 0);
    finger.MoveTo(controls.Right->GetGameObject());
    secondFinger.Tap(*controls.Clear->GetGameObject());
    controller->OnFixedUpdateStarting(Current(), 1);
    finger.Release();
    secondFinger.Tap(*controls.Ability->GetGameObject());
    controller->OnFixedUpdateStarting(Current(), 2);
    EXPECT_EQ(keys, (std::vector<std::string>{"L", "RC", "A"}));
}

TEST_F(Attached, SetBreakWindowSizesTheBarsAndFliesOwnDrinks) {
    auto zero = Stamina(0, 100, 30);
    Stamina(1, 50, 50);
    GameObject* window = GameObject::Create("SetBreakWindow");
    const SetBreakControls controls = SetBreakControls::Attach(*window);
    Frames(1);
    ASSERT_NE(controls.Comparison, nullptr);
    // The factors are each maximum over the average of the two: 100 / 75 is 4/3 and 50 / 75 is
    // 2/3.
    EXPECT_NEAR(controls.StaminaBars[0]->holderBarTransform.Get()->sizeDelta.x,
                SetBreakControls::BackdropWidth * 4 / 3, 0.1);
    EXPECT_NEAR(controls.StaminaBars[1]->holderBarTransform.Get()->sizeDelta.x,
                SetBreakControls::BackdropWidth * 2 / 3, 0.1);
    ProgressBar* bar = controls.StaminaBars[0]->bar.Get();
    // The state already holds 80 of 100, yet the plain stamina event leaves the target at the
    // starting 30 of 100. The drink event, carrying the same state, then moves it to 0.8.
    zero->BarState.Current = ZRFloat(80);
    driver.GameEvents().Publish(Events::StaminaChanged(zero, ZRFloat(30)));
    EXPECT_NEAR(bar->Target(), 0.3f, 1e-3) << "the set-break bars move only with drinks";
    driver.GameEvents().Publish(Events::ConsumableDrinkUsed(1, 0, "unknown", "common", 50, zero));
    EXPECT_NEAR(bar->Target(), 0.8f, 1e-3) << "a drink without a flying reward moves the bar at once";
}

}  // namespace
