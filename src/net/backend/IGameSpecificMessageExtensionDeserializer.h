#pragma once

#include <memory>
#include <string_view>

#include "net/transport/Object.h"

namespace google::protobuf {
class Message;
}

namespace Orvex::Net {

// The game's hook for its own messages inside a service's unions (field 100,
// game_specific, of the user service's and of the lobby's): the protocol
// handlers call it to carry the game's messages as bytes and to decode the
// bytes the server sends.
//
// Contract: immutable once made and called from any thread
// (WrapIntoFromClient on the sending thread, DeserializeMessageFromServer on
// the channel's read thread).
class IGameSpecificMessageExtensionDeserializer {
public:
    virtual ~IGameSpecificMessageExtensionDeserializer() = default;

    // The game's message encoded in a server union's game_specific bytes.
    // Bytes that do not decode, and a case the game does not expect, throw.
    [[nodiscard]] virtual Object DeserializeMessageFromServer(std::string_view extensionBytes) const = 0;
    // Whether an outgoing message is one of the game's own.
    [[nodiscard]] virtual bool IsMessageBeingSentGameSpecificMessage(
        const google::protobuf::Message& message) const = 0;
    // The message whose encoding is carried for `message` (one of the game's
    // own); throws when the game has no place for it.
    [[nodiscard]] virtual std::shared_ptr<const google::protobuf::Message> WrapIntoFromClient(
        const Object& message) const = 0;
};

}  // namespace Orvex::Net
