/*
 * Turns a clamped base value and an ordered list of modifiers into a cached result rounded to
 * three decimals. SetValue, the bound setters and the list edits set hasChanged, and the next
 * Value() goes through RecalculateValue and CalculateModifiedValue. Lists live in counted tables:
 * Bind and Release keep Sharers and Departures, which tell a deep copy whether it may refill a
 * target's table in place or must build a new one. AddModifier and RemoveAllModifiersFromSource
 * keep the flat storage free of gaps by moving the begins of later lists in the same table.
 */
#include "simulation/stats/Attribute.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/util/Exceptions.h"

namespace Orvex::Corvalis::Stats {

namespace {

// Round half to even of a double below 2^63 in size (ZRFloat values stay
// below 2^49, so v × 1000 stays below 2^59). Doubles of 2^52 and more are
// whole already and come back unchanged.
double RoundHalfEven(double x) {
    // Truncation gives the fraction the sign of x, hence the two mirrored tests below. 2.5 gives
    // whole 2, even, and stays 2; 3.5 gives whole 3, odd, and becomes 4; -3.5 becomes -4.
    const double whole = static_cast<double>(static_cast<std::int64_t>(x));  // toward zero, exact
    const double fraction = x - whole;
    const bool odd = (static_cast<std::int64_t>(whole) & 1) != 0;
    if (fraction > 0.5 || (fraction == 0.5 && odd)) return whole + 1.0;
    if (fraction < -0.5 || (fraction == -0.5 && odd)) return whole - 1.0;
    return whole;
}

// Together with std::equal_to<>, is_transparent lets find() take a string_view without building a
// std::string. Stored strings are hashed through the same view, so both forms of a text get the
// same hash.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>()(text);
    }
};

}  // namespace

const void* AttributeModifierSource::Intern(std::string_view text) {
    // A node-based set: the strings never move, so their addresses are the keys.
    static std::mutex mutex;
    static std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
    // Held across both the lookup and the insertion, so two threads bringing the same new text get
    // the same address.
    std::lock_guard lock(mutex);
    auto it = texts.find(text);
    if (it == texts.end()) it = texts.emplace(text).first;
    return &*it;
}

// Departures is counted first because the next line may delete the table. Afterwards table_ must
// not be used until it is assigned again.
void Attribute::Release() noexcept {
    if (member_) ++table_->Departures;
    if (--table_->Sharers == 0) std::unique_ptr<ModifierTable> last(table_);
}

void Attribute::Bind(ModifierTable* table, std::uint32_t slot) noexcept {
    // The new table is counted before the old one is released, so binding again to the same table
    // cannot bring its count to zero. Release must also run before the fields change, since it
    // reads the old table_ and member_.
    ++table->Sharers;
    Release();
    table_ = table;
    slot_ = slot;
    member_ = true;
}

void Attribute::ModifierTable::AppendList(std::span<const AttributeModifier> modifiers) {
    const auto index = Ranges.size();
    // The new list begins at the current end of the flat storage, so the range has to be recorded
    // before the insertion grows it.
    Ranges.push_back(
        {static_cast<std::uint32_t>(Modifiers.size()), static_cast<std::uint32_t>(modifiers.size())});
    Modifiers.insert(Modifiers.end(), modifiers.begin(), modifiers.end());
    if (!modifiers.empty()) NonEmpty |= std::uint64_t{1} << index;
}

std::uint32_t Attribute::ModifierTable::EmptyListBegin(std::size_t i) const noexcept {
    // Keeps only the bits below i. With list 0 at {0, 2}, list 1 empty and i = 2, the highest
    // remaining bit is 0, and the result is 0 + 2 = 2.
    const std::uint64_t before = NonEmpty & ((std::uint64_t{1} << i) - 1);
    if (before == 0) return 0;
    const ListRange& previous = Ranges[static_cast<std::size_t>(63 - std::countl_zero(before))];
    return previous.Begin + previous.Size;
}

