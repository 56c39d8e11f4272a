#pragma once

#include <functional>
#include <string>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Corvalis::UI {

// The services around buying that the shop and purchase popups reach and
// that are built above the windows (the promotion shop, the interstitial
// ads, the pending-purchase wallet handler, the backend heartbeat). The
// game binds its implementations; tests give scriptable fakes. Main thread.

// The game's shop entry: shows the shop, optionally redirected.
class IShopEntry {
public:
    virtual ~IShopEntry() = default;
    // Enters the shop with no redirect (no display type, segment 0, no offer).
    virtual Platform::Task<void> EnterShopAsync() = 0;
};

// The game's interstitial condition validator as the shop's banner asks it.
class IInterstitialBannerValidator {
public:
    virtual ~IInterstitialBannerValidator() = default;
    [[nodiscard]] virtual bool CanShowBanner() const = 0;
};

// The ads locator's interstitial side: the validator of the registered
// interstitial manager when there is one and its validator is the game's;
// none otherwise (the banner then keeps its template state).
class IInterstitialAdsLocator {
public:
    virtual ~IInterstitialAdsLocator() = default;
    [[nodiscard]] virtual IInterstitialBannerValidator* GameInterstitialValidatorOrNull() = 0;
};

// The pending-purchase wallet handler: the next failure of a transaction
// skips its default failure handling (once).
class IPendingPurchaseHandler {
public:
    virtual ~IPendingPurchaseHandler() = default;
    virtual void SkipDefaultFailureBehaviourForTransaction(const std::string& transactionId) = 0;
};

// The backend connection's heartbeat time-out, extended while a pending
// purchase waits and reset after.
class IHeartbeatTimeout {
public:
    virtual ~IHeartbeatTimeout() = default;
    virtual void ExtendHeartbeatTimeout() = 0;
    virtual void ResetHeartbeatTimeout() = 0;
};

// Starts a wallet transaction whose outcome arrives through the pending
// purchase events, not through this call.
class IPendingTransactionStarter {
public:
    virtual ~IPendingTransactionStarter() = default;
    virtual void PerformTransaction(const std::string& transactionId, const std::string& placementName) = 0;
};

// The store side the shop window needs: the registration of every
// configured in-app product, and an event after each completed store
// purchase.
class IShopPurchaseEvents {
public:
    virtual ~IShopPurchaseEvents() = default;
    [[nodiscard]] virtual Platform::Task<void> RegisterInAppProductsAsync() = 0;
    [[nodiscard]] virtual Platform::Subscription OnPurchaseComplete(std::function<void()> handler) = 0;
};

}  // namespace Corvalis::UI
