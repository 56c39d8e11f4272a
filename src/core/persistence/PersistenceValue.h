#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <msgpack.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "core/persistence/PersistenceExceptions.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/util/TypeName.h"

namespace Orvex::Persistence {

// Where a value lives: shared by everybody on the device, or one store per user.
enum class PersistenceScope { Device = 0, User = 1 };

// Value bytes as stored: the value's own MessagePack encoding.
using ValueBytes = std::vector<std::uint8_t>;

// Caps on MessagePack read back from storage, checked by the decoder before it
// allocates. A container header makes the decoder reserve room for all the
// entries it claims, so the caps bound what a corrupt or hostile file can ask
// for: at most MaxValueDepth unfinished containers of MaxValueEntries each.
struct MessagePackLimits {
    static constexpr std::size_t MaxValueEntries = std::size_t{1} << 16;  // per array or map inside a value
    static constexpr std::size_t MaxValueDepth = 16;  // nesting of arrays and maps in a value
    static constexpr std::size_t MaxStringBytes = std::size_t{64} << 20;  // per string, binary or extension
};

// Decodes one MessagePack value within MessagePackLimits. Throws
// MessagePackSerializationException on malformed, truncated or over-limit
// input. The handle may point into `bytes`: keep them alive while using it.
// With `readSize`, the value may be followed by other bytes and its own
// length is written there.
[[nodiscard]] msgpack::object_handle UnpackStored(std::span<const std::uint8_t> bytes,
                                                  std::size_t* readSize = nullptr);

// An engine data asset whose fields can be stored: its JSON text, and a way to
// overwrite a fresh object's fields from that text. Stored values of such a
// type are handed around as `T*` (the engine owns the object).
template <class T>
concept JsonDataAsset = std::is_base_of_v<Platform::Asset, T> && std::is_default_constructible_v<T> &&
    requires(const T& value, T& target, std::string_view json) {
    { value.ToJson() } -> std::convertible_to<std::string>;
    target.OverwriteFromJson(json);
};

// How values of type T are encoded for storage and whether a value counts as
// absent (setting an absent value deletes the key). The default uses the
// msgpack-cxx adaptors of T; a caller's type either has such an adaptor
// (MSGPACK_DEFINE) or its own specialization of this codec, declared in the
// type's header. Every value type needs one, the in-memory store's included.
template <class T>
struct PersistenceCodec {
    static void Pack(msgpack::packer<msgpack::sbuffer>& packer, const T& value) { packer.pack(value); }
    // Throws when the object is not a T.
    static T Unpack(const msgpack::object& object) {
        T value{};
        object.convert(value);
        return value;
    }
    static bool IsAbsent(const T&) noexcept { return false; }
};

// An optional value: nil when absent.
template <class U>
struct PersistenceCodec<std::optional<U>> {
    static void Pack(msgpack::packer<msgpack::sbuffer>& packer, const std::optional<U>& value) {
        if (value) {
            PersistenceCodec<U>::Pack(packer, *value);
        } else {
            packer.pack_nil();
        }
    }
    static std::optional<U> Unpack(const msgpack::object& object) {
        if (object.type == msgpack::type::NIL) return std::nullopt;
        return PersistenceCodec<U>::Unpack(object);
    }
    static bool IsAbsent(const std::optional<U>& value) noexcept { return !value.has_value(); }
};

// A shared record (records are replaced whole, never edited): nil when null.
template <class U>
requires(!JsonDataAsset<std::remove_const_t<U>>) struct PersistenceCodec<std::shared_ptr<U>> {
    using Plain = std::remove_const_t<U>;
    static void Pack(msgpack::packer<msgpack::sbuffer>& packer, const std::shared_ptr<U>& value) {
        if (value) {
            PersistenceCodec<Plain>::Pack(packer, *value);
        } else {
            packer.pack_nil();
        }
    }
    static std::shared_ptr<U> Unpack(const msgpack::object& object) {
        if (object.type == msgpack::type::NIL) return nullptr;
        return std::make_shared<Plain>(PersistenceCodec<Plain>::Unpack(object));
    }
    static bool IsAbsent(const std::shared_ptr<U>& value) noexcept { return value == nullptr; }
};

// An engine data asset: a MessagePack string holding the JSON of its fields.
// Reading creates a new asset in the current engine (main thread only) and
// overwrites its fields from the JSON.
template <JsonDataAsset A>
struct PersistenceCodec<A*> {
    static void Pack(msgpack::packer<msgpack::sbuffer>& packer, A* const& value) {
        if (value == nullptr) {
            packer.pack_nil();
            return;
        }
        const std::string json = value->ToJson();
        packer.pack(json);
    }
    static A* Unpack(const msgpack::object& object) {
        if (object.type == msgpack::type::NIL) return nullptr;
        if (object.type != msgpack::type::STR) throw msgpack::type_error();
        const std::string_view json(object.via.str.ptr, object.via.str.size);
        A* created = Platform::Engine::Current().CreateAsset<A>(Platform::ShortTypeName<A>());
        try {
            created->OverwriteFromJson(json);
        } catch (...) {
            Platform::Object::DestroyImmediate(created);
            throw;
        }
        return created;
    }
    static bool IsAbsent(A* const& value) noexcept { return value == nullptr; }
};

// What a text literal is stored as.
template <class T>
struct StoredTypeOf {
    using Type = T;
};
template <>
struct StoredTypeOf<const char*> {
    using Type = std::string;
};
template <>
struct StoredTypeOf<char*> {
    using Type = std::string;
};
template <class T>
using StoredType = typename StoredTypeOf<std::decay_t<T>>::Type;

template <class T>
[[nodiscard]] ValueBytes SerializeValue(const T& value) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    PersistenceCodec<T>::Pack(packer, value);
    const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data());
    return ValueBytes(data, data + buffer.size());
}

