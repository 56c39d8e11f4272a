/*
 * Picks one settings row for a bot's difficulty and keeps it linked to the tuning parameters. The
 * constructor gathers the matching rows, draws one, copies it into the parameters and only then
 * subscribes to them. From there data flows the other way: a changed parameter is written into the
 * row, and a changed CurrentBotId swaps the row. The rows are shared with the table, so such a
 * write is seen by everyone holding that row. The two column arrays drive both directions, so a
 * new mirrored value needs just one new entry.
 */
#include "simulation/bots/BotState.h"

#include <cstdint>
#include <utility>

#include "core/config/ConfigurationService.h"
#include "platform/engine/Random.h"
#include "platform/util/Exceptions.h"
#include "simulation/tuning/ParameterSets.h"
#include "tables/GameTables.h"

namespace Corvalis::Simulation {

using Configuration::BotsSetting;
using Configuration::BotsSettings;
using Orvex::Corvalis::Debug::BotParameters;
using Orvex::Corvalis::Debug::DebugFloatParameter;
using Orvex::Corvalis::Debug::DebugIntParameter;
using Orvex::Corvalis::Debug::OptionValue;

namespace {

// A missing table is reported with the same message as a difficulty without rows, so callers
// handle one kind of failure.
std::shared_ptr<const BotsSettings> ReadTable(const std::string& difficulty) {
    auto table = Orvex::Configuration::ConfigurationService::Get<BotsSettings>();
    if (table == nullptr) {
        throw Platform::InvalidOperationException("No bots-settings row has the difficulty '" + difficulty +
                                                  "'.");
    }
    return table;
}

// The mirrored float columns: parameter, getter and setter of the row.
struct FloatColumn {
    // An accessor function, not a reference: the parameter is first touched when a row is copied
    // or followed, not while the array is initialised.
    DebugFloatParameter& (*parameter)();
    float (BotsSetting::*get)() const;
    void (BotsSetting::*set)(float);
};
// Separate from FloatColumn because the parameter type and both member pointer signatures differ.
struct IntColumn {
    DebugIntParameter& (*parameter)();
    std::int32_t (BotsSetting::*get)() const;
    void (BotsSetting::*set)(std::int32_t);
};

// In the order the row is copied into the parameters (after CurrentBotId).
const FloatColumn FloatColumns[] = {
    {&BotParameters::ClearShotChance, &BotsSetting::ClearShotChance, &BotsSetting::SetClearShotChance},
    {&BotParameters::ClearSmashChance, &BotsSetting::ClearSmashChance, &BotsSetting::SetClearSmashChance},
    {&BotParameters::DropSmashChance, &BotsSetting::DropSmashChance, &BotsSetting::SetDropSmashChance},
    {&BotParameters::ExcitementLevel, &BotsSetting::ExcitementLevel, &BotsSetting::SetExcitementLevel},
    {&BotParameters::JumpSmashChance, &BotsSetting::JumpSmashChance, &BotsSetting::SetJumpSmashChance},
    {&BotParameters::MaxAbilityDelay, &BotsSetting::MaxAbilityDelay, &BotsSetting::SetMaxAbilityDelay},
    {&BotParameters::MinAbilityDelay, &BotsSetting::MinAbilityDelay, &BotsSetting::SetMinAbilityDelay},
    {&BotParameters::MissActionDelayChance, &BotsSetting::MissActionDelayChance,
     &BotsSetting::SetMissActionDelayChance},
    {&BotParameters::MissChance, &BotsSetting::MissChance, &BotsSetting::SetMissChance},
    {&BotParameters::MissPositionOffsetChance, &BotsSetting::MissPositionOffsetChance,
     &BotsSetting::SetMissPositionOffsetChance},
    {&BotParameters::MissStartDelayChance, &BotsSetting::MissStartDelayChance,
     &BotsSetting::SetMissStartDelayChance},
    {&BotParameters::OffensiveLevel, &BotsSetting::OffensiveLevel, &BotsSetting::SetOffensiveLevel},
    {&BotParameters::PostShotOffset, &BotsSetting::PostShotOffset, &BotsSetting::SetPostShotOffset},
    {&BotParameters::SmartShotChance, &BotsSetting::SmartShotChance, &BotsSetting::SetSmartShotChance},
};
const IntColumn IntColumns[] = {
    {&BotParameters::StartReactionFrameDelay, &BotsSetting::StartReactionFrameDelay,
     &BotsSetting::SetStartReactionFrameDelay},
    {&BotParameters::StartShotFrameDelay, &BotsSetting::StartShotFrameDelay,
     &BotsSetting::SetStartShotFrameDelay},
    {&BotParameters::StopMoveFrameDelay, &BotsSetting::StopMoveFrameDelay,
     &BotsSetting::SetStopMoveFrameDelay},
};

}  // namespace

// botData is copied here, not moved: ReadTable reads its Difficulty in the same argument list, and
// the order of evaluation is unspecified.
BotState::BotState(BotData botData) : BotState(botData, ReadTable(botData.Difficulty)) {}

// botData has been moved from once the body runs, so everything below reads data instead.
BotState::BotState(BotData botData, std::shared_ptr<const BotsSettings> botsSettings)
    : data(std::move(botData)), table(std::move(botsSettings)) {
    std::vector<RowPointer> candidates;
    if (table != nullptr) {
        for (const auto& entry : *table) {
            // A row without a difficulty is never a candidate.
            const auto& difficulty = entry.Row->Difficulty();
            if (difficulty.has_value() && *difficulty == data.Difficulty) candidates.push_back(entry.Row);
        }
    }
    if (candidates.empty()) {
        throw Platform::InvalidOperationException("No bots-settings row has the difficulty '" +
                                                  data.Difficulty + "'.");
    }
    // The upper bound is exclusive: three candidates give index 0, 1 or 2. The check above
    // guarantees at least one.
    const std::int32_t index = Platform::Random::Range(0, static_cast<std::int32_t>(candidates.size()));
    settings = candidates[static_cast<std::size_t>(index)];
    // Copying before following keeps this object's own handlers out of the copy; otherwise setting
    // CurrentBotId could already look up and replace the row just chosen.
    CopyRowToTuning();
    FollowTuning();
}

// The handlers capture this, so they have to go before the members they use.
BotState::~BotState() { StopFollowingTuning(); }

// Refusing null before the assignment keeps settings non-null, which Settings() relies on when it
// dereferences. The new row's values are not copied into the parameters.
void BotState::SetSettings(RowPointer row) {
    if (row == nullptr) throw Platform::ArgumentNullException("row");
    settings = std::move(row);
}

void BotState::CopyRowToTuning() const {
    BotParameters::CurrentBotId().SetValue(OptionValue(settings->Id()));
    // Alphabetical: the fourteen floats, then the three frame delays.
    for (const FloatColumn& column : FloatColumns) {
        // Unary * binds tighter than .*, so this calls the getter on the row itself.
        column.parameter().SetValue(OptionValue((*settings.*column.get)()));
    }
    for (const IntColumn& column : IntColumns) {
        column.parameter().SetValue(OptionValue((*settings.*column.get)()));
    }
}

void BotState::FollowTuning() {
    // Makes a repeated call harmless; a second set of handlers would write each change twice.
    if (!subscriptions.empty()) return;
    subscriptions.push_back(
        BotParameters::CurrentBotId().OnChangedEvent.Subscribe([this](const std::int32_t& id) {
            if (table == nullptr) return;
            // The lookup spans the whole table, so the new row may belong to another difficulty;
            // data.Difficulty stays as it was.
            SetSettings(table->At(id));  // an id without a row throws; the row stays
        }));
    for (const FloatColumn& column : FloatColumns) {
        // Only the setter is captured, not the row: settings is read through this when the event
        // fires, so after a switch the values land in the new row.
        const auto set = column.set;
        subscriptions.push_back(column.parameter().OnChangedEvent.Subscribe(
            [this, set](const float& value) { (*settings.*set)(value); }));
    }
    for (const IntColumn& column : IntColumns) {
        const auto set = column.set;
        subscriptions.push_back(column.parameter().OnChangedEvent.Subscribe(
            [this, set](const std::int32_t& value) { (*settings.*set)(value); }));
    }
}

// Leaves the vector empty, which is what lets FollowTuning subscribe again.
void BotState::StopFollowingTuning() noexcept { subscriptions.clear(); }

}  // namespace Corvalis::Simulation
