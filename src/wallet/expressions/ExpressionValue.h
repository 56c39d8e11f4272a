#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace Orvex::Qbx {

// One product's amounts: property id to a signed 64-bit value, in the order
// the properties were first set.
class BundlePropertyMap {
public:
    using Entry = std::pair<std::string, std::int64_t>;

    [[nodiscard]] const std::int64_t* Find(std::string_view propertyId) const noexcept;
    // Replaces the value of a property already present, else appends it.
    void Set(std::string_view propertyId, std::int64_t value);

    [[nodiscard]] bool Empty() const noexcept { return entries_.empty(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const noexcept { return entries_; }

private:
    std::vector<Entry> entries_;
};

// A bundle dictionary: product id to that product's property map, in the
// order the products were first added. It is a handle: copies share one
// dictionary, and product entries share their property maps, so a change
// made through one handle (std::merge writes into its first argument) is seen
// through every other. Main-thread values of one request; not synchronised.
class BundleDictionary {
public:
    using PropertyMapPointer = std::shared_ptr<BundlePropertyMap>;
    using ProductEntry = std::pair<std::string, PropertyMapPointer>;

    // A new, empty dictionary.
    BundleDictionary();

    // The product's property map (shared), or null.
    [[nodiscard]] PropertyMapPointer FindProduct(std::string_view productId) const noexcept;
    // Puts `properties` itself (not a copy) under the product, replacing the
    // map it had or appending the product.
    void SetProduct(std::string_view productId, PropertyMapPointer properties);
    [[nodiscard]] const std::vector<ProductEntry>& Products() const noexcept { return products_->entries; }
    [[nodiscard]] bool Empty() const noexcept { return products_->entries.empty(); }

    // Conveniences over the two levels.
    [[nodiscard]] const std::int64_t* Find(std::string_view productId,
                                           std::string_view propertyId) const noexcept;
    // Sets the value, adding the product (with a new map) when it is absent.
    void Set(std::string_view productId, std::string_view propertyId, std::int64_t value);
    // Every (product, property, value) in order.
    [[nodiscard]] std::vector<std::tuple<std::string, std::string, std::int64_t>> Flatten() const;

    // Whether both handles are the same dictionary.
    [[nodiscard]] bool SameAs(const BundleDictionary& other) const noexcept {
        return products_ == other.products_;
    }

private:
    struct ProductList {
        std::vector<ProductEntry> entries;
    };
    std::shared_ptr<ProductList> products_;
};

// A host value that is none of the language's kinds (a type of the host's
// own). It passes unchanged through variables, function results and
// arguments; no operator accepts it. `TypeName` names it in failure texts.
struct OpaqueValue {
    std::string TypeName;
    std::shared_ptr<const void> Data;
};

// A value as host callbacks give it and as evaluation yields it. Every
// integer width becomes a Number (signed 64 bits) when it enters an
// evaluation; an unsigned value above the largest signed one fails it.
// std::string is text (a STRING argument, or what a host returns).
// std::monostate is "no value" (a callback's none, a solve's none).
using ExpressionValue = std::variant<std::monostate, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t,
                                     std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, bool,
                                     std::string, BundleDictionary, OpaqueValue>;

[[nodiscard]] inline bool IsNone(const ExpressionValue& value) noexcept {
    return std::holds_alternative<std::monostate>(value);
}

// A request's host callbacks; either may be empty (absent). They run on the
// requesting thread, during the evaluation, in evaluation order; a throw
// becomes an evaluation failure (the request yields none).
//   VariableCallback: a variable's full name ("a.b", "_current") to its value
//     or none.
//   FunctionCallback: a function's full name ("qbx::is_server_triggered")
//     and the argument values in order, to the result or none.
using VariableCallback = std::function<ExpressionValue(const std::string& name)>;
using FunctionCallback =
    std::function<ExpressionValue(const std::string& name, const std::vector<ExpressionValue>& arguments)>;

}  // namespace Orvex::Qbx
