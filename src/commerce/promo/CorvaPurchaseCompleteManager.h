#pragma once

#include <string>

#include "monetization/purchases/PurchaseCompleteManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Orvex::Corvalis::PurchaseComplete {

// The game's purchase-complete card list (a component of the
// purchase-complete popup's template): it opens and closes the popup and
// picks each bought product's card layout by the product's wallet type.
// Main thread only.
class CorvaPurchaseCompleteManager final : public ::Orvex::PurchaseComplete::PurchaseCompleteManager {
public:
    static constexpr const char* CurrencyType = "currency";

    // Enters the purchase-complete popup, set up (5 s limit) with
    // `transactionId` before it enters; `shouldReplaceTop` is the enter's
    // add-to-queue flag (true: it waits in its layer's queue; false: at once).
    [[nodiscard]] static Platform::Task<void> EnterPurchaseCompleteAsync(std::string transactionId,
                                                                         bool shouldReplaceTop);

    // The list hidden, then the top of the popup's layer closed (not awaited).
    void ExitPurchaseComplete() override;
    // A "currency" product fits a key its id contains; any other product a
    // key equal to its type. A product the wallet does not know has no type
    // and fits no key, so it takes the default layout.
    [[nodiscard]] bool LoadLayoutsEvaluation(const std::string& configurationKey,
                                             const std::string& productId) override;
};

// The purchase-complete popup's proceed button as its template sets it: a
// click leaves the popup through `manager` (ExitPurchaseComplete). The
// popup's own code-added actions (opening bought packs) come beside it.
// Subscribes to the button on its own node when awakened; `manager` is held
// weakly. Main thread only.
class ExitPurchaseCompleteOnClick final : public Platform::Component {
public:
    Platform::Handle<CorvaPurchaseCompleteManager> manager;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Subscription click_;
};

}  // namespace Orvex::Corvalis::PurchaseComplete
