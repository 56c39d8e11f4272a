#pragma once

#include <memory>
#include <utility>

#include "core/events/TypedEventDispatcher.h"

namespace Orvex::Core {

// The process-wide typed event bus through which components talk by event
// records. The one dispatcher is created on first use (once, also when two
// threads race to it) and lives until the process ends; nothing clears it.
// Every subscriber removes itself with the same object it subscribed with.
class GlobalEventDispatcher {
public:
    GlobalEventDispatcher() = delete;

    template <class T>
    static void Publish(const T& event) {
        Instance().Publish(event);
    }
    template <class T>
    static void Publish(T* event) {
        Instance().Publish(event);
    }
    template <class T>
    static void Publish(const std::shared_ptr<T>& event) {
        Instance().Publish(event);
    }

    template <class T, class F>
    requires std::invocable<F&, const T&>
    static void AddSubscriber(F callback, Subscriber subscriber) {
        Instance().AddSubscriber<T>(std::move(callback), subscriber);
    }

    template <class T>
    static void RemoveSubscriber(Subscriber subscriber) {
        Instance().RemoveSubscriber<T>(subscriber);
    }

    template <class T, class F>
    requires std::invocable<F&, const T&>
    [[nodiscard]] static Platform::Subscription Subscribe(F callback) {
        return Instance().Subscribe<T>(std::move(callback));
    }

private:
    static TypedEventDispatcher& Instance();
};

}  // namespace Orvex::Core
