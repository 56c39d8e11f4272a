#include "core/util/StringUtils.h"

#include <vector>

#include "core/util/Unicode.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

namespace {

char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

void RequireCharacter(std::string_view part) {
    if (part.empty())
        throw Platform::ArgumentOutOfRangeException("Index was outside the bounds of the array.");
}

std::string TwoDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// `amount` / `unit` with `decimals` (0 or 1) digits after the point, an exact
// half rounding away from zero; `amount` is not negative and `unit` a power
// of ten of at least 10^decimals.
std::string RoundedText(std::int64_t amount, std::int64_t unit, int decimals) {
    const std::int64_t step = decimals == 0 ? unit : unit / 10;
    std::int64_t steps = amount / step;
    if (amount % step >= step - amount % step) ++steps;
    if (decimals == 0) return std::to_string(steps);
    return std::to_string(steps / 10) + "." + std::to_string(steps % 10);
}

}  // namespace

std::string StringUtils::ConvertToCamelCase(std::string_view currentString, char currentSeparator) {
    std::string result;
    bool first = true;
    for (std::string_view part : Split(currentString, currentSeparator)) {
        RequireCharacter(part);
        result += first ? ToLower(part[0]) : ToUpper(part[0]);
        result.append(part.substr(1));
        first = false;
    }
    return result;
}

std::string StringUtils::ConvertToSentenceCase(std::string_view stringToConvert) {
    RequireCharacter(stringToConvert);
    std::string result(stringToConvert);
    result[0] = ToUpper(result[0]);
    return result;
}

std::string StringUtils::ConvertToSnakeCase(std::string_view stringToConvert) {
    std::string joined;
    std::size_t pos = 0;
    std::size_t partStart = 0;
    const auto endPart = [&](std::size_t end) {
        if (end > partStart) {
            if (!joined.empty()) joined += '_';
            joined.append(stringToConvert.substr(partStart, end - partStart));
        }
    };
    while (pos < stringToConvert.size()) {
        std::size_t length = 0;
        if (Unicode::StartsWithWhiteSpace(stringToConvert, pos, length)) {
            endPart(pos);
            pos += length;
            partStart = pos;
        } else {
            ++pos;
        }
    }
    endPart(stringToConvert.size());

    std::string result;
    result.reserve(joined.size() + 8);
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (i > 0 && IsUpper(joined[i])) result += '_';
        result += ToLower(joined[i]);
    }
    return result;
}

std::string StringUtils::ConvertNamespaceToSnakeCase(std::string_view namespaceToConvert) {
    std::string result;
    bool first = true;
    for (std::string_view part : Split(namespaceToConvert, '.')) {
        if (!first) result += '.';
        result += ConvertToSnakeCase(part);
        first = false;
    }
    return result;
}

std::string StringUtils::ToNamespaceCase(std::string_view stringToConvert) {
    if (stringToConvert.empty()) return std::string();
    std::string dotted;
    bool first = true;
    for (std::string_view part : Split(stringToConvert, '.')) {
        if (!first) dotted += '.';
        dotted += ConvertToSentenceCase(part);
        first = false;
    }
    std::string result;
    for (std::string_view piece : Split(dotted, '_')) result += ConvertToSentenceCase(piece);
    return result;
}

std::string StringUtils::SecondsToTimeString(std::int64_t seconds) {
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds / 3600 % 24;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::int64_t rest = seconds % 60;
    if (days >= 1) return std::to_string(days) + "d " + TwoDigits(hours) + "h";
    if (hours >= 1) return std::to_string(hours) + "h " + TwoDigits(minutes) + "m";
    if (minutes >= 1) return std::to_string(minutes) + "m " + TwoDigits(rest) + "s";
    if (rest >= 1) return TwoDigits(rest) + "s";
    return "0s";
}

bool StringUtils::EqualsIgnoreCase(std::string_view left, std::string_view right) noexcept {
    if (left.size() != right.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (lower(left[i]) != lower(right[i])) return false;
    }
    return true;
}

std::string StringUtils::TimeSpanToShortTimeString(std::chrono::nanoseconds timeSpan) {
    const std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(timeSpan).count();
    const std::int64_t days = total / 86400;
    const std::int64_t hours = total / 3600 % 24;
    const std::int64_t minutes = total / 60 % 60;
    const std::int64_t seconds = total % 60;
    if (days >= 1) return std::to_string(days) + "d" + (hours == 0 ? "" : " " + TwoDigits(hours) + "h");
    if (hours >= 1) return std::to_string(hours) + "h" + (minutes == 0 ? "" : " " + TwoDigits(minutes) + "m");
    if (minutes >= 1)
        return std::to_string(minutes) + "m" + (seconds == 0 ? "" : " " + TwoDigits(seconds) + "s");
    if (seconds >= 1) return TwoDigits(seconds) + "s";
    return "0s";
}

std::string StringUtils::ConvertToCurrencyString(std::int64_t number) {
    // The branch is chosen on the amount as a 32-bit float, so amounts that
    // float rounds up to the next unit (999,999,968 and above) read as 1.0B.
    // The digits shown come from the exact amount in integers: a float
    // quotient such as 2.35 is not exact in binary, and printf rounds exact
    // ties to even, where the shown text rounds halves away from zero.
    const auto n = static_cast<float>(number);
    if (n / 1000000000.0f >= 1.0f) return RoundedText(number, 1000000000, 1) + "B";
    if (n / 1000000.0f >= 1.0f) return RoundedText(number, 1000000, 1) + "M";
    if (n / 1000.0f >= 100.0f) return RoundedText(number, 1000, 0) + "K";
    return std::to_string(number);
}

}  // namespace Orvex::Core
