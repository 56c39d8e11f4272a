#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "ui/UIComponentFactory.h"
#include "ui/UIEvent.h"
#include "ui/UIManagerSetup.h"
#include "ui/UIType.h"

namespace Orvex::UI {

class UIComponent;

// The enumeration-independent part of UIManager<TLayerEnum, TUIGroupEnum>:
// everything it holds and does, with layers and groups as the numeric values
// of their enumeration members. Game code uses UIManager (UIManager.h),
// which speaks in the enumerations and forwards here.
//
// The manager owns every window on screen. Each layer is a stack of open
// windows (the last one is the top) with a history of the windows that left
// it and a list of deferred enters. Every change happens through a queued
// command; the manager starts at most one command per frame, from its Update,
// and only when Idle; a command runs to its end (loading, the caller's set-up
// callback, exits with their transitions, entering with its transitions)
// before another starts. A request made meanwhile, from any callback
// included, only queues.
//
// Main thread only. The manager is a component on its own node, which is the
// parent of every window it shows; destroying the node destroys them, and
// requests still pending then never complete (their tasks drop their waiters).
class UIManagerBase : public Platform::Component {
public:
    // The manager's states.
    enum class State {
        NotInitialized = 0,      // until Initialize succeeds
        Idle = 1,                // between commands: the only state in which one starts
        Failure = 2,             // a command of an unknown kind was met; nothing starts again
        LoadingTemplates = 3,    // the windows of an enter or replace-top are being loaded
        BlurringUIs = 4,         // loaded windows are about to be added
        EnteringUIs = 5,         // loaded windows are added to their layers and enter
        ExitingUIs = 6,          // leaving windows are off their layers and exit
        UnloadingTemplates = 7,  // exited windows are destroyed, released or deactivated
    };

    // The argument of StateUpdated: the state just entered and the windows it
    // concerns (null for none). The list is valid during the call only.
    struct StateUpdatedEventArgs {
        State state = State::NotInitialized;
        const UIComponentList* components = nullptr;
    };

    // One window that left a layer.
    struct HistoryEntry {
        UIType Type;              // the exact class of the window
        std::any State;           // what its GetState() gave when it left
        std::uint32_t Index = 0;  // creation number (1 for the first ever, 0 for a default entry)
    };

    // The caller's set-up of a new window: called with the first loaded
    // window (null when none) before it is put on its layer; the command
    // waits for its task within the command's time-out.
    using ClientDelegate = std::function<Platform::Task<void>(UIComponent*)>;

    enum class CommandType { Enter = 0, Exit = 1, ExitTop = 2, ExitAll = 3, ReplaceTop = 4 };

    // One request.
    struct Command {
        CommandType Type = CommandType::Enter;
        std::vector<UIType> UITypes;               // classes to open, or the class to close
        std::vector<int> Layers;                   // layers concerned (replace-top: those of UITypes)
        Platform::Handle<UIComponent> UIInstance;  // exit by instance
        bool HasInstance = false;                  // the request named an instance (even one now destroyed)
        ClientDelegate ClientDelegateAsync;
        int ClientDelegateExecutionTimeout = 5;  // seconds of scaled game time
        bool ClientDelegateIgnoreError = false;
        // The caller's result; cleared once given, so it is given at most once.
        std::optional<Platform::TaskCompletionSource<UIComponentList>> Promise;
        // The first failure of an enter or exit transition: logged when it
        // happens; the command still finishes, and a result not given by
        // then fails with it.
        std::exception_ptr TransitionError;
    };
    using CommandPtr = std::shared_ptr<Command>;

    ~UIManagerBase() override;

    // Raised on each state change (also when the state stays the same), with
    // the manager as sender, synchronously in the middle of a command.
    UIEvent<UIManagerBase, UIManagerBase&, const StateUpdatedEventArgs&> StateUpdated;
    // Raised when the back button went down in a frame in which the manager
    // was idle (see Update).
    UIEvent<UIManagerBase, UIManagerBase&> BackButtonSelected;

    [[nodiscard]] State InternalState() const noexcept { return internalState_; }
    [[nodiscard]] bool IsInitialized() const noexcept { return internalState_ != State::NotInitialized; }
    // Commands waiting in the queue (deferred enters not yet released excluded).
    [[nodiscard]] std::size_t QueuedCommandCount() const noexcept { return commandsQueue_.size(); }
    // The setup given to Initialize; null before.
    [[nodiscard]] const UIManagerSetupBase* SetupBase() const noexcept { return setup_.get(); }
    // The factory; null before Initialize.
    [[nodiscard]] UIComponentFactory* ComponentFactory() const noexcept { return componentFactory_.get(); }

