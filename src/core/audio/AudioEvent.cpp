/*
 * Passes an event's play, query and pause calls to the AudioManager instance; without one, Trigger
 * returns null, IsPlaying returns false and the rest do nothing.
 */
#include "core/audio/AudioEvent.h"

#include "core/audio/AudioManager.h"

namespace Orvex::Audio {

AudioSourceWrapper* AudioEvent::Trigger(float volumeModifier, float normalizedPlaybackPosition) {
    // PlayEvent receives only the event, so both values must be stored first; each Trigger
    // overwrites the previous ones.
    VolumeModifier = volumeModifier;
    NormalizedPlaybackPosition = normalizedPlaybackPosition;
    AudioManager* manager = AudioManager::Instance();
    return manager == nullptr ? nullptr : manager->PlayEvent(*this);
}

bool AudioEvent::IsPlaying() {
    AudioManager* manager = AudioManager::Instance();
    return manager != nullptr && manager->IsPlaying(this);
}

void AudioEvent::Stop() {
    if (AudioManager* manager = AudioManager::Instance()) manager->Pause(this);
}

void AudioEvent::Pause() {
    if (AudioManager* manager = AudioManager::Instance()) manager->Pause(this);
}

}  // namespace Orvex::Audio
