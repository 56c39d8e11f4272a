#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "net/backend/CommonNetworkComm.h"
#include "net/backend/DuvessaMessageHandler.h"
#include "net/backend/VorlinkMessageSerializer.h"
#include "net/transport/EndpointUri.h"
#include "platform/tasks/Task.h"
#include "protocol/lobby/Envelope.h"
#include "vorlink_user.pb.h"

namespace Platform::Net {
class ISocketFactory;
}

namespace Orvex::Net {

// The texts a direct lobby connection fails with.
inline constexpr const char* FailedToConnectToDuvessaMessage = "Failed to Connect to Duvessa";
inline constexpr const char* DuvessaSessionTimeoutMessage = "Timeout Triggered";
// Followed by the reason's name ("ExpiredUserPropertiesSignature").
inline constexpr const char* FailedToCreateDuvessaSessionPrefix = "$Failed to Create Session: ";

// How long ConnectToDuvessaAndAuthenticate waits for the session answer.
inline constexpr TimeSpan DuvessaSessionTimeout{5.0};

// The lobby's channel did not open.
class DuvessaConnectException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lobby refused the session with a connection error; Reason is its reason.
class DuvessaSessionException : public std::runtime_error {
public:
    DuvessaSessionException(const std::string& text, duvessa::user_proto::ConnectionError_Reason reason)
        : std::runtime_error(text), reason_(reason) {}
    [[nodiscard]] duvessa::user_proto::ConnectionError_Reason Reason() const noexcept { return reason_; }

private:
    duvessa::user_proto::ConnectionError_Reason reason_;
};

// A connection straight to the lobby service on its own TLS channel, in place
// of relaying the lobby's messages through the user-service connection. It
// authenticates with the signature of the signed user properties the user
// service issued for the lobby ("duvessa"): the session request carries that
// signature alone (user_properties_signature, field 10). The lobby's messages
// carry no ids, so any answer of the expected classes is the answer.
//
// The game always relays and opens none of these; the client is complete all
// the same.
//
// It arms no heartbeat: it answers no server pings and watches for no server
// connection error (GetPingId, GetPong and GetCommCloseReason are
// NotImplementedException), so the lobby's own ping time-out ends an idle
// session. Before the session exists only the session request passes the
// gate. No read time-out applies to its channel.
//
// Threads: as CommonNetworkComm; the session callbacks and the awaited task's
// completion come on the main thread (the listener default), the time-out on
// the main thread's real-time timer.
class DuvessaComm final
    : public CommonNetworkComm<::Duvessa::UserProto::Envelope, duvessa::user_proto::CreateSessionRequest> {
    using Base = CommonNetworkComm<::Duvessa::UserProto::Envelope, duvessa::user_proto::CreateSessionRequest>;

public:
    using SignedUserProperties = vorlink::user_proto::SignedUserProperties;
    using SessionSuccess = std::function<void(const duvessa::user_proto::CreateSessionResponse& response)>;
    using SessionFailure = std::function<void(const duvessa::user_proto::ConnectionError& error)>;

    // Made through NetworkComm::Create<DuvessaComm>(channel, handler[, reachability]).
    DuvessaComm(ConstructionKey key, std::shared_ptr<IChannel> channel,
                std::shared_ptr<Handler> protoMessageHandler,
                std::shared_ptr<const Platform::Net::IReachability> reachability = nullptr);

    // A connection on a TLS channel to the host and port of the absolute URI
    // `endpoint` (UriFormatException when it is none), without read time-out,
    // with CreateProtoMessageSerializer() and a DuvessaMessageHandler(gameHook)
    // (`gameHook` may be null); not opened. `socketFactory` null: the
    // system's sockets and trust store.
    [[nodiscard]] static std::shared_ptr<DuvessaComm> CreateDuvessaComm(
        std::string_view endpoint, std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
        std::shared_ptr<Platform::Net::ISocketFactory> socketFactory = nullptr);
    [[nodiscard]] static std::shared_ptr<LobbyMessageSerializer> CreateProtoMessageSerializer();
    // CreateDuvessaComm, then OpenChannel(onChannelOpen, onChannelChanged);
    // returns the connection at once. `onChannelOpen` may be empty.
    [[nodiscard]] static std::shared_ptr<DuvessaComm> ConnectToDuvessa(
        std::string_view endpoint, std::function<void(bool)> onChannelOpen,
        std::function<void(ChannelState)> onChannelChanged,
        std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
        std::shared_ptr<Platform::Net::ISocketFactory> socketFactory = nullptr);
    // CreateDuvessaComm, then OpenAndAuthenticate. A missing
    // `signedUserProperties` is ArgumentNullException, raised here.
    [[nodiscard]] static Platform::Task<std::shared_ptr<DuvessaComm>> ConnectToDuvessaAndAuthenticate(
        std::string_view endpoint, std::shared_ptr<const SignedUserProperties> signedUserProperties,
        std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
        std::function<void(ChannelState)> onChannelChanged,
        std::shared_ptr<Platform::Net::ISocketFactory> socketFactory = nullptr);

    // Opens `comm`'s channel and creates its session, waiting for the answer
    // at most DuvessaSessionTimeout. The task completes with `comm` once it
    // is authenticated; it fails with DuvessaConnectException
    // "Failed to Connect to Duvessa" when the channel does not open, with
    // DuvessaSessionException "$Failed to Create Session: {reason name}" on a
    // connection error, and with Platform::TimeoutException
    // "Timeout Triggered" when no answer came in time (a later answer changes
    // nothing). A close before the answer fails it with
    // MessageListeningCancelledException. On failure the connection is left
    // open and not handed out.
    [[nodiscard]] static Platform::Task<std::shared_ptr<DuvessaComm>> OpenAndAuthenticate(
        std::shared_ptr<DuvessaComm> comm, SignedUserProperties signedUserProperties,
        std::function<void(ChannelState)> onChannelChanged = {});

    // Sends the session request, without time-out: the response marks the
    // connection authenticated, then `onSuccess` gets it; a connection error
    // goes to `onFailure`. Either may be empty; the connection stays open.
    void CreateSession(SessionSuccess onSuccess, SessionFailure onFailure,
                       const SignedUserProperties& signedUserProperties);

    // The session request for `signedUserProperties`: its signature alone.
    [[nodiscard]] static duvessa::user_proto::CreateSessionRequest MakeSessionRequest(
        const SignedUserProperties& signedUserProperties);

    // ---- the service connection's hooks ---------------------------------------
    [[nodiscard]] std::uint32_t GetPingId(const Object& ping) override;
    [[nodiscard]] Object GetPong(std::uint32_t id) override;
    [[nodiscard]] ConnectionErrorReason GetCommCloseReason(const Object& connectionError) override;

protected:
    // Forgets the session: clears the authenticated flag.
    void TerminateSession() override;

private:
    // Sends the session request expecting a response or a connection error;
    // a positive `timeout` ends the wait with `onTimeout`. Returns the
    // listener's handle.
    std::shared_ptr<MessagesListenerHandle> SendSessionRequest(
        const SignedUserProperties& signedUserProperties, SessionSuccess onSuccess, SessionFailure onFailure,
        TimeSpan timeout, std::function<void()> onTimeout);
};

}  // namespace Orvex::Net
