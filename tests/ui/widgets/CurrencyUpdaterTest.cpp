/*
 * Checks a currency counter that runs its shown amount to the wallet's amount over one second. A
 * wallet change is just noted; the count starts when the update event is published on the global
 * dispatcher, and the first step is taken inside that call. The subclass records the start and end
 * hooks, so tests step frames until the last record is an end. Enabling reads the wallet directly,
 * while disabling forgets the amount and ends a running count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeWallet.h"
#include "core/events/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "support/CoreFixture.h"
#include "ui/widgets/CurrencyUpdater.h"

using Orvex::UI::CurrencyUpdater;

namespace {

// Counts coins and notes the start and end of each count.
class CoinsCounter final : public CurrencyUpdater {
public:
    std::vector<std::string> calls;
    void OnClick() override { calls.push_back("click"); }

protected:
    [[nodiscard]] std::string ProductId() const override { return "coins"; }
    void OnCurrencyUpdateStarted(bool isIncreasing) override {
        calls.push_back(isIncreasing ? "started(up)" : "started(down)");
    }
    void OnCurrencyUpdateEnded() override { calls.push_back("ended"); }
};

class CurrencyUpdaterTest : public CorvaTest::CoreTest {
protected:
    // A counter node set up as its object template would be, then activated.
    CoinsCounter* MakeCounter() {
        auto* node = Platform::GameObject::Create("Coins");
        // Activation makes the counter read the wallet, so the text is assigned before it; the
        // amount set by Preset is then on show at once.
        node->SetActive(false);
        text = node->AddComponent<Platform::UiText>();
        auto* counter = node->AddComponent<CoinsCounter>();
        counter->currencyText = text;
        node->SetActive(true);
        return counter;
    }
    // Published on the global dispatcher, so it could also reach a counter left from an earlier
    // case. The loops below destroy theirs before going on.
    static void Announce() {
        Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(CurrencyUpdater::CurrencyUpdateEventId, {});
    }
    // Looks at the last record, so it stays true between counts. Waiting for a second count still
    // works, because Announce records the new start before it returns.
    [[nodiscard]] bool Ended(const CoinsCounter& counter) const {
        return !counter.calls.empty() && counter.calls.back() == "ended";
    }

    WidgetTest::FakeWallet wallet;
    Platform::UiText* text = nullptr;
};

}  // namespace

TEST_F(CurrencyUpdaterTest, CountsFrom100To1100InOneSecondAtTheFrameStep) {
    wallet.Preset("coins", 100);
    CoinsCounter* counter = MakeCounter();
    EXPECT_EQ(text->GetText(), "100");
    Frames(1);  // the last frame lasted 20 ms: the first step happens at the announcement

    wallet.Set("coins", 1100);
    Frames(3);
    EXPECT_EQ(text->GetText(), "100") << "a wallet change alone does not show";

    Announce();
    // Read before any frame is stepped: the first value is already 120, from the step taken in the
    // announcement.
    std::vector<std::int64_t> shown{counter->CurrencyCurrentValue()};
    while (!Ended(*counter) && shown.size() < 100) {
        Frames(1);
        // The end comes one frame after the target is shown, and that frame is not recorded: 1
        // value from the announcement plus 49 from frames gives the 50 expected.
        if (!Ended(*counter)) shown.push_back(counter->CurrencyCurrentValue());
    }
    std::vector<std::int64_t> expected;
    for (int step = 1; step <= 50; ++step) expected.push_back(100 + 20 * step);
    EXPECT_EQ(shown, expected) << "20 coins per 20 ms frame, 1100 at the 50th step";
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"started(up)", "ended"}));
    EXPECT_EQ(text->GetText(), "1100");
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(counter->AmountChange(), nullptr);
}

TEST_F(CurrencyUpdaterTest, CountsOfAnySizeEndExactlyOnTheirTarget) {
    struct Case {
        std::int64_t from;
        std::int64_t to;
        const char* text;
    };
    // The last case spans 18e18 while int64 ends near 9.22e18, so a plain subtraction of its two
    // amounts would overflow. A null text skips the text check.
    const Case cases[] = {
        {0, 16'777'217, "16.8M"},          // the first amount a 32-bit float cannot hold
        {123, 987'654'321'987, "987.7B"},  // beyond the 32-bit range
        {5'000'000'000'123, 3, "3"},       // counting down
        {-9'000'000'000'000'000'000, 9'000'000'000'000'000'000, nullptr},  // a difference beyond int64
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        wallet.Preset("coins", c.from);
        CoinsCounter* counter = MakeCounter();
        ASSERT_EQ(counter->CurrencyCurrentValue(), c.from);
        Frames(1);
        wallet.Set("coins", c.to);
        Announce();
        std::int64_t previous = c.from;
        bool monotone = true;
        int frames = 0;
        while (!Ended(*counter) && frames < 200) {
            const std::int64_t now = counter->CurrencyCurrentValue();
            // A single step away from the target, as rounding or overflow could cause, makes this
            // false for the rest of the case.
            monotone = monotone && (c.to > c.from ? now >= previous : now <= previous);
            previous = now;
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(monotone);
        EXPECT_EQ(frames, 50) << "one second of 20 ms frames, ending in the frame after the target";
        EXPECT_EQ(counter->CurrencyCurrentValue(), c.to);
        if (c.text != nullptr) EXPECT_EQ(text->GetText(), c.text);
        EXPECT_EQ(counter->calls.front(), c.to > c.from ? "started(up)" : "started(down)");
        Platform::Object::Destroy(counter->GetGameObject());
        Frames(1);
    }
}

TEST_F(CurrencyUpdaterTest, PendingChangeFollowsTheLastWalletEvent) {
    wallet.Preset("coins", 10);
    CoinsCounter* counter = MakeCounter();
    Frames(1);

    wallet.Set("coins", 20);
    // Replaces the noted change to 20 instead of queueing behind it, so one count runs from 10 to
    // 30.
    wallet.Set("coins", 30);
    Announce();
    ASSERT_TRUE(FramesUntil([&] { return Ended(*counter); }, 100));
    EXPECT_EQ(counter->CurrencyCurrentValue(), 30) << "two changes count once, to the later amount";
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"started(up)", "ended"}));

    wallet.Set("coins", 40);
    // An event without coins drops the noted change. The wallet holds 40, yet the counter stays at
    // 30 through 60 frames, longer than the 50 a count takes.
    wallet.Set("gems", 5);
    Announce();
    Frames(60);
    EXPECT_EQ(counter->CurrencyCurrentValue(), 30) << "a change of another product clears the pending one";
    EXPECT_EQ(counter->calls.size(), 2u);

    // The next count runs from the shown 30 to 50, and so also makes up for the skipped 40.
    wallet.Set({{"gems", 6}, {"coins", 50}});
    Announce();
    ASSERT_TRUE(FramesUntil([&] { return Ended(*counter); }, 100));
    EXPECT_EQ(counter->CurrencyCurrentValue(), 50) << "the product's change is found among others";
}

TEST_F(CurrencyUpdaterTest, DisablingForgetsAndEnablingShowsTheWalletWithoutCounting) {
    wallet.Preset("coins", 100);
    CoinsCounter* counter = MakeCounter();
    Frames(1);
    wallet.Set("coins", 700);
    Frames(5);
    EXPECT_EQ(text->GetText(), "100");

    counter->SetEnabled(false);
    // UnreadAmount marks that no amount is held. The noted change to 700 is gone too, so the
    // announcement that follows starts nothing.
    EXPECT_EQ(counter->CurrencyCurrentValue(), CurrencyUpdater::UnreadAmount);
    EXPECT_EQ(counter->AmountChange(), nullptr);
    Announce();
    counter->SetEnabled(true);
    EXPECT_EQ(text->GetText(), "700");
    Frames(60);
    EXPECT_TRUE(counter->calls.empty()) << "no count: the amount is shown at once";

    // A disabled counter still notes changes, but does not count on the announcement.
    counter->SetEnabled(false);
    wallet.Set("coins", 900);
    Announce();
    Frames(5);
    EXPECT_TRUE(counter->calls.empty());
}

TEST_F(CurrencyUpdaterTest, AnnouncementDuringACountCutsItShortAndCountsOnFromThere) {
    wallet.Preset("coins", 0);
    CoinsCounter* counter = MakeCounter();
    Frames(1);
    wallet.Set("coins", 1000);
    Announce();
    // A step is 1000 / 50 = 20. One in the announcement and ten in the frames make 11 x 20 = 220.
    Frames(10);
    const std::int64_t reached = counter->CurrencyCurrentValue();
    EXPECT_EQ(reached, 220);

    wallet.Set("coins", 100);
    Announce();
    // The old count ends before the new one starts, both inside Announce. From 220 to 100 a step
    // is 120 / 50 = 2.4, so the amount is below 220 without another frame.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"started(up)", "ended", "started(down)"}));
    EXPECT_LT(counter->CurrencyCurrentValue(), reached) << "the new count starts from the amount reached";
    ASSERT_TRUE(FramesUntil([&] { return Ended(*counter); }, 100));
    EXPECT_EQ(counter->CurrencyCurrentValue(), 100);

    // Disabling in the middle of a count ends it.
    wallet.Set("coins", 5000);
    Announce();
    Frames(5);
    // The count is 5 frames into its 50, so the end recorded here comes from the deactivation.
    counter->GetGameObject()->SetActive(false);
    EXPECT_EQ(counter->calls.back(), "ended");
    EXPECT_FALSE(counter->IsCounting());
}

TEST_F(CurrencyUpdaterTest, AmountTexts) {
    struct Case {
        std::int64_t amount;
        const char* text;
    };
    // Shortening begins somewhere above 99,999: that amount is written out in full, while 150,000
    // becomes 150K.
    const Case cases[] = {{150'000, "150K"}, {99'999, "99999"}, {2'500'000, "2.5M"}, {0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        wallet.Preset("coins", c.amount);
        CoinsCounter* counter = MakeCounter();
        EXPECT_EQ(text->GetText(), c.text);
        Platform::Object::Destroy(counter->GetGameObject());
        Frames(1);
    }
}

TEST_F(CurrencyUpdaterTest, UnknownProductReadsAsZeroAndADestroyedCounterLeavesTheWallet) {
    CoinsCounter* counter = MakeCounter();  // the catalogue has no coins yet
    EXPECT_EQ(counter->CurrencyCurrentValue(), 0);
    EXPECT_EQ(text->GetText(), "0");
    EXPECT_EQ(wallet.SubscriberCount(), 1u);
    // The subscription has to go with the counter, or the wallet would go on notifying a destroyed
    // object.
    Platform::Object::Destroy(counter->GetGameObject());
    Frames(1);
    EXPECT_EQ(wallet.SubscriberCount(), 0u);
}

// Has no FakeWallet member, unlike the fixture above, so the counter finds no wallet when it is
// created.
class CurrencyUpdaterWithoutWallet : public CorvaTest::CoreTest {};

TEST_F(CurrencyUpdaterWithoutWallet, WarnsAndShowsZero) {
    // The node is already active, so the counter reads and warns during AddComponent, with no text
    // assigned to write to.
    auto* counter = Platform::GameObject::Create("Coins")->AddComponent<CoinsCounter>();
    EXPECT_EQ(counter->CurrencyCurrentValue(), 0);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              (std::vector<std::string>{"[CurrencyUpdater] No wallet is installed: the counter of coins "
                                        "shows 0 and follows no changes."}));
}
