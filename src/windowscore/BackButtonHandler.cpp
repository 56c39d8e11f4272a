/*
 * Routes a back press through a fixed order of checks: a running tutorial swallows it, the top
 * window may consume it, and only then does the window's layer pick the action. Start keeps the
 * subscription that OnDestroy drops, and Construct supplies the state machine used for the
 * full-screen layers. Two small button actions, independent of that path, close the file.
 */
#include "windowscore/BackButtonHandler.h"

#include <any>

#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "ui/EnumTraits.h"
#include "ui/UIComponent.h"
#include "ui/UIType.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/WindowSeams.h"

namespace Corvalis::UI {

void BackButtonHandler::Construct(Orvex::StatesManager::ZQStatesManager* statesManager) {
    zqStatesManager = Platform::Handle<Orvex::StatesManager::ZQStatesManager>(statesManager);
}

void BackButtonHandler::Start() {
    auto* manager = GameUIManager::Instance();
    if (manager == nullptr) throw Platform::NullReferenceException("No GameUIManager exists.");
    // The callback captures a handle instead of the raw pointer, so a press delivered after this
    // component is gone finds null and does nothing.
    Platform::Handle<BackButtonHandler> self(this);
    backButtonSelected = manager->BackButtonSelected.Subscribe([self](Orvex::UI::UIManagerBase&) {
        if (BackButtonHandler* handler = self.Get()) handler->OnBackButtonSelected();
    });
}

void BackButtonHandler::OnDestroy() { backButtonSelected.Reset(); }

void BackButtonHandler::OnBackButtonSelected() {
    if (const ITutorialRunningId* tutorial = ITutorialRunningId::Installed()) {
        if (!tutorial->RunningTutorialId().empty()) return;
    }
    auto* manager = GameUIManager::Instance();
    if (manager == nullptr) return;
    Orvex::UI::UIComponent* top = manager->GetTopMostInstance({GameUILayers::Decorative});
    if (top == nullptr) return;
    if (top->TryCustomBackButtonBehaviour()) return;
    const GameUILayers layer = manager->GetLayerOfUI(Orvex::UI::UIType::Of(*top));
    switch (layer) {
        case GameUILayers::Window:
        case GameUILayers::WindowOverlay:
        case GameUILayers::Overlay:
            // Window history is tried first. If the newest entry was recorded in state A and A is
            // still active, the window is swapped; if B is active, the state machine steps back
            // instead. Without a live state machine neither happens.
            if (!ReplaceWithPreviousIfSameState()) {
                if (auto* states = zqStatesManager.Get()) (void)states->TransitionToPrevious();
            }
            return;
        case GameUILayers::Popup:
            (void)manager->ExitTopAsync({GameUILayers::Popup});
            return;
        default:
            Platform::Log::Error("Unexpected layer on back button: " + Orvex::UI::EnumMemberName(layer) +
                                 ". Behaviour not defined.");
            return;
    }
}

bool BackButtonHandler::ReplaceWithPreviousIfSameState() {
    auto* manager = GameUIManager::Instance();
    auto* states = zqStatesManager.Get();
    if (manager == nullptr || states == nullptr) return false;
    GameUILayers layer = GameUILayers::Window;
    const std::any state = manager->GetTopHistoryEntryState(layer);
    // The pointer form of any_cast yields null for an empty value or another stored type instead
    // of throwing, so a missing history entry ends in false. The stored type must be exactly
    // ZQState*.
    const auto* recorded = std::any_cast<Orvex::StatesManager::ZQState*>(&state);
    if (recorded == nullptr || *recorded == nullptr || *recorded != states->GetActiveState()) return false;
    (void)manager->ReplaceWithPrevious(layer);
    return true;
}

void BackButton::OnClick() {
    // Without a match driver the click does nothing.
    if (auto* driver = Match::MatchManager::Instance()) driver->CancelMatchMaking();
}

void ToggleActiveStateOnClick::OnClick() {
    if (Platform::GameObject* target = targetObject.Get()) target->SetActive(!target->ActiveSelf());
}

}  // namespace Corvalis::UI
