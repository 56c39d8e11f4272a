/*
 * Translates between name-keyed bundle dictionaries and catalogue-backed value records, and
 * answers the functions under the "qbx::" prefix. Both conversions are all or nothing: the first
 * entry that cannot be carried over ends the call with none, and the partly built result is
 * dropped. Calling a function checks the name again, so it does not depend on an earlier
 * IsQbxFunction.
 */
#include "wallet/QbxExpressionHandlers.h"

#include <memory>

#include "platform/util/Exceptions.h"

namespace Orvex::Qbx {
namespace {

constexpr std::string_view IsServerTriggered = "is_server_triggered";

}  // namespace

std::optional<ProductPropertyValues> DefaultBundleDictionaryHandler::ConvertFromBundleDictionary(
    const std::optional<BundleDictionary>& bundleDictionary) {
    if (!bundleDictionary || entityProvider == nullptr) return std::nullopt;
    std::vector<ValuePtr<IProductPropertyValue>> values;
    for (const auto& [productName, properties] : bundleDictionary->Products()) {
        ProductPtr product = entityProvider->GetProduct(productName);
        // This test comes before the skip below, so an unknown product name fails the call even
        // when the product has no properties.
        if (!product) return std::nullopt;
        if (!properties) continue;
        for (const auto& [propertyName, value] : properties->Entries()) {
            PropertyPtr property = entityProvider->GetProperty(propertyName);
            if (!property) return std::nullopt;
            values.push_back(
                std::make_shared<DefaultProductPropertyValue>(product, std::move(property), value));
        }
    }
    return ProductPropertyValues::Of(std::move(values));
}

std::optional<BundleDictionary> DefaultBundleDictionaryHandler::ConvertToBundleDictionary(
    const std::optional<ProductPropertyValues>& values) {
    if (!values) return std::nullopt;
    BundleDictionary dictionary;
    for (const ValuePtr<IProductPropertyValue>& value : *values) {
        if (!value || !value->Product() || !value->Property() || value->Value() < 0) return std::nullopt;
        const std::string& product = value->Product()->Name();
        const std::string& property = value->Property()->Name();
        // Coins "amount" 5 followed by coins "amount" 7 has no single answer, so the second ends
        // the conversion; the values are neither summed nor overwritten.
        if (dictionary.Find(product, property) != nullptr) return std::nullopt;
        dictionary.Set(product, property, value->Value());
    }
    return dictionary;
}

bool DefaultQbxFunctionsHandler::IsQbxFunction(const std::string& functionName) const {
    // The prefix test must come first: for a name shorter than the prefix, substr would start past
    // the end and throw std::out_of_range.
    return functionName.starts_with(qbxFunctionPrefix) &&
           std::string_view(functionName).substr(qbxFunctionPrefix.size()) == IsServerTriggered;
}

ExpressionValue DefaultQbxFunctionsHandler::CallQbxFunction(
    const std::string& functionName, const std::vector<ExpressionValue>& arguments) const {
    if (!functionName.starts_with(qbxFunctionPrefix)) return {};
    const std::string name = functionName.substr(qbxFunctionPrefix.size());
    if (name == IsServerTriggered) {
        if (!arguments.empty()) {
            throw Platform::ArgumentException("Invalid number of parameters for qbx::is_server_triggered");
        }
        return false;
    }
    throw Platform::ArgumentException("Function " + name + " not found");
}

}  // namespace Orvex::Qbx