void Attribute::ModifierTable::ShiftListsAfter(std::size_t i, std::int64_t delta) noexcept {
    // Clears bits 0 to i: for i = 1, (2 << 1) - 1 is 3, which leaves lists 2 and up. Empty lists
    // are skipped because their Begin is worked out anew when they get a modifier.
    const std::uint64_t after = i + 1 >= MaxGroupSize ? 0 : NonEmpty & ~((std::uint64_t{2} << i) - 1);
    for (std::uint64_t lists = after; lists != 0; lists &= lists - 1) {
        ListRange& range = Ranges[static_cast<std::size_t>(std::countr_zero(lists))];
        range.Begin = static_cast<std::uint32_t>(range.Begin + delta);
    }
}

// Both tables must have the same number of lists, because ranges are overwritten by index and
// never added or removed here.
void Attribute::RefillLists(const ModifierTable& source, ModifierTable& target) {
    // One copy of the flat storage (which keeps its capacity from lap to lap),
    // then the ranges of the lists that are not empty on either side. A slot
    // mostly held as many modifiers a lap ago: they are overwritten in place.
    const std::size_t count = source.Modifiers.size();
    if (target.Modifiers.size() == count) {
        AttributeModifier* to = target.Modifiers.data();
        const AttributeModifier* from = source.Modifiers.data();
        for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
    } else {
        target.Modifiers = source.Modifiers;
    }
    // The union matters: a list that only the target had filled must take over the source's Size
    // of 0, or it would still point at entries that now belong to others.
    for (std::uint64_t lists = source.NonEmpty | target.NonEmpty; lists != 0; lists &= lists - 1) {
        const std::size_t i = static_cast<std::size_t>(std::countr_zero(lists));
        target.Ranges[i] = source.Ranges[i];
    }
    target.NonEmpty = source.NonEmpty;
}

void Attribute::PrefetchLists(const ModifierTable& table, std::uint64_t lists) noexcept {
    // With no bit set, the index from countl_zero below would be 63 - 64, outside the ranges.
    if (lists == 0) return;
    __builtin_prefetch(table.Modifiers.data(), 1);
    // The first and the last range the refill writes: a frame's few modified
    // attributes keep theirs within a line or two.
    __builtin_prefetch(table.Ranges.data() + std::countr_zero(lists), 1);
    __builtin_prefetch(table.Ranges.data() + (63 - std::countl_zero(lists)), 1);
}

void Attribute::TakeListCopy(std::span<const AttributeModifier> modifiers) {
    // The list is copied before Bind drops the old table, since `modifiers` may be a view into
    // that very table, as when DeepCopyTo is called with the attribute itself as target.
    auto table = std::make_unique<ModifierTable>();
    table->AppendList(modifiers);
    Bind(table.release(), 0);
}

void Attribute::DeepCopyTo(Attribute& target) const {
    const std::span<const AttributeModifier> source = List();
    CopyNumbersTo(target);
    ModifierTable* const table = target.table_;
    // A different table rules out overwriting the list being read, one sharer means no copy would
    // see the change, and one list means the target's slot is 0.
    if (table != table_ && table->Sharers == 1 && table->ListCount() == 1) {
        // A lone list that nothing else sees: refill it, keeping its storage.
        if (table->NonEmpty != 0 || !source.empty()) {
            table->Modifiers.assign(source.begin(), source.end());
            table->Ranges[0] = {0, static_cast<std::uint32_t>(source.size())};
            table->NonEmpty = source.empty() ? 0 : 1;
        }
        return;
    }
    target.TakeListCopy(source);
}

