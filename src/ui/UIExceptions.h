#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Orvex::UI {

// The errors of the window manager. Each carries the fixed message of the
// call that raised it.

// An operation needs an initialised manager.
class NotInitializedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A window type is not registered in the manager's setup.
class NotRegisteredException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loading a window instance failed at once. `InnerException` is the load's own
// failure (null when it was cancelled).
class TaskCanceledOrFaultedException : public std::runtime_error {
public:
    explicit TaskCanceledOrFaultedException(const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), inner_(std::move(inner)) {}
    [[nodiscard]] const std::exception_ptr& InnerException() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

// A failure of a window request with the failure that caused it (a set-up
// callback's error or its time-out).
class UIManagerException : public std::runtime_error {
public:
    UIManagerException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner_(std::move(inner)) {}
    [[nodiscard]] const std::exception_ptr& InnerException() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

// A lookup by a key that the map does not hold (a layer or group value that
// is not a member of its enumeration).
class KeyNotFoundException : public std::out_of_range {
public:
    explicit KeyNotFoundException(const std::string& key)
        : std::out_of_range("The given key '" + key + "' was not present in the dictionary.") {}
};

// An index past the end of a result array.
class IndexOutOfRangeException : public std::out_of_range {
public:
    IndexOutOfRangeException() : std::out_of_range("Index was outside the bounds of the array.") {}
};

// A window handed on as a class it is not.
class InvalidCastException : public std::runtime_error {
public:
    InvalidCastException(const std::string& from, const std::string& to)
        : std::runtime_error("Unable to cast object of type '" + from + "' to type '" + to + "'.") {}
};

}  // namespace Orvex::UI
