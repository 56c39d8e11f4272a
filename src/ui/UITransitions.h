#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"

namespace Platform {
class CanvasGroup;
}

namespace Orvex::UI {

// When a transition runs: as its window enters, as it exits, or both.
enum class TransitionDirection { In = 0, Out = 1, Both = 2 };

// A component that animates its window in or out. The window (UIComponent)
// runs the transitions of its own node one after another and awaits each.
class IUITransition {
public:
    virtual ~IUITransition() = default;
    [[nodiscard]] virtual TransitionDirection Direction() const = 0;
    // Ends the transition at once; the task of the current run completes.
    virtual void Stop() = 0;
    // Starts the transition, played backwards when `invert` is true. The task
    // completes when the transition stops. Main thread only.
    [[nodiscard]] virtual Platform::Task<void> Run(bool invert) = 0;
};

// A transition that runs (its component enabled, updated every frame) from
// Run until something calls Stop; idle, it is disabled and costs nothing.
// Subclasses stop themselves when their animation is done.
class UIBaseTransition : public Platform::Component, public IUITransition {
public:
    // Set in the object template.
    TransitionDirection direction = TransitionDirection::Both;

    [[nodiscard]] TransitionDirection Direction() const override { return direction; }
    // Disables the component, then completes the current run's task. Stopping
    // twice, or a transition that never ran, does nothing more.
    void Stop() override;
    // Enables the component, records `invert` and the scaled game time, and
    // hands out a fresh task. A run still under way when Run is called again
    // completes first, so no task handed out is ever left pending.
    [[nodiscard]] Platform::Task<void> Run(bool invert) override;

    [[nodiscard]] bool IsRunning() const noexcept { return promiseCompleted.has_value(); }

protected:
    // A transition destroyed while it runs completes its task, so that the
    // window and the manager awaiting it go on.
    void OnDestroy() override;

    bool inverted = false;  // the `invert` of the current run
    float startTime = 0;    // scaled game time at which the current run started, in seconds
    std::optional<Platform::TaskCompletionSource<void>> promiseCompleted;  // pending while running
};

// A transition over the canvas group of its own node (which must carry one).
class UICanvasTransition : public UIBaseTransition {
public:
    // The canvas group of the node, taken when the component is created;
    // null when the node has none.
    [[nodiscard]] Platform::CanvasGroup* canvasGroup() const noexcept { return canvasGroup_.Get(); }

protected:
    void Awake() override;

private:
    Platform::Handle<Platform::CanvasGroup> canvasGroup_;
};

// Fades the canvas group's alpha from StartValue to EndValue over `duration`
// seconds of scaled game time. Expects startValue <= endValue: the fade rises
// when it runs forward and falls when inverted (1 minus each value).
class UIFadeTransition : public UICanvasTransition {
public:
    // Set in the object template.
    float duration = 1;    // seconds; 0 or less reaches the end in the first frame
    float startValue = 0;  // alpha
    float endValue = 1;    // alpha

    [[nodiscard]] float StartValue() const noexcept { return inverted ? 1 - startValue : startValue; }
    [[nodiscard]] float EndValue() const noexcept { return inverted ? 1 - endValue : endValue; }

protected:
    // Sets the group to StartValue at once when `duration` is above 0, so a
    // window with a fade waits at its start alpha until the fade runs.
    void Awake() override;
    void Update() override;
};

}  // namespace Orvex::UI
