/*
 * Turns the bundled JSON sample list into the table the sound-event player works from.
 * RegisterResourceType installs a loader that parses the data through ReadData into plain Sample
 * records; Dictionary later builds engine assets from those records, on first request. List order
 * is kept through both steps, as sounds are found by position. ReadData has to come before the
 * first Dictionary call, which uses whatever has been read by then.
 */
#include "match/view/AudioSampleList.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/audio/AudioSample.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

namespace Corvalis::Match {

using Orvex::Audio::AudioSourcePoolType;

// Fills a local vector and moves it into samples_ only at the end, so a throw part-way leaves the
// earlier samples as they were.
void AudioSampleList::ReadData(const nlohmann::json& data) {
    const auto& list = data.at("samples");
    if (!list.is_array()) throw std::runtime_error("samples is not a list");
    // Checked before reserve, so an oversized list costs no allocation: 512 samples pass, 513
    // throw.
    if (list.size() > MaxSamples) throw std::runtime_error("too many samples");
    std::vector<Sample> read;
    read.reserve(list.size());
    for (const auto& item : list) {
        Sample sample;
        sample.event = item.at("event").get<std::string>();
        const std::string pool = item.value("pool", std::string("SoundEffect"));
        if (pool == "Music") {
            sample.pool = AudioSourcePoolType::Music;
        } else if (pool == "SoundEffect") {
            sample.pool = AudioSourcePoolType::SoundEffect;
        } else {
            // Fails the whole list; skipping just this sample would move the later ones to wrong
            // positions.
            throw std::runtime_error("unknown pool " + pool + " of " + sample.event);
        }
        sample.loop = item.value("loop", false);
        // The fallback serves only a missing key; a value of the wrong type still throws.
        sample.volume = item.value("volume", 0.8f);
        sample.minimumInterval = item.value("minimumInterval", 0.0f);
        if (item.contains("clips")) {
            const auto& clips = item.at("clips");
            if (!clips.is_array() || clips.size() > MaxClipsPerSample) {
                throw std::runtime_error("bad clip list of " + sample.event);
            }
            for (const auto& clip : clips) {
                sample.clips.push_back(Clip{clip.at("name").get<std::string>(), clip.value("length", 0.0)});
            }
        }
        read.push_back(std::move(sample));
    }
    samples_ = std::move(read);
}

Orvex::Audio::AudioEventAudioSampleDictionary* AudioSampleList::Dictionary() {
    // The handle is weak: if the engine has destroyed the table, a new one is built, with new
    // event assets.
    if (auto* held = dictionary_.Get()) return held;
    auto& engine = Platform::Engine::Current();
    std::vector<std::shared_ptr<Orvex::Audio::AudioSample>> entries;
    entries.reserve(samples_.size());
    for (const Sample& sample : samples_) {
        auto* event = engine.CreateAsset<Orvex::Audio::AudioEvent>(sample.event);
        auto entry = std::make_shared<Orvex::Audio::AudioSample>();
        entry->SetAudioEvent(event);
        entry->poolType = sample.pool;
        entry->loop = sample.loop;
        entry->volume = sample.volume;
        entry->minimumTriggerIntervalInSeconds = sample.minimumInterval;
        for (const Clip& clip : sample.clips) {
            entry->AddClip(std::make_shared<const Platform::Audio::AudioClip>(clip.name, clip.lengthSeconds));
        }
        entries.push_back(std::move(entry));
    }
    auto* dictionary = engine.CreateAsset<Orvex::Audio::AudioEventAudioSampleDictionary>(Name() + " samples");
    dictionary->SetEntries(std::move(entries));
    dictionary->Initialize();
    // Stored last, so an exception while building leaves the handle empty and the next call starts
    // afresh.
    dictionary_ = Platform::Handle<Orvex::Audio::AudioEventAudioSampleDictionary>(dictionary);
    return dictionary;
}

void AudioSampleList::RegisterResourceType() {
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Resources::RegisterDataType(DataTypeName, [](const nlohmann::json& data) {
            auto asset = std::make_unique<AudioSampleList>();
            try {
                asset->ReadData(data);
            } catch (const std::exception& error) {
                Platform::Log::Error(std::string("[AudioSampleList] The sample list does not read: ") +
                                     error.what());
                // A null asset reports the failure to the loader; the exception itself stops here.
                return std::unique_ptr<Platform::Asset>();
            }
            return std::unique_ptr<Platform::Asset>(std::move(asset));
        });
    });
}

}  // namespace Corvalis::Match
