#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/runtime/CoreRuntime.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "support/SimulationFakes.h"

namespace HudTest {

// One engine on the manual clock, booted with the framework's runtime (the
// HUD plays sounds through the sound-event player's singleton), with a fake
// match driver whose history
// holds one match state; events are delivered as the driver delivers them.
class HudMatchTest : public CorvaTest::SimulationTest {
protected:
    HudMatchTest() : SimulationTest([] { Orvex::Core::CoreRuntime::RegisterLoadHooks(); }) {
        driver.Prepare(CorvaTest::MakeMatchState());
    }

    // The state the events read (the history's current frame), to change in place.
    GameState& State() { return driver.StateManager()->GetState(driver.StateManager()->CurrentKeyFrame); }

    template <class Event, class... Args>
    void Deliver(Args&&... args) {
        driver.GameEvents().Enqueue(std::make_shared<Event>(std::forward<Args>(args)...));
        driver.GameEvents().OnUpdate(driver.LastKeyFrame());
        driver.GameEvents().OnLateUpdate();
    }

    static Gameplay::Controllers::ScoreInfo Point(int playerId, bool foul = false) {
        Gameplay::Controllers::ScoreInfo info;
        info.ScorePlayerId = playerId;
        info.ScoreType =
            foul ? Gameplay::Controllers::ScoreType::Foul : Gameplay::Controllers::ScoreType::Point;
        return info;
    }

    CorvaTest::FakeMatchDriver driver;
};

}  // namespace HudTest
