#include "net/transport/IChannel.h"

namespace Orvex::Net {

const std::shared_ptr<const ChannelCloseReason>& ChannelCloseReason::NoError() {
    static const std::shared_ptr<const ChannelCloseReason> instance =
        std::make_shared<const ChannelCloseReason>();
    return instance;
}

Platform::Subscription AbstractChannel::SubscribeChannelClosed(ChannelClosedEventHandler handler) {
    return channelClosed_.Subscribe(std::move(handler));
}

Platform::Subscription AbstractChannel::SubscribeChannelStateChanged(
    ChannelStateChangedEventHandler handler) {
    return channelStateChanged_.Subscribe(std::move(handler));
}

Platform::Subscription AbstractChannel::SubscribeMessageReceived(MessageReceivedEventHandler handler) {
    return messageReceived_.Subscribe(std::move(handler));
}

Platform::Subscription AbstractChannel::SubscribeMessageSent(MessageSentEventHandler handler) {
    return messageSent_.Subscribe(std::move(handler));
}

void AbstractChannel::InvokeMessageReceivedEvent(const Object& receivedMessage) {
    messageReceived_.Raise(*this, receivedMessage);
}

void AbstractChannel::InvokeMessageSentEvent(const Object& sentMessage) {
    messageSent_.Raise(*this, sentMessage);
}

void AbstractChannel::InvokeChannelStateChangedEvent(ChannelState state) {
    channelStateChanged_.Raise(*this, state);
}

void AbstractChannel::InvokeChannelCloseEvent(const std::shared_ptr<const ChannelCloseReason>& reason) {
    channelClosed_.Raise(*this, reason ? reason : ChannelCloseReason::NoError());
}

void AbstractChannel::InvokeCallback(const OpenResultCallback& callback, bool success) {
    if (callback) callback(*this, success);
}

void AbstractChannel::InvokeCallback(const SendResultCallback& callback, const Object& sentMessage,
                                     bool success) {
    if (callback) callback(*this, sentMessage, success);
}

}  // namespace Orvex::Net
