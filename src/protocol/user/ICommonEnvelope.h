#pragma once

#include <memory>
#include <string>

#include "vorlink_common.pb.h"

namespace Orvex::Vorlink {

// The envelope of a backend service (the user service's, or the lobby
// service's), as the backend client uses it without knowing which. An
// envelope carries one encoded message union, either uncompressed or as a
// zlib-compressed payload (the oneof of fields 1 and 2 of every envelope
// schema), and caches the decoded client or server union beside the message.
//
// The cached unions are no part of the message: they are not encoded or
// decoded, not copied with the envelope, and take no part in equality or
// hash. An envelope fresh from decoding has neither.
//
// Contract: an envelope has no locking. An outgoing one belongs to the sending
// path from its creation until it is written; an incoming one is decoded,
// given its server union and opened on the connection's read thread before
// its members are handed on.
class ICommonEnvelope {
public:
    ICommonEnvelope() = default;
    ICommonEnvelope(const ICommonEnvelope&) = default;
    ICommonEnvelope& operator=(const ICommonEnvelope&) = default;
    ICommonEnvelope(ICommonEnvelope&&) = default;
    ICommonEnvelope& operator=(ICommonEnvelope&&) = default;
    virtual ~ICommonEnvelope() = default;

    // The envelope message itself, for encoding and measuring through the
    // run time (and Protocol::Encode / EncodedSize).
    [[nodiscard]] virtual const google::protobuf::Message& AsMessage() const = 0;
    [[nodiscard]] virtual google::protobuf::Message& MutableMessage() = 0;

    // The cached client union, or null. Writing keeps the value only when it
    // is the client union class of this envelope's service; any other message,
    // and null, leave it null. No error either way.
    [[nodiscard]] virtual std::shared_ptr<google::protobuf::Message> FromClientMsg() const = 0;
    virtual void SetFromClientMsg(std::shared_ptr<google::protobuf::Message> value) = 0;

    // The cached server union, or null; written as FromClientMsg is.
    [[nodiscard]] virtual std::shared_ptr<google::protobuf::Message> FromServerMsg() const = 0;
    virtual void SetFromServerMsg(std::shared_ptr<google::protobuf::Message> value) = 0;

    // The compressed form, or null when the envelope holds the uncompressed
    // bytes or nothing. Setting a payload replaces the uncompressed bytes in
    // the oneof; setting null leaves the oneof empty, whichever member it held.
    [[nodiscard]] virtual const vorlink::common_proto::ZLibCompressedPayload* ZlibCompressed() const = 0;
    virtual void SetZlibCompressed(std::unique_ptr<vorlink::common_proto::ZLibCompressedPayload> value) = 0;

    // The uncompressed encoded union; empty when the oneof holds the
    // compressed form or nothing. Setting selects this member, also for
    // empty bytes, and drops a compressed payload.
    [[nodiscard]] virtual const std::string& Uncompressed() const = 0;
    virtual void SetUncompressed(std::string value) = 0;
};

}  // namespace Orvex::Vorlink
