#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "simulation/math/ZRFloat.h"

namespace Orvex::Corvalis::Stats {

using Orvex::Tornel::Physics::ZRFloat;

enum class AttributeModifierType : std::int32_t {
    FlatIncrease = 0,
    PercentageIncrease = 1,
    Override = 2,
};

// Who added a modifier: a text (compared by value; equipment pieces use their
// name) or an object (compared by identity; stamina and ability effects pass
// themselves). A modifier without a source has the empty text, so all
// source-less modifiers share one source.
//
// An object source is only an address that is compared, never dereferenced.
// Its owner removes its modifiers before it goes; a new object at the same
// address would otherwise be taken for it.
class AttributeModifierSource {
public:
    AttributeModifierSource() = default;
    AttributeModifierSource(std::string text) : key_(std::move(text)) {}
    // A null text counts as the empty text.
    AttributeModifierSource(const char* text) : key_(std::string(text != nullptr ? text : "")) {}
    AttributeModifierSource(std::nullptr_t) = delete;
    template <class T>
    AttributeModifierSource(const T* object) : key_(static_cast<const void*>(object)) {}

    [[nodiscard]] bool IsText() const noexcept { return std::holds_alternative<std::string>(key_); }

    friend bool operator==(const AttributeModifierSource&, const AttributeModifierSource&) = default;

private:
    std::variant<std::string, const void*> key_;
};

// One change to an attribute's value; immutable once created.
//   FlatIncrease: added to the base.
//   PercentageIncrease: a fraction (0.25 is +25 %); all of them are summed and
//     applied once, so -20 % and +50 % give ×1.3.
//   Override: replaces the result; the last one in the list wins.
class AttributeModifier {
public:
    AttributeModifier(ZRFloat value, AttributeModifierType type) : value_(value), type_(type) {}
    AttributeModifier(ZRFloat value, AttributeModifierType type, AttributeModifierSource source)
        : value_(value), type_(type), source_(std::move(source)) {}

    [[nodiscard]] ZRFloat Value() const noexcept { return value_; }
    [[nodiscard]] AttributeModifierType Type() const noexcept { return type_; }
    [[nodiscard]] const AttributeModifierSource& Source() const noexcept { return source_; }

private:
    ZRFloat value_;
    AttributeModifierType type_;
    AttributeModifierSource source_;
};

// A fixed-point base value with an ordered list of modifiers and bounds; the
// modified value is cached until the base, a bound or the list changes.
//
// Copies share the modifier list: a modifier added through any copy is seen by
// every copy, but only the copy it was added through is marked stale; another
// copy keeps its cached value until it is marked stale itself. DeepCopy gives
// the copy a list of its own. The match state's per-frame copy deep-copies
// every attribute, so each frame owns its modifiers.
//
// Value() is const: it refreshes the cache in place (the cache members are
// mutable), as a read of the stored attribute does.
class Attribute {
public:
    // Base 0, no modifiers, bounds 0 to MaxValue.
    Attribute();
    // The base is assigned through SetValue, so it is clamped into 0 .. MaxValue.
    explicit Attribute(ZRFloat baseValue);

    // The modified value: recomputed with CalculateModifiedValue when stale.
    [[nodiscard]] ZRFloat Value() const;
    // Stores Clamp(v, Minimum, Maximum) as the base. When the base moved, marks
    // the attribute stale and calls OnChangedEvent; an unchanged base does neither.
    void SetValue(ZRFloat v);

    // The base without clamping, marking or callback.
    [[nodiscard]] ZRFloat RawValue() const noexcept { return rawValue_; }
    void SetRawValue(ZRFloat v) noexcept { rawValue_ = v; }

    [[nodiscard]] ZRFloat Maximum() const noexcept { return maximum_; }
    // Refuses zero with Platform::ArgumentException "Stats Maximum can not be
    // zero." and leaves the attribute unchanged; otherwise stores and marks stale.
    void SetMaximum(ZRFloat value);
    [[nodiscard]] ZRFloat Minimum() const noexcept { return minimum_; }
    void SetMinimum(ZRFloat value) noexcept;

    // Marks stale; with hasLowPriority the modifier goes to the front of the
    // list (so any other override beats it), otherwise to the end.
    void AddModifier(const AttributeModifier& modifier, bool hasLowPriority = false);
    // Removes every modifier of that source; marks stale only when one went.
    void RemoveAllModifiersFromSource(const AttributeModifierSource& source);
    // A copy with a modifier list of its own (same modifiers, same order).
    [[nodiscard]] Attribute DeepCopy() const;

    [[nodiscard]] const std::vector<AttributeModifier>& Modifiers() const noexcept {
        return *statsModifiers_;
    }
    [[nodiscard]] bool HasChanged() const noexcept { return hasChanged_; }

    // Reads Value().
    operator ZRFloat() const { return Value(); }

    // Called when SetValue moves the base; copied with the attribute.
    std::function<void()> OnChangedEvent;

private:
    // base, then every flat increase, then × (1 + the summed percentages), then
    // the last override (if any) in place of all that, clamped, then
    // quantised to 3 decimals through float and double.
    [[nodiscard]] ZRFloat CalculateModifiedValue() const;

    ZRFloat rawValue_;
    mutable bool hasChanged_ = true;
    ZRFloat maximum_ = ZRFloat::MaxValue;
    ZRFloat minimum_ = ZRFloat::Zero;
    std::shared_ptr<std::vector<AttributeModifier>> statsModifiers_;
    mutable ZRFloat value_;
};

// The products and the sum read the attribute's Value().
[[nodiscard]] inline ZRFloat operator*(const Attribute& attribute, ZRFloat factor) {
    return attribute.Value() * factor;
}
[[nodiscard]] inline ZRFloat operator*(ZRFloat factor, const Attribute& attribute) {
    return factor * attribute.Value();
}
[[nodiscard]] inline ZRFloat operator+(ZRFloat addend, const Attribute& attribute) {
    return addend + attribute.Value();
}

// Step 7 of CalculateModifiedValue: v as a 32-bit float, widened, rounded to 3
// decimals with ties to even (× 1000, round, ÷ 1000) and converted back with
// ZRFloat::FromNumber. Exposed for the tests of that float path.
[[nodiscard]] ZRFloat QuantiseToThousandths(ZRFloat v) noexcept;

}  // namespace Orvex::Corvalis::Stats
