#pragma once

#include <string>

#include "monetization/purchases/PurchaseCompleteListView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/util/EventSource.h"
#include "windowscore/PurchaseCompleteSeams.h"

namespace Orvex::PurchaseComplete {

// The purchase-complete screen's card list: takes a wallet transaction id,
// asks the promotion engine's product-information hook for the products it
// gave, and fills the list with one card per product. Optionally narrows the
// popup's background when the cards take little room. A component of the
// popup's template; the game derives from it to choose layouts by product
// type and to close the popup on exit. Main thread only.
class PurchaseCompleteManager : public Platform::Component, public ::Corvalis::UI::IPurchaseCompleteManager {
public:
    static constexpr const char* MinimumWidthError =
        "Minimum width configuration parameter should be lower than the popup's current width";
    static constexpr const char* MissingDefaultTemplateError =
        "Purchase complete: the default configuration's layout template must be set.";
    static constexpr float DefaultNarrowVersionWidth = 800.0f;

    // Set in the popup's template (weak handles into the same template).
    Platform::Handle<PurchaseCompleteListView> purchaseCompleteListView;
    bool shouldToggleSizeWithNumberOfCards = false;
    Platform::Handle<Platform::RectTransform> backgroundTransform;
    float narrowVersionWidth = DefaultNarrowVersionWidth;

    // Raised once the list has been filled.
    Platform::EventSource<> OnPurchaseCompleteInitialized;

    // 1. The products of the transaction (none when the hook is missing or
    //    knows no such transaction); 2. with shouldToggleSizeWithNumberOfCards,
    //    AdjustPopupSize for their number; 3. the list is initialised; 4. it
    //    is filled with LoadLayoutsEvaluation as the fit test; 5. the event is
    //    raised. Without a list view an error is logged and nothing is filled
    //    or raised.
    void InitializePurchaseComplete(const std::string& transactionId) override;
    // Hides the list's node.
    void ExitPurchaseComplete() override;
    // Whether the configuration of `configurationKey` applies to the product
    // `productId`: here, whether the product id contains the key (ordinal).
    [[nodiscard]] virtual bool LoadLayoutsEvaluation(const std::string& configurationKey,
                                                     const std::string& productId);

    // Narrows the background to narrowVersionWidth (its height kept) when
    // narrowVersionWidth plus the list's own width offset (its size delta)
    // exceeds cardCount times the default layout template's width (its size
    // delta); otherwise, and without a background, a list or a default
    // template, nothing changes. Never widens the background.
    void AdjustPopupSize(int cardCount);

    // The check of the settings when they are edited: a missing default
    // layout template is logged as an error; with
    // shouldToggleSizeWithNumberOfCards, a narrowVersionWidth that is not
    // below the background's current width becomes that width minus 1 and
    // MinimumWidthError is logged.
    void OnValidate();
};

}  // namespace Orvex::PurchaseComplete
