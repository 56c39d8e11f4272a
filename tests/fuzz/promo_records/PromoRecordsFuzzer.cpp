// Stored promotion records through the record reader, as start-up reads
// them: the first byte picks the record (an offer, the clock or a display's
// state, the waiting
// actions, their older list, the frozen values, an older content tree), the
// rest is the record. An offer that reads is attached to a configuration
// with every trigger kind and given a clock value; frozen values enter a
// manager; a tree is resolved.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "promo/engine/CampaignContent.h"
#include "promo/engine/DataAccessPersistenceManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"
#include "promo/engine/storage/PromoRecords.h"
#include "support/FuzzSupport.h"

namespace {

using namespace Orvex::PromoSystem;

constexpr const char* EveryTrigger =
    R"({"offerId": "fixture", "campaignId": "Spring",)"
    R"("displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "popup"}],)"
    R"("startTriggerConfig": {"kind": "TriggerOnNestedSequencedTriggers", "triggerConfigs": [)"
    R"({"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["STEP_1"]}},)"
    R"({"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["STEP_2"]}},)"
    R"({"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["STEP_3"]}}]},)"
    R"("wakeUpTriggerConfig": {"kind": "TriggerOnDeltaTime", "DeltaTime": 60},)"
    R"("killTriggerConfig": {"kind": "TriggerOnDate", "ActivationDates": [1704153600]},)"
    R"("interruptTriggerConfig": {"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["PAUSE"]}},)"
    R"("resumeTriggerConfig": {"kind": "TriggerOnRecurringDate", "recurringDates": [{"hour": 9}]},)"
    R"("badgeEndTriggerConfig": {"kind": "TriggerOnNestedAndTriggers", "triggerConfigs": [)"
    R"({"kind": "TriggerOnDeltaTime", "DeltaTime": 5}]},)"
    R"("popupTriggerConfig": {"kind": "TriggerOnNestedOrTriggers", "triggerConfigs": [)"
    R"({"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["OPEN_A"]}}]}})";

MemoryPromoStorage storage;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    PromoSystem::Instance().SetStorage(&storage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto record = CorvaFuzz::Bytes(data + 1, size - 1);
    try {
        switch (data[0] % 6) {
            case 0: {
                std::unique_ptr<Offer> offer = PromoRecords::ReadOffer(record);
                if (!offer) break;
                auto config = CampaignContent::ReadOfferConfig(EveryTrigger, "Fixture");
                if (config && offer->SetConfigAfterLoad(config)) offer->SetCurrentTimestamp(1704067260);
                storage.offers.clear();
                break;
            }
            case 1:
                // The clock, and the one-value text record of a display's state.
                try {
                    (void)PromoRecords::ReadText(record);
                } catch (const PromoRecordException&) {
                }
                (void)PromoRecords::ReadTimestamp(record);
                break;
            case 2: {
                WaitingActions actions = PromoRecords::ReadWaitingActions(record);
                actions.OnAfterSerialize();
                break;
            }
            case 3:
                (void)PromoRecords::ReadActionConfigs(record);
                break;
            case 4: {
                DataAccessPersistenceManager manager;
                for (StoredPersistenceInfo& info : PromoRecords::ReadPersistenceInfos(record))
                    (void)manager.StoreDataAccessPersistenceInfo(info.key, info.resetEvents, info.value);
                break;
            }
            case 5:
                if (auto tree = PromoRecords::ReadDataNode(record)) {
                    (void)tree->Resolve(DataAccessContext{});
                    (void)tree->ToJsonText();
                }
                break;
        }
    } catch (const PromoRecordException&) {
    }
    return 0;
}
