#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "net/comm/CommErrors.h"
#include "net/comm/CommTypes.h"
#include "net/comm/Delegate.h"
#include "net/comm/IMessageIdAssigner.h"
#include "net/comm/MessagesListener.h"
#include "net/comm/MessagesListenerHandle.h"
#include "net/comm/SendOperation.h"
#include "net/transport/IChannel.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "platform/util/TypeName.h"

namespace Orvex::Net {

// A message-level connection over one channel.
//
// Receiving: every object the channel receives is published, on the
// channel's read thread, under its exact run-time type (never a base type)
// with its message id (from the id assigner; 0 without one). Each registered
// listener accepts or rejects it (still registered; reply id 0, ignored, or
// equal to the message's id; one of its types), counts it and calls its
// callback at once on the read thread (BackgroundThread) or queues it to the
// main thread through the main-thread dispatcher (MainThread, the default). A
// once-listener is unregistered on the publishing thread right after that.
// A callback that throws on the read thread is logged and the other
// listeners still get the message.
//
// Sending: SendMessageInternal assigns an id exactly when a response handler
// is given (and an assigner exists), then writes through the channel; the
// returned SendHandle holds the final status.
//
// Listener lifetimes: a channel's close by itself touches no listener. Close()
// removes, with reason CommClosing, every named listener whose lifetime (its
// override, else the default of CommSettings) is not Permanent, and every
// anonymous listener when the default is RemoveOnCommClose. A listener with a
// time-out ends after it (on the main thread, on the engine's real-time
// clock) when it is still registered and no message came, whether or not the
// channel is open; one that ended otherwise meanwhile gets no time-out call.
//
// Ownership: always owned by a std::shared_ptr (made by Create); listeners,
// handles and send operations reach it through weak references. It keeps its
// channel alive; the channel's events hold it only weakly.
//
// Threads: the read thread dispatches; the main thread normally registers,
// sends, closes and runs main-thread callbacks and time-outs. Registration,
// removal and dispatch are safe against each other from any thread. Time-outs
// and main-thread callbacks need the main-thread dispatcher and a live engine.
class NetworkComm : public std::enable_shared_from_this<NetworkComm> {
    struct ListenerBinding;

public:
    using ReasonForUnregister = Net::ReasonForUnregister;
    // Subscribers receive (message type, channel (null for DispatchMessage),
    // message, message id).
    using MessageDispatcher = Core::EventDispatcher<std::type_index, IChannel*, const Object&, MessageId>;

    static constexpr MessageId NoId = 0;
    static constexpr const char* NoAnswerMessagePrefix = "[NetworkComm] No answer to ";

    // Only Create makes connections, so that every one is owned by a
    // shared_ptr before it listens to its channel.
    class ConstructionKey {
        friend class NetworkComm;
        ConstructionKey() = default;
    };

    // Makes a connection of type T (NetworkComm or a subclass whose
    // constructor takes the key first and passes it on) and subscribes it to
    // its channel's received messages. The channel is not opened.
    template <class T = NetworkComm, class... Args>
    [[nodiscard]] static std::shared_ptr<T> Create(Args&&... args) {
        auto comm = std::make_shared<T>(ConstructionKey{}, std::forward<Args>(args)...);
        comm->AttachChannel();
        return comm;
    }

    // `channel` is required; `messageIdAssigner` may be null (all ids 0).
    NetworkComm(ConstructionKey key, std::shared_ptr<IChannel> channel,
                std::shared_ptr<IMessageIdAssigner> messageIdAssigner = nullptr);
    virtual ~NetworkComm();
    NetworkComm(const NetworkComm&) = delete;
    NetworkComm& operator=(const NetworkComm&) = delete;

    [[nodiscard]] std::shared_ptr<IChannel> Channel() const;
    [[nodiscard]] std::shared_ptr<IMessageIdAssigner> MessageIdAssigner() const;

