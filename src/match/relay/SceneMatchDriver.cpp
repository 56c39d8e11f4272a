/*
 * Forwards each relay query or message to the match driver of the moment, and gives a fixed answer
 * or drops the message when there is none.
 */
#include "match/relay/SceneMatchDriver.h"

#include <algorithm>
#include <memory>

#include "match/driver/MatchManager.h"
#include "simulation/state/InputKey.h"
#include "simulation/state/StatesManager.h"

namespace Corvalis::Match {

std::int32_t SceneMatchDriver::PlayerId() const {
    const MatchManager* driver = MatchManager::Instance();
    return driver != nullptr ? driver->PlayerId : 0;
}

bool SceneMatchDriver::IsPlaying() const {
    const MatchManager* driver = MatchManager::Instance();
    return driver != nullptr && driver->IsPlaying;
}

std::int32_t SceneMatchDriver::LastKeyFrame() const {
    const MatchManager* driver = MatchManager::Instance();
    // Without a driver, -1 puts the newest frame before frame 0, below the 0 that OldestHeldFrame
    // gives then.
    return driver != nullptr ? driver->LastKeyFrame() : -1;
}

std::int32_t SceneMatchDriver::OldestHeldFrame() const {
    const MatchManager* driver = MatchManager::Instance();
    const Simulation::StatesManager* history = driver != nullptr ? driver->StateManager() : nullptr;
    // With LastKeyFrame 100 and MaxHistory 30 this gives 70; with 10 and 30 the -20 is raised to
    // 0.
    return history != nullptr ? std::max(0, history->LastKeyFrame - history->MaxHistory()) : 0;
}

void SceneMatchDriver::AddInput(const InputKey& inputKey) {
    MatchManager* driver = MatchManager::Instance();
    // The driver takes a shared pointer, so it gets its own copy of the caller's key.
    if (driver != nullptr && driver->StateManager() != nullptr)
        driver->AddInput(std::make_shared<InputKey>(inputKey));
}

void SceneMatchDriver::ReceivedEndMatchMessage(const EndMatchMessage&) {
    if (MatchManager* driver = MatchManager::Instance()) driver->ReceivedEndMatchMessage();
}

}  // namespace Corvalis::Match
