/*
 * Connects a message channel to typed listeners and to requests that wait for a reply. A received
 * message goes from the channel subscription through BroadCastMessage and Publish to the
 * dispatcher, then to HandleMessage, where the listener's handle accepts or rejects it before the
 * callback runs or is queued. A request travels the other way: its reply listener is registered
 * first, then the message gets its id and is sent. The members that several threads share are
 * copied or moved out under mutex_, and listener callbacks run after it is released. AttachChannel
 * or SwitchChannel must subscribe to a channel before its messages arrive here.
 */
#include "net/comm/NetworkComm.h"

#include <algorithm>
#include <exception>

#include "core/runtime/MainThreadDispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "platform/util/TypeName.h"

namespace Orvex::Net {

// What one registered listener's subscription needs: shared by the
// subscription and by the main-thread calls it queues.
struct NetworkComm::ListenerBinding {
    std::shared_ptr<MessagesListenerHandle> handle;
    // Not changed after registration, when the binding is shared as const, so the read thread and
    // the main thread can index it without a lock.
    std::vector<std::pair<std::type_index, MessageCallback>> callbacks;
    ThreadCallbackMode mode = ThreadCallbackMode::MainThread;
    bool listenOnce = false;
};

namespace {

void LogFailure(std::exception_ptr failure) { Platform::Log::Exception(std::move(failure)); }

// A request waiting for its reply: completed once, by the reply, by its
// channel's close or by a failed send.
struct PendingRequest {
    Platform::TaskCompletionSource<Object> source;
    // Guards the two fields below. Unsubscribing and setting the result both happen after it is
    // released.
    std::mutex mutex;
    bool completed = false;
    // The subscribed function captures the request that stores this subscription, so Complete and
    // DropCloseHandler both take it out to break that tie.
    Platform::Subscription closeHandler;

    [[nodiscard]] bool IsCompleted() {
        std::lock_guard lock(mutex);
        return completed;
    }

    void KeepCloseHandler(Platform::Subscription handler) {
        {
            std::lock_guard lock(mutex);
            // The channel can close between the subscribing and this call. If the request is
            // already complete, no later Complete would take the subscription out, so it is reset
            // here instead of stored.
            if (!completed) {
                closeHandler = std::move(handler);
                return;
            }
        }
        handler.Reset();
    }

    // Unsubscribes the close handler, then sets the result; later calls do nothing.
    void Complete(const Object& message) {
        Platform::Subscription handler;
        {
            std::lock_guard lock(mutex);
            // The first caller decides the result. When a reply has completed the request, the
            // empty object queued by a close finds the flag set and changes nothing.
            if (completed) return;
            completed = true;
            handler = std::move(closeHandler);
        }
        handler.Reset();
        // Set outside the lock, so code resumed by the result can call IsCompleted without
        // blocking on this mutex.
        source.TrySetResult(message);
    }

    // The end at its channel's close: with nothing, on the main thread, behind
    // every main-thread call queued before it. A reply the read thread took
    // before the close is already in that queue (reply listeners run on the
    // main thread), so it completes the request first. Without a dispatcher
    // there is no queue to wait for: it ends at once.
    // The channel lets go of the request at once, so that a queue dropped
    // unrun (its engine gone) leaves nothing holding it.
    static void CompleteAtClose(const std::shared_ptr<PendingRequest>& request) {
        auto dispatcher = Core::MainThreadDispatcher::Implementation();
        if (!dispatcher) {
            request->Complete(Object());
            return;
        }
        request->DropCloseHandler();
        dispatcher->Invoke([request] { request->Complete(Object()); }, false);
    }

