/*
 * Defines small row classes and their tables for tests that load, look up and convert
 * configuration data. Each row class has a static Fields() that binds JSON column names to private
 * members, and its table supplies a Schema() and a GetPrimaryKey() that takes the key from a
 * filled row. Item rows need a second step, which builds their foreign keys from plain columns
 * once those are filled. RegisterFixtureTables() makes the tables known to ConfigurationUtils.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/ForeignKeyValue.h"
#include "core/config/Table.h"
#include "core/config/TableRuntimeInfo.h"

// Small tables in the shapes the game's tables have: text, integer and
// composite keys, foreign keys, optional columns and arrays.
namespace ConfigFixtures {

using namespace Orvex::Configuration;

class TagTable;
class OwnerTable;

// Puts "table_" in front of the table name for the third argument: "FixtureOwners" gives
// "table_FixtureOwners", and the parser tests write their content to that name plus ".json". The
// tables in this header all keep the default version and source.
inline TableSchemaAttribute FixtureSchema(
    std::string name, std::type_index row, const char* version = "1.0.2",
    TableSchemaAttribute::DataSourceType source = TableSchemaAttribute::DataSourceType::Legacy) {
    return TableSchemaAttribute(name, row, "table_" + name, version, source);
}

// ---- tags: keyed by a 32-bit integer --------------------------------------------

class Tag {
public:
    [[nodiscard]] std::int32_t id() const { return id_; }
    [[nodiscard]] const Text& name() const { return name_; }

    // As a static member it may take the address of private fields, so rows can be filled without
    // setters.
    static const EntityFields& Fields() {
        // A function-local static is built on the first call, and later calls return the same
        // object, so references to the list stay valid.
        static const EntityFields fields = EntityFields::Of<Tag>({
            Field<&Tag::id_>("id"),
            Field<&Tag::name_>("name"),
        });
        return fields;
    }

private:
    std::int32_t id_ = 0;
    Text name_;
};

class TagTable : public Table<std::int32_t, Tag> {
public:
    static TableSchemaAttribute Schema() { return FixtureSchema("FixtureTags", typeid(Tag)); }
    [[nodiscard]] std::int32_t GetPrimaryKey(const Tag& row) const override { return row.id(); }
};

// ---- owners: keyed by text ------------------------------------------------------

class Owner {
public:
    [[nodiscard]] const Text& name() const { return name_; }
    [[nodiscard]] std::int32_t level() const { return level_; }

    static const EntityFields& Fields() {
        static const EntityFields fields = EntityFields::Of<Owner>({
            Field<&Owner::name_>("name"),
            Field<&Owner::level_>("level"),
        });
        return fields;
    }

private:
    Text name_;
    // Keeps 0 when a row has no "level": the parser test reads {"name": ""} as level 0.
    std::int32_t level_ = 0;
};

class OwnerTable : public Table<std::string, Owner> {
public:
    static TableSchemaAttribute Schema() { return FixtureSchema("FixtureOwners", typeid(Owner)); }
    // The column is a Text, which can be null, while the key is a plain std::string. RequireKey
    // bridges the two: a null is refused with an ArgumentNullException, but an empty name is a
    // usable key.
    [[nodiscard]] std::string GetPrimaryKey(const Owner& row) const override {
        return RequireKey(row.name());
    }
};

// ---- items: every column kind and two foreign keys ---------------------------------

class Item {
public:
    [[nodiscard]] const Text& id() const { return id_; }
    [[nodiscard]] std::int32_t count() const { return count_; }
    [[nodiscard]] float weight() const { return weight_; }
    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] std::optional<std::int32_t> bonus() const { return bonus_; }
    [[nodiscard]] const Text& label() const { return label_; }
    [[nodiscard]] const std::vector<std::int32_t>& levels() const { return levels_; }
    [[nodiscard]] std::int32_t tagId() const { return tagId_; }
    [[nodiscard]] const ForeignKeyValue<Tag, TagTable, std::int32_t>& tag() const { return tag_; }
    [[nodiscard]] const ForeignKeyValue<Owner, OwnerTable, Text>& owner() const { return owner_; }

    // Builds both foreign keys from the raw columns, so it must run after tagId_ and ownerName_
    // are filled. Run earlier, it would capture the defaults, such as tag id 0.
    void PostProcess() {
        tag_ = ForeignKeyValue<Tag, TagTable, std::int32_t>(tagId_);
        owner_ = ForeignKeyValue<Owner, OwnerTable, Text>(ownerName_);
    }

    static const EntityFields& Fields() {
        // The list order matters: the parser's columns follow it, and a test compares them by
        // position. Fields marked ForeignKey get no parser column, since their values come from
        // tag_id and owner_name. Fields marked OptionalValue give columns flagged as optional.
        static const EntityFields fields = EntityFields::Of<Item>({
            Field<&Item::id_>("id"),
            Field<&Item::count_>("count"),
            Field<&Item::weight_>("weight"),
            Field<&Item::enabled_>("enabled"),
            Field<&Item::bonus_>("bonus", FieldMarks::OptionalValue),
            Field<&Item::label_>("label", FieldMarks::OptionalValue),
            Field<&Item::levels_>("levels", FieldMarks::OptionalValue),
            Field<&Item::tagId_>("tag_id"),
            Field<&Item::ownerName_>("owner_name"),
            Field<&Item::tag_>("tag", FieldMarks::ForeignKey),
            Field<&Item::owner_>("owner", FieldMarks::ForeignKey),
        });
        return fields;
    }

private:
    Text id_;
    std::int32_t count_ = 0;
    float weight_ = 0.0f;
    bool enabled_ = false;
    // An empty optional keeps "no bonus" apart from a bonus of 0, which the plain count_ cannot
    // do.
    std::optional<std::int32_t> bonus_;
    Text label_;
    std::vector<std::int32_t> levels_;
    // The raw key as read from "tag_id"; PostProcess() wraps it into tag_.
    std::int32_t tagId_ = 0;
    Text ownerName_;
    // Default-constructed until PostProcess() assigns it, as is owner_; neither is read from the
    // JSON.
    ForeignKeyValue<Tag, TagTable, std::int32_t> tag_;
    ForeignKeyValue<Owner, OwnerTable, Text> owner_;
};

class ItemTable : public Table<std::string, Item> {
public:
    static TableSchemaAttribute Schema() { return FixtureSchema("FixtureItems", typeid(Item)); }
    [[nodiscard]] std::string GetPrimaryKey(const Item& row) const override { return RequireKey(row.id()); }
    // Applies the per-row step to the whole table. Without this override the foreign keys of the
    // items would stay default-constructed, as nothing else here calls Item::PostProcess().
    void PostProcessData() override {
        ForEachRow([](Item& row) { row.PostProcess(); });
    }
};

// ---- pairs: a composite key of text and integer -------------------------------------

class Pair {
public:
    [[nodiscard]] const Text& group() const { return group_; }
    [[nodiscard]] std::int32_t rank() const { return rank_; }
    [[nodiscard]] const Text& value() const { return value_; }

    static const EntityFields& Fields() {
        static const EntityFields fields = EntityFields::Of<Pair>({
            Field<&Pair::group_>("group"),
            Field<&Pair::rank_>("rank"),
            Field<&Pair::value_>("value"),
        });
        return fields;
    }

private:
    Text group_;
    std::int32_t rank_ = 0;
    Text value_;
};

// Inherits its base's constructors, so a key is built from group and rank in that order.
// GetPrimaryKey() and ParsePrimaryKey() must both keep to it.
struct PairKey : ComposedPrimaryKey<Text, std::int32_t> {
    using ComposedPrimaryKey::ComposedPrimaryKey;
};

class PairTable : public Table<PairKey, Pair> {
public:
    using Key = PairKey;
    static TableSchemaAttribute Schema() { return FixtureSchema("FixturePairs", typeid(Pair)); }
    // Unlike the tables keyed by std::string, this one passes the Text straight into the key, so a
    // null group is not refused at this point.
    [[nodiscard]] Key GetPrimaryKey(const Pair& row) const override { return Key(row.group(), row.rank()); }
    // Builds from a JSON object the same kind of key that GetPrimaryKey() takes from a row:
    // {"group": "a", "rank": 2} gives Key("a", 2). The std::any holds exactly a Key, so an
    // any_cast to another type, even to its base, would fail.
    [[nodiscard]] std::any ParsePrimaryKey(const Orvex::Core::Json::Map& keyDict) const override {
        return std::any(
            Key(ValueConvertor::CreateConvertor<Text>().ConvertValue(keyDict.At("group")),
                ValueConvertor::CreateConvertor<std::int32_t>().ConvertValue(keyDict.At("rank"))));
    }
};

// ---- numbered: many small tables of one shape ------------------------------------------

class Numbered {
public:
    [[nodiscard]] std::int32_t id() const { return id_; }
    [[nodiscard]] float value() const { return value_; }

    static const EntityFields& Fields() {
        static const EntityFields fields = EntityFields::Of<Numbered>({
            Field<&Numbered::id_>("id"),
            Field<&Numbered::value_>("value"),
        });
        return fields;
    }

private:
    std::int32_t id_ = 0;
    float value_ = 0.0f;
};

// Each N makes a distinct C++ type with its own schema name, while the row type Numbered is
// shared. That gives several registrations without repeating a row class.
template <int N>
class NumberedTable : public Table<std::int32_t, Numbered> {
public:
    static TableSchemaAttribute Schema() {
        // N = 3 gives the table name "Numbered3" and, through FixtureSchema(), "table_Numbered3".
        return FixtureSchema("Numbered" + std::to_string(N), typeid(Numbered));
    }
    [[nodiscard]] std::int32_t GetPrimaryKey(const Numbered& row) const override { return row.id(); }
};

// Registers the eight fixture tables in this order: items, tags, owners,
// pairs, numbered 1 to 4. Idempotent.
inline void RegisterFixtureTables() {
    ConfigurationUtils::RegisterTable<ItemTable>();
    ConfigurationUtils::RegisterTable<TagTable>();
    ConfigurationUtils::RegisterTable<OwnerTable>();
    ConfigurationUtils::RegisterTable<PairTable>();
    // The instances have to be named one by one, as N is a compile-time value; a further numbered
    // table needs its own line here.
    ConfigurationUtils::RegisterTable<NumberedTable<1>>();
    ConfigurationUtils::RegisterTable<NumberedTable<2>>();
    ConfigurationUtils::RegisterTable<NumberedTable<3>>();
    ConfigurationUtils::RegisterTable<NumberedTable<4>>();
}

}  // namespace ConfigFixtures
