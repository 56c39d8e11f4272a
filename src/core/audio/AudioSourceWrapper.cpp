/*
 * Drives one engine audio source for one sample at a time. Play picks a clip, hands the sample to
 * SetAudioSample and then sets position, volume and pitch before it starts the source; Resume goes
 * through SetAudioSample when the voice changes sample. Methods that touch the engine source fetch
 * it through the weak handle on each call and leave the engine alone when it is gone. Several
 * methods write the engine volume, so the last call decides what is heard.
 */
#include "core/audio/AudioSourceWrapper.h"

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace Orvex::Audio {

AudioSourceWrapper::AudioSourceWrapper(Platform::Audio::IAudioSource& source) : audioSource_(&source) {
    SetVolume(1);
}

bool AudioSourceWrapper::Play(const std::shared_ptr<AudioSample>& sample,
                              std::optional<std::int32_t> forcedClipIndex, float volumeModifier,
                              std::optional<double> startTime, float normalizedPosition) {
    // The clip is chosen before the source is checked, so a play that returns false can still
    // leave a new clip index in the sample. The sample itself must not be null.
    if (forcedClipIndex.has_value()) {
        sample->CurrentClipIndex = *forcedClipIndex;
    } else {
        sample->RandomizeClip();
    }
    Platform::Audio::AudioClipPtr clip = sample->CurrentClip();
    Platform::Audio::IAudioSource* source = Source();
    if (clip == nullptr || source == nullptr) return false;

    // The assignment writes pool volume × sample volume; the SetVolume call below replaces that
    // value, so it has to come later.
    SetAudioSample(sample);
    source->SetLoop(sample->loop);
    // A clip of 8 seconds with a position of 0.25 starts at second 2.
    source->SetTime(clip->Length() * normalizedPosition);
    source->SetVolume(sample->volume * volumeModifier);
    float pitch = 1;
    // The variance is the full width of the range: 0.2 gives a pitch between 0.9 and 1.1.
    if (sample->pitchVariance > 0) {
        pitch += Platform::Random::Range(-sample->pitchVariance / 2, sample->pitchVariance / 2);
    }
    source->SetPitch(pitch);
    playTime_ = Platform::Time::GameTime();
    if (startTime.has_value()) {
        source->PlayScheduled(*startTime);
    } else {
        source->Play();
    }
    return true;
}

void AudioSourceWrapper::Resume(const std::shared_ptr<AudioSample>& sample) {
    Platform::Audio::IAudioSource* source = Source();
    if (source == nullptr || sample == nullptr) return;
    // Another sample brings its own clip, so loop flag and saved position are set after the
    // assignment. The same sample keeps the position the source has.
    if (audioSample_ != sample) {
        SetAudioSample(sample);
        source->SetLoop(sample->loop);
        source->SetTime(sample->PlayedTime);
    } else if (source->IsPlaying()) {
        return;
    }
    source->Play();
}

void AudioSourceWrapper::Pause() {
    if (Platform::Audio::IAudioSource* source = Source()) source->Pause();
}

void AudioSourceWrapper::Stop() {
    if (Platform::Audio::IAudioSource* source = Source()) source->Stop();
}

bool AudioSourceWrapper::IsPlaying() const {
    Platform::Audio::IAudioSource* source = Source();
    return source != nullptr && source->IsPlaying();
}

bool AudioSourceWrapper::IsLoop() const { return audioSample_ != nullptr && audioSample_->loop; }

AudioEvent* AudioSourceWrapper::SampleKey() const {
    return audioSample_ == nullptr ? nullptr : audioSample_->audioEvent.Get();
}

void AudioSourceWrapper::SetAudioSample(std::shared_ptr<AudioSample> sample) {
    // The sample is stored even when the source is gone, so SampleKey and IsLoop still answer for
    // it.
    audioSample_ = std::move(sample);
    Platform::Audio::IAudioSource* source = Source();
    if (source == nullptr || audioSample_ == nullptr) return;
    source->SetClip(audioSample_->CurrentClip());
    source->SetVolume(volume_ * audioSample_->volume);
}

void AudioSourceWrapper::SetVolume(float poolVolume) {
    volume_ = poolVolume;
    Platform::Audio::IAudioSource* source = Source();
    if (source == nullptr) return;
    source->SetVolume(audioSample_ == nullptr ? poolVolume : audioSample_->volume * poolVolume);
}

void AudioSourceWrapper::SetVolumeModifier(float modifier) {
    volumeModifier_ = modifier;
    Platform::Audio::IAudioSource* source = Source();
    if (source == nullptr || audioSample_ == nullptr) return;
    source->SetVolume(volume_ * audioSample_->volume * modifier);
}

}  // namespace Orvex::Audio
