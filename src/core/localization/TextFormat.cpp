/*
 * Turns a composite format and its arguments into text. FormatOrThrow scans the format once from
 * left to right, copying literals and parsing each placeholder as index, optional alignment and
 * optional number format. FormatOne then picks the text by the argument's type, and FormatNumber
 * handles the numeric formats. A helper that meets bad input throws Failure, which
 * TextFormat::Format turns into an error result, so callers get either the whole text or a reason.
 * No state is kept between calls.
 */
#include "core/localization/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace Orvex::Localization {

namespace {

// Carries the reason for a failed format from any depth of the helpers up to TextFormat::Format,
// the one place that catches it.
struct Failure {
    std::string text;
};

// Reads a non-negative decimal number of at most six digits at `pos`.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos) {
    std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // A seventh digit gives nothing, so the value stays at or below 999999 and cannot overflow
        // an int.
        if (pos - start >= 6) return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // No digit at all is a failure, not zero: this is how "{}" is refused.
    if (pos == start) return std::nullopt;
    return value;
}

// Walks from the last digit and puts a comma before each further group of three: "1234567" becomes
// "1,234,567". It counts every character as a digit, so Grouped removes the sign and the decimals
// first.
std::string GroupThousands(std::string digits) {
    std::string result;
    std::size_t count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count != 0 && count % 3 == 0) result.insert(result.begin(), ',');
        result.insert(result.begin(), *it);
        ++count;
    }
    return result;
}

std::string Fixed(double value, int decimals) {
    // Room for the longest case: a sign, 309 digits before the point, the point and 99 decimals
    // make 410 characters.
    char buffer[512];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) throw Failure{"the number is too large to write"};
    std::string text(buffer, end);
    // -0.00 reads as 0.00, as the culture's number texts do.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string Grouped(const std::string& fixed) {
    bool negative = !fixed.empty() && fixed.front() == '-';
    std::string body = negative ? fixed.substr(1) : fixed;
    // With a precision of 0 there is no point; substr then takes the whole body and the rest stays
    // empty.
    std::size_t point = body.find('.');
    std::string whole = body.substr(0, point);
    std::string rest = point == std::string::npos ? std::string() : body.substr(point);
    return (negative ? "-" : "") + GroupThousands(whole) + rest;
}

