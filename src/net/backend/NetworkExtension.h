#pragma once

#include <memory>

#include "net/backend/CommonNetworkComm.h"
#include "net/comm/MessageListenerAsync.h"
#include "net/comm/SendOperation.h"

namespace Orvex::Net {

// Sends that also store a caller context under the request's id, for the
// receivers of the answer (ICommonNetworkComm::GetContextForMessage). The
// operation's connection must be a service connection (a CommonNetworkComm):
// otherwise, and when it is gone, InvalidOperationException before anything is
// sent.
struct NetworkExtension {
    // Marks the operation to get an id, sends it and stores `context` under
    // the id it went out with. A send the session gate refused has id 0 and
    // stores nothing.
    static std::shared_ptr<SendHandle> Send(SendOperation& operation, MessageContext context);

    // Registers the reply listener and sends; stores `context` under the
    // listener's reply id. Returns the listener's handle.
    static std::shared_ptr<MessagesListenerHandle> SendAndRegister(SendOperationWithResponse& operation,
                                                                   MessageContext context);

    // The awaitable form: registers, sends, stores `context` under the reply id
    // of the awaitable handle's listener handle.
    template <class TResponse>
    static MessageListenerAsyncHandle<TResponse> SendAndRegisterAsync(
        SendOperationWithResponseAsync<TResponse>& operation, MessageContext context) {
        ICommonNetworkComm& comm = ServiceConnectionOf(operation.Listener().Comm());
        MessageListenerAsyncHandle<TResponse> handle = operation.SendAndRegisterAsync();
        comm.AddMessageContext(handle.MessageListenerHandle(), std::move(context));
        return handle;
    }

    // The operation's connection as a service connection (see above).
    [[nodiscard]] static ICommonNetworkComm& ServiceConnectionOf(const std::shared_ptr<NetworkComm>& comm);
};

}  // namespace Orvex::Net
