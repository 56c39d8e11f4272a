/*
 * Checks a data-access value against one expected value or an inclusive range, and converts these
 * checks to and from JSON. FromJson picks the class by the "Type" text and fills its members,
 * giving null if one is missing or of the wrong kind; each ToJson writes the same keys back. Every
 * Check first asks the value for exactly one kind and hands anything else to Mismatch, so there is
 * no conversion between kinds.
 */
#include "promo/engine/UserPropertyInfo.h"

#include <cmath>
#include <limits>

#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

namespace {

using Core::Json::Map;
using Core::Json::Value;

// Starts the map of each ToJson with the key that FromJson reads first. The name must stay equal
// to the text FromJson compares, or saved checks no longer load.
Map Typed(std::string_view typeName) {
    Map map;
    map.Set("Type", Value(typeName));
    return map;
}

// Accepts either integer width, as a JSON number may be held in 32 or 64 bits. A floating-point
// number gives nullopt, even a whole one such as 5.0.
std::optional<std::int64_t> ReadInteger(const Map& json, std::string_view key) {
    const Value* value = json.Find(key);
    if (value == nullptr) return std::nullopt;
    if (const auto* i = value->TryGet<std::int32_t>()) return *i;
    if (const auto* l = value->TryGet<std::int64_t>()) return *l;
    return std::nullopt;
}

std::optional<std::int32_t> ReadInt32(const Map& json, std::string_view key) {
    const auto value = ReadInteger(json, key);
    // The range is tested in 64 bits before narrowing: 2147483647 passes, while 2147483648 gives
    // nullopt instead of wrapping to a negative number.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// Takes whole numbers too, so a bound written as 1 loads as 1.0f. Narrowing can lose digits: the
// integer 16777217 becomes 16777216.0f.
std::optional<float> ReadFloat(const Map& json, std::string_view key) {
    const Value* value = json.Find(key);
    if (value == nullptr) return std::nullopt;
    if (const auto* d = value->TryGet<double>()) return static_cast<float>(*d);
    if (const auto* f = value->TryGet<float>()) return *f;
    if (const auto* i = value->TryGet<std::int32_t>()) return static_cast<float>(*i);
    if (const auto* l = value->TryGet<std::int64_t>()) return static_cast<float>(*l);
    return std::nullopt;
}

}  // namespace

// Returns false so that a Check can log and answer in one return statement.
bool UserPropertyInfo::Mismatch(const DataAccessValue& value) const {
    Platform::Log::Error(std::string(TypeName()) + ": a value of kind " +
                         std::string(DataAccessValue::KindName(value.GetKind())) + " cannot be checked");
    return false;
}

std::unique_ptr<UserPropertyInfo> UserPropertyInfo::FromJson(const Map& json) {
    const Value* type = json.Find("Type");
    const std::string* name = type != nullptr ? type->TryGet<std::string>() : nullptr;
    // Covers both a missing "Type" and one that is not text. Callers must handle null.
    if (name == nullptr) return nullptr;
    if (*name == "BoolUserPropertyInfo") {
        const Value* expected = json.Find("Expected");
        // Only a real JSON boolean counts; 1 or "true" gives null.
        if (expected == nullptr || !expected->Is<bool>()) return nullptr;
        auto check = std::make_unique<BoolUserPropertyInfo>();
        check->Expected = expected->Get<bool>();
        return check;
    }
    if (*name == "IntUserPropertyInfo") {
        const auto min = ReadInt32(json, "Min");
        const auto max = ReadInt32(json, "Max");
        // Both bounds are required; there is no default for an open end. Their order is not
        // compared, so Min 5 with Max 1 loads and matches no value.
        if (!min || !max) return nullptr;
        auto check = std::make_unique<IntUserPropertyInfo>();
        check->Min = *min;
        check->Max = *max;
        return check;
    }
    if (*name == "FloatUserPropertyInfo") {
        const auto min = ReadFloat(json, "Min");
        const auto max = ReadFloat(json, "Max");
        if (!min || !max) return nullptr;
        auto check = std::make_unique<FloatUserPropertyInfo>();
        check->Min = *min;
        check->Max = *max;
        return check;
    }
    if (*name == "StringUserPropertyInfo") {
        const Value* expected = json.Find("Expected");
        if (expected == nullptr || !expected->Is<std::string>()) return nullptr;
        auto check = std::make_unique<StringUserPropertyInfo>();
        check->Expected = expected->Get<std::string>();
        return check;
    }
    if (*name == "DateTimeUserPropertyInfo") {
        // Dates are seconds since 1970 and keep all 64 bits, so ReadInteger is used here without
        // the 32-bit limit.
        const auto start = ReadInteger(json, "StartDate");
        const auto end = ReadInteger(json, "EndDate");
        if (!start || !end) return nullptr;
        auto check = std::make_unique<DateTimeUserPropertyInfo>();
        check->StartDate = *start;
        check->EndDate = *end;
        return check;
    }
    return nullptr;
}

bool BoolUserPropertyInfo::Check(const DataAccessValue& value) const {
    const bool* b = value.TryGet<bool>();
    if (b == nullptr) return Mismatch(value);
    return *b == Expected;
}
// The copy constructor carries the members over, so the clone is independent and a new member is
// cloned without a change here. The other Clone methods work the same way.
std::unique_ptr<UserPropertyInfo> BoolUserPropertyInfo::Clone() const {
    return std::make_unique<BoolUserPropertyInfo>(*this);
}
Map BoolUserPropertyInfo::ToJson() const {
    Map map = Typed(TypeName());
    map.Set("Expected", Value(Expected));
    return map;
}

// Both ends count: Min 3 and Max 5 match 3, 4 and 5. A 64-bit integer is a mismatch even when its
// number would fit.
bool IntUserPropertyInfo::Check(const DataAccessValue& value) const {
    const std::int32_t* i = value.TryGet<std::int32_t>();
    if (i == nullptr) return Mismatch(value);
    return Min <= *i && *i <= Max;
}
std::unique_ptr<UserPropertyInfo> IntUserPropertyInfo::Clone() const {
    return std::make_unique<IntUserPropertyInfo>(*this);
}
Map IntUserPropertyInfo::ToJson() const {
    Map map = Typed(TypeName());
    map.Set("Min", Value(Min));
    map.Set("Max", Value(Max));
    return map;
}

float FloatUserPropertyInfo::RoundToTwoDecimals(float value) {
    const float scaled = value * 100.0f;
    // nearbyint follows the current floating-point rounding mode; ties go to the even number under
    // the default one. For -0.125 the scaled value is -12.5, which gives -12 and then -0.12.
    return std::nearbyint(scaled) / 100.0f;
}
bool FloatUserPropertyInfo::Check(const DataAccessValue& value) const {
    const float* f = value.TryGet<float>();
    if (f == nullptr) return Mismatch(value);
    const float rounded = RoundToTwoDecimals(*f);
    // Rounding widens the edges slightly. With Max 1.0, a value of 1.004 rounds to 1.0 and
    // matches, while 1.006 rounds to 1.01 and does not.
    return RoundToTwoDecimals(Min) <= rounded && rounded <= RoundToTwoDecimals(Max);
}
std::unique_ptr<UserPropertyInfo> FloatUserPropertyInfo::Clone() const {
    return std::make_unique<FloatUserPropertyInfo>(*this);
}
// Writes the bounds as they are held, unrounded; rounding happens only inside Check.
Map FloatUserPropertyInfo::ToJson() const {
    Map map = Typed(TypeName());
    map.Set("Min", Value(Min));
    map.Set("Max", Value(Max));
    return map;
}

bool StringUserPropertyInfo::Check(const DataAccessValue& value) const {
    const std::string* text = value.TryGet<std::string>();
    if (text == nullptr) return Mismatch(value);
    // Case and spaces matter: "Gold" does not match "gold".
    return *text == Expected;
}
std::unique_ptr<UserPropertyInfo> StringUserPropertyInfo::Clone() const {
    return std::make_unique<StringUserPropertyInfo>(*this);
}
Map StringUserPropertyInfo::ToJson() const {
    Map map = Typed(TypeName());
    map.Set("Expected", Value(Expected));
    return map;
}

bool DateTimeUserPropertyInfo::Check(const DataAccessValue& value) const {
    const Core::DateTime* date = value.TryGet<Core::DateTime>();
    if (date == nullptr) return Mismatch(value);
    const std::int64_t seconds =
        (date->Ticks - Core::DateTime::UnixEpochTicks) / Core::DateTime::TicksPerSecond;
    return StartDate <= seconds && seconds <= EndDate;
}
std::unique_ptr<UserPropertyInfo> DateTimeUserPropertyInfo::Clone() const {
    return std::make_unique<DateTimeUserPropertyInfo>(*this);
}
// Writes seconds, the unit Check compares in, not ticks.
Map DateTimeUserPropertyInfo::ToJson() const {
    Map map = Typed(TypeName());
    map.Set("StartDate", Value(StartDate));
    map.Set("EndDate", Value(EndDate));
    return map;
}

}  // namespace Orvex::PromoSystem
