#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/Exceptions.h"
#include "ui/EnumTraits.h"
#include "ui/UIComponent.h"
#include "ui/UIComponentFactory.h"
#include "ui/UIExceptions.h"
#include "ui/UIManagerBase.h"
#include "ui/UIManagerSetup.h"
#include "ui/UIType.h"

namespace Orvex::UI {

// The layered window manager over the application's two enumerations:
// TLayerEnum, the screen layers (each a stack of open windows; a higher value
// draws above a lower one), and TUIGroupEnum, groups of window types that can
// be preloaded or purged together. Both are walked through EnumTraits.
//
// Created as a component on its node (the game: "MainUIManager"); the newest
// one of the pair is Instance(). Initialize it with a template loader, an
// instantiator and the setup of every window type; then open, replace and
// close windows through the requests below. See UIManagerBase for how
// commands are processed. Main thread only.
//
// Requests check their arguments at the call and throw there:
// NotInitializedException, NotRegisteredException, or
// Platform::ArgumentException ("UIs must be on individual layers.",
// "No layers informed."). Failures while a command is processed come back
// through the returned task. An enter or a final exit gives its result
// before the windows' transitions have run; the windows of an enter are not
// yet on their layers then.
template <class TLayerEnum, class TUIGroupEnum>
class UIManager : public UIManagerBase {
public:
    using Setup = UIManagerSetup<TLayerEnum, TUIGroupEnum>;
    using Layers = std::vector<TLayerEnum>;

    // The manager most recently created for this pair of enumerations; null
    // once it has been destroyed.
    [[nodiscard]] static UIManager* Instance() { return Statics().instance.Get(); }

    // Sets the manager up: a second call only warns "Already initialized.
    // Ignored."; a missing argument, or a setup that already initialised a
    // manager of this pair, fails with Platform::ArgumentException
    // ("Can't initialize: loader is null.", "... instantiator is null.",
    // "... setup is null.", "... setup was used to initialize another
    // manager.") and leaves the manager uninitialised. Subscribers of
    // StateUpdated receive Idle.
    void Initialize(std::shared_ptr<IUITemplateLoader> loader, std::shared_ptr<IUIInstantiator> instantiator,
                    std::shared_ptr<Setup> setup) {
        if (!BeginInitialize()) return;
        CheckInitializeArguments(loader.get(), instantiator.get(), setup.get());
        auto& used = Statics().usedSetups;
        if (std::find(used.begin(), used.end(), setup) != used.end()) {
            throw Platform::ArgumentException(
                "Can't initialize: setup was used to initialize another manager.");
        }
        used.push_back(setup);
        typedSetup_ = setup;
        std::vector<int> layers;
        for (TLayerEnum layer : EnumMembersAscending<TLayerEnum>()) layers.push_back(Value(layer));
        CompleteInitialize(std::move(loader), std::move(instantiator), setup, std::move(layers));
    }

    [[nodiscard]] const Setup* GetSetup() const noexcept { return typedSetup_.get(); }

    // ---- queries over the open windows (read only) ----------------------
    // Raw pointers are valid in the frame they are read.

    // The lowest window of the layer that is a `uiType` (or of a class derived from it).
    [[nodiscard]] UIComponent* GetInstanceFromTypeOnLayer(TLayerEnum layer, UIType uiType) const {
        return InstanceFromTypeOnLayer(Value(layer), uiType);
    }
    template <class T>
    [[nodiscard]] T* GetInstanceFromTypeOnLayer(TLayerEnum layer) const {
        return dynamic_cast<T*>(InstanceFromTypeOnLayer(Value(layer), UIType::Of<T>()));
    }
    // A copy of the layer's open windows, bottom to top.
    [[nodiscard]] UIComponentList GetInstancesOnLayer(TLayerEnum layer) const {
        return InstancesOnLayer(Value(layer));
    }
    [[nodiscard]] UIComponent* GetInstanceFromType(UIType uiType) const { return InstanceFromType(uiType); }
    template <class T>
    [[nodiscard]] T* GetInstanceFromType() const {
        return dynamic_cast<T*>(InstanceFromType(UIType::Of<T>()));
    }
    // The top window of the highest layer that has windows and is not ignored.
    [[nodiscard]] UIComponent* GetTopMostInstance(const Layers& ignoredLayers) const {
        return TopMostInstance(Values(ignoredLayers));
    }
    // A window of the class is on the layer, enabled and active.
    [[nodiscard]] bool IsUIOpenOnLayer(TLayerEnum layer, UIType uiType) const {
        return UIOpenOnLayer(Value(layer), uiType);
    }
    [[nodiscard]] bool IsUIOpen(UIType uiType) const { return UIOpen(uiType); }
    // The exact class of each open window of the layer, bottom to top.
    [[nodiscard]] std::vector<UIType> GetActiveTypesOnLayer(TLayerEnum layer) const {
        return ActiveTypesOnLayer(Value(layer));
    }
    [[nodiscard]] std::vector<UIType> GetActiveTypes() const { return ActiveTypes(); }
    [[nodiscard]] int GetTotalInstancesOfLayers(const Layers& layers) const {
        return TotalInstancesOfLayers(Values(layers));
    }
    // The registered layer; NotRegisteredException "Type X not registered in UIManager N.".
    [[nodiscard]] TLayerEnum GetLayerOfUI(UIType uiType) const { return Layer(LayerOfUI(uiType)); }
    template <class T>
    [[nodiscard]] TLayerEnum GetLayerOfUI() const {
        return GetLayerOfUI(UIType::Of<T>());
    }
    [[nodiscard]] Layers GetLayersOfUIs(const std::vector<UIType>& uiTypes) const {
        Layers layers;
        for (int value : LayersOfUIs(uiTypes)) layers.push_back(Layer(value));
        return layers;
    }
    // The exact class of each open window registered with a group other than `group`.
    [[nodiscard]] std::vector<UIType> GetTypesFromOtherGroups(TUIGroupEnum group) const {
        return TypesFromOtherGroups(Value(group));
    }

