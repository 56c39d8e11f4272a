#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/util/EventSource.h"

namespace Orvex::UI {

// An event that anyone may subscribe to and only `Owner` may raise.
// Subscribing returns a move-only Subscription that unsubscribes when it
// goes; it may outlive the event. The subscriber list is copied under a lock
// and the handlers are called outside it, on the raising thread, in
// subscription order; a handler that throws is logged through
// Platform::Log::Exception and the others still run.
template <class Owner, class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    UIEvent() : shared_(std::make_shared<Shared>()) {}
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    [[nodiscard]] Platform::Subscription Subscribe(Handler handler) {
        std::uint64_t id;
        {
            std::lock_guard lock(shared_->mutex);
            id = ++shared_->nextId;
            shared_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        }
        std::weak_ptr<Shared> weak = shared_;
        return Platform::Subscription([weak, id] {
            if (auto shared = weak.lock()) {
                std::lock_guard lock(shared->mutex);
                std::erase_if(shared->handlers, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    [[nodiscard]] std::size_t SubscriberCount() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->handlers.size();
    }

private:
    friend Owner;

    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct Shared {
        std::mutex mutex;
        std::vector<Entry> handlers;
        std::uint64_t nextId = 0;
    };

    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Handler>> snapshot;
        {
            std::lock_guard lock(shared_->mutex);
            for (const auto& entry : shared_->handlers) snapshot.push_back(entry.handler);
        }
        for (const auto& handler : snapshot) {
            try {
                (*handler)(args...);
            } catch (...) {
                Platform::Log::Exception(std::current_exception());
            }
        }
    }

    void Clear() {
        std::lock_guard lock(shared_->mutex);
        shared_->handlers.clear();
    }

    std::shared_ptr<Shared> shared_;
};

}  // namespace Orvex::UI
