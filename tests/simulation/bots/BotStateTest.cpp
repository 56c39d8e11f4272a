/*
 * Checks how a bot state picks its settings row and stays tied to the shared tuning values. The
 * difficulty narrows the table to its rows and a random draw picks one. From then on, tuning
 * changes are written into that row until the state is replaced or told to stop following.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BotTestSupport.h"
#include "core/config/ConfigurationExceptions.h"
#include "platform/util/Exceptions.h"
#include "simulation/bots/BotState.h"
#include "simulation/tuning/ParameterSets.h"

namespace {

using Corvalis::Simulation::BotData;
using Corvalis::Simulation::BotState;
using Orvex::Corvalis::Debug::BotParameters;
using Orvex::Corvalis::Debug::OptionValue;

class BotStateTest : public CorvaTest::BotTest {};

TEST_F(BotStateTest, ChoosesOneRowOfItsDifficultyByTheEngineRandomNumber) {
    // The bundled content has two rows per difficulty, in id order.
    struct Case {
        const char* difficulty;
        std::int32_t draw;
        std::int32_t expectedId;
    };
    // The draw counts within the difficulty, not over the table: the easy rows are 0 and 1, so
    // draw 1 for normal lands on id 3.
    const Case cases[] = {{"easy", 0, 0}, {"easy", 1, 1}, {"normal", 1, 3}, {"expert", 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        random.ints = {c.draw};
        const BotState state(BotData{c.difficulty, nullptr}, BotsTable());
        EXPECT_EQ(state.Settings().Id(), c.expectedId);
        EXPECT_EQ(*state.Settings().Difficulty(), c.difficulty);
    }
}

TEST_F(BotStateTest, ADifficultyWithoutRowsIsRefused) {
    // The capital letter matters: the match is case-sensitive, so "Easy" finds no row.
    EXPECT_THROW(BotState(BotData{"Easy", nullptr}, BotsTable()), Platform::InvalidOperationException);
}

TEST_F(BotStateTest, TheRowIsCopiedIntoTheTuningValuesAndFollowsTheirChanges) {
    BotState& state = UseBotRow(2);
    const auto& row = state.Settings();
    EXPECT_EQ(BotParameters::CurrentBotId().Value(), 2);
    EXPECT_FLOAT_EQ(BotParameters::MissChance().Value(), row.MissChance());
    EXPECT_FLOAT_EQ(BotParameters::ClearShotChance().Value(), row.ClearShotChance());
    EXPECT_EQ(BotParameters::StartShotFrameDelay().Value(), row.StartShotFrameDelay());

    BotParameters::MissChance().SetValue(OptionValue(0.9f));
    BotParameters::StopMoveFrameDelay().SetValue(OptionValue(33));
    EXPECT_FLOAT_EQ(state.Settings().MissChance(), 0.9f);
    EXPECT_EQ(state.Settings().StopMoveFrameDelay(), 33);

    BotParameters::CurrentBotId().SetValue(OptionValue(5));
    EXPECT_EQ(state.Settings().Id(), 5);
    // An id without a row is refused and the row stays.
    EXPECT_THROW(BotParameters::CurrentBotId().SetValue(OptionValue(99)),
                 Orvex::Configuration::KeyNotFoundException);
    EXPECT_EQ(state.Settings().Id(), 5);
}

TEST_F(BotStateTest, AReplacedOrFinishedBotStateNoLongerFollowsTheTuningValues) {
    const auto table = BotsTable();
    // Read before a bot state follows the row, because tuning changes are written into the table's
    // own rows.
    const float easyMiss = table->At(0)->MissChance();
    UseBotRow(0);
    // The new state is built before the assignment destroys the old one, so both exist for a
    // moment; afterwards just row 4 may change.
    UseBotRow(4);  // replaces the first bot state
    BotParameters::MissChance().SetValue(OptionValue(0.75f));
    EXPECT_FLOAT_EQ(table->At(0)->MissChance(), easyMiss);
    EXPECT_FLOAT_EQ(table->At(4)->MissChance(), 0.75f);

    driver->botState->StopFollowingTuning();  // the match has ended
    BotParameters::MissChance().SetValue(OptionValue(0.1f));
    // A stopped state must ignore a change of row as well as changed values.
    BotParameters::CurrentBotId().SetValue(OptionValue(1));
    EXPECT_FLOAT_EQ(table->At(4)->MissChance(), 0.75f);
    EXPECT_EQ(driver->botState->Settings().Id(), 4);

    driver->botState->FollowTuning();  // kept for a rematch
    BotParameters::MissChance().SetValue(OptionValue(0.2f));
    EXPECT_FLOAT_EQ(table->At(4)->MissChance(), 0.2f);
}

}  // namespace
