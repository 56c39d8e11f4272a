#pragma once

#include <string>

namespace google::protobuf {
class Descriptor;
class Message;
}  // namespace google::protobuf

namespace Orvex::Tessel {

// How the core-services client names messages on the wire.
//
// A generated class lives in the namespace that is the upper-camel-case form
// of its schema package (tessel.rtt_proto: Tessel.RttProto); a nested class
// keeps that namespace, inside its enclosing classes' "Types" holders.
//
// msg_type, the name a parcel carries: the class's namespace in snake case,
// part by part, then ".", then the class's own simple name. For a top-level
// message that is its protocol-buffer full name (tessel.rtt_proto.Ping); a
// nested one gets only its simple name after the namespace
// (tessel.rtt_proto.FromServer for TesselComponentProtocol.FromServer), a
// name no receiver can resolve back to the class.
struct TesselNaming {
    // "Tessel.RttProto"; empty for a message without a package.
    [[nodiscard]] static std::string ClassNamespace(const google::protobuf::Descriptor& descriptor);
    // The snake-case namespace, the text the handler registry matches:
    // "tessel.rtt_proto".
    [[nodiscard]] static std::string NamespaceText(const google::protobuf::Descriptor& descriptor);
    [[nodiscard]] static std::string NamespaceText(const google::protobuf::Message& message);
    // "tessel.rtt_proto.Ping".
    [[nodiscard]] static std::string MsgType(const google::protobuf::Descriptor& descriptor);
    [[nodiscard]] static std::string MsgType(const google::protobuf::Message& message);
    // The class's namespace-qualified name, which is what a received msg_type
    // is resolved against: "Tessel.RttProto.Ping",
    // "Tessel.RttProto.TesselComponentProtocol.Types.FromServer".
    [[nodiscard]] static std::string QualifiedClassName(const google::protobuf::Descriptor& descriptor);
};

}  // namespace Orvex::Tessel
