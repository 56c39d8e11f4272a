#pragma once

#include <cstdint>
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace Platform {
class GameObject;
}

namespace Platform::Audio {

// The audio clock that scheduled starts are given in: seconds since start-up
// on the engine's real-time clock, unaffected by the time scale (frames of
// the manual clock move it by their real length). Main thread only.
class AudioClock {
public:
    AudioClock() = delete;
    [[nodiscard]] static double Now();
};

enum class AudioRolloffMode : std::int32_t { Logarithmic = 0, Linear = 1, Custom = 2 };

// How a source is mixed; kept as set, nothing is mixed headless.
struct AudioSourceSettings {
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool playOnAwake = true;
    std::int32_t priority = 128;  // 0 (most important) to 256
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
};

// One engine voice: plays one clip at a time, now or at a time of the audio
// clock. Main thread only.
//
// - SetClip stops the source and puts its position at 0.
// - Play and PlayScheduled start from the current position (Time): a paused
//   source continues where it paused; a stopped one, or one whose clip ran to
//   its end, starts at 0. A source with no clip does not play.
// - A scheduled source counts as playing from the call on; its position
//   starts moving at the scheduled time.
// - The position moves by pitch × audio-clock seconds. A looping source wraps
//   at the clip's end; any other stops there (IsPlaying turns false and the
//   position returns to 0).
class IAudioSource {
public:
    virtual ~IAudioSource() = default;

    [[nodiscard]] virtual const AudioClipPtr& Clip() const = 0;
    virtual void SetClip(AudioClipPtr clip) = 0;
    // 0 to 1; values outside are clamped on write.
    [[nodiscard]] virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    [[nodiscard]] virtual float Pitch() const = 0;
    virtual void SetPitch(float pitch) = 0;
    [[nodiscard]] virtual bool Loop() const = 0;
    virtual void SetLoop(bool loop) = 0;
    // The position in the clip, in seconds.
    [[nodiscard]] virtual double Time() const = 0;
    // Clamped to the clip's length (0 without a clip).
    virtual void SetTime(double seconds) = 0;

    [[nodiscard]] virtual bool IsPlaying() const = 0;
    virtual void Play() = 0;
    virtual void PlayScheduled(double audioClockTime) = 0;
    // Keeps the position; UnPause or Play continue from it.
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    // Ends playing and puts the position at 0.
    virtual void Stop() = 0;

    [[nodiscard]] virtual AudioSourceSettings& Settings() = 0;
};

// The headless voice: keeps its clip position on the audio clock, computed
// when asked, so that tests can check which clip plays and where.
class HeadlessAudioSource final : public Component, public IAudioSource {
public:
    [[nodiscard]] const AudioClipPtr& Clip() const override { return clip_; }
    void SetClip(AudioClipPtr clip) override;
    [[nodiscard]] float Volume() const override { return volume_; }
    void SetVolume(float volume) override;
    [[nodiscard]] float Pitch() const override { return pitch_; }
    void SetPitch(float pitch) override;
    [[nodiscard]] bool Loop() const override { return loop_; }
    void SetLoop(bool loop) override;
    [[nodiscard]] double Time() const override;
    void SetTime(double seconds) override;

    [[nodiscard]] bool IsPlaying() const override;
    void Play() override { PlayScheduled(AudioClock::Now()); }
    void PlayScheduled(double audioClockTime) override;
    void Pause() override;
    void UnPause() override;
    void Stop() override;

    [[nodiscard]] AudioSourceSettings& Settings() override { return settings_; }

    // Playing and past its scheduled start: the clip can be heard.
    [[nodiscard]] bool IsAudible() const;
    // The audio-clock time the current play (or the continuation after a
    // pause) started or starts at; nothing while not playing.
    [[nodiscard]] std::optional<double> StartTime() const;
    [[nodiscard]] bool IsPaused() const;

private:
    enum class State { Stopped, Playing, Paused };

    // Brings the position up to the audio clock and ends a finished clip.
    void Advance() const;
    [[nodiscard]] double Length() const { return clip_ ? clip_->Length() : 0; }

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    AudioSourceSettings settings_;
    // While playing, the position is anchorPosition_ at startAt_ plus pitch ×
    // the audio-clock time since; otherwise it is anchorPosition_.
    mutable State state_ = State::Stopped;
    mutable double anchorPosition_ = 0;
    mutable double startAt_ = 0;
    double playStart_ = 0;  // when the current play started or starts
};

// Where the voices are heard from; headless it only marks the node.
class AudioListener final : public Component {};

// Adds the platform's audio source to `node` and returns it; it lives as long
// as its node (destroy the component through the node's engine).
IAudioSource& AddAudioSource(GameObject& node);

}  // namespace Platform::Audio
