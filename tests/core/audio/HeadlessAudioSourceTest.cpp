/*
 * Checks the headless audio source by stepping engine frames instead of listening to sound. SetUp
 * gives every test a fresh source with a 1.0 s clip. The tests then advance the clock with Frames,
 * at 0.02 s a frame unless a step is given, and read the position back.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using namespace Platform::Audio;

namespace {

class HeadlessVoice : public CorvaTest::EngineTest {
protected:
    void SetUp() override {
        source = dynamic_cast<HeadlessAudioSource*>(&AddAudioSource(*Platform::GameObject::Create("Voice")));
        ASSERT_NE(source, nullptr);
        source->SetClip(std::make_shared<AudioClip>("clip", 1.0));
    }
    HeadlessAudioSource* source = nullptr;
};

TEST_F(HeadlessVoice, PositionMovesOnTheAudioClockAndEndsAtTheClipEnd) {
    source->SetTime(0.5);
    source->Play();
    Frames(10);  // 0.2 s
    EXPECT_NEAR(source->Time(), 0.7, 1e-9);
    source->Pause();
    Frames(10);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.7, 1e-9);
    source->Play();
    Frames(10, 0.01);
    EXPECT_NEAR(source->Time(), 0.8, 1e-9);
    // 0.8 + 11 * 0.02 = 1.02 passes the clip's end at 1.0, so the source stops by itself and its
    // position returns to 0.
    Frames(11);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(HeadlessVoice, TimeScaleDoesNotSlowTheAudioClock) {
    Platform::Time::SetTimeScale(0.5f);
    source->Play();
    Frames(10);
    EXPECT_NEAR(source->Time(), 0.2, 1e-9);
}

TEST_F(HeadlessVoice, LoopingWrapsAndPitchScales) {
    source->SetLoop(true);
    source->SetPitch(2);
    source->Play();
    Frames(30);  // 0.6 s at pitch 2
    EXPECT_TRUE(source->IsPlaying());
    // 0.6 s * 2 = 1.2 s, which wraps on the 1.0 s clip to 0.2.
    EXPECT_NEAR(source->Time(), 0.2, 1e-9);
}

TEST_F(HeadlessVoice, ScheduledStartCountsAsPlayingBeforeItSounds) {
    source->PlayScheduled(AudioClock::Now() + 0.1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->IsAudible());
    // Five frames use up exactly the 0.1 s delay, so the voice is audible with its position still
    // at 0.
    Frames(5);
    EXPECT_TRUE(source->IsAudible());
    EXPECT_NEAR(source->Time(), 0.0, 1e-9);
    Frames(5);
    EXPECT_NEAR(source->Time(), 0.1, 1e-9);
    source->SetClip(std::make_shared<AudioClip>("other", 2.0));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
