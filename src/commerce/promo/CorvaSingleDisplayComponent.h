#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "promo/displays/SingleDisplayComponent.h"
#include "ui/widgets/InGameNotificationManager.h"

namespace Platform {
class Button;
}

namespace Corvalis::Promo {

// The game's single display: an offer's layout shown in the game's
// promotion popup window (PromoPopup), queued behind open windows or at
// once over them (shouldOverlap), with the base's exit-button template at
// the layout's top-right corner. Pressing it closes the display, whose
// removal closes the popup through the layout hook, and then raises the
// custom action (an in-game notification adapter beside it sets its
// badge). Main thread only.
class CorvaSingleDisplayComponent final : public Orvex::PromoSystem::SingleDisplayComponent,
                                          public Orvex::UI::ICustomAction {
public:
    bool shouldOverlap = false;
    [[nodiscard]] bool ShouldOverlap() const noexcept { return shouldOverlap; }

    // The current offer's layout is instantiated for it at once and shown,
    // without the base's wait for the layout's set; any other layout is
    // dropped.
    void ReceivedLayout(const Orvex::PromoSystem::LayoutTemplate& layoutTemplate, const std::string& offerId,
                        Orvex::PromoSystem::DisplayType displayType) override;

    [[nodiscard]] Platform::Subscription SubscribeCustomAction(std::function<void()> handler) override {
        return customAction.Subscribe(std::move(handler));
    }

    // No button without the base's exitButtonTemplate; otherwise a copy
    // under `parent` at (width / 2, height / 2, 0) whose click is
    // OnExitButtonPress.
    Platform::Button* InstantiateExitButton(Platform::GameObject* parent, float width, float height);
    // The base's back-button handling, CloseDisplay, then the custom action.
    void OnExitButtonPress();

protected:
    // Opens PromoPopup through the window registry (queued unless
    // shouldOverlap), its set-up moving `layoutObject` under the popup and
    // adding the exit button; true at once.
    bool ShowDisplay(Platform::GameObject* layoutObject, const std::string& offerId) override;
    // With a display up, the layout hook hears that this component closed it.
    void RemoveDisplay(bool forceExit) override;
    // Forgets the display object (the popup owns it) and resets the current offer.
    void UnloadInfoOnDisplayClosed() override;

private:
    Platform::EventSource<> customAction;
    Platform::Subscription exitClick;
};

}  // namespace Corvalis::Promo
