#include "net/backend/ServicesPropertyManager.h"

#include <string>

#include "platform/util/Exceptions.h"

namespace Orvex::Net {

void ServicesPropertyManager::SetupAuthorization(
    const google::protobuf::RepeatedPtrField<vorlink::user_proto::SignedUserProperties>& list) {
    for (const auto& properties : list) UpdateUserProperties(properties);
}

void ServicesPropertyManager::UpdateUserProperties(
    const vorlink::user_proto::SignedUserProperties& properties) {
    const std::string& service = properties.service();
    std::lock_guard lock(mutex_);
    if (service == DuvessaTypeId) {
        duvessa_ = properties;
    } else if (service == GameplayTypeId) {
        gameplay_ = properties;
    } else {
        throw Platform::ArgumentOutOfRangeException("Signed user properties for an unknown service: '" +
                                                    service + "'. (Parameter 'properties')");
    }
}

void ServicesPropertyManager::ClearSignedProperties() {
    std::lock_guard lock(mutex_);
    duvessa_.reset();
    gameplay_.reset();
}

std::optional<vorlink::user_proto::SignedUserProperties>
ServicesPropertyManager::DuvessaSignedUserProperties() const {
    std::lock_guard lock(mutex_);
    return duvessa_;
}

std::optional<vorlink::user_proto::SignedUserProperties>
ServicesPropertyManager::GameplaySignedUserProperties() const {
    std::lock_guard lock(mutex_);
    return gameplay_;
}

bool ServicesPropertyManager::ReceivedSignedUserProperties() const {
    std::lock_guard lock(mutex_);
    return duvessa_.has_value();
}

}  // namespace Orvex::Net
