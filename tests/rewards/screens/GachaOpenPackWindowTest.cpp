#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CardPackScreensFixture.h"
#include "core/events/EventDispatcher.h"
#include "platform/text/TextComponents.h"

namespace CardPackScreensTest {
namespace {

using Controller = GachaOpenAnimationController;

std::string TextOf(const Platform::Handle<Platform::TextComponentBase>& text) {
    return text ? text->GetText() : "";
}

TEST_F(OpeningWindow, AGoldPackOpensWithTheGoldAnimationAndAnyOtherWithTheNormalOne) {
    struct Row {
        const char* pack;
        int open;
        int openGold;
    };
    for (const Row& row : {Row{BasicPack, 1, 0}, Row{GoldPack, 0, 1}}) {
        SCOPED_TRACE(row.pack);
        ASSERT_NE(ShowWindow(row.pack, {Card("coin", 50, "Common", "Coins")}), nullptr);
        Platform::Animator* model = controller->PackAnimator();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(Triggered(model, Controller::TriggerIdle), 1);
        Tap();
        EXPECT_EQ(Triggered(animator, Controller::TriggerOpen), row.open);
        EXPECT_EQ(Triggered(animator, Controller::TriggerOpenGold), row.openGold);
        EXPECT_EQ(Triggered(model, Controller::TriggerOpen), 1);
        // Taps between the opening tap and the first reveal do nothing.
        Tap();
        EXPECT_EQ(Triggered(animator, Controller::TriggerSkip), 0);
        ASSERT_TRUE(ui.Settle(Window::GachaOpenPack()->ExitTopAsync()));
    }
}

TEST_F(OpeningWindow, RevealsEachCardThenLinesThemUpWithTheExtraCardLast) {
    localization.texts["rarity_rare"] = "Rare";
    extraCardCondition.canShow = true;
    ASSERT_NE(ShowWindow(BasicPack, {Card("coin", 50, "Common", "Coins"),
                                     Card("character_ace", 1, "Rare", "Character", true, 250)}),
              nullptr);
    EXPECT_EQ(extraCardCondition.asked, std::vector<int>{2});
    ASSERT_EQ(ShownProducts(), (std::vector<std::string>{"coin", "character_ace", "character_01"}));
    RewardCardSpriteDisplay* extra = Display(2);
    ASSERT_TRUE(extra->IsExtraCard());
    EXPECT_EQ(TextOf(controller->numberActiveText), "2");  // the reward cards, before any reveal

    std::vector<std::string> counters;
    std::vector<std::string> categories;
    std::vector<bool> counterShown;
    std::vector<std::int64_t> revealFrames;
    std::int64_t idleOfDuplicate = -1;
    std::int64_t lineupAt = -1;
    std::int64_t duplicateAt = -1;
    std::int64_t extraIntroAt = -1;
    int currencyUpdates = 0;
    auto currency = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
        "currency_updater", [&](const std::string&, const Orvex::Core::ObjectArray&) { ++currencyUpdates; });
    const auto watch = [&] {
        const std::int64_t now = Platform::Time::FrameCount();
        if (InState(animator, "Gacha_CardReveal") &&
            revealFrames.size() < static_cast<std::size_t>(controller->CurrentCardDisplayedIndex()) + 1) {
            revealFrames.push_back(now);
            counters.push_back(TextOf(controller->numberSwapText) + ">" +
                               TextOf(controller->numberActiveText));
            categories.push_back(TextOf(controller->itemCategoryText));
            counterShown.push_back(Shown(controller->itemNumberHolder.Get()));
        }
        if (InState(animator, "Gacha_CardIdle") && controller->CurrentCardDisplayedIndex() == 1 &&
            idleOfDuplicate < 0) {
            idleOfDuplicate = now;
        }
        if (InState(animator, "Gacha_RewardsLineup") && lineupAt < 0) lineupAt = now;
        if (duplicateAt < 0 && Triggered(CardAnimator(Display(1)), "Duplicate") == 1) duplicateAt = now;
        if (extraIntroAt < 0 && Triggered(CardAnimator(extra), "Play_FreeCard") == 1) extraIntroAt = now;
        return InState(animator, Controller::CollectButtonState);
    };
    Tap();
    ASSERT_TRUE(Frames(watch));
    ASSERT_GE(idleOfDuplicate, 0);
    ASSERT_GE(lineupAt, 0);

