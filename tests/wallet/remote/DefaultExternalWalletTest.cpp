/*
 * Exercises DefaultExternalWallet through its writes, reads, affordability check and change
 * events. A Fixture fills a wallet, subscribes to it and records each event as text, so that the
 * tables can compare what a write returned, what it announced and what the wallet holds
 * afterwards. Dump gives these comparisons one string form, in the order of the list it receives.
 * Further tests cover which returned lists follow later writes, how costs add up, and a handler
 * that ends its own subscription during an event.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "WalletTestSupport.h"
#include "wallet/remote/DefaultExternalWallet.h"

using namespace Orvex::Qbx;
using WalletTest::Dump;
using WalletTest::ProductNamed;
using WalletTest::PropertyNamed;
using WalletTest::ValueOf;

namespace {

// The two ends of the range drive the wrapping cases below: a difference or a sum of such numbers
// does not fit into 64 bits.
constexpr auto Max = std::numeric_limits<std::int64_t>::max();
constexpr auto Min = std::numeric_limits<std::int64_t>::min();

using Values = std::vector<ValuePtr<IProductPropertyValue>>;

// A catalogue that knows only the amount property.
class AmountOnlyCatalogue final : public IQbxDataModelEntityProvider {
public:
    std::vector<ProductPtr> Products() override { return {}; }
    std::vector<BundlePtr> Bundles() override { return {}; }
    std::vector<TransactionPtr> Transactions() override { return {}; }
    std::vector<InAppPurchasePtr> InAppPurchases() override { return {}; }
    std::vector<PropertyPtr> Properties() override { return {amount}; }
    ProductPtr GetProduct(const Text&) override { return nullptr; }
    BundlePtr GetBundle(const Text&) override { return nullptr; }
    TransactionPtr GetTransaction(const Text&) override { return nullptr; }
    InAppPurchasePtr GetInAppPurchase(const Text&) override { return nullptr; }
    // Null for every other name, so the property called level, used in several rows, is unknown to
    // this catalogue. The wallet is still expected to store and report it.
    PropertyPtr GetProperty(const Text& name) override { return name == "amount" ? amount : nullptr; }
    // The tests that read amounts without naming a property depend on this; a wallet without a
    // catalogue finds no amounts at all.
    PropertyPtr GetAmountProperty() override { return amount; }

    PropertyPtr amount = PropertyNamed("amount");
};

// A wallet preset with `initial` (without counting that write) that records
// every change event.
struct Fixture {
    // The wallet gets the address of a member, which works because the catalogue is declared, and
    // so constructed, before it.
    explicit Fixture(const Values& initial) : wallet(&catalogue) {
        const auto values = ValueCollection<IProductPropertyValue>::Of(initial);
        std::shared_ptr<const ProductPropertyValueChanges> ignored;
        (void)wallet.Set(&values, ignored);
        // Subscribing after the first Set is what keeps that write out of the events. The handler
        // captures this, so a Fixture must stay where it was built; a copy or a move would leave
        // the handler writing to the old object.
        subscription = wallet.OnChanged(
            [this](IWallet& sender, const std::shared_ptr<const ProductPropertyValueChanges>& changes) {
                EXPECT_EQ(&sender, &wallet);
                // Turned into text at once, so the record cannot change with later writes.
                events.push_back(Dump(changes->GetValues(nullptr, nullptr)));
                // Reads the wallet from inside the handler, which shows whether the values were
                // already in place when the event was raised.
                heldDuringEvent = Dump(wallet.GetValues(nullptr, nullptr));
            });
    }
    // Members are destroyed in reverse order, so the catalogue outlives the wallet that points to
    // it, and the subscription goes before the wallet.
    AmountOnlyCatalogue catalogue;
    DefaultExternalWallet wallet;
    Platform::Subscription subscription;
    std::vector<std::string> events;
    std::string heldDuringEvent;
};

}  // namespace

TEST(DefaultExternalWallet, WritesReportExactChangeSetsOnce) {
    // The two Null operations pass a null pointer in place of a collection, which is not the same
    // as passing an empty one. ClearPair names one product and property, Clear the whole wallet.
    enum class Op { Set, Update, NullSet, NullUpdate, Clear, ClearPair };
    struct Case {
        const char* name;
        Values initial;
        Op op;
        Values values;        // the write's values, or the pair to clear
        // Numbers appear as the new value, the one before it and the difference; a removed pair is
        // listed with the new value 0.
        const char* changes;  // the change set; "-" for none
        const char* held;     // GetValues(none, none) afterwards
        bool result;
    };
    // A pair written twice leaves one entry that describes the last step: 5 and then 7 in an empty
    // wallet give from 5, delta 2, not from 0, delta 7. In the wrapping row Min - Max is -2^64 +
    // 1, which in 64 bits is 1. Clearing the wallet removes its pairs, while clearing one pair
    // leaves it held at 0.
    const Case cases[] = {
        {"set into an empty wallet counts from 0",
         {},
         Op::Set,
         {ValueOf("coin", "amount", 5)},
         "coin.amount=5 (from 0, delta 5)",
         "coin.amount=5",
         true},
        {"set with what the wallet holds",
         {ValueOf("coin", "amount", 5), ValueOf("gem", "amount", 1)},
         Op::Set,
         {ValueOf("gem", "amount", 1), ValueOf("coin", "amount", 5)},
         "-",
         "coin.amount=5 gem.amount=1",
         true},
        {"set omitting a product removes it",
         {ValueOf("coin", "amount", 5), ValueOf("gem", "amount", 3)},
         Op::Set,
         {ValueOf("coin", "amount", 5)},
         "gem.amount=0 (from 3, delta -3)",
         "coin.amount=5",
         true},
        {"a pair twice in one set ends at the second number",
         {},
         Op::Set,
         {ValueOf("coin", "amount", 5), ValueOf("coin", "amount", 7)},
         "coin.amount=7 (from 5, delta 2)",
         "coin.amount=7",
         true},
        {"a pair twice in one update, first equal to the stored number",
         {ValueOf("coin", "amount", 5)},
         Op::Update,
         {ValueOf("coin", "amount", 5), ValueOf("coin", "amount", 9)},
         "coin.amount=9 (from 5, delta 4)",
         "coin.amount=9",
         true},
        {"update to the same number",
         {ValueOf("coin", "amount", 5)},
         Op::Update,
         {ValueOf("coin", "amount", 5)},
         "-",
         "coin.amount=5",
         true},
        {"update leaves what it does not name",
         {ValueOf("coin", "amount", 5), ValueOf("gem", "amount", 3)},
         Op::Update,
         {ValueOf("gem", "level", 2), ValueOf("coin", "amount", 1)},
         "gem.level=2 (from 0, delta 2) coin.amount=1 (from 5, delta -4)",
         "coin.amount=1 gem.amount=3 gem.level=2",
         true},
        {"a change whose delta wraps",
         {ValueOf("coin", "amount", Max)},
         Op::Update,
         {ValueOf("coin", "amount", Min)},
         "coin.amount=-9223372036854775808 (from 9223372036854775807, delta 1)",
         "coin.amount=-9223372036854775808",
         true},
        {"values without product or property are ignored",
         {ValueOf("coin", "amount", 5)},
         Op::Set,
         {ValueOf("coin", "amount", 5),
          std::make_shared<DefaultProductPropertyValue>(nullptr, PropertyNamed("amount"), 1), nullptr},
         "-",
         "coin.amount=5",
         true},
        {"set without values", {ValueOf("coin", "amount", 5)}, Op::NullSet, {}, "-", "coin.amount=5", false},
        {"update without values",
         {ValueOf("coin", "amount", 5)},
         Op::NullUpdate,
         {},
         "-",
         "coin.amount=5",
         false},
        {"clear removes every pair",
         {ValueOf("coin", "amount", 5), ValueOf("gem", "level", 2)},
         Op::Clear,
         {},
         "coin.amount=0 (from 5, delta -5) gem.level=0 (from 2, delta -2)",
         "",
         true},
        {"clear of one pair keeps it at 0",
         {ValueOf("coin", "amount", 5), ValueOf("gem", "level", 2)},
         Op::ClearPair,
         {ValueOf("coin", "amount", 0)},
         "coin.amount=0 (from 5, delta -5)",
         "coin.amount=0 gem.level=2",
         true},
        {"clear of a pair not held",
         {ValueOf("coin", "amount", 5)},
         Op::ClearPair,
         {ValueOf("gem", "amount", 0)},
         "-",
         "coin.amount=5",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.initial);
        const auto values = ValueCollection<IProductPropertyValue>::Of(c.values);
        // Starts out non-null, so a null found afterwards shows that the call itself reset the
        // pointer, also when it refused its input.
        std::shared_ptr<const ProductPropertyValueChanges> changes = std::make_shared<ChangeContainer>();
        // Clear returns nothing; its rows expect true and are met by this starting value.
        bool result = true;
        switch (c.op) {
            case Op::Set:
                result = fixture.wallet.Set(&values, changes);
                break;
            case Op::Update:
                result = fixture.wallet.Update(&values, changes);
                break;
            case Op::NullSet:
                result = fixture.wallet.Set(nullptr, changes);
                break;
            case Op::NullUpdate:
                result = fixture.wallet.Update(nullptr, changes);
                break;
            case Op::Clear:
                fixture.wallet.Clear();
                changes = nullptr;
                break;
            case Op::ClearPair:
                // Only the product and property of the first value matter here; its number is not
                // passed on.
                fixture.wallet.Clear(c.values[0]->Product(), c.values[0]->Property());
                changes = nullptr;
                break;
        }
        EXPECT_EQ(result, c.result);
        // Made a std::string so that the comparisons below look at characters and not at pointers.
        const std::string expected = c.changes;
        // Clear gives no change set back, so for these two operations the event is the only place
        // where the changes are checked.
        if (c.op != Op::Clear && c.op != Op::ClearPair) {
            EXPECT_EQ(changes == nullptr ? std::string("-") : Dump(changes->GetValues(nullptr, nullptr)),
                      expected);
        }
        if (expected == "-") {
            // A write that changes nothing must stay silent, and so must one that is refused.
            EXPECT_TRUE(fixture.events.empty());
        } else {
            // One event covers the whole write, however many pairs it changed. Asserted, because
            // the next line indexes the list.
            ASSERT_EQ(fixture.events.size(), 1u);
            EXPECT_EQ(fixture.events[0], expected);
            EXPECT_EQ(fixture.heldDuringEvent, c.held) << "raised after every value was written";
        }
        EXPECT_EQ(Dump(fixture.wallet.GetValues(nullptr, nullptr)), c.held);
    }
}

TEST(DefaultExternalWallet, RemovedPairsAreGoneAndListsAreFreshExceptByProduct) {
    // The Set below names only gem.amount, so it changes that pair and removes both coin.amount
    // and gem.level.
    Fixture fixture({ValueOf("coin", "amount", 5), ValueOf("gem", "amount", 3), ValueOf("gem", "level", 1)});
    // Both lists are fetched before the write and read again after it: the one for a product
    // follows the wallet, the list of amounts keeps its old numbers.
    const auto gemValues = fixture.wallet.GetValues(ProductNamed("gem"), nullptr);
    const auto amounts = fixture.wallet.GetAmountValues();
    std::shared_ptr<const ProductPropertyValueChanges> changes;
    const auto values = ValueCollection<IProductPropertyValue>::Of({ValueOf("gem", "amount", 4)});
    ASSERT_TRUE(fixture.wallet.Set(&values, changes));

    // A pair removed by Set reads as null, unlike one cleared by name, which stays held at 0.
    EXPECT_EQ(fixture.wallet.GetValue(ProductNamed("coin"), PropertyNamed("amount")), nullptr);
    EXPECT_EQ(fixture.wallet.GetAmountValue(ProductNamed("coin")), nullptr);
    EXPECT_EQ(fixture.wallet.GetAmountValue(ProductNamed("gem"))->Value(), 4);
    EXPECT_EQ(Dump(gemValues), "gem.amount=4") << "the product's values are a live view";
    EXPECT_EQ(Dump(amounts), "coin.amount=5 gem.amount=3");
    EXPECT_EQ(Dump(fixture.wallet.GetAmountValues()), "gem.amount=4");
    // A missing product gives null even when the property is known.
    EXPECT_EQ(fixture.wallet.GetValue(nullptr, PropertyNamed("amount")), nullptr);

    // Without a catalogue the wallet cannot tell which property is the amount, so these reads come
    // back empty instead of failing.
    DefaultExternalWallet blind(nullptr);
    EXPECT_EQ(blind.GetAmountValue(ProductNamed("gem")), nullptr);
    EXPECT_TRUE(blind.GetAmountValues().empty());
}

TEST(DefaultExternalWallet, CanAffordAddsUpCostsOfOnePair) {
    struct Case {
        const char* name;
        Values held;
        Values costs;
        // Tells a missing list from an empty one, which Values alone cannot express: no list is
        // refused, an empty list is affordable.
        bool nullCosts;
        bool affordable;
    };
    // Costs of one pair are summed before comparing: 30 and 40 each fit into 60, but 70 does not.
    // A pair not held counts as 0, and a negative cost is refused whatever the wallet holds. The
    // last two rows rule out plain 64-bit arithmetic: Max + Max would wrap to -2 and look cheap,
    // and Min - Max would wrap to 1 and look like money left over.
    const Case cases[] = {
        {"30 and 40 against 60",
         {ValueOf("coin", "amount", 60)},
         {ValueOf("coin", "amount", 30), ValueOf("coin", "amount", 40)},
         false,
         false},
        {"30 and 40 against 70",
         {ValueOf("coin", "amount", 70)},
         {ValueOf("coin", "amount", 30), ValueOf("coin", "amount", 40)},
         false,
         true},
        {"a negative cost", {ValueOf("coin", "amount", 1000)}, {ValueOf("coin", "amount", -1)}, false, false},
        {"a negative cost after an unaffordable one",
         {},
         {ValueOf("gem", "amount", 5), ValueOf("coin", "amount", -1)},
         false,
         false},
        {"an empty list", {}, {}, false, true},
        {"no list", {ValueOf("coin", "amount", 1000)}, {}, true, false},
        {"0 of a product not owned", {}, {ValueOf("gem", "amount", 0)}, false, true},
        {"1 of a product not owned", {}, {ValueOf("gem", "amount", 1)}, false, false},
        {"pairs apart",
         {ValueOf("coin", "amount", 10), ValueOf("coin", "level", 1)},
         {ValueOf("coin", "amount", 10), ValueOf("coin", "level", 1)},
         false,
         true},
        {"costs adding beyond 64 bits",
         {ValueOf("coin", "amount", Max)},
         {ValueOf("coin", "amount", Max), ValueOf("coin", "amount", Max)},
         false,
         false},
        {"a negative holding",
         {ValueOf("coin", "amount", Min)},
         {ValueOf("coin", "amount", Max)},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.held);
        const auto costs = ValueCollection<IProductPropertyValue>::Of(c.costs);
        EXPECT_EQ(fixture.wallet.CanAfford(c.nullCosts ? nullptr : &costs), c.affordable);
    }
}

TEST(DefaultExternalWallet, AHandlerMayUnsubscribeWhileTheRaiseGoesOn) {
    Fixture fixture({});
    std::vector<std::string> calls;
    // Declared ahead of the call because the handler captures it by reference; it is filled when
    // OnChanged returns, before any event can run the handler.
    Platform::Subscription first;
    first = fixture.wallet.OnChanged([&](IWallet&, const auto&) {
        calls.push_back("first");
        // Ends the subscription from within its own call, while the wallet is still going through
        // its handlers. The second handler must still be reached in the same round.
        first.Reset();
    });
    Platform::Subscription second =
        fixture.wallet.OnChanged([&](IWallet&, const auto&) { calls.push_back("second"); });
    std::shared_ptr<const ProductPropertyValueChanges> changes;
    // The numbers differ, 0 to 1 and then 1 to 2, because an update to the same number would raise
    // no event.
    const auto one = ValueCollection<IProductPropertyValue>::Of({ValueOf("coin", "amount", 1)});
    const auto two = ValueCollection<IProductPropertyValue>::Of({ValueOf("coin", "amount", 2)});
    (void)fixture.wallet.Update(&one, changes);
    (void)fixture.wallet.Update(&two, changes);
    // The first update reaches both handlers and the second only the one still subscribed. The
    // handler of the Fixture runs as well but adds nothing to this list.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}
