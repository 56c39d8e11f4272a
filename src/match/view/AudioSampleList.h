#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/audio/AudioEvent.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"

namespace Orvex::Audio {
class AudioEventAudioSampleDictionary;
}

namespace Corvalis::Match {

// The bundled sound samples: one entry per game sound, in the order of the
// sound-event catalogue (AudioEvents), read from the resource
// "AudioSampleList":
//   {"samples": [{"event": "<name>", "pool": "Music" | "SoundEffect",
//                 "loop": bool, "volume": float, "minimumInterval": seconds,
//                 "clips": [{"name": "<clip>", "length": seconds}]}]}
// At most MaxSamples samples of at most MaxClipsPerSample clips each; a
// longer list does not read. Main thread.
class AudioSampleList final : public Platform::Asset {
public:
    static constexpr const char* DataTypeName = "AudioSampleList";
    static constexpr const char* ResourceName = "AudioSampleList";
    static constexpr std::size_t MaxSamples = 512;
    static constexpr std::size_t MaxClipsPerSample = 32;

    struct Clip {
        std::string name;
        double lengthSeconds = 0;
    };
    struct Sample {
        std::string event;
        Orvex::Audio::AudioSourcePoolType pool = Orvex::Audio::AudioSourcePoolType::SoundEffect;
        bool loop = false;
        float volume = 0.8f;
        float minimumInterval = 0;
        std::vector<Clip> clips;
    };

    // Throws std::runtime_error (or nlohmann's errors) on a malformed list.
    void ReadData(const nlohmann::json& data);
    [[nodiscard]] const std::vector<Sample>& Samples() const noexcept { return samples_; }

    // The sample table for the sound-event player: made once per list (one
    // event asset per sample, named after it) and kept by the engine; the
    // same table on every later call.
    [[nodiscard]] Orvex::Audio::AudioEventAudioSampleDictionary* Dictionary();

    // Registers the resource's data type; idempotent.
    static void RegisterResourceType();

private:
    std::vector<Sample> samples_;
    Platform::Handle<Orvex::Audio::AudioEventAudioSampleDictionary> dictionary_;
};

}  // namespace Corvalis::Match
