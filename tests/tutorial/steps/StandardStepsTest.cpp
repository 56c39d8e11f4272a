#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "TutorialToolboxFixture.h"
#include "match/driver/PlayerInputController.h"
#include "match/hud/Overlay.h"
#include "match/hud/ShotButtons.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/routines/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "support/FakeHudServices.h"
#include "support/FakeOstrel.h"
#include "support/LogCapture.h"
#include "tutorial/HighlightManager.h"
#include "tutorial/StepCompletedTick.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialStep.h"
#include "tutorial/steps/GameplayFTUEStandardRoutine.h"
#include "tutorial/steps/MenuOverlayFTUERoutine.h"
#include "tutorial/steps/StandardSteps.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/match/MatchWindows.h"

namespace TutorialTest {
namespace {

using Controller = T::TutorialController;

class ActionButton final : public Orvex::UI::OnClickButton {};

std::string Point(const Orvex::Tornel::Physics::FixedVector2& position) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", position.X().ToFloat(), position.Y().ToFloat());
    return text;
}

// What a step does, as a list of "<frame>: <what>" lines. The game view's
// calls are written when they come; the rest is sampled after each frame
// and written when it changes. Frames count from 1, the first frame the step
// runs in.
class StepLog final : public M::IGameView, public Corvalis::Simulation::IBallView {
public:
    std::vector<std::string> lines;
    int frame = 0;
    M::MatchManager* driver = nullptr;

    void Write(const std::string& what) { lines.push_back(std::to_string(frame) + ": " + what); }

    Platform::Enumerator MatchStartRoutine(std::string) override { co_return; }
    void OnUpdate() override {
        // The driver refreshes the view after each step of a running match;
        // only the tutorial's own refreshes are written.
        if (driver != nullptr && !driver->IsPlaying) Write("view refreshed");
    }
    Corvalis::Simulation::IBallView* BallView() override { return this; }
    void Show() override { Write("ball shown at " + Point(Controller::GameState().BallState.Position)); }
    void Hide() override { Write("ball hidden"); }
};

// A flag sampled once per frame, written as `on` or `off` when it changes.
struct Sampled {
    std::function<bool()> read;
    std::string on;
    std::string off;
    bool last = false;
};

class StandardSteps : public MatchToolbox {
protected:
    StandardSteps() {
        M::MatchServices services = M::MatchServices::Current();
        services.GameView = &log;
        M::MatchServices::Install(services);
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        T::HighlightManager::InstallCatalog();
    }
    void SetUp() override {
        MatchToolbox::SetUp();
        log.driver = driver;
        BuildInterface();
        ASSERT_TRUE(ui.Open(*Window::TutorialMatch()));
        Frames(2);
        auto* window = Window::GetOpenInstance<Corvalis::UI::TutorialMatchWindow>();
        ASSERT_NE(window, nullptr);
        // Without the tutorial's part the window's tick node holds its picture
        // and animator; the check mark goes beside them.
        ASSERT_NE(window->StepCompletedTick(), nullptr);
        Platform::GameObject* tickNode = window->StepCompletedTick()->GetGameObject();
        tick = tickNode->AddComponent<T::StepCompletedTick>();
        tickNode->SetActive(false);
        Watch([] { return M::MatchManager::Instance()->IsPlaying; }, "match running", "match paused");
        Watch([] { return T::HighlightManager::Instance()->IsHighlightActive(); }, "highlight shown",
              "highlight hidden");
        Watch([] { return Controller::IsOverlayOpen(); }, "bubble open", "bubble closed");
        // The action button's node may be destroyed by a test: read through handles.
        Watch([this] { return actionHighlight.Get() != nullptr && actionHighlight->ActiveSelf(); },
              "button highlighted", "button highlight off");
        Watch([this] { return action.Get() != nullptr && action->IsEnabled() && action->Interactable(); },
              "button usable", "button unusable");
        Watch([this] { return home->Interactable(); }, "home button unlocked", "home button locked");
        Watch([this] { return tick->GetGameObject()->ActiveSelf(); }, "check mark shown", "check mark gone");
        Watch([this] { return Stepped(); }, "simulation stepping", "simulation still");
        for (Sampled& flag : sampled) flag.last = flag.read();
        lastPlayer = Point(State().PlayerOne.Position);
        lastKeyFrame = driver->StateManager()->CurrentKeyFrame;
    }

