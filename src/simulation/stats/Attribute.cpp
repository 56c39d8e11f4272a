#include "simulation/stats/Attribute.h"

#include <algorithm>

#include "platform/util/Exceptions.h"

namespace Orvex::Corvalis::Stats {

namespace {

// Round half to even of a double below 2^63 in size (ZRFloat values stay
// below 2^49, so v × 1000 stays below 2^59). Doubles of 2^52 and more are
// whole already and come back unchanged.
double RoundHalfEven(double x) {
    const double whole = static_cast<double>(static_cast<std::int64_t>(x));  // toward zero, exact
    const double fraction = x - whole;
    const bool odd = (static_cast<std::int64_t>(whole) & 1) != 0;
    if (fraction > 0.5 || (fraction == 0.5 && odd)) return whole + 1.0;
    if (fraction < -0.5 || (fraction == -0.5 && odd)) return whole - 1.0;
    return whole;
}

}  // namespace

ZRFloat QuantiseToThousandths(ZRFloat v) noexcept {
    const double widened = static_cast<double>(v.ToFloat());
    const double scaled = widened * 1000.0;
    const double rounded = RoundHalfEven(scaled);
    return ZRFloat::FromNumber(rounded / 1000.0);
}

Attribute::Attribute() : Attribute(ZRFloat::Zero) {}

Attribute::Attribute(ZRFloat baseValue)
    : statsModifiers_(std::make_shared<std::vector<AttributeModifier>>()) {
    SetValue(baseValue);
}

ZRFloat Attribute::Value() const {
    if (hasChanged_) {
        value_ = CalculateModifiedValue();
        hasChanged_ = false;
    }
    return value_;
}

void Attribute::SetValue(ZRFloat v) {
    const ZRFloat old = rawValue_;
    rawValue_ = ZRFloat::Clamp(v, minimum_, maximum_);
    if (ZRFloat::Abs(old - rawValue_) > ZRFloat::Zero) {
        hasChanged_ = true;
        if (OnChangedEvent) OnChangedEvent();
    }
}

void Attribute::SetMaximum(ZRFloat value) {
    if (value == ZRFloat::Zero) throw Platform::ArgumentException("Stats Maximum can not be zero.");
    maximum_ = value;
    hasChanged_ = true;
}

void Attribute::SetMinimum(ZRFloat value) noexcept {
    minimum_ = value;
    hasChanged_ = true;
}

void Attribute::AddModifier(const AttributeModifier& modifier, bool hasLowPriority) {
    hasChanged_ = true;
    if (hasLowPriority) {
        statsModifiers_->insert(statsModifiers_->begin(), modifier);
    } else {
        statsModifiers_->push_back(modifier);
    }
}

void Attribute::RemoveAllModifiersFromSource(const AttributeModifierSource& source) {
    const auto removed =
        std::erase_if(*statsModifiers_, [&](const AttributeModifier& m) { return m.Source() == source; });
    if (removed > 0) hasChanged_ = true;
}

Attribute Attribute::DeepCopy() const {
    Attribute copy = *this;
    copy.statsModifiers_ = std::make_shared<std::vector<AttributeModifier>>(*statsModifiers_);
    return copy;
}

ZRFloat Attribute::CalculateModifiedValue() const {
    ZRFloat v = rawValue_;
    ZRFloat percentage = ZRFloat::Zero;
    const AttributeModifier* lastOverride = nullptr;
    for (const AttributeModifier& modifier : *statsModifiers_) {
        if (modifier.Type() == AttributeModifierType::FlatIncrease) v += modifier.Value();
    }
    for (const AttributeModifier& modifier : *statsModifiers_) {
        switch (modifier.Type()) {
            case AttributeModifierType::PercentageIncrease:
                percentage += modifier.Value();
                break;
            case AttributeModifierType::Override:
                lastOverride = &modifier;
                break;
            case AttributeModifierType::FlatIncrease:
                break;
        }
    }
    v = v * (ZRFloat::One + percentage);
    if (lastOverride != nullptr) v = lastOverride->Value();
    v = ZRFloat::Clamp(v, minimum_, maximum_);
    return QuantiseToThousandths(v);
}

}  // namespace Orvex::Corvalis::Stats
