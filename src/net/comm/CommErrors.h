#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>

#include "net/comm/CommTypes.h"
#include "net/transport/Object.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Net {

// The protocol layer could not wrap an outgoing message into its service's
// envelope. "Failed to wrap message of type {full type name}", or "Cannot
// wrap a null message" for an absent one.
class FailedToWrapException : public std::runtime_error {
public:
    explicit FailedToWrapException(const Object& message);
};

// The base of the failures that end the wait for a message.
class ExpectingMessageException : public std::runtime_error {
public:
    ExpectingMessageException();

protected:
    explicit ExpectingMessageException(const std::string& text) : std::runtime_error(text) {}
};

// An awaited listener ended before its message came; Reason tells why.
class MessageListeningCancelledException : public ExpectingMessageException {
public:
    explicit MessageListeningCancelledException(ForcedCancelReason reason);
    [[nodiscard]] ForcedCancelReason Reason() const noexcept { return reason_; }

private:
    ForcedCancelReason reason_;
};

// An operation a connection does not implement (GetMessageId of a
// connection that does not override it).
class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
};

// A delivered object was converted to a type it is not of.
class InvalidCastException : public std::logic_error {
public:
    InvalidCastException(std::type_index from, std::type_index to);
};

namespace Internal {

// The readable full name of a run-time type.
[[nodiscard]] std::string TypeNameOf(std::type_index type);

// The duplicate-key error of a map, naming the key.
[[nodiscard]] Platform::ArgumentException DuplicateKeyError(const std::string& keyText);
// The duplicate-key error of a listener's callback map.
[[nodiscard]] Platform::ArgumentException DuplicateTypeError(std::type_index type);

// The delivered object as a T; InvalidCastException when it is not one.
template <class T>
[[nodiscard]] const T& ConvertMessage(const Object& message) {
    if (const T* value = message.Get<T>()) return *value;
    throw InvalidCastException(message.Type(), typeid(T));
}

}  // namespace Internal
}  // namespace Orvex::Net
