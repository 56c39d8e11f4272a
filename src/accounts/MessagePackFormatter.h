#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

#include "core/persistence/PersistenceValue.h"

namespace Orvex::Social {

class IMessagePackFormatter;

// Finds the formatter of a type: a new one per request, or none.
class IFormatterResolver {
public:
    virtual ~IFormatterResolver() = default;
    [[nodiscard]] virtual std::unique_ptr<IMessagePackFormatter> GetFormatter(const std::type_info& type) const = 0;
};

// The stored MessagePack form of one type, written at an offset of a byte
// buffer and read from one. A formatter holds no state: the resolver is the
// one in use, for formatters that look up those of their elements.
class IMessagePackFormatter {
public:
    IMessagePackFormatter() = default;
    IMessagePackFormatter(const IMessagePackFormatter&) = delete;
    IMessagePackFormatter& operator=(const IMessagePackFormatter&) = delete;
    virtual ~IMessagePackFormatter() = default;
    // The type it formats.
    [[nodiscard]] virtual const std::type_info& Type() const noexcept = 0;
};

template <class T>
class MessagePackFormatter : public IMessagePackFormatter {
public:
    [[nodiscard]] const std::type_info& Type() const noexcept final { return typeid(T); }
    // Writes `value` at `offset`, growing `bytes` as needed (a gap before
    // `offset` is zero-filled); returns the number of bytes written.
    virtual std::size_t Serialize(std::vector<std::uint8_t>& bytes, std::size_t offset, const T& value,
                                  const IFormatterResolver& resolver) const = 0;
    // Reads the value at `offset` and sets `readSize` to the bytes it takes.
    // Throws Persistence::MessagePackSerializationException on malformed,
    // truncated or over-limit input and msgpack::type_error when the value
    // is not a T; `readSize` is then unchanged.
    [[nodiscard]] virtual T Deserialize(std::span<const std::uint8_t> bytes, std::size_t offset,
                                        const IFormatterResolver& resolver, std::size_t& readSize) const = 0;
};

// The formatter of a type the device persistence stores: its
// PersistenceCodec, read within the persistence's caps.
template <class T>
class CodecFormatter : public MessagePackFormatter<T> {
public:
    std::size_t Serialize(std::vector<std::uint8_t>& bytes, std::size_t offset, const T& value,
                          const IFormatterResolver&) const override {
        const Persistence::ValueBytes encoded = Persistence::SerializeValue<T>(value);
        if (bytes.size() < offset + encoded.size()) bytes.resize(offset + encoded.size());
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return encoded.size();
    }
    [[nodiscard]] T Deserialize(std::span<const std::uint8_t> bytes, std::size_t offset, const IFormatterResolver&,
                                std::size_t& readSize) const override {
        if (offset > bytes.size()) {
            throw Persistence::MessagePackSerializationException("Failed to deserialize MessagePack data: offset "
                                                                 "past the end");
        }
        std::size_t size = 0;
        msgpack::object_handle handle = Persistence::UnpackStored(bytes.subspan(offset), size);
        T value = Persistence::PersistenceCodec<T>::Unpack(handle.get());
        readSize = size;
        return value;
    }
};

}  // namespace Orvex::Social
