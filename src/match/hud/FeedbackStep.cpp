/*
 * Hooks a component into an effects player by wrapping its play and stop methods in callbacks that
 * the player stores as a step.
 */
#include "match/hud/FeedbackStep.h"

#include "platform/graphics/Effects.h"

namespace Corvalis::Match {

void AFeedbackStep::AttachTo(Platform::Graphics::EffectsPlayer& player, float delay) {
    owner = Platform::Handle<Platform::Graphics::EffectsPlayer>(&player);
    // Both callbacks share this weak handle, so the player can outlive the component.
    Platform::Handle<AFeedbackStep> self(this);
    Platform::Graphics::EffectsPlayer::Step step;
    step.delay = delay;
    step.onPlay = [self] {
        if (AFeedbackStep* s = self.Get()) s->OnPlay();
    };
    step.onStop = [self] {
        if (AFeedbackStep* s = self.Get()) s->OnStop();
    };
    player.steps.push_back(std::move(step));
}

void ZQAudioFeedback::OnPlay() {
    if (auto* event = audioEvent.Get()) event->Trigger(1, 0);
}

}  // namespace Corvalis::Match
