#pragma once

#include <memory>
#include <string>

#include "core/persistence/PersistenceValue.h"

namespace Orvex::Persistence {

// The persistence operations. A value lives under a key in a domain (a named
// group of keys stored together; empty means the unnamed domain) and a scope.
// In user scope the user id is the one given, else the signed-in user's, else
// none ("_"). Ids given or found must be 1 to 128 characters of A-Z, a-z,
// 0-9, '_' and '-'; any other id is an ArgumentException before anything is
// read, written or deleted.
//
// Get and Set are typed fronts over the untyped GetValue and SetValue, which
// each implementation stores in its own way (encoded bytes, or the value
// objects themselves). Callable from any thread.
class IPersistenceService {
public:
    virtual ~IPersistenceService() = default;

    // The stored value, or `defaultValue` when nothing is stored or what is
    // stored does not read as T.
    template <class T>
    [[nodiscard]] T Get(const std::string& key, const std::string& domain = "",
                        PersistenceScope scope = PersistenceScope::Device, const std::string& userId = "",
                        T defaultValue = T{}) {
        PersistedRead<T> read = TryGet<T>(key, domain, scope, userId);
        if (read.status == PersistedReadStatus::Found) return std::move(*read.value);
        return defaultValue;
    }

    // As Get, telling a value that is missing from one that does not decode.
    template <class T>
    [[nodiscard]] PersistedRead<T> TryGet(const std::string& key, const std::string& domain = "",
                                          PersistenceScope scope = PersistenceScope::Device,
                                          const std::string& userId = "") {
        TypedValueReader<T> reader;
        PersistedRead<T> read;
        read.status = GetValue(key, domain, scope, userId, reader);
        if (read.status == PersistedReadStatus::Found) read.value = std::move(reader.result);
        return read;
    }

    // Stores the value; an absent value (empty optional, null record) deletes the key.
    template <class T>
    void Set(const std::string& key, const T& value, const std::string& domain = "",
             PersistenceScope scope = PersistenceScope::Device, const std::string& userId = "") {
        using V = StoredType<T>;
        bool absent = false;
        if constexpr (std::is_same_v<V, std::decay_t<T>>) {
            absent = PersistenceCodec<V>::IsAbsent(value);
        } else if constexpr (std::is_pointer_v<T>) {
            absent = value == nullptr;  // a null text pointer
        }
        if (absent) {
            Delete(key, domain, scope, userId);
            return;
        }
        SetValue(key, std::make_shared<const TypedPersistedValue<V>>(V(value)), domain, scope, userId);
    }

    // While a bulk save is on, nothing is written; stopping writes everything
    // that changed meanwhile. Callers pair them, stopping also when their work fails.
    virtual void StartBulkSave() = 0;
    virtual void StopBulkSave() = 0;
    virtual void Delete(const std::string& key, const std::string& domain = "",
                        PersistenceScope scope = PersistenceScope::Device,
                        const std::string& userId = "") = 0;
    // Removes a whole domain without reading it.
    virtual void DeleteDomain(const std::string& domain = "",
                              PersistenceScope scope = PersistenceScope::Device,
                              const std::string& userId = "") = 0;

    // Finds the key and hands what is stored to `reader`: Missing when there
    // is no value (or an empty one), Found when the reader took it,
    // Undecodable when it could not.
    virtual PersistedReadStatus GetValue(const std::string& key, const std::string& domain,
                                         PersistenceScope scope, const std::string& userId,
                                         IValueReader& reader) = 0;
    // Stores a present value.
    virtual void SetValue(const std::string& key, std::shared_ptr<const PersistedValue> value,
                          const std::string& domain, PersistenceScope scope, const std::string& userId) = 0;
    // Writes what is pending for the domain before returning, for a value
    // that must outlive the process being killed right after it is set (the
    // sign-in). A store that keeps nothing on disk has nothing to do.
    virtual void SyncDomainNow(const std::string& /*domain*/, PersistenceScope /*scope*/,
                               const std::string& /*userId*/) {}
    // Whether the domain's file was found damaged and set aside (the domain
    // then reads as having no data): its owner may tell a lost record from
    // one that was never stored.
    [[nodiscard]] virtual bool WasSetAside(const std::string& /*domain*/, PersistenceScope /*scope*/,
                                           const std::string& /*userId*/) {
        return false;
    }
};

}  // namespace Orvex::Persistence
