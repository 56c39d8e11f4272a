#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "net/backend/CommonCommSettings.h"
#include "net/backend/CommonNetworkComm.h"
#include "net/backend/IGameSpecificMessageExtensionDeserializer.h"
#include "net/backend/IProtoNetworkHandler.h"
#include "net/backend/PendingSessionRequests.h"
#include "net/backend/ServicesPropertyManager.h"
#include "net/backend/VorlinkMessageHandler.h"
#include "net/backend/VorlinkMessageSerializer.h"
#include "net/transport/EndpointUri.h"
#include "net/transport/TcpChannel.h"
#include "platform/tasks/Task.h"
#include "protocol/user/Envelope.h"

namespace Platform::Net {
class ISocketFactory;
class IReachability;
}  // namespace Platform::Net

namespace Orvex::Net {

class DuvessaComm;

// The settings of the user-service connection. Read and written on the main
// thread.
struct VorlinkCommSettings : CommonCommSettings {
    // Relay mode: lobby traffic travels inside this connection, and the
    // session keeps no signed user properties.
    bool RelayDuvessaMessages = false;
    // How long CreateSession waits for the session response, on the engine's
    // real-time clock.
    TimeSpan TimeoutWhenCreatingSession{10.0};
};

// How far a session creation has come: the session response and each answer
// to the extra messages sent with it are one step each.
struct CreateSessionProgress {
    // The protocol message of the latest step.
    Object Message;
    std::int32_t Total = 0;
    std::int32_t Count = 0;

