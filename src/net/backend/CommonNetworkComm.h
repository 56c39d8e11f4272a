#pragma once

#include <google/protobuf/message.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "net/backend/ApplicationPauseState.h"
#include "net/backend/CommCloseReason.h"
#include "net/backend/MessageContextStore.h"
#include "net/backend/NetworkReachabilityMonitor.h"
#include "net/backend/ProtoNetworkComm.h"
#include "platform/log/Log.h"
#include "platform/net/IReachability.h"

namespace Orvex::Net {

// The heartbeat time-outs the connection's owner sets (SetHeartbeatTimeout):
// the normal one, and the one while the player is away in an ad, a social
// login or the pending-purchase popup.
inline constexpr std::int32_t DefaultHeartbeatTimeoutMilliseconds = 30'000;
inline constexpr std::int32_t AwayHeartbeatTimeoutMilliseconds = 6'000'000;

// The log line of a received envelope that could not be taken apart (it is
// dropped; reading goes on): this prefix, then the error's text.
inline constexpr const char* DroppedReceivedMessagePrefix =
    "[CommonNetworkComm] Dropped a received message: ";

// A session request is missing. Nothing raises it: a send refused before the
// session exists is reported through its send handle only.
class SessionNotCreatedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The face of a service connection that does not depend on its envelope:
// what its owner and the send extensions (NetworkExtension) use.
class ICommonNetworkComm {
public:
    virtual ~ICommonNetworkComm() = default;

    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    [[nodiscard]] virtual bool IgnoreAuthentication() const = 0;
    // True: the session gate admits every message.
    virtual void SetIgnoreAuthentication(bool ignoreAuthentication) = 0;

    // Stores `context` under a request id; 0 names no request and stores
    // nothing. Ids do not repeat on a connection, so each has one context.
    virtual void AddMessageContext(MessageId id, MessageContext context) = 0;
    // Stores `context` under the response handle's reply id.
    virtual void AddMessageContext(const std::shared_ptr<MessagesListenerHandle>& responseHandle,
                                   MessageContext context) = 0;
    // For a received message: the context stored under the id its envelope
    // carried; empty when it carried none or none was stored.
    [[nodiscard]] virtual MessageContext GetContextForMessage(
        const google::protobuf::Message& message) const = 0;

    // Replaces the one close callback (null: none).
    virtual void RegisterOnCommClosedCallback(CommClosedCallback callback) = 0;

    virtual void SetHeartbeatTimeout(std::int32_t milliseconds) = 0;
    virtual void DisableHeartbeatTimeout() = 0;
    virtual void EnableHeartbeatTimeout() = 0;
};

// The base of every connection to a backend service, over the envelope
// TEnvelope, whose session starts with a TCreateSessionMessage.
//
// Session gate: until the subclass marks the session created, only a message
// of exactly the class TCreateSessionMessage is sent (IgnoreAuthentication
// admits everything). A refused send writes nothing, raises nothing and
// returns a handle with status FailedToSend (its AssignedId, and a response
// handle's reply id, are what the id assigner reads from the message: 0 for
// anything but an envelope).
//
// Caller contexts: SendMessage(message, context) and the NetworkExtension
// sends store a context under the request's id; each received envelope's id
// is remembered for its unwrapped message, and GetContextForMessage joins
// the two.
//
// Heartbeat: after a session is created the subclass calls SetupHeartBeat.
// Every server ping is answered on the read thread with GetPong(id) through
// the gate, unless the application has been in the background longer than
// the heartbeat time-out; then ids queue and are answered, in arrival order,
// at the next pause or resume notification or ping that finds the
// application back.
//
// Session end: every close of the channel, whatever its reason (Close, a
// shut-down, the channel closing by itself, with or without an error text,
// SwitchChannel), ends the session: TerminateSession runs, and the listeners
// bound to that connection (the heartbeat's, and those a subclass binds with
// EndWithConnection) are unregistered with CommClosing, whatever the default
// lifetime. The next session arms its own.
//
// Close reporting (the one close callback, on the thread that saw it):
// - Close(): the owner's close; shuts down and reports NoError; the callback
//   is cleared, so a second Close reports nothing.
// - the channel closing by itself with an error text: SocketInternalError
//   with that text; without one (this side's own close, e.g. after a failed
//   send): NoError; the session ends, the callback stays registered and the
//   reachability watch stops (the next open starts it again), so a closed
//   connection never reports a lost network;
// - the reachability watch seeing no network: LostInternet, "Lost Internet
//   Connection";
// - a server connection error (the three-type SetupHeartBeat):
//   ServerConnectionError, "Connection Error: {reason name}".
// Every unexpected report shuts the connection down first (the callback is
// cleared, the channel's events are let go, the watch stops, the session
// ends, listeners end by their lifetime and the channel closes), so each
// close is reported once, whichever threads see it.
//
// Receiving: an envelope that cannot be taken apart (not a TEnvelope, an
// empty server union, an unknown case) is dropped with the log line
// DroppedReceivedMessagePrefix + the error's text; reading goes on.
//
// Threads: the read thread receives, answers pings and reports closes it
// detects; the main thread sends, closes, looks contexts up and gets pause
// notifications; the state change to Open comes on the thread that finished
// opening (it starts the watch and subscribes to pause notifications). Every
// member is safe from any thread.
//
// Made with NetworkComm::Create<Subclass>(channel, handler[, reachability]);
// a subclass constructor takes the key first and passes it on.
template <class TEnvelope, class TCreateSessionMessage>
class CommonNetworkComm : public ProtoNetworkComm<TEnvelope>, public ICommonNetworkComm {
    using Base = ProtoNetworkComm<TEnvelope>;

public:
    using Handler = typename Base::Handler;
    using NetworkComm::SendMessage;

