/*
 * Stores, loads and deletes promotion record bytes through the persistence service, in its user
 * scope. The general calls take a key and a domain; the PromoSystem variants pass a fixed domain
 * to them, so both follow the same path. No state is kept between calls, and each one asks the
 * hook for the user id again.
 */
#include "promo/engine/storage/StorageUtils.h"

#include "core/persistence/PersistenceService.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/storage/PromoXml.h"

namespace Orvex::PromoSystem {

namespace {
using Persistence::PersistenceScope;
using Persistence::PersistenceService;
using Persistence::ValueBytes;
}  // namespace

std::string StorageUtils::UserId() {
    const PersistenceDelegate* hook = PromoManager::PersistenceDelegate();
    if (hook == nullptr) return {};
    return hook->UserId().value_or(std::string{});
}

void StorageUtils::SaveToDisk(std::span<const std::uint8_t> record, const std::string& key,
                              const std::string& domain) {
    PersistenceService::Set(key, ValueBytes(record.begin(), record.end()), domain, PersistenceScope::User,
                            UserId());
}

std::optional<std::vector<std::uint8_t>> StorageUtils::LoadFromDisk(const std::string& key,
                                                                    const std::string& domain) {
    // The user id is read at this moment, so a record saved under one id is not looked up here
    // once the hook returns another.
    auto read = PersistenceService::TryGet<ValueBytes>(key, domain, PersistenceScope::User, UserId());
    switch (read.status) {
        case Persistence::PersistedReadStatus::Missing:
            return std::nullopt;
        case Persistence::PersistedReadStatus::Undecodable:
            throw PromoRecordException("promotion record: " + domain + "/" + key + " is not a record");
        case Persistence::PersistedReadStatus::Found:
            break;
    }
    // The other two statuses have left the function by now, so the value can be dereferenced. Zero
    // bytes count as no record, so callers never parse an empty buffer.
    if (read.value->empty()) return std::nullopt;
    return std::move(*read.value);
}

void StorageUtils::DeleteFromDisk(const std::string& key, const std::string& domain) {
    PersistenceService::Delete(key, domain, PersistenceScope::User, UserId());
}

void StorageUtils::SaveInPromoSystemDomain(const std::string& key, std::span<const std::uint8_t> record) {
    SaveToDisk(record, key, PromoSystemDomain);
}

std::optional<std::vector<std::uint8_t>> StorageUtils::LoadFromPromoSystemDomain(const std::string& key) {
    return LoadFromDisk(key, PromoSystemDomain);
}

void StorageUtils::DeleteFromPromoSystemDomain(const std::string& key) {
    DeleteFromDisk(key, PromoSystemDomain);
}

}  // namespace Orvex::PromoSystem
