/*
 * Runs a fixed set of voices for one pool type and decides which voice a sample gets. Initialize
 * creates the voices and registers the pool, and must come before any play. Play and Resume choose
 * through GetFreeSource, which takes an idle voice or else steals one by priority. Pausing stores
 * the position in the sample, and voices that loop are taken off the manager's list when they are
 * paused or stopped.
 */
#include "core/audio/AudioSourcePool.h"

#include "core/audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace Orvex::Audio {

void AudioSourcePool::Initialize(AudioManager& manager) {
    audioManager_ = &manager;
    Platform::GameObject* node = manager.AudioManagerNode();
    audioSources_.clear();
    // A tally of 0 creates no voices, yet the pool is still registered below. Its plays then
    // return null without a missing-pool error.
    for (std::int32_t i = 0; i < tally; ++i) {
        Platform::Audio::IAudioSource& source = Platform::Audio::AddAudioSource(*node);
        Platform::Audio::AudioSourceSettings& settings = source.Settings();
        settings.bypassEffects = true;
        settings.bypassListenerEffects = true;
        settings.bypassReverbZones = true;
        settings.playOnAwake = false;
        settings.priority = 0;
        settings.rolloffMode = Platform::Audio::AudioRolloffMode::Linear;
        audioSources_.push_back(std::make_unique<AudioSourceWrapper>(source));
    }
    manager.Add(*this);
}

AudioSourceWrapper* AudioSourcePool::Play(const std::shared_ptr<AudioSample>& sample,
                                          std::optional<std::int32_t> forcedClipIndex, float volumeModifier,
                                          std::optional<double> startTime, float normalizedPosition) {
    AudioSourceWrapper* voice = GetFreeSource(sample->priority);
    if (voice == nullptr) return nullptr;
    // The chosen voice may still be playing another sample, which this play replaces. A voice that
    // refuses the sample gives null, as if none were free.
    if (!voice->Play(sample, forcedClipIndex, volumeModifier, startTime, normalizedPosition)) return nullptr;
    return voice;
}

bool AudioSourcePool::IsPlaying(const AudioEvent& event) const {
    for (const auto& voice : audioSources_) {
        if (SameEvent(voice->SampleKey(), &event) && voice->IsPlaying()) return true;
    }
    return false;
}

void AudioSourcePool::PauseVoice(AudioSourceWrapper& voice) {
    if (voice.IsLoop() && audioManager_ != nullptr) audioManager_->Remove(voice);
    if (const auto& sample = voice.GetAudioSample()) {
        if (Platform::Audio::IAudioSource* source = voice.Source()) {
            // The position is read before the voice pauses and kept in the sample, not the voice,
            // so Resume can continue on a different voice.
            sample->PlayedTime = static_cast<float>(source->Time());
        }
    }
    voice.Pause();
}

void AudioSourcePool::Pause(const AudioEvent& event) {
    for (const auto& voice : audioSources_) {
        // Matches by address, whereas IsPlaying compares through SameEvent.
        if (voice->SampleKey() == &event) PauseVoice(*voice);
    }
}

void AudioSourcePool::PauseAll() {
    for (const auto& voice : audioSources_) PauseVoice(*voice);
}

void AudioSourcePool::Resume(const std::shared_ptr<AudioSample>& sample) {
    AudioEvent* event = sample->audioEvent.Get();
    for (const auto& voice : audioSources_) {
        if (event == nullptr || voice->SampleKey() != event) continue;
        if (sample->loop && audioManager_ != nullptr) audioManager_->Add(*voice);
        voice->Resume(sample);
        // Only the first voice holding the event continues, even if several were paused.
        return;
    }
    AudioSourceWrapper* voice = GetFreeSource(sample->priority);
    if (voice == nullptr) return;
    if (voice->IsLoop() && audioManager_ != nullptr) audioManager_->Remove(*voice);
    voice->Resume(sample);
}

void AudioSourcePool::StopAll() {
    for (const auto& voice : audioSources_) {
        if (voice->IsLoop() && audioManager_ != nullptr) audioManager_->Remove(*voice);
        voice->Stop();
    }
}

void AudioSourcePool::SetVolume(float poolVolume) {
    // Stored as well as passed on, because a new fade reads its starting volume from here.
    volume = poolVolume;
    for (const auto& voice : audioSources_) voice->SetVolume(poolVolume);
}

AudioSourceWrapper* AudioSourcePool::GetFreeSource(AudioSample::PriorityType priority) {
    for (const auto& voice : audioSources_) {
        if (!voice->IsPlaying()) return voice.get();
    }
    return GetAvailableSourceByLowerPriority(priority);
}

AudioSourceWrapper* AudioSourcePool::GetAvailableSourceByLowerPriority(AudioSample::PriorityType priority) {
    AudioSourceWrapper* lowest = nullptr;
    for (const auto& voice : audioSources_) {
        const auto& sample = voice->GetAudioSample();
        // For a High request over Medium, Low, Low, the first Low voice is taken, since the strict
        // comparison keeps the earlier of equals. A Low request finds nothing in this pass.
        if (sample == nullptr || sample->loop || sample->priority >= priority) continue;
        if (lowest == nullptr || sample->priority < lowest->GetAudioSample()->priority) lowest = voice.get();
    }
    if (lowest != nullptr) return lowest;

    AudioSourceWrapper* newest = nullptr;
    float newestTime = 0;
    for (const auto& voice : audioSources_) {
        const auto& sample = voice->GetAudioSample();
        if (sample == nullptr || sample->loop || sample->priority != priority) continue;
        // A larger play time means a later start. With times 3, 7 and 7, the first voice at 7 is
        // taken.
        if (voice->PlayTime() > newestTime) {
            newest = voice.get();
            newestTime = voice->PlayTime();
        }
    }
    return newest;
}

}  // namespace Orvex::Audio
