#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/config/Type.h"
#include "core/config/ValueConvertor.h"
#include "core/util/Json.h"
#include "platform/util/Exceptions.h"

// How a row type lists its fields. C++ has no reflection, so every row type
// (entity) declares, with a static `Fields()`, the list of its private fields
// in declaration order: each field's name (exactly the column's name in the
// data file), its marks and the member it is. For example:
//
//     class TierInfo {
//     public:
//         const Text& id() const { return id_; }
//         std::int32_t unlockLevel() const { return unlockLevel_; }
//         static const EntityFields& Fields() {
//             static const EntityFields fields = EntityFields::Of<TierInfo>({
//                 Field<&TierInfo::id_>("id"),
//                 Field<&TierInfo::unlockLevel_>("unlock_level", FieldMarks::OptionalValue),
//             });
//             return fields;
//         }
//     private:
//         Text id_;
//         std::int32_t unlockLevel_ = 0;
//     };
namespace Orvex::Configuration {

template <class EntryType, class TTable, class KeyType>
class ForeignKeyValue;

// The marks a field may carry.
enum class FieldMarks : unsigned {
    None = 0,
    // The column may be missing from the data.
    OptionalValue = 1u << 0,
    // A ForeignKeyValue that refers to a row of another table. Not a column:
    // the data reader skips it and the row's post-processing sets it; it
    // makes the referenced table a dependency of this one.
    ForeignKey = 1u << 1,
    // The value is built by the field type's one-argument constructor from
    // the raw data value.
    UseConstructorAttribute = 1u << 2,
};

[[nodiscard]] constexpr FieldMarks operator|(FieldMarks a, FieldMarks b) noexcept {
    return static_cast<FieldMarks>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
[[nodiscard]] constexpr bool HasMark(FieldMarks marks, FieldMarks mark) noexcept {
    return (static_cast<unsigned>(marks) & static_cast<unsigned>(mark)) != 0;
}

namespace Internal {

template <class MemberPointer>
struct MemberTraits;
template <class E, class F>
struct MemberTraits<F E::*> {
    using Entity = E;
    using FieldType = F;
};

template <class T>
struct ForeignKeyTraits : std::false_type {};
template <class EntryType, class TTable, class KeyType>
struct ForeignKeyTraits<ForeignKeyValue<EntryType, TTable, KeyType>> : std::true_type {
    using Table = TTable;
};

}  // namespace Internal

class FieldInfo;

// The descriptor of the field `Member` (a pointer to a data member of the
// row type) under the column name `name`. The ForeignKey mark needs a
// ForeignKeyValue member; otherwise Platform::InvalidOperationException.
template <auto Member>
FieldInfo Field(std::string name, FieldMarks marks = FieldMarks::None);

// One field of a row type: the descriptor the data reader and cell
// replacement use. Made by Field<&Row::member>(name, marks); a value, cheap
// to copy, any thread.
class FieldInfo {
public:
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] FieldMarks Marks() const noexcept { return marks_; }
    [[nodiscard]] bool IsOptional() const noexcept { return HasMark(marks_, FieldMarks::OptionalValue); }
    [[nodiscard]] bool IsForeignKey() const noexcept { return HasMark(marks_, FieldMarks::ForeignKey); }
    [[nodiscard]] std::type_index EntityType() const noexcept { return entityType_; }
    [[nodiscard]] std::type_index FieldType() const noexcept { return fieldType_; }

    // The conversion chosen for this field (ValueConvertor::CreateConvertor).
    [[nodiscard]] const ValueConvertor& Convertor() const noexcept { return *convertor_; }
    // The table a foreign key field refers to; none for other fields.
    [[nodiscard]] std::optional<Type> ReferencedTable() const {
        if (referencedTable_ == nullptr) return std::nullopt;
        return referencedTable_();
    }

    // Converts `value` with Convertor() and stores the result in this field of
    // `row`, which must be a row of EntityType(). On failure (the exception of
    // the conversion) the field is unchanged.
    void SetValue(void* row, Core::Json::Value&& value) const { setter_(*this, row, std::move(value)); }
    void SetValue(void* row, const Core::Json::Value& value) const {
        setter_(*this, row, Core::Json::Value(value));
    }

    template <auto Member>
    friend FieldInfo Field(std::string name, FieldMarks marks);

private:
    using Setter = void (*)(const FieldInfo&, void*, Core::Json::Value&&);

    FieldInfo(std::string name, FieldMarks marks, std::type_index entityType, std::type_index fieldType,
              const ValueConvertor* convertor, Setter setter, Type (*referencedTable)())
        : name_(std::move(name)),
          marks_(marks),
          entityType_(entityType),
          fieldType_(fieldType),
          convertor_(convertor),
          setter_(setter),
          referencedTable_(referencedTable) {}

    std::string name_;
    FieldMarks marks_;
    std::type_index entityType_;
    std::type_index fieldType_;
    const ValueConvertor* convertor_;  // a process-wide conversion instance
    Setter setter_;
    Type (*referencedTable_)();
};

template <auto Member>
FieldInfo Field(std::string name, FieldMarks marks) {
    using Traits = Internal::MemberTraits<decltype(Member)>;
    using E = typename Traits::Entity;
    using F = typename Traits::FieldType;
    const ValueConvertor* convertor = nullptr;
    if (HasMark(marks, FieldMarks::UseConstructorAttribute)) {
        convertor = &ConstructorConversor<F>::Instance();
    } else {
        convertor = &ValueConvertor::CreateConvertor<F>();
    }
    Type (*referencedTable)() = nullptr;
    if constexpr (Internal::ForeignKeyTraits<F>::value) {
        referencedTable = &Type::Of<typename Internal::ForeignKeyTraits<F>::Table>;
    } else {
        if (HasMark(marks, FieldMarks::ForeignKey)) {
            throw Platform::InvalidOperationException("The field " + name +
                                                      " is marked ForeignKey but is not a ForeignKeyValue.");
        }
    }
    const FieldInfo::Setter setter = [](const FieldInfo& field, void* row, Core::Json::Value&& value) {
        const auto& typed = static_cast<const TypedValueConvertor<F>&>(field.Convertor());
        static_cast<E*>(row)->*Member = typed.ConvertValue(std::move(value));
    };
    return FieldInfo(std::move(name), marks, typeid(E), typeid(F), convertor, setter, referencedTable);
}

// The fields of one row type, in declaration order.
class EntityFields {
public:
    // Throws Platform::InvalidOperationException when a field belongs to
    // another row type or a name is used twice.
    template <class E>
    [[nodiscard]] static EntityFields Of(std::vector<FieldInfo> fields) {
        return EntityFields(typeid(E), std::move(fields));
    }

    [[nodiscard]] std::type_index EntityType() const noexcept { return entityType_; }
    [[nodiscard]] const std::vector<FieldInfo>& All() const noexcept { return fields_; }
    // The field named `name`; null when the row type has none.
    [[nodiscard]] const FieldInfo* Find(std::string_view name) const noexcept;
    // The tables the foreign keys refer to, in declaration order; a table
    // referred to twice is listed twice.
    [[nodiscard]] std::vector<Type> ForeignKeyTables() const;

private:
    EntityFields(std::type_index entityType, std::vector<FieldInfo> fields);

    std::type_index entityType_;
    std::vector<FieldInfo> fields_;
};

}  // namespace Orvex::Configuration
