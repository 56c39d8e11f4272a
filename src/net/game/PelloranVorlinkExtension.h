#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "net/backend/IGameSpecificMessageExtensionDeserializer.h"
#include "net/backend/UnionMembers.h"

// The game's hook into the user service's game_specific bytes (field 100):
// the bot-match reward claim goes out in FromClientExtension, its answer
// comes back in FromServerExtension (package brelmont.vorlink.user_proto).
//
// - DeserializeMessageFromServer: the bytes as a FromServerExtension; case
//   collect_bot_match_reward_response (1) gives that response; bytes that do
//   not decode are std::runtime_error, any other case (none included)
//   ArgumentOutOfRangeException.
// - IsMessageBeingSentGameSpecificMessage: the message's schema package is
//   exactly the extension's (taken from FromServerExtension at run time).
// - WrapIntoFromClient: a new FromClientExtension holding a copy of the
//   message in the member of its class; a class of the extension that is no
//   member is InvalidOperationException "descriptorOfMessageInEnvelop is null".
//
// Immutable; safe from any thread.
class PelloranVorlinkExtension final : public Orvex::Net::IGameSpecificMessageExtensionDeserializer {
public:
    PelloranVorlinkExtension();

    [[nodiscard]] Orvex::Net::Object DeserializeMessageFromServer(
        std::string_view extensionBytes) const override;
    [[nodiscard]] bool IsMessageBeingSentGameSpecificMessage(
        const google::protobuf::Message& message) const override;
    [[nodiscard]] std::shared_ptr<const google::protobuf::Message> WrapIntoFromClient(
        const Orvex::Net::Object& message) const override;

    [[nodiscard]] const std::string& VorlinkCorvaExtensionNamespace() const noexcept {
        return vorlinkCorvaExtensionNamespace_;
    }
    // The members of FromClientExtension's union.
    [[nodiscard]] static const Orvex::Net::UnionMembers<brelmont::vorlink::user_proto::FromClientExtension>&
    FromClientExtensionMembers();

private:
    std::string vorlinkCorvaExtensionNamespace_;
};

inline constexpr const char* NoExtensionMemberMessage = "descriptorOfMessageInEnvelop is null";
