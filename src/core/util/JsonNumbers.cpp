#include "core/util/JsonNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace Orvex::Core::Json {

namespace {

// The digits of a parsed number: value = 0.digits x 10^scale.
struct NumberBuffer {
    bool negative = false;
    // Set by the first digit other than 0; until then zeros are not stored.
    bool nonZero = false;
    bool hasDecimal = false;
    std::string digits;  // without leading and trailing zeros
    // Position of the decimal point relative to the start of the digits: 12.5 gives digits 125 and
    // scale 2, 0.005 gives digits 5 and scale -2.
    std::int64_t scale = 0;
};

constexpr std::string_view CurrencySymbol = "\xC2\xA4";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number parse of the invariant culture with every style allowed. White
// space needs no handling: number texts end at white space.
std::optional<NumberBuffer> ParseNumber(std::string_view s, bool integerKind) {
    NumberBuffer number;
    std::size_t p = 0;
    // Reads past the end give NUL, which none of the tests below match, so the scanning loops stop
    // there without bounds checks.
    const auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
    bool sign = false;
    bool parens = false;
    bool currency = false;

    // Prefix marks come in any order, each at most once. An opening parenthesis counts as the
    // sign, so "(5)" is -5 while "(-5)" is rejected.
    for (;; ++p) {
        const char c = at(p);
        if (!sign && (c == '+' || c == '-')) {
            sign = true;
            number.negative = c == '-';
        } else if (c == '(' && !sign) {
            sign = true;
            parens = true;
            number.negative = true;
        } else if (!currency && s.substr(std::min(p, s.size())).starts_with(CurrencySymbol)) {
            currency = true;
            // The loop's own ++p steps over the last byte of the symbol.
            p += CurrencySymbol.size() - 1;
        } else {
            break;
        }
    }

    bool hasDigits = false;
    std::size_t digitsEnd = 0;
    for (;; ++p) {
        const char c = at(p);
        if (IsDigit(c)) {
            hasDigits = true;
            if (c != '0' || number.nonZero) {
                number.digits.push_back(c);
                // Remembers the end of the last non-zero digit so that trailing zeros can be cut
                // while the scale still counts them: 1200 becomes digits 12 with scale 4.
                if (c != '0') digitsEnd = number.digits.size();
                if (!number.hasDecimal) ++number.scale;
                number.nonZero = true;
            } else if (number.hasDecimal) {
                // A zero between the full stop and the first non-zero digit only shifts the scale.
                --number.scale;
            }
        } else if (c == '.' && !number.hasDecimal) {
            number.hasDecimal = true;
        } else {
            break;
        }
    }
    number.digits.resize(digitsEnd);
    // Zeros count as digits here, so "0" passes with no stored digits, while "-" or "." alone is
    // no number.
    if (!hasDigits) return std::nullopt;

    if (at(p) == 'e' || at(p) == 'E') {
        const std::size_t mark = p;
        ++p;
        bool negativeExponent = false;
        if (at(p) == '+') {
            ++p;
        } else if (at(p) == '-') {
            ++p;
            negativeExponent = true;
        }
        if (IsDigit(at(p))) {
            std::int64_t exponent = 0;
            while (IsDigit(at(p))) {
                exponent = exponent * 10 + (at(p) - '0');
                ++p;
                // Capping the exponent prevents overflow on long digit runs; 9999 stands for any
                // exponent over 1000, and the remaining digits are skipped.
                if (exponent > 1000) {
                    exponent = 9999;
                    while (IsDigit(at(p))) ++p;
                }
            }
            number.scale += negativeExponent ? -exponent : exponent;
        } else {
            // An "e" without digits is not an exponent. Going back to it makes the check of the
            // tail reject the text, as with "5e".
            p = mark;
        }
    }

    // A sign may also follow the digits if none came before: "5-" is -5.
    for (;; ++p) {
        const char c = at(p);
        if (!sign && (c == '+' || c == '-')) {
            sign = true;
            number.negative = c == '-';
        } else if (c == ')' && parens) {
            parens = false;
        } else if (!currency && s.substr(std::min(p, s.size())).starts_with(CurrencySymbol)) {
            currency = true;
            p += CurrencySymbol.size() - 1;
        } else {
            break;
        }
    }
    if (parens) return std::nullopt;
    // Only NUL characters may follow the number.
    for (; p < s.size(); ++p) {
        if (s[p] != '\0') return std::nullopt;
    }
    if (!number.nonZero) {
        number.scale = 0;
        if (integerKind && !number.hasDecimal) number.negative = false;
    }
    return number;
}

std::optional<std::int64_t> ToInteger(const NumberBuffer& number, std::int64_t min, std::int64_t max) {
    if (!number.nonZero) return 0;
    // The digit limit, 10 for the 32-bit range and 19 for the 64-bit one, also keeps the magnitude
    // below from overflowing 64 unsigned bits.
    const int precision = max > std::numeric_limits<std::int32_t>::max() ? 19 : 10;
    // A scale smaller than the digit count means a fraction is left: 15e-1 has two digits but
    // scale 1. By contrast, 1e3 has scale 4 and is padded to 1000.
    if (number.scale > precision || number.scale < static_cast<std::int64_t>(number.digits.size())) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    for (std::int64_t i = 0; i < number.scale; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const std::uint64_t digit =
            index < number.digits.size() ? static_cast<std::uint64_t>(number.digits[index] - '0') : 0;
        magnitude = magnitude * 10 + digit;
    }
    if (number.negative) {
        // Negating min directly would overflow for the 64-bit minimum, so 1 is added before the
        // negation and again after it.
        const std::uint64_t limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
        if (magnitude > limit) return std::nullopt;
        return magnitude == limit ? min : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > static_cast<std::uint64_t>(max)) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

double ToDouble(const NumberBuffer& number) {
    const double zero = number.negative ? -0.0 : 0.0;
    if (!number.nonZero) return zero;
    // Rebuilds a plain text for the standard parser, which rounds correctly: digits 125 with scale
    // 2 become "0.125e2", or 12.5.
    std::string text = "0." + number.digits + "e" + std::to_string(number.scale);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // from_chars leaves the value untouched when out of range, so the scale decides: 1e400 becomes
    // infinity, 1e-400 becomes zero.
    if (error == std::errc::result_out_of_range) {
        value = number.scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return number.negative ? -value : value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Last resort for words, which ParseNumber rejects for having no digits. Letter case is ignored,
// and a sign before NaN has no effect.
std::optional<double> SpecialFloat(std::string_view text) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (EqualsIgnoreCase(text, "Infinity")) return infinity;
    if (EqualsIgnoreCase(text, "-Infinity")) return -infinity;
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (text.starts_with('+')) {
        if (EqualsIgnoreCase(text.substr(1), "Infinity")) return infinity;
        if (EqualsIgnoreCase(text.substr(1), "NaN")) return std::numeric_limits<double>::quiet_NaN();
    }
    if (text.starts_with('-') && EqualsIgnoreCase(text.substr(1), "NaN")) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::nullopt;
}

// Plain decimal texts (digits, a full stop, an exponent) that the standard
// parser reads to the same correctly rounded value.
bool IsPlainFloatText(std::string_view text) {
    // Keeps out words such as "inf" and "nan", which from_chars would accept on its own.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
}

template <class F>
std::string FormatRoundTrip(F value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Both zeros compare equal to 0, so the sign bit tells them apart.
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    char buffer[64];
    // Without a precision, to_chars gives the fewest digits that read back as the same value; the
    // buffer has ample room for them.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t exponentAt = scientific.find('e');
    std::string digits;
    bool negative = false;
    for (char c : scientific.substr(0, exponentAt)) {
        if (c == '-') {
            negative = true;
        } else if (c != '.') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(exponentAt + 1);
    // from_chars accepts a leading minus but no plus, so the plus is skipped.
    const char* first = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(first, exponentText.data() + exponentText.size(), exponent);

    std::string text = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // The number of digits before the full stop: 12.5 is 1.25e+01, so its exponent is 1 and its
    // scale 2.
    const int scale = exponent + 1;
    // With precision 15, 1e14 has scale 15 and is written out in full, while 1e15 has scale 16 and
    // becomes 1E+15. At the small end 0.0001 has scale -3 and stays plain; 0.00001 becomes 1E-05.
    if (scale > std::max(count, precision) || scale < -3) {
        text += digits[0];
        if (count > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) text += '0';
        text += std::to_string(magnitude);
    } else if (scale > 0) {
        // A whole number is padded with zeros: digits 12 with scale 4 give 1200.
        if (count <= scale) {
            text += digits;
            text.append(static_cast<std::size_t>(scale - count), '0');
        } else {
            text.append(digits, 0, static_cast<std::size_t>(scale));
            text += '.';
            text.append(digits, static_cast<std::size_t>(scale));
        }
    } else {
        text += "0.";
        // The zeros between the full stop and the first digit: 0.05 has scale -1 and needs one.
        text.append(static_cast<std::size_t>(-scale), '0');
        text += digits;
    }
    return text;
}

}  // namespace

namespace Internal {

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    const auto number = ParseNumber(text, true);
    if (!number) return std::nullopt;
    return ToInteger(*number, min, max);
}

std::optional<double> ParseFloat(std::string_view text) {
    if (!text.empty() && IsPlainFloatText(text)) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) return value;
    }
    if (const auto number = ParseNumber(text, false)) return ToDouble(*number);
    return SpecialFloat(text);
}

Value ParseNumberText(std::string_view text) {
    // The full stop alone decides, so "1.0" stays a float while "1e3" below becomes the integer
    // 1000.
    if (text.find('.') != std::string_view::npos) return Value(ParseFloat(text).value_or(0.0));

    // The common case: an optional minus and up to 18 digits.
    const std::size_t digitsFrom = text.starts_with('-') ? 1 : 0;
    // Any 18 digits fit in 64 bits, so the loop needs no overflow check. A lone minus fails the
    // size test and ends as 0.0.
    if (text.size() > digitsFrom && text.size() - digitsFrom <= 18 &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digitsFrom), text.end(), IsDigit)) {
        std::int64_t value = 0;
        for (std::size_t i = digitsFrom; i < text.size(); ++i) value = value * 10 + (text[i] - '0');
        if (digitsFrom == 1) value = -value;
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            return Value(static_cast<std::int32_t>(value));
        }
        return Value(value);
    }

    // Reached by forms such as "+5", "(5)", "1e3" or 19 digits.
    if (const auto number = ParseNumber(text, true)) {
        if (const auto small = ToInteger(*number, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max())) {
            return Value(static_cast<std::int32_t>(*small));
        }
        if (const auto large = ToInteger(*number, std::numeric_limits<std::int64_t>::min(),
                                         std::numeric_limits<std::int64_t>::max())) {
            return Value(*large);
        }
    }
    // Takes what no integer can hold, such as 1e-1 or a 20-digit number; a text that is no number
    // gives 0.0.
    return Value(ParseFloat(text).value_or(0.0));
}

}  // namespace Internal

std::string RoundTripText(double value) { return FormatRoundTrip(value, 15); }
std::string RoundTripText(float value) { return FormatRoundTrip(value, 7); }

}  // namespace Orvex::Core::Json
