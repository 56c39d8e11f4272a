#include "commerce/promo/CorvaPurchaseCompleteManager.h"

#include <utility>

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
    if (*type == CurrencyType) return productId.find(configurationKey) != std::string::npos;
    return configurationKey == *type;
}

}  // namespace Orvex::Corvalis::PurchaseComplete
