/*
 * Runs the game's own view handlers against fakes for the card packs and the rewards window, and
 * checks what would be shown. Updates and plain values go through a container built on those
 * handlers; the fakes log pack opens, merges and window steps, and a global event subscription
 * counts currency refreshes. Currency, equipment and character updates bring up reward windows,
 * while plain currency values just refresh the counters. The last test builds the container
 * through dependency injection and feeds it a wallet message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "app/headless/HeadlessRewards.h"
#include "app/views/QbxMessageReceiver.h"
#include "app/views/QbxViewHandlers.h"
#include "core/events/EventDispatcher.h"
#include "platform/di/DiContainer.h"
#include "support/FakeRewardsSeams.h"
#include "support/RecordingRemoteWallet.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "vorlink_user.pb.h"

namespace ViewsTest {
namespace {

using Corvalis::Views::CreateGameQbxViewContainer;
using Corvalis::Views::CreateGameQbxViewHandlers;
using Corvalis::Views::QbxViewContainer;

// The game's handlers over the card-pack and rewards-window fakes, with the
// reward-card provider's rule and the headless card display template,
// counting "currency_updater" announcements.
class QbxViewHandlersTest : public ViewsTest {
protected:
    // The handlers are given the addresses of two fakes, which are declared before the container
    // and so are built before it and destroyed after it.
    QbxViewHandlersTest()
        : views(CreateGameQbxViewHandlers({&gachaService, &rewardsWindow})),
          currencyUpdates(Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
              Orvex::UI::CurrencyUpdater::CurrencyUpdateEventId,
              [this](const std::string&, const Orvex::Core::ObjectArray&) { ++counterRefreshes; })) {
        Corvalis::Headless::InstallRewardCardDisplayTemplate();
    }

    // The cards the top rewards window was given, as "<product> <prefix><amount>".
    std::vector<std::string> TopCards() const {
        // The list is empty both when no window is on top and when the top window has no cards, so
        // tests that expect no window look at the window log instead.
        std::vector<std::string> cards;
        auto* controller = rewardsWindow.TopController();
        if (controller == nullptr) return cards;
        for (const auto& card : controller->cards) {
            cards.push_back(card.ProductName + " " + card.AmountPrefix + std::to_string(card.Amount));
        }
        return cards;
    }

    CorvaTest::FakeRewardCardProvider cardProvider;
    CorvaTest::FakeCorvaGachaService gachaService;
    CorvaTest::FakeRewardsWindowEntry rewardsWindow;
    QbxViewContainer views;
    int counterRefreshes = 0;
    // Declared last, so it is destroyed before the counter that its callback writes to.
    Platform::Subscription currencyUpdates;
};

TEST_F(QbxViewHandlersTest, CoinsAndACharacterShowTheCurrencyWindowThenTheCardWindowReplacingIt) {
    Await(views.Open(Update({Change("character_ace", 0, 1), Change("coin", 10, 60)})));

    EXPECT_EQ(counterRefreshes, 1);
    // Two windows, each logging a replace and then an entry, in the order the views open: currency
    // first even though the character change leads the update.
    EXPECT_EQ(rewardsWindow.log, (std::vector<std::string>{"replace", "entered", "replace", "entered"}));
    // The currency window had the coins only; the card window every change.
    ASSERT_EQ(cardProvider.calls.size(), 2u);
    EXPECT_EQ(cardProvider.calls[0].changeCount, 1u);
    EXPECT_EQ(cardProvider.calls[1].changeCount, 2u);
    // The coin amount is the change, 60 - 10 = 50. The cards do not follow the order of the
    // update, which lists the character first.
    EXPECT_EQ(TopCards(), (std::vector<std::string>{"coin +50", "character_ace x1"}));
    EXPECT_EQ(rewardsWindow.windows.size(), 2u);
    EXPECT_EQ(rewardsWindow.Top(), rewardsWindow.windows[1].Get());
}

TEST_F(QbxViewHandlersTest, EquipmentShowsEveryChangeOfItsUpdate) {
    Await(views.Open(Update({Change("shoes_001", 0, 1), Change("event_token", 0, 2)})));
    EXPECT_EQ(counterRefreshes, 0);
    EXPECT_EQ(rewardsWindow.log, (std::vector<std::string>{"replace", "entered"}));
    ASSERT_EQ(cardProvider.calls.size(), 1u);
    // Both changes reach the card provider, but the token yields no card, so a single card is
    // shown.
    EXPECT_EQ(cardProvider.calls[0].changeCount, 2u);
    EXPECT_EQ(TopCards(), (std::vector<std::string>{"shoes_001 x1"}));
}

TEST_F(QbxViewHandlersTest, OnlyTokensOrCollectionValuesShowNothing) {
    Await(views.Open(Update({Change("event_token", 0, 3)})));
    Await(views.Open(Values({{"character_luna", 1}, {"jersey_001", 1}})));
    EXPECT_TRUE(rewardsWindow.log.empty());
    EXPECT_TRUE(gachaService.log.empty());
    EXPECT_EQ(counterRefreshes, 0);
}

TEST_F(QbxViewHandlersTest, CurrencyValuesOnlyRefreshTheCounters) {
    Await(views.Open(Values({{"coin", 40}, {"gem", 2}})));
    // One refresh for the whole open, not one per currency.
    EXPECT_EQ(counterRefreshes, 1);
    EXPECT_TRUE(rewardsWindow.log.empty());
}

TEST_F(QbxViewHandlersTest, EachUnitOfAPackIsOpenedOnce) {
    Await(views.Open(Values({{"pack_tier1_gold", 2}, {"pack_tier2_silver", 1}})));
    // An update opens its values: the amounts held, not the deltas.
    Await(views.Open(Update({Change("pack_tier3_gold", 1, 2)})));
    // One inner list per open. The first has 2 + 1 = 3 ids; the second has two because the amount
    // after the change is 2, while the delta would give one.
    EXPECT_EQ(gachaService.openedPacks, (std::vector<std::vector<std::string>>{
                                            {"pack_tier1_gold", "pack_tier1_gold", "pack_tier2_silver"},
                                            {"pack_tier3_gold", "pack_tier3_gold"}}));
    EXPECT_TRUE(rewardsWindow.log.empty());
}

TEST_F(QbxViewHandlersTest, PackCardsShowTheirMergedCards) {
    Orvex::Gacha::RewardCardData lynx;
    lynx.ProductName = "character_volt";
    lynx.AmountPrefix = "x";
    lynx.Amount = 1;
    gachaService.packCards["card_of_pack"] = {lynx};

    // Two units repeat the pack card's id in a single merge call, and each unit contributes its
    // one card, hence two equal cards.
    Await(views.Open(Values({{"card_of_pack", 2}})));
    EXPECT_EQ(gachaService.mergedPacks,
              (std::vector<std::vector<std::string>>{{"card_of_pack", "card_of_pack"}}));
    EXPECT_EQ(rewardsWindow.log, (std::vector<std::string>{"replace", "entered"}));
    EXPECT_EQ(TopCards(), (std::vector<std::string>{"character_volt x1", "character_volt x1"}));
    EXPECT_TRUE(cardProvider.calls.empty());
}

TEST_F(QbxViewHandlersTest, AFailedPackOpenStopsThePackCards) {
    gachaService.failingPacks = {"pack_tier1_gold"};
    Platform::Task<void> task = views.Open(Values({{"card_of_pack", 1}, {"pack_tier1_gold", 1}}));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.GetResult(), std::runtime_error);
    // Packs open before pack cards whatever the order of the values, so the failed open leaves no
    // merge entry behind it.
    EXPECT_EQ(gachaService.log, (std::vector<std::string>{"open:pack_tier1_gold"}));
    EXPECT_TRUE(rewardsWindow.log.empty());
}

TEST_F(QbxViewHandlersTest, AnOpenAsksForAtMostTheCapOfPackUnits) {
    const auto cap = static_cast<std::int64_t>(Corvalis::Views::MaxPackUnitsPerOpen);
    // The first product leaves room for one more unit, so just one of the second product's
    // 4,000,000,000,000 is taken. The cap has to apply before ids are expanded, as a list of that
    // length would not fit in memory.
    Await(views.Open(Values({{"pack_tier1_gold", cap - 1}, {"pack_tier1_silver", 4'000'000'000'000}})));
    ASSERT_EQ(gachaService.openedPacks.size(), 1u);
    const std::vector<std::string>& ids = gachaService.openedPacks[0];
    ASSERT_EQ(ids.size(), Corvalis::Views::MaxPackUnitsPerOpen);
    EXPECT_EQ(ids[cap - 2], "pack_tier1_gold");
    EXPECT_EQ(ids[cap - 1], "pack_tier1_silver");
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
}

TEST_F(QbxViewHandlersTest, TheGameContainerHasTheHandlersInTheGameOrderAndItsReceiver) {
    CorvaTest::RecordingRemoteWallet remote;
    remote.answer = [&] { return std::optional<QbxUpdate>(Update({Change("gem", 0, 3)})); };
    Platform::DiContainer container;
    container.Bind<Orvex::Gacha::ICorvaGachaService>().FromInstance(&gachaService);
    container.Bind<Corvalis::Match::IRewardsWindowEntry>().FromInstance(&rewardsWindow);
    container.Bind<Orvex::Qbx::IQbxServiceBackend>().FromInstance(&remote);
    // Bound as the game installer binds it.
    container.Bind<Orvex::Qbx::IQbxViewContainer>().FromMethod(&CreateGameQbxViewContainer).AsSingle();
    auto& game = dynamic_cast<QbxViewContainer&>(container.Resolve<Orvex::Qbx::IQbxViewContainer>());

    std::vector<std::string> types;
    for (const auto& handler : game.Handlers()) types.push_back(handler->Type());
    EXPECT_EQ(types, (std::vector<std::string>{"currency", "equipment", "character", "gacha", "gacha_card"}));

    const vorlink::user_proto::CreateSessionResponse carrier;
    // No Inject call is made here: the container comes out of the binding with its receiver in
    // place.
    Await(game.Open(std::string("wallet"), carrier));
    EXPECT_EQ(remote.received.size(), 1u);
    EXPECT_EQ(TopCards(), (std::vector<std::string>{"gem +3"}));

    Platform::DiContainer incomplete;
    incomplete.Bind<Orvex::Gacha::ICorvaGachaService>().FromInstance(&gachaService);
    // Neither the rewards window nor the backend is bound, so creation throws and no half-built
    // container is returned.
    EXPECT_THROW((void)CreateGameQbxViewContainer(incomplete), Platform::DiException);
    // A null dependency is refused when the handlers are created, before a view is opened.
    EXPECT_THROW((void)CreateGameQbxViewHandlers({&gachaService, nullptr}), Platform::ArgumentNullException);
}

}  // namespace
}  // namespace ViewsTest
