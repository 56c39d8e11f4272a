#include <google/protobuf/any.pb.h>

#include "CardPackServiceFixture.h"
#include "core/events/EventDispatcher.h"
#include "platform/util/Exceptions.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "support/GameWindowHarness.h"
#include "support/LogCapture.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "wallet/QbxHelper.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/Window.h"

namespace CardPacksTest {
namespace {

using Orvex::Gacha::GachaOpenPackReward;
using Orvex::Gacha::GachaPackPremium;
using Orvex::Gacha::GachaPackVisual;
using Orvex::Gacha::RewardCardData;

// What one opening window was set up with.
struct OpenPackSetUp {
    // Not owned; tests compare it by address with the visual of the pack they expect.
    const GachaPackVisual* visual = nullptr;
    std::vector<RewardCardData> cards;
    // Calling this plays the part of the player leaving the window, which is what lets a
    // multi-pack flow finish.
    std::function<void()> onAnimationFinish;
    std::vector<std::string> additionalGachaPacks;
};
// The list lives as long as the process, so the fixture's constructor empties it for each test. A
// reference to an element is good only until the next window is set up, since growth can move the
// elements.
std::vector<OpenPackSetUp>& OpenPackSetUps() {
    static std::vector<OpenPackSetUp> setUps;
    return setUps;
}
// Holds addresses rather than copies, so a test can check that the very same pack object reached
// the popup.
std::vector<const GachaPackPremium*>& PremiumSetUps() {
    static std::vector<const GachaPackPremium*> setUps;
    return setUps;
}

// Stand-ins of the opening window and the premium popup under their
// registry entries: each records its set-up.
class StandInOpenPackWindow final : public Orvex::UI::UICanvasBasedUIComponent,
                                    public Orvex::Gacha::IGachaOpenPackWindow {
public:
    Platform::Task<void> SetupAsync(const GachaPackVisual* gachaPackVisual, GachaOpenPackReward reward,
                                    std::function<void()> onAnimationFinish,
                                    std::vector<std::string> additionalGachaPacks) override {
        // The arguments arrive by value and are moved into the record, so the record owns its
        // cards and callback after the call ends.
        OpenPackSetUps().push_back({gachaPackVisual, std::move(reward.Rewards), std::move(onAnimationFinish),
                                    std::move(additionalGachaPacks)});
        // Set-up completes at once; a flow that stays open after this is waiting for the callback,
        // not for the window.
        return Platform::Task<void>::CompletedTask();
    }
};
class StandInPremiumPackPopup final : public Orvex::UI::UICanvasBasedUIComponent,
                                      public Orvex::Gacha::IGachaPremiumPackPopup {
public:
    Platform::Task<void> SetupAsync(const GachaPackPremium& gachaPack) override {
        PremiumSetUps().push_back(&gachaPack);
        return Platform::Task<void>::CompletedTask();
    }
};

// Keeps the order of the cards, so comparing names also checks the order in which they are shown.
std::vector<std::string> Names(const std::vector<RewardCardData>& cards) {
    std::vector<std::string> names;
    for (const RewardCardData& card : cards) names.push_back(card.ProductName);
    return names;
}

// The service's flows with the game's window manager over the bundled
// registry, the opening window's and premium popup's entries naming the
// stand-ins; "currency_updater" announcements counted.
class CardPackFlowsTest : public CardPackServiceTest {
protected:
    using Window = Corvalis::UI::Window;

    CardPackFlowsTest()
        : currencyUpdates(Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
              Orvex::UI::CurrencyUpdater::CurrencyUpdateEventId,
              [this](const std::string&, const Orvex::Core::ObjectArray&) { ++counterRefreshes; })) {
        // Removes what an earlier test in the same process recorded; without this, checks on the
        // first entry or on the size would see old windows.
        OpenPackSetUps().clear();
        PremiumSetUps().clear();
        StandIn<StandInOpenPackWindow>(*Window::GachaOpenPack());
        StandIn<StandInPremiumPackPopup>(*Window::GachaPremiumPackPopup());
        ui.RegisterEntries();
        ui.Initialize();
    }
    void TearDown() override {
        // The window entries are shared beyond this fixture, so their own type names go back for
        // whichever test runs next.
        for (auto& [entry, templateType] : replaced) entry->templateType = templateType;
        CardPackServiceTest::TearDown();
    }

    // The entry names window class T, whose template goes under the entry's template id.
    template <class T>
    void StandIn(Window& entry) {
        (void)Orvex::UI::UIType::Of<T>();
        // The old type name is saved before the next line overwrites it.
        replaced.emplace_back(&entry, entry.templateType);
        entry.templateType = Platform::TypeName<T>();
        CorvaTest::RegisterWindowTemplate<T>(entry.templateGuid);
    }

