#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "core/config/ITable.h"
#include "core/config/TableSchemaAttribute.h"
#include "platform/util/Exceptions.h"
#include "platform/util/TypeName.h"

namespace Orvex::Configuration {

class EntityFields;

// A declared table: a class derived from Table<K, E> (an ITable) that
// declares its schema with a static `Schema()` and can be made without
// arguments. Its row type E lists its fields with a static `Fields()`.
template <class T>
concept DeclaredTable = std::derived_from<T, ITable> && std::default_initializable<T> && requires {
    { T::Schema() } -> std::convertible_to<TableSchemaAttribute>;
    { T::EntityType::Fields() } -> std::same_as<const EntityFields&>;
};

// The run-time identity of a C++ type as the configuration library sees it:
// C++ has no reflection, so a table type is made known through Type::Of<T>(),
// which reads what a declared table supplies about itself (its schema, how to
// make an empty one, its row type's fields). Any type has a Type; only
// declared tables have a schema. Two Types are equal when they stand for the
// same C++ type. A small value, cheap to copy; any thread.
class Type {
public:
    // Reading a declared table's schema may fail (a version text that does
    // not parse, a schema that names another row type): the failure is
    // thrown here, and every later call tries again.
    template <class T>
    [[nodiscard]] static Type Of() {
        return Type(&DescriptorOf<T>());
    }

    [[nodiscard]] std::type_index Index() const noexcept { return descriptor_->index; }
    // The namespace-qualified name with parts joined by dots
    // ("Qbx.Products"), or the name a table declares as `TypeFullName`.
    [[nodiscard]] const std::string& FullName() const noexcept { return descriptor_->fullName; }
    [[nodiscard]] bool HasSchema() const noexcept { return descriptor_->schema.has_value(); }
    // Null for a type without a table schema.
    [[nodiscard]] const TableSchemaAttribute* Schema() const noexcept {
        return descriptor_->schema ? &*descriptor_->schema : nullptr;
    }
    // A new empty table of this type. Throws Platform::InvalidOperationException
    // for a type without a table schema.
    [[nodiscard]] std::shared_ptr<ITable> CreateInstance() const;
    // The fields of the table's row type; null without a table schema.
    [[nodiscard]] const EntityFields* RowFields() const;

    friend bool operator==(const Type& a, const Type& b) noexcept { return a.descriptor_ == b.descriptor_; }
    [[nodiscard]] std::size_t Hash() const noexcept { return std::hash<const void*>()(descriptor_); }

private:
    struct Descriptor {
        std::type_index index;
        std::string fullName;
        std::optional<TableSchemaAttribute> schema;
        std::shared_ptr<ITable> (*create)() = nullptr;
        const EntityFields& (*fields)() = nullptr;
    };

    explicit Type(const Descriptor* descriptor) noexcept : descriptor_(descriptor) {}

    [[nodiscard]] static std::string DottedName(std::string_view cppName);
    [[noreturn]] static void ThrowWrongRowType(const std::string& table, const std::type_index& declared,
                                               const std::type_index& actual);

    template <class T>
    static Descriptor MakeDescriptor() {
        std::string fullName;
        if constexpr (requires { T::TypeFullName; }) {
            fullName = std::string(T::TypeFullName);
        } else {
            fullName = DottedName(Platform::TypeName<T>());
        }
        Descriptor descriptor{std::type_index(typeid(T)), std::move(fullName), std::nullopt};
        if constexpr (DeclaredTable<T>) {
            descriptor.schema.emplace(T::Schema());
            const std::type_index rowType(typeid(typename T::EntityType));
            if (descriptor.schema->EntityType != rowType) {
                ThrowWrongRowType(descriptor.fullName, descriptor.schema->EntityType, rowType);
            }
            descriptor.create = [] { return std::shared_ptr<ITable>(std::make_shared<T>()); };
            descriptor.fields = &T::EntityType::Fields;
        }
        return descriptor;
    }

    template <class T>
    static const Descriptor& DescriptorOf() {
        static const Descriptor descriptor = MakeDescriptor<T>();
        return descriptor;
    }

    const Descriptor* descriptor_;
};

}  // namespace Orvex::Configuration

template <>
struct std::hash<Orvex::Configuration::Type> {
    std::size_t operator()(const Orvex::Configuration::Type& type) const noexcept { return type.Hash(); }
};