    // The in-match interface: an action button tagged "ServeButton" with its
    // own highlight under the controls, two more buttons (one not
    // interactable) and, apart, the home button.
    void BuildInterface() {
        controls = Platform::GameObject::Create("Controls");
        controls->AddComponent<Platform::Canvas>();
        Platform::GameObject* serve = Platform::Prefab::CreateChild(*controls, "Serve");
        serve->SetTag("ServeButton");
        Platform::GameObject* look = Platform::Prefab::CreateChild(*serve, "Look");
        look->AddComponent<Platform::CanvasRenderer>();
        Platform::GameObject* glow = Platform::Prefab::CreateChild(*serve, "Glow");
        glow->SetActive(false);
        actionHighlight = glow;
        serve->AddComponent<Orvex::UI::Highlighter>()->highlightElements.push_back(glow);
        action = serve->AddComponent<ActionButton>();
        action->SetEnabled(false);
        other = Platform::Prefab::CreateChild(*controls, "Other")->AddComponent<ActionButton>();
        locked = Platform::Prefab::CreateChild(*controls, "Locked")->AddComponent<Platform::Button>();
        locked->SetInteractable(false);
        Platform::GameObject* homeNode = Platform::GameObject::Create("Home");
        homeNode->SetTag(T::TutorialStep::HomeButtonTag);
        home = homeNode->AddComponent<ActionButton>();
    }

    // Plays the match; the log starts from a running match.
    void Play() {
        driver->Play();
        for (Sampled& flag : sampled) flag.last = flag.read();
    }
    void Watch(std::function<bool()> read, std::string on, std::string off) {
        sampled.push_back({std::move(read), std::move(on), std::move(off), false});
    }
    bool Stepped() {
        const std::int32_t now = driver->StateManager()->CurrentKeyFrame;
        const bool stepped = now != lastKeyFrame;
        lastKeyFrame = now;
        return stepped;
    }
    // One frame with the log's frame number; then the samples. The bubble's
    // outro animation ends in the frame after it began (its end event).
    void Frame() {
        ++log.frame;
        Frames(1);
        for (Sampled& flag : sampled) {
            const bool now = flag.read();
            if (now != flag.last) log.Write(now ? flag.on : flag.off);
            flag.last = now;
        }
        const std::string player = Point(State().PlayerOne.Position);
        if (player != lastPlayer) log.Write("player at " + player);
        lastPlayer = player;
        for (std::size_t i = reported; i < ostrel.SentEvents().size(); ++i) {
            const auto event = nlohmann::json::parse(ostrel.SentEvents()[i].json);
            log.Write("reported " + ostrel.SentEvents()[i].type + " " + event.value("step", std::string()));
        }
        reported = ostrel.SentEvents().size();
        // An exit clears the overlay's options and plays the bubble's outro.
        auto* overlay = Window::GetOpenInstance<M::Overlay>();
        if (overlay != nullptr && !overlay->Info().has_value())
            overlay->overlaySpeechBubble->OnOutroAnimationCompleted();
    }
    // Runs the step's whole routine; the frame in which it ended (-1: not
    // within `maxFrames`). `during` runs before each frame with its number.
    int Run(T::TutorialStep& step, const std::function<void(int)>& during = {}, int maxFrames = 1000) {
        Platform::Coroutine run = Start(step.ExecuteRoutine());
        for (int n = 1; n <= maxFrames; ++n) {
            if (during) during(n);
            Frame();
            if (run.IsDone()) return n;
        }
        return -1;
    }
    // Presses the action button at frame `at`.
    std::function<void(int)> PressAt(int at) {
        return [this, at](int n) {
            if (n != at) return;
            log.lines.push_back(std::to_string(n) + ": press");
            action->Click();
        };
    }

