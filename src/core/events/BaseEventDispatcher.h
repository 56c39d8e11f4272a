#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/util/EventSource.h"

namespace Orvex::Core {

// Who a subscription belongs to. Compared by address only and never
// dereferenced; callers pass `this`. A subscriber that goes away must remove
// itself first: the dispatcher cannot tell a new object at the same address
// from the old one.
using Subscriber = const void*;

namespace Internal {
void LogSpecificSubscribeRefused();
void LogSpecificUnsubscribeRefused();
void LogCallbackFailure(std::exception_ptr failure);
// The hash of a type's name for EventKeyHash<std::type_index>.
[[nodiscard]] std::size_t TypeNameHash(const char* name) noexcept;
}  // namespace Internal

// The hash of an event key in the subscriber tables: std::hash, except for
// type keys (below).
template <class E>
struct EventKeyHash : std::hash<E> {};

// A type key hashes its name's length and last 16 bytes: equal types have
// equal names, so this agrees with type_index equality as std::hash does, at
// a fraction of the cost of hashing the whole mangled name (event types share
// their long namespace prefix and differ at the end). Each thread keeps the
// hashes of the names it hashed last, by the name's address (a type's name
// lives as long as the type, and never changes), so that publishing the same
// few types over and over does not measure their names every time.
template <>
struct EventKeyHash<std::type_index> {
    [[nodiscard]] std::size_t operator()(const std::type_index& key) const noexcept {
        return Internal::TypeNameHash(key.name());
    }
};

// The generic core of every event bus: subscriber tables, one lock and the
// publish loop. E is the event key (hashable, with its own equality); Fn the
// callback type the front-end calls.
//
// Contract:
// - A subscriber is either a catch-all subscriber (called for every event of
//   this dispatcher) or has subscriptions to single events, never both. It has
//   at most one callback per event; subscribing again replaces the callback.
// - A subscription made without a subscriber object belongs to its own
//   callback and is removed only by RemoveAllSubscribers.
// - Any thread may subscribe, unsubscribe and publish, also from inside a
//   callback. Table changes and the copy step of a publish hold the lock;
//   callbacks run afterwards, with no lock held, synchronously on the
//   publishing thread, in subscription order: the event's subscribers first,
//   then the catch-all ones.
// - A publish calls the subscribers present when it took its copy: one added
//   during the publish is not called by it, one removed during it still is
//   (its callback lives until the publish is done with it).
// - The copy is a list shared by the publishes between two changes of the
//   event's subscribers (or of the catch-all ones): a change makes the next
//   publish take a new list, and a publish under way keeps the list it took.
// - A callback that throws is logged through the engine's exception log and
//   the remaining callbacks still run; the publisher sees no failure.
// - The dispatcher must outlive every publish running on it. Tokens returned
//   by Subscribe may outlive it (they then do nothing).
template <class E, class Fn>
class BaseEventDispatcher {
public:
    using EventKey = E;
    using Callback = Fn;

    BaseEventDispatcher() : state_(std::make_shared<State>()) {}
    virtual ~BaseEventDispatcher() = default;
    BaseEventDispatcher(const BaseEventDispatcher&) = delete;
    BaseEventDispatcher& operator=(const BaseEventDispatcher&) = delete;
    BaseEventDispatcher(BaseEventDispatcher&&) = delete;
    BaseEventDispatcher& operator=(BaseEventDispatcher&&) = delete;

    // Makes the subscriber a catch-all subscriber. A subscriber that already is
    // one keeps its first callback; one with single-event subscriptions loses
    // them.
    void AddSubscriber(Fn callback, Subscriber subscriber = nullptr) {
        state_->AddCatchAll(std::move(callback), subscriber);
    }

    // Subscribes to one event. Refused with an information log for a catch-all
    // subscriber.
    void AddSubscriber(const E& event, Fn callback, Subscriber subscriber = nullptr) {
        (void)state_->AddSpecific(event, std::move(callback), subscriber);
    }

    // Removes every subscription of the subscriber. Unknown subscribers are no error.
    void RemoveSubscriber(Subscriber subscriber) { state_->RemoveAll(subscriber); }

    // Removes the subscriber's subscription to one event. Refused with a
    // warning log for a catch-all subscriber.
    void RemoveSubscriber(const E& event, Subscriber subscriber) {
        state_->RemoveSpecific(event, subscriber);
    }

    void RemoveAllSubscribers() { state_->Clear(); }

