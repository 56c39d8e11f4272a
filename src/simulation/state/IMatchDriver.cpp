/*
 * Answers frame and state queries by asking the concrete driver for its history at each call, and
 * keeps the process-wide pointer to the driver in use.
 */
#include "simulation/state/IMatchDriver.h"

#include "platform/util/Exceptions.h"
#include "simulation/state/StatesManager.h"

namespace Corvalis::Simulation {

namespace {

IMatchDriver* installedDriver = nullptr;

const StatesManager& RequireHistory(const StatesManager* history) {
    if (history == nullptr) throw Platform::InvalidOperationException("The match has no state history yet.");
    return *history;
}

}  // namespace

std::int32_t IMatchDriver::LastKeyFrame() const {
    const StatesManager* history = StateManager();
    // Unlike the state readers this does not throw, so it can be asked before the match is
    // prepared; -1 lies below frame 0.
    return history != nullptr ? history->LastKeyFrame : -1;
}

const GameState& IMatchDriver::GetCurrentGameStateReadonly() const {
    return RequireHistory(StateManager()).GetCurrentGameStateReadonly();
}

const GameState& IMatchDriver::GetLastGameStateReadonly() const {
    return RequireHistory(StateManager()).GetLastGameStateReadonly();
}

void IMatchDriver::AddInput(const std::shared_ptr<InputKey>& inputKey) {
    StatesManager* history = StateManager();
    // Tested here again because RequireHistory returns a const history, while adding a key changes
    // its mixer.
    if (history == nullptr) throw Platform::InvalidOperationException("The match has no state history yet.");
    history->InputMixer.AddInput(inputKey);
}

IMatchDriver* IMatchDriver::Current() noexcept { return installedDriver; }

void IMatchDriver::Install(IMatchDriver* driver) noexcept { installedDriver = driver; }

}  // namespace Corvalis::Simulation
