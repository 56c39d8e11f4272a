#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "core/config/ConfigurationService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "simulation/bots/BotState.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameController.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "support/SimulationFakes.h"
#include "tables/GameContent.h"
#include "tables/GameTables.h"

namespace CorvaTest {

// The engine's random numbers played from a script: floats for Value and the
// float Range (taken as the fraction between the bounds), integers for the
// integer Range. An exhausted script gives 0.5 and the lower bound.
class ScriptedRandom final : public Platform::IRandomSource {
public:
    void InitState(std::int32_t) override {}
    float Value() override { return Next(); }
    float Range(float min, float max) override { return min + (max - min) * Next(); }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        if (ints.empty() || max <= min) return min;
        const std::int32_t value = ints.front();
        ints.pop_front();
        return value;
    }

    std::deque<float> values;
    std::deque<std::int32_t> ints;
    int drawnValues = 0;

private:
    float Next() {
        ++drawnValues;
        if (values.empty()) return 0.5f;
        const float value = values.front();
        values.pop_front();
        return value;
    }
};

// The simulation fixture over the bundled configuration content, with the
// engine's random numbers scripted and the strategy cache emptied afterwards.
class BotTest : public SimulationTest {
protected:
    BotTest() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
        GetEngine().SetRandomSource(&random);
    }
    void TearDown() override {
        driver.reset();
        Corvalis::Simulation::StrategySelector::ClearCache();
        GetEngine().SetRandomSource(nullptr);
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        SimulationTest::TearDown();
    }

    [[nodiscard]] static std::shared_ptr<const Corvalis::Configuration::BotsSettings> BotsTable() {
        return Orvex::Configuration::ConfigurationService::Get<Corvalis::Configuration::BotsSettings>();
    }
    // A bot state on the row with that id (its difficulty's candidates scripted to it).
    Corvalis::Simulation::BotState& UseBotRow(std::int32_t id) {
        const auto table = BotsTable();
        const auto row = table->At(id);
        std::int32_t index = 0;
        for (const auto& entry : *table) {
            if (entry.Row == row) break;
            if (entry.Row->Difficulty() == row->Difficulty()) ++index;
        }
        random.ints.push_back(index);
        driver->botState = std::make_unique<Corvalis::Simulation::BotState>(
            Corvalis::Simulation::BotData{*row->Difficulty(), nullptr}, table);
        return *driver->botState;
    }

    ScriptedRandom random;
    std::unique_ptr<FakeMatchDriver> driver = std::make_unique<FakeMatchDriver>();
};

}  // namespace CorvaTest