    // ---- overridable operations --------------------------------------------
    // Stops listening to the channel and disposes it (which closes it).
    // Listeners are not touched.
    virtual void Dispose();
    // Closes the channel in use and stops listening to it, then uses and
    // listens to `channel` (not opened). Listeners and settings stay.
    virtual void SwitchChannel(std::shared_ptr<IChannel> channel);
    // Opens the channel; `openCallback` (required) gets the result on the
    // thread that finishes the attempt. A state callback, when given, gets
    // every later state change of the channel, and keeps getting them: each
    // call adds another forwarder, for the life of the connection.
    virtual void OpenChannel(std::function<void(bool)> openCallback,
                             std::function<void(ChannelState)> channelStateChangedCallback = {});
    virtual Platform::Task<bool> OpenChannelAsync(
        std::function<void(ChannelState)> channelStateChangedCallback = {});
    // Removes listeners by lifetime, then closes the channel when it is open.
    virtual void Close();
    // The id a message carries: not implemented here (NotImplementedException);
    // the connections that can tell override it.
    [[nodiscard]] virtual MessageId GetMessageId(const Object& message);
    // Sends `message` as a request and completes with the first message of
    // any of `responseTypes`, whatever its id; with nothing (an empty Object)
    // when the channel closes first or the send fails. With a positive
    // CommSettings::RequestAnswerTimeout, an answer that has not come in that
    // time also ends it with nothing: the warning "<NoAnswerMessagePrefix>
    // <request type> within <N> s: the connection is closed" is logged, the
    // connection closed (Close), as a server that stopped answering is of no
    // more use, and then the request ended; otherwise there is no time-out. An empty type list is
    // ArgumentException "responseTypes".
    [[nodiscard]] virtual Platform::Task<Object> SendRequestAsync(Object message,
                                                                  std::vector<std::type_index> responseTypes);

    // ---- requests ----------------------------------------------------------
    // Completes with the first TResponse, whatever its id, or with null
    // (channel closed, send failed). The reply completes it on the main
    // thread; so does a close, at the main thread's next drain, after every
    // reply the channel received before it (such a reply wins; with no
    // dispatcher installed, a close completes it at once). A failed send
    // completes it at once.
    template <class TResponse>
    [[nodiscard]] Platform::Task<std::shared_ptr<const TResponse>> SendRequestAsync(Object message);
    // As SendRequestAsync, but only the TResponse carrying the request's id
    // completes it (the first TResponse when the connection has no assigner
    // and the id is 0). `messageReplyId` receives the id before returning.
    template <class TResponse>
    [[nodiscard]] Platform::Task<std::shared_ptr<const TResponse>> SendRequestWithReplyIdAsync(
        Object message, MessageId& messageReplyId);

    // ---- sending -----------------------------------------------------------
    // Fire and forget, no id.
    std::shared_ptr<SendHandle> SendMessage(Object message);
    [[nodiscard]] SendOperation CreateSendOperation(Object message);

    // ---- listeners ---------------------------------------------------------
    // A typed listener on this connection, not registered yet.
    template <class T>
    [[nodiscard]] GenericMessagesListener<T> CreateMessageListener(std::function<void(const T&)> onReceive) {
        return GenericMessagesListener<T>(WeakSelf(), std::move(onReceive));
    }
    template <class T>
    [[nodiscard]] GenericMessagesListener<T> CreateMessageListener(
        std::function<void(const T&, MessageId)> onReceive) {
        return GenericMessagesListener<T>(WeakSelf(), std::move(onReceive));
    }

