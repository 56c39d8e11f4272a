#pragma once

#include <string>

#include "core/persistence/IPersistenceService.h"

namespace Orvex::Persistence {

// The static facade every subsystem stores its values through. Its
// implementation is replaceable; by default a LocalPersistenceService made on
// first use (it lives as long as the process). Whoever installs another
// keeps it alive until it is replaced. DeleteDomain is reached through the
// interface (Implementation()).
class PersistenceService {
public:
    [[nodiscard]] static IPersistenceService* Implementation();
    // Null restores the default.
    static void SetImplementation(IPersistenceService* implementation);

    template <class T>
    [[nodiscard]] static T Get(const std::string& key, const std::string& domain = "",
                               PersistenceScope scope = PersistenceScope::Device,
                               const std::string& userId = "", T defaultValue = T{}) {
        return Implementation()->Get<T>(key, domain, scope, userId, std::move(defaultValue));
    }
    template <class T>
    [[nodiscard]] static PersistedRead<T> TryGet(const std::string& key, const std::string& domain = "",
                                                 PersistenceScope scope = PersistenceScope::Device,
                                                 const std::string& userId = "") {
        return Implementation()->TryGet<T>(key, domain, scope, userId);
    }
    template <class T>
    static void Set(const std::string& key, const T& value, const std::string& domain = "",
                    PersistenceScope scope = PersistenceScope::Device, const std::string& userId = "") {
        Implementation()->Set(key, value, domain, scope, userId);
    }
    static void StartBulkSave() { Implementation()->StartBulkSave(); }
    static void StopBulkSave() { Implementation()->StopBulkSave(); }
    static void Delete(const std::string& key, const std::string& domain = "",
                       PersistenceScope scope = PersistenceScope::Device, const std::string& userId = "") {
        Implementation()->Delete(key, domain, scope, userId);
    }
};

}  // namespace Orvex::Persistence
