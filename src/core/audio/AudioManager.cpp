/*
 * Turns triggered audio events into playing voices. Play finds the event's sample in the table,
 * puts it through the mute, clip and interval checks, and hands it to the pool of its type, which
 * picks the voice. Pause, Resume and IsPlaying take the same route from event to sample to pool,
 * while the whole-pool calls go straight to the map of pools. OnAwake has to run first, since it
 * fills that map and creates the voices. Fades are routines kept per pool type in ongoingFades_,
 * and their steps set the volume through SetVolume.
 */
#include "core/audio/AudioManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Audio {

namespace {

const char* PoolTypeName(AudioSourcePoolType type) {
    switch (type) {
        case AudioSourcePoolType::None:
            return "None";
        case AudioSourcePoolType::Music:
            return "Music";
        case AudioSourcePoolType::SoundEffect:
            return "SoundEffect";
    }
    // Reached only by a value outside the named enumerators. Without a default case, a compiler
    // can warn when a new enumerator is not handled above.
    return "Unknown";
}

void LogMissingPool(AudioSourcePoolType type) {
    Platform::Log::Error(std::string("[AudioManager] No audio source pool of type ") + PoolTypeName(type));
}

}  // namespace

// Only stores the settings. The pools are moved in before OnAwake registers their addresses, and
// they get their voices there too.
AudioManager::AudioManager(AudioManagerSettings settings)
    : musicSources_(std::move(settings.musicSources)),
      soundEffectSources_(std::move(settings.soundEffectSources)),
      sampleDictionary_(settings.sampleDictionary),
      audioListener_(settings.audioListener) {}

AudioManager::~AudioManager() = default;

void AudioManager::OnAwake() {
    // A duplicate is on its way out: it must not take voices.
    if (IsDestroyRequested()) return;
    Platform::GameObject* node = AudioManagerNode();
    if (audioListener_.Get() == nullptr) {
        audioListener_ = Platform::Handle<Platform::Audio::AudioListener>(
            node->AddComponent<Platform::Audio::AudioListener>());
    }
    ongoingFades_.clear();
    if (sampleDictionary_.Get() == nullptr) {
        sampleDictionary_ = Platform::Handle<AudioEventAudioSampleDictionary>(
            Platform::Engine::Current().CreateAsset<AudioEventAudioSampleDictionary>(
                "AudioEventAudioSampleDictionary"));
    }
    AudioEventAudioSampleDictionary* table = sampleDictionary_.Get();
    table->Initialize();
    for (const auto& sample : table->Entries()) {
        if (sample != nullptr) sample->Initialize();
    }
    // Both containers are emptied before the pools initialize: Add throws on a type already in the
    // map, and loopables_ holds raw pointers to voices that the pools are about to replace.
    audioSourcePools_.clear();
    loopables_.clear();
    musicSources_.Initialize(*this);
    soundEffectSources_.Initialize(*this);
    initialized_ = true;
}

void AudioManager::OnDestroy() {
    // The routines are stopped in place and the map is cleared afterwards, so no entry is erased
    // while the loop walks it.
    for (auto& [type, routine] : ongoingFades_) {
        if (routine) routine->Stop();
    }
    ongoingFades_.clear();
    loopables_.clear();
    // A duplicate left OnAwake early with initialized_ still false, so it skips this step.
    if (initialized_) Platform::Object::Destroy(audioManagerNode_.Get());
}

Platform::GameObject* AudioManager::AudioManagerNode() {
    if (Platform::GameObject* node = audioManagerNode_.Get()) return node;
    Platform::GameObject* node = Platform::GameObject::Create("Audio Manager");
    Platform::Object::DontDestroyOnLoad(node);
    audioManagerNode_ = Platform::Handle<Platform::GameObject>(node);
    return node;
}

// The map stores the pool's address and does not own it. A registered pool must stay where it is,
// because moving it would leave the entry pointing at the old object.
void AudioManager::Add(AudioSourcePool& pool) {
    if (audioSourcePools_.contains(pool.Type())) {
        throw Platform::ArgumentException(
            std::string("An item with the same key has already been added. Key: ") +
            PoolTypeName(pool.Type()));
    }
    audioSourcePools_[pool.Type()] = &pool;
}

void AudioManager::Add(AudioSourceWrapper& voice) {
    // A voice is listed once however often it is added, so Play and Resume can both add it without
    // asking first.
    if (std::find(loopables_.begin(), loopables_.end(), &voice) == loopables_.end()) {
        loopables_.push_back(&voice);
    }
}

void AudioManager::Remove(AudioSourceWrapper& voice) { std::erase(loopables_, &voice); }

AudioSourcePool* AudioManager::Pool(AudioSourcePoolType poolType) const {
    auto it = audioSourcePools_.find(poolType);
    return it == audioSourcePools_.end() ? nullptr : it->second;
}

// Logs a missing pool, while Pool itself returns null silently and leaves the reaction to its
// caller.
AudioSourcePool* AudioManager::PoolOf(const AudioSample& sample) {
    AudioSourcePool* pool = Pool(sample.poolType);
    if (pool == nullptr) LogMissingPool(sample.poolType);
    return pool;
}

