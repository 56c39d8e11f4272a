/*
 * Builds the names under which persisted data is filed: a domain, a slash and a scope, where a
 * user scope carries a user id. The id is the caller's or comes from two accessors kept in a
 * process-wide registry under a mutex. Each service copies the accessors when it is constructed,
 * so they must be registered before the service is created.
 */
#include "core/persistence/AbstractPersistenceService.h"

#include <mutex>

#include "core/persistence/PersistenceService.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Persistence {

namespace {

struct UserAccessorRegistry {
    std::mutex mutex;
    UserDataAccessor userData;
    UserIdAccessor userId;
};

UserAccessorRegistry& Registry() {
    // Built on the first call, so accessors can be registered even while other static objects are
    // still being initialized.
    static UserAccessorRegistry registry;
    return registry;
}

}  // namespace

AbstractPersistenceService::AbstractPersistenceService() {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    userDataPropertyOfUserService = registry.userData;
    userIdPropertyOfUserData = registry.userId;
}

AbstractPersistenceService::~AbstractPersistenceService() = default;

void AbstractPersistenceService::RegisterUserAccessors(UserDataAccessor userData, UserIdAccessor userId) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.userData = std::move(userData);
    registry.userId = std::move(userId);
}

std::string AbstractPersistenceService::GetScopeName(PersistenceScope scope,
                                                     const std::string& userId) const {
    if (scope == PersistenceScope::Device) return DeviceScope;
    return GetUserScopeName(userId);
}

std::string AbstractPersistenceService::GetUserScopeName(const std::string& userId) const {
    std::string id = userId;
    if (id.empty() && userDataPropertyOfUserService && userIdPropertyOfUserData) {
        std::shared_ptr<const void> record = userDataPropertyOfUserService();
        // The shared pointer keeps the record alive while the accessor reads the id through the
        // raw pointer.
        if (record != nullptr) id = userIdPropertyOfUserData(record.get()).value_or("");
    }
    if (id.empty()) id = "_";
    // Checks given and looked-up ids alike. The "_" fallback passes, and a slash or a dot is
    // refused, so an id cannot add a path level.
    if (!IsValidUserId(id)) throw Platform::ArgumentException(InvalidUserIdMessage);
    return UserScopePrefix + id;
}

std::optional<std::string> AbstractPersistenceService::GetUserIdFromScopeName(const std::string& scopeName) {
    // Undoes GetUserScopeName by dropping the one-character prefix: "u_" gives "_", while "d"
    // gives nothing.
    if (scopeName.starts_with(UserScopePrefix)) return scopeName.substr(1);
    return std::nullopt;
}

std::string AbstractPersistenceService::GetSanitizedDomain(const std::string& domain) {
    return domain.empty() ? "_" : domain;
}

std::string AbstractPersistenceService::GetDomainPath(const std::string& domain, PersistenceScope scope,
                                                      const std::string& userId) const {
    return GetSanitizedDomain(domain) + "/" + GetScopeName(scope, userId);
}

bool AbstractPersistenceService::IsValidUserId(std::string_view userId) noexcept {
    if (userId.empty() || userId.size() > MaxUserIdLength) return false;
    for (char c : userId) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

void AbstractPersistenceService::SetSelfAsImplementation() { PersistenceService::SetImplementation(this); }

}  // namespace Orvex::Persistence
