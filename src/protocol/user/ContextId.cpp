/*
 * Converts context ids between numbers and the bytes a message carries, in both directions of the
 * user service. The accessors for FromClient and FromServer hold no logic of their own: their
 * reads end in TryReadContextId and their writes in ContextIdToBytes, so the byte order is settled
 * in those two functions, which must agree.
 */
#include "protocol/user/ContextId.h"

#include "platform/util/Exceptions.h"

namespace Vorlink::UserProto {

std::optional<std::uint64_t> TryReadContextId(std::string_view idBytes) {
    if (idBytes.empty()) {
        return 0;
    }
    if (idBytes.size() < ContextIdBytes) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    // Starts at index 7, the most significant byte, and shifts it up as the lower ones follow: 2C
    // 01 and six zeros give 0x012C, which is 300. The unsigned char cast keeps a byte of 0x80 or
    // more from being sign-extended over the higher bits.
    for (std::size_t i = ContextIdBytes; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(idBytes[i]);
    }
    return value;
}

std::uint64_t ReadContextId(std::string_view idBytes) {
    const std::optional<std::uint64_t> value = TryReadContextId(idBytes);
    if (!value) {
        throw Platform::ArgumentException(
            "A context id must be empty or hold at least 8 bytes, but it holds " +
            std::to_string(idBytes.size()) + ". (Parameter 'contextId')");
    }
    return *value;
}

std::string ContextIdToBytes(std::uint64_t value) {
    std::string bytes(ContextIdBytes, '\0');
    for (std::size_t i = 0; i < ContextIdBytes; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::optional<std::uint64_t> TryGetContextIdInteger(const vorlink::user_proto::FromClient& message) {
    return TryReadContextId(message.context_id());
}

std::uint64_t GetContextIdInteger(const vorlink::user_proto::FromClient& message) {
    return ReadContextId(message.context_id());
}

void SetContextIdInteger(vorlink::user_proto::FromClient& message, std::uint64_t value) {
    message.set_context_id(ContextIdToBytes(value));
}

std::optional<std::uint64_t> TryGetContextIdInteger(const vorlink::user_proto::FromServer& message) {
    return TryReadContextId(message.client_context_id());
}

std::uint64_t GetContextIdInteger(const vorlink::user_proto::FromServer& message) {
    return ReadContextId(message.client_context_id());
}

void SetContextIdInteger(vorlink::user_proto::FromServer& message, std::uint64_t value) {
    message.set_client_context_id(ContextIdToBytes(value));
}

}  // namespace Vorlink::UserProto
