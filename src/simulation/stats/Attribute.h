#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simulation/math/ZRFloat.h"

namespace Orvex::Corvalis::Stats {

using Orvex::Tornel::Physics::ZRFloat;

enum class AttributeModifierType : std::int32_t {
    FlatIncrease = 0,
    PercentageIncrease = 1,
    Override = 2,
};

// Who added a modifier: a text (compared by value; equipment pieces use their
// name) or an object (compared by identity; stamina and ability effects pass
// themselves). A modifier without a source has the empty text, so all
// source-less modifiers share one source.
//
// A text is kept once per process (interned), so a source is two words and
// copies as plain data; equal texts give equal sources.
//
// An object source is only an address that is compared, never dereferenced.
// Its owner removes its modifiers before it goes; a new object at the same
// address would otherwise be taken for it.
class AttributeModifierSource {
public:
    AttributeModifierSource() : AttributeModifierSource(std::string_view()) {}
    AttributeModifierSource(std::string_view text) : key_(Intern(text)), isText_(true) {}
    AttributeModifierSource(const std::string& text) : AttributeModifierSource(std::string_view(text)) {}
    // A null text counts as the empty text.
    AttributeModifierSource(const char* text)
        : AttributeModifierSource(text != nullptr ? std::string_view(text) : std::string_view()) {}
    AttributeModifierSource(std::nullptr_t) = delete;
    template <class T>
    AttributeModifierSource(const T* object) : key_(static_cast<const void*>(object)), isText_(false) {}

    [[nodiscard]] bool IsText() const noexcept { return isText_; }
    // A text source's text; empty for an object source.
    [[nodiscard]] std::string_view Text() const noexcept {
        return isText_ ? std::string_view(*static_cast<const std::string*>(key_)) : std::string_view();
    }

    friend bool operator==(const AttributeModifierSource&, const AttributeModifierSource&) = default;

private:
    // The process's one copy of the text; thread-safe, kept until the process ends.
    static const void* Intern(std::string_view text);

    const void* key_;
    bool isText_;
};

// One change to an attribute's value; immutable once created.
//   FlatIncrease: added to the base.
//   PercentageIncrease: a fraction (0.25 is +25 %); all of them are summed and
//     applied once, so -20 % and +50 % give ×1.3.
//   Override: replaces the result; the last one in the list wins.
class AttributeModifier {
public:
    AttributeModifier(ZRFloat value, AttributeModifierType type) : value_(value), type_(type) {}
    AttributeModifier(ZRFloat value, AttributeModifierType type, AttributeModifierSource source)
        : value_(value), type_(type), source_(std::move(source)) {}

    [[nodiscard]] ZRFloat Value() const noexcept { return value_; }
    [[nodiscard]] AttributeModifierType Type() const noexcept { return type_; }
    [[nodiscard]] const AttributeModifierSource& Source() const noexcept { return source_; }

private:
    ZRFloat value_;
    AttributeModifierType type_;
    AttributeModifierSource source_;
};

// The callback an attribute calls when its base value moves: a plain function
// with a context pointer, so attributes stay cheap to copy. Empty by default;
// nothing in the match registers one. The caller keeps the context alive
// while the callback is set.
struct AttributeChangedCallback {
    void (*Function)(void* context) = nullptr;
    void* Context = nullptr;

    explicit operator bool() const noexcept { return Function != nullptr; }
    void operator()() const { Function(Context); }
};

// A fixed-point base value with an ordered list of modifiers and bounds; the
// modified value is cached until the base, a bound or the list changes.
//
// Copies share the modifier list: a modifier added through any copy is seen by
// every copy, but only the copy it was added through is marked stale; another
// copy keeps its cached value until it is marked stale itself. DeepCopy gives
// the copy a list of its own. The match state's per-frame copy deep-copies
// every attribute, so each frame owns its modifiers.
//
// Storage: a list lives in a modifier table, a block of one or more lists
// counted by the attributes that refer to it, with a mark of the lists that
// hold a modifier. A lone attribute has a table of one list; a group copy
// gives all attributes of a record one table (the frame history's frames each
// own one), so that copying a frame reads a few words of its two tables
// instead of one list per attribute (DeepCopyGroup). Tables are counted
// without atomics: attributes, like all match state, are made, copied and
// dropped on the main thread only.
//
// Value() is const: it refreshes the cache in place (the cache members are
// mutable), as a read of the stored attribute does.
class Attribute {
public:
    // Base 0, no modifiers, bounds 0 to MaxValue.
    Attribute();
    // The base is assigned through SetValue, so it is clamped into 0 .. MaxValue.
    explicit Attribute(ZRFloat baseValue);
    // Shares other's list.
    Attribute(const Attribute& other) noexcept
        : OnChangedEvent(other.OnChangedEvent),
          numbers_(other.numbers_),
          table_(other.table_),
          slot_(other.slot_) {
        ++table_->Sharers;
    }
    Attribute& operator=(const Attribute& other) noexcept {
        ++other.table_->Sharers;
        Release();
        OnChangedEvent = other.OnChangedEvent;
        numbers_ = other.numbers_;
        table_ = other.table_;
        slot_ = other.slot_;
        member_ = false;
        return *this;
    }
    ~Attribute() { Release(); }

