#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

class Type;

// A configuration table could not be loaded: its file is missing or
// malformed, a value did not convert, or loading failed in another way.
// `Reason` says why; the message is
// `The configuration table "<TableName>" failed to load: "<Reason>"`.
class TableLoadingException : public std::runtime_error {
public:
    TableLoadingException(std::string tableName, std::string reason);

    [[nodiscard]] const std::string& TableName() const noexcept { return tableName_; }
    [[nodiscard]] const std::string& Reason() const noexcept { return reason_; }

private:
    std::string tableName_;
    std::string reason_;
};

// A synchronous table read found the table being loaded by another operation
// (a preload, an asynchronous read or another synchronous read).
class ConfigurationAccessDuringConfigurationLoadException : public Platform::InvalidOperationException {
public:
    explicit ConfigurationAccessDuringConfigurationLoadException(const Type& tableType);
};

// A value is not of the kind a conversion or a field needs.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number lies outside the range of the type it must become.
class OverflowException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text is not a number or boolean of the type it must become.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A table lookup by a key that no row has.
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A lock mode taken in a way that could only deadlock (write or upgradeable
// read while holding read mode only).
class LockRecursionException : public Platform::InvalidOperationException {
public:
    using Platform::InvalidOperationException::InvalidOperationException;
};

// A lock mode released by a thread that does not hold it.
class SynchronizationLockException : public Platform::InvalidOperationException {
public:
    using Platform::InvalidOperationException::InvalidOperationException;
};

// The full text of a failure as load errors report it: the failure's type
// name without namespaces, ": " and its message ("OverflowException: ...").
[[nodiscard]] std::string FailureText(const std::exception& failure);
[[nodiscard]] std::string FailureText(const std::exception_ptr& failure);

}  // namespace Orvex::Configuration
