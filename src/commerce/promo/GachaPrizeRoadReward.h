#pragma once

#include <string>

#include "rewards/prizeroad/PrizeRoadState.h"

namespace Orvex::Gacha {
class GachaPack;
}

namespace Corvalis::Commerce {

// A prize-road tier's card pack: the pack id and the pack it names, looked
// up once when the reward is made (null when the catalogue has no such
// pack). Catalogue packs live with their engine.
class GachaPrizeRoadReward final : public Orvex::PrizeRoad::IPrizeRoadReward {
public:
    explicit GachaPrizeRoadReward(std::string productId);

    [[nodiscard]] const std::string& ProductId() const noexcept { return productId_; }
    [[nodiscard]] const Orvex::Gacha::GachaPack* GachaPack() const noexcept { return gachaPack_; }

private:
    std::string productId_;
    const Orvex::Gacha::GachaPack* gachaPack_;
};

}  // namespace Corvalis::Commerce
