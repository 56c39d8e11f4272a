#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>
#include <vector>

#include "net/comm/CommTypes.h"

namespace Orvex::Net {

class NetworkComm;

// A registered listener. Made by NetworkComm when a listener registers;
// callers keep it to read its progress and to Unregister.
//
// It reaches its connection through a weak reference and never keeps it
// alive. Its fields are written by the read thread (the received count, a
// once-listener's unregistration) and by the main thread (time-outs,
// Unregister, Close); they are safe to read from any thread.
//
// Unregistration is final: IsRegistered never becomes true again, and
// OnUnregister runs at most once, on the thread that unregisters (the read
// thread for a once-listener's message, the main thread for a time-out, the
// caller's thread for Unregister and Close).
class MessagesListenerHandle : public std::enable_shared_from_this<MessagesListenerHandle> {
public:
    using UnregisterCallback = std::function<void(ReasonForUnregister reason)>;

    // Library-internal: NetworkComm makes handles (always with make_shared);
    // SendOperation's shared placeholder has no connection and no types.
    MessagesListenerHandle(std::weak_ptr<NetworkComm> comm, std::vector<std::type_index> messagesTypes);
    MessagesListenerHandle(const MessagesListenerHandle&) = delete;
    MessagesListenerHandle& operator=(const MessagesListenerHandle&) = delete;

    // The listener's types, in the order of its callbacks.
    [[nodiscard]] const std::vector<std::type_index>& MessagesType() const noexcept { return messagesType_; }
    // Messages accepted so far (counted on the publishing thread, before the
    // callback runs or is queued).
    [[nodiscard]] int NumberOfMessagesReceived() const noexcept { return numberOfMessagesReceived_.load(); }
    [[nodiscard]] bool WasMessageReceived() const noexcept { return NumberOfMessagesReceived() > 0; }
    // True once the listener ended by its time-out.
    [[nodiscard]] bool WasTimeoutTriggered() const noexcept { return wasTimeoutTriggered_.load(); }
    [[nodiscard]] bool IsRegistered() const noexcept { return isRegistered_.load(); }
    // The id of the send this listener answers (0: none).
    [[nodiscard]] MessageId MessageReplyId() const noexcept { return messageReplyId_.load(); }
    [[nodiscard]] bool IsReply() const noexcept { return MessageReplyId() != 0; }
    [[nodiscard]] std::optional<CallbackLifetimeBehaviour> OverrideCallbackLifetimeBehaviour() const;

    // Unregisters with UserCancelation while the connection exists; otherwise
    // does nothing.
    void Unregister();

    // ---- library-internal --------------------------------------------------
    // Unregisters with `reason` while the connection exists.
    void UnregisterInternal(ReasonForUnregister reason);
    // True (the initial value): messages are taken whatever their id. Cleared
    // when the handle becomes the response handler of a send.
    [[nodiscard]] bool IgnoreMessageReplyId() const noexcept { return ignoreMessageReplyId_.load(); }
    void SetIgnoreMessageReplyId(bool ignore) noexcept { ignoreMessageReplyId_.store(ignore); }
    void SetMessageReplyId(MessageId id) noexcept { messageReplyId_.store(id); }
    void SetOverrideCallbackLifetimeBehaviour(std::optional<CallbackLifetimeBehaviour> behaviour);
    // The callback told once when the handle is unregistered. Set on a handle
    // that was already unregistered and whose unregistration told nobody, it
    // is called at once with that unregistration's reason, so a callback set
    // just after registration cannot miss a close on another thread.
    void SetOnUnregister(UnregisterCallback onUnregister);

private:
    friend class NetworkComm;

    // The accept step of a delivery, atomic with respect to the other
    // threads: rejects when unregistered or when the reply id does not match,
    // else counts the message. For a once-listener it also claims the
    // unregistration (reason ReceivedMessage) and hands out OnUnregister, so
    // no second message, time-out or cancellation can overtake it.
    [[nodiscard]] bool TryAccept(MessageId messageId, bool listenOnce, UnregisterCallback& onUnregister);
    // The time-out's claim: succeeds only while registered with no message
    // received; then marks the time-out and hands out OnUnregister.
    [[nodiscard]] bool TryTimeOut(UnregisterCallback& onUnregister);
    // Marks the handle unregistered (recording the first reason) and hands
    // out OnUnregister once.
    [[nodiscard]] UnregisterCallback MarkUnregistered(ReasonForUnregister reason);

    std::weak_ptr<NetworkComm> comm_;
    const std::vector<std::type_index> messagesType_;

    std::atomic<int> numberOfMessagesReceived_{0};
    std::atomic<bool> isRegistered_{true};
    std::atomic<bool> wasTimeoutTriggered_{false};
    std::atomic<MessageId> messageReplyId_{0};
    std::atomic<bool> ignoreMessageReplyId_{true};

    mutable std::mutex mutex_;  // guards the fields below and the claims above
    std::optional<CallbackLifetimeBehaviour> overrideCallbackLifetimeBehaviour_;
    UnregisterCallback onUnregister_;
    std::optional<ReasonForUnregister> unregisterReason_;
    bool unregisterTold_ = false;  // OnUnregister was handed out for the unregistration
};

}  // namespace Orvex::Net