// The value decoded from its stored bytes, or nothing when they do not
// decode as T (no log: the caller falls back to its default).
template <class T>
[[nodiscard]] std::optional<T> DeserializeValue(std::span<const std::uint8_t> bytes) noexcept {
    try {
        msgpack::object_handle handle = UnpackStored(bytes);
        return PersistenceCodec<T>::Unpack(handle.get());
    } catch (...) {
        return std::nullopt;
    }
}

// A primitive seen as one of a few general kinds, for the conversions of the
// in-memory store (a value stored as one primitive type read as another).
using ConvertibleValue = std::variant<bool, std::int64_t, std::uint64_t, double, std::string>;

template <class T>
concept PrimitiveValue = std::is_arithmetic_v<T>;

// Converts to primitive T as a checked numeric conversion would: integers in
// range, floating point rounded half to even into integers, booleans as 0 and
// 1, texts parsed. Nothing when the value does not fit or does not parse.
namespace Detail {
[[nodiscard]] std::optional<bool> ToBoolean(const ConvertibleValue& value);
[[nodiscard]] std::optional<std::int64_t> ToInt64(const ConvertibleValue& value);
[[nodiscard]] std::optional<std::uint64_t> ToUInt64(const ConvertibleValue& value);
[[nodiscard]] std::optional<double> ToDouble(const ConvertibleValue& value);
}  // namespace Detail

template <PrimitiveValue T>
[[nodiscard]] std::optional<T> ConvertPrimitive(const ConvertibleValue& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Detail::ToBoolean(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        auto converted = Detail::ToDouble(value);
        if (!converted) return std::nullopt;
        return static_cast<T>(*converted);
    } else if constexpr (std::is_signed_v<T>) {
        auto converted = Detail::ToInt64(value);
        if (!converted || *converted < std::numeric_limits<T>::min() ||
            *converted > std::numeric_limits<T>::max()) {
            return std::nullopt;
        }
        return static_cast<T>(*converted);
    } else {
        auto converted = Detail::ToUInt64(value);
        if (!converted || *converted > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(*converted);
    }
}

// A value handed to Set, with its type kept: the in-memory store keeps the
// object itself, the local store its encoding.
class PersistedValue {
public:
    virtual ~PersistedValue() = default;
    [[nodiscard]] virtual const std::type_info& Type() const noexcept = 0;
    // Points at the held T.
    [[nodiscard]] virtual const void* Object() const noexcept = 0;
    [[nodiscard]] virtual ValueBytes Serialize() const = 0;
    // The value as a general primitive kind; nothing for non-primitive types.
    [[nodiscard]] virtual std::optional<ConvertibleValue> AsConvertible() const = 0;
};

template <class T>
class TypedPersistedValue final : public PersistedValue {
public:
    explicit TypedPersistedValue(T value) : value_(std::move(value)) {}
    [[nodiscard]] const std::type_info& Type() const noexcept override { return typeid(T); }
    [[nodiscard]] const void* Object() const noexcept override { return &value_; }
    [[nodiscard]] ValueBytes Serialize() const override { return SerializeValue<T>(value_); }
    [[nodiscard]] std::optional<ConvertibleValue> AsConvertible() const override {
        if constexpr (std::is_same_v<T, bool>) {
            return ConvertibleValue(value_);
        } else if constexpr (std::is_floating_point_v<T>) {
            return ConvertibleValue(static_cast<double>(value_));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return ConvertibleValue(static_cast<std::int64_t>(value_));
        } else if constexpr (std::is_integral_v<T>) {
            return ConvertibleValue(static_cast<std::uint64_t>(value_));
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ConvertibleValue(value_);
        } else {
            return std::nullopt;
        }
    }

private:
    T value_;
};

// What a Get wants back: given the stored bytes (local store) or the stored
// object (in-memory store), it keeps the decoded value or says it cannot.
class IValueReader {
public:
    virtual ~IValueReader() = default;
    // False when the bytes do not decode as the wanted type.
    virtual bool ReadBytes(std::span<const std::uint8_t> bytes) = 0;
    // False when the object is not of the wanted type and cannot be converted to it.
    virtual bool ReadObject(const PersistedValue& value) = 0;
};

template <class T>
class TypedValueReader final : public IValueReader {
public:
    bool ReadBytes(std::span<const std::uint8_t> bytes) override {
        result = DeserializeValue<T>(bytes);
        return result.has_value();
    }
    bool ReadObject(const PersistedValue& value) override {
        if (value.Type() == typeid(T)) {
            result = *static_cast<const T*>(value.Object());
            return true;
        }
        if constexpr (PrimitiveValue<T>) {
            if (auto convertible = value.AsConvertible()) result = ConvertPrimitive<T>(*convertible);
        }
        return result.has_value();
    }

    std::optional<T> result;
};

// The outcome of a read: no value stored, a value read, or a value that is
// stored but does not decode as the wanted type.
enum class PersistedReadStatus { Missing, Found, Undecodable };

template <class T>
struct PersistedRead {
    PersistedReadStatus status = PersistedReadStatus::Missing;
    std::optional<T> value;  // set when status is Found
};

}  // namespace Orvex::Persistence
