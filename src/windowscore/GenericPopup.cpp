/*
 * Runs the message popups from set-up to close. A skin-based set-up is translated into a plain
 * GenericPopupInfo, and both kinds end in Setup, which fills the texts, connects the buttons and
 * registers the closing state. Click subscriptions live in buttonListeners and are dropped on a
 * new set-up or on exit, while the state registration lasts until a new set-up or destruction.
 * Entering and leaving the window are paired through blurRequested.
 */
#include "windowscore/GenericPopup.h"

#include <utility>

#include "core/localization/LocalizationService.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "ui/UIType.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/PopupPresentation.h"

namespace Corvalis::UI {

namespace {

// A missing button counts as not shown, and so does one that SetupButton has deactivated.
bool IsShown(const Platform::Button* button) { return button != nullptr && button->IsActiveAndEnabled(); }

}  // namespace

void GenericPopup::Construct(Orvex::StatesManager::ZQStatesManager* statesManager_) {
    statesManager = Platform::Handle<Orvex::StatesManager::ZQStatesManager>(statesManager_);
}

void GenericPopup::Inject(Platform::DiContainer& container) {
    UIFoundationComponent::Inject(container);
    Construct(zqStatesManager());
}

Platform::Task<void> GenericPopup::SetupAsync(const GenericPopupInfo& info) {
    Setup(info);
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> GenericPopup::SetupAsync(const CollectionGenericPopupInfo& info) {
    GenericPopupSkin* skin = info.Skin.Get();
    if (skin == nullptr) {
        // Without the skin there are no keys to show: the set-up stops here.
        Platform::Log::Error(std::string("Skin not found on ") +
                             Orvex::UI::UIType::Of<GenericPopupWithScroll>().FullName() + " skin list" +
                             "please add one for this type: ");
        // The task completes normally, so the caller sees the missing skin only in the log.
        return Platform::Task<void>::CompletedTask();
    }
    // ExitCallback and StateToCloseOn stay empty here, so this path hides the exit button and
    // drops any closing state left by an earlier set-up.
    GenericPopupInfo built;
    built.TitleText = GetLocalizedString(skin->TitleText);
    built.BodyText = GetLocalizedString(skin->BodyText);
    built.ConfirmButtonText = GetLocalizedString(skin->ConfirmButtonText);
    built.CancelButtonText = GetLocalizedString(skin->CancelButtonText);
    built.ConfirmCallback = info.ConfirmCallback;
    built.CancelCallback = info.CancelCallback;
    // A skin without a sprite leaves the button's current picture alone; setting null would
    // replace it.
    if (skin->CancelButtonSprite != nullptr) {
        if (Platform::Image* image = cancelButtonImage.Get()) image->SetSprite(skin->CancelButtonSprite);
    }
    if (skin->ConfirmButtonSprite != nullptr) {
        if (Platform::Image* image = confirmButtonImage.Get()) image->SetSprite(skin->ConfirmButtonSprite);
    }
    // The argument's type selects the GenericPopupInfo overload, so this does not call itself
    // again.
    return SetupAsync(built);
}

void GenericPopup::Setup(const GenericPopupInfo& info) {
    // The listeners of an earlier set-up go first, so that a popup set up
    // again while open runs each action once per press.
    buttonListeners.clear();
    if (Platform::TextComponentBase* text = title.Get()) text->SetText(info.TitleText);
    if (Platform::TextComponentBase* text = body.Get()) text->SetText(info.BodyText);
    SetupButton(confirmButton.Get(), &info.ConfirmButtonText, info.ConfirmCallback);
    SetupButton(cancelButton.Get(), &info.CancelButtonText, info.CancelCallback);
    SetupButton(exitButton.Get(), nullptr, info.ExitCallback);
    RegisterStateToCloseOn(info.StateToCloseOn);
}

void GenericPopup::SetupButton(Platform::Button* button, const std::string* text,
                               const std::function<void()>& callback) {
    if (button == nullptr) return;
    if (!callback) {
        // Hiding the button also makes IsShown false, so the back button passes over it.
        button->GetGameObject()->SetActive(false);
        return;
    }
    // The exit button passes null because its template has no label.
    if (text != nullptr) {
        if (auto* label =
                button->GetGameObject()->GetComponentInChildren<Platform::TextComponentBase>(true)) {
            label->SetText(*text);
        }
    }
    // The subscription has to be kept: it is what buttonListeners.clear() later releases to
    // disconnect the action.
    buttonListeners.push_back(button->SubscribeClick(callback));
}

// Removal needs the state the listener was added under, so it runs before stateToCloseOn is
// overwritten. Going from some state to none removes the old listener and adds nothing.
void GenericPopup::RegisterStateToCloseOn(std::optional<Orvex::StatesManager::StateType> state) {
    Orvex::StatesManager::ZQStatesManager* manager = statesManager.Get();
    // One registration per popup: a new set-up replaces the earlier one.
    if (stateToCloseOn && manager != nullptr) manager->RemoveExitEventListener(*stateToCloseOn, this);
    stateToCloseOn = state;
    if (!stateToCloseOn || manager == nullptr) return;
    // The listener holds a handle instead of a raw pointer, so a state that ends after the popup
    // is gone finds null and does nothing.
    Platform::Handle<GenericPopup> self(this);
    manager->AddExitEventListener(
        *stateToCloseOn, this,
        [self](const Orvex::StatesManager::StateEventArgs&, Orvex::StatesManager::ZQStatesManager&) {
            if (GenericPopup* popup = self.Get()) popup->OnStateToCloseOnExited();
        });
}

void GenericPopup::OnStateToCloseOnExited() {
    auto* manager = GameUIManager::Instance();
    if (manager == nullptr) return;
    const GameUILayers layer = manager->GetLayerOfUI(Orvex::UI::UIType::Of<GenericPopup>());
    (void)manager->ExitTopAsync({layer});
}

std::string GenericPopup::GetLocalizedString(const std::string& key) {
    return Orvex::Localization::LocalizationService::GetLocalizedText(key);
}

Platform::Task<void> GenericPopup::OnUIEnter() {
    blurRequested = BeginPopupPresentation();
    return UIFoundationComponent::OnUIEnter();
}

Platform::Task<void> GenericPopup::OnUIExit(bool fromTopOfStack) {
    // The exchange resets the flag, so a second exit without a new enter passes false and cannot
    // end the same blur request twice.
    EndPopupPresentation(std::exchange(blurRequested, false));
    // From here on presses run no action; a popup shown again needs a new set-up before its
    // buttons work.
    buttonListeners.clear();
    return UIFoundationComponent::OnUIExit(fromTopOfStack);
}

// Goes through Click, so the back button runs the same action as a press. Cancel wins when both
// buttons are shown.
bool GenericPopup::TryCustomBackButtonBehaviour() {
    if (Platform::Button* cancel = cancelButton.Get(); IsShown(cancel)) {
        cancel->Click();
        return true;
    }
    if (Platform::Button* exit = exitButton.Get(); IsShown(exit)) {
        exit->Click();
        return true;
    }
    return UIFoundationComponent::TryCustomBackButtonBehaviour();
}

void GenericPopup::OnDestroy() {
    // OnUIExit leaves this registration in place, so it is removed here; the manager may already
    // be gone, hence the check.
    if (stateToCloseOn) {
        if (auto* manager = statesManager.Get()) manager->RemoveExitEventListener(*stateToCloseOn, this);
    }
    UIFoundationComponent::OnDestroy();
}

Platform::Task<void> GenericPopupWithScroll::SetupAsync(const CollectionGenericPopupInfo& info) {
    if (Platform::ScrollRect* scroll = scrollRect.Get()) scroll->verticalNormalizedPosition = 1.0f;
    // The qualified name calls the base version directly; a plain call would be dispatched back to
    // this override.
    return GenericPopup::SetupAsync(info);
}

void PopupInputBlockerColorController::Start() {
    auto* manager = GameUIManager::Instance();
    if (manager == nullptr) return;
    // The count includes this popup's own window. One window gives 1 > 1, false, and the
    // template's colour stays; two give 2 > 1 and the darker tint applies. It is checked once, at
    // start, so popups opened later don't change this blocker.
    if (manager->GetTotalInstancesOfLayers({GameUILayers::Popup}) > numberOfActiveLayersIncludingSelf) {
        if (auto* image = GetComponent<Platform::Image>()) image->SetColor(overlappingPopupColor);
    }
}

}  // namespace Corvalis::UI
