/*
 * Runs a carousel of tier cards through real frames and checks loading, selection, taps, dragging,
 * scroll animations, card flipping and the reuse of card objects. The fixture registers a card
 * prefab, builds a window with a carousel inside it and gives the carousel a loader whose levels
 * the test chooses. Cards are created and filled once frames run, so a test runs a frame before it
 * looks at them. From then on input goes in through buttons or pointer handlers, and results are
 * read from the selected index, the scroll position and the events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/WorldPosition.h"
#include "support/CoreFixture.h"
#include "ui/widgets/TierCard.h"
#include "ui/widgets/TierScrollAdapter.h"

using namespace Orvex::ZQTierSelector;
using Platform::PointerEventData;

namespace {

// The least a card needs: the level at which its tier unlocks, which also tells the tests which
// item a card is showing.
class Tier final : public ITierCardData {
public:
    explicit Tier(std::int32_t level) : level_(level) {}
    [[nodiscard]] std::int32_t LevelUnlock() const override { return level_; }

private:
    std::int32_t level_;
};

// Builds fresh card data from `levels` on every load, so the levels must be set before the
// carousel starts. It counts injections to show that the container reached it.
class TierLoader final : public TierCardDataLoader, public Platform::IInjectable {
public:
    std::vector<std::int32_t> levels;
    int injections = 0;

    void Inject(Platform::DiContainer&) override { ++injections; }
    [[nodiscard]] std::vector<std::shared_ptr<const ITierCardData>> LoadTierCardData() override {
        std::vector<std::shared_ptr<const ITierCardData>> cards;
        for (auto level : levels) cards.push_back(std::make_shared<Tier>(level));
        return cards;
    }
};

class GameTierCard final : public TierCardWithFlipAnimation {};

// Viewport 1000 wide at x = 30, cards 200 wide side by side with 400 of
// padding at both ends, so that every card can be centred: card i is centred
// at scroll 200 × i, and its centre lies at (500 + 200 × i − scroll) / 1000.
class TierScrollAdapterTest : public CorvaTest::CoreTest {
protected:
    static constexpr float ItemSize = 200;
    static constexpr float FlipThreshold = 150;

    // The prefab is registered under a global name, so the destructor has to remove it before the
    // next test registers it again.
    TierScrollAdapterTest() {
        // Runs for each card the prefab creates: one button each for the front, the information
        // and the back, wired to the card along with the animator.
        Platform::Prefab::Register("TierCard", [](Platform::GameObject& root) {
            root.AddComponent<Platform::RectTransform>();
            auto* animator = root.AddComponent<Platform::Animator>();
            auto* front = Platform::Prefab::CreateChild(root, "Front")->AddComponent<Platform::Button>();
            auto* info = Platform::Prefab::CreateChild(root, "Info")->AddComponent<Platform::Button>();
            auto* back = Platform::Prefab::CreateChild(root, "Back")->AddComponent<Platform::Button>();
            auto* card = root.AddComponent<GameTierCard>();
            card->frontSideButton = front;
            card->infoButton = info;
            card->backSideButton = back;
            card->animator = animator;
            card->flipToFrontDistanceThreshold = FlipThreshold;
        });
        cardTemplate = Platform::Prefab::LoadTemplate("TierCard");
    }
    ~TierScrollAdapterTest() override { Platform::Prefab::Unregister("TierCard"); }

    // Builds a carousel ready for its first frame. The defaults give four tiers in a square window
    // that matches the scaler's reference resolution, so no extra spacing is added and the scroll
    // positions stay at 200 × i.
    TierScrollAdapter* MakeCarousel(std::vector<std::int32_t> levels = {1, 5, 10, 20},
                                    Platform::Vector2 windowSize = {1000, 1000}, bool withScaler = true) {
        loader = GetEngine().CreateAsset<TierLoader>("Tiers");
        loader->levels = std::move(levels);
        auto* window = Platform::GameObject::Create("TierSelector");
        // The window stays inactive until the parameters, the loader, the parent window and the
        // container are all in place; activating it sooner would start a carousel that is only
        // half set up.
        window->SetActive(false);
        auto* windowRect = window->AddComponent<Platform::RectTransform>();
        windowRect->sizeDelta = windowSize;
        if (withScaler) window->AddComponent<Platform::CanvasScaler>()->referenceResolution = {1000, 1000};
        auto* node = Platform::GameObject::Create("Carousel");
        node->SetParent(window);
        auto* rect = node->AddComponent<Platform::RectTransform>();
        rect->sizeDelta = {1000, 400};
        rect->anchoredPosition = {30, 0};
        auto* carousel = node->AddComponent<TierScrollAdapter>();
        carousel->parameters.itemPrefab = cardTemplate;
        carousel->parameters.defaultItemSize = ItemSize;
        carousel->parameters.contentPaddingStart = 400;
        carousel->parameters.contentPaddingEnd = 400;
        carousel->tierCardDataLoader = loader;
        carousel->parentWindow = windowRect;
        carousel->Inject(container);
        window->SetActive(true);
        return carousel;
    }
    // The card showing item `index`, or null when it is out of view.
    static GameTierCard* CardOf(const TierScrollAdapter& carousel, int index) {
        for (auto* holder : carousel.VisibleHolders()) {
            if (holder->ItemIndex() == index) return holder->Root()->GetComponent<GameTierCard>();
        }
        return nullptr;
    }
    // The card must be in view: for any other index CardOf returns null, and that is dereferenced
    // here.
    static void Tap(const TierScrollAdapter& carousel, int index) {
        CardOf(carousel, index)->frontSideButton->Click();
    }
    // Makes a pointer event with a finger id and a horizontal movement. The movement is the step
    // since the last event, so successive drags add up, and a negative value raises the scroll
    // position.
    static PointerEventData Finger(int id, float dx = 0) { return PointerEventData{id, {}, {dx, 0}}; }

    Platform::DiContainer container;
    Platform::GameObject* cardTemplate = nullptr;
    TierLoader* loader = nullptr;
};

}  // namespace

TEST_F(TierScrollAdapterTest, StartLoadsTheCardsAndCentresTheFirst) {
    TierScrollAdapter* carousel = MakeCarousel();
    int initialized = 0;
    // Both subscriptions come before the first frame, because initialization and the first filling
    // of cards happen during it.
    auto subscription = carousel->OnTierScrollAdapterInitializedEvent().Subscribe([&] { ++initialized; });
    int filled = 0;
    auto filledSubscription =
        carousel->OnViewsHolderUpdatedEvent().Subscribe([&](TierCardViewsHolder&) { ++filled; });
    Frames(1);

    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(loader->injections, 1) << "the container injects the loader before it loads";
    EXPECT_EQ(carousel->NumberOfTiers(), 4);
    // At scroll 0 the cards begin at 400, 600 and 800, and card 3 would begin at 1000, just
    // outside the viewport.
    EXPECT_EQ(carousel->VisibleHolders().size(), 3u) << "cards 0 to 2 overlap the viewport";
    EXPECT_EQ(filled, 3);
    EXPECT_EQ(carousel->SelectedIndex(), 0);
    EXPECT_EQ(carousel->GetCurrentSelectedTierCardData()->LevelUnlock(), 1);
    GameTierCard* first = CardOf(*carousel, 0);
    EXPECT_EQ(first->TierCardData()->LevelUnlock(), 1);
    EXPECT_FLOAT_EQ(first->LastItemCenterDistFromStart(), 0.5f);
    EXPECT_EQ(first->ScrollViewCenter, (Platform::Vector2{30, 0}));
    EXPECT_FLOAT_EQ(Platform::WorldPosition(*first->GetGameObject()).x, 30)
        << "a centred card stands at the carousel";
    EXPECT_EQ(first->animator->CurrentStateHash(), GameTierCard::IdleStateHash);
}

TEST_F(TierScrollAdapterTest, LastUnlockedTier) {
    TierScrollAdapter* carousel = MakeCarousel({1, 5, 10, 20});
    Frames(1);
    struct Case {
        std::uint32_t level;
        int index;
    };
    // The result is the last index whose unlock level does not exceed the given one: level 7
    // passes 1 and 5 but not 10, so index 1. A level below the first gives -1. The last case is
    // larger than a signed 32-bit number can hold and must not turn negative in the comparison.
    for (const Case& c : {Case{7, 1}, Case{20, 3}, Case{0, -1}, Case{1, 0}, Case{4'000'000'000u, 3}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(carousel->GetLastIndexOfUnlockedTier(c.level), c.index);
    }
}

TEST_F(TierScrollAdapterTest, ACardIsSelectedWithin0_02OfTheMiddle) {
    TierScrollAdapter* carousel = MakeCarousel();
    Frames(1);
    int updates = 0;
    auto subscription = carousel->OnSelectedTierUpdatedEvent().Subscribe([&] { ++updates; });
    struct Case {
        float centre;  // card 2's centre, in viewport sizes
        bool selected;
    };
    // The values lie close to both edges of the allowed distance: 0.519 is 0.019 from the middle
    // and selects the card, 0.521 is 0.021 away and does not.
    for (const Case& c : {Case{0.53f, false}, Case{0.51f, true}, Case{0.49f, true}, Case{0.47f, false},
                          Case{0.5f, true}, Case{0.521f, false}, Case{0.519f, true}}) {
        SCOPED_TRACE(c.centre);
        // Going back to card 0 gives each case the same start. That itself changes the selection
        // after a successful case, so the counter is cleared only afterwards.
        carousel->StartOnTier(0);
        ASSERT_EQ(carousel->SelectedIndex(), 0);
        updates = 0;
        // Puts the card's own middle (0.5) at the given share of the viewport, at once and without
        // animation. For 0.53 the scroll becomes 900 - 530 = 370; no card is close enough to the
        // middle there, and the old selection stays.
        carousel->ScrollTo(2, c.centre, 0.5f);
        EXPECT_NEAR(CardOf(*carousel, 2)->LastItemCenterDistFromStart(), c.centre, 1e-6);
        EXPECT_EQ(carousel->SelectedIndex(), c.selected ? 2 : 0);
        EXPECT_EQ(updates, c.selected ? 1 : 0);
    }
}

TEST_F(TierScrollAdapterTest, TapsOnCards) {
    TierScrollAdapter* carousel = MakeCarousel();
    Frames(1);
    int selectedClicks = 0;
    auto clicks = carousel->OnSelectedTierClickedEvent().Subscribe([&] { ++selectedClicks; });

    Tap(*carousel, 0);
    EXPECT_EQ(selectedClicks, 1) << "a tap on the middle card announces it";
    EXPECT_FALSE(carousel->IsAnimating());

    Tap(*carousel, 1);
    EXPECT_EQ(selectedClicks, 1);
    EXPECT_TRUE(carousel->IsAnimating());
    EXPECT_FALSE(carousel->DragEnabled()) << "dragging is forbidden until the scroll ends";
    int frames = 0;
    // The frame limit keeps the test from hanging if the animation never ends. At 0.02 s a frame,
    // 0.2 s take ten frames.
    while (carousel->IsAnimating() && frames < 50) {
        EXPECT_FALSE(carousel->DragEnabled());
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 10) << "scrollToTierTime is 0.2 s";
    EXPECT_FLOAT_EQ(carousel->ScrollPosition(), 200);
    EXPECT_EQ(carousel->SelectedIndex(), 1);
    EXPECT_TRUE(carousel->DragEnabled());

    // A tap while the view is dragged does nothing.
    carousel->OnBeginDrag(Finger(0));
    // Card 2 is off the middle and card 1 is the selected one, so this covers both things a tap
    // can do: start a scroll and announce a click.
    Tap(*carousel, 2);
    Tap(*carousel, 1);
    EXPECT_FALSE(carousel->IsAnimating());
    EXPECT_EQ(selectedClicks, 1);
    carousel->OnEndDrag(Finger(0));
}

TEST_F(TierScrollAdapterTest, NextAndPreviousStopAtTheEnds) {
    TierScrollAdapter* carousel = MakeCarousel();
    Frames(1);
    carousel->ScrollToPreviousTier();
    EXPECT_FALSE(carousel->IsAnimating());

    carousel->StartOnTier(3);
    ASSERT_EQ(carousel->SelectedIndex(), 3);
    // Card 3 is the last, so there is nothing to scroll to and no animation may start.
    carousel->ScrollToNextTier();
    EXPECT_FALSE(carousel->IsAnimating());

    carousel->ScrollToPreviousTier();
    EXPECT_TRUE(carousel->IsAnimating());
    EXPECT_FALSE(carousel->DragEnabled());
    ASSERT_TRUE(FramesUntil([&] { return !carousel->IsAnimating(); }, 50));
    EXPECT_EQ(carousel->SelectedIndex(), 2);
    EXPECT_TRUE(carousel->DragEnabled());

    bool completed = false;
    carousel->SmoothScrollToTier(0, [&] { completed = true; });
    EXPECT_TRUE(carousel->DragEnabled()) << "a plain smooth scroll leaves dragging allowed";
    // 99 frames are 1.98 s, one frame short of the two seconds; the few frames allowed next leave
    // room for rounding.
    Frames(99);
    EXPECT_FALSE(completed) << "smoothScrollTime is 2 s";
    ASSERT_TRUE(FramesUntil([&] { return completed; }, 5));
    EXPECT_EQ(carousel->SelectedIndex(), 0);
}

TEST_F(TierScrollAdapterTest, OnlyTheFirstFingerDrags) {
    TierScrollAdapter* carousel = MakeCarousel();
    Frames(1);
    std::vector<std::string> events;
    auto a = carousel->OnPotentialStartToDragEvent().Subscribe([&] { events.push_back("potential"); });
    auto b = carousel->OnBeginDragEvent().Subscribe([&] { events.push_back("begin"); });
    auto c = carousel->OnDragEvent().Subscribe([&] { events.push_back("drag"); });
    auto d = carousel->OnEndDragEvent().Subscribe([&] { events.push_back("end"); });
    auto e = carousel->OnPointerClickEvent().Subscribe([&] { events.push_back("click"); });

    // A full gesture from a finger with an id other than 0, without one from finger 0 before it:
    // it must neither raise events nor move the content.
    carousel->OnInitializePotentialDrag(Finger(1));
    carousel->OnBeginDrag(Finger(1));
    carousel->OnDrag(Finger(1, -300));
    carousel->OnEndDrag(Finger(1));
    carousel->OnPointerClick(Finger(1));
    Frames(30);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(carousel->ScrollPosition(), 0) << "a second finger changes nothing";

    carousel->OnInitializePotentialDrag(Finger(0));
    carousel->OnBeginDrag(Finger(0));
    // The content follows the finger directly, so 180 to the left gives scroll 180 without waiting
    // for a frame.
    carousel->OnDrag(Finger(0, -180));
    EXPECT_TRUE(carousel->IsDragging());
    EXPECT_FLOAT_EQ(carousel->ScrollPosition(), 180);
    carousel->OnEndDrag(Finger(0));
    EXPECT_EQ(events, (std::vector<std::string>{"potential", "begin", "drag", "end"}));
    // Card 1 is centred at 200, only 20 away, while card 0 is 180 away, so the snap goes forward
    // to card 1.
    ASSERT_TRUE(FramesUntil([&] { return !carousel->IsAnimating(); }, 50));
    EXPECT_FLOAT_EQ(carousel->ScrollPosition(), 200) << "the drag's end snaps the nearest card to the middle";
    EXPECT_EQ(carousel->SelectedIndex(), 1);
}

TEST_F(TierScrollAdapterTest, ATapOffTheCardsSnapsTheNearestCard) {
    TierScrollAdapter* carousel = MakeCarousel();
    Frames(1);
    // This gives scroll 700 - 560 = 140. Card 1 is 60 from the middle and card 0 is 140 away, yet
    // neither is within 0.02 of the viewport, so card 0 stays selected until the snap.
    carousel->ScrollTo(1, 0.56f, 0.5f);
    ASSERT_EQ(carousel->SelectedIndex(), 0);
    carousel->OnPointerClick(Finger(0));
    ASSERT_TRUE(FramesUntil([&] { return !carousel->IsAnimating(); }, 50));
    EXPECT_EQ(carousel->SelectedIndex(), 1);
    EXPECT_NEAR(CardOf(*carousel, 1)->LastItemCenterDistFromStart(), 0.5f, 1e-6);
}

TEST_F(TierScrollAdapterTest, ARefusedScrollLeavesDraggingAllowed) {
    TierScrollAdapter* carousel = MakeCarousel();
    Frames(1);
    // This scroll lasts two seconds, so it is still running when the tap arrives one frame later.
    // The tap's own scroll would forbid dragging; being refused, it must not leave that lock
    // behind.
    carousel->SmoothScrollToTier(3);
    Frames(1);
    Tap(*carousel, 1);  // refused: another scroll animation runs
    EXPECT_TRUE(carousel->DragEnabled());

    // A scroll with drag locked that is cut short also gives dragging back.
    ASSERT_TRUE(FramesUntil([&] { return !carousel->IsAnimating(); }, 200));
    carousel->ScrollToPreviousTier();
    ASSERT_FALSE(carousel->DragEnabled());
    // The jump stops the animation halfway, so the end that would normally release the drag lock
    // is never reached; the lock has to be lifted here as well.
    carousel->StartOnTier(0);
    EXPECT_FALSE(carousel->IsAnimating());
    EXPECT_TRUE(carousel->DragEnabled());
}

TEST_F(TierScrollAdapterTest, AFlippedCardTurnsBackWhenItLeavesTheMiddle) {
    TierScrollAdapter* carousel = MakeCarousel();
    Frames(1);
    GameTierCard* card = CardOf(*carousel, 0);
    card->infoButton->Click();
    EXPECT_TRUE(card->animator->IsTriggerSet(GameTierCard::TriggerFlipHash));
    // Stands in for the event at the end of the flip animation. The information button only sets
    // the trigger; this message is what the test relies on to have the card count as flipped.
    card->GetGameObject()->SendMessage("OnFlipToBackFinished");
    EXPECT_TRUE(card->IsFlipped());
    Frames(5);
    EXPECT_TRUE(card->IsFlipped()) << "a centred card stays flipped";

    carousel->OnBeginDrag(Finger(0));
    // Moves the card 140 from the middle, ten short of the threshold.
    carousel->OnDrag(Finger(0, -(FlipThreshold - 10)));
    Frames(1);
    EXPECT_TRUE(card->IsFlipped()) << "within the threshold";
    // Movements add up, so the card is now 160 away and past the threshold. Turning back also
    // clears the flip trigger, which would otherwise still be waiting in the animator.
    carousel->OnDrag(Finger(0, -20));
    Frames(1);
    EXPECT_FALSE(card->IsFlipped());
    EXPECT_TRUE(card->animator->IsTriggerSet(GameTierCard::TriggerIdleHash));
    EXPECT_FALSE(card->animator->IsTriggerSet(GameTierCard::TriggerFlipHash));
    carousel->OnEndDrag(Finger(0));

    // The back button turns it too.
    ASSERT_TRUE(FramesUntil([&] { return !carousel->IsAnimating(); }, 50));
    // At scroll 160 the end of the drag snapped to card 1, so the test has to fetch the card that
    // is selected now.
    card = CardOf(*carousel, carousel->SelectedIndex());
    card->infoButton->Click();
    card->GetGameObject()->SendMessage("OnFlipToBackFinished");
    card->backSideButton->Click();
    EXPECT_FALSE(card->IsFlipped());
    EXPECT_TRUE(card->animator->IsTriggerSet(GameTierCard::TriggerIdleHash));
}

TEST_F(TierScrollAdapterTest, WideScreensSpreadTheCards) {
    struct Case {
        Platform::Vector2 window;
        bool withScaler;
        float extraSpacing;
    };
    // A window of 1100 by 1000 has an aspect of 1.1 against the reference 1.0, and that excess of
    // 0.1 adds 0.05 × 200 = 10 between cards. Equal or narrower windows add nothing, and without a
    // scaler there is no reference to compare with, however wide the window is.
    const Case cases[] = {
        {{1100, 1000}, true, 0.05f * ItemSize},  // the reference aspect exceeded by 0.1
        {{1000, 1000}, true, 0},
        {{900, 1000}, true, 0},
        {{2000, 1000}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.x);
        TierScrollAdapter* carousel = MakeCarousel({1, 2}, c.window, c.withScaler);
        Frames(1);
        EXPECT_NEAR(carousel->parameters.contentSpacing, c.extraSpacing, 1e-3);
        // The whole window is removed, not only the carousel in it, and the frame lets the
        // deferred destruction finish before the next case builds its own.
        Platform::Object::Destroy(carousel->GetGameObject()->Parent());
        Frames(1);
    }
}

TEST_F(TierScrollAdapterTest, FewCardObjectsShowManyTiers) {
    std::vector<std::int32_t> levels;
    // The level is three times the index, so a reused card that still shows its former tier is
    // noticed at once.
    for (int i = 0; i < 40; ++i) levels.push_back(i * 3);
    TierScrollAdapter* carousel = MakeCarousel(levels);
    Frames(1);
    // Long jumps in both directions, including the two ends, leave few or no cards in view that
    // could keep their item, so the objects have to be filled again.
    for (int index : {7, 23, 39, 0, 18}) {
        SCOPED_TRACE(index);
        carousel->StartOnTier(index);
        EXPECT_EQ(carousel->SelectedIndex(), index);
        for (auto* holder : carousel->VisibleHolders()) {
            auto* card = holder->Root()->GetComponent<GameTierCard>();
            EXPECT_EQ(card->TierCardData()->LevelUnlock(),
                      levels[static_cast<std::size_t>(holder->ItemIndex())]);
        }
        Frames(1);  // holders beyond the recycled ones are destroyed at the end of the frame
        EXPECT_LE(carousel->Content()->ChildCount(), carousel->VisibleHolders().size() + 2);
    }
    Platform::Object::Destroy(carousel->GetGameObject());
    Frames(1);
}
