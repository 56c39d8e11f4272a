/*
 * Frames a step's own routine with its set-up and the locking of the home button, and connects a
 * described step to its action button. The set-up looks the button up by tag and stores it in the
 * description; the two click registrations read it back from there, so the lookup has to come
 * first. Each registration is a separate subscription that its own handler drops on the first
 * click.
 */
#include "tutorial/TutorialStep.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "tutorial/TutorialController.h"
#include "ui/UIManager.h"
#include "ui/widgets/BindActionToButton.h"
#include "windowscore/Window.h"

namespace Corvalis::Tutorial {

namespace {

Platform::GameObject* FindTagged(const std::string& tag) {
    std::vector<Platform::GameObject*> nodes = Platform::GameObject::FindGameObjectsWithTag(tag);
    return nodes.empty() ? nullptr : nodes.front();
}

// The generic popup's entry when a window manager runs and the popup is open.
const UI::Window* OpenGenericPopup() {
    const UI::Window* popup = UI::Window::GenericPopup();
    if (popup == nullptr || Orvex::UI::UIManager<UI::GameUILayers, UI::GameUIGroups>::Instance() == nullptr) {
        return nullptr;
    }
    return popup->IsOpen() ? popup : nullptr;
}

}  // namespace

TutorialStep::~TutorialStep() = default;

Platform::Enumerator TutorialStep::ExecuteRoutine() {
    Setup();
    SetHomeButtonInteractable(false);
    // The unlock after this is reached only when the nested routine ends normally. After a failure
    // PlaySequence unlocks the button, and after a stop in mid-step TutorialManager::StopTutorial
    // does.
    co_yield CustomExecuteRoutine();
    SetHomeButtonInteractable(true);
}

void TutorialStep::SetHomeButtonInteractable(bool isActive) {
    Platform::GameObject* node = FindTagged(HomeButtonTag);
    // Without a tagged node the popup stays open too, whereas a node that merely lacks the button
    // component still lets the popup be closed.
    if (node == nullptr) return;
    if (auto* button = node->GetComponent<Orvex::UI::BindActionToButton>()) button->SetInteractable(isActive);
    if (isActive) return;
    if (const UI::Window* popup = OpenGenericPopup()) (void)popup->ExitTopAsync();
}

void TutorialInfoStep::Setup() {
    if (StepInfo() == nullptr) return;
    SetupHighlightObjectAndActionButton();
    TryRegisterHighlightDeactivate();
    TryRegisterCustomAction();
    CustomSetup();
}

void TutorialInfoStep::SetupHighlightObjectAndActionButton() {
    ITutorialStepInfo* info = StepInfo();
    if (info == nullptr || info->ActionButtonTag().empty()) return;
    Platform::GameObject* node = FindTagged(info->ActionButtonTag());
    // When the tag matches no node, null is stored for both objects, and the two registrations
    // that follow then do nothing.
    info->SetHighlightObject(node);
    info->SetActionButton(node != nullptr ? node->GetComponentInChildren<Platform::Button>(true) : nullptr);
}

void TutorialInfoStep::TryRegisterHighlightDeactivate() {
    ITutorialStepInfo* info = StepInfo();
    Platform::Button* button = info != nullptr ? info->ActionButton() : nullptr;
    if (button == nullptr) return;
    // The handler captures the step itself, so the step must still exist when the click arrives.
    highlightDeactivate_ = button->SubscribeClick([this] { DeactivateHighlight(); });
}

void TutorialInfoStep::DeactivateHighlight() {
    highlightDeactivate_.Reset();
    TutorialController::HideHighlight();
}

void TutorialInfoStep::TryRegisterCustomAction() {
    ITutorialStepInfo* info = StepInfo();
    Platform::Button* button = info != nullptr ? info->ActionButton() : nullptr;
    if (button == nullptr) return;
    customAction_ = button->SubscribeClick([this] { CustomActionOnActionButtonClickInternal(); });
}

void TutorialInfoStep::CustomActionOnActionButtonClickInternal() {
    // Dropped before the hook runs, so a click raised from inside the hook does not run it again,
    // and a hook that throws still counts as used.
    customAction_.Reset();
    CustomActionOnActionButtonClick();
}

}  // namespace Corvalis::Tutorial
