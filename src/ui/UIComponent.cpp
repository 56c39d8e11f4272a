/*
 * Gives windows their default behaviour, which is to play the transition components of their node
 * on entering and leaving. Both ways meet in StartTransitions, which gathers the components as
 * weak handles and passes them to the coroutine RunTransitions. That coroutine takes its arguments
 * by value and uses nothing of the window, so it can be resumed after the window has gone.
 */
#include "ui/UIComponent.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Orvex::UI {

namespace {

// The transitions are held by weak handles: a transition, or the whole
// window, may be destroyed while an earlier transition plays.
Platform::Task<void> RunTransitions(std::vector<Platform::Handle<IUITransition>> transitions,
                                    std::vector<TransitionDirection> directions, bool invert) {
    for (const auto& handle : transitions) {
        IUITransition* transition = handle.Get();
        if (transition == nullptr) continue;
        // With In and Both wanted, components attached as In, Out, Both run the first, then the
        // third.
        if (std::find(directions.begin(), directions.end(), transition->Direction()) == directions.end())
            continue;
        Platform::Task<void> run = transition->Run(invert);
        co_await run;
    }
}

}  // namespace

Platform::Task<void> UIComponent::OnUIEnter() { return StartEnterTransitions(); }

Platform::Task<void> UIComponent::OnUIExit(bool fromTopOfStack) {
    (void)fromTopOfStack;
    return StartExitTransitions();
}

bool UIComponent::TryCustomBackButtonBehaviour() { return false; }

std::any UIComponent::GetState() { return {}; }

void UIComponent::Focus() { OnFocus.Raise(*this); }

void UIComponent::LostFocus() { OnLostFocus.Raise(*this); }

void UIComponent::Awake() { StopTransitions(); }

void UIComponent::OnDestroy() {
    // A Subscription that outlives this finds no entry with its id and removes nothing.
    OnFocus.Clear();
    OnLostFocus.Clear();
}

void UIComponent::StopTransitions() {
    for (IUITransition* transition : GetGameObject()->GetComponents<IUITransition>()) transition->Stop();
}

Platform::Task<void> UIComponent::StartEnterTransitions() {
    return StartTransitions({TransitionDirection::In, TransitionDirection::Both}, false);
}

Platform::Task<void> UIComponent::StartExitTransitions() {
    // A Both transition thus plays forwards on entering and backwards on leaving, while an Out
    // transition is only ever run inverted.
    return StartTransitions({TransitionDirection::Out, TransitionDirection::Both}, true);
}

Platform::Task<void> UIComponent::StartTransitions(std::vector<TransitionDirection> directions, bool invert) {
    std::vector<Platform::Handle<IUITransition>> transitions;
    for (IUITransition* transition : GetGameObject()->GetComponents<IUITransition>()) {
        transitions.emplace_back(transition);
    }
    return RunTransitions(std::move(transitions), std::move(directions), invert);
}

}  // namespace Orvex::UI
