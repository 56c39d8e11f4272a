/*
 * Keeps values frozen under a key until one of their reset events fires or they are removed.
 * Storing a value creates a record that subscribes to its events with a callback that removes that
 * same key from the manager. Records are owned through unique_ptr, so their addresses, which also
 * identify their subscriptions, stay the same while the map changes. Saving and loading are handed
 * to the promotion storage.
 */
#include "promo/engine/DataAccessPersistenceManager.h"

#include <algorithm>
#include <utility>

#include "platform/log/Log.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"

namespace Orvex::PromoSystem {

PersistenceInfo::PersistenceInfo(std::string key, std::vector<std::string> resetEvents, DataAccessValue value)
    : key(std::move(key)), resetEvents(std::move(resetEvents)), value(std::move(value)) {}

PersistenceInfo::~PersistenceInfo() { UnregisterResetEvents(); }

// Drops earlier subscriptions first, so calling this again replaces the callback instead of adding
// a second one.
void PersistenceInfo::RegisterResetEvents(std::function<void()> onReset) {
    UnregisterResetEvents();
    onReset_ = std::make_shared<std::function<void()>>(std::move(onReset));
    // Subscribers hold the callback weakly, so once the record lets go of it a late event does
    // nothing. During a call, the locked pointer keeps the callback and its captured key alive
    // even though the callback destroys the record that owned it.
    std::weak_ptr<std::function<void()>> weak = onReset_;
    for (const std::string& name : resetEvents) {
        // Empty names are skipped. A record whose names are all empty, or that has none, stays
        // until it is removed by key or everything is cleared.
        if (name.empty()) continue;
        PromoEventDispatcher::Instance().AddSubscriber(
            name,
            [weak](const std::string&, const std::any&) {
                if (auto callback = weak.lock()) (*callback)();
            },
            this);
    }
}

void PersistenceInfo::UnregisterResetEvents() {
    // A null callback means nothing is subscribed, so repeated calls are harmless, such as the
    // destructor's after an explicit removal.
    if (!onReset_) return;
    onReset_.reset();
    PromoEventDispatcher::Instance().RemoveSubscriber(this);
}

// The reset callbacks hold a plain pointer to this manager, so they must be unsubscribed before it
// goes away.
DataAccessPersistenceManager::~DataAccessPersistenceManager() { ClearPersistenceKeys(); }

bool DataAccessPersistenceManager::StoreDataAccessPersistenceInfo(const std::string& key,
                                                                  std::vector<std::string> resetEvents,
                                                                  DataAccessValue value) {
    // A frozen value is never overwritten; the key has to be removed before another value can be
    // stored under it.
    if (dataAccessPersistenceInfo.contains(key)) {
        Platform::Log::Error("DataAccessPersistenceManager: a value is already frozen under " + key);
        return false;
    }
    auto info = std::make_unique<PersistenceInfo>(key, std::move(resetEvents), std::move(value));
    info->RegisterResetEvents([this, key] { RemovePersistenceKey(key); });
    dataAccessPersistenceInfo.emplace(key, std::move(info));
    return true;
}

const PersistenceInfo* DataAccessPersistenceManager::TryToGetPersistenceInfo(const std::string& key) const {
    auto it = dataAccessPersistenceInfo.find(key);
    return it == dataAccessPersistenceInfo.end() ? nullptr : it->second.get();
}

void DataAccessPersistenceManager::RemovePersistenceKey(const std::string& key) {
    auto it = dataAccessPersistenceInfo.find(key);
    if (it == dataAccessPersistenceInfo.end()) return;
    // The record is taken out of the map before it is unsubscribed and destroyed, so the map no
    // longer holds the key while that happens. An unknown key is ignored.
    std::unique_ptr<PersistenceInfo> record = std::move(it->second);
    dataAccessPersistenceInfo.erase(it);
    record->UnregisterResetEvents();
}

void DataAccessPersistenceManager::ClearPersistenceKeys() {
    auto records = std::move(dataAccessPersistenceInfo);
    // A moved-from map is valid but its contents are unspecified, so it is cleared explicitly. The
    // records themselves are destroyed when the local map goes out of scope.
    dataAccessPersistenceInfo.clear();
    for (auto& [key, record] : records) record->UnregisterResetEvents();
}

std::vector<const PersistenceInfo*> DataAccessPersistenceManager::Records() const {
    std::vector<const PersistenceInfo*> records;
    records.reserve(dataAccessPersistenceInfo.size());
    for (const auto& [key, record] : dataAccessPersistenceInfo) records.push_back(record.get());
    return records;
}

// Gathers the records that live offers refer to, in order of first mention. Offers listing {a, b}
// and {b, c} give a, b, c, since a shared record is added once, and keys with nothing frozen are
// left out. The pointers are borrowed and end with the removal of their key.
std::vector<const PersistenceInfo*> DataAccessPersistenceManager::RecordsOfOffers(
    const std::vector<const Offer*>& offers) const {
    std::vector<const PersistenceInfo*> records;
    for (const Offer* offer : offers) {
        if (offer == nullptr || offer->IsOfferKilled() || !offer->Config()) continue;
        for (const std::string& key : offer->Config()->persistenceKeyIds) {
            const PersistenceInfo* record = TryToGetPersistenceInfo(key);
            if (record != nullptr && std::find(records.begin(), records.end(), record) == records.end())
                records.push_back(record);
        }
    }
    return records;
}

void DataAccessPersistenceManager::SavePersistenceKeys(const std::vector<const Offer*>& offers) const {
    PromoSystem::Instance().Storage().SavePersistenceKeys(*this, offers);
}

// Nothing is cleared here beforehand, so records already held are still present when the storage
// starts loading.
void DataAccessPersistenceManager::LoadPersistenceKeys() {
    PromoSystem::Instance().Storage().LoadPersistenceKeys(*this);
}

}  // namespace Orvex::PromoSystem
