/*
 * Settles which of several competing events ends a listener: a message taken by a once-listener, a
 * time-out or an explicit removal. Each of these claims flips the registered flag and moves the
 * unregister callback out under one mutex, and the callback is run by the caller after the lock is
 * released. A handle that is removed by its owner goes through the connection, which calls back
 * into MarkUnregistered.
 */
#include "net/comm/MessagesListenerHandle.h"

#include "net/comm/NetworkComm.h"

namespace Orvex::Net {

MessagesListenerHandle::MessagesListenerHandle(std::weak_ptr<NetworkComm> comm,
                                               std::vector<std::type_index> messagesTypes)
    : comm_(std::move(comm)), messagesType_(std::move(messagesTypes)) {}

std::optional<CallbackLifetimeBehaviour> MessagesListenerHandle::OverrideCallbackLifetimeBehaviour() const {
    std::lock_guard lock(mutex_);
    return overrideCallbackLifetimeBehaviour_;
}

void MessagesListenerHandle::SetOverrideCallbackLifetimeBehaviour(
    std::optional<CallbackLifetimeBehaviour> behaviour) {
    std::lock_guard lock(mutex_);
    overrideCallbackLifetimeBehaviour_ = behaviour;
}

void MessagesListenerHandle::Unregister() { UnregisterInternal(ReasonForUnregister::UserCancelation); }

void MessagesListenerHandle::UnregisterInternal(ReasonForUnregister reason) {
    auto comm = comm_.lock();
    if (!comm) return;
    if (auto self = weak_from_this().lock()) {
        comm->RemoveListener(self, reason, false);
        return;
    }
    // A handle not owned by a shared_ptr was never registered; mark it all the same.
    if (auto onUnregister = MarkUnregistered(reason)) onUnregister(reason);
}

void MessagesListenerHandle::SetOnUnregister(UnregisterCallback onUnregister) {
    std::optional<ReasonForUnregister> tellNow;
    {
        std::lock_guard lock(mutex_);
        // Calls at once only if the unregistration has a reason and was told to nobody. In the
        // other cases the callback is stored, replacing an earlier one.
        if (!isRegistered_.load() && unregisterReason_ && !unregisterTold_ && onUnregister) {
            unregisterTold_ = true;
            tellNow = unregisterReason_;
        } else {
            onUnregister_ = std::move(onUnregister);
            return;
        }
    }
    // Runs outside the lock, so the callback may use this handle without deadlocking.
    onUnregister(*tellNow);
}

bool MessagesListenerHandle::TryAccept(MessageId messageId, bool listenOnce,
                                       UnregisterCallback& onUnregister) {
    std::lock_guard lock(mutex_);
    if (!isRegistered_.load()) return false;
    // With reply id 7 only a message with id 7 passes, while reply id 0 lets any id through.
    if (!ignoreMessageReplyId_.load()) {
        const MessageId replyId = messageReplyId_.load();
        if (replyId != 0 && replyId != messageId) return false;
    }
    numberOfMessagesReceived_.fetch_add(1);
    if (listenOnce) {
        isRegistered_.store(false);
        unregisterReason_ = ReasonForUnregister::ReceivedMessage;
        // Stays false when there was no callback to hand out, so that SetOnUnregister can still
        // deliver the reason later.
        unregisterTold_ = static_cast<bool>(onUnregister_);
        onUnregister = std::exchange(onUnregister_, nullptr);
    }
    return true;
}

bool MessagesListenerHandle::TryTimeOut(UnregisterCallback& onUnregister) {
    std::lock_guard lock(mutex_);
    // One accepted message rules the time-out out for good, even for a listener that goes on
    // listening.
    if (!isRegistered_.load() || numberOfMessagesReceived_.load() > 0) return false;
    isRegistered_.store(false);
    wasTimeoutTriggered_.store(true);
    unregisterReason_ = ReasonForUnregister::Timeout;
    unregisterTold_ = static_cast<bool>(onUnregister_);
    onUnregister = std::exchange(onUnregister_, nullptr);
    return true;
}

MessagesListenerHandle::UnregisterCallback MessagesListenerHandle::MarkUnregistered(
    ReasonForUnregister reason) {
    std::lock_guard lock(mutex_);
    isRegistered_.store(false);
    // The first reason wins: a handle that ended by Timeout keeps it when a close marks it again
    // with CommClosing.
    if (!unregisterReason_) unregisterReason_ = reason;
    if (!onUnregister_) return nullptr;
    unregisterTold_ = true;
    return std::exchange(onUnregister_, nullptr);
}

}  // namespace Orvex::Net
