#pragma once

#include <cstdint>
#include <memory>

namespace Corvalis::Configuration {
class TierInfoEntity;
class GameplayTierSetting;
}  // namespace Corvalis::Configuration

namespace Corvalis::Match {

class GameMode;

// A tier card as the match reads it: the tier's row, its gameplay rules and
// the level that unlocks it.
struct CorvaTierCardData {
    std::shared_ptr<const Configuration::TierInfoEntity> TierInfoEntity;
    std::shared_ptr<const Configuration::GameplayTierSetting> GameplayTierSetting;
    std::int32_t LevelUnlock = 0;
};

// A requested match. The mode is a data-asset item owned by the engine and
// outlives the match; the card may be absent.
struct MatchInfo {
    GameMode* GameMode = nullptr;
    std::shared_ptr<const Match::CorvaTierCardData> CorvaTierCardData;
    bool IsRematch = false;
};

}  // namespace Corvalis::Match
