/*
 * Finds a card pack by identifier and asks the running card-pack service for its premium popup,
 * answering whether the request was made.
 */
#include "commerce/promo/CorvaPremiumPackOffer.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/gacha/GachaPack.h"

namespace Corvalis::Promo {

bool CorvaPremiumPackOffer::OpenGachaPremiumPackPopup(const std::string& gachaPackId) {
    Orvex::Gacha::GachaPackPremium* pack = nullptr;
    try {
        // The cast gives null for a pack that is not premium as well as for a null pack; both are
        // turned down below without a log line.
        pack = dynamic_cast<Orvex::Gacha::GachaPackPremium*>(
            Orvex::Gacha::GachaPacks::GetGachaPackFromID(gachaPackId));
    } catch (const std::exception& e) {
        // A pack catalogue that cannot be read offers nothing; the action fails.
        Platform::Log::Error(std::string("CorvaPremiumPackOffer: no premium pack ") + gachaPackId + ": " +
                             e.what());
        return false;
    }
    Orvex::Gacha::CorvaGachaService* service = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    if (pack == nullptr || service == nullptr) return false;
    (void)service->OpenGachaPremiumPackPopup(*pack);
    // True means the popup was requested; the call's own result is dropped, so a later failure is
    // not reported here.
    return true;
}

}  // namespace Corvalis::Promo
