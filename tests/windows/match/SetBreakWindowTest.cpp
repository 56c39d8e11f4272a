/*
 * Drives the set break window through fakes for the match and the consumables, and checks its
 * timer, its snack and drink cards and its ready button. A test changes a fake's answers, opens
 * the window or clicks a button, and reads back texts, animator states and the calls the fakes
 * recorded. Quantities, prices and permission come from the consumables fake; the remaining time,
 * the end of the break and the used items come from the match fake. Ready presses and the end of
 * the match travel over the global event dispatcher.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/hud/SpeechBubble.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "simulation/rules/GlobalEvents.h"
#include "support/CoreFixture.h"
#include "support/FakeHudServices.h"
#include "support/FakeSetBreakSeams.h"
#include "support/GameWindowHarness.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/SetBreakCard.h"
#include "windows/match/SetBreakWindow.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::Match::SpeechBubble;
using Corvalis::UI::DriverSetBreakMatch;
using Corvalis::UI::SetBreakCard;
using Corvalis::UI::SetBreakWindow;
using Platform::GameObject;
using SetReadyPressed = Events::Global::GlobalEvents::SetReadyPressed;

class SetBreakTest : public CorvaTest::CoreTest {
protected:
    SetBreakTest() {
        // Both fakes are bound before the harness is initialized, so the windows it opens can have
        // them injected.
        ui.Container().Bind<Corvalis::UI::ISetBreakConsumables>().FromInstance(&consumables);
        ui.Container().Bind<Corvalis::UI::ISetBreakMatch>().FromInstance(&match);
        Corvalis::UI::MatchWindowTemplates::Register();
        ui.RegisterEntries();
        ui.Initialize();
    }

    SetBreakWindow* Open() {
        SetBreakWindow* window = ui.Open(*Corvalis::UI::Window::SetBreak())
                                     ? ui.Manager().GetInstanceFromType<SetBreakWindow>()
                                     : nullptr;
        EXPECT_NE(window, nullptr);
        return window;
    }
    static std::string Text(const Platform::Handle<Platform::TextComponentBase>& field) {
        return field.Get() != nullptr ? field->GetText() : "<none>";
    }
    static bool Shown(const Platform::Handle<Platform::Button>& button) {
        return button->GetGameObject()->ActiveSelf();
    }
    // An animator that has not entered a state yet reads as empty text, so a check that a bubble
    // has not appeared also works before it has played anything.
    static std::string BubbleState(const Platform::Handle<SpeechBubble>& bubble) {
        auto* animator = bubble->GetGameObject()->GetComponent<Platform::Animator>();
        return animator->CurrentState() != nullptr ? *animator->CurrentState() : "";
    }
    // Lets the card's routine run its remaining steps, then the manager settle.
    void Settle() {
        Frames(10);
        ASSERT_TRUE(ui.PumpUntilIdle());
    }
    static bool LoadingOpen() { return Corvalis::UI::Window::LoadingWindow()->IsOpen(); }

    CorvaTest::FakeLocalization localization{{}};
    CorvaTest::FakeSetBreakConsumables consumables{CORVA_CONTENT_DIR};
    CorvaTest::FakeSetBreakMatch match;
    // Declared last so that it is destroyed first, before the consumables and the match it holds
    // by pointer.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
};

TEST(SetBreakTimer, RemainingWholeSecondsNeverNegative) {
    // Elapsed time is passed as an integer with 16384 units to the second, so 2.7 s becomes 44236
    // after truncation.
    constexpr std::int64_t One = 16384;
    const struct {
        double elapsed;
        std::int32_t expected;
    } cases[] = {{2.7, 12}, {3.0, 12}, {3.01, 11}, {14.99, 0}, {16.0, 0}, {-0.5, 15}};
    // Fractions of the remaining time are dropped: 15 - 2.7 = 12.3 gives 12, exactly 3.0 still
    // gives 12, and 3.01 already gives 11. An elapsed time of 16 s gives 0 instead of -1, and -0.5
    // s stays at the full 15.
    for (const auto& c : cases) {
        const auto raw = static_cast<std::int64_t>(c.elapsed * One);
        EXPECT_EQ(DriverSetBreakMatch::RemainingSeconds(15, raw), c.expected) << "elapsed " << c.elapsed;
    }
}

TEST_F(SetBreakTest, TimerWritesOnlyWhenTheWholeSecondChanges) {
    match.remaining = 0;
    SetBreakWindow* window = Open();
    // 0 at the first frame equals the initial value: nothing written.
    EXPECT_EQ(window->timer->WriteCount(), 0);
    match.remaining = 12;
    Frames(3);
    EXPECT_EQ(Text(window->timer), "12");
    // Three frames with the same value make one write, so the text is not set again on every
    // frame.
    EXPECT_EQ(window->timer->WriteCount(), 1);
    match.remaining = 11;
    Frames(1);
    EXPECT_EQ(Text(window->timer), "11");
    // The break ends: outro, and the timer stops with the component.
    match.phaseChanged.Raise(true, false);
    EXPECT_EQ(*window->animator->CurrentState(), Corvalis::UI::MatchWindowTemplates::SetBreakOutroState);
    // The fake now offers 3 while the label has to stay at "11". The same 3 is what the reopened
    // window shows further down.
    match.remaining = 3;
    Frames(2);
    EXPECT_EQ(Text(window->timer), "11");
    // Entered again (a later break), the timer runs again.
    ASSERT_TRUE(ui.Settle(Corvalis::UI::Window::SetBreak()->ExitTopAsync()));
    window = Open();
    Frames(1);
    EXPECT_EQ(Text(window->timer), "3");
}

TEST_F(SetBreakTest, CardsShowCountsPricesAndTheBuyBubble) {
    SetBreakWindow* window = Open();
    SetBreakCard& snack = *window->SnackCard;
    SetBreakCard& drink = *window->DrinkCard;
    // Snack: none held, buy shown, no quantity text.
    // The bundled snack's effect and price.
    const auto& bundled = consumables.items.at("CommonEnergySnack");
    ASSERT_EQ(bundled.Cost.size(), 1u);
    // If the effect amount and the price were equal, swapping the two texts on the card would go
    // unnoticed.
    ASSERT_NE(bundled.EffectAmount, bundled.Cost[0].Value) << "the two texts must tell the values apart";
    EXPECT_EQ(Text(snack.effectAmountText), std::to_string(bundled.EffectAmount));
    EXPECT_EQ(Text(snack.purchaseCostValueText), std::to_string(bundled.Cost[0].Value));
    EXPECT_EQ(Text(snack.quantityText), "");
    EXPECT_FALSE(Shown(snack.useButton));
    EXPECT_TRUE(Shown(snack.buyButton));
    // Drink: two held.
    EXPECT_EQ(Text(drink.quantityText), "x2");
    EXPECT_TRUE(Shown(drink.useButton));
    EXPECT_FALSE(Shown(drink.buyButton));
    // The snack's buy bubble appears 0.65 s after the refresh, for 3 s; the drink's never.
    EXPECT_NE(BubbleState(snack.speechBubbleBuy), SpeechBubble::AppearState);
    // With frames of 0.02 s this is 0.70 s, just past the 0.65 s delay. The 152 frames below bring
    // the total to 3.74 s, past the 3.65 s at which the bubble goes away.
    Frames(35);
    EXPECT_EQ(BubbleState(snack.speechBubbleBuy), SpeechBubble::AppearState);
    EXPECT_NE(BubbleState(drink.speechBubbleBuy), SpeechBubble::AppearState);
    Frames(152);
    EXPECT_EQ(BubbleState(snack.speechBubbleBuy), SpeechBubble::DisappearState);
}

TEST_F(SetBreakTest, ConsumableUsedRefreshesOnlyTheLocalPlayersCardOfThatProduct) {
    SetBreakWindow* window = Open();
    Frames(1);
    SetBreakCard& drink = *window->DrinkCard;
    // The quantity changes in the fake alone, so the card keeps "x2" until an event makes it read
    // the quantity again. The first event names the other player and the second the other product,
    // and neither may refresh the drink.
    consumables.items["RareStaminaDrink"].Quantity = 0;
    match.consumableUsed.Raise(1, "RareStaminaDrink");
    match.consumableUsed.Raise(0, "CommonEnergySnack");
    EXPECT_TRUE(Shown(drink.useButton));
    EXPECT_EQ(Text(drink.quantityText), "x2");
    match.consumableUsed.Raise(0, "RareStaminaDrink");
    EXPECT_FALSE(Shown(drink.useButton));
    EXPECT_TRUE(Shown(drink.buyButton));
}

TEST_F(SetBreakTest, ReadyEventsRunEachSidesActionAndTheButtonPublishesForPlayerZero) {
    SetBreakWindow* window = Open();
    std::vector<std::string> seen;
    auto a = window->OnPlayerReady.Subscribe([&] { seen.push_back("player"); });
    auto b = window->OnOpponentReady.Subscribe([&] { seen.push_back("opponent"); });
    // Player 1 is the opponent, while 2 and -1 belong to neither side and must run no action. The
    // click publishes for player 0, so the expected order is opponent first, then player.
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{1});
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{2});
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{-1});
    ASSERT_TRUE(ui.Click(window->readyButton.Get()));
    EXPECT_EQ(seen, (std::vector<std::string>{"opponent", "player"}));
    // The button stays clickable.
    EXPECT_TRUE(window->readyButton->Interactable());
    // The back key does nothing; the match ending closes the window.
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(ui.Manager().GetInstanceFromType<SetBreakWindow>() != nullptr);
    // The end of the match closes the window, in contrast to the back key, which is handled
    // without any effect on it.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::Ended(true));
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(ui.Manager().GetInstanceFromType<SetBreakWindow>(), nullptr);
}

TEST_F(SetBreakTest, UseShowsTheLoadingWindowAndActivatesOnSuccess) {
    SetBreakWindow* window = Open();
    SetBreakCard& drink = *window->DrinkCard;
    // With no answer set, the use stays pending until the test completes pendingUse. That leaves
    // time to see the loading window open and the button disabled.
    consumables.useAnswer.reset();
    ASSERT_TRUE(ui.Click(drink.useButton.Get()));
    EXPECT_TRUE(LoadingOpen());
    EXPECT_FALSE(drink.useButton->Interactable());
    EXPECT_EQ(consumables.uses, (std::vector<std::string>{"RareStaminaDrink"}));
    consumables.pendingUse.TrySetResult(true);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(LoadingOpen());
    EXPECT_TRUE(drink.useButton->Interactable());
    EXPECT_EQ(drink.cardAnimator->CurrentStateHash(),
              Platform::Animator::StringToHash(SetBreakCard::AnimatorActiveState));
}

TEST_F(SetBreakTest, ConsumableThatCannotApplyShowsTheFullBubbleAndSpendsNothing) {
    // Set before the window opens. The drink has two held and goes through its use button, the
    // snack has none and goes through its buy button, so both paths are checked.
    consumables.items["RareStaminaDrink"].CanApply = false;
    consumables.items["CommonEnergySnack"].CanApply = false;
    SetBreakWindow* window = Open();
    ASSERT_TRUE(ui.Click(window->DrinkCard->useButton.Get()));
    EXPECT_EQ(BubbleState(window->DrinkCard->speechBubbleFull), SpeechBubble::AppearState);
    ASSERT_TRUE(ui.Click(window->SnackCard->buyButton.Get()));
    EXPECT_EQ(BubbleState(window->SnackCard->speechBubbleFull), SpeechBubble::AppearState);
    EXPECT_TRUE(consumables.uses.empty());
    EXPECT_TRUE(consumables.purchases.empty());
    EXPECT_TRUE(window->SnackCard->buyButton->Interactable());
}

TEST_F(SetBreakTest, BuyThatCannotBePaidOpensTheNotEnoughCurrencyPopup) {
    consumables.items["CommonEnergySnack"].MissingCurrency = "coin";
    SetBreakWindow* window = Open();
    SetBreakCard& snack = *window->SnackCard;
    ASSERT_TRUE(ui.Click(snack.buyButton.Get()));
    auto* popup = ui.Manager().GetInstanceFromType<Corvalis::UI::GenericPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Corvalis::UI::Window::GenericPopup()->IsOpen());
    // The text expected is the localization key itself, so the check does not depend on any
    // translated wording.
    EXPECT_EQ(Text(popup->body), "not_enough_coins_title");
    // Nothing bought, no loading window, and the button works again once the popup is up.
    EXPECT_TRUE(consumables.purchases.empty());
    EXPECT_FALSE(LoadingOpen());
    EXPECT_TRUE(snack.buyButton->Interactable());
}

TEST_F(SetBreakTest, BuyThenUseAndAFailedPurchaseHideTheLoadingWindow) {
    SetBreakWindow* window = Open();
    SetBreakCard& snack = *window->SnackCard;
    ASSERT_TRUE(ui.Click(snack.buyButton.Get()));
    // One click buys the snack and then uses it, which takes several steps, so the routine needs
    // frames before the results are read.
    Settle();
    EXPECT_EQ(consumables.purchases, (std::vector<std::string>{"CommonEnergySnack"}));
    EXPECT_EQ(consumables.uses, (std::vector<std::string>{"CommonEnergySnack"}));
    EXPECT_FALSE(LoadingOpen());
    EXPECT_TRUE(snack.buyButton->Interactable());
    EXPECT_EQ(snack.cardAnimator->CurrentStateHash(),
              Platform::Animator::StringToHash(SetBreakCard::AnimatorActiveState));

    // Puts the card back to idle. Otherwise the active state left by the successful purchase would
    // hide whether the failed one activated the card again.
    snack.cardAnimator->Play(Corvalis::UI::MatchWindowTemplates::CardIdleState);
    consumables.buyAnswer = false;
    ASSERT_TRUE(ui.Click(snack.buyButton.Get()));
    Settle();
    // Still only the use from the first purchase: a failed purchase must not go on to use the
    // item.
    EXPECT_EQ(consumables.uses.size(), 1u);
    EXPECT_FALSE(LoadingOpen());
    EXPECT_TRUE(snack.buyButton->Interactable());
    EXPECT_NE(snack.cardAnimator->CurrentStateHash(),
              Platform::Animator::StringToHash(SetBreakCard::AnimatorActiveState));
}

TEST_F(SetBreakTest, WindowReplacedDuringAPurchaseStillHidesTheLoadingWindow) {
    SetBreakWindow* window = Open();
    // The purchase stays pending, so the window can be left in the middle of it.
    consumables.buyAnswer.reset();
    ASSERT_TRUE(ui.Click(window->SnackCard->buyButton.Get()));
    ASSERT_TRUE(LoadingOpen());
    ASSERT_TRUE(ui.Settle(Corvalis::UI::Window::SetBreak()->ExitTopAsync()));
    ASSERT_TRUE(ui.PumpUntilIdle());
    // The loading window has to close when the window is left, not when the purchase completes,
    // since pendingBuy is answered only below.
    EXPECT_FALSE(LoadingOpen());
    consumables.pendingBuy.TrySetResult(true);
    ASSERT_TRUE(ui.PumpUntilIdle());
    // The late success finds the window gone, so the use that normally follows a purchase is not
    // made.
    EXPECT_TRUE(consumables.uses.empty());
}

}  // namespace
