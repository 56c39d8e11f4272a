/*
 * Turns doubles into text without regard to locale, falling back to a zero text when the
 * conversion fails.
 */
#include "analytics/attribution/AppsFlyerTypes.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ZQ_AppsFlyer {

std::string FormatF2(double amount) {
    // Otherwise to_chars would write "inf" or "nan" as an amount.
    if (!std::isfinite(amount)) return "0.00";
    // The largest double needs 309 digits; sign, point and two decimals make 313 characters.
    char text[400];
    // std::to_chars ignores the process's locale: the separator is always a point.
    const auto [end, error] = std::to_chars(text, text + sizeof(text), amount, std::chars_format::fixed, 2);
    if (error != std::errc()) return "0.00";
    return std::string(text, end);
}

std::string FormatNumber(double value) {
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    if (error != std::errc()) return "0";
    return std::string(text, end);
}

}  // namespace ZQ_AppsFlyer
