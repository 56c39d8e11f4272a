/*
 * Turns a request for a message into a popup description and a window command. Most helpers
 * resolve their texts at once and go through MakeInfo to Replace or Push, where SetUpWith wraps
 * the description in the callback that fills the new popup. The generic error and reconnect popups
 * issue their window command themselves, because they need another description type or popup
 * class. The one piece of shared state is the connecting state, which has to be set before a popup
 * that should close on it is built.
 */
#include "windowscore/GenericPopupUtils.h"

#include <array>
#include <memory>

#include "core/localization/LocalizedKey.h"
#include "platform/util/ApplicationShell.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/LocalizationKeys.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Keys = LocalizationKeys;

// The function-local static is created empty on first use, so the slot works whatever the
// initialization order of other static objects.
std::optional<GenericPopupUtils::StateType>& ConnectingStateSlot() {
    static std::optional<GenericPopupUtils::StateType> state;
    return state;
}

Window& GenericPopupEntry() { return Window::Required(Window::GenericPopup(), "GenericPopup"); }

// The action names no particular popup: it closes whatever is on top of the layer when it runs.
GenericPopupUtils::Action ExitPopupAction() {
    return [] { GenericPopupUtils::ExitPopup(); };
}

std::string Localized(const Orvex::Localization::LocalizedKey& key) { return key.Localize(); }

// The code becomes the single format argument: for a body like "Failed ({0})", code "17" gives
// "Failed (17)". The array is a named local, so it outlives the formatting call.
std::string Formatted(const Orvex::Localization::LocalizedKey& key, const std::string& code) {
    const std::array<Orvex::Localization::FormatArgument, 1> args{Orvex::Localization::FormatArgument(code)};
    return key.FormatLocalized(args);
}

// For keys known only at run time. Callers that hand over `content` must therefore pass a
// localization key, not finished text.
std::string LocalizedContent(const std::string& key) {
    return Orvex::Localization::LocalizedKey(key).Localize();
}

// Values are stored as given, with no defaults: an empty cancel text or an empty action reaches
// the popup empty. The result is shared as const, so nobody changes it between here and the
// set-up.
std::shared_ptr<const GenericPopupInfo> MakeInfo(std::string title, std::string body, std::string confirmText,
                                                 std::string cancelText, GenericPopupUtils::Action confirm,
                                                 GenericPopupUtils::Action cancel,
                                                 GenericPopupUtils::Action exit,
                                                 std::optional<GenericPopupUtils::StateType> stateToCloseOn) {
    auto info = std::make_shared<GenericPopupInfo>();
    info->TitleText = std::move(title);
    info->BodyText = std::move(body);
    info->ConfirmButtonText = std::move(confirmText);
    info->CancelButtonText = std::move(cancelText);
    info->ConfirmCallback = std::move(confirm);
    info->CancelCallback = std::move(cancel);
    info->ExitCallback = std::move(exit);
    info->StateToCloseOn = stateToCloseOn;
    return info;
}

// The open's set-up: the new instance's SetupAsync with the description.
template <class T, class Info>
Window::SetUp<T> SetUpWith(std::shared_ptr<const Info> info) {
    // The callback owns a share of the description, since it may run after the function that built
    // it has returned. A null popup has nothing to fill, so it counts as done.
    return [info = std::move(info)](T* popup) -> Platform::Task<void> {
        if (popup == nullptr) return Platform::Task<void>::CompletedTask();
        return popup->SetupAsync(*info);
    };
}

// The description is taken by value because a coroutine keeps only a copy of its parameters; a
// reference could dangle once the caller returns.
Platform::Task<void> Replace(std::shared_ptr<const GenericPopupInfo> info) {
    Platform::Task<void> open =
        Window::ReplaceTopAsyncWithParameters<GenericPopup>(SetUpWith<GenericPopup>(info));
    co_await open;
}

Platform::Task<void> Push(std::shared_ptr<const GenericPopupInfo> info) {
    // The final `false` asks for an immediate push instead of a queued one.
    Platform::Task<void> open =
        Window::EnterAsyncWithParameters<GenericPopup>(SetUpWith<GenericPopup>(info), false);
    co_await open;
}

}  // namespace

Platform::Task<void> GenericPopupUtils::ReplaceTopAsync(std::string title, std::string body,
                                                        std::string confirmText, std::string cancelText,
                                                        Action confirmCallback, Action cancelCallback,
                                                        Action exitCallback,
                                                        std::optional<StateType> stateToCloseOn) {
    return Replace(MakeInfo(std::move(title), std::move(body), std::move(confirmText), std::move(cancelText),
                            std::move(confirmCallback), std::move(cancelCallback), std::move(exitCallback),
                            stateToCloseOn));
}

