#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/events/BaseEventDispatcher.h"
#include "platform/util/EventSource.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

// The callback the typed dispatcher stores: the event's run-time type and a
// pointer to the whole (most derived) event object.
using TypedEventCallback = std::function<void(std::type_index, const void*)>;

// An event bus keyed by the event's run-time type. Subscriptions are keyed by
// the declared type T; a publication by the run-time type of the event: an
// event reaches exactly the subscribers of its own run-time type, never those
// of a base type, whatever type the publisher declared. For a polymorphic
// event type the run-time type is read through the vtable; for any other type
// it is the static type at the Publish call, so publish such records as
// themselves, not through a base.
//
// A callback receives the published object by const reference; one that takes
// its parameter by value receives its own copy.
class TypedEventDispatcher : public BaseEventDispatcher<std::type_index, TypedEventCallback> {
public:
    using Base = BaseEventDispatcher<std::type_index, TypedEventCallback>;
    using Base::AddSubscriber;
    using Base::RemoveSubscriber;

    template <class T, class F>
    requires std::invocable<F&, const T&>
    void AddSubscriber(F callback, Subscriber subscriber = nullptr) {
        Base::AddSubscriber(std::type_index(typeid(T)), Adapt<T>(std::move(callback)), subscriber);
    }

    template <class T>
    void RemoveSubscriber(Subscriber subscriber) {
        Base::RemoveSubscriber(std::type_index(typeid(T)), subscriber);
    }

    // Subscribes under a subscriber of its own; the token removes the subscription.
    template <class T, class F>
    requires std::invocable<F&, const T&>
    [[nodiscard]] Platform::Subscription Subscribe(F callback) {
        return Base::Subscribe(std::type_index(typeid(T)), Adapt<T>(std::move(callback)));
    }

    template <class T>
    void Publish(const T& event) {
        const void* object = nullptr;
        std::type_index type = typeid(T);
        if constexpr (std::is_polymorphic_v<T>) {
            object = dynamic_cast<const void*>(&event);
            type = typeid(event);
        } else {
            object = &event;
        }
        PublishImpl(type, [type, object](const TypedEventCallback& callback) { callback(type, object); });
    }

    // A null event throws Platform::NullReferenceException before any subscriber runs.
    template <class T>
    void Publish(T* event) {
        if (event == nullptr) throw Platform::NullReferenceException();
        Publish(*event);
    }
    template <class T>
    void Publish(const std::shared_ptr<T>& event) {
        Publish(event.get());
    }

private:
    template <class T, class F>
    static TypedEventCallback Adapt(F callback) {
        // The key is typeid(T), so `object` points at a whole T.
        return [callback = std::move(callback)](std::type_index, const void* object) mutable {
            callback(*static_cast<const T*>(object));
        };
    }
};

}  // namespace Orvex::Core
