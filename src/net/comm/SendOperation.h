#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>

#include "net/comm/CommTypes.h"
#include "net/comm/MessagesListener.h"
#include "net/transport/Object.h"

namespace Orvex::Net {

class MessagesListenerHandle;
class SendHandle;
class SendOperationWithResponse;

// One outgoing message bound (weakly) to its connection. It can be sent more
// than once; each Send makes a new SendHandle and, with AssignIdToMessage, a
// new id.
//
// Send, SendExpectingResponse and the SendAndRegister of its response form
// need the connection to exist: on a connection that is gone they throw
// InvalidOperationException.
class SendOperation final : public CommOperation {
public:
    enum class Status : std::int32_t { Sending = 0, Sent = 1, FailedToSend = 2 };

    // Library-internal: NetworkComm::CreateSendOperation makes them.
    SendOperation(std::weak_ptr<NetworkComm> comm, Object message);

    // The message to send. The connection's protocol layer replaces it with
    // its envelope during a send, and an id assigner with the id-carrying
    // version.
    [[nodiscard]] const Object& Message() const noexcept { return message_; }
    void SetMessage(Object message) { message_ = std::move(message); }
    [[nodiscard]] bool ShouldAssignId() const noexcept { return shouldAssignId_; }

    // Every following Send gives the message an id (SendHandle::AssignedId).
    SendOperation& AssignIdToMessage();
    // Sends now; the handle already holds the final status when this returns
    // (channels report synchronously).
    std::shared_ptr<SendHandle> Send();

    // Turns this send into one that waits for a reply of `type`.
    [[nodiscard]] SendOperationWithResponse WithResponse(std::type_index type,
                                                         std::function<void(const Object&)> callback) const;
    [[nodiscard]] SendOperationWithResponse WithResponse(std::type_index type,
                                                         MessageCallback callback) const;
    template <class T>
    [[nodiscard]] SendOperationWithResponse WithResponse(std::function<void(const T&)> callback) const;

    // Library-internal: makes `handle` match reply ids and sends with it as
    // the response handler, which assigns the id and stores it in the handle
    // and in the returned SendHandle.
    std::shared_ptr<SendHandle> SendExpectingResponse(const std::shared_ptr<MessagesListenerHandle>& handle);

    // The shared response handler with no connection and no types that a
    // send passes when it wants an id without a listener.
    [[nodiscard]] static const std::shared_ptr<MessagesListenerHandle>& HandleToForceIdAssignment();

private:
    [[nodiscard]] std::shared_ptr<NetworkComm> RequireComm() const;

    Object message_;
    bool shouldAssignId_ = false;
};

// The outcome of one send. Both fields are written only by the connection
// layers; readable from any thread.
class SendHandle {
public:
    [[nodiscard]] SendOperation::Status SendStatus() const noexcept { return status_.load(); }
    // The id the message went out with (0: none).
    [[nodiscard]] MessageId AssignedId() const noexcept { return assignedId_.load(); }

    // ---- connection layers only --------------------------------------------
    void SetSendStatus(SendOperation::Status status) noexcept { status_.store(status); }
    void SetAssignedId(MessageId id) noexcept { assignedId_.store(id); }

private:
    std::atomic<SendOperation::Status> status_{SendOperation::Status::Sending};
    std::atomic<MessageId> assignedId_{0};
};

// A send that waits for its reply: a once-listener for the reply types plus
// the send operation. SendAndRegister registers the listener first and then
// sends, so a reply cannot arrive before its listener exists; from then on
// only a reply carrying the send's id is taken.
class SendOperationWithResponse : public CommOperation {
public:
    SendOperationWithResponse(std::weak_ptr<NetworkComm> comm, MessageCallback onReceive,
                              std::type_index messageType, SendOperation sendOperation);

    // The typed creation: `onReceive` receives the reply as a T.
    template <class T>
    [[nodiscard]] static SendOperationWithResponse CreateSendAndExpectResponse(
        std::weak_ptr<NetworkComm> comm, std::function<void(const T&)> onReceive,
        SendOperation sendOperation) {
        return SendOperationWithResponse(
            std::move(comm),
            GenericMessagesListener<T>::Untyped(GenericMessagesListener<T>::DropId(std::move(onReceive))),
            typeid(T), std::move(sendOperation));
    }

    // Another accepted reply type.
    SendOperationWithResponse& Or(std::type_index type, std::function<void(const Object&)> onReceive);
    SendOperationWithResponse& Or(std::type_index type, MessageCallback onReceive);
    template <class T>
    SendOperationWithResponse& Or(std::function<void(const T&)> onReceive) {
        listener_.Or<T>(std::move(onReceive));
        return *this;
    }
    template <class T>
    SendOperationWithResponse& Or(std::function<void(const T&, MessageId)> onReceive) {
        listener_.Or<T>(std::move(onReceive));
        return *this;
    }
    SendOperationWithResponse& WithTimeout(TimeSpan timeout, std::function<void()> onTimeout);

    // Registers the reply listener, then sends expecting a response with its
    // handle; keeps the SendHandle and returns the listener's handle.
    std::shared_ptr<MessagesListenerHandle> SendAndRegister();

    // The reply listener, until SendAndRegister.
    [[nodiscard]] MessagesListener& Listener() noexcept { return listener_; }
    [[nodiscard]] SendOperation& Operation() noexcept { return sendOperation_; }
    // Set by SendAndRegister; null before.
    [[nodiscard]] const std::shared_ptr<SendHandle>& GetSendHandle() const noexcept { return sendHandle_; }

private:
    MessagesListener listener_;
    SendOperation sendOperation_;
    std::shared_ptr<SendHandle> sendHandle_;
};

template <class T>
SendOperationWithResponse SendOperation::WithResponse(std::function<void(const T&)> callback) const {
    return SendOperationWithResponse::CreateSendAndExpectResponse<T>(comm_, std::move(callback), *this);
}

}  // namespace Orvex::Net
