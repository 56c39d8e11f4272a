#pragma once

#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <utility>

#include "net/backend/IGameSpecificMessageExtensionDeserializer.h"
#include "net/backend/IProtoMessageHandler.h"
#include "net/backend/UnionMembers.h"

namespace Orvex::Net {

// The envelope handler shared by the user service and the lobby: wraps an
// outgoing message into a new envelope whose client union (TFromClient) holds
// it. The game's own messages (as the game hook recognises them) travel as the
// bytes of the hook's wrapper in the union's game-specific member; any other
// message goes into the union member whose class is exactly the message's
// class; a message with no such member is not wrapped (null).
//
// The envelope holds a copy of the message: objects are shared and
// read-only, and the union owns its members.
//
// Threads: Wrap runs on every sending thread; the member table and the hook
// are immutable.
template <class TEnvelope, class TFromClient>
class AbstractCommonMessageHandler : public IProtoMessageHandler<TEnvelope> {
public:
    // `gameSpecificMessageExtensionDeserializer` may be null: no game messages.
    explicit AbstractCommonMessageHandler(std::shared_ptr<const IGameSpecificMessageExtensionDeserializer>
                                              gameSpecificMessageExtensionDeserializer)
        : gameSpecificMessageExtensionDeserializer_(std::move(gameSpecificMessageExtensionDeserializer)) {}

    [[nodiscard]] std::shared_ptr<TEnvelope> Wrap(const Object& message) override {
        const google::protobuf::Message* protocolMessage = message.AsMessage();
        if (protocolMessage == nullptr) return nullptr;
        std::shared_ptr<TEnvelope> envelope = CreateEnvelopeWithClientMessage();
        TFromClient& fromClient = *envelope->FromClientUnion();
        const auto& hook = gameSpecificMessageExtensionDeserializer_;
        if (hook && hook->IsMessageBeingSentGameSpecificMessage(*protocolMessage)) {
            std::shared_ptr<const google::protobuf::Message> wrapped = hook->WrapIntoFromClient(message);
            SetGameSpecificMessageBytes(fromClient, wrapped ? wrapped->SerializeAsString() : std::string());
            return envelope;
        }
        const auto* member = EnvelopeFromClientOneOf().Find(message.Type());
        if (member == nullptr) return nullptr;
        member->set(fromClient, *protocolMessage);
        return envelope;
    }

    MessageId AssignIdToEnvelope(TEnvelope&) override { return 0; }
    [[nodiscard]] MessageId GetMessageId(const TEnvelope*) override { return 0; }

    [[nodiscard]] const std::shared_ptr<const IGameSpecificMessageExtensionDeserializer>& GameHook()
        const noexcept {
        return gameSpecificMessageExtensionDeserializer_;
    }

    // The message-kind members of the service's client union.
    [[nodiscard]] virtual const UnionMembers<TFromClient>& EnvelopeFromClientOneOf() const = 0;

protected:
    // A new envelope of the service holding a new, empty client union.
    [[nodiscard]] virtual std::shared_ptr<TEnvelope> CreateEnvelopeWithClientMessage() const = 0;
    // Puts the game's bytes into the client union.
    virtual void SetGameSpecificMessageBytes(TFromClient& fromClient, std::string bytes) const = 0;

private:
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer>
        gameSpecificMessageExtensionDeserializer_;
};

}  // namespace Orvex::Net