    CorvaTest::FakeOstrel ostrel;
    StepLog log;
    std::vector<Sampled> sampled;
    std::string lastPlayer;
    std::int32_t lastKeyFrame = 0;
    std::size_t reported = 0;
    Platform::GameObject* controls = nullptr;
    Platform::Handle<Platform::GameObject> actionHighlight;
    Platform::Handle<ActionButton> action;
    ActionButton* other = nullptr;
    Platform::Button* locked = nullptr;
    ActionButton* home = nullptr;
    T::StepCompletedTick* tick = nullptr;
};

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::unique_ptr<T::GameplayFTUEStep> GameplayStep(
    const std::function<void(T::GameplayFTUEStandardInfo&)>& edit = {}) {
    auto step = std::make_unique<T::GameplayFTUEStep>();
    step->info = std::make_unique<T::GameplayFTUEStandardInfo>();
    if (edit) edit(*step->info);
    return step;
}

std::unique_ptr<T::MenuOverlayFTUEStep> MenuStep(
    const std::function<void(T::MenuOverlayFTUEInfo&)>& edit = {}) {
    auto step = std::make_unique<T::MenuOverlayFTUEStep>();
    step->info = std::make_unique<T::MenuOverlayFTUEInfo>();
    if (edit) edit(*step->info);
    return step;
}

// A typical step of the serve tutorial from a running match: frame by frame,
// what the player sees and what the match does.
TEST_F(StandardSteps, ATypicalStepRunsInItsOrderFrameByFrame) {
    auto step = GameplayStep([](T::GameplayFTUEStandardInfo& info) {
        info.actionButtonTag = "ServeButton";
        info.ResetPlayer = true;
        info.PlayerPosition = {-4, -3};
        info.UseHighlight = true;
        info.HighlightSize = {200, 200};
        info.SpeechBubbleText = "controls_ftue_welcome";
        info.CloseText = "ftue_tap";
        info.ResetBall = true;
        info.BallPosition = {-2.5f, 3};
        info.ShowCheckMarkWhenCompleted = true;
        info.AnalyticsTag = "01_serve";
    });
    CorvaTest::FakeLocalization texts({{"controls_ftue_welcome", "Welcome!"}, {"ftue_tap", "Tap"}});
    std::optional<M::OverlayInfo> bubble;
    Play();
    EXPECT_EQ(Run(*step,
                  [&](int n) {
                      if (n == 40) bubble = Window::GetOpenInstance<M::Overlay>()->Info();
                      PressAt(120)(n);
                  }),
              198);
    const std::vector<std::string> expected = {
        "1: ball hidden",  // the player reset, after the pause at the end of the frame
        "1: match paused",
        "1: home button locked",
        "1: simulation stepping",  // the first frame ran before the pause landed
        "1: player at (-4.0, -3.0)",
        "2: simulation still",
        "26: view refreshed",             // 0.5 s after the reset
        "26: highlight shown",            // completes at once without a transition
        "28: bubble open",                // the overlay's window replaced the top of its layer
        "53: ball shown at (-2.5, 3.0)",  // 0.5 s after the bubble
        "53: view refreshed",
        "53: match running",  // resumed at the end of the frame...
        "54: match paused",   // ...for one frame of play
        "54: simulation stepping",
        "55: simulation still",
        "79: button highlighted",  // 0.5 s after the shuttle reset
        "79: button usable",
        "120: press",
        "120: match running",  // still until the press, running from it
        "120: highlight hidden",
        "120: button highlight off",
        "121: simulation stepping",
        "122: bubble closed",
        "123: check mark shown",  // one frame after the bubble closed
        "164: check mark gone",   // the end of its spawn animation (the template's 0.8 s)
        "198: ball hidden",       // the mark's 1 s and 0.5 s later
        "198: match paused",
        "198: home button unlocked",
        "198: reported tutorial_funnel 01_serve",
    };
    EXPECT_EQ(Join(log.lines), Join(expected));
    ASSERT_TRUE(bubble.has_value());
    EXPECT_EQ(bubble->BodyText, "Welcome!");
    EXPECT_EQ(bubble->CloseText, "Tap");
    EXPECT_EQ(bubble->TargetTransform.Get(), action->GetGameObject());
    EXPECT_FALSE(bubble->IsInteractable);
    EXPECT_FALSE(bubble->BlocksRaycast);
    EXPECT_EQ(bubble->DismissDelay, 0) << "no automatic close";
    EXPECT_EQ(bubble->MaxBubbleWidth, 1000);
}

// What a driver of the interface sees of a step's wait: the action button
// from the frame the wait begins, until the press; none once the wait is
// over.
TEST_F(StandardSteps, TheAwaitedButtonIsTheWaitsActionButtonWhileItWaits) {
    const auto serveStep = [] {
        return GameplayStep([](T::GameplayFTUEStandardInfo& info) {
            info.actionButtonTag = "ServeButton";
            info.SpeechBubbleText = "controls_ftue_welcome";
        });
    };
    CorvaTest::FakeLocalization texts({{"controls_ftue_welcome", "Welcome!"}});
    Play();
    auto step = serveStep();
    int awaitedFrom = -1;
    int pressedAt = -1;
    int awaitedAfterPress = 0;
    const int end = Run(*step, [&](int n) {
        Platform::Button* awaited = T::OverlayStepRoutine::AwaitedButton();
        if (pressedAt >= 0) {
            if (awaited != nullptr) ++awaitedAfterPress;
            return;
        }
        if (awaited == nullptr) return;
        EXPECT_EQ(awaited, action.Get());
        EXPECT_TRUE(action->Interactable() && action->IsActiveAndEnabled())
            << "awaited before it can be pressed";
        if (awaitedFrom < 0) {
            awaitedFrom = n;
            return;
        }
        pressedAt = n;
        awaited->Click();
    });
    EXPECT_EQ(awaitedFrom, 28) << "the wait begins after the step's preparation, as the bubble opens";
    EXPECT_EQ(pressedAt, awaitedFrom + 1);
    // The press ends the wait: the bubble closes two frames later, as in the
    // serve's timeline above, and the step ends in the frame after.
    EXPECT_EQ(end - pressedAt, 3);
    EXPECT_EQ(awaitedAfterPress, 0);
    EXPECT_EQ(T::OverlayStepRoutine::AwaitedButton(), nullptr);
}

// The frames a step takes from a running match, and what it leaves.
TEST_F(StandardSteps, StepTimings) {
    using Edit = std::function<void(T::GameplayFTUEStandardInfo&)>;
    using MenuEdit = std::function<void(T::MenuOverlayFTUEInfo&)>;
    struct Case {
        const char* name;
        Edit gameplay;           // a gameplay step when set
        MenuEdit menu;           // else a menu step
        int pressAt;             // 0: no press
        int frames;              // the frame in which the step ends
        bool ballHidden;         // the shuttle's view hidden at the end
        bool runningDuringWait;  // the match runs at frame `runningAt`
        int runningAt;
    };
    const Edit none = [](T::GameplayFTUEStandardInfo&) {};
    const Case cases[] = {
        // Paused at the end of frame 1, then 0.5 s.
        {"default description", none, {}, 0, 26, true, false, 10},
        // The mark and 1 s, then 0.5 s.
        {"check mark", [](auto& i) { i.ShowCheckMarkWhenCompleted = true; }, {}, 0, 26 + 75, true, false, 50},
        {"player reset without fade", [](auto& i) { i.ResetPlayer = true; }, {}, 0, 26 + 25, true, false, 10},
        // 0.2 + 0.5 + 0.2 s, and one frame to open the fade window.
        {"player reset with fade",
         [](auto& i) { i.ResetPlayer = i.EnableFade = true; },
         {},
         0,
         26 + 46,
         true,
         false,
         10},
        {"running match, shuttle left alone",
         [](auto& i) { i.StopMatch = false; },
         {},
         0,
         26,
         false,
         true,
         10},
        {"paused match, shuttle shown at the end",
         [](auto& i) { i.ForceShowBall = true; },
         {},
         0,
         26,
         false,
         false,
         10},
        // The press before frame 200: the match resumes at the end of that
        // frame, and the step's closing pause lands at the end of the next.
        {"action button: paused until the press",
         [](auto& i) { i.actionButtonTag = "ServeButton"; },
         {},
         200,
         201,
         true,
         false,
         150},
        // The bubble opens in frame 2 and closes itself 3 s later (its
        // outro ending in the frame after); then one frame with nothing left
        // to close. The wait leaves the match running.
        {"automatic close against no press",
         [](auto& i) {
             i.StopMatch = false;
             i.actionButtonTag = "ServeButton";
             i.SpeechBubbleText = "controls_ftue_welcome";
             i.SpeechBubbleAutoSkipDelay = 3;
         },
         {},
         0,
         2 + 150 + 3,
         false,
         true,
         100},
        // The press ends the wait; the bubble's close follows.
        {"automatic close against a press",
         [](auto& i) {
             i.StopMatch = false;
             i.actionButtonTag = "ServeButton";
             i.SpeechBubbleText = "controls_ftue_welcome";
             i.SpeechBubbleAutoSkipDelay = 3;
         },
         {},
         60,
         60 + 3,
         false,
         true,
         40},
        // The menu step: 0.5 s from its first frame (an empty prepare phase
        // costs the one pass), nothing paused or hidden.
        {"menu: default description", {}, [](auto&) {}, 0, 26, false, true, 10},
        // The bubble the player may tap opens in the first frame: 0.5 s, then
        // the 0.5 s halt, then the step closes it itself (the outro, then one
        // more frame).
        {"menu: tap to skip without a button",
         {},
         [](auto& i) {
             i.SpeechBubbleText = "controls_ftue_welcome";
             i.SpeechBubbleTapToSkip = true;
         },
         0,
         1 + 25 + 25 + 3,
         false,
         true,
         10},
        {"menu: action button without an automatic close: until the press",
         {},
         [](auto& i) { i.actionButtonTag = "ServeButton"; },
         300,
         300,
         false,
         true,
         250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        log.frame = 0;
        std::unique_ptr<T::TutorialStep> step;
        if (c.gameplay) {
            step = GameplayStep(c.gameplay);
        } else {
            step = MenuStep(c.menu);
        }
        Play();
        bool running = false;
        EXPECT_EQ(Run(*step,
                      [&](int n) {
                          if (n == c.runningAt + 1) running = driver->IsPlaying;
                          if (c.pressAt != 0) PressAt(c.pressAt)(n);
                      }),
                  c.frames)
            << Join(log.lines);
        EXPECT_EQ(running, c.runningDuringWait);
        // The shuttle's view as the step left it: its last call.
        const auto last = std::find_if(log.lines.rbegin(), log.lines.rend(), [](const std::string& line) {
            return line.find(": ball ") != std::string::npos;
        });
        EXPECT_EQ(last != log.lines.rend() && last->ends_with("ball hidden"), c.ballHidden)
            << Join(log.lines);
        EXPECT_TRUE(ostrel.SentEvents().empty()) << "no tag: nothing reported";
        EXPECT_FALSE(Controller::IsOverlayOpen());
        EXPECT_FALSE(T::HighlightManager::Instance()->IsHighlightActive());
        Frames(2);
    }
}

// Every button under the action button's root is locked for the step but the
// action button, and every one of them is usable after it, whatever it was before.
TEST_F(StandardSteps, LockAllButtonsRestoresEveryButton) {
    for (const bool gameplay : {true, false}) {
        SCOPED_TRACE(gameplay ? "gameplay" : "menu");
        locked->SetInteractable(false);
        other->SetInteractable(true);
        std::unique_ptr<T::TutorialStep> step;
        if (gameplay) {
            step = GameplayStep([](auto& i) {
                i.actionButtonTag = "ServeButton";
                i.LockAllButtons = true;
            });
        } else {
            step = MenuStep([](auto& i) {
                i.actionButtonTag = "ServeButton";
                i.LockAllButtons = true;
            });
        }
        bool duringWait = false;
        EXPECT_GT(Run(*step,
                      [&](int n) {
                          if (n != 100) return;
                          duringWait =
                              !other->Interactable() && !locked->Interactable() && action->Interactable();
                          action->Click();
                      }),
                  0);
        EXPECT_TRUE(duringWait) << "only the action button usable";
        EXPECT_TRUE(other->Interactable());
        EXPECT_TRUE(locked->Interactable()) << "made interactable, though it was not before";
        EXPECT_TRUE(action->Interactable());
        EXPECT_TRUE(home->Interactable()) << "the home button is the step base's";
    }
}

// The buttons of the open tutorial match window, the active ones only.
TEST_F(StandardSteps, DeemphasisReachesTheTutorialMatchWindowsActiveButtons) {
    auto* window = Window::GetOpenInstance<Corvalis::UI::TutorialMatchWindow>();
    auto button = [&](const char* name, bool active) {
        Platform::GameObject* node = Platform::Prefab::CreateChild(*window->GetGameObject(), name);
        auto* background = node->AddComponent<Platform::Image>();
        node->AddComponent<Orvex::UI::Highlighter>()->backgroundImages.push_back(background);
        node->AddComponent<ActionButton>();
        node->SetActive(active);
        return background;
    };
    Platform::Image* shown = button("Jump", true);
    Platform::Image* inactive = button("Drop", false);
    auto step = GameplayStep([](auto& i) { i.DeemphasizeAllButtons = true; });
    EXPECT_EQ(Run(*step), 26);
    EXPECT_FLOAT_EQ(shown->GetColor().a, Orvex::UI::Highlighter::DeemphasizedAlpha);
    EXPECT_FLOAT_EQ(inactive->GetColor().a, 1.0f);
}

// A tag no node carries, or one on a node without a button: the step runs as
// one without an action button. A node without a button is a highlight only
// (a bar, the score board), said nothing of, unless the step points the hand
// at it for a press.
TEST_F(StandardSteps, ATagWithoutAButtonRunsTheStepWithoutOne) {
    Platform::GameObject* bar = Platform::Prefab::CreateChild(*controls, "StaminaBar");
    bar->SetTag("StaminaBar");
    bar->AddComponent<Platform::CanvasRenderer>();
    struct Case {
        const char* name;
        const char* tag;
        bool hand;
        bool warned;
        int frames;  // the hand takes a frame of its own to appear
    };
    const Case cases[] = {
        {"no node carries the tag", "NoSuchButton", false, true, 26},
        {"a highlight only", "StaminaBar", false, false, 26},
        {"a highlight the hand points at for a press", "StaminaBar", true, true, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorvaTest::LogCapture logs;
        const std::size_t reportedBefore = ostrel.SentEvents().size();
        auto step = GameplayStep([&c](auto& i) {
            i.actionButtonTag = c.tag;
            i.AnalyticsTag = "02_jump";
            i.UseHighlightHand = c.hand;
        });
        EXPECT_EQ(Run(*step), c.frames);
        EXPECT_EQ(logs.Contains(Platform::LogLevel::Warning,
                                std::string("[Tutorial] No button is found under a node tagged \"") + c.tag +
                                    "\"; the step runs without an action button."),
                  c.warned);
        EXPECT_EQ(logs.Count(Platform::LogLevel::Warning), c.warned ? 1u : 0u);
        ASSERT_EQ(ostrel.SentEvents().size(), reportedBefore + 1);
        EXPECT_EQ(ostrel.SentEvents().back().type, "tutorial_funnel");
    }
}

// Buffered presses of the on-screen controls are dropped when asked, kept
// otherwise (the match stands still: nothing else uses them up).
TEST_F(StandardSteps, ClearInputBufferDropsTheBufferedPresses) {
    M::PlayerInputController* input = M::PlayerInputController::Instance();
    ASSERT_NE(input, nullptr);
    auto* jump = Platform::Prefab::CreateChild(*controls, "Jump")->AddComponent<M::JumpActionButton>();
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "kept");
        input->ClearInputBuffer();
        input->BufferInput(*jump);
        ASSERT_EQ(input->BufferedCount(), 1u);
        auto step = GameplayStep([clear](auto& i) { i.ClearInputBuffer = clear; });
        EXPECT_EQ(Run(*step), 26);
        EXPECT_EQ(input->BufferedCount(), clear ? 0u : 1u);
    }
}

// A wait no event can end any more ends instead of holding the tutorial: the
// action button destroyed during the wait, a highlight that cannot show.
TEST_F(StandardSteps, StepsDoNotHangOnAGoneButtonOrAHighlightThatCannotShow) {
    CorvaTest::LogCapture logs;
    auto pressed = MenuStep([](auto& i) { i.actionButtonTag = "ServeButton"; });
    EXPECT_EQ(Run(*pressed,
                  [&](int n) {
                      if (n == 30) Platform::Object::Destroy(action->GetGameObject());
                  }),
              31);
    EXPECT_EQ(logs.Count(Platform::LogLevel::Warning), 1u);

    T::HighlightManager::Instance()->highlightOverlayTemplate.clear();
    auto highlighted = MenuStep([](auto& i) { i.UseHighlight = true; });
    EXPECT_GT(Run(*highlighted), 0);
    EXPECT_EQ(logs.Count(Platform::LogLevel::Warning), 2u);
}

// The authored form: every field by its name, the defaults where absent.
TEST(StandardStepContent, DescriptionsReadEveryFieldWithItsDefaults) {
    const auto& registry = T::TutorialContentRegistry::Game();
    auto step = registry.CreateStep(nlohmann::json::parse(R"({"class": "GameplayFTUEStep", "info": {
        "ActionButtonTag": "ServeButton", "EnableFade": true, "StopMatch": false, "CloseText": "tap",
        "AnalyticsTag": "03_serve", "PlayerPosition": [-4, -3], "HighlightHandInfo": {"PositionOffset": [1, 2],
        "HandEulerAngles": [0, 0, 45]}, "SpeechBubbleAutoSkipDelay": 3, "ArrowDirection": "Down"}})"),
                                    "step");
    auto* gameplay = dynamic_cast<T::GameplayFTUEStep*>(step.get());
    ASSERT_NE(gameplay, nullptr);
    const T::GameplayFTUEStandardInfo& info = *gameplay->info;
    EXPECT_EQ(info.ActionButtonTag(), "ServeButton");
    EXPECT_TRUE(info.EnableFade);
    EXPECT_FALSE(info.StopMatch);
    EXPECT_EQ(info.PlayerPosition.x, -4);
    EXPECT_EQ(info.PlayerPosition.y, -3);
    ASSERT_TRUE(info.HighlightHandInfo.has_value());
    EXPECT_EQ(info.HighlightHandInfo->HandEulerAngles.z, 45);
    EXPECT_EQ(info.ArrowDirection, M::OverlayInfo::ArrowDirection::Down);
    EXPECT_TRUE(info.UsesSpeechBubble()) << "a close text alone";
    EXPECT_TRUE(info.ClosesAutomatically());
    EXPECT_FLOAT_EQ(info.DefaultHaltRoutineTimer, 0.5f);
    EXPECT_FLOAT_EQ(info.MaxBubbleWidth, 1000);

    auto menu =
        registry.CreateStep(nlohmann::json::parse(R"({"class": "MenuOverlayFTUEStep", "info": {}})"), "m");
    auto* menuStep = dynamic_cast<T::MenuOverlayFTUEStep*>(menu.get());
    ASSERT_NE(menuStep, nullptr);
    EXPECT_FALSE(menuStep->info->UsesSpeechBubble());
    EXPECT_FALSE(menuStep->info->UsesHighlight());
    EXPECT_EQ(menuStep->info->ArrowDirection, M::OverlayInfo::ArrowDirection::None);

    for (const char* bad : {R"({"class": "MenuOverlayFTUEStep", "info": {"ArrowDirection": "Sideways"}})",
                            R"({"class": "MenuOverlayFTUEStep", "info": {"HighlightSize": [1]}})",
                            R"({"class": "GameplayFTUEStep", "info": {"MenuField": 1}})"}) {
        EXPECT_THROW((void)registry.CreateStep(nlohmann::json::parse(bad), "bad"),
                     T::TutorialContentException)
            << bad;
    }
}

}  // namespace
}  // namespace TutorialTest