    // The read time-out of the user-service connection's channel, in milliseconds.
    static constexpr int DefaultReadTimeoutForChannel = 20000;

    // `reachability` null: Platform::Net::AlwaysReachable.
    CommonNetworkComm(NetworkComm::ConstructionKey key, std::shared_ptr<IChannel> channel,
                      std::shared_ptr<Handler> protoMessageHandler,
                      std::shared_ptr<const Platform::Net::IReachability> reachability = nullptr)
        : Base(key, std::move(channel), std::move(protoMessageHandler)),
          self_(std::make_shared<SelfCell>()),
          pauseState_(std::make_unique<ApplicationPauseState>()),
          networkReachabilityMonitor_(std::make_unique<NetworkReachabilityMonitor>(
              [cell = self_] {
                  if (auto self = cell->Lock()) self->OnNetworkNotReachable();
              },
              std::move(reachability))) {}

    ~CommonNetworkComm() override {
        networkReachabilityMonitor_->Cleanup();
        std::lock_guard lock(subscriptionsMutex_);
        channelClosed_.Reset();
        channelStateChanged_.Reset();
        paused_.Reset();
    }

    // ---- ICommonNetworkComm -------------------------------------------------
    [[nodiscard]] bool IsAuthenticated() const override { return isAuthenticated_.load(); }
    [[nodiscard]] bool IgnoreAuthentication() const override { return ignoreAuthentication_.load(); }
    void SetIgnoreAuthentication(bool ignoreAuthentication) override {
        ignoreAuthentication_.store(ignoreAuthentication);
    }

    void AddMessageContext(MessageId id, MessageContext context) override {
        contexts_.AddMessageContext(id, std::move(context));
    }
    void AddMessageContext(const std::shared_ptr<MessagesListenerHandle>& responseHandle,
                           MessageContext context) override {
        if (responseHandle) contexts_.AddMessageContext(responseHandle->MessageReplyId(), std::move(context));
    }
    [[nodiscard]] MessageContext GetContextForMessage(
        const google::protobuf::Message& message) const override {
        return contexts_.GetContextForMessage(message);
    }

    void RegisterOnCommClosedCallback(CommClosedCallback callback) override {
        std::lock_guard lock(callbackMutex_);
        onCommUnexpectedClosedCallback_ = std::move(callback);
    }

    void SetHeartbeatTimeout(std::int32_t milliseconds) override {
        pauseState_->SetMinPauseTime(milliseconds);
    }
    void DisableHeartbeatTimeout() override { pauseState_->DisableTimeout(); }
    void EnableHeartbeatTimeout() override { pauseState_->EnableTimeout(); }

