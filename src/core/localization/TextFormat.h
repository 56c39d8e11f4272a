#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Orvex::Localization {

// One argument of a composite format: nothing, a truth value, an integer, a
// floating-point number or a text.
class FormatArgument {
public:
    using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

    FormatArgument() = default;
    FormatArgument(std::nullptr_t) {}
    FormatArgument(bool value) : value_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) FormatArgument(T value) : value_(static_cast<std::int64_t>(value)) {}
    template <std::floating_point T>
    FormatArgument(T value) : value_(static_cast<double>(value)) {}
    FormatArgument(std::string value) : value_(std::move(value)) {}
    FormatArgument(std::string_view value) : value_(std::string(value)) {}
    FormatArgument(const char* value) : value_(value == nullptr ? Value{} : Value{std::string(value)}) {}

    [[nodiscard]] const Value& Get() const noexcept { return value_; }

private:
    Value value_;
};

// The outcome of a composite format: the text, or why the format failed.
struct FormatResult {
    std::optional<std::string> text;
    std::string error;
};

// Composite formatting with invariant-culture number texts: "{0}", "{1,-6}",
// "{0:F1}" and "{{" / "}}" for literal braces. Numbers take the standard
// formats D, F, N and P with an optional precision (F, N and P default to 2
// decimals); G or none gives the plain text. Texts and truth values ignore
// the format. A brace out of place, an index without argument, an alignment
// beyond MaxAlignment or an unknown format fails (the text is then nothing).
class TextFormat {
public:
    static constexpr int MaxAlignment = 1000;
    static constexpr int MaxPrecision = 99;

    TextFormat() = delete;
    [[nodiscard]] static FormatResult Format(std::string_view format, std::span<const FormatArgument> args);
};

}  // namespace Orvex::Localization
