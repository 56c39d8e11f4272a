/*
 * Resolves a pack id to its catalogue pack; productId_ must stay declared before gachaPack_, whose
 * initialiser reads it.
 */
#include "commerce/promo/GachaPrizeRoadReward.h"

#include <utility>

#include "rewards/gacha/GachaPack.h"

namespace Corvalis::Commerce {

GachaPrizeRoadReward::GachaPrizeRoadReward(std::string productId)
    : productId_(std::move(productId)),
      gachaPack_(Orvex::Gacha::GachaPacks::GetGachaPackFromID(productId_)) {}

}  // namespace Corvalis::Commerce
