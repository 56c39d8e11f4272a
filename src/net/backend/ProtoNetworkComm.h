#pragma once

#include <google/protobuf/message.h>

#include <memory>
#include <type_traits>
#include <utility>

#include "net/backend/IProtoMessageHandler.h"
#include "net/comm/CommErrors.h"
#include "net/comm/NetworkComm.h"
#include "platform/util/Exceptions.h"
#include "protocol/user/ICommonEnvelope.h"

namespace Orvex::Net {

// The message-level connection of a backend service whose wire objects are
// envelopes of type TEnvelope: application messages are wrapped into a new
// envelope before they are sent and taken out of each received one, through
// the connection's IProtoMessageHandler, which also numbers the envelopes.
//
// Sending: a message that is not already a TEnvelope is wrapped (a message the
// envelope cannot carry is FailedToWrapException "Failed to wrap message of
// type {type}", raised to the sender before anything is written; an absent one
// "Cannot wrap a null message"); the envelope then goes through NetworkComm's
// send, which asks the id assigner for an id exactly when a response handler
// is given. Ids therefore always belong to the envelope, also to one the
// caller built.
//
// Receiving (on the read thread): the received TEnvelope is unwrapped and its
// inner message published under the inner message's run-time type, with the
// id the envelope carries.
//
// Made through NetworkComm::Create<ProtoNetworkComm<TEnvelope>>(channel,
// handler) or a subclass's Create. The handler is kept for the connection's
// whole life, across reconnections, so its id counter never restarts.
template <class TEnvelope>
class ProtoNetworkComm : public NetworkComm {
public:
    using Handler = IProtoMessageHandler<TEnvelope>;

    // The id assigner the connection uses: ids are written into and read from
    // envelopes by the handler; other objects carry none.
    //
    // Objects are shared and read-only, so AssignIdToMessage numbers a copy of
    // the envelope (its client union copied too) and puts the copy in
    // `message`; an envelope that gets no id is left as it was.
    class ProtoMessageIdAssigner final : public IMessageIdAssigner {
    public:
        explicit ProtoMessageIdAssigner(std::shared_ptr<Handler> protoMessageHandler)
            : protoMessageHandler_(std::move(protoMessageHandler)) {}

        MessageId AssignIdToMessage(Object& message) override {
            const TEnvelope* envelope = message.Get<TEnvelope>();
            if (envelope == nullptr) return 0;
            auto numbered = WritableCopy(*envelope);
            const MessageId id = protoMessageHandler_->AssignIdToEnvelope(*numbered);
            if (id != 0) message = Object(std::move(numbered));
            return id;
        }
        [[nodiscard]] MessageId GetMessageId(const Object& message) override {
            return protoMessageHandler_->GetMessageId(message.Get<TEnvelope>());
        }
        void SetNextMessageId(MessageId id) override { protoMessageHandler_->SetNextMessageId(id); }
        [[nodiscard]] MessageId GetNextMessageId() override {
            return protoMessageHandler_->GetNextMessageId();
        }

    private:
        [[nodiscard]] static std::shared_ptr<TEnvelope> WritableCopy(const TEnvelope& envelope) {
            auto copy = std::make_shared<TEnvelope>(envelope);
            if constexpr (std::is_base_of_v<Vorlink::ICommonEnvelope, TEnvelope>) {
                copy->SetFromClientMsg(Clone(envelope.FromClientMsg()));
                copy->SetFromServerMsg(Clone(envelope.FromServerMsg()));
            }
            return copy;
        }
        [[nodiscard]] static std::shared_ptr<google::protobuf::Message> Clone(
            const std::shared_ptr<google::protobuf::Message>& message) {
            if (!message) return nullptr;
            std::shared_ptr<google::protobuf::Message> clone(message->New());
            clone->CopyFrom(*message);
            return clone;
        }

        std::shared_ptr<Handler> protoMessageHandler_;
    };

    // `protoMessageHandler` null: the connection has no id assigner and
    // cannot send anything but envelopes.
    ProtoNetworkComm(ConstructionKey key, std::shared_ptr<IChannel> channel,
                     std::shared_ptr<Handler> protoMessageHandler)
        : NetworkComm(
              key, std::move(channel),
              protoMessageHandler ? std::make_shared<ProtoMessageIdAssigner>(protoMessageHandler) : nullptr),
          protoMessageHandler_(std::move(protoMessageHandler)) {}

    [[nodiscard]] const std::shared_ptr<Handler>& ProtoMessageHandler() const noexcept {
        return protoMessageHandler_;
    }

protected:
    void BroadCastMessage(IChannel& channel, const Object& message) override {
        if (!protoMessageHandler_) return;
        const TEnvelope* envelope = message.Get<TEnvelope>();
        Object inner = protoMessageHandler_->Unwrap(envelope);
        const MessageId id = protoMessageHandler_->GetMessageId(envelope);
        if (inner) Publish(&channel, inner, id);
    }

    std::shared_ptr<SendHandle> SendMessageInternal(
        SendOperation& operation, const std::shared_ptr<MessagesListenerHandle>& responseHandler) override {
        const Object& message = operation.Message();
        if (message.Get<TEnvelope>() == nullptr) {
            std::shared_ptr<TEnvelope> envelope =
                protoMessageHandler_ ? protoMessageHandler_->Wrap(message) : nullptr;
            if (!envelope) throw FailedToWrapException(message);
            operation.SetMessage(Object(std::move(envelope)));
        }
        return NetworkComm::SendMessageInternal(operation, responseHandler);
    }

private:
    std::shared_ptr<Handler> protoMessageHandler_;
};

}  // namespace Orvex::Net
