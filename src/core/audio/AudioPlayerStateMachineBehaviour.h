#pragma once

#include "core/audio/AudioEvent.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"

namespace Orvex::Audio {

// Attached to an animation state: triggers its event when the state is
// entered and, with forceStopAtExit, pauses it when the state is left.
class AudioPlayerStateMachineBehaviour final : public Platform::StateMachineBehaviour {
public:
    AudioPlayerStateMachineBehaviour() = default;
    AudioPlayerStateMachineBehaviour(AudioEvent* event, bool stopAtExit)
        : audioEvent(event), forceStopAtExit(stopAtExit) {}

    Platform::Handle<AudioEvent> audioEvent;
    bool forceStopAtExit = false;

    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace Orvex::Audio
