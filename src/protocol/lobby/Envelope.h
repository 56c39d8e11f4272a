#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "duvessa_user.pb.h"
#include "protocol/user/ICommonEnvelope.h"

namespace Duvessa::UserProto {

// The lobby service's envelope: the generated duvessa.user_proto.Envelope
// message, plus the decoded lobby unions that it carries, held beside it.
//
// The held unions (FromClientMsg, FromServerMsg) are shared with whoever else
// holds them; they are not encoded, not decoded, not copied by the copy
// constructor or assignment (a copy starts with neither), and take no part in
// equality or hash. Moving an envelope moves its held unions with it.
//
// In relay mode the lobby envelope itself never reaches the wire: only its
// held FromClient is encoded, into the user service's client union, and an
// incoming lobby FromServer is handed over in a fresh envelope.
class Envelope final : public Orvex::Vorlink::ICommonEnvelope {
public:
    Envelope() = default;
    explicit Envelope(duvessa::user_proto::Envelope message);
    Envelope(const Envelope& other);
    Envelope& operator=(const Envelope& other);
    Envelope(Envelope&&) noexcept = default;
    Envelope& operator=(Envelope&&) noexcept = default;
    ~Envelope() override = default;

    // Decodes an envelope from the whole of bytes; none for malformed input.
    // The result holds no unions.
    [[nodiscard]] static std::optional<Envelope> Parse(std::string_view bytes);

    [[nodiscard]] const duvessa::user_proto::Envelope& Proto() const { return message_; }
    [[nodiscard]] duvessa::user_proto::Envelope& MutableProto() { return message_; }

    // ICommonEnvelope. The writers keep a value only when it is exactly the
    // lobby's FromClient, respectively FromServer (not the user service's).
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

    // The held unions with their own types; null when absent.
    [[nodiscard]] const std::shared_ptr<duvessa::user_proto::FromClient>& FromClientUnion() const {
        return fromClient_;
    }
    [[nodiscard]] const std::shared_ptr<duvessa::user_proto::FromServer>& FromServerUnion() const {
        return fromServer_;
    }

    // Equality and hash of the message alone (Protocol::Equals / Hash).
    [[nodiscard]] bool operator==(const Envelope& other) const;
    [[nodiscard]] std::size_t Hash() const;

private:
    duvessa::user_proto::Envelope message_;
    std::shared_ptr<duvessa::user_proto::FromClient> fromClient_;
    std::shared_ptr<duvessa::user_proto::FromServer> fromServer_;
};

}  // namespace Duvessa::UserProto

template <>
struct std::hash<Duvessa::UserProto::Envelope> {
    [[nodiscard]] std::size_t operator()(const Duvessa::UserProto::Envelope& envelope) const {
        return envelope.Hash();
    }
};
