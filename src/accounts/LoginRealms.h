#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvex::Social {

// How the player signs in: the text of UserData::LoginRealm. Compared exactly
// (case-sensitive); any other text, or none, is no known realm.
struct LoginRealms {
    // A guest account of the backend's user store (AuthToken).
    static constexpr std::string_view Guest = "guest";
    // The social network (FacebookToken, FacebookUserId, FacebookAlternateToken).
    static constexpr std::string_view Facebook = "facebook";
    // The phone maker's account (AppleAlternateToken and the phone-maker credential).
    static constexpr std::string_view Apple = "apple";

    [[nodiscard]] static bool Is(const std::optional<std::string>& realm,
                                 std::string_view expected) noexcept {
        return realm.has_value() && *realm == expected;
    }
};

}  // namespace Orvex::Social
