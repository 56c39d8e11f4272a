/*
 * Prepares the screen for scripted tutorial steps and ties each step class to the name under which
 * tutorial content asks for it. The Setup overrides look up the menu window, cast it to the kind
 * they need and change it directly, while their routines only pass a frame. The upgrade wait and
 * the ability fill do their work in the routine instead. The two tagging steps turn tab swiping
 * off and do not restore it; among these steps only the finalize step turns it on again, so it
 * belongs after them.
 */
#include "tutorial/special/SpecialSteps.h"

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/CollectionTypes.h"
#include "characters/UpgradeManager.h"
#include "characters/ui/CharactersWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/TutorialController.h"
#include "ui/UIComponent.h"
#include "windows/match/MatchResultWindow.h"
#include "windowscore/GameUIManager.h"

namespace Corvalis::Tutorial {

namespace {

using Characters::TabID;
using Characters::UI::CharactersWindow;

void Warn(const std::string& text) { Platform::Log::Warning("[Tutorial] " + text); }

// The menu window as the window a step expects; null (with a warning naming
// the step) when it is another window or none.
template <class W>
W* ExpectedWindow(const char* stepName, const char* windowName) {
    // A dynamic_cast of a null pointer gives null, so this one test covers both no open window and
    // a window of another type.
    auto* window = dynamic_cast<W*>(MenuWindow());
    if (window == nullptr) Warn(std::string(stepName) + ": the menu window is not the " + windowName + ".");
    return window;
}

CharactersWindow* ExpectedCharactersWindow(const char* stepName) {
    return ExpectedWindow<CharactersWindow>(stepName, "characters window");
}

// Stands in for the standard menu routine in steps whose whole effect is in Setup: no bubble,
// highlight or wait for a press, just one yield and the end.
Platform::Enumerator OneFrame() { co_yield nullptr; }

// Gives the slot of the item in the window's grid the tag; a warning when
// the grid does not show it.
void TagCharacterSlot(CharactersWindow& window, const std::string& itemId, const std::string& tag,
                      const char* stepName) {
    // Each lookup passes a null on to the next, so a missing panel, a missing grid and a missing
    // card all end in the same warning, and no tag is set.
    Characters::UI::CharactersWindowTabSelectionPanel* panel = window.SelectionPanel();
    Characters::UI::CharactersScrollAdapter* grid =
        panel != nullptr ? panel->GetCharactersScrollAdapter() : nullptr;
    Characters::UI::CharacterSlot* slot = grid != nullptr ? grid->GetSlot(itemId) : nullptr;
    if (slot == nullptr) {
        Warn(std::string(stepName) + ": the characters grid shows no card of \"" + itemId + "\".");
        return;
    }
    slot->GetGameObject()->SetTag(tag);
}

void SetTabSwiping(CharactersWindow& window, bool enabled, const char* stepName) {
    // Without a panel, swiping keeps its current state and the step goes on.
    if (auto* panel = window.SelectionPanel()) {
        panel->SetDragEnable(enabled);
    } else {
        Warn(std::string(stepName) + ": the characters window has no tab selection panel.");
    }
}

// The step's tag; empty (with nothing to mark) without a description.
std::string TagOf(const MenuOverlayFTUEStep& step) {
    return step.info != nullptr ? step.info->actionButtonTag : std::string();
}

}  // namespace

Orvex::UI::UIComponent* MenuWindow() {
    auto* manager = UI::GameUIManager::Instance();
    if (manager == nullptr) return nullptr;
    // Entries whose handle is empty are skipped, so the result is the first entry in layer order
    // that still has a component, not simply the first entry.
    for (const auto& window : manager->GetInstancesOnLayer(UI::GameUILayers::Window)) {
        if (Orvex::UI::UIComponent* component = window.Get()) return component;
    }
    return nullptr;
}

// ---- the equip tutorial -------------------------------------------------------------

void CharacterEquipFTUEInitializeStep::Setup() {
    if (CharactersWindow* window = ExpectedCharactersWindow("CharacterEquipFTUEInitializeStep")) {
        SetEquipableCharacterCardTag(*window);
    }
}

Platform::Enumerator CharacterEquipFTUEInitializeStep::CustomExecuteRoutine() { return OneFrame(); }

void CharacterEquipFTUEInitializeStep::SetEquipableCharacterCardTag(CharactersWindow& charactersWindow) {
    auto& characters = Characters::CharacterManager::Instance();
    const Characters::IAvatarItem* selected = characters.GetSelectedCharacter();
    std::string itemId;
    // Takes the first match and stops. With A, B and C equipable and A selected, A is passed over
    // and B is taken; with nothing selected, A is taken. If A is the only one, itemId stays empty.
    for (const Characters::IAvatarItem* item : characters.GetAllEquipableItems(TabID::Characters)) {
        if (item == nullptr) continue;
        // The selected character is recognised by product id, not by pointer, so a different
        // object for the same product is passed over as well.
        if (selected == nullptr || item->ProductId() != selected->ProductId()) {
            itemId = item->ProductId();
            break;
        }
    }
    TagCharacterSlot(charactersWindow, itemId, TagOf(*this), "CharacterEquipFTUEInitializeStep");
    // Runs even if no card was tagged, so the player is held on the tab in either case.
    SetTabSwiping(charactersWindow, false, "CharacterEquipFTUEInitializeStep");
}

// ---- the upgrade tutorial -----------------------------------------------------------

void CharacterUpgradeFTUEInitializeStep::Setup() {
    if (CharactersWindow* window = ExpectedCharactersWindow("CharacterUpgradeFTUEInitializeStep")) {
        SetUpgradeableCharacterCardTag(*window);
    }
}

Platform::Enumerator CharacterUpgradeFTUEInitializeStep::CustomExecuteRoutine() { return OneFrame(); }

void CharacterUpgradeFTUEInitializeStep::SetUpgradeableCharacterCardTag(CharactersWindow& charactersWindow) {
    std::string itemId;
    // Unlike the equip step, the selected character is not excluded: the first non-null entry
    // wins. With no entry, itemId stays empty and the lookup is still made with it.
    for (const Characters::IAvatarItem* item :
         Characters::UpgradeManager::Instance().GetAllUpgradeReadyItems(TabID::Characters)) {
        if (item != nullptr) {
            itemId = item->ProductId();
            break;
        }
    }
    TagCharacterSlot(charactersWindow, itemId, TagOf(*this), "CharacterUpgradeFTUEInitializeStep");
    SetTabSwiping(charactersWindow, false, "CharacterUpgradeFTUEInitializeStep");
}

Platform::Enumerator CharacterUpgradeFTUEWaitForUpgradeAnimation::CustomExecuteRoutine() {
    constexpr const char* name = "CharacterUpgradeFTUEWaitForUpgradeAnimation";
    // State left from an earlier run is cleared before anything can end the wait. A flag still
    // true would skip the loop below, and an old subscription could set it early.
    isUpgradeComplete = false;
    upgradeAnimationComplete_.Reset();
    charactersWindow = ExpectedCharactersWindow(name);
    CharactersWindow* window = charactersWindow.Get();
    Characters::UI::CharacterInfoCardController* card =
        window != nullptr ? window->CharacterInfoCard() : nullptr;
    // Ends before any button is locked, so this path has nothing to unlock.
    if (card == nullptr) {
        // Nothing could end the wait.
        if (window != nullptr)
            Warn(std::string(name) + ": the characters window has no character info card.");
        co_yield nullptr;
        co_return;
    }
    Platform::GameObject* root = window->GetGameObject();
    TutorialController::SetInteractableAllButtons(false, root, {});
    // The subscription is held in a member so that the handler, which runs outside this routine,
    // can drop it. There is no yield between locking the buttons and subscribing, so the routine
    // does not give up control with the buttons locked and no listener in place.
    upgradeAnimationComplete_ =
        card->OnUpgradeAnimationComplete.Subscribe([this] { OnUpgradeAnimationComplete(); });
    while (!isUpgradeComplete) {
        co_yield nullptr;
        // The window can be destroyed while the routine is suspended, so the handle is tested
        // after each yield and the earlier raw pointers are not used again. This test comes before
        // the loop condition: if the window is gone, the step ends here even when the flag was set
        // in the same frame. The buttons went with the window, so none are unlocked.
        if (charactersWindow.Get() == nullptr) {
            Warn(std::string(name) + ": the characters window went away during the upgrade animation.");
            upgradeAnimationComplete_.Reset();
            co_return;
        }
    }
    // No yield lies between the loop's last window test and this line, so the handle still gives
    // the window.
    TutorialController::SetInteractableAllButtons(true, charactersWindow.Get()->GetGameObject(), {});
}

void CharacterUpgradeFTUEWaitForUpgradeAnimation::OnUpgradeAnimationComplete() {
    // Unsubscribing first makes this a one-time event: a second animation does not reach the step
    // until a new run subscribes again.
    upgradeAnimationComplete_.Reset();
    isUpgradeComplete = true;
}

void CharacterUpgradeFTUEFinalizeStep::Setup() {
    if (CharactersWindow* window = ExpectedCharactersWindow("CharacterUpgradeFTUEFinalizeStep")) {
        SetTabSwiping(*window, true, "CharacterUpgradeFTUEFinalizeStep");
    }
}

Platform::Enumerator CharacterUpgradeFTUEFinalizeStep::CustomExecuteRoutine() { return OneFrame(); }

// ---- the match result ---------------------------------------------------------------

void BlockAutoGoToMainMenuFTUEStep::Setup() {
    if (auto* window =
            ExpectedWindow<UI::MatchResultWindow>("BlockAutoGoToMainMenuFTUEStep", "match result window")) {
        window->BlockLeavingMenu();
    }
}

Platform::Enumerator BlockAutoGoToMainMenuFTUEStep::CustomExecuteRoutine() { return OneFrame(); }

// ---- the ability fill ---------------------------------------------------------------

Platform::Enumerator FillSkillFTUEStep::CustomExecuteRoutine() {
    // The bar is filled before the standard routine is started, so its bubble and highlight appear
    // over an ability bar that has already been changed.
    TutorialController::FillAbility(0, FillPercentage);
    co_yield GameplayFTUEStep::CustomExecuteRoutine();
}

// ---- the content's classes ----------------------------------------------------------

namespace {

// S is a template parameter, so the factory lambda needs no captures and can outlive this call.
// The description is created inside the field callback; if that does not run, info stays null,
// which TagOf allows for.
template <class S>
void RegisterMenuStep(TutorialContentRegistry& registry, const char* className) {
    registry.RegisterStep(className, [](TutorialContentFields& fields) {
        auto step = std::make_unique<S>();
        fields.Object(StepInfoField, [&](TutorialContentFields& info) {
            step->info = std::make_unique<MenuOverlayFTUEInfo>();
            ReadOverlayStepInfo(info, *step->info);
        });
        return step;
    });
}

}  // namespace

// The strings are the keys content uses to name a step, so renaming a class must leave them alone
// or change the content as well.
void RegisterSpecialStepClasses(TutorialContentRegistry& registry) {
    RegisterMenuStep<CharacterEquipFTUEInitializeStep>(registry, "CharacterEquipFTUEInitializeStep");
    RegisterMenuStep<CharacterUpgradeFTUEInitializeStep>(registry, "CharacterUpgradeFTUEInitializeStep");
    RegisterMenuStep<CharacterUpgradeFTUEWaitForUpgradeAnimation>(
        registry, "CharacterUpgradeFTUEWaitForUpgradeAnimation");
    RegisterMenuStep<CharacterUpgradeFTUEFinalizeStep>(registry, "CharacterUpgradeFTUEFinalizeStep");
    RegisterMenuStep<BlockAutoGoToMainMenuFTUEStep>(registry, "BlockAutoGoToMainMenuFTUEStep");
    // Registered by hand because this step takes the in-match description and its reader, where
    // RegisterMenuStep builds a MenuOverlayFTUEInfo.
    registry.RegisterStep("FillSkillFTUEStep", [](TutorialContentFields& fields) {
        auto step = std::make_unique<FillSkillFTUEStep>();
        fields.Object(StepInfoField, [&](TutorialContentFields& info) {
            step->info = std::make_unique<GameplayFTUEStandardInfo>();
            ReadGameplayFTUEStandardInfo(info, *step->info);
        });
        return step;
    });
}

}  // namespace Corvalis::Tutorial
