#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/user/ICommonEnvelope.h"
#include "vorlink_user.pb.h"

namespace Vorlink::UserProto {

// The user service's envelope: the generated vorlink.user_proto.Envelope
// message, plus the decoded unions that it carries, cached beside it.
//
// The cached unions (FromClientMsg, FromServerMsg) are shared with whoever
// else holds them; they are not encoded, not decoded, not copied by the copy
// constructor or assignment (a copy starts with neither), and take no part in
// equality or hash. Moving an envelope moves its cached unions with it.
class Envelope final : public Orvex::Vorlink::ICommonEnvelope {
public:
    Envelope() = default;
    explicit Envelope(vorlink::user_proto::Envelope message);
    Envelope(const Envelope& other);
    Envelope& operator=(const Envelope& other);
    Envelope(Envelope&&) noexcept = default;
    Envelope& operator=(Envelope&&) noexcept = default;
    ~Envelope() override = default;

    // Decodes an envelope from the whole of bytes; none for malformed input.
    // The result has no cached unions.
    [[nodiscard]] static std::optional<Envelope> Parse(std::string_view bytes);

    [[nodiscard]] const vorlink::user_proto::Envelope& Proto() const { return message_; }
    [[nodiscard]] vorlink::user_proto::Envelope& MutableProto() { return message_; }

    // ICommonEnvelope
    [[nodiscard]] const google::protobuf::Message& AsMessage() const override { return message_; }
    [[nodiscard]] google::protobuf::Message& MutableMessage() override { return message_; }
    [[nodiscard]] std::shared_ptr<google::protobuf::Message> FromClientMsg() const override {
        return fromClient_;
    }
    void SetFromClientMsg(std::shared_ptr<google::protobuf::Message> value) override;
    [[nodiscard]] std::shared_ptr<google::protobuf::Message> FromServerMsg() const override {
        return fromServer_;
    }
    void SetFromServerMsg(std::shared_ptr<google::protobuf::Message> value) override;
    [[nodiscard]] const vorlink::common_proto::ZLibCompressedPayload* ZlibCompressed() const override;
    void SetZlibCompressed(std::unique_ptr<vorlink::common_proto::ZLibCompressedPayload> value) override;
    [[nodiscard]] const std::string& Uncompressed() const override { return message_.uncompressed(); }
    void SetUncompressed(std::string value) override;

    // The cached unions with their own types; null when absent.
    [[nodiscard]] const std::shared_ptr<vorlink::user_proto::FromClient>& FromClientUnion() const {
        return fromClient_;
    }
    [[nodiscard]] const std::shared_ptr<vorlink::user_proto::FromServer>& FromServerUnion() const {
        return fromServer_;
    }

    // Equality and hash of the message alone (Protocol::Equals / Hash).
    [[nodiscard]] bool operator==(const Envelope& other) const;
    [[nodiscard]] std::size_t Hash() const;

private:
    vorlink::user_proto::Envelope message_;
    std::shared_ptr<vorlink::user_proto::FromClient> fromClient_;
    std::shared_ptr<vorlink::user_proto::FromServer> fromServer_;
};

}  // namespace Vorlink::UserProto

template <>
struct std::hash<Vorlink::UserProto::Envelope> {
    [[nodiscard]] std::size_t operator()(const Vorlink::UserProto::Envelope& envelope) const {
        return envelope.Hash();
    }
};
