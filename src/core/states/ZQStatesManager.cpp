/*
 * Runs application states one at a time from a queue of requests. TransitionTo only checks and
 * queues; Update takes the front request while idle, starts the old state's exit, then the new
 * state's enter, and polls the pending task until the new state becomes the active one. Listeners
 * are kept in two maps of dispatchers keyed by state type and are called as each phase begins.
 * Before Initialize, Update does nothing and TransitionTo throws. A failed or cancelled task, or a
 * missing state object, leads to Failure, where Update does nothing more.
 */
#include "core/states/ZQStatesManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Orvex::StatesManager {

namespace {

// The key of the listeners for any state.
struct AnyState {};
const StateType AnyStateKey{typeid(AnyState)};

// A function-local static is built on first use, so it doesn't depend on the order in which source
// files initialize their globals.
std::vector<const ZQStatesManagerSetup*>& UsedSetups() {
    static std::vector<const ZQStatesManagerSetup*> used;
    return used;
}

const bool statesManagerResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook(&ZQStatesManager::ResetUsedSetups);
    return true;
}();

}  // namespace

void ZQStatesManager::ResetUsedSetups() noexcept { UsedSetups().clear(); }

void ZQStatesManager::Initialize(IZQStatesInstantiator* instantiator, ZQStatesManagerSetup* setup) {
    (void)statesManagerResetRegistered;
    if (initialized_) {
        LogWarning("Already initialized. Ignored.");
        return;
    }
    if (instantiator == nullptr)
        throw Platform::InvalidOperationException("Can't initialize: instantiator is null.");
    if (setup == nullptr) throw Platform::InvalidOperationException("Can't initialize: setup is null.");
    auto& used = UsedSetups();
    // Setups are compared by address and stay listed after their manager is gone, until
    // ResetUsedSetups runs.
    if (std::find(used.begin(), used.end(), setup) != used.end()) {
        throw Platform::InvalidOperationException(
            "Can't initialize: setup was used to initialize another manager.");
    }
    used.push_back(setup);
    setup_ = setup;
    instantiator_ = instantiator;
    // The bracket stays open so that LogWarning can put the frame number inside it: for an object
    // named Main in frame 12, "[ZQStatesManager (Main) (Frame: 12)] ".
    logPrefix_ = "[ZQStatesManager (" + GetGameObject()->Name() + ") ";
    transitionQueue_.clear();
    transitionHistory_.clear();
    cachedStates_.clear();
    eventEnterHandlers_.clear();
    eventExitHandlers_.clear();
    initialized_ = true;
    if (setup->InitialStateType.has_value()) TransitionTo(*setup->InitialStateType);
}

void ZQStatesManager::EnsureInitialized() const {
    if (!initialized_) throw Platform::InvalidOperationException("Manager not initialized.");
}

void ZQStatesManager::TransitionTo(StateType stateType,
                                   std::function<void(ZQState&)> stateInstantiatedAction) {
    EnsureInitialized();
    // An unregistered type fails here, at the caller, rather than frames later when UpdateIdle
    // looks the registration up.
    if (setup_->Registry.find(stateType) == setup_->Registry.end()) {
        throw Platform::InvalidOperationException("Can't transition to non registered state " +
                                                  StateTypes::NameOf(stateType) + ".");
    }
    transitionQueue_.push_back(StateObject{stateType, std::move(stateInstantiatedAction)});
}

std::optional<StateType> ZQStatesManager::TransitionToPrevious() {
    if (transitionHistory_.empty()) return std::nullopt;
    StateType previous = transitionHistory_.back();
    transitionHistory_.pop_back();
    // Keeps UpdateIdle from recording the state being left. After states A, B and C the history is
    // A, B; this call takes B off, leaving C adds nothing, and the next call returns to A.
    movingInHistory_ = true;
    TransitionTo(previous);
    return previous;
}

std::optional<StateType> ZQStatesManager::ActiveStateType() const {
    if (activeState_ == nullptr) return std::nullopt;
    return StateType(typeid(*activeState_));
}

