#pragma once

#include "core/audio/AudioEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform::Graphics {
class EffectsPlayer;
}

namespace Corvalis::Match {

// A custom step of an effects player: a component whose play and stop hooks
// the player runs in step order (after the player's initial delay and the
// step's own delay) and when the player stops. The player holds the step
// weakly: a destroyed step is skipped. Main thread.
class AFeedbackStep : public Platform::Component {
public:
    // Appends this step to `player` with `delay` seconds after the previous step.
    void AttachTo(Platform::Graphics::EffectsPlayer& player, float delay = 0);
    // The player this step was attached to last; null when none or gone.
    [[nodiscard]] Platform::Graphics::EffectsPlayer* Owner() const noexcept { return owner.Get(); }

    virtual void OnPlay() = 0;
    virtual void OnStop() {}

private:
    Platform::Handle<Platform::Graphics::EffectsPlayer> owner;
};

// Plays a sound event as one step of an effect: Trigger(1, 0).
class ZQAudioFeedback final : public AFeedbackStep {
public:
    // Set in the scene; an asset, held weakly. No event: nothing plays.
    Platform::Handle<Orvex::Audio::AudioEvent> audioEvent;

    void OnPlay() override;
};

}  // namespace Corvalis::Match
