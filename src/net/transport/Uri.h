#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Orvex::Net {

// Endpoint text that is not an absolute URI with a host. The message says
// what is wrong ("Invalid URI: ...").
class UriFormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The parts of an absolute URI that a connection needs: scheme, host and
// port. "tcp://backend.example.com:4100", "tls://127.0.0.1:4100",
// "https://[::1]/path". Only these parts are read; user information, path,
// query and fragment are accepted and ignored.
//
// - The scheme is letters, digits, "+", "-" and "." after a first letter,
//   and is kept in lower case.
// - The host is a name, an IPv4 address or a bracketed IPv6 literal; Host()
//   gives it without the brackets, in lower case for a name.
// - A missing port takes the scheme's default (http and ws 80, https and wss
//   443); a scheme without a default then has no port and Parse fails. A
//   port is 0 to 65535.
struct Uri {
    std::string Scheme;
    std::string Host;
    int Port = 0;

    // Throws UriFormatException for text that is not such a URI.
    [[nodiscard]] static Uri Parse(std::string_view text);
};

}  // namespace Orvex::Net