    // ---- queries over the open windows (read only) ----------------------
    [[nodiscard]] UIComponent* InstanceFromTypeOnLayer(int layer, UIType uiType) const;
    [[nodiscard]] UIComponentList InstancesOnLayer(int layer) const;
    [[nodiscard]] UIComponent* InstanceFromType(UIType uiType) const;
    [[nodiscard]] UIComponent* TopMostInstance(const std::vector<int>& ignoredLayers) const;
    [[nodiscard]] bool UIOpenOnLayer(int layer, UIType uiType) const;
    [[nodiscard]] bool UIOpen(UIType uiType) const;
    [[nodiscard]] std::vector<UIType> ActiveTypesOnLayer(int layer) const;
    [[nodiscard]] std::vector<UIType> ActiveTypes() const;
    [[nodiscard]] int TotalInstancesOfLayers(const std::vector<int>& layers) const;
    [[nodiscard]] int LayerOfUI(UIType uiType) const;
    [[nodiscard]] std::vector<int> LayersOfUIs(const std::vector<UIType>& uiTypes) const;
    [[nodiscard]] std::vector<UIType> TypesFromOtherGroups(int group) const;

    // ---- history ---------------------------------------------------------
    void ResetHistory();
    [[nodiscard]] std::any TopHistoryEntryStateByLayer(int layer) const;
    [[nodiscard]] std::any TopHistoryEntryState(int& layer) const;
    // Position (0 = newest) of the newest entry of exactly `uiType`; -1 for an
    // empty history; InvalidOperationException when the class never left.
    [[nodiscard]] int HistoryIndexOf(UIType uiType, int layer) const;
    // The layer's history, oldest first (the newest entry is the back).
    [[nodiscard]] const std::vector<HistoryEntry>& HistoryPerLayer(int layer) const;

    // ---- factory caches --------------------------------------------------
    [[nodiscard]] Platform::Task<void> PreloadAndInstantiate(int group);
    void ReleaseAllCachedTemplates();
    void ReleaseCachedTemplates(int group);
    void DestroyAllCachedUIInstances();
    void DestroyCachedUIInstances(int group);

    // ---- requests (each returns at once; see UIManager for their forms) -
    [[nodiscard]] Platform::Task<UIComponentList> Enter(ClientDelegate clientDelegateAsync,
                                                        int timeoutInSeconds, bool ignoreErrors,
                                                        bool addToQueue, std::vector<UIType> uiTypes);
    [[nodiscard]] Platform::Task<UIComponentList> ReplaceTop(ClientDelegate clientDelegateAsync,
                                                             int timeoutInSeconds, bool ignoreErrors,
                                                             std::vector<UIType> uiTypes);
    [[nodiscard]] Platform::Task<bool> ExitInstance(Platform::Handle<UIComponent> uiComponent);
    [[nodiscard]] Platform::Task<bool> ExitType(UIType uiType);
    [[nodiscard]] Platform::Task<UIComponentList> ExitTop(std::vector<int> layers);
    [[nodiscard]] Platform::Task<UIComponentList> ExitAll(std::vector<int> layers);
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> ReplaceWithPrevious(int layer);

    // Focus() on the top window of each listed layer that has windows.
    Platform::Task<void> UpdateFocus(const std::vector<int>& layers);

protected:
    // The per-frame operation: while Idle, runs the next command; once that
    // has ended (in this frame when it did not wait), raises
    // BackButtonSelected when the back button went down in that frame. A
    // derived manager may replace it.
    void Update() override;

    // The three steps of Initialize, for UIManager. Begin: false (after the
    // warning "Already initialized. Ignored.") when already initialised;
    // otherwise sets the log prefix. Check: the argument refusals. Complete:
    // the per-layer structures for `layers` (ascending), then Idle.
    bool BeginInitialize();
    static void CheckInitializeArguments(const IUITemplateLoader* loader, const IUIInstantiator* instantiator,
                                         const UIManagerSetupBase* setup);
    void CompleteInitialize(std::shared_ptr<IUITemplateLoader> loader,
                            std::shared_ptr<IUIInstantiator> instantiator,
                            std::shared_ptr<const UIManagerSetupBase> setup, std::vector<int> layers);

    // The next history index of this manager's enumeration pair.
    virtual std::uint32_t NextHistoryIndex() = 0;
    // The declared name of a layer value.
    [[nodiscard]] virtual std::string LayerName(int layer) const = 0;

