#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/util/EventSource.h"

namespace Orvex::Core {

// Turns the engine's per-frame, focus, pause and quit callbacks into events,
// raised on the main thread; handlers may be added and removed from any
// thread (keep the returned Subscription: dropping it unsubscribes). Keeps
// the process-wide quitting flag.
class ApplicationEvents final : public SingletonComponent<ApplicationEvents> {
public:
    [[nodiscard]] Platform::Subscription SubscribeUpdated(std::function<void()> handler) {
        return updated_.Subscribe(std::move(handler));
    }
    [[nodiscard]] Platform::Subscription SubscribeFocused(std::function<void(bool)> handler) {
        return focused_.Subscribe(std::move(handler));
    }
    [[nodiscard]] Platform::Subscription SubscribePaused(std::function<void(bool)> handler) {
        return paused_.Subscribe(std::move(handler));
    }
    [[nodiscard]] Platform::Subscription SubscribeQuitting(std::function<void()> handler) {
        return quitting_.Subscribe(std::move(handler));
    }

    // True once the engine reported that the application is quitting.
    [[nodiscard]] static bool IsQuitting() noexcept { return isQuitting.load(std::memory_order_acquire); }
    // Clears the flag for the next engine; runs when an engine is destroyed.
    static void ResetQuittingFlag() noexcept { isQuitting.store(false, std::memory_order_release); }

protected:
    void OnAwake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuitting() override;

private:
    static std::atomic<bool> isQuitting;

    Platform::EventSource<> updated_;
    Platform::EventSource<bool> focused_;
    Platform::EventSource<bool> paused_;
    Platform::EventSource<> quitting_;
    Platform::Subscription engineQuitting_;
};

// Something a plain object implements to get a per-frame callback.
class IOnUpdate {
public:
    virtual ~IOnUpdate() = default;
    virtual void OnUpdate() = 0;
};

// One shared per-frame loop over registered listeners. A listener may be
// registered more than once (it is then called once per registration). The
// caller keeps each listener alive until it unsubscribes.
class ComponentUpdateEvents final : public SingletonComponent<ComponentUpdateEvents> {
public:
    // Appends `listener`; null is an ArgumentNullException.
    void SubscribeToUpdateLoop(IOnUpdate* listener);
    // Removes the first registration of `listener`.
    void UnsubscribeToUpdateLoop(IOnUpdate* listener);

protected:
    void Update() override;

private:
    std::vector<IOnUpdate*> onUpdateListeners_;
};

}  // namespace Orvex::Core
