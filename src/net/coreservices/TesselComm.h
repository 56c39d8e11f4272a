#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "net/backend/CommonNetworkComm.h"
#include "net/backend/IProtoNetworkHandler.h"
#include "net/backend/PendingSessionRequests.h"
#include "net/coreservices/TesselMessageHandler.h"
#include "net/coreservices/TesselMessageSerializer.h"
#include "net/transport/EndpointUri.h"
#include "net/transport/TcpChannel.h"
#include "tessel_configuration.pb.h"
#include "tessel_rtt.pb.h"
#include "tessel_user_auth.pb.h"

namespace Platform::Net {
class ISocketFactory;
}

namespace Orvex::Tessel {

using PrimaryLoginRequest = ::tessel::user::auth_proto::PrimaryLoginRequest;
using PrimaryLoginResponse = ::tessel::user::auth_proto::PrimaryLoginResponse;

// Why a core-services login failed.
enum class PrimaryLoginErrorReason : std::int32_t {
    WrongCredentials = 0,
    ProtocolMismatch = 1,
    ServiceUnavailable = 2,
    Timeout = 3,
    Unknown = 4,
};

// The reason a login answer that is not a success reports: error 0 and an
// answer without result ServiceUnavailable, 1 WrongCredentials, 2
// ProtocolMismatch, any other number Unknown.
[[nodiscard]] PrimaryLoginErrorReason PrimaryLoginErrorReasonOf(
    const PrimaryLoginResponse& response) noexcept;

// The connection-wide settings of the core-services client.
struct TesselCommSettings : Net::CommSettings {
    // How long CreateSession waits for the login answer (real time).
    Net::TimeSpan TimeoutWhenCreatingSession{10.0};
};

// The client of the core-services backend: a service connection whose
// envelope is a Parcel (TesselMessageHandler, TesselMessageSerializer) and
// whose session is opened by a primary login.
//
// Calling order: create (CreateVorlinkComm or CreateTesselComm), register the
// inner handlers (RegisterMessageHandler; the client registers none, and
// with an empty registry even the login request fails to wrap), open the
// channel, CreateSession, then send other requests. Until the login has
// succeeded only PrimaryLoginRequest passes the session gate.
//
// Login: the request is sent with an id and waits for a PrimaryLoginResponse
// carrying that id, at most TimeoutWhenCreatingSession. Success marks the
// session created, arms the heartbeat (every server Ping of the round-trip
// component is answered with a Pong of the same id, without a request id,
// held back while the application has been in the background too long) and
// then passes the whole answer on; any other answer or the time-out is
// reported as a PrimaryLoginErrorReason. Either callback may be empty. The
// connection stays open after a failed or timed-out login; an answer that
// comes after the time-out reaches no one.
//
// A login belongs to the connection it was sent on. When that connection
// ends before the answer (any close, a send that found it closed), the login
// is settled then: onFailure gets ServiceUnavailable at the next main-thread
// drain. Its time-out and any late answer then do nothing, whatever the
// listener lifetime, so they never touch a later connection's login. The
// callbacks reach the client weakly: once it is gone they are never called.
//
// Content versions: each ConfigInfo push reaches the callback of
// RegisterToNewContentVersion (IProtoNetworkHandler).
//
// Threads: as CommonNetworkComm. The login callbacks and the content-version
// callback run on the main thread; pings are answered on the read thread.
class TesselComm final : public Net::CommonNetworkComm<Parcel, PrimaryLoginRequest>,
                         public Net::IProtoNetworkHandler {
    using Base = Net::CommonNetworkComm<Parcel, PrimaryLoginRequest>;

public:
    using CreateSessionSuccess = std::function<void(const PrimaryLoginResponse& response)>;
    using CreateSessionFailure = std::function<void(PrimaryLoginErrorReason reason)>;

    // Made through NetworkComm::Create<TesselComm>(channel, handler[, reachability]).
    TesselComm(ConstructionKey key, std::shared_ptr<Net::IChannel> channel,
               std::shared_ptr<Net::IProtoMessageHandler<Parcel>> protoMessageHandler,
               std::shared_ptr<const Platform::Net::IReachability> reachability = nullptr);

    // A client on a new TLS channel to the host and port of the absolute URI
    // `endpoint` (UriFormatException when it is none), with a new
    // TesselMessageHandler; not opened. `socketFactory` null: the system's
    // sockets and trust store; it is kept for SetEndPoint.
    [[nodiscard]] static std::shared_ptr<TesselComm> CreateVorlinkComm(
        std::string_view endpoint, int readStreamTimeoutInMilliseconds,
        std::shared_ptr<Platform::Net::ISocketFactory> socketFactory = nullptr);
    // A client on `channel` with a new TesselMessageHandler. The time-out is
    // the channel's own business and is not used.
    [[nodiscard]] static std::shared_ptr<TesselComm> CreateTesselComm(std::shared_ptr<Net::IChannel> channel,
                                                                      int readStreamTimeoutInMilliseconds);
    // A TLS channel to the URI's host and port, with a new
    // TesselMessageSerializer and the given read time-out.
    [[nodiscard]] static std::shared_ptr<Net::TcpChannel> CreateTcpChannel(
        const Net::EndpointUri& uri, int readStreamTimeoutInMilliseconds,
        std::shared_ptr<Platform::Net::ISocketFactory> socketFactory = nullptr);
    [[nodiscard]] static std::shared_ptr<TesselMessageSerializer> CreateProtoMessageSerializer();

    // Closes the channel in use and moves to a new TLS channel to `endpoint`
    // (its parcel queue starts empty); the next open uses it.
    void SetEndPoint(std::string_view endpoint, int readStreamTimeoutInMilliseconds);

    // The primary login (see the class comment). Wrap failures (no handler
    // for the login's namespace) are raised here, and nothing stays waiting.
    void CreateSession(const PrimaryLoginRequest& primaryLoginRequest,
                       CreateSessionSuccess onCreateSessionSuccess,
                       CreateSessionFailure onCreateSessionFailure);

    // Registers an inner handler in the connection's TesselMessageHandler;
    // InvalidCastException when the connection was made with another kind of
    // handler. Register before opening the channel.
    template <class TMessage>
    void RegisterMessageHandler(std::string vorlinkCommonProto,
                                std::shared_ptr<Net::IProtoMessageHandler<TMessage>> vorlinkMessageHandler) {
        auto registry = MessageHandler();
        if (!registry) throw Net::InvalidCastException(HandlerType(), typeid(TesselMessageHandler));
        registry->RegisterMessageHandler<TMessage>(std::move(vorlinkCommonProto),
                                                   std::move(vorlinkMessageHandler));
    }

    // Keeps `callback` (replacing one kept before) for the version of every
    // ConfigInfo push; the listener is added once and stays until the
    // connection's Close removes it by its lifetime, after which the next call
    // adds it again.
    void RegisterToNewContentVersion(std::function<void(std::int32_t version)> callback) override;

    // The connection's handler when it is a TesselMessageHandler, else null.
    [[nodiscard]] std::shared_ptr<TesselMessageHandler> MessageHandler() const;

    [[nodiscard]] TesselCommSettings GetTesselCommSettings() const;
    // Also sets the listener defaults of the connection (SetupCommSettings).
    void SetTesselCommSettings(const TesselCommSettings& settings);

    // ---- the service connection's hooks ---------------------------------------
    // The id of a round-trip Ping; anything else is ArgumentException "Ping
    // message '{value}' is not of expected type 'Tessel.RttProto.Ping'".
    [[nodiscard]] std::uint32_t GetPingId(const Net::Object& ping) override;
    // A new round-trip Pong with `id`.
    [[nodiscard]] Net::Object GetPong(std::uint32_t id) override;
    // This service sends no connection-error message: NotImplementedException.
    [[nodiscard]] Net::ConnectionErrorReason GetCommCloseReason(const Net::Object& connectionError) override;

protected:
    // Forgets the session: clears the authenticated flag; a login still
    // waiting is settled with ServiceUnavailable (see the class comment).
    void TerminateSession() override;

private:
    struct LoginAttempt;

    void OnLoginAnswer(const PrimaryLoginResponse& response, const std::shared_ptr<LoginAttempt>& attempt);
    void OnLoginTimeout(const std::shared_ptr<LoginAttempt>& attempt);
    // onFailure(ServiceUnavailable) for a login whose connection ended.
    static void ReportLoginEndedWithConnection(const std::shared_ptr<LoginAttempt>& attempt);
    void OnAuthenticationSuccess();
    void OnConfigInfo(const ::tessel::configuration_proto::ConfigInfo& info);
    [[nodiscard]] std::type_index HandlerType() const;

    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory_;

    // A session is set up (authenticated mark, heartbeat) under its lock,
    // and TerminateSession ends it under the same lock.
    Net::PendingSessionRequests<LoginAttempt> pendingLogins_;

    mutable std::mutex mutex_;  // guards the fields below
    TesselCommSettings commSettings_;
    std::function<void(std::int32_t)> onNewContentVersion_;
    std::shared_ptr<Net::MessagesListenerHandle> configInfoListener_;
};

}  // namespace Orvex::Tessel