    // Product opens: `failing` answers error, any other a success whose
    // wallet bytes the recording wallet answers with `walletAnswer`.
    void ScriptProductOpens(const std::string& failing = {}) {
        // The script runs later, when a request reaches the backend, so the lambda holds its own
        // copy of `failing`.
        rewards.ScriptGacha(
            [failing](const gacha::client_request& request) -> std::optional<gacha::server_response> {
                // Requests of other kinds get no scripted answer here.
                if (!request.has_product_chest_open_request_data()) return std::nullopt;
                const bool fails = request.product_chest_open_request_data().product_id() == failing;
                // The one coin in these bytes does not reach the cards while the recording wallet
                // is in use, because that wallet answers with `walletAnswer`. For an error,
                // ProductOpen leaves the details out, so no wallet bytes are sent at all.
                return ProductOpen(
                    WalletUpdateBytes({{"coin", "amount", 1, 1}}), {},
                    fails ? gacha::chest_open_response::error : gacha::chest_open_response::success);
            });
    }
    // Lists the product ids the backend was asked to open and skips other card-pack requests, so a
    // test can tell which packs were really sent.
    std::vector<std::string> ProductOpenRequests() const {
        std::vector<std::string> ids;
        for (const auto& request : rewards.GachaRequests()) {
            if (request.has_product_chest_open_request_data()) {
                ids.push_back(request.product_chest_open_request_data().product_id());
            }
        }
        return ids;
    }
    // Gives null for an id that names no pack.
    static const GachaPackVisual* VisualOf(const std::string& gachaPackId) {
        const Orvex::Gacha::GachaPack* pack = Orvex::Gacha::GachaPacks::GetGachaPackFromID(gachaPackId);
        return pack != nullptr ? pack->GetGachaPackVisual() : nullptr;
    }