// Listeners run before internalState_ changes, so during the exit events raised from UpdateIdle,
// InternalState still reads Idle. The null checks are needed because typeid on a dereferenced null
// pointer throws std::bad_typeid.
void ZQStatesManager::SetInternalState(InternalStates value) {
    if (value == InternalStates::ExitingState && activeState_ != nullptr) {
        Raise(eventExitHandlers_, StateType(typeid(*activeState_)));
    } else if (value == InternalStates::EnteringState && enteringState_ != nullptr) {
        Raise(eventEnterHandlers_, StateType(typeid(*enteringState_)));
    }
    internalState_ = value;
}

void ZQStatesManager::Update() {
    if (!initialized_) return;
    // Each call handles one phase, even if the tasks finish at once. With a state active and a
    // request queued, frame 1 starts the exit, frame 2 at the earliest starts the enter, frame 3
    // makes the new state active, and frame 4 takes the next request.
    switch (internalState_) {
        case InternalStates::Idle:
            UpdateIdle();
            break;
        case InternalStates::ExitingState:
            if (CheckPendingTask()) StartEnteringState();
            break;
        case InternalStates::EnteringState:
            if (CheckPendingTask()) {
                // Until here activeState_ still points to the state that was left, so
                // GetActiveState returns the old state all through the new one's enter.
                activeState_ = enteringState_;
                enteringState_ = nullptr;
                internalState_ = InternalStates::Idle;
            }
            break;
        case InternalStates::Failure:
            break;
    }
}

void ZQStatesManager::UpdateIdle() {
    if (transitionQueue_.empty()) return;
    StateObject request = std::move(transitionQueue_.front());
    transitionQueue_.pop_front();
    if (activeState_ != nullptr && StateType(typeid(*activeState_)) == request.StateType) {
        LogWarning(StateTypes::NameOf(request.StateType) + " is already active. Transition ignored.");
        return;
    }
    const auto& registration = setup_->Registry.at(request.StateType);
    auto cached = cachedStates_.find(request.StateType);
    // Reuse needs KeepInstanceAfterExit. In another mode a return to the type makes a new object,
    // whose pointer replaces the old one in cachedStates_.
    if (registration.CachingMode == ZQStatesCachingMode::KeepInstanceAfterExit &&
        cached != cachedStates_.end()) {
        enteringState_ = cached->second;
    } else {
        ZQState* created = instantiator_->Instantiate(request.StateType);
        if (created == nullptr) {
            Platform::Log::Error(logPrefix_ + "] The instantiator gave no object for " +
                                 StateTypes::NameOf(request.StateType) + "; the machine stops.");
            internalState_ = InternalStates::Failure;
            return;
        }
        cachedStates_[request.StateType] = created;
        enteringState_ = created;
        // Runs for new instances only, before their enter starts; a request served from the cache
        // drops its action.
        if (request.EnteringStateAction) request.EnteringStateAction(*created);
    }
    // With no state to exit, the new one starts entering in this same frame and the history gains
    // nothing.
    if (activeState_ == nullptr) {
        StartEnteringState();
        return;
    }
    pendingTask_ = activeState_->InternalOnStateExit();
    SetInternalState(InternalStates::ExitingState);
    if (!movingInHistory_) transitionHistory_.push_back(StateType(typeid(*activeState_)));
    movingInHistory_ = false;
}

void ZQStatesManager::StartEnteringState() {
    pendingTask_ = enteringState_->InternalOnStateEnter();
    SetInternalState(InternalStates::EnteringState);
}

// True lets Update go on to the next phase; no stored task counts as finished. A fault is handed
// to the scheduler as well as stopping the machine, while a cancelled task stops it without a
// report.
bool ZQStatesManager::CheckPendingTask() {
    if (!pendingTask_.has_value()) return true;
    Platform::Task<void>& task = *pendingTask_;
    switch (task.Status()) {
        case Platform::TaskStatus::Succeeded:
            return true;
        case Platform::TaskStatus::Running:
            return false;
        case Platform::TaskStatus::Faulted:
            internalState_ = InternalStates::Failure;
            Platform::TaskScheduler::ReportUnobserved(task.Exception());
            return false;
        case Platform::TaskStatus::Cancelled:
            internalState_ = InternalStates::Failure;
            return false;
    }
    return false;
}

