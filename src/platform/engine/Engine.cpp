/*
 * Runs the game on one main thread: RunFrame advances the clock, then goes through scene
 * operations, starts, fixed steps, updates, timers, routines, quitting and destruction in a fixed
 * order. Scenes, nodes and the asset list own the objects, while the passes read raw pointers from
 * flat lists. Destruction therefore has two stages: the hooks run and the object is marked dead
 * and moved to graveyard_, then CompactRegistries or TearDown frees it. Hooks may call back into
 * the engine, so loops work on batches, snapshots or indexes. Load hooks, teardown hooks and scene
 * builders sit in a registry that outlives any engine.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <utility>

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/tasks/SynchronizationContext.h"
#include "platform/util/Exceptions.h"

namespace Platform {

Engine* Engine::current_ = nullptr;

namespace {

// Clock comparisons allow for the rounding of summed frame steps (ten steps
// of 0.1 s add up to slightly less than 1 s) and of float wait lengths.
constexpr double ClockEpsilon = 1e-6;

struct StaticRegistry {
    std::mutex mutex;
    std::vector<std::function<void()>> loadHooks;
    std::vector<std::function<void()>> teardownHooks;
    std::map<std::string, SceneBuilder> scenes;
};

// A function-local static is built on first use, so static initialisers in other source files can
// register hooks and scenes whatever order they run in.
StaticRegistry& Registry() {
    static StaticRegistry registry;
    return registry;
}

// Runs f and logs whatever it throws. The caller goes on as after a success, so state that must
// hold after a failing hook has to be set before the call.
template <class F>
void SafeCall(F&& f) {
    try {
        f();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

std::string DefaultDataPath() {
    if (const char* home = std::getenv("HOME")) return std::string(home) + "/.local/share/corva";
    return "corva-data";
}

}  // namespace

// ---- construction and teardown ---------------------------------------------

Engine::Engine() {
    // Thrown before current_ is touched. A constructor that throws runs no destructor, so the
    // engine already running stays current.
    if (current_ != nullptr) throw InvalidOperationException("An engine already exists.");
    current_ = this;
    mainThread_ = std::this_thread::get_id();
    mainContext_ = std::make_shared<MainThreadSynchronizationContext>(mainThread_);
    previousContext_ = SynchronizationContext::Current();
    SynchronizationContext::SetCurrent(mainContext_);
    ownRandom_ = std::make_unique<XorShiftRandom>(0);
    resources_ = std::make_unique<ResourceCache>();
    app_.persistentDataPath = DefaultDataPath();
    persistentScene_.reset(new Scene("DontDestroyOnLoad"));
    // Starting with an empty active scene lets nodes be created before the first LoadScene.
    scenes_.emplace_back(new Scene("Untitled"));
    activeScene_ = scenes_.back().get();
}

Engine::~Engine() {
    // current_ is still set here, so OnDisable and OnDestroy hooks can reach the engine. The
    // registered teardown hooks below run after it is cleared and cannot.
    TearDown();
    current_ = nullptr;
    SynchronizationContext::SetCurrent(previousContext_);
    std::vector<std::function<void()>> hooks;
    {
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        // The hooks are copied and run without the lock, since one that registers another hook
        // would otherwise lock the same mutex twice.
        hooks = registry.teardownHooks;
    }
    for (auto& hook : hooks) SafeCall(hook);
}

void Engine::TearDown() {
    tearingDown_ = true;
    // Waits held by the engine go first: dropping them destroys the coroutine
    // frames that awaited them while every object is still there.
    {
        // Both maps are destroyed at the end of the outer block, after the lock is released, so a
        // destructor that adds a timer does not meet a mutex this thread already holds.
        std::multimap<double, Timer> scaled;
        std::multimap<double, Timer> real;
        {
            std::lock_guard lock(timerMutex_);
            scaled.swap(scaledTimers_);
            real.swap(realtimeTimers_);
        }
    }
    mainContext_->Close();
    coroutines_.clear();

    while (!scenes_.empty()) DestroyScene(*scenes_.front());
    DestroyScene(*persistentScene_);
    for (std::size_t i = 0; i < assets_.size(); ++i) {
        if (assets_[i] && assets_[i]->IsAlive()) DestroyNow(assets_[i].get());
    }
    // Hooks run by the steps above may have queued further objects with Destroy.
    ProcessDestroys();
    // An OnDisable or OnDestroy hook can still start a routine while its node counts as active, so
    // the list is emptied a second time, before the owners are freed.
    coroutines_.clear();
    // Saved after the destroy hooks, so that preferences they set are written too.
    if (playerPrefs_) playerPrefs_->Save();
    // A destructor may bury further objects. Each round moves the list out first, so that nothing
    // is appended to a vector while it is being cleared.
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
    components_.clear();
    for (auto& list : hookLists_) list.clear();
    pendingStarts_.clear();
    assets_.clear();
    scenes_.clear();
    persistentScene_.reset();
}

Engine& Engine::Current() {
    if (current_ == nullptr) throw NullReferenceException("No engine is running.");
    return *current_;
}

Engine* Engine::TryCurrent() noexcept { return current_; }

void Engine::RegisterLoadHook(std::function<void()> hook) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.loadHooks.push_back(std::move(hook));
}

void Engine::RegisterTeardownHook(std::function<void()> hook) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.teardownHooks.push_back(std::move(hook));
}

// Runs the load hooks once per engine. They are copied beforehand, so a hook registered during or
// after this call first runs with the next engine's Boot.
void Engine::Boot() {
    if (booted_) return;
    booted_ = true;
    std::vector<std::function<void()>> hooks;
    {
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        hooks = registry.loadHooks;
    }
    for (auto& hook : hooks) SafeCall(hook);
}

// ---- frame loop ----------------------------------------------------------------

void Engine::RunFrame(double realSeconds) {
    if (hasQuit_) return;
    if (!IsMainThread()) throw InvalidOperationException("Frames run on the main thread only.");
    if (inFrame_) throw InvalidOperationException("RunFrame cannot be called from inside a frame.");
    std::exception_ptr raised;
    {
        std::lock_guard lock(raisedMutex_);
        // The stored error is taken out and thrown before the clock moves or inFrame_ is set. The
        // frame that reports it does no work, and the next call runs normally.
        raised = std::exchange(raised_, nullptr);
    }
    if (raised) std::rethrow_exception(raised);
    inFrame_ = true;

    double unscaled = std::max(realSeconds, 0.0);
    clock_.realtime.store(clock_.realtime.load() + unscaled);
    clock_.unscaledTime.store(clock_.unscaledTime.load() + unscaled);
    clock_.unscaledDeltaTime = static_cast<float>(unscaled);
    // The cap applies before the scale. With maximumDeltaTime 0.25 and timeScale 2, a frame of 1 s
    // adds min(1, 0.25) * 2 = 0.5 s of game time, while the unscaled clocks advance by the full 1
    // s.
    double scaled = std::min(unscaled, static_cast<double>(clock_.maximumDeltaTime)) * clock_.timeScale;
    clock_.frameTime += scaled;
    clock_.frameDeltaTime = static_cast<float>(scaled);
    clock_.time.store(clock_.frameTime);
    clock_.deltaTime = clock_.frameDeltaTime;
    ++clock_.frameCount;

    // Scenes are loaded first so that their components get Start, and then Update, in this same
    // frame.
    RunSceneOperations();
    RunPendingStarts();
    RunFixedSteps();
    // Fixed steps may have enabled new components, which must have started before the Update pass.
    RunPendingStarts();
    RunComponentHook(UpdateHook, &Component::Update, &Component::keepsUpdate_);
    RunTimers();
    mainContext_->Drain();
    StepCoroutines(CoroutineState::WaitKind::NextFrame);
    RunComponentHook(LateUpdateHook, &Component::LateUpdate, &Component::keepsLateUpdate_);
    // Tells ApplyYield that a routine waiting for the end of frame again means the next frame's,
    // not the one in progress.
    inEndOfFramePhase_ = true;
    StepCoroutines(CoroutineState::WaitKind::EndOfFrame);
    inEndOfFramePhase_ = false;
    // Quitting comes before the queued destroys, so enabled components due to be destroyed this
    // frame still receive OnApplicationQuit.
    if (quitRequested_) ProcessQuit();
    // Must come before CompactRegistries: the queue holds raw pointers, and compaction frees the
    // memory of objects that are already dead.
    ProcessDestroys();
    CompactRegistries();
    inFrame_ = false;
}

// Keeps the first error until a frame throws it; others arriving meanwhile are dropped. The mutex
// lets other threads report one.
void Engine::RaiseOnNextFrame(std::exception_ptr error) {
    if (!error) return;
    std::lock_guard lock(raisedMutex_);
    if (!raised_) raised_ = std::move(error);
}

void Engine::RunFrames(int count, double realSeconds) {
    for (int i = 0; i < count && !hasQuit_; ++i) RunFrame(realSeconds);
}

// The condition is checked before each frame and once more after the last, so maxFrames 0 checks
// it without running a frame. After a quit the result is still true if the condition holds.
bool Engine::RunFramesUntil(const std::function<bool()>& condition, int maxFrames, double realSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        if (hasQuit_) return false;
        RunFrame(realSeconds);
    }
    return condition();
}

void Engine::RunRealtime(const std::function<bool()>& keepRunning, double frameSeconds) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!hasQuit_ && keepRunning()) {
        auto frameEnd =
            last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
        std::this_thread::sleep_until(frameEnd);
        auto now = Clock::now();
        // The time passed on is measured from one wake-up to the next, so a late wake-up is not
        // lost. With frameSeconds 0.010 and a wake-up after 0.013 s, the frame gets 0.013 and the
        // next one is due at 0.023.
        RunFrame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

// Calls Start on the enabled components waiting for it, repeating while those calls enable more,
// then merges the started ones into the hook lists. It must run between passes, because it
// replaces the vectors that RunComponentHook iterates.
void Engine::RunPendingStarts() {
    // Components waiting in the list for their OnEnable can start only once
    // one has been enabled since the last pass: until then a pass is skipped.
    std::vector<Component*> started;
    while (startsDue_ && !pendingStarts_.empty()) {
        startsDue_ = false;
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        std::vector<Component*> deferred;
        bool startedAny = false;
        for (Component* c : batch) {
            if (!c->IsAlive() || c->started_) continue;
            if (!c->enabledState_) {
                // Disabled before it could start. It stays queued with pendingStart_ set, so
                // enabling it again does not queue it twice.
                deferred.push_back(c);
                continue;
            }
            c->pendingStart_ = false;
            // Set before the call, so a Start that throws is not tried again and the component
            // still gets its updates.
            c->started_ = true;
            startedAny = true;
            started.push_back(c);
            SafeCall([c] { c->Start(); });
        }
        pendingStarts_.insert(pendingStarts_.end(), deferred.begin(), deferred.end());
        if (!startedAny) break;
    }
    if (started.empty()) return;
    // The components started join the hook lists in creation order, the
    // order the passes take them in: registryIndex_ follows it (compacting
    // components_ keeps the order). No pass runs meanwhile.
    const auto created = [](const Component* a, const Component* b) {
        return a->registryIndex_ < b->registryIndex_;
    };
    // A component destroyed by a Start call has already been through DestroyComponent, so nothing
    // would take it out of the lists again. Its memory is still readable here, because the
    // graveyard is emptied later.
    std::erase_if(started, [](const Component* c) { return !c->IsAlive(); });
    std::sort(started.begin(), started.end(), created);
    for (std::size_t kind = 0; kind < HookKinds; ++kind) {
        std::vector<Component*>& list = hookLists_[kind];
        std::erase(list, nullptr);
        std::vector<Component*> joined;
        joined.reserve(list.size() + started.size());
        std::merge(list.begin(), list.end(), started.begin(), started.end(), std::back_inserter(joined),
                   created);
        list.swap(joined);
        // Removing holes and merging moves existing entries too, so every index is rewritten;
        // DestroyComponent relies on them to find its entry.
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[kind] = i;
    }
}

void Engine::RunComponentHook(HookKind kind, void (Component::*hook)(), bool Component::*keepsBaseHook) {
    // Every component in the list has started: components join it in
    // RunPendingStarts, between passes, so a hook only leaves holes in it.
    std::vector<Component*>& list = hookLists_[kind];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Null marks a component that was destroyed or that does not override this hook. Disabled
        // ones keep their place and are passed over.
        if (c == nullptr || !c->enabledState_) continue;
        SafeCall([&] { (c->*hook)(); });
        // A component destroyed by its own hook is already out of the list
        // (its memory lasts until the end of the frame).
        if (list[i] == c && c->*keepsBaseHook) {
            // Leaves a hole instead of erasing, so the loop position and the other components'
            // stored indexes stay right until CompactRegistries.
            list[i] = nullptr;
            registryHoles_ = true;
        }
    }
}

void Engine::RunFixedSteps() {
    for (;;) {
        double step = clock_.fixedDeltaTime;
        if (clock_.fixedTime + step > clock_.frameTime + ClockEpsilon) break;
        // The previous step may have enabled components, and they must start before their first
        // FixedUpdate.
        RunPendingStarts();
        clock_.fixedTime += step;
        ++clock_.fixedStepCount;
        clock_.inFixedTimeStep = true;
        // During a step the public clock shows fixed time, so delays that hooks start here count
        // from the step. The frame's values are put back after the loop.
        clock_.time.store(clock_.fixedTime);
        clock_.deltaTime = static_cast<float>(step);
        RunComponentHook(FixedUpdateHook, &Component::FixedUpdate, &Component::keepsFixedUpdate_);
        StepCoroutines(CoroutineState::WaitKind::FixedUpdate);
        clock_.inFixedTimeStep = false;
    }
    clock_.time.store(clock_.frameTime);
    clock_.deltaTime = clock_.frameDeltaTime;
}

// Sets game time back to zero without changing how long anything still has to wait. With 10 s
// elapsed, a timer due at 12.5 becomes due at 2.5. Realtime waits, the frame count and the fixed
// step count are left as they are.
void Engine::RestartGameClock() {
    if (!IsMainThread())
        throw InvalidOperationException("The game clock is restarted on the main thread only.");
    if (inFrame_) throw InvalidOperationException("The game clock cannot be restarted inside a frame.");
    const double elapsed = clock_.frameTime;
    {
        std::lock_guard lock(timerMutex_);
        // The due time is the map key and cannot be changed in place, so the timers are moved into
        // a new map.
        std::multimap<double, Timer> shifted;
        for (auto& [due, timer] : scaledTimers_) {
            timer.due = due - elapsed;
            shifted.emplace(timer.due, std::move(timer));
        }
        scaledTimers_.swap(shifted);
    }
    for (const auto& state : coroutines_) {
        if (state->wait == CoroutineState::WaitKind::Seconds) state->resumeAt -= elapsed;
    }
    clock_.frameTime = 0;
    clock_.fixedTime = 0;
    clock_.time.store(0);
}

// ---- timers --------------------------------------------------------------------

void Engine::AddTimer(double seconds, bool realtime, MoveOnlyFunction<void()> callback) {
    std::lock_guard lock(timerMutex_);
    // The clock values are atomic and the maps are locked, so a timer can be added from another
    // thread. Inside a fixed step the scaled clock reads fixed time.
    double now = realtime ? clock_.realtime.load() : clock_.time.load();
    auto& timers = realtime ? realtimeTimers_ : scaledTimers_;
    double due = now + seconds;
    timers.emplace(due, Timer{due, realtime, ++timerOrder_, std::move(callback)});
}

std::size_t Engine::PendingTimerCount() const {
    std::lock_guard lock(timerMutex_);
    return scaledTimers_.size() + realtimeTimers_.size();
}

// Runs the timers that are due, scaled and realtime together. They are taken out under the lock
// and called without it, so a callback can add timers; those wait for a later frame even with a
// delay of 0.
void Engine::RunTimers() {
    std::vector<Timer> due;
    {
        std::lock_guard lock(timerMutex_);
        auto take = [&](std::multimap<double, Timer>& timers, double now) {
            auto end = timers.upper_bound(now + ClockEpsilon);
            for (auto it = timers.begin(); it != end; ++it) due.push_back(std::move(it->second));
            timers.erase(timers.begin(), end);
        };
        take(scaledTimers_, clock_.frameTime);
        take(realtimeTimers_, clock_.realtime.load());
    }
    // Timers due in the same frame run in the order they were added, not by due time. If A is
    // added first and due at 0.09 and B is due at 0.05, a frame reaching 0.10 runs A, then B.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.order < b.order; });
    for (auto& timer : due) SafeCall([&] { timer.callback(); });
}

// ---- application ---------------------------------------------------------------

template <class Hook>
void Engine::ForEachEnabledComponent(Hook&& hook) {
    // The count is taken once, so components registered by a hook are not visited in this pass.
    // Access is by index because registering one may reallocate the vector.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c == nullptr || !c->enabledState_) continue;
        SafeCall([&] { hook(*c); });
    }
}

void Engine::SetApplicationFocus(bool hasFocus) {
    app_.isFocused = hasFocus;
    ForEachEnabledComponent([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
    SafeCall([&] { focusEvent_.Raise(hasFocus); });
}

void Engine::SetApplicationPause(bool paused) {
    app_.isPaused = paused;
    ForEachEnabledComponent([paused](Component& c) { c.OnApplicationPause(paused); });
    SafeCall([&] { pauseEvent_.Raise(paused); });
}

// Inside a frame the request waits for the end-of-frame step, so the passes under way finish
// first.
void Engine::Quit() {
    if (quitting_) return;
    if (inFrame_) {
        quitRequested_ = true;
    } else {
        ProcessQuit();
    }
}

void Engine::ProcessQuit() {
    quitRequested_ = false;
    if (quitting_) return;
    // Set before the hooks, so a hook that calls Quit again does nothing. hasQuit_ follows last:
    // it makes RunFrame return at once, and the preferences are saved by then.
    quitting_ = true;
    ForEachEnabledComponent([](Component& c) { c.OnApplicationQuit(); });
    SafeCall([&] { quittingEvent_.Raise(); });
    if (playerPrefs_) playerPrefs_->Save();
    hasQuit_ = true;
}

// ---- objects -------------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name) {
    if (!IsMainThread())
        throw InvalidOperationException("Scene nodes can only be created on the main thread.");
    std::unique_ptr<GameObject> node(new GameObject(std::move(name)));
    // Nodes made by a scene builder go into the scene being built, even when an additive load
    // leaves another scene active.
    Scene* scene = buildingScene_ != nullptr ? buildingScene_ : activeScene_;
    if (tearingDown_ || scene == nullptr) {
        throw InvalidOperationException("Scene nodes cannot be made while the engine is shutting down.");
    }
    node->scene_ = scene;
    GameObject* raw = node.get();
    scene->roots_.push_back(std::move(node));
    return raw;
}

// The asset joins the list before its hooks run, so the engine owns it if Awake throws. An Awake
// that destroys the asset skips OnEnable; raw stays readable because the asset then lies in the
// graveyard.
void Engine::AdoptAsset(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    assets_.push_back(std::move(asset));
    SafeCall([raw] { raw->Awake(); });
    if (raw->IsAlive()) SafeCall([raw] { raw->OnEnable(); });
}

void Engine::AdoptResource(const std::string& name, std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    // Stored and named before AdoptAsset, so Awake already sees both. An asset that has a name
    // keeps it and is stored under the resource name.
    resources_->Store(name, raw);
    if (raw->Name().empty()) raw->SetName(name);
    AdoptAsset(std::move(asset));
}

// A component joins the hook lists once it has started (RunPendingStarts):
// until then every pass would only skip it, and the components of windows
// and objects never shown would be read on every pass of every frame.
// hookIndex_ is past the end of every list until then.
void Engine::RegisterComponent(Component* component) {
    component->registryIndex_ = components_.size();
    components_.push_back(component);
    for (std::size_t kind = 0; kind < HookKinds; ++kind) component->hookIndex_[kind] = SIZE_MAX;
}

// Brings a component to the enabled state, with Awake on the first call. Safe to repeat: awakened_
// and enabledState_ are set before their hooks, so a hook that leads back here does not run twice.
void Engine::ActivateComponent(Component& c) {
    if (!c.awakened_) {
        c.awakened_ = true;
        SafeCall([&c] { c.Awake(); });
    }
    // Checked after Awake, because Awake may have destroyed or disabled the component or
    // deactivated its node. A disabled component on an active node thus gets Awake but not
    // OnEnable.
    if (!c.IsAlive() || c.IsDestroyRequested() || !c.enabled_ || c.enabledState_) return;
    if (c.gameObject_ == nullptr || !c.gameObject_->activeInHierarchy_) return;
    c.enabledState_ = true;
    if (!c.started_) startsDue_ = true;
    SafeCall([&c] { c.OnEnable(); });
    // Queued even when OnEnable has just disabled the component again; RunPendingStarts then holds
    // it back until it is enabled.
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStarts_.push_back(&c);
    }
}

void Engine::DeactivateComponent(Component& c) {
    if (!c.enabledState_) return;
    // Cleared before the hook, so an OnDisable that disables the component again does not recurse.
    c.enabledState_ = false;
    SafeCall([&c] { c.OnDisable(); });
}

void Engine::EnableChanged(Component& c) {
    if (c.enabled_) {
        // On an inactive node only the flag changes; RecomputeActive activates the component when
        // the node becomes active.
        if (c.gameObject_ != nullptr && c.gameObject_->activeInHierarchy_) ActivateComponent(c);
    } else {
        DeactivateComponent(c);
    }
}

// Carries an activity change down the tree. A node whose effective state stays the same ends the
// walk, as its descendants depend on nothing else above them: switching activeSelf_ under an
// inactive parent runs no hooks.
void Engine::RecomputeActive(GameObject& node, bool parentActive) {
    bool active = parentActive && node.activeSelf_;
    if (active == node.activeInHierarchy_) return;
    node.activeInHierarchy_ = active;
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (!c.IsAlive()) continue;
        if (active) {
            ActivateComponent(c);
        } else {
            // Routines stop before OnDisable runs. That hook cannot start new ones on this node,
            // because it already counts as inactive.
            StopCoroutinesOf(c);
            DeactivateComponent(c);
        }
    }
    // A child may move elsewhere from inside a hook (a singleton moving under
    // its persistent root): walk a snapshot and skip those no longer ours.
    std::vector<GameObject*> children;
    children.reserve(node.children_.size());
    for (auto& child : node.children_) children.push_back(child.get());
    for (GameObject* child : children) {
        // Reads the node's present state instead of the local value, since a hook above may have
        // switched the node again.
        if (child->parent_ == &node && child->IsAlive()) RecomputeActive(*child, node.activeInHierarchy_);
    }
}

// Marks the object and leaves it fully alive until the frame's ProcessDestroys. Null, dead and
// already queued objects are ignored.
void Engine::Destroy(Object* object) {
    if (object == nullptr || !object->IsAlive() || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    pendingDestroys_.push_back(object);
}

// Runs the destroy hooks before returning, but the memory still lasts until the graveyard is
// emptied. An object that was also queued is skipped later by the check in DestroyNow.
void Engine::DestroyImmediate(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    object->destroyRequested_ = true;
    DestroyNow(object);
}

void Engine::DestroyNow(Object* object) {
    if (!object->IsAlive()) return;
    if (auto* node = dynamic_cast<GameObject*>(object)) {
        DestroyNode(*node, true);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponent(*component, true);
    } else if (auto* scene = dynamic_cast<Scene*>(object)) {
        UnloadScene(scene->Name());
    } else if (auto* asset = dynamic_cast<Asset*>(object)) {
        SafeCall([asset] { asset->OnDisable(); });
        SafeCall([asset] { asset->OnDestroy(); });
        asset->MarkDestroyed();
        auto it =
            std::find_if(assets_.begin(), assets_.end(), [asset](const auto& a) { return a.get() == asset; });
        if (it != assets_.end()) {
            graveyard_.push_back(std::move(*it));
            assets_.erase(it);
        }
    }
}

// Stops routines, then runs OnDisable and OnDestroy, then takes the component out of the lists.
// Pass detach as false when the whole node is going: the node keeps its components, so the vector
// DestroyNode is walking does not change.
void Engine::DestroyComponent(Component& c, bool detach) {
    if (!c.IsAlive()) return;
    StopCoroutinesOf(c);
    DeactivateComponent(c);
    if (c.awakened_) SafeCall([&c] { c.OnDestroy(); });
    c.MarkDestroyed();
    if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c) {
        // A hole, not an erase, because a pass further up the call stack may be iterating this
        // list.
        components_[c.registryIndex_] = nullptr;
        registryHoles_ = true;
    }
    for (std::size_t kind = 0; kind < HookKinds; ++kind) {
        std::vector<Component*>& list = hookLists_[kind];
        // The stored index may be SIZE_MAX for a component that has not started, or out of date
        // for one RunComponentHook dropped, so the entry is compared before it is cleared.
        if (c.hookIndex_[kind] < list.size() && list[c.hookIndex_[kind]] == &c) {
            list[c.hookIndex_[kind]] = nullptr;
            registryHoles_ = true;
        }
    }
    if (!detach || c.gameObject_ == nullptr) return;
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        graveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

// Destroys components, then children, then the node, so hooks still find their node alive. Only
// the top node is detached; its descendants stay attached and reach the graveyard with it.
void Engine::DestroyNode(GameObject& node, bool detach) {
    if (!node.IsAlive()) return;
    for (std::size_t i = 0; i < node.components_.size(); ++i) DestroyComponent(*node.components_[i], false);
    for (std::size_t i = 0; i < node.children_.size(); ++i) DestroyNode(*node.children_[i], false);
    node.MarkDestroyed();
    if (detach) graveyard_.push_back(DetachNode(node));
}

// Hands ownership to the caller, who must store the result: letting it go frees the node and its
// subtree at once.
std::unique_ptr<GameObject> Engine::DetachNode(GameObject& node) {
    auto& list = node.parent_ != nullptr ? node.parent_->children_ : node.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&node](const auto& p) { return p.get() == &node; });
    if (it == list.end()) throw InvalidOperationException("Scene node is not attached to its owner.");
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Engine::DontDestroyOnLoad(Object* object) {
    GameObject* node = dynamic_cast<GameObject*>(object);
    if (node == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) node = component->GetGameObject();
    }
    if (node == nullptr || !node->IsAlive()) return;
    // Persistence belongs to a whole tree, so passing a child or one of its components moves
    // everything under its root.
    GameObject* root = node->Root();
    if (root->scene_ == persistentScene_.get()) return;
    std::unique_ptr<GameObject> owned = DetachNode(*root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* n = stack.back();
        stack.pop_back();
        // Each node stores its own scene pointer, so the whole subtree is updated, not just the
        // root.
        n->scene_ = persistentScene_.get();
        for (auto& child : n->children_) stack.push_back(child.get());
    }
    persistentScene_->roots_.push_back(std::move(owned));
}

// Hooks may queue more objects, so batches are taken until none is left. A child queued along with
// its parent is dead when its turn comes and is skipped; its memory is still there because nothing
// is freed before CompactRegistries.
void Engine::ProcessDestroys() {
    while (!pendingDestroys_.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroys_);
        for (Object* object : batch) DestroyNow(object);
    }
}

// Closes the holes left during the frame and then frees dead objects. It must not run while a pass
// is iterating, since it moves entries and ends the life of pointers held there.
void Engine::CompactRegistries() {
    if (registryHoles_) {
        registryHoles_ = false;
        // Shifts live entries down in order and rewrites their indexes: A, null, B becomes A at 0
        // and B at 1.
        const auto compact = [](std::vector<Component*>& list, auto indexOf) {
            std::size_t write = 0;
            for (Component* c : list) {
                if (c == nullptr) continue;
                indexOf(*c) = write;
                list[write++] = c;
            }
            list.resize(write);
        };
        compact(components_, [](Component& c) -> std::size_t& { return c.registryIndex_; });
        for (std::size_t kind = 0; kind < HookKinds; ++kind) {
            compact(hookLists_[kind], [kind](Component& c) -> std::size_t& { return c.hookIndex_[kind]; });
        }
    }
    // Must come before the graveyard is emptied, because it reads the dead components.
    std::erase_if(pendingStarts_, [](Component* c) { return !c->IsAlive(); });
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

// ---- scenes --------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.scenes[name] = std::move(builder);
}

bool Engine::IsSceneRegistered(const std::string& name) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    return registry.scenes.count(name) != 0;
}

// The name is looked up before anything is destroyed, so an unknown one leaves the loaded scenes
// alone. The builder is copied and run without the lock, so it can register scenes itself.
Scene* Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneBuilder builder;
    {
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.scenes.find(name);
        if (it == registry.scenes.end()) {
            throw ArgumentException("Scene '" + name +
                                    "' couldn't be loaded because it has not been registered.");
        }
        builder = it->second;
    }
    if (mode == LoadSceneMode::Single) {
        // With no active scene set, DestroyScene neither picks a replacement nor makes an empty
        // scene for each one that goes.
        activeScene_ = nullptr;  // the new scene takes its place
        // LoadedScenes returns a copy, so DestroyScene can change scenes_ during the loop. The
        // persistent scene is not in that list and survives.
        for (Scene* old : LoadedScenes()) DestroyScene(*old);
    }
    scenes_.emplace_back(new Scene(name));
    Scene* scene = scenes_.back().get();
    if (mode == LoadSceneMode::Single || activeScene_ == nullptr) activeScene_ = scene;
    // The previous value is put back afterwards, so a builder that loads another scene goes on
    // adding nodes to its own.
    Scene* previous = std::exchange(buildingScene_, scene);
    // A builder that throws is logged; the scene stays loaded with what it has made so far, and
    // the loaded event is still raised.
    SafeCall([&] { builder(*scene); });
    buildingScene_ = previous;
    SafeCall([&] { sceneLoadedEvent_.Raise(scene, mode); });
    return scene;
}

SceneOperation Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // Checked at the request so that the caller gets the error; a failure inside the later load is
    // just logged.
    if (!IsSceneRegistered(name)) {
        throw ArgumentException("Scene '" + name +
                                "' couldn't be loaded because it has not been registered.");
    }
    auto state = std::make_shared<SceneOperation::State>();
    sceneOperations_.push_back({true, name, mode, clock_.frameCount, state});
    return SceneOperation(std::move(state));
}

SceneOperation Engine::UnloadSceneAsync(const std::string& name) {
    if (GetSceneByName(name) == nullptr) throw ArgumentException("Scene to unload is invalid");
    auto state = std::make_shared<SceneOperation::State>();
    sceneOperations_.push_back({false, name, LoadSceneMode::Single, clock_.frameCount, state});
    return SceneOperation(std::move(state));
}

// An operation leaves the list when its pass begins, so it no longer counts as pending while it
// runs.
bool Engine::IsSceneUnloadPending(const std::string& name) const noexcept {
    return std::any_of(sceneOperations_.begin(), sceneOperations_.end(),
                       [&name](const PendingSceneOperation& op) { return !op.load && op.name == name; });
}

void Engine::RunSceneOperations() {
    // Operations requested during this pass wait for the next frame.
    std::vector<PendingSceneOperation> due;
    for (auto it = sceneOperations_.begin(); it != sceneOperations_.end();) {
        // A request made in frame 7, or between frames 7 and 8, carries 7 and runs at the start of
        // frame 8.
        if (it->requestFrame < clock_.frameCount) {
            due.push_back(std::move(*it));
            it = sceneOperations_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& operation : due) {
        if (operation.load) {
            SafeCall([&] { LoadScene(operation.name, operation.mode); });
        } else {
            UnloadScene(operation.name);
        }
        // Set after a failed load or an unload that found no scene as well, so code waiting on the
        // operation is not held forever.
        operation.state->done = true;
    }
}

bool Engine::UnloadScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr) return false;
    DestroyScene(*scene);
    return true;
}

void Engine::DestroyScene(Scene& scene) {
    // The size is read on each round, so roots that destroy hooks add to this scene are destroyed
    // too.
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) DestroyNode(*scene.roots_[i], false);
    // The persistent scene gives up its nodes but stays as an object; TearDown releases it last.
    if (&scene == persistentScene_.get()) {
        for (auto& root : scene.roots_) graveyard_.push_back(std::move(root));
        scene.roots_.clear();
        return;
    }
    // Cleared before the event, so handlers no longer find the scene by name or among the loaded
    // ones.
    bool wasLoaded = std::exchange(scene.loaded_, false);
    if (wasLoaded) SafeCall([&] { sceneUnloadedEvent_.Raise(&scene); });
    scene.MarkDestroyed();
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&scene](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        graveyard_.push_back(std::move(*it));
        scenes_.erase(it);
    }
    // Losing the active scene promotes the earliest loaded one left, or makes an empty one, so
    // that new nodes have somewhere to go.
    if (activeScene_ == &scene) {
        activeScene_ = nullptr;
        for (auto& s : scenes_) {
            if (s->loaded_) {
                activeScene_ = s.get();
                break;
            }
        }
        // No replacement during teardown, where the loop that destroys scenes until none are left
        // would not end.
        if (activeScene_ == nullptr && !tearingDown_) {
            scenes_.emplace_back(new Scene("Untitled"));
            activeScene_ = scenes_.back().get();
        }
    }
}

Scene* Engine::GetSceneByName(const std::string& name) const {
    for (const auto& scene : scenes_) {
        if (scene->loaded_ && scene->Name() == name) return scene.get();
    }
    return nullptr;
}

// Null, an unloaded scene and the persistent scene are ignored without an error.
void Engine::SetActiveScene(Scene* scene) {
    if (scene != nullptr && scene->loaded_ && scene != persistentScene_.get()) activeScene_ = scene;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> result;
    for (const auto& scene : scenes_) {
        if (scene->loaded_) result.push_back(scene.get());
    }
    return result;
}

// ---- routines ------------------------------------------------------------------

Coroutine Engine::StartCoroutine(Component& owner, Enumerator body) {
    if (!owner.IsAlive() || owner.GetGameObject() == nullptr || !owner.GetGameObject()->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.Name() +
                   "' is inactive!");
        return {};
    }
    auto state = std::make_shared<CoroutineState>();
    state->owner = Handle<Component>(&owner);
    state->ownerId = owner.InstanceId();
    state->body = std::move(body);
    // Listed before its first step, so StopAllCoroutines called from the body reaches it. A body
    // that ends in that step gives back a handle that is already done.
    coroutines_.push_back(state);
    StepCoroutine(state);
    return Coroutine(state);
}

// Only marks the routine, so a body can stop itself while it runs. The list drops it at the end of
// the next StepCoroutines pass, and a routine waiting for it then continues.
void Engine::StopCoroutine(const Coroutine& coroutine) {
    if (coroutine.State()) coroutine.State()->done = true;
}

void Engine::StopAllCoroutines(const Component& owner) { StopCoroutinesOf(owner); }

void Engine::StopCoroutinesOf(const Component& owner) {
    for (auto& state : coroutines_) {
        if (state->ownerId == owner.InstanceId()) state->done = true;
    }
}

std::size_t Engine::RunningCoroutineCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(coroutines_.begin(), coroutines_.end(), [](const auto& s) { return !s->done; }));
}

// Decides whether a routine may go on in the given phase. End-of-frame and fixed-step waits are
// answered only in their own phases; all other kinds are polled in the pass after Update.
bool Engine::IsWaitOver(const CoroutineState& state, bool endOfFramePhase, bool fixedPhase) const {
    using Kind = CoroutineState::WaitKind;
    if (endOfFramePhase) return state.wait == Kind::EndOfFrame && clock_.frameCount >= state.targetCount;
    if (fixedPhase) return state.wait == Kind::FixedUpdate && clock_.fixedStepCount >= state.targetCount;
    // Keeps a routine from resuming in the frame it yielded in: one that yields in frame 5 goes on
    // in frame 6 at the earliest, even after a wait of 0 seconds.
    bool laterFrame = clock_.frameCount > state.yieldFrame;
    switch (state.wait) {
        case Kind::NextFrame:
            return laterFrame;
        case Kind::Seconds:
            return laterFrame && clock_.frameTime + ClockEpsilon >= state.resumeAt;
        case Kind::Realtime:
            return laterFrame && clock_.realtime.load() + ClockEpsilon >= state.resumeAt;
        case Kind::Child:
            return state.child == nullptr || state.child->done;
        case Kind::Custom: {
            if (!laterFrame) return false;
            try {
                return !state.custom->KeepWaiting();
            } catch (...) {
                Log::Exception(std::current_exception());
                // A failing condition counts as over, so the routine goes on instead of logging
                // the same error every frame.
                return true;
            }
        }
        case Kind::EndOfFrame:
        case Kind::FixedUpdate:
            return false;
    }
    return false;
}

void Engine::StepCoroutines(CoroutineState::WaitKind phaseKind) {
    bool endOfFrame = phaseKind == CoroutineState::WaitKind::EndOfFrame;
    bool fixed = phaseKind == CoroutineState::WaitKind::FixedUpdate;
    // Routines started during this pass have already had their first step, so they are left out
    // until a later one.
    const std::size_t count = coroutines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, because a body that starts a routine may reallocate coroutines_
        // during the step.
        std::shared_ptr<CoroutineState> state = coroutines_[i];
        if (state->done || !IsWaitOver(*state, endOfFrame, fixed)) continue;
        StepCoroutine(state);
    }
    std::erase_if(coroutines_, [](const auto& s) { return s->done; });
}

void Engine::StepCoroutine(const std::shared_ptr<CoroutineState>& state) {
    Component* owner = state->owner.Get();
    // The owner is checked before each step; when it is gone or inactive, the routine ends without
    // running its body again.
    if (owner == nullptr || !owner->GetGameObject()->ActiveInHierarchy()) {
        state->done = true;
        return;
    }
    bool ended = false;
    try {
        ended = !state->body.MoveNext();
    } catch (...) {
        Log::Exception(std::current_exception());
        ended = true;
    }
    if (!ended) {
        // The body may have stopped itself during the step, and then its last yield is ignored.
        if (!state->done) ApplyYield(state);
        return;
    }
    state->done = true;
    // A routine waiting for this one goes on in the same frame.
    std::vector<std::shared_ptr<CoroutineState>> waiting;
    for (const auto& other : coroutines_) {
        if (!other->done && other->wait == CoroutineState::WaitKind::Child && other->child == state) {
            waiting.push_back(other);
        }
    }
    // Collected first, because stepping a parent may change coroutines_. A parent also goes on
    // when the child ended by throwing.
    for (const auto& parent : waiting) StepCoroutine(parent);
}

// Translates the value the body yielded into the fields IsWaitOver checks. The previous wait's
// objects are released first.
void Engine::ApplyYield(const std::shared_ptr<CoroutineState>& state) {
    using Kind = CoroutineState::WaitKind;
    state->yieldFrame = clock_.frameCount;
    state->custom.reset();
    state->child.reset();
    auto& value = state->body.Current().Value();
    std::visit(
        [&](auto& wait) {
            using W = std::decay_t<decltype(wait)>;
            if constexpr (std::is_same_v<W, WaitForNextFrame>) {
                state->wait = Kind::NextFrame;
            } else if constexpr (std::is_same_v<W, WaitForSeconds>) {
                state->wait = Kind::Seconds;
                // Counts from the public clock, which shows fixed time inside a fixed step: a wait
                // of 1 s begun in the step at 0.04 ends at 1.04, even if the frame's time is 0.05.
                state->resumeAt = clock_.time.load() + wait.seconds;
            } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                state->wait = Kind::Realtime;
                state->resumeAt = clock_.realtime.load() + wait.seconds;
            } else if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
                state->wait = Kind::EndOfFrame;
                // Yielded during frame 5's Update, the target is 5 and the routine resumes at the
                // end of that frame; yielded in the end-of-frame phase itself, it is 6.
                state->targetCount = inEndOfFramePhase_ ? clock_.frameCount + 1 : clock_.frameCount;
            } else if constexpr (std::is_same_v<W, WaitForFixedUpdate>) {
                state->wait = Kind::FixedUpdate;
                // After 10 steps the target is 11, so a routine that yields from inside a fixed
                // step waits for the next one.
                state->targetCount = clock_.fixedStepCount + 1;
            } else if constexpr (std::is_same_v<W, std::shared_ptr<CustomYieldInstruction>>) {
                // A null instruction waits one frame, as does an empty coroutine handle below.
                state->wait = wait ? Kind::Custom : Kind::NextFrame;
                state->custom = wait;
            } else if constexpr (std::is_same_v<W, WaitForCoroutine>) {
                state->wait = wait.state ? Kind::Child : Kind::NextFrame;
                state->child = wait.state;
            } else if constexpr (std::is_same_v<W, std::shared_ptr<Enumerator>>) {
                state->wait = Kind::NextFrame;
                Component* owner = state->owner.Get();
                if (wait && owner != nullptr) {
                    Enumerator nested = std::move(*wait);
                    wait.reset();
                    // The nested routine runs to its first yield here and has the same owner, so
                    // it stops with that component. Stopping just the parent leaves it running.
                    Coroutine child = StartCoroutine(*owner, std::move(nested));
                    if (child.IsValid()) {
                        state->wait = Kind::Child;
                        // A child that ended in its first step found no parent waiting, so the
                        // parent goes on when IsWaitOver next sees it done.
                        state->child = child.State();
                    }
                }
            }
        },
        value);
}

// ---- services ------------------------------------------------------------------

IRandomSource& Engine::RandomSource() noexcept {
    return randomOverride_ != nullptr ? *randomOverride_ : *ownRandom_;
}

// The source is not owned and must outlive its use; null goes back to the engine's own generator.
void Engine::SetRandomSource(IRandomSource* source) noexcept { randomOverride_ = source; }

// Made on first use, which fixes the file path from persistentDataPath at that moment. Quitting
// and teardown save the store only if it was made.
PlayerPrefsStore& Engine::PlayerPrefs() {
    if (!playerPrefs_) {
        playerPrefs_ = std::make_unique<PlayerPrefsStore>(std::filesystem::path(app_.persistentDataPath) /
                                                          "PlayerPrefs.json");
    }
    return *playerPrefs_;
}

ResourceCache& Engine::Resources() { return *resources_; }

}  // namespace Platform
