/*
 * Builds and performs sends over a connection that is held only weakly, so a pending operation
 * does not keep the connection alive. A plain send goes straight to the connection's
 * SendMessageInternal, while one that expects a response first registers a once-listener and
 * passes that listener's handle along. The handle is what makes the connection assign an id, and
 * it also ties the reply to the request.
 */
#include "net/comm/SendOperation.h"

#include "net/comm/MessagesListenerHandle.h"
#include "net/comm/NetworkComm.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Net {

namespace {

constexpr const char* ConnectionGoneMessage = "The connection of this send operation no longer exists.";

}  // namespace

// ---- SendOperation -----------------------------------------------------------

SendOperation::SendOperation(std::weak_ptr<NetworkComm> comm, Object message)
    : CommOperation(std::move(comm)), message_(std::move(message)) {}

SendOperation& SendOperation::AssignIdToMessage() {
    shouldAssignId_ = true;
    return *this;
}

// The returned strong pointer keeps the connection alive for the whole send, even if its last
// other owner lets go meanwhile.
std::shared_ptr<NetworkComm> SendOperation::RequireComm() const {
    auto comm = Comm();
    if (!comm) throw Platform::InvalidOperationException(ConnectionGoneMessage);
    return comm;
}

std::shared_ptr<SendHandle> SendOperation::Send() {
    auto comm = RequireComm();
    return comm->SendMessageInternal(*this, shouldAssignId_ ? HandleToForceIdAssignment() : nullptr);
}

SendOperationWithResponse SendOperation::WithResponse(std::type_index type,
                                                      std::function<void(const Object&)> callback) const {
    return WithResponse(type, IgnoringId(std::move(callback)));
}

// The result holds its own copy of this operation, so a later AssignIdToMessage here does not
// reach it. It needs none, because its send always passes a handle.
SendOperationWithResponse SendOperation::WithResponse(std::type_index type, MessageCallback callback) const {
    return SendOperationWithResponse(comm_, std::move(callback), type, *this);
}

std::shared_ptr<SendHandle> SendOperation::SendExpectingResponse(
    const std::shared_ptr<MessagesListenerHandle>& handle) {
    auto comm = RequireComm();
    if (!handle) throw Platform::ArgumentNullException("handle");
    // Makes the reply id count: if the request gets id 7, a message of the right type with id 8 is
    // rejected and one with id 7 is accepted. Without an assigner the reply id stays 0, and the
    // type alone decides.
    handle->SetIgnoreMessageReplyId(false);
    return comm->SendMessageInternal(*this, handle);
}

// A placeholder with no connection and no types, never registered here, whose mere presence
// requests an id. All such sends share it, so read a message's id from its SendHandle.
const std::shared_ptr<MessagesListenerHandle>& SendOperation::HandleToForceIdAssignment() {
    // Never destroyed: sends at exit may still use it.
    static const auto* const handle =
        new std::shared_ptr<MessagesListenerHandle>(std::make_shared<MessagesListenerHandle>(
            std::weak_ptr<NetworkComm>(), std::vector<std::type_index>{}));
    return *handle;
}

// ---- SendOperationWithResponse -----------------------------------------------

SendOperationWithResponse::SendOperationWithResponse(std::weak_ptr<NetworkComm> comm,
                                                     MessageCallback onReceive, std::type_index messageType,
                                                     SendOperation sendOperation)
    : CommOperation(comm),
      listener_(comm, std::move(onReceive), messageType),
      sendOperation_(std::move(sendOperation)) {
    // Types added through Or share this one listener, so the first accepted message of any of them
    // ends it.
    listener_.Once();
}

SendOperationWithResponse& SendOperationWithResponse::Or(std::type_index type,
                                                         std::function<void(const Object&)> onReceive) {
    listener_.Or(type, std::move(onReceive));
    return *this;
}

SendOperationWithResponse& SendOperationWithResponse::Or(std::type_index type, MessageCallback onReceive) {
    listener_.Or(type, std::move(onReceive));
    return *this;
}

SendOperationWithResponse& SendOperationWithResponse::WithTimeout(TimeSpan timeout,
                                                                  std::function<void()> onTimeout) {
    listener_.WithTimeout(timeout, std::move(onTimeout));
    return *this;
}

std::shared_ptr<MessagesListenerHandle> SendOperationWithResponse::SendAndRegister() {
    if (!Comm()) throw Platform::InvalidOperationException(ConnectionGoneMessage);
    // Registering comes before sending, since a fast reply could otherwise reach the read thread
    // with no listener in place.
    auto handle = listener_.Register();
    // The connection may have gone since the check above.
    if (!handle) throw Platform::InvalidOperationException(ConnectionGoneMessage);
    sendHandle_ = sendOperation_.SendExpectingResponse(handle);
    return handle;
}

}  // namespace Orvex::Net
