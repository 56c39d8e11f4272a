#include "net/backend/VorlinkComm.h"

#include <google/protobuf/util/json_util.h>

#include <exception>
#include <optional>
#include <set>

#include "net/comm/CommErrors.h"
#include "net/lobby/DuvessaComm.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Net {

namespace {

namespace user = vorlink::user_proto;
namespace common = vorlink::common_proto;

// The text of a value in an error message: a protocol message as JSON, any
// other object by its type.
std::string Describe(const Object& value) {
    if (!value) return "null";
    if (const google::protobuf::Message* message = value.AsMessage()) {
        std::string json;
        if (google::protobuf::util::MessageToJsonString(*message, &json).ok()) return json;
    }
    return Internal::TypeNameOf(value.Type());
}

std::string WrongTypeText(std::string_view what, const Object& value, std::type_index expected) {
    return std::string(what) + " message '" + Describe(value) + "' is not of expected type '" +
           Internal::TypeNameOf(expected) + "'";
}

}  // namespace

// One session request in flight: what its callbacks need once the answer
// comes (on the main thread). It is pending while it is in pendingSessions_;
// whoever takes it out (the answer, the time-out, the end of its connection)
// settles it, once.
struct VorlinkComm::SessionAttempt {
    PossibleMessages possibleMessages;
    ExtraMessages extraMessages;
    SessionProgressCallback onUpdate;
    SessionFailureCallback onFailure;
};

// ---- making a connection -----------------------------------------------------

std::shared_ptr<UserServiceMessageSerializer> VorlinkComm::CreateProtoMessageSerializer() {
    return std::make_shared<UserServiceMessageSerializer>(PacketHeaderType::FourBytesBigEndian);
}

std::shared_ptr<TcpChannel> VorlinkComm::CreateTcpChannel(
    const EndpointUri& uri, int readStreamTimeoutInMilliseconds, bool useSsl,
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory) {
    return std::make_shared<TcpChannel>(uri.Host, uri.Port, CreateProtoMessageSerializer(), useSsl,
                                        readStreamTimeoutInMilliseconds, std::move(socketFactory));
}

std::shared_ptr<VorlinkComm> VorlinkComm::CreateVorlinkComm(
    std::string_view endpoint, std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
    int readStreamTimeoutInMilliseconds, const VorlinkCommPlatform& platform) {
    const EndpointUri uri = EndpointUri::Parse(endpoint);
    auto channel = CreateTcpChannel(uri, readStreamTimeoutInMilliseconds, true, platform.SocketFactory);
    auto handler = std::make_shared<VorlinkMessageHandler>(std::move(gameHook));
    auto comm = NetworkComm::Create<VorlinkComm>(
        std::move(channel), std::shared_ptr<Handler>(std::move(handler)), platform.Reachability);
    comm->socketFactory_ = platform.SocketFactory;
    return comm;
}

std::shared_ptr<VorlinkComm> VorlinkComm::CreateVorlinkComm(
    std::shared_ptr<IChannel> channel, std::shared_ptr<Handler> handler,
    std::shared_ptr<const Platform::Net::IReachability> reachability) {
    return NetworkComm::Create<VorlinkComm>(std::move(channel), std::move(handler), std::move(reachability));
}

std::shared_ptr<VorlinkComm> VorlinkComm::CreateVorlinkComAndConnectToServer(
    std::string_view endpoint, std::function<void(bool)> onChannelOpen,
    std::function<void(ChannelState)> onChannelChanged,
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
    const VorlinkCommPlatform& platform) {
    auto comm = CreateVorlinkComm(endpoint, std::move(gameHook), DefaultReadTimeoutForChannel, platform);
    comm->OpenChannel(std::move(onChannelOpen), std::move(onChannelChanged));
    return comm;
}

std::shared_ptr<VorlinkComm> VorlinkComm::CreateVorlinkCommWithDuvessaRelay(
    std::string_view endpoint, std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook,
    int readStreamTimeoutInMilliseconds, const VorlinkCommPlatform& platform) {
    const EndpointUri uri = EndpointUri::Parse(endpoint);
    auto channel = CreateTcpChannel(uri, readStreamTimeoutInMilliseconds, true, platform.SocketFactory);
    auto handler = std::make_shared<VorlinkMessageHandler>(std::move(gameHook), std::move(lobbyGameHook));
    auto comm = NetworkComm::Create<VorlinkComm>(
        std::move(channel), std::shared_ptr<Handler>(std::move(handler)), platform.Reachability);
    comm->socketFactory_ = platform.SocketFactory;
    comm->settings_.RelayDuvessaMessages = true;
    return comm;
}

