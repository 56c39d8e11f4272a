#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/util/Json.h"

// Number texts as the platform's invariant-culture number parser reads them
// with every number style allowed: an optional currency sign (U+00A4), a sign
// before or after the digits or parentheses around them, digits with one
// optional full stop, an optional exponent, and trailing NUL characters.
namespace Orvex::Core::Json::Internal {

// The integer the text stands for, when it is integral and within [min, max].
[[nodiscard]] std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min,
                                                       std::int64_t max);

// The nearest 64-bit float; out-of-range magnitudes give infinity or zero.
// Also reads Infinity, -Infinity and NaN in any letter case.
[[nodiscard]] std::optional<double> ParseFloat(std::string_view text);

// The reader's number: a float when the text has a full stop; otherwise a
// 32-bit integer, else a 64-bit integer, else a float; 0.0 when nothing fits.
[[nodiscard]] Value ParseNumberText(std::string_view text);

}  // namespace Orvex::Core::Json::Internal