bool AudioManager::IsMuted(const AudioSample* sample) const {
    if (sample == nullptr) return true;
    if (sample->poolType == AudioSourcePoolType::Music) return !musicEnabled_;
    if (sample->poolType == AudioSourcePoolType::SoundEffect) return !soundFXEnabled_;
    // The remaining pool types have no switch of their own, so their samples count as audible.
    return false;
}

std::shared_ptr<AudioSample> AudioManager::Lookup(AudioEvent* event) {
    AudioEventAudioSampleDictionary* table = SampleDictionary();
    if (table == nullptr || event == nullptr) return nullptr;
    return (*table)[AudioEventKey{event}];
}

AudioSourceWrapper* AudioManager::PlayEvent(AudioEvent& event) {
    return Play(&event, std::nullopt, event.VolumeModifier, std::nullopt, event.NormalizedPlaybackPosition);
}

AudioSourceWrapper* AudioManager::Play(AudioEvent* event, std::optional<std::int32_t> forcedClipIndex,
                                       float volumeModifier, std::optional<double> startTime,
                                       float normalizedStartPosition) {
    // Each call from outside starts an empty chain, so the loop check covers one run of follow-ups
    // and remembers nothing from earlier plays.
    std::vector<const AudioEvent*> chain;
    return PlayChained(event, forcedClipIndex, volumeModifier, startTime, normalizedStartPosition, chain);
}

AudioSourceWrapper* AudioManager::PlayChained(AudioEvent* event, std::optional<std::int32_t> forcedClipIndex,
                                              float volumeModifier, std::optional<double> startTime,
                                              float normalizedStartPosition,
                                              std::vector<const AudioEvent*>& chain) {
    if (event == nullptr) return nullptr;
    AudioEventAudioSampleDictionary* table = SampleDictionary();
    std::shared_ptr<AudioSample> sample;
    // ContainsKey is asked first so that a missing sample gives the error below instead of the
    // table's own.
    if (table != nullptr && table->ContainsKey(AudioEventKey{event})) sample = (*table)[AudioEventKey{event}];
    if (sample == nullptr) {
        Platform::Log::Error("Cannot find " + event->Name() + " on the Sample Directory");
        return nullptr;
    }
    // Mute and clip checks come before the time is stored, so a play they refuse does not use up
    // the sample's interval.
    if (IsMuted(sample.get())) return nullptr;
    std::size_t clipTotal = sample->clips.size();
    // With three clips, forced indices 0 to 2 pass. The negative test comes before the cast, which
    // would turn -1 into a huge unsigned number.
    if (clipTotal == 0 || (forcedClipIndex && (*forcedClipIndex < 0 ||
                                               static_cast<std::size_t>(*forcedClipIndex) >= clipTotal))) {
        Platform::Log::Warning("[AudioManager] The sample of " + event->Name() + " has no clip to play");
        return nullptr;
    }

    double now = Platform::Time::GameTimeAsDouble();
    // With an interval of 0.5 and a last play at 10.0, a trigger at 10.25 is refused and one at
    // 10.5 is accepted. An initialized sample starts at the lowest float, so its first play
    // passes.
    if (now - static_cast<double>(sample->LastPlayedTime) <
        static_cast<double>(sample->minimumTriggerIntervalInSeconds)) {
        return nullptr;
    }
    sample->LastPlayedTime = static_cast<float>(now);

    AudioSourcePool* pool = PoolOf(*sample);
    if (pool == nullptr) return nullptr;
    AudioSourceWrapper* voice =
        pool->Play(sample, forcedClipIndex, volumeModifier, startTime, normalizedStartPosition);
    if (voice == nullptr) return nullptr;
    if (sample->loop) Add(*voice);

    AudioEvent* next = sample->nextAudioEvent.Get();
    // A sample that names its own event as the follow-up ends here without a warning; longer loops
    // are caught by the chain.
    if (next != nullptr && !SameEvent(next, sample->audioEvent.Get())) {
        chain.push_back(event);
        // If A leads to B and B back to A, playing A gives the chain [A] and schedules B; B makes
        // it [A, B], finds A in it and stops. The size limit also ends a long chain without
        // repeats.
        bool revisits =
            std::any_of(chain.begin(), chain.end(), [&](const AudioEvent* e) { return SameEvent(e, next); });
        if (revisits || chain.size() >= MaxFollowUpDepth) {
            Platform::Log::Warning("[AudioManager] The follow-up chain of " + chain.front()->Name() +
                                   " comes back to " + next->Name() + "; it stops there");
        } else {
            Platform::Audio::AudioClipPtr clip = sample->CurrentClip();
            // The start is given on the audio clock, unlike the interval check above, which uses
            // game time. A null clip counts as length 0.
            double start = Platform::Audio::AudioClock::Now() + (clip ? clip->Length() : 0);
            // The follow-up passes the mute and interval checks now, not when it becomes audible.
            // Its voice is not returned; the caller gets the voice of the first event.
            PlayChained(next, std::nullopt, 1, start, normalizedStartPosition, chain);
        }
    }
    return voice;
}