    // Subscribes to one event under a subscriber of its own and returns the
    // token that removes exactly this subscription when destroyed or reset.
    [[nodiscard]] Platform::Subscription Subscribe(const E& event, Fn callback) {
        const Subscriber owner = state_->AddSpecific(event, std::move(callback), nullptr);
        std::weak_ptr<State> weak = state_;
        return Platform::Subscription([weak, event, owner] {
            if (auto state = weak.lock()) state->RemoveSpecific(event, owner);
        });
    }

protected:
    // Runs `action(callback)` for each subscriber of `event` and each catch-all
    // subscriber, per the contract above.
    template <class Action>
    void PublishImpl(const E& event, Action&& action) {
        state_->Publish(event, action);
    }

private:
    using CallbackPtr = std::shared_ptr<const Fn>;

    // A map from subscriber to callback that enumerates in insertion order;
    // replacing a callback keeps its place.
    class SubscriberMap {
    public:
        [[nodiscard]] std::size_t Size() const noexcept { return entries_.size(); }
        [[nodiscard]] bool Contains(Subscriber subscriber) const { return positions_.contains(subscriber); }
        // Stores the callback unless the subscriber is present; returns whether it was stored.
        bool TryAdd(Subscriber subscriber, CallbackPtr callback) {
            if (Contains(subscriber)) return false;
            Set(subscriber, std::move(callback));
            return true;
        }
        void Set(Subscriber subscriber, CallbackPtr callback) {
            if (auto it = positions_.find(subscriber); it != positions_.end()) {
                it->second->second = std::move(callback);
                return;
            }
            entries_.emplace_back(subscriber, std::move(callback));
            positions_.emplace(subscriber, std::prev(entries_.end()));
        }
        bool Remove(Subscriber subscriber) {
            auto it = positions_.find(subscriber);
            if (it == positions_.end()) return false;
            entries_.erase(it->second);
            positions_.erase(it);
            return true;
        }
        void AppendCallbacks(std::vector<CallbackPtr>& out) const {
            for (const auto& entry : entries_) out.push_back(entry.second);
        }
        void Clear() {
            entries_.clear();
            positions_.clear();
        }

    private:
        using Entries = std::list<std::pair<Subscriber, CallbackPtr>>;
        Entries entries_;
        std::unordered_map<Subscriber, typename Entries::iterator> positions_;
    };

    // The callbacks one publish calls, in order; never changed once made.
    using CallbackList = std::vector<CallbackPtr>;
    using Snapshot = std::shared_ptr<const CallbackList>;
    // Lists a change made stale, dropped once the change has let go of the
    // lock: the last owner of a callback may run code that subscribes or
    // publishes (a token's removal), which must not meet a table mid-change.
    using Retired = std::vector<Snapshot>;

    // One event's subscribers and the list its publishes call.
    struct EventSubscribers {
        SubscriberMap subscribers;
        // The event's callbacks, then the catch-all ones; null when there are
        // none. Valid while `current`.
        Snapshot snapshot;
        bool current = false;
    };

    // Everything behind the lock, shared with the tokens of Subscribe.
    struct State {
        void AddCatchAll(Fn callback, Subscriber subscriber) {
            auto shared = std::make_shared<const Fn>(std::move(callback));
            if (subscriber == nullptr) subscriber = shared.get();
            Retired retired;
            std::lock_guard lock(mutex);
            if (globalSubscribers.Contains(subscriber)) return;
            RemoveSpecificLocked(subscriber, retired);
            globalSubscribers.Set(subscriber, std::move(shared));
            RetireAll(retired);
        }

        Subscriber AddSpecific(const E& event, Fn callback, Subscriber subscriber) {
            auto shared = std::make_shared<const Fn>(std::move(callback));
            if (subscriber == nullptr) subscriber = shared.get();
            {
                Retired retired;
                std::lock_guard lock(mutex);
                if (!globalSubscribers.Contains(subscriber)) {
                    EventSubscribers& entry = GetEventSpecificSubscribers(event);
                    entry.subscribers.Set(subscriber, std::move(shared));
                    Retire(entry, retired);
                    GetSubscriberEvents(subscriber, true)->insert(event);
                    return subscriber;
                }
            }
            Internal::LogSpecificSubscribeRefused();
            return subscriber;
        }

        void RemoveAll(Subscriber subscriber) {
            Retired retired;
            std::lock_guard lock(mutex);
            if (globalSubscribers.Remove(subscriber)) {
                RetireAll(retired);
                return;
            }
            RemoveSpecificLocked(subscriber, retired);
        }

