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
}  // namespace Internal

// The hash of an event key in the subscriber tables: std::hash, except for
// type keys (below).
template <class E>
struct EventKeyHash : std::hash<E> {};

// A type key hashes its name's length and last 16 bytes: equal types have
// equal names, so this agrees with type_index equality as std::hash does, at
// a fraction of the cost of hashing the whole mangled name on every publish
// (event types share their long namespace prefix and differ at the end).
template <>
struct EventKeyHash<std::type_index> {
    [[nodiscard]] std::size_t operator()(const std::type_index& key) const noexcept {
        const char* name = key.name();
        const std::size_t length = std::strlen(name);
        std::uint64_t last[2] = {0, 0};
        const std::size_t tail = std::min<std::size_t>(length, sizeof last);
        std::memcpy(last, name + length - tail, tail);
        std::uint64_t hash = (length + 1) * 0x9E3779B97F4A7C15ULL;
        hash = (hash ^ last[0]) * 0xFF51AFD7ED558CCDULL;
        hash = (hash ^ last[1]) * 0xC4CEB9FE1A85EC53ULL;
        return static_cast<std::size_t>(hash ^ (hash >> 33));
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
//   during the publish is not called by it, one removed during it still is.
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

    // Everything behind the lock, shared with the tokens of Subscribe.
    struct State {
        ~State() { std::unique_ptr<std::vector<CallbackPtr>> scratch(publishAuxCallbacks.exchange(nullptr)); }

        void AddCatchAll(Fn callback, Subscriber subscriber) {
            auto shared = std::make_shared<const Fn>(std::move(callback));
            if (subscriber == nullptr) subscriber = shared.get();
            std::lock_guard lock(mutex);
            if (globalSubscribers.Contains(subscriber)) return;
            RemoveSpecificLocked(subscriber);
            globalSubscribers.Set(subscriber, std::move(shared));
        }

        Subscriber AddSpecific(const E& event, Fn callback, Subscriber subscriber) {
            auto shared = std::make_shared<const Fn>(std::move(callback));
            if (subscriber == nullptr) subscriber = shared.get();
            {
                std::lock_guard lock(mutex);
                if (!globalSubscribers.Contains(subscriber)) {
                    GetEventSpecificSubscribers(event, true)->Set(subscriber, std::move(shared));
                    GetSubscriberEvents(subscriber, true)->insert(event);
                    return subscriber;
                }
            }
            Internal::LogSpecificSubscribeRefused();
            return subscriber;
        }

        void RemoveAll(Subscriber subscriber) {
            std::lock_guard lock(mutex);
            if (globalSubscribers.Remove(subscriber)) return;
            RemoveSpecificLocked(subscriber);
        }

        void RemoveSpecific(const E& event, Subscriber subscriber) {
            {
                std::lock_guard lock(mutex);
                if (!globalSubscribers.Contains(subscriber)) {
                    if (SubscriberMap* map = GetEventSpecificSubscribers(event, false))
                        map->Remove(subscriber);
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
            std::lock_guard lock(mutex);
            globalSubscribers.Clear();
            eventsToSubscribers.clear();
            subscribersToEvents.clear();
        }

        template <class Action>
        void Publish(const E& event, Action& action) {
            std::unique_ptr<std::vector<CallbackPtr>> callbacks;
            {
                std::lock_guard lock(mutex);
                const SubscriberMap* specific = GetEventSpecificSubscribers(event, false);
                const std::size_t needed =
                    globalSubscribers.Size() + (specific != nullptr ? specific->Size() : 0);
                if (needed == 0) return;
                callbacks.reset(publishAuxCallbacks.exchange(nullptr));
                if (callbacks == nullptr) callbacks = std::make_unique<std::vector<CallbackPtr>>();
                callbacks->reserve(needed);
                if (specific != nullptr) specific->AppendCallbacks(*callbacks);
                globalSubscribers.AppendCallbacks(*callbacks);
            }
            for (const CallbackPtr& callback : *callbacks) {
                try {
                    action(*callback);
                } catch (...) {
                    Internal::LogCallbackFailure(std::current_exception());
                }
            }
            callbacks->clear();
            std::unique_ptr<std::vector<CallbackPtr>> previous(
                publishAuxCallbacks.exchange(callbacks.release()));
        }

        void RemoveSpecificLocked(Subscriber subscriber) {
            auto it = subscribersToEvents.find(subscriber);
            if (it == subscribersToEvents.end()) return;
            for (const E& event : it->second) {
                if (SubscriberMap* map = GetEventSpecificSubscribers(event, false)) map->Remove(subscriber);
            }
            subscribersToEvents.erase(it);
        }

        // The event's subscribers; created when missing and `create` is set.
        // A created map stays, even when it becomes empty.
        SubscriberMap* GetEventSpecificSubscribers(const E& event, bool create) {
            auto it = eventsToSubscribers.find(event);
            if (it != eventsToSubscribers.end()) return &it->second;
            if (!create) return nullptr;
            return &eventsToSubscribers[event];
        }

        std::unordered_set<E, EventKeyHash<E>>* GetSubscriberEvents(Subscriber subscriber, bool create) {
            auto it = subscribersToEvents.find(subscriber);
            if (it != subscribersToEvents.end()) return &it->second;
            if (!create) return nullptr;
            return &subscribersToEvents[subscriber];
        }

        std::recursive_mutex mutex;
        SubscriberMap globalSubscribers;
        std::unordered_map<E, SubscriberMap, EventKeyHash<E>> eventsToSubscribers;
        std::unordered_map<Subscriber, std::unordered_set<E, EventKeyHash<E>>> subscribersToEvents;
        // The reusable scratch list: owned here while no publish runs, detached
        // (null) while one uses it. Exchanged with sequentially consistent
        // (full-barrier) operations.
        std::atomic<std::vector<CallbackPtr>*> publishAuxCallbacks{nullptr};
    };

    std::shared_ptr<State> state_;
};

}  // namespace Orvex::Core