    // ---- channel -------------------------------------------------------------
    // Both opens first listen to the channel's closed and state events (the
    // state change to Open starts the reachability watch and the pause
    // subscription), then open as NetworkComm does.
    void OpenChannel(std::function<void(bool)> openCallback,
                     std::function<void(ChannelState)> channelStateChangedCallback = {}) override {
        SubscribeToChannel();
        Base::OpenChannel(std::move(openCallback), std::move(channelStateChangedCallback));
    }
    Platform::Task<bool> OpenChannelAsync(
        std::function<void(ChannelState)> channelStateChangedCallback = {}) override {
        SubscribeToChannel();
        return Base::OpenChannelAsync(std::move(channelStateChangedCallback));
    }
    // Lets go of the current channel's events, then switches as NetworkComm
    // does (closing the current channel) and ends the session; the new
    // channel's events are taken by the next open. Nothing is reported.
    void SwitchChannel(std::shared_ptr<IChannel> channel) override {
        UnsubscribeFromChannel();
        Base::SwitchChannel(std::move(channel));
        EndSession();
    }
    // The owner's close: shuts down, stops following pause notifications and
    // reports NoError to the callback registered before, which is then gone.
    void Close() override {
        CommClosedCallback callback = TakeCallback();
        Shutdown();
        {
            std::lock_guard lock(subscriptionsMutex_);
            paused_.Reset();
        }
        if (callback) callback(CommCloseReason::NoError());
    }

    // ---- sending -------------------------------------------------------------
    // Sends `message` with an id (through the gate) and stores `context` under
    // it; a refused send stores nothing.
    std::shared_ptr<SendHandle> SendMessage(Object message, MessageContext context) {
        auto idCarrier = std::make_shared<MessagesListenerHandle>(
            this->WeakSelf(), std::vector<std::type_index>{message.Type()});
        SendOperation operation = this->CreateSendOperation(std::move(message));
        auto sendHandle = SendMessageInternal(operation, idCarrier);
        AddMessageContext(idCarrier->MessageReplyId(), std::move(context));
        return sendHandle;
    }

    // ---- heartbeat -----------------------------------------------------------
    void EnqueuePingId(std::uint32_t id) {
        std::lock_guard lock(pingsMutex_);
        pingsQueue_.push_back(id);
    }
    [[nodiscard]] bool TryDequeuePingId(std::uint32_t& id) {
        std::lock_guard lock(pingsMutex_);
        if (pingsQueue_.empty()) return false;
        id = pingsQueue_.front();
        pingsQueue_.pop_front();
        return true;
    }
    void EmptyPingsIdQueue() {
        std::lock_guard lock(pingsMutex_);
        pingsQueue_.clear();
    }
    // Unless answers are held back, sends a pong for every queued id, in
    // arrival order, through the gate. Each id is answered once.
    void RespondToQueuedPings() {
        if (pauseState_->IsPaused()) return;
        std::uint32_t id = 0;
        while (TryDequeuePingId(id)) (void)NetworkComm::SendMessage(GetPong(id));
    }

    // Arms ping answering for this session: one listener for TPing on the
    // read thread, bound to this connection (it ends with it, whatever the
    // default lifetime), taking every ping whatever its id. TPong is the
    // pong's class, built by GetPong.
    template <class TPing, class TPong>
    void SetupHeartBeat() {
        std::weak_ptr<NetworkComm> weak = this->WeakSelf();
        EndWithConnection(
            MessagesListener(
                weak,
                [weak](const Object& ping, MessageId) {
                    auto self = Lock(weak);
                    if (!self) return;
                    self->EnqueuePingId(self->GetPingId(ping));
                    self->RespondToQueuedPings();
                },
                typeid(TPing))
                .OverrideDefaultCallbackLifetimeBehaviour(CallbackLifetimeBehaviour::RemoveOnCommClose)
                .OnBackgroundThread()
                .Register());
    }
    // As above, then a once-listener for TConnectionError (main thread), also
    // bound to this connection, that closes with ServerConnectionError. A
    // session's listener never outlives its connection, so a later session's
    // connection errors (a refused session request among them) reach only
    // the listeners of that session.
    template <class TPing, class TPong, class TConnectionError>
    void SetupHeartBeat() {
        SetupHeartBeat<TPing, TPong>();
        std::weak_ptr<NetworkComm> weak = this->WeakSelf();
        EndWithConnection(MessagesListener(
                              weak,
                              [weak](const Object& error, MessageId) {
                                  auto self = Lock(weak);
                                  if (!self) return;
                                  self->ShutdownAfterClose(
                                      CommCloseReason::ForServerError(self->GetCommCloseReason(error)));
                              },
                              typeid(TConnectionError))
                              .Once()
                              .Register());
    }

