#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/util/Exceptions.h"
#include "wallet/IBaseEntity.h"
#include "wallet/ProductPropertyContainer.h"

// The catalogue's composite entities. Their parts are derived on first use
// from configuration and kept for the entity's lifetime; deriving may fail
// with the configuration service's KeyNotFoundException when a reference
// names a missing row (the error reaches the call that derived the part, and
// nothing is kept, so a later call tries again).
namespace Orvex::Qbx {

class IInAppPurchase;

using ProductPropertyValueContainer = IProductPropertyContainer<IProductPropertyValue>;

// A set of product-property values that a transaction gives.
class IBundle : public virtual IBaseEntity {
public:
    [[nodiscard]] virtual const ProductPropertyValueContainer& ProductPropertyValues() const = 0;
};

// What a transaction takes; every cost is an IProductCost or an IInAppPurchaseCost.
class ICost : public virtual IBaseEntity {};

// A cost of product-property values.
class IProductCost : public ICost {
public:
    [[nodiscard]] virtual const ProductPropertyValueContainer& ProductPropertyValues() const = 0;
};

// A cost paid by a store purchase.
class IInAppPurchaseCost : public ICost {
public:
    // Null when the configuration names no in-app purchase for the cost.
    [[nodiscard]] virtual std::shared_ptr<const IInAppPurchase> InAppPurchase() const = 0;
};

enum class InAppPurchaseType { Consumable = 0, NonConsumable = 1, Subscription = 2, Unknown = 3 };

using BundlePtr = std::shared_ptr<const IBundle>;
using CostPtr = std::shared_ptr<const ICost>;
using InAppPurchasePtr = std::shared_ptr<const IInAppPurchase>;

// A store product, named by its store product id.
class IInAppPurchase : public virtual IBaseEntity {
public:
    [[nodiscard]] virtual InAppPurchaseType Type() const = 0;
    [[nodiscard]] virtual BundlePtr DefaultBundle() const = 0;
    // The price in US dollars; 0 without one.
    [[nodiscard]] virtual double GetAmount() const = 0;
    // The price in the currency (such as "EUR"); 0 without one.
    [[nodiscard]] virtual double GetAmountForCurrency(const std::string& currencyCode) const = 0;
};

// A named exchange of a bundle for a cost.
class ITransaction : public virtual IBaseEntity {
public:
    // Never null: an empty bundle named "" when the transaction names none.
    [[nodiscard]] virtual BundlePtr Bundle() const = 0;
    // Never null: an empty product cost named "" when the transaction names
    // none or a cost that is neither an in-app nor a product cost.
    [[nodiscard]] virtual CostPtr Cost() const = 0;
    [[nodiscard]] virtual const Text& AnalyticsTag() const = 0;
    [[nodiscard]] virtual const Text& ConditionExpression() const = 0;
    [[nodiscard]] virtual const Text& BundleOverrideExpression() const = 0;
    [[nodiscard]] virtual const Text& CostOverrideExpression() const = 0;
    [[nodiscard]] virtual std::optional<std::int32_t> ClaimsLimit() const = 0;
};

using TransactionPtr = std::shared_ptr<const ITransaction>;

// The in-app purchase of a store-paid cost; a cost whose configuration names
// none is a configuration error: NullReferenceException naming the cost.
[[nodiscard]] inline InAppPurchasePtr RequireInAppPurchase(const IInAppPurchaseCost& cost) {
    InAppPurchasePtr inApp = cost.InAppPurchase();
    if (inApp == nullptr)
        throw Platform::NullReferenceException("The in-app purchase cost \"" + cost.Name() +
                                               "\" names no in-app purchase.");
    return inApp;
}

}  // namespace Orvex::Qbx