    void CheckInitialized() const;
    void CheckRegisteredTypes(const std::vector<UIType>& uiTypes) const;
    void CheckUIsOnIndividualLayers(const std::vector<UIType>& uiTypes) const;
    // Whether exactly `uiType` (not a class derived from it) is open.
    [[nodiscard]] bool IsTypeActive(UIType uiType) const;
    void LogWarning(const std::string& message) const;
    void UpdateState(State nextState, const UIComponentList* uiComponents);

private:
    struct LayerSlot {
        UIComponentList instances;          // bottom (first) to top (last)
        std::vector<HistoryEntry> history;  // oldest first, newest last
        std::vector<CommandPtr> deferred;   // deferred enters, by priority
    };

    // What the loading step gives: whether the command goes on, the classes
    // loaded and their windows at the same positions.
    struct LoadResult {
        bool success = false;
        std::vector<UIType> types;
        UIComponentList windows;
    };

    // A window chosen to leave, with the layer it leaves.
    struct Leaving {
        int layer = 0;
        Platform::Handle<UIComponent> window;
    };

    LayerSlot& Slot(int layer);
    const LayerSlot& Slot(int layer) const;
    // The layer's open windows with destroyed ones dropped.
    UIComponentList& LiveInstances(int layer) const;
    [[nodiscard]] std::vector<int> EmptyLayers() const;
    [[nodiscard]] const UIEntryRecord& EntryOf(UIType uiType) const;

    static void ResolveCommandResult(Command& command, UIComponentList windows);
    static void ResolveCommandResult(Command& command, std::exception_ptr error);
    Platform::Task<UIComponentList> GetPromiseAsync(const CommandPtr& command);
    [[nodiscard]] CommandPtr NewCommand(CommandType type) const;

    Platform::Task<void> RunFrame();
    Platform::Task<void> ProcessNextCommandAsync();
    Platform::Task<void> ProcessEnterCommandAsync(CommandPtr command);
    Platform::Task<void> ProcessReplaceTopCommandAsync(CommandPtr command);
    Platform::Task<void> ProcessExitCommandAsync(CommandPtr command, std::vector<int> layers, bool isFinal,
                                                 bool topLayerOnly);
    Platform::Task<LoadResult> ProcessNextUILoadingAsync(CommandPtr command, bool skipLoadedTypes);
    Platform::Task<UIComponentList> LoadInstancesAsync(std::vector<UIType> uiTypes);
    Platform::Task<Platform::Handle<UIComponent>> LoadInstanceAsync(UIType uiType);
    Platform::Task<bool> ProcessNotificationsAsync(CommandPtr command, std::vector<UIType> uiTypes,
                                                   UIComponentList uiInstances);
    Platform::Task<void> ProcessEnteringAsync(CommandPtr command, LoadResult loaded);
    Platform::Task<UIComponentList> AddTypesToUIQueueByLayer(std::vector<UIType> uiTypes,
                                                             ClientDelegate callback, int timeoutInSeconds,
                                                             bool ignoreErrors);

    [[nodiscard]] std::vector<UIType> TrimUIsAlreadyOnLayers(const std::vector<UIType>& uiTypes) const;
    // The windows an exit command takes off; `notOpen` is set when the
    // command names a window (an instance, or a class) that is not open.
    [[nodiscard]] std::vector<Leaving> GetExitingUIComponents(const Command& command,
                                                              const std::vector<int>& layers,
                                                              bool topLayerOnly, bool& notOpen) const;
    void AddToHistoryPerLayer(int layer, UIComponent& uiComponent);
    void UnloadComponents(const UIComponentList& uiComponents, bool forceDestroy);
    void SortUIQueue(const std::vector<int>& layers);
    void CheckUIQueue(const std::vector<int>& layers);
    // Logs a failed enter or exit transition and keeps the first one for the request.
    static void NoteTransitionFailure(std::exception_ptr error, std::exception_ptr& first);

    std::string logPrefix_;
    std::shared_ptr<const UIManagerSetupBase> setup_;
    std::unique_ptr<UIComponentFactory> componentFactory_;
    std::deque<CommandPtr> commandsQueue_;
    std::vector<int> layerOrder_;             // every layer value, ascending
    mutable std::map<int, LayerSlot> slots_;  // mutable: queries drop destroyed windows
    bool movingInHistory_ = false;
    State internalState_ = State::NotInitialized;
};

}  // namespace Orvex::UI