VorlinkComm::VorlinkComm(ConstructionKey key, std::shared_ptr<IChannel> channel,
                         std::shared_ptr<Handler> handler,
                         std::shared_ptr<const Platform::Net::IReachability> reachability)
    : Base(key, std::move(channel), std::move(handler), std::move(reachability)) {}

VorlinkComm::VorlinkComm(ConstructionKey key, std::shared_ptr<IChannel> channel,
                         std::shared_ptr<Handler> handler,
                         std::shared_ptr<const IGameSpecificMessageExtensionDeserializer>,
                         std::shared_ptr<const IGameSpecificMessageExtensionDeserializer>)
    : VorlinkComm(key, std::move(channel), std::move(handler)) {}

std::weak_ptr<VorlinkComm> VorlinkComm::WeakThis() {
    return std::static_pointer_cast<VorlinkComm>(shared_from_this());
}

std::shared_ptr<VorlinkMessageHandler> VorlinkComm::VorlinkMessageHandlerInstance() const {
    return std::dynamic_pointer_cast<VorlinkMessageHandler>(ProtoMessageHandler());
}

// ---- endpoint and relay --------------------------------------------------------

void VorlinkComm::SetEndPoint(std::string_view endpoint, bool useSsl) {
    const EndpointUri uri = EndpointUri::Parse(endpoint);
    SwitchChannel(CreateTcpChannel(uri, DefaultReadTimeoutForChannel, useSsl, socketFactory_));
}

void VorlinkComm::ActivateDuvessaRelayMode(
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook) {
    settings_.RelayDuvessaMessages = true;
    if (auto handler = VorlinkMessageHandlerInstance())
        handler->ActivateDuvessaRelayMode(std::move(lobbyGameHook));
}

// ---- session ---------------------------------------------------------------------

void VorlinkComm::CreateSession(const user::CreateSessionRequest& request, SessionSuccessCallback onSuccess,
                                SessionFailureCallback onFailure) {
    CreateSession(request, ExtraMessages(), std::move(onSuccess), std::move(onFailure));
}

void VorlinkComm::CreateSession(const user::CreateSessionRequest& request, const ExtraMessages& extraMessages,
                                SessionSuccessCallback onSuccess, SessionFailureCallback onFailure) {
    EmptyPingsIdQueue();
    auto kept = std::make_shared<std::shared_ptr<const user::CreateSessionResponse>>();
    auto onUpdate = [kept, onSuccess = std::move(onSuccess)](const CreateSessionProgress& progress) {
        if (auto response = progress.Message.Share<user::CreateSessionResponse>())
            *kept = std::move(response);
        if (progress.Count == progress.Total && *kept && onSuccess) onSuccess(**kept);
    };
    CreateSessionWithProgress(request, PossibleMessages(), extraMessages, std::move(onUpdate),
                              std::move(onFailure));
}

void VorlinkComm::CreateSessionWithProgress(const user::CreateSessionRequest& request,
                                            const ExtraMessages& extraMessages,
                                            SessionProgressCallback onUpdate,
                                            SessionFailureCallback onFailure) {
    CreateSessionWithProgress(request, PossibleMessages(), extraMessages, std::move(onUpdate),
                              std::move(onFailure));
}

void VorlinkComm::CreateSessionWithProgress(const user::CreateSessionRequest& request,
                                            const PossibleMessages& possibleMessages,
                                            SessionProgressCallback onUpdate,
                                            SessionFailureCallback onFailure) {
    CreateSessionWithProgress(request, possibleMessages, ExtraMessages(), std::move(onUpdate),
                              std::move(onFailure));
}

void VorlinkComm::CreateSessionWithProgress(const user::CreateSessionRequest& request,
                                            SessionProgressCallback onUpdate,
                                            SessionFailureCallback onFailure) {
    CreateSessionWithProgress(request, PossibleMessages(), ExtraMessages(), std::move(onUpdate),
                              std::move(onFailure));
}

