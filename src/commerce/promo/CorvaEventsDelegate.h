#pragma once

#include <string>
#include <vector>

#include "platform/util/EventSource.h"
#include "promo/engine/PromoDelegates.h"

namespace Orvex::InAppPurchasing {
class IInAppPurchasesService;
}
namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::Promo {

// The game's happenings as promotion events ("ON_{name}_EVENT"):
// - Register: CREATE_SESSION_SUCCESS, then COUNTRY_CODE_{the profile's code}
//   (empty codes included);
// - a completed store purchase: IN_APP_PURCHASE_COMPLETE;
// - a level-up: PLAYER_LEVEL_UP_{level}, then PLAYER_LEVEL_UP;
// - not enough currency: NOT_ENOUGH_{product};
// - a profile update with a country code: COUNTRY_CODE_{code};
// - OnMenuStateEnter(name): {name}_ENTER ("MAIN_MENU" once the main menu's
//   pending card packs are done, "TIER_SELECTOR" when the tier selector is
//   entered).
// Subscribed between Register and Unregister. The store and the profile
// holder outlive the hook. Main thread only.
class CorvaEventsDelegate : public Orvex::PromoSystem::EventsDelegate {
public:
    static constexpr const char* MainMenu = "MAIN_MENU";
    static constexpr const char* TierSelector = "TIER_SELECTOR";

    CorvaEventsDelegate(Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService,
                        Match::IPlayerProfileManager& playerProfileManager);

    void OnMenuStateEnter(const std::string& menuName) { SendMenuStateEnterEvent(menuName); }

protected:
    void Register() override;
    void Unregister() override;

private:
    Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService;
    Match::IPlayerProfileManager& playerProfileManager;
    std::vector<Platform::Subscription> subscriptions_;
};

}  // namespace Corvalis::Promo