    // ---- history ---------------------------------------------------------
    [[nodiscard]] std::any GetTopHistoryEntryStateByLayer(TLayerEnum layer) const {
        return TopHistoryEntryStateByLayer(Value(layer));
    }
    // The state of the window that left last on any layer, and its layer
    // (the enumeration's zero value when every history is empty).
    [[nodiscard]] std::any GetTopHistoryEntryState(TLayerEnum& layer) const {
        int value = 0;
        std::any state = TopHistoryEntryState(value);
        layer = Layer(value);
        return state;
    }
    template <class T>
    [[nodiscard]] int HistoryIndexOf(TLayerEnum layer) const {
        return UIManagerBase::HistoryIndexOf(UIType::Of<T>(), Value(layer));
    }
    [[nodiscard]] const std::vector<HistoryEntry>& GetHistoryPerLayer(TLayerEnum layer) const {
        return HistoryPerLayer(Value(layer));
    }

    // ---- factory caches --------------------------------------------------
    // Creates and caches (without entering) an instance of every type of the group.
    [[nodiscard]] Platform::Task<void> PreloadAndInstantiate(TUIGroupEnum group) {
        return UIManagerBase::PreloadAndInstantiate(Value(group));
    }
    void ReleaseCachedTemplates(TUIGroupEnum group) { UIManagerBase::ReleaseCachedTemplates(Value(group)); }
    // Destroys every cached instance that is not open (its group does not matter).
    void DestroyCachedUIInstances(TUIGroupEnum group) {
        UIManagerBase::DestroyCachedUIInstances(Value(group));
    }
    using UIManagerBase::DestroyAllCachedUIInstances;
    using UIManagerBase::ReleaseAllCachedTemplates;

    // ---- enter -----------------------------------------------------------
    // `addToQueue` defers each class into its layer's queue: it enters once
    // its layer is empty, one at a time, larger priorities first.
    [[nodiscard]] Platform::Task<UIComponentList> EnterAsync(bool addToQueue, std::vector<UIType> uiTypes) {
        return Enter(nullptr, 0, false, addToQueue, std::move(uiTypes));
    }
    [[nodiscard]] Platform::Task<UIComponentList> EnterAsync(std::vector<UIType> uiTypes) {
        return EnterAsync(false, std::move(uiTypes));
    }
    // The entered window; null when the class was already open.
    template <class T>
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> EnterAsync(bool addToQueue = false) {
        return FirstOf(EnterAsync(addToQueue, {UIType::Of<T>()}));
    }
    // With a set-up callback, called with the new window (as loaded, not yet
    // on its layer) and awaited at most `timeoutInSeconds` of scaled game
    // time. A late or failing set-up fails the request, unless `ignoreErrors`.
    template <class T>
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> EnterAsync(ClientDelegate clientDelegateAsync,
                                                                           int timeoutInSeconds,
                                                                           bool ignoreErrors,
                                                                           bool addToQueue) {
        return FirstOf(Enter(std::move(clientDelegateAsync), timeoutInSeconds, ignoreErrors, addToQueue,
                             {UIType::Of<T>()}));
    }
    template <class T1, class T2, class... Rest>
    [[nodiscard]] Platform::Task<UIComponentList> EnterAsync() {
        return EnterAsync(false, {UIType::Of<T1>(), UIType::Of<T2>(), UIType::Of<Rest>()...});
    }

