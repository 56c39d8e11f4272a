/*
 * Looks up a premium pack by its id and has the gacha service open its popup.
 */
#include "promo/game/CorvaPremiumPackOffer.h"

#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/gacha/GachaPack.h"

namespace Corvalis::Promo {

bool CorvaPremiumPackOffer::OpenGachaPremiumPackPopup(const std::string& gachaPackId) {
    // The cast gives null for a pack of another kind, so its id ends in false.
    auto* pack = dynamic_cast<Orvex::Gacha::GachaPackPremium*>(Orvex::Gacha::GachaPacks::GetGachaPackFromID(gachaPackId));
    Orvex::Gacha::CorvaGachaService* service = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    if (pack == nullptr || service == nullptr) return false;
    (void)service->OpenGachaPremiumPackPopup(*pack);
    // True says only that the open was requested; the call's own result is dropped.
    return true;
}

}  // namespace Corvalis::Promo