AudioSourceWrapper* AudioManager::PlayUnique(AudioEvent* event, std::optional<std::int32_t> forcedClipIndex,
                                             float volumeModifier) {
    if (event == nullptr || IsPlaying(event)) return nullptr;
    return Play(event, forcedClipIndex, volumeModifier, std::nullopt, 0);
}

bool AudioManager::IsPlaying(std::span<AudioEvent* const> events) {
    for (AudioEvent* event : events) {
        std::shared_ptr<AudioSample> sample = Lookup(event);
        // A null event or one without a sample is skipped, so the event is not null when it is
        // dereferenced below. An empty span gives false.
        if (sample == nullptr) continue;
        AudioSourcePool* pool = PoolOf(*sample);
        if (pool != nullptr && pool->IsPlaying(*event)) return true;
    }
    return false;
}

void AudioManager::Pause(AudioEvent* event) {
    std::shared_ptr<AudioSample> sample = Lookup(event);
    if (sample == nullptr) return;
    if (AudioSourcePool* pool = PoolOf(*sample)) pool->Pause(*event);
}

void AudioManager::Resume(AudioEvent* event) {
    std::shared_ptr<AudioSample> sample = Lookup(event);
    // Refusing a muted sample leaves its saved position untouched, so a later Resume can still
    // continue from there.
    if (sample == nullptr || IsMuted(sample.get())) return;
    if (AudioSourcePool* pool = PoolOf(*sample)) pool->Resume(sample);
}

void AudioManager::PauseAll(AudioSourcePoolType poolType) {
    if (AudioSourcePool* pool = Pool(poolType)) {
        pool->PauseAll();
    } else {
        LogMissingPool(poolType);
    }
}

void AudioManager::StopAll(AudioSourcePoolType poolType) {
    if (AudioSourcePool* pool = Pool(poolType)) {
        pool->StopAll();
    } else {
        LogMissingPool(poolType);
    }
}

void AudioManager::SetVolume(AudioSourcePoolType poolType, float volume) {
    if (AudioSourcePool* pool = Pool(poolType)) {
        pool->SetVolume(volume);
    } else {
        LogMissingPool(poolType);
    }
}

void AudioManager::Fade(AudioSourcePoolType poolType, float durationSeconds, bool fadeIn,
                        std::function<void()> onComplete) {
    // The old fade goes first so that two routines never drive one pool. The volume stays where
    // that fade left it, and the new fade starts from there.
    StopFade(poolType);
    if (Pool(poolType) == nullptr) {
        LogMissingPool(poolType);
        return;
    }
    auto routine = Framework::Routines::RoutineRunner::StartRoutine(
        FadeRoutine(Platform::Handle<AudioManager>(this), poolType, durationSeconds, fadeIn,
                    std::move(onComplete)),
        this);
    // A fade without duration is over before StartRoutine returns.
    if (routine != nullptr && routine->IsRunning()) ongoingFades_[poolType] = std::move(routine);
}

void AudioManager::StopFade(AudioSourcePoolType poolType) {
    auto it = ongoingFades_.find(poolType);
    if (it == ongoingFades_.end()) return;
    // The routine is moved out and its entry erased before it is stopped, so IsFading is already
    // false while the stop runs.
    std::shared_ptr<Framework::Routines::Routine> routine = std::move(it->second);
    ongoingFades_.erase(it);
    Framework::Routines::RoutineRunner::StopAndClear(routine);
}

// Static, with its parameters taken by value, so the coroutine frame keeps its own copies and
// reaches the manager only through the handle.
Platform::Enumerator AudioManager::FadeRoutine(Platform::Handle<AudioManager> manager,
                                               AudioSourcePoolType poolType, float durationSeconds,
                                               bool fadeIn, std::function<void()> onComplete) {
    AudioManager* self = manager.Get();
    if (self == nullptr || self->Pool(poolType) == nullptr) co_return;
    float t = 0;
    float from = self->Pool(poolType)->Volume();
    float to = fadeIn ? 1.0f : 0.0f;
    // Fading from 0.8 to 0 over 2 seconds with frames of 0.5 sets 0.8, 0.6, 0.4 and 0.2, then
    // leaves the loop and sets exactly 0. A zero or negative duration skips the loop and with it
    // the division.
    while (durationSeconds > 0 && t < 1) {
        self->SetVolume(poolType, from + std::clamp(t, 0.0f, 1.0f) * (to - from));
        t += Platform::Time::DeltaTime() / durationSeconds;
        co_yield nullptr;
        // The manager may be destroyed between two frames, so the pointer is fetched again after
        // each yield. In that case the completion action is not called.
        self = manager.Get();
        if (self == nullptr) co_return;
    }
    self->SetVolume(poolType, to);
    // The entry is removed before the callback runs, so a callback that starts a new fade on this
    // pool does not stop this finished one or lose its own entry.
    self->ongoingFades_.erase(poolType);
    if (onComplete) onComplete();
}

}  // namespace Orvex::Audio
