#pragma once

#include <cstddef>
#include <cstdint>
#include <msgpack.hpp>
#include <span>

#include "core/persistence/PersistenceExceptions.h"
#include "core/persistence/PersistenceValue.h"

namespace Orvex::Social {

// Decodes the one MessagePack value that starts at `offset`, within the
// persistence's MessagePackLimits, and sets `readSize` to the bytes it spans.
// Throws MessagePackSerializationException on bytes that are truncated,
// malformed or over a limit, or when `offset` is past the end.
[[nodiscard]] msgpack::object_handle UnpackAt(std::span<const std::uint8_t> bytes, std::size_t offset,
                                              std::size_t& readSize);

// A formatter over the persistence codec of T: the same bytes the device
// persistence stores, written into or read from a buffer at an offset. No
// state; any thread.
template <class T>
class CodecFormatter {
public:
    using ValueType = T;

    // Writes `value` at `offset` (the buffer grows as needed; bytes between
    // its old end and `offset` are zero) and returns the number of bytes written.
    std::size_t Serialize(Persistence::ValueBytes& bytes, std::size_t offset, const T& value) const {
        const Persistence::ValueBytes encoded = Persistence::SerializeValue<T>(value);
        if (bytes.size() < offset + encoded.size()) bytes.resize(offset + encoded.size());
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return encoded.size();
    }

    // The value at `offset`; `readSize` is set to the bytes it spans. Throws
    // MessagePackSerializationException when the bytes there are not a T.
    [[nodiscard]] T Deserialize(std::span<const std::uint8_t> bytes, std::size_t offset,
                                std::size_t& readSize) const {
        std::size_t size = 0;
        msgpack::object_handle handle = UnpackAt(bytes, offset, size);
        try {
            T value = Persistence::PersistenceCodec<T>::Unpack(handle.get());
            readSize = size;
            return value;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            throw Persistence::MessagePackSerializationException(
                std::string("Failed to deserialize MessagePack data: ") + error.what());
        }
    }
};

}  // namespace Orvex::Social
