#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

// The description of a tutorial step: which interface element the step
// points at and which button the player is asked to press. The step's
// set-up fills the button and the element from the tag; the step routine
// reads them. Main thread.
namespace Corvalis::Tutorial {

class ITutorialStepInfo {
public:
    virtual ~ITutorialStepInfo() = default;

    // The tag of the scene node holding the action button; may be empty
    // (the step then has no action button and no highlight object).
    [[nodiscard]] virtual const std::string& ActionButtonTag() const = 0;
    // The button the player is asked to press, or null.
    [[nodiscard]] virtual Platform::Button* ActionButton() const = 0;
    virtual void SetActionButton(Platform::Button* button) = 0;
    // The interface element the step points at, or null.
    [[nodiscard]] virtual Platform::GameObject* HighlightObject() const = 0;
    virtual void SetHighlightObject(Platform::GameObject* highlightObject) = 0;
};

// The storage every step description shares: the authored tag and the two
// objects found from it, held weakly (a destroyed node reads as null).
// Concrete descriptions derive from it and add their own fields.
class TutorialStepInfo : public ITutorialStepInfo {
public:
    // Authored.
    std::string actionButtonTag;

    [[nodiscard]] const std::string& ActionButtonTag() const override { return actionButtonTag; }
    [[nodiscard]] Platform::Button* ActionButton() const override { return actionButton.Get(); }
    void SetActionButton(Platform::Button* button) override { actionButton = button; }
    [[nodiscard]] Platform::GameObject* HighlightObject() const override { return highlightObject.Get(); }
    void SetHighlightObject(Platform::GameObject* object) override { highlightObject = object; }

private:
    Platform::Handle<Platform::Button> actionButton;
    Platform::Handle<Platform::GameObject> highlightObject;
};

}  // namespace Corvalis::Tutorial
