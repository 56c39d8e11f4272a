#pragma once

#include <concepts>
#include <memory>

#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "tutorial/ATutorialCondition.h"
#include "tutorial/ITutorialStepInfo.h"

// The bases of every tutorial step. A step is authored data: its concrete
// class, its fields and its wait condition come from the tutorial content.
// The sequence runs each step's routine to its end, then waits for the
// step's condition. Main thread.
namespace Corvalis::Tutorial {

class TutorialStep {
public:
    // The tag of the scene node carrying the main menu's home button.
    static constexpr const char* HomeButtonTag = "HomeButton";

    TutorialStep() = default;
    TutorialStep(const TutorialStep&) = delete;
    TutorialStep& operator=(const TutorialStep&) = delete;
    virtual ~TutorialStep();

    // Authored: when present, the sequence waits after the step's routine
    // until it holds (tested once per frame).
    std::unique_ptr<ATutorialCondition> Condition;

    // Prepares the step; called first by ExecuteRoutine.
    virtual void Setup() = 0;
    // The step's own routine.
    [[nodiscard]] virtual Platform::Enumerator CustomExecuteRoutine() = 0;

    // The step's whole routine: Setup, the home button locked, the step's own
    // routine run to its end (nested), the home button usable again. The
    // step must outlive the routine.
    [[nodiscard]] Platform::Enumerator ExecuteRoutine();

    // Sets the interactable state of the home button's action button (the
    // first active node tagged HomeButtonTag; nothing without one). Locking
    // it also closes the top window of the generic popup's layer, without
    // waiting, when the generic popup is open.
    static void SetHomeButtonInteractable(bool isActive);
};

// The non-generic half of TutorialStepOf<T>: what a step with a description
// does with it. Its set-up finds the step's action button and highlight
// object from the description's tag, and the first click on that button
// hides the highlight and runs the step's custom action, once each (the
// button's own action runs as well).
class TutorialInfoStep : public TutorialStep {
public:
    // When the step has a description: SetupHighlightObjectAndActionButton,
    // TryRegisterHighlightDeactivate, TryRegisterCustomAction, CustomSetup.
    void Setup() override;

    // The step's description; null when it has none.
    [[nodiscard]] virtual ITutorialStepInfo* StepInfo() const = 0;

protected:
    // Run once, on the first click of the action button after the set-up.
    virtual void CustomActionOnActionButtonClick() {}
    // The step's own set-up, last of Setup (with a description only).
    virtual void CustomSetup() {}

    // With a tag: the highlight object is the first active node carrying it
    // and the action button the first button in that node or below it,
    // inactive ones included. Without a tag: neither.
    void SetupHighlightObjectAndActionButton();
    // With an action button: DeactivateHighlight on its next click.
    void TryRegisterHighlightDeactivate();
    // Unregisters itself and hides the tutorial highlight.
    void DeactivateHighlight();
    // With an action button: CustomActionOnActionButtonClickInternal on its next click.
    void TryRegisterCustomAction();
    // Unregisters itself and calls CustomActionOnActionButtonClick.
    void CustomActionOnActionButtonClickInternal();

private:
    Platform::Subscription highlightDeactivate_;
    Platform::Subscription customAction_;
};

// A step whose description is a T (a step-info class).
template <class T>
requires std::derived_from<T, ITutorialStepInfo>
class TutorialStepOf : public TutorialInfoStep {
public:
    // Authored; may be absent.
    std::unique_ptr<T> info;

    [[nodiscard]] ITutorialStepInfo* StepInfo() const override { return info.get(); }
};

}  // namespace Corvalis::Tutorial
