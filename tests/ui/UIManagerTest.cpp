/*
 * Drives a UI manager through whole commands (enter, exit, replace-top, deferred enter, preload
 * and cache purge) and checks the layers, history, states, log lines and window calls they leave
 * behind. Most tests start the manager with a default set of window classes, make requests that
 * return tasks, and pump frames until the manager is idle before they read the results. The
 * windows write their calls into a journal shared by the test; clearing it just before a request
 * leaves only that request's calls to compare. Recorded states are cleared in the same way.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestWindows.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"
#include "ui/UIExceptions.h"
#include "ui/UIManager.h"
#include "ui/UITransitions.h"

using namespace UITest;
using Platform::LogLevel;

namespace UITest {

// A window class nobody registers.
class Unregistered : public RecordingWindow {};

// A transition that fails as it starts.
class ThrowingTransition : public Orvex::UI::UIBaseTransition {
public:
    // Run is no coroutine, so the exception leaves the call itself and the caller gets no task to
    // wait for. The manager has to cope with a transition that fails before it has started.
    [[nodiscard]] Platform::Task<void> Run(bool invert) override {
        (void)invert;
        throw std::runtime_error("transition failed");
    }
};

}  // namespace UITest

// GoogleTest builds a new fixture for each test, so the harness with its manager starts fresh. The
// constructor empties the journal so that earlier entries cannot slip into a comparison.
class UIManagerTest : public CorvaTest::CoreTest {
protected:
    UIManagerTest() { Journal().clear(); }

    // Window holds three classes so that stacking, focus and history can be tested on one layer.
    // Groups are given on that layer alone: Menus covers MainMenu and Settings, Shop covers Shop,
    // and the classes on Popup and Overlay belong to no group.
    void RegisterDefaults(UICachingMode mode = UICachingMode::NoCaching, int popupPriority = 0,
                          int rewardPriority = 0) {
        ui.Register<MainMenu>(Layer::Window, mode, 0, std::nullopt, {Group::Menus});
        ui.Register<Shop>(Layer::Window, mode, 0, std::nullopt, {Group::Shop});
        ui.Register<Settings>(Layer::Window, mode, 0, std::nullopt, {Group::Menus});
        ui.Register<Popup>(Layer::Popup, mode, popupPriority);
        ui.Register<RewardPopup>(Layer::Popup, mode, rewardPriority);
        ui.Register<Toast>(Layer::Overlay, mode);
    }
    void Start(UICachingMode mode = UICachingMode::NoCaching) {
        RegisterDefaults(mode);
        ui.Initialize();
    }

    Manager& manager() { return ui.Manager(); }

    std::vector<UIType> TypesOn(Layer layer) { return manager().GetActiveTypesOnLayer(layer); }

    // Builds the whole line as logged: frame 0 and the text "x" give "[UIManager (MainUIManager)
    // (Frame: 0)] x". The name is fixed, so it fits only the fixture's own manager, not one made
    // under another name.
    static std::string Warning(std::int64_t frame, const std::string& text) {
        return "[UIManager (MainUIManager) (Frame: " + std::to_string(frame) + ")] " + text;
    }
    // A queued command is taken up in the frame after the request, so its warnings carry the
    // current count plus one. Read this before pumping, because pumping moves the count on.
    static std::int64_t NextFrame() { return Platform::Time::FrameCount() + 1; }

    // Gives the message of an E, "unexpected error: " and the message for any other
    // std::exception, and "no error" if the call returns. A wrong exception type therefore shows
    // as a readable mismatch instead of ending the test.
    template <class E, class F>
    static std::string MessageOf(F&& call) {
        try {
            call();
        } catch (const E& error) {
            return error.what();
        } catch (const std::exception& other) {
            return std::string("unexpected error: ") + other.what();
        }
        return "no error";
    }
    // GetResult raises the failure held by the task, which turns it into text through MessageOf. A
    // task that succeeded gives "no error".
    template <class E, class R>
    static std::string FailureOf(const Platform::Task<R>& task) {
        return MessageOf<E>([&task] { (void)task.GetResult(); });
    }

    // Bundles the manager under test with its setup, its fake template loader, its instantiator
    // and the list of state changes it raised.
    Harness ui;
};

// ---- initialisation and checks at the call ----------------------------------

TEST_F(UIManagerTest, InitializeRefusesMissingArgumentsAndReusedSetups) {
    RegisterDefaults();
    auto loader = std::make_shared<CorvaTest::FakeTemplateLoader>();
    auto instantiator = std::make_shared<CorvaTest::CountingInstantiator>(nullptr);
    struct Case {
        const char* name;
        bool loader, instantiator, setup;
        const char* message;
    };
    // Each row leaves out one argument and supplies the other two, so the message can come from
    // that argument alone.
    const Case cases[] = {
        {"no loader", false, true, true, "Can't initialize: loader is null."},
        {"no instantiator", true, false, true, "Can't initialize: instantiator is null."},
        {"no setup", true, true, false, "Can't initialize: setup is null."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto message = MessageOf<Platform::ArgumentException>([&] {
            manager().Initialize(c.loader ? loader : nullptr, c.instantiator ? instantiator : nullptr,
                                 c.setup ? ui.SharedSetup() : nullptr);
        });
        EXPECT_EQ(message, c.message);
        // A refused call must leave no trace. The first two rows already hand over the shared
        // setup, and the real Initialize below would be refused if they had marked it as used.
        EXPECT_EQ(manager().InternalState(), State::NotInitialized);
    }

    ui.Initialize();
    ASSERT_EQ(StatesOf(ui.States()), std::vector<State>{State::Idle});
    EXPECT_FALSE(ui.States()[0].hasComponents);

    // A repeated Initialize raises nothing and only warns. The warning shows frame 0 because no
    // frame has been pumped yet, and the state list keeps its single Idle entry.
    ui.Initialize();
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{Warning(0, "Already initialized. Ignored.")});
    EXPECT_EQ(ui.States().size(), 1u);

    auto* second = Platform::GameObject::Create("SecondUIManager")->AddComponent<Manager>();
    EXPECT_EQ(MessageOf<Platform::ArgumentException>(
                  [&] { second->Initialize(loader, instantiator, ui.SharedSetup()); }),
              "Can't initialize: setup was used to initialize another manager.");
    EXPECT_EQ(Manager::Instance(), second) << "the newest manager of the pair is the instance";
}

TEST_F(UIManagerTest, RequestsCheckTheirArgumentsAtTheCall) {
    RegisterDefaults();
    // Before initialisation the failure arrives in two ways: EnterAsync throws at the call, while
    // ExitAsync and ReplaceWithPrevious return a task that carries it. Hence MessageOf here and
    // FailureOf for the other two.
    EXPECT_EQ(MessageOf<Orvex::UI::NotInitializedException>([&] { (void)manager().EnterAsync<MainMenu>(); }),
              "UIManager MainUIManager not initialized.");
    auto exit = manager().ExitAsync<MainMenu>();
    EXPECT_EQ(FailureOf<Orvex::UI::NotInitializedException>(exit),
              "UIManager MainUIManager not initialized.");
    auto previous = manager().ReplaceWithPrevious(Layer::Window);
    EXPECT_EQ(FailureOf<Orvex::UI::NotInitializedException>(previous),
              "UIManager MainUIManager not initialized.");

    ui.Initialize();
    EXPECT_EQ(
        MessageOf<Orvex::UI::NotRegisteredException>([&] { (void)manager().EnterAsync<Unregistered>(); }),
        "UI Unregistered is not registered in UIManager MainUIManager.");
    EXPECT_EQ(
        MessageOf<Orvex::UI::NotRegisteredException>([&] { (void)manager().GetLayerOfUI<Unregistered>(); }),
        "Type Unregistered not registered in UIManager MainUIManager.");
    // MainMenu and Shop share the Window layer, just as Popup and RewardPopup share the Popup
    // layer below. One request may bring at most one window to a layer.
    EXPECT_EQ(MessageOf<Platform::ArgumentException>([&] { (void)manager().EnterAsync<MainMenu, Shop>(); }),
              "UIs must be on individual layers.");
    EXPECT_EQ(MessageOf<Platform::ArgumentException>(
                  [&] { (void)manager().ReplaceTopAsync<Popup, RewardPopup>(); }),
              "UIs must be on individual layers.");
    EXPECT_EQ(MessageOf<Platform::ArgumentException>([&] { (void)manager().ExitTopAsync({}); }),
              "No layers informed.");
    // The refusals come before anything is queued, so no later frame can run a half-checked
    // request.
    EXPECT_EQ(manager().QueuedCommandCount(), 0u);
}

// ---- enter ------------------------------------------------------------------

TEST_F(UIManagerTest, EnterGivesItsResultBeforeTheWindowsAreOnTheirLayers) {
    Start();
    auto request = manager().EnterAsync<MainMenu, Popup>();
    // Starts at a count this layer cannot reach here, so the 0 expected later proves both that the
    // continuation ran and that it found the layer still empty.
    std::size_t onLayerAtResult = 99;
    auto observed = request.ContinueWith([&](const Platform::Task<UIComponentList>&) {
        onLayerAtResult = manager().GetInstancesOnLayer(Layer::Window).size();
    });
    ASSERT_TRUE(ui.PumpUntilIdle());
    ASSERT_TRUE(request.IsCompletedSuccessfully());
    UIComponentList windows = request.GetResult();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(onLayerAtResult, 0u);
    EXPECT_EQ(TypesOn(Layer::Window), std::vector<UIType>{UIType::Of<MainMenu>()});
    EXPECT_EQ(TypesOn(Layer::Popup), std::vector<UIType>{UIType::Of<Popup>()});
    // The first window of a layer draws at the bottom of that layer's band, which is 0 for Window
    // and 100 for Popup.
    EXPECT_EQ(dynamic_cast<RecordingWindow*>(windows[0].Get())->drawOrder, 0);
    EXPECT_EQ(dynamic_cast<RecordingWindow*>(windows[1].Get())->drawOrder, 100);
    EXPECT_EQ(windows[0]->GetGameObject()->Parent(), manager().GetGameObject());
    // The leading Idle comes from Initialize. The two windows are entered by one command, so they
    // share a single pass through loading, blurring and entering.
    EXPECT_EQ(StatesOf(ui.States()),
              (std::vector<State>{State::Idle, State::LoadingTemplates, State::BlurringUIs,
                                  State::EnteringUIs, State::Idle}));
}

TEST_F(UIManagerTest, EnteringAnOpenWindowWarnsAndEntersOnlyTheOthers) {
    Start();
    ui.Open<MainMenu>();
    // Taken before the request, since the expected warning names the frame in which the command
    // runs.
    const auto frame = NextFrame();
    auto again = manager().EnterAsync<MainMenu>();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(again.GetResult()) << "a one-class enter of an open window gives nothing";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, Warning(frame, "UI MainMenu is already on layer Window.")));

    auto both = manager().EnterAsync({UIType::Of<MainMenu>(), UIType::Of<Popup>()});
    ASSERT_TRUE(ui.PumpUntilIdle());
    ASSERT_EQ(both.GetResult().size(), 1u);
    EXPECT_EQ(UIType::Of(*both.GetResult()[0].Get()), UIType::Of<Popup>());
    // MainMenu was requested three times in this test but loaded once: a class that is already
    // open drops out before its template is loaded.
    EXPECT_EQ(ui.Loader().LoadCount("MainMenu"), 1);
}

TEST_F(UIManagerTest, AtMostOneCommandStartsPerFrame) {
    Start();
    auto first = manager().EnterAsync<MainMenu>();
    auto second = manager().EnterAsync<Popup>();
    auto third = manager().EnterAsync<Toast>();
    // All three requests are made in the same frame, yet the number of open windows grows 1, 2, 3.
    // Each frame takes one command from the queue and leaves the others waiting.
    std::vector<int> openAfterFrame;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        openAfterFrame.push_back(
            manager().GetTotalInstancesOfLayers({Layer::Window, Layer::Popup, Layer::Overlay}));
    }
    EXPECT_EQ(openAfterFrame, (std::vector<int>{1, 2, 3}));
}

TEST_F(UIManagerTest, FocusMovesWithTheTopOfTheLayer) {
    Start();
    ui.Open<MainMenu>();
    ui.Open<Shop>();
    ui.Open<Popup>();
    Journal().clear();
    ui.Open<Settings>();
    // MainMenu and Shop hold draw orders 0 and 1, so Settings gets 2, before Shop loses focus and
    // before its own enter call. Popup has no entry because focus moves within one layer.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Settings.SetDrawOrder(2)", "Shop.LostFocus", "Settings.OnUIEnter"}));
    EXPECT_EQ(TypesOn(Layer::Window),
              (std::vector<UIType>{UIType::Of<MainMenu>(), UIType::Of<Shop>(), UIType::Of<Settings>()}));

    Journal().clear();
    auto left = manager().ExitTopAsync({Layer::Window});
    ASSERT_TRUE(ui.PumpUntilIdle());
    // The state is read before OnUIExit, so the history records the window as it was while still
    // open. Focus passes to Shop, the next window down, once Settings has been told to leave.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Settings.GetState", "Settings.OnUIExit(true)", "Shop.Focus"}));
    EXPECT_EQ(manager().GetHistoryPerLayer(Layer::Window).back().Type, UIType::Of<Settings>());
    EXPECT_EQ(JournalOf("Popup."), std::vector<std::string>{});
}

// ---- exit -------------------------------------------------------------------

TEST_F(UIManagerTest, ExitByInstanceClosesOnlyThatVeryWindow) {
    Start();
    // A Handle turns false when its object is destroyed, where a raw pointer would be left
    // dangling. The test relies on this to see which windows are still alive.
    Platform::Handle<UIComponent> first(ui.Open<MainMenu>());
    ASSERT_TRUE(first);
    auto closed = manager().ExitAsync(first);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(closed.GetResult());
    EXPECT_FALSE(first) << "a window without caching is destroyed when it leaves";

    Platform::Handle<UIComponent> second(ui.Open<MainMenu>());
    // Another window of the class, alive but never opened.
    Platform::GameObject* loose =
        Platform::Prefab::Instantiate(Platform::Prefab::LoadTemplate("MainMenu"), nullptr);
    Platform::Handle<UIComponent> notOpen(loose->GetComponent<UIComponent>());
    // One MainMenu has already left at this point, so the counts are compared with their present
    // values and not with zero.
    const auto historyBefore = manager().GetHistoryPerLayer(Layer::Window).size();
    const auto releasesBefore = ui.Loader().ReleaseCount("MainMenu");
    ui.ClearStates();
    Journal().clear();

    // Both requests name a MainMenu that is not open while a different MainMenu is. Matching by
    // class would close the open one; matching by instance gives two empty results and changes
    // nothing.
    auto stale = manager().ExitAsync(first);
    auto stranger = manager().ExitAsync(notOpen);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(stale.GetResult());
    EXPECT_FALSE(stranger.GetResult());
    EXPECT_TRUE(manager().IsUIOpen(UIType::Of<MainMenu>()));
    EXPECT_EQ(manager().GetInstanceFromType<MainMenu>(), second.Get());
    EXPECT_EQ(manager().GetHistoryPerLayer(Layer::Window).size(), historyBefore);
    EXPECT_EQ(ui.Loader().ReleaseCount("MainMenu"), releasesBefore);
    EXPECT_EQ(ui.States().size(), 0u) << "nothing left, so the state never changed";
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    EXPECT_TRUE(notOpen) << "a window that is not open is left alone";
}

TEST_F(UIManagerTest, ExitAllClosesEveryLayerFromTheTopDown) {
    Start();
    ui.Open<MainMenu>();
    ui.Open<Shop>();
    ui.Open<Popup>();
    auto all = manager().ExitAllAsync();
    std::vector<UIType> left;
    auto read = all.ContinueWith([&left](const Platform::Task<UIComponentList>& done) {
        for (const auto& window : done.GetResult()) left.push_back(UIType::Of(*window.Get()));
    });
    ASSERT_TRUE(ui.PumpUntilIdle());
    // Within a layer the windows leave from the top down, so Shop comes before MainMenu. The
    // layers themselves follow in the order Window, then Popup, although Popup draws above Window.
    EXPECT_EQ(left, (std::vector<UIType>{UIType::Of<Shop>(), UIType::Of<MainMenu>(), UIType::Of<Popup>()}));
    const auto& history = manager().GetHistoryPerLayer(Layer::Window);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.back().Type, UIType::Of<MainMenu>()) << "the bottom window left last";
    // The warning was logged one frame before the count read here, so the expected frame is
    // counted back by one.
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, Warning(Platform::Time::FrameCount() - 1, "List is already empty.")))
        << "the empty overlay layer";

    auto* again = ui.Open<Shop>();
    EXPECT_EQ(dynamic_cast<RecordingWindow*>(again)->drawOrder, 0)
        << "an emptied layer draws from its band's bottom";
}

TEST_F(UIManagerTest, ExitTopOfAnEmptyLayerWarnsAndCompletesEmpty) {
    Start();
    const auto frame = NextFrame();
    auto left = manager().ExitTopAsync({Layer::Overlay});
    // This enter is held back until its layer has been dealt with. The exit finds Overlay empty
    // and still passes the enter on to the queue, where it waits for the next frame because the
    // exit has used up this one.
    auto deferred = manager().EnterAsync(true, {UIType::Of<Toast>()});
    Frames(1);
    ASSERT_TRUE(left.IsCompletedSuccessfully());
    EXPECT_TRUE(left.GetResult().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, Warning(frame, "List is already empty.")));
    EXPECT_EQ(manager().InternalState(), State::Idle);
    EXPECT_EQ(manager().QueuedCommandCount(), 1u) << "the empty layer released its deferred enter";
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(manager().IsUIOpen(UIType::Of<Toast>()));
}

// ---- replace-top ------------------------------------------------------------

TEST_F(UIManagerTest, ReplaceTopRaisesItsStatesInOrder) {
    Start();
    ui.Open<MainMenu>();
    ui.Open<Shop>();
    ui.ClearStates();
    Journal().clear();
    auto replaced = manager().ReplaceTopAsync<Settings>();
    ASSERT_TRUE(ui.PumpUntilIdle());

    const std::vector<UIType> none;
    const std::vector<UIType> shop{UIType::Of<Shop>()};
    const std::vector<UIType> settings{UIType::Of<Settings>()};
    struct Expected {
        State state;
        bool hasComponents;
        std::vector<UIType> components;
    };
    // The template is loaded first, then the old window leaves, then the new one enters. The two
    // exit states carry Shop. BlurringUIs already carries Settings, the window about to enter, and
    // not the one that loses focus.
    const std::vector<Expected> expected{
        {State::LoadingTemplates, false, none},  {State::ExitingUIs, true, shop},
        {State::UnloadingTemplates, true, shop}, {State::BlurringUIs, true, settings},
        {State::EnteringUIs, true, settings},    {State::Idle, false, none},
    };
    ASSERT_EQ(ui.States().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<State>(ui.States()[i].state), expected[i].state);
        EXPECT_EQ(ui.States()[i].hasComponents, expected[i].hasComponents);
        EXPECT_EQ(ui.States()[i].components, expected[i].components);
    }
    EXPECT_EQ(TypesOn(Layer::Window), (std::vector<UIType>{UIType::Of<MainMenu>(), UIType::Of<Settings>()}));
    EXPECT_EQ(manager().GetHistoryPerLayer(Layer::Window).back().Type, UIType::Of<Shop>());
    EXPECT_EQ(UIType::Of(*replaced.GetResult().Get()), UIType::Of<Settings>());
    // MainMenu is on top for a moment between the exit of Shop and the enter of Settings. It gets
    // no Focus for that moment but does get LostFocus when Settings arrives.
    EXPECT_EQ(JournalOf("MainMenu."), std::vector<std::string>{"MainMenu.LostFocus"})
        << "a replace-top gives no Focus";
}

TEST_F(UIManagerTest, ReplaceTopWhoseLoadFailsStillRemovesTheTop) {
    Start();
    ui.Open<MainMenu>();
    ui.Open<Shop>();
    // Loading comes before the exit, but its failure does not hold the exit back: Shop still
    // leaves, the request fails, and MainMenu remains as the only window.
    ui.Loader().FailKey("Settings");
    Journal().clear();
    auto replaced = manager().ReplaceTopAsync<Settings>();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(FailureOf<Orvex::UI::TaskCanceledOrFaultedException>(replaced),
              "Error loading asset of type: UITest::Settings");
    EXPECT_EQ(TypesOn(Layer::Window), std::vector<UIType>{UIType::Of<MainMenu>()});
    EXPECT_EQ(JournalOf("MainMenu."), std::vector<std::string>{}) << "no Focus after a replace-top";
    EXPECT_EQ(manager().InternalState(), State::Idle);
}

TEST_F(UIManagerTest, ReplaceWithPreviousBringsBackTheWindowThatLeftLast) {
    Start();
    ui.Open<MainMenu>();
    ui.Open<Settings>();
    auto left = manager().ExitTopAsync({Layer::Window});
    ASSERT_TRUE(ui.PumpUntilIdle());
    ui.Open<Shop>();
    ASSERT_EQ(manager().GetHistoryPerLayer(Layer::Window).size(), 1u);

    // The history holds Settings, and Shop is on top. The call uses up the Settings entry and does
    // not record Shop, so the history goes from one entry to none.
    auto previous = manager().ReplaceWithPrevious(Layer::Window);
    ASSERT_TRUE(ui.PumpUntilIdle());
    ASSERT_TRUE(previous.GetResult());
    EXPECT_EQ(UIType::Of(*previous.GetResult().Get()), UIType::Of<Settings>());
    EXPECT_EQ(TypesOn(Layer::Window), (std::vector<UIType>{UIType::Of<MainMenu>(), UIType::Of<Settings>()}));
    EXPECT_TRUE(manager().GetHistoryPerLayer(Layer::Window).empty()) << "the window replaced is not recorded";

    // With the history empty there is nothing to bring back: Settings closes, no window replaces
    // it, and its exit is not recorded either.
    auto nothing = manager().ReplaceWithPrevious(Layer::Window);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(nothing.GetResult()) << "without history the top window only closes";
    EXPECT_EQ(TypesOn(Layer::Window), std::vector<UIType>{UIType::Of<MainMenu>()});
    EXPECT_TRUE(manager().GetHistoryPerLayer(Layer::Window).empty());

    // Leaving out the record applies to the replaced window alone. This ordinary exit of MainMenu
    // is recorded again and takes the history from 0 to 1.
    auto last = manager().ExitTopAsync({Layer::Window});
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(manager().GetHistoryPerLayer(Layer::Window).size(), 1u) << "only one window goes unrecorded";
}

// ---- deferred enters --------------------------------------------------------

TEST_F(UIManagerTest, DeferredEntersWaitForAnEmptyLayerAndGoByPriority) {
    struct Case {
        const char* name;
        int popupPriority;
        int rewardPriority;
        bool rewardFirst;
    };
    // Popup is requested first in both rows. With priorities 1 and 5 RewardPopup overtakes it;
    // with 0 and 0 the order of the requests decides.
    const Case cases[] = {
        {"larger priority first", 1, 5, true},
        {"equal priorities keep their order", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Priorities are fixed at registration and a setup serves one manager, so each row needs a
        // harness of its own.
        Harness local("CaseUIManager");
        local.Register<Popup>(Layer::Popup, UICachingMode::NoCaching, c.popupPriority);
        local.Register<RewardPopup>(Layer::Popup, UICachingMode::NoCaching, c.rewardPriority);
        local.Initialize();
        auto& m = local.Manager();
        auto popup = m.EnterAsync(true, {UIType::Of<Popup>()});
        auto reward = m.EnterAsync(true, {UIType::Of<RewardPopup>()});
        const UIType firstType = c.rewardFirst ? UIType::Of<RewardPopup>() : UIType::Of<Popup>();
        const UIType secondType = c.rewardFirst ? UIType::Of<Popup>() : UIType::Of<RewardPopup>();

        Frames(1);
        EXPECT_EQ(m.GetActiveTypesOnLayer(Layer::Popup), std::vector<UIType>{firstType})
            << "entered on the next frame";
        // Ten more frames show that the second window is held back by the occupied layer and not
        // merely by the limit of one command per frame.
        Frames(10);
        EXPECT_EQ(m.GetActiveTypesOnLayer(Layer::Popup), std::vector<UIType>{firstType}) << "the other waits";

        auto closed = m.ExitTopAsync({Layer::Popup});
        ASSERT_TRUE(local.PumpUntilIdle());
        EXPECT_EQ(m.GetActiveTypesOnLayer(Layer::Popup), std::vector<UIType>{secondType});
        auto& firstRequest = c.rewardFirst ? reward : popup;
        auto& secondRequest = c.rewardFirst ? popup : reward;
        ASSERT_EQ(firstRequest.GetResult().size(), 1u);
        ASSERT_EQ(secondRequest.GetResult().size(), 1u);
        EXPECT_EQ(UIType::Of(*secondRequest.GetResult()[0].Get()), secondType);
        // The manager's object is destroyed and a frame is run, so this row's manager is gone
        // before the next row creates one under the same name.
        Platform::Object::Destroy(m.GetGameObject());
        Frames(1);
    }
}

TEST_F(UIManagerTest, DeferredEnterOfAnOpenClassFailsWithIndexOutOfRange) {
    Start();
    ui.Open<RewardPopup>();
    // RewardPopup occupies the layer, so this request waits outside the queue while the two below
    // go straight into it. The order of these three calls is what the test depends on.
    auto deferred = manager().EnterAsync(true, {UIType::Of<Popup>()});
    auto close = manager().ExitTopAsync({Layer::Popup});
    auto direct = manager().EnterAsync<Popup>();
    // The exit releases the deferred enter behind the direct one, which opens the class first.
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(direct.GetResult());
    EXPECT_EQ(FailureOf<Orvex::UI::IndexOutOfRangeException>(deferred),
              "Index was outside the bounds of the array.");
}

// ---- set-up callbacks -------------------------------------------------------

TEST_F(UIManagerTest, SetUpCallbackRunsBeforeTheWindowIsOnItsLayer) {
    Start();
    std::vector<std::string> journalAtSetUp;
    bool onLayerAtSetUp = true;
    Popup* received = nullptr;
    // The callback receives the very instance that the request later returns, before its draw
    // order is set and before OnUIEnter. Its captures are references to locals, which is fine here
    // because the command ends before they go out of scope.
    auto entered = manager().EnterAsync<Popup>(
        [&](UIComponent* window) {
            received = dynamic_cast<Popup*>(window);
            journalAtSetUp = JournalOf("Popup.");
            onLayerAtSetUp = manager().IsUIOpen(UIType::Of<Popup>());
            return Platform::Task<void>::CompletedTask();
        },
        5, false, false);
    ASSERT_TRUE(ui.PumpUntilIdle());
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(entered.GetResult().Get(), received);
    EXPECT_EQ(journalAtSetUp, std::vector<std::string>{}) << "no draw order and no enter yet";
    EXPECT_FALSE(onLayerAtSetUp);
}

TEST_F(UIManagerTest, SetUpCallbackThatNeverCompletesFailsAfterItsTimeOut) {
    Start();
    Platform::Time::SetTimeScale(0.5f);  // the limit counts scaled game time
    // Nothing completes this source, so the time limit is the only way for the set-up step to end.
    Platform::TaskCompletionSource<void> never;
    Platform::Handle<UIComponent> loaded;
    auto entered = manager().EnterAsync<Popup>(
        [&](UIComponent* window) {
            loaded = Platform::Handle<UIComponent>(window);
            return never.GetTask();
        },
        2, false, false);
    const std::int64_t askedAt = Platform::Time::FrameCount();
    const auto expired = [&] { return entered.IsCompleted(); };
    // The bound lies far above the 201 frames expected, so a limit that fails to fire ends the
    // test here instead of looping on.
    ASSERT_TRUE(FramesUntil(expired, 1000));
    // The request is taken up, and the limit starts, in the first frame;
    // 2 s of game time at half speed are the 200 frames of 20 ms after it.
    EXPECT_EQ(Platform::Time::FrameCount() - askedAt, 1 + 200);

    const std::string message = "Error calling ClientDelegateAsync for UI component of type 'UITest::Popup'!";
    ASSERT_TRUE(entered.IsFaulted());
    try {
        (void)entered.GetResult();
        ADD_FAILURE() << "the timed-out request gave a result";
    } catch (const Orvex::UI::UIManagerException& error) {
        EXPECT_EQ(std::string(error.what()), message);
        // The outer exception names the window class and the inner one holds the cause. An
        // exception_ptr cannot be inspected directly, so it is thrown again to read its type and
        // message.
        EXPECT_EQ(
            MessageOf<Platform::TimeoutException>([&] { std::rethrow_exception(error.InnerException()); }),
            "The operation has timed out.");
    }
    // No frame has run since the request completed, so the current count is still the one written
    // into the warning.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, Warning(Platform::Time::FrameCount(), message)));
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<Popup>()));
    EXPECT_FALSE(loaded) << "the window was disposed of by its caching mode";
    EXPECT_EQ(ui.Loader().ReleaseCount("Popup"), 1);
}

TEST_F(UIManagerTest, SetUpFailuresEnterTheWindowWhenErrorsAreIgnored) {
    Start();
    // The return type has to be spelled out: the body only throws, so the lambda would otherwise
    // return void and not fit a callback that returns a task.
    auto failing = [](UIComponent*) -> Platform::Task<void> { throw std::runtime_error("bad parameters"); };
    auto strict = manager().EnterAsync<Popup>(failing, 5, false, false);
    ASSERT_TRUE(ui.PumpUntilIdle());
    try {
        (void)strict.GetResult();
        ADD_FAILURE() << "the set-up failure fails the request";
    } catch (const Orvex::UI::UIManagerException& error) {
        EXPECT_EQ(MessageOf<std::runtime_error>([&] { std::rethrow_exception(error.InnerException()); }),
                  "bad parameters");
    }
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<Popup>()));

    // Differs from the strict request in the third argument only. With false the failure reaches
    // the caller and the window stays closed; with true the request succeeds and the window opens
    // in spite of it.
    auto lenient = manager().EnterAsync<Popup>(failing, 5, true, false);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(lenient.GetResult());
    EXPECT_TRUE(manager().IsUIOpen(UIType::Of<Popup>()));
}

// ---- back button ------------------------------------------------------------

TEST_F(UIManagerTest, BackButtonIsReportedOnlyWhileIdle) {
    GetEngine().App().platform = Platform::RuntimePlatform::Android;
    // The fade stretches the enter over many frames, which leaves time to press the key in the
    // middle of a command. The default set is not registered here, because a setup accepts a class
    // once and Popup needs this extra step.
    ui.Register<Popup>(
        Layer::Popup, UICachingMode::NoCaching, 0, std::nullopt, {},
        [](Platform::GameObject& root, Popup&) { root.AddComponent<Orvex::UI::UIFadeTransition>(); });
    ui.Initialize();
    int pressed = 0;
    auto subscription = manager().BackButtonSelected.Subscribe([&](Orvex::UI::UIManagerBase&) { ++pressed; });

    Platform::Input::PressKey(Platform::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(pressed, 1);
    Frames(1);
    EXPECT_EQ(pressed, 1) << "once per press";

    auto entered = manager().EnterAsync<Popup>();
    Frames(2);
    ASSERT_EQ(manager().InternalState(), State::EnteringUIs) << "the fade takes a second";
    Platform::Input::PressKey(Platform::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(pressed, 1) << "not while a command runs";

    ASSERT_TRUE(ui.PumpUntilIdle());
    Platform::Input::PressKey(Platform::KeyCode::Escape);
    Frames(1);
    // The press made during the enter is dropped, not delivered later: the count goes from 1 to 2
    // and not to 3.
    EXPECT_EQ(pressed, 2);

    GetEngine().App().platform = Platform::RuntimePlatform::LinuxPlayer;
    Platform::Input::PressKey(Platform::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(pressed, 2) << "the back button exists on the phone only";
}

// ---- a transition that fails -------------------------------------------------

TEST_F(UIManagerTest, FailingTransitionsAreLoggedAndTheCommandStillFinishes) {
    ExpectLoggedExceptions();
    Start();
    // Replaces the template behind the Toast registered by Start. This has to happen before Toast
    // is first opened, so that the window gets the failing transition on its root.
    CorvaTest::RegisterWindowTemplate<Toast>(
        "Toast", [](Platform::GameObject& root, Toast&) { root.AddComponent<ThrowingTransition>(); });
    auto entered = manager().EnterAsync<Toast>();
    ASSERT_TRUE(ui.PumpUntilIdle()) << "the manager is not left busy";
    EXPECT_TRUE(entered.GetResult());
    EXPECT_TRUE(manager().IsUIOpen(UIType::Of<Toast>()));
    EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{"transition failed"});

    // Toast is replaced by another Toast. The class is open at the time of the request, but the
    // old window leaves before the new one enters, so it is not turned away as already open.
    auto replaced = manager().ReplaceTopAsync({UIType::Of<Toast>()});
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(replaced.IsCompletedSuccessfully()) << "the failed exit did not stop the replace-top";
    // One exception is left from the first enter and the replace-top adds two, which makes three.
    EXPECT_EQ(log.Texts(LogLevel::Exception).size(), 3u) << "the exit of the old and the enter of the new";

    auto exited = manager().ExitAsync<Toast>();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(exited.GetResult());
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<Toast>()));
    EXPECT_TRUE(ui.Open<Popup>()) << "later commands still run";
}

// ---- queries and history ------------------------------------------------------

TEST_F(UIManagerTest, QueriesOverTheOpenWindows) {
    Start();
    EXPECT_EQ(manager().GetTopMostInstance({}), nullptr);
    auto* menu = ui.Open<MainMenu>();
    auto* shop = ui.Open<Shop>();
    auto* reward = ui.Open<RewardPopup>();
    auto* toast = ui.Open<Toast>();

    EXPECT_EQ(manager().GetTopMostInstance({}), toast);
    // The argument names the layers to pass over, not those to search: without Overlay the topmost
    // window is the reward popup, and without Popup as well it is the shop.
    EXPECT_EQ(manager().GetTopMostInstance({Layer::Overlay}), reward);
    EXPECT_EQ(manager().GetTopMostInstance({Layer::Overlay, Layer::Popup}), shop);
    // Popup itself is not open; RewardPopup derives from it and is found in its place. The type
    // list in the next check is exact and reports RewardPopup, not its base.
    EXPECT_EQ(manager().GetInstanceFromType<Popup>(), reward) << "a base class finds derived windows";
    EXPECT_EQ(manager().GetActiveTypesOnLayer(Layer::Popup), std::vector<UIType>{UIType::Of<RewardPopup>()});
    // A layer named twice is counted twice: 2 for Window, 2 again, and 1 for Popup make 5.
    EXPECT_EQ(manager().GetTotalInstancesOfLayers({Layer::Window, Layer::Window, Layer::Popup}), 5);
    // RewardPopup and Toast are open too but belong to no group, so they do not count as members
    // of another group.
    EXPECT_EQ(manager().GetTypesFromOtherGroups(Group::Menus), std::vector<UIType>{UIType::Of<Shop>()});

    // The caller gets its own list, so emptying it does not touch the two windows the manager
    // holds.
    auto copy = manager().GetInstancesOnLayer(Layer::Window);
    copy.clear();
    EXPECT_EQ(manager().GetInstancesOnLayer(Layer::Window).size(), 2u);

    EXPECT_TRUE(manager().IsUIOpenOnLayer(Layer::Window, UIType::Of<MainMenu>()));
    // IsUIOpenOnLayer also asks for an active game object, whereas the lookup by type goes by
    // membership of the layer alone. A deactivated window is therefore found but not counted as
    // open.
    menu->GetGameObject()->SetActive(false);
    EXPECT_FALSE(manager().IsUIOpenOnLayer(Layer::Window, UIType::Of<MainMenu>()));
    EXPECT_EQ(manager().GetInstanceFromTypeOnLayer<MainMenu>(Layer::Window), menu) << "still on its layer";
}

TEST_F(UIManagerTest, HistoryKeepsTheLeavingWindowsAndTheirStates) {
    Start();
    // The call writes to this variable. Starting from Overlay makes the write visible: it is set
    // to Window even though there is no history entry to report.
    Layer layer = Layer::Overlay;
    EXPECT_FALSE(manager().GetTopHistoryEntryState(layer).has_value());
    EXPECT_EQ(layer, Layer::Window);
    // An empty history gives -1, while a history that has entries but none of the requested class
    // raises an exception, as checked further down for Settings.
    EXPECT_EQ(manager().HistoryIndexOf<MainMenu>(Layer::Window), -1);

    ui.Open<MainMenu>()->state = std::string("menu state");
    ui.Open<Popup>()->state = std::string("popup state");
    ui.Open<Shop>();
    auto popupLeaves = manager().ExitTopAsync({Layer::Popup});
    // Exits take the top window, so this one closes Shop, which opened last, and the next closes
    // MainMenu.
    auto menuLeaves = manager().ExitTopAsync({Layer::Window});
    auto shopLeaves = manager().ExitTopAsync({Layer::Window});
    ASSERT_TRUE(ui.PumpUntilIdle());

    EXPECT_EQ(std::any_cast<std::string>(manager().GetTopHistoryEntryStateByLayer(Layer::Popup)),
              "popup state");
    EXPECT_EQ(std::any_cast<std::string>(manager().GetTopHistoryEntryState(layer)), "menu state");
    EXPECT_EQ(layer, Layer::Window);
    // Positions count back from the newest entry: MainMenu left last and has 0, Shop left before
    // it and has 1.
    EXPECT_EQ(manager().HistoryIndexOf<MainMenu>(Layer::Window), 0);
    EXPECT_EQ(manager().HistoryIndexOf<Shop>(Layer::Window), 1);
    EXPECT_EQ(MessageOf<Platform::InvalidOperationException>(
                  [&] { (void)manager().HistoryIndexOf<Settings>(Layer::Window); }),
              "Sequence contains no matching element");
    // Numbering starts at 1 and runs across the layers: Popup took 1, Shop 2 and MainMenu 3,
    // although this layer holds only two entries.
    const auto lastIndex = manager().GetHistoryPerLayer(Layer::Window).back().Index;
    EXPECT_EQ(lastIndex, 3u);

    // Empties the lists but keeps the counter, so the next window to leave gets 4 and numbers are
    // not handed out twice.
    manager().ResetHistory();
    EXPECT_TRUE(manager().GetHistoryPerLayer(Layer::Window).empty());
    ui.Open<Settings>();
    auto settingsLeaves = manager().ExitTopAsync({Layer::Window});
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(manager().GetHistoryPerLayer(Layer::Window).back().Index, lastIndex + 1) << "numbering goes on";
}

// ---- cache maintenance ------------------------------------------------------

TEST_F(UIManagerTest, PurgingCachedInstancesSparesOpenWindows) {
    Start(UICachingMode::CacheInstance);
    Platform::Handle<UIComponent> shop(ui.Open<Shop>());
    ui.Close<Shop>();
    Platform::Handle<UIComponent> settings(ui.Open<Settings>());
    ASSERT_TRUE(shop);
    EXPECT_FALSE(shop->GetGameObject()->ActiveSelf()) << "a cached instance only deactivates";
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<Shop>()));

    // Both windows have cached instances, but Settings is open. The purge destroys the closed Shop
    // and releases its template, and leaves Settings in the cache as well as on its layer.
    manager().DestroyAllCachedUIInstances();
    // The handles are read after a full frame, which gives the requested destruction time to take
    // effect.
    Frames(1);
    EXPECT_FALSE(shop);
    EXPECT_EQ(ui.Loader().ReleaseCount("Shop"), 1);
    EXPECT_TRUE(settings) << "open windows are never touched";
    EXPECT_EQ(ui.Loader().ReleaseCount("Settings"), 0);
    EXPECT_TRUE(manager().ComponentFactory()->HasCachedInstance(UIType::Of<Settings>()));

    ui.Close<Settings>();
    manager().DestroyCachedUIInstances(Group::Shop);
    Frames(1);
    EXPECT_FALSE(settings) << "whatever the group, every cached instance that is not open goes";
}

TEST_F(UIManagerTest, PreloadCachesInstancesWithoutEnteringThem) {
    Start(UICachingMode::CacheInstance);
    // The group selects the classes: Menus covers MainMenu and Settings, so both are loaded while
    // Shop's count stays at 0.
    auto preload = manager().PreloadAndInstantiate(Group::Menus);
    ASSERT_TRUE(ui.PumpUntilDone(preload));
    EXPECT_TRUE(preload.IsCompletedSuccessfully());
    EXPECT_EQ(ui.Loader().LoadCount("MainMenu"), 1) << "found under the type's short name";
    EXPECT_EQ(ui.Loader().LoadCount("Settings"), 1);
    EXPECT_EQ(ui.Loader().LoadCount("Shop"), 0);
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<MainMenu>()));
    ui.Open<MainMenu>();
    EXPECT_EQ(ui.Instantiator().CopyCount(UIType::Of<MainMenu>()), 1) << "the preloaded instance enters";
}

TEST_F(UIManagerTest, ReleasingCachedTemplatesOfAGroup) {
    Start(UICachingMode::CacheTemplate);
    ui.Open<MainMenu>();
    ui.Open<Toast>();
    ui.Close<MainMenu>();
    EXPECT_EQ(ui.Loader().ReleaseCount("MainMenu"), 0);
    // Closing MainMenu kept its template loaded, so the release count moves from 0 to 1 only here.
    // Settings is in the same group but was not opened, so there is nothing to release and just an
    // info line is logged.
    manager().ReleaseCachedTemplates(Group::Menus);
    EXPECT_EQ(ui.Loader().ReleaseCount("MainMenu"), 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[UIComponentFactory] No cached template of type Settings to remove."));
    // Toast is still open at this point. Unlike the purge of cached instances, releasing templates
    // does not spare the classes of open windows.
    manager().ReleaseAllCachedTemplates();
    EXPECT_EQ(ui.Loader().ReleaseCount("Toast"), 1);
    EXPECT_FALSE(ui.Loader().IsLoaded(UIType::Of<Toast>()));
}
