/*
 * Drives a countdown widget frame by frame against a wall clock that the tests set by hand, and
 * checks its text, its callbacks and the effect of pauses, restarts and disabling. Fifty frames
 * make one second and the countdown refreshes every 0.25 s, the first time inside the start call
 * itself, so the expected values come from counting refreshes. The fixture's helpers build the
 * timer and count its callbacks in members that the tests read and reset. The last test covers a
 * separate relay that hands animation tags to a callback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "platform/util/WallClock.h"
#include "support/CoreFixture.h"
#include "ui/widgets/StandardTimer.h"

using Orvex::UI::AnimationCallback;
using Orvex::UI::StandardTimer;
using namespace std::chrono_literals;

namespace {

class StandardTimerTest : public CorvaTest::CoreTest {
protected:
    // Members are constructed before this body runs, so the clock exists when its address is
    // installed.
    StandardTimerTest() { Platform::WallClock::SetCurrent(&clock); }

    // A timer node set up as its object template would be, then activated.
    StandardTimer* MakeTimer(bool cancelOnDisable = true) {
        auto* node = Platform::GameObject::Create("Timer");
        // The node stays inactive until the text and the cancel option are set, so activation
        // already finds the timer configured.
        node->SetActive(false);
        // Each call overwrites this member, so a test with several timers must copy the pointer if
        // it needs an earlier timer's text.
        text = node->AddComponent<Platform::UiText>();
        auto* timer = node->AddComponent<StandardTimer>();
        timer->timerText = text;
        timer->CancelOnDisable = cancelOnDisable;
        node->SetActive(true);
        return timer;
    }
    // Starts a countdown that counts its callbacks.
    void Start(StandardTimer& timer, float seconds) {
        timer.StartTimer(
            seconds, [this] { ++ended; }, [this] { ++updates; });
    }
    // Turns an offset from the manual clock into a tick count: the ticks of the Unix epoch plus
    // the whole seconds since then. The cast drops any fraction of a second, and a negative offset
    // gives a moment in the past.
    [[nodiscard]] Orvex::Core::DateTime UtcIn(std::chrono::seconds offset) const {
        const auto sinceEpoch = (clock.UtcNow() + offset).time_since_epoch();
        return {Orvex::Core::DateTime::UnixEpochTicks +
                    std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count() *
                        Orvex::Core::DateTime::TicksPerSecond,
                Orvex::Core::DateTimeKind::Utc};
    }
    // The order matters: the pause is reported before the clock moves and the return after it, so
    // the timer sees exactly this much time away. No frame runs in between, hence no refresh
    // either.
    void Background(std::chrono::seconds away) {
        GetEngine().SetApplicationPause(true);
        clock.Advance(away);
        GetEngine().SetApplicationPause(false);
    }

    Platform::ManualWallClock clock;
    Platform::UiText* text = nullptr;
    int ended = 0;
    int updates = 0;
};

}  // namespace

TEST_F(StandardTimerTest, TenSecondCountdown) {
    StandardTimer* timer = MakeTimer();
    const std::int64_t startedAt = Platform::Time::FrameCount();
    Start(*timer, 10);
    EXPECT_EQ(text->GetText(), "10s") << "the first refresh runs at once";
    EXPECT_EQ(updates, 1);

    // Four more refreshes fall into this second, leaving 9.75 - 1 = 8.75 s, which is shown rounded
    // up to 9.
    Frames(50);  // one second
    EXPECT_EQ(text->GetText(), "09s");
    EXPECT_EQ(updates, 5);

    ASSERT_TRUE(FramesUntil([&] { return ended > 0; }, 1000));
    // 9.75 s falls between the 487th frame (9.74 s) and the 488th (9.76 s):
    // the countdown ends in the first frame at or past it.
    EXPECT_EQ(Platform::Time::FrameCount() - startedAt, 488) << "ends 0.25 s before the ten seconds are over";
    // Forty refreshes of 0.25 s use up the ten seconds: one at the start and 39 after it, the last
    // one due at 9.75 s.
    EXPECT_EQ(updates, 40);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(text->GetText(), "0s");
    EXPECT_FALSE(timer->IsCounting());
    Frames(50);
    EXPECT_EQ(updates, 40) << "nothing after the end";
}

TEST_F(StandardTimerTest, TextsShowTheCeilingOfTheTimeLeft) {
    struct Case {
        float seconds;  // given to StartTimer; the first refresh takes 0.25 off
        const char* text;
        bool endsAtOnce;
    };
    // The text shows at most the two largest units. 90061 becomes 90060.75 after the first refresh
    // and rounds up to 90061 s, which is 1 d 1 h 1 min 1 s, so "1d 01h" remains. 1.2 becomes 0.95
    // and still shows one second, while 0.25 reaches zero and ends at once.
    const Case cases[] = {
        {90061, "1d 01h", false},    {104400.25f, "1d 05h", false},
        {7620.25f, "2h 07m", false}, {189.25f, "3m 09s", false},
        {9.25f, "09s", false},       {1.2f, "01s", false},
        {0.25f, "0s", true},         {0, "0s", true},
        {-30, "0s", true},
    };
    StandardTimer* timer = MakeTimer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // One timer serves all the cases, each start replacing the countdown before it, so only
        // the counter has to be reset.
        ended = 0;
        Start(*timer, c.seconds);
        EXPECT_EQ(text->GetText(), c.text);
        EXPECT_EQ(ended, c.endsAtOnce ? 1 : 0);
    }
}

TEST_F(StandardTimerTest, EndMomentsAreUniversalTime) {
    StandardTimer* timer = MakeTimer();
    timer->StartTimer(UtcIn(30s), [this] { ++ended; });
    EXPECT_EQ(text->GetText(), "30s");
    EXPECT_EQ(ended, 0);

    timer->StartTimer(UtcIn(-5s), [this] { ++ended; });
    EXPECT_EQ(ended, 1) << "a moment already past ends at the first refresh";
    EXPECT_EQ(text->GetText(), "0s");
}

TEST_F(StandardTimerTest, RestartReplacesTheCallbacksAndCancelKeepsTheText) {
    StandardTimer* timer = MakeTimer();
    int firstCalls = 0;
    timer->StartTimer(
        1, [&] { ++firstCalls; }, [&] { ++firstCalls; });
    EXPECT_EQ(firstCalls, 1);
    Start(*timer, 20);
    // Two seconds bring eight refreshes after the immediate one: 20 - 0.25 - 2 = 17.75 s, shown as
    // 18.
    Frames(100);
    EXPECT_EQ(firstCalls, 1) << "the first countdown's callbacks are never called again";
    EXPECT_EQ(text->GetText(), "18s");

    const int updatesBefore = updates;
    timer->Cancel();
    Frames(100);
    EXPECT_EQ(text->GetText(), "18s");
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(ended, 0);
}

TEST_F(StandardTimerTest, EndCallbackMayStartANewCountdown) {
    StandardTimer* timer = MakeTimer();
    timer->StartTimer(0.5f, [&] { Start(*timer, 5); });
    // The start leaves 0.25 s and the next refresh, in the 13th frame (0.26 s), uses it up. The
    // end callback then starts five seconds, whose own immediate refresh leaves 4.75 s.
    Frames(13);
    EXPECT_TRUE(timer->IsCounting()) << "the restart from the end callback is not cancelled";
    EXPECT_EQ(text->GetText(), "05s");
    ASSERT_TRUE(FramesUntil([&] { return ended > 0; }, 1000));
}

TEST_F(StandardTimerTest, TimeInTheBackgroundIsTakenOff) {
    StandardTimer* timer = MakeTimer();
    Start(*timer, 50);
    Background(30s);
    Frames(13);
    EXPECT_EQ(text->GetText(), "20s") << "49.75 s left, 30 s away, one refresh since";
    EXPECT_EQ(ended, 0);

    // Only 19.5 s were left, so the time away takes the countdown below zero, but returning does
    // not call the end callback by itself.
    Background(60s);
    EXPECT_EQ(ended, 0) << "the next refresh ends it";
    Frames(13);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(text->GetText(), "0s");
}

TEST_F(StandardTimerTest, ResumeWithoutARecordedPauseChangesNothing) {
    StandardTimer* timer = MakeTimer();
    Start(*timer, 50);
    clock.Advance(1000s);
    GetEngine().SetApplicationPause(false);  // the phone reports a return it never reported leaving for
    EXPECT_FLOAT_EQ(timer->TimeLeftInSeconds(), 49.75f);

    Background(10s);
    EXPECT_FLOAT_EQ(timer->TimeLeftInSeconds(), 39.75f);
    clock.Advance(100s);
    GetEngine().SetApplicationPause(false);
    EXPECT_FLOAT_EQ(timer->TimeLeftInSeconds(), 39.75f) << "a pause is taken off once";

    GetEngine().SetApplicationPause(true);
    // The time away comes out as -20 s here; taking that off would lengthen the countdown to 59.75
    // s.
    clock.Advance(-20s);  // the device's clock was set back meanwhile
    GetEngine().SetApplicationPause(false);
    EXPECT_FLOAT_EQ(timer->TimeLeftInSeconds(), 39.75f);
}

TEST_F(StandardTimerTest, DisablingCancelsUnlessTheTemplateSaysOtherwise) {
    StandardTimer* cancelling = MakeTimer();
    Start(*cancelling, 10);
    cancelling->SetEnabled(false);
    EXPECT_FALSE(cancelling->IsCounting());

    // With the option off, disabling the component leaves the countdown running, and the 50 frames
    // bring it from 9.75 s to 8.75 s.
    StandardTimer* counting = MakeTimer(false);
    Platform::UiText* countingText = text;
    Start(*counting, 10);
    counting->SetEnabled(false);
    Frames(50);
    EXPECT_EQ(countingText->GetText(), "09s") << "a disabled timer on an active node keeps counting";
}

TEST_F(StandardTimerTest, AnimationCallbackRelaysEventTags) {
    auto* node = Platform::GameObject::Create("Animated");
    auto* relay = node->AddComponent<AnimationCallback>();
    node->SendMessage("Fire", std::string("hit"));  // no callback yet: nothing happens
    std::vector<std::string> tags;
    relay->Callback = [&](const std::string& tag) { tags.push_back(tag); };
    node->SendMessage("Fire", std::string("land"));
    // A direct call takes the same path as the message sent by name, so both tags arrive in order.
    relay->Fire("end");
    EXPECT_EQ(tags, (std::vector<std::string>{"land", "end"}));
}