void Attribute::DeepCopyGroup(std::span<const Attribute* const> sources,
                              std::span<Attribute* const> targets) {
    const std::size_t count = targets.size();
    // Both size checks come before any write, so a refused call leaves every target as it was.
    if (sources.size() != count) {
        throw Platform::ArgumentException("Deep copies need as many targets as sources.");
    }
    if (count > MaxGroupSize) {
        throw Platform::ArgumentException("A group copy takes at most " + std::to_string(MaxGroupSize) +
                                          " attributes.");
    }
    if (count == 0) return;
    // Do the targets own one table, list i for target i, that nothing else refers to?
    ModifierTable* const targetTable = targets[0]->table_;
    // Each target must sit in its own slot, so the targets are distinct and, with Sharers equal to
    // count, account for all references to the table.
    bool owned = targetTable->Sharers == count && targetTable->ListCount() == count;
    for (std::size_t i = 0; i < count; ++i) {
        owned &= targets[i]->table_ == targetTable && targets[i]->slot_ == i;
    }
    // Do the sources share one table, list i for source i?
    const ModifierTable* const sourceTable = sources[0]->table_;
    // Sharers is not checked here: the source table is only read, so further copies referring to
    // it do no harm.
    bool common = sourceTable->ListCount() == count;
    for (std::size_t i = 0; i < count; ++i)
        common &= sources[i]->table_ == sourceTable && sources[i]->slot_ == i;
    std::uint64_t sourceNonEmpty = 0;
    if (common) {
        sourceNonEmpty = sourceTable->NonEmpty;
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            if (!sources[i]->List().empty()) sourceNonEmpty |= std::uint64_t{1} << i;
        }
    }

    if (owned && sourceTable != targetTable) {
        // The targets are the table's only referrers: they are its members.
        targetTable->Departures = 0;
        // With Departures at 0 and the targets marked as members, the record form of DeepCopyGroup
        // can recognise this table through IsWholeGroup on its next call.
        for (std::size_t i = 0; i < count; ++i) {
            sources[i]->CopyNumbersTo(*targets[i]);
            targets[i]->member_ = true;
        }
        if (common) {
            RefillLists(*sourceTable, *targetTable);
        } else if ((sourceNonEmpty | targetTable->NonEmpty) != 0) {
            // The sources' lists laid out anew in the targets' storage.
            targetTable->Modifiers.clear();
            // clear() keeps the capacity of both vectors, so laying the lists out again allocates
            // only when they outgrow it.
            targetTable->Ranges.clear();
            targetTable->NonEmpty = 0;
            for (const Attribute* source : sources) targetTable->AppendList(source->List());
        }
        return;
    }

    // A new table for the targets, filled before any target lets go of its
    // old one (the sources may be the targets themselves).
    auto table = std::make_unique<ModifierTable>();
    table->Ranges.reserve(count);
    for (const Attribute* source : sources) table->AppendList(source->List());
    ModifierTable* const fresh = table.release();
    ++fresh->Sharers;  // held by this function until every target is bound
    for (std::size_t i = 0; i < count; ++i) {
        sources[i]->CopyNumbersTo(*targets[i]);
        targets[i]->Bind(fresh, static_cast<std::uint32_t>(i));
    }
    // Gives back the function's own hold. count is at least 1 here, so the bound targets keep the
    // table alive.
    if (--fresh->Sharers == 0) std::unique_ptr<ModifierTable> unused(fresh);
}

// A float of 0.0625 scales to 62.5, a tie that goes to the even 62 and gives 0.062; 0.1875 scales
// to 187.5 and gives 0.188.
ZRFloat QuantiseToThousandths(ZRFloat v) noexcept {
    const double widened = static_cast<double>(v.ToFloat());
    const double scaled = widened * 1000.0;
    const double rounded = RoundHalfEven(scaled);
    return ZRFloat::FromNumber(rounded / 1000.0);
}

Attribute::Attribute() : Attribute(ZRFloat::Zero) {}

// Bind cannot be used here, because its Release would follow the null table_. The one default
// range is the empty list for slot 0.
Attribute::Attribute(ZRFloat baseValue) : table_(nullptr) {
    auto table = std::make_unique<ModifierTable>();
    table->Ranges.emplace_back();
    table->Sharers = 1;
    table_ = table.release();
    member_ = true;
    SetValue(baseValue);
}

ZRFloat Attribute::RecalculateValue() const {
    numbers_.value = CalculateModifiedValue();
    numbers_.hasChanged = false;
    return numbers_.value;
}

void Attribute::SetValue(ZRFloat v) {
    const ZRFloat old = numbers_.rawValue;
    numbers_.rawValue = ZRFloat::Clamp(v, numbers_.minimum, numbers_.maximum);
    // The comparison uses the clamped value: with a maximum of 100 and a base of 100, setting 150
    // changes nothing and calls nothing. The stale mark is set before the callback, so a callback
    // that reads Value() gets the new result.
    if (ZRFloat::Abs(old - numbers_.rawValue) > ZRFloat::Zero) {
        numbers_.hasChanged = true;
        if (OnChangedEvent) OnChangedEvent();
    }
}

