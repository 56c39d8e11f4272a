#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/states/ZQStatesManagerSetup.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/tasks/Task.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}

namespace Corvalis::UI {

class GenericPopupSkin;

// What a generic popup shows and does, ready to show: the texts are shown
// unchanged; a button is shown only with its action. All empty by default.
class GenericPopupInfo {
public:
    std::string TitleText;
    std::string BodyText;
    std::string ConfirmButtonText;
    std::string CancelButtonText;
    std::function<void()> ConfirmCallback;
    std::function<void()> CancelCallback;
    std::function<void()> ExitCallback;
    // The application state whose end closes the popup; none: no such state.
    std::optional<Orvex::StatesManager::StateType> StateToCloseOn;
};

// A generic popup described by a skin (its texts' keys and button pictures)
// and the two main actions. No exit action, no closing state.
struct CollectionGenericPopupInfo {
    Platform::Handle<GenericPopupSkin> Skin;
    std::function<void()> ConfirmCallback;
    std::function<void()> CancelCallback;
};

// The game's plain message box: a title, a body and up to three buttons
// (confirm, cancel, exit), each shown only when its action is given. A
// button only runs its action; the action decides whether to close the
// popup. The popup can close itself when an application state ends.
//
// Its template wires `title`, `body`, the three buttons and the two main
// buttons' images (see GameWindowTemplates). The states manager comes
// through Construct, or from the container when the window is copied through
// the container instantiator. Main thread.
class GenericPopup : public Orvex::UI::UIFoundationComponent {
public:
    static constexpr const char* SkinNotFoundFormat = "Skin not found on {0} skin list";
    static constexpr const char* AddSkinFormat = "please add one for this type: {0}";

    // Set in the template; held weakly.
    Platform::Handle<Platform::TextComponentBase> title;
    Platform::Handle<Platform::TextComponentBase> body;
    Platform::Handle<Platform::Button> confirmButton;
    Platform::Handle<Platform::Button> cancelButton;
    Platform::Handle<Platform::Button> exitButton;
    Platform::Handle<Platform::Image> confirmButtonImage;
    Platform::Handle<Platform::Image> cancelButtonImage;

    void Construct(Orvex::StatesManager::ZQStatesManager* statesManager);
    void Inject(Platform::DiContainer& container) override;

    // Setup(info), complete at once: what the standard popups' open
    // callbacks call.
    Platform::Task<void> SetupAsync(const GenericPopupInfo& info);
    // Builds the ready description from the skin (its four keys localized,
    // the caller's two actions), applies the skin's pictures and sets up.
    // Without a skin it logs the missing-skin error and stops: no text or
    // button is touched.
    virtual Platform::Task<void> SetupAsync(const CollectionGenericPopupInfo& info);
    // Fills the texts and buttons; a button without action is hidden (and a
    // hidden button is never shown again). The button listeners and the
    // closing-state registration replace those of an earlier set-up.
    virtual void Setup(const GenericPopupInfo& info);

    // The selected language's text for `key` (then the fallback language's,
    // then the key).
    [[nodiscard]] static std::string GetLocalizedString(const std::string& key);

    // Blur on, the pop-up sound, then the base.
    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    // Blur off at once, every button listener removed, then the base.
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    // Presses the cancel button when it is shown, else the exit button when
    // it is shown (true); otherwise false. Never the confirm button.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

    [[nodiscard]] const std::optional<Orvex::StatesManager::StateType>& StateToCloseOn() const noexcept {
        return stateToCloseOn;
    }

protected:
    void OnDestroy() override;

private:
    void SetupButton(Platform::Button* button, const std::string* text,
                     const std::function<void()>& callback);
    void RegisterStateToCloseOn(std::optional<Orvex::StatesManager::StateType> state);
    // Closes the top window of the generic popup's layer (GenericPopup's
    // registry entry), whichever class this popup is: a critical popup (the
    // reconnect popup) stays open on its own layer. So a reconnect popup
    // opened for a close that comes just as the connecting state ends after
    // a login (the connection lost between the login's check and the
    // state's exit) is still there for the player to reconnect.
    void OnStateToCloseOnExited();

    Platform::Handle<Orvex::StatesManager::ZQStatesManager> statesManager;
    std::optional<Orvex::StatesManager::StateType> stateToCloseOn;
    std::vector<Platform::Subscription> buttonListeners;
    bool blurRequested = false;
};

// The generic popup whose body scrolls (the privacy consent texts).
class GenericPopupWithScroll final : public GenericPopup {
public:
    Platform::Handle<Platform::ScrollRect> scrollRect;

    // Scrolls the body to the top, then the base.
    Platform::Task<void> SetupAsync(const CollectionGenericPopupInfo& info) override;
    using GenericPopup::SetupAsync;
};

// The generic popup under its own registry entry (the reconnect popup).
class CriticalPopup final : public GenericPopup {};

// A window whose template holds all it shows.
class ConnectionLostWindow final : public Orvex::UI::UICanvasBasedUIComponent {};

// On a popup's input blocker: when its object starts while more than one
// window is on the popup layer, the image on the same object takes the
// overlapping colour.
class PopupInputBlockerColorController final : public Platform::Component {
public:
    static constexpr int numberOfActiveLayersIncludingSelf = 1;
    static constexpr Platform::Graphics::Color DefaultOverlappingPopupColor{0, 0, 0, 0.25f};

    Platform::Graphics::Color overlappingPopupColor = DefaultOverlappingPopupColor;

protected:
    void Start() override;
};

}  // namespace Corvalis::UI