    void DropCloseHandler() {
        Platform::Subscription handler;
        {
            std::lock_guard lock(mutex);
            handler = std::move(closeHandler);
        }
        handler.Reset();
    }
};

}  // namespace

// Does not subscribe to the channel, because the subscription needs a weak reference to this
// object and no shared_ptr owns it during construction. The id assigner may be null, and messages
// then carry NoId.
NetworkComm::NetworkComm(ConstructionKey, std::shared_ptr<IChannel> channel,
                         std::shared_ptr<IMessageIdAssigner> messageIdAssigner)
    : channel_(std::move(channel)), messageIdAssigner_(std::move(messageIdAssigner)) {
    if (!channel_) throw Platform::ArgumentNullException("channel");
}

NetworkComm::~NetworkComm() = default;

// The second step of construction, to be called once a shared_ptr owns the object; before that
// WeakSelf throws.
void NetworkComm::AttachChannel() {
    auto channel = Channel();
    auto subscription = SubscribeTo(*channel);
    std::lock_guard lock(mutex_);
    messageReceived_ = std::move(subscription);
}

Platform::Subscription NetworkComm::SubscribeTo(IChannel& channel) {
    std::weak_ptr<NetworkComm> weak = WeakSelf();
    return channel.SubscribeMessageReceived([weak](IChannel& source, const Object& message) {
        // Holding the connection for the call: it cannot go while it dispatches.
        auto self = weak.lock();
        if (!self) return;
        // A failure ends here and is logged, so it does not unwind into the channel's own
        // receiving code. This includes what HandleMessage rethrows from a background-mode
        // callback.
        try {
            self->BroadCastMessage(source, message);
        } catch (...) {
            LogFailure(std::current_exception());
        }
    });
}

std::weak_ptr<NetworkComm> NetworkComm::WeakSelf() const {
    auto weak = weak_from_this();
    // Expired when no shared_ptr has ever owned the object, and also while its destructor runs.
    if (weak.expired())
        throw Platform::InvalidOperationException("A NetworkComm is made with NetworkComm::Create.");
    // In a const method the weak reference is to a const object. The const can only be cast away
    // on a shared_ptr, hence the detour through lock.
    return std::const_pointer_cast<NetworkComm>(weak.lock());
}

std::shared_ptr<IChannel> NetworkComm::Channel() const {
    // Returns a copy of the pointer, so the caller can use the channel without the lock, and it
    // stays alive even if SwitchChannel replaces it meanwhile.
    std::lock_guard lock(mutex_);
    return channel_;
}

std::shared_ptr<IMessageIdAssigner> NetworkComm::MessageIdAssigner() const {
    std::lock_guard lock(mutex_);
    return messageIdAssigner_;
}

void NetworkComm::SetMessageIdAssigner(std::shared_ptr<IMessageIdAssigner> messageIdAssigner) {
    std::lock_guard lock(mutex_);
    messageIdAssigner_ = std::move(messageIdAssigner);
}

void NetworkComm::SetupCommSettings(CommSettings commSettings) {
    std::lock_guard lock(mutex_);
    commSettings_ = commSettings;
}

CommSettings NetworkComm::GetCommSettings() const {
    std::lock_guard lock(mutex_);
    return commSettings_;
}

// ---- channel management ----------------------------------------------------------

void NetworkComm::Dispose() {
    Platform::Subscription received;
    std::shared_ptr<IChannel> channel;
    {
        std::lock_guard lock(mutex_);
        // Moved out under the lock but reset after it, so unsubscribing does not run with mutex_
        // held. Reception stops before the channel is disposed. Listeners are not removed by this
        // method.
        received = std::move(messageReceived_);
        channel = channel_;
    }
    received.Reset();
    if (channel) channel->Dispose();
}

void NetworkComm::SwitchChannel(std::shared_ptr<IChannel> channel) {
    if (!channel) throw Platform::ArgumentNullException("channel");
    if (auto old = Channel()) {
        // The old channel is closed while its subscription still stands, so messages it delivers
        // during the close still reach the listeners. The listeners themselves are left alone
        // here, unlike in Close, and go on with the new channel.
        old->Close();
        Platform::Subscription received;
        {
            std::lock_guard lock(mutex_);
            received = std::move(messageReceived_);
        }
        received.Reset();
    }
    {
        std::lock_guard lock(mutex_);
        // Stored before subscribing, so a listener called by the new channel's first message
        // already gets that channel from Channel.
        channel_ = channel;
    }
    auto subscription = SubscribeTo(*channel);
    std::lock_guard lock(mutex_);
    messageReceived_ = std::move(subscription);
}

void NetworkComm::OpenChannel(std::function<void(bool)> openCallback,
                              std::function<void(ChannelState)> channelStateChangedCallback) {
    if (!openCallback) throw Platform::ArgumentNullException("openCallback");
    auto channel = Channel();
    // Subscribed before Open, so state changes caused by the opening itself are forwarded too.
    if (channelStateChangedCallback) {
        auto forwarder =
            channel->SubscribeChannelStateChanged([callback = std::move(channelStateChangedCallback)](
                                                      IChannel&, ChannelState state) { callback(state); });
        std::lock_guard lock(mutex_);
        stateForwarders_.push_back(std::move(forwarder));
    }
    channel->Open([openCallback = std::move(openCallback)](IChannel&, bool isOpen) { openCallback(isOpen); });
}

Platform::Task<bool> NetworkComm::OpenChannelAsync(
    std::function<void(ChannelState)> channelStateChangedCallback) {
    auto channel = Channel();
    // As in OpenChannel, the state subscription comes before the opening starts.
    if (channelStateChangedCallback) {
        auto forwarder =
            channel->SubscribeChannelStateChanged([callback = std::move(channelStateChangedCallback)](
                                                      IChannel&, ChannelState state) { callback(state); });
        std::lock_guard lock(mutex_);
        stateForwarders_.push_back(std::move(forwarder));
    }
    return channel->OpenAsync();
}

void NetworkComm::Close() {
    // Listeners go before the channel closes, by the lifetime rules, so Permanent ones stay
    // registered for a later opening. A pending request is not completed by this removal but by
    // the channel's closed event.
    RemoveAllListenersInternal(false);
    auto channel = Channel();
    if (channel && channel->IsOpen()) channel->Close();
}

MessageId NetworkComm::GetMessageId(const Object&) { throw NotImplementedException(); }

// ---- receiving ---------------------------------------------------------------------

void NetworkComm::BroadCastMessage(IChannel& channel, const Object& message) {
    // Without an assigner the message keeps NoId. The assigner is fetched once, so a replacement
    // on another thread affects only later messages.
    MessageId messageId = NoId;
    if (auto assigner = MessageIdAssigner()) messageId = assigner->GetMessageId(message);
    Publish(&channel, message, messageId);
}

void NetworkComm::Publish(IChannel* channel, const Object& message, MessageId messageId) {
    dispatcher_.Publish(message.Type(), channel, message, messageId);
}

void NetworkComm::DispatchMessage(const Object& message, MessageId messageId) {
    // Puts a message into the same path as a received one, but with no source channel; listeners
    // registered through this class ignore that argument. An empty object is refused first,
    // because Publish asks it for its type.
    if (!message) throw Platform::NullReferenceException();
    Publish(nullptr, message, messageId);
}

void NetworkComm::HandleMessage(const std::weak_ptr<NetworkComm>& weakComm,
                                const std::shared_ptr<const ListenerBinding>& binding, std::type_index type,
                                const Object& message, MessageId messageId) {
    std::size_t index = 0;
    // A listener with exactly one callback is subscribed by its type, so index 0 is right without
    // a search. One with none or several is subscribed to all types and filtered here: with
    // callbacks for A and B, a C returns before TryAccept, so it is not counted and does not use
    // up a once-listener.
    if (binding->callbacks.size() != 1) {
        auto it = std::find_if(binding->callbacks.begin(), binding->callbacks.end(),
                               [type](const auto& entry) { return entry.first == type; });
        if (it == binding->callbacks.end()) return;
        index = static_cast<std::size_t>(it - binding->callbacks.begin());
    }
    const auto& handle = binding->handle;
    MessagesListenerHandle::UnregisterCallback onUnregister;
    // Accepted before the callback is run or queued. A once-listener is therefore closed to a
    // second message even while its first one still waits for the main thread.
    if (!handle->TryAccept(messageId, binding->listenOnce, onUnregister)) return;

    // A once-listener ends right after its call was made or queued, even when
    // the call failed.
    auto finish = [&] {
        if (!binding->listenOnce) return;
        // TryAccept has already taken the unregister callback out of the handle, so nobody else
        // can call it. If the connection is gone there is no list to clean up, but the callback
        // must still be told.
        if (auto comm = weakComm.lock()) {
            comm->FinishUnregister(handle, onUnregister, ReasonForUnregister::ReceivedMessage, false);
        } else if (onUnregister) {
            onUnregister(ReasonForUnregister::ReceivedMessage);
        }
    };
    try {
        if (binding->mode == ThreadCallbackMode::BackgroundThread) {
            // Runs directly inside this call, with no thread started for it. An exception goes to
            // the outer catch, which finishes a once-listener before passing it on.
            binding->callbacks[index].second(message, messageId);
        } else {
            // The queued call owns the binding and its own copy of the message, so it outlives the
            // listener's removal. It does not ask again whether the handle is registered: an
            // accepted message is still delivered after a close, which
            // PendingRequest::CompleteAtClose relies on.
            Core::MainThreadDispatcher::Invoke(
                [binding, index, message, messageId] {
                    try {
                        binding->callbacks[index].second(message, messageId);
                    } catch (...) {
                        // Logged like a failing read-thread listener, so the
                        // other queued main-thread work still runs this frame.
                        LogFailure(std::current_exception());
                    }
                },
                true);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// ---- listeners ---------------------------------------------------------------------

std::shared_ptr<MessagesListenerHandle> NetworkComm::RegisterMessageListener(
    const MessagesListener::Configuration& configuration) {
    std::weak_ptr<NetworkComm> weak = WeakSelf();
    std::vector<std::type_index> types;
    types.reserve(configuration.MessageCallbacks.size());
    // Keeps the order of the callbacks, so the handle reports its types as they were added.
    for (const auto& entry : configuration.MessageCallbacks) types.push_back(entry.first);

    auto handle = std::make_shared<MessagesListenerHandle>(weak, types);
    handle->SetOverrideCallbackLifetimeBehaviour(configuration.OverrideCallbackLifetimeBehaviour);
    auto binding = std::make_shared<ListenerBinding>();
    binding->handle = handle;
    binding->callbacks = configuration.MessageCallbacks;
    binding->mode = configuration.CallbackMode;
    binding->listenOnce = configuration.ListenOnce;
    std::shared_ptr<const ListenerBinding> shared = binding;

    // Anonymous listeners are tracked in anonymousListenHandlers_ instead. A named handle is
    // listed before it is subscribed, because a once-listener can receive its message right after
    // subscribing: FinishUnregister would then erase the handle first, and adding it afterwards
    // would leave an ended listener in the list.
    if (!configuration.IsAnonymous) {
        std::lock_guard lock(mutex_);
        allHandles_.push_back(handle);
    }
    auto onMessage = [weak, shared](const std::type_index& type, IChannel*, const Object& message,
                                    MessageId messageId) {
        HandleMessage(weak, shared, type, message, messageId);
    };
    // The choice has to agree with HandleMessage, which skips the type check for a single
    // callback. The handle's address is the key for RemoveSubscriber, and it stays unique while
    // subscribed because the subscribed function holds the handle through the binding.
    if (types.size() == 1) {
        dispatcher_.AddSubscriber(types.front(), onMessage, handle.get());
    } else {
        dispatcher_.AddSubscriber(onMessage, handle.get());
    }

    // Zero or a negative value starts no timer. The timer is added in a main-thread call, even
    // when the registration itself runs on another thread.
    if (configuration.Timeout > TimeSpan::zero()) {
        Core::MainThreadDispatcher::Invoke(
            [weak, handle, timeout = configuration.Timeout, onTimeout = configuration.OnTimeout] {
                StartTimeout(weak, handle, timeout, onTimeout);
            },
            true);
    }
    return handle;
}

void NetworkComm::StartTimeout(const std::weak_ptr<NetworkComm>& weakComm,
                               const std::shared_ptr<MessagesListenerHandle>& handle, TimeSpan timeout,
                               std::function<void()> onTimeout) {
    // The real-time clock: a network time-out does not stretch with the game's time scale.
    Platform::Engine::Current().AddTimer(
        timeout.count(), true, [weakComm, handle, onTimeout = std::move(onTimeout)] {
            // Only a listener that is still waiting times out: one that received
            // a message, was cancelled or was removed at close has ended already.
            MessagesListenerHandle::UnregisterCallback onUnregister;
            if (!handle->TryTimeOut(onUnregister)) return;
            // As for a once-listener, the claimed callback is told directly when the connection no
            // longer exists.
            if (auto comm = weakComm.lock()) {
                comm->FinishUnregister(handle, onUnregister, ReasonForUnregister::Timeout, false);
            } else if (onUnregister) {
                onUnregister(ReasonForUnregister::Timeout);
            }
            // Runs last, when the handle is already marked and, if the connection still exists,
            // out of the dispatcher. It can therefore register a new listener or close the
            // connection. It runs even if the connection is gone.
            if (onTimeout) onTimeout();
        });
}

void NetworkComm::RemoveListener(const std::shared_ptr<MessagesListenerHandle>& handle,
                                 ReasonForUnregister reason, bool batchMode) {
    if (!handle) return;
    // Repeating the removal is harmless: the second call gets no callback back, and there is
    // nothing left to erase.
    auto onUnregister = handle->MarkUnregistered(reason);
    FinishUnregister(handle, onUnregister, reason, batchMode);
}

// The second half of an unregistration. The handle must already be marked by TryAccept, TryTimeOut
// or MarkUnregistered, which also supplied the callback.
void NetworkComm::FinishUnregister(const std::shared_ptr<MessagesListenerHandle>& handle,
                                   const MessagesListenerHandle::UnregisterCallback& onUnregister,
                                   ReasonForUnregister reason, bool batchMode) {
    // Called before mutex_ is taken, so the callback may itself add or remove listeners.
    if (onUnregister) onUnregister(reason);
    // In batch mode the caller has already taken the handles out of allHandles_ and removes the
    // subscribers itself.
    if (batchMode) return;
    {
        std::lock_guard lock(mutex_);
        std::erase(allHandles_, handle);
    }
    dispatcher_.RemoveSubscriber(handle.get());
}

void NetworkComm::AddMessageListener(std::type_index type, const Delegate<void(const Object&)>& onReceive) {
    // The delegate is passed as itself and also inside a wrapper, because the wrapper is a new
    // function object on each call and could not be matched against an earlier add.
    AddAnonymous(onReceive, type, [onReceive](const Object& message, MessageId) { onReceive(message); });
}

void NetworkComm::AddMessageListener(std::type_index type,
                                     const Delegate<void(const Object&, MessageId)>& onReceive) {
    AddAnonymous(onReceive, type,
                 [onReceive](const Object& message, MessageId messageId) { onReceive(message, messageId); });
}

void NetworkComm::AddAnonymousListener(const void* identity, std::shared_ptr<const void> keepAlive,
                                       std::string keyText, std::type_index type, MessageCallback callback) {
    // Adds are serialised, so two adds of one callback cannot both pass the check.
    std::lock_guard adding(anonymousAddMutex_);
    auto known = [&] {
        return std::any_of(anonymousListenHandlers_.begin(), anonymousListenHandlers_.end(),
                           [identity](const AnonymousListener& entry) { return entry.identity == identity; });
    };
    {
        std::lock_guard lock(mutex_);
        // Thrown before anything is registered, so a duplicate add leaves the first listener as it
        // was.
        if (known()) throw Internal::DuplicateKeyError(keyText);
    }
    auto handle = MessagesListener(WeakSelf(), std::move(callback), type).MakeAnonymous().Register();
    std::lock_guard lock(mutex_);
    // Entries are compared by address alone. keepAlive is stored beside the address and holds its
    // object for as long as the entry exists.
    anonymousListenHandlers_.push_back(AnonymousListener{identity, std::move(keepAlive), std::move(handle)});
}

void NetworkComm::RemoveAnonymousListener(const void* identity) {
    std::shared_ptr<MessagesListenerHandle> handle;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : anonymousListenHandlers_) {
            if (entry.identity == identity) handle = entry.handle;
        }
    }
    if (handle) dispatcher_.RemoveSubscriber(handle.get());
}

void NetworkComm::RemoveAllListeners() { RemoveAllListenersInternal(true); }

// With true, lifetimes are ignored and everything goes, Permanent listeners included. With false,
// the lifetime of each named listener decides. In both cases the lists are changed under the lock
// and the handles are told afterwards, so their callbacks can use the connection.
void NetworkComm::RemoveAllListenersInternal(bool ignoreCallbackDefaultBehaviour) {
    std::vector<std::shared_ptr<MessagesListenerHandle>> named;
    std::vector<AnonymousListener> anonymous;
    {
        std::lock_guard lock(mutex_);
        if (ignoreCallbackDefaultBehaviour) {
            // Anonymous entries are dropped without a RemoveListener call; RemoveAllSubscribers
            // below is what ends their delivery.
            anonymousListenHandlers_.clear();
            named = std::move(allHandles_);
            // A moved-from vector has no guaranteed content, so it is cleared explicitly.
            allHandles_.clear();
        } else {
            const auto defaultLifetime = commSettings_.DefaultCallbackLifetimeBehaviour;
            for (auto it = allHandles_.rbegin(); it != allHandles_.rend(); ++it) {
                // A listener's own setting beats the default: with a default of RemoveOnCommClose,
                // one overridden to Permanent stays. This call takes the handle's mutex while
                // mutex_ is held, so code in the handle must not call into the connection with its
                // own mutex locked.
                const auto lifetime = (*it)->OverrideCallbackLifetimeBehaviour().value_or(defaultLifetime);
                if (lifetime != CallbackLifetimeBehaviour::Permanent) named.push_back(*it);
            }
            std::erase_if(allHandles_, [&](const auto& handle) {
                return std::find(named.begin(), named.end(), handle) != named.end();
            });
            // Anonymous listeners go or stay together by the default alone, since
            // AddAnonymousListener sets no override.
            if (defaultLifetime == CallbackLifetimeBehaviour::RemoveOnCommClose) {
                anonymous = std::move(anonymousListenHandlers_);
                anonymousListenHandlers_.clear();
            }
        }
    }
    if (ignoreCallbackDefaultBehaviour) {
        // Batch mode, because the list is already empty and the single call below replaces one
        // dispatcher removal per handle.
        for (const auto& handle : named) RemoveListener(handle, ReasonForUnregister::CommClosing, true);
        dispatcher_.RemoveAllSubscribers();
        return;
    }
    // Newest first, as they were collected.
    for (const auto& handle : named) {
        // Batch mode here too, as the handles have left allHandles_. The dispatcher is cleaned
        // handle by handle, because Permanent listeners must remain subscribed.
        RemoveListener(handle, ReasonForUnregister::CommClosing, true);
        dispatcher_.RemoveSubscriber(handle.get());
    }
    for (const auto& entry : anonymous) {
        // Not in batch mode, so FinishUnregister also removes the subscriber.
        if (entry.handle) RemoveListener(entry.handle, ReasonForUnregister::CommClosing, false);
    }
}

// ---- sending -----------------------------------------------------------------------

SendOperation NetworkComm::CreateSendOperation(Object message) {
    return SendOperation(WeakSelf(), std::move(message));
}

std::shared_ptr<SendHandle> NetworkComm::SendMessage(Object message) {
    SendOperation operation = CreateSendOperation(std::move(message));
    // Without a response handler the message is sent as it is, and no id is assigned.
    return SendMessageInternal(operation, nullptr);
}

std::shared_ptr<SendHandle> NetworkComm::SendMessageInternal(
    SendOperation& operation, const std::shared_ptr<MessagesListenerHandle>& responseHandler) {
    auto sendHandle = std::make_shared<SendHandle>();
    // Only a send that expects a reply gets an id. Without an assigner the reply id is NoId.
    if (responseHandler) {
        MessageId messageId = NoId;
        if (auto assigner = MessageIdAssigner()) {
            Object message = operation.Message();
            messageId = assigner->AssignIdToMessage(message);
            // Stored back, so the object that goes out is the one the assigner worked on.
            operation.SetMessage(std::move(message));
        }
        // Set before the send, so a reply that arrives during Send is already compared with the
        // right id.
        responseHandler->SetMessageReplyId(messageId);
        sendHandle->SetAssignedId(messageId);
    }
    auto channel = Channel();
    // The callback shares ownership of the send handle, so the status can still be set after this
    // method has returned.
    channel->Send(operation.Message(), [sendHandle](IChannel&, const Object&, bool success) {
        sendHandle->SetSendStatus(success ? SendOperation::Status::Sent
                                          : SendOperation::Status::FailedToSend);
    });
    return sendHandle;
}

Platform::Task<Object> NetworkComm::SendRequestAsync(Object message,
                                                     std::vector<std::type_index> responseTypes) {
    // The id is not passed on to the caller. With assignId false, the first message of a listed
    // type is taken as the reply, whatever its id.
    MessageId messageReplyId = NoId;
    return SendRequestInternalAsync(std::move(message), false, messageReplyId, std::move(responseTypes));
}

// Builds the request in a fixed order: time-out, close handler, listener, send. The close and the
// reply can then find the request at any moment after the message leaves. A failed send, a
// time-out and a close all end the task with an empty object rather than an exception, so the
// caller must check the result.
Platform::Task<Object> NetworkComm::SendRequestInternalAsync(Object message, bool assignId,
                                                             MessageId& messageReplyId,
                                                             std::vector<std::type_index> responseTypes) {
    if (responseTypes.empty()) throw Platform::ArgumentException("responseTypes");
    auto request = std::make_shared<PendingRequest>();
    auto result = request->source.GetTask();
    messageReplyId = NoId;

    // Taken now because the message is moved away on the next line, while the time-out warning
    // still needs its name.
    const std::string requestName = Platform::DemangledName(message.Type());
    SendOperation operation = CreateSendOperation(std::move(message));
    // One completion serves all response types. Further replies are harmless, since Complete acts
    // only once.
    MessageCallback complete = [request](const Object& reply, MessageId) { request->Complete(reply); };
    SendOperationWithResponse withResponse = operation.WithResponse(responseTypes.front(), complete);
    for (std::size_t i = 1; i < responseTypes.size(); ++i) withResponse.Or(responseTypes[i], complete);
    // Without a positive time-out the request waits until a reply, a failed send or a close ends
    // it.
    if (const TimeSpan timeout = GetCommSettings().RequestAnswerTimeout; timeout > TimeSpan::zero()) {
        std::weak_ptr<NetworkComm> weak = WeakSelf();
        // Remembers the channel in use now without keeping it alive, so the time-out can tell
        // whether SwitchChannel has replaced it since.
        std::weak_ptr<IChannel> sentOn = Channel();
        withResponse.WithTimeout(timeout, [weak, sentOn, request, requestName, timeout] {
            // A request that ended at its connection's close has nothing left
            // to time out, and the connection in use now is another one.
            if (request->IsCompleted()) return;
            Platform::Log::Warning(std::string(NoAnswerMessagePrefix) + requestName + " within " +
                                   std::to_string(static_cast<int>(timeout.count())) +
                                   " s: the connection is closed");
            // Closed first, so that whatever awaits the request finds the
            // connection gone when it resumes, as after any close; only the
            // connection the request went out on.
            if (auto comm = weak.lock(); comm && comm->Channel() == sentOn.lock()) comm->Close();
            // Completes at once, ahead of the empty completion that the close may have queued,
            // which then does nothing. It is also what ends the request when no connection was
            // closed here.
            request->Complete(Object());
        });
    }

    // Subscribed before the send, so a close that comes at any point after it
    // still ends the request.
    auto channel = Channel();
    request->KeepCloseHandler(channel->SubscribeChannelClosed(
        [request](IChannel&, const std::shared_ptr<const ChannelCloseReason>&) {
            PendingRequest::CompleteAtClose(request);
        }));

    // As SendAndRegister, with the reply-id rule settled before the send, so
    // a reply that arrives at once is judged by the rule the caller asked for.
    auto handle = withResponse.Listener().Register();
    // With assignId true only a message carrying the request's id is accepted. With false any id
    // passes, although SendMessageInternal still assigns one when there is an assigner.
    handle->SetIgnoreMessageReplyId(!assignId);
    SendOperation& send = withResponse.Operation();
    auto sendHandle = SendMessageInternal(send, handle);
    // Read only now, because SendMessageInternal is what sets it.
    messageReplyId = handle->MessageReplyId();
    // A send that has already failed gets no reply, so the request ends here with an empty object
    // instead of waiting for the time-out.
    if (sendHandle->SendStatus() == SendOperation::Status::FailedToSend) request->Complete(Object());
    return result;
}

}  // namespace Orvex::Net