    // Built before the constructor body runs, which already registers entries and initializes
    // through it.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    std::vector<std::pair<Window*, std::string>> replaced;
    // Declared before the subscription whose handler increments it, so it is initialized earlier
    // and destroyed later than that subscription.
    int counterRefreshes = 0;
    Platform::Subscription currencyUpdates;
};

TEST_F(CardPackFlowsTest, OpeningNoPacksSendsNothing) {
    Connect();
    Platform::Task<void> opening = service->OpenMultipleProductGachaPacks({});
    // Checked before any frame is pumped: with no packs the task is already complete when the call
    // returns.
    EXPECT_TRUE(opening.IsCompletedSuccessfully());
    // Gives a late request or window the chance to appear before the checks that there is none.
    EXPECT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(rewards.GachaRequests().empty());
    EXPECT_TRUE(OpenPackSetUps().empty());
}

TEST_F(CardPackFlowsTest, OpeningProductPacksSendsTheFirstAndLeavesTheRestToTheWindow) {
    Connect();
    ScriptProductOpens();
    // Change takes the old and the new value. Coins go from 0 to 120 and make a card of 120, while
    // the pack going from 1 to 0 is the cost and makes no card.
    walletAnswer = {Change("coin", 0, 120), Change("pack_tier1_basic", 1, 0)};
    Platform::Task<void> opening =
        service->OpenMultipleProductGachaPacks({"pack_tier1_basic", "pack_tier2_silver", "pack_tier3_gold"});
    // A fatal check, because the code below takes the first element of the list.
    ASSERT_TRUE(Pump([] { return !OpenPackSetUps().empty(); }));
    EXPECT_TRUE(ui.PumpUntilIdle());

    EXPECT_EQ(ProductOpenRequests(), (std::vector<std::string>{"pack_tier1_basic"}));
    const OpenPackSetUp& setUp = OpenPackSetUps().front();
    EXPECT_EQ(setUp.visual, VisualOf("pack_tier1_basic"));
    // The remaining packs go to the window in their given order, and no request has been sent for
    // them.
    EXPECT_EQ(setUp.additionalGachaPacks, (std::vector<std::string>{"pack_tier2_silver", "pack_tier3_gold"}));
    ASSERT_EQ(Names(setUp.cards), (std::vector<std::string>{"coin"}));
    EXPECT_EQ(setUp.cards[0].Amount, 120);
    EXPECT_EQ(counterRefreshes, 1);
    EXPECT_NE(ui.Manager().GetInstanceFromType<StandInOpenPackWindow>(), nullptr);

    // The flow lasts until the player leaves the window.
    EXPECT_FALSE(opening.IsCompleted());
    ASSERT_TRUE(setUp.onAnimationFinish);
    setUp.onAnimationFinish();
    // The callback need not complete the task on the spot, so frames are pumped until it does.
    EXPECT_TRUE(Pump([&] { return opening.IsCompleted(); }));
    EXPECT_TRUE(opening.IsCompletedSuccessfully());
    // Finishing the animation does not open the remaining packs from this flow; the request count
    // stays at one.
    EXPECT_EQ(ProductOpenRequests().size(), 1u);
}

TEST_F(CardPackFlowsTest, AFailedOpeningShowsTheGenericErrorPopupAndOpensNoMore) {
    Connect();
    ScriptProductOpens("pack_tier1_basic");
    Platform::Task<void> opening =
        service->OpenMultipleProductGachaPacks({"pack_tier1_basic", "pack_tier2_basic"});
    EXPECT_TRUE(Pump([&] { return opening.IsCompleted(); }));
    // The failure is handled inside the flow, so the caller gets a normally completed task and the
    // popup is the visible sign.
    EXPECT_TRUE(opening.IsCompletedSuccessfully());
    EXPECT_TRUE(ui.PumpUntilIdle());
    EXPECT_NE(ui.Manager().GetInstanceFromType<Corvalis::UI::GenericPopup>(), nullptr);
    EXPECT_TRUE(OpenPackSetUps().empty());
    // The second pack would have succeeded under this script, so its absence shows that the flow
    // stopped at the first failure.
    EXPECT_EQ(ProductOpenRequests(), (std::vector<std::string>{"pack_tier1_basic"}));
    EXPECT_EQ(counterRefreshes, 0);
}

TEST_F(CardPackFlowsTest, CardsOnlyOpensEachPackAndSkipsAFailedOne) {
    Connect();
    ScriptProductOpens("pack_tier2_basic");
    // Each successful open is answered with both changes, gems listed before coins.
    walletAnswer = {Change("gem", 0, 2), Change("coin", 0, 40)};
    Platform::Task<std::vector<RewardCardData>> cards = service->GetMergedCardDataFromGachaPacksAsync(
        {"pack_tier1_basic", "pack_tier2_basic", "pack_tier3_basic"});
    EXPECT_TRUE(Pump([&] { return cards.IsCompleted(); }));
    ASSERT_TRUE(cards.IsCompletedSuccessfully());
    // Two of the three packs succeed with two cards each, which makes four. Coins come first in
    // each pair although the wallet listed gems first, so the order is not the wallet's.
    EXPECT_EQ(Names(cards.GetResult()), (std::vector<std::string>{"coin", "gem", "coin", "gem"}))
        << "one pack after the other, not combined";
    // The failed pack is the middle one, so the third request shows that the loop carries on after
    // an error.
    EXPECT_EQ(ProductOpenRequests(),
              (std::vector<std::string>{"pack_tier1_basic", "pack_tier2_basic", "pack_tier3_basic"}));
    EXPECT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(OpenPackSetUps().empty());
    // Collecting the cards alone leaves the currency announcement unsent, just as it opens no
    // window.
    EXPECT_EQ(counterRefreshes, 0);
}

TEST_F(CardPackFlowsTest, AnAdRewardWithoutContextShowsNoEarlierRefunds) {
    // An earlier opening left duplicates and refunded coins that no window took.
    walletAnswer = {Change("coin", 0, 500)};
    // Dispatched without a connection or a running flow, so the opening is recorded and nothing
    // consumes it.
    Dispatch(ProductOpen(WalletUpdateBytes({{"coin", "amount", 500, 500}}),
                         {Refund("character_ace", 1, "coin", 100)}));
    // Makes sure there is an old refund to leak; without it the check on the coin card below would
    // prove nothing.
    ASSERT_EQ(service->LastGachaPackRewardDuplicates().size(), 1u);

    const GachaPackVisual* visual = VisualOf("pack_tier1_gold");
    ASSERT_NE(visual, nullptr);
    Platform::Task<void> shown =
        service->ShowGachaOpenAnimation({Change("coin", 500, 800)}, std::nullopt, visual, 0, nullptr);
    ASSERT_TRUE(ui.Settle(shown));
    ASSERT_EQ(OpenPackSetUps().size(), 1u);
    ASSERT_EQ(Names(OpenPackSetUps()[0].cards), (std::vector<std::string>{"coin"}));
    // The change from 500 to 800 gives 300. Had the earlier refund of 100 been counted, the card
    // would show 200.
    EXPECT_EQ(OpenPackSetUps()[0].cards[0].Amount, 300) << "no earlier refund is taken off this coin card";
    EXPECT_EQ(OpenPackSetUps()[0].visual, visual);
    EXPECT_TRUE(OpenPackSetUps()[0].additionalGachaPacks.empty());

    // With context data, its packed refunds are this opening's duplicates.
    google::protobuf::Any packed;
    // One jersey is taken back for 50 coins. The refund is wrapped in an Any, whose serialized
    // bytes form the context data.
    packed.PackFrom(Refund("jersey_flash", 1, "coin", 50));
    const std::string blob = packed.SerializeAsString();
    Platform::Task<void> again = service->ShowGachaOpenAnimation(
        {Change("coin", 800, 900), Change("jersey_flash", 1, 1)},
        Orvex::Qbx::ContextData{std::vector<std::uint8_t>(blob.begin(), blob.end())}, visual, 0, nullptr);
    ASSERT_TRUE(ui.Settle(again));
    ASSERT_EQ(OpenPackSetUps().size(), 2u);
    // Taken only after the second window has been recorded, since adding that entry could have
    // moved the first.
    const std::vector<RewardCardData>& cards = OpenPackSetUps()[1].cards;
    ASSERT_EQ(Names(cards), (std::vector<std::string>{"coin", "jersey_flash"}));
    // Coins rise by 100, from 800 to 900, and 50 of them are the refund, which leaves 50 on the
    // coin card.
    EXPECT_EQ(cards[0].Amount, 50);
    // The jersey's own change is zero, from 1 to 1, yet it still gets a card, marked as a
    // duplicate with its refund.
    EXPECT_TRUE(cards[1].IsDuplicate);
    EXPECT_EQ(cards[1].CoinsRefund, 50);
}

TEST_F(CardPackFlowsTest, OpensThePremiumPopupAndRefusesUnknownPacks) {
    GachaPackPremium* premium = Orvex::Gacha::GachaPack::PackPremiumSuper();
    ASSERT_NE(premium, nullptr);
    Platform::Task<void> popup = service->OpenGachaPremiumPackPopup(*premium);
    ASSERT_TRUE(ui.Settle(popup));
    // Compares addresses, so a copy of the pack would not pass.
    EXPECT_EQ(PremiumSetUps(), (std::vector<const GachaPackPremium*>{premium}));
    EXPECT_NE(ui.Manager().GetInstanceFromType<StandInPremiumPackPopup>(), nullptr);

    // Capturing has to start before the call, which logs its error while it runs.
    CorvaTest::LogCapture log;
    Platform::Task<void> unknown = service->ShowGachaOpenAnimation("no_such_pack", nullptr, {});
    // The task is faulted as soon as the call returns, with no frame pumped.
    EXPECT_TRUE(unknown.IsFaulted());
    // GetResult rethrows the exception stored in the task, which is how an awaiting caller would
    // meet it.
    EXPECT_THROW(unknown.GetResult(), Platform::InvalidOperationException);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "[CorvaGachaService] No card pack has the id 'no_such_pack'. No opening window can be "
                     "shown."));
    EXPECT_TRUE(OpenPackSetUps().empty());
}

