#pragma once

#include <cstdint>
#include <memory>

#include "match/driver/MatchSeams.h"
#include "windows/states/MatchStateSeams.h"

namespace Corvalis::UI {

// The tier loader's queries as the match driver's bot generation and the
// instant-play state ask for them (stateless; over CorvaTierCardDataLoader).
class CorvaTierCardQueries final : public Match::ITierCardLoader, public States::ITierCardDataLoader {
public:
    [[nodiscard]] std::shared_ptr<const Configuration::TierInfoEntity> GetHighestUnlockedTier()
        const override;
    [[nodiscard]] bool OnlyHasTier1Unlocked() const override;
    // The card of the style at `index`, as the match reads it; null without one.
    [[nodiscard]] std::shared_ptr<const Match::CorvaTierCardData> GetTierCardData(
        std::int32_t index) const override;
};

}  // namespace Corvalis::UI
