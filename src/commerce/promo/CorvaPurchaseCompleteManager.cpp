/*
 * Opens and closes the purchase-complete popup and decides whether a configured card layout fits a
 * bought product. Entering hands the window code a setup callback that owns the transaction id, so
 * the id outlives this call. Leaving runs the base list's exit before the popup's layer is asked
 * to close its top, and the click component leads to that same exit.
 */
#include "commerce/promo/CorvaPurchaseCompleteManager.h"

#include <utility>

#include "platform/ui/Button.h"
#include "wallet/QbxHelper.h"
#include "windows/menus/PurchaseCompletePopup.h"
#include "windowscore/Window.h"

namespace Orvex::Corvalis::PurchaseComplete {

Platform::Task<void> CorvaPurchaseCompleteManager::EnterPurchaseCompleteAsync(std::string transactionId,
                                                                              bool shouldReplaceTop) {
    return ::Corvalis::UI::Window::EnterAsyncWithParameters<::Corvalis::UI::PurchaseCompletePopup>(
        [transactionId = std::move(transactionId)](::Corvalis::UI::PurchaseCompletePopup* popup) {
            if (popup == nullptr) return Platform::Task<void>::CompletedTask();
            return popup->SetupAsync(transactionId);
        },
        shouldReplaceTop);
}

void CorvaPurchaseCompleteManager::ExitPurchaseComplete() {
    PurchaseCompleteManager::ExitPurchaseComplete();
    if (::Corvalis::UI::Window* entry = ::Corvalis::UI::Window::PurchaseComplete())
        (void)entry->ExitTopAsync();
}

bool CorvaPurchaseCompleteManager::LoadLayoutsEvaluation(const std::string& configurationKey,
                                                         const std::string& productId) {
    const Qbx::ProductPtr product = Qbx::QbxHelper::GetProduct(productId);
    if (product == nullptr) return false;
    const Qbx::Text& type = product->Type();
    if (!type) return false;
    // Currency products match by substring: key "gem" fits the id "gem_pack_5". An empty key is
    // found in any id, so it fits each currency product. Other types need the whole key to equal
    // the type.
    if (*type == CurrencyType) return productId.find(configurationKey) != std::string::npos;
    return configurationKey == *type;
}

void ExitPurchaseCompleteOnClick::Awake() {
    Platform::Button* button = GetComponent<Platform::Button>();
    if (button == nullptr) return;
    // The callback holds a weak handle instead of this, so a click after the component is gone
    // does nothing.
    const Platform::Handle<ExitPurchaseCompleteOnClick> self(this);
    click_ = button->SubscribeClick([self] {
        if (ExitPurchaseCompleteOnClick* component = self.Get()) {
            if (CorvaPurchaseCompleteManager* exiting = component->manager.Get())
                exiting->ExitPurchaseComplete();
        }
    });
}

void ExitPurchaseCompleteOnClick::OnDestroy() { click_.Reset(); }

}  // namespace Orvex::Corvalis::PurchaseComplete