// Creates the dispatcher on first use. The removal methods use find instead, so removing from a
// type without listeners adds no entry.
ZQStatesManager::Dispatcher& ZQStatesManager::DispatcherFor(Dispatchers& dispatchers, StateType key) {
    auto& slot = dispatchers[key];
    if (!slot) slot = std::make_unique<Dispatcher>();
    return *slot;
}

// Listeners for any state are called first, then those for the type. The type must match exactly:
// a listener for a base class isn't called for a derived state.
void ZQStatesManager::Raise(Dispatchers& dispatchers, StateType stateType) {
    StateEventArgs args{enteringState_};
    if (auto any = dispatchers.find(AnyStateKey); any != dispatchers.end()) any->second->Publish(args, this);
    if (auto exact = dispatchers.find(stateType); exact != dispatchers.end())
        exact->second->Publish(args, this);
}

void ZQStatesManager::AddEnterEventListener(StateType stateType, ListenerKey key, Listener callback) {
    DispatcherFor(eventEnterHandlers_, stateType)
        .AddSubscriber(
            [callback = std::move(callback)](const StateEventArgs& args, ZQStatesManager* manager) {
                callback(args, *manager);
            },
            key);
}

void ZQStatesManager::AddEnterEventListener(ListenerKey key, Listener callback) {
    AddEnterEventListener(AnyStateKey, key, std::move(callback));
}

void ZQStatesManager::AddExitEventListener(StateType stateType, ListenerKey key, Listener callback) {
    DispatcherFor(eventExitHandlers_, stateType)
        .AddSubscriber(
            [callback = std::move(callback)](const StateEventArgs& args, ZQStatesManager* manager) {
                callback(args, *manager);
            },
            key);
}

void ZQStatesManager::AddExitEventListener(ListenerKey key, Listener callback) {
    AddExitEventListener(AnyStateKey, key, std::move(callback));
}

void ZQStatesManager::RemoveEnterEventListener(StateType stateType, ListenerKey key) {
    if (auto it = eventEnterHandlers_.find(stateType); it != eventEnterHandlers_.end()) {
        it->second->RemoveSubscriber(key);
    }
}

void ZQStatesManager::RemoveEnterEventListener(ListenerKey key) {
    RemoveEnterEventListener(AnyStateKey, key);
}

void ZQStatesManager::RemoveEnterEventListener(StateType stateType) {
    if (auto it = eventEnterHandlers_.find(stateType); it != eventEnterHandlers_.end()) {
        it->second->RemoveAllSubscribers();
    }
}

void ZQStatesManager::RemoveExitEventListener(StateType stateType, ListenerKey key) {
    if (auto it = eventExitHandlers_.find(stateType); it != eventExitHandlers_.end()) {
        it->second->RemoveSubscriber(key);
    }
}

void ZQStatesManager::RemoveExitEventListener(ListenerKey key) { RemoveExitEventListener(AnyStateKey, key); }

void ZQStatesManager::RemoveExitEventListener(StateType stateType) {
    if (auto it = eventExitHandlers_.find(stateType); it != eventExitHandlers_.end()) {
        it->second->RemoveAllSubscribers();
    }
}

// These two raise events without moving the machine. Listeners get whatever enteringState_ holds,
// which is null once a transition has completed.
void ZQStatesManager::NotifyEnterForState(StateType stateType) { Raise(eventEnterHandlers_, stateType); }
void ZQStatesManager::NotifyExitForState(StateType stateType) { Raise(eventExitHandlers_, stateType); }

void ZQStatesManager::RemoveAllListeners() {
    for (auto& [type, dispatcher] : eventEnterHandlers_) dispatcher->RemoveAllSubscribers();
    for (auto& [type, dispatcher] : eventExitHandlers_) dispatcher->RemoveAllSubscribers();
}

// Drops the listeners, but neither starts the active state's exit nor waits for a pending task.
void ZQStatesManager::OnDestroy() { RemoveAllListeners(); }

void ZQStatesManager::LogWarning(const std::string& message) const {
    std::string prefix =
        logPrefix_.empty() ? "[ZQStatesManager (" + GetGameObject()->Name() + ") " : logPrefix_;
    if (LogFrame) {
        prefix += "(Frame: " + std::to_string(Platform::Time::FrameCount()) + ")] ";
    } else {
        prefix += "] ";
    }
    Platform::Log::Warning(prefix + message);
}

}  // namespace Orvex::StatesManager
