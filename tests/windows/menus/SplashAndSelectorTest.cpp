/*
 * Covers the fake progress bar of the splash screen, the splash window itself and the environment
 * selector. Frames are pumped by hand at 20 ms each, and in the bar's own tests the random pauses
 * and chunk sizes come from a scripted list, so values can be compared exactly. The splash tests
 * open the main menu early or late and watch when the splash leaves. The selector tests accept a
 * choice and compare the build environment router with the calls recorded by a fake selection
 * service.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/util/ApplicationShell.h"
#include "windows/menus/CorvaSplashArtWindow.h"
#include "windows/menus/EnvironmentSelectorWindow.h"
#include "windows/menus/FakeFillBar.h"

namespace MenusTests {
namespace {

using Corvalis::UI::CorvaSplashArtWindow;
using Corvalis::UI::EnvironmentSelectorWindow;
using Corvalis::UI::FakeFillBar;
using Corvalis::UI::Window;
using Orvex::Core::BuildEnvironment;
using Orvex::Core::BuildEnvironmentRouter;

class FillBar : public MenusTest {
protected:
    // The pause range ends at 0.2 and the fill range at 0.15, so a recorded range shows which of
    // the two was drawn. A chunk takes 0.1 s, or 5 frames of 20 ms.
    FillBar() {
        Platform::GameObject* node = Platform::GameObject::Create("Bar");
        node->AddComponent<Platform::Slider>();
        bar = node->AddComponent<FakeFillBar>();
        bar->chunkFillDuration = 0.1f;
        bar->minRandomDelayAmount = 0.05f;
        bar->maxRandomDelayAmount = 0.2f;
        bar->minRandomFillAmount = 0.05f;
        bar->maxRandomFillAmount = 0.15f;
        bar->barFakeFillMaxThreshold = 0.9f;
    }
    FakeFillBar* bar = nullptr;
};

TEST_F(FillBar, ChunksStopExactlyAtTheThresholdAndStayThere) {
    // First chunk: no pause drawn. Then (pause, chunk) pairs.
    random.draws = {0.15f, 0.2f,  0.15f, 0.05f, 0.15f, 0.1f, 0.15f, 0.2f,
                    0.15f, 0.05f, 0.15f, 0.1f,  0.15f, 0.2f, 0.15f};
    bar->StartFilling();
    EXPECT_EQ(bar->Value(), 0.0f);
    ASSERT_FALSE(random.ranges.empty());
    EXPECT_EQ(random.ranges.front(), std::make_pair(0.05f, 0.15f))
        << "the first chunk starts without a pause";
    ASSERT_TRUE(FramesUntil([&] { return !bar->IsFilling(); }, 2000));
    // Compared exactly: six chunks of 0.15 added up as floats may miss 0.9 slightly, so the bar
    // has to stop on the threshold itself.
    EXPECT_EQ(bar->Value(), 0.9f);
    EXPECT_EQ(random.ranges.size(), 1u + 2u * 5u) << "five more chunks of 0.15 reach 0.9";
    EXPECT_EQ(random.ranges[1], std::make_pair(0.05f, 0.2f)) << "later chunks draw their pause first";
    // 200 frames are 4 s, far longer than the longest pause of 0.2 s, so a chain still alive would
    // have moved the bar.
    Frames(200);
    EXPECT_EQ(bar->Value(), 0.9f);
}

TEST_F(FillBar, ASecondRequestReplacesTheChainFromTheCurrentValue) {
    random.draws = {0.15f, 0.05f, 0.15f};
    bar->StartFilling();
    ASSERT_TRUE(FramesUntil([&] { return bar->Value() >= 0.15f; }));
    Frames(2);  // inside the pause after the first chunk
    const float reached = bar->Value();
    int done = 0;
    // From about 0.15 a first chunk of 0.3 would reach 0.45, so the move has to be cut at the
    // target of 0.4.
    random.draws = {0.3f, 0.05f, 0.3f};
    bar->FillBarTo(0.4f, [&] { ++done; });
    EXPECT_EQ(bar->Value(), reached) << "continues from where it is";
    ASSERT_TRUE(FramesUntil([&] { return done > 0; }, 2000));
    EXPECT_EQ(bar->Value(), 0.4f);
    Frames(200);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bar->Value(), 0.4f) << "the first chain is gone";
}

TEST_F(FillBar, JumpsAndOneMoveFills) {
    int done = 0;
    // The target is cut to the full bar, and the jump runs its callback before returning, since no
    // frame is pumped in between.
    bar->FillBarTo(1.7f, true, [&] { ++done; });
    EXPECT_EQ(bar->Value(), 1.0f);
    EXPECT_EQ(done, 1);

    bar->FillBarInstantlyTo(0.2f);
    bar->FillBarNormally(0.8f, [&] { ++done; });
    Frames(2);
    EXPECT_GT(bar->Value(), 0.2f);
    EXPECT_LT(bar->Value(), 0.8f);
    bar->KillFilling(true);
    EXPECT_EQ(bar->Value(), 0.8f) << "completing jumps to the end of the move";
    EXPECT_EQ(done, 2);

    // A target beyond the bar is the full bar: the chain still ends.
    random.draws = {0.6f};
    // From 0.8 the one chunk of 0.6 passes the end. Unless 3.0 counts as 1.0, the chain would wait
    // for a value the bar can't hold and done would never become 3.
    bar->FillBarTo(3.0f, [&] { ++done; });
    ASSERT_TRUE(FramesUntil([&] { return done == 3; }, 2000));
    EXPECT_EQ(bar->Value(), 1.0f);
}

class Splash : public MenusTest {};

TEST_F(Splash, ClosesRightAfterItsMinimumWhenTheMainMenuOpenedEarlier) {
    Platform::RecordingApplicationShell shell;
    Platform::ApplicationShell::SetCurrent(&shell);
    Platform::GameObject* art = Platform::GameObject::Create("SplashArt");
    art->SetTag(CorvaSplashArtWindow::staticSplashArtTag);
    // A handle turns empty when its object is destroyed, so it can be tested later, where the raw
    // pointer would dangle.
    Platform::Handle<Platform::GameObject> artHandle(art);

    const std::int64_t asked = Platform::Time::FrameCount();
    ASSERT_TRUE(ui.Open(*Window::CorvaSplashWindow(), true));
    auto* splash = Shown<CorvaSplashArtWindow>();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(ui.Open(*Window::MainMenu())) << "pushed above the splash";
    Frames(2);
    EXPECT_FALSE(artHandle) << "the static splash picture is destroyed";
    EXPECT_EQ(shell.releaseCount, 1);

    const float minimum = splash->splashWindowMinActiveDuration;
    // The bar goes away with the splash, so a handle is kept and the durations are copied now; the
    // loop below stores the value for as long as the bar exists.
    Platform::Handle<FakeFillBar> bar = splash->fillBar;
    ASSERT_TRUE(bar);
    const float chunkSeconds = bar->chunkFillDuration;
    float lastShown = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            if (bar) lastShown = bar->Value();
            return !Window::CorvaSplashWindow()->IsOpen();
        },
        2000));
    // Entered in the first frame; the minimum's 75 frames of 20 ms; the
    // wait for the first screen, already open, ends a frame later; the bar's
    // last move of 0.25 s takes 13 frames (12 sum to 0.24); the exit takes a
    // frame.
    ASSERT_EQ(minimum, 1.5f);
    // These two checks pin the settings the frame sum rests on, so a changed duration fails here
    // and not as an unexplained count. The sum is 91 frames.
    ASSERT_EQ(chunkSeconds, 0.25f);
    EXPECT_EQ(Platform::Time::FrameCount() - asked, 1 + 75 + 1 + 13 + 1);
    EXPECT_TRUE(Window::MainMenu()->IsOpen()) << "only the splash leaves";
    EXPECT_EQ(lastShown, 1.0f) << "the bar completes before the splash leaves";
    Platform::ApplicationShell::SetCurrent(nullptr);
}

TEST_F(Splash, WaitsForTheFirstScreenAndIgnoresBack) {
    ASSERT_TRUE(ui.Open(*Window::CorvaSplashWindow(), true));
    ASSERT_TRUE(FramesUntil([&] { return !Shown<CorvaSplashArtWindow>()->fillBar->IsFilling(); }, 5000));
    Frames(50);
    EXPECT_TRUE(Window::CorvaSplashWindow()->IsOpen()) << "no first screen yet";
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(Window::CorvaSplashWindow()->IsOpen());
    const float threshold = Shown<CorvaSplashArtWindow>()->fillBar->barFakeFillMaxThreshold;
    EXPECT_NEAR(Shown<CorvaSplashArtWindow>()->fillBar->Value(), threshold, 1e-6);
    ASSERT_TRUE(ui.Open(*Window::MainMenu()));
    ASSERT_TRUE(FramesUntil([] { return !Window::CorvaSplashWindow()->IsOpen(); }, 200));
}

class RecordingSelection final : public Corvalis::UI::IEnvironmentSelection {
public:
    void SetUseBundledConfiguration(bool useBundled) override { bundled.push_back(useBundled); }
    // The endpoint is copied into a string, as the view need not outlive the call. Repeated calls
    // add entries, so comparing a whole list also proves how often it was called.
    void SetBackendEndPoint(std::string_view endpoint) override { endpoints.emplace_back(endpoint); }
    std::vector<bool> bundled;
    std::vector<std::string> endpoints;
};

class Selector : public MenusTest {
protected:
    Selector() { ui.Container().Bind<Corvalis::UI::IEnvironmentSelection>().FromInstance(&selection); }
    // The router is reached through a global instance, so an environment switched to Production is
    // put back before the base teardown. It may not exist, hence the null check.
    void TearDown() override {
        if (auto* router = BuildEnvironmentRouter::Instance())
            router->SetBuildEnvironment(BuildEnvironment::Staging);
        MenusTest::TearDown();
    }
    EnvironmentSelectorWindow* OpenSelector() {
        EXPECT_TRUE(ui.Open(*Window::EnvironmentSelector()));
        return Shown<EnvironmentSelectorWindow>();
    }
    RecordingSelection selection;
};

TEST_F(Selector, AcceptingUnchangedStillPointsTheBackendAtTheCurrentEnvironment) {
    auto* window = OpenSelector();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->environmentDropDown->Value(), 2) << "Staging selected by name";
    EXPECT_EQ(window->PreviousEnvironmentValue(), 2);
    EXPECT_EQ(window->configurationDropdown->Value(), 0);
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(Window::EnvironmentSelector()->IsOpen()) << "back does nothing";

    ASSERT_TRUE(ui.Click(window->acceptButton.Get()));
    EXPECT_EQ(selection.endpoints, std::vector<std::string>{"vorlink.Staging:443"});
    EXPECT_EQ(selection.bundled, std::vector<bool>{false});
    EXPECT_EQ(BuildEnvironmentRouter::Instance()->BuildEnvironment(), BuildEnvironment::Staging);
    EXPECT_FALSE(Window::EnvironmentSelector()->IsOpen());
}

TEST_F(Selector, SwitchesOnlyAmongTheConfiguredEnvironments) {
    struct Case {
        int option;
        BuildEnvironment expected;
        const char* endpoint;
    };
    for (const Case& c : {Case{3, BuildEnvironment::Production, "vorlink.Production:443"},
                          Case{4, BuildEnvironment::Staging, "vorlink.Staging:443"}}) {
        SCOPED_TRACE(c.option);
        // The first pass leaves the router on Production; without this reset the second would not
        // start from Staging, which is the value it expects to keep.
        BuildEnvironmentRouter::Instance()->SetBuildEnvironment(BuildEnvironment::Staging);
        selection = {};
        auto* window = OpenSelector();
        ASSERT_NE(window, nullptr);
        // Option 4 has to exist to be chosen. The added entry names no configured environment, so
        // accepting it keeps Staging but still sends the endpoint.
        if (window->environmentDropDown->Options().size() < 5)
            window->environmentDropDown->AddOptions({"Elsewhere"});
        window->environmentDropDown->SetValue(c.option);
        window->configurationDropdown->SetValue(1);
        ASSERT_TRUE(ui.Click(window->acceptButton.Get()));
        EXPECT_EQ(BuildEnvironmentRouter::Instance()->BuildEnvironment(), c.expected);
        EXPECT_EQ(selection.endpoints, std::vector<std::string>{c.endpoint});
        EXPECT_EQ(selection.bundled, std::vector<bool>{true});
        EXPECT_FALSE(Window::EnvironmentSelector()->IsOpen());
    }
}

}  // namespace
}  // namespace MenusTests
