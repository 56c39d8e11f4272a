#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorlink_user.pb.h"

// The context id of a user-service union as a number. On the wire the id is a
// byte string: the client writes exactly 8 bytes, least significant first,
// and the server echoes them in its answer; a push carries none.
namespace Vorlink::UserProto {

// The number of bytes an id written as a number holds.
inline constexpr std::size_t ContextIdBytes = 8;

// Reads an id: 0 when it is empty; otherwise its first 8 bytes, least
// significant first (further bytes are ignored). An id of 1 to 7 bytes has no
// number: the Try form gives none, and is the one to use on bytes from the
// wire (the connection's read thread); the plain form throws
// Platform::ArgumentException naming the length. The id is never changed.
[[nodiscard]] std::optional<std::uint64_t> TryReadContextId(std::string_view idBytes);
[[nodiscard]] std::uint64_t ReadContextId(std::string_view idBytes);

// The 8 bytes of value, least significant first; never empty, also for 0.
[[nodiscard]] std::string ContextIdToBytes(std::uint64_t value);

// FromClient.context_id as a number.
[[nodiscard]] std::optional<std::uint64_t> TryGetContextIdInteger(
    const vorlink::user_proto::FromClient& message);
[[nodiscard]] std::uint64_t GetContextIdInteger(const vorlink::user_proto::FromClient& message);
void SetContextIdInteger(vorlink::user_proto::FromClient& message, std::uint64_t value);

// FromServer.client_context_id as a number.
[[nodiscard]] std::optional<std::uint64_t> TryGetContextIdInteger(
    const vorlink::user_proto::FromServer& message);
[[nodiscard]] std::uint64_t GetContextIdInteger(const vorlink::user_proto::FromServer& message);
void SetContextIdInteger(vorlink::user_proto::FromServer& message, std::uint64_t value);

}  // namespace Vorlink::UserProto
