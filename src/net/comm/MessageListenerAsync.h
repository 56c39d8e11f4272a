#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "net/comm/CommErrors.h"
#include "net/comm/CommTypes.h"
#include "net/comm/MessagesListener.h"
#include "net/comm/MessagesListenerHandle.h"
#include "net/comm/SendOperation.h"
#include "platform/tasks/Task.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Net {

// The cancellation reason of an unregistration: none for ReceivedMessage
// (the awaitable is not failed), UserCancelation → UserCancelation, Timeout →
// TimeoutExpired, CommClosing → NetworkCommClosed. Any other value is
// ArgumentOutOfRangeException naming "reasonForUnregister".
[[nodiscard]] std::optional<ForcedCancelReason> ToForcedCancelReason(ReasonForUnregister reasonForUnregister);

// A registered listener turned into an awaitable: Promise ends once,
// completed with the first message of type T, or failed with
// MessageListeningCancelledException when the listener ends otherwise. The
// promise completes on the listener's thread (the main thread by default)
// and fails on the thread that unregisters it.
//
// A listener that also takes other types (added with Or) and ends on one of
// those completes the promise with null after that type's callback ran.
template <class T>
class MessageListenerAsyncHandle {
public:
    using Result = std::shared_ptr<const T>;

    // Makes `listener` a once-listener whose callback for T completes the
    // promise (replacing any callback it had for T), registers it and arms
    // the cancellation. A listener whose connection is gone is
    // InvalidOperationException and registers nothing.
    [[nodiscard]] static MessageListenerAsyncHandle RegisterAsync(MessagesListener& listener);

    [[nodiscard]] const std::shared_ptr<MessagesListenerHandle>& MessageListenerHandle() const noexcept {
        return handle_;
    }
    [[nodiscard]] const Platform::TaskCompletionSource<Result>& Promise() const noexcept { return promise_; }
    [[nodiscard]] Platform::Task<Result> GetTask() const { return promise_.GetTask(); }

private:
    MessageListenerAsyncHandle(std::shared_ptr<MessagesListenerHandle> handle,
                               Platform::TaskCompletionSource<Result> promise)
        : handle_(std::move(handle)), promise_(std::move(promise)) {}

    std::shared_ptr<MessagesListenerHandle> handle_;
    Platform::TaskCompletionSource<Result> promise_;
};

// One listener waiting to be registered as an awaitable; RegisterAsync can
// be called once.
template <class T>
class MessageListenerAsync {
public:
    explicit MessageListenerAsync(MessagesListener listener) : listener_(std::move(listener)) {}
    // A listener for T on `comm` whose only callback will be the promise's.
    explicit MessageListenerAsync(std::weak_ptr<NetworkComm> comm)
        : listener_(MessagesListener(std::move(comm), MessageCallback(), typeid(T))) {}

    // The listener until RegisterAsync; empty afterwards.
    [[nodiscard]] std::optional<MessagesListener>& Listener() noexcept { return listener_; }

    // A second call is InvalidOperationException.
    [[nodiscard]] MessageListenerAsyncHandle<T> RegisterAsync() {
        if (!listener_)
            throw Platform::InvalidOperationException("The listener has already been registered.");
        MessagesListener listener = std::move(*listener_);
        listener_.reset();
        return MessageListenerAsyncHandle<T>::RegisterAsync(listener);
    }

private:
    std::optional<MessagesListener> listener_;
};

// A send whose reply of type T is awaited; it can send once.
template <class T>
class SendOperationWithResponseAsync {
public:
    SendOperationWithResponseAsync(MessageListenerAsync<T> listenerAsync, SendOperation sendOperation)
        : listenerAsync_(std::move(listenerAsync)), sendOperation_(std::move(sendOperation)) {}
    // The reply listener on the operation's own connection.
    explicit SendOperationWithResponseAsync(SendOperation sendOperation)
        : listenerAsync_(MessageListenerAsync<T>(sendOperation.Comm())),
          sendOperation_(std::move(sendOperation)) {}

    // The reply listener, through which types, a time-out or the thread can
    // still be set before sending. InvalidOperationException once sent.
    [[nodiscard]] MessagesListener& Listener() {
        if (!listenerAsync_ || !listenerAsync_->Listener()) {
            throw Platform::InvalidOperationException("The listener has already been registered.");
        }
        return *listenerAsync_->Listener();
    }

    // Registers the awaitable listener, then sends expecting a response with
    // its handle, so only a reply carrying the send's id completes it. A
    // second call is InvalidOperationException.
    [[nodiscard]] MessageListenerAsyncHandle<T> SendAndRegisterAsync() {
        if (!listenerAsync_)
            throw Platform::InvalidOperationException("The listener has already been registered.");
        MessageListenerAsyncHandle<T> handle = listenerAsync_->RegisterAsync();
        listenerAsync_.reset();
        (void)sendOperation_.SendExpectingResponse(handle.MessageListenerHandle());
        return handle;
    }

private:
    std::optional<MessageListenerAsync<T>> listenerAsync_;
    SendOperation sendOperation_;
};

// ---- templates ---------------------------------------------------------------

template <class T>
MessageListenerAsyncHandle<T> MessageListenerAsyncHandle<T>::RegisterAsync(MessagesListener& listener) {
    listener.Once();
    Platform::TaskCompletionSource<Result> promise;
    std::vector<std::pair<std::type_index, MessageCallback>> others;
    for (const auto& entry : listener.GetConfiguration()->MessageCallbacks) {
        if (entry.first != std::type_index(typeid(T))) others.push_back(entry);
    }
    // Callbacks of other types stay; after one of them ran, the promise ends with nothing.
    for (auto& [type, callback] : others) {
        listener.SetCallback(
            type, [callback = std::move(callback), promise](const Object& message, MessageId messageId) {
                struct EndWithNothing {
                    const Platform::TaskCompletionSource<Result>& promise;
                    ~EndWithNothing() { promise.TrySetResult(Result()); }
                } end{promise};
                callback(message, messageId);
            });
    }
    listener.SetCallback(typeid(T), [promise](const Object& message, MessageId) {
        Result value = message.Share<T>();
        if (!value) throw InvalidCastException(message.Type(), typeid(T));
        promise.TrySetResult(std::move(value));
    });
    auto handle = listener.Register();
    if (!handle) {
        throw Platform::InvalidOperationException("The listener's connection no longer exists.");
    }
    handle->SetOnUnregister([promise](ReasonForUnregister reason) {
        if (auto cancel = ToForcedCancelReason(reason)) {
            promise.TrySetException(std::make_exception_ptr(MessageListeningCancelledException(*cancel)));
        }
    });
    return MessageListenerAsyncHandle(std::move(handle), std::move(promise));
}

}  // namespace Orvex::Net
