// The rewards window opened through the window registry's entry (the game's
// window services) on the game's window manager, with the headless card
// animation in its template: the set-up runs on the new window, taps
// reveal the cards one by one and the tap after the last closes the window,
// whose exit runs the set-up's callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TablesFixture.h"
#include "app/headless/HeadlessRewards.h"
#include "app/headless/HeadlessWindows.h"
#include "match/results/RewardsWindow.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "support/FakeRewardsSeams.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GameWindowServices.h"
#include "windowscore/Window.h"

namespace MatchResultsTest {
namespace {

using Corvalis::Match::RewardsWindow;
using Corvalis::UI::GameUIManager;
using Orvex::Gacha::RewardCardData;

// Each test opens windows through entry and reads the outcome from manager. Opening is
// asynchronous, so the tests pump frames until a task ends or Settle returns before they look.
class RewardsWindowEntry : public TablesTest::TablesTest {
protected:
    // The manager is built from the container, which is declared above it and so is already
    // constructed. The card template goes in before a test opens a window, because the set-up
    // makes its displays from it.
    RewardsWindowEntry() : manager(Corvalis::Headless::CreateGameUIManager(container)) {
        Corvalis::Headless::InstallRewardCardDisplayTemplate();
    }
    // An idle state alone is not enough: a command may still wait in the queue. Both conditions
    // must hold in the same frame, within 100 frames.
    void Settle() {
        ASSERT_TRUE(FramesUntil(
            [&] {
                return manager.InternalState() == GameUIManager::State::Idle &&
                       manager.QueuedCommandCount() == 0;
            },
            100));
    }
    static std::vector<RewardCardData> Cards(const std::vector<std::string>& products) {
        std::vector<RewardCardData> cards;
        for (const std::string& product : products) {
            cards.emplace_back();
            cards.back().ProductName = product;
        }
        return cards;
    }

    Platform::DiContainer container;
    GameUIManager& manager;
    Corvalis::UI::GameWindowServices entry;
    // The rewards window entry's layer.
    const Corvalis::UI::GameUILayers layer = Corvalis::UI::Window::RewardsWindow()->layer;
};

TEST_F(RewardsWindowEntry, SetUpBeforeEntryRevealOnTapsAndCloseAfterTheLast) {
    std::vector<std::string> log;
    // The callback gets the new window and returns its set-up task. It captures by reference, so
    // log has to outlive both the opening and the later exit.
    Platform::Task<void> opened = entry.ReplaceTopAsyncWithParameters([&](RewardsWindow* window) {
        log.push_back("set up");
        return window->SetupAsync(Cards({"coin", "character_ace"}), [&] { log.push_back("finished"); });
    });
    ASSERT_TRUE(FramesUntil([&] { return opened.IsCompleted(); }, 100));
    opened.GetResult();
    // The end callback has been handed over by now but not run, so only the set-up is logged.
    EXPECT_EQ(log, std::vector<std::string>{"set up"});

    auto* window = manager.GetInstanceFromType<RewardsWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(manager.GetActiveTypesOnLayer(layer),
              std::vector<Orvex::UI::UIType>{Orvex::UI::UIType::Of<RewardsWindow>()});
    ASSERT_EQ(window->CardDisplays().size(), 2u);
    auto shown = [&] {
        int count = 0;
        for (const auto& display : window->CardDisplays()) count += display->ActiveSelf() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(), 0) << "the displays wait hidden for their reveal";

    Platform::Button* button = window->button.Get();
    button->Click();
    EXPECT_EQ(shown(), 1);
    button->Click();
    EXPECT_EQ(shown(), 2);
    // Settling first gives a close wrongly queued by the second tap time to run; without it the
    // window would be found even then.
    Settle();
    EXPECT_NE(manager.GetInstanceFromType<RewardsWindow>(), nullptr);

    button->Click();
    Settle();
    EXPECT_EQ(manager.GetInstanceFromType<RewardsWindow>(), nullptr);
    EXPECT_TRUE(manager.GetActiveTypesOnLayer(layer).empty());
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(log, (std::vector<std::string>{"set up", "finished"}));
}

// A later rewards window replaces the one on top; the first one's exit runs its callback.
TEST_F(RewardsWindowEntry, ALaterWindowReplacesTheEarlierOne) {
    std::vector<std::string> log;
    for (const char* name : {"first", "second"}) {
        Platform::Task<void> opened =
            entry.ReplaceTopAsyncWithParameters([&log, name](RewardsWindow* window) {
                // name is captured by value: the first window's callback runs during the second
                // pass, when the first pass's loop variable is gone.
                return window->SetupAsync(Cards({name}),
                                          [&log, name] { log.push_back(std::string(name) + " exited"); });
            });
        ASSERT_TRUE(FramesUntil([&] { return opened.IsCompleted(); }, 100));
        opened.GetResult();
    }
    // The second window is still open, so its own callback has not run.
    EXPECT_EQ(log, std::vector<std::string>{"first exited"});
    auto* window = manager.GetInstanceFromType<RewardsWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->CardDisplays().size(), 1u);
    EXPECT_EQ(window->CardDisplays()[0]->GetComponent<Orvex::Gacha::RewardCardDisplay>()->Shown().ProductName,
              "second");
    EXPECT_EQ(manager.GetActiveTypesOnLayer(layer).size(), 1u);
}

}  // namespace
}  // namespace MatchResultsTest
