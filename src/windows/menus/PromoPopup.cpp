/*
 * Shows one promotion's layout inside a popup window. SetupAsync has the caller's callbacks create
 * the layout and its exit button, and the back key later clicks that same button. Entering and
 * leaving the window switch the blur on and off, with blurRequested_ carrying the state between
 * them.
 */
#include "windows/menus/PromoPopup.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "windowscore/PopupPresentation.h"

namespace Corvalis::UI {

Platform::Task<void> PromoPopup::SetupAsync(const PromoPopupInfo& popupInfo) {
    if (popupInfo.popupTemplate == nullptr || !popupInfo.instantiateCallback) co_return;
    Platform::GameObject* layout = popupInfo.instantiateCallback(popupInfo.popupTemplate, GetGameObject());
    if (layout == nullptr) co_return;
    if (popupInfo.instantiateExitButtonCallback) {
        // A layout without a RectTransform still gets its exit button, made for a size of 0 by 0.
        float width = 0, height = 0;
        if (auto* rect = layout->GetComponent<Platform::RectTransform>()) {
            const auto size = rect->Size();
            width = size.x;
            height = size.y;
        }
        exitButton_ = Platform::Handle<Platform::Button>(
            popupInfo.instantiateExitButtonCallback(layout, width, height));
    }
    layout->SetActive(true);
}

Platform::Task<void> PromoPopup::OnUIEnter() {
    blurRequested_ = BeginPopupPresentation();
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> PromoPopup::OnUIExit(bool fromTopOfStack) {
    // The flag is cleared as it is read, so a second exit without a new entry does not release the
    // blur again.
    EndPopupPresentation(std::exchange(blurRequested_, false));
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

bool PromoPopup::TryCustomBackButtonBehaviour() {
    // Click() runs the listeners only for a shown, enabled, interactable button.
    if (Platform::Button* button = exitButton_.Get()) button->Click();
    return true;
}

}  // namespace Corvalis::UI
