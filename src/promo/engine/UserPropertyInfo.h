#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "promo/engine/DataAccessValue.h"

namespace Orvex::PromoSystem {

// The check that selects a branch of a data-access tree. A value of a kind
// the check does not take is an error of the content: the check logs it and
// does not match; nothing throws.
class UserPropertyInfo {
public:
    virtual ~UserPropertyInfo() = default;

    [[nodiscard]] virtual bool Check(const DataAccessValue& value) const = 0;
    [[nodiscard]] virtual std::unique_ptr<UserPropertyInfo> Clone() const = 0;
    // The class name, which the tree's JSON text records ("IntUserPropertyInfo").
    [[nodiscard]] virtual std::string_view TypeName() const = 0;

    // The check's members as JSON (with "Type": TypeName()), and back: an
    // unknown type name, or members of the wrong kind, give null.
    [[nodiscard]] virtual Core::Json::Map ToJson() const = 0;
    [[nodiscard]] static std::unique_ptr<UserPropertyInfo> FromJson(const Core::Json::Map& json);

protected:
    UserPropertyInfo() = default;
    UserPropertyInfo(const UserPropertyInfo&) = default;
    UserPropertyInfo& operator=(const UserPropertyInfo&) = default;
    // Logs the kind mismatch and returns false.
    bool Mismatch(const DataAccessValue& value) const;
};

// True for a bool equal to Expected.
class BoolUserPropertyInfo final : public UserPropertyInfo {
public:
    bool Expected = false;

    [[nodiscard]] bool Check(const DataAccessValue& value) const override;
    [[nodiscard]] std::unique_ptr<UserPropertyInfo> Clone() const override;
    [[nodiscard]] std::string_view TypeName() const override { return "BoolUserPropertyInfo"; }
    [[nodiscard]] Core::Json::Map ToJson() const override;
};

// True for a 32-bit integer within [Min, Max].
class IntUserPropertyInfo final : public UserPropertyInfo {
public:
    std::int32_t Min = 0;
    std::int32_t Max = 0;

    [[nodiscard]] bool Check(const DataAccessValue& value) const override;
    [[nodiscard]] std::unique_ptr<UserPropertyInfo> Clone() const override;
    [[nodiscard]] std::string_view TypeName() const override { return "IntUserPropertyInfo"; }
    [[nodiscard]] Core::Json::Map ToJson() const override;
};

// True for a 32-bit float within [Min, Max], all three rounded to two
// decimals first (RoundToTwoDecimals).
class FloatUserPropertyInfo final : public UserPropertyInfo {
public:
    float Min = 0;
    float Max = 0;

    [[nodiscard]] bool Check(const DataAccessValue& value) const override;
    [[nodiscard]] std::unique_ptr<UserPropertyInfo> Clone() const override;
    [[nodiscard]] std::string_view TypeName() const override { return "FloatUserPropertyInfo"; }
    [[nodiscard]] Core::Json::Map ToJson() const override;

    // value x 100 in 32-bit float, rounded to the nearest whole number with
    // ties to the even one, divided by 100: 0.125 gives 0.12, 0.135 0.14.
    // Multiplying in 32 bits keeps decimal ties as ties (0.165f x 100 is
    // exactly 16.5 and gives 0.16).
    [[nodiscard]] static float RoundToTwoDecimals(float value);
};

// True for a text equal to Expected, character for character.
class StringUserPropertyInfo final : public UserPropertyInfo {
public:
    std::string Expected;

    [[nodiscard]] bool Check(const DataAccessValue& value) const override;
    [[nodiscard]] std::unique_ptr<UserPropertyInfo> Clone() const override;
    [[nodiscard]] std::string_view TypeName() const override { return "StringUserPropertyInfo"; }
    [[nodiscard]] Core::Json::Map ToJson() const override;
};

// True for a date-time whose ticks, read as UTC, give whole seconds since
// 1970 (truncated) within [StartDate, EndDate].
class DateTimeUserPropertyInfo final : public UserPropertyInfo {
public:
    std::int64_t StartDate = -1;
    std::int64_t EndDate = -1;

    [[nodiscard]] bool Check(const DataAccessValue& value) const override;
    [[nodiscard]] std::unique_ptr<UserPropertyInfo> Clone() const override;
    [[nodiscard]] std::string_view TypeName() const override { return "DateTimeUserPropertyInfo"; }
    [[nodiscard]] Core::Json::Map ToJson() const override;
};

}  // namespace Orvex::PromoSystem
