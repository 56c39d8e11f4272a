/*
 * Turns game happenings into promotion events by handing them to the senders inherited from the
 * engine's delegate. Register sends the session and country events at once, then subscribes to the
 * store and the global dispatcher. The handles gather in subscriptions_, and emptying it ends the
 * forwarding.
 */
#include "commerce/promo/CorvaEventsDelegate.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchSeams.h"
#include "services/UserProfileData.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::Promo {

namespace Events = Orvex::Corvalis::Events;

CorvaEventsDelegate::CorvaEventsDelegate(
    Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService,
    Match::IPlayerProfileManager& playerProfileManager)
    : inAppPurchasesService(inAppPurchasesService), playerProfileManager(playerProfileManager) {}

void CorvaEventsDelegate::Register() {
    // Dropping the old handles first lets a repeated Register replace the handlers; otherwise one
    // level-up would be sent twice. The two opening events below are sent again each time.
    subscriptions_.clear();
    SendCreatedSessionSuccessfulEvent();
    SendCountryCodeEvent(playerProfileManager.PlayerProfile().CountryCode);
    subscriptions_.push_back(inAppPurchasesService.OnPurchaseComplete(
        [this](const Orvex::InAppPurchasing::Transaction&) { SendPurchaseCompleteEvent(); }));
    subscriptions_.push_back(
        Orvex::Core::GlobalEventDispatcher::Subscribe<Events::PlayerProfile::OnLevelUpEvent>(
            [this](const Events::PlayerProfile::OnLevelUpEvent& event) {
                SendLevelUpEvent(event.FinalLevel);
            }));
    subscriptions_.push_back(
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Qbx::QbxHelperEvents::OnNotEnoughCurrencyEvent>(
            [this](const Orvex::Qbx::QbxHelperEvents::OnNotEnoughCurrencyEvent& event) {
                SendNotEnoughCurrencyEvent(event.ProductId);
            }));
    subscriptions_.push_back(
        Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Network::OnUserProfileUpdateEvent>(
            [this](const Events::Network::OnUserProfileUpdateEvent& event) {
                // An update may come without a profile or a location; both are tested before the
                // code is read through them.
                if (event.UserProfile == nullptr || !event.UserProfile->GeoLocation) return;
                const std::string& code = event.UserProfile->GeoLocation->CountryCode;
                if (!code.empty()) SendCountryCodeEvent(code);
            }));
}

// The handlers capture this, so they must end before the object does; the vector is a member, so
// destruction drops them as well.
void CorvaEventsDelegate::Unregister() { subscriptions_.clear(); }

}  // namespace Corvalis::Promo
