#pragma once

#include <atomic>
#include <string>

#include "platform/tasks/Task.h"

namespace Orvex::StatesManager {

class ZQStatesManager;

// One application state: asynchronous enter and exit, run by the manager.
// Derived states override OnStateEnter and OnStateExit; the manager calls
// the Internal wrappers.
class ZQState {
public:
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

    ZQStatesManager& statesManager;

private:
    static std::atomic<int> id;
    int instanceId_;
};

}  // namespace Orvex::StatesManager