    // Registers an anonymous listener at once: every message of the type, on
    // the main thread, no time-out, lifetime by the default. It is kept under
    // the callback's identity; adding the same Delegate twice is the
    // duplicate-key ArgumentException (nothing is registered then).
    template <class T>
    void AddMessageListener(const Delegate<void(const T&)>& onReceive);
    template <class T>
    void AddMessageListener(const Delegate<void(const T&, MessageId)>& onReceive);
    void AddMessageListener(std::type_index type, const Delegate<void(const Object&)>& onReceive);
    void AddMessageListener(std::type_index type, const Delegate<void(const Object&, MessageId)>& onReceive);
    // Stops the anonymous listener added with this Delegate (an unknown one is
    // ignored). The Delegate stays known, so it cannot be added again until
    // the anonymous listeners are cleared (Close, RemoveAllListeners).
    template <class Signature>
    void RemoveListener(const Delegate<Signature>& onReceive) {
        RemoveAnonymousListener(onReceive.Identity());
    }
    // Every listener, whatever its lifetime: named ones are unregistered with
    // CommClosing; anonymous ones are dropped without being told.
    void RemoveAllListeners();

    void SetupCommSettings(CommSettings commSettings);
    [[nodiscard]] CommSettings GetCommSettings() const;

    // ---- library-internal --------------------------------------------------
    // Registers a listener configuration (MessagesListener::Register).
    std::shared_ptr<MessagesListenerHandle> RegisterMessageListener(
        const MessagesListener::Configuration& configuration);
    // Delivers `message` to the listeners as if received, with no channel.
    // An empty message is NullReferenceException.
    void DispatchMessage(const Object& message, MessageId messageId);

protected:
    // The MessageReceived handler, on the channel's read thread: publishes
    // the message under its run-time type with its id. An override publishes
    // every message (Publish) under the type listeners register for.
    virtual void BroadCastMessage(IChannel& channel, const Object& message);
    // The base send (see the class comment). An override returns a handle
    // with the send's status and, with a response handler, stores the
    // message's id as the handler's MessageReplyId and the handle's
    // AssignedId; it normally ends by calling this one.
    virtual std::shared_ptr<SendHandle> SendMessageInternal(
        SendOperation& operation, const std::shared_ptr<MessagesListenerHandle>& responseHandler);
    // With true: RemoveAllListeners. With false: removal by lifetime (Close).
    void RemoveAllListenersInternal(bool ignoreCallbackDefaultBehaviour);
    // Marks the handle unregistered, tells its OnUnregister once and, unless
    // in batch mode, drops it from the list and the dispatcher. Safe to call
    // again on an unregistered handle.
    void RemoveListener(const std::shared_ptr<MessagesListenerHandle>& handle, ReasonForUnregister reason,
                        bool batchMode);
    // Behind the three request forms; every request carries an id on the
    // wire. `assignId` false makes the reply recognised by its type alone.
    [[nodiscard]] Platform::Task<Object> SendRequestInternalAsync(Object message, bool assignId,
                                                                  MessageId& messageReplyId,
                                                                  std::vector<std::type_index> responseTypes);
    // Publishes on the message dispatcher, as BroadCastMessage does.
    void Publish(IChannel* channel, const Object& message, MessageId messageId);
    void SetMessageIdAssigner(std::shared_ptr<IMessageIdAssigner> messageIdAssigner);
    [[nodiscard]] std::weak_ptr<NetworkComm> WeakSelf() const;

private:
    friend class MessagesListenerHandle;
    friend class SendOperation;

    struct AnonymousListener {
        const void* identity;
        std::shared_ptr<const void>
            keepAlive;  // the Delegate's callback: its identity is never reused while kept
        std::shared_ptr<MessagesListenerHandle> handle;
    };

