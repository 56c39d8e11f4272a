#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Orvex::UserPrivacy {

// The expected time of a requested account deletion, kept in player
// preferences so that the main menu can warn and, once it has passed, the
// next start drops the local user.
//
// Stored format (one entry, key DeadlineKey): the JSON text of the deadline,
// a JSON string with its double quotes holding "yyyy-MM-ddTHH:mm:ss", then a
// fraction of up to seven digits with trailing zeros dropped (no dot when it
// is zero), then "Z" for a deadline the client computed; a deadline taken
// from the privacy service has no suffix. Both hold UTC clock time. Readers
// also take a "+hh:mm"/"-hh:mm" offset (converted to UTC). An absent key, an
// empty text and the minimum date-time (0001-01-01T00:00:00) mean that no
// deadline is stored; any other text that does not read as such a date also
// counts as none, is logged once (per text) and left in place. The format
// has no version of its own: it is the only one ever written.
//
// Main thread (player preferences are only touched there).
class AccountDeletionPersistence {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // How a deadline was made: by the client (stored with "Z") or taken from
    // the privacy service (stored without a suffix).
    enum class DeadlineKind { FromService, ClientUtc };

    static constexpr const char* DeadlineKey = "accountDeletionDeadlineKey";
    // How the log line on an unreadable stored text reads.
    static constexpr const char* UnreadableDeadlineWarning =
        "[AccountDeletion] The stored account-deletion deadline does not read as a date; it counts as none.";

    AccountDeletionPersistence() = delete;

    // The stored deadline; none when none is stored (see above).
    [[nodiscard]] static std::optional<TimePoint> TryGetDeadline();
    [[nodiscard]] static bool HasDeadline() { return TryGetDeadline().has_value(); }
    // A deadline is stored and the calendar clock (Platform::WallClock) is
    // strictly later than it.
    [[nodiscard]] static bool HasSurpassedDeadline();
    static void SaveDeadline(TimePoint deadline, DeadlineKind kind);
    static void DeleteDeadline();

    // The stored text of `deadline` (with its quotes). Times beyond the
    // calendar's range are clamped to it.
    [[nodiscard]] static std::string ToJsonText(TimePoint deadline, DeadlineKind kind);
    // Reads a stored text: none for the minimum date-time and for a text that
    // is not a date (`readable` tells the two apart).
    [[nodiscard]] static std::optional<TimePoint> ParseJsonText(const std::string& text, bool& readable);
};

}  // namespace Orvex::UserPrivacy
