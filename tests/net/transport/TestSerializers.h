#pragma once

#include <google/protobuf/wrappers.pb.h>

#include <memory>
#include <string>

#include "net/transport/CommonMessageSerializer.h"
#include "platform/util/Exceptions.h"

namespace CorvaTest {

// A framing serializer whose wire message is a BytesValue, as the envelope
// serializers are over their envelopes.
class BytesValueSerializer final : public Orvex::Net::CommonMessageSerializer {
public:
    using CommonMessageSerializer::CommonMessageSerializer;
    using CommonMessageSerializer::ReadObject;
    using CommonMessageSerializer::WriteObject;

protected:
    void WriteObjectInternal(const Orvex::Net::Object& obj, Platform::Net::IStream& stream) override {
        const google::protobuf::Message* env = obj.AsMessage();
        if (!env) throw Platform::ArgumentNullException("env");
        SendMessageBytes(stream, *env);
    }

    Orvex::Net::Object ReadObjectInternal(Platform::Net::IStream& stream) override {
        std::int32_t messageSize = 0;
        auto body = GetMessageBytes(stream, messageSize);
        if (!body || messageSize == 0) return {};
        auto message = std::make_shared<google::protobuf::BytesValue>();
        if (!message->ParseFromArray(body->data(), static_cast<int>(body->size()))) {
            throw std::runtime_error("The frame body is not a BytesValue.");
        }
        return Orvex::Net::Object(std::move(message));
    }
};

inline Orvex::Net::Object BytesMessage(std::string value) {
    auto message = std::make_shared<google::protobuf::BytesValue>();
    message->set_value(std::move(value));
    return Orvex::Net::Object(std::move(message));
}

// The value of a received BytesValue; "<not a BytesValue>" otherwise.
inline std::string BytesOf(const Orvex::Net::Object& object) {
    const auto* message = object.Get<google::protobuf::BytesValue>();
    return message ? message->value() : "<not a BytesValue>";
}

}  // namespace CorvaTest
