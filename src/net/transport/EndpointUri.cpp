#include "net/transport/EndpointUri.h"

#include <cctype>

namespace Orvex::Net {

namespace {

bool IsSchemeStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// Characters a registered host name or an IPv4 address may hold (unreserved
// and percent signs; sub-delimiters are not host names any resolver takes).
bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.'; }

int DefaultPort(const std::string& scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    return -1;
}

}  // namespace

EndpointUri EndpointUri::Parse(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsSchemeStart(text[0]) ||
        text.substr(colon + 1, 2) != "//") {
        throw UriFormatException(UriFormatNotDeterminedMessage);
    }
    EndpointUri uri;
    for (char c : text.substr(0, colon)) {
        if (!IsSchemeChar(c)) throw UriFormatException(UriFormatNotDeterminedMessage);
        uri.Scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }

    std::string_view authority = text.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }

    std::string_view portText;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) throw UriFormatException(UriHostNotParsedMessage);
        const std::string_view host = authority.substr(1, close - 1);
        for (char c : host) {
            if (!IsIpv6Char(c)) throw UriFormatException(UriHostNotParsedMessage);
        }
        uri.Host = std::string(host);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') throw UriFormatException(UriHostNotParsedMessage);
            hasPort = true;
            portText = rest.substr(1);
        }
    } else {
        const std::size_t portColon = authority.find(':');
        const std::string_view host = authority.substr(0, portColon);
        if (host.empty()) throw UriFormatException(UriHostNotParsedMessage);
        for (char c : host) {
            if (!IsHostChar(c)) throw UriFormatException(UriHostNotParsedMessage);
        }
        uri.Host = std::string(host);
        if (portColon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(portColon + 1);
        }
    }

    if (hasPort && !portText.empty()) {
        if (portText.size() > 5) throw UriFormatException(UriInvalidPortMessage);
        int port = 0;
        for (char c : portText) {
            if (std::isdigit(static_cast<unsigned char>(c)) == 0)
                throw UriFormatException(UriInvalidPortMessage);
            port = port * 10 + (c - '0');
        }
        if (port > 65535) throw UriFormatException(UriInvalidPortMessage);
        uri.Port = port;
        return uri;
    }
    // "host:" with nothing after the colon names no port, as "host" does.
    const int port = DefaultPort(uri.Scheme);
    if (port < 0) throw UriFormatException(UriNoPortMessage);
    uri.Port = port;
    return uri;
}

}  // namespace Orvex::Net
