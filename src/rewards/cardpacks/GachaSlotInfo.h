#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Orvex::Gacha {

// What a card-pack slot holds, as the client mirrors it. The server's four
// slot states map one to one (free, locked, unlocking, unlocked -> Open).
enum class GachaSlotState : std::int32_t { Free = 0, Locked = 1, Unlocking = 2, Open = 3 };

// A slot's rewarded-ad speed-up settings, filled by the game's card-pack
// service from configuration. The slot service stores them and never reads
// them.
class GachaRewardedAdsAcceleration {
public:
    GachaRewardedAdsAcceleration(std::int32_t accelerationSecs, std::string actionId,
                                 std::int32_t maxAccelaration, std::int32_t slotIndex)
        : accelerationSecs_(accelerationSecs),
          actionId_(std::move(actionId)),
          maxAccelaration_(maxAccelaration),
          slotIndex_(slotIndex) {}

    // The speed-up in seconds that the pack popup shows on its button.
    [[nodiscard]] std::int32_t AccelerationSecs() const noexcept { return accelerationSecs_; }
    [[nodiscard]] const std::string& ActionId() const noexcept { return actionId_; }
    [[nodiscard]] std::int32_t MaxAccelaration() const noexcept { return maxAccelaration_; }
    [[nodiscard]] std::int32_t SlotIndex() const noexcept { return slotIndex_; }

    friend bool operator==(const GachaRewardedAdsAcceleration&,
                           const GachaRewardedAdsAcceleration&) = default;

private:
    std::int32_t accelerationSecs_;
    std::string actionId_;
    std::int32_t maxAccelaration_;
    std::int32_t slotIndex_;
};

// One card-pack slot. The slot table updates its records in place; views that
// need a stable picture copy one (the copy constructor copies every field).
class GachaSlotInfo {
public:
    GachaSlotInfo() = default;
    GachaSlotInfo(const GachaSlotInfo&) = default;
    GachaSlotInfo& operator=(const GachaSlotInfo&) = default;

    [[nodiscard]] bool IsFree() const noexcept {
        return GachaSlotState == Orvex::Gacha::GachaSlotState::Free;
    }
    [[nodiscard]] bool IsLocked() const noexcept {
        return GachaSlotState == Orvex::Gacha::GachaSlotState::Locked;
    }
    [[nodiscard]] bool IsUnlocking() const noexcept {
        return GachaSlotState == Orvex::Gacha::GachaSlotState::Unlocking;
    }
    [[nodiscard]] bool IsOpen() const noexcept {
        return GachaSlotState == Orvex::Gacha::GachaSlotState::Open;
    }
    // UnlockingTimestamp minus the device's Unix time now in whole seconds;
    // negative once the moment has passed. Meaningful only while Unlocking.
    [[nodiscard]] double GetTimeLeftInSeconds() const;

    // The pack held (the chest id of the last state applied); "" when Free;
    // none in a record that no slot message has reached yet.
    std::optional<std::string> GachaId;
    // 1-based.
    std::uint32_t SlotIndex = 0;
    Orvex::Gacha::GachaSlotState GachaSlotState = Orvex::Gacha::GachaSlotState::Free;
    // Whether the player has already been shown this slot's pack.
    bool HasSeenFirstTime = false;
    // Local Unix seconds at which the unlock completes; 0 unless Unlocking.
    double UnlockingTimestamp = 0;
    // Written by the game's card-pack service; none until then.
    std::optional<Orvex::Gacha::GachaRewardedAdsAcceleration> GachaRewardedAdsAcceleration;
};

}  // namespace Orvex::Gacha
