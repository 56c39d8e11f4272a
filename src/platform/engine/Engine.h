#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/routines/Coroutine.h"
#include "platform/util/EventSource.h"
#include "platform/util/MoveOnlyFunction.h"

namespace Platform {

class SynchronizationContext;
class MainThreadSynchronizationContext;
class IRandomSource;
class PlayerPrefsStore;
class ResourceCache;

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsEditor, LinuxEditor };

// The engine clocks. Written by the main thread at the start of each frame and
// around each fixed step; the time values may be read from any thread.
struct EngineClock {
    std::atomic<double> time{0};          // scaled game time (the fixed-step time during a fixed step)
    std::atomic<double> unscaledTime{0};  // unscaled time since start-up
    std::atomic<double> realtime{0};      // real seconds since start-up, however long frames took
    double frameTime = 0;                 // scaled time of the current frame (outside fixed steps)
    double fixedTime = 0;                 // time of the last fixed step
    float deltaTime = 0;                  // the fixed step length during a fixed step
    float frameDeltaTime = 0;             // scaled step of the current frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedTimeStep = false;
};

// The application-level facts a phone engine reports.
struct ApplicationInfo {
    std::string persistentDataPath;
    std::string systemLanguage = "en-US";
    std::string version = "0.0.0";
    std::string identifier = "com.corva.game";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool isDevelopmentBuild = false;
    // The frame rate the game asks for; -1: the platform's default. The
    // manual clock ignores it (tests and programs choose their frame time).
    int targetFrameRate = -1;
    bool isEditor = false;
    bool isFocused = true;
    bool isPaused = false;
    bool runInBackground = false;
};

// The engine stand-in: owns every scene, node, component and asset, runs the
// frame loop and keeps the clocks. One engine exists at a time (Current());
// destroying it tears everything down, so a test makes a fresh one.
//
// RunFrame(dt) runs, in order: clocks advance; pending Start calls; the fixed
// steps that fit into the frame (each: FixedUpdate, then routines waiting for
// it); Update; due task delays and posted main-thread continuations; the
// routine phase; LateUpdate; routines waiting for the end of the frame; a
// pending quit; destruction of what was destroyed during the frame.
class Engine {
public:
    static constexpr double DefaultFrameSeconds = 1.0 / 60.0;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; throws NullReferenceException when there is none.
    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static Engine* TryCurrent() noexcept;

    // Load-time hooks run by Boot(), in registration order, on the main
    // thread, before the first frame. Teardown hooks run at the end of every
    // engine's destruction (process-wide static state is reset there).
    static void RegisterLoadHook(std::function<void()> hook);
    static void RegisterTeardownHook(std::function<void()> hook);
    void Boot();
    [[nodiscard]] bool IsBooted() const noexcept { return booted_; }

    // ---- frame loop -------------------------------------------------------
    // One frame that took `realSeconds` of real time.
    void RunFrame(double realSeconds = DefaultFrameSeconds);
    void RunFrames(int count, double realSeconds = DefaultFrameSeconds);
    // Runs frames until `condition` holds (checked before each frame) or
    // `maxFrames` frames have run; returns whether it held.
    bool RunFramesUntil(const std::function<bool()>& condition, int maxFrames,
                        double realSeconds = DefaultFrameSeconds);
    // Runs frames on the real clock at about `frameSeconds` each until
    // `keepRunning` returns false or the application has quit.
    void RunRealtime(const std::function<bool()>& keepRunning, double frameSeconds = DefaultFrameSeconds);
    [[nodiscard]] bool IsInFrame() const noexcept { return inFrame_; }

    // Sets the scaled clock (game time, frame time, fixed-step time) back to
    // 0, as a fresh engine starts, so that code timed by the game clock runs
    // as in a fresh engine. Pending scaled timers and routines waiting for
    // scaled seconds keep the time they had left; real and unscaled time,
    // frame and fixed-step counts run on. Between frames on the main thread
    // only: throws InvalidOperationException elsewhere.
    void RestartGameClock();

    [[nodiscard]] EngineClock& Clock() noexcept { return clock_; }
    [[nodiscard]] const EngineClock& Clock() const noexcept { return clock_; }
    [[nodiscard]] ApplicationInfo& App() noexcept { return app_; }

    // ---- threads ----------------------------------------------------------
    [[nodiscard]] bool IsMainThread() const noexcept { return std::this_thread::get_id() == mainThread_; }
    [[nodiscard]] std::thread::id MainThreadId() const noexcept { return mainThread_; }
    // The context task continuations started on the main thread resume on.
    [[nodiscard]] const std::shared_ptr<MainThreadSynchronizationContext>& MainContext() const noexcept {
        return mainContext_;
    }

