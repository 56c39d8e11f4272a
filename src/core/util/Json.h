#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The framework's own JSON reader and writer over plain values. The reader is
// lenient on purpose: configuration, A/B-test and language tables written by
// hand are read with it, and much that strict JSON forbids is accepted (see
// Deserialize). The writer produces compact text with fixed escaping and
// number texts, so that what the analytics and notification payloads carry
// is the same byte for byte on every device.
namespace Orvex::Core::Json {

class Value;

// A \u escape whose four characters are not a hexadecimal number.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The deepest nesting of arrays and objects the reader accepts. A deeper
// document yields nothing and logs an error instead of exhausting the stack.
inline constexpr int MaxDepth = 512;

// A map from text to value that enumerates its keys in the order they were
// first stored. Storing an existing key replaces its value in place.
class Map {
public:
    using Entry = std::pair<std::string, Value>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    Map();
    Map(std::initializer_list<Entry> entries);
    Map(const Map& other);
    Map(Map&& other) noexcept;
    Map& operator=(const Map& other);
    Map& operator=(Map&& other) noexcept;
    ~Map();

    [[nodiscard]] std::size_t Size() const noexcept;
    [[nodiscard]] bool Empty() const noexcept;
    [[nodiscard]] const Value* Find(std::string_view key) const;
    [[nodiscard]] Value* Find(std::string_view key);
    [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The value under `key`; throws std::out_of_range when there is none.
    [[nodiscard]] const Value& At(std::string_view key) const;
    // Stores `value` under `key` and returns the stored value.
    Value& Set(std::string key, Value value);
    void Clear() noexcept;
    void Reserve(std::size_t count);

    [[nodiscard]] iterator begin() noexcept;
    [[nodiscard]] iterator end() noexcept;
    [[nodiscard]] const_iterator begin() const noexcept;
    [[nodiscard]] const_iterator end() const noexcept;

    // Equal when both hold the same keys with equal values in the same order.
    friend bool operator==(const Map& a, const Map& b);

private:
    // Up to this many entries a lookup compares keys one by one; beyond it the
    // map keeps a hash index of entry positions.
    static constexpr std::size_t LinearLimit = 32;

    [[nodiscard]] std::ptrdiff_t IndexOf(std::string_view key) const;
    void RebuildIndex();
    void IndexEntry(std::size_t position);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> index_;  // open addressing: entry position + 1, 0 for a free slot
};

enum class Kind { Null, Bool, Int32, Int64, UInt64, Float, Double, String, List, Map };

// One JSON value. The reader produces nothing (null), booleans, 32-bit and
// 64-bit integers, 64-bit floats, texts, lists and maps; the writer also
// accepts unsigned 64-bit integers and 32-bit floats, which keep their own
// number texts. Smaller integer types are stored widened; a single character
// is stored as a one-character text.
class Value {
public:
    using List = std::vector<Value>;

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool value) noexcept : data_(std::in_place_type<bool>, value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T value) : data_(FromIntegral(value)) {}
    Value(float value) noexcept : data_(std::in_place_type<float>, value) {}
    Value(double value) noexcept : data_(std::in_place_type<double>, value) {}
    Value(std::string value) noexcept : data_(std::in_place_type<std::string>, std::move(value)) {}
    Value(std::string_view value) : data_(std::in_place_type<std::string>, value) {}
    Value(const char* value) : data_(std::in_place_type<std::string>, value) {}
    Value(List value) noexcept : data_(std::in_place_type<List>, std::move(value)) {}
    Value(Map value) noexcept : data_(std::in_place_type<Map>, std::move(value)) {}

    [[nodiscard]] Kind GetKind() const noexcept { return static_cast<Kind>(data_.index()); }
    [[nodiscard]] bool IsNull() const noexcept { return data_.index() == 0; }

