#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orvex::Core {

// Text case conversions and the short duration and amount texts of timers,
// counters and badges. Case changes affect ASCII letters only; other
// characters pass through unchanged.
class StringUtils {
public:
    StringUtils() = delete;

    // Splits at the separator; the first part starts lower-case, every later
    // part upper-case, the rest of each part unchanged; parts are joined with
    // nothing: Ball_Max_Speed with '_' gives ballMaxSpeed. An empty part
    // throws Platform::ArgumentOutOfRangeException.
    [[nodiscard]] static std::string ConvertToCamelCase(std::string_view currentString,
                                                        char currentSeparator);

    // The first character upper-cased, the rest unchanged. Empty text throws
    // Platform::ArgumentOutOfRangeException.
    [[nodiscard]] static std::string ConvertToSentenceCase(std::string_view stringToConvert);

    // Splits at white space, drops empty parts and joins with '_'; then writes
    // every character lower-case with '_' before each upper-case one that is
    // not the first: HelloWorld gives hello_world, Hello World hello__world,
    // ABC a_b_c.
    [[nodiscard]] static std::string ConvertToSnakeCase(std::string_view stringToConvert);

    // Snake case of each part between full stops (empty parts kept):
    // Game.UserData gives game.user_data.
    [[nodiscard]] static std::string ConvertNamespaceToSnakeCase(std::string_view namespaceToConvert);

    // Empty text unchanged; otherwise each part between full stops in sentence
    // case, joined with full stops, then each piece between '_' in sentence
    // case, joined with nothing: game.core_utils gives Game.CoreUtils. An empty
    // part or piece throws Platform::ArgumentOutOfRangeException.
    [[nodiscard]] static std::string ToNamespaceCase(std::string_view stringToConvert);

    // A whole number of seconds by its largest non-zero unit and the next one:
    // 1d 05h, 3h 07m, 5m 09s, 09s; "0s" for zero and negative input.
    [[nodiscard]] static std::string SecondsToTimeString(std::int64_t seconds);

    // At most two units, the second left out when it is zero: 2d, 2d 05h, 3h,
    // 3h 07m, 5m, 5m 09s, 09s; "0s" below one second and for negative spans.
    // Fractions of a second are dropped.
    [[nodiscard]] static std::string TimeSpanToShortTimeString(std::chrono::nanoseconds timeSpan);

    // An amount as a short text, computed in 32-bit float: 2.0B, 1.5M, 100K,
    // 1000K (999,999), 99999; negative amounts as plain digits.
    [[nodiscard]] static std::string ConvertToCurrencyString(std::int64_t number);

    // Whether both texts are the same once ASCII letters are folded to lower case.
    [[nodiscard]] static bool EqualsIgnoreCase(std::string_view left, std::string_view right) noexcept;
};

}  // namespace Orvex::Core
