#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// The failure kinds the framework raises. Each carries the fixed message of
// the call that raised it; callers catch by kind and tests compare the text.

class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A start-up precondition that does not hold (a settings object missing, an
// endpoint not set): the installation stops with the check's message.
class AssertionException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class NotSupportedException : public std::logic_error {
public:
    NotSupportedException() : std::logic_error("Specified method is not supported.") {}
    using std::logic_error::logic_error;
};

class NullReferenceException : public std::logic_error {
public:
    NullReferenceException() : std::logic_error("Object reference not set to an instance of an object.") {}
    using std::logic_error::logic_error;
};

class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& parameterName)
        : ArgumentException("Value cannot be null. (Parameter '" + parameterName + "')") {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

// Raised by code that gives up because its cancellation token was cancelled.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    using std::runtime_error::runtime_error;
};

// Raised when awaiting or reading a task that ended cancelled.
class TaskCanceledException : public OperationCanceledException {
public:
    TaskCanceledException() : OperationCanceledException("A task was canceled.") {}
    using OperationCanceledException::OperationCanceledException;
};

class TimeoutException : public std::runtime_error {
public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
    using std::runtime_error::runtime_error;
};

// A text that does not have the format its reader expects.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Platform
