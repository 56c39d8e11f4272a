#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "net/backend/IGameSpecificMessageExtensionDeserializer.h"

// The game's hook into the lobby's game_specific bytes (field 100), which
// carry, from the server only, the game's lobby union
// brelmont.duvessa.user_proto.FromServer.
//
// - DeserializeMessageFromServer: the bytes as that union; play_with_bot (1)
//   gives the PlayWithBot, insufficient_funds_error (2) the
//   InsufficientFundsError; bytes that do not decode are std::runtime_error,
//   any other case (none included) ArgumentOutOfRangeException.
// - IsMessageBeingSentGameSpecificMessage: the message's schema package is
//   exactly the extension's (taken from the union at run time).
// - WrapIntoFromClient: the message itself. The lobby's client union has no
//   member for the game, so such a message goes out empty; the game's tier
//   travels inside the lobby's entry request instead.
//
// Immutable; safe from any thread.
class PelloranDuvessaExtension final : public Orvex::Net::IGameSpecificMessageExtensionDeserializer {
public:
    PelloranDuvessaExtension();

    [[nodiscard]] Orvex::Net::Object DeserializeMessageFromServer(
        std::string_view extensionBytes) const override;
    [[nodiscard]] bool IsMessageBeingSentGameSpecificMessage(
        const google::protobuf::Message& message) const override;
    [[nodiscard]] std::shared_ptr<const google::protobuf::Message> WrapIntoFromClient(
        const Orvex::Net::Object& message) const override;

    [[nodiscard]] const std::string& DuvessaCorvaExtensionNamespace() const noexcept {
        return duvessaCorvaExtensionNamespace_;
    }

private:
    std::string duvessaCorvaExtensionNamespace_;
};