    // ---- application ------------------------------------------------------
    // Focus and pause changes as the phone reports them: calls the hooks of
    // every active-and-enabled component and raises the events.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    // Quits at the end of the current frame, or at once between frames:
    // OnApplicationQuit on every component, then the quitting handlers. Frames
    // run afterwards do nothing.
    void Quit();
    [[nodiscard]] bool IsQuitting() const noexcept { return quitting_; }
    // Makes the next RunFrame throw `error` before it does anything else, so
    // that a failure found off the frame loop (a task nobody awaited) ends
    // the run the way a failure inside it would. Any thread; a second error
    // before that frame replaces nothing: the first one is thrown.
    void RaiseOnNextFrame(std::exception_ptr error);
    [[nodiscard]] bool HasQuit() const noexcept { return hasQuit_; }
    // True from the start of the engine's teardown: the scenes are going and
    // no new node can be made.
    [[nodiscard]] bool IsTearingDown() const noexcept { return tearingDown_; }
    [[nodiscard]] Subscription OnQuitting(std::function<void()> handler) {
        return quittingEvent_.Subscribe(std::move(handler));
    }
    [[nodiscard]] Subscription OnFocusChanged(std::function<void(bool)> handler) {
        return focusEvent_.Subscribe(std::move(handler));
    }
    [[nodiscard]] Subscription OnPauseChanged(std::function<void(bool)> handler) {
        return pauseEvent_.Subscribe(std::move(handler));
    }

    // ---- objects ----------------------------------------------------------
    GameObject* CreateGameObject(std::string name);
    template <class T, class... Args>
    requires std::is_base_of_v<Asset, T> T* CreateAsset(std::string name, Args&&... args) {
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = asset.get();
        asset->SetName(std::move(name));
        AdoptAsset(std::move(asset));
        return raw;
    }

    // Takes a loaded built-in resource (see Resources) into the engine.
    void AdoptResource(const std::string& name, std::unique_ptr<Asset> asset);

    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);

    // Components of type T on nodes active in the hierarchy (all nodes with
    // includeInactive), in creation order.
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (Component* c : components_) {
            if (c == nullptr || !c->IsAlive()) continue;
            if (!includeInactive && !c->GetGameObject()->ActiveInHierarchy()) continue;
            if (auto* typed = dynamic_cast<T*>(c)) result.push_back(typed);
        }
        return result;
    }
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Every loaded object of type T: components active or not, then assets.
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfTypeAll() const {
        std::vector<T*> result = FindObjectsOfType<T>(true);
        for (const auto& a : assets_) {
            if (!a->IsAlive()) continue;
            if (auto* typed = dynamic_cast<T*>(a.get())) result.push_back(typed);
        }
        return result;
    }

    // ---- scenes -----------------------------------------------------------
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    [[nodiscard]] static bool IsSceneRegistered(const std::string& name);
    // Loads a registered scene at once (Single first unloads every other scene
    // but the persistent one). Throws ArgumentException for an unknown name.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene at once; its nodes are destroyed. False when not loaded.
    bool UnloadScene(const std::string& name);
    // The asynchronous forms: the load or unload happens at the start of the
    // next frame (see SceneOperation). A load throws ArgumentException for an
    // unknown name at once; an unload throws ArgumentException when the scene
    // is not loaded at the time of the call. Two unloads of one scene both
    // complete; the second finds nothing left to unload.
    SceneOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    SceneOperation UnloadSceneAsync(const std::string& name);
    [[nodiscard]] std::size_t PendingSceneOperationCount() const noexcept { return sceneOperations_.size(); }
    // Whether an asynchronous unload of the scene is requested and not yet
    // carried out.
    [[nodiscard]] bool IsSceneUnloadPending(const std::string& name) const noexcept;
    [[nodiscard]] Scene* GetSceneByName(const std::string& name) const;
    [[nodiscard]] Scene* ActiveScene() const noexcept { return activeScene_; }
    void SetActiveScene(Scene* scene);
    [[nodiscard]] std::vector<Scene*> LoadedScenes() const;
    [[nodiscard]] Scene* PersistentScene() const noexcept { return persistentScene_.get(); }
    [[nodiscard]] Subscription OnSceneLoaded(std::function<void(Scene*, LoadSceneMode)> handler) {
        return sceneLoadedEvent_.Subscribe(std::move(handler));
    }
    [[nodiscard]] Subscription OnSceneUnloaded(std::function<void(Scene*)> handler) {
        return sceneUnloadedEvent_.Subscribe(std::move(handler));
    }

    // ---- routines ---------------------------------------------------------
    Coroutine StartCoroutine(Component& owner, Enumerator body);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines(const Component& owner);
    [[nodiscard]] std::size_t RunningCoroutineCount() const noexcept;

    // ---- timers (task delays) ---------------------------------------------
    // Calls `callback` on the main thread, in the frame phase after Update,
    // once the scaled (or real) clock has reached `seconds` from now. Safe
    // from any thread. Dropped unrun if the engine is destroyed first.
    void AddTimer(double seconds, bool realtime, MoveOnlyFunction<void()> callback);
    [[nodiscard]] std::size_t PendingTimerCount() const;

    // ---- services ---------------------------------------------------------
    [[nodiscard]] IRandomSource& RandomSource() noexcept;
    // Replaces the random source; null restores the engine's own. The caller
    // keeps the source alive while installed.
    void SetRandomSource(IRandomSource* source) noexcept;
    [[nodiscard]] PlayerPrefsStore& PlayerPrefs();
    [[nodiscard]] ResourceCache& Resources();

