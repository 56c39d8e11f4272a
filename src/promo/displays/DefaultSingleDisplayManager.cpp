/*
 * Shows one layout at a time under a placeholder, without animation. ShowDisplay asks the layout
 * hook, makes a fresh exit button, attaches the holder and reports the display; RemoveDisplay
 * undoes this from the recorded displayHolder. A press on the button goes to the component, which
 * is told of the press and then closes.
 */
#include "promo/displays/DefaultSingleDisplayManager.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "promo/displays/ExitButton.h"
#include "promo/displays/SingleDisplayComponent.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

// The component set in the layout wins. The look-up on the node is the fallback and is repeated on
// each call, as its result is not stored.
SingleDisplayComponent* Served(const DefaultSingleDisplayManager& manager) {
    if (SingleDisplayComponent* set = manager.component.Get()) return set;
    return manager.GetComponent<SingleDisplayComponent>();
}

}  // namespace

bool DefaultSingleDisplayManager::ShowDisplay(Platform::GameObject* holder) {
    SingleDisplayComponent* served = Served(*this);
    if (served == nullptr || holder == nullptr) return false;
    LayoutDelegate* layout = PromoManager::LayoutDelegate();
    if (layout != nullptr && !layout->CanShowPromotionDisplayForComponent(*served)) return false;
    // Made only after the hook has agreed, so a refusal leaves no stray button and keeps the
    // current click subscription.
    Platform::GameObject* exitButton = GetExitButton();
    displayHolder = Platform::Handle<Platform::GameObject>(holder);
    Platform::RectTransform* placeholder = displayPlaceholderTransform.Get();
    holder->SetParent(placeholder != nullptr ? placeholder->GetGameObject() : nullptr, false);
    holder->SetActive(true);
    if (exitButton != nullptr) AttachExitButton(*exitButton, *holder);
    if (layout != nullptr) layout->ComponentWillShowDisplay(*served);
    return true;
}

void DefaultSingleDisplayManager::RemoveDisplay(bool forceExit) {
    (void)forceExit;
    Platform::GameObject* holder = displayHolder.Get();
    if (holder == nullptr) return;
    if (SingleDisplayComponent* served = Served(*this)) {
        if (LayoutDelegate* layout = PromoManager::LayoutDelegate()) layout->ComponentClosedDisplay(*served);
    }
    holder->SetParent(nullptr);
    displayHolder.Reset();
    // Ends the click, so the button on the detached holder no longer reaches this manager.
    exitButtonClick.Reset();
}

Platform::GameObject* DefaultSingleDisplayManager::GetExitButton() {
    SingleDisplayComponent* served = Served(*this);
    if (served == nullptr) return nullptr;
    return MakeExitButton(
        served->exitButtonTemplate.Get(), [this] { OnExitButtonPress(); }, exitButtonClick);
}

void DefaultSingleDisplayManager::OnExitButtonPress() {
    SingleDisplayComponent* served = Served(*this);
    if (served == nullptr) return;
    served->OnBackButtonPress();
    served->CloseDisplay();
}

}  // namespace Orvex::PromoSystem
