#pragma once

#include "platform/animation/Animator.h"

namespace Orvex::PromoSystem {

// Sits on an animation state of a display's exit animation: leaving the
// state sets the animator's "ExitEnded" so the display knows the exit is over.
class ExitStateMachine final : public Platform::StateMachineBehaviour {
public:
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& stateInfo,
                     int layerIndex) override {
        (void)stateInfo;
        (void)layerIndex;
        animator.SetBool("ExitEnded", true);
    }
};

}  // namespace Orvex::PromoSystem