void VorlinkComm::CreateSessionWithProgress(const user::CreateSessionRequest& request,
                                            const PossibleMessages& possibleMessages,
                                            const ExtraMessages& extraMessages,
                                            SessionProgressCallback onUpdate,
                                            SessionFailureCallback onFailure) {
    if (IsAuthenticated()) return;
    std::set<std::type_index> answerTypes;
    for (const auto& [type, message] : extraMessages) {
        if (!answerTypes.insert(type).second) throw Internal::DuplicateTypeError(type);
    }
    auto attempt = std::make_shared<SessionAttempt>(
        SessionAttempt{possibleMessages, extraMessages, std::move(onUpdate), std::move(onFailure)});
    std::weak_ptr<VorlinkComm> weak = WeakThis();
    // Pending before it is sent: a send that fails closes the channel at once,
    // and that close must find the attempt.
    pendingSessions_.Add(attempt);

    SendOperationWithResponse operation =
        CreateSendOperation(Object::Make(request))
            .WithResponse<user::CreateSessionResponse>(
                [weak, attempt](const user::CreateSessionResponse& response) {
                    if (auto self = weak.lock()) self->OnSessionResponse(response, attempt);
                });
    operation.Or<user::ConnectionError>([weak, attempt](const user::ConnectionError& error) {
        if (auto self = weak.lock()) self->OnSessionFailure(error, attempt);
    });
    operation.WithTimeout(settings_.TimeoutWhenCreatingSession, [weak, attempt] {
        if (auto self = weak.lock()) self->OnSessionFailure(user::ConnectionError(), attempt);
    });
    // As SendAndRegister, except that a send that throws leaves neither a
    // listener to time out later nor a pending attempt behind.
    std::shared_ptr<MessagesListenerHandle> handle = operation.Listener().Register();
    std::shared_ptr<SendHandle> sent;
    try {
        sent = operation.Operation().SendExpectingResponse(handle);
    } catch (...) {
        if (handle) handle->Unregister();
        (void)pendingSessions_.Take(attempt);
        throw;
    }
    // Not written with no connection open (no close to settle it): it ends
    // now, as at a close.
    if (sent && sent->SendStatus() == SendOperation::Status::FailedToSend && pendingSessions_.Take(attempt)) {
        ReportSessionEndedWithConnection(attempt);
    }
}

void VorlinkComm::ReportSessionEndedWithConnection(const std::shared_ptr<SessionAttempt>& attempt) {
    if (!attempt->onFailure) return;
    // Any thread may end a connection; the session's callbacks run on the
    // main thread.
    SettleOnMainThread([attempt] { attempt->onFailure(user::ConnectionError()); });
}

void VorlinkComm::OnSessionResponse(const user::CreateSessionResponse& response,
                                    const std::shared_ptr<SessionAttempt>& attempt) {
    auto progress = std::make_shared<CreateSessionProgress>();
    // Under the lock TerminateSession takes: the session and its step
    // listeners are set up on a connection that has not ended, or not at all.
    const bool current = pendingSessions_.Take(attempt, [&] {
        SetupAuthentication(response);
        // The process list is not on the wire: the response never names steps.
        progress->Total = RegisterIncomingMessages({}, attempt->possibleMessages, attempt->extraMessages,
                                                   progress, attempt->onUpdate);
    });
    if (!current) return;
    progress->Count = 1;
    progress->Message = Object::Make(response);
    for (const auto& [type, message] : attempt->extraMessages) (void)NetworkComm::SendMessage(message);
    if (attempt->onUpdate) attempt->onUpdate(*progress);
}

void VorlinkComm::OnSessionFailure(const user::ConnectionError& error,
                                   const std::shared_ptr<SessionAttempt>& attempt) {
    // An attempt whose connection ended was settled then: its late time-out
    // (or answer) touches neither the callbacks nor a newer connection.
    if (!pendingSessions_.Take(attempt)) return;
    if (attempt->onFailure) attempt->onFailure(error);
    Close();
}

std::int32_t VorlinkComm::RegisterIncomingMessages(std::span<const std::string> processMessagesList,
                                                   const PossibleMessages& possibleMessages,
                                                   const ExtraMessages& extraMessages,
                                                   const std::shared_ptr<CreateSessionProgress>& progress,
                                                   const SessionProgressCallback& onUpdate) {
    std::vector<std::type_index> awaited;
    for (const std::string& name : processMessagesList) {
        for (const auto& [possibleName, type] : possibleMessages) {
            if (possibleName == name) {
                awaited.push_back(type);
                break;
            }
        }
    }
    const auto size = static_cast<std::int32_t>(awaited.size());
    const auto count = static_cast<std::int32_t>(1 + extraMessages.size());
    for (const auto& [type, message] : extraMessages) awaited.push_back(type);
    for (std::type_index type : awaited) {
        EndWithConnection(MessagesListener(
                              WeakSelf(),
                              [progress, onUpdate](const Object& message, MessageId) {
                                  ++progress->Count;
                                  progress->Message = message;
                                  if (onUpdate) onUpdate(*progress);
                              },
                              type)
                              .Once()
                              .Register());
    }
    return count + size;
}

void VorlinkComm::SetupAuthentication(const user::CreateSessionResponse& response) {
    SetupHeartBeat<common::Ping, common::Pong, user::ConnectionError>();
    if (!settings_.RelayDuvessaMessages) SetupSignedUserProperties(response);
    SetAuthenticated(true);
}