    // The modified value: recomputed with CalculateModifiedValue when stale.
    [[nodiscard]] ZRFloat Value() const {
        if (numbers_.hasChanged) [[unlikely]]
            return RecalculateValue();
        return numbers_.value;
    }
    // Stores Clamp(v, Minimum, Maximum) as the base. When the base moved, marks
    // the attribute stale and calls OnChangedEvent; an unchanged base does neither.
    void SetValue(ZRFloat v);

    // The base without clamping, marking or callback.
    [[nodiscard]] ZRFloat RawValue() const noexcept { return numbers_.rawValue; }
    void SetRawValue(ZRFloat v) noexcept { numbers_.rawValue = v; }

    [[nodiscard]] ZRFloat Maximum() const noexcept { return numbers_.maximum; }
    // Refuses zero with Platform::ArgumentException "Stats Maximum can not be
    // zero." and leaves the attribute unchanged; otherwise stores and marks stale.
    void SetMaximum(ZRFloat value);
    [[nodiscard]] ZRFloat Minimum() const noexcept { return numbers_.minimum; }
    void SetMinimum(ZRFloat value) noexcept;

    // Marks stale; with hasLowPriority the modifier goes to the front of the
    // list (so any other override beats it), otherwise to the end.
    void AddModifier(const AttributeModifier& modifier, bool hasLowPriority = false);
    // Removes every modifier of that source; marks stale only when one went.
    void RemoveAllModifiersFromSource(const AttributeModifierSource& source);
    // A copy with a modifier list of its own (same modifiers, same order).
    [[nodiscard]] Attribute DeepCopy() const;
    // The same result written into `target`: target becomes a deep copy of
    // this attribute. Target's list is refilled in place when target is a lone
    // attribute that no copy shares, so copying into such an attribute
    // allocates nothing; otherwise target gets a list of its own.
    void DeepCopyTo(Attribute& target) const;
    // Deep copies of many attributes at once: target i becomes a deep copy of
    // source i. When the targets already own one table together that nothing
    // else refers to (as a frame of the history does after its first use),
    // their lists are refilled in place and nothing is allocated; otherwise
    // the targets get one new table of their own. Sources and targets may be
    // the same attributes.
    static void DeepCopyGroup(std::span<const Attribute* const> sources, std::span<Attribute* const> targets);
    // The same for the attributes of a record, listed by Group:
    //   static constexpr std::size_t Count;  (at most 64)
    //   static const Attribute& First(const Record&); static Attribute& First(Record&);
    //   static void ForEach(const Record& source, Record& target, F f): f(s, t) per attribute, in order.
    // When each side's attributes are the members of one table, the check
    // costs a few reads whatever the count, only the lists that hold a
    // modifier on either side are touched, and nothing is allocated. Always
    // inlined, so that it is built with the caller's instructions.
    template <class Group, class Record>
    [[gnu::always_inline]] static void DeepCopyGroup(const Record& source, Record& target) {
        static_assert(Group::Count <= MaxGroupSize);
        const Attribute& sourceFirst = Group::First(source);
        Attribute& targetFirst = Group::First(target);
        ModifierTable* const targetTable = targetFirst.table_;
        const ModifierTable* const sourceTable = sourceFirst.table_;
        if (sourceTable != targetTable && IsWholeGroup(targetFirst, Group::Count) &&
            targetTable->Sharers == Group::Count && IsWholeGroup(sourceFirst, Group::Count)) {
            const std::uint64_t lists = sourceTable->NonEmpty | targetTable->NonEmpty;
            if (lists != 0) PrefetchLists(*targetTable, lists);
            Group::ForEach(source, target,
                           [](const Attribute& from, Attribute& to) { from.CopyNumbersTo(to); });
            if (lists != 0) RefillLists(*sourceTable, *targetTable);
            return;
        }
        std::array<const Attribute*, Group::Count> sources{};
        std::array<Attribute*, Group::Count> targets{};
        std::size_t i = 0;
        Group::ForEach(source, target, [&](const Attribute& from, Attribute& to) {
            sources[i] = &from;
            targets[i] = &to;
            ++i;
        });
        DeepCopyGroup(std::span<const Attribute* const>(sources), std::span<Attribute* const>(targets));
    }

    // The list, in order; valid until the list or any list of its table changes.
    [[nodiscard]] std::span<const AttributeModifier> Modifiers() const noexcept { return List(); }
    [[nodiscard]] bool HasChanged() const noexcept { return numbers_.hasChanged; }

    // Reads Value().
    operator ZRFloat() const { return Value(); }

    // Starts bringing the modifier table into the cache, for a group copy into
    // this attribute's record that follows shortly.
    void PrefetchTable() const noexcept { __builtin_prefetch(table_); }

