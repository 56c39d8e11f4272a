#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/runtime/UnixTimeHelper.h"
#include "core/util/Json.h"

namespace Orvex::PromoSystem {

// One value of a data-access tree: a leaf, a function's parameter or result,
// or a frozen value. The kinds a configuration property can take: none,
// bool, 32-bit integer, 32-bit float, text and list of texts as themselves;
// 64-bit integers (timestamps) and date-times as function results; every
// structured content record (display types, display and action
// configurations, store changes, engine value types) as a Record in its JSON
// form, which the target property's setter reads; and untyped arrays.
class DataAccessValue {
public:
    using StringList = std::vector<std::string>;
    using Record = Core::Json::Map;
    using Array = std::vector<DataAccessValue>;

    enum class Kind { None, Bool, Int32, Int64, Float, String, StringList, DateTime, Record, Array };

    DataAccessValue() noexcept = default;
    DataAccessValue(bool value) noexcept : data_(std::in_place_type<bool>, value) {}
    DataAccessValue(std::int32_t value) noexcept : data_(std::in_place_type<std::int32_t>, value) {}
    DataAccessValue(std::int64_t value) noexcept : data_(std::in_place_type<std::int64_t>, value) {}
    DataAccessValue(float value) noexcept : data_(std::in_place_type<float>, value) {}
    DataAccessValue(std::string value) noexcept : data_(std::in_place_type<std::string>, std::move(value)) {}
    DataAccessValue(const char* value) : data_(std::in_place_type<std::string>, value) {}
    DataAccessValue(StringList value) noexcept : data_(std::in_place_type<StringList>, std::move(value)) {}
    DataAccessValue(Core::DateTime value) noexcept : data_(std::in_place_type<Core::DateTime>, value) {}
    DataAccessValue(Record value) noexcept : data_(std::in_place_type<Record>, std::move(value)) {}
    DataAccessValue(Array value) noexcept : data_(std::in_place_type<Array>, std::move(value)) {}

    [[nodiscard]] Kind GetKind() const noexcept { return static_cast<Kind>(data_.index()); }
    [[nodiscard]] bool IsNone() const noexcept { return data_.index() == 0; }

    template <class T>
    [[nodiscard]] const T* TryGet() const noexcept {
        return std::get_if<T>(&data_);
    }

    // "Int32", "String", ...: for log lines.
    [[nodiscard]] static std::string_view KindName(Kind kind);

    // JSON numbers become 32-bit integers (or 64-bit ones when larger) and
    // 32-bit floats; objects become Records and lists Arrays.
    [[nodiscard]] static DataAccessValue FromJson(const Core::Json::Value& json);
    // A date-time is written as its whole seconds since 1970, its ticks read
    // as UTC whatever its kind.
    [[nodiscard]] Core::Json::Value ToJson() const;

    // An Array typed by its first element: texts become a StringList, other
    // kinds stay an Array of that kind; an empty Array becomes none. Elements
    // of mixed kinds give nothing (std::nullopt). Other values are returned
    // unchanged.
    [[nodiscard]] std::optional<DataAccessValue> TypedByFirstElement() const;

    friend bool operator==(const DataAccessValue& a, const DataAccessValue& b) { return a.data_ == b.data_; }

private:
    using Data = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string,
                              StringList, Core::DateTime, Record, Array>;
    Data data_;
};

}  // namespace Orvex::PromoSystem