    [[nodiscard]] float Progress() const noexcept {
        return static_cast<float>(Count) / static_cast<float>(Total);
    }
    [[nodiscard]] bool IsComplete() const noexcept { return Total == Count; }
};

// What a connection made from an endpoint uses of the platform: the socket
// factory of its channels (null: the system's trust store only) and the
// device's reachability (null: always reachable).
struct VorlinkCommPlatform {
    std::shared_ptr<Platform::Net::ISocketFactory> SocketFactory;
    std::shared_ptr<const Platform::Net::IReachability> Reachability;
};

// The game's one connection to its backend: a TLS connection over TCP to the
// user service, carrying the user service's envelopes in 4-byte big-endian
// frames, on top of the service connection base (session gate, contexts,
// heartbeat, reachability watch, close reasons).
//
// Session: CreateSession sends the session request with an id and waits for
// the CreateSessionResponse or a ConnectionError carrying that id, for
// TimeoutWhenCreatingSession. On the response it arms the heartbeat (pings
// answered on the read thread; a later ConnectionError shuts the connection
// down with ServerConnectionError), keeps the signed user properties (not in
// relay mode), marks the connection authenticated, then sends the extra
// messages and reports success once each of them has been answered. An error
// answer or the time-out (reported as INTERNAL_ERROR) calls onFailure and
// then closes the connection, which the close callback learns as NoError. A
// session requested while authenticated does nothing at all.
//
// A session request belongs to the connection it was sent on. When that
// connection ends before the answer (any close, a send that failed), the
// request is settled then: onFailure gets INTERNAL_ERROR at the next
// main-thread drain, and nothing is closed (the close callback learns of the
// close itself). Its time-out and any late answer then do nothing, whatever
// the listener lifetime, so they never touch a later connection.
//
// A close of any kind ends the session (not authenticated, signed
// properties cleared, the session's listeners gone); the same connection can
// be opened again and a new session requested. Message ids keep counting
// across sessions.
//
// Threads: the session callbacks, the signed-properties listener and the
// content-version listener run on the main thread; pings are answered on the
// channel's read thread. CreateSession, SetEndPoint, ActivateDuvessaRelayMode
// and the settings belong to the main thread; the rest is as the base says.
//
// Ownership: made by the Create functions (always a shared_ptr); callbacks
// given to it are kept until they have run, and reach the connection weakly.
class VorlinkComm final
    : public CommonNetworkComm<::Vorlink::UserProto::Envelope, vorlink::user_proto::CreateSessionRequest>,
      public IProtoNetworkHandler {
    using Base = CommonNetworkComm<::Vorlink::UserProto::Envelope, vorlink::user_proto::CreateSessionRequest>;

public:
    using Envelope = ::Vorlink::UserProto::Envelope;
    using Base::SendMessage;

    // Message names the server may list in its session response, and the
    // class each name stands for.
    using PossibleMessages = std::vector<std::pair<std::string, std::type_index>>;
    // Requests sent with the session, each under the class of the answer it
    // expects, in sending order. A class may appear once.
    using ExtraMessages = std::vector<std::pair<std::type_index, Object>>;
    using SessionSuccessCallback =
        std::function<void(const vorlink::user_proto::CreateSessionResponse& response)>;
    using SessionFailureCallback = std::function<void(const vorlink::user_proto::ConnectionError& error)>;
    using SessionProgressCallback = std::function<void(const CreateSessionProgress& progress)>;

    // ---- making a connection ---------------------------------------------------
    // A connection on a TLS channel to the endpoint URI's host and port, with
    // a VorlinkMessageHandler over `gameHook` (may be null); not opened.
    // Endpoint text that is not a URI is UriFormatException.
    [[nodiscard]] static std::shared_ptr<VorlinkComm> CreateVorlinkComm(
        std::string_view endpoint, std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
        int readStreamTimeoutInMilliseconds, const VorlinkCommPlatform& platform = {});
    // A connection on a given channel and handler (reachability null: always
    // reachable).
    [[nodiscard]] static std::shared_ptr<VorlinkComm> CreateVorlinkComm(
        std::shared_ptr<IChannel> channel, std::shared_ptr<Handler> handler,
        std::shared_ptr<const Platform::Net::IReachability> reachability = nullptr);
    // CreateVorlinkComm(endpoint, gameHook, 20000), then OpenChannel with the
    // two callbacks.
    [[nodiscard]] static std::shared_ptr<VorlinkComm> CreateVorlinkComAndConnectToServer(
        std::string_view endpoint, std::function<void(bool)> onChannelOpen,
        std::function<void(ChannelState)> onChannelChanged,
        std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
        const VorlinkCommPlatform& platform = {});
    // As CreateVorlinkComm, with the handler in relay mode over
    // `lobbyGameHook` and RelayDuvessaMessages set.
    [[nodiscard]] static std::shared_ptr<VorlinkComm> CreateVorlinkCommWithDuvessaRelay(
        std::string_view endpoint, std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
        std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook,
        int readStreamTimeoutInMilliseconds, const VorlinkCommPlatform& platform = {});
    // A TCP channel to the URI's host and port with CreateProtoMessageSerializer().
    [[nodiscard]] static std::shared_ptr<TcpChannel> CreateTcpChannel(
        const EndpointUri& uri, int readStreamTimeoutInMilliseconds, bool useSsl,
        std::shared_ptr<Platform::Net::ISocketFactory> socketFactory = nullptr);
    // The envelope serializer of the user service, 4-byte big-endian frames.
    [[nodiscard]] static std::shared_ptr<UserServiceMessageSerializer> CreateProtoMessageSerializer();

    // Made by NetworkComm::Create (through the functions above).
    VorlinkComm(ConstructionKey key, std::shared_ptr<IChannel> channel, std::shared_ptr<Handler> handler,
                std::shared_ptr<const Platform::Net::IReachability> reachability = nullptr);
    // The hooks are the handler's business; this form ignores them.
    VorlinkComm(ConstructionKey key, std::shared_ptr<IChannel> channel, std::shared_ptr<Handler> handler,
                std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
                std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook);

    [[nodiscard]] VorlinkCommSettings& Settings() noexcept { return settings_; }
    [[nodiscard]] const VorlinkCommSettings& Settings() const noexcept { return settings_; }
    [[nodiscard]] ServicesPropertyManager& GetServicesPropertyManager() noexcept {
        return servicesPropertyManager_;
    }
    // The protocol handler when it is a VorlinkMessageHandler, else null.
    [[nodiscard]] std::shared_ptr<VorlinkMessageHandler> VorlinkMessageHandlerInstance() const;

    // ---- endpoint and relay ---------------------------------------------------------
    // Switches to a new channel CreateTcpChannel(endpoint, 20000, useSsl), with
    // the socket factory the connection was made with: the current channel is
    // closed and the next open uses the new one. Any state. The endpoint is
    // parsed first, so bad text changes nothing.
    void SetEndPoint(std::string_view endpoint, bool useSsl = true);
    // Sets RelayDuvessaMessages, then turns relay mode on in the handler (when
    // it is a VorlinkMessageHandler). Done once, before the first open.
    void ActivateDuvessaRelayMode(
        std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook);

    // ---- session --------------------------------------------------------------------
    // Empties the ping-id queue, then creates the session; onSuccess gets the
    // session response once every extra message has been answered.
    void CreateSession(const vorlink::user_proto::CreateSessionRequest& request,
                       SessionSuccessCallback onSuccess, SessionFailureCallback onFailure);
    void CreateSession(const vorlink::user_proto::CreateSessionRequest& request,
                       const ExtraMessages& extraMessages, SessionSuccessCallback onSuccess,
                       SessionFailureCallback onFailure);
    // Reports each step to onUpdate. The extra messages are sent, without ids,
    // right after the session response has authenticated the connection (the
    // session gate refuses them before); each is one step, counted by a
    // once-listener for its answer class, bound to that connection: when it
    // ends first, the steps still awaited are never reported, and a later
    // session's answers reach only that session's listeners. A duplicate
    // answer class is the duplicate-key ArgumentException, before anything
    // is sent.
    void CreateSessionWithProgress(const vorlink::user_proto::CreateSessionRequest& request,
                                   const PossibleMessages& possibleMessages,
                                   const ExtraMessages& extraMessages, SessionProgressCallback onUpdate,
                                   SessionFailureCallback onFailure);
    void CreateSessionWithProgress(const vorlink::user_proto::CreateSessionRequest& request,
                                   const ExtraMessages& extraMessages, SessionProgressCallback onUpdate,
                                   SessionFailureCallback onFailure);
    void CreateSessionWithProgress(const vorlink::user_proto::CreateSessionRequest& request,
                                   const PossibleMessages& possibleMessages, SessionProgressCallback onUpdate,
                                   SessionFailureCallback onFailure);
    void CreateSessionWithProgress(const vorlink::user_proto::CreateSessionRequest& request,
                                   SessionProgressCallback onUpdate, SessionFailureCallback onFailure);

    // ---- direct lobby connection -------------------------------------------------------
    // DuvessaComm::ConnectToDuvessa(hostname, no open callback, no state
    // callback, no game hook), over the sockets this connection was made
    // with: `hostname` is the lobby's endpoint URI text (UriFormatException
    // when it is none). The lobby connection is returned at once, opening,
    // without a session.
    [[nodiscard]] std::shared_ptr<DuvessaComm> ConnectToDuvessa(std::string_view hostname);
    // DuvessaComm::ConnectToDuvessaAndAuthenticate with the lobby's signed
    // user properties of this connection's session, over the sockets this
    // connection was made with: the task completes with the authenticated
    // lobby connection, or fails as that function says. Only a session made
    // without relay mode holds those properties; when there are none (no
    // session yet, relay mode, the session has ended, or the server issued
    // none for the lobby) this raises InvalidOperationException
    // NoDuvessaSignedUserPropertiesMessage at once and makes nothing. Bad
    // endpoint text is UriFormatException, also raised here.
    [[nodiscard]] Platform::Task<std::shared_ptr<DuvessaComm>> ConnectToDuvessaAndAuthenticate(
        std::string_view endpoint,
        std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook,
        std::function<void(ChannelState)> onChannelChanged = {});

    // ---- IProtoNetworkHandler -----------------------------------------------------------
    // On each session response, the version of the first named entry of its
    // shared configuration infos (none: no call). One listener serves every
    // callback and lives as long as the connection; server pushes of shared
    // configuration are not reported.
    void RegisterToNewContentVersion(NewContentVersionCallback callback) override;

    // ---- overrides ----------------------------------------------------------------------
    // Not authenticated; both signed properties cleared; a session request
    // still pending is settled with INTERNAL_ERROR (see the class comment).
    void TerminateSession() override;
    // The id of a user-service Ping; anything else is ArgumentException
    // "Ping message '{message}' is not of expected type '{Ping class}'".
    [[nodiscard]] std::uint32_t GetPingId(const Object& ping) override;
    [[nodiscard]] Object GetPong(std::uint32_t id) override;
    // The reason of a user-service ConnectionError; anything else is
    // ArgumentException "ConnectionError message '{message}' is not of
    // expected type '{ConnectionError class}'".
    [[nodiscard]] ConnectionErrorReason GetCommCloseReason(const Object& connectionError) override;
    // The handler's id of a user-service envelope; 0 for anything else.
    [[nodiscard]] MessageId GetMessageId(const Object& message) override;

private:
    struct SessionAttempt;

    [[nodiscard]] std::weak_ptr<VorlinkComm> WeakThis();
    void SetupAuthentication(const vorlink::user_proto::CreateSessionResponse& response);
    void SetupSignedUserProperties(const vorlink::user_proto::CreateSessionResponse& response);
    // Registers a once-listener per awaited step, bound to the connection,
    // and returns the step count.
    std::int32_t RegisterIncomingMessages(std::span<const std::string> processMessagesList,
                                          const PossibleMessages& possibleMessages,
                                          const ExtraMessages& extraMessages,
                                          const std::shared_ptr<CreateSessionProgress>& progress,
                                          const SessionProgressCallback& onUpdate);
    void OnSessionResponse(const vorlink::user_proto::CreateSessionResponse& response,
                           const std::shared_ptr<SessionAttempt>& attempt);
    void OnSessionFailure(const vorlink::user_proto::ConnectionError& error,
                          const std::shared_ptr<SessionAttempt>& attempt);
    // onFailure(INTERNAL_ERROR) for an attempt whose connection ended.
    static void ReportSessionEndedWithConnection(const std::shared_ptr<SessionAttempt>& attempt);
    void OnContentVersionResponse(const vorlink::user_proto::CreateSessionResponse& response);

    VorlinkCommSettings settings_;
    ServicesPropertyManager servicesPropertyManager_;
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory_;

    // A session is set up (authenticated mark, heartbeat, step listeners)
    // under its lock, and TerminateSession ends it under the same lock.
    PendingSessionRequests<SessionAttempt> pendingSessions_;

    std::mutex contentVersionMutex_;  // guards the two fields below
    NewContentVersionCallback onNewContentVersion_;
    std::shared_ptr<MessagesListenerHandle> contentVersionListener_;
};

// Why a direct lobby connection cannot authenticate: the session holds no
// signed user properties for the lobby.
inline constexpr const char* NoDuvessaSignedUserPropertiesMessage =
    "No signed user properties for the lobby service: the session has none (not created yet, ended, "
    "or made in relay mode).";

// The log line of a signed-properties entry the client cannot file (it is
// skipped): this prefix, then the error's text.
inline constexpr const char* IgnoredSignedUserPropertiesPrefix =
    "[VorlinkComm] Ignored signed user properties: ";

}  // namespace Orvex::Net
