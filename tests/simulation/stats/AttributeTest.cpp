/*
 * Checks how an Attribute turns a base value and a list of modifiers into a cached, clamped and
 * rounded result, and who owns the modifier list after a copy. A plain copy shares the list but
 * has its own cache, while DeepCopy and DeepCopyGroup give the target a list of its own. Value()
 * recomputes only after the attribute was marked as changed, so the order of reads and writes in a
 * test is often part of what it checks. Expected numbers are exact because results are rounded to
 * thousandths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/util/Exceptions.h"
#include "simulation/stats/Attribute.h"
#include "support/SimulationPrinters.h"

using namespace Orvex::Corvalis::Stats;

namespace {

ZRFloat AttributeRaw(std::int64_t raw) { return ZRFloat::FromRaw(raw); }
ZRFloat Number(double value) { return ZRFloat::FromNumber(value); }

// With no source given, the modifier counts as source-less, which is the same as having the empty
// text as its source.
AttributeModifier Flat(double value, AttributeModifierSource source = {}) {
    return {Number(value), AttributeModifierType::FlatIncrease, std::move(source)};
}
AttributeModifier Percent(double value, AttributeModifierSource source = {}) {
    return {Number(value), AttributeModifierType::PercentageIncrease, std::move(source)};
}
AttributeModifier Override(double value, AttributeModifierSource source = {}) {
    return {Number(value), AttributeModifierType::Override, std::move(source)};
}

}  // namespace

TEST(Attribute, QuantisationRoundsTheFloatPathToThousandths) {
    // 5 × (1 - 0.2) in fixed point is raw 65535; step 7 brings it to 4 exactly.
    ASSERT_EQ((ZRFloat(5) * (ZRFloat::One + AttributeRaw(-3277))).RawValue, 65535);
    Attribute attribute(5);
    attribute.AddModifier(AttributeModifier(AttributeRaw(-3277), AttributeModifierType::PercentageIncrease));
    // 65535 / 16384 × 1000 is about 3999.94, which rounds to 4000 thousandths and converts back to
    // raw 65536.
    EXPECT_EQ(attribute.Value().RawValue, 65536);

    struct Case {
        const char* name;
        std::int64_t raw;
        std::int64_t quantised;
    };
    // Each input is scaled to thousandths, rounded with ties to even, and converted back to raw.
    // For example, 1024 is 62.5 thousandths, becomes 62, and 0.062 × 16384 = 1015.8 gives 1016.
    const Case cases[] = {
        {"0.0625: 62.5 ties to even 62", 1024, 1016},
        {"0.1875: 187.5 ties to even 188", 3072, 3080},
        {"-0.0625: -62.5 ties to even -62", -1024, -1016},
        {"raw 1638 is 0.09998 and becomes 0.1", 1638, 1638},
        {"a whole number stays", 81920, 81920},
        {"raw 1 is below half a thousandth", 1, 0},
        {"raw 9 is 0.00055 and becomes 0.001", 9, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuantiseToThousandths(AttributeRaw(c.raw)).RawValue, c.quantised);
    }
}

TEST(Attribute, ModifiersApplyFlatThenSummedPercentagesThenTheLastOverride) {
    struct Case {
        const char* name;
        std::vector<std::pair<AttributeModifier, bool>> modifiers;  // (modifier, low priority)
        ZRFloat expected;
    };
    // All cases start from a base of 10. The percentages -0.2 and 0.5 add up to 0.3, so the result
    // is 13, whereas multiplying one after the other would give 12. With a flat 2 and 50 percent,
    // (10 + 2) × 1.5 = 18.
    const Case cases[] = {
        {"no modifiers", {}, 10},
        {"percentages are summed: ×1.3, not 0.8 × 1.5", {{Percent(-0.2), false}, {Percent(0.5), false}}, 13},
        {"flat increases come before the percentage", {{Percent(0.5), false}, {Flat(2), false}}, 18},
        {"an override replaces flat and percentage results",
         {{Flat(2), false}, {Override(4), false}, {Percent(0.5), false}},
         4},
        {"the later override wins", {{Override(4), false}, {Override(7), false}}, 7},
        {"a low-priority override loses to any other", {{Override(4), false}, {Override(7), true}}, 4},
        {"a negative result is clamped to the minimum", {{Flat(-30), false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attribute attribute(10);
        // The order of adding matters only for overrides, where the last in the list wins. A
        // low-priority modifier goes to the front of the list, so an override of 7 added that way
        // loses to an earlier 4.
        for (const auto& [modifier, lowPriority] : c.modifiers) attribute.AddModifier(modifier, lowPriority);
        EXPECT_EQ(attribute.Value(), c.expected);
    }
}

TEST(Attribute, BoundsClampTheBaseAndTheResult) {
    // An attribute starts with a minimum of 0, and construction already applies it, so -5 is
    // stored as 0.
    Attribute attribute(-5);
    EXPECT_EQ(attribute.RawValue(), ZRFloat::Zero) << "created through the clamping setter";

    attribute.SetMinimum(2);
    attribute.SetValue(1);
    EXPECT_EQ(attribute.RawValue(), ZRFloat(2)) << "a base below the minimum is stored as the minimum";

    attribute.SetMaximum(10);
    // The override replaces the calculated result, but the limits are applied after it: 50 is cut
    // to the maximum of 10.
    attribute.AddModifier(Override(50));
    EXPECT_EQ(attribute.Value(), ZRFloat(10)) << "the override result is clamped afterwards";

    attribute.SetRawValue(-7);
    EXPECT_EQ(attribute.RawValue(), ZRFloat(-7)) << "the raw setter does not clamp";
}

TEST(Attribute, ZeroMaximumIsRefusedAndChangesNothing) {
    Attribute attribute(3);
    attribute.SetMaximum(8);
    // Reading the value is a needed step: it refreshes the cache and clears the changed mark. Only
    // then does the last check show that the refused call did not set the mark again.
    ASSERT_EQ(attribute.Value(), ZRFloat(3));
    try {
        attribute.SetMaximum(0);
        FAIL() << "zero must be refused";
    } catch (const Platform::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Stats Maximum can not be zero.");
    }
    // The earlier maximum of 8 is still in place, so the argument is checked before anything is
    // stored.
    EXPECT_EQ(attribute.Maximum(), ZRFloat(8));
    EXPECT_FALSE(attribute.HasChanged());
}

TEST(Attribute, CopiesShareModifiersButKeepTheirOwnCache) {
    Attribute stored(10);
    // Fills the cache before the copy is made. Without this read, the later expectation of 10
    // would not show that a cached value is being used.
    ASSERT_EQ(stored.Value(), ZRFloat(10));
    // The copy points to the same modifier list but marks only itself as changed. Adding through
    // it makes stored's list longer without making stored recompute.
    Attribute copy = stored;
    copy.AddModifier(Flat(5, "sword"));
    copy.AddModifier(Flat(1, "gem"));
    EXPECT_EQ(copy.Value(), ZRFloat(16));
    EXPECT_EQ(stored.Modifiers().size(), 2u) << "the list is shared";
    EXPECT_EQ(stored.Value(), ZRFloat(10)) << "the stored cache was not marked stale";

    stored.RemoveAllModifiersFromSource("shield");
    EXPECT_EQ(stored.Value(), ZRFloat(10)) << "removing nothing leaves the cache valid";
    // Removing through stored marks stored as changed, so the next read uses the shared list: 10 +
    // 5 = 15. The copy loses the gem from its list too.
    stored.RemoveAllModifiersFromSource("gem");
    EXPECT_EQ(stored.Value(), ZRFloat(15)) << "a removal recomputes, and sees the copy's sword";
    EXPECT_EQ(copy.Modifiers().size(), 1u);

    // Starts with the sword but in a separate list, so the extra 1 gives 10 + 5 + 1 = 16 here and
    // leaves stored with one modifier.
    Attribute deep = stored.DeepCopy();
    deep.AddModifier(Flat(1));
    EXPECT_EQ(deep.Value(), ZRFloat(16));
    EXPECT_EQ(stored.Modifiers().size(), 1u) << "a deep copy owns its list";
}

TEST(Attribute, SourcesCompareTextByValueAndObjectsByIdentity) {
    // Both integers hold the same value, so only their addresses tell them apart, which is what an
    // object source is compared by.
    const int effectA = 0;
    const int effectB = 0;
    Attribute attribute(10);
    attribute.AddModifier(Flat(1));
    attribute.AddModifier(Flat(2));
    attribute.AddModifier(Flat(4, std::string("sword")));
    attribute.AddModifier(Percent(0.5, &effectA));
    attribute.AddModifier(Percent(0.5, &effectB));
    // The flat parts give 10 + 1 + 2 + 4 = 17 and the two halves add up to 1, so the factor is 2.
    // Removing effectA leaves 17 × 1.5 = 25.5.
    ASSERT_EQ(attribute.Value(), ZRFloat(34));  // 17 × 2

    attribute.RemoveAllModifiersFromSource(&effectA);
    EXPECT_EQ(attribute.Value(), Number(25.5)) << "only that object's modifier goes";
    // Takes away the 1 and the 2, which were added without a source, and leaves 14 × 1.5 = 21.
    // Removing the sword then leaves 10 × 1.5 = 15.
    attribute.RemoveAllModifiersFromSource("");
    EXPECT_EQ(attribute.Value(), ZRFloat(21)) << "the empty text removes every source-less modifier";
    attribute.RemoveAllModifiersFromSource("sword");
    EXPECT_EQ(attribute.Value(), ZRFloat(15));

    // A null text pointer counts as empty text, so it also equals the source of a modifier added
    // without one.
    EXPECT_EQ(AttributeModifierSource(static_cast<const char*>(nullptr)), AttributeModifierSource(""));
    EXPECT_FALSE(AttributeModifierSource(&effectA) == AttributeModifierSource(&effectB));
}

TEST(Attribute, ChangeCallbackOnlyWhenTheBaseMoves) {
    Attribute attribute(4);
    int calls = 0;
    // The callback is a plain function with a context pointer, so the lambda cannot capture and
    // reaches the counter through its argument. The counter must exist as long as the callback can
    // be called.
    attribute.OnChangedEvent = {[](void* context) { ++*static_cast<int*>(context); }, &calls};
    // Setting the value it already has is not a change, so the callback is not called.
    attribute.SetValue(4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(attribute.Value(), ZRFloat(4));
    attribute.SetValue(6);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(attribute.HasChanged());
    // This read also clears the changed mark left by SetValue. The raw setter afterwards sets no
    // new mark, which is why the last read still returns 6 and not 9.
    EXPECT_EQ(attribute.Value(), ZRFloat(6));
    attribute.SetRawValue(9);
    EXPECT_EQ(calls, 1) << "the raw setter neither calls nor marks";
    EXPECT_EQ(attribute.Value(), ZRFloat(6)) << "so the cache still holds the old value";
}

TEST(Attribute, OperatorsReadTheModifiedValue) {
    Attribute attribute(2);
    attribute.AddModifier(Flat(1));
    // The operands use the modified value, 2 + 1 = 3, and not the base of 2, and so does the
    // implicit conversion below.
    EXPECT_EQ(attribute * ZRFloat::Half, Number(1.5));
    EXPECT_EQ(ZRFloat::Two * attribute, ZRFloat(6));
    EXPECT_EQ(ZRFloat::One + attribute, ZRFloat(4));
    const ZRFloat converted = attribute;
    EXPECT_EQ(converted, ZRFloat(3));
}

// Group copies keep the same copy semantics as copies one by one: targets own
// their lists afterwards, and a plain copy of a target shares that target's
// list until a later group copy leaves it to the copy.
TEST(Attribute, GroupCopiesKeepEveryCopysListWhereItBelongs) {
    std::vector<Attribute> sources{Attribute(1), Attribute(2), Attribute(3)};
    std::vector<Attribute> targets(3);
    sources[1].AddModifier(Flat(5, "a"));
    // Pairs the two vectors by index. The pointers refer to the vectors' elements, so neither
    // vector may be resized before the group copy is done.
    const auto copyGroup = [](const std::vector<Attribute>& from, std::vector<Attribute>& to) {
        std::vector<const Attribute*> fromPointers;
        std::vector<Attribute*> toPointers;
        for (std::size_t i = 0; i < from.size(); ++i) {
            fromPointers.push_back(&from[i]);
            toPointers.push_back(&to[i]);
        }
        Attribute::DeepCopyGroup(fromPointers, toPointers);
    };

    copyGroup(sources, targets);
    EXPECT_EQ(targets[1].Value(), ZRFloat(7));
    EXPECT_EQ(targets[2].Value(), ZRFloat(3));
    targets[0].AddModifier(Flat(1, "b"));
    EXPECT_TRUE(sources[0].Modifiers().empty()) << "the targets' lists are their own";

    // A plain copy of a target shares that target's list, so the modifier added to the target next
    // is visible through it as well.
    const Attribute outside = targets[1];
    targets[1].AddModifier(Flat(1, "c"));
    EXPECT_EQ(outside.Modifiers().size(), 2u) << "a plain copy still shares its target's list";

    // Empties the source's list so that the second group copy brings an empty one. The targets
    // then have no modifiers, while outside still has the two from before.
    sources[1].RemoveAllModifiersFromSource("a");
    copyGroup(sources, targets);
    EXPECT_TRUE(targets[0].Modifiers().empty());
    EXPECT_TRUE(targets[1].Modifiers().empty());
    EXPECT_EQ(outside.Modifiers().size(), 2u) << "the copy keeps the list the target left";

    // Copying a group onto itself gives it lists of its own.
    const Attribute before = targets[2];
    // Source and target are the same objects here. Each still receives a new list, so the modifier
    // added next does not reach the copy taken before.
    copyGroup(targets, targets);
    targets[2].AddModifier(Flat(1, "d"));
    EXPECT_TRUE(before.Modifiers().empty());

    // One source with no target to match it is refused, because the two lists are paired by
    // position.
    EXPECT_THROW(
        Attribute::DeepCopyGroup(std::vector<const Attribute*>{&sources[0]}, std::vector<Attribute*>{}),
        Platform::ArgumentException);
}

// The lists of one group copy sit side by side in their table: adding to or
// removing from one of them, in any order, keeps every other list as it
// was, and a later group copy into the same targets carries each list over.
TEST(Attribute, ListsOfOneGroupChangeIndependently) {
    std::vector<Attribute> sources(4);
    std::vector<Attribute> targets(4);
    std::vector<Attribute> again(4);
    // Works for const and non-const vectors: the element type follows the argument, so a const
    // vector gives pointers to const attributes.
    const auto pointers = [](auto& attributes) {
        using Element = std::remove_reference_t<decltype(attributes[0])>;
        std::vector<Element*> out;
        for (auto& attribute : attributes) out.push_back(&attribute);
        return out;
    };
    const auto copyGroup = [&](std::vector<Attribute>& from, std::vector<Attribute>& to) {
        const auto fromPointers = pointers(std::as_const(from));
        Attribute::DeepCopyGroup(std::vector<const Attribute*>(fromPointers.begin(), fromPointers.end()),
                                 pointers(to));
    };
    // Reads the modifiers themselves in list order and not through Value(), so the check sees the
    // order and does not depend on any cache.
    const auto values = [](const Attribute& attribute) {
        std::vector<std::int64_t> out;
        for (const auto& modifier : attribute.Modifiers()) out.push_back(modifier.Value().IntValue());
        return out;
    };
    using List = std::vector<std::int64_t>;

    copyGroup(sources, targets);  // one table of four lists
    // The lists are extended in mixed order, so some must grow while their neighbours in the table
    // already hold entries. That is where one list could overwrite another.
    targets[2].AddModifier(Flat(21, "x"));
    targets[0].AddModifier(Flat(1, "x"));
    targets[3].AddModifier(Flat(31, "y"));
    targets[0].AddModifier(Flat(2, "y"));
    // Added later but with low priority, so it goes in front of the 21 and the list reads 20, 21.
    targets[2].AddModifier(Flat(20, "y"), true);
    targets[1].AddModifier(Flat(11, "x"));
    EXPECT_EQ(values(targets[0]), (List{1, 2}));
    EXPECT_EQ(values(targets[1]), (List{11}));
    EXPECT_EQ(values(targets[2]), (List{20, 21}));
    EXPECT_EQ(values(targets[3]), (List{31}));

    // Removes the first entry of one list and the only entry of another, then adds to a third, so
    // the table shrinks and grows in different places before the checks.
    targets[0].RemoveAllModifiersFromSource("x");
    targets[1].RemoveAllModifiersFromSource("x");
    targets[3].AddModifier(Flat(32, "x"));
    EXPECT_EQ(values(targets[0]), (List{2}));
    EXPECT_TRUE(targets[1].Modifiers().empty());
    EXPECT_EQ(values(targets[2]), (List{20, 21}));
    EXPECT_EQ(values(targets[3]), (List{31, 32}));
    // The base of a default attribute is 0, so the value is just the sum of the list: 20 + 21 =
    // 41.
    EXPECT_EQ(targets[2].Value(), ZRFloat(41));

    for (int lap = 0; lap < 2; ++lap) {
        SCOPED_TRACE(lap);
        copyGroup(targets, again);  // the second lap refills the same table
        EXPECT_EQ(values(again[0]), (List{2}));
        EXPECT_TRUE(again[1].Modifiers().empty());
        EXPECT_EQ(values(again[2]), (List{20, 21}));
        EXPECT_EQ(values(again[3]), (List{31, 32}));
        // Changes a copy between the laps. The next group copy must replace this 12 with the empty
        // list of its source, which the emptiness check in the second lap confirms.
        again[1].AddModifier(Flat(12, "z"));
        EXPECT_EQ(values(again[2]), (List{20, 21}));
        EXPECT_TRUE(targets[1].Modifiers().empty()) << "the copies' lists are their own";
    }
}
