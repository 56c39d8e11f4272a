/*
 * Checks the currency counter: which amount it starts from, how it moves to the new one, and which
 * shop section a tap opens. Each wallet state is put into the history first, then a counter is
 * built inactive, configured and activated, since activation is when it reads its settings. The
 * fixture installs global sources of match constants and configuration for the winner look-up and
 * removes them at the end. Taps need only a scripted shop, not an active counter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "core/events/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "services/WalletHistoryManager.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "support/SimulationFakes.h"
#include "windows/match/CorvaCurrencyUpdater.h"

namespace {

using Corvalis::UI::CorvaCurrencyUpdater;

// A scripted shop entry: the sections asked for.
class RecordingShop final : public Corvalis::UI::ICurrencyShopEntry {
public:
    // Installs itself as the shop entry for as long as it lives, so a test only has to declare
    // one; the destructor clears the entry, leaving no pointer to a dead object.
    RecordingShop() { Install(this); }
    ~RecordingShop() override { Install(nullptr); }
    [[nodiscard]] Platform::Task<void> EnterShopAsync(std::int32_t displayTypeId,
                                                      std::int32_t segment) override {
        opened.push_back({displayTypeId, segment});
        return Platform::Task<void>::CompletedTask();
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> opened;
};

class CorvaCurrencyUpdaterTest : public ViewsTest::ViewsTest {
protected:
    CorvaCurrencyUpdaterTest() {
        // The match history the winner is read from needs the match's constants.
        Corvalis::Simulation::IMatchConstantsSource::Install(
            &Orvex::Corvalis::Debug::TuningMatchConstantsSource::Instance());
        Orvex::Corvalis::Debug::IGameplayConfiguration::Install(&configuration);
        // Created before a test body runs, so that the amounts the test holds have a history to go
        // into.
        Platform::GameObject::Create("History")->AddComponent<Corvalis::Services::WalletHistoryManager>();
    }

    // An inactive counter of `product` with its text; activate it to set it up.
    CorvaCurrencyUpdater* Counter(const std::string& product, bool fetchWinner, bool delaySetup) {
        auto* node = Platform::GameObject::Create("Counter");
        // Deactivated before the component is added, so the fields below are set by the time the
        // counter first becomes active. On an active node it would set itself up with the
        // defaults.
        node->SetActive(false);
        auto* counter = node->AddComponent<CorvaCurrencyUpdater>();
        counter->product = product;
        counter->fetchWinner = fetchWinner;
        counter->delaySetup = delaySetup;
        counter->currencyText =
            Platform::Handle<Platform::ITextComponent>(node->AddComponent<Platform::UiText>());
        return counter;
    }
    static std::string Shown(CorvaCurrencyUpdater& counter) { return counter.currencyText->GetText(); }
    static void AnnounceUpdate() {
        // Sent through the global dispatcher with no arguments, as the counter needs only the
        // signal; each listening counter hears it, not just one.
        Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(CorvaCurrencyUpdater::CurrencyUpdateEventId,
                                                                 Orvex::Core::ObjectArray{});
    }
    void MatchWonBy(std::int32_t winner) {
        // Call this before activating a counter with fetchWinner, which reads the winner while it
        // sets itself up. In these tests 0 is a win of the local player and 1 a loss.
        GameState state = CorvaTest::MakeMatchState();
        state.WinnerID = winner;
        driver.Prepare(state);
    }

    // This body runs before the members are destroyed, so the global pointer to the configuration
    // is cleared while the object still exists.
    ~CorvaCurrencyUpdaterTest() override {
        Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
        Corvalis::Simulation::IMatchConstantsSource::Install(nullptr);
    }

    CorvaTest::FakeGameplayConfiguration configuration;
    CorvaTest::FakeMatchDriver driver;
};

TEST_F(CorvaCurrencyUpdaterTest, FetchWinnerCountsUpAfterALocalWinAndShowsTheNewAmountAfterALoss) {
    // Two holds make a history with a previous amount of 100 and a current one of 250, a gain of
    // 150.
    Hold({{"coin", 100}});
    Hold({{"coin", 250}});
    MatchWonBy(0);
    CorvaCurrencyUpdater* won = Counter("coin", true, false);
    won->GetGameObject()->SetActive(true);
    // After a win the counter waits at the old amount with the change pending; only the announced
    // update starts the count. Sixty frames are enough for it to reach 250 and stop.
    EXPECT_EQ(won->CurrencyCurrentValue(), 100);
    ASSERT_NE(won->AmountChange(), nullptr);
    AnnounceUpdate();
    Frames(60);
    EXPECT_EQ(won->CurrencyCurrentValue(), 250);
    EXPECT_FALSE(won->IsCounting());

    // The wallet is unchanged and only the winner differs, so this counter shows 250 at once, with
    // no announcement.
    MatchWonBy(1);
    CorvaCurrencyUpdater* lost = Counter("coin", true, false);
    lost->GetGameObject()->SetActive(true);
    EXPECT_EQ(lost->CurrencyCurrentValue(), 250);
}

TEST_F(CorvaCurrencyUpdaterTest, DelayedSetupShowsTheOldAmountExceptGemsWithoutAGain) {
    // Coins rise from 40 to 90 while gems fall from 9 to 5, so one history covers both a gain and
    // a loss under delayed setup.
    Hold({{"coin", 40}, {"gem", 9}});
    Hold({{"coin", 90}, {"gem", 5}});
    CorvaCurrencyUpdater* coins = Counter("coin", false, true);
    coins->GetGameObject()->SetActive(true);
    EXPECT_EQ(coins->CurrencyCurrentValue(), 40);
    CorvaCurrencyUpdater* gems = Counter("gem", false, true);
    gems->GetGameObject()->SetActive(true);
    EXPECT_EQ(gems->CurrencyCurrentValue(), 5);  // a loss of gems: the wallet's amount
    CorvaCurrencyUpdater* plain = Counter("coin", false, false);
    plain->GetGameObject()->SetActive(true);
    // Without the delay the counter goes straight to the present amount and keeps no change to
    // play later.
    EXPECT_EQ(plain->CurrencyCurrentValue(), 90);
    EXPECT_EQ(plain->AmountChange(), nullptr);
    // Deactivated: no amount set, nothing pending.
    coins->GetGameObject()->SetActive(false);
    EXPECT_EQ(coins->CurrencyCurrentValue(), CorvaCurrencyUpdater::UnreadAmount);
    EXPECT_EQ(coins->AmountChange(), nullptr);
}

TEST_F(CorvaCurrencyUpdaterTest, TapOpensTheShopAtTheProductsSection) {
    RecordingShop shop;
    // Neither counter is activated, so the section depends on the product name alone: "gem" asks
    // for type 80 and "coin" for 70, both at segment 0.
    Counter("gem", false, false)->OnClick();
    Counter("coin", false, false)->OnClick();
    EXPECT_EQ(shop.opened, (std::vector<std::pair<std::int32_t, std::int32_t>>{{80, 0}, {70, 0}}));
}

}  // namespace