void Attribute::SetMaximum(ZRFloat value) {
    if (value == ZRFloat::Zero) throw Platform::ArgumentException("Stats Maximum can not be zero.");
    // The stored base is not clamped again. A base of 80 under a new maximum of 50 stays 80 in
    // RawValue(), while the modified value is held to 50.
    numbers_.maximum = value;
    numbers_.hasChanged = true;
}

void Attribute::SetMinimum(ZRFloat value) noexcept {
    numbers_.minimum = value;
    numbers_.hasChanged = true;
}

void Attribute::AddModifier(const AttributeModifier& modifier, bool hasLowPriority) {
    numbers_.hasChanged = true;
    ModifierTable& table = *table_;
    ListRange& range = table.Ranges[slot_];
    // An empty list's Begin may be out of date. With lists of sizes 2, 0 and 3, adding to list 1
    // inserts at 2 and moves list 2's Begin from 2 to 3.
    if (range.Size == 0) range.Begin = table.EmptyListBegin(slot_);
    const std::uint32_t at = hasLowPriority ? range.Begin : range.Begin + range.Size;
    // The insertion may throw when it has to allocate, so the size, the later begins and the
    // NonEmpty bit are updated only after it.
    table.Modifiers.insert(table.Modifiers.begin() + at, modifier);
    ++range.Size;
    table.ShiftListsAfter(slot_, 1);
    table.NonEmpty |= std::uint64_t{1} << slot_;
}

void Attribute::RemoveAllModifiersFromSource(const AttributeModifierSource& source) {
    ModifierTable& table = *table_;
    ListRange& range = table.Ranges[slot_];
    if (range.Size == 0) return;
    const auto first = table.Modifiers.begin() + range.Begin;
    const auto last = first + range.Size;
    // remove_if works inside this list's slice alone and keeps the order of the survivors, which
    // decides which override wins. Erasing the tail then pulls the later lists forward, so their
    // begins drop by the same number.
    const auto kept =
        std::remove_if(first, last, [&](const AttributeModifier& m) { return m.Source() == source; });
    const auto removed = last - kept;
    if (removed == 0) return;
    table.Modifiers.erase(kept, last);
    range.Size -= static_cast<std::uint32_t>(removed);
    table.ShiftListsAfter(slot_, -static_cast<std::int64_t>(removed));
    if (range.Size == 0) table.NonEmpty &= ~(std::uint64_t{1} << slot_);
    numbers_.hasChanged = true;
}

Attribute Attribute::DeepCopy() const {
    // The copy first shares the table as a non-member, so moving it to its own list does not count
    // as a departure from the source's table.
    Attribute copy = *this;
    copy.TakeListCopy(List());
    return copy;
}

// A base of 10 with +2 flat, -0.2 and +0.5 gives 12 × 1.3 = 15.6, wherever the flat increase
// stands in the list. An override discards that result but is still clamped and rounded.
ZRFloat Attribute::CalculateModifiedValue() const {
    ZRFloat v = numbers_.rawValue;
    ZRFloat percentage = ZRFloat::Zero;
    const AttributeModifier* lastOverride = nullptr;
    for (const AttributeModifier& modifier : List()) {
        if (modifier.Type() == AttributeModifierType::FlatIncrease) v += modifier.Value();
    }
    for (const AttributeModifier& modifier : List()) {
        switch (modifier.Type()) {
            case AttributeModifierType::PercentageIncrease:
                percentage += modifier.Value();
                break;
            case AttributeModifierType::Override:
                lastOverride = &modifier;
                break;
            case AttributeModifierType::FlatIncrease:
                break;
        }
    }
    v = v * (ZRFloat::One + percentage);
    if (lastOverride != nullptr) v = lastOverride->Value();
    v = ZRFloat::Clamp(v, numbers_.minimum, numbers_.maximum);
    return QuantiseToThousandths(v);
}

}  // namespace Orvex::Corvalis::Stats
