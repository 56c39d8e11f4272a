#pragma once

#include <vector>

#include "wallet/Entities.h"
#include "wallet/IBaseEntity.h"

namespace Orvex::Qbx {

// The wallet's catalogue: every configured entity, and look-ups by name.
// Contract: main thread only; the wallet's configuration tables are loaded
// before the first call (reading them fails as the configuration service's
// synchronous read fails). A look-up by a name the catalogue lacks, or
// without a name, gives null, logs nothing and raises nothing. The objects
// handed out may differ between calls for one row; compare them with
// SameEntity (name and class).
class IQbxDataModelEntityProvider {
public:
    virtual ~IQbxDataModelEntityProvider() = default;

    // Every entity of the kind, in table order.
    [[nodiscard]] virtual std::vector<ProductPtr> Products() = 0;
    [[nodiscard]] virtual std::vector<BundlePtr> Bundles() = 0;
    [[nodiscard]] virtual std::vector<TransactionPtr> Transactions() = 0;
    [[nodiscard]] virtual std::vector<InAppPurchasePtr> InAppPurchases() = 0;
    [[nodiscard]] virtual std::vector<PropertyPtr> Properties() = 0;

    [[nodiscard]] virtual ProductPtr GetProduct(const Text& productName) = 0;
    [[nodiscard]] virtual BundlePtr GetBundle(const Text& bundleName) = 0;
    [[nodiscard]] virtual TransactionPtr GetTransaction(const Text& transactionName) = 0;
    [[nodiscard]] virtual InAppPurchasePtr GetInAppPurchase(const Text& inAppPurchaseName) = 0;
    [[nodiscard]] virtual PropertyPtr GetProperty(const Text& propertyName) = 0;
    // The property named "amount" (the count of units of a product), or null.
    [[nodiscard]] virtual PropertyPtr GetAmountProperty() = 0;
};

}  // namespace Orvex::Qbx
