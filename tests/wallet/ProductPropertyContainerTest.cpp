/*
 * Runs a container of product property values through scripted calls and checks, as text, what its
 * list reads return. The container keeps one value per product and property pair, and an absent
 * argument in a list read means no filter. A table test builds a fresh container for each row, a
 * second test holds lists across later writes to tell live views from copies, and the last one
 * checks the arithmetic of a value change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "WalletTestSupport.h"
#include "wallet/ProductPropertyContainer.h"

using namespace Orvex::Qbx;
using WalletTest::Dump;
using WalletTest::ProductNamed;
using WalletTest::PropertyNamed;
using WalletTest::ValueOf;

namespace {

// Joins the names with single blanks, so an empty list gives an empty text. Entries must not be
// null, since each is dereferenced.
std::string Names(const ProductCollection<IProductPropertyValue>& products) {
    std::string text;
    for (const ProductPtr& product : products) text += (text.empty() ? "" : " ") + product->Name();
    return text;
}

}  // namespace

TEST(DefaultProductPropertyContainer, KeepsOneValuePerPairInFirstInsertionOrder) {
    struct Case {
        const char* name;
        std::function<void(ValueContainer&)> act;
        const char* products;  // Products()
        const char* all;       // GetValues(none, none)
        const char* amounts;   // GetValues(none, amount)
        const char* coins;     // GetValues(coin, none)
    };
    const Case cases[] = {
        {"a value without property is ignored",
         [](ValueContainer& c) {
             // Property, product and the whole value are left out in turn. None of the three calls
             // may store a value or list a product, so Products() stays empty as well.
             c.SetValue(std::make_shared<DefaultProductPropertyValue>(ProductNamed("coin"), nullptr, 5));
             c.SetValue(std::make_shared<DefaultProductPropertyValue>(nullptr, PropertyNamed("amount"), 5));
             c.SetValue(nullptr);
         },
         "", "", "", ""},
        {"a second value of a pair replaces the first",
         [](ValueContainer& c) {
             c.SetValue(ValueOf("coin", "amount", 5));
             c.SetValue(ValueOf("coin", "amount", 7));
         },
         "coin", "coin.amount=7", "coin.amount=7", "coin.amount=7"},
        {"clearing the only pair keeps the product listed",
         [](ValueContainer& c) {
             c.SetValue(ValueOf("coin", "amount", 5));
             // Clearing removes the value but not the product's entry, so Products() still names
             // coin while the other reads are empty.
             c.Clear(ProductNamed("coin"), PropertyNamed("amount"));
         },
         "coin", "", "", ""},
        {"a property filter lists products in first-insertion order",
         [](ValueContainer& c) {
             c.SetValue(ValueOf("coin", "amount", 10));
             c.SetValue(ValueOf("gem", "level", 2));
             c.SetValue(ValueOf("gem", "amount", 3));
             // Overwriting 10 with 11 leaves coin.amount in its first place, ahead of both gem
             // values. The property filter then skips gem.level and yields 11 and 3.
             c.SetValue(ValueOf("coin", "amount", 11));
         },
         "coin gem", "coin.amount=11 gem.level=2 gem.amount=3", "coin.amount=11 gem.amount=3",
         "coin.amount=11"},
        {"clear by value, clear of an unknown pair, clear of absent entities",
         [](ValueContainer& c) {
             c.SetValues(nullptr);
             const auto values = ValueCollection<IProductPropertyValue>::Of(
                 {ValueOf("coin", "amount", 1), ValueOf("coin", "level", 4), ValueOf("gem", "amount", 2)});
             c.SetValues(&values);
             // Only the pair of the given value counts: 999 differs from the stored 1, yet
             // coin.amount goes.
             c.Clear(ValueOf("coin", "amount", 999));
             c.Clear(ProductNamed("gem"), PropertyNamed("level"));
             // Clearing an unknown product must not create an entry for it: ruby is absent from
             // the expected products.
             c.Clear(ProductNamed("ruby"), PropertyNamed("amount"));
             // An absent product matches nothing here, unlike in GetValues: gem.amount survives.
             c.Clear(nullptr, PropertyNamed("amount"));
             c.Clear(ValuePtr<IProductPropertyValue>());
         },
         "coin gem", "coin.level=4 gem.amount=2", "gem.amount=2", "coin.level=4"},
        {"clearing everything drops the products too",
         [](ValueContainer& c) {
             c.SetValue(ValueOf("coin", "amount", 1));
             c.Clear();
         },
         "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueContainer container;
        c.act(container);
        EXPECT_EQ(Names(container.Products()), c.products);
        EXPECT_EQ(Dump(container.GetValues(nullptr, nullptr)), c.all);
        EXPECT_EQ(Dump(container.GetValues(nullptr, PropertyNamed("amount"))), c.amounts);
        EXPECT_EQ(Dump(container.GetValues(ProductNamed("coin"), nullptr)), c.coins);
        const auto pair = container.GetValues(ProductNamed("coin"), PropertyNamed("amount"));
        EXPECT_EQ(container.HasValue(ProductNamed("coin"), PropertyNamed("amount")), !pair.empty());
        // An absent product widens GetValues but not GetValue, which gives null even in rows that
        // hold amount values.
        EXPECT_EQ(container.GetValue(nullptr, PropertyNamed("amount")), nullptr);
    }
}

TEST(DefaultProductPropertyContainer, ProductViewsAreLiveAndOtherListsFresh) {
    ValueContainer container;
    container.SetValue(ValueOf("coin", "amount", 1));
    const auto products = container.Products();
    const auto coins = container.GetValues(ProductNamed("coin"), nullptr);
    const auto amounts = container.GetValues(nullptr, PropertyNamed("amount"));
    const auto all = container.GetValues(nullptr, nullptr);
    const auto pair = container.GetValues(ProductNamed("coin"), PropertyNamed("amount"));
    // gem has no entry yet at this point, so this list is tied to nothing and stays empty when gem
    // is added below.
    const auto gems = container.GetValues(ProductNamed("gem"), nullptr);

    container.SetValue(ValueOf("coin", "level", 3));
    container.SetValue(ValueOf("gem", "amount", 2));

    EXPECT_EQ(Names(products), "coin gem");
    EXPECT_EQ(Dump(coins), "coin.amount=1 coin.level=3");
    EXPECT_EQ(Dump(amounts), "coin.amount=1");
    EXPECT_EQ(Dump(all), "coin.amount=1");
    EXPECT_EQ(Dump(pair), "coin.amount=1");
    EXPECT_EQ(Dump(gems), "") << "a product without entry gives a fresh empty list";
    container.Clear();
    EXPECT_TRUE(products.empty());
}

TEST(DefaultProductPropertyValueChange, DeltaIsTheDifferenceInWrappingArithmetic) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t from;
        std::int64_t to;
        std::int64_t delta;
    };
    // Wrapping is modulo 2^64: min - max is -(2^64 - 1), which becomes 1, and max - (-1) is 2^63,
    // which becomes min. A plain signed subtraction would overflow there, which is undefined in
    // C++.
    const Case cases[] = {{10, 4, -6}, {0, 120, 120}, {max, min, 1}, {min, max, -1}, {-1, max, min}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        const DefaultProductPropertyValueChange change(ProductNamed("coin"), PropertyNamed("amount"), c.from,
                                                       c.to);
        EXPECT_EQ(change.DeltaValue(), c.delta);
        EXPECT_EQ(change.Value(), c.to);
    }
}
