/*
 * Shows one offer's layout in a PromoPopup window and takes it down again. An accepted layout is
 * instantiated, recorded under its offer id and handed to the base, whose ShowDisplay hook opens
 * the popup asynchronously and moves the layout into it. Closing goes the other way: the exit
 * button asks the base to close, RemoveDisplay informs the layout hook, and
 * UnloadInfoOnDisplayClosed clears the state for the next offer.
 */
#include "commerce/promo/CorvaSingleDisplayComponent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"
#include "windows/menus/PromoPopup.h"
#include "windowscore/Window.h"

namespace Corvalis::Promo {

void CorvaSingleDisplayComponent::ReceivedLayout(const Orvex::PromoSystem::LayoutTemplate& layoutTemplate,
                                                 const std::string& offerId,
                                                 Orvex::PromoSystem::DisplayType displayType) {
    (void)displayType;
    // A layout can arrive after the current offer has changed or been cleared; the id comparison
    // keeps it from being shown for the wrong offer.
    if (layoutTemplate == nullptr || CurrentOffer == nullptr || CurrentOffer->OfferId() != offerId) return;
    // A second delivery for the same offer stops here, otherwise it would create another instance
    // and overwrite the recorded one.
    if (LayoutFor(offerId) != nullptr) return;
    Platform::GameObject* instance = InstantiateLayout(layoutTemplate, *CurrentOffer, nullptr);
    if (instance == nullptr) return;
    // Recorded before the display is added to the scene, so the entry is already there for
    // anything that step sets off.
    offerIdToLayout[offerId] = Platform::Handle<Platform::GameObject>(instance);
    AddDisplayToScene(instance, offerId);
}

bool CorvaSingleDisplayComponent::ShowDisplay(Platform::GameObject* layoutObject,
                                              const std::string& offerId) {
    (void)offerId;
    // The popup may open much later when it is queued, and by then the component or the layout may
    // have been destroyed. The callback holds handles and tests them instead of keeping raw
    // pointers.
    Platform::Handle<CorvaSingleDisplayComponent> self(this);
    Platform::Handle<Platform::GameObject> layout(layoutObject);
    (void)UI::Window::EnterAsyncWithParameters<UI::PromoPopup>(
        [self, layout](UI::PromoPopup* popup) -> Platform::Task<void> {
            // With any of the three gone there is nothing to set up, and the finished task lets
            // the opening complete.
            if (popup == nullptr || !self || !layout) return Platform::Task<void>::CompletedTask();
            UI::PromoPopupInfo info;
            info.popupTemplate = layout.Get();
            // The layout was made for the offer already: it moves under the popup, which owns it from then
            // on.
            info.instantiateCallback = [](Platform::GameObject* original, Platform::GameObject* parent) {
                if (original != nullptr) original->SetParent(parent, false);
                return original;
            };
            info.instantiateExitButtonCallback = [self](Platform::GameObject* parent, float width,
                                                        float height) {
                // Tested again because the popup calls this at a time of its own, after the check
                // above.
                return self ? self->InstantiateExitButton(parent, width, height) : nullptr;
            };
            return popup->SetupAsync(info);
        },
        !shouldOverlap);
    return true;
}

Platform::Button* CorvaSingleDisplayComponent::InstantiateExitButton(Platform::GameObject* parent,
                                                                     float width, float height) {
    Platform::GameObject* original = exitButtonTemplate.Get();
    if (original == nullptr || parent == nullptr) return nullptr;
    Platform::GameObject* copy = Platform::Prefab::Instantiate(original, parent);
    // Measured from the parent's centre, this is the top-right corner: a layout of 800 by 600 puts
    // the button at (400, 300).
    copy->SetLocalPosition({width / 2, height / 2, 0});
    auto* button = copy->GetComponentInChildren<Platform::Button>(true);
    // The handler captures this, so its subscription is kept in a member that goes with the
    // component. The member holds one subscription, so a newer exit button takes the place of the
    // earlier one.
    if (button != nullptr) exitClick = button->SubscribeClick([this] { OnExitButtonPress(); });
    return button;
}

// The custom action is raised last, so its subscribers run after the close has been requested.
void CorvaSingleDisplayComponent::OnExitButtonPress() {
    OnBackButtonPress();
    CloseDisplay();
    customAction.Raise();
}

void CorvaSingleDisplayComponent::RemoveDisplay(bool forceExit) {
    (void)forceExit;
    // Once the display has been unloaded its handle is empty, so a repeated removal does not
    // inform the hook again.
    if (!currentDisplayObject) return;
    if (Orvex::PromoSystem::LayoutDelegate* layoutHook = Orvex::PromoSystem::PromoManager::LayoutDelegate())
        layoutHook->ComponentClosedDisplay(*this);
}

void CorvaSingleDisplayComponent::UnloadInfoOnDisplayClosed() {
    // Only the handle is dropped and nothing is destroyed here, as the layout belongs to the popup
    // by now.
    currentDisplayObject.Reset();
    SetCurrentOfferIndex(ResetOfferValue);
}

}  // namespace Corvalis::Promo
