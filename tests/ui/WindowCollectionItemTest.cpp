/*
 * Checks window entries, assets that name a window class, its layer and its caching mode, and the
 * static helpers that open a window with a set-up callback. Requests queue commands in the
 * harness's manager; tests then pump or step frames until these are carried out, and look at the
 * returned task and the open instances. The last two tests run the same kind of request as a
 * coroutine.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWindows.h"
#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"
#include "ui/WindowCollectionItem.h"

using namespace UITest;
using Window = Orvex::UI::WindowCollectionItem<Layer, Group>;

namespace UITest {

class Countdown : public RecordingWindow {
public:
    // Written by a set-up callback; 0 shows that none has touched this instance.
    int seconds = 0;
};

// Known by name before any code asks for it.
inline const Orvex::UI::UITypeRegistration<Countdown> countdownType;

}  // namespace UITest

class WindowCollectionItemTest : public CorvaTest::CoreTest {
protected:
    // Types are registered before Initialize. Toast is left out, which the last test depends on.
    WindowCollectionItemTest() {
        Journal().clear();
        ui.Register<MainMenu>(Layer::Window, UICachingMode::CacheInstance);
        ui.Register<Shop>(Layer::Window);
        ui.Register<Countdown>(Layer::Popup);
        ui.Initialize();
    }

    // Builds an entry in memory from a qualified class name. The name is not checked here, so a
    // wrong one shows up later, as an empty type.
    Window& Entry(const std::string& type, Layer layer, UICachingMode mode = UICachingMode::NoCaching) {
        auto* entry = GetEngine().CreateAsset<Window>(type);
        entry->templateType = type;
        entry->layer = layer;
        entry->cachingMode = mode;
        return *entry;
    }

    Harness ui;
};

TEST_F(WindowCollectionItemTest, EntryFindsItsClassByNameAmongKnownWindows) {
    EXPECT_EQ(static_cast<UIType>(Entry("UITest::Countdown", Layer::Popup)), UIType::Of<Countdown>());
    Window& unknown = Entry("UITest::NoSuchWindow", Layer::Popup);
    EXPECT_FALSE(unknown.Type());
    EXPECT_THROW((void)unknown.EnterAsync(), Platform::ArgumentNullException)
        << "the manager refuses no type";
}

TEST_F(WindowCollectionItemTest, ShortcutsSendTheCommandsOfTheEntry) {
    Window& menu = Entry("UITest::MainMenu", Layer::Window, UICachingMode::CacheInstance);
    Window& shop = Entry("UITest::Shop", Layer::Window);

    auto entered = menu.EnterAsync();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(entered.IsCompletedSuccessfully());
    EXPECT_TRUE(menu.IsOpen());
    auto replaced = shop.ReplaceTopAsync();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(shop.IsOpen());
    EXPECT_FALSE(menu.IsOpen()) << "a cached instance kept deactivated is not open";

    // Puts the menu back on top of the shop in the Window layer, so the exit asked for through the
    // shop's entry takes the menu.
    auto back = menu.EnterAsync();
    ASSERT_TRUE(ui.PumpUntilIdle());
    auto left = shop.ExitTopAsync();
    ASSERT_TRUE(ui.PumpUntilIdle());
    ASSERT_EQ(left.GetResult().size(), 1u);
    EXPECT_EQ(UIType::Of(*left.GetResult()[0].Get()), UIType::Of<MainMenu>())
        << "the top of the entry's layer leaves, whichever window it is";
    EXPECT_TRUE(shop.IsOpen());
    EXPECT_EQ(Window::GetOpenInstance<Shop>(), ui.Manager().GetInstanceFromType<Shop>());
}

TEST_F(WindowCollectionItemTest, SetUpCallbacksReceiveTheWindowAsItsClass) {
    auto plain = Window::EnterAsyncWithParameters<Countdown>(nullptr);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(plain.IsCompletedSuccessfully()) << "no callback: a plain enter";
    // Closes the first window so that the second request opens Countdown again and runs its
    // callback.
    auto closed = ui.Manager().ExitAsync<Countdown>();
    ASSERT_TRUE(ui.PumpUntilIdle());

    Countdown* received = nullptr;
    auto withSetUp = Window::EnterAsyncWithParameters<Countdown>([&](Countdown* window) {
        received = window;
        window->seconds = 30;
        // An already completed task means the set-up needs no further waiting.
        return Platform::Task<void>::CompletedTask();
    });
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(withSetUp.IsCompletedSuccessfully());
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(ui.Manager().GetInstanceFromType<Countdown>()->seconds, 30);
}

TEST_F(WindowCollectionItemTest, SetUpThroughAnEntryHasFiveSeconds) {
    // Its task is never completed, so the request can end just by running out of time.
    Platform::TaskCompletionSource<void> never;
    auto replaced =
        Window::ReplaceTopAsyncWithParameters<Countdown>([&](Countdown*) { return never.GetTask(); });
    const std::int64_t askedAt = Platform::Time::FrameCount();
    ASSERT_TRUE(FramesUntil([&] { return replaced.IsCompleted(); }));
    // Taken up in the first frame, then 5 s of 20 ms frames.
    EXPECT_EQ(Platform::Time::FrameCount() - askedAt, 1 + 250);
    EXPECT_THROW(replaced.GetResult(), Orvex::UI::UIManagerException);
}

namespace {
// Adds no behaviour of its own; it gives the tests a component to run a coroutine on.
class RoutineHost : public Platform::Component {};
}  // namespace

TEST_F(WindowCollectionItemTest, RoutineFormStartsOnItsFirstStepAndWaits) {
    int setUps = 0;
    Platform::Enumerator routine =
        Window::ReplaceTopAsyncWithParametersEnumerator<Countdown>([&](Countdown*) {
            ++setUps;
            return Platform::Task<void>::CompletedTask();
        });
    // Making the enumerator sends no request, so frames may pass and the queue stays empty.
    Frames(2);
    EXPECT_EQ(ui.Manager().QueuedCommandCount(), 0u) << "nothing starts before the runner's first step";

    auto* host = Platform::GameObject::Create("Runner")->AddComponent<RoutineHost>();
    // The routine is moved into the runner. Its first step runs inside StartCoroutine, which is
    // why the command is queued with no frame in between.
    Platform::Coroutine running = host->StartCoroutine(std::move(routine));
    EXPECT_EQ(ui.Manager().QueuedCommandCount(), 1u);
    EXPECT_FALSE(running.IsDone()) << "it waits for the request";
    ASSERT_TRUE(FramesUntil([&] { return running.IsDone(); }, 100));
    EXPECT_EQ(setUps, 1);
    EXPECT_TRUE(ui.Manager().IsUIOpen(UIType::Of<Countdown>()));
}

TEST_F(WindowCollectionItemTest, RoutineFormRaisesTheRequestsFailure) {
    ExpectLoggedExceptions();
    auto* host = Platform::GameObject::Create("Runner")->AddComponent<RoutineHost>();
    // Toast is not registered, so the request fails during the first step: the coroutine is done
    // at once and the exception ends up in the log.
    Platform::Coroutine running = host->StartCoroutine(Window::ReplaceTopAsyncWithParametersEnumerator<Toast>(
        [](Toast*) { return Platform::Task<void>::CompletedTask(); }));
    EXPECT_TRUE(running.IsDone());
    EXPECT_EQ(log.Texts(Platform::LogLevel::Exception),
              std::vector<std::string>{"UI Toast is not registered in UIManager MainUIManager."});
}
