#include "core/util/SerializableType.h"

#include <typeindex>

#include "platform/util/Exceptions.h"
#include "platform/util/TypeName.h"

namespace Orvex::Core {

const RegisteredType* SerializableType::Registered(const std::type_info& type) {
    const RegisteredType* registered = ReflectionHelper::FindRegisteredType(type);
    if (registered == nullptr) {
        throw Platform::ArgumentException("The type " + Platform::DemangledName(type) +
                                          " is not registered with ReflectionHelper.");
    }
    return registered;
}

void SerializableType::OnBeforeSerialize() { dataStr = type_ != nullptr ? type_->fullName : std::string(); }

void SerializableType::OnAfterDeserialize() {
    type_ = dataStr.empty() ? nullptr : ReflectionHelper::FindType(dataStr);
}

bool SerializableType::Equals(const SerializableType* other) const {
    if (other == nullptr) return false;
    if (other->type_ == nullptr) throw Platform::NullReferenceException();
    return type_ != nullptr && type_->type == other->type_->type;
}

std::size_t SerializableType::GetHashCode() const {
    if (type_ == nullptr) throw Platform::NullReferenceException();
    return std::hash<std::type_index>{}(type_->type);
}

}  // namespace Orvex::Core
