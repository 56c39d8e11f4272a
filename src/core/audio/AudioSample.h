#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioEvent.h"
#include "core/util/InspectorDictionary.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Object.h"

namespace Orvex::Audio {

// What plays when an event is triggered: one of its clips, on a voice of
// its pool, with its volume, priority and rules. Configuration plus the play
// state kept for the whole run (current clip, last play, paused position).
// Main thread only.
class AudioSample final : public Core::IInspectorDictionaryEntry<AudioEventKey> {
public:
    enum class PriorityType : std::int32_t { Low = 0, Medium = 1, High = 2 };

    // ---- configuration ----------------------------------------------------
    Platform::Handle<AudioEvent> audioEvent;      // the event this sample plays (its table key)
    Platform::Handle<AudioEvent> nextAudioEvent;  // started when this sample's clip ends
    AudioSourcePoolType poolType = AudioSourcePoolType::SoundEffect;
    std::vector<Platform::Audio::AudioClipPtr> clips;  // the alternatives; one is chosen per play
    bool loop = false;
    bool crossfade = false;  // kept for the editor; looping goes through the voice's own loop
    float volume = 0.8f;
    PriorityType priority = PriorityType::Low;
    float minimumTriggerIntervalInSeconds = 0;  // game-clock seconds between two accepted plays
    float pitchVariance = 0;                    // total width of the random pitch offset

    // ---- play state -------------------------------------------------------
    std::int32_t CurrentClipIndex = 0;
    float LastPlayedTime = std::numeric_limits<float>::lowest();  // game-clock seconds
    float PlayedTime = 0;        // seconds into the clip, saved when a voice playing the sample paused
    std::int32_t clipCount = 0;  // clips used by the random choice, counted at initialisation

    // Counts the clips, picks a random current clip and clears the play times.
    void Initialize();
    // With more than one clip: a different clip than the current one, each
    // of the others equally likely. Otherwise nothing changes.
    void RandomizeClip();
    // Appends a clip; clipCount keeps its value until the next Initialize.
    void AddClip(Platform::Audio::AudioClipPtr clip) { clips.push_back(std::move(clip)); }
    void SetAudioEvent(AudioEvent* event) { audioEvent = Platform::Handle<AudioEvent>(event); }
    void SetClips(std::vector<Platform::Audio::AudioClipPtr> newClips) { clips = std::move(newClips); }

    [[nodiscard]] AudioEventKey Key() const override { return AudioEventKey{audioEvent.Get()}; }
    // The clip at CurrentClipIndex; null when the index is outside the clips.
    [[nodiscard]] Platform::Audio::AudioClipPtr CurrentClip() const;
    [[nodiscard]] std::string ToString() const override;
};

// The sample table: samples in configured order, looked up by their event.
// The order is visible to others (the game's event catalogue picks events by
// position). Create it with Engine::CreateAsset, then SetEntries.
class AudioEventAudioSampleDictionary final
    : public Core::InspectorDictionary<AudioEventAudioSampleDictionary, AudioEventKey, AudioSample> {
public:
    [[nodiscard]] static std::string KeyToString(const AudioEventKey& key) {
        return key.event == nullptr ? std::string("null") : key.event->Name();
    }
};

}  // namespace Orvex::Audio
