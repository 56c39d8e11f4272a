/*
 * Plays a pack opening from the menu's slot row, through a scripted server answer, to the opening
 * window. Both tests script the wallet and the server handler first, then list the slots, open the
 * menu, click, and pump frames until a polled condition holds. Once the window is open, TakeWindow
 * has to run before Tap, Display or ShownProducts, since these read the pointers it fills.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "CardPackScreensFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/text/TextComponents.h"

namespace CardPackScreensTest {
namespace {

using EndToEnd = OpeningWindow;

TEST_F(EndToEnd, AReadySlotOpensThroughTheOpeningWindowAndIsRemovedOnceItClosed) {
    // These balances agree with the wallet bytes scripted below: coin goes from 100 to 150, a
    // delta of 50, which is the Amount the first card must show.
    walletAnswer = {Change("coin", 100, 150), Change("character_ace", 0, 1)};
    rewards.ScriptGacha([](const gacha::client_request& request) -> std::optional<gacha::server_response> {
        if (!request.has_slot_chest_open_request_data()) return std::nullopt;
        gacha::server_response response;
        *response.mutable_slot_chest_open_response_data()->mutable_open_response() =
            OpenAnswer(request.slot_chest_open_request_data().index(), gacha::chest_open_response::success,
                       ::CardPacksTest::WalletUpdateBytes(
                           {{"coin", "amount", 50, 150}, {"character_ace", "amount", 1, 1}}));
        return response;
    });
    ListSlots({Unlocked(1, BasicPack), Locked(2, BasicPack), Free(3)});
    GachaSlotView* slot = View(OpenMenu(), 0);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(Frames([&] { return slot->InstantiatedPack() != nullptr; }));
    EXPECT_EQ(Triggered(slot->Animator(), GachaSlotView::OpenAnimationTrigger), 1);

    // Game time never goes below zero, so if the event never comes, -1 makes the later comparison
    // with openedAt fail.
    float finishedAt = -1;
    auto packFinished =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Gacha::PackOpenFinished>(
            [&](const Orvex::Corvalis::Events::Gacha::PackOpenFinished&) {
                finishedAt = Platform::Time::GameTime();
            });

    slot->Button()->Click();
    EXPECT_TRUE(slot->IsOpening());
    // Latched inside the polled condition, because the loading window is closed again by the time
    // the wait ends and a single check afterwards would miss it.
    bool loadingShown = false;
    ASSERT_TRUE(Frames([&] {
        loadingShown = loadingShown || Window::LoadingWindow()->IsOpen();
        return Window::GachaOpenPack()->IsOpen();
    }));
    EXPECT_TRUE(loadingShown);
    EXPECT_FALSE(Window::LoadingWindow()->IsOpen());
    const float openedAt = Platform::Time::GameTime();
    ASSERT_TRUE(TakeWindow());
    EXPECT_EQ(ShownProducts(), (std::vector<std::string>{"coin", "character_ace"}));
    EXPECT_EQ(Display(0)->RewardCardData().Amount, 50);
    ASSERT_NE(controller->PackAnimator(), nullptr);

    // The slot's update that freed it is held while the window shows.
    EXPECT_TRUE(Orvex::Gacha::GachaService::GachaSlotsController()->GetGachaSlotInfo(1).IsFree());
    // The service already has slot 1 as free while the view still holds the open slot, so the two
    // are checked separately.
    EXPECT_TRUE(slot->GachaSlotInfo().IsOpen());

    // Nothing changes on the slot while the window shows, however long.
    Tap();
    bool removedWhileOpen = false;
    ASSERT_TRUE(Frames([&] {
        removedWhileOpen =
            removedWhileOpen || Triggered(slot->Animator(), GachaSlotView::RemoveAnimationTrigger) > 0;
        return InState(animator, GachaOpenAnimationController::CollectButtonState);
    }));
    EXPECT_FALSE(removedWhileOpen);
    // Shows that the setup delay had time to run out, so the missing remove trigger above is due
    // to the open window and not to a short wait.
    EXPECT_GE(Platform::Time::GameTime() - openedAt, GachaSlotView::DelayedSetupSeconds);
    ASSERT_TRUE(ui.Click(controller->collectRewardButton.Get()));
    ASSERT_TRUE(Frames([&] {
        // The IsOpen test leaves out the frame in which the window closes, where the remove
        // animation may already start.
        removedWhileOpen =
            removedWhileOpen || (Window::GachaOpenPack()->IsOpen() &&
                                 Triggered(slot->Animator(), GachaSlotView::RemoveAnimationTrigger) > 0);
        return !Window::GachaOpenPack()->IsOpen();
    }));
    EXPECT_FALSE(removedWhileOpen);
    EXPECT_GE(finishedAt, openedAt);
    ASSERT_TRUE(
        Frames([&] { return Triggered(slot->Animator(), GachaSlotView::RemoveAnimationTrigger) == 1; }));
    EXPECT_GE(Platform::Time::GameTime(), finishedAt);
    EXPECT_FALSE(slot->Animator()->GetBool(GachaSlotView::OpenAnimationBool));
    EXPECT_TRUE(slot->GachaSlotInfo().IsFree());
    EXPECT_FALSE(slot->IsOpening());
    // The remove state's end releases the model.
    ASSERT_TRUE(Frames([&] { return slot->InstantiatedPack() == nullptr; }));
}

TEST_F(EndToEnd, ABreakLockRecordsThePriceTheRequestWentWith) {
    // The server holds the answer until the test lets it go, so that the
    // unlock's time passes between the request and the answer.
    std::mutex mutex;
    // Both flags are read and written only under the mutex: the handler sets asked, the test sets
    // release.
    std::condition_variable changed;
    bool asked = false;
    bool release = false;
    // The gem change of -6 is the price on the popup's button, and the 40 coins are the pack's
    // content.
    walletAnswer = {Change("gem", 100, 94), Change("coin", 0, 40)};
    rewards.ScriptGacha([&](const gacha::client_request& request) -> std::optional<gacha::server_response> {
        if (!request.has_slot_chest_break_lock_request_data()) return std::nullopt;
        std::unique_lock lock(mutex);
        asked = true;
        changed.notify_all();
        // Waiting gives up the mutex, so the test can poll asked meanwhile. The limit lets the
        // handler return even if an assertion ends the test before release is set.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
        gacha::server_response response;
        *response.mutable_slot_chest_break_lock_response_data()->mutable_open_response() = OpenAnswer(
            1, gacha::chest_open_response::success,
            ::CardPacksTest::WalletUpdateBytes({{"gem", "amount", -6, 94}, {"coin", "amount", 40, 40}}));
        return response;
    });
    player.level = 1;  // the gem layout
    // 570 s left: 6 gems; 390 s: 4.
    ListSlots({RewardsTest::Unlocking(1, BasicPack, ServerIn(570)), Free(2), Free(3)});
    GachaSlotView* slot = View(OpenMenu(), 0);
    ASSERT_NE(slot, nullptr);
    slot->Button()->Click();
    ASSERT_TRUE(ui.PumpUntilIdle());
    GachaVictoryPackPopup* popup = Open<GachaVictoryPackPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->openButton->GemsText()->GetText(), "6");
    ASSERT_TRUE(ui.Click(popup->openButton->Button()));
    // Polls instead of waiting on the condition variable, so that frames keep running while the
    // request goes out.
    ASSERT_TRUE(Frames([&] {
        std::lock_guard lock(mutex);
        return asked;
    }));
    // Moved only after the request has arrived: 570 - 180 leaves 390 s, where the price would be 4
    // gems. Taking that price would give -6 + 4 = -2.
    AdvanceWallClock(std::chrono::seconds(180));
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    ASSERT_TRUE(Frames([] { return Window::GachaOpenPack()->IsOpen(); }));
    ASSERT_TRUE(TakeWindow());
    // The 6 gems paid are the price, so no gem card shows (a price taken
    // after the answer would show a gem card of -2).
    EXPECT_EQ(ShownProducts(), std::vector<std::string>{"coin"});
    EXPECT_EQ(Open<GachaVictoryPackPopup>(), nullptr);
}

}  // namespace
}  // namespace CardPackScreensTest
