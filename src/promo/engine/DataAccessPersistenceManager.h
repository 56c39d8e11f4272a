#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/DataAccessValue.h"

namespace Orvex::PromoSystem {

class DataAccessPersistenceManager;
class Offer;

// One frozen data-access value: the function's result under its persistence
// key, held until one of its reset events is published on the promotion bus.
// It subscribes to the bus with itself as owner, so it keeps its address
// (the manager holds it by pointer) and unsubscribes before it goes.
class PersistenceInfo {
public:
    PersistenceInfo(std::string key, std::vector<std::string> resetEvents, DataAccessValue value);
    ~PersistenceInfo();
    PersistenceInfo(const PersistenceInfo&) = delete;
    PersistenceInfo& operator=(const PersistenceInfo&) = delete;

    [[nodiscard]] const std::string& GetKey() const noexcept { return key; }
    [[nodiscard]] const DataAccessValue& GetValue() const noexcept { return value; }
    [[nodiscard]] const std::vector<std::string>& GetResetEvents() const noexcept { return resetEvents; }

    // Subscribes to each non-empty reset event; `onReset` runs when one of
    // them is published. Replaces an earlier registration. After
    // UnregisterResetEvents `onReset` never runs again, also not from a
    // delivery already under way.
    void RegisterResetEvents(std::function<void()> onReset);
    void UnregisterResetEvents();

private:
    std::string key;
    std::vector<std::string> resetEvents;
    DataAccessValue value;
    std::shared_ptr<std::function<void()>> onReset_;
};

// The frozen data-access values by persistence key (the in-memory side; the
// promotion records store and load them). One instance belongs to the
// promotion system. Main thread only. A value is dropped when one of its
// reset events is published; the next resolution asks its function again.
class DataAccessPersistenceManager {
public:
    static constexpr std::string_view DataAccessPersistenceKey = "PersistenceInfo";

    DataAccessPersistenceManager() = default;
    ~DataAccessPersistenceManager();
    DataAccessPersistenceManager(const DataAccessPersistenceManager&) = delete;
    DataAccessPersistenceManager& operator=(const DataAccessPersistenceManager&) = delete;

    // Records the value and subscribes it to its reset events. A key already
    // held is refused with an error log (the held value stays) and false.
    bool StoreDataAccessPersistenceInfo(const std::string& key, std::vector<std::string> resetEvents,
                                        DataAccessValue value);
    // The record under the key, or null. Valid until the key is removed.
    [[nodiscard]] const PersistenceInfo* TryToGetPersistenceInfo(const std::string& key) const;
    void RemovePersistenceKey(const std::string& key);
    // Unsubscribes every record and empties the map; storage is untouched.
    void ClearPersistenceKeys();

    // Every record, by key (for saving).
    [[nodiscard]] std::vector<const PersistenceInfo*> Records() const;
    // What a save stores: walking the offers in order, skipping killed ones,
    // and each one's persistenceKeyIds in order, each key's record once. A
    // value no live offer lists is left out.
    [[nodiscard]] std::vector<const PersistenceInfo*> RecordsOfOffers(
        const std::vector<const Offer*>& offers) const;
    // Through the promotion system's record store: stores RecordsOfOffers
    // under "PersistenceInfo"; adds the stored values (a key held already
    // is refused with an error log).
    void SavePersistenceKeys(const std::vector<const Offer*>& offers) const;
    void LoadPersistenceKeys();

private:
    std::map<std::string, std::unique_ptr<PersistenceInfo>> dataAccessPersistenceInfo;
};

}  // namespace Orvex::PromoSystem
