/*
 * Wraps the generated envelope message and keeps the client and server unions beside it as shared
 * pointers. Setting a union does not touch the message, and equality and hash look at the message
 * alone.
 */
#include "protocol/lobby/Envelope.h"

#include <utility>

#include "protocol/user/MessageSupport.h"

namespace Duvessa::UserProto {

Envelope::Envelope(duvessa::user_proto::Envelope message) : message_(std::move(message)) {}

// The copy takes the message but starts with no cached unions.
Envelope::Envelope(const Envelope& other) : ICommonEnvelope(other), message_(other.message_) {}

Envelope& Envelope::operator=(const Envelope& other) {
    // Without this check, assigning an envelope to itself would drop its cached unions.
    if (this != &other) {
        message_ = other.message_;
        fromClient_.reset();
        fromServer_.reset();
    }
    return *this;
}

std::optional<Envelope> Envelope::Parse(std::string_view bytes) {
    std::optional<duvessa::user_proto::Envelope> message =
        Protocol::Decode<duvessa::user_proto::Envelope>(bytes);
    if (!message) {
        return std::nullopt;
    }
    return Envelope(std::move(*message));
}

// The generated classes are final, so the cast keeps exactly the lobby unions.
void Envelope::SetFromClientMsg(std::shared_ptr<google::protobuf::Message> value) {
    // A message of another type casts to null, which empties the cached union instead of failing.
    fromClient_ = std::dynamic_pointer_cast<duvessa::user_proto::FromClient>(std::move(value));
}

void Envelope::SetFromServerMsg(std::shared_ptr<google::protobuf::Message> value) {
    fromServer_ = std::dynamic_pointer_cast<duvessa::user_proto::FromServer>(std::move(value));
}

const vorlink::common_proto::ZLibCompressedPayload* Envelope::ZlibCompressed() const {
    // The presence test matters because the generated getter returns a default instance, never
    // null, when the field is unset.
    return message_.has_zlib_compressed() ? &message_.zlib_compressed() : nullptr;
}

void Envelope::SetZlibCompressed(std::unique_ptr<vorlink::common_proto::ZLibCompressedPayload> value) {
    if (value == nullptr) {
        message_.clear_msg();
        return;
    }
    // The message takes ownership of the released pointer.
    message_.set_allocated_zlib_compressed(value.release());
}

void Envelope::SetUncompressed(std::string value) { message_.set_uncompressed(std::move(value)); }

bool Envelope::operator==(const Envelope& other) const { return Protocol::Equals(message_, other.message_); }

std::size_t Envelope::Hash() const { return Protocol::Hash(message_); }

}  // namespace Duvessa::UserProto