    void AttachChannel();
    [[nodiscard]] Platform::Subscription SubscribeTo(IChannel& channel);
    template <class Signature>
    void AddAnonymous(const Delegate<Signature>& onReceive, std::type_index type, MessageCallback callback);
    void AddAnonymousListener(const void* identity, std::shared_ptr<const void> keepAlive,
                              std::string keyText, std::type_index type, MessageCallback callback);
    void RemoveAnonymousListener(const void* identity);
    // Ends an unregistration whose OnUnregister was already handed out.
    void FinishUnregister(const std::shared_ptr<MessagesListenerHandle>& handle,
                          const MessagesListenerHandle::UnregisterCallback& onUnregister,
                          ReasonForUnregister reason, bool batchMode);
    static void HandleMessage(const std::weak_ptr<NetworkComm>& weakComm,
                              const std::shared_ptr<const ListenerBinding>& binding, std::type_index type,
                              const Object& message, MessageId messageId);
    static void StartTimeout(const std::weak_ptr<NetworkComm>& weakComm,
                             const std::shared_ptr<MessagesListenerHandle>& handle, TimeSpan timeout,
                             std::function<void()> onTimeout);

    MessageDispatcher dispatcher_;
    std::mutex anonymousAddMutex_;  // taken before mutex_, never the other way round

    mutable std::mutex mutex_;  // guards everything below
    std::shared_ptr<IChannel> channel_;
    std::shared_ptr<IMessageIdAssigner> messageIdAssigner_;
    Platform::Subscription messageReceived_;
    std::vector<Platform::Subscription> stateForwarders_;
    std::vector<AnonymousListener> anonymousListenHandlers_;
    std::vector<std::shared_ptr<MessagesListenerHandle>> allHandles_;
    CommSettings commSettings_;
};

// ---- templates ---------------------------------------------------------------

namespace Internal {

// The typed result of an untyped request: the object as a TResponse, or null
// when it is absent or of another type.
template <class TResponse>
Platform::Task<std::shared_ptr<const TResponse>> TypedResult(const Platform::Task<Object>& untyped) {
    Platform::TaskCompletionSource<std::shared_ptr<const TResponse>> typed;
    auto result = typed.GetTask();
    untyped.State()->AddContinuation(Platform::Detail::Continuation::ForCallback([typed, untyped]() {
        std::shared_ptr<const TResponse> value;
        if (untyped.IsCompletedSuccessfully()) value = untyped.GetResult().template Share<TResponse>();
        typed.TrySetResult(std::move(value));
    }));
    return result;
}

}  // namespace Internal

template <class TResponse>
Platform::Task<std::shared_ptr<const TResponse>> NetworkComm::SendRequestAsync(Object message) {
    MessageId messageReplyId = NoId;
    auto untyped = SendRequestInternalAsync(std::move(message), false, messageReplyId, {typeid(TResponse)});
    return Internal::TypedResult<TResponse>(untyped);
}

template <class TResponse>
Platform::Task<std::shared_ptr<const TResponse>> NetworkComm::SendRequestWithReplyIdAsync(
    Object message, MessageId& messageReplyId) {
    auto untyped = SendRequestInternalAsync(std::move(message), true, messageReplyId, {typeid(TResponse)});
    return Internal::TypedResult<TResponse>(untyped);
}

template <class Signature>
void NetworkComm::AddAnonymous(const Delegate<Signature>& onReceive, std::type_index type,
                               MessageCallback callback) {
    if (!onReceive) throw Platform::ArgumentNullException("onReceive");
    // Keeps a copy of the Delegate, so its identity stays taken while the entry exists.
    auto keepAlive = std::make_shared<const Delegate<Signature>>(onReceive);
    AddAnonymousListener(onReceive.Identity(), std::move(keepAlive),
                         Platform::TypeName<Delegate<Signature>>(), type, std::move(callback));
}

template <class T>
void NetworkComm::AddMessageListener(const Delegate<void(const T&)>& onReceive) {
    AddAnonymous(onReceive, typeid(T), [onReceive](const Object& message, MessageId) {
        onReceive(Internal::ConvertMessage<T>(message));
    });
}

template <class T>
void NetworkComm::AddMessageListener(const Delegate<void(const T&, MessageId)>& onReceive) {
    AddAnonymous(onReceive, typeid(T), [onReceive](const Object& message, MessageId messageId) {
        onReceive(Internal::ConvertMessage<T>(message), messageId);
    });
}

}  // namespace Orvex::Net
