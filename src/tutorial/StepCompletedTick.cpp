/*
 * Drives the check mark through one pass of activate, play, sound and deactivate, with the later
 * steps triggered by messages that are matched by their text. The animator can come from the
 * template, from Awake or from AddTo.
 */
#include "tutorial/StepCompletedTick.h"

#include "core/audio/AudioEvent.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Tutorial {

void StepCompletedTick::Awake() {
    // Keeps an animator that is already set, so Awake never replaces the template's choice.
    if (!animator)
        animator = Platform::Handle<Platform::Animator>(GetGameObject()->GetComponent<Platform::Animator>());
}

void StepCompletedTick::Show() {
    // OnEnterAnimationEnd left the node inactive after the last pass, so it is switched on before
    // Play.
    GetGameObject()->SetActive(true);
    if (Platform::Animator* player = animator.Get()) player->Play(SpawnAnimation, 0, 0.0f);
}

void StepCompletedTick::PlayTickSound() {
    if (Orvex::Audio::AudioEvent* tick = Match::AudioEvents::TutorialTickEvent())
        static_cast<void>(tick->Trigger(1, 0));
}

void StepCompletedTick::OnEnterAnimationEnd() { GetGameObject()->SetActive(false); }

bool StepCompletedTick::ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) {
    if (method == "PlayTickSound") {
        PlayTickSound();
        return true;
    }
    if (method == "OnEnterAnimationEnd") {
        OnEnterAnimationEnd();
        return true;
    }
    // Names other than the two above go to the base class.
    return Component::ReceiveMessage(method, argument);
}

Platform::Component* StepCompletedTick::AddTo(Platform::GameObject& tickNode) {
    auto* tick = tickNode.AddComponent<StepCompletedTick>();
    tick->animator = Platform::Handle<Platform::Animator>(tickNode.GetComponent<Platform::Animator>());
    return tick;
}

}  // namespace Corvalis::Tutorial