    // T is one of bool, std::int32_t, std::int64_t, std::uint64_t, float,
    // double, std::string, List or Map.
    template <class T>
    [[nodiscard]] bool Is() const noexcept {
        return std::holds_alternative<T>(data_);
    }
    // Throws std::bad_variant_access when the value is of another kind.
    template <class T>
    [[nodiscard]] const T& Get() const {
        return std::get<T>(data_);
    }
    template <class T>
    [[nodiscard]] T& Get() {
        return std::get<T>(data_);
    }
    template <class T>
    [[nodiscard]] const T* TryGet() const noexcept {
        return std::get_if<T>(&data_);
    }
    template <class T>
    [[nodiscard]] T* TryGet() noexcept {
        return std::get_if<T>(&data_);
    }

    // Same kind and equal content (floats compare as numbers).
    friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

private:
    using Data = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint64_t, float, double,
                              std::string, List, Map>;

    template <class T>
    static Data FromIntegral(T value) {
        if constexpr (std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                      std::same_as<T, char16_t> || std::same_as<T, char32_t>) {
            return Data(std::in_place_type<std::string>, CharacterText(static_cast<char32_t>(value)));
        } else if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            return Data(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
        } else if constexpr (std::is_unsigned_v<T> && sizeof(T) < 4) {
            return Data(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
        } else if constexpr (std::is_signed_v<T> || sizeof(T) == 4) {
            return Data(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(value));
        } else {
            return Data(std::in_place_type<std::uint64_t>, static_cast<std::uint64_t>(value));
        }
    }
    static std::string CharacterText(char32_t character);

    Data data_;
};

inline std::size_t Map::Size() const noexcept { return entries_.size(); }
inline bool Map::Empty() const noexcept { return entries_.empty(); }
inline void Map::Reserve(std::size_t count) { entries_.reserve(count); }
inline Map::iterator Map::begin() noexcept { return entries_.begin(); }
inline Map::iterator Map::end() noexcept { return entries_.end(); }
inline Map::const_iterator Map::begin() const noexcept { return entries_.begin(); }
inline Map::const_iterator Map::end() const noexcept { return entries_.end(); }

// Reads JSON text (UTF-8). Empty text, white space only and malformed input
// yield nothing (a null value):
// - text after the first value is ignored; commas in arrays and objects are
//   optional and may repeat;
// - an unknown word (True, nul) makes its array nothing, or the member of an
//   object whose value it is; a member name without a colon, or an array or
//   object cut off by the end of the text, makes that array or object (and so
//   every enclosing one) nothing;
// - a member named twice keeps the later value at the first position;
// - numbers without a full stop are 32-bit integers when they fit, else 64-bit
//   integers when they fit, else 64-bit floats; numbers with one are floats;
//   a text that is no number reads as 0.0;
// - an unknown escape is dropped; \u escapes give UTF-16 units, a pair of
//   them one character.
// Throws FormatException for a \u escape that is not four hexadecimal digits.
// A document nested deeper than MaxDepth yields nothing and logs an error.
// Any thread.
[[nodiscard]] Value Deserialize(std::string_view json);

// Writes compact JSON (no white space). Texts escape the double quote,
// backslash, \b \t \n \f \r and every UTF-16 unit outside U+0020..U+007E as
// \u with four lower-case digits; the solidus is not escaped. Floats are
// written by RoundTripText. Any thread.
[[nodiscard]] std::string Serialize(const Value& value);

// The shortest text that reads back as the same number: 1 for 1.0, 1E+20,
// 1E-05, NaN, Infinity and -Infinity. Exponent form is used when the decimal
// exponent is below -4, or not below the larger of the digit count and 15 for
// a 64-bit float (7 for a 32-bit float).
[[nodiscard]] std::string RoundTripText(double value);
[[nodiscard]] std::string RoundTripText(float value);

// The text under which a map key that is not a text is written: integers in
// decimal, floats by RoundTripText, booleans as True and False. A null key
// throws Platform::ArgumentNullException; a list or map key throws
// Platform::ArgumentException.
[[nodiscard]] std::string KeyText(const Value& key);

}  // namespace Orvex::Core::Json
