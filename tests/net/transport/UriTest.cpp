#include <gtest/gtest.h>

#include <string>

#include "net/transport/Uri.h"

namespace {

using Orvex::Net::Uri;
using Orvex::Net::UriFormatException;

struct UriCase {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
};

TEST(Uri, TakesSchemeHostAndPortAndIgnoresTheRest) {
    const UriCase cases[] = {
        {"tls://127.0.0.1:4100", "tls", "127.0.0.1", 4100},
        {"TCP://Backend.Example.COM:1234/path?x=1#top", "tcp", "backend.example.com", 1234},
        {"https://user:secret@host.example", "https", "host.example", 443},
        {"http://host", "http", "host", 80},
        {"tls://[::1]:7000", "tls", "::1", 7000},
        {"wss://[2001:db8::5]", "wss", "2001:db8::5", 443},
        {"tls://host:0", "tls", "host", 0},
    };
    for (const UriCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Uri uri = Uri::Parse(c.text);
        EXPECT_EQ(uri.Scheme, c.scheme);
        EXPECT_EQ(uri.Host, c.host);
        EXPECT_EQ(uri.Port, c.port);
    }
}

TEST(Uri, RefusesTextThatIsNoAbsoluteUriWithAHostAndPort) {
    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad cases[] = {
        {"127.0.0.1:4100", "Invalid URI: The format of the URI could not be determined."},
        {"://host:1", "Invalid URI: The format of the URI could not be determined."},
        {"1tls://host:1", "Invalid URI: The format of the URI could not be determined."},
        {"", "Invalid URI: The format of the URI could not be determined."},
        {"tls://:4100", "Invalid URI: The hostname could not be parsed."},
        {"tls://bad host:1", "Invalid URI: The hostname could not be parsed."},
        {"tls://[::1:1", "Invalid URI: The hostname could not be parsed."},
        {"tls://[::1]x:1", "Invalid URI: The hostname could not be parsed."},
        {"tls://host", "Invalid URI: Invalid port specified."},
        {"tls://host:", "Invalid URI: Invalid port specified."},
        {"tls://host:65536", "Invalid URI: Invalid port specified."},
        {"tls://host:12a", "Invalid URI: Invalid port specified."},
        {"tls://host:-1", "Invalid URI: Invalid port specified."},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)Uri::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const UriFormatException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
