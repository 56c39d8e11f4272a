#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "tutorial/steps/StandardSteps.h"

namespace Orvex::UI {
class UIComponent;
}
namespace Corvalis::Characters::UI {
class CharactersWindow;
}

// The tutorial steps that need code of their own: the character tutorials
// mark the card the next step points at and hold the player on the
// characters window, the upgrade tutorial waits for the upgrade animation,
// the first results screen is kept from leaving while a tutorial explains it,
// and one in-match step fills the ability bar before teaching it.
//
// The window a step expects is the menu window: the bottom-most open window
// of the window layer of the game's window manager. A step that does not
// find the window it expects (or the part of it it acts on) logs a warning
// and ends after one frame. A step whose Setup replaces the generic set-up
// finds no highlight or action button; it prepares the screen for the next
// step, which finds the marked card by the same ActionButtonTag. Main thread.
namespace Corvalis::Tutorial {

// The menu window; null without the game's window manager or an open window
// on its window layer.
[[nodiscard]] Orvex::UI::UIComponent* MenuWindow();

// Marks the card of an equipable character other than the selected one and
// turns tab swiping off.
class CharacterEquipFTUEInitializeStep final : public MenuOverlayFTUEStep {
public:
    void Setup() override;
    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;

    // The first equipable (unlocked) character of the characters tab, in
    // list order, that is not the selected one; the empty id when there is
    // none. Its slot in the window's grid gets the step's tag.
    void SetEquipableCharacterCardTag(Characters::UI::CharactersWindow& charactersWindow);
};

// Marks the card of the first upgrade-ready character and turns tab swiping off.
class CharacterUpgradeFTUEInitializeStep final : public MenuOverlayFTUEStep {
public:
    void Setup() override;
    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;

    void SetUpgradeableCharacterCardTag(Characters::UI::CharactersWindow& charactersWindow);
};

// Holds every button of the characters window until its character info card
// reports the end of its upgrade animation. The step waits again on each run.
class CharacterUpgradeFTUEWaitForUpgradeAnimation final : public MenuOverlayFTUEStep {
public:
    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;

    // The info card's event: unsubscribes and ends the wait.
    void OnUpgradeAnimationComplete();
    [[nodiscard]] bool IsUpgradeComplete() const noexcept { return isUpgradeComplete; }

private:
    bool isUpgradeComplete = false;
    Platform::Handle<Characters::UI::CharactersWindow> charactersWindow;
    Platform::Subscription upgradeAnimationComplete_;
};

// Turns tab swiping of the characters window on again.
class CharacterUpgradeFTUEFinalizeStep final : public MenuOverlayFTUEStep {
public:
    void Setup() override;
    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;
};

// Keeps the match result window from going back to the main menu by itself
// and turns its rematch, coins and gems buttons off.
class BlockAutoGoToMainMenuFTUEStep final : public MenuOverlayFTUEStep {
public:
    void Setup() override;
    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;
};

// Brings the local player's ability bar to 90% of its maximum (unchanged
// while the ability is active or has no charges left), then runs the
// standard in-match step.
class FillSkillFTUEStep final : public GameplayFTUEStep {
public:
    static constexpr float FillPercentage = 0.9f;
    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;
};

// Registers the six classes by their names, each with its description under "info".
void RegisterSpecialStepClasses(TutorialContentRegistry& registry);

}  // namespace Corvalis::Tutorial
