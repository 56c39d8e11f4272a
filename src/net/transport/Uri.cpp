#include "net/transport/Uri.h"

#include <algorithm>
#include <cctype>

namespace Orvex::Net {

namespace {

constexpr const char* UndeterminedFormat = "Invalid URI: The format of the URI could not be determined.";
constexpr const char* BadHost = "Invalid URI: The hostname could not be parsed.";
constexpr const char* BadPort = "Invalid URI: Invalid port specified.";

bool IsSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

int DefaultPort(const std::string& scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    return -1;
}

int ParsePort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) throw UriFormatException(BadPort);
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') throw UriFormatException(BadPort);
        port = port * 10 + (c - '0');
    }
    if (port > 65535) throw UriFormatException(BadPort);
    return port;
}

}  // namespace

Uri Uri::Parse(std::string_view text) {
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0 ||
        std::isalpha(static_cast<unsigned char>(text[0])) == 0 ||
        !std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(schemeEnd),
                     IsSchemeCharacter)) {
        throw UriFormatException(UndeterminedFormat);
    }
    Uri uri;
    uri.Scheme = Lower(text.substr(0, schemeEnd));

    std::string_view authority = text.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }

    std::string_view host;
    std::string_view rest;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) throw UriFormatException(BadHost);
        host = authority.substr(1, close - 1);
        if (!std::all_of(host.begin(), host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
            })) {
            throw UriFormatException(BadHost);
        }
        rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') throw UriFormatException(BadHost);
        uri.Host = std::string(host);
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
            throw UriFormatException(BadHost);
        }
        uri.Host = Lower(host);
    }

    if (rest.empty()) {
        uri.Port = DefaultPort(uri.Scheme);
        if (uri.Port < 0) throw UriFormatException(BadPort);
    } else {
        uri.Port = ParsePort(rest.substr(1));
    }
    return uri;
}

}  // namespace Orvex::Net