// The description is shared, not copied, so a caller that keeps a mutable pointer must leave it
// unchanged until the set-up has run.
Platform::Task<void> GenericPopupUtils::ReplaceTopAsync(std::shared_ptr<const GenericPopupInfo> info) {
    return Replace(std::move(info));
}

Platform::Task<void> GenericPopupUtils::EnterAsync(std::string title, std::string body,
                                                   std::string confirmText, std::string cancelText,
                                                   Action confirmCallback, Action cancelCallback,
                                                   Action exitCallback,
                                                   std::optional<StateType> stateToCloseOn) {
    return Push(MakeInfo(std::move(title), std::move(body), std::move(confirmText), std::move(cancelText),
                         std::move(confirmCallback), std::move(cancelCallback), std::move(exitCallback),
                         stateToCloseOn));
}

void GenericPopupUtils::ExitPopup() { (void)GenericPopupEntry().ExitTopAsync(); }

// Only the skin and the confirm action are set; the other fields keep their defaults. The popup is
// pushed, so it does not replace the window beneath it.
Platform::Task<void> GenericPopupUtils::EnterGenericErrorPopup() {
    auto info = std::make_shared<CollectionGenericPopupInfo>();
    info->Skin = Platform::Handle<GenericPopupSkin>(GenericPopupSkin::GenericError());
    info->ConfirmCallback = ExitPopupAction();
    // Info has to be spelled out: it cannot be deduced from a pointer to a non-const object. It
    // also makes SetupAsync receive the collection type rather than the plain description.
    Platform::Task<void> open = Window::EnterAsyncWithParameters<GenericPopup>(
        SetUpWith<GenericPopup, CollectionGenericPopupInfo>(std::move(info)), false);
    co_await open;
}

// The confirm action is used as given. ExitPopup is not added, so a caller that wants OK to close
// the popup must do that in its action.
Platform::Task<void> GenericPopupUtils::EnterGachaErrorPopup(Action confirmCallback, std::string errorCode) {
    return ReplaceTopAsync(Localized(Keys::GACHA_ERROR_TITLE()),
                           Formatted(Keys::GACHA_ERROR_BODY(), errorCode), Localized(Keys::OK_BUTTON()), {},
                           std::move(confirmCallback), {}, {}, std::nullopt);
}

Platform::Task<void> GenericPopupUtils::EnterFreeCoinsErrorPopup(Action confirmCallback,
                                                                 std::string errorCode) {
    return ReplaceTopAsync(Localized(Keys::FREE_COINS_ERROR_TITLE()),
                           Formatted(Keys::FREE_COINS_ERROR_BODY(), errorCode), Localized(Keys::OK_BUTTON()),
                           {}, std::move(confirmCallback), {}, {}, std::nullopt);
}

// The connecting state is read while the description is built, so a later SetConnectingState does
// not affect a popup already requested. This opens a CriticalPopup, which is why it does not go
// through Replace.
Platform::Task<void> GenericPopupUtils::EnterReconnectPopup(Action confirmCallback) {
    std::shared_ptr<const GenericPopupInfo> info = MakeInfo(
        Localized(Keys::RECONNECT_TITLE()), Localized(Keys::RECONNECT_INFO()),
        Localized(Keys::RECONNECT_BUTTON()), {}, std::move(confirmCallback), {}, {}, ConnectingState());
    Platform::Task<void> open =
        Window::ReplaceTopAsyncWithParameters<CriticalPopup>(SetUpWith<CriticalPopup>(info));
    co_await open;
}

// Has two ways to close: the OK button, or the end of the connecting state if one was set.
Platform::Task<void> GenericPopupUtils::EnterConnectionErrorPopup() {
    return ReplaceTopAsync(Localized(Keys::CONNECTION_FAILED()), Localized(Keys::PLEASE_TRY_AGAIN()),
                           Localized(Keys::OK_BUTTON()), {}, ExitPopupAction(), {}, {}, ConnectingState());
}

Platform::Task<void> GenericPopupUtils::EnterUserInDeletionPopup() {
    return ReplaceTopAsync(Localized(Keys::LOGIN_ERROR()), Localized(Keys::ACCOUNT_IN_DELETION()),
                           Localized(Keys::OK_BUTTON()), {}, ExitPopupAction(), {}, {}, std::nullopt);
}

Platform::Task<void> GenericPopupUtils::EnterUpgradeFailedPopUp(Action confirmCallback, Action exitCallback,
                                                                std::string content) {
    return ReplaceTopAsync(Localized(Keys::NOT_ENOUGH_FUNDS()), LocalizedContent(content),
                           Localized(Keys::OK_BUTTON()), {}, std::move(confirmCallback), {},
                           std::move(exitCallback), std::nullopt);
}