// The flows read the opening record right after their request resumes: the
// card-pack listener must have handled the answer by then. This is the
// connection's own delivery over TLS, not a dispatch by the test.
Platform::Task<bool> RecordedWhenTheRequestResumes(CorvaGachaService* service) {
    Platform::Task<std::optional<gacha::product_chest_open_response>> sent =
        service->SendProductChestOpenRequest("pack_tier1_basic");
    const std::optional<gacha::product_chest_open_response> answer = co_await sent;
    // Evaluated directly after the await resumes, with no further wait. If the listener ran later
    // than the resume, the record would still be empty and the result false.
    co_return answer.has_value() && service->LastGachaPackRewards().has_value();
}

TEST_F(CardPackFlowsTest, TheListenerHasRecordedTheAnswerBeforeTheRequestResumes) {
    Connect();
    ScriptProductOpens();
    walletAnswer = {Change("coin", 0, 10)};
    // Repeated so that the order has to hold on later requests over the same connection too, not
    // just on the first.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // An error answer clears the recorded rewards, so a value seen later in the round cannot
        // be left over from the round before.
        Dispatch(ProductOpen("", {}, gacha::chest_open_response::error));
        ASSERT_FALSE(service->LastGachaPackRewards().has_value());
        Platform::Task<bool> recorded = RecordedWhenTheRequestResumes(service);
        ASSERT_TRUE(Pump([&] { return recorded.IsCompleted(); }));
        EXPECT_TRUE(recorded.GetResult());
    }
    // One wallet message for each successful open. The dispatched errors carry no wallet bytes and
    // so add none.
    EXPECT_EQ(recordingWallet.received.size(), 3u);
}

