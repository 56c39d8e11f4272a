/*
 * Drives the HUD's shot buttons with a simulated finger and checks the input keys that the
 * controller hands out at a fixed step. A tap buffers a request in the controller, and a later
 * call to OnFixedUpdateStarting turns it into a flag on a key, provided shot input is unlocked
 * inside the request's frame window. KeySink collects these keys as short strings, so a test
 * compares a list of steps with a list of strings. The jump button's smash highlight and the debug
 * slot button are tested beside this, the latter on settings that are static and must be put back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "match/hud/ShotButtons.h"
#include "options/DebugMenuOptions.h"
#include "options/DeveloperSettings.h"
#include "platform/text/TextComponents.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/ParameterSets.h"

namespace {

using namespace Corvalis::Match;
using ControlsTest::MatchControlsTest;
using Platform::GameObject;
namespace Events = ::Events::Game::GameEvents;
using ZRFloat = Orvex::Tornel::Physics::ZRFloat;

class ShotButtons : public MatchControlsTest {
protected:
    // The sink is set before the first frame and appends one string for a controller step, an
    // empty one when no shot was requested.
    ShotButtons() {
        clear = GameObject::Create("Clear")->AddComponent<ClearShotActionButton>();
        drop = GameObject::Create("Drop")->AddComponent<DropShotActionButton>();
        controller->KeySink = [this](const std::shared_ptr<InputKey>& key) { keys.push_back(Flags(*key)); };
        Frames(1);
    }

    // The letters come in a fixed order, so a key with both clear and drop set would read "CD".
    // That lets a test tell one key with two shots from two keys with one shot.
    static std::string Flags(const InputKey& key) {
        return std::string(key.ClearShot ? "C" : "") + (key.DropShot ? "D" : "") + (key.JumpShot ? "J" : "");
    }

    // One fixed step whose newest frame is `frame`: the taps made before it
    // at that frame, then the controller's step on a state whose shot input
    // is locked or not.
    void Step(std::int32_t frame, std::vector<AActionButton*> taps, bool locked) {
        // The newest frame is set before the taps because a request's window starts from it; set
        // afterwards, a tap would get the window of the preceding step.
        driver.StateManager()->LastKeyFrame = frame;
        for (AActionButton* button : taps) finger.Tap(*button->GetGameObject());
        Current().PlayerOne.IsActionInputLocked = locked;
        controller->OnFixedUpdateStarting(Current(), frame);
    }

    ClearShotActionButton* clear = nullptr;
    DropShotActionButton* drop = nullptr;
    std::vector<std::string> keys;
};

TEST_F(ShotButtons, TapsBufferedThroughTheInputController) {
    struct Tap {
        std::int32_t frame;
        std::vector<int> buttons;  // 0 clear, 1 drop
        bool locked;
    };
    struct Case {
        const char* name;
        std::vector<Tap> steps;
        // The last frame of a window still counts. The second press at 5 opens 5 to 15, so the
        // unlocked step at 15 gives "C", while the first press alone would have ended at 10. In
        // the third case 40 to 50 has passed when the lock ends at 51.
        std::vector<std::string> expected;
    } cases[] = {
        {"two quick presses buffer one request, the window from the second",
         {{0, {0}, true}, {5, {0}, true}, {11, {}, true}, {15, {}, false}, {16, {}, false}},
         {"", "", "", "C", ""}},
        {"a press in the serve wind-up acts when the lock ends inside the window",
         {{20, {0}, true}, {25, {}, true}, {30, {}, false}},
         {"", "", "C"}},
        {"locked for the whole window: lost",
         {{40, {0}, true}, {50, {}, true}, {51, {}, false}},
         {"", "", ""}},
        {"clear and drop in one step: one now, the other later",
         {{60, {0, 1}, false}, {61, {}, false}, {62, {}, false}},
         {"C", "D", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys.clear();
        // Drops requests left over from the preceding case, which could otherwise show up in this
        // one's keys.
        controller->ClearInputBuffer();
        AActionButton* buttons[] = {clear, drop};
        for (const Tap& tap : c.steps) {
            std::vector<AActionButton*> taps;
            for (int b : tap.buttons) taps.push_back(buttons[b]);
            Step(tap.frame, taps, tap.locked);
        }
        EXPECT_EQ(keys, c.expected);
    }
}

// Without history the newest frame counts as -1, and the window ends ten frames on: -1 + 10 = 9.
TEST_F(ShotButtons, APressBeforeTheHistoryOpensMinusOneToNine) {
    driver.DropHistory();
    finger.Tap(*clear->GetGameObject());
    EXPECT_EQ(clear->BufferWindow().Start, ZRFloat(-1));
    EXPECT_EQ(clear->BufferWindow().End, ZRFloat(9));
    EXPECT_EQ(controller->BufferedCount(), 1U);
}

TEST_F(ShotButtons, JumpShowsTheSmashHighlightOfItsPlayer) {
    struct Case {
        const char* name;
        int abilityId;
        bool active;
        int watched;
        int plays;
    } cases[] = {
        {"smash already on at start", SmashId, true, 0, 1},
        {"smash idle", SmashId, false, 0, 0},
        {"another ability on", SpeedId, true, 0, 0},
        {"watching player two", SmashId, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ability goes to player 0 in each case, so a button that watches player 1 has nothing
        // to highlight. It is set before the button exists, which makes the button find it at its
        // start rather than through an event.
        SetAbility(0, c.abilityId, 1, 100, c.active);
        effects.entries.clear();
        auto* jump = GameObject::Create("Jump")->AddComponent<JumpActionButton>();
        jump->playerId = c.watched;
        jump->smashAbilityFeedback = effects.Make("smash");
        Frames(1);
        EXPECT_EQ(effects.Plays("smash"), c.plays);
        GameObject::Destroy(jump->GetGameObject());
        Frames(1);
    }
    // Here the ability is not yet on when the button starts. A total of one play therefore comes
    // from the AbilityEnabled event, and AbilityDisabled adds the stop.
    auto smash = SetAbility(0, SmashId, 1, 100);
    auto* jump = GameObject::Create("Jump")->AddComponent<JumpActionButton>();
    jump->smashAbilityFeedback = effects.Make("events");
    Frames(1);
    driver.GameEvents().Publish(Events::AbilityEnabled(smash));
    driver.GameEvents().Publish(Events::AbilityDisabled(smash));
    EXPECT_EQ(effects.Plays("events"), 1);
    EXPECT_EQ(effects.Count("events stop"), 1);
    finger.Tap(*jump->GetGameObject());
    controller->OnFixedUpdateStarting(Current(), 0);
    EXPECT_EQ(keys.back(), "J");
}

// Sets up the slot button with a child label. The debug options and the UseDebugConfig switch are
// static, so they are reset on the way in and out to keep one test's values from reaching the
// next.
class Slot : public MatchControlsTest {
protected:
    using Options = Corvalis::DevTools::DebugMenuOptions;
    using Settings = Corvalis::DevTools::DeveloperSettings;

    Slot() {
        Orvex::Corvalis::Debug::DebugCategory::InstallInDebugMenu();
        Options::Reset();
    }
    ~Slot() override {
        Settings::UseDebugConfig.SetValue(false);
        Options::Reset();
    }
    // The label hangs under the node before the button is added, and nothing passes it to the
    // button, which has to find it itself. The frame lets the button start and fill in the text.
    SlotButton* Make() {
        auto* node = GameObject::Create("Slot");
        auto* labelNode = GameObject::Create("Label");
        labelNode->SetParent(node);
        label = labelNode->AddComponent<Platform::UiText>();
        auto* button = node->AddComponent<SlotButton>();
        Frames(1);
        return button;
    }
    Platform::UiText* label = nullptr;
};

TEST_F(Slot, SwitchOffFollowsTheParameterButClicksChangeNothing) {
    auto* button = Make();
    EXPECT_EQ(label->GetText(), "1");
    Orvex::Corvalis::Debug::GeneralParameters::CurrentSlot().SetValue(4);
    // No frame runs in between: the label changes within the SetValue call.
    EXPECT_EQ(label->GetText(), "4");
    finger.Tap(*button->GetGameObject());
    EXPECT_EQ(Options::Current().CurrentSet(), 1);
}

TEST_F(Slot, SwitchOnCyclesOneToEight) {
    Settings::UseDebugConfig.SetValue(true);
    auto* button = Make();
    std::string shown;
    for (int i = 0; i < 8; ++i) {
        finger.Tap(*button->GetGameObject());
        shown += label->GetText();
    }
    // Eight clicks from slot 1 show 2 to 8 and then wrap to 1, which is also where the stored set
    // ends.
    EXPECT_EQ(shown, "23456781");
    EXPECT_EQ(Options::Current().CurrentSet(), 1);
}

}  // namespace
