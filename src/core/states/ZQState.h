#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <typeindex>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"

namespace Orvex::StatesManager {

class ZQStatesManager;

// One application state: asynchronous enter and exit, run by the manager.
// Derived states override OnStateEnter and OnStateExit; the manager calls
// the Internal wrappers.
//
// The container owns the state and the engine owns the manager, so a state
// can outlive its manager, and so can a running enter or exit: destroying
// the manager lets go of the task it awaits, not of the coroutine. A state
// therefore holds its manager weakly and asks for transitions through
// TransitionTo, which checks that the manager still lives.
class ZQState {
public:
    // Logged as a warning, after the state's LogPrefix and followed by the
    // requested state's name, when a state asks for a transition after its
    // manager was destroyed; the request is dropped.
    static constexpr const char* TransitionDroppedWarning =
        "The states manager was destroyed; transition dropped: ";

    // `manager` runs the state; it is alive here.
    explicit ZQState(ZQStatesManager& manager);
    virtual ~ZQState() = default;
    ZQState(const ZQState&) = delete;
    ZQState& operator=(const ZQState&) = delete;

    [[nodiscard]] int InstanceId() const noexcept { return instanceId_; }
    // "[<type name> (InstanceId: <id>)]: ", for the state's own log lines.
    [[nodiscard]] std::string LogPrefix() const;

    // Wrappers that await the virtual operations: a failure thrown by a
    // state, even before its first wait, ends the returned task as failed.
    Platform::Task<void> InternalOnStateEnter();
    Platform::Task<void> InternalOnStateExit();

    // Resets the shared instance counter; runs when the engine goes.
    static void ResetInstanceIds() noexcept;

protected:
    // The base versions finish at once.
    virtual Platform::Task<void> OnStateEnter();
    virtual Platform::Task<void> OnStateExit();

    // Queues a transition on the manager running this state, as the
    // manager's TransitionTo does, and returns true. With the manager
    // destroyed, logs TransitionDroppedWarning and returns false. Main
    // thread. TransitionTo<T> is defined in ZQStatesManager.h, which a state
    // that transitions includes.
    template <class T>
    bool TransitionTo(std::function<void(T&)> stateInstantiatedAction = {});
    bool TransitionTo(std::type_index stateType, std::function<void(ZQState&)> stateInstantiatedAction = {});

    // The manager running this state; reads as null once it was destroyed,
    // so a state checks it again after every wait.
    Platform::Handle<ZQStatesManager> statesManager;

private:
    static std::atomic<int> id;
    int instanceId_;
};

}  // namespace Orvex::StatesManager