    // The extra card is never revealed on its own.
    EXPECT_EQ(revealFrames.size(), 2u);
    EXPECT_EQ(counters, (std::vector<std::string>{"2>2", "2>1"}));
    EXPECT_EQ(counterShown, (std::vector<bool>{true, true}));
    EXPECT_EQ(categories, (std::vector<std::string>{"Coins", "Rare Character"}));
    EXPECT_TRUE(Shown(controller->rareBackground.Get()));
    EXPECT_FALSE(Shown(controller->commonBackground.Get()));
    // The duplicate waits 0.8 s on the idle state before the line-up: 40
    // frames of 20 ms (a wait ends in the first frame within 1e-6 s of its
    // end), its trigger taking the line-up at once.
    EXPECT_EQ(lineupAt - idleOfDuplicate, 40);
    // In the line-up: every card but the extra card plays its intro; the
    // duplicate turns into its refund; the extra card comes 0.5 s later.
    EXPECT_EQ(Triggered(CardAnimator(Display(0)), "Play"), 1);
    EXPECT_EQ(Triggered(CardAnimator(Display(1)), "Play"), 1);
    EXPECT_EQ(Triggered(CardAnimator(extra), "Play"), 0);
    ASSERT_GE(duplicateAt, 0) << "the duplicate turned";
    ASSERT_GE(extraIntroAt, 0) << "the extra card played its intro";
    EXPECT_EQ(extraIntroAt - duplicateAt, 25);
    // The line-up's event at its time 0 fires in the state's first clock
    // step, the frame after its entry; then two intros 0.3 s apart.
    EXPECT_EQ(duplicateAt - lineupAt, 1 + 30);
    // The duplicate shows its refund: 250 coins.
    EXPECT_EQ(TextOf(Display(1)->amountText), "+250");
    EXPECT_EQ(TextOf(Display(1)->packNameText), "coin_plural");
    EXPECT_FALSE(Shown(controller->itemNumberHolder.Get()));
    EXPECT_TRUE(animator->GetBool(Controller::CanExit));
    EXPECT_TRUE(Frames([&] { return currencyUpdates >= 2; }));  // the coin card's and the refund's flights
}

TEST_F(OpeningWindow, TheBackButtonCollectsOnlyWhileTheCollectButtonShows) {
    int finishedEvents = 0;
    auto packFinished =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Gacha::PackOpenFinished>(
            [&](const Orvex::Corvalis::Events::Gacha::PackOpenFinished&) {
                ++finishedEvents;
                EXPECT_EQ(finished, 0) << "the event comes before the finish action";
            });
    ASSERT_NE(ShowWindow(BasicPack, {Card("coin", 50, "Common", "Coins")}), nullptr);
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(Window::GachaOpenPack()->IsOpen());
    Tap();
    ASSERT_TRUE(UntilState("Gacha_RewardsLineup"));
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(Window::GachaOpenPack()->IsOpen());
    EXPECT_EQ(Triggered(animator, Controller::TriggerExit), 0);
    ASSERT_TRUE(UntilState(Controller::CollectButtonState));
    ASSERT_TRUE(ui.PressBack());
    EXPECT_FALSE(controller->collectRewardButton->Interactable());
    ASSERT_TRUE(Frames([] { return !Window::GachaOpenPack()->IsOpen(); }));
    EXPECT_EQ(finishedEvents, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(OpeningWindow, QueuedPacksReopenInTheSameWindowAndAFailedOneEndsIt) {
    walletAnswer = {Change("gem", 0, 5)};
    int productOpens = 0;
    rewards.ScriptGacha(
        [&productOpens](const gacha::client_request& request) -> std::optional<gacha::server_response> {
            if (!request.has_product_chest_open_request_data()) return std::nullopt;
            const bool first = productOpens++ == 0;
            return ::CardPacksTest::ProductOpen(
                ::CardPacksTest::WalletUpdateBytes({{"gem", "amount", 5, 5}}), {},
                first ? gacha::chest_open_response::success : gacha::chest_open_response::error);
        });
    ASSERT_NE(ShowWindow(BasicPack, {Card("coin", 50, "Common", "Coins")}, {GoldPack, BasicPack}), nullptr);
    GachaOpenPackWindow* first = window;
    Tap();
    ASSERT_TRUE(UntilState(Controller::LineupIdleState));
    // Packs are pending: the line-up waits for a tap instead of the collect button.
    Frames([] { return false; }, 100);
    EXPECT_TRUE(InState(animator, Controller::LineupIdleState));
    Tap();
    ASSERT_TRUE(UntilState("Gacha_PackWaiting"));
    EXPECT_EQ(Open<GachaOpenPackWindow>(), first);
    EXPECT_EQ(ShownProducts(), std::vector<std::string>{"gem"});
    EXPECT_EQ(Triggered(animator, Corvalis::UI::GachaPrepareForReopenBehaviour::TriggerStartReopen), 1);
    EXPECT_FALSE(animator->GetBool(Controller::CanExit));
    // The gold pack's model replaced the first one.
    EXPECT_EQ(window->packHolder->Children().size(), 1u);

    Tap();
    ASSERT_TRUE(UntilState(Controller::LineupIdleState));
    Tap();  // the last queued pack's answer fails: the window exits
    ASSERT_TRUE(Frames([] { return !Window::GachaOpenPack()->IsOpen(); }));
    EXPECT_EQ(productOpens, 2);
    EXPECT_EQ(finished, 1);
}

TEST_F(OpeningWindow, TheCardIdleRoutineEndsWhenTheWindowIsGone) {
    const std::size_t before = GetEngine().RunningCoroutineCount();
    ASSERT_NE(ShowWindow(BasicPack, {Card("character_ace", 1, "Rare", "Character", true, 250),
                                     Card("coin", 50, "Common", "Coins")}),
              nullptr);
    Tap();
    ASSERT_TRUE(UntilState("Gacha_CardIdle"));
    // The duplicate's 0.8 s wait runs on the shared runner; the window goes
    // meanwhile, long before the wait is over.
    ASSERT_GT(GetEngine().RunningCoroutineCount(), before) << "the card idle routine is running";
    Platform::Object::Destroy(window->GetGameObject());
    Frames([] { return false; }, 2);
    EXPECT_EQ(GetEngine().RunningCoroutineCount(), before) << "a routine of the window outlived it";
}

}  // namespace
}  // namespace CardPackScreensTest
