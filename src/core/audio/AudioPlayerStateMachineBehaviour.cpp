/*
 * Ties an event to an animation state: entering triggers it, and leaving can pause it through the
 * audio manager.
 */
#include "core/audio/AudioPlayerStateMachineBehaviour.h"

#include "core/audio/AudioManager.h"

namespace Orvex::Audio {

void AudioPlayerStateMachineBehaviour::OnStateEnter(Platform::Animator& animator,
                                                    const Platform::AnimatorStateInfo& stateInfo,
                                                    int layerIndex) {
    (void)animator;
    (void)stateInfo;
    (void)layerIndex;
    if (AudioEvent* event = audioEvent.Get()) event->Trigger(1, 0);
}

void AudioPlayerStateMachineBehaviour::OnStateExit(Platform::Animator& animator,
                                                   const Platform::AnimatorStateInfo& stateInfo,
                                                   int layerIndex) {
    (void)animator;
    (void)stateInfo;
    (void)layerIndex;
    if (!forceStopAtExit) return;
    // Pausing saves the position in the sample, so a later Resume can continue the event. A null
    // event is passed on as it is, because the manager's lookup accepts null.
    if (AudioManager* manager = AudioManager::Instance()) manager->Pause(audioEvent.Get());
}

}  // namespace Orvex::Audio