    // ---- state, for the owner and tests ---------------------------------------
    [[nodiscard]] ApplicationPauseState& PauseState() noexcept { return *pauseState_; }
    [[nodiscard]] NetworkReachabilityMonitor& ReachabilityMonitor() noexcept {
        return *networkReachabilityMonitor_;
    }
    [[nodiscard]] std::size_t QueuedPingCount() const {
        std::lock_guard lock(pingsMutex_);
        return pingsQueue_.size();
    }

protected:
    // ---- the subclass's hooks ------------------------------------------------
    // Forgets the session; at least SetAuthenticated(false). Runs at every
    // end of a connection, on the thread that saw it (the read thread for a
    // close it detects), also when there was no session.
    virtual void TerminateSession() = 0;
    // The id of a server ping (of the class given to SetupHeartBeat); another
    // object is the subclass's ArgumentException.
    [[nodiscard]] virtual std::uint32_t GetPingId(const Object& ping) = 0;
    // A new pong carrying `id`.
    [[nodiscard]] virtual Object GetPong(std::uint32_t id) = 0;
    // The reason a server connection-error message carries.
    [[nodiscard]] virtual ConnectionErrorReason GetCommCloseReason(const Object& connectionError) = 0;

    // The subclass marks its session created (and TerminateSession clears it).
    void SetAuthenticated(bool isAuthenticated) { isAuthenticated_.store(isAuthenticated); }

    // Binds a registered listener to the current connection: it is
    // unregistered with CommClosing at the next end of the session (see the
    // class comment), after TerminateSession. A subclass that makes its
    // session and binds its listeners under the lock its TerminateSession
    // takes never leaves one bound to a connection that has already ended.
    void EndWithConnection(std::shared_ptr<MessagesListenerHandle> handle) {
        if (!handle) return;
        std::lock_guard lock(connectionListenersMutex_);
        connectionListeners_.push_back(std::move(handle));
    }

    // Reports `reason` to the close callback; an unexpected one first shuts
    // the connection down (taking the callback, so it is reported once).
    void ShutdownAfterClose(const CommCloseReason& reason) {
        CommClosedCallback callback;
        if (reason.UnexpectedClose()) {
            callback = TakeCallback();
            Shutdown();
        } else {
            std::lock_guard lock(callbackMutex_);
            callback = onCommUnexpectedClosedCallback_;
        }
        if (callback) callback(reason);
    }

    // ---- NetworkComm ----------------------------------------------------------
    void BroadCastMessage(IChannel& channel, const Object& message) override {
        Object inner;
        MessageId id = 0;
        try {
            const TEnvelope* envelope = message.Get<TEnvelope>();
            if (envelope == nullptr) throw InvalidCastException(message.Type(), typeid(TEnvelope));
            const auto& handler = this->ProtoMessageHandler();
            if (!handler) return;
            inner = handler->Unwrap(envelope);
            id = handler->GetMessageId(envelope);
            if (!inner) return;
            if (id != 0) {
                if (const google::protobuf::Message* received = inner.AsMessage()) {
                    contexts_.RememberReceived(*received, id);
                }
            }
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string(DroppedReceivedMessagePrefix) + error.what());
            return;
        }
        this->Publish(&channel, inner, id);
    }

    // The session gate in front of the envelope send.
    std::shared_ptr<SendHandle> SendMessageInternal(
        SendOperation& operation, const std::shared_ptr<MessagesListenerHandle>& responseHandler) override {
        const Object& message = operation.Message();
        if (ignoreAuthentication_.load() || isAuthenticated_.load() ||
            message.Type() == std::type_index(typeid(TCreateSessionMessage))) {
            return Base::SendMessageInternal(operation, responseHandler);
        }
        auto refused = std::make_shared<SendHandle>();
        refused->SetSendStatus(SendOperation::Status::FailedToSend);
        if (responseHandler) {
            MessageId id = 0;
            if (auto assigner = this->MessageIdAssigner()) id = assigner->GetMessageId(message);
            responseHandler->SetMessageReplyId(id);
            refused->SetAssignedId(id);
        }
        return refused;
    }

private:
    // The connection as its reachability callback finds it: set when the
    // channel opens, so the callback never reaches a connection that is gone.
    struct SelfCell {
        std::mutex mutex;
        std::weak_ptr<CommonNetworkComm> self;

        [[nodiscard]] std::shared_ptr<CommonNetworkComm> Lock() {
            std::lock_guard lock(mutex);
            return self.lock();
        }
        void Set(std::weak_ptr<CommonNetworkComm> value) {
            std::lock_guard lock(mutex);
            self = std::move(value);
        }
    };