    // ---- replace-top -----------------------------------------------------
    // The top window of each class's layer leaves, then the classes enter.
    [[nodiscard]] Platform::Task<UIComponentList> ReplaceTopAsync(std::vector<UIType> uiTypes) {
        return ReplaceTop(nullptr, 0, false, std::move(uiTypes));
    }
    template <class T>
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> ReplaceTopAsync() {
        return FirstOf(ReplaceTopAsync({UIType::Of<T>()}));
    }
    template <class T>
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> ReplaceTopAsync(
        ClientDelegate clientDelegateAsync, int timeoutInSeconds, bool ignoreErrors) {
        return FirstOf(
            ReplaceTop(std::move(clientDelegateAsync), timeoutInSeconds, ignoreErrors, {UIType::Of<T>()}));
    }
    template <class T1, class T2, class... Rest>
    [[nodiscard]] Platform::Task<UIComponentList> ReplaceTopAsync() {
        return ReplaceTopAsync({UIType::Of<T1>(), UIType::Of<T2>(), UIType::Of<Rest>()...});
    }

    // ---- exit ------------------------------------------------------------
    // True when that very window was open and left; false for a window that
    // is not open (a handle that reads null included). An uninitialised
    // manager fails the task.
    [[nodiscard]] Platform::Task<bool> ExitAsync(Platform::Handle<UIComponent> uiComponent) {
        return ExitInstance(std::move(uiComponent));
    }
    // The first open window of class T (or derived), searched layer by layer;
    // false when none is open.
    template <class T>
    [[nodiscard]] Platform::Task<bool> ExitAsync() {
        return ExitType(UIType::Of<T>());
    }
    // The top window of each listed layer leaves.
    [[nodiscard]] Platform::Task<UIComponentList> ExitTopAsync(const Layers& layers) {
        return ExitTop(Values(layers));
    }
    // Every window of the listed layers (all layers when none) leaves, each
    // layer from the top down.
    [[nodiscard]] Platform::Task<UIComponentList> ExitAllAsync(const Layers& layers = {}) {
        return ExitAll(Values(layers));
    }
    // Replaces the layer's top window with the window that left it last,
    // without recording the one that leaves; closes the top window when the
    // history is empty (and gives null).
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> ReplaceWithPrevious(TLayerEnum layer) {
        return UIManagerBase::ReplaceWithPrevious(Value(layer));
    }

    Platform::Task<void> UpdateFocus(const Layers& layers) {
        return UIManagerBase::UpdateFocus(Values(layers));
    }

protected:
    void Awake() override { Statics().instance = Platform::Handle<UIManager>(this); }

    std::uint32_t NextHistoryIndex() override { return ++Statics().indexCounter; }
    [[nodiscard]] std::string LayerName(int layer) const override { return EnumMemberName(Layer(layer)); }

    [[nodiscard]] static constexpr int Value(TLayerEnum layer) noexcept { return static_cast<int>(layer); }
    [[nodiscard]] static constexpr int Value(TUIGroupEnum group) noexcept
        requires(!std::is_same_v<TLayerEnum, TUIGroupEnum>) {
        return static_cast<int>(group);
    }
    [[nodiscard]] static constexpr TLayerEnum Layer(int value) noexcept {
        return static_cast<TLayerEnum>(value);
    }
    [[nodiscard]] static std::vector<int> Values(const Layers& layers) {
        std::vector<int> values;
        for (TLayerEnum layer : layers) values.push_back(Value(layer));
        return values;
    }

private:
    // State shared by every manager of the pair: the newest manager, every
    // setup ever used and the history index counter. Reset when an engine
    // goes, since everything it held goes with it.
    struct PairStatics {
        Platform::Handle<UIManager> instance;
        std::vector<std::shared_ptr<const Setup>> usedSetups;
        std::uint32_t indexCounter = 0;
    };
    static PairStatics& Statics() {
        static PairStatics statics;
        static const bool resetRegistered = [] {
            Platform::Engine::RegisterTeardownHook([] { Statics() = PairStatics{}; });
            return true;
        }();
        (void)resetRegistered;
        return statics;
    }

    static Platform::Task<Platform::Handle<UIComponent>> FirstOf(Platform::Task<UIComponentList> request) {
        UIComponentList windows = co_await request;
        co_return windows.empty() ? Platform::Handle<UIComponent>() : windows.front();
    }

    std::shared_ptr<const Setup> typedSetup_;
};

}  // namespace Orvex::UI
