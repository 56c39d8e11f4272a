#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/states/ZQState.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/engine/Component.h"
#include "platform/tasks/Task.h"

namespace Orvex::StatesManager {

// The argument of enter and exit listeners. `State` is always the state being
// entered, for exit events too.
struct StateEventArgs {
    ZQState* State = nullptr;
    friend bool operator==(const StateEventArgs&, const StateEventArgs&) = default;
};

struct StateEventArgsHash {
    std::size_t operator()(const StateEventArgs& args) const noexcept {
        return std::hash<ZQState*>{}(args.State);
    }
};

}  // namespace Orvex::StatesManager

template <>
struct std::hash<Orvex::StatesManager::StateEventArgs> : Orvex::StatesManager::StateEventArgsHash {};

namespace Orvex::StatesManager {

class ZQStatesManager;

// One queued transition request.
struct StateObject {
    ::Orvex::StatesManager::StateType StateType;
    std::function<void(ZQState&)> EnteringStateAction;
};

// The application-state machine: a first-in-first-out queue of requested
// transitions carried out one at a time, one step per frame (the old state's
// exit is awaited, then the new state's enter). Main thread only.
//
// Listeners are identified by a key the caller gives (usually `this`):
// adding a key again changes nothing, removing a key removes its callback.
class ZQStatesManager final : public Platform::Component {
public:
    enum class InternalStates { Idle = 0, ExitingState = 1, EnteringState = 2, Failure = 3 };
    using Listener = std::function<void(const StateEventArgs&, ZQStatesManager&)>;
    using ListenerKey = const void*;

    // Sets the manager up and queues the setup's initial state. The
    // instantiator and the setup must outlive the manager.
    void Initialize(IZQStatesInstantiator* instantiator, ZQStatesManagerSetup* setup);

    template <class T>
    void TransitionTo(std::function<void(T&)> stateInstantiatedAction = {}) {
        StateTypes::Describe<T>();
        std::function<void(ZQState&)> wrapped;
        if (stateInstantiatedAction) {
            wrapped = [action = std::move(stateInstantiatedAction)](ZQState& state) {
                action(dynamic_cast<T&>(state));
            };
        }
        TransitionTo(StateType(typeid(T)), std::move(wrapped));
    }
    void TransitionTo(StateType stateType, std::function<void(ZQState&)> stateInstantiatedAction = {});
    // Queues a return to the state left most recently; none when the history is empty.
    std::optional<StateType> TransitionToPrevious();

    [[nodiscard]] ZQState* GetActiveState() const noexcept { return activeState_; }
    [[nodiscard]] std::optional<StateType> ActiveStateType() const;
    [[nodiscard]] int GetTransitionsQueueCount() const noexcept {
        return static_cast<int>(transitionQueue_.size());
    }
    [[nodiscard]] InternalStates InternalState() const noexcept { return internalState_; }
    // Setting ExitingState or EnteringState raises the matching events first.
    void SetInternalState(InternalStates value);
    [[nodiscard]] bool IsInitialized() const noexcept { return initialized_; }

    bool LogFrame = true;

    template <class T>
    void AddEnterEventListener(ListenerKey key, Listener callback) {
        AddEnterEventListener(StateType(typeid(T)), key, std::move(callback));
    }
    void AddEnterEventListener(StateType stateType, ListenerKey key, Listener callback);
    // Listens for entering any state.
    void AddEnterEventListener(ListenerKey key, Listener callback);
    template <class T>
    void AddExitEventListener(ListenerKey key, Listener callback) {
        AddExitEventListener(StateType(typeid(T)), key, std::move(callback));
    }
    void AddExitEventListener(StateType stateType, ListenerKey key, Listener callback);
    void AddExitEventListener(ListenerKey key, Listener callback);

    template <class T>
    void RemoveEnterEventListener(ListenerKey key) {
        RemoveEnterEventListener(StateType(typeid(T)), key);
    }
    void RemoveEnterEventListener(StateType stateType, ListenerKey key);
    void RemoveEnterEventListener(ListenerKey key);
    // Removes every callback listening for entering T / the type.
    template <class T>
    void RemoveEnterEventListener() {
        RemoveEnterEventListener(StateType(typeid(T)));
    }
    void RemoveEnterEventListener(StateType stateType);
    template <class T>
    void RemoveExitEventListener(ListenerKey key) {
        RemoveExitEventListener(StateType(typeid(T)), key);
    }
    void RemoveExitEventListener(StateType stateType, ListenerKey key);
    void RemoveExitEventListener(ListenerKey key);
    template <class T>
    void RemoveExitEventListener() {
        RemoveExitEventListener(StateType(typeid(T)));
    }
    void RemoveExitEventListener(StateType stateType);

    void NotifyEnterForState(StateType stateType);
    void NotifyExitForState(StateType stateType);
    void RemoveAllListeners();

    // Forgets which setups initialized a manager; runs when the engine goes.
    static void ResetUsedSetups() noexcept;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    using Dispatcher = Orvex::Core::EventDispatcher<StateEventArgs, ZQStatesManager*>;
    using Dispatchers = std::map<StateType, std::unique_ptr<Dispatcher>>;

    void UpdateIdle();
    void StartEnteringState();
    bool CheckPendingTask();
    void Raise(Dispatchers& dispatchers, StateType stateType);
    Dispatcher& DispatcherFor(Dispatchers& dispatchers, StateType key);
    void LogWarning(const std::string& message) const;
    void EnsureInitialized() const;

    IZQStatesInstantiator* instantiator_ = nullptr;
    ZQStatesManagerSetup* setup_ = nullptr;
    bool initialized_ = false;
    std::string logPrefix_;
    std::deque<StateObject> transitionQueue_;
    std::vector<StateType> transitionHistory_;
    ZQState* activeState_ = nullptr;
    ZQState* enteringState_ = nullptr;
    std::optional<Platform::Task<void>> pendingTask_;
    std::map<StateType, ZQState*> cachedStates_;
    Dispatchers eventEnterHandlers_;
    Dispatchers eventExitHandlers_;
    InternalStates internalState_ = InternalStates::Idle;
    bool movingInHistory_ = false;
};

template <class T>
bool ZQState::TransitionTo(std::function<void(T&)> stateInstantiatedAction) {
    ZQStatesManager* manager = statesManager.Get();
    if (manager == nullptr) {
        StateTypes::Describe<T>();
        return TransitionTo(StateType(typeid(T)));  // logs the drop under the type's name
    }
    manager->TransitionTo<T>(std::move(stateInstantiatedAction));
    return true;
}

}  // namespace Orvex::StatesManager
