#pragma once

#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "net/backend/IProtoMessageHandler.h"
#include "net/coreservices/TesselNaming.h"
#include "tessel_protobuf_comm.pb.h"

namespace Orvex::Tessel {

using Parcel = ::tessel::comm_proto::Parcel;

// A received parcel whose msg_type names no registered message type, or
// whose bytes do not decode as that type. The connection drops the parcel
// with its text.
class UnknownMessageTypeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The log line of a msg_type that resolves to no registered type: this
// prefix, then the name it was looked up by ("Tessel.RttProto.FromServer").
inline constexpr const char* FailedToFindTypePrefix = "Reflection: Failed to find type ";

// The inner handler of the core-services component protocols: one message
// alone in a Parcel.
//
// Wrap: msg_type = TesselNaming::MsgType, encoded_msg = the message's
// encoding; a value that is not a protocol message is InvalidCastException.
//
// Unwrap: the parcel's msg_type selects the parser, and only among the
// registered message types: outside text never picks an arbitrary class.
// The name is converted to namespace case (tessel.rtt_proto.Ping gives
// Tessel.RttProto.Ping) and looked up by qualified class name, then, for a
// name without a full stop, by simple name (the latest registration of it).
// A name that finds nothing logs FailedToFindTypePrefix + the converted name
// (Info) and throws UnknownMessageTypeException; nothing is kept for it. A
// nested class is registered under its qualified name (…Outer.Types.Inner),
// so the msg_type it is sent with never resolves.
//
// Registered from the start: the top-level messages of the component
// protocols (round trip, analytics session, configuration version, info,
// key-value store and login). RegisterMessageType adds more.
//
// Ids: parcels of this handler carry none (the connection's
// TesselMessageHandler numbers them); SetNextMessageId and GetNextMessageId
// are NotImplementedException.
//
// Threads: any number of connections may wrap and unwrap at once; the
// registry and the per-name parser cache are process-wide and locked.
class TesselProtoMessageHandler final : public Net::IProtoMessageHandler<Parcel> {
public:
    // A parse-from-bytes function: the decoded message, or
    // UnknownMessageTypeException when the bytes do not decode.
    using ParseFunction = std::function<Net::Object(std::string_view bytes)>;

    // The resolved names kept for later parcels, at most this many (names
    // beyond it are resolved again each time): a server cannot grow the cache
    // by sending spellings of one name.
    static constexpr std::size_t MaxCachedParsers = 1024;

    // Makes T selectable by the parcels of every connection, under
    // TesselNaming::QualifiedClassName and its simple name.
    template <class T>
    static void RegisterMessageType() {
        RegisterParser(*T::descriptor(), ParserOf<T>());
    }

    // The parse function of T: a new T decoded from the whole of the bytes.
    template <class T>
    [[nodiscard]] static ParseFunction ParserOf() {
        static_assert(std::is_base_of_v<google::protobuf::Message, T>);
        return [](std::string_view bytes) -> Net::Object {
            auto message = std::make_shared<T>();
            if (!message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
                throw UnknownMessageTypeException(UndecodableText(T::descriptor()->full_name()));
            }
            return Net::Object(std::move(message));
        };
    }

    // The parser that `msgType` selects (cached per name); logs and throws as
    // Unwrap does when there is none.
    [[nodiscard]] static ParseFunction FindParser(std::string_view msgType);

    [[nodiscard]] std::shared_ptr<Parcel> Wrap(const Net::Object& message) override;
    [[nodiscard]] Net::Object Unwrap(const Parcel* parcel) override;
    Net::MessageId AssignIdToEnvelope(Parcel&) override { return 0; }
    [[nodiscard]] Net::MessageId GetMessageId(const Parcel*) override { return 0; }
    void SetNextMessageId(Net::MessageId id) override;
    [[nodiscard]] Net::MessageId GetNextMessageId() override;

    // "Invalid parcel: the message of type '{fullName}' does not decode."
    [[nodiscard]] static std::string UndecodableText(const std::string& fullName);

private:
    static void RegisterParser(const google::protobuf::Descriptor& descriptor, ParseFunction parse);
};

}  // namespace Orvex::Tessel