void VorlinkComm::SetupSignedUserProperties(const user::CreateSessionResponse& response) {
    // An entry for a service this client does not know is skipped, so that a
    // backend adding a service does not leave the session half set up.
    for (const auto& properties : response.signed_user_properties_list()) {
        try {
            servicesPropertyManager_.UpdateUserProperties(properties);
        } catch (const Platform::ArgumentOutOfRangeException& error) {
            Platform::Log::Error(std::string(IgnoredSignedUserPropertiesPrefix) + error.what());
        }
    }
    std::weak_ptr<VorlinkComm> weak = WeakThis();
    EndWithConnection(
        CreateMessageListener<user::SignedUserProperties>(
            [weak](const user::SignedUserProperties& properties) {
                auto self = weak.lock();
                if (!self) return;
                try {
                    self->servicesPropertyManager_.UpdateUserProperties(properties);
                } catch (const Platform::ArgumentOutOfRangeException& error) {
                    Platform::Log::Error(std::string(IgnoredSignedUserPropertiesPrefix) + error.what());
                }
            })
            .OverrideDefaultCallbackLifetimeBehaviour(CallbackLifetimeBehaviour::RemoveOnCommClose)
            .Register());
}

void VorlinkComm::TerminateSession() {
    const std::vector<std::shared_ptr<SessionAttempt>> ended =
        pendingSessions_.TakeAll([this] { SetAuthenticated(false); });
    servicesPropertyManager_.ClearSignedProperties();
    for (const auto& attempt : ended) ReportSessionEndedWithConnection(attempt);
}

// ---- direct lobby connection ---------------------------------------------------------

std::shared_ptr<DuvessaComm> VorlinkComm::ConnectToDuvessa(std::string_view hostname) {
    return DuvessaComm::ConnectToDuvessa(hostname, {}, {}, nullptr, socketFactory_);
}

Platform::Task<std::shared_ptr<DuvessaComm>> VorlinkComm::ConnectToDuvessaAndAuthenticate(
    std::string_view endpoint, std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook,
    std::function<void(ChannelState)> onChannelChanged) {
    std::optional<user::SignedUserProperties> properties =
        servicesPropertyManager_.DuvessaSignedUserProperties();
    if (!properties) throw Platform::InvalidOperationException(NoDuvessaSignedUserPropertiesMessage);
    return DuvessaComm::ConnectToDuvessaAndAuthenticate(
        endpoint, std::make_shared<const user::SignedUserProperties>(std::move(*properties)),
        std::move(lobbyGameHook), std::move(onChannelChanged), socketFactory_);
}

// ---- content version ---------------------------------------------------------------

void VorlinkComm::RegisterToNewContentVersion(NewContentVersionCallback callback) {
    std::lock_guard lock(contentVersionMutex_);
    onNewContentVersion_ = std::move(callback);
    if (contentVersionListener_ && contentVersionListener_->IsRegistered()) return;
    std::weak_ptr<VorlinkComm> weak = WeakThis();
    contentVersionListener_ =
        CreateMessageListener<user::CreateSessionResponse>(
            [weak](const user::CreateSessionResponse& response) {
                if (auto self = weak.lock()) self->OnContentVersionResponse(response);
            })
            .OverrideDefaultCallbackLifetimeBehaviour(CallbackLifetimeBehaviour::Permanent)
            .Register();
}

void VorlinkComm::OnContentVersionResponse(const user::CreateSessionResponse& response) {
    NewContentVersionCallback callback;
    {
        std::lock_guard lock(contentVersionMutex_);
        callback = onNewContentVersion_;
    }
    if (!callback) return;
    for (const user::SharedConfigInfo& info : response.shared_config_infos()) {
        if (info.variant_case() != user::SharedConfigInfo::kNamed) continue;
        callback(static_cast<std::int32_t>(info.named().version()));
        return;
    }
}

// ---- overrides -----------------------------------------------------------------------

std::uint32_t VorlinkComm::GetPingId(const Object& ping) {
    if (const auto* value = ping.Get<common::Ping>()) return value->id();
    throw Platform::ArgumentException(WrongTypeText("Ping", ping, typeid(common::Ping)));
}

Object VorlinkComm::GetPong(std::uint32_t id) {
    common::Pong pong;
    pong.set_id(id);
    return Object::Make(std::move(pong));
}

ConnectionErrorReason VorlinkComm::GetCommCloseReason(const Object& connectionError) {
    if (const auto* value = connectionError.Get<user::ConnectionError>()) return value->reason();
    throw Platform::ArgumentException(
        WrongTypeText("ConnectionError", connectionError, typeid(user::ConnectionError)));
}

MessageId VorlinkComm::GetMessageId(const Object& message) {
    const auto* envelope = message.Get<Envelope>();
    const auto& handler = ProtoMessageHandler();
    if (envelope == nullptr || !handler) return 0;
    return handler->GetMessageId(envelope);
}

}  // namespace Orvex::Net
