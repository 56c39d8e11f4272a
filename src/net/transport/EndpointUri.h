#pragma once

#include <string>
#include <string_view>

#include "platform/util/Exceptions.h"

namespace Orvex::Net {

// An endpoint text that is not an absolute URI naming a host and a port.
class UriFormatException : public Platform::ArgumentException {
public:
    using Platform::ArgumentException::ArgumentException;
};

// The parts of a backend endpoint that a channel needs, read from an absolute
// URI: "scheme://[userinfo@]host[:port][/path][?query][#fragment]".
//
// The scheme may be any RFC 3986 scheme (tls, ssl, tcp, https ...): it only
// chooses the port when the URI names none (80 for http and ws, 443 for
// https and wss); any other scheme must name its port. An IPv6 host is
// written in brackets and returned without them. Path, query and fragment
// are ignored.
struct EndpointUri {
    std::string Scheme;  // lower case
    std::string Host;
    int Port = 0;  // 0 to 65535

    // Throws UriFormatException with one of the texts below.
    [[nodiscard]] static EndpointUri Parse(std::string_view text);
};

inline constexpr const char* UriFormatNotDeterminedMessage =
    "Invalid URI: The format of the URI could not be determined.";
inline constexpr const char* UriHostNotParsedMessage = "Invalid URI: The hostname could not be parsed.";
inline constexpr const char* UriInvalidPortMessage = "Invalid URI: Invalid port specified.";
inline constexpr const char* UriNoPortMessage = "Invalid URI: The URI names no port and its scheme has none.";

}  // namespace Orvex::Net