// Not a coroutine: productId is read before the function returns, so the reference need not
// outlive the call. Making it a coroutine would call for a copy.
Platform::Task<void> GenericPopupUtils::EnterNotEnoughCurrencyError(const std::string& productId) {
    // The match is exact and case-sensitive: "coin" and "gem" get their own body, while anything
    // else, such as "Coin", falls back to the funds text and so shows the same text as title and
    // body.
    const Orvex::Localization::LocalizedKey& body = productId == "coin"  ? Keys::NOT_ENOUGH_COINS_TITLE()
                                                    : productId == "gem" ? Keys::NOT_ENOUGH_GEMS_TITLE()
                                                                         : Keys::NOT_ENOUGH_FUNDS();
    return ReplaceTopAsync(Localized(Keys::NOT_ENOUGH_FUNDS()), Localized(body), Localized(Keys::OK_BUTTON()),
                           {}, ExitPopupAction(), {}, {}, std::nullopt);
}

// Pushed, unlike the upgrade-failed popup, which takes the same arguments but replaces the top
// window.
Platform::Task<void> GenericPopupUtils::EnterSocialLoginErrorPopUpAsync(Action confirmCallback,
                                                                        Action exitCallback,
                                                                        std::string content) {
    return EnterAsync(Localized(Keys::LOGIN_ERROR()), LocalizedContent(content), Localized(Keys::OK_BUTTON()),
                      {}, std::move(confirmCallback), {}, std::move(exitCallback), std::nullopt);
}

// Shares its title with the reconnect popup but passes no closing state, so the end of the
// connecting state does not dismiss it.
Platform::Task<void> GenericPopupUtils::EnterLoggedInElsewherePopup(Action confirmCallback) {
    return ReplaceTopAsync(Localized(Keys::RECONNECT_TITLE()), Localized(Keys::LOGIN_ELSEWHERE()),
                           Localized(Keys::OK_BUTTON()), {}, std::move(confirmCallback), {}, {},
                           std::nullopt);
}

Platform::Task<void> GenericPopupUtils::EnterSoftUpgradePopup(Action confirmCallback,
                                                              Action onCloseCallback) {
    // The exit is requested before onClose runs, so that it is not aimed at a window onClose may
    // open on the same layer. The check is needed because onCloseCallback defaults to empty, and
    // calling an empty std::function throws.
    Action exit = [onClose = std::move(onCloseCallback)] {
        ExitPopup();
        if (onClose) onClose();
    };
    return ReplaceTopAsync(Localized(Keys::SOFT_UPGRADE_TITTLE()), Localized(Keys::SOFT_UPGRADE_BODY()),
                           Localized(Keys::SOFT_FORCE_UPGRADE_BUTTON()), {}, std::move(confirmCallback), {},
                           std::move(exit), std::nullopt);
}

// Same title and button as the soft upgrade, but another body and no exit action.
Platform::Task<void> GenericPopupUtils::EnterForceUpgradePopup(Action confirmCallback) {
    return ReplaceTopAsync(Localized(Keys::SOFT_UPGRADE_TITTLE()), Localized(Keys::FORCE_UPGRADE_BODY()),
                           Localized(Keys::SOFT_FORCE_UPGRADE_BUTTON()), {}, std::move(confirmCallback), {},
                           {}, std::nullopt);
}

Platform::Task<void> GenericPopupUtils::EnterShowAdFailedPopup() {
    return ReplaceTopAsync(Localized(Keys::AD_NOT_FOUND()), Localized(Keys::AD_UNAVAILABLE_TRY_AGAIN()),
                           Localized(Keys::OK_BUTTON()), {}, ExitPopupAction(), {}, {}, std::nullopt);
}

// Passes no cancel action, so "no" gets the default from EnterConfirmationPopup and merely closes
// the popup.
void GenericPopupUtils::EnterApplicationExitPopup() {
    (void)EnterConfirmationPopup(Localized(Keys::EXIT()), Localized(Keys::LEAVE_GAME_CONFIRMATION()),
                                 [] { Platform::ApplicationShell::Quit(); });
}

Platform::Task<void> GenericPopupUtils::EnterConfirmationPopup(std::string titleText, std::string bodyText,
                                                               Action confirmCallback,
                                                               Action cancelCallback) {
    // Only the cancel action has a default. The confirm action stays as passed and must close the
    // popup itself if that is wanted.
    if (!cancelCallback) cancelCallback = ExitPopupAction();
    return EnterAsync(std::move(titleText), std::move(bodyText), Localized(Keys::YES()),
                      Localized(Keys::NO()), std::move(confirmCallback), std::move(cancelCallback), {},
                      std::nullopt);
}

// Passing nullopt clears the state; popups built after that have no state to close on.
void GenericPopupUtils::SetConnectingState(std::optional<StateType> state) noexcept {
    ConnectingStateSlot() = state;
}

std::optional<GenericPopupUtils::StateType> GenericPopupUtils::ConnectingState() noexcept {
    return ConnectingStateSlot();
}

}  // namespace Corvalis::UI
