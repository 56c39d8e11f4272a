/*
 * Maps each collection sound request to its catalogue event and triggers it, looking the event up
 * anew on every call.
 */
#include "match/view/CatalogueSounds.h"

#include "core/audio/AudioEvent.h"
#include "match/view/AudioEvents.h"

namespace Corvalis::Match {

namespace {

void Play(Orvex::Audio::AudioEvent* event) {
    if (event != nullptr) event->Trigger(1, 0);
}

}  // namespace

void CatalogueSounds::Trigger(Characters::CollectionSoundEvent soundEvent) {
    // There is no default case: a value outside these three enumerators falls through and plays
    // nothing.
    switch (soundEvent) {
        case Characters::CollectionSoundEvent::ButtonInEvent:
            Play(AudioEvents::ButtonInEvent());
            return;
        case Characters::CollectionSoundEvent::characterupgradeEvent:
            Play(AudioEvents::characterupgradeEvent());
            return;
        case Characters::CollectionSoundEvent::UnlockCharactersEvent:
            Play(AudioEvents::UnlockCharactersEvent());
            return;
    }
}

// The same event as the ButtonInEvent case above, so both routes sound alike.
void CatalogueSounds::PlayButtonSound() { Play(AudioEvents::ButtonInEvent()); }

}  // namespace Corvalis::Match
