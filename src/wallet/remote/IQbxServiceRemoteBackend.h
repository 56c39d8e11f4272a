#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "wallet/IBaseEntity.h"
#include "wallet/IQbxServiceBackend.h"
#include "wallet/QbxResults.h"

namespace Orvex::Qbx {

// Sends the encoding of one wallet-service client message with the caller's
// context (absent when none) and returns the message id the connection gave
// it. The server's answer later comes back with that id and context.
using SendMessageCallbackFunction =
    std::function<std::uint64_t(const std::string& messageBytes, const Text& context)>;

// The wallet service's link to the server, as the rest of the game feeds it.
// Contract: main thread only. Start-up sets the send callback before the
// first transaction; every feeder of wallet bytes (the wallet carrier, the
// session response, other services' answers) passes them to ReceiveMessage
// with the id of the message that carried them (0 when none) and that
// message's context.
class IQbxServiceRemoteBackend : public IQbxServiceBackend {
public:
    virtual void SetSendMessageCallback(SendMessageCallbackFunction callback) = 0;
    // Applies one wallet-service server message to the wallet and settles the
    // request it answers. None for a message with no case set. Bytes that do
    // not decode raise QbxMessageParseException and change nothing.
    virtual std::optional<QbxUpdate> ReceiveMessage(std::uint64_t messageId, std::string_view messageData,
                                                    const Text& context) = 0;
};

}  // namespace Orvex::Qbx
