#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/persistence/AbstractPersistenceService.h"

namespace Orvex::Persistence {

// Keeps every value in memory only, as the object that was set (not
// encoded): for tools and tests that must not touch the disk. A value read as
// another primitive type is converted when it fits; any other type mismatch
// reads as the default. Thread-safe.
class VolatilePersistenceService final : public AbstractPersistenceService {
public:
    VolatilePersistenceService() = default;

    // Bulk saves mean nothing here: both throw InvalidOperationException.
    void StartBulkSave() override;
    void StopBulkSave() override;
    void Delete(const std::string& key, const std::string& domain = "",
                PersistenceScope scope = PersistenceScope::Device, const std::string& userId = "") override;
    void DeleteDomain(const std::string& domain = "", PersistenceScope scope = PersistenceScope::Device,
                      const std::string& userId = "") override;
    PersistedReadStatus GetValue(const std::string& key, const std::string& domain, PersistenceScope scope,
                                 const std::string& userId, IValueReader& reader) override;
    void SetValue(const std::string& key, std::shared_ptr<const PersistedValue> value,
                  const std::string& domain, PersistenceScope scope, const std::string& userId) override;

    [[nodiscard]] int DataVersion() override { return dataVersion_.load(); }
    void SetDataVersion(int version) override { dataVersion_.store(version); }
    [[nodiscard]] std::vector<std::string> GetDomains(PersistenceScope scope,
                                                      const std::string& userId = "") override;
    [[nodiscard]] std::vector<std::string> GetDomainKeys(const std::string& domain, PersistenceScope scope,
                                                         const std::string& userId = "") override;
    [[nodiscard]] std::vector<std::string> GetPersistedUserIds() override;

private:
    using Keys = std::map<std::string, std::shared_ptr<const PersistedValue>>;
    using Domains = std::map<std::string, Keys>;

    mutable std::mutex mutex_;
    // Scope name -> sanitized domain -> key -> value.
    std::map<std::string, Domains> scopesDomainsKeys_;
    std::atomic<int> dataVersion_{-1};
};

}  // namespace Orvex::Persistence
