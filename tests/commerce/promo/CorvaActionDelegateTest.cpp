/*
 * Drives the promotion action hook by method name and checks its results together with their
 * effects on the wallet, store, shop and engine. The fixture starts the engine with one offer,
 * "Bundle", whose display type 130 is served by a fake start page. Tests call actions through Run,
 * or raise wallet and store events that the hook listens to, and then read what the fakes
 * recorded. Work that crosses threads or opens a popup needs frames or the UI pumped before it can
 * be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WindowsDelegatesFixture.h"
#include "commerce/promo/CorvaActionDelegate.h"
#include "core/events/EventDispatcher.h"
#include "core/events/GlobalEventDispatcher.h"
#include "wallet/QbxHelper.h"

namespace {

using Corvalis::Promo::CorvaActionDelegate;
using DelegatesTest::PS::ActionConfig;
using DelegatesTest::PS::ActionParameters;
using DelegatesTest::PS::ActionResult;
namespace PS = DelegatesTest::PS;

// A layout hook that knows the display type the bundle badge shows its offer in.
struct StartPageLayout final : PS::LayoutDelegate {
    // The number ties this hook to the offer's layoutType and to the fake component, while the
    // name is what a redirect target is matched against. Changing one without the others breaks
    // the redirect tests.
    StartPageLayout() { RegisterDisplayType(130, "StartPagePopup"); }
};

class CorvaActionDelegateTest : public DelegatesTest::WindowsDelegatesTest {
protected:
    CorvaActionDelegateTest() {
        PS::PromoDelegates hooks;
        hooks.DeliveryDelegate = std::make_shared<PromoEngineTest::FakeDelivery>();
        hooks.LayoutDelegate = std::make_shared<StartPageLayout>();
        hooks.EventsDelegate = std::make_shared<PromoEngineTest::FakeEvents>();
        PS::PromoManager::Initialize(std::move(hooks));
        // The campaign is loaded after Initialize, so the engine already has its hooks when the
        // offer arrives.
        CorvaTest::LoadCampaignNow({PS::CampaignContent::ReadOfferConfig(
            R"({"displayConfigs": [{"Type": {"layoutType": 130}, "AssetPath": "p"}]})", "Bundle")});
        PS::PromoManager::RegisterDisplayComponent(startPage);
    }
    // The engine was given startPage, which is destroyed right after this body, so it has to be
    // withdrawn here.
    ~CorvaActionDelegateTest() override { PS::PromoManager::UnregisterDisplayComponent(startPage); }

    // Without an offer the parameters carry a null one, which is how the tests reach the paths
    // where an offer is required.
    ActionResult Run(const std::string& method, const std::string& parameter, PS::Offer* offer = nullptr) {
        ActionParameters parameters;
        parameters.Offer = offer;
        parameters.ActionConfigParameter = parameter;
        return actions->Execute(method, parameters);
    }

    // These fakes must be declared above the action hook: it is given their addresses, and reverse
    // destruction order then removes the hook first.
    CorvaTest::FakePurchaseAttribution attribution;
    CorvaTest::FakeShopRedirectEntry shop;
    CorvaTest::FakePremiumPackOffer packs;
    PromoEngineTest::FakeComponent startPage{{PS::DisplayType(130)}};
    // Held by pointer so that a test can destroy the hook midway and check that it stops
    // listening.
    std::unique_ptr<CorvaActionDelegate> actions = std::make_unique<CorvaActionDelegate>(
        qbx, store, Corvalis::Promo::CorvaActionServices{&attribution, &shop, &packs, nullptr, nullptr});
};

TEST_F(CorvaActionDelegateTest, AffordablePurchaseOpensThePendingPopupAndWaits) {
    catalogue.AddStore("gems_pack", "com.corva.gems");
    // The card costs 100 coins and the next line holds 30, so the purchase below is 70 short.
    catalogue.AddSoft("buy_card", {{"card_a", "amount", 1}}, {{"coins", "amount", 100}});
    Hold({{"coins", "amount", 30}});
    std::vector<std::pair<std::string, std::int64_t>> missed;
    auto subscription =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Qbx::QbxHelperEvents::OnNotEnoughCurrencyEvent>(
            [&](const Orvex::Qbx::QbxHelperEvents::OnNotEnoughCurrencyEvent& e) {
                missed.emplace_back(e.ProductId, e.Amount);
            });

    EXPECT_EQ(Run("Purchase", "buy_card"), ActionResult::Fail);
    // The event carries the shortfall, 100 - 30 = 70, rather than the price.
    EXPECT_EQ(missed, (std::vector<std::pair<std::string, std::int64_t>>{{"coins", 70}}));
    EXPECT_EQ(Run("Purchase", "no_such_transaction"), ActionResult::Fail);
    EXPECT_TRUE(log.Contains(
        Platform::LogLevel::Error,
        "CorvaActionDelegate: Purchase names no transaction of the wallet: no_such_transaction"));
    // Pumping first gives a popup the chance to appear, so the null check shows that neither
    // failed purchase opened one.
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(PendingPopup(), nullptr);

    // Delayed, unlike Fail, means the action has started and its outcome is still to come.
    EXPECT_EQ(Run("Purchase", "gems_pack"), ActionResult::Delayed);
    ASSERT_TRUE(ui.PumpUntilIdle());
    ASSERT_NE(PendingPopup(), nullptr) << "the store purchase waits in the pending popup";
    // Still the single shortfall from the card: neither the unknown transaction nor the store
    // purchase reported missing currency.
    EXPECT_EQ(missed.size(), 1u);
}

TEST_F(CorvaActionDelegateTest, WalletOutcomesReachTheMainThreadThenTheCurrencyUpdater) {
    std::vector<std::string> published;
    // Registered under the fixture's address, the key that RemoveSubscriber uses at the end.
    Orvex::Core::EventDispatcher<>::GlobalInstance().AddSubscriber(
        std::string(CorvaActionDelegate::CurrencyUpdaterEvent),
        [&](const std::string& event, const Orvex::Core::ObjectArray&) { published.push_back(event); }, this);
    const auto transaction = catalogue.AddSoft("buy_card", {}, {});
    const Orvex::Qbx::QbxUpdate outcome(
        std::make_shared<const Orvex::Qbx::TransactionResult>(transaction, true, nullptr), std::nullopt,
        nullptr, std::nullopt);
    // Same update type with a null transaction result, the one difference the filter is tested on.
    const Orvex::Qbx::QbxUpdate push(nullptr, std::nullopt, nullptr, std::nullopt);

    std::thread worker([&] {
        qbx.updates.Raise(outcome);
        qbx.updates.Raise(push);
    });
    // Joining before the check makes sure both updates were raised, so an empty list means they
    // were deferred and not merely late. It also keeps the list from being read while the worker
    // runs.
    worker.join();
    EXPECT_TRUE(published.empty()) << "nothing runs off the main thread";
    // One frame handles both queued updates: the outcome adds one event and the push adds none.
    Frames(1);
    EXPECT_EQ(published.size(), 1u) << "a push without a transaction result is not forwarded";

    qbx.updates.Raise(outcome);
    EXPECT_EQ(published.size(), 2u) << "on the main thread it runs at once";

    actions.reset();
    qbx.updates.Raise(outcome);
    // The frame lets anything still queued run, so an unchanged count of 2 proves that nothing was
    // forwarded.
    Frames(1);
    EXPECT_EQ(published.size(), 2u) << "a destroyed hook no longer listens";
    // The subscriber captures a local vector by reference, so it must be gone before the test
    // returns. The checks above are non-fatal, which guarantees this line is reached.
    Orvex::Core::EventDispatcher<>::GlobalInstance().RemoveSubscriber(this);
}

TEST_F(CorvaActionDelegateTest, EveryStorePurchaseIsAttributed) {
    // Price and currency are keyed by product id and set before the purchase completes, because
    // the report takes them from the store and not from the transaction.
    store.prices["com.corva.gems"] = 4.99;
    store.currencyCodes["com.corva.gems"] = "EUR";
    auto google = std::make_shared<Orvex::InAppPurchasing::GooglePlayReceipt>();
    google->Data = "{\"orderId\":\"1\"}";
    google->Signature = "c2ln";
    Orvex::InAppPurchasing::Transaction purchase;
    purchase.ProductId = "com.corva.gems";
    purchase.Receipt = google;
    store.RaiseComplete(purchase);
    // The transaction is reused with just its receipt replaced, so any difference in the second
    // report comes from the receipt type.
    purchase.Receipt = std::make_shared<Orvex::InAppPurchasing::AppleReceipt>();
    store.RaiseComplete(purchase);

    ASSERT_EQ(attribution.reports.size(), 2u);
    const auto& first = attribution.reports[0];
    EXPECT_EQ(first.productId, "com.corva.gems");
    EXPECT_DOUBLE_EQ(first.price, 4.99);
    EXPECT_EQ(first.currencyCode, "EUR");
    // The fallback is an empty string, so a missing key shows up as a mismatch with the receipt's
    // non-empty data.
    EXPECT_EQ(first.parameters.TryGetParamterValue<std::string>("googlePurchaseData", ""), google->Data);
    EXPECT_EQ(first.parameters.TryGetParamterValue<std::string>("googlePurchaseSignature", ""),
              google->Signature);
    EXPECT_TRUE(attribution.reports[1].parameters.Parameters().empty())
        << "other receipts give the empty bag";
}

TEST_F(CorvaActionDelegateTest, RedirectTargetsSplitOnTheSeparator) {
    // With one known pack, "pack_free" is still requested but fails, which separates an unknown
    // pack from a missing argument, where nothing is requested.
    packs.known = {"pack_premium"};
    const struct {
        const char* parameter;
        ActionResult result;
        std::vector<std::string> packsRequested;
    } cases[] = {
        {"DailyDeals!5", ActionResult::Success, {}},
        {"DailyDeals!x", ActionResult::Success, {}},
        {"DailyDeals", ActionResult::Fail, {}},
        {"GachaPack!pack_premium!extra", ActionResult::Success, {"pack_premium"}},
        {"GachaPack!pack_free", ActionResult::Fail, {"pack_free"}},
        {"GachaPack", ActionResult::Fail, {}},
        {"ProgressiveVideoAds", ActionResult::Success, {}},
        // Not a game target: the engine's redirect, which needs an offer.
        {"StartPagePopup", ActionResult::Fail, {}},
    };
    // The text before the first "!" picks the target and the next piece is its argument:
    // "GachaPack!pack_premium!extra" requests pack_premium and ignores the rest. A daily deal
    // needs an argument, but "x" is accepted as well as "5".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        // The fake accumulates requests, so each case starts from an empty list.
        packs.requested.clear();
        EXPECT_EQ(Run("RedirectToTarget", c.parameter), c.result);
        EXPECT_EQ(packs.requested, c.packsRequested);
    }
    EXPECT_TRUE(shop.entries.empty());
    EXPECT_EQ(startPage.showCalls, 0);
    // Success from "DailyDeals!5" above does not mean that deal 5 can be claimed.
    EXPECT_FALSE(actions->TryClaimDailyDeal(5));

    PS::Offer& offer = CorvaTest::OfferNamed("Bundle");
    // Same target as the failing last case; the offer alone turns it into a success.
    EXPECT_EQ(Run("RedirectToTarget", "StartPagePopup", &offer), ActionResult::Success);
    EXPECT_EQ(startPage.showCalls, 1) << "the engine shows the offer in the display type of that name";
}

TEST_F(CorvaActionDelegateTest, BundleBadgeOpensTheShopThenTheOffersStartPage) {
    PS::Offer& offer = CorvaTest::OfferNamed("Bundle");
    EXPECT_EQ(Run("RedirectToTarget", "BundleBadge", &offer), ActionResult::Success);
    ASSERT_EQ(shop.entries.size(), 1u);
    EXPECT_EQ(shop.entries[0].displayType, PS::DisplayType(120));
    EXPECT_EQ(shop.entries[0].segment, 0);
    // Compares addresses: the shop must receive the very offer the action was run with.
    EXPECT_EQ(shop.entries[0].offer, &offer);
    EXPECT_EQ(startPage.showCalls, 0) << "the start page waits for the shop";
    // Stands in for the shop becoming open, which triggers the deferred start page.
    shop.OpenShop();
    EXPECT_EQ(startPage.showCalls, 1);
}

TEST_F(CorvaActionDelegateTest, PurchaseActionsAreValidBelowTheirClaimLimit) {
    catalogue.AddSoft("limited", {}, {});
    ActionConfig purchase;
    purchase.MethodName = "Purchase";
    purchase.Parameter = "limited";
    // Copies the parameter too, so both actions name "limited" and differ in method alone. That
    // shows the claim limit is applied to purchases and not to redirects.
    ActionConfig redirect = purchase;
    redirect.MethodName = "RedirectToTarget";
    EXPECT_TRUE(actions->IsActionValid(purchase));
    qbx.limitReached.insert("limited");
    EXPECT_FALSE(actions->IsActionValid(purchase));
    EXPECT_TRUE(actions->IsActionValid(redirect));
}

}  // namespace
