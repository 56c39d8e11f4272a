#pragma once

#include "net/transport/ChannelTypes.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Orvex::Net {

// A byte-stream connection that carries objects through its serializer.
//
// Events are raised on the thread that causes them (the caller of Open,
// Close or Send; the worker that finishes an Open; the read thread for
// received objects and for closes it detects); subscribers hand work to other
// threads themselves. Subscribing and unsubscribing are safe from any thread,
// also while an event is being raised; keep the returned Subscription, whose
// destruction unsubscribes. For each connection Closing, Closed and then
// ChannelClosed are raised exactly once.
class IChannel {
public:
    virtual ~IChannel() = default;

    [[nodiscard]] virtual Platform::Subscription SubscribeChannelClosed(
        ChannelClosedEventHandler handler) = 0;
    [[nodiscard]] virtual Platform::Subscription SubscribeChannelStateChanged(
        ChannelStateChangedEventHandler handler) = 0;
    [[nodiscard]] virtual Platform::Subscription SubscribeMessageReceived(
        MessageReceivedEventHandler handler) = 0;
    [[nodiscard]] virtual Platform::Subscription SubscribeMessageSent(MessageSentEventHandler handler) = 0;

    [[nodiscard]] virtual bool IsOpen() const = 0;
    // Starts opening and returns at once; `callback` gets the outcome on the
    // thread that finishes the attempt.
    virtual void Open(OpenResultCallback callback) = 0;
    // Completes with true once the channel is set up, false when it was not
    // (or when it was already open or opening).
    [[nodiscard]] virtual Platform::Task<bool> OpenAsync() = 0;
    // Closes as requested by this side (an expected close).
    virtual void Close() = 0;
    // Writes `message` on the caller's thread; `callback` (may be empty) gets
    // the outcome before Send returns.
    virtual void Send(const Object& message, SendResultCallback callback) = 0;
    // Same as Close().
    virtual void Dispose() = 0;
};

// Owns the four events and their raisers; the open, close and send logic
// belongs to the implementation.
class AbstractChannel : public IChannel {
public:
    AbstractChannel() = default;
    AbstractChannel(const AbstractChannel&) = delete;
    AbstractChannel& operator=(const AbstractChannel&) = delete;

    [[nodiscard]] Platform::Subscription SubscribeChannelClosed(ChannelClosedEventHandler handler) override;
    [[nodiscard]] Platform::Subscription SubscribeChannelStateChanged(
        ChannelStateChangedEventHandler handler) override;
    [[nodiscard]] Platform::Subscription SubscribeMessageReceived(
        MessageReceivedEventHandler handler) override;
    [[nodiscard]] Platform::Subscription SubscribeMessageSent(MessageSentEventHandler handler) override;

    void Dispose() override { Close(); }

protected:
    // Each raiser does nothing without subscribers, or for an empty callback.
    virtual void InvokeMessageReceivedEvent(const Object& receivedMessage);
    virtual void InvokeMessageSentEvent(const Object& sentMessage);
    virtual void InvokeChannelStateChangedEvent(ChannelState state);
    virtual void InvokeChannelCloseEvent(const std::shared_ptr<const ChannelCloseReason>& reason);
    virtual void InvokeCallback(const OpenResultCallback& callback, bool success);
    virtual void InvokeCallback(const SendResultCallback& callback, const Object& sentMessage, bool success);

private:
    Platform::EventSource<IChannel&, const std::shared_ptr<const ChannelCloseReason>&> channelClosed_;
    Platform::EventSource<IChannel&, ChannelState> channelStateChanged_;
    Platform::EventSource<IChannel&, const Object&> messageReceived_;
    Platform::EventSource<IChannel&, const Object&> messageSent_;
};

}  // namespace Orvex::Net
