#pragma once

#include <string>

namespace Corvalis::UI {

// The card list of the purchase-complete popup, as the popup drives it. The
// purchase library's manager (a component in the popup's template, built
// above the windows) implements it; the popup finds it among its own
// descendants with GetComponentInChildren<IPurchaseCompleteManager>(), so
// the implementation derives from Platform::Component as well. Tests put a
// recording fake in the template instead. Main thread only, inside a frame.
class IPurchaseCompleteManager {
public:
    virtual ~IPurchaseCompleteManager() = default;

    // Lays out one card per product the wallet transaction `transactionId`
    // gave, in the transaction's order, and raises the manager's
    // initialized event. Called by the popup's set-up, before it enters.
    virtual void InitializePurchaseComplete(const std::string& transactionId) = 0;
    // Hides the card list; the game's manager also closes the popup. Bound
    // to the popup's close control.
    virtual void ExitPurchaseComplete() = 0;
};

}  // namespace Corvalis::UI
