/*
 * Links an event to the state history of the current match driver, by frame number instead of by
 * pointer. The driver is looked up on every call, so an event kept beyond its match reads
 * whichever history is current then.
 */
#include "simulation/rules/AGameEvent.h"

#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"

namespace Events::Game {

void AGameEvent::RefreshState() noexcept {
    using Corvalis::Simulation::IMatchDriver;
    const IMatchDriver* driver = IMatchDriver::Current();
    const Corvalis::Simulation::StatesManager* history = driver != nullptr ? driver->StateManager() : nullptr;
    // A missing driver and a driver without history end up here alike.
    if (history == nullptr) {
        KeyFrame = 0;
        GameStateKeyFrame = 0;
        return;
    }
    KeyFrame = history->LastKeyFrame;
    GameStateKeyFrame = history->CurrentKeyFrame;
}

const ::GameState* AGameEvent::GameState() const noexcept {
    using Corvalis::Simulation::IMatchDriver;
    const IMatchDriver* driver = IMatchDriver::Current();
    const Corvalis::Simulation::StatesManager* history = driver != nullptr ? driver->StateManager() : nullptr;
    if (history == nullptr) return nullptr;
    return &history->GetState(GameStateKeyFrame);
}

}  // namespace Events::Game