private:
    friend class GameObject;
    friend class Component;

    struct Timer {
        double due;
        bool realtime;
        std::uint64_t order;
        MoveOnlyFunction<void()> callback;
    };

    void AdoptAsset(std::unique_ptr<Asset> asset);
    void RegisterComponent(Component* component);
    void NodeActivationChanged(GameObject& node);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void EnableChanged(Component& component);
    void RecomputeActive(GameObject& node, bool parentActive);
    void DestroyNow(Object* object);
    void DestroyNode(GameObject& node, bool detach);
    void DestroyComponent(Component& component, bool detach);
    void DestroyScene(Scene& scene);
    void RunSceneOperations();
    std::unique_ptr<GameObject> DetachNode(GameObject& node);

    void RunPendingStarts();
    // The per-step and per-frame hooks, each with its list of the components
    // it may still run on (Component::hookIndex_ is indexed by these).
    enum HookKind : std::size_t { FixedUpdateHook = 0, UpdateHook = 1, LateUpdateHook = 2, HookKinds = 3 };
    // Runs one of the per-step or per-frame hooks on every running component
    // that has one of its own. A component found keeping the base hook leaves
    // that hook's list for good.
    void RunComponentHook(HookKind kind, void (Component::*hook)(), bool Component::*keepsBaseHook);
    template <class Hook>
    void ForEachEnabledComponent(Hook&& hook);
    void RunFixedSteps();
    void RunTimers();
    void StepCoroutines(CoroutineState::WaitKind phaseKind);
    bool IsWaitOver(const CoroutineState& state, bool endOfFramePhase, bool fixedPhase) const;
    void StepCoroutine(const std::shared_ptr<CoroutineState>& state);
    void ApplyYield(const std::shared_ptr<CoroutineState>& state);
    void StopCoroutinesOf(const Component& owner);
    void ProcessQuit();
    void ProcessDestroys();
    void CompactRegistries();
    void TearDown();

    static Engine* current_;

    std::thread::id mainThread_;
    EngineClock clock_;
    ApplicationInfo app_;
    bool booted_ = false;
    bool inFrame_ = false;
    bool inEndOfFramePhase_ = false;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool hasQuit_ = false;
    std::atomic<bool> tearingDown_{false};

    std::unique_ptr<Scene> persistentScene_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    struct PendingSceneOperation {
        bool load;
        std::string name;
        LoadSceneMode mode;
        std::int64_t requestFrame;
        std::shared_ptr<SceneOperation::State> state;
    };
    std::vector<PendingSceneOperation> sceneOperations_;  // in request order
    std::vector<std::unique_ptr<Asset>> assets_;
    std::vector<Component*> components_;  // creation order; null once destroyed, compacted each frame
    // Per hook: the started components of components_ not yet seen keeping
    // that hook as the base class has it, in creation order (a component
    // joins once it has started); null once destroyed or found keeping it,
    // compacted at the end of a frame that left holes. The few components
    // with hooks of their own are then all a frame visits.
    std::array<std::vector<Component*>, HookKinds> hookLists_;
    bool registryHoles_ = false;  // a null in components_ or a hook list
    std::vector<Component*> pendingStarts_;
    bool startsDue_ = false;  // a component not started yet was enabled since the last pass
    std::vector<Object*> pendingDestroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;  // destroyed objects, freed at the end of the frame
    std::vector<std::shared_ptr<CoroutineState>> coroutines_;

    mutable std::mutex timerMutex_;
    std::multimap<double, Timer> scaledTimers_;
    std::multimap<double, Timer> realtimeTimers_;
    std::uint64_t timerOrder_ = 0;

    std::shared_ptr<MainThreadSynchronizationContext> mainContext_;
    std::mutex raisedMutex_;
    std::exception_ptr raised_;  // thrown by the next RunFrame
    std::shared_ptr<SynchronizationContext> previousContext_;
    std::unique_ptr<IRandomSource> ownRandom_;
    IRandomSource* randomOverride_ = nullptr;
    std::unique_ptr<PlayerPrefsStore> playerPrefs_;
    std::unique_ptr<ResourceCache> resources_;

    EventSource<> quittingEvent_;
    EventSource<bool> focusEvent_;
    EventSource<bool> pauseEvent_;
    EventSource<Scene*, LoadSceneMode> sceneLoadedEvent_;
    EventSource<Scene*> sceneUnloadedEvent_;
};

}  // namespace Platform
