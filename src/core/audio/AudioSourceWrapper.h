#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/audio/AudioSample.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"

namespace Orvex::Audio {

// One voice: an engine audio source and the sample last assigned to it.
// Owned by its pool. The engine source lives on the
// manager's audio node and is held weakly: a voice whose source was
// destroyed plays nothing and reads as idle. Main thread only.
//
// The engine volume is always written from the values known at the time:
// a play sets sample volume × the play's modifier; a pool volume change sets
// sample volume × pool volume; a modifier change sets pool volume × sample
// volume × modifier; a sample assignment sets pool volume × sample volume.
class AudioSourceWrapper {
public:
    explicit AudioSourceWrapper(Platform::Audio::IAudioSource& source);
    AudioSourceWrapper(const AudioSourceWrapper&) = delete;
    AudioSourceWrapper& operator=(const AudioSourceWrapper&) = delete;

    // Chooses the clip (the forced index, else a random other one), assigns
    // the sample and starts it at `normalizedPosition` of the clip, now or
    // at `startTime` of the audio clock. False (and nothing started) when the
    // sample has no clip at the chosen index.
    bool Play(const std::shared_ptr<AudioSample>& sample, std::optional<std::int32_t> forcedClipIndex,
              float volumeModifier, std::optional<double> startTime, float normalizedPosition);
    // Continues `sample` on this voice: from the sample's saved position when
    // the voice held another sample; nothing when it holds this one and plays.
    void Resume(const std::shared_ptr<AudioSample>& sample);
    void Pause();
    void Stop();

    [[nodiscard]] bool IsPlaying() const;
    // A sample is assigned and it loops.
    [[nodiscard]] bool IsLoop() const;
    // The assigned sample's event, or null.
    [[nodiscard]] AudioEvent* SampleKey() const;
    [[nodiscard]] const std::shared_ptr<AudioSample>& GetAudioSample() const noexcept { return audioSample_; }
    void SetAudioSample(std::shared_ptr<AudioSample> sample);

    // The pool volume as last applied to this voice (1 at creation).
    [[nodiscard]] float Volume() const noexcept { return volume_; }
    void SetVolume(float poolVolume);
    [[nodiscard]] float VolumeModifier() const noexcept { return volumeModifier_; }
    void SetVolumeModifier(float modifier);
    // Game-clock time of the last play on this voice (0 before any).
    [[nodiscard]] float PlayTime() const noexcept { return playTime_; }

    // The engine source, or null once destroyed.
    [[nodiscard]] Platform::Audio::IAudioSource* Source() const { return audioSource_.Get(); }

private:
    Platform::Handle<Platform::Audio::IAudioSource> audioSource_;
    std::shared_ptr<AudioSample> audioSample_;
    float volume_ = 1;
    float volumeModifier_ = 1;
    float playTime_ = 0;
};

}  // namespace Orvex::Audio
