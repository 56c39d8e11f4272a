#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "rewards/cardpacks/GachaPersistence.h"
#include "rewards/cardpacks/GachaSlotInfo.h"
#include "rewards/cardpacks/SlotTimerScheduler.h"

namespace Orvex::Gacha {

class GachaService;

// The card-pack slot table of one session: records for exactly the slots
// 1..N, fixed when the table is built, updated in place and never replaced
// (references to them stay valid for the table's life), with one timer per
// slot that turns an unlocking slot Open when its time is up and then runs
// the given callback with the index.
//
// Every index taken here must be within 1..N: another one is
// ArgumentOutOfRangeException, before anything changes (the service checks
// the indexes of server messages before they reach the table).
//
// Main thread only. The persistence is shared with the service, which may
// replace its own while this table keeps the one it was built with.
// Destroying the table cancels its timers.
class GachaSlotsController {
public:
    using SlotTimerFinished = std::function<void(std::uint32_t slotIndex)>;

    GachaSlotsController(int slotsCount, std::shared_ptr<GachaPersistence> gachaPersistence,
                         SlotTimerFinished slotTimerFinished);
    GachaSlotsController(const GachaSlotsController&) = delete;
    GachaSlotsController& operator=(const GachaSlotsController&) = delete;

    [[nodiscard]] const std::map<std::uint32_t, GachaSlotInfo>& GachaSlots() const noexcept {
        return gachaSlots_;
    }
    [[nodiscard]] std::size_t Count() const noexcept { return gachaSlots_.size(); }
    [[nodiscard]] bool Contains(std::uint32_t slotIndex) const noexcept {
        return slotIndex >= 1 && slotIndex <= gachaSlots_.size();
    }
    // The live record.
    [[nodiscard]] GachaSlotInfo& GetGachaSlotInfo(std::uint32_t slotIndex);
    // Writes the record's mark and stores it.
    void SetSlotSeen(std::uint32_t slotIndex, bool hasSeenFirstTime);
    void SetSlotRewardedAdsAcceleration(std::uint32_t slotIndex, const GachaRewardedAdsAcceleration& value);
    [[nodiscard]] bool IsAnySlotUnlocking() const;
    [[nodiscard]] const SlotTimerScheduler& Timers() const noexcept { return slotTimerScheduler_; }

private:
    friend class GachaService;

    void SetSlotFree(std::uint32_t slotIndex);
    void SetSlotLocked(std::uint32_t slotIndex, const std::string& chestId);
    // `unlockingTimestamp`: local Unix seconds; the timer restarts with the
    // time left.
    void SetSlotUnlocking(std::uint32_t slotIndex, const std::string& chestId, double unlockingTimestamp);
    void SetSlotOpen(std::uint32_t slotIndex, const std::string& chestId);
    // The timer's own step: Open, pack kept.
    void SetSlotUnlocked(std::uint32_t slotIndex);
    // Cancels every slot's wait: the table is being dropped.
    void StopTimers();

    std::map<std::uint32_t, GachaSlotInfo> gachaSlots_;
    std::shared_ptr<GachaPersistence> gachaPersistence_;
    SlotTimerFinished slotTimerFinished_;
    // Last: destroyed first, so no timer outlives the records.
    SlotTimerScheduler slotTimerScheduler_;
};

}  // namespace Orvex::Gacha