    [[nodiscard]] static std::shared_ptr<CommonNetworkComm> Lock(const std::weak_ptr<NetworkComm>& weak) {
        return std::static_pointer_cast<CommonNetworkComm>(weak.lock());
    }

    [[nodiscard]] CommClosedCallback TakeCallback() {
        std::lock_guard lock(callbackMutex_);
        return std::exchange(onCommUnexpectedClosedCallback_, nullptr);
    }

    // The shut-down of every unexpected report and of Close (the pause
    // subscription stays; Close drops it itself).
    void Shutdown() {
        (void)TakeCallback();
        UnsubscribeFromChannel();
        networkReachabilityMonitor_->Cleanup();
        EndSession();
        NetworkComm::Close();
    }

    // The session's end: TerminateSession first, then the listeners bound to
    // the connection that ended.
    void EndSession() {
        TerminateSession();
        std::vector<std::shared_ptr<MessagesListenerHandle>> bound;
        {
            std::lock_guard lock(connectionListenersMutex_);
            bound.swap(connectionListeners_);
        }
        for (const auto& handle : bound)
            this->RemoveListener(handle, ReasonForUnregister::CommClosing, false);
    }

    void SubscribeToChannel() {
        std::shared_ptr<IChannel> channel = this->Channel();
        std::weak_ptr<NetworkComm> weak = this->WeakSelf();
        Platform::Subscription closed = channel->SubscribeChannelClosed(
            [weak](IChannel&, const std::shared_ptr<const ChannelCloseReason>& reason) {
                if (auto self = Lock(weak)) self->OnChannelClosed(reason);
            });
        Platform::Subscription state =
            channel->SubscribeChannelStateChanged([weak](IChannel&, ChannelState value) {
                if (value != ChannelState::Open) return;
                if (auto self = Lock(weak)) self->OnChannelOpen();
            });
        std::lock_guard lock(subscriptionsMutex_);
        channelClosed_ = std::move(closed);
        channelStateChanged_ = std::move(state);
    }

    void UnsubscribeFromChannel() {
        Platform::Subscription closed;
        Platform::Subscription state;
        {
            std::lock_guard lock(subscriptionsMutex_);
            closed = std::move(channelClosed_);
            state = std::move(channelStateChanged_);
        }
    }

    void OnChannelOpen() {
        std::weak_ptr<NetworkComm> weak = this->WeakSelf();
        self_->Set(Lock(weak));
        Platform::Subscription paused = pauseState_->SubscribeChanged([weak](bool) {
            if (auto self = Lock(weak)) self->RespondToQueuedPings();
        });
        {
            std::lock_guard lock(subscriptionsMutex_);
            paused_ = std::move(paused);
        }
        networkReachabilityMonitor_->Start();
    }

    void OnChannelClosed(const std::shared_ptr<const ChannelCloseReason>& reason) {
        if (reason && reason->Unexpected()) {
            ShutdownAfterClose(CommCloseReason::ForSocketError(*reason->ErrorMessage()));
            return;
        }
        // A quiet close is not shut down, but the server's session went with
        // the connection all the same, and the watch has no connection left
        // to guard.
        networkReachabilityMonitor_->Cleanup();
        EndSession();
        ShutdownAfterClose(CommCloseReason::NoError());
    }

    void OnNetworkNotReachable() { ShutdownAfterClose(CommCloseReason::ForLostInternet()); }

    std::shared_ptr<SelfCell> self_;
    MessageContextStore contexts_;
    std::atomic<bool> isAuthenticated_{false};
    std::atomic<bool> ignoreAuthentication_{false};

    mutable std::mutex pingsMutex_;
    std::deque<std::uint32_t> pingsQueue_;

    std::mutex callbackMutex_;
    CommClosedCallback onCommUnexpectedClosedCallback_;

    std::unique_ptr<ApplicationPauseState> pauseState_;
    std::unique_ptr<NetworkReachabilityMonitor> networkReachabilityMonitor_;

    std::mutex connectionListenersMutex_;  // guards connectionListeners_
    std::vector<std::shared_ptr<MessagesListenerHandle>> connectionListeners_;

    std::mutex subscriptionsMutex_;  // guards the three subscriptions
    Platform::Subscription channelClosed_;
    Platform::Subscription channelStateChanged_;
    Platform::Subscription paused_;
};

}  // namespace Orvex::Net