// The whole road over TLS with the real wallet: the backend's wallet takes
// the pack and gives its contents, refunding two duplicate aces in coins;
// the client's remote wallet backend applies the answer's wallet bytes.
class CardPackOpenEndToEndTest : public CardPackFlowsTest {
protected:
    // SetUp calls this after construction is complete, so the override is in effect and `remote`
    // exists. Since it is not the recording wallet, Connect also passes it the session's wallet
    // state.
    Orvex::Qbx::IQbxServiceBackend* WalletBackend() override { return &remote; }

    Orvex::Qbx::DefaultQbxServiceRemoteBackend remote{&catalogue, &wallet, nullptr, nullptr, nullptr};
};

TEST_F(CardPackOpenEndToEndTest, OpensAProductPackAndShowsItsCards) {
    const std::string user = CorvaTest::TestBackend::DefaultSessionResponse().user_id();
    // Set before Connect, because the client receives its starting wallet with the session
    // response.
    walletServer.SetValues(user, {{{"pack_tier1_basic", "amount"}, 1}, {{"coin", "amount"}, 50}});
    CorvaTest::TestBackendRewards::PackOpening opening;
    opening.Gives = {{{"coin", "amount"}, 250},
                     {{"gem", "amount"}, 5},
                     {{"character_ace", "amount"}, 3},
                     {{"jersey_flash", "amount"}, 1}};
    // Two of the three aces are taken back for 100 coins in total, not 100 each.
    opening.Duplicates = {{{"character_ace", "amount"}, 2, 100}};
    rewards.ServeProductOpens(walletServer, {{"pack_tier1_basic", opening}});
    Connect();
    // Confirms that the session's wallet state reached the client, so the amounts checked later
    // are the result of the opening.
    ASSERT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("coin"), 50);

    Platform::Task<void> flow = service->OpenMultipleProductGachaPacks({"pack_tier1_basic"});
    ASSERT_TRUE(Pump([] { return !OpenPackSetUps().empty(); }));
    EXPECT_TRUE(ui.PumpUntilIdle());

    // The wallet as the server left it.
    EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("coin"), 400);
    EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("gem"), 5);
    // Three aces given and two taken back leave one.
    EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("character_ace"), 1);
    EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("pack_tier1_basic"), 0);
    EXPECT_EQ(walletServer.GetValues(user).at({"coin", "amount"}), 400);
    // The recorded changes left after the duplicate card took the aces'.
    ASSERT_TRUE(service->LastGachaPackRewards().has_value());
    // A map keyed by product name makes the comparison independent of the order of the changes.
    std::map<std::string, std::int64_t> deltas;
    for (const auto& change : *service->LastGachaPackRewards())
        deltas[change->Product()->Name()] = change->DeltaValue();
    // The coin delta of 350 still includes the refund of 100; it is taken off only on the coin
    // card. The pack itself appears as -1 and gets no card.
    EXPECT_EQ(deltas, (std::map<std::string, std::int64_t>{
                          {"coin", 350}, {"gem", 5}, {"jersey_flash", 1}, {"pack_tier1_basic", -1}}));

    const std::vector<RewardCardData>& cards = OpenPackSetUps().front().cards;
    // The duplicate's card comes after the others, although the pack lists the ace before the
    // jersey.
    ASSERT_EQ(Names(cards), (std::vector<std::string>{"coin", "gem", "jersey_flash", "character_ace"}));
    EXPECT_EQ(cards[0].Amount, 250) << "350 coins, 100 of them the refund";
    EXPECT_EQ(cards[0].AmountPrefix, "+");
    EXPECT_EQ(cards[1].Amount, 5);
    EXPECT_EQ(cards[2].Amount, 1);
    EXPECT_EQ(cards[2].AmountPrefix, "x");
    EXPECT_TRUE(cards[3].IsDuplicate);
    // The card shows all three aces the pack gave, while the wallet keeps only one of them.
    EXPECT_EQ(cards[3].Amount, 3);
    EXPECT_EQ(cards[3].CoinsRefund, 100);

    // Without this call the flow would stay open, as it waits for the window to be left.
    OpenPackSetUps().front().onAnimationFinish();
    EXPECT_TRUE(Pump([&] { return flow.IsCompleted(); }));
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace CardPacksTest
