/*
 * Exercises the audio manager against headless sources, with time advancing only when a test runs
 * frames of 0.02 s. A test first builds samples, each tied to a new event, then starts a manager
 * with a chosen number of music and effect voices, and then plays events by name. The small pools
 * are deliberate inputs: they decide which voice is free, taken or refused. Results are read from
 * the returned voice wrapper, from the pools by index, from the samples' own playback state and
 * from the captured log.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioPlayerStateMachineBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "support/CoreFixture.h"

using namespace Orvex::Audio;
using Platform::Audio::AudioClip;
using Platform::Audio::AudioClock;
using Platform::Audio::HeadlessAudioSource;
using Priority = AudioSample::PriorityType;

namespace {

class Audio : public CorvaTest::CoreTest {
protected:
    // A fixed seed makes the clip choices the same on each run. The engine gets the address of a
    // fixture member, so TearDown must detach it before that member is destroyed.
    Audio() { GetEngine().SetRandomSource(&random); }
    void TearDown() override {
        GetEngine().SetRandomSource(nullptr);
        CoreTest::TearDown();
    }

    // A sample of a new event with clips of the given lengths ("<event>.<i>").
    std::shared_ptr<AudioSample> AddSample(const std::string& name, std::vector<double> clipSeconds,
                                           Priority priority = Priority::Low,
                                           AudioSourcePoolType pool = AudioSourcePoolType::SoundEffect) {
        auto* event = GetEngine().CreateAsset<AudioEvent>(name);
        auto sample = std::make_shared<AudioSample>();
        sample->SetAudioEvent(event);
        for (std::size_t i = 0; i < clipSeconds.size(); ++i) {
            sample->AddClip(std::make_shared<AudioClip>(name + "." + std::to_string(i), clipSeconds[i]));
        }
        sample->priority = priority;
        sample->poolType = pool;
        // Kept in the order of creation, which tests rely on when they read samples[0]. The event
        // map is keyed by name, so names have to be distinct within a test.
        samples.push_back(sample);
        events[name] = event;
        return sample;
    }

    // Builds the dictionary from the samples collected so far, so AddSample calls belong before
    // this one. Until it has run, manager is null and the Play and Voice helpers can't be used.
    AudioManager& StartManager(int musicVoices, int effectVoices) {
        auto* table = GetEngine().CreateAsset<AudioEventAudioSampleDictionary>("Samples");
        table->SetEntries(samples);
        AudioManagerSettings settings;
        settings.musicSources = AudioSourcePool(AudioSourcePoolType::Music, musicVoices);
        settings.soundEffectSources = AudioSourcePool(AudioSourcePoolType::SoundEffect, effectVoices);
        settings.sampleDictionary = table;
        manager =
            Platform::GameObject::Create("Configured Audio")->AddComponent<AudioManager>(std::move(settings));
        return *manager;
    }

    // An event name that was not added makes at() throw, so a misspelt name fails the test instead
    // of passing as a refused play.
    AudioSourceWrapper* Play(const std::string& name) { return manager->Play(events.at(name)); }

    AudioSourceWrapper* Voice(AudioSourcePoolType pool, std::size_t index) {
        return manager->Pool(pool)->Sources().at(index).get();
    }
    // Gives access to the scheduling details, such as StartTime and IsAudible; it relies on the
    // voice's source being a headless one.
    static HeadlessAudioSource& Source(AudioSourceWrapper* voice) {
        return *dynamic_cast<HeadlessAudioSource*>(voice->Source());
    }
    static std::string ClipOn(AudioSourceWrapper* voice) {
        const auto& clip = voice->Source()->Clip();
        return clip ? clip->Name() : "";
    }

    Platform::XorShiftRandom random{7};
    std::vector<std::shared_ptr<AudioSample>> samples;
    std::map<std::string, AudioEvent*> events;
    AudioManager* manager = nullptr;
};

TEST_F(Audio, FullPoolStealsByPriority) {
    AddSample("high1", {5}, Priority::High);
    AddSample("high2", {5}, Priority::High);
    AddSample("high3", {5}, Priority::High);
    AddSample("low", {5}, Priority::Low);
    StartManager(1, 2);
    Frames(1);
    EXPECT_EQ(Play("high1"), Voice(AudioSourcePoolType::SoundEffect, 0));
    // The frame between the plays gives the two High voices different start times. That makes
    // voice 1 the most recently started, and so the one high3 is expected to take.
    Frames(1);
    EXPECT_EQ(Play("high2"), Voice(AudioSourcePoolType::SoundEffect, 1));
    Frames(1);
    // Nothing below High to take: a Low sample is dropped.
    EXPECT_EQ(Play("low"), nullptr);
    // A High sample takes the most recently started High voice.
    AudioSourceWrapper* stolen = Play("high3");
    EXPECT_EQ(stolen, Voice(AudioSourcePoolType::SoundEffect, 1));
    EXPECT_EQ(ClipOn(stolen), "high3.0");
    EXPECT_EQ(ClipOn(Voice(AudioSourcePoolType::SoundEffect, 0)), "high1.0");
    EXPECT_TRUE(Voice(AudioSourcePoolType::SoundEffect, 0)->IsPlaying());
}

TEST_F(Audio, StealingTakesTheLowestPriorityAndNeverALoopingVoice) {
    AddSample("medium", {5}, Priority::Medium);
    AddSample("lowA", {5}, Priority::Low);
    AddSample("lowB", {5}, Priority::Low);
    AddSample("high", {5}, Priority::High);
    auto loopA = AddSample("loopA", {5}, Priority::Low);
    auto loopB = AddSample("loopB", {5}, Priority::Low);
    loopA->loop = loopB->loop = true;
    StartManager(2, 3);
    Frames(1);
    // The three plays fill voices 0, 1 and 2 without a frame in between. Medium outranks the two
    // Low voices, and of those, started at the same time, the one earlier in the pool is given up.
    Play("medium");
    Play("lowA");
    Play("lowB");
    EXPECT_EQ(Play("high"), Voice(AudioSourcePoolType::SoundEffect, 1));
    EXPECT_EQ(ClipOn(Voice(AudioSourcePoolType::SoundEffect, 2)), "lowB.0");

    manager->StopAll(AudioSourcePoolType::SoundEffect);
    // The loops now hold voices 0 and 1 and medium holds voice 2. High therefore has to take
    // medium, although both loops have a lower priority.
    Play("loopA");
    Play("loopB");
    Play("medium");
    EXPECT_EQ(manager->Loopables().size(), 2u);
    // The looping Low voices are neither below Low nor takeable at Low.
    EXPECT_EQ(Play("lowA"), nullptr);
    EXPECT_EQ(Play("high"), Voice(AudioSourcePoolType::SoundEffect, 2));
    manager->StopAll(AudioSourcePoolType::SoundEffect);
    EXPECT_TRUE(manager->Loopables().empty());
}

TEST_F(Audio, SecondTriggerWithinTheMinimumIntervalIsDropped) {
    auto shot = AddSample("shot", {0.1});
    shot->minimumTriggerIntervalInSeconds = 0.5f;
    StartManager(1, 2);
    Frames(1);
    ASSERT_NE(Play("shot"), nullptr);
    EXPECT_EQ(Play("shot"), nullptr);
    // The second voice is still untouched, so the play was refused because of the interval and not
    // for want of a voice.
    EXPECT_TRUE(Voice(AudioSourcePoolType::SoundEffect, 1)->GetAudioSample() == nullptr);
    Frames(24);  // 0.48 s later
    EXPECT_EQ(Play("shot"), nullptr);
    // This is the 25th frame, and 25 x 0.02 s reaches the 0.5 s minimum. The interval counts from
    // the last accepted play: had the refusal at 0.48 s restarted it, this play would be dropped
    // too.
    Frames(1);
    EXPECT_NE(Play("shot"), nullptr);
    EXPECT_FLOAT_EQ(shot->LastPlayedTime, Platform::Time::GameTime());
}

TEST_F(Audio, FollowUpEventStartsWhenTheFirstClipEnds) {
    auto intro = AddSample("intro", {1.0}, Priority::Low, AudioSourcePoolType::Music);
    AddSample("theme", {0.5}, Priority::Low, AudioSourcePoolType::Music);
    // The follow-up's event must already exist, so theme is added before it is linked here.
    intro->nextAudioEvent = events.at("theme");
    StartManager(2, 1);
    Frames(1);
    double start = AudioClock::Now();
    AudioSourceWrapper* first = Play("intro");
    AudioSourceWrapper* second = Voice(AudioSourcePoolType::Music, 1);
    ASSERT_EQ(first, Voice(AudioSourcePoolType::Music, 0));
    // The follow-up takes its voice as soon as intro is played and is scheduled for the end of the
    // first clip. Until then it counts as playing but is not audible, so a two-part chain needs
    // two voices from the start.
    EXPECT_EQ(ClipOn(second), "theme.0");
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FALSE(Source(second).IsAudible());
    EXPECT_DOUBLE_EQ(*Source(second).StartTime(), start + 1.0);

    Frames(49);  // 0.98 s of the audio clock
    EXPECT_TRUE(Source(first).IsAudible());
    EXPECT_NEAR(Source(first).Time(), 0.98, 1e-9);
    EXPECT_FALSE(Source(second).IsAudible());
    EXPECT_DOUBLE_EQ(Source(second).Time(), 0);

    // Frame 51 falls 0.02 s past the scheduled start, and theme is exactly that far in: its
    // position follows the audio clock, leaving no gap after intro.
    Frames(2);  // 1.02 s
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(Source(second).IsAudible());
    EXPECT_NEAR(Source(second).Time(), 0.02, 1e-9);
    Frames(25);  // 1.52 s
    EXPECT_FALSE(second->IsPlaying());
}

TEST_F(Audio, FollowUpChainsStopAtThemselvesAndAtLoops) {
    auto self = AddSample("self", {1.0});
    self->nextAudioEvent = events.at("self");
    auto ping = AddSample("ping", {1.0});
    auto pong = AddSample("pong", {1.0});
    ping->nextAudioEvent = events.at("pong");
    pong->nextAudioEvent = events.at("ping");
    // Four voices are more than either chain should use, so a chain that failed to stop would show
    // up on a further voice.
    StartManager(1, 4);
    Frames(1);
    Play("self");
    EXPECT_EQ(Voice(AudioSourcePoolType::SoundEffect, 1)->GetAudioSample(), nullptr);
    manager->StopAll(AudioSourcePoolType::SoundEffect);

    // Ping schedules pong, whose follow-up is ping again. The chain ends there with a warning,
    // leaving voices 0 and 1 in use and voice 2 idle.
    Play("ping");
    EXPECT_EQ(ClipOn(Voice(AudioSourcePoolType::SoundEffect, 0)), "ping.0");
    EXPECT_EQ(ClipOn(Voice(AudioSourcePoolType::SoundEffect, 1)), "pong.0");
    EXPECT_FALSE(Voice(AudioSourcePoolType::SoundEffect, 2)->IsPlaying());
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "[AudioManager] The follow-up chain of ping comes back to ping; it stops there"));
}

TEST_F(Audio, PoolFadeStepsEveryFrameToExactlyItsTarget) {
    AddSample("music", {60}, Priority::Low, AudioSourcePoolType::Music);
    StartManager(1, 1);
    Frames(1);
    AudioSourceWrapper* voice = Play("music");
    float sampleVolume = voice->GetAudioSample()->volume;
    int completions = 0;
    // Passing false fades the pool down to 0, and passing true, as further down, fades it up to 1.
    manager->Fade(AudioSourcePoolType::Music, 2, false, [&] { ++completions; });
    std::vector<float> volumes;
    // The cap of 200 keeps the test from hanging if the fade never ends.
    while (manager->IsFading(AudioSourcePoolType::Music) && volumes.size() < 200) {
        Frames(1);
        volumes.push_back(manager->Pool(AudioSourcePoolType::Music)->Volume());
    }
    // Each step adds 0.02f / 2 s = 0.01f to the fade's progress: 100 of them
    // sum to 0.9999993, so the 101st frame ends it.
    ASSERT_EQ(volumes.size(), 101u);
    // The last value is left out of this comparison, since the final step is checked below against
    // exactly 0.
    for (std::size_t i = 1; i + 1 < volumes.size(); ++i) EXPECT_LT(volumes[i], volumes[i - 1]) << i;
    EXPECT_EQ(volumes.back(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(voice->Source()->Volume(), 0.0f);

    // Fading in again follows the pool volume on every voice.
    manager->Fade(AudioSourcePoolType::Music, 0.1f, true, nullptr);
    // A fade of 0.1 s moves about 0.2 per frame, so ten frames are ample. This fade has no action,
    // which is why the completion count stays at 1.
    Frames(10);
    EXPECT_EQ(manager->Pool(AudioSourcePoolType::Music)->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(voice->Source()->Volume(), sampleVolume);
    Frames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Audio, NewFadeStopsTheRunningOneWithoutItsAction) {
    StartManager(1, 1);
    int first = 0;
    int second = 0;
    manager->Fade(AudioSourcePoolType::Music, 1, false, [&] { ++first; });
    // Ten frames are 0.2 s of a 1 s fade, so the volume must lie strictly between its two ends.
    Frames(10);
    float midway = manager->Pool(AudioSourcePoolType::Music)->Volume();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    manager->Fade(AudioSourcePoolType::Music, 1, true, [&] { ++second; });
    // At 1.2 s either fade would have finished, so a count of 0 for the first shows that it was
    // dropped and not merely late.
    Frames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(manager->Pool(AudioSourcePoolType::Music)->Volume(), 1.0f);

    manager->Fade(AudioSourcePoolType::Music, 1, false, [&] { ++first; });
    Frames(5);
    // StopFade leaves the volume where the fade had brought it, and the action does not run even
    // after the full duration has passed.
    manager->StopFade(AudioSourcePoolType::Music);
    Frames(60);
    EXPECT_EQ(first, 0);
    EXPECT_GT(manager->Pool(AudioSourcePoolType::Music)->Volume(), 0.0f);
}

TEST_F(Audio, ResumeContinuesFromTheSavedPosition) {
    AddSample("engine", {10}, Priority::Low);
    AddSample("other", {10}, Priority::Low);
    StartManager(1, 1);
    Frames(1);
    AudioSourceWrapper* voice = Play("engine");
    Frames(25);  // 0.5 s into the clip
    manager->Pause(events.at("engine"));
    EXPECT_FALSE(voice->IsPlaying());
    // Time spent paused must not count: the clip is still at 0.5 s after another half second of
    // frames.
    Frames(25);
    manager->Resume(events.at("engine"));
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(voice->Source()->Time(), 0.5, 1e-6);

    // Paused, its voice is taken by another sample; the resume plays it again
    // on a voice chosen anew, from where it paused.
    Frames(25);
    manager->Pause(events.at("engine"));
    // The position is saved on the sample as well: 0.5 s before the first pause and 0.5 s after
    // the resume. It can thus survive the loss of the voice.
    EXPECT_NEAR(samples[0]->PlayedTime, 1.0f, 1e-5);
    Play("other");
    EXPECT_EQ(ClipOn(voice), "other.0");
    Frames(1);
    // Pausing other releases the pool's only voice, so engine comes back on the same wrapper. The
    // voice has played a different clip since, so the 1.0 s must come from the sample.
    manager->Pause(events.at("other"));
    manager->Resume(events.at("engine"));
    EXPECT_EQ(ClipOn(voice), "engine.0");
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(voice->Source()->Time(), 1.0, 1e-5);
}

TEST_F(Audio, ClipChoiceNeverRepeatsWithSeveralClips) {
    auto several = AddSample("several", {1, 1, 1});
    AddSample("single", {1});
    StartManager(1, 1);
    Frames(1);
    std::string previous;
    std::map<std::string, int> seen;
    for (int i = 0; i < 60; ++i) {
        std::string clip = ClipOn(Play("several"));
        EXPECT_NE(clip, previous);
        previous = clip;
        ++seen[clip];
        // Playing another event in between replaces the clip on the only voice, so the last choice
        // has to be remembered per sample. A sample with one clip has no alternative and may
        // repeat.
        EXPECT_EQ(ClipOn(Play("single")), "single.0");
    }
    EXPECT_EQ(seen.size(), 3u);
    // An explicit index bypasses the random choice and is recorded as the current clip.
    EXPECT_EQ(ClipOn(manager->Play(events.at("several"), 2)), "several.2");
    EXPECT_EQ(several->CurrentClipIndex, 2);
}

TEST_F(Audio, RefusedPlaysReturnNull) {
    AddSample("empty", {});
    AddSample("effect", {1});
    AddSample("song", {1}, Priority::Low, AudioSourcePoolType::Music);
    auto orphan = AddSample("orphan", {1});
    orphan->poolType = AudioSourcePoolType::None;
    auto* unknown = GetEngine().CreateAsset<AudioEvent>("unknown");
    StartManager(1, 1);
    Frames(1);

    EXPECT_EQ(manager->Play(nullptr), nullptr);
    EXPECT_EQ(manager->Play(unknown), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Cannot find unknown on the Sample Directory"));
    EXPECT_EQ(Play("empty"), nullptr);
    // The sample has one clip, so index 3 is out of range and is refused with the same warning as
    // a sample without clips.
    EXPECT_EQ(manager->Play(events.at("effect"), 3), nullptr);
    // The whole list is compared, so no other warning may have been logged up to this point.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              (std::vector<std::string>{"[AudioManager] The sample of empty has no clip to play",
                                        "[AudioManager] The sample of effect has no clip to play"}));
    EXPECT_EQ(Play("orphan"), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "[AudioManager] No audio source pool of type None"));

    // The two switches are independent: with effects off, music still plays.
    manager->SetSoundFXEnabled(false);
    EXPECT_EQ(Play("effect"), nullptr);
    EXPECT_NE(Play("song"), nullptr);
    manager->SetMusicEnabled(false);
    manager->Pause(events.at("song"));
    // Turning music off also blocks a resume, so the paused song stays silent.
    manager->Resume(events.at("song"));
    EXPECT_FALSE(manager->IsPlaying(events.at("song")));

    EXPECT_FALSE(manager->IsPlaying(unknown));
    // "Samples" is the asset name StartManager gives the dictionary. Asking whether an unknown
    // event is playing logs a different error from trying to play it.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Samples does not contain an entry for unknown"));
}

TEST_F(Audio, PlayUniqueStartsNothingWhilePlaying) {
    AddSample("crowd", {3});
    StartManager(1, 2);
    Frames(1);
    EXPECT_NE(manager->PlayUnique(events.at("crowd")), nullptr);
    // A second voice is free, so the null result comes from crowd still playing its 3 s clip.
    EXPECT_EQ(manager->PlayUnique(events.at("crowd")), nullptr);
    EXPECT_FALSE(Voice(AudioSourcePoolType::SoundEffect, 1)->IsPlaying());
    // A null entry in the list is tolerated, and one playing event is enough for a true result.
    AudioEvent* both[] = {events.at("crowd"), nullptr};
    EXPECT_TRUE(manager->IsPlaying(both));
}

TEST_F(Audio, VoiceVolumeFollowsTheValuesOfEachOperation) {
    auto hit = AddSample("hit", {3});
    hit->volume = 0.5f;
    StartManager(1, 1);
    Frames(1);
    AudioSourceWrapper* voice = manager->Play(events.at("hit"), std::nullopt, 0.4f);
    // The sample's 0.5 times the 0.4 given to this play makes 0.2, with the pool still at full
    // volume.
    EXPECT_FLOAT_EQ(voice->Source()->Volume(), 0.2f);
    manager->SetVolume(AudioSourcePoolType::SoundEffect, 0.6f);
    // Setting the pool volume recomputes the voice as 0.5 x 0.6 = 0.3. The 0.4 from the play no
    // longer counts; keeping it would give 0.12.
    EXPECT_FLOAT_EQ(voice->Source()->Volume(), 0.3f);
    voice->SetVolumeModifier(0.5f);
    // The modifier applies on top of the sample and pool volumes: 0.5 x 0.6 x 0.5 = 0.15.
    EXPECT_FLOAT_EQ(voice->Source()->Volume(), 0.15f);
}

TEST_F(Audio, EventsTriggerThroughTheInstanceAndAnimationStates) {
    AddSample("swing", {2});
    StartManager(1, 1);
    Frames(1);
    AudioEvent* swing = events.at("swing");
    // The event reaches the running manager without being handed one. Its first argument is the
    // start position in the clip, as the 0.5 s read below shows.
    EXPECT_NE(swing->Trigger(0.5f, 0.25f), nullptr);
    EXPECT_NEAR(Voice(AudioSourcePoolType::SoundEffect, 0)->Source()->Time(), 0.5, 1e-9);
    EXPECT_TRUE(swing->IsPlaying());
    swing->Stop();
    EXPECT_FALSE(swing->IsPlaying());

    auto* animator = Platform::GameObject::Create("Player")->AddComponent<Platform::Animator>();
    // The behaviour ties the event to the state: entering Swing plays it from the beginning, and
    // leaving for Idle stops it.
    animator->AddState("Swing", {std::make_shared<AudioPlayerStateMachineBehaviour>(swing, true)});
    animator->AddState("Idle");
    animator->Play("Swing");
    EXPECT_TRUE(swing->IsPlaying());
    EXPECT_NEAR(Voice(AudioSourcePoolType::SoundEffect, 0)->Source()->Time(), 0, 1e-9);
    Frames(10);
    animator->Play("Idle");
    EXPECT_FALSE(swing->IsPlaying());
    // Stopping records how far the clip had played: ten frames of 0.02 s make 0.2 s.
    EXPECT_NEAR(samples[0]->PlayedTime, 0.2f, 1e-5);
}

TEST_F(Audio, ManagerMadeOnDemandDropsEveryPlay) {
    auto* event = GetEngine().CreateAsset<AudioEvent>("whistle");
    // StartManager is not called in this test, so the trigger has to work without a configured
    // manager. The one it gets has a dictionary without this event and an effect pool without
    // voices, so the play is logged and refused.
    EXPECT_EQ(event->Trigger(), nullptr);
    AudioManager* made = AudioManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->SampleDictionary(), nullptr);
    EXPECT_TRUE(made->Pool(AudioSourcePoolType::SoundEffect)->Sources().empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Cannot find whistle on the Sample Directory"));
    // A fade needs no voices and no action: it still runs its 1 s and ends within the 1.2 s of
    // frames.
    made->Fade(AudioSourcePoolType::Music, 1, false, nullptr);
    Frames(60);
    EXPECT_FALSE(made->IsFading(AudioSourcePoolType::Music));
}

}  // namespace
