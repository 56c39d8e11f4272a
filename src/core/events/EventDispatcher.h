#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/events/BaseEventDispatcher.h"

namespace Orvex::Core {

// The payload of a MultipleParametersEventDispatcher: an argument array; an
// empty std::any stands for a null argument.
using ObjectArray = std::vector<std::any>;

// The shared one-element array holding null that a publish without arguments sends.
[[nodiscard]] const ObjectArray& ArrayWithNull();

// Event buses keyed by a value the dispatcher's owner chooses:
// - EventDispatcher<Key, Arg> and EventDispatcher<Key, Arg1, Arg2, Arg3>
//   call callback(key, arguments...) (any number of arguments works);
// - EventDispatcher<> is the application's text-keyed bus with argument
//   arrays, whose process-wide instance is EventDispatcher<>::GlobalInstance().
// Subscription rules, threads and failures: see BaseEventDispatcher.
template <class... T>
class EventDispatcher;

template <class Key, class... Args>
class EventDispatcher<Key, Args...>
    : public BaseEventDispatcher<Key, std::function<void(const Key&, Args...)>> {
public:
    void Publish(const Key& event, Args... args) {
        this->PublishImpl(event, [&](const std::function<void(const Key&, Args...)>& callback) {
            callback(event, args...);
        });
    }
};

// A bus keyed by a value whose payload is an argument array. Every callback of
// one publish receives the same array.
template <class Key>
class MultipleParametersEventDispatcher
    : public BaseEventDispatcher<Key, std::function<void(const Key&, const ObjectArray&)>> {
public:
    using Callback = std::function<void(const Key&, const ObjectArray&)>;

    // Without an argument array every callback receives ArrayWithNull().
    void Publish(const Key& event) { Publish(event, ArrayWithNull()); }

    void Publish(const Key& event, const ObjectArray& args) {
        this->PublishImpl(event, [&](const Callback& callback) { callback(event, args); });
    }
};

template <>
class EventDispatcher<> : public MultipleParametersEventDispatcher<std::string> {
public:
    // The process-wide text-keyed bus ("currency_updater", "analytics_event").
    // Created on first use and never destroyed.
    [[nodiscard]] static EventDispatcher<>& GlobalInstance();
};

}  // namespace Orvex::Core
