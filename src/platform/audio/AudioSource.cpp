#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Platform::Audio {

double AudioClock::Now() { return Time::RealtimeSinceStartupAsDouble(); }

void HeadlessAudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    state_ = State::Stopped;
    anchorPosition_ = 0;
}

void HeadlessAudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void HeadlessAudioSource::SetPitch(float pitch) {
    Advance();
    pitch_ = pitch;
}

void HeadlessAudioSource::SetLoop(bool loop) {
    Advance();
    loop_ = loop;
}

void HeadlessAudioSource::Advance() const {
    if (state_ != State::Playing) return;
    double now = AudioClock::Now();
    if (now <= startAt_) return;
    double length = Length();
    double position = anchorPosition_ + (now - startAt_) * pitch_;
    if (loop_ && length > 0) {
        position = std::fmod(position, length);
        if (position < 0) position += length;
        anchorPosition_ = position;
        startAt_ = now;
        return;
    }
    if (position >= length || position < 0) {
        state_ = State::Stopped;
        anchorPosition_ = 0;
        return;
    }
    anchorPosition_ = position;
    startAt_ = now;
}

double HeadlessAudioSource::Time() const {
    Advance();
    return anchorPosition_;
}

void HeadlessAudioSource::SetTime(double seconds) {
    Advance();
    anchorPosition_ = std::clamp(seconds, 0.0, Length());
    if (state_ == State::Playing) startAt_ = std::max(startAt_, AudioClock::Now());
}

bool HeadlessAudioSource::IsPlaying() const {
    Advance();
    return state_ == State::Playing;
}

void HeadlessAudioSource::PlayScheduled(double audioClockTime) {
    if (!clip_) return;
    Advance();
    state_ = State::Playing;
    startAt_ = std::max(audioClockTime, AudioClock::Now());
    playStart_ = startAt_;
}

void HeadlessAudioSource::Pause() {
    Advance();
    if (state_ == State::Playing) state_ = State::Paused;
}

void HeadlessAudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    startAt_ = AudioClock::Now();
    playStart_ = startAt_;
}

void HeadlessAudioSource::Stop() {
    state_ = State::Stopped;
    anchorPosition_ = 0;
}

bool HeadlessAudioSource::IsAudible() const { return IsPlaying() && AudioClock::Now() >= playStart_; }

std::optional<double> HeadlessAudioSource::StartTime() const {
    if (!IsPlaying()) return std::nullopt;
    return playStart_;
}

bool HeadlessAudioSource::IsPaused() const { return state_ == State::Paused; }

IAudioSource& AddAudioSource(GameObject& node) { return *node.AddComponent<HeadlessAudioSource>(); }

}  // namespace Platform::Audio
