#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Asset.h"

namespace Orvex::Audio {

class AudioSourceWrapper;

// Which voice pool plays a sample.
enum class AudioSourcePoolType : std::int32_t { None = 0, Music = 1, SoundEffect = 2 };

// A named sound event: what game code triggers instead of playing clips. An
// engine asset (create it with Engine::CreateAsset); two events are the same
// event when their names are equal. The calls go to AudioManager's instance
// and run on the main thread.
class AudioEvent final : public Platform::Asset {
public:
    // Set by Trigger just before it plays the event.
    float VolumeModifier = 1;
    float NormalizedPlaybackPosition = 0;

    // Stores both values, then plays the event now through AudioManager.
    AudioSourceWrapper* Trigger(float volumeModifier = 1, float normalizedPlaybackPosition = 0);
    [[nodiscard]] bool IsPlaying();
    // Pauses the event's voices (they keep their position for a resume);
    // nothing once the application has quit.
    void Stop();
    void Pause();
};

// Whether two events are the same event: equal names, or both missing.
[[nodiscard]] inline bool SameEvent(const AudioEvent* a, const AudioEvent* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a == b || a->Name() == b->Name();
}

// The sample table's key: an event, compared and hashed by its name. The
// event must outlive the key (the table's samples keep weak handles and make
// keys only of live events).
struct AudioEventKey {
    const AudioEvent* event = nullptr;

    friend bool operator==(const AudioEventKey& a, const AudioEventKey& b) {
        return SameEvent(a.event, b.event);
    }
    friend bool operator==(const AudioEventKey& a, std::nullptr_t) { return a.event == nullptr; }
};

}  // namespace Orvex::Audio

template <>
struct std::hash<Orvex::Audio::AudioEventKey> {
    std::size_t operator()(const Orvex::Audio::AudioEventKey& key) const noexcept {
        return key.event == nullptr ? 0 : std::hash<std::string>{}(key.event->Name());
    }
};
