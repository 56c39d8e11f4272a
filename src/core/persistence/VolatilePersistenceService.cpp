#include "core/persistence/VolatilePersistenceService.h"

#include "platform/util/Exceptions.h"

namespace Orvex::Persistence {

namespace {
constexpr const char* InvalidOperationDefaultMessage =
    "Operation is not valid due to the current state of the object.";
}  // namespace

void VolatilePersistenceService::StartBulkSave() {
    throw Platform::InvalidOperationException(InvalidOperationDefaultMessage);
}

void VolatilePersistenceService::StopBulkSave() {
    throw Platform::InvalidOperationException(InvalidOperationDefaultMessage);
}

PersistedReadStatus VolatilePersistenceService::GetValue(const std::string& key, const std::string& domain,
                                                         PersistenceScope scope, const std::string& userId,
                                                         IValueReader& reader) {
    const std::string scopeName = GetScopeName(scope, userId);
    const std::string sanitized = GetSanitizedDomain(domain);
    std::shared_ptr<const PersistedValue> value;
    {
        std::lock_guard lock(mutex_);
        auto scopeIt = scopesDomainsKeys_.find(scopeName);
        if (scopeIt == scopesDomainsKeys_.end()) return PersistedReadStatus::Missing;
        auto domainIt = scopeIt->second.find(sanitized);
        if (domainIt == scopeIt->second.end()) return PersistedReadStatus::Missing;
        auto keyIt = domainIt->second.find(key);
        if (keyIt == domainIt->second.end() || keyIt->second == nullptr) return PersistedReadStatus::Missing;
        value = keyIt->second;
    }
    return reader.ReadObject(*value) ? PersistedReadStatus::Found : PersistedReadStatus::Undecodable;
}

void VolatilePersistenceService::SetValue(const std::string& key, std::shared_ptr<const PersistedValue> value,
                                          const std::string& domain, PersistenceScope scope,
                                          const std::string& userId) {
    const std::string scopeName = GetScopeName(scope, userId);
    const std::string sanitized = GetSanitizedDomain(domain);
    std::lock_guard lock(mutex_);
    scopesDomainsKeys_[scopeName][sanitized][key] = std::move(value);
}

void VolatilePersistenceService::Delete(const std::string& key, const std::string& domain,
                                        PersistenceScope scope, const std::string& userId) {
    const std::string scopeName = GetScopeName(scope, userId);
    const std::string sanitized = GetSanitizedDomain(domain);
    std::lock_guard lock(mutex_);
    auto scopeIt = scopesDomainsKeys_.find(scopeName);
    if (scopeIt == scopesDomainsKeys_.end()) return;
    auto domainIt = scopeIt->second.find(sanitized);
    if (domainIt != scopeIt->second.end()) domainIt->second.erase(key);
}

void VolatilePersistenceService::DeleteDomain(const std::string& domain, PersistenceScope scope,
                                              const std::string& userId) {
    const std::string scopeName = GetScopeName(scope, userId);
    const std::string sanitized = GetSanitizedDomain(domain);
    std::lock_guard lock(mutex_);
    auto scopeIt = scopesDomainsKeys_.find(scopeName);
    if (scopeIt != scopesDomainsKeys_.end()) scopeIt->second.erase(sanitized);
}

std::vector<std::string> VolatilePersistenceService::GetDomains(PersistenceScope scope,
                                                                const std::string& userId) {
    const std::string scopeName = GetScopeName(scope, userId);
    std::lock_guard lock(mutex_);
    std::vector<std::string> domains;
    auto scopeIt = scopesDomainsKeys_.find(scopeName);
    if (scopeIt == scopesDomainsKeys_.end()) return domains;
    for (const auto& entry : scopeIt->second) domains.push_back(entry.first);
    return domains;
}

std::vector<std::string> VolatilePersistenceService::GetDomainKeys(const std::string& domain,
                                                                   PersistenceScope scope,
                                                                   const std::string& userId) {
    const std::string scopeName = GetScopeName(scope, userId);
    const std::string sanitized = GetSanitizedDomain(domain);
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    auto scopeIt = scopesDomainsKeys_.find(scopeName);
    if (scopeIt == scopesDomainsKeys_.end()) return keys;
    auto domainIt = scopeIt->second.find(sanitized);
    if (domainIt == scopeIt->second.end()) return keys;
    for (const auto& entry : domainIt->second) keys.push_back(entry.first);
    return keys;
}

std::vector<std::string> VolatilePersistenceService::GetPersistedUserIds() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    for (const auto& entry : scopesDomainsKeys_) {
        std::optional<std::string> id = GetUserIdFromScopeName(entry.first);
        if (id && !id->empty()) ids.push_back(std::move(*id));
    }
    return ids;
}

}  // namespace Orvex::Persistence
