/*
 * Tests how engine callbacks reach application code by two routes. ApplicationEvents turns frames,
 * focus, pause and quit into subscribable events, while ComponentUpdateEvents calls registered
 * listeners once per registration in a frame. That loop takes plain pointers, so the tests
 * unsubscribe their stack listeners before they go out of scope.
 */
#include <gtest/gtest.h>

#include "core/runtime/ApplicationEvents.h"
#include "support/CoreFixture.h"

using namespace Orvex::Core;

namespace {

// Counts a call before running the body, so a listener that removes itself is still counted.
class Listener final : public IOnUpdate {
public:
    explicit Listener(std::function<void()> body = {}) : body_(std::move(body)) {}
    void OnUpdate() override {
        ++calls;
        if (body_) body_();
    }
    int calls = 0;

private:
    std::function<void()> body_;
};

class Events : public CorvaTest::CoreTest {};

}  // namespace

TEST_F(Events, EngineCallbacksBecomeEvents) {
    auto* events = ApplicationEvents::Instance();
    int updates = 0;
    std::vector<std::string> seen;
    auto u = events->SubscribeUpdated([&] { ++updates; });
    auto f = events->SubscribeFocused([&](bool focus) { seen.push_back(focus ? "focus" : "blur"); });
    auto p = events->SubscribePaused([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    // Starts as true, so the false expected below can only come from the quit callback.
    bool quittingDuringEvent = true;
    auto q = events->SubscribeQuitting([&] {
        seen.push_back("quit");
        quittingDuringEvent = ApplicationEvents::IsQuitting();
    });
    Frames(3);
    EXPECT_EQ(updates, 3);
    GetEngine().SetApplicationFocus(false);
    GetEngine().SetApplicationPause(true);
    EXPECT_FALSE(ApplicationEvents::IsQuitting());
    GetEngine().Quit();
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "quit"}));
    EXPECT_FALSE(quittingDuringEvent) << "the engine's quitting notification comes after the quit callbacks";
    EXPECT_TRUE(ApplicationEvents::IsQuitting());
}

TEST_F(Events, UpdateLoopCallsEachRegistration) {
    auto* loop = ComponentUpdateEvents::Instance();
    Listener twice;
    loop->SubscribeToUpdateLoop(&twice);
    loop->SubscribeToUpdateLoop(&twice);
    Frames(1);
    // Registering twice gives two calls per frame. One unsubscribe takes away one registration, so
    // the next frame adds a single call: 2 + 1 = 3.
    EXPECT_EQ(twice.calls, 2);
    loop->UnsubscribeToUpdateLoop(&twice);
    Frames(1);
    EXPECT_EQ(twice.calls, 3);
    loop->UnsubscribeToUpdateLoop(&twice);
    EXPECT_THROW(loop->SubscribeToUpdateLoop(nullptr), Platform::ArgumentNullException);
}

TEST_F(Events, RemovalDuringLoopSkipsTheNextListenerThatFrame) {
    auto* loop = ComponentUpdateEvents::Instance();
    Listener second;
    Listener first([&] { loop->UnsubscribeToUpdateLoop(&first); });
    Listener third;
    loop->SubscribeToUpdateLoop(&first);
    loop->SubscribeToUpdateLoop(&second);
    loop->SubscribeToUpdateLoop(&third);
    // With first, second and third at positions 0, 1 and 2, removing first during its call moves
    // second to 0. The loop goes on at 1, which is now third. Second gets its turn in the next
    // frame.
    Frames(1);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0) << "the listener after the removed one moves down and is passed over";
    EXPECT_EQ(third.calls, 1);
    Frames(1);
    EXPECT_EQ(second.calls, 1);
    loop->UnsubscribeToUpdateLoop(&second);
    loop->UnsubscribeToUpdateLoop(&third);
}
