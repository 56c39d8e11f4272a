#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace google::protobuf {
class Message;
}

namespace Orvex::Net {

// Any object a channel carries: a Protocol Buffers message, a relay message,
// a plain value such as bool. Shared and read-only once made, so the sender,
// the channel's events and every listener may hold the same one on any
// thread. An empty Object is "absent" (a read that delivered nothing).
//
// Type() is the object's run-time type, the most derived class for a
// polymorphic one: a generated message made as shared_ptr<Message> still
// reports its own class, which is what listeners register for.
class Object {
public:
    Object() = default;

    template <class T>
    explicit Object(std::shared_ptr<T> value) {
        if (!value) return;
        if constexpr (std::is_polymorphic_v<T>) {
            type_ = &typeid(*value);
            // The most derived object's address, so Get<Dynamic>() is a plain cast.
            pointer_ = dynamic_cast<const void*>(value.get());
        } else {
            type_ = &typeid(T);
            pointer_ = value.get();
        }
        if constexpr (std::is_base_of_v<google::protobuf::Message, T>) {
            message_ = static_cast<const google::protobuf::Message*>(value.get());
        }
        owner_ = std::move(value);
    }

    // An Object owning a copy (or the moved value) of `value`.
    template <class T>
    [[nodiscard]] static Object Make(T&& value) {
        return Object(std::make_shared<std::remove_cvref_t<T>>(std::forward<T>(value)));
    }

    [[nodiscard]] bool HasValue() const noexcept { return type_ != nullptr; }
    explicit operator bool() const noexcept { return HasValue(); }

    // The run-time type; typeid(void) when absent.
    [[nodiscard]] std::type_index Type() const noexcept {
        return type_ ? std::type_index(*type_) : typeid(void);
    }

    // The value as a T when its run-time type is exactly T, or, for a
    // Protocol Buffers message, when T is Message or a class between Message
    // and the run-time type. Null otherwise and when absent.
    template <class T>
    [[nodiscard]] const T* Get() const noexcept {
        if (!type_) return nullptr;
        if (*type_ == typeid(T)) return static_cast<const T*>(pointer_);
        if constexpr (std::is_base_of_v<google::protobuf::Message, T>) {
            if (message_) return dynamic_cast<const T*>(message_);
        }
        return nullptr;
    }

    // As Get, sharing ownership with this Object.
    template <class T>
    [[nodiscard]] std::shared_ptr<const T> Share() const noexcept {
        const T* value = Get<T>();
        return value ? std::shared_ptr<const T>(owner_, value) : nullptr;
    }

    // The value as a Protocol Buffers message, or null when it is none.
    [[nodiscard]] const google::protobuf::Message* AsMessage() const noexcept { return message_; }

    // True when both hold the same object (not an equal one).
    [[nodiscard]] bool SameAs(const Object& other) const noexcept { return pointer_ == other.pointer_; }

private:
    std::shared_ptr<const void> owner_;
    const void* pointer_ = nullptr;
    const std::type_info* type_ = nullptr;
    const google::protobuf::Message* message_ = nullptr;
};

}  // namespace Orvex::Net
