/*
 * Turns card-pack replies into changes of the slot table. Construct wires the network manager's
 * events to the handlers, which pick the slot message out of a reply and hand it to UpdateSlot,
 * the one place that checks and applies it. A session response leaves the table alone and only
 * marks it for replacement by the next slot list. The send methods forward to the network manager,
 * so Construct must have run before them.
 */
#include "rewards/cardpacks/GachaService.h"

#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "services/game/VorlinkConnectionManager.h"

namespace Orvex::Gacha {

namespace user = vorlink::user_proto;
namespace proto = zr_gacha::proto;

void GachaService::Construct(std::shared_ptr<Net::VorlinkComm> vorlinkComm,
                             ::Corvalis::Services::ServerTimestampConverter* serverTimestampConverter) {
    // Subscriptions to an earlier manager's events are given up before the next line replaces that
    // manager.
    subscriptions_.clear();
    gachaNetworkManager_ = std::make_unique<GachaNetworkManager>(std::move(vorlinkComm));
    serverTimestampConverter_ = serverTimestampConverter;
    gachaNetworkManager_->RegisterForCreateSession(
        [this](const user::CreateSessionResponse& response) { OnCreateSession(response); });
    GachaNetworkManager& network = *gachaNetworkManager_;
    subscriptions_.push_back(network.OnGetSlotsResponseReceived.Subscribe(
        [this](const proto::chest_slots& slots) { OnGetSlotsResponse(slots); }));
    subscriptions_.push_back(network.OnChestUnlockResponseReceived.Subscribe(
        [this](const proto::slot_chest_unlock_response& response) { OnChestUnlockResponse(response); }));
    subscriptions_.push_back(network.OnChestOpenResponseReceived.Subscribe(
        [this](const proto::slot_chest_open_response& response, std::uint64_t messageId) {
            // A slot opening and a lock break both wrap a chest_open_response, so they share one
            // handler; true lets it update the slot.
            ParseChestOpenResponse(response.open_response(), messageId, true);
        }));
    subscriptions_.push_back(network.OnChestBreakLockResponseReceived.Subscribe(
        [this](const proto::slot_chest_break_lock_response& response, std::uint64_t messageId) {
            ParseChestOpenResponse(response.open_response(), messageId, true);
        }));
    subscriptions_.push_back(network.OnProductChestOpenResponseReceived.Subscribe(
        [this](const proto::product_chest_open_response& response, std::uint64_t messageId) {
            // With false the base handler returns at once and no slot changes, but an override
            // still sees the product's opening.
            ParseChestOpenResponse(response.open_response(), messageId, false);
        }));
}

void GachaService::OnDestroy() {
    // Event delivery ends first, then the table's timers, and the manager that owns the events
    // goes last, so no handler runs against a half-dismantled service.
    subscriptions_.clear();
    DropGachaSlotsController();
    gachaNetworkManager_.reset();
}

std::shared_ptr<GachaSlotInfo> GachaService::SharedSlotInfo(std::uint32_t slotIndex) const {
    // GetGachaSlotInfo throws for an unknown index, so the index is tested first and the caller
    // gets null instead.
    if (!gachaSlotsController_ || !gachaSlotsController_->Contains(slotIndex)) return nullptr;
    // The aliasing constructor: the pointer addresses one record but shares ownership of the whole
    // table, so nothing is copied and the record is not freed on its own.
    return std::shared_ptr<GachaSlotInfo>(gachaSlotsController_,
                                          &gachaSlotsController_->GetGachaSlotInfo(slotIndex));
}

void GachaService::DropGachaSlotsController() {
    // The reset gives up only this service's reference. A holder of a shared record can keep the
    // table alive, and a timer left running would then still call back into this service.
    if (gachaSlotsController_) gachaSlotsController_->StopTimers();
    gachaSlotsController_.reset();
}

Orvex::Gacha::GachaSlotsController* GachaService::GachaSlotsController() {
    GachaService* service = Instance();
    return service != nullptr ? service->gachaSlotsController_.get() : nullptr;
}

void GachaService::OnCreateSession(const user::CreateSessionResponse& response) {
    // The current table stays in use, with the persistence it was built with, until a slot list
    // arrives. The new user's marks reach only the table built then.
    overwriteGachaSlots_ = true;
    gachaPersistence_ = std::make_shared<GachaPersistence>(response.user_id());
}

Platform::Task<std::shared_ptr<const user::Gacha>> GachaService::SendGetSlotsRequest() {
    return gachaNetworkManager_->SendGetSlotsRequest();
}
Platform::Task<std::optional<proto::slot_chest_unlock_response>> GachaService::SendUnlockRequest(
    std::uint32_t slotIndex) {
    return gachaNetworkManager_->SendUnlockRequest(slotIndex);
}
Platform::Task<std::optional<proto::slot_chest_open_response>> GachaService::SendOpenRequest(
    std::uint32_t slotIndex) {
    return gachaNetworkManager_->SendOpenRequest(slotIndex);
}
Platform::Task<std::optional<proto::slot_chest_break_lock_response>> GachaService::SendBreakLockRequest(
    std::uint32_t slotIndex) {
    return gachaNetworkManager_->SendBreakLockRequest(slotIndex);
}
Platform::Task<std::optional<proto::product_chest_open_response>> GachaService::SendProductChestOpenRequest(
    std::string productId) {
    return gachaNetworkManager_->SendProductChestOpenRequest(std::move(productId));
}

void GachaService::SetSlotSeen(std::uint32_t slotIndex, bool hasSeenFirstTime) {
    if (!gachaSlotsController_ || !gachaSlotsController_->Contains(slotIndex)) {
        Platform::Log::Warning("[GachaService] No slot " + std::to_string(slotIndex) + " to mark seen.");
        return;
    }
    gachaSlotsController_->SetSlotSeen(slotIndex, hasSeenFirstTime);
}

std::optional<std::string> GachaService::ReceiveGachaSlotMessage(const proto::chest_slot& chestSlot) {
    // A true result means the table exists and contains the index, so the lookup below needs no
    // check of its own.
    if (!UpdateSlot(chestSlot, "slot message")) return std::nullopt;
    return gachaSlotsController_->GetGachaSlotInfo(chestSlot.index()).GachaId;
}

// Nothing is left to do here: the table has already set the slot to Open when it calls this.
void GachaService::OnSlotTimerExpired(std::uint32_t) {}

void GachaService::OnGetSlotsResponse(const proto::chest_slots& chestSlots) {
    // The number of entries in the list that builds the table fixes its size: four entries give
    // slots 1..4. Later lists in the same session keep that size, and UpdateSlot drops an entry
    // with index 5.
    if (!gachaSlotsController_ || overwriteGachaSlots_) {
        // The old table goes with its timers.
        DropGachaSlotsController();
        // The table takes its own reference to the persistence, which is still null if no session
        // response has come; the table accepts that.
        gachaSlotsController_ = std::make_shared<Orvex::Gacha::GachaSlotsController>(
            chestSlots.slots_size(), gachaPersistence_,
            [this](std::uint32_t slotIndex) { OnSlotTimerExpired(slotIndex); });
        overwriteGachaSlots_ = false;
    }
    for (const proto::chest_slot& slot : chestSlots.slots()) (void)UpdateSlot(slot, "slot list");
}

void GachaService::OnChestUnlockResponse(const proto::slot_chest_unlock_response& slotChestUnlockResponse) {
    // Failed unlocks raise the event too, so the result is tested here; a failure leaves the
    // record and its timer as they were.
    if (slotChestUnlockResponse.result() != proto::slot_chest_unlock_response::success) return;
    if (!slotChestUnlockResponse.has_slot()) {
        Platform::Log::Warning("[GachaService] A successful unlock reply without its slot; ignored.");
        return;
    }
    (void)UpdateSlot(slotChestUnlockResponse.slot(), "unlock reply");
}

void GachaService::ParseChestOpenResponse(const proto::chest_open_response& chestOpenResponse, std::uint64_t,
                                          bool isFromSlotChestOpen) {
    if (!isFromSlotChestOpen || chestOpenResponse.result() != proto::chest_open_response::success) return;
    // Protobuf returns a default message for an absent field, so without these tests an empty slot
    // would go on to UpdateSlot as if the server had sent it.
    if (!chestOpenResponse.has_success_data() || !chestOpenResponse.success_data().has_slot()) {
        Platform::Log::Warning("[GachaService] A successful opening without its slot; ignored.");
        return;
    }
    (void)UpdateSlot(chestOpenResponse.success_data().slot(), "open reply");
}

// The checks run in the order table, index, state, because each relies on the one before. The
// source text serves only to name the message's origin in the log.
bool GachaService::UpdateSlot(const proto::chest_slot& chestSlot, const char* source) {
    const std::uint32_t index = chestSlot.index();
    if (!gachaSlotsController_) {
        Platform::Log::Warning(std::string("[GachaService] No slot table yet; ") + source + " for slot " +
                               std::to_string(index) + " dropped.");
        return false;
    }
    if (!gachaSlotsController_->Contains(index)) {
        Platform::Log::Warning(std::string("[GachaService] Slot index ") + std::to_string(index) +
                               " outside 1.." + std::to_string(gachaSlotsController_->Count()) + "; " +
                               source + " dropped.");
        return false;
    }
    if (!chestSlot.has_state()) {
        Platform::Log::Warning(std::string("[GachaService] Slot ") + std::to_string(index) +
                               " without a state; " + source + " ignored.");
        return false;
    }
    const proto::slot_state& state = chestSlot.state();
    switch (state.type_state_case()) {
        case proto::slot_state::kFree:
            gachaSlotsController_->SetSlotFree(index);
            break;
        case proto::slot_state::kLocked:
            gachaSlotsController_->SetSlotLocked(index, state.locked().chest_id());
            break;
        case proto::slot_state::kUnlocking: {
            // The unlock moment is moved to the device's clock because the time left is later
            // computed against that clock. If the converter turns 1000 into 1005 and the device
            // reads 945, the timer gets 60 seconds. With no converter the server's value is used
            // as it stands.
            const double serverTimestamp = static_cast<double>(state.unlocking().unlock_timestamp());
            const double local =
                serverTimestampConverter_ != nullptr
                    ? serverTimestampConverter_->ConvertServerToLocalTimestamp(serverTimestamp)
                    : serverTimestamp;
            gachaSlotsController_->SetSlotUnlocking(index, state.unlocking().chest_id(), local);
            break;
        }
        case proto::slot_state::kUnlocked:
            gachaSlotsController_->SetSlotOpen(index, state.unlocked().chest_id());
            break;
        // A state message with no case set changes neither the record nor its timer, yet still
        // counts as applied and returns true.
        case proto::slot_state::TYPE_STATE_NOT_SET:
            break;
    }
    return true;
}

}  // namespace Orvex::Gacha
