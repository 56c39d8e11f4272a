/*
 * Runs the static QbxHelper facade against the three global holders it works through: the
 * catalogue, the wallet and the service. The fixture points them at its own objects, Hold fills
 * the wallet, and the tests then ask the helper what is affordable, owned, priced or contained in
 * a transaction, or let it start one. Starting has the strictest rule: the callback comes once,
 * even if the service or backend is destroyed meanwhile. The last tests unset or replace the
 * holders to see how the helper and a UI counter cope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "core/events/EventDispatcher.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "wallet/DefaultQbxService.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxHolders.h"
#include "wallet/remote/DefaultExternalWallet.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

using namespace Orvex::Qbx;
using ServiceTest::Describe;
using HelperValues = QbxHelper::Values;
using ValueList = QbxHelper::ValueList;

namespace {

// "ok tx=buy_card error=none", "fail tx=- error=General/1": a result as one text.
std::string Outcome(const TransactionResultPtr& result) {
    return std::string(result->Success ? "ok" : "fail") +
           " tx=" + (result->Transaction ? result->Transaction->Name() : "-") +
           " error=" + Describe(result->Error);
}

// The facade over the three holders: the code-built catalogue, the wallet
// mirror filled directly and the service over the store fake.
class QbxHelperTest : public CorvaTest::CoreTest {
protected:
    // AddSoft takes the bundle first and the cost second: buy_card gives one card_a, its level 2
    // and 5 coins for 100 coins. The odd entries exist for edge cases, such as free with neither
    // side and only_level with a cost that has no amount. The holders are global, so each test's
    // new fixture points them at its own objects again.
    QbxHelperTest() {
        catalogue.AddSoft("buy_card",
                          {{"card_a", "amount", 1}, {"card_a", "level", 2}, {"coins", "amount", 5}},
                          {{"coins", "amount", 100}});
        catalogue.AddSoft("coins_and_gems", {}, {{"coins", "amount", 10}, {"gems", "amount", 5}});
        catalogue.AddSoft("needs_level", {}, {{"card_a", "level", 3}});
        catalogue.AddSoft("free", {}, {});
        catalogue.AddSoft("only_level", {}, {{"card_a", "level", 1}});
        catalogue.AddSoft("two_cards", {{"card_a", "amount", 1}, {"card_b", "amount", 1}}, {});
        catalogue.AddSoft("mixed", {{"card_a", "amount", 1}, {"coins", "amount", 1}}, {});
        catalogue.AddStore("gems_pack", "com.corva.gems", InAppPurchaseType::Consumable, 1.99);
        QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Wallet::SetImplementation(&wallet);
        QbxService::SetImplementation(&service);
    }
    // Replaces the whole wallet content, so Hold({}) empties it. The ASSERT needs a void function
    // and leaves only Hold, not the calling test.
    void Hold(const ServiceTest::Triples& held) {
        std::vector<ValuePtr<IProductPropertyValue>> values;
        for (const auto& [product, property, value] : held)
            values.push_back(catalogue.Value(product, property, value));
        const auto collection = HelperValues::Of(values);
        std::shared_ptr<const ProductPropertyValueChanges> changes;
        ASSERT_TRUE(wallet.Set(&collection, changes));
    }

    // The wallet and the service take the addresses of the members above them, so this order must
    // stay: members are destroyed in reverse, dependents first.
    ServiceTest::Catalogue catalogue;
    ServiceTest::Backend backend;
    CorvaTest::FakeInAppPurchasesService store;
    DefaultExternalWallet wallet{&catalogue};
    DefaultQbxService service{&catalogue, &backend, &store, nullptr};
};

TEST_F(QbxHelperTest, HasEnoughCurrencyReportsTheFirstShortCostValue) {
    // The shortfall is cost minus held for the same property. With 50 coins and 2 gems against 10
    // and 5, coins pass and gems lack 3. needs_level lacks 3 - 1 = 2, and the 9 held as amount
    // don't help. 100 minus the smallest int64 would overflow, so the result stops at the largest
    // one. No cost, a store price and an unknown id all count as enough.
    const struct {
        const char* transaction;
        ServiceTest::Triples held;
        bool enough;
        const char* product;
        std::int64_t missing;
    } cases[] = {
        {"buy_card", {{"coins", "amount", 30}}, false, "coins", 70},
        {"buy_card", {{"coins", "amount", 100}}, true, "", 0},
        {"buy_card", {}, false, "coins", 100},
        {"coins_and_gems", {{"coins", "amount", 50}, {"gems", "amount", 2}}, false, "gems", 3},
        {"needs_level", {{"card_a", "level", 1}, {"card_a", "amount", 9}}, false, "card_a", 2},
        {"buy_card",
         {{"coins", "amount", std::numeric_limits<std::int64_t>::min()}},
         false,
         "coins",
         std::numeric_limits<std::int64_t>::max()},
        {"free", {}, true, "", 0},
        {"gems_pack", {}, true, "", 0},
        {"unknown", {}, true, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transaction);
        Hold(c.held);
        // Stale starting values show that both outputs are also reset when there is enough.
        std::string product = "stale";
        std::int64_t missing = -1;
        EXPECT_EQ(QbxHelper::HasEnoughCurrency(Text(c.transaction), product, missing), c.enough);
        EXPECT_EQ(product, c.product);
        EXPECT_EQ(missing, c.missing);
    }
}

TEST_F(QbxHelperTest, CheckIfEnoughCurrencyPublishesTheShortfallOrStartsTheTransaction) {
    std::vector<std::pair<std::string, std::int64_t>> events;
    auto subscription =
        Orvex::Core::GlobalEventDispatcher::Subscribe<QbxHelperEvents::OnNotEnoughCurrencyEvent>(
            [&](const QbxHelperEvents::OnNotEnoughCurrencyEvent& e) {
                events.emplace_back(e.ProductId, e.Amount);
            });
    Hold({{"coins", "amount", 30}});
    int calls = 0;
    // 30 coins against a cost of 100: the task is already complete with false, the event carries
    // the missing 70, and neither the callback nor the backend is reached.
    Platform::Task<bool> refused =
        QbxHelper::CheckIfEnoughCurrencyAndPerformTransaction("buy_card", [&](auto&) { ++calls; }, {}, {});
    ASSERT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_FALSE(refused.GetResult());
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(std::string("coins"), std::int64_t{70}));
    EXPECT_EQ(backend.softCalls, 0);

    // A store-paid transaction is always affordable here: the purchase starts.
    Platform::Task<bool> started = QbxHelper::CheckIfEnoughCurrencyAndPerformTransaction(
        "gems_pack", [&](auto&) { ++calls; }, "popup", "offer");
    // The task stays open until the store answers, here with a cancellation.
    EXPECT_FALSE(started.IsCompleted());
    ASSERT_EQ(store.purchaseCalls.size(), 1u);
    store.Cancel("com.corva.gems");
    ASSERT_TRUE(started.IsCompletedSuccessfully());
    // True means that the transaction was started, not that it succeeded: this one was cancelled.
    // The callback is where the outcome arrives.
    EXPECT_TRUE(started.GetResult());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(QbxHelperTest, PerformTransactionCallsBackExactlyOnce) {
    // An empty or absent id fails without an error, an unknown one with General/1. buy_card
    // succeeds although the wallet is empty, so PerformTransaction, unlike the checking variant
    // above, doesn't refuse for missing coins. An unset service gives a failed result here instead
    // of an exception.
    const struct {
        const char* name;
        Text id;
        bool serviceSet;
        std::string expected;
    } cases[] = {
        {"empty id", Text(""), true, "fail tx=- error=none"},
        {"absent id", std::nullopt, true, "fail tx=- error=none"},
        {"unknown id", Text("nope"), true, "fail tx=- error=General/1"},
        {"soft purchase", Text("buy_card"), true, "ok tx=buy_card error=none"},
        {"unset service holder", Text("buy_card"), false, "fail tx=- error=none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QbxService::SetImplementation(c.serviceSet ? &service : nullptr);
        std::vector<std::string> results;
        Platform::Task<void> task = QbxHelper::PerformTransaction(
            c.id, [&](const TransactionResultPtr& result) { results.push_back(Outcome(result)); },
            "placement", "context");
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.expected);
    }
    // The last row left the service holder unset, so this also shows that the callback is checked
    // before the service is looked up.
    EXPECT_THROW((void)QbxHelper::PerformTransaction("buy_card", nullptr, {}, {}),
                 Platform::ArgumentNullException);
}

// A transaction still waiting when its service or the service's remote
// backend goes is settled as a failure: the callback comes once all the same.
TEST_F(QbxHelperTest, PerformTransactionCallsBackWhenItsServiceGoesWhileWaiting) {
    // While the service lives it can still name the transaction in the failure. If it goes first,
    // a soft purchase waiting in the backend has nobody to complete the result, and the callback
    // gets a bare failure with no transaction or error.
    const struct {
        const char* name;
        const char* transaction;
        bool backendGoesFirst;
        std::string expected;
    } cases[] = {
        // The store purchase waits in the service.
        {"store purchase, service goes", "gems_pack", false, "fail tx=gems_pack error=General/0"},
        // The soft purchase waits in the backend for the server's answer.
        {"soft purchase, backend goes", "buy_card", true, "fail tx=buy_card error=General/0"},
        {"soft purchase, service then backend go", "buy_card", false, "fail tx=- error=none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 500 coins cover the cost of 100, so a shortage can't be what ends the purchase.
        Hold({{"coins", "amount", 500}});
        auto remote =
            std::make_unique<DefaultQbxServiceRemoteBackend>(&catalogue, &wallet, nullptr, nullptr, &store);
        // Accepts the message, but no answer is ever delivered, which keeps the soft purchase
        // waiting.
        remote->SetSendMessageCallback([](const std::string&, const Text&) -> std::uint64_t { return 1; });
        auto doomed = std::make_unique<DefaultQbxService>(&catalogue, remote.get(), &store, nullptr);
        QbxService::SetImplementation(doomed.get());
        std::vector<std::string> results;
        Platform::Task<void> task = QbxHelper::PerformTransaction(
            c.transaction, [&](const TransactionResultPtr& result) { results.push_back(Outcome(result)); },
            "placement", "context");
        Frames(2);
        ASSERT_FALSE(task.IsCompleted());
        ASSERT_TRUE(results.empty());

        // Moves the holder off the doomed service before it is destroyed, so it isn't left with a
        // dangling pointer.
        QbxService::SetImplementation(&service);
        // The flag picks the order of destruction. When the backend has gone first, the second
        // reset of remote does nothing.
        if (c.backendGoesFirst) remote.reset();
        doomed.reset();
        remote.reset();
        Frames(2);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        // Comparing the whole list checks the text and that there was exactly one callback.
        EXPECT_EQ(results, std::vector<std::string>{c.expected});
    }
}

TEST_F(QbxHelperTest, PriceTexts) {
    // Amounts are rounded to two decimals and trailing zeros dropped, so 19.999 becomes "20$".
    // 0.125 and 0.375 are exact ties in binary and go to the even digit: 0.12 and 0.38.
    const struct {
        double amount;
        const char* expected;
    } amounts[] = {{1.99, "1.99$"},  {4.99, "4.99$"},  {5, "5$"},
                   {0.125, "0.12$"}, {0.375, "0.38$"}, {19.999, "20$"}};
    for (const auto& c : amounts) {
        SCOPED_TRACE(c.expected);
        const ServiceTest::InAppCost cost("c", std::make_shared<ServiceTest::InAppPurchase>(
                                                   "com.corva.x", InAppPurchaseType::Consumable, c.amount));
        EXPECT_EQ(QbxHelper::GetIAPPriceFromCost(cost), c.expected);
    }
    // The store doesn't know the product yet, so the price comes from the catalogue's 1.99. Once
    // it is registered with a price string, that string is shown unchanged.
    EXPECT_EQ(QbxHelper::GetSinglePriceForTransaction("gems_pack"), "1.99$");
    store.registered.insert("com.corva.gems");
    store.priceStrings["com.corva.gems"] = "1,99 €";
    EXPECT_EQ(QbxHelper::GetSinglePriceForTransaction("gems_pack"), "1,99 €");

    // Soft prices are the bare cost amount. No cost at all gives the word "Price", while a cost
    // without an amount and an unknown id both give an empty text.
    EXPECT_EQ(QbxHelper::GetSinglePriceForTransaction("buy_card"), "100");
    EXPECT_EQ(QbxHelper::GetSinglePriceForTransaction("free"), "Price");
    EXPECT_EQ(QbxHelper::GetSinglePriceForTransaction("only_level"), "");
    EXPECT_EQ(QbxHelper::GetSinglePriceForTransaction("nope"), "");
}

// The capped list stops at the cap in the middle of a value, counts a
// negative value as none and says whether anything was left out.
TEST_F(QbxHelperTest, CappedProductIdsStopAtTheCap) {
    struct Case {
        std::vector<std::int64_t> amounts;  // of card_a, card_b, card_a, ...
        std::size_t cap;
        std::vector<std::string> ids;
        bool cut;
    };
    // {2, 2} with cap 3 takes both card_a and one card_b, and the card_b left over sets cut. {-4,
    // 0, 1} with cap 1 yields just the last value's single id, so nothing is cut. At cap 0, cut
    // depends on whether there was anything to leave out: true for 5, false for 0.
    const std::vector<Case> cases = {
        {{2, 1}, 3, {"card_a", "card_a", "card_b"}, false},
        {{2, 2}, 3, {"card_a", "card_a", "card_b"}, true},
        {{-4, 0, 1}, 1, {"card_a"}, false},
        {{5}, 0, {}, true},
        {{0}, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.amounts) + " cap " + std::to_string(c.cap));
        // The leading coins value is of another type and must neither appear in the ids nor use up
        // the cap.
        ValueList values{catalogue.Value("coins", "amount", 9)};
        for (std::size_t i = 0; i < c.amounts.size(); ++i)
            values.push_back(catalogue.Value(i % 2 == 0 ? "card_a" : "card_b", "amount", c.amounts[i]));
        const QbxHelper::CappedProductIds capped =
            QbxHelper::GetCappedProductIdsForType(HelperValues::Of(values), "card", c.cap);
        EXPECT_EQ(capped.ids, c.ids);
        EXPECT_EQ(capped.cut, c.cut);
    }
}

TEST_F(QbxHelperTest, WalletQueries) {
    Hold({{"card_a", "amount", 3}, {"card_b", "amount", 0}, {"coins", "amount", 40}, {"card_a", "level", 2}});
    const std::vector<std::string> threeA{"card_a", "card_a", "card_a"};
    // Each id is repeated as often as its amount: 3 gives three entries, 0 gives none, and coins
    // are dropped by type.
    EXPECT_EQ(
        QbxHelper::GetProductIdsForTypeFromProductPropertyValues(
            HelperValues::Of({catalogue.Value("card_a", "amount", 3), catalogue.Value("card_b", "amount", 0),
                              catalogue.Value("coins", "amount", 2)}),
            "card"),
        threeA);
    const ValueList cards = QbxHelper::GetProductPropertyValuesInWalletForType("card");
    ASSERT_EQ(cards.size(), 2u);  // card_a's amount and level; card_b holds 0
    EXPECT_EQ(cards[0]->Value(), 3);
    EXPECT_TRUE(QbxHelper::HasProduct("card_a"));
    // An entry with amount 0 counts as not owned; a null product is answered with false as well,
    // not with an exception.
    EXPECT_FALSE(QbxHelper::HasProduct("card_b"));
    EXPECT_FALSE(QbxHelper::HasProduct(ProductPtr()));
    EXPECT_EQ(QbxHelper::GetProductAmountInWallet("coins"), 40);
    EXPECT_EQ(QbxHelper::GetProductAmountInWallet("nope"), 0);
    EXPECT_EQ(QbxHelper::GetProductPropertyValueInWallet("card_a", "level"), 2);
    EXPECT_EQ(QbxHelper::GetProductsOfType("currency").size(), 2u);
    // Unknown ids are skipped, so three requested names give two transactions and positions may
    // shift against the request.
    EXPECT_EQ(QbxHelper::GetTransactions({"free", "nope", "buy_card"}).size(), 2u);
}

TEST_F(QbxHelperTest, BundleAndCostQueries) {
    // An unknown property filters nothing: the product's first bundle value of any property.
    EXPECT_EQ(QbxHelper::GetTransactionBundleProductValueForProperty("card_a", "buy_card", "nope"), 1);
    EXPECT_EQ(QbxHelper::GetTransactionBundleProductValueForProperty("card_a", "buy_card", "level"), 2);
    // The bundle has an id of its own, the transaction's name plus "_bundle".
    EXPECT_EQ(QbxHelper::GetBundleProductAmount("coins", "buy_card_bundle"), 5);
    EXPECT_EQ(QbxHelper::GetBundleProductAmount("card_a", "nope"), 0);
    // No bundle, like a store cost further down, gives an empty optional and not an empty
    // collection, so callers must test it before use.
    EXPECT_FALSE(QbxHelper::GetBundleProductAmounts(BundlePtr()).has_value());
    EXPECT_EQ(QbxHelper::GetTransactionCostProductAmount("coins", "buy_card"), 100);
    EXPECT_FALSE(QbxHelper::GetTransactionCostProductAmounts(Text("gems_pack")).has_value());
    // The bundle of needs_level is empty, so this 3 comes from its cost. Here an unknown property
    // gives 0, whereas the bundle query above falls back to any property.
    EXPECT_EQ(QbxHelper::GetTransactionProperty("needs_level", "level"), 3);
    EXPECT_EQ(QbxHelper::GetTransactionProperty("needs_level", "nope"), 0);
    EXPECT_EQ(QbxHelper::GetTransactionProperty("gems_pack", "amount"), 0);

    EXPECT_TRUE(QbxHelper::IsTransactionOfSingleTypeOnly(QbxHelper::GetTransaction("two_cards"), "card"));
    EXPECT_FALSE(QbxHelper::IsTransactionOfSingleTypeOnly(QbxHelper::GetTransaction("mixed"), "card"));
    // An empty bundle holds nothing of another type and so passes, but a missing transaction does
    // not.
    EXPECT_TRUE(QbxHelper::IsTransactionOfSingleTypeOnly(QbxHelper::GetTransaction("free"), "card"));
    EXPECT_FALSE(QbxHelper::IsTransactionOfSingleTypeOnly(nullptr, "card"));
    EXPECT_EQ(QbxHelper::GetTransactionProductIds("mixed"), (std::vector<std::string>{"card_a", "coins"}));
    EXPECT_TRUE(QbxHelper::GetTransactionProductIds("nope").empty());
}

// A transaction of another catalogue may come without a bundle: it gives
// no products, whichever query asks.
TEST_F(QbxHelperTest, TransactionWithoutABundleGivesNoProducts) {
    // Added to the list directly, because the null bundle is the point of the test and AddSoft
    // takes bundle contents.
    catalogue.transactions.push_back(std::make_shared<ServiceTest::Transaction>(
        "no_bundle", nullptr, std::make_shared<ServiceTest::ProductCost>("no_bundle_cost")));
    const TransactionPtr transaction = QbxHelper::GetTransaction("no_bundle");
    ASSERT_NE(transaction, nullptr);
    // A missing bundle gives false, unlike the empty bundle of free, which gives true.
    EXPECT_FALSE(QbxHelper::IsTransactionOfSingleTypeOnly(transaction, "card"));
    EXPECT_TRUE(QbxHelper::GetTransactionProductIds("no_bundle").empty());
    EXPECT_FALSE(QbxHelper::GetTransactionBundleProductValuesForProperty(transaction, nullptr).has_value());
    EXPECT_EQ(QbxHelper::GetTransactionBundleProductValueForProperty("card_a", "no_bundle", "amount"), 0);
}

TEST_F(QbxHelperTest, RegisterInAppPurchasesRegistersTheCatalogue) {
    Platform::Task<RegisterResult> task = QbxHelper::RegisterInAppPurchases();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The result lists store product ids, not transaction names; transactions paid from the wallet
    // don't appear.
    EXPECT_EQ(task.GetResult().ConsumableInAppPurchaseIds, std::vector<std::string>{"com.corva.gems"});
}

TEST_F(QbxHelperTest, UnsetHoldersRaiseAnErrorNamingThem) {
    // Rows build on each other, since no holder is set again. By the second row the provider is
    // gone, so the product is fetched from the catalogue directly; through the helper the
    // provider's error would come first.
    const struct {
        const char* holder;
        std::function<void()> call;
        std::function<void()> unset;
    } cases[] = {
        {"QbxDataModelEntityProvider.Implementation is not set.",
         [] { (void)QbxHelper::GetProduct("coins"); },
         [] { QbxDataModelEntityProvider::SetImplementation(nullptr); }},
        {"Orvex::Qbx::Wallet.Implementation is not set.",
         [this] { (void)QbxHelper::HasProduct(catalogue.GetProduct("coins")); },
         [] { Wallet::SetImplementation(nullptr); }},
        {"QbxService.Implementation is not set.", [] { (void)QbxHelper::RegisterInAppPurchases(); },
         [] { QbxService::SetImplementation(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        c.unset();
        try {
            c.call();
            // Records the failure without leaving the loop, so the remaining holders are still
            // checked.
            ADD_FAILURE() << "no error";
        } catch (const Platform::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), c.holder);
        }
    }
    // The UI layer has holders of its own that follow these: clearing the wallet and the provider
    // cleared them too.
    EXPECT_EQ(Orvex::UI::Wallet::Implementation(), nullptr);
    EXPECT_EQ(Orvex::UI::QbxDataModelEntityProvider::Implementation(), nullptr);
}

// The smallest concrete counter: it names the product to follow and leaves the click and animation
// hooks empty, so the tests see just the base class's counting.
class CoinsCounter final : public Orvex::UI::CurrencyUpdater {
public:
    void OnClick() override {}

protected:
    [[nodiscard]] std::string ProductId() const override { return "coins"; }
    void OnCurrencyUpdateStarted(bool) override {}
    void OnCurrencyUpdateEnded() override {}
};

TEST_F(QbxHelperTest, CountersReadTheHeldWallet) {
    Hold({{"coins", "amount", 120}});
    auto* node = Platform::GameObject::Create("Coins");
    // Kept inactive until the text is assigned, so the counter starts with its label in place and
    // takes the held 120 at once.
    node->SetActive(false);
    auto* text = node->AddComponent<Platform::UiText>();
    auto* counter = node->AddComponent<CoinsCounter>();
    counter->currencyText = text;
    node->SetActive(true);
    EXPECT_EQ(counter->CurrencyCurrentValue(), 120);

    // Setting the same wallet again keeps the counter's subscription working.
    Wallet::SetImplementation(&wallet);
    Hold({{"coins", "amount", 450}});
    ASSERT_NE(counter->AmountChange(), nullptr);
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
        Orvex::UI::CurrencyUpdater::CurrencyUpdateEventId, {});
    // The value is compared only after counting ends, as it may lie between 120 and 450 until
    // then.
    ASSERT_TRUE(FramesUntil([&] { return !counter->IsCounting(); }, 200));
    EXPECT_EQ(counter->CurrencyCurrentValue(), 450);
    EXPECT_EQ(QbxHelper::GetProductAmountInWallet("coins"), 450);

    // A counter subscribed through a replaced view still gets its changes.
    DefaultExternalWallet other{&catalogue};
    Wallet::SetImplementation(&other);
    // Hold still fills the fixture's wallet, not the other one now in the holder. The counter
    // subscribed while the first was set and must keep hearing from it.
    Hold({{"coins", "amount", 7}});
    // The change carries the new amount, 7, not the difference from 450.
    EXPECT_EQ(counter->AmountChange()->Value(), 7);
    // The extra frame lets the destruction be carried out while both wallets still exist.
    Platform::Object::Destroy(node);
    Frames(1);
}

}  // namespace
