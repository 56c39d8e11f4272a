/*
 * Turns promotion state into XML bytes and back, pairing the PromoRecords readers and writers with
 * StorageUtils calls. Records in the promotion system's own domain are loaded through
 * LoadSystemRecord, which turns a failure into a logged absence; offers bypass it, so their
 * exceptions reach the caller. Saves have no such guard, and the class itself holds no data.
 */
#include "promo/engine/storage/XmlPromoStorage.h"

#include <exception>

#include "core/persistence/PersistenceService.h"
#include "platform/log/Log.h"
#include "promo/engine/DataAccessPersistenceManager.h"
#include "promo/engine/PromoSystem.h"
#include "promo/engine/storage/PromoRecords.h"
#include "promo/engine/storage/StorageUtils.h"

namespace Orvex::PromoSystem {

namespace {

const std::string TimestampKey(PromoSystem::TimestampSaveKey);
const std::string WaitingActionsKey(ActionManager::WaitingActionsSaveKey);
const std::string LegacyWaitingActionsKey(ActionManager::LegacyWaitingActionsSaveKey);
const std::string PersistenceKey(DataAccessPersistenceManager::DataAccessPersistenceKey);

// Reads a record of the domain "PromoSystem"; an unreadable one is logged
// and reads as absent.
template <class Read>
auto LoadSystemRecord(const std::string& key, Read read) -> std::optional<decltype(read({}))> {
    try {
        // The fetch and the parse share one try block, so a value of the wrong kind and malformed
        // XML both end as nothing with an error line. A missing record returns below without being
        // logged.
        auto bytes = StorageUtils::LoadFromPromoSystemDomain(key);
        if (!bytes) return std::nullopt;
        return read(*bytes);
    } catch (const std::exception& error) {
        Platform::Log::Error("PromoSystem: the stored " + key +
                             " cannot be read and is ignored: " + error.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::int64_t> XmlPromoStorage::LoadTimestamp() {
    return LoadSystemRecord(
        TimestampKey, [](std::span<const std::uint8_t> bytes) { return PromoRecords::ReadTimestamp(bytes); });
}

void XmlPromoStorage::SaveTimestamp(std::int64_t timestamp) {
    StorageUtils::SaveInPromoSystemDomain(TimestampKey, PromoRecords::WriteTimestamp(timestamp));
}

std::unique_ptr<Offer> XmlPromoStorage::LoadOffer(const std::string& campaignId, const std::string& offerId) {
    // The key comes first and the domain second, the reverse of this method's parameters: offer
    // "o7" of campaign "c1" is key "o7" in domain "c1". Both are strings, so swapping them would
    // still compile but look in the wrong place.
    auto bytes = StorageUtils::LoadFromDisk(offerId, campaignId);
    if (!bytes) return nullptr;
    return PromoRecords::ReadOffer(*bytes);
}

void XmlPromoStorage::SaveOffer(const Offer& offer) {
    StorageUtils::SaveToDisk(PromoRecords::WriteOffer(offer), offer.Config()->OfferId(),
                             offer.Config()->campaignId);
}

std::optional<WaitingActions> XmlPromoStorage::LoadWaitingActions() {
    return LoadSystemRecord(WaitingActionsKey, [](std::span<const std::uint8_t> bytes) {
        return PromoRecords::ReadWaitingActions(bytes);
    });
}

void XmlPromoStorage::SaveWaitingActions(const WaitingActions& actions) {
    StorageUtils::SaveInPromoSystemDomain(WaitingActionsKey, PromoRecords::WriteWaitingActions(actions));
}

std::optional<std::vector<ActionConfig>> XmlPromoStorage::LoadLegacyWaitingActions() {
    return LoadSystemRecord(LegacyWaitingActionsKey, [](std::span<const std::uint8_t> bytes) {
        return PromoRecords::ReadActionConfigs(bytes);
    });
}

void XmlPromoStorage::DeleteLegacyWaitingActions() {
    StorageUtils::DeleteFromPromoSystemDomain(LegacyWaitingActionsKey);
}

void XmlPromoStorage::LoadPersistenceKeys(DataAccessPersistenceManager& manager) {
    auto records = LoadSystemRecord(PersistenceKey, [](std::span<const std::uint8_t> bytes) {
        return PromoRecords::ReadPersistenceInfos(bytes);
    });
    if (!records) return;
    // The whole record was parsed before this loop, so a parse failure adds nothing to the
    // manager. Ignoring the result lets the loop go on past a refused key.
    for (StoredPersistenceInfo& record : *records)
        (void)manager.StoreDataAccessPersistenceInfo(record.key, std::move(record.resetEvents),
                                                     std::move(record.value));
}

void XmlPromoStorage::SavePersistenceKeys(const DataAccessPersistenceManager& manager,
                                          const std::vector<const Offer*>& offers) {
    // Only the infos the manager returns for these offers go into the record, all under one key.
    const std::vector<const PersistenceInfo*> records = manager.RecordsOfOffers(offers);
    StorageUtils::SaveInPromoSystemDomain(PersistenceKey, PromoRecords::WritePersistenceInfos(records));
}

void XmlPromoStorage::StartBulkSave() { Persistence::PersistenceService::StartBulkSave(); }

void XmlPromoStorage::StopBulkSave() { Persistence::PersistenceService::StopBulkSave(); }

std::optional<std::string> XmlPromoStorage::LoadDisplayState(const std::string& key) {
    return LoadSystemRecord(
        key, [](std::span<const std::uint8_t> bytes) { return PromoRecords::ReadText(bytes); });
}

// The caller's key shares its domain with the fixed keys above, so it must differ from them or it
// would address one of those records.
void XmlPromoStorage::SaveDisplayState(const std::string& key, const std::string& value) {
    StorageUtils::SaveInPromoSystemDomain(key, PromoRecords::WriteText(value));
}

}  // namespace Orvex::PromoSystem