    // Called when SetValue moves the base; copied with the attribute.
    AttributeChangedCallback OnChangedEvent;

private:
    // One or more lists and the number of attributes that refer to them. The
    // attributes bound to a table together by one group copy of one record
    // (or the one made with a lone table) are its members, list i for member
    // i; copies of them are not. Departures counts the members that left, so
    // a table without departures and with as many sharers as lists is
    // referred to by its members and no one else.
    //
    // The lists are stored flat: Modifiers holds every non-empty list's
    // modifiers, list after list in list order with no gap, and Ranges[i]
    // says where list i lies in it (an empty list has Size 0 and a Begin that
    // means nothing). A table copied into another of as many lists is then
    // one copy of Modifiers into storage the target keeps from lap to lap,
    // and the ranges of the lists non-empty on either side.
    struct ListRange {
        std::uint32_t Begin = 0;
        std::uint32_t Size = 0;
    };
    struct ModifierTable {
        std::uint32_t Sharers = 0;
        std::uint32_t Departures = 0;
        // Bit i is set when list i holds a modifier.
        std::uint64_t NonEmpty = 0;
        std::vector<ListRange> Ranges;
        std::vector<AttributeModifier> Modifiers;

        [[nodiscard]] std::size_t ListCount() const noexcept { return Ranges.size(); }
        [[nodiscard]] std::span<AttributeModifier> List(std::size_t i) noexcept {
            return {Modifiers.data() + Ranges[i].Begin, Ranges[i].Size};
        }
        [[nodiscard]] std::span<const AttributeModifier> List(std::size_t i) const noexcept {
            return {Modifiers.data() + Ranges[i].Begin, Ranges[i].Size};
        }
        // Appends a list holding `modifiers` after the last one.
        void AppendList(std::span<const AttributeModifier> modifiers);
        // Where list i begins when it is empty: after the nearest non-empty list before it.
        [[nodiscard]] std::uint32_t EmptyListBegin(std::size_t i) const noexcept;
        // Moves the begins of the non-empty lists after list i by `delta` entries.
        void ShiftListsAfter(std::size_t i, std::int64_t delta) noexcept;
    };
    // The largest group a table holds (one bit of NonEmpty per list).
    static constexpr std::size_t MaxGroupSize = 64;

    // The plain numbers, kept together so that a copy moves them as one block.
    struct Numbers {
        ZRFloat rawValue;
        ZRFloat maximum = ZRFloat::MaxValue;
        ZRFloat minimum = ZRFloat::Zero;
        ZRFloat value;
        bool hasChanged = true;
    };

    [[nodiscard]] std::span<const AttributeModifier> List() const noexcept {
        return std::as_const(*table_).List(slot_);
    }
    // base, then every flat increase, then × (1 + the summed percentages), then
    // the last override (if any) in place of all that, clamped, then
    // quantised to 3 decimals through float and double.
    [[nodiscard]] ZRFloat CalculateModifiedValue() const;
    // Value() when the kept value is stale: computes and keeps it.
    [[nodiscard]] ZRFloat RecalculateValue() const;
    void CopyNumbersTo(Attribute& target) const noexcept {
        target.OnChangedEvent = OnChangedEvent;
        target.numbers_ = numbers_;
    }
    // Leaves the current list and takes a new lone one holding `modifiers`.
    void TakeListCopy(std::span<const AttributeModifier> modifiers);
    // Refers to list `slot` of `table` from now on, as its member.
    void Bind(ModifierTable* table, std::uint32_t slot) noexcept;
    // This attribute is member 0 of a table of `count` lists whose members are all still bound.
    [[nodiscard]] static bool IsWholeGroup(const Attribute& first, std::size_t count) noexcept {
        return first.member_ && first.slot_ == 0 && first.table_->Departures == 0 &&
               first.table_->ListCount() == count;
    }
    // Target's lists become copies of source's, list by list.
    static void RefillLists(const ModifierTable& source, ModifierTable& target);
    // Starts loading the entries of the lists a refill will write.
    static void PrefetchLists(const ModifierTable& table, std::uint64_t lists) noexcept;
    // Leaves the table (a member's leaving is counted); the last attribute to
    // leave it deletes it.
    void Release() noexcept;

    // The cache (value, hasChanged) is refreshed by const reads.
    mutable Numbers numbers_;
    // Never null; shared with the copies (see above).
    ModifierTable* table_;
    std::uint32_t slot_ = 0;
    bool member_ = false;
};

// The products and the sum read the attribute's Value().
[[nodiscard]] inline ZRFloat operator*(const Attribute& attribute, ZRFloat factor) {
    return attribute.Value() * factor;
}
[[nodiscard]] inline ZRFloat operator*(ZRFloat factor, const Attribute& attribute) {
    return factor * attribute.Value();
}
[[nodiscard]] inline ZRFloat operator+(ZRFloat addend, const Attribute& attribute) {
    return addend + attribute.Value();
}

// Step 7 of CalculateModifiedValue: v as a 32-bit float, widened, rounded to 3
// decimals with ties to even (× 1000, round, ÷ 1000) and converted back with
// ZRFloat::FromNumber. Exposed for the tests of that float path.
[[nodiscard]] ZRFloat QuantiseToThousandths(ZRFloat v) noexcept;

}  // namespace Orvex::Corvalis::Stats
