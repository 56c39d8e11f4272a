/*
 * Works out a tier's lock state on demand from the row's unlock level, the profile's player level
 * and the saved seen level, so the same object can answer differently after the player levels up.
 * A missing row or profile manager counts as level 0 instead of failing.
 */
#include "windows/match/CorvaTierCardData.h"

#include "match/driver/MatchInfo.h"
#include "match/driver/MatchSeams.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"

namespace Corvalis::UI {

CorvaTierCardData::CorvaTierCardData(
    std::shared_ptr<const Configuration::TierInfoEntity> tierInfoEntity,
    std::shared_ptr<const Configuration::GameplayTierSetting> gameplayTierSetting,
    const Characters::TierCardVisual* visual, Match::IPlayerProfileManager* profileManager)
    : tierInfoEntity_(std::move(tierInfoEntity)),
      gameplayTierSetting_(std::move(gameplayTierSetting)),
      visual_(visual),
      profileManager_(profileManager) {}

std::int32_t CorvaTierCardData::LevelUnlock() const {
    return tierInfoEntity_ != nullptr ? tierInfoEntity_->LevelUnlock() : 0;
}

std::uint32_t CorvaTierCardData::PlayerLevel() const {
    return profileManager_ != nullptr ? profileManager_->PlayerProfile().Level : 0;
}

bool CorvaTierCardData::IsLevelLocked() const {
    // Compared directly, the signed side would convert to unsigned: an unlock level of -1 would
    // become 4294967295 and lock the card.
    return static_cast<std::int64_t>(PlayerLevel()) < static_cast<std::int64_t>(LevelUnlock());
}

bool CorvaTierCardData::CanShowUnlockAnimation() const {
    const std::uint32_t seen = Services::SaveData::TierData().LastLevelUnlockSeenOnTierSelector();
    // With unlock level 5 and player level 6, a seen level of 3 gives true and 5 gives false. An
    // unlock level of 0 never gives true, as the unsigned seen level can't be below it.
    return !IsLevelLocked() && static_cast<std::int64_t>(seen) < static_cast<std::int64_t>(LevelUnlock());
}

std::shared_ptr<const Match::CorvaTierCardData> CorvaTierCardData::ToMatchCard() const {
    auto card = std::make_shared<Match::CorvaTierCardData>();
    card->TierInfoEntity = tierInfoEntity_;
    card->GameplayTierSetting = gameplayTierSetting_;
    card->LevelUnlock = LevelUnlock();
    return card;
}

}  // namespace Corvalis::UI
