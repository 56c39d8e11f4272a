/*
 * Drives the ability rules directly on a match state, without a running match, and checks the bar,
 * the charges, the player's attributes and the queued events. An ability is created and
 * initialised, its bar is filled by Increase, Enable spends a charge and applies the effect, and
 * repeated Update calls carry it to its end. What ends it depends on the ability id: most of the
 * tests let the bar drain, while id 1 waits for a particular action. The tuning values are shared
 * settings read through static accessors, so they must be in place before an ability is created.
 */
#include <gtest/gtest.h>

#include <memory>

#include "options/OptionValue.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/Actions.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/SimulationFakes.h"

using AbilitySystem::AbilityController;
using AbilitySystem::AbilityState;
using Corvalis::DevTools::OptionValue;
using Orvex::Corvalis::Debug::AbilityParameters;
using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;

namespace {

// Counts events of type T, including types derived from it. The tests do not empty the queue, so
// the result is a running total since the fixture was built.
template <class T>
int Count(const Events::Game::KRNGameEventDispatcher& events) {
    int n = 0;
    for (const auto& event : events.QueuedEvents()) n += dynamic_cast<const T*>(event.get()) != nullptr;
    return n;
}

class AbilityTest : public CorvaTest::SimulationTest {
protected:
    // Runs before each test, since a new fixture is built every time. This also undoes a test that
    // changed one of these shared settings, such as the one that sets the duration to zero.
    AbilityTest() {
        AbilityParameters::AbilityBarMinValue().SetValue(OptionValue(0.0f));
        AbilityParameters::AbilityBarMaxValue().SetValue(OptionValue(100.0f));
        AbilityParameters::AbilityDuration().SetValue(OptionValue(1.0f));
        AbilityParameters::SuperSpeedMultiplier().SetValue(OptionValue(0.5f));
        AbilityParameters::JumpSmashPrecisionMultiplier().SetValue(OptionValue(0.25f));
    }

    // Player 0 with a fresh ability of that id and charge count.
    std::shared_ptr<AbilityState> Give(std::int32_t abilityId, std::int32_t charges) {
        auto ability = std::make_shared<AbilityState>(0, abilityId, charges);
        player().EditSetup().AbilityState = ability;
        // Connects the ability to the event queue. Increase is given no dispatcher, yet its
        // changes are reported there, so an ability that skipped this step could not be expected
        // to report.
        AbilityController::Initialize(ability, events);
        return ability;
    }
    PlayerState& player() { return state.PlayerOne; }

    CorvaTest::FakeStatsEnvironment statsEnvironment;
    GameState state = CorvaTest::MakeMatchState(std::make_shared<CorvaTest::FakeCorvaAvatar>());
    Events::Game::KRNGameEventDispatcher events;
};

}  // namespace

TEST_F(AbilityTest, ChargingIsClampedAndReportsTheMaximumOnce) {
    const auto ability = Give(0, 2);
    AbilityController::Increase(*ability, 60);
    EXPECT_EQ(Count<GameEvents::AbilityCharged>(events), 0);
    // 60 + 60 would be 120, so the bar stops at 100. This step queues the second change and the
    // one "charged" event; the further 10 finds the bar full and queues nothing.
    AbilityController::Increase(*ability, 60);
    EXPECT_EQ(ability->BarState.Current, ZRFloat(100)) << "clamped at the maximum";
    EXPECT_TRUE(ability->IsCharged());
    AbilityController::Increase(*ability, 10);
    EXPECT_EQ(Count<GameEvents::AbilityChanged>(events), 2) << "a full bar does not change";
    EXPECT_EQ(Count<GameEvents::AbilityCharged>(events), 1);
    // The first queued event is already the change from 0 to 60, which also shows that
    // initialising queues nothing ahead of it.
    const auto* changed = dynamic_cast<const GameEvents::AbilityChanged*>(events.QueuedEvents()[0].get());
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->PreviousValue, ZRFloat::Zero);
}

TEST_F(AbilityTest, NoChargesOrAnActiveAbilityKeepTheBarStill) {
    const auto empty = Give(0, 0);
    AbilityController::Increase(*empty, 50);
    EXPECT_EQ(empty->BarState.Current, ZRFloat::Zero) << "no charges left";

    // A new ability with a charge to spare, so the active flag is the one thing left that can hold
    // the bar still.
    const auto active = Give(0, 1);
    active->IsActive = true;
    AbilityController::Increase(*active, 50);
    EXPECT_EQ(active->BarState.Current, ZRFloat::Zero) << "active";
    EXPECT_TRUE(events.QueuedEvents().empty());
}

