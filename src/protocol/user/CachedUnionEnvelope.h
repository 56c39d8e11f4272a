#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "protocol/user/ICommonEnvelope.h"
#include "protocol/user/MessageSupport.h"

namespace Protocol {

// A service's envelope: the generated envelope message `Message`, plus the
// decoded unions it carries (`FromClient`, `FromServer`), cached beside it.
//
// The cached unions are shared with whoever else holds them; they are not
// encoded, not decoded, not copied by the copy constructor or assignment (a
// copy starts with neither), and take no part in equality or hash. Moving an
// envelope moves its cached unions with it. A union of another class is
// stored as absent.
template <class Message, class FromClient, class FromServer>
class CachedUnionEnvelope final : public Orvex::Vorlink::ICommonEnvelope {
public:
    CachedUnionEnvelope() = default;
    explicit CachedUnionEnvelope(Message message) : message_(std::move(message)) {}
    CachedUnionEnvelope(const CachedUnionEnvelope& other)
        : ICommonEnvelope(other), message_(other.message_) {}
    CachedUnionEnvelope& operator=(const CachedUnionEnvelope& other) {
        if (this != &other) {
            message_ = other.message_;
            fromClient_.reset();
            fromServer_.reset();
        }
        return *this;
    }
    CachedUnionEnvelope(CachedUnionEnvelope&&) noexcept = default;
    CachedUnionEnvelope& operator=(CachedUnionEnvelope&&) noexcept = default;
    ~CachedUnionEnvelope() override = default;

    // Decodes an envelope from the whole of bytes; none for malformed input.
    // The result has no cached unions.
    [[nodiscard]] static std::optional<CachedUnionEnvelope> Parse(std::string_view bytes) {
        std::optional<Message> message = Decode<Message>(bytes);
        if (!message) return std::nullopt;
        return CachedUnionEnvelope(std::move(*message));
    }

    [[nodiscard]] const Message& Proto() const { return message_; }
    [[nodiscard]] Message& MutableProto() { return message_; }

    // ICommonEnvelope
    [[nodiscard]] const google::protobuf::Message& AsMessage() const override { return message_; }
    [[nodiscard]] google::protobuf::Message& MutableMessage() override { return message_; }
    [[nodiscard]] std::shared_ptr<google::protobuf::Message> FromClientMsg() const override {
        return fromClient_;
    }
    // The generated classes are final, so the cast keeps exactly this service's unions.
    void SetFromClientMsg(std::shared_ptr<google::protobuf::Message> value) override {
        fromClient_ = std::dynamic_pointer_cast<FromClient>(std::move(value));
    }
    [[nodiscard]] std::shared_ptr<google::protobuf::Message> FromServerMsg() const override {
        return fromServer_;
    }
    void SetFromServerMsg(std::shared_ptr<google::protobuf::Message> value) override {
        fromServer_ = std::dynamic_pointer_cast<FromServer>(std::move(value));
    }
    [[nodiscard]] const vorlink::common_proto::ZLibCompressedPayload* ZlibCompressed() const override {
        return message_.has_zlib_compressed() ? &message_.zlib_compressed() : nullptr;
    }
    void SetZlibCompressed(std::unique_ptr<vorlink::common_proto::ZLibCompressedPayload> value) override {
        if (value == nullptr) {
            message_.clear_msg();
            return;
        }
        message_.set_allocated_zlib_compressed(value.release());
    }
    [[nodiscard]] const std::string& Uncompressed() const override { return message_.uncompressed(); }
    void SetUncompressed(std::string value) override { message_.set_uncompressed(std::move(value)); }

    // The cached unions with their own types; null when absent.
    [[nodiscard]] const std::shared_ptr<FromClient>& FromClientUnion() const { return fromClient_; }
    [[nodiscard]] const std::shared_ptr<FromServer>& FromServerUnion() const { return fromServer_; }

    // Equality and hash of the message alone.
    [[nodiscard]] bool operator==(const CachedUnionEnvelope& other) const {
        return Equals(message_, other.message_);
    }
    [[nodiscard]] std::size_t Hash() const { return Protocol::Hash(message_); }

private:
    Message message_;
    std::shared_ptr<FromClient> fromClient_;
    std::shared_ptr<FromServer> fromServer_;
};

}  // namespace Protocol

template <class Message, class FromClient, class FromServer>
struct std::hash<Protocol::CachedUnionEnvelope<Message, FromClient, FromServer>> {
    [[nodiscard]] std::size_t operator()(
        const Protocol::CachedUnionEnvelope<Message, FromClient, FromServer>& envelope) const {
        return envelope.Hash();
    }
};
