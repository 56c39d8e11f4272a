/*
 * Drinks and snacks are applied here in two ways: through effects built directly by the factory,
 * and through the match service, which finds the table row by id. The fixture loads the bundled
 * tables and gives both players a stamina and an ability state. Direct tests hand the effect an
 * event queue, a GameState and a player index, then read back the changed state and the queued
 * events. The service test passes only an id and an index, so the driver must have been prepared
 * with a state before the service can act.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config/ConfigurationService.h"
#include "platform/util/Exceptions.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/bots/SetBreakBotController.h"
#include "simulation/consumables/ConsumableEffects.h"
#include "simulation/consumables/IConsumableService.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/stamina/StaminaController.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "support/SimulationFakes.h"
#include "tables/GameContent.h"
#include "tables/GameTables.h"

using Consumables::ConsumableEffectFactory;
using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;

namespace {

// The bundled tables: "RareStaminaDrink" (stamina_boost 30, Rare) and
// "CommonEnergySnack" (energy_boost 1, Common).
class ConsumableEffectsTest : public CorvaTest::SimulationTest {
protected:
    ConsumableEffectsTest() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
        for (PlayerState* player : {&state.PlayerOne, &state.PlayerTwo}) {
            player->EditSetup().StaminaState = std::make_shared<StaminaSystem::StaminaState>(player->Id);
            StaminaSystem::StaminaController::Initialize(*player, events);
            player->EditSetup().AbilityState =
                std::make_shared<AbilitySystem::AbilityState>(player->Id, 0, 3);
            AbilitySystem::AbilityController::Initialize(player->AbilityState(), events);
        }
        // The snack test expects exactly two queued events after one ApplyEffect, so nothing
        // queued by the two Initialize calls may still be in the queue when a test body starts.
        events.OnLateUpdate();
    }
    void TearDown() override {
        // The configuration is installed through static calls and would outlive this fixture
        // object, so it is taken out before the base class tears down.
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        SimulationTest::TearDown();
    }
    template <class T>
    const T* Last() const {
        // Searches from the newest event backwards, so earlier events of the same type do not
        // matter. The pointer returned still belongs to the queue and is only good while the queue
        // holds that event.
        for (auto it = events.QueuedEvents().rbegin(); it != events.QueuedEvents().rend(); ++it) {
            if (const auto* typed = dynamic_cast<const T*>(it->get())) return typed;
        }
        return nullptr;
    }

    CorvaTest::FakeStatsEnvironment statsEnvironment;
    GameState state = CorvaTest::MakeMatchState(std::make_shared<CorvaTest::FakeCorvaAvatar>(),
                                                std::make_shared<CorvaTest::FakeCorvaAvatar>());
    Events::Game::KRNGameEventDispatcher events;
};

}  // namespace

// The set-break bot asks for its drink and snack by fixed ids; the bundled
// content must hold rows under exactly those ids.
TEST_F(ConsumableEffectsTest, TheSetBreakDrinkAndSnackAreBundledRows) {
    using Corvalis::Simulation::SetBreakBotController;
    const auto drink = Corvalis::Configuration::ReadRow<Corvalis::Configuration::ConsumablesInfo>(
        SetBreakBotController::StaminaDrink);
    const auto snack = Corvalis::Configuration::ReadRow<Corvalis::Configuration::ConsumablesInfo>(
        SetBreakBotController::EnergySnack);
    EXPECT_EQ(drink->EffectType(), "stamina_boost");
    EXPECT_EQ(snack->EffectType(), "energy_boost");
}

TEST_F(ConsumableEffectsTest, TheFactoryKnowsTwoEffectsAndNamesAnyOther) {
    EXPECT_NE(dynamic_cast<Consumables::StaminaBoostEffect*>(
                  ConsumableEffectFactory::GetEffect("RareStaminaDrink", "stamina_boost", 30).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Consumables::EnergyBoostEffect*>(
                  ConsumableEffectFactory::GetEffect("CommonEnergySnack", "energy_boost", 1).get()),
              nullptr);
    // "Stamina_boost" differs from an accepted type only in its capital letter, so the match must
    // be case-sensitive. The message is compared as well as the exception type, which is why try
    // and catch are used.
    for (const std::string type : {"mana_boost", "", "Stamina_boost"}) {
        SCOPED_TRACE(type);
        try {
            (void)ConsumableEffectFactory::GetEffect("x", type, 1);
            ADD_FAILURE() << "no error";
        } catch (const Platform::ArgumentException& error) {
            EXPECT_EQ(std::string(error.what()), "Invalid consumable effect " + type);
        }
    }
}

TEST_F(ConsumableEffectsTest, ADrinkFillsTheBarUpToItsMaximum) {
    const auto drink = ConsumableEffectFactory::GetEffect("RareStaminaDrink", "stamina_boost", 30);
    EXPECT_FALSE(drink->CanApply(state, 1)) << "a full bar";

    auto& bar = state.PlayerTwo.StaminaState()->BarState;
    // The gap of 10.5 is smaller than the drink's 30, so plain addition would overshoot by 19.5
    // and only a clamp ends exactly at the maximum.
    bar.Current = bar.Maximum() - ZRFloat::FromNumber(10.5f);
    // The set is credited to the player who does not drink, yet the event must report SetNumber 1:
    // the number does not come from the drinker's own score.
    state.PlayerOne.SetScore = 1;
    ASSERT_TRUE(drink->CanApply(state, 1));
    // Must be read before ApplyEffect, because bar is a reference into the state and changes with
    // it.
    const std::int32_t before = bar.Current.IntValue();
    drink->ApplyEffect(events, state, 1);
    EXPECT_TRUE(bar.IsMaximum()) << "clamped";
    const auto* used = Last<GameEvents::ConsumableDrinkUsed>();
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->SetNumber, 1) << "the first set break";
    EXPECT_EQ(used->PlayerId, 1);
    EXPECT_EQ(used->ConsumableId, "RareStaminaDrink");
    EXPECT_EQ(used->Rarity, "Rare");
    EXPECT_EQ(used->BaseValue, before) << "the integer stamina before the drink";
    EXPECT_EQ(used->State, state.PlayerTwo.StaminaState());
}

TEST_F(ConsumableEffectsTest, ASnackGivesChargesBackUpToTheStart) {
    // Built with 2 rather than the row's 1, so that 2 charges plus 2 would make 4 and the limit of
    // 3 has to cut it back.
    const auto snack = ConsumableEffectFactory::GetEffect("CommonEnergySnack", "energy_boost", 2);
    EXPECT_FALSE(snack->CanApply(state, 0)) << "every charge left";
    state.PlayerOne.AbilityState()->NumberOfCharges = 2;
    ASSERT_TRUE(snack->CanApply(state, 0));
    snack->ApplyEffect(events, state, 0);
    EXPECT_EQ(state.PlayerOne.AbilityState()->NumberOfCharges, 3) << "one was missing";
    // The order is part of the contract: the change of charges is queued first, then the use of
    // the snack.
    ASSERT_EQ(events.QueuedEvents().size(), 2u);
    EXPECT_NE(dynamic_cast<const GameEvents::AbilityChargesChanged*>(events.QueuedEvents()[0].get()),
              nullptr);
    const auto* used = dynamic_cast<const GameEvents::ConsumableSnackUsed*>(events.QueuedEvents()[1].get());
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->BaseValue, 2);
    EXPECT_EQ(used->Rarity, "Common");
    EXPECT_EQ(used->SetNumber, 0);
}

TEST_F(ConsumableEffectsTest, TheMatchServiceUsesTheTableRowOnTheFrameBeingWritten) {
    CorvaTest::FakeMatchDriver driver;
    Consumables::MatchConsumableService service;
    EXPECT_FALSE(service.CanApplyConsumable("CommonEnergySnack", 0)) << "no history yet";
    // Set before Prepare, which receives this state. From 1 charge the row's single charge leads
    // to 2, below the limit of 3, so the amount added is visible and not hidden by clamping.
    state.PlayerOne.AbilityState()->NumberOfCharges = 1;
    Corvalis::Simulation::StatesManager& history = driver.Prepare(state);
    EXPECT_TRUE(service.CanApplyConsumable("CommonEnergySnack", 0));
    // Refused because the stamina bar is still full, not because the id is unknown.
    EXPECT_FALSE(service.CanApplyConsumable("RareStaminaDrink", 0));
    service.ApplyConsumableEffect("CommonEnergySnack", 0);
    EXPECT_EQ(history.GetState(history.CurrentKeyFrame).PlayerOne.AbilityState()->NumberOfCharges, 2);
    ASSERT_FALSE(driver.GameEvents().QueuedEvents().empty());
    EXPECT_NE(
        dynamic_cast<const GameEvents::ConsumableSnackUsed*>(driver.GameEvents().QueuedEvents().back().get()),
        nullptr)
        << "queued on the match's queue";
}
