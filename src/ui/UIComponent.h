#pragma once

#include <any>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/tasks/Task.h"
#include "ui/UIEvent.h"
#include "ui/UITransitions.h"

namespace Orvex::UI {

// The base of every window and popup the window manager shows: a component
// on the root node of the window's object template. It is the contract
// between the manager and a window:
// - the manager calls SetDrawOrder each time it puts the window on a layer,
//   then activates the node and awaits OnUIEnter;
// - when the window leaves it reads GetState (kept in the layer's history)
//   and awaits OnUIExit(true);
// - LostFocus when another window goes on top of it on its layer, Focus when
//   it is the top again after windows above it have left;
// - the game's back-button handler asks the top-most window first
//   (TryCustomBackButtonBehaviour).
// Everything runs on the main thread. The enter and exit tasks may complete
// in later frames; the manager processes no other command meanwhile.
class UIComponent : public Platform::Component {
public:
    // Raised with the window itself; cleared when the window is destroyed.
    UIEvent<UIComponent, UIComponent&> OnFocus;
    UIEvent<UIComponent, UIComponent&> OnLostFocus;

    // Places the window in the draw order: the manager passes
    // 100 × the layer's value + the number of windows already on that layer.
    virtual void SetDrawOrder(int position) = 0;
    // The window enters: the base starts the enter transitions (In and Both,
    // forward) and returns their task, complete at once without transitions.
    [[nodiscard]] virtual Platform::Task<void> OnUIEnter();
    // The window exits: the base awaits the exit transitions (Out and Both,
    // backwards) and ignores `fromTopOfStack`. Overrides as a rule end with
    // the base's behaviour. A transition's error fails the task.
    [[nodiscard]] virtual Platform::Task<void> OnUIExit(bool fromTopOfStack);
    // True when the window handled the back button itself; the base returns false.
    [[nodiscard]] virtual bool TryCustomBackButtonBehaviour();
    // What the manager keeps with the window in the layer's history; the base
    // keeps nothing (an empty value).
    [[nodiscard]] virtual std::any GetState();

    // Called by the window manager only: raise OnFocus and OnLostFocus.
    void Focus();
    void LostFocus();

protected:
    // On creation every transition of the window waits idle. Overrides call the base first.
    void Awake() override;
    void OnDestroy() override;

    // Stop() on every transition component of the window's node.
    void StopTransitions();
    [[nodiscard]] Platform::Task<void> StartEnterTransitions();
    [[nodiscard]] Platform::Task<void> StartExitTransitions();
    // Runs, one after another in the order they were attached, the transition
    // components of the window's own node (children are not searched) whose
    // direction is in `directions`, each played backwards when `invert` is
    // true. Completes when the last has stopped; a failure ends it there.
    [[nodiscard]] Platform::Task<void> StartTransitions(std::vector<TransitionDirection> directions,
                                                        bool invert);
};

}  // namespace Orvex::UI
