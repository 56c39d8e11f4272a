/*
 * Sends a request and files the caller's context with the connection that carried it. The
 * connection is checked before the send, since a failure afterwards would leave a request out with
 * no context stored.
 */
#include "net/backend/NetworkExtension.h"

#include "platform/util/Exceptions.h"

namespace Orvex::Net {

ICommonNetworkComm& NetworkExtension::ServiceConnectionOf(const std::shared_ptr<NetworkComm>& comm) {
    if (!comm)
        throw Platform::InvalidOperationException("The connection of this send operation no longer exists.");
    // The cast tests the object's actual class, so a plain connection gives null and not a bad
    // reference.
    auto* service = dynamic_cast<ICommonNetworkComm*>(comm.get());
    if (service == nullptr) {
        throw Platform::InvalidOperationException("A send with a context needs a service connection.");
    }
    return *service;
}

std::shared_ptr<SendHandle> NetworkExtension::Send(SendOperation& operation, MessageContext context) {
    // Holding the shared pointer keeps the connection alive for as long as the reference below is
    // used.
    std::shared_ptr<NetworkComm> owner = operation.Comm();
    ICommonNetworkComm& comm = ServiceConnectionOf(owner);
    // The id must be asked for before sending, because the context is stored under it.
    std::shared_ptr<SendHandle> handle = operation.AssignIdToMessage().Send();
    comm.AddMessageContext(handle->AssignedId(), std::move(context));
    return handle;
}

std::shared_ptr<MessagesListenerHandle> NetworkExtension::SendAndRegister(
    SendOperationWithResponse& operation, MessageContext context) {
    std::shared_ptr<NetworkComm> owner = operation.Comm();
    ICommonNetworkComm& comm = ServiceConnectionOf(owner);
    std::shared_ptr<MessagesListenerHandle> handle = operation.SendAndRegister();
    comm.AddMessageContext(handle, std::move(context));
    return handle;
}

}  // namespace Orvex::Net
