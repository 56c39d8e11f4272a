/*
 * Drives the controller that reveals earned reward cards one by one, lines them up and lets a tap
 * leave, and checks what it does to its nodes, texts and animator triggers. The first fixture
 * builds a bare animator whose states carry the controller's hooks, so a test plays states by hand
 * and steps 20 ms frames for the routines they start. Initialize has to come before the first
 * reveal, since it hands over the cards. Two later tests run the same controller inside the window
 * template: one lets the animator graph move by itself, the other adds the window manager, where
 * leaving must close the window.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/CollectionCatalogues.h"
#include "characters/Equipment.h"
#include "commerce/ads/RewardCardEarnedAnimationController.h"
#include "commerce/ads/RewardsWindowTemplate.h"
#include "match/results/FlyingReward.h"
#include "match/results/RewardsWindow.h"
#include "platform/animation/Animator.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/LayoutGroup.h"
#include "rewards/rewardcards/RewardCardDisplay.h"
#include "rewards/rewardcards/RewardCardTags.h"
#include "support/CoreFixture.h"
#include "support/GameWindowHarness.h"
#include "tables/GameContent.h"
#include "windowscore/GameWindowServices.h"
#include "windowscore/ProductLocalizationUtils.h"
#include "windowscore/Window.h"

namespace AdsGameTest {
namespace {

using Controller = Corvalis::Ads::RewardCardEarnedAnimationController;
using Corvalis::Characters::RewardCardRarity;
using Orvex::Corvalis::RewardCard::RewardCardAnimator;
using Orvex::Corvalis::RewardCard::RewardCardSpriteDisplay;
using Orvex::Gacha::RewardCardData;

// The fixture adds its states under these names and the tests play them by the same names, so a
// changed text has to reach both sides.
constexpr const char* RevealState = "RevealCard";
constexpr const char* IdleState = "IdleCard";
constexpr const char* ExitState = "Exit";

// Looks the trigger up by the hash of its name. The count adds up over a test, so expectations are
// totals: two taps that both ask to exit give 2.
int Count(const Platform::Animator& animator, const char* trigger) {
    return animator.TriggerCount(Platform::Animator::StringToHash(trigger));
}

// Builds the data for one card. The refund is stored whether or not the card is a duplicate, which
// lets a test show that the duplicate flag decides what happens and not the amount.
RewardCardData Card(std::string product, RewardCardRarity* rarity, bool duplicate = false,
                    std::int64_t refund = 0) {
    RewardCardData card;
    card.ProductName = std::move(product);
    // Reads the name back from the card because the parameter has just been moved from. "coin"
    // gives "Coins" and every other name gives "Racket", the words the category text test expects.
    card.LocalizedProductType = card.ProductName == "coin" ? "Coins" : "Racket";
    card.RewardCardRarity = rarity;
    card.IsDuplicate = duplicate;
    card.CoinsRefund = refund;
    return card;
}

// The rewards window's animated part as its template lays it out: the
// controller on the animator's node, whose states carry the three hooks;
// one card display per card with the card's own animator under it.
class RewardCardAnimation : public CorvaTest::CoreTest {
protected:
    // The asset types are registered and the rarities reset before the content is loaded, so the
    // rarities the tests ask for come from this load and not from an earlier test.
    RewardCardAnimation() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        Corvalis::Characters::RegisterCharacterDataAssetTypes();
        Corvalis::Characters::RewardCardRarities::ResetForTests();
        Corvalis::Configuration::GameContent::AddDataAssets(CORVA_CONTENT_DIR);
        // The controller plays alone here, without a window manager: no
        // window registry either (it is built only once the window types are
        // known, which another test may have made them), so the exit hook
        // has no entry to close. RewardsWindowOnScreen loads it again.
        Platform::Assets::DataAssetRegistry::Remove(Corvalis::UI::Window::CollectionIdentifier);
        root = Platform::GameObject::Create("RewardsAnimation");
        animator = root->AddComponent<Platform::Animator>();
        animator->AddState("Opening");
        // The hooks belong to the states, not to the controller: playing a state by hand is enough
        // to make the controller act, with no clip or transition needed.
        animator->AddState(RevealState,
                           {std::make_shared<Corvalis::Ads::RewardCardRevealAnimationBehaviour>()});
        animator->AddState(IdleState, {std::make_shared<Corvalis::Ads::RewardCardIdleAnimationBehaviour>()});
        animator->AddState("Lineup");
        animator->AddState(ExitState,
                           {std::make_shared<Corvalis::Ads::RewardCardExitOpenAnimationBehaviour>()});
        controller = root->AddComponent<Controller>();
        // Shown finds these nodes by the names given here, and the countdown test compares the
        // background names with its own list, so the two must stay in step.
        controller->commonBackground = Child("Common");
        controller->rareBackground = Child("Rare");
        controller->epicBackground = Child("Epic");
        controller->legendaryBackground = Child("Legendary");
        controller->itemCategoryText = Child("Category")->AddComponent<Platform::UiText>();
        controller->itemNumberHolder = Child("NumberHolder");
        controller->numberSwapText = Child("SwapNumber")->AddComponent<Platform::UiText>();
        controller->numberActiveText = Child("ActiveNumber")->AddComponent<Platform::UiText>();
        controller->cardLineupLayoutGroup = Child("Lineup")->AddComponent<Platform::GridLayoutGroup>();
        controller->refundCoinsAmount = Child("RefundAmount")->AddComponent<Platform::UiText>();
        // The refund has an animator of its own, so its trigger is counted apart from those of the
        // main animator.
        refundAnimator = Child("Refund")->AddComponent<Platform::Animator>();
        controller->refundCoinsAnimator = refundAnimator;
        flyingCoins = Child("FlyingCoins")->AddComponent<Corvalis::Match::FlyingRewardBehaviour>();
        controller->flyingCoinsRefund = flyingCoins;
    }

    void TearDown() override {
        Corvalis::Characters::RewardCardRarities::ResetForTests();
        CoreTest::TearDown();
    }

    Platform::GameObject* Child(const std::string& name) {
        auto* node = Platform::GameObject::Create(name);
        node->SetParent(root);
        return node;
    }

    // Makes one node per card, shows the card's data on it and passes both lists to the controller
    // in the same order, so index i means the same card in each. A second call in one test appends
    // to cardNodes and cardAnimators instead of replacing them; index 0 then still means the first
    // card of the first call.
    void Initialize(std::vector<RewardCardData> cards) {
        std::vector<Platform::Handle<Platform::GameObject>> displays;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            auto* card = Child("Card" + std::to_string(i));
            auto* view = card->AddComponent<RewardCardSpriteDisplay>();
            auto* animated = Platform::GameObject::Create("Animated");
            animated->SetParent(card);
            auto* cardAnimator = animated->AddComponent<RewardCardAnimator>();
            cardAnimator->animator = animated->AddComponent<Platform::Animator>();
            view->rewardCardAnimator = cardAnimator;
            // Must come before the cards are moved into the controller below, as the vector's
            // contents are gone from here after that.
            view->Display(cards[i]);
            displays.emplace_back(card);
            cardNodes.push_back(card);
            cardAnimators.push_back(cardAnimator->Animator());
        }
        controller->Initialize(std::move(displays), std::move(cards));
    }

    // The animation's part: the reveal state, then the idle state, whose
    // routine then runs for `idleSeconds`.
    void RevealAndIdle(double idleSeconds = 0.1) {
        animator->Play(RevealState);
        animator->Play(IdleState);
        // Adding 0.5 before the cast rounds to the nearest whole frame instead of cutting down:
        // 0.1 / 0.02 + 0.5 is about 5.5, which gives 5 frames.
        Frames(static_cast<int>(idleSeconds / 0.02 + 0.5));
    }

    // Looks at the direct children of the root and reads the node's own flag, not that of its
    // parents. The first child with the name wins, and a name that is not found reads as hidden.
    [[nodiscard]] bool Shown(const char* name) const {
        for (Platform::GameObject* child : root->Children())
            if (child->Name() == name) return child->ActiveSelf();
        return false;
    }
    [[nodiscard]] std::string ActiveNumber() const { return controller->numberActiveText->GetText(); }

    Platform::GameObject* root = nullptr;
    Platform::Animator* animator = nullptr;
    Platform::Animator* refundAnimator = nullptr;
    Corvalis::Match::FlyingRewardBehaviour* flyingCoins = nullptr;
    Controller* controller = nullptr;
    std::vector<Platform::GameObject*> cardNodes;
    std::vector<Platform::Animator*> cardAnimators;
};

// Both number texts start at the number of cards, 2 here, before any reveal has counted down. The
// open trigger is set by Initialize itself, without a frame having run.
TEST_F(RewardCardAnimation, InitializeHidesTheCardsShowsTheirCountAndOpens) {
    Initialize({Card("coin", RewardCardRarity::Common()), Card("racket_01", RewardCardRarity::Epic())});

    for (Platform::GameObject* card : cardNodes) EXPECT_FALSE(card->ActiveSelf());
    EXPECT_EQ(controller->numberSwapText->GetText(), "2");
    EXPECT_EQ(ActiveNumber(), "2");
    EXPECT_EQ(Count(*animator, Controller::TriggerOpen), 1);
    EXPECT_FALSE(controller->AnimatorCanExit());
}

// Plays reveal and idle once per card. The number shown is what is still to come after the current
// card, so three cards read 2, 1, 0, and at 0 the holder is hidden.
TEST_F(RewardCardAnimation, ThreeCardsCountDownHideTheHolderOnTheLastAndLineUp) {
    Initialize({Card("coin", RewardCardRarity::Common()), Card("racket_01", RewardCardRarity::Rare()),
                Card("racket_02", RewardCardRarity::Legendary())});
    const std::vector<std::string> expectedNumbers = {"2", "1", "0"};
    const std::vector<bool> holderShown = {true, true, false};
    const std::vector<const char*> background = {"Common", "Rare", "Legendary"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        animator->Play(RevealState);
        EXPECT_EQ(ActiveNumber(), expectedNumbers[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Shown("NumberHolder"), holderShown[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(cardNodes[static_cast<std::size_t>(i)]->ActiveSelf());
        // The previous card must be gone when the next one appears; the first card has no
        // predecessor to check.
        if (i > 0) EXPECT_FALSE(cardNodes[static_cast<std::size_t>(i - 1)]->ActiveSelf());
        for (const char* name : {"Common", "Rare", "Epic", "Legendary"})
            EXPECT_EQ(Shown(name), std::string(name) == background[static_cast<std::size_t>(i)]) << name;
        // The idle routine chooses the next step. A card without a duplicate needs no long wait,
        // so two frames are enough for it to set its trigger.
        animator->Play(IdleState);
        Frames(2);
    }
    // After cards one and two the routine asks for another reveal, after card three for the
    // line-up: n cards give n - 1 reveals and one line-up.
    EXPECT_EQ(Count(*animator, Controller::TriggerCardReveal), 2);
    EXPECT_EQ(Count(*animator, Controller::TriggerLineup), 1);

    // The line-up clip's event: every card shown, the intros 0.3 s apart, then "CanExit".
    root->SendMessage("ShowAllCards");
    for (Platform::GameObject* card : cardNodes) EXPECT_TRUE(card->ActiveSelf());
    EXPECT_FALSE(Shown("NumberHolder"));
    // The first intro starts within the message itself, before any frame; the second one has to
    // wait.
    EXPECT_EQ(Count(*cardAnimators[0], "Play"), 1);
    EXPECT_EQ(Count(*cardAnimators[1], "Play"), 0);
    Frames(15);  // 0.3 s
    EXPECT_EQ(Count(*cardAnimators[1], "Play"), 1);
    EXPECT_FALSE(controller->AnimatorCanExit());
    // The third intro is due at 0.6 s and the exit is allowed one more interval later, at 0.9 s or
    // 45 frames. With the 15 frames already run this makes 46, one to spare.
    Frames(31);
    EXPECT_EQ(Count(*cardAnimators[2], "Play"), 1);
    EXPECT_TRUE(controller->AnimatorCanExit());
}

// With a single card there is nothing left to reveal or to line up, so the idle step itself allows
// the exit. A new card gets there at once, while a duplicate first waits 0.8 s, or 40 frames.
TEST_F(RewardCardAnimation, OneCardNeverRevealsAgainNorLinesUpAndMayExitAfterItsIdleStep) {
    struct Row {
        const char* name;
        bool duplicate;
        int framesBeforeExit;  // of 20 ms
    };
    const Row rows[] = {{"a new card", false, 1}, {"a duplicate", true, 41}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Initialize({Card("racket_01", RewardCardRarity::Common(), row.duplicate, 50)});
        animator->Play(RevealState);
        EXPECT_FALSE(Shown("NumberHolder"));
        animator->Play(IdleState);
        if (row.duplicate) {
            Frames(38);  // 0.76 s
            EXPECT_FALSE(controller->AnimatorCanExit());
        }
        // The duplicate has already run 38 frames, so it runs 41 - 38 + 1 = 4 more, 42 in all; the
        // new card runs 1 + 1 = 2.
        Frames(row.framesBeforeExit - (row.duplicate ? 38 : 0) + 1);
        EXPECT_TRUE(controller->AnimatorCanExit());
        EXPECT_EQ(Count(*animator, Controller::TriggerCardReveal), 0);
        EXPECT_EQ(Count(*animator, Controller::TriggerLineup), 0);
        // Both rows share one animator, so the flag is put back before the next row checks that
        // the exit is still closed.
        animator->SetBool(Controller::CanExit, false);
    }
}

// The boundary lies between five and six cards: five get a bottom padding of 200, six get 0.
TEST_F(RewardCardAnimation, FiveCardsLineUpWithABottomPaddingAndSixWithout) {
    struct Row {
        int cards;
        float padding;
    };
    for (const Row row : {Row{5, 200}, Row{6, 0}}) {
        SCOPED_TRACE(row.cards);
        // A value that neither row expects. Without it the 0 of the six-card row could be a
        // leftover instead of a value that was written.
        controller->cardLineupLayoutGroup->padding.bottom = -1;
        Initialize(std::vector<RewardCardData>(static_cast<std::size_t>(row.cards),
                                               Card("racket_01", RewardCardRarity::Rare())));
        // Sent straight after Initialize, since the padding depends on the number of cards and not
        // on how many have been revealed.
        root->SendMessage("ShowAllCards");
        EXPECT_EQ(controller->cardLineupLayoutGroup->padding.bottom, row.padding);
    }
}

// The effect of a tap depends on the moment: nothing before the first reveal, a skip during it, an
// exit once CanExit is set.
TEST_F(RewardCardAnimation, ATapDoesNothingBeforeTheRevealSkipsDuringItAndExitsOnceAllowed) {
    Initialize({Card("coin", RewardCardRarity::Common()), Card("racket_01", RewardCardRarity::Epic())});
    controller->ScreenTap();
    EXPECT_EQ(Count(*animator, Controller::TriggerSkip), 0);
    EXPECT_EQ(Count(*animator, Controller::TriggerExit), 0);

    animator->Play(RevealState);
    controller->ScreenTap();
    EXPECT_EQ(Count(*animator, Controller::TriggerSkip), 1);

    // Set by hand in place of the routine that would get there. Exit now takes the place of skip:
    // two taps raise the exit count to 2 and leave the skip count at 1.
    animator->SetBool(Controller::CanExit, true);
    controller->ScreenTap();
    controller->ScreenTap();
    EXPECT_EQ(Count(*animator, Controller::TriggerExit), 2);
    EXPECT_EQ(Count(*animator, Controller::TriggerSkip), 1);
}

TEST_F(RewardCardAnimation, ACoinCardShowsItsTypeAloneAndAnEquipmentCardItsRarityFirst) {
    Initialize({Card("coin", RewardCardRarity::Common()), Card("racket_01", RewardCardRarity::Epic())});
    // Takes the coin card through its idle step, so that the reveal played next belongs to the
    // second card.
    RevealAndIdle();
    EXPECT_EQ(controller->itemCategoryText->GetText(), "Coins");
    animator->Play(RevealState);
    // The expected rarity goes through the same localization call as the game's text, so the check
    // does not depend on the wording of a language.
    EXPECT_EQ(controller->itemCategoryText->GetText(),
              Corvalis::UI::ProductLocalizationUtils::GetLocalizedRarity("Epic") + " Racket");
}

// The same message is sent during both reveals. For the first card, which is no duplicate, it
// leaves the refund animator alone; for the second it writes the amount, 75, and sets the trigger
// once.
TEST_F(RewardCardAnimation, OnlyADuplicateShowsItsRefundAndItsFlyingCoins) {
    Initialize(
        {Card("racket_01", RewardCardRarity::Rare()), Card("racket_02", RewardCardRarity::Rare(), true, 75)});
    animator->Play(RevealState);
    root->SendMessage("OnShowCoinsRefund");
    EXPECT_EQ(Count(*refundAnimator, Controller::RefundCoinsAnimatorTrigger), 0);
    EXPECT_EQ(controller->refundCoinsAmount->GetText(), "");

    animator->Play(IdleState);
    Frames(2);
    animator->Play(RevealState);
    root->SendMessage("OnShowCoinsRefund");
    EXPECT_EQ(controller->refundCoinsAmount->GetText(), "75");
    EXPECT_EQ(Count(*refundAnimator, Controller::RefundCoinsAnimatorTrigger), 1);
}

// A duplicate comes first because its wait keeps the routine alive long enough to destroy the
// controller in the middle of it.
TEST_F(RewardCardAnimation, TheIdleRoutineEndsWhenTheControllerIsGone) {
    // Taken before Initialize as the baseline, so routines that were already running do not
    // disturb the comparison at the end.
    const std::size_t before = GetEngine().RunningCoroutineCount();
    Initialize(
        {Card("racket_01", RewardCardRarity::Rare(), true, 10), Card("coin", RewardCardRarity::Common())});
    animator->Play(RevealState);
    animator->Play(IdleState);
    ASSERT_GT(GetEngine().RunningCoroutineCount(), before) << "the idle routine is running";
    Platform::Object::Destroy(root);
    Frames(2);  // the duplicate's wait has 0.76 s to go
    EXPECT_EQ(GetEngine().RunningCoroutineCount(), before) << "a routine of the controller outlived it";
}

// Here no state is played by hand: the template's own graph moves on the triggers the controller
// sets, and the test watches the order and the total time. The fixture's own root stays idle and
// serves only for its setup.
TEST_F(RewardCardAnimation, TheWindowTemplatePlaysTheWholeSequenceAndLeavesOnATapOnceAllowed) {
    using Template = Corvalis::Ads::RewardsWindowTemplate;
    auto* windowRoot = Platform::GameObject::Create("RewardsWindow");
    Template::Build(*windowRoot);
    auto* window = windowRoot->GetComponent<Corvalis::Match::RewardsWindow>();
    auto* animated = static_cast<Controller*>(window->animationController.Get());
    ASSERT_NE(animated, nullptr);
    Platform::Animator* graph = animated->GetComponent<Platform::Animator>();
    std::vector<Platform::Handle<Platform::GameObject>> displays;
    std::vector<RewardCardData> cards = {Card("coin", RewardCardRarity::Common()),
                                         Card("racket_01", RewardCardRarity::Epic(), true, 40),
                                         Card("racket_02", RewardCardRarity::Rare())};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto* card = Platform::GameObject::Create("Card" + std::to_string(i));
        card->SetParent(window->cardsHolder.Get());
        card->AddComponent<RewardCardSpriteDisplay>()->Display(cards[i]);
        displays.emplace_back(card);
    }
    // Read right before Initialize, which opens the sequence, so the difference below covers the
    // whole run.
    const std::int64_t start = Platform::Time::FrameCount();
    // Passed without a move, because the displays are read again after the sequence.
    animated->Initialize(displays, cards);
    window->OnScreenTap();  // before the first reveal: nothing
    EXPECT_EQ(Count(*graph, Controller::TriggerSkip), 0);

    // The 500 frames, 10 s, are only a ceiling. The run is expected to end after 25 + 75 + 40 + 1
    // + 45 = 186.
    ASSERT_TRUE(GetEngine().RunFramesUntil([&] { return animated->AnimatorCanExit(); }, 500, 0.02));
    EXPECT_EQ(*graph->CurrentState(), Template::LineupIdleState);
    EXPECT_EQ(Count(*graph, Controller::TriggerCardReveal), 2);
    EXPECT_EQ(Count(*graph, Controller::TriggerLineup), 1);
    EXPECT_EQ(animated->refundCoinsAmount->GetText(), "40");
    for (const auto& display : displays) EXPECT_TRUE(display->ActiveSelf());
    // Open 0.5 s, three reveals of 0.5 s, the duplicate's 0.8 s, three intros
    // 0.3 s apart: 185 frames of 20 ms (a state's clock sums 0.02f, 25 of
    // them 0.50000006, past its 0.5 s; a wait ends within 1e-6 s of its end),
    // and the frame after the line-up's entry, in whose clock step its
    // event at time 0 starts the intros.
    EXPECT_EQ(Platform::Time::FrameCount() - start, 25 + 3 * 25 + 40 + 1 + 3 * 15);

    // The tap changes the state within the call, so the exit state can be checked before a frame
    // has run. The 26 frames after it, 0.52 s, carry the graph on to its closed state.
    window->OnScreenTap();
    EXPECT_EQ(*graph->CurrentState(), Template::ExitState);
    Frames(26);
    EXPECT_EQ(*graph->CurrentState(), Template::ClosedState);
}

// The game's window manager with the registry's rewards window on its
// animated template.
class RewardsWindowOnScreen : public RewardCardAnimation {
protected:
    // The base constructor has already removed the window registry. The animated template is
    // registered first, then the harness registers its entries and starts the manager, so the
    // opened window has the controller.
    RewardsWindowOnScreen() {
        Corvalis::Ads::RewardsWindowTemplate::Register();
        ui.RegisterEntries();
        ui.Initialize();
    }

    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
};

TEST_F(RewardsWindowOnScreen, LeavingTheExitStateClosesTheRewardsWindow) {
    using Corvalis::Match::RewardsWindow;
    Corvalis::UI::GameWindowServices windows;
    Controller* shown = nullptr;
    // The callback receives the window while it is being opened and fills it with one card. It
    // keeps the controller in a local of the test, which is valid because Settle waits for the
    // opening to finish before the local is used.
    auto open = windows.ReplaceTopAsyncWithParameters([&](RewardsWindow* window) {
        shown = static_cast<Controller*>(window->animationController.Get());
        auto* card = Platform::GameObject::Create("Card");
        card->SetParent(window->cardsHolder.Get());
        card->AddComponent<RewardCardSpriteDisplay>();
        shown->Initialize({Platform::Handle<Platform::GameObject>(card)},
                          {Card("coin", RewardCardRarity::Common())});
        return Platform::Task<void>::CompletedTask();
    });
    ASSERT_TRUE(ui.Settle(open));
    RewardsWindow* window = ui.Manager().GetInstanceFromType<RewardsWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(GetEngine().RunFramesUntil([&] { return shown->AnimatorCanExit(); }, 200, 0.02));

    window->OnScreenTap();
    // 0.6 s lets the exit state run out, and leaving it fires the hook that closes the window. The
    // manager then needs further frames to finish, hence the pump before the instance is looked
    // up.
    Frames(30);
    EXPECT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(ui.Manager().GetInstanceFromType<RewardsWindow>(), nullptr);
}

}  // namespace
}  // namespace AdsGameTest
