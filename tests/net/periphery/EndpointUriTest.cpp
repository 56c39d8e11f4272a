#include <gtest/gtest.h>

#include <string>

#include "net/transport/EndpointUri.h"

namespace {

using Orvex::Net::EndpointUri;
using Orvex::Net::UriFormatException;

TEST(EndpointUri, TakesHostAndPortFromAnAbsoluteUri) {
    struct Case {
        const char* text;
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"tls://core.example.com:4430", "core.example.com", 4430},
        {"TCP://10.0.0.7:80/path?q#f", "10.0.0.7", 80},
        {"ssl://user:secret@lobby.example.com:1234", "lobby.example.com", 1234},
        {"tls://[::1]:9000", "::1", 9000},
        {"https://core.example.com", "core.example.com", 443},
        {"wss://core.example.com:/x", "core.example.com", 443},
        {"http://localhost", "localhost", 80},
        {"tls://host:0", "host", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EndpointUri uri = EndpointUri::Parse(c.text);
        EXPECT_EQ(uri.Host, c.host);
        EXPECT_EQ(uri.Port, c.port);
    }
    EXPECT_EQ(EndpointUri::Parse("TLS://h:1").Scheme, "tls");
}

TEST(EndpointUri, RefusesTextThatIsNoEndpoint) {
    struct Case {
        const char* text;
        std::string error;
    };
    const Case cases[] = {
        {"core.example.com:4430", "Invalid URI: The format of the URI could not be determined."},
        {"", "Invalid URI: The format of the URI could not be determined."},
        {"1tls://h:1", "Invalid URI: The format of the URI could not be determined."},
        {"tls:h:1", "Invalid URI: The format of the URI could not be determined."},
        {"tls://:4430", "Invalid URI: The hostname could not be parsed."},
        {"tls://bad host:1", "Invalid URI: The hostname could not be parsed."},
        {"tls://[::1:1", "Invalid URI: The hostname could not be parsed."},
        {"tls://[::1]x:1", "Invalid URI: The hostname could not be parsed."},
        {"://host:1", "Invalid URI: The format of the URI could not be determined."},
        {"tls://h:65536", "Invalid URI: Invalid port specified."},
        {"tls://h:12a", "Invalid URI: Invalid port specified."},
        {"tls://h:-1", "Invalid URI: Invalid port specified."},
        {"tls://core.example.com", "Invalid URI: The URI names no port and its scheme has none."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)EndpointUri::Parse(c.text);
            ADD_FAILURE() << "no error";
        } catch (const UriFormatException& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

}  // namespace