std::string Shortest(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

std::string FormatNumber(std::variant<std::int64_t, double> number, std::string_view spec) {
    bool isInteger = std::holds_alternative<std::int64_t>(number);
    double asDouble =
        isInteger ? static_cast<double>(std::get<std::int64_t>(number)) : std::get<double>(number);
    // Like D and G below, this prints the integer itself and not its double, so values beyond 2^53
    // keep every digit.
    if (spec.empty()) return isInteger ? std::to_string(std::get<std::int64_t>(number)) : Shortest(asDouble);

    char kind = static_cast<char>(spec.front() & ~0x20);  // upper-case ASCII
    std::optional<int> precision;
    if (spec.size() > 1) {
        std::size_t pos = 1;
        precision = ReadNumber(spec, pos);
        // The digits must reach the end of the format: "F1" passes, while "F1x" stops at position
        // 2 of 3 and fails.
        if (!precision || pos != spec.size() || *precision > TextFormat::MaxPrecision) {
            throw Failure{"unknown number format \"" + std::string(spec) + "\""};
        }
    }
    // NaN and the infinities have no digits to round or group, so they are written as words before
    // the switch.
    if (!std::isfinite(asDouble) && kind != 'G') return Shortest(asDouble);
    switch (kind) {
        case 'G':
            return isInteger ? std::to_string(std::get<std::int64_t>(number)) : Shortest(asDouble);
        case 'D': {
            if (!isInteger) throw Failure{"format D needs an integer"};
            std::int64_t value = std::get<std::int64_t>(number);
            // The sign is cut from the text instead of negating the value, because the smallest
            // int64 has no positive counterpart. Zeros then pad the digits alone: -42 with D5
            // gives "-00042".
            std::string digits = value < 0 ? std::to_string(value).substr(1) : std::to_string(value);
            if (precision && static_cast<int>(digits.size()) < *precision) {
                digits.insert(0, static_cast<std::size_t>(*precision) - digits.size(), '0');
            }
            return (value < 0 ? "-" : "") + digits;
        }
        case 'F':
            return Fixed(asDouble, precision.value_or(2));
        case 'N':
            return Grouped(Fixed(asDouble, precision.value_or(2)));
        case 'P':
            // The value is a fraction: 12.5 becomes 1250 and is written as "1,250.00 %" with the
            // default precision.
            return Grouped(Fixed(asDouble * 100, precision.value_or(2))) + " %";
        default:
            throw Failure{"unknown number format \"" + std::string(spec) + "\""};
    }
}

// Nothing becomes an empty text, which the caller still pads to the alignment. The format is read
// for numbers only, so an unknown one does not fail on a text or a truth value.
std::string FormatOne(const FormatArgument& argument, std::string_view spec) {
    const auto& value = argument.Get();
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return FormatNumber(*integer, spec);
    return FormatNumber(std::get<double>(value), spec);
}

std::string FormatOrThrow(std::string_view format, std::span<const FormatArgument> args) {
    std::string out;
    std::size_t pos = 0;
    while (pos < format.size()) {
        char c = format[pos];
        if (c == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out.push_back('}');
                pos += 2;
                continue;
            }
            throw Failure{"a closing brace without an opening one at " + std::to_string(pos)};
        }
        if (c != '{') {
            out.push_back(c);
            ++pos;
            continue;
        }
        // Doubled braces are tested before a placeholder is parsed, so "{{0}}" comes out as the
        // literal "{0}" and uses no argument.
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }
        // Keeps the position of the opening brace for the error messages, while pos moves on to
        // the index. Spaces are accepted after the index but not before it.
        std::size_t start = pos++;
        std::optional<int> index = ReadNumber(format, pos);
        if (!index) throw Failure{"a placeholder without index at " + std::to_string(start)};
        if (static_cast<std::size_t>(*index) >= args.size()) {
            throw Failure{"placeholder {" + std::to_string(*index) + "} has no argument"};
        }
        int alignment = 0;
        while (pos < format.size() && format[pos] == ' ') ++pos;
        if (pos < format.size() && format[pos] == ',') {
            ++pos;
            while (pos < format.size() && format[pos] == ' ') ++pos;
            // A minus sign asks for padding on the right; it is remembered here because ReadNumber
            // takes digits only.
            bool left = pos < format.size() && format[pos] == '-';
            if (left) ++pos;
            std::optional<int> width = ReadNumber(format, pos);
            if (!width || *width > TextFormat::MaxAlignment) {
                throw Failure{"a bad alignment at " + std::to_string(start)};
            }
            alignment = left ? -*width : *width;
            while (pos < format.size() && format[pos] == ' ') ++pos;
        }
        std::string spec;
        if (pos < format.size() && format[pos] == ':') {
            ++pos;
            // Everything up to the closing brace belongs to the number format, spaces included. If
            // the text ends first, the check after the loop reports the placeholder as unclosed.
            while (pos < format.size() && format[pos] != '}') {
                if (format[pos] == '{') {
                    throw Failure{"an opening brace inside a format at " + std::to_string(pos)};
                }
                spec.push_back(format[pos++]);
            }
        }
        if (pos >= format.size() || format[pos] != '}') {
            throw Failure{"an unclosed placeholder at " + std::to_string(start)};
        }
        ++pos;
        std::string piece = FormatOne(args[static_cast<std::size_t>(*index)], spec);
        auto width = static_cast<std::size_t>(std::abs(alignment));
        // The width is a minimum and a longer piece is never cut. For 2.5, "{0,6:F1}" gives three
        // spaces and "2.5", and "{0,-6:F1}" puts the spaces after it.
        if (piece.size() < width) {
            std::string pad(width - piece.size(), ' ');
            piece = alignment > 0 ? pad + piece : piece + pad;
        }
        out += piece;
    }
    return out;
}

}  // namespace

FormatResult TextFormat::Format(std::string_view format, std::span<const FormatArgument> args) {
    try {
        return {FormatOrThrow(format, args), {}};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.text};
    }
}

}  // namespace Orvex::Localization
