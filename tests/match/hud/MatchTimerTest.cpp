/*
 * Drives a match clock with simulated time and checks the text it shows, when it flashes and when
 * it stops listening. The fixture builds the clock with its text and icon; the tests then set
 * GameSettings::matchDuration, call Toggle(true) and publish elapsed times through the global
 * dispatcher. That order matters, because Toggle(true) writes the full duration at once and later
 * updates count down from it. A frame lasts 0.02 s, which the flash test relies on for its timing.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/hud/MatchTimer.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/state/GameSettings.h"
#include "support/SimulationFakes.h"

using Corvalis::Match::MatchTimer;
using Corvalis::Simulation::GameSettings;
using Orvex::Tornel::Physics::ZRFloat;
using Platform::GameObject;

namespace {

constexpr Platform::Graphics::Color White{1, 1, 1, 1};
constexpr Platform::Graphics::Color Red{1, 0, 0, 1};

class MatchClock : public CorvaTest::SimulationTest {
protected:
    // The clock on its own node; text and icon on nodes of their own, so that
    // they outlive a destroyed clock.
    MatchTimer* MakeClock() {
        text = GameObject::Create("Time")->AddComponent<Platform::RichText>();
        icon = GameObject::Create("Icon")->AddComponent<Platform::Image>();
        auto* clock = GameObject::Create("Clock")->AddComponent<MatchTimer>();
        clock->SetElements(text, icon);
        return clock;
    }
    // The value is the total time since the start, not a step since the last call: in a 30 s match
    // Elapsed(10) leaves 20, and Elapsed(20) after it would leave 10.
    static void Elapsed(double seconds) {
        Orvex::Core::GlobalEventDispatcher::Publish(
            Orvex::Corvalis::Events::Match::OnDurationUpdateEvent(ZRFloat::FromNumber(seconds)));
    }

    Platform::RichText* text = nullptr;
    Platform::Image* icon = nullptr;
};

TEST_F(MatchClock, ShowsTheWholeSecondsLeftTakenUpAndNeverBelowZero) {
    struct Case {
        int matchSeconds;
        double elapsed;
        const char* shown;
    };
    // The time left is rounded up to a whole second: 60 - 51.5 is 8.5 and shows 09, and 600 -
    // 534.2 is 65.8, so 66 s or 1:06. Under a minute only two digits of seconds appear, and past
    // the end the result stays at 00.
    const Case cases[] = {
        {60, 0.0, "1:00"},   {60, 0.5, "1:00"},   {60, 0.99, "1:00"},   {60, 1.0, "59"},  {60, 51.0, "09"},
        {60, 51.5, "09"},    {60, 51.99, "09"},   {60, 52.0, "08"},     {60, 59.5, "01"}, {60, 60.0, "00"},
        {60, 75.0, "00"},    {600, 0.0, "10:00"}, {600, 534.2, "1:06"}, {5, 0.0, "05"},   {5, 4.01, "01"},
        {720, 0.0, "12:00"}, {65, 0.0, "1:05"},
    };
    MatchTimer* clock = MakeClock();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.matchSeconds) + " s after " + std::to_string(c.elapsed));
        GameSettings::matchDuration = c.matchSeconds;
        // One clock serves all the cases, so this call has to replace the text left by the
        // previous case with the new full duration.
        clock->Toggle(true);
        EXPECT_EQ(text->GetText(), MatchTimer::FormatTime(c.matchSeconds));
        Elapsed(c.elapsed);
        EXPECT_EQ(text->GetText(), c.shown);
    }
    EXPECT_EQ(MatchTimer::FormatTime(600), "10:00");
    EXPECT_EQ(MatchTimer::FormatTime(5), "05");
}

TEST_F(MatchClock, HiddenClockKeepsItsTextAndUnregisteredClockHearsNothing) {
    GameSettings::matchDuration = 30;
    MatchTimer* clock = MakeClock();
    clock->Toggle(true);
    clock->Toggle(false);
    EXPECT_FALSE(clock->GetGameObject()->ActiveSelf());
    Elapsed(10);
    EXPECT_EQ(text->GetText(), "20");  // hiding alone does not stop listening
    clock->UnregisterFromEvents();
    Elapsed(20);
    EXPECT_EQ(text->GetText(), "20");
}

TEST_F(MatchClock, FlashesFromTheCriticalSecondPastTheEnd) {
    GameSettings::matchDuration = 12;
    MatchTimer* clock = MakeClock();
    clock->Toggle(true);
    // 12 - 2.5 is 9.5, which rounds up to 10 and does not flash yet; the flash begins at 9.
    Elapsed(2.5);  // 10 left
    Frames(5);
    EXPECT_FALSE(clock->IsFlashing());
    EXPECT_EQ(text->GetColor(), White);
    Elapsed(3.0);  // 9 left
    ASSERT_TRUE(clock->IsFlashing());
    Frames(1);   // the tween's first step
    Frames(17);  // 0.34 s: red nearly reached
    // White and red differ only in green and blue, so falling green measures the way to red while
    // the red channel stays at 1.
    EXPECT_GT(1.0f - text->GetColor().g, 0.9f);
    EXPECT_EQ(text->GetColor().r, 1.0f);
    EXPECT_LT(icon->GetColor().b, 0.1f);
    Frames(18);  // yoyo: back towards the start colour
    EXPECT_GT(text->GetColor().g, 0.8f);
    // Another update at 9 left starts the flash again from the start colours.
    Elapsed(3.5);
    Frames(1);
    EXPECT_GT(text->GetColor().g, 0.9f);
    // Time is up: the clock shows 00 and goes on flashing.
    Elapsed(12.5);
    EXPECT_EQ(text->GetText(), "00");
    Frames(100);
    EXPECT_TRUE(clock->IsFlashing());
    EXPECT_EQ(text->GetText(), "00");
    (void)Red;
}

TEST_F(MatchClock, DestroyedClockIsNeverCalledAgainAndItsFlashStops) {
    GameSettings::matchDuration = 9;
    MatchTimer* clock = MakeClock();
    clock->Toggle(true);
    Elapsed(0.5);  // 9 left: flashing
    Frames(5);
    Platform::Object::Destroy(clock->GetGameObject());
    Frames(1);
    // Taken after the frame that carries out the destruction. The write count would also reveal a
    // rewrite of the same text; a clock still listening would write 08 for the 7.5 s left.
    const int writes = text->WriteCount();
    const Platform::Graphics::Color color = text->GetColor();
    Elapsed(1.5);
    Frames(10);
    EXPECT_EQ(text->WriteCount(), writes);
    EXPECT_EQ(text->GetColor(), color);
}

}  // namespace
