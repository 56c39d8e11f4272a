#pragma once

#include <string>

namespace google::protobuf {
class Message;
}

namespace Orvex::Net {

// Naming of protocol messages for the handlers that route by text.
struct ObjectExtention {
    // The message class's namespace in snake case, part by part, then ".",
    // then the class name: the schema package, and for a nested message its
    // enclosing messages each followed by "types" (the namespace its class
    // lives in), e.g. tessel.user.auth_proto.PrimaryLoginRequest and
    // tessel.user.auth_proto.outer.types.Inner.
    [[nodiscard]] static std::string GetFullyQualified(const google::protobuf::Message& message);
};

}  // namespace Orvex::Net
