#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Effects.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "support/SimulationFakes.h"

namespace EffectsTest {

// Effect players that write "<name> play" / "<name> stop" into one log
// (a stop only for a player whose step had started), with the frame's time.
class EffectLog {
public:
    Platform::Graphics::EffectsPlayer* Make(const std::string& name) {
        Platform::GameObject* node = Platform::GameObject::Create(name);
        auto* player = node->AddComponent<Platform::Graphics::EffectsPlayer>();
        Platform::Graphics::EffectsPlayer::Step step;
        step.onPlay = [this, name] {
            entries.push_back(name + " play");
            times.push_back(Platform::Time::GameTime());
        };
        step.onStop = [this, name] { entries.push_back(name + " stop"); };
        player->steps.push_back(std::move(step));
        return player;
    }
    [[nodiscard]] int Plays(const std::string& name) const { return Count(name + " play"); }
    [[nodiscard]] int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) n += e == entry ? 1 : 0;
        return n;
    }

    std::vector<std::string> entries;
    std::vector<float> times;
};

// One engine on the manual clock with a match driver holding a fresh state
// history (frame 0 is the state MakeMatchState builds).
class MatchEffectsTest : public CorvaTest::SimulationTest {
protected:
    MatchEffectsTest() { driver.Prepare(CorvaTest::MakeMatchState()); }

    // The state the events created now read.
    GameState& Current() { return driver.StateManager()->GetState(driver.StateManager()->CurrentKeyFrame); }

    CorvaTest::FakeMatchDriver driver;
    EffectLog effects;
};

}  // namespace EffectsTest
