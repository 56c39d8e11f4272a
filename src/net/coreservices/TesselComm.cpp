/*
 * Drives a client connection whose session opens with a login: it builds channels, sends the login
 * request, settles its outcome, arms the heartbeat and passes on content versions. A login is one
 * shared LoginAttempt held in pendingLogins_. Its answer, its time-out, a failed send and the end
 * of the connection compete for it, and the one whose Take gets it reports the result. Listener
 * callbacks hold the client weakly, so a registered listener does not keep it alive. mutex_ is
 * separate from the pending set's lock and is released before SwitchChannel, SetupCommSettings or
 * the content-version callback runs.
 */
#include "net/coreservices/TesselComm.h"

#include <memory>
#include <vector>

#include "net/coreservices/TesselNaming.h"
#include "protocol/user/MessageSupport.h"

namespace Orvex::Tessel {

namespace {

namespace auth = ::tessel::user::auth_proto;
namespace rtt = ::tessel::rtt_proto;
using ConfigInfo = ::tessel::configuration_proto::ConfigInfo;

// Builds the value part of GetPingId's error. The empty test precedes Type(), so an empty object
// gives empty text instead of a type name.
std::string ValueText(const Object& value) {
    if (const google::protobuf::Message* message = value.AsMessage()) return Protocol::ToText(*message);
    if (!value) return std::string();
    return Net::Internal::TypeNameOf(value.Type());
}

}  // namespace

// Call this only after ruling out success: a successful response also fails the first test and
// would come back as ServiceUnavailable.
PrimaryLoginErrorReason PrimaryLoginErrorReasonOf(const PrimaryLoginResponse& response) noexcept {
    if (response.result_case() != PrimaryLoginResponse::kError)
        return PrimaryLoginErrorReason::ServiceUnavailable;
    // Switching on the plain number lets values the enum does not name reach the default: error 7
    // gives Unknown.
    switch (static_cast<int>(response.error())) {
        case auth::PRIMARY_LOGIN_ERR_SERVICE_UNAVAILABLE:
            return PrimaryLoginErrorReason::ServiceUnavailable;
        case auth::PRIMARY_LOGIN_ERR_INVALID_CREDENTIALS:
            return PrimaryLoginErrorReason::WrongCredentials;
        case auth::PRIMARY_LOGIN_ERR_PROTOCOL_MISMATCH:
            return PrimaryLoginErrorReason::ProtocolMismatch;
        default:
            return PrimaryLoginErrorReason::Unknown;
    }
}

TesselComm::TesselComm(ConstructionKey key, std::shared_ptr<Net::IChannel> channel,
                       std::shared_ptr<Net::IProtoMessageHandler<Parcel>> protoMessageHandler,
                       std::shared_ptr<const Platform::Net::IReachability> reachability)
    : Base(key, std::move(channel), std::move(protoMessageHandler), std::move(reachability)) {}

// ---- making ------------------------------------------------------------------------

std::shared_ptr<TesselComm> TesselComm::CreateVorlinkComm(
    std::string_view endpoint, int readStreamTimeoutInMilliseconds,
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory) {
    const Net::EndpointUri uri = Net::EndpointUri::Parse(endpoint);
    // The factory is passed by copy here and moved into the client only below; moving it at this
    // point would leave SetEndPoint with null.
    auto channel = CreateTcpChannel(uri, readStreamTimeoutInMilliseconds, socketFactory);
    auto comm =
        Net::NetworkComm::Create<TesselComm>(std::move(channel), std::make_shared<TesselMessageHandler>());
    std::lock_guard lock(comm->mutex_);
    comm->socketFactory_ = std::move(socketFactory);
    return comm;
}

std::shared_ptr<TesselComm> TesselComm::CreateTesselComm(std::shared_ptr<Net::IChannel> channel, int) {
    return Net::NetworkComm::Create<TesselComm>(std::move(channel), std::make_shared<TesselMessageHandler>());
}

std::shared_ptr<Net::TcpChannel> TesselComm::CreateTcpChannel(
    const Net::EndpointUri& uri, int readStreamTimeoutInMilliseconds,
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory) {
    // Each channel gets its own serializer, so no serializer state carries over when SetEndPoint
    // changes channels.
    return std::make_shared<Net::TcpChannel>(uri.Host, uri.Port, CreateProtoMessageSerializer(), true,
                                             readStreamTimeoutInMilliseconds, std::move(socketFactory));
}

std::shared_ptr<TesselMessageSerializer> TesselComm::CreateProtoMessageSerializer() {
    return std::make_shared<TesselMessageSerializer>();
}

void TesselComm::SetEndPoint(std::string_view endpoint, int readStreamTimeoutInMilliseconds) {
    // Parsing comes first, so a malformed endpoint throws while the current channel is still in
    // use.
    const Net::EndpointUri uri = Net::EndpointUri::Parse(endpoint);
    std::shared_ptr<Platform::Net::ISocketFactory> sockets;
    {
        // The lock covers just the copy. SwitchChannel closes the old channel, and code run by
        // that close could not take this non-recursive mutex if it were still held.
        std::lock_guard lock(mutex_);
        sockets = socketFactory_;
    }
    SwitchChannel(CreateTcpChannel(uri, readStreamTimeoutInMilliseconds, std::move(sockets)));
}

// ---- settings and registry ----------------------------------------------------------

std::shared_ptr<TesselMessageHandler> TesselComm::MessageHandler() const {
    return std::dynamic_pointer_cast<TesselMessageHandler>(ProtoMessageHandler());
}

std::type_index TesselComm::HandlerType() const {
    const Net::IProtoMessageHandler<Parcel>* handler = ProtoMessageHandler().get();
    if (handler == nullptr) return typeid(void);
    // typeid of the dereferenced pointer names the handler's dynamic class, which
    // RegisterMessageHandler puts in its cast error. On a null pointer it would throw
    // std::bad_typeid, hence the void answer above.
    return typeid(*handler);
}

TesselCommSettings TesselComm::GetTesselCommSettings() const {
    std::lock_guard lock(mutex_);
    return commSettings_;
}

void TesselComm::SetTesselCommSettings(const TesselCommSettings& settings) {
    {
        std::lock_guard lock(mutex_);
        commSettings_ = settings;
    }
    // Passes the caller's argument, not commSettings_, because the member may be read only under
    // the lock.
    SetupCommSettings(settings);
}

// ---- session ----------------------------------------------------------------------------

// One login in flight; pending while it is in pendingLogins_, and settled,
// once, by whoever takes it out (the answer, the time-out, the end of its
// connection).
struct TesselComm::LoginAttempt {
    // At most one of the two runs, called by whoever took the attempt out, so they need no lock of
    // their own.
    CreateSessionSuccess onSuccess;
    CreateSessionFailure onFailure;
};

void TesselComm::CreateSession(const PrimaryLoginRequest& primaryLoginRequest,
                               CreateSessionSuccess onCreateSessionSuccess,
                               CreateSessionFailure onCreateSessionFailure) {
    EmptyPingsIdQueue();
    // The pending set and both listener callbacks share this one object, so each of them can ask
    // for exactly this login by its pointer.
    auto attempt = std::make_shared<LoginAttempt>(
        LoginAttempt{std::move(onCreateSessionSuccess), std::move(onCreateSessionFailure)});
    std::weak_ptr<NetworkComm> weak = WeakSelf();
    // Pending before it is sent: a send that fails closes the channel at once,
    // and that close must find the login.
    pendingLogins_.Add(attempt);
    Net::SendOperation operation = CreateSendOperation(Object::Make(primaryLoginRequest));
    Net::SendOperationWithResponse request =
        operation.WithResponse<PrimaryLoginResponse>([weak, attempt](const PrimaryLoginResponse& response) {
            if (auto self = std::static_pointer_cast<TesselComm>(weak.lock()))
                self->OnLoginAnswer(response, attempt);
        });
    // The time-out is read once, here; a later SetTesselCommSettings does not change a login
    // already waiting.
    request.WithTimeout(GetTesselCommSettings().TimeoutWhenCreatingSession, [weak, attempt] {
        if (auto self = std::static_pointer_cast<TesselComm>(weak.lock())) self->OnLoginTimeout(attempt);
    });
    // As SendAndRegister, except that a send that throws (a login the
    // registry cannot wrap) leaves neither a listener to time out later nor
    // a pending login behind.
    std::shared_ptr<Net::MessagesListenerHandle> handle = request.Listener().Register();
    std::shared_ptr<Net::SendHandle> sent;
    try {
        // The message is wrapped during this call, so a namespace without an inner handler
        // surfaces here as an exception.
        sent = request.Operation().SendExpectingResponse(handle);
    } catch (...) {
        // Take's result is ignored because a close during the send may already have settled the
        // login. On this path the caller learns of the failure from the exception, not from
        // onFailure.
        handle->Unregister();
        (void)pendingLogins_.Take(attempt);
        throw;
    }
    // Not written with no connection open (no close to settle it): it ends
    // now, as at a close.
    if (sent && sent->SendStatus() == Net::SendOperation::Status::FailedToSend &&
        pendingLogins_.Take(attempt)) {
        // Take is the last operand above, so a login that did go out stays pending, and one
        // already settled by a close is not reported twice. The listener remains registered, but
        // its time-out will find nothing to take.
        ReportLoginEndedWithConnection(attempt);
    }
}

void TesselComm::OnLoginAnswer(const PrimaryLoginResponse& response,
                               const std::shared_ptr<LoginAttempt>& attempt) {
    const bool success = response.result_case() == PrimaryLoginResponse::kSuccess;
    // Under the lock TerminateSession takes: the session is set up on a
    // connection that has not ended, or not at all.
    if (!pendingLogins_.Take(attempt, [&] {
            // Runs while the pending set's lock is held, so nothing called from here may use
            // pendingLogins_ again.
            if (success) OnAuthenticationSuccess();
        })) {
        return;
    }
    if (success) {
        // The lock is free again by now, so the callback may itself start another CreateSession.
        if (attempt->onSuccess) attempt->onSuccess(response);
        return;
    }
    if (attempt->onFailure) attempt->onFailure(PrimaryLoginErrorReasonOf(response));
}

void TesselComm::OnLoginTimeout(const std::shared_ptr<LoginAttempt>& attempt) {
    // A login whose connection ended was settled then.
    if (!pendingLogins_.Take(attempt)) return;
    // Called directly, since the time-out already arrives on the main thread;
    // ReportLoginEndedWithConnection has to post instead.
    if (attempt->onFailure) attempt->onFailure(PrimaryLoginErrorReason::Timeout);
}

void TesselComm::ReportLoginEndedWithConnection(const std::shared_ptr<LoginAttempt>& attempt) {
    if (!attempt->onFailure) return;
    // Posting keeps onFailure from running inside CreateSession or TerminateSession. The lambda
    // owns the attempt, which has already left the pending set, so the callback stays alive until
    // the drain.
    Net::SettleOnMainThread([attempt] { attempt->onFailure(PrimaryLoginErrorReason::ServiceUnavailable); });
}

// Reached only through Take in OnLoginAnswer, so a concurrent TerminateSession falls wholly before
// or wholly after both steps.
void TesselComm::OnAuthenticationSuccess() {
    SetAuthenticated(true);
    SetupHeartBeat<rtt::Ping, rtt::Pong>();
}

void TesselComm::TerminateSession() {
    // Clearing the flag and emptying the set happen under one lock, so no answer can set up a
    // session in between. The reports follow after it is released.
    const std::vector<std::shared_ptr<LoginAttempt>> ended =
        pendingLogins_.TakeAll([this] { SetAuthenticated(false); });
    for (const auto& attempt : ended) ReportLoginEndedWithConnection(attempt);
}

// ---- heartbeat hooks ----------------------------------------------------------------------

std::uint32_t TesselComm::GetPingId(const Object& ping) {
    if (const auto* message = ping.Get<rtt::Ping>()) return message->id();
    throw Platform::ArgumentException("Ping message '" + ValueText(ping) + "' is not of expected type '" +
                                      TesselNaming::QualifiedClassName(*rtt::Ping::descriptor()) + "'");
}

Object TesselComm::GetPong(std::uint32_t id) {
    rtt::Pong pong;
    pong.set_id(id);
    return Object::Make(std::move(pong));
}

Net::ConnectionErrorReason TesselComm::GetCommCloseReason(const Object&) {
    throw Net::NotImplementedException();
}

// ---- content version ------------------------------------------------------------------------

void TesselComm::RegisterToNewContentVersion(std::function<void(std::int32_t version)> callback) {
    // Held through Register, so two concurrent callers cannot both find no listener and add one
    // each, which would deliver every push twice.
    std::lock_guard lock(mutex_);
    onNewContentVersion_ = std::move(callback);
    // The callback was already replaced above, so with a live listener a repeated call only swaps
    // the callback.
    if (configInfoListener_ && configInfoListener_->IsRegistered()) return;
    std::weak_ptr<NetworkComm> weak = WeakSelf();
    std::function<void(const ConfigInfo&)> onConfigInfo = [weak](const ConfigInfo& info) {
        if (auto self = std::static_pointer_cast<TesselComm>(weak.lock())) self->OnConfigInfo(info);
    };
    configInfoListener_ = CreateMessageListener<ConfigInfo>(std::move(onConfigInfo)).Register();
}

void TesselComm::OnConfigInfo(const ConfigInfo& info) {
    std::function<void(std::int32_t)> callback;
    {
        // Copies the callback and calls it unlocked, because it may call
        // RegisterToNewContentVersion, which takes the same mutex.
        std::lock_guard lock(mutex_);
        callback = onNewContentVersion_;
    }
    if (callback) callback(static_cast<std::int32_t>(info.version()));
}

}  // namespace Orvex::Tessel
