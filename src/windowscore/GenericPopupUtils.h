#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/states/ZQStatesManagerSetup.h"
#include "platform/tasks/Task.h"

namespace Corvalis::UI {

class GenericPopupInfo;

// The game's standard messages in the generic popup. Each operation picks
// the texts (localization keys), the buttons and their actions, the closing
// state and whether the popup replaces the top of the generic popup's layer
// or is pushed onto it (never queued), and completes once the popup is open
// and set up, not when it closes; a failure of the open is the task's. The
// popup closes on a button only when the action closes it: most pass
// ExitPopup. Texts are localized by key; the codes of the two error popups
// are formatted into their body by the composite formatter (a downloaded
// text that does not format is shown as it is). Main thread; the game's
// window manager and the "Window" registry must exist.
class GenericPopupUtils {
public:
    using Action = std::function<void()>;
    using StateType = Orvex::StatesManager::StateType;

    GenericPopupUtils() = delete;

    // ---- building blocks ----------------------------------------------------
    // Replaces the top window of the generic popup's layer with the popup
    // set up from the eight values.
    [[nodiscard]] static Platform::Task<void> ReplaceTopAsync(std::string title, std::string body,
                                                              std::string confirmText, std::string cancelText,
                                                              Action confirmCallback, Action cancelCallback,
                                                              Action exitCallback,
                                                              std::optional<StateType> stateToCloseOn);
    // The same with a ready description (not null).
    [[nodiscard]] static Platform::Task<void> ReplaceTopAsync(std::shared_ptr<const GenericPopupInfo> info);
    // The first, pushed onto the layer.
    [[nodiscard]] static Platform::Task<void> EnterAsync(std::string title, std::string body,
                                                         std::string confirmText, std::string cancelText,
                                                         Action confirmCallback, Action cancelCallback,
                                                         Action exitCallback,
                                                         std::optional<StateType> stateToCloseOn);
    // Closes the top window of the generic popup entry's layer, without waiting.
    static void ExitPopup();

    // ---- the standard popups --------------------------------------------------
    [[nodiscard]] static Platform::Task<void> EnterGenericErrorPopup();
    [[nodiscard]] static Platform::Task<void> EnterGachaErrorPopup(Action confirmCallback,
                                                                   std::string errorCode);
    [[nodiscard]] static Platform::Task<void> EnterFreeCoinsErrorPopup(Action confirmCallback,
                                                                       std::string errorCode);
    // A critical popup that closes when the connecting state ends (see
    // SetConnectingState).
    [[nodiscard]] static Platform::Task<void> EnterReconnectPopup(Action confirmCallback);
    [[nodiscard]] static Platform::Task<void> EnterConnectionErrorPopup();
    [[nodiscard]] static Platform::Task<void> EnterUserInDeletionPopup();
    [[nodiscard]] static Platform::Task<void> EnterUpgradeFailedPopUp(Action confirmCallback,
                                                                      Action exitCallback,
                                                                      std::string content);
    [[nodiscard]] static Platform::Task<void> EnterNotEnoughCurrencyError(const std::string& productId);
    [[nodiscard]] static Platform::Task<void> EnterSocialLoginErrorPopUpAsync(Action confirmCallback,
                                                                              Action exitCallback,
                                                                              std::string content);
    [[nodiscard]] static Platform::Task<void> EnterLoggedInElsewherePopup(Action confirmCallback);
    [[nodiscard]] static Platform::Task<void> EnterSoftUpgradePopup(Action confirmCallback,
                                                                    Action onCloseCallback = {});
    [[nodiscard]] static Platform::Task<void> EnterForceUpgradePopup(Action confirmCallback);
    [[nodiscard]] static Platform::Task<void> EnterShowAdFailedPopup();
    // The leave-the-game question: "yes" quits the application, "no" closes
    // it. Not awaited.
    static void EnterApplicationExitPopup();
    [[nodiscard]] static Platform::Task<void> EnterConfirmationPopup(std::string titleText,
                                                                     std::string bodyText,
                                                                     Action confirmCallback,
                                                                     Action cancelCallback = {});

    // The application's connecting state, whose end closes the reconnect and
    // connection-error popups. The application (which defines the state,
    // above this library) sets it when it installs its states; none: those
    // popups close only by their buttons.
    static void SetConnectingState(std::optional<StateType> state) noexcept;
    [[nodiscard]] static std::optional<StateType> ConnectingState() noexcept;
};

}  // namespace Corvalis::UI
