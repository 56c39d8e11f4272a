/*
 * Keeps a sample's clip choice and play state, which Initialize must set up before RandomizeClip
 * can draw.
 */
#include "core/audio/AudioSample.h"

#include "platform/engine/Random.h"

namespace Orvex::Audio {

void AudioSample::Initialize() {
    clipCount = static_cast<std::int32_t>(clips.size());
    CurrentClipIndex = Platform::Random::Range(0, clipCount);
    LastPlayedTime = std::numeric_limits<float>::lowest();
    PlayedTime = 0;
}

void AudioSample::RandomizeClip() {
    if (clipCount <= 1) return;
    std::int32_t r = Platform::Random::Range(0, clipCount - 1);
    // Draws from one value fewer and steps over the current clip. With four clips and current
    // index 1, draws of 0, 1 and 2 become 0, 2 and 3.
    CurrentClipIndex = r >= CurrentClipIndex ? r + 1 : r;
}

Platform::Audio::AudioClipPtr AudioSample::CurrentClip() const {
    if (CurrentClipIndex < 0 || static_cast<std::size_t>(CurrentClipIndex) >= clips.size()) return nullptr;
    return clips[static_cast<std::size_t>(CurrentClipIndex)];
}

std::string AudioSample::ToString() const {
    const AudioEvent* event = audioEvent.Get();
    return "AudioSample (" + (event == nullptr ? std::string("no event") : event->Name()) + ")";
}

}  // namespace Orvex::Audio
