#pragma once

#include <cstdint>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/util/EventSource.h"
#include "services/game/GameServiceSeams.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/menus/AccountWindowSeams.h"

namespace Corvalis::UI {

// The other (cloud) account of an account conflict: its level and its
// wallet's coins and gems, as the social-login error resolver builds it.
using ConflictUserData = Services::ConflictUserData;

// One side of the conflict popup: the account's level, coins and gems, each
// as plain decimal digits.
class ConflictUserDataPanel final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> levelText;
    Platform::Handle<Platform::TextComponentBase> coinsText;
    Platform::Handle<Platform::TextComponentBase> gemsText;

    [[nodiscard]] Platform::TextComponentBase* LevelText() const noexcept { return levelText.Get(); }
    [[nodiscard]] Platform::TextComponentBase* CoinsText() const noexcept { return coinsText.Get(); }
    [[nodiscard]] Platform::TextComponentBase* GemsText() const noexcept { return gemsText.Get(); }

    void Show(const ConflictUserData& data);
};

// The account conflict popup (registry entry LoginConflictPopup, popup
// layer): the chosen social account belongs to another game account. It
// shows the device account and the cloud account side by side and lets the
// player keep the device account (the link is forced; whatever its answer,
// the popup and the settings popup under it close), take the cloud account
// (the session logs out to connect again with it) or leave (the login is
// discarded; back does the same). A cancelled link closes the popup. The
// template sets the references (held weakly); the services come from the
// container or Construct. Main thread.
class LoginConflictPopup final : public Orvex::UI::UIFoundationComponent {
public:
    Platform::Handle<Platform::Button> useDeviceButton;
    Platform::Handle<Platform::Button> useCloudButton;
    Platform::Handle<Platform::Button> exitButton;
    Platform::Handle<ConflictUserDataPanel> deviceDataPanel;
    Platform::Handle<ConflictUserDataPanel> cloudDataPanel;

    // Borrowed: they outlive the popup.
    void Construct(ILoginSocialServices* social, IDeviceAccountSummary* device) noexcept {
        social_ = social;
        device_ = device;
    }
    void Inject(Platform::DiContainer& container) override;

    // Fills both panels, adds the buttons' actions and follows cancelled
    // links. Completes at once.
    [[nodiscard]] Platform::Task<void> SetupAsync(const ConflictUserData& cloudUserData);

    void OnUseDeviceClicked();
    void OnUseCloudClicked();
    void OnExitClicked();

    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    // The exit choice; handled.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

private:
    ILoginSocialServices* social_ = nullptr;
    IDeviceAccountSummary* device_ = nullptr;
    std::vector<Platform::Subscription> clicks_;
    Platform::Subscription conflictCanceled_;
};

}  // namespace Corvalis::UI
