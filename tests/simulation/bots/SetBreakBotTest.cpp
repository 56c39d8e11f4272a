#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BotTestSupport.h"
#include "core/events/GlobalEventDispatcher.h"
#include "simulation/bots/SetBreakBotController.h"
#include "simulation/consumables/IConsumableService.h"
#include "simulation/rules/GlobalEvents.h"

namespace {

using Corvalis::Simulation::SetBreakBotController;
using Events::Global::GlobalEvents::SetReadyPressed;
using Orvex::Tornel::Physics::ZRFloat;

// Products that apply while they have uses left.
class FakeConsumables final : public Consumables::IConsumableService {
public:
    bool CanApplyConsumable(const std::string& productId, std::int32_t) const override {
        const auto found = usesLeft.find(productId);
        return found != usesLeft.end() && found->second > 0;
    }
    void ApplyConsumableEffect(const std::string& productId, std::int32_t) override {
        --usesLeft[productId];
        applied.push_back(productId);
    }
    std::map<std::string, int> usesLeft;
    std::vector<std::string> applied;
};

class SetBreakBotTest : public CorvaTest::BotTest {
protected:
    SetBreakBotTest() {
        UseBotRow(2);
        subscription = Orvex::Core::GlobalEventDispatcher::Subscribe<SetReadyPressed>(
            [this](const SetReadyPressed& event) { readyPresses.push_back(event.PlayerId); });
    }
    // Steps the break's clock from `from` to `to` seconds in 20 ms steps.
    void Run(SetBreakBotController& bot, float from, float to) {
        for (float t = from; t <= to + 1e-4f; t += 0.02f) bot.Update(ZRFloat::FromNumber(t));
    }

    FakeConsumables consumables;
    std::vector<std::int32_t> readyPresses;
    Platform::Subscription subscription;
};

TEST_F(SetBreakBotTest, TheBotDrinksThenPressesReadyAfterItsConsumablesAreDone) {
    // The bundled row: drink between 1 and 5 s, ready between 3 and 8 s.
    consumables.usesLeft = {{"RareStaminaDrink", 1}};
    random.values = {0.5f, 0.0f};  // drink at 3 s, ready at 3 s
    SetBreakBotController bot(consumables);
    EXPECT_EQ(bot.ConsumeSnack(), nullptr);  // the snack cannot apply: never scheduled
    random.values = {0.0f, 0.0f};            // drink now (0 is within any chance), step draw
    Run(bot, 0, 2.98f);
    EXPECT_TRUE(consumables.applied.empty());
    Run(bot, 3.0f, 3.0f);
    EXPECT_EQ(consumables.applied, (std::vector<std::string>{"RareStaminaDrink"}));
    EXPECT_EQ(bot.ConsumeDrink(), nullptr);  // no uses left
    EXPECT_EQ(readyPresses, (std::vector<std::int32_t>{1}));
}

TEST_F(SetBreakBotTest, ThePersonsReadyBringsTheBotsReadyForwardNeverLater) {
    random.values = {1.0f};  // ready at 8 s
    SetBreakBotController bot(consumables);
    Run(bot, 0, 1.0f);
    random.values = {0.5f};  // ready 1 s after the press (0.5 to 1.5 s)
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{0});
    Run(bot, 1.02f, 1.98f);
    EXPECT_EQ(readyPresses, (std::vector<std::int32_t>{0}));
    Run(bot, 2.0f, 2.0f);
    EXPECT_EQ(readyPresses, (std::vector<std::int32_t>{0, 1}));

    // A ready already closer than the drawn time stays where it is.
    random.values = {0.0f};  // ready at 3 s
    SetBreakBotController second(consumables);
    Run(second, 0, 2.5f);
    random.values = {1.0f};  // 1.5 s after the press: later than 0.5 s away
    readyPresses.clear();
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{0});
    Run(second, 2.52f, 3.0f);
    EXPECT_EQ(readyPresses, (std::vector<std::int32_t>{0, 1}));
}

}  // namespace