TEST_F(AbilityTest, TheSpeedAbilityFiresDrainsForItsDurationAndEnds) {
    const auto ability = Give(0, 2);
    AbilityController::Increase(*ability, 100);
    // Both speeds are read before Enable, to serve as the basis for the factor and for the check
    // that the end restores them exactly.
    const ZRFloat speed = player().Speed.Value();
    const ZRFloat backwards = player().BackwardsSpeed.Value();

    AbilityController::Enable(ability, player(), events);
    EXPECT_TRUE(ability->IsActive);
    EXPECT_EQ(ability->NumberOfCharges, 1);
    // The multiplier setting is a bonus added to one: 0.5 gives a factor of 1.5, not half speed.
    EXPECT_EQ(player().Speed.Value(), speed * ZRFloat::FromNumber(1.5f));
    EXPECT_EQ(player().BackwardsSpeed.Value(), backwards * ZRFloat::FromNumber(1.5f));
    EXPECT_EQ(Count<GameEvents::AbilityEnabled>(events), 1);

    // A full bar of 100 over 1 s drains 100 × 0.02 (raw 328) a step.
    int steps = 0;
    // The step limit turns an ability that fails to end into a failed check instead of an endless
    // loop.
    while (ability->IsActive && steps < 1000) {
        AbilityController::Update(ability, player(), events);
        ++steps;
    }
    // At about 2 a step, 49 steps leave about 2 in the bar and the 50th empties it. A step length
    // rounded to just under 0.02 would need a 51st.
    EXPECT_EQ(steps, 50);
    EXPECT_TRUE(ability->BarState.IsMinimum());
    EXPECT_EQ(player().Speed.Value(), speed) << "its modifiers removed";
    EXPECT_EQ(player().BackwardsSpeed.Value(), backwards);
    EXPECT_EQ(Count<GameEvents::AbilityDisabled>(events), 1);

    // Charging works again because the ability is no longer active and one of its two charges is
    // left.
    AbilityController::Increase(*ability, 30);
    EXPECT_EQ(ability->BarState.Current, ZRFloat(30)) << "charging again after the end";
}

TEST_F(AbilityTest, TheJumpSmashAbilityKeepsItsBarFullAndWidensTheWindow) {
    const auto ability = Give(1, 1);
    AbilityController::Increase(*ability, 100);
    const ZRFloat amplitude = player().JumpSmashAmplitude.Value();
    AbilityController::Enable(ability, player(), events);
    EXPECT_EQ(player().JumpSmashAmplitude.Value(), amplitude * ZRFloat::FromNumber(1.25f));
    // 200 updates are four times what empties the bar of the speed ability, so a drain here could
    // not go unnoticed.
    for (int i = 0; i < 200; ++i) AbilityController::Update(ability, player(), events);
    EXPECT_TRUE(ability->IsActive) << "no jump smash yet";
    EXPECT_TRUE(ability->IsCharged());
    player().LastTriggeredAction = std::make_shared<Corvalis::Simulation::JumpShotAction>();
    AbilityController::Update(ability, player(), events);
    EXPECT_TRUE(ability->IsActive) << "a jump shot is no smash";

    // The kind of the last triggered action decides: the jump shot above left the ability running,
    // and this type ends it at the next Update.
    player().LastTriggeredAction = std::make_shared<Corvalis::Simulation::JumpSmashAbilityAction>();
    AbilityController::Update(ability, player(), events);
    EXPECT_FALSE(ability->IsActive) << "the ability's own jump smash ends it";
    EXPECT_EQ(player().JumpSmashAmplitude.Value(), amplitude);
    EXPECT_TRUE(ability->BarState.IsMinimum()) << "ending always empties the bar";
}

TEST_F(AbilityTest, OtherAbilitiesDrainWithoutTouchingAttributes) {
    // Id 7 is neither the speed ability (0) nor the jump smash (1), so it takes the general path:
    // a timed drain with no modifier.
    const auto ability = Give(7, 1);
    AbilityController::Increase(*ability, 100);
    const ZRFloat speed = player().Speed.Value();
    AbilityController::Enable(ability, player(), events);
    EXPECT_EQ(player().Speed.Value(), speed);
    for (int i = 0; i < 50; ++i) AbilityController::Update(ability, player(), events);
    EXPECT_FALSE(ability->IsActive);
}

TEST_F(AbilityTest, AZeroDurationNeverDrains) {
    // Must precede Give, because the drain rate is already fixed when the ability comes back from
    // it.
    AbilityParameters::AbilityDuration().SetValue(OptionValue(0.0f));
    const auto ability = Give(0, 1);
    EXPECT_EQ(ability->DepletionPerSecond, ZRFloat::Zero) << "division by zero gives 0";
    AbilityController::Increase(*ability, 100);
    AbilityController::Enable(ability, player(), events);
    for (int i = 0; i < 500; ++i) AbilityController::Update(ability, player(), events);
    EXPECT_TRUE(ability->IsActive);
}

TEST_F(AbilityTest, RefillsStopAtTheStartingChargesAndAlwaysReport) {
    const auto ability = Give(0, 3);
    // Lowers the current count without changing the starting count of 3, which remains the upper
    // limit for refills.
    ability->NumberOfCharges = 1;
    struct Step {
        std::int32_t amount;
        std::int32_t charges;
    };
    int reports = 0;
    // From 1 charge, adding 1 gives 2, adding 5 would give 7 but stops at 3, and adding 1 more
    // leaves 3. The last call changes nothing and must still queue a report.
    for (const Step s : {Step{1, 2}, Step{5, 3}, Step{1, 3}}) {
        AbilityController::AddCharges(s.amount, ability, events);
        EXPECT_EQ(ability->NumberOfCharges, s.charges);
        EXPECT_EQ(Count<GameEvents::AbilityChargesChanged>(events), ++reports);
    }
}