        void RemoveSpecific(const E& event, Subscriber subscriber) {
            {
                Retired retired;
                std::lock_guard lock(mutex);
                if (!globalSubscribers.Contains(subscriber)) {
                    if (auto it = eventsToSubscribers.find(event); it != eventsToSubscribers.end()) {
                        if (it->second.subscribers.Remove(subscriber)) Retire(it->second, retired);
                    }
                    if (auto* events = GetSubscriberEvents(subscriber, false)) {
                        events->erase(event);
                        if (events->empty()) subscribersToEvents.erase(subscriber);
                    }
                    return;
                }
            }
            Internal::LogSpecificUnsubscribeRefused();
        }

        void Clear() {
            Retired retired;
            std::lock_guard lock(mutex);
            RetireAll(retired);
            globalSubscribers.Clear();
            eventsToSubscribers.clear();
            subscribersToEvents.clear();
        }

        template <class Action>
        void Publish(const E& event, Action& action) {
            Snapshot callbacks;
            {
                std::lock_guard lock(mutex);
                callbacks = CurrentSnapshot(event);
            }
            if (callbacks == nullptr) return;
            for (const CallbackPtr& callback : *callbacks) {
                try {
                    action(*callback);
                } catch (...) {
                    Internal::LogCallbackFailure(std::current_exception());
                }
            }
        }

        // The list a publish of `event` calls now, made afresh after a change.
        const Snapshot& CurrentSnapshot(const E& event) {
            auto it = eventsToSubscribers.find(event);
            if (it == eventsToSubscribers.end()) {
                if (!globalCurrent) {
                    globalSnapshot = MakeSnapshot(nullptr);
                    globalCurrent = true;
                }
                return globalSnapshot;
            }
            EventSubscribers& entry = it->second;
            if (!entry.current) {
                entry.snapshot = MakeSnapshot(&entry.subscribers);
                entry.current = true;
            }
            return entry.snapshot;
        }

        // The event's callbacks (none for null), then the catch-all ones; null when both are empty.
        Snapshot MakeSnapshot(const SubscriberMap* specific) const {
            const std::size_t size = globalSubscribers.Size() + (specific != nullptr ? specific->Size() : 0);
            if (size == 0) return nullptr;
            auto callbacks = std::make_shared<CallbackList>();
            callbacks->reserve(size);
            if (specific != nullptr) specific->AppendCallbacks(*callbacks);
            globalSubscribers.AppendCallbacks(*callbacks);
            return callbacks;
        }

        // The event's list goes stale.
        static void Retire(EventSubscribers& entry, Retired& retired) {
            if (entry.snapshot != nullptr) retired.push_back(std::move(entry.snapshot));
            entry.snapshot = nullptr;
            entry.current = false;
        }

        // Every list goes stale: the catch-all subscribers changed.
        void RetireAll(Retired& retired) {
            if (globalSnapshot != nullptr) retired.push_back(std::move(globalSnapshot));
            globalSnapshot = nullptr;
            globalCurrent = false;
            for (auto& [event, entry] : eventsToSubscribers) Retire(entry, retired);
        }

        void RemoveSpecificLocked(Subscriber subscriber, Retired& retired) {
            auto it = subscribersToEvents.find(subscriber);
            if (it == subscribersToEvents.end()) return;
            for (const E& event : it->second) {
                if (auto entry = eventsToSubscribers.find(event); entry != eventsToSubscribers.end()) {
                    if (entry->second.subscribers.Remove(subscriber)) Retire(entry->second, retired);
                }
            }
            subscribersToEvents.erase(it);
        }

        // The event's subscribers, created when missing. A created entry
        // stays, even when it becomes empty.
        EventSubscribers& GetEventSpecificSubscribers(const E& event) { return eventsToSubscribers[event]; }

        std::unordered_set<E, EventKeyHash<E>>* GetSubscriberEvents(Subscriber subscriber, bool create) {
            auto it = subscribersToEvents.find(subscriber);
            if (it != subscribersToEvents.end()) return &it->second;
            if (!create) return nullptr;
            return &subscribersToEvents[subscriber];
        }

        std::recursive_mutex mutex;
        SubscriberMap globalSubscribers;
        // The list a publish of an event without subscribers of its own calls.
        Snapshot globalSnapshot;
        bool globalCurrent = false;
        std::unordered_map<E, EventSubscribers, EventKeyHash<E>> eventsToSubscribers;
        std::unordered_map<Subscriber, std::unordered_set<E, EventKeyHash<E>>> subscribersToEvents;
    };

    std::shared_ptr<State> state_;
};

}  // namespace Orvex::Core
