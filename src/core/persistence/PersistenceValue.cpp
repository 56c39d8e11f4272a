/*
 * Decodes stored MessagePack bytes and converts loosely typed values to a boolean, a 64-bit
 * integer or a double. UnpackStored builds the object tree within fixed limits and throws on bad
 * data. The conversions instead return nothing when a value does not fit: each visits the variant
 * and picks its branch by the held type at compile time. Text goes through shared trimming and
 * parsing helpers, and doubles bound for an integer are rounded before their range is checked.
 */
#include "core/persistence/PersistenceValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Orvex::Persistence {

namespace {

// Strings and binaries point into the caller's bytes instead of being copied.
bool ReferenceBuffer(msgpack::type::object_type, std::size_t, void*) { return true; }

// Returns a view into the caller's text, valid only as long as that text. The casts to unsigned
// char are needed because isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The whole text has to be the number: " 42 " gives 42, while "42x", an empty text or a number too
// large for N gives nothing.
template <class N>
std::optional<N> ParseWhole(std::string_view text) {
    text = Trimmed(text);
    // from_chars does not accept a leading plus sign, so "+7" has to lose it first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    N parsed{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return parsed;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Rounds half to even, as a checked numeric conversion does; nothing for NaN.
std::optional<double> RoundedIntegral(double value) {
    if (std::isnan(value)) return std::nullopt;
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Infinity passes through
    // unchanged and fails the callers' range checks.
    return std::nearbyint(value);
}

}  // namespace

// The returned object's strings and binaries point into `bytes`, so the caller keeps that buffer
// alive and unchanged while using the handle.
msgpack::object_handle UnpackStored(std::span<const std::uint8_t> bytes, std::size_t* readSize) {
    const msgpack::unpack_limit limit(MessagePackLimits::MaxValueEntries, MessagePackLimits::MaxValueEntries,
                                      MessagePackLimits::MaxStringBytes, MessagePackLimits::MaxStringBytes,
                                      MessagePackLimits::MaxStringBytes, MessagePackLimits::MaxValueDepth);
    try {
        std::size_t offset = 0;
        msgpack::object_handle handle =
            msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset,
                            &ReferenceBuffer, nullptr, limit);
        // Written only on success. It is the number of bytes the first object took, which may be
        // less than the buffer holds.
        if (readSize != nullptr) *readSize = offset;
        return handle;
    } catch (const std::bad_alloc&) {
        // Lack of memory keeps its own type, so it is not mistaken for damaged data.
        throw;
    } catch (const std::exception& error) {
        throw MessagePackSerializationException(std::string("Failed to deserialize MessagePack data: ") +
                                                error.what());
    }
}

namespace Detail {

std::optional<bool> ToBoolean(const ConvertibleValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<bool> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                // Only the two words count, in any case and with spaces around them: " True " is
                // true, but the text "1" gives nothing although the number 1 is true.
                const std::string_view text = Trimmed(v);
                if (EqualsIgnoringCase(text, "true")) return true;
                if (EqualsIgnoringCase(text, "false")) return false;
                return std::nullopt;
            } else if constexpr (std::is_same_v<V, double>) {
                // NaN compares unequal to 0 and would otherwise come out as true.
                if (std::isnan(v)) return std::nullopt;
                return v != 0;
            } else {
                return v != 0;
            }
        },
        value);
}

std::optional<std::int64_t> ToInt64(const ConvertibleValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<std::int64_t> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return ParseWhole<std::int64_t>(v);
            } else if constexpr (std::is_same_v<V, double>) {
                // The range is tested on the rounded value and before the cast, because casting a
                // double that does not fit is undefined. The lower limit itself, -2^63, is
                // allowed.
                auto rounded = RoundedIntegral(v);
                // 2^63 is exactly representable; anything at or above it does not fit.
                if (!rounded || *rounded < -9223372036854775808.0 || *rounded >= 9223372036854775808.0) {
                    return std::nullopt;
                }
                return static_cast<std::int64_t>(*rounded);
            } else if constexpr (std::is_same_v<V, std::uint64_t>) {
                // The limit is cast to unsigned so that both sides compare as unsigned: 2^63 - 1
                // passes, 2^63 gives nothing.
                if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return std::nullopt;
                return static_cast<std::int64_t>(v);
            } else {
                return static_cast<std::int64_t>(v);
            }
        },
        value);
}

std::optional<std::uint64_t> ToUInt64(const ConvertibleValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<std::uint64_t> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                // A minus sign is not accepted for an unsigned type, so "-1" gives nothing instead
                // of wrapping around.
                return ParseWhole<std::uint64_t>(v);
            } else if constexpr (std::is_same_v<V, double>) {
                auto rounded = RoundedIntegral(v);
                // Rounding comes first, so -0.4 becomes negative zero, passes and gives 0, while
                // -0.6 becomes -1 and gives nothing. The upper limit is 2^64, which a double holds
                // exactly.
                if (!rounded || *rounded < 0 || *rounded >= 18446744073709551616.0) return std::nullopt;
                return static_cast<std::uint64_t>(*rounded);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                if (v < 0) return std::nullopt;
                return static_cast<std::uint64_t>(v);
            } else {
                return static_cast<std::uint64_t>(v);
            }
        },
        value);
}

std::optional<double> ToDouble(const ConvertibleValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<double> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return ParseWhole<double>(v);
            } else {
                // Numbers always convert, but integers beyond 2^53 may lose their last digits:
                // 9007199254740993 becomes 9007199254740992.
                return static_cast<double>(v);
            }
        },
        value);
}

}  // namespace Detail

}  // namespace Orvex::Persistence
