/*
 * Builds the texts of the connection layer's exceptions. Those that mention a run-time type get
 * its name from one demangling helper, so a type reads the same in each message.
 */
#include "net/comm/CommErrors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvex::Net {

namespace {

std::string NameOf(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer has to release it with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // A name that does not demangle is given in its raw form, so the error text still identifies
    // the type.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string WrapFailureText(const Object& message) {
    // Tested first, since an empty Object has no type to name.
    if (!message) return "Cannot wrap a null message";
    return "Failed to wrap message of type " + NameOf(message.Type());
}

}  // namespace

FailedToWrapException::FailedToWrapException(const Object& message)
    : std::runtime_error(WrapFailureText(message)) {}

ExpectingMessageException::ExpectingMessageException()
    : std::runtime_error("Exception of type 'ExpectingMessageException' was thrown.") {}

MessageListeningCancelledException::MessageListeningCancelledException(ForcedCancelReason reason)
    : ExpectingMessageException("Exception of type 'MessageListeningCancelledException' was thrown."),
      reason_(reason) {}

InvalidCastException::InvalidCastException(std::type_index from, std::type_index to)
    : std::logic_error("Unable to cast object of type '" + NameOf(from) + "' to type '" + NameOf(to) + "'.") {
}

namespace Internal {

std::string TypeNameOf(std::type_index type) { return NameOf(type); }

Platform::ArgumentException DuplicateKeyError(const std::string& keyText) {
    return Platform::ArgumentException("An item with the same key has already been added. Key: " + keyText);
}

// The type's readable name stands as the key: for int the text ends in "Key: int".
Platform::ArgumentException DuplicateTypeError(std::type_index type) {
    return DuplicateKeyError(NameOf(type));
}

}  // namespace Internal
}  // namespace Orvex::Net
