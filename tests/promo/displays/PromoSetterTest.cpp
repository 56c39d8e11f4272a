/*
 * Checks the conversion of loosely typed set values into the kind of value a setter takes,
 * covering booleans, text and colours. Each case names either the converted value or a refusal,
 * and a refusal has to arrive as a PromoSetException.
 */
#include <gtest/gtest.h>

#include <optional>

#include "SetsFixture.h"

namespace PromoSetsTest {
namespace {

using Platform::Graphics::Color;
using Kind = PS::PromoSetValueKind;

TEST(PromoSetter, ConvertsSetValuesOnlyToWhatTheSetterTakes) {
    struct Case {
        const char* name;
        Value value;
        Kind kind;
        std::optional<PS::PromoSetValue> expected;  // none: refused
    };
    // Conversion runs one way only: the number 42 becomes the text "42", but 1 is no boolean and
    // true is no text. A colour may be an object or a list with numeric channels. A missing alpha
    // becomes 1, while a missing blue is refused.
    const Case cases[] = {
        {"boolean", true, Kind::Bool, PS::PromoSetValue(true)},
        {"boolean text in any case", "False", Kind::Bool, PS::PromoSetValue(false)},
        {"other text as boolean", "yes", Kind::Bool, std::nullopt},
        {"number as boolean", 1, Kind::Bool, std::nullopt},
        {"text", "tag", Kind::Text, PS::PromoSetValue(std::string("tag"))},
        {"integer as text", 42, Kind::Text, PS::PromoSetValue(std::string("42"))},
        {"float as text", 1.5, Kind::Text, PS::PromoSetValue(std::string("1.5"))},
        {"boolean as text", true, Kind::Text, std::nullopt},
        {"list as text", Value::List{1}, Kind::Text, std::nullopt},
        {"colour object, alpha absent", Map{{"r", 1}, {"g", 0.5}, {"b", 0}}, Kind::Color,
         PS::PromoSetValue(Color{1, 0.5f, 0, 1})},
        {"colour list of four", Value::List{0, 0, 1, 0.25}, Kind::Color, PS::PromoSetValue(Color{0, 0, 1, 0.25f})},
        {"colour list of two", Value::List{0, 0}, Kind::Color, std::nullopt},
        {"colour channel as text", Map{{"r", "1"}, {"g", 0}, {"b", 0}}, Kind::Color, std::nullopt},
        {"colour without blue", Map{{"r", 1}, {"g", 0}}, Kind::Color, std::nullopt},
        {"colour name", "red", Kind::Color, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(PS::ConvertSetValue(c.value, c.kind, "key", "Setter"), *c.expected);
        } else {
            // The exception type matters here, because any other exception fails the case.
            EXPECT_THROW((void)PS::ConvertSetValue(c.value, c.kind, "key", "Setter"), PS::PromoSetException);
        }
    }
}

}  // namespace
}  // namespace PromoSetsTest
