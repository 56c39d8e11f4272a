/*
 * Converts data-access values to and from JSON, names their kinds for log lines and gives untyped
 * arrays an element kind. FromJson and ToJson recurse through arrays element by element. A round
 * trip does not keep every kind: a StringList comes back as an Array of strings until
 * TypedByFirstElement turns it into a StringList again, and a date-time comes back as a number.
 */
#include "promo/engine/DataAccessValue.h"

#include <limits>

namespace Orvex::PromoSystem {

// Without a default case, a compiler that checks enum switches can point out a new kind that has
// no name here.
std::string_view DataAccessValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "None";
        case Kind::Bool:
            return "Bool";
        case Kind::Int32:
            return "Int32";
        case Kind::Int64:
            return "Int64";
        case Kind::Float:
            return "Float";
        case Kind::String:
            return "String";
        case Kind::StringList:
            return "StringList";
        case Kind::DateTime:
            return "DateTime";
        case Kind::Record:
            return "Record";
        case Kind::Array:
            return "Array";
    }
    return "Unknown";
}

DataAccessValue DataAccessValue::FromJson(const Core::Json::Value& json) {
    using Core::Json::Kind;
    switch (json.GetKind()) {
        case Kind::Null:
            return {};
        case Kind::Bool:
            return DataAccessValue(json.Get<bool>());
        case Kind::Int32:
            return DataAccessValue(json.Get<std::int32_t>());
        case Kind::Int64:
            return DataAccessValue(json.Get<std::int64_t>());
        case Kind::UInt64:
            // No kind is unsigned, so the number becomes a float with 24 significant bits: 2^63 +
            // 1 reads as 2^63.
            return DataAccessValue(static_cast<float>(json.Get<std::uint64_t>()));
        case Kind::Float:
            return DataAccessValue(json.Get<float>());
        case Kind::Double:
            return DataAccessValue(static_cast<float>(json.Get<double>()));
        case Kind::String:
            return DataAccessValue(json.Get<std::string>());
        case Kind::List: {
            Array array;
            array.reserve(json.Get<Core::Json::Value::List>().size());
            for (const Core::Json::Value& item : json.Get<Core::Json::Value::List>())
                array.push_back(FromJson(item));
            return DataAccessValue(std::move(array));
        }
        case Kind::Map:
            return DataAccessValue(json.Get<Core::Json::Map>());
    }
    return {};
}

Core::Json::Value DataAccessValue::ToJson() const {
    return std::visit(
        [](const auto& value) -> Core::Json::Value {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Core::Json::Value();
            } else if constexpr (std::is_same_v<T, StringList>) {
                Core::Json::Value::List list(value.begin(), value.end());
                return Core::Json::Value(std::move(list));
            } else if constexpr (std::is_same_v<T, Core::DateTime>) {
                // The division drops the part of a second: 2.9 seconds after the epoch is written
                // as 2.
                return Core::Json::Value((value.Ticks - Core::DateTime::UnixEpochTicks) /
                                         Core::DateTime::TicksPerSecond);
            } else if constexpr (std::is_same_v<T, Array>) {
                Core::Json::Value::List list;
                list.reserve(value.size());
                for (const DataAccessValue& item : value) list.push_back(item.ToJson());
                return Core::Json::Value(std::move(list));
            } else {
                return Core::Json::Value(value);
            }
        },
        data_);
}

std::optional<DataAccessValue> DataAccessValue::TypedByFirstElement() const {
    const Array* array = TryGet<Array>();
    if (array == nullptr) return *this;
    // Must come before front(), which needs at least one element.
    if (array->empty()) return DataAccessValue();
    const Kind first = array->front().GetKind();
    for (const DataAccessValue& item : *array) {
        // Kinds are compared exactly, with no widening: [1, 3000000000] holds an Int32 and an
        // Int64 and so gives std::nullopt.
        if (item.GetKind() != first) return std::nullopt;
    }
    if (first != Kind::String) return *this;
    StringList texts;
    texts.reserve(array->size());
    // The loop above has shown that the elements are all strings, so TryGet gives no null to
    // dereference.
    for (const DataAccessValue& item : *array) texts.push_back(*item.TryGet<std::string>());
    return DataAccessValue(std::move(texts));
}

}  // namespace Orvex::PromoSystem
