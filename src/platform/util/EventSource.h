#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

// Unsubscribes on destruction. Move-only; an empty subscription does nothing.
// The subscription may outlive the source: it then does nothing.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
    }
    [[nodiscard]] bool IsActive() const noexcept { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

// A list of handlers raised synchronously on the raising thread. Handlers may
// be added and removed from any thread and from inside a handler; a raise
// calls the handlers present when it began. The raises between two changes of
// the list share one copy of it, made by the first of them; a change lets go
// of that copy (and of a removed handler) once it has released the lock, so a
// handler's destruction may itself subscribe or unsubscribe.
template <class... Args>
class EventSource {
public:
    using Handler = std::function<void(Args...)>;

    EventSource() : shared_(std::make_shared<Shared>()) {}
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        std::uint64_t id;
        auto added = std::make_shared<Handler>(std::move(handler));
        Snapshot stale;
        {
            std::lock_guard lock(shared_->mutex);
            id = ++shared_->nextId;
            shared_->handlers.push_back({id, std::move(added)});
            stale = std::move(shared_->snapshot);
        }
        std::weak_ptr<Shared> weak = shared_;
        return Subscription([weak, id] {
            if (auto shared = weak.lock()) shared->Remove(id);
        });
    }

    void Raise(Args... args) const {
        Snapshot handlers;
        {
            std::lock_guard lock(shared_->mutex);
            if (shared_->handlers.empty()) return;
            if (shared_->snapshot == nullptr) {
                auto copy = std::make_shared<std::vector<std::shared_ptr<Handler>>>();
                copy->reserve(shared_->handlers.size());
                for (auto& entry : shared_->handlers) copy->push_back(entry.handler);
                shared_->snapshot = std::move(copy);
            }
            handlers = shared_->snapshot;
        }
        for (auto& handler : *handlers) (*handler)(args...);
    }

    [[nodiscard]] std::size_t HandlerCount() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->handlers.size();
    }

    void Clear() {
        std::vector<Entry> cleared;
        Snapshot stale;
        std::lock_guard lock(shared_->mutex);
        cleared.swap(shared_->handlers);
        stale = std::move(shared_->snapshot);
    }

private:
    // The handlers of a raise, in subscription order; never changed once made.
    using Snapshot = std::shared_ptr<const std::vector<std::shared_ptr<Handler>>>;
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct Shared {
        void Remove(std::uint64_t id) {
            std::shared_ptr<Handler> removed;
            Snapshot stale;
            std::lock_guard lock(mutex);
            auto it =
                std::find_if(handlers.begin(), handlers.end(), [id](const Entry& e) { return e.id == id; });
            if (it == handlers.end()) return;
            removed = std::move(it->handler);
            handlers.erase(it);
            stale = std::move(snapshot);
        }
        std::mutex mutex;
        std::vector<Entry> handlers;
        // The copy the raises share; null until a raise makes it after a change.
        Snapshot snapshot;
        std::uint64_t nextId = 0;
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace Platform
