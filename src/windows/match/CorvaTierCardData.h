#pragma once

#include <cstdint>
#include <memory>

#include "tables/GameTables.h"
#include "ui/widgets/TierCard.h"

namespace Corvalis::Characters {
class TierCardVisual;
}
namespace Corvalis::Match {
class IPlayerProfileManager;
struct CorvaTierCardData;
}  // namespace Corvalis::Match

namespace Corvalis::UI {

// One tier as the tier carousel sees it: its row, its gameplay rules, its
// card style and the profile manager whose player level decides the lock.
// Set at construction and never changed; the derived values read the
// player's level and the saved seen level on every call. Main thread.
class CorvaTierCardData final : public Orvex::ZQTierSelector::ITierCardData {
public:
    CorvaTierCardData(std::shared_ptr<const Configuration::TierInfoEntity> tierInfoEntity,
                      std::shared_ptr<const Configuration::GameplayTierSetting> gameplayTierSetting,
                      const Characters::TierCardVisual* visual, Match::IPlayerProfileManager* profileManager);

    [[nodiscard]] const std::shared_ptr<const Configuration::TierInfoEntity>& TierInfoEntity()
        const noexcept {
        return tierInfoEntity_;
    }
    [[nodiscard]] const std::shared_ptr<const Configuration::GameplayTierSetting>& GameplayTierSetting()
        const noexcept {
        return gameplayTierSetting_;
    }
    [[nodiscard]] const Characters::TierCardVisual* CorvaTierCardVisual() const noexcept { return visual_; }

    // The row's unlock level; 0 for a card without a row.
    [[nodiscard]] std::int32_t LevelUnlock() const override;
    // The player's level is below the unlock level (as signed 64-bit
    // values: a negative unlock level never locks).
    [[nodiscard]] bool IsLevelLocked() const;
    // Unlocked, and the level seen last on the tier selector is below the unlock level.
    [[nodiscard]] bool CanShowUnlockAnimation() const;

    // The card as the match reads it (row, rules and unlock level).
    [[nodiscard]] std::shared_ptr<const Match::CorvaTierCardData> ToMatchCard() const;

private:
    [[nodiscard]] std::uint32_t PlayerLevel() const;

    std::shared_ptr<const Configuration::TierInfoEntity> tierInfoEntity_;
    std::shared_ptr<const Configuration::GameplayTierSetting> gameplayTierSetting_;
    const Characters::TierCardVisual* visual_;
    Match::IPlayerProfileManager* profileManager_;
};

}  // namespace Corvalis::UI
