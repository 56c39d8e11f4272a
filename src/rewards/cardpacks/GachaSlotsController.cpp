/*
 * Keeps each slot's record in step with its timer. The state setters rewrite the record and then
 * schedule or cancel the slot's timer; when a timer runs out, the scheduler's callback opens the
 * record and tells the owner. Persistence is optional: it is read when a slot becomes Locked and
 * written when a slot is marked seen.
 */
#include "rewards/cardpacks/GachaSlotsController.h"

#include <string>
#include <utility>

#include "platform/util/Exceptions.h"

namespace Orvex::Gacha {

GachaSlotsController::GachaSlotsController(int slotsCount, std::shared_ptr<GachaPersistence> gachaPersistence,
                                           SlotTimerFinished slotTimerFinished)
    : gachaPersistence_(std::move(gachaPersistence)),
      slotTimerFinished_(std::move(slotTimerFinished)),
      slotTimerScheduler_(slotsCount, [this](std::uint32_t slotIndex) {
          // The record turns Open before the owner is told, so the owner's handler already reads
          // the new state.
          SetSlotUnlocked(slotIndex);
          if (slotTimerFinished_) slotTimerFinished_(slotIndex);
      }) {
    // A slotsCount of 4 creates keys 1 to 4. The SlotIndex inside each record stays 0 until a
    // state setter first fills it.
    for (int i = 1; i <= slotsCount; ++i) gachaSlots_.emplace(static_cast<std::uint32_t>(i), GachaSlotInfo{});
}

GachaSlotInfo& GachaSlotsController::GetGachaSlotInfo(std::uint32_t slotIndex) {
    auto found = gachaSlots_.find(slotIndex);
    // The setters look their record up here before they change anything, so an unknown index
    // throws and leaves the records and timers untouched.
    if (found == gachaSlots_.end()) {
        throw Platform::ArgumentOutOfRangeException("slotIndex " + std::to_string(slotIndex) +
                                                    " is outside 1.." + std::to_string(gachaSlots_.size()));
    }
    return found->second;
}

void GachaSlotsController::SetSlotSeen(std::uint32_t slotIndex, bool hasSeenFirstTime) {
    GachaSlotInfo& slot = GetGachaSlotInfo(slotIndex);
    slot.HasSeenFirstTime = hasSeenFirstTime;
    if (gachaPersistence_) gachaPersistence_->SaveSlotHasSeenFirstTime(slotIndex, hasSeenFirstTime);
}

void GachaSlotsController::SetSlotRewardedAdsAcceleration(std::uint32_t slotIndex,
                                                          const GachaRewardedAdsAcceleration& value) {
    GetGachaSlotInfo(slotIndex).GachaRewardedAdsAcceleration = value;
}

bool GachaSlotsController::IsAnySlotUnlocking() const {
    for (const auto& [index, slot] : gachaSlots_) {
        if (slot.IsUnlocking()) return true;
    }
    return false;
}

void GachaSlotsController::SetSlotFree(std::uint32_t slotIndex) {
    GachaSlotInfo& slot = GetGachaSlotInfo(slotIndex);
    slot.SlotIndex = slotIndex;
    slot.GachaSlotState = GachaSlotState::Free;
    slot.GachaId = std::string();
    slot.UnlockingTimestamp = 0;
    slot.HasSeenFirstTime = true;
    // A server message can free a slot whose timer is still running; without the cancel, that
    // timer would later turn the free slot Open.
    slotTimerScheduler_.Cancel(slotIndex);
}

void GachaSlotsController::SetSlotLocked(std::uint32_t slotIndex, const std::string& chestId) {
    GachaSlotInfo& slot = GetGachaSlotInfo(slotIndex);
    slot.SlotIndex = slotIndex;
    slot.GachaSlotState = GachaSlotState::Locked;
    slot.GachaId = chestId;
    slot.UnlockingTimestamp = 0;
    // Only this state takes its mark from storage, and without persistence the pack counts as
    // unseen. The other state setters put true in the record and store nothing.
    slot.HasSeenFirstTime = gachaPersistence_ && gachaPersistence_->HasSeenSlot(slotIndex);
    slotTimerScheduler_.Cancel(slotIndex);
}

void GachaSlotsController::SetSlotUnlocking(std::uint32_t slotIndex, const std::string& chestId,
                                            double unlockingTimestamp) {
    GachaSlotInfo& slot = GetGachaSlotInfo(slotIndex);
    slot.SlotIndex = slotIndex;
    slot.GachaSlotState = GachaSlotState::Unlocking;
    slot.GachaId = chestId;
    // Must be set before the Schedule call, since GetTimeLeftInSeconds reads it: 1060 with the
    // device clock at 1000 schedules 60 seconds, and a moment already past gives a negative delay.
    slot.UnlockingTimestamp = unlockingTimestamp;
    slot.HasSeenFirstTime = true;
    (void)slotTimerScheduler_.Schedule(slotIndex, slot.GetTimeLeftInSeconds());
}

void GachaSlotsController::SetSlotOpen(std::uint32_t slotIndex, const std::string& chestId) {
    GachaSlotInfo& slot = GetGachaSlotInfo(slotIndex);
    slot.SlotIndex = slotIndex;
    slot.GachaSlotState = GachaSlotState::Open;
    slot.GachaId = chestId;
    slot.UnlockingTimestamp = 0;
    slot.HasSeenFirstTime = true;
    slotTimerScheduler_.Cancel(slotIndex);
}

void GachaSlotsController::StopTimers() {
    // Only the timers end; a record that was Unlocking keeps that state and its timestamp.
    for (const auto& [index, slot] : gachaSlots_) slotTimerScheduler_.Cancel(index);
}

// Runs when the slot's own timer ends, so there is nothing to cancel, and the pack id set by
// SetSlotUnlocking stays.
void GachaSlotsController::SetSlotUnlocked(std::uint32_t slotIndex) {
    GachaSlotInfo& slot = GetGachaSlotInfo(slotIndex);
    slot.GachaSlotState = GachaSlotState::Open;
    slot.UnlockingTimestamp = 0;
    slot.HasSeenFirstTime = true;
}

}  // namespace Orvex::Gacha
