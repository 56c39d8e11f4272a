/*
 * Covers the extra card that follows the reward cards in the opening window: when it is offered,
 * how a reward event fills it, and what happens when there is none to fill or it cannot be made.
 * The condition fake has to be set before ShowWindow, which completes the window's setup, where
 * the condition is asked. Tapping the card only shows the ad; the reward arrives separately
 * through the global dispatcher, so the tests publish it themselves.
 */
#include <google/protobuf/any.pb.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CardPackScreensFixture.h"
#include "core/events/EventRecords.h"
#include "platform/ui/Image.h"
#include "rewards/screens/GachaExtraCardController.h"

namespace CardPackScreensTest {
namespace {

namespace VideoAds = Orvex::Corvalis::Events::VideoAds;

// ContextData takes one byte vector per message. Wrapping the refund in an Any stores its type
// name beside the payload, so a reader can tell what the bytes hold.
std::vector<std::uint8_t> AnyRefund(const ext::Refund& refund) {
    google::protobuf::Any any;
    any.PackFrom(refund);
    const std::string bytes = any.SerializeAsString();
    return {bytes.begin(), bytes.end()};
}

TEST_F(OpeningWindow, TheExtraCardIsOfferedOnlyWhenItsConditionHolds) {
    struct Row {
        const char* name;
        bool canShow;
        std::size_t rewardCards;
    };
    const Row rows[] = {
        {"condition refused", false, 2},
        {"condition met", true, 2},
        {"condition met for a single card", true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        extraCardCondition.canShow = row.canShow;
        // The fake keeps its calls from row to row; without this the second row would compare {2,
        // 2} with {2}.
        extraCardCondition.asked.clear();
        std::vector<RewardCardData> cards(row.rewardCards, Card("coin", 50, "Common", "Coins"));
        ASSERT_NE(ShowWindow(BasicPack, cards), nullptr);
        EXPECT_EQ(extraCardCondition.asked, std::vector<int>{static_cast<int>(row.rewardCards)});
        // With the condition met, two reward cards give three displays; refused, they stay at two
        // and LastCard is an ordinary reward card.
        ASSERT_EQ(controller->CardDisplays().size(), row.rewardCards + (row.canShow ? 1 : 0));
        RewardCardSpriteDisplay* last = controller->LastCard();
        EXPECT_EQ(last->IsExtraCard(), row.canShow);
        if (row.canShow) {
            EXPECT_EQ(last->RewardCardData().ProductName, "character_01");
            EXPECT_EQ(last->RewardCardData().Amount, 1);
            EXPECT_FLOAT_EQ(last->iconImage->GetColor().a, 0.0f);
            // Shown looks at an object's own active flag only, so the button can count as shown
            // while the card's object is inactive.
            EXPECT_FALSE(last->GetGameObject()->ActiveSelf());
            ASSERT_TRUE(Shown(last->CardButton()->GetGameObject()));
            EXPECT_EQ(last->CardButton()->ListenerCount(), 1u);
            EXPECT_EQ(controller->ExtraCardController()->CardDisplay(), last);
        }
        ASSERT_TRUE(ui.Settle(Window::GachaOpenPack()->ExitTopAsync()));
    }
}

TEST_F(OpeningWindow, AWonProductFillsTheExtraCardAsADuplicateWithTheFirstRefundsCoins) {
    extraCardCondition.canShow = true;
    ASSERT_NE(ShowWindow(BasicPack, {Card("coin", 50, "Common", "Coins")}), nullptr);
    RewardCardSpriteDisplay* extra = controller->LastCard();
    ASSERT_TRUE(extra->IsExtraCard());
    // Stands in for the line-up, which otherwise brings the card in, so the test needs no reveal
    // before the tap.
    extra->GetGameObject()->SetActive(true);
    extra->PlayExtraCardIntro();
    ASSERT_TRUE(ui.Click(extra->CardButton()));
    ASSERT_EQ(ads.extraCard.shown.size(), 1u);
    EXPECT_EQ(ads.extraCard.shown[0].at("token_data"), "reward-token");
    EXPECT_EQ(extra->RewardCardData().ProductName, "character_01");  // the tap alone changes nothing

    // A reward without a card (a token only) changes nothing either.
    VideoAds::OnExtraCardRewarded tokenOnly;
    tokenOnly.QbxChanges = {Change("event_token", 0, 1)};
    Orvex::Core::GlobalEventDispatcher::Publish(tokenOnly);
    EXPECT_EQ(extra->RewardCardData().ProductName, "character_01");
    EXPECT_FLOAT_EQ(extra->iconImage->GetColor().a, 0.0f);

    VideoAds::OnExtraCardRewarded won;
    won.QbxChanges = {Change("character_ace", 0, 1)};
    // Two refunds for the same product with different amounts: 250 proves the first is taken,
    // where the last would give 999 and a sum 1249.
    won.ContextData = {AnyRefund(::CardPacksTest::Refund("character_ace", 1, "coin", 250)),
                       AnyRefund(::CardPacksTest::Refund("character_ace", 1, "coin", 999))};
    Orvex::Core::GlobalEventDispatcher::Publish(won);
    EXPECT_EQ(extra->RewardCardData().ProductName, "character_ace");
    EXPECT_TRUE(extra->RewardCardData().IsDuplicate);
    EXPECT_EQ(extra->RewardCardData().CoinsRefund, 250);
    EXPECT_FLOAT_EQ(extra->iconImage->GetColor().a, 1.0f);
    EXPECT_EQ(Triggered(CardAnimator(extra), "Duplicate"), 1);
}

TEST_F(OpeningWindow, ARewardWithNoExtraCardToFillIsIgnored) {
    extraCardCondition.canShow = false;
    ASSERT_NE(ShowWindow(BasicPack, {Card("coin", 50, "Common", "Coins")}), nullptr);
    VideoAds::OnExtraCardRewarded won;
    won.QbxChanges = {Change("character_ace", 0, 1)};
    Orvex::Core::GlobalEventDispatcher::Publish(won);
    EXPECT_EQ(ShownProducts(), std::vector<std::string>{"coin"});
    // Here the last display is the coin card, so filling the last card without checking that it is
    // the extra one would turn it into character_ace.
    EXPECT_EQ(controller->LastCard()->RewardCardData().ProductName, "coin");
}

// The bundled products without the placeholder "character_01".
class WithoutPlaceholder : public OpeningWindow {
protected:
    // The choice goes through the constructor because the base drops the product's rows there,
    // ahead of SetUp and its Connect.
    WithoutPlaceholder() : OpeningWindow(false) {}
};

TEST_F(WithoutPlaceholder, AnExtraCardThatCannotBeMadeLeavesTheOpeningAsItIs) {
    // The condition holds, so only the missing product can keep the extra card out.
    extraCardCondition.canShow = true;
    ExpectLoggedExceptions();
    ASSERT_NE(ShowWindow(BasicPack, {Card("coin", 50, "Common", "Coins")}), nullptr);
    EXPECT_EQ(ShownProducts(), std::vector<std::string>{"coin"});
    Tap();
    // Reaching the collect button shows that the opening still plays to its end with the coin card
    // alone.
    EXPECT_TRUE(UntilState(GachaOpenAnimationController::CollectButtonState));
}

}  // namespace
}  // namespace CardPackScreensTest
