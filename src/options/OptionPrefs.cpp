/*
 * Moves option values between memory and the player preferences, and turns them into text. Each
 * function visits the variant with one lambda per kind. Storage keeps no note of the kind, so Read
 * picks the getter from the default's alternative and needs a default of the kind that was
 * written.
 */
#include "options/OptionPrefs.h"

#include <sstream>

#include "platform/engine/PlayerPrefs.h"

namespace Corvalis::DevTools {

namespace {
// Joins several lambdas into one overload set; without the using-declaration, a call would be
// ambiguous between the bases.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
}  // namespace

std::string DescribeOptionValue(const OptionValue& value) {
    return std::visit(Overloaded{
                          [](bool b) -> std::string { return b ? "true" : "false"; },
                          [](std::int32_t i) { return std::to_string(i); },
                          [](float f) {
                              // A stream writes 1.5 as "1.5", where std::to_string would give
                              // "1.500000"; it keeps six significant digits.
                              std::ostringstream text;
                              text << f;
                              return text.str();
                          },
                          [](const std::string& s) { return s; },
                      },
                      value);
}

// For a switch, a default of true with no stored key gives 1 == 1, so true; a stored 2 reads as
// false.
OptionValue OptionPrefs::Read(const std::string& key, const OptionValue& defaultValue) {
    using Platform::PlayerPrefs;
    return std::visit(
        Overloaded{
            [&](bool fallback) -> OptionValue { return PlayerPrefs::GetInt(key, fallback ? 1 : 0) == 1; },
            [&](std::int32_t fallback) -> OptionValue { return PlayerPrefs::GetInt(key, fallback); },
            [&](float fallback) -> OptionValue { return PlayerPrefs::GetFloat(key, fallback); },
            [&](const std::string& fallback) -> OptionValue { return PlayerPrefs::GetString(key, fallback); },
        },
        defaultValue);
}

void OptionPrefs::Write(const std::string& key, const OptionValue& value) {
    using Platform::PlayerPrefs;
    std::visit(Overloaded{
                   [&](bool b) { PlayerPrefs::SetInt(key, b ? 1 : 0); },
                   [&](std::int32_t i) { PlayerPrefs::SetInt(key, i); },
                   [&](float f) { PlayerPrefs::SetFloat(key, f); },
                   [&](const std::string& s) { PlayerPrefs::SetString(key, s); },
               },
               value);
}

}  // namespace Corvalis::DevTools
