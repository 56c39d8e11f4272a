/*
 * Gives a state its number for log lines, a guarded way to ask its manager for transitions, and
 * the enter and exit wrappers the manager awaits. The numbers come from one counter shared by the
 * states, which a teardown hook sets back to 0.
 */
#include "core/states/ZQState.h"

#include "core/states/ZQStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/util/TypeName.h"

namespace Orvex::StatesManager {

std::atomic<int> ZQState::id{0};

namespace {
const bool zqStateResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook(&ZQState::ResetInstanceIds);
    return true;
}();
}  // namespace

// fetch_add gives the value before the increment, so the first state after a reset is number 0.
ZQState::ZQState(ZQStatesManager& manager) : statesManager(&manager), instanceId_(id.fetch_add(1)) {
    (void)zqStateResetRegistered;
}

std::string ZQState::LogPrefix() const {
    return "[" + Platform::ShortName(typeid(*this)) + " (InstanceId: " + std::to_string(instanceId_) + ")]: ";
}

void ZQState::ResetInstanceIds() noexcept { id.store(0); }

bool ZQState::TransitionTo(std::type_index stateType, std::function<void(ZQState&)> stateInstantiatedAction) {
    ZQStatesManager* manager = statesManager.Get();
    if (manager == nullptr) {
        Platform::Log::Warning(LogPrefix() + TransitionDroppedWarning + StateTypes::NameOf(stateType));
        return false;
    }
    manager->TransitionTo(stateType, std::move(stateInstantiatedAction));
    return true;
}

Platform::Task<void> ZQState::OnStateEnter() { return Platform::Task<void>::CompletedTask(); }
Platform::Task<void> ZQState::OnStateExit() { return Platform::Task<void>::CompletedTask(); }

// Being a coroutine, this catches into its own task even what a plain, non-coroutine override
// throws. Called directly, such an override would throw into the manager's Update.
Platform::Task<void> ZQState::InternalOnStateEnter() {
    Platform::Task<void> enter = OnStateEnter();
    co_await enter;
}

Platform::Task<void> ZQState::InternalOnStateExit() {
    Platform::Task<void> exit = OnStateExit();
    co_await exit;
}

}  // namespace Orvex::StatesManager
