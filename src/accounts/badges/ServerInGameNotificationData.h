#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/InGameNotificationManager.h"

namespace Orvex::InGameNotifications {

// The user setting that holds the lit badges, and its text for none.
inline constexpr const char* InGameServerNotificationKey = "in_game_notifications";
inline constexpr const char* EmptyServerNotifications = "empty";
// The longest stored text that is read; the setting comes back from the
// server, and a real one of every badge kind is well under a kilobyte.
inline constexpr std::size_t MaxServerNotificationsTextBytes = 16 * 1024;

// The badge kinds whose flag is on, in the order they were lit. Stored as
// {"Ids":["CharactersTabNotification",...]} (compact, the kinds' member names).
struct ServerInGameNotificationData {
    std::vector<UI::InGameNotificationType> Ids;

    [[nodiscard]] bool Contains(UI::InGameNotificationType type) const;
    [[nodiscard]] std::string ToJsonText() const;

    // The stored text read back: "empty" gives no kinds; otherwise an object
    // whose "Ids" (when present) is an array of member names. A name that is
    // no badge kind (or an entry that is no text) is skipped with a warning;
    // a kind named twice is kept once. None when the text is longer than
    // MaxServerNotificationsTextBytes, is not an object, or its "Ids" is
    // neither absent, null nor an array.
    [[nodiscard]] static std::optional<ServerInGameNotificationData> FromStoredText(std::string_view text);
};

}  // namespace Orvex::InGameNotifications
