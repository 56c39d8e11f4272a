/*
 * Builds lobby connections and takes them from a closed channel to an authenticated session. The
 * factories pair a TcpChannel with a message handler and pass both to NetworkComm::Create, and the
 * connect functions then open the channel. CreateSession and the awaitable OpenAndAuthenticate
 * both go through SendSessionRequest, where the lobby's response sets the authenticated flag. The
 * awaitable path funnels the listener's callbacks into one task through a shared completion
 * source, and sends the request only after the channel has opened.
 */
#include "net/lobby/DuvessaComm.h"

#include <exception>
#include <utility>

#include "net/comm/MessageListenerAsync.h"
#include "net/transport/TcpChannel.h"
#include "protocol/user/MessageSupport.h"

namespace Orvex::Net {

namespace {

namespace lobby = duvessa::user_proto;

}  // namespace

DuvessaComm::DuvessaComm(ConstructionKey key, std::shared_ptr<IChannel> channel,
                         std::shared_ptr<Handler> protoMessageHandler,
                         std::shared_ptr<const Platform::Net::IReachability> reachability)
    : Base(key, std::move(channel), std::move(protoMessageHandler), std::move(reachability)) {}

// ---- making ------------------------------------------------------------------------

std::shared_ptr<DuvessaComm> DuvessaComm::CreateDuvessaComm(
    std::string_view endpoint, std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory) {
    // Parsed first, so a malformed endpoint throws before any channel or connection exists.
    const EndpointUri uri = EndpointUri::Parse(endpoint);
    // No read time-out: the lobby may stay silent for as long as a player waits.
    auto channel = std::make_shared<TcpChannel>(uri.Host, uri.Port, CreateProtoMessageSerializer(), true, 0,
                                                std::move(socketFactory));
    return NetworkComm::Create<DuvessaComm>(std::move(channel),
                                            std::make_shared<DuvessaMessageHandler>(std::move(gameHook)));
}

std::shared_ptr<LobbyMessageSerializer> DuvessaComm::CreateProtoMessageSerializer() {
    // The header form has to match the one the lobby uses; with another, the length at the start
    // of a frame would be misread.
    return std::make_shared<LobbyMessageSerializer>(PacketHeaderType::FourBytesBigEndian);
}

std::shared_ptr<DuvessaComm> DuvessaComm::ConnectToDuvessa(
    std::string_view endpoint, std::function<void(bool)> onChannelOpen,
    std::function<void(ChannelState)> onChannelChanged,
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory) {
    auto comm = CreateDuvessaComm(endpoint, std::move(gameHook), std::move(socketFactory));
    // Calling an empty std::function throws std::bad_function_call, so a no-op stands in for a
    // missing callback.
    if (!onChannelOpen) onChannelOpen = [](bool) {};
    comm->OpenChannel(std::move(onChannelOpen), std::move(onChannelChanged));
    return comm;
}

Platform::Task<std::shared_ptr<DuvessaComm>> DuvessaComm::ConnectToDuvessaAndAuthenticate(
    std::string_view endpoint, std::shared_ptr<const SignedUserProperties> signedUserProperties,
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
    std::function<void(ChannelState)> onChannelChanged,
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory) {
    // This function is not a coroutine, so this exception and a bad endpoint reach the caller
    // directly, while failures in OpenAndAuthenticate arrive through the task.
    if (!signedUserProperties) throw Platform::ArgumentNullException("signedUserProperties");
    auto comm = CreateDuvessaComm(endpoint, std::move(gameHook), std::move(socketFactory));
    // The properties are copied into a by-value parameter, so the coroutine owns them while
    // suspended and does not depend on the caller's pointer.
    return OpenAndAuthenticate(std::move(comm), *signedUserProperties, std::move(onChannelChanged));
}

// ---- session ----------------------------------------------------------------------------

lobby::CreateSessionRequest DuvessaComm::MakeSessionRequest(
    const SignedUserProperties& signedUserProperties) {
    lobby::CreateSessionRequest request;
    request.set_user_properties_signature(signedUserProperties.signature());
    return request;
}

Platform::Task<std::shared_ptr<DuvessaComm>> DuvessaComm::OpenAndAuthenticate(
    std::shared_ptr<DuvessaComm> comm, SignedUserProperties signedUserProperties,
    std::function<void(ChannelState)> onChannelChanged) {
    if (!comm) throw Platform::ArgumentNullException("comm");
    Platform::Task<bool> opening = comm->OpenChannelAsync(std::move(onChannelChanged));
    bool opened = false;
    // An exception while opening counts the same as a result of false, so the caller has one
    // exception type to handle for a channel that did not open.
    try {
        opened = co_await opening;
    } catch (...) {
        opened = false;
    }
    if (!opened) throw DuvessaConnectException(FailedToConnectToDuvessaMessage);

    // Each callback holds a copy of this source, and the copies share one outcome. The TrySet
    // calls let the first outcome win and make later ones harmless.
    Platform::TaskCompletionSource<void> answer;
    auto onSuccess = [answer](const lobby::CreateSessionResponse&) { answer.TrySetResult(); };
    auto onFailure = [answer](const lobby::ConnectionError& error) {
        // The reason travels both in the text and as a value, so callers can branch on Reason()
        // without parsing the message.
        answer.TrySetException(std::make_exception_ptr(DuvessaSessionException(
            FailedToCreateDuvessaSessionPrefix + Protocol::EnumText(error.reason()), error.reason())));
    };
    auto onTimeout = [answer] {
        answer.TrySetException(
            std::make_exception_ptr(Platform::TimeoutException(DuvessaSessionTimeoutMessage)));
    };
    // SendSessionRequest sets the authenticated flag before it calls onSuccess, so the code
    // resumed by the answer already finds it set.
    auto handle = comm->SendSessionRequest(signedUserProperties, onSuccess, onFailure, DuvessaSessionTimeout,
                                           onTimeout);
    // A close before the answer removes the listener without calling it; the
    // wait then ends with the cancellation rather than never.
    handle->SetOnUnregister([answer](ReasonForUnregister reason) {
        // For other reasons the outcome is left to the success, failure and time-out callbacks.
        // The dereference of ToForcedCancelReason needs a value for each reason let through, so
        // widen this test only together with that mapping.
        if (reason != ReasonForUnregister::CommClosing && reason != ReasonForUnregister::UserCancelation)
            return;
        answer.TrySetException(
            std::make_exception_ptr(MessageListeningCancelledException(*ToForcedCancelReason(reason))));
    });
    Platform::Task<void> answered = answer.GetTask();
    // The coroutine's own comm pointer keeps the connection alive during this wait, since the
    // response callback holds it only weakly.
    co_await answered;
    co_return comm;
}

// The zero time-out makes SendSessionRequest skip WithTimeout, and the listener's handle is
// dropped, so the caller hears of the outcome only through the two callbacks.
void DuvessaComm::CreateSession(SessionSuccess onSuccess, SessionFailure onFailure,
                                const SignedUserProperties& signedUserProperties) {
    (void)SendSessionRequest(signedUserProperties, std::move(onSuccess), std::move(onFailure),
                             TimeSpan::zero(), {});
}

std::shared_ptr<MessagesListenerHandle> DuvessaComm::SendSessionRequest(
    const SignedUserProperties& signedUserProperties, SessionSuccess onSuccess, SessionFailure onFailure,
    TimeSpan timeout, std::function<void()> onTimeout) {
    // Captured weakly so that a waiting listener does not keep the connection alive.
    std::weak_ptr<NetworkComm> weak = WeakSelf();
    SendOperation operation = CreateSendOperation(Object::Make(MakeSessionRequest(signedUserProperties)));
    SendOperationWithResponse request = operation.WithResponse<lobby::CreateSessionResponse>(
        std::function<void(const lobby::CreateSessionResponse&)>(
            [weak, onSuccess](const lobby::CreateSessionResponse& response) {
                // The downcast is valid because the weak pointer was taken from this very object.
                // If the connection is gone, neither the flag nor onSuccess is touched.
                auto self = std::static_pointer_cast<DuvessaComm>(weak.lock());
                if (!self) return;
                // Set before the callback, so onSuccess can already send messages that need a
                // session.
                self->SetAuthenticated(true);
                if (onSuccess) onSuccess(response);
            }));
    // Accepts a connection error as the other possible answer; the authenticated flag is left as
    // it was.
    request.Or<lobby::ConnectionError>(
        std::function<void(const lobby::ConnectionError&)>([onFailure](const lobby::ConnectionError& error) {
            if (onFailure) onFailure(error);
        }));
    // With a zero or negative timeout, onTimeout is dropped unused.
    if (timeout > TimeSpan::zero()) request.WithTimeout(timeout, std::move(onTimeout));

    // Registered before the send, so even a very quick answer finds its listener.
    std::shared_ptr<MessagesListenerHandle> handle = request.Listener().Register();
    if (!handle) throw Platform::InvalidOperationException("The connection no longer exists.");
    try {
        (void)request.Operation().SendExpectingResponse(handle);
    } catch (...) {
        // A failed send brings no answer. Left registered, the listener could take the answer to a
        // later request, because lobby messages carry no ids to tell them apart.
        handle->Unregister();
        throw;
    }
    return handle;
}

// ---- hooks --------------------------------------------------------------------------------

void DuvessaComm::TerminateSession() { SetAuthenticated(false); }

// This hook and the next two throw, so all three need real bodies before a heartbeat can be armed.
std::uint32_t DuvessaComm::GetPingId(const Object&) { throw NotImplementedException(); }

Object DuvessaComm::GetPong(std::uint32_t) { throw NotImplementedException(); }

ConnectionErrorReason DuvessaComm::GetCommCloseReason(const Object&) { throw NotImplementedException(); }

}  // namespace Orvex::Net
