/*
 * Checks the row of touch markers that a controller builds from a template under a container. The
 * controller starts with the number of allowed touches, replaces the markers when the count
 * changes, and starts or resets the blinking of markers chosen by index. A marker's colour changer
 * runs the blink over several frames and ends in the critical colour, so the tests read both
 * IsBlinking and the image's colour.
 */
#include <gtest/gtest.h>

#include "match/hud/UITouchCounterController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Image.h"
#include "simulation/state/GameSettings.h"
#include "support/SimulationFakes.h"

using namespace Corvalis::Match;
using Platform::GameObject;

namespace {

constexpr Platform::Graphics::Color Active{0, 1, 0, 1};
constexpr Platform::Graphics::Color Critical{1, 0, 0, 1};

// Builds a marker template in code and a controller that uses it. The static touch limit, the
// template and the container are set before the first frame, because the controller creates its
// first marker from them.
class TouchCounters : public CorvaTest::SimulationTest {
protected:
    TouchCounters() {
        Corvalis::Simulation::GameSettings::MaxTouchesAllowed = 1;
        GameObject* markerTemplate =
            Platform::Prefab::MakeTemplate("Test/TouchCounter", [](GameObject* parent) {
                GameObject* node = GameObject::Create("Marker");
                node->SetParent(parent);
                auto* image = node->AddComponent<Platform::Image>();
                auto* changer = node->AddComponent<UITouchCounterColorChanger>();
                changer->image = Platform::Handle<Platform::Image>(image);
                changer->activeColor = Active;
                changer->criticalColor = Critical;
                return node;
            });
        GameObject* node = GameObject::Create("Touch Counters");
        row = GameObject::Create("Row");
        controller = node->AddComponent<UITouchCounterController>();
        controller->touchCounterTemplate = Platform::Handle<GameObject>(markerTemplate);
        controller->container = Platform::Handle<GameObject>(row);
        Frames(1);
    }
    // Looks the marker up anew on each call, since a rebuild replaces the markers and leaves older
    // pointers stale.
    UITouchCounterColorChanger* Marker(std::size_t i) const { return controller->Counters().at(i).Get(); }
    Platform::Graphics::Color Colour(std::size_t i) const { return Marker(i)->image.Get()->GetColor(); }

    GameObject* row = nullptr;
    UITouchCounterController* controller = nullptr;
};

TEST_F(TouchCounters, StartsWithTheAllowedTouchesAndRebuildsOnlyOnANewCount) {
    ASSERT_EQ(controller->Counters().size(), 1u);
    controller->SetCountersNumber(3);
    ASSERT_EQ(controller->Counters().size(), 3u);
    // The frame comes before the children are counted, so that the marker replaced by the rebuild
    // is no longer in the row.
    Frames(1);
    EXPECT_EQ(row->ChildCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Marker(i)->GetGameObject()->LocalPosition().x, 50.0f * static_cast<float>(i));
        EXPECT_EQ(Colour(i), Active);
    }
    // The same count: nothing is rebuilt and a blinking marker keeps blinking.
    controller->SetCurrentCounterAndBlink(1);
    // Moves the blink off its starting point. No frame runs between reading this colour and
    // comparing it, so the two must be equal unless the marker was rebuilt or reset.
    Frames(3);
    const Platform::Graphics::Color blinking = Colour(1);
    UITouchCounterColorChanger* kept = Marker(1);
    controller->SetCountersNumber(3);
    EXPECT_EQ(Marker(1), kept);
    EXPECT_EQ(Colour(1), blinking);
    EXPECT_TRUE(kept->IsBlinking());
    // Appending keeps what is there.
    controller->CreateNewTouchCounters(2);
    EXPECT_EQ(controller->Counters().size(), 5u);
    // Positions count from the start of the added batch: marker 4 is the second of two, so its x
    // is 1 × 50.
    EXPECT_EQ(Marker(4)->GetGameObject()->LocalPosition().x, 50.0f);
}

TEST_F(TouchCounters, BlinkChoosesMarkersByIndex) {
    controller->SetCountersNumber(3);
    struct Case {
        int counter;
        bool blinking[3];
    };
    // The cases build on each other and their order matters: -2 expects the blinking that the case
    // with 1 left behind.
    const Case cases[] = {
        {-1, {true, true, true}},    // every marker
        {3, {false, false, false}},  // past the end: all reset
        {1, {false, true, false}},   // that marker only
        {-2, {false, true, false}},  // below −1: nothing changes
        {7, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        controller->SetCurrentCounterAndBlink(c.counter);
        // The index is stored as given, even when it selects no marker.
        EXPECT_EQ(controller->CurrentCounter(), c.counter);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Marker(i)->IsBlinking(), c.blinking[i]) << i;
            if (!c.blinking[i] && c.counter != -2) EXPECT_EQ(Colour(i), Active) << i;
        }
    }
}

TEST_F(TouchCounters, BlinkEndsInTheCriticalColour) {
    controller->SetCountersNumber(2);
    controller->SetCurrentCounterAndBlink(0);
    // Four times 0.2 s make 0.8 s, and the frames run somewhat beyond that, so the last tween has
    // reached its end colour.
    Frames(45);  // 3 loops of 0.2 s, then one more tween of 0.2 s
    EXPECT_FALSE(Marker(0)->IsBlinking());
    EXPECT_EQ(Colour(0), Critical);
    EXPECT_EQ(Colour(1), Active);
    controller->ResetColors();
    EXPECT_EQ(Colour(0), Active);
}

}  // namespace
