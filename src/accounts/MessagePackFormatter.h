#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

namespace Orvex::Social {

class IMessagePackFormatter;

// Finds the formatter of a type: a new one per request, or none.
class IFormatterResolver {
public:
    virtual ~IFormatterResolver() = default;
    [[nodiscard]] virtual std::unique_ptr<IMessagePackFormatter> GetFormatter(
        const std::type_info& type) const = 0;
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
    // Throws Persistence::MessagePackSerializationException when the bytes
    // there are not a T; `readSize` is then unchanged.
    [[nodiscard]] virtual T Deserialize(std::span<const std::uint8_t> bytes, std::size_t offset,
                                        const IFormatterResolver& resolver, std::size_t& readSize) const = 0;
};

// The face of a buffer formatter (CodecFormatter and its kin: ValueType,
// Serialize(bytes, offset, value), Deserialize(bytes, offset, readSize)) that
// resolvers hand out. Those formatters need no resolver; it is ignored.
template <class Formatter>
class ResolvedFormatter final : public MessagePackFormatter<typename Formatter::ValueType> {
public:
    using T = typename Formatter::ValueType;

    std::size_t Serialize(std::vector<std::uint8_t>& bytes, std::size_t offset, const T& value,
                          const IFormatterResolver&) const override {
        return formatter_.Serialize(bytes, offset, value);
    }
    [[nodiscard]] T Deserialize(std::span<const std::uint8_t> bytes, std::size_t offset,
                                const IFormatterResolver&, std::size_t& readSize) const override {
        return formatter_.Deserialize(bytes, offset, readSize);
    }
    [[nodiscard]] const Formatter& Inner() const noexcept { return formatter_; }

private:
    Formatter formatter_;
};

}  // namespace Orvex::Social
