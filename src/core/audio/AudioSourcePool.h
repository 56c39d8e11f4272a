#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/audio/AudioSample.h"
#include "core/audio/AudioSourceWrapper.h"

namespace Orvex::Audio {

class AudioManager;

// A fixed set of voices for one pool type, created once at initialisation
// and never grown: a busy pool steals a voice by priority or drops the play.
// Owned by the manager it registered with. Main thread only.
class AudioSourcePool {
public:
    AudioSourcePool() = default;
    AudioSourcePool(AudioSourcePoolType poolType, std::int32_t voiceCount, float poolVolume = 1)
        : type(poolType), tally(voiceCount), volume(poolVolume) {}
    AudioSourcePool(AudioSourcePool&&) noexcept = default;
    AudioSourcePool& operator=(AudioSourcePool&&) noexcept = default;

    // ---- configuration ----------------------------------------------------
    AudioSourcePoolType type = AudioSourcePoolType::None;
    std::int32_t tally = 2;  // number of voices
    float volume = 1;        // the volume last set for the pool; a fade starts from it

    // Creates `tally` voices on the manager's audio node and registers the
    // pool with the manager under its type.
    void Initialize(AudioManager& manager);

    // A voice by the voice choice, playing the sample; null when none is free.
    AudioSourceWrapper* Play(const std::shared_ptr<AudioSample>& sample,
                             std::optional<std::int32_t> forcedClipIndex, float volumeModifier,
                             std::optional<double> startTime, float normalizedPosition);
    [[nodiscard]] bool IsPlaying(const AudioEvent& event) const;
    // Every voice whose sample plays this very event saves its position into
    // the sample and pauses; looping voices leave the manager's loopables.
    void Pause(const AudioEvent& event);
    void PauseAll();
    // The sample's own voice continues it; else a voice by the voice choice
    // continues it from the sample's saved position.
    void Resume(const std::shared_ptr<AudioSample>& sample);
    // Stops every voice without saving positions.
    void StopAll();

    [[nodiscard]] float Volume() const noexcept { return volume; }
    void SetVolume(float poolVolume);
    [[nodiscard]] AudioSourcePoolType Type() const noexcept { return type; }

    // The first idle voice, else GetAvailableSourceByLowerPriority.
    [[nodiscard]] AudioSourceWrapper* GetFreeSource(AudioSample::PriorityType priority);
    // Among voices whose sample does not loop: the one of lowest priority
    // below `priority` (the first of equals); only when there is none, the
    // most recently started one of exactly `priority` (a voice whose play
    // time is 0 is never taken); else null. Looping voices are never taken.
    [[nodiscard]] AudioSourceWrapper* GetAvailableSourceByLowerPriority(AudioSample::PriorityType priority);

    [[nodiscard]] const std::vector<std::unique_ptr<AudioSourceWrapper>>& Sources() const noexcept {
        return audioSources_;
    }

private:
    void PauseVoice(AudioSourceWrapper& voice);

    AudioManager* audioManager_ = nullptr;  // the owner; set by Initialize
    std::vector<std::unique_ptr<AudioSourceWrapper>> audioSources_;
};

}  // namespace Orvex::Audio
