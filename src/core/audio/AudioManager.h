#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/audio/AudioEvent.h"
#include "core/audio/AudioSample.h"
#include "core/audio/AudioSourcePool.h"
#include "core/audio/AudioSourceWrapper.h"
#include "core/runtime/RoutineRunner.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
}

namespace Orvex::Audio {

// What the game configures on the sound-event player. A manager made on
// demand (AudioManager::Instance() with none loaded) gets these defaults:
// empty pools and no sample table, so every play is refused.
struct AudioManagerSettings {
    AudioSourcePool musicSources{AudioSourcePoolType::Music, 0};
    AudioSourcePool soundEffectSources{AudioSourcePoolType::SoundEffect, 0};
    // Borrowed; an engine asset that outlives the manager.
    AudioEventAudioSampleDictionary* sampleDictionary = nullptr;
    // A listener of the scene to use; without one the manager adds its own
    // to its audio node.
    Platform::Audio::AudioListener* audioListener = nullptr;
};

// The sound-event player: game code triggers named events, and the manager
// looks each up in its sample table, applies mute, the sample's rate limit
// and the pool's voice rules, and plays one of the sample's clips on a voice
// of the sample's pool. It also pauses and resumes by event, stops and
// pauses whole pools, sets pool volumes and fades them over time, and starts
// a sample's follow-up event when its clip ends.
//
// A persistent one-instance component. Create it configured, before the
// first access, with AddComponent<AudioManager>(settings). Everything runs on
// the main thread. The game clock is the engine's scaled time; scheduled
// starts are on the audio clock (Platform::Audio::AudioClock).
class AudioManager final : public Core::SingletonComponent<AudioManager> {
public:
    // The text logged when a played event has no sample ({0} is the event's name).
    static constexpr const char* CannotFindFormat = "Cannot find {0} on the Sample Directory";
    // A follow-up chain stops when it comes back to an event it started.
    static constexpr std::size_t MaxFollowUpDepth = 64;

    AudioManager() : AudioManager(AudioManagerSettings{}) {}
    explicit AudioManager(AudioManagerSettings settings);
    ~AudioManager() override;

    // Plays the event: null for a null event, an event without sample (with
    // the "Cannot find" error), a muted sample, a sample without clips (with
    // a warning), a play within the sample's minimum interval of the last
    // accepted one, or no voice to be had. Otherwise the voice now playing
    // it; a follow-up event is scheduled on its own voice at once, to start
    // when the chosen clip ends.
    AudioSourceWrapper* Play(AudioEvent* event, std::optional<std::int32_t> forcedClipIndex = std::nullopt,
                             float volumeModifier = 1, std::optional<double> startTime = std::nullopt,
                             float normalizedStartPosition = 0);
    // Plays with the event's stored modifier and position (AudioEvent::Trigger).
    AudioSourceWrapper* PlayEvent(AudioEvent& event);
    // Null when the event is null or playing; else Play from the start.
    AudioSourceWrapper* PlayUnique(AudioEvent* event,
                                   std::optional<std::int32_t> forcedClipIndex = std::nullopt,
                                   float volumeModifier = 1);

    // Whether any of the events plays on a voice of its sample's pool.
    [[nodiscard]] bool IsPlaying(std::span<AudioEvent* const> events);
    [[nodiscard]] bool IsPlaying(AudioEvent* event) {
        return IsPlaying(std::span<AudioEvent* const>(&event, 1));
    }
    void Pause(AudioEvent* event);
    // Continues a paused event unless its sample is muted.
    void Resume(AudioEvent* event);
    void PauseAll(AudioSourcePoolType poolType);
    void StopAll(AudioSourcePoolType poolType);
    void SetVolume(AudioSourcePoolType poolType, float volume);
    // Stops the pool's running fade, then moves the pool volume from its
    // current value to 1 (fade in) or 0 over `durationSeconds` of game time,
    // one step per frame, and calls `onComplete` (may be empty) at the end.
    void Fade(AudioSourcePoolType poolType, float durationSeconds, bool fadeIn,
              std::function<void()> onComplete);
    // Stops and forgets the pool's fade; its completion action is not called.
    void StopFade(AudioSourcePoolType poolType);
    [[nodiscard]] bool IsFading(AudioSourcePoolType poolType) const {
        return ongoingFades_.contains(poolType);
    }

    void SetMusicEnabled(bool enabled) noexcept { musicEnabled_ = enabled; }
    void SetSoundFXEnabled(bool enabled) noexcept { soundFXEnabled_ = enabled; }
    // True for a null sample, a music sample while music is off and a sound
    // effect while sound effects are off.
    [[nodiscard]] bool IsMuted(const AudioSample* sample) const;

    [[nodiscard]] AudioEventAudioSampleDictionary* SampleDictionary() const {
        return sampleDictionary_.Get();
    }
    // The node carrying the listener and every voice: "Audio Manager", made
    // on first use and kept across scene loads.
    Platform::GameObject* AudioManagerNode();
    // The pool registered for the type, or null.
    [[nodiscard]] AudioSourcePool* Pool(AudioSourcePoolType poolType) const;
    // Voices now playing a looping sample.
    [[nodiscard]] const std::vector<AudioSourceWrapper*>& Loopables() const noexcept { return loopables_; }

    // Registers a pool by its type; a second pool of a type throws
    // Platform::ArgumentException.
    void Add(AudioSourcePool& pool);
    void Add(AudioSourceWrapper& voice);
    void Remove(AudioSourceWrapper& voice);

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    AudioSourceWrapper* PlayChained(AudioEvent* event, std::optional<std::int32_t> forcedClipIndex,
                                    float volumeModifier, std::optional<double> startTime,
                                    float normalizedStartPosition, std::vector<const AudioEvent*>& chain);
    // The event's sample through the table (its own error when missing).
    std::shared_ptr<AudioSample> Lookup(AudioEvent* event);
    AudioSourcePool* PoolOf(const AudioSample& sample);
    static Platform::Enumerator FadeRoutine(Platform::Handle<AudioManager> manager,
                                            AudioSourcePoolType poolType, float durationSeconds, bool fadeIn,
                                            std::function<void()> onComplete);

    bool soundFXEnabled_ = true;
    bool musicEnabled_ = true;
    AudioSourcePool musicSources_;
    AudioSourcePool soundEffectSources_;
    Platform::Handle<AudioEventAudioSampleDictionary> sampleDictionary_;
    std::map<AudioSourcePoolType, AudioSourcePool*> audioSourcePools_;
    std::vector<AudioSourceWrapper*> loopables_;
    std::map<AudioSourcePoolType, std::shared_ptr<Framework::Routines::Routine>> ongoingFades_;
    Platform::Handle<Platform::Audio::AudioListener> audioListener_;
    Platform::Handle<Platform::GameObject> audioManagerNode_;
    bool initialized_ = false;
};

}  // namespace Orvex::Audio
