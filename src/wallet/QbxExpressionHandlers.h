#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wallet/IQbxDataModelEntityProvider.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"
#include "wallet/expressions/ExpressionValue.h"

namespace Orvex::Qbx {

using ProductPropertyValues = ValueCollection<IProductPropertyValue>;

// Converts between the catalogue's product-property values and the
// expression language's bundle dictionaries (product name, property name,
// value). Contract: main thread; keeps no state; never throws for bad
// input, it answers none.
class IBundleDictionaryHandler {
public:
    virtual ~IBundleDictionaryHandler() = default;

    // Each entry looked up in the catalogue by product and property name, as
    // a DefaultProductPropertyValue, in the dictionary's order. None for
    // none and when a name is not in the catalogue.
    [[nodiscard]] virtual std::optional<ProductPropertyValues> ConvertFromBundleDictionary(
        const std::optional<BundleDictionary>& bundleDictionary) = 0;
    // Each value under its product's and property's names, in order. None for
    // none, a repeated product and property, a value below 0, and a value
    // without its product or property; no values give an empty dictionary.
    [[nodiscard]] virtual std::optional<BundleDictionary> ConvertToBundleDictionary(
        const std::optional<ProductPropertyValues>& values) = 0;
};

// Borrows the catalogue (null: every conversion from a dictionary gives
// none), which outlives the handler.
class DefaultBundleDictionaryHandler final : public IBundleDictionaryHandler {
public:
    explicit DefaultBundleDictionaryHandler(IQbxDataModelEntityProvider* entityProvider) noexcept
        : entityProvider(entityProvider) {}

    [[nodiscard]] std::optional<ProductPropertyValues> ConvertFromBundleDictionary(
        const std::optional<BundleDictionary>& bundleDictionary) override;
    [[nodiscard]] std::optional<BundleDictionary> ConvertToBundleDictionary(
        const std::optional<ProductPropertyValues>& values) override;

private:
    IQbxDataModelEntityProvider* entityProvider;
};

// The wallet service's own expression functions, named "qbx::...".
// Contract: any thread; keeps no state.
class IQbxFunctionsHandler {
public:
    virtual ~IQbxFunctionsHandler() = default;

    [[nodiscard]] virtual bool IsQbxFunction(const std::string& functionName) const = 0;
    // The function's value; none for a name without the prefix. A call that
    // cannot be made throws Platform::ArgumentException (an ordinary error:
    // inside an evaluation it fails the request).
    [[nodiscard]] virtual ExpressionValue CallQbxFunction(
        const std::string& functionName, const std::vector<ExpressionValue>& arguments) const = 0;
};

// qbx::is_server_triggered(): false, for every check the client makes
// itself; any argument throws "Invalid number of parameters for
// qbx::is_server_triggered". Another name after the prefix throws
// "Function {name} not found".
class DefaultQbxFunctionsHandler final : public IQbxFunctionsHandler {
public:
    static constexpr std::string_view qbxFunctionPrefix = "qbx::";

    [[nodiscard]] bool IsQbxFunction(const std::string& functionName) const override;
    [[nodiscard]] ExpressionValue CallQbxFunction(
        const std::string& functionName, const std::vector<ExpressionValue>& arguments) const override;
};

}  // namespace Orvex::Qbx
