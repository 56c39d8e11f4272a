/*
 * Checks and converts the JSON values of sets into the kinds that setters take, and finds setters
 * by name. ConvertSetValue picks one converter by kind; each returns an empty optional for a value
 * it does not accept, and that becomes one exception naming the set key and the setter. Converters
 * therefore need no knowledge of either name.
 */
#include "promo/displays/PromoSetter.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace Orvex::PromoSystem {

namespace {

using Core::Json::Kind;
using Core::Json::Value;

std::string_view KindText(PromoSetValueKind kind) {
    switch (kind) {
        case PromoSetValueKind::Bool:
            return "a boolean";
        case PromoSetValueKind::Text:
            return "a text";
        case PromoSetValueKind::Color:
            return "a colour";
    }
    // Reached only by a value outside the enumerators.
    return "a value";
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The casts are needed because std::tolower is undefined for negative char values other
        // than EOF.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Accepts numeric kinds only, so a text such as "5" is refused. Large integers lose precision:
// 16777217 becomes 16777216.
std::optional<float> Number(const Value& value) {
    switch (value.GetKind()) {
        case Kind::Int32:
            return static_cast<float>(value.Get<std::int32_t>());
        case Kind::Int64:
            return static_cast<float>(value.Get<std::int64_t>());
        case Kind::UInt64:
            return static_cast<float>(value.Get<std::uint64_t>());
        case Kind::Float:
            return value.Get<float>();
        case Kind::Double:
            return static_cast<float>(value.Get<double>());
        default:
            return std::nullopt;
    }
}

// Takes a boolean or the words in any letter case, so "TRUE" is true, while the number 1 and the
// text "1" are refused.
std::optional<bool> ToBool(const Value& value) {
    if (const bool* flag = value.TryGet<bool>()) return *flag;
    if (const std::string* text = value.TryGet<std::string>()) {
        if (EqualsIgnoringCase(*text, "true")) return true;
        if (EqualsIgnoringCase(*text, "false")) return false;
    }
    return std::nullopt;
}

std::optional<std::string> ToText(const Value& value) {
    if (const std::string* text = value.TryGet<std::string>()) return *text;
    // Number serves only as a test for a numeric kind. The text comes from the original value, so
    // the rounding to float does not reach it.
    if (Number(value)) return Core::Json::Serialize(value);
    return std::nullopt;
}

std::optional<Platform::Graphics::Color> ToColor(const Value& value) {
    // Alpha starts opaque, so a list [1, 0.5, 0] gives (1, 0.5, 0, 1). Channels are passed on as
    // given, without clamping.
    float channels[4] = {0, 0, 0, 1};
    if (const Core::Json::Map* map = value.TryGet<Core::Json::Map>()) {
        static constexpr std::string_view Names[4] = {"r", "g", "b", "a"};
        for (std::size_t i = 0; i < 4; ++i) {
            const Value* channel = map->Find(Names[i]);
            if (channel == nullptr) {
                // Only alpha may be absent; an alpha that is present but not a number still fails
                // the colour.
                if (i == 3) break;
                return std::nullopt;
            }
            std::optional<float> number = Number(*channel);
            if (!number) return std::nullopt;
            channels[i] = *number;
        }
    } else if (const Value::List* list = value.TryGet<Value::List>()) {
        if (list->size() != 3 && list->size() != 4) return std::nullopt;
        for (std::size_t i = 0; i < list->size(); ++i) {
            std::optional<float> number = Number((*list)[i]);
            if (!number) return std::nullopt;
            channels[i] = *number;
        }
    } else {
        return std::nullopt;
    }
    return Platform::Graphics::Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

PromoSetValue ConvertSetValue(const Value& value, PromoSetValueKind kind, std::string_view setKey,
                              std::string_view setterName) {
    std::optional<PromoSetValue> converted;
    switch (kind) {
        case PromoSetValueKind::Bool:
            if (auto flag = ToBool(value)) converted = *flag;
            break;
        case PromoSetValueKind::Text:
            if (auto text = ToText(value)) converted = std::move(*text);
            break;
        case PromoSetValueKind::Color:
            if (auto color = ToColor(value)) converted = *color;
            break;
    }
    // Also reached for a kind outside the enumerators, since no case then fills the optional.
    if (!converted) {
        throw PromoSetException("PromoSetComponent: the value of set key '" + std::string(setKey) + "' is not " +
                                std::string(KindText(kind)) + " for '" + std::string(setterName) + "'");
    }
    return std::move(*converted);
}

// Matches the exact name, case included, and returns the first hit or null. The pointer leads into
// the caller's table and is valid only as long as that table.
const PromoSetter* IPromoSetTarget::FindIn(std::span<const PromoSetter> table, std::string_view name) {
    for (const PromoSetter& setter : table) {
        if (setter.name == name) return &setter;
    }
    return nullptr;
}

}  // namespace Orvex::PromoSystem
