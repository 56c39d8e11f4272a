#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/transport/Object.h"

namespace Orvex::Net {

class IChannel;

enum class ChannelState : std::int32_t { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

// Why a channel closed. A reason with a text is always unexpected, whatever
// the text says; every requested or otherwise expected close carries the one
// shared NoError instance.
class ChannelCloseReason {
public:
    ChannelCloseReason() = default;
    explicit ChannelCloseReason(std::optional<std::string> errorMessage)
        : errorMessage_(std::move(errorMessage)) {}

    // The shared reason without a message. It is const: nobody can give the
    // expected close a text by accident.
    [[nodiscard]] static const std::shared_ptr<const ChannelCloseReason>& NoError();

    [[nodiscard]] const std::optional<std::string>& ErrorMessage() const noexcept { return errorMessage_; }
    void SetErrorMessage(std::optional<std::string> errorMessage) { errorMessage_ = std::move(errorMessage); }
    // True exactly when ErrorMessage is present and not empty.
    [[nodiscard]] bool Unexpected() const noexcept { return errorMessage_ && !errorMessage_->empty(); }

private:
    std::optional<std::string> errorMessage_;
};

// The fixed close texts of the TCP channel.
inline constexpr const char* ServerDisconnectSocketMessage = "Server Disconnect Socket";
inline constexpr const char* ClosedRequestedByClientMessage = "Connection was closed requested by client.";
inline constexpr const char* FailedToOpenChannelPrefix = "Failed to Open Channel ";

// Event handlers and callbacks. Each receives the channel that raised it; the
// channel outlives the call.
using ChannelStateChangedEventHandler = std::function<void(IChannel& channel, ChannelState state)>;
using ChannelClosedEventHandler = std::function<void(
    IChannel& channel, const std::shared_ptr<const ChannelCloseReason>& channelCloseReason)>;
using MessageReceivedEventHandler = std::function<void(IChannel& channel, const Object& receivedMessage)>;
using MessageSentEventHandler = std::function<void(IChannel& channel, const Object& sentMessage)>;
using OpenResultCallback = std::function<void(IChannel& channel, bool isOpen)>;
using SendResultCallback = std::function<void(IChannel& channel, const Object& sentMessage, bool success)>;

}  // namespace Orvex::Net
