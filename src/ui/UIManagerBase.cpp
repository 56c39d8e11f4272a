/*
 * Runs window requests for a layered UI one at a time. A request checks its arguments, puts a
 * command with a promise into the command queue and returns the promise's task; Update takes a
 * command up only while the state is Idle. Loading, the set-up callback, entering, exiting and
 * unloading then follow as coroutine steps that share the state, the per-layer slots (open
 * windows, history, deferred commands) and the command. The steps hold a handle to the manager and
 * test it after a wait, because the manager may be destroyed meanwhile. Enters made with
 * addToQueue wait in their layer's slot and reach the command queue when that layer is empty.
 */
#include "ui/UIManagerBase.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Exceptions.h"
#include "ui/DeviceInput.h"
#include "ui/UIComponent.h"
#include "ui/UIExceptions.h"

namespace Orvex::UI {

using Platform::Handle;
using Platform::Task;

namespace {

// A window's enter or exit as a task, also when the window's override throws
// before it has one.
template <class F>
Task<void> CallTransition(F&& call) {
    // A throw becomes a failed task here, so one window's failing override does not stop the loop
    // that starts the other windows' transitions.
    try {
        Task<void> task = call();
        // A window may hand back an empty task; it counts as a transition that is already over, so
        // the lists given to WhenAll hold valid tasks.
        return task.IsValid() ? task : Task<void>::CompletedTask();
    } catch (...) {
        return Task<void>::FromException(std::current_exception());
    }
}

// Completes with true when `task` completes first, false when `delay` does.
Task<bool> FirstToComplete(const Task<void>& task, const Task<void>& delay) {
    // Both continuations capture a copy of the source that shares one result. The first to run
    // decides it, and the TrySetResult of the later one has no effect.
    Platform::TaskCompletionSource<bool> winner;
    Task<bool> result = winner.GetTask();
    task.State()->AddContinuation(
        Platform::Detail::Continuation::ForCallback([winner]() { winner.TrySetResult(true); }));
    delay.State()->AddContinuation(
        Platform::Detail::Continuation::ForCallback([winner]() { winner.TrySetResult(false); }));
    return result;
}

// Calls the set-up callback with `window` and waits for its task at most
// `seconds` of scaled game time; TimeoutException when it is late.
Task<void> CallWithTimeout(UIManagerBase::ClientDelegate callback, UIComponent* window, int seconds) {
    Task<void> call = callback(window);
    // An empty task has no state to attach a continuation to, so it is refused before the race.
    // ProcessNotificationsAsync treats this like any other callback failure.
    if (!call.IsValid()) throw Platform::NullReferenceException("The set-up callback gave no task.");
    // A callback that has finished by the time it returns skips the timer, so the time limit has
    // no bearing on it.
    if (!call.IsCompleted()) {
        Platform::CancellationTokenSource delaySource;
        Task<void> delay = Platform::Tasks::Delay(seconds, delaySource.Token());
        Task<bool> race = FirstToComplete(call, delay);
        const bool inTime = co_await race;
        // The late callback is not stopped, it merely loses its audience: it can still run on and
        // touch the window after the request has failed.
        if (!inTime) throw Platform::TimeoutException();
        // Ends the timer that lost the race; otherwise it would stay pending for the rest of its
        // seconds.
        delaySource.Cancel();
    }
    // The race tells only that the call ended, not how. GetResult rethrows its failure or
    // cancellation, which would otherwise pass for success.
    call.GetResult();
}

// The first window of each deferred command's result, in the commands'
// order: fails as soon as one command fails; once all have completed, fails
// with IndexOutOfRangeException when one of them gave no window.
Task<UIComponentList> FirstWindowOfEach(std::vector<Task<UIComponentList>> tasks) {
    // Shared by the continuations of all the tasks, which keep it alive after this function has
    // returned. `remaining` counts the tasks that have not yet succeeded.
    struct Gather {
        Platform::TaskCompletionSource<UIComponentList> target;
        std::vector<Task<UIComponentList>> tasks;
        std::size_t remaining = 0;
    };
    auto gather = std::make_shared<Gather>();
    gather->tasks = std::move(tasks);
    gather->remaining = gather->tasks.size();
    Task<UIComponentList> result = gather->target.GetTask();
    auto finish = [](Gather& g) {
        UIComponentList firsts;
        for (auto& task : g.tasks) {
            UIComponentList windows = task.GetResult();
            // A command gives no window when its class was already open as its turn came. The
            // combined result has one window for each command, so this gap fails the whole result.
            if (windows.empty()) {
                g.target.TrySetException(std::make_exception_ptr(IndexOutOfRangeException()));
                return;
            }
            firsts.push_back(windows.front());
        }
        g.target.TrySetResult(std::move(firsts));
    };
    // With no tasks no continuation would ever run, so the result is completed here with an empty
    // list.
    if (gather->remaining == 0) {
        finish(*gather);
        return result;
    }
    for (const auto& task : gather->tasks) {
        task.State()->AddContinuation(Platform::Detail::Continuation::ForCallback([gather, task, finish]() {
            // A failed or cancelled task leaves `remaining` above zero, so `finish` cannot run
            // after a failure and GetResult in it meets only successful tasks. For three tasks the
            // count goes 3, 2, 1, 0, and the last one gathers the windows.
            if (task.IsFaulted()) {
                gather->target.TrySetException(task.Exception());
            } else if (task.IsCanceled()) {
                gather->target.TrySetCanceled();
            } else if (--gather->remaining == 0) {
                finish(*gather);
            }
        }));
    }
    return result;
}

}  // namespace

UIManagerBase::~UIManagerBase() = default;

// ---- initialisation ---------------------------------------------------------

bool UIManagerBase::BeginInitialize() {
    // The state leaves NotInitialized only at the end of CompleteInitialize. An Initialize that
    // failed on its arguments can therefore be called again.
    if (internalState_ != State::NotInitialized) {
        LogWarning("Already initialized. Ignored.");
        return false;
    }
    // The bracket stays open on purpose: LogWarning adds the frame and closes it. On a node named
    // Main in frame 12 a line starts "[UIManager (Main) (Frame: 12)] ". The name is read once, so
    // a later renaming of the node does not show.
    logPrefix_ = "[UIManager (" + GetGameObject()->Name() + ") ";
    return true;
}

void UIManagerBase::CheckInitializeArguments(const IUITemplateLoader* loader,
                                             const IUIInstantiator* instantiator,
                                             const UIManagerSetupBase* setup) {
    if (loader == nullptr) throw Platform::ArgumentException("Can't initialize: loader is null.");
    if (instantiator == nullptr) throw Platform::ArgumentException("Can't initialize: instantiator is null.");
    if (setup == nullptr) throw Platform::ArgumentException("Can't initialize: setup is null.");
}

void UIManagerBase::CompleteInitialize(std::shared_ptr<IUITemplateLoader> loader,
                                       std::shared_ptr<IUIInstantiator> instantiator,
                                       std::shared_ptr<const UIManagerSetupBase> setup,
                                       std::vector<int> layers) {
    setup_ = std::move(setup);
    componentFactory_ = std::make_unique<UIComponentFactory>(std::move(loader), std::move(instantiator));
    // Queue and slots start empty, and each known layer gets its slot here. Slot and LiveInstances
    // create none themselves, which is how they can tell a value that is not a layer.
    commandsQueue_.clear();
    slots_.clear();
    // The order given here, ascending by value, is the order of every search across layers;
    // TopMostInstance reads it backwards.
    layerOrder_ = std::move(layers);
    for (int layer : layerOrder_) slots_[layer];
    // Comes last: with Idle set, Update starts taking commands and subscribers of the event may
    // make requests, and both need the setup, the factory and the slots.
    UpdateState(State::Idle, nullptr);
}

// ---- checks, log and state --------------------------------------------------

void UIManagerBase::CheckInitialized() const {
    if (internalState_ == State::NotInitialized) {
        throw NotInitializedException("UIManager " + GetGameObject()->Name() + " not initialized.");
    }
}

void UIManagerBase::CheckRegisteredTypes(const std::vector<UIType>& uiTypes) const {
    for (UIType type : uiTypes) {
        // Tested before the lookup so that an empty type is reported as a missing argument and not
        // as an unregistered class.
        if (!type) throw Platform::ArgumentNullException("uiTypes");
        if (!setup_->HasUIEntry(type)) {
            throw NotRegisteredException("UI " + type.ShortName() + " is not registered in UIManager " +
                                         GetGameObject()->Name() + ".");
        }
    }
}

// Runs after CheckRegisteredTypes, so each type has a layer to compare. Classes on layers 1, 2 and
// 1 fail at the third, and so does one class listed twice. ReplaceTop relies on this to get a list
// of distinct layers, one top window leaving for each class.
void UIManagerBase::CheckUIsOnIndividualLayers(const std::vector<UIType>& uiTypes) const {
    std::vector<int> layers;
    for (UIType type : uiTypes) {
        int layer = LayerOfUI(type);
        if (std::find(layers.begin(), layers.end(), layer) != layers.end()) {
            throw Platform::ArgumentException("UIs must be on individual layers.");
        }
        layers.push_back(layer);
    }
}

void UIManagerBase::LogWarning(const std::string& message) const {
    Platform::Log::Warning(logPrefix_ + "(Frame: " + std::to_string(Platform::Time::FrameCount()) + ")] " +
                           message);
}

// The state is set before the event, so subscribers already see the new one. `uiComponents` is
// null for a state that concerns no particular windows; otherwise it points to a list owned by the
// calling step, so a subscriber must copy what it wants to keep after the event.
void UIManagerBase::UpdateState(State nextState, const UIComponentList* uiComponents) {
    internalState_ = nextState;
    StateUpdated.Raise(*this, StateUpdatedEventArgs{nextState, uiComponents});
}

// ---- per-layer structures ---------------------------------------------------

UIManagerBase::LayerSlot& UIManagerBase::Slot(int layer) {
    auto it = slots_.find(layer);
    if (it == slots_.end()) throw KeyNotFoundException(LayerName(layer));
    return it->second;
}

const UIManagerBase::LayerSlot& UIManagerBase::Slot(int layer) const {
    auto it = slots_.find(layer);
    if (it == slots_.end()) throw KeyNotFoundException(LayerName(layer));
    return it->second;
}

// Every read of a layer's open windows goes through here, so dead handles are dropped even by
// const queries and callers can use the windows in the result without a null test. The reference
// is to the slot's own list: adding to it or erasing from it changes the layer.
UIComponentList& UIManagerBase::LiveInstances(int layer) const {
    auto it = slots_.find(layer);
    if (it == slots_.end()) throw KeyNotFoundException(LayerName(layer));
    // A window destroyed by someone else has left its layer.
    std::erase_if(it->second.instances, [](const Handle<UIComponent>& window) { return !window; });
    return it->second.instances;
}

std::vector<int> UIManagerBase::EmptyLayers() const {
    std::vector<int> empty;
    for (int layer : layerOrder_) {
        if (LiveInstances(layer).empty()) empty.push_back(layer);
    }
    return empty;
}

// For callers that cannot go on without an entry. Places that tolerate an unregistered class, such
// as UnloadComponents, ask the setup directly and test for null.
const UIEntryRecord& UIManagerBase::EntryOf(UIType uiType) const {
    const UIEntryRecord* entry = setup_->FindEntry(uiType);
    if (entry == nullptr) {
        throw NotRegisteredException("Type " + uiType.ShortName() + " not registered in UIManager " +
                                     GetGameObject()->Name() + ".");
    }
    return *entry;
}

// ---- queries ----------------------------------------------------------------

UIComponent* UIManagerBase::InstanceFromTypeOnLayer(int layer, UIType uiType) const {
    for (const auto& window : LiveInstances(layer)) {
        if (uiType.IsInstance(window.Get())) return window.Get();
    }
    return nullptr;
}

// Returns by value, so the caller's list does not change when windows enter or leave later.
UIComponentList UIManagerBase::InstancesOnLayer(int layer) const { return LiveInstances(layer); }

UIComponent* UIManagerBase::InstanceFromType(UIType uiType) const {
    for (int layer : layerOrder_) {
        if (UIComponent* window = InstanceFromTypeOnLayer(layer, uiType)) return window;
    }
    return nullptr;
}

UIComponent* UIManagerBase::TopMostInstance(const std::vector<int>& ignoredLayers) const {
    // From the highest layer down. With windows on layers 0 and 1 and layer 1 ignored, the top
    // window of layer 0 is the answer.
    for (auto it = layerOrder_.rbegin(); it != layerOrder_.rend(); ++it) {
        if (std::find(ignoredLayers.begin(), ignoredLayers.end(), *it) != ignoredLayers.end()) continue;
        const auto& windows = LiveInstances(*it);
        if (!windows.empty()) return windows.back().Get();
    }
    return nullptr;
}

// Judges the lowest match on the layer. Being on the layer is not enough: a disabled window, or
// one under an inactive node, does not count as open.
bool UIManagerBase::UIOpenOnLayer(int layer, UIType uiType) const {
    UIComponent* window = InstanceFromTypeOnLayer(layer, uiType);
    return window != nullptr && window->IsEnabled() && window->GetGameObject()->ActiveInHierarchy();
}

bool UIManagerBase::UIOpen(UIType uiType) const {
    for (int layer : layerOrder_) {
        if (UIOpenOnLayer(layer, uiType)) return true;
    }
    return false;
}

std::vector<UIType> UIManagerBase::ActiveTypesOnLayer(int layer) const {
    std::vector<UIType> types;
    for (const auto& window : LiveInstances(layer)) types.push_back(UIType::Of(*window.Get()));
    return types;
}

std::vector<UIType> UIManagerBase::ActiveTypes() const {
    std::vector<UIType> types;
    for (int layer : layerOrder_) {
        auto onLayer = ActiveTypesOnLayer(layer);
        types.insert(types.end(), onLayer.begin(), onLayer.end());
    }
    return types;
}

bool UIManagerBase::IsTypeActive(UIType uiType) const {
    auto types = ActiveTypes();
    return std::find(types.begin(), types.end(), uiType) != types.end();
}

int UIManagerBase::TotalInstancesOfLayers(const std::vector<int>& layers) const {
    int total = 0;
    for (int layer : layers) total += static_cast<int>(LiveInstances(layer).size());
    return total;
}

int UIManagerBase::LayerOfUI(UIType uiType) const {
    CheckInitialized();
    return EntryOf(uiType).Layer;
}

std::vector<int> UIManagerBase::LayersOfUIs(const std::vector<UIType>& uiTypes) const {
    std::vector<int> layers;
    for (UIType type : uiTypes) layers.push_back(LayerOfUI(type));
    return layers;
}

std::vector<UIType> UIManagerBase::TypesFromOtherGroups(int group) const {
    CheckInitialized();
    std::vector<UIType> types;
    for (int layer : layerOrder_) {
        for (const auto& window : LiveInstances(layer)) {
            UIType type = UIType::Of(*window.Get());
            const UIEntryRecord* entry = setup_->FindEntry(type);
            if (entry == nullptr) continue;
            // One differing group is enough. For group 1, a class registered with groups 1 and 2
            // is listed, while a class with group 1 alone, or with no group, is not.
            if (std::any_of(entry->Groups.begin(), entry->Groups.end(),
                            [group](int g) { return g != group; })) {
                types.push_back(type);
            }
        }
    }
    return types;
}

// ---- history ----------------------------------------------------------------

void UIManagerBase::ResetHistory() {
    for (auto& [layer, slot] : slots_) slot.history.clear();
}

std::any UIManagerBase::TopHistoryEntryStateByLayer(int layer) const {
    const auto& history = Slot(layer).history;
    return history.empty() ? std::any() : history.back().State;
}

std::any UIManagerBase::TopHistoryEntryState(int& layer) const {
    layer = 0;
    // Stands in for an empty history, so the loop needs no special case. It is static so that
    // `kept` can point to it, and its index 0 means "nothing found": NextHistoryIndex counts up
    // before it returns, so real entries start at 1.
    static const HistoryEntry none;
    const HistoryEntry* kept = &none;
    for (int value : layerOrder_) {
        const auto& history = Slot(value).history;
        const HistoryEntry& newest = history.empty() ? none : history.back();
        // Indices come from one counter for all layers, so the largest is the newest departure. If
        // the layers' newest entries are 4, 7 and none, 7 is kept. Comparing the last entry of
        // each layer suffices, because a layer's entries are added in rising order.
        if (newest.Index >= kept->Index) kept = &newest;
    }
    if (kept->Index != 0) layer = LayerOfUI(kept->Type);
    return kept->State;
}

// Counts back from the newest entry: in a history of A, B, C with C newest, C is at 0 and A at 2.
// An unknown layer or an empty history gives -1, but a class missing from a history that has
// entries throws.
int UIManagerBase::HistoryIndexOf(UIType uiType, int layer) const {
    auto it = slots_.find(layer);
    if (it == slots_.end() || it->second.history.empty()) return -1;
    const auto& history = it->second.history;
    for (std::size_t position = 0; position < history.size(); ++position) {
        if (history[history.size() - 1 - position].Type == uiType) return static_cast<int>(position);
    }
    throw Platform::InvalidOperationException("Sequence contains no matching element");
}

const std::vector<UIManagerBase::HistoryEntry>& UIManagerBase::HistoryPerLayer(int layer) const {
    return Slot(layer).history;
}

void UIManagerBase::AddToHistoryPerLayer(int layer, UIComponent& uiComponent) {
    // The mark left by ReplaceWithPrevious spares one departing window from being recorded and is
    // cleared at once, so the next one to leave is recorded again.
    if (movingInHistory_) {
        movingInHistory_ = false;
        return;
    }
    // The state is asked for while the window still exists; ProcessExitCommandAsync calls this
    // before the exit transition and the unloading.
    HistoryEntry entry{UIType::Of(uiComponent), uiComponent.GetState(), NextHistoryIndex()};
    Slot(layer).history.push_back(std::move(entry));
}

// ---- factory caches ---------------------------------------------------------

Task<void> UIManagerBase::PreloadAndInstantiate(int group) {
    CheckInitialized();
    std::vector<Task<Handle<UIComponent>>> loads;
    for (UIType type : setup_->TypesOfGroup(group)) {
        // Asks for a cached instance whatever caching mode the class is registered with, unlike
        // LoadInstanceAsync, which derives both flags from the entry.
        loads.push_back(componentFactory_->GetInstance(type, GetGameObject(), true, false, std::nullopt));
    }
    Task<std::vector<Handle<UIComponent>>> all = Platform::Tasks::WhenAll(std::move(loads));
    // Drops the windows from the result. GetResult is still called because it rethrows a failed
    // load, which then fails the returned task as well.
    return all.ContinueWith(
        [](const Task<std::vector<Handle<UIComponent>>>& done) { (void)done.GetResult(); });
}

void UIManagerBase::ReleaseAllCachedTemplates() {
    CheckInitialized();
    componentFactory_->ClearTemplateCache();
}

void UIManagerBase::ReleaseCachedTemplates(int group) {
    CheckInitialized();
    for (UIType type : setup_->TypesOfGroup(group)) componentFactory_->RemoveTemplate(type);
}

void UIManagerBase::DestroyAllCachedUIInstances() {
    CheckInitialized();
    // The classes that are open are passed as the ones to keep. Destruction is forced because a
    // CacheInstance window would otherwise only be deactivated.
    UnloadComponents(componentFactory_->RemoveOtherCachedInstances(ActiveTypes()), true);
}

void UIManagerBase::DestroyCachedUIInstances(int group) {
    CheckInitialized();
    std::vector<UIType> kept = ActiveTypes();
    for (UIType type : TypesFromOtherGroups(group)) {
        if (std::find(kept.begin(), kept.end(), type) == kept.end()) kept.push_back(type);
    }
    UnloadComponents(componentFactory_->RemoveOtherCachedInstances(kept), true);
}

// Decides what becomes of a window that is no longer wanted. Unforced, CacheInstance keeps the
// object and only deactivates it, CacheTemplate destroys it but keeps its template, and other
// modes destroy it and release the template. Forcing destroys the object in every mode and spares
// only a CacheTemplate template.
void UIManagerBase::UnloadComponents(const UIComponentList& uiComponents, bool forceDestroy) {
    for (const auto& handle : uiComponents) {
        UIComponent* window = handle.Get();
        if (window == nullptr) continue;
        const UIEntryRecord* entry = setup_->FindEntry(UIType::Of(*window));
        // A window of a class without an entry is treated as NoCaching: it is destroyed and its
        // template released.
        const UICachingMode mode = entry != nullptr ? entry->CachingMode : UICachingMode::NoCaching;
        if (forceDestroy || mode != UICachingMode::CacheInstance) {
            Platform::Object::Destroy(window->GetGameObject());
            if (mode != UICachingMode::CacheTemplate) componentFactory_->ReleaseTemplate(*window);
        } else {
            window->GetGameObject()->SetActive(false);
        }
    }
}

// ---- requests ---------------------------------------------------------------

UIManagerBase::CommandPtr UIManagerBase::NewCommand(CommandType type) const {
    auto command = std::make_shared<Command>();
    command->Type = type;
    return command;
}

// Only queues the command. Nothing is loaded or closed before a later Update takes it up, so
// requests made in one frame run in the order of their calls.
Task<UIComponentList> UIManagerBase::GetPromiseAsync(const CommandPtr& command) {
    command->Promise.emplace();
    Task<UIComponentList> task = command->Promise->GetTask();
    commandsQueue_.push_back(command);
    return task;
}

void UIManagerBase::ResolveCommandResult(Command& command, UIComponentList windows) {
    // A command is answered once and later answers are ignored. The steps rely on this: after a
    // failure they can still offer an empty list without overwriting the error.
    if (!command.Promise.has_value()) return;
    // The promise leaves the command before it is completed, so code that runs on completion
    // already finds the command answered.
    Platform::TaskCompletionSource<UIComponentList> promise = std::move(*command.Promise);
    command.Promise.reset();
    promise.TrySetResult(std::move(windows));
}

void UIManagerBase::ResolveCommandResult(Command& command, std::exception_ptr error) {
    if (!command.Promise.has_value()) return;
    Platform::TaskCompletionSource<UIComponentList> promise = std::move(*command.Promise);
    command.Promise.reset();
    promise.TrySetException(std::move(error));
}

Task<UIComponentList> UIManagerBase::Enter(ClientDelegate clientDelegateAsync, int timeoutInSeconds,
                                           bool ignoreErrors, bool addToQueue, std::vector<UIType> uiTypes) {
    CheckInitialized();
    CheckRegisteredTypes(uiTypes);
    CheckUIsOnIndividualLayers(uiTypes);
    if (addToQueue) {
        return AddTypesToUIQueueByLayer(std::move(uiTypes), std::move(clientDelegateAsync), timeoutInSeconds,
                                        ignoreErrors);
    }
    CommandPtr command = NewCommand(CommandType::Enter);
    command->UITypes = std::move(uiTypes);
    command->ClientDelegateAsync = std::move(clientDelegateAsync);
    command->ClientDelegateExecutionTimeout = timeoutInSeconds;
    command->ClientDelegateIgnoreError = ignoreErrors;
    return GetPromiseAsync(command);
}

Task<UIComponentList> UIManagerBase::ReplaceTop(ClientDelegate clientDelegateAsync, int timeoutInSeconds,
                                                bool ignoreErrors, std::vector<UIType> uiTypes) {
    CheckInitialized();
    CheckRegisteredTypes(uiTypes);
    CheckUIsOnIndividualLayers(uiTypes);
    CommandPtr command = NewCommand(CommandType::ReplaceTop);
    // Must come before the next line, which moves `uiTypes` away and leaves nothing to look the
    // layers up from.
    command->Layers = LayersOfUIs(uiTypes);
    command->UITypes = std::move(uiTypes);
    command->ClientDelegateAsync = std::move(clientDelegateAsync);
    command->ClientDelegateExecutionTimeout = timeoutInSeconds;
    command->ClientDelegateIgnoreError = ignoreErrors;
    return GetPromiseAsync(command);
}

Task<bool> UIManagerBase::ExitInstance(Handle<UIComponent> uiComponent) {
    CheckInitialized();
    CommandPtr command = NewCommand(CommandType::Exit);
    command->UIInstance = std::move(uiComponent);
    // Tells a request for a window whose handle now reads null from a request by class. Without
    // it, a window destroyed before its turn could not be recognised as simply not open, which
    // gives false.
    command->HasInstance = true;
    Task<UIComponentList> exit = GetPromiseAsync(command);
    UIComponentList left = co_await exit;
    co_return !left.empty();
}

Task<bool> UIManagerBase::ExitType(UIType uiType) {
    CheckInitialized();
    CommandPtr command = NewCommand(CommandType::Exit);
    command->UITypes = {uiType};
    Task<UIComponentList> exit = GetPromiseAsync(command);
    UIComponentList left = co_await exit;
    co_return !left.empty();
}

Task<UIComponentList> UIManagerBase::ExitTop(std::vector<int> layers) {
    CheckInitialized();
    if (layers.empty()) throw Platform::ArgumentException("No layers informed.");
    // Looks up each slot only for its exception: a value that is not a layer throws at the call
    // instead of failing later inside the command.
    for (int layer : layers) (void)Slot(layer);
    CommandPtr command = NewCommand(CommandType::ExitTop);
    command->Layers = std::move(layers);
    return GetPromiseAsync(command);
}

// An empty list is accepted here, unlike in ExitTop; ProcessNextCommandAsync reads it as all
// layers.
Task<UIComponentList> UIManagerBase::ExitAll(std::vector<int> layers) {
    CheckInitialized();
    for (int layer : layers) (void)Slot(layer);
    CommandPtr command = NewCommand(CommandType::ExitAll);
    command->Layers = std::move(layers);
    return GetPromiseAsync(command);
}

Task<Handle<UIComponent>> UIManagerBase::ReplaceWithPrevious(int layer) {
    CheckInitialized();
    auto& history = Slot(layer).history;
    // The window left behind must stay out of the history, or going back would never get further.
    // From C with history A, B the step opens B and leaves A; had C been recorded, the next step
    // would return to C instead of A.
    movingInHistory_ = true;
    if (!history.empty()) {
        // Taken off when the request is made, before the command runs. Only the class is used to
        // reopen the window; the stored state is not passed to it here.
        HistoryEntry entry = std::move(history.back());
        history.pop_back();
        Task<UIComponentList> replace = ReplaceTop(nullptr, 0, false, {entry.Type});
        UIComponentList entered = co_await replace;
        co_return entered.empty() ? Handle<UIComponent>() : entered.front();
    }
    Task<UIComponentList> exit = ExitTop({layer});
    co_await exit;
    co_return Handle<UIComponent>();
}

Task<UIComponentList> UIManagerBase::AddTypesToUIQueueByLayer(std::vector<UIType> uiTypes,
                                                              ClientDelegate callback, int timeoutInSeconds,
                                                              bool ignoreErrors) {
    std::vector<Task<UIComponentList>> results;
    // One command for each class, so each waits for its own layer independently. The commands get
    // their promises here and not through GetPromiseAsync, because that would put them straight
    // into the command queue.
    for (UIType type : uiTypes) {
        CommandPtr command = NewCommand(CommandType::Enter);
        command->UITypes = {type};
        command->ClientDelegateAsync = callback;
        command->ClientDelegateExecutionTimeout = timeoutInSeconds;
        command->ClientDelegateIgnoreError = ignoreErrors;
        command->Promise.emplace();
        // The task is fetched before the command is moved into its layer's list two lines down.
        results.push_back(command->Promise->GetTask());
        Slot(EntryOf(type).Layer).deferred.push_back(std::move(command));
    }
    // Sorts all layers, though only those of the new commands have changed; a list already in
    // order is left as it is.
    SortUIQueue(layerOrder_);
    return FirstWindowOfEach(std::move(results));
}

void UIManagerBase::SortUIQueue(const std::vector<int>& layers) {
    for (int layer : layers) {
        auto& deferred = Slot(layer).deferred;
        if (deferred.size() < 2) continue;
        // Insertion sort: larger priorities first, equal ones in order of arrival.
        for (std::size_t i = 1; i < deferred.size(); ++i) {
            CommandPtr moving = std::move(deferred[i]);
            const int priority = EntryOf(moving->UITypes.front()).Priority;
            std::size_t j = i;
            // The strict comparison keeps equal priorities in order of arrival. Priorities 1, 3, 3
            // become 3, 1, 3 after the first pass and 3, 3, 1 after the second, where the later 3
            // stops behind the earlier one. The slot emptied by the move is never read, since only
            // positions below it are compared.
            for (; j > 0 && EntryOf(deferred[j - 1]->UITypes.front()).Priority < priority; --j) {
                deferred[j] = std::move(deferred[j - 1]);
            }
            deferred[j] = std::move(moving);
        }
    }
}

void UIManagerBase::CheckUIQueue(const std::vector<int>& layers) {
    // All the given layers together must be empty. After an exit over two layers of which one
    // still has a window, nothing moves here; the next idle frame passes just the empty layers and
    // picks up the free one.
    if (TotalInstancesOfLayers(layers) > 0) return;
    for (int layer : layers) {
        auto& deferred = Slot(layer).deferred;
        if (deferred.empty()) continue;
        // One command for each layer, so the window it opens holds back the next command of that
        // layer until it has left.
        commandsQueue_.push_back(deferred.front());
        deferred.erase(deferred.begin());
    }
}

// Gives focus to the top window of each layer that has one. The work is done when the call
// returns, so a caller may drop the finished task.
Task<void> UIManagerBase::UpdateFocus(const std::vector<int>& layers) {
    for (int layer : layers) {
        const auto& windows = LiveInstances(layer);
        if (!windows.empty()) windows.back()->Focus();
    }
    return Task<void>::CompletedTask();
}

// ---- processing -------------------------------------------------------------

void UIManagerBase::Update() {
    // Keeps commands from overlapping. A command in progress has moved the state away from Idle,
    // so frames that come while it waits stop here, before the back button too.
    if (internalState_ != State::Idle) return;
    // Nothing queued and nothing deferred: the frame only looks at the back
    // button, without the frame's task.
    if (commandsQueue_.empty() && std::none_of(slots_.begin(), slots_.end(), [](const auto& slot) {
            return !slot.second.deferred.empty();
        })) {
        if (DeviceInput::BackButtonPressed()) BackButtonSelected.Raise(*this);
        return;
    }
    // The frame's task needs no keeping: while it waits, whatever it awaits owns it.
    Task<void> frame = RunFrame();
    (void)frame;
}

Task<void> UIManagerBase::RunFrame() {
    const Handle<UIManagerBase> self(this);
    Task<void> processing = ProcessNextCommandAsync();
    try {
        co_await processing;
    } catch (...) {
        // Nobody awaits the frame's task, so an exception not logged here would go unnoticed.
        Platform::Log::Exception(std::current_exception());
    }
    // The manager can be destroyed while the command waits, yet this coroutine resumes. The handle
    // then reads null, and no member may be touched any more.
    if (!self) co_return;
    if (DeviceInput::BackButtonPressed()) BackButtonSelected.Raise(*this);
}

Task<void> UIManagerBase::ProcessNextCommandAsync() {
    const Handle<UIManagerBase> self(this);
    // Deferred enters are considered only when no direct request is waiting, so direct requests go
    // first.
    if (commandsQueue_.empty()) CheckUIQueue(EmptyLayers());
    if (commandsQueue_.empty()) co_return;
    CommandPtr command = commandsQueue_.front();
    commandsQueue_.pop_front();
    std::exception_ptr error;
    try {
        switch (command->Type) {
            case CommandType::Enter: {
                Task<void> enter = ProcessEnterCommandAsync(command);
                co_await enter;
                break;
            }
            case CommandType::Exit: {
                // The layer list is empty because the window, or the class, decides the layer;
                // ProcessExitCommandAsync fills it in once the window is found.
                Task<void> exit = ProcessExitCommandAsync(command, {}, true, false);
                co_await exit;
                break;
            }
            case CommandType::ExitTop: {
                Task<void> exitTop = ProcessExitCommandAsync(command, command->Layers, true, true);
                co_await exitTop;
                break;
            }
            case CommandType::ExitAll: {
                std::vector<int> layers = command->Layers.empty() ? layerOrder_ : command->Layers;
                Task<void> exitAll = ProcessExitCommandAsync(command, std::move(layers), true, false);
                co_await exitAll;
                break;
            }
            case CommandType::ReplaceTop: {
                Task<void> replace = ProcessReplaceTopCommandAsync(command);
                co_await replace;
                break;
            }
            default:
                UpdateState(State::Failure, nullptr);
                throw Platform::InvalidOperationException("Unexpected command type: " +
                                                          std::to_string(static_cast<int>(command->Type)));
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Nothing above expects this; the state stays where the command was,
        // and a request still waiting learns why.
        Platform::Log::Exception(error);
        ResolveCommandResult(*command, error);
        co_return;
    }
    if (!self) co_return;
    if (command->TransitionError) ResolveCommandResult(*command, command->TransitionError);
}

Task<void> UIManagerBase::ProcessEnterCommandAsync(CommandPtr command) {
    const Handle<UIManagerBase> self(this);
    LoadResult loaded;
    std::exception_ptr error;
    // Loads only classes that are not already open on their layer; the others are left out with a
    // warning.
    Task<LoadResult> loading = ProcessNextUILoadingAsync(command, true);
    try {
        loaded = co_await loading;
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    // Answers with the load's own failure. `loaded` keeps its default value then, and the code
    // below still brings the state back to Idle.
    if (error) ResolveCommandResult(*command, error);
    if (loaded.success && !loaded.windows.empty()) {
        Task<void> entering = ProcessEnteringAsync(command, loaded);
        co_await entering;
        if (!self) co_return;
    } else {
        // Windows without success mean that the set-up callback failed. They never reached a
        // layer, so they are disposed of here; a failed load has already cleaned up after itself.
        if (!loaded.windows.empty()) UnloadComponents(loaded.windows, false);
        // Takes effect when every requested class was already open and gives an empty list. After
        // a failure the command is already answered and this does nothing.
        ResolveCommandResult(*command, UIComponentList{});
    }
    UpdateState(State::Idle, nullptr);
}

Task<void> UIManagerBase::ProcessReplaceTopCommandAsync(CommandPtr command) {
    const Handle<UIManagerBase> self(this);
    LoadResult loaded;
    std::exception_ptr error;
    // Open classes are not left out here, since the open window of the class may be the very one
    // that is about to leave.
    Task<LoadResult> loading = ProcessNextUILoadingAsync(command, false);
    try {
        loaded = co_await loading;
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    if (error) ResolveCommandResult(*command, error);
    // Runs after loading, so the old windows stay up until the new ones are ready. It does not
    // depend on the load's success: after a failed load the top windows leave all the same.
    if (TotalInstancesOfLayers(command->Layers) > 0) {
        // Not final: the command stays unanswered for the enter that follows, the state does not
        // pass through Idle, and neither focus nor the deferred commands are touched in between.
        Task<void> exiting = ProcessExitCommandAsync(command, command->Layers, false, true);
        co_await exiting;
        if (!self) co_return;
    }
    if (loaded.success && !loaded.windows.empty()) {
        Task<void> entering = ProcessEnteringAsync(command, loaded);
        co_await entering;
        if (!self) co_return;
    } else if (loaded.success) {
        ResolveCommandResult(*command, UIComponentList{});
    } else if (!loaded.windows.empty()) {
        UnloadComponents(loaded.windows, false);
    }
    UpdateState(State::Idle, nullptr);
}

Task<UIManagerBase::LoadResult> UIManagerBase::ProcessNextUILoadingAsync(CommandPtr command,
                                                                         bool skipLoadedTypes) {
    const Handle<UIManagerBase> self(this);
    UpdateState(State::LoadingTemplates, nullptr);
    std::vector<UIType> types = skipLoadedTypes ? TrimUIsAlreadyOnLayers(command->UITypes) : command->UITypes;
    // Nothing left to open counts as success without windows. The set-up callback is not called
    // then, and ProcessNotificationsAsync can rely on at least one type.
    if (types.empty()) co_return LoadResult{true, {}, {}};
    Task<UIComponentList> loads = LoadInstancesAsync(types);
    UIComponentList windows = co_await loads;
    if (!self) co_return LoadResult{};
    // The callback runs between loading and entering, so it can prepare the window before it is
    // placed on its layer and shown.
    Task<bool> notifying = ProcessNotificationsAsync(command, types, windows);
    const bool success = co_await notifying;
    co_return LoadResult{success, std::move(types), std::move(windows)};
}

std::vector<UIType> UIManagerBase::TrimUIsAlreadyOnLayers(const std::vector<UIType>& uiTypes) const {
    std::vector<UIType> retained;
    for (UIType type : uiTypes) {
        const int layer = EntryOf(type).Layer;
        const auto& windows = LiveInstances(layer);
        bool open = std::any_of(windows.begin(), windows.end(), [type](const Handle<UIComponent>& window) {
            // Compares the exact class: an open window of a derived class does not keep its base
            // class from entering.
            return type.IsExactClassOf(window.Get());
        });
        if (open) {
            LogWarning("UI " + type.ShortName() + " is already on layer " + LayerName(layer) + ".");
        } else {
            retained.push_back(type);
        }
    }
    return retained;
}

Task<UIComponentList> UIManagerBase::LoadInstancesAsync(std::vector<UIType> uiTypes) {
    const Handle<UIManagerBase> self(this);
    std::vector<Task<Handle<UIComponent>>> loads;
    for (UIType type : uiTypes) {
        Task<Handle<UIComponent>> load = LoadInstanceAsync(type);
        // Catches loads that fail without waiting. These are reported as
        // TaskCanceledOrFaultedException with the class name, while a load that fails later passes
        // on its own exception below.
        if (load.IsFaulted() || load.IsCanceled()) {
            // The windows of the loads already started are disposed of as they arrive.
            for (const auto& started : loads) {
                static_cast<void>(started.ContinueWith([self](const Task<Handle<UIComponent>>& done) {
                    if (self && done.IsCompletedSuccessfully())
                        self->UnloadComponents({done.GetResult()}, false);
                }));
            }
            throw TaskCanceledOrFaultedException("Error loading asset of type: " + type.FullName(),
                                                 load.Exception());
        }
        loads.push_back(std::move(load));
    }
    Task<std::vector<Handle<UIComponent>>> all = Platform::Tasks::WhenAll(loads);
    std::exception_ptr error;
    try {
        co_await all;
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return UIComponentList{};
    if (error) {
        UIComponentList loaded;
        // The request fails as a whole, so windows that did load must not stay behind. They go
        // through the normal caching rules and are not forcibly destroyed.
        for (const auto& load : loads) {
            if (load.IsCompletedSuccessfully()) loaded.push_back(load.GetResult());
        }
        UnloadComponents(loaded, false);
        std::rethrow_exception(error);
    }
    co_return all.GetResult();
}

Task<Handle<UIComponent>> UIManagerBase::LoadInstanceAsync(UIType uiType) {
    const UIEntryRecord& entry = EntryOf(uiType);
    // CacheInstance sets the first flag and CacheTemplate the second, so at most one is true and
    // both are false for NoCaching.
    Task<Handle<UIComponent>> instance = componentFactory_->GetInstance(
        uiType, GetGameObject(), entry.CachingMode == UICachingMode::CacheInstance,
        entry.CachingMode == UICachingMode::CacheTemplate, entry.TemplateGuid);
    Handle<UIComponent> window = co_await instance;
    if (!window) throw Platform::InvalidOperationException("Instance must not be null at this point.");
    co_return window;
}

Task<bool> UIManagerBase::ProcessNotificationsAsync(CommandPtr command, std::vector<UIType> uiTypes,
                                                    UIComponentList uiInstances) {
    const Handle<UIManagerBase> self(this);
    if (!command->ClientDelegateAsync) co_return true;
    // The callback stays alive in this frame until the step ends, however it ends.
    ClientDelegate callback = std::exchange(command->ClientDelegateAsync, nullptr);
    // The callback gets a single window, the first one, even when the request opens several.
    UIComponent* first = uiInstances.empty() ? nullptr : uiInstances.front().Get();
    std::exception_ptr error;
    try {
        Task<void> setUp = CallWithTimeout(callback, first, command->ClientDelegateExecutionTimeout);
        co_await setUp;
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return false;
    if (!error) co_return true;
    const std::string message =
        "Error calling ClientDelegateAsync for UI component of type '" + uiTypes.front().FullName() + "'!";
    LogWarning(message);
    // The failure has been logged, but with errors ignored it counts as success and the windows
    // enter as they are, whatever set-up is missing. Otherwise the request fails with the
    // callback's error or the time-out as the inner exception.
    if (command->ClientDelegateIgnoreError) co_return true;
    ResolveCommandResult(*command, std::make_exception_ptr(UIManagerException(message, error)));
    co_return false;
}

Task<void> UIManagerBase::ProcessEnteringAsync(CommandPtr command, LoadResult loaded) {
    const Handle<UIManagerBase> self(this);
    // Answers the request before the windows are placed, so the caller does not wait for the
    // transitions. Their failures are noted in the command further down.
    ResolveCommandResult(*command, loaded.windows);
    UIComponentList blurring = loaded.windows;
    UpdateState(State::BlurringUIs, &blurring);
    UIComponentList entering = loaded.windows;
    UpdateState(State::EnteringUIs, &entering);
    std::vector<Task<void>> enters;
    // Types and windows match by index, which is why a missing window is skipped inside the loop
    // and not removed from the list.
    for (std::size_t i = 0; i < loaded.types.size() && i < loaded.windows.size(); ++i) {
        UIComponent* window = loaded.windows[i].Get();
        if (window == nullptr) continue;
        const int layer = EntryOf(loaded.types[i]).Layer;
        UIComponentList& windows = LiveInstances(layer);
        // Leaves 100 places for each layer. With three windows open on layer 2 the new one gets 3
        // + 200 = 203. Layers stay apart while they hold at most 100 windows; the 101st on layer 1
        // would get 200, the place of the lowest window on layer 2. It must be computed before the
        // window is added.
        const int position = static_cast<int>(windows.size()) + 100 * layer;
        window->GetGameObject()->SetParent(GetGameObject());
        window->SetDrawOrder(position);
        window->GetGameObject()->SetActive(true);
        // Must come before the window is added, because until then the last entry is the window
        // being covered.
        if (!windows.empty()) windows.back()->LostFocus();
        windows.push_back(loaded.windows[i]);
        enters.push_back(CallTransition([window] { return window->OnUIEnter(); }));
    }
    Task<void> all = Platform::Tasks::WhenAll(enters);
    try {
        co_await all;
    } catch (...) {
        // Each failure is taken from its own task below.
    }
    if (!self) co_return;
    // Looks at each task because awaiting them together does not show every failure. All are
    // logged, and the first is kept in the command.
    for (const auto& enter : enters) {
        if (enter.IsFaulted()) NoteTransitionFailure(enter.Exception(), command->TransitionError);
        if (enter.IsCanceled()) {
            NoteTransitionFailure(std::make_exception_ptr(Platform::TaskCanceledException()),
                                  command->TransitionError);
        }
    }
}

// Takes the windows off their layers, runs their exit transitions together, then unloads them.
// `isFinal` is false for the first half of a replacement, where the enter still has to answer the
// request and return the state to Idle.
Task<void> UIManagerBase::ProcessExitCommandAsync(CommandPtr command, std::vector<int> layers, bool isFinal,
                                                  bool topLayerOnly) {
    const Handle<UIManagerBase> self(this);
    bool notOpen = false;
    // The complete list is built first, because the loop below removes windows from the same layer
    // lists that the search walks through.
    std::vector<Leaving> leaving = GetExitingUIComponents(*command, layers, topLayerOnly, notOpen);
    // The state has not been changed yet and is still Idle, so it needs no resetting.
    if (notOpen) {
        ResolveCommandResult(*command, UIComponentList{});
        co_return;
    }
    // An exit of one window concerns the layer it leaves.
    if (command->Type == CommandType::Exit) layers = {leaving.front().layer};
    UIComponentList windows;
    for (const auto& item : leaving) {
        UIComponent* window = item.window.Get();
        if (window == nullptr) continue;
        // The window leaves its layer before its transition starts, so queries and the focus
        // update no longer find it while it is closing.
        std::erase_if(LiveInstances(item.layer),
                      [window](const Handle<UIComponent>& w) { return w.Get() == window; });
        AddToHistoryPerLayer(item.layer, *window);
        windows.push_back(item.window);
    }
    UpdateState(State::ExitingUIs, &windows);
    // As with an enter, the caller gets the windows before their transitions have run, and so
    // before they are unloaded.
    if (isFinal) ResolveCommandResult(*command, windows);
    std::vector<Task<void>> exits;
    for (const auto& handle : windows) {
        UIComponent* window = handle.Get();
        if (window == nullptr) continue;
        exits.push_back(CallTransition([window] { return window->OnUIExit(true); }));
    }
    Task<void> all = Platform::Tasks::WhenAll(exits);
    try {
        co_await all;
    } catch (...) {
        // Each failure is taken from its own task below.
    }
    if (!self) co_return;
    for (const auto& exit : exits) {
        if (exit.IsFaulted()) NoteTransitionFailure(exit.Exception(), command->TransitionError);
        if (exit.IsCanceled()) {
            NoteTransitionFailure(std::make_exception_ptr(Platform::TaskCanceledException()),
                                  command->TransitionError);
        }
    }
    UpdateState(State::UnloadingTemplates, &windows);
    // Waits for all exits, since unloading destroys or deactivates the windows. Windows whose
    // transition failed are unloaded as well.
    UnloadComponents(windows, false);
    if (isFinal) {
        Task<void> focus = UpdateFocus(layers);
        (void)focus;
        // Set before CheckUIQueue, which only moves commands into the queue; the next Update finds
        // the state Idle and starts them.
        UpdateState(State::Idle, nullptr);
        CheckUIQueue(layers);
    }
}

std::vector<UIManagerBase::Leaving> UIManagerBase::GetExitingUIComponents(const Command& command,
                                                                          const std::vector<int>& layers,
                                                                          bool topLayerOnly,
                                                                          bool& notOpen) const {
    notOpen = false;
    if (command.HasInstance) {
        // Only that very window, where it is open: a window of the same class
        // that opened since is another window.
        UIComponent* target = command.UIInstance.Get();
        if (target != nullptr) {
            for (int layer : layerOrder_) {
                for (const auto& window : LiveInstances(layer)) {
                    if (window.Get() == target) return {Leaving{layer, window}};
                }
            }
        }
        notOpen = true;
        return {};
    }
    if (command.Type == CommandType::Exit && !command.UITypes.empty()) {
        for (int layer : layerOrder_) {
            // Searches from the lowest layer up and from the bottom of each layer, and derived
            // classes match too. With the class open on layers 1 and 3, the window on layer 1
            // leaves.
            if (UIComponent* window = InstanceFromTypeOnLayer(layer, command.UITypes.front())) {
                return {Leaving{layer, Handle<UIComponent>(window)}};
            }
        }
        notOpen = true;
        return {};
    }
    std::vector<Leaving> leaving;
    for (int layer : layers) {
        const auto& windows = LiveInstances(layer);
        if (windows.empty()) {
            LogWarning("List is already empty.");
            // An empty layer is passed over, so the other listed layers still close. If all are
            // empty, the request succeeds with an empty list.
            continue;
        }
        if (topLayerOnly) {
            leaving.push_back(Leaving{layer, windows.back()});
        } else {
            // From the top down, which also sets the order of the history. With A below B below C,
            // they leave as C, B, A, so A becomes the newest entry and is what ReplaceWithPrevious
            // would bring back first.
            for (auto it = windows.rbegin(); it != windows.rend(); ++it)
                leaving.push_back(Leaving{layer, *it});
        }
    }
    return leaving;
}

void UIManagerBase::NoteTransitionFailure(std::exception_ptr error, std::exception_ptr& first) {
    Platform::Log::Exception(error);
    if (!first) first = error;
}

}  // namespace Orvex::UI
