#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "net/comm/CommErrors.h"
#include "net/comm/CommTypes.h"
#include "net/transport/Object.h"

namespace Orvex::Net {

class NetworkComm;
class MessagesListenerHandle;

// The base of the objects callers chain against a connection: it holds the
// connection weakly and never keeps it alive.
class CommOperation {
public:
    virtual ~CommOperation() = default;

    // The connection while it exists, else null.
    [[nodiscard]] std::shared_ptr<NetworkComm> Comm() const noexcept { return comm_.lock(); }

protected:
    explicit CommOperation(std::weak_ptr<NetworkComm> comm) : comm_(std::move(comm)) {}
    CommOperation(const CommOperation&) = default;
    CommOperation& operator=(const CommOperation&) = default;
    CommOperation(CommOperation&&) = default;
    CommOperation& operator=(CommOperation&&) = default;

    std::weak_ptr<NetworkComm> comm_;
};

// The untyped callback a listener keeps per message type: the message and its
// id. It runs where the listener's thread mode puts it.
using MessageCallback = std::function<void(const Object& message, MessageId messageId)>;

// A callback of the message alone as a MessageCallback (the id is dropped);
// empty for an empty one.
[[nodiscard]] MessageCallback IgnoringId(std::function<void(const Object&)> onReceive);

// A fluent builder of one listener: configure it with chained calls, then
// Register it once. After Register it holds nothing, and further builder
// calls throw InvalidOperationException. Used on one thread (normally the
// main thread) until it registers.
class MessagesListener : public CommOperation {
public:
    // What a listener is registered with.
    struct Configuration {
        ThreadCallbackMode CallbackMode = ThreadCallbackMode::MainThread;
        // Zero: no time-out.
        TimeSpan Timeout{0};
        // Called on the main thread when the time-out ends the listener; may be empty.
        std::function<void()> OnTimeout;
        // One callback per type the listener takes, in the order they were
        // added; the types are unique.
        std::vector<std::pair<std::type_index, MessageCallback>> MessageCallbacks;
        bool ListenOnce = false;
        std::optional<CallbackLifetimeBehaviour> OverrideCallbackLifetimeBehaviour;
        // Library-internal: the listeners NetworkComm::AddMessageListener makes.
        bool IsAnonymous = false;
    };

    // A listener for `messageType` with `onReceive`; an empty callback adds
    // no type.
    MessagesListener(std::weak_ptr<NetworkComm> comm, std::function<void(const Object&)> onReceive,
                     std::type_index messageType);
    MessagesListener(std::weak_ptr<NetworkComm> comm, MessageCallback onReceive, std::type_index messageType);

    // `timeout` is measured on the engine's real-time clock from registration.
    MessagesListener& WithTimeout(TimeSpan timeout, std::function<void()> onTimeout);
    MessagesListener& Once();
    MessagesListener& OnBackgroundThread();
    // Another type and its callback. A type already present is the
    // duplicate-key ArgumentException and leaves the listener unchanged.
    MessagesListener& Or(std::type_index type, std::function<void(const Object&)> onReceive);
    MessagesListener& Or(std::type_index type, MessageCallback onReceive);
    template <class T>
    MessagesListener& Or(std::function<void(const T&)> onReceive);
    template <class T>
    MessagesListener& Or(std::function<void(const T&, MessageId)> onReceive);
    MessagesListener& OverrideDefaultCallbackLifetimeBehaviour(CallbackLifetimeBehaviour behaviour);
    // Library-internal.
    MessagesListener& MakeAnonymous();

    // Registers with the connection and returns the handle; while the
    // connection is gone, registers nothing and returns null. Either way the
    // builder is spent afterwards.
    std::shared_ptr<MessagesListenerHandle> Register();

    // ---- library-internal --------------------------------------------------
    // The configuration until Register; null afterwards.
    [[nodiscard]] const Configuration* GetConfiguration() const noexcept {
        return configuration_ ? &*configuration_ : nullptr;
    }
    // Sets the callback of `type`, replacing one already there (in its place).
    void SetCallback(std::type_index type, MessageCallback onReceive);

protected:
    Configuration& Checked();

private:
    std::optional<Configuration> configuration_;
};

// The typed listener for one message type T (any class, or bool): its
// callback receives the delivered object as a T.
template <class T>
class GenericMessagesListener : public MessagesListener {
public:
    GenericMessagesListener(std::weak_ptr<NetworkComm> comm, std::function<void(const T&)> onReceive)
        : GenericMessagesListener(std::move(comm), DropId(std::move(onReceive))) {}
    GenericMessagesListener(std::weak_ptr<NetworkComm> comm,
                            std::function<void(const T&, MessageId)> onReceive)
        : MessagesListener(std::move(comm), Untyped(std::move(onReceive)), typeid(T)) {}

    // Internal: the untyped form of a typed callback (empty stays empty).
    [[nodiscard]] static MessageCallback Untyped(std::function<void(const T&, MessageId)> onReceive) {
        if (!onReceive) return {};
        return [onReceive = std::move(onReceive)](const Object& message, MessageId messageId) {
            onReceive(Internal::ConvertMessage<T>(message), messageId);
        };
    }
    [[nodiscard]] static std::function<void(const T&, MessageId)> DropId(
        std::function<void(const T&)> onReceive) {
        if (!onReceive) return {};
        return [onReceive = std::move(onReceive)](const T& message, MessageId) { onReceive(message); };
    }
};

template <class T>
MessagesListener& MessagesListener::Or(std::function<void(const T&)> onReceive) {
    return Or<T>(GenericMessagesListener<T>::DropId(std::move(onReceive)));
}

template <class T>
MessagesListener& MessagesListener::Or(std::function<void(const T&, MessageId)> onReceive) {
    return Or(typeid(T), GenericMessagesListener<T>::Untyped(std::move(onReceive)));
}

}  // namespace Orvex::Net
