#pragma once

#include <functional>
#include <string>

#include "core/util/GenericParameters.h"
#include "platform/tasks/Task.h"
#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {
class Offer;
}

// The services the game's promotion hooks reach that are built elsewhere:
// the attribution manager, the game's shop entry, the card-pack service's
// premium-pack popup and the main menu's audio. The game binds its
// implementations; tests give fakes (support/FakePromoGameSeams.h). Every
// call is made on the main thread.
namespace Corvalis::Promo {

// The attribution manager's report of a completed store purchase.
class IPurchaseAttribution {
public:
    virtual ~IPurchaseAttribution() = default;
    // The store product, its local price and currency code, and the store's
    // proof of purchase ("googlePurchaseData", "googlePurchaseSignature" for
    // a Google Play receipt; an empty bag otherwise).
    virtual void TrackPurchase(const std::string& productId, double price, const std::string& currencyCode,
                               const Orvex::Core::GenericParameters& parameters) = 0;
};

// The game's shop entered with a redirect: the shop scrolls to the display
// type's segment and the target offer, then calls `onShopOpened` once it
// shows. The offer is the engine's and outlives the call.
class IShopRedirectEntry {
public:
    virtual ~IShopRedirectEntry() = default;
    [[nodiscard]] virtual Platform::Task<void> EnterShopAsync(
        Orvex::PromoSystem::DisplayType redirectDisplayType, int segment,
        Orvex::PromoSystem::Offer* targetOffer, std::function<void()> onShopOpened) = 0;
};

// The card-pack service's premium-pack popup for a pack named by its
// identifier. False, with nothing opened, when the identifier names no
// premium pack or no card-pack service runs.
class IPremiumPackOffer {
public:
    virtual ~IPremiumPackOffer() = default;
    [[nodiscard]] virtual bool OpenGachaPremiumPackPopup(const std::string& gachaPackId) = 0;
};

// The main menu's music and ambience put back after an ad took them away.
class IMenuAudio {
public:
    virtual ~IMenuAudio() = default;
    virtual void UpdateAudioEvents() = 0;
};

}  // namespace Corvalis::Promo
